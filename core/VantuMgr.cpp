#define VANTU_UNIT "VantuMgr"

#include "core/VantuMgr.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <utility>

#include "codec/ErrorUtil.h"
#include "codec/FirstFailure.h"
#include "core/ReadAhead.h"
#include "core/VantuObjList.h"
#include "core/VantuObject.h"
#include "tesmo/image.h"

namespace {
// Numbers managers in the order they are made; 0 is none.
std::atomic<uint64_t> g_managerSerial{0};

// The folders of the names a call made, synced before it answers: a sync that fails is the call's
// failure, its message naming a file made there and the system's reason.
void SyncFolders(korvi::FolderSyncBatch& folders, int line) {
    std::string file;
    if (const int error = folders.Finish(file); error != 0) {
        const std::u16string text = korvi::Utf8ToUtf16(file + ": " + std::strerror(error));
        vantu::RaiseW(L_ERROR_FILE_WRITE, text.c_str(), 0, VANTU_UNIT, line);
    }
}
} // namespace

CVantuManager::CVantuManager() : m_serial(g_managerSerial.fetch_add(1, std::memory_order_relaxed) + 1) {
    nsW32_InitializeCriticalSection(&m_cs);
    nsW32_EnterCriticalSection(&m_cs);
    try {
        m_log = new CLLog();
        m_log->SetDummy(new CLLog());
        m_log->NewTrc("TRV", VANTU_UNIT, __LINE__, 2)->Write("%s", "START CVantuManager::CVantuManager ");
        for (auto& slot : m_slots) slot = Slot{};
        m_slots[0].mutex = CreateSlotMutex(0);
        if (!m_slots[0].mutex) V_RAISE(L_FERROR_MEMORY, "", 0);
        DeleteLastError();
        m_log->NewTrc("TRV", VANTU_UNIT, __LINE__, 2)->Write("%s", "END CVantuManager::CVantuManager ");
    } catch (...) {
        if (m_log) {
            m_log->NewFatalError("TRV", VANTU_UNIT, __LINE__, "Error in CVantuManager Constructor", L_FERROR_MEMORY,
                                 0, 2);
            delete m_log;
            m_log = nullptr;
        }
        if (m_slots[0].mutex) nsW32_CloseHandle(m_slots[0].mutex);
        nsW32_LeaveCriticalSection(&m_cs);
        nsW32_DeleteCriticalSection(&m_cs);
        throw;
    }
    nsW32_LeaveCriticalSection(&m_cs);
}

CVantuManager::~CVantuManager() {
    nsW32_EnterCriticalSection(&m_cs);
    if (CLLog* dummy = GetDummyLog()) dummy->Write("%s", "START CVantuManager::~CVantuManager");
    DestroyTables();
    // Tables may have parked their images in the cache while closing; none is lost at shut-down.
    m_images.ReleaseAll(m_log);
    for (auto& slot : m_slots) {
        if (slot.mutex) nsW32_CloseHandle(slot.mutex);
        slot.mutex = nullptr;
    }
    if (CLLog* dummy = GetDummyLog()) dummy->Write("%s", "END CVantuManager::~CVantuManager");
    delete m_log;
    m_log = nullptr;
    // Threads that remember a buffer of this manager know it by its number, which no later manager
    // has: they look theirs up anew.
    m_resultBuffers.clear();
    m_lastErrorCopies.clear();
    m_images.ClearCallBacks();
    nsW32_LeaveCriticalSection(&m_cs);
    nsW32_DeleteCriticalSection(&m_cs);
}

// A failure while destroying a table stops the walk; it is logged and not passed on, since a
// destructor has nobody to hand it to.
void CVantuManager::DestroyTables() noexcept {
    for (uint16_t i = 0; i < kSlotCount; ++i) {
        CVantuObjList* table = m_slots[i].table;
        if (!table) continue;
        try {
            m_slots[i].table = nullptr;
            // The parent process's files (this one was made by fork since) are the parent's to save.
            if (table->IsInherited()) table->SetNoSave(true);
            VantuDestroyTable(table);
        } catch (CLError* e) {
            m_log->NewError("TRV", VANTU_UNIT, __LINE__, e->GetErrorString(), e->GetErrorId(), e->GetObjId(), 2);
            e->Erase();
            return;
        } catch (...) {
            m_log->NewError("TRV", VANTU_UNIT, __LINE__, "", L_FERROR_INTERNAL, 0, 2);
            return;
        }
    }
}

// Every exported call enters the section once and then again for each lookup on the way; those
// inner entries cost a counter only (Enter and Leave, inline).
void CVantuManager::EnterSection() {
    nsW32_EnterCriticalSection(&m_cs);
    t_holder = this;
    t_depth = 1;
}

void CVantuManager::LeaveSection() {
    if (t_holder == this) {
        if (--t_depth > 0) return;
        t_holder = nullptr;
    }
    nsW32_LeaveCriticalSection(&m_cs);
}
bool CVantuManager::IsHeldByThisThread() { return nsW32_IsCriticalSectionHeld(&m_cs); }

// Only while others use the section (ReadAheadFor): the read (the kernel's copy of a whole block
// area) and the checks of its records then run beside their calls, where a thread alone would gain
// nothing by it.
bool CVantuManager::ReadAheadOutside(_LS_OBJID id, uint64_t waits) {
    CVantuObjList* table = TableOf(id);
    std::u16string path;
    if (!table || !table->PageFileToOpen(id, path)) return false;
    m_waitsAtOpenings[0] = m_waitsAtOpenings[1];
    m_waitsAtOpenings[1] = waits;
    const uint64_t changes = korvi::FileChanges();
    CVantuObjList::PrepareAheadChecks();
    t_holder = nullptr;
    t_depth = 0;
    nsW32_HandOverCriticalSection(&m_cs);
    vantu::readahead::Read(path, changes, &CVantuObjList::CheckAhead, &CVantuObjList::IndexAhead);
    EnterSection();
    return true;
}

namespace {
// Holds the manager's critical section for one scope.
class Hold {
public:
    explicit Hold(CVantuManager& m) : m_m(m) { m_m.Enter(); }
    ~Hold() { m_m.Leave(); }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

private:
    CVantuManager& m_m;
};
} // namespace

HANDLE CVantuManager::CreateSlotMutex(uint16_t slot) {
    char name[64];
    std::snprintf(name, sizeof name, "VantuSessionMutex_%d_%d", static_cast<int>(nsW32_GetCurrentProcessId()),
                  static_cast<int>(slot));
    return nsW32_CreateMutexA(nullptr, 0, name);
}

// ---- slots ------------------------------------------------------------------------------------

uint16_t CVantuManager::AllocSlot(CVantuObjList* table) {
    Hold hold(*this);
    return V_GUARD(0, {
        for (uint16_t i = 1; i < kSlotCount; ++i) {
            if (m_slots[i].table) continue;
            HANDLE mutex = CreateSlotMutex(i);
            if (!mutex) V_RAISE(L_FERROR_MEMORY, "", 0);
            m_slots[i].table = table;
            m_slots[i].mutex = mutex;
            m_slots[i].absent.Clear();
            return i;
        }
        return static_cast<uint16_t>(0);
    });
}

void CVantuManager::FreeSlot(_LS_OBJID id) { ReleaseSlot(VantuIdSlot(id)); }

void CVantuManager::ReleaseSlot(uint16_t slot) {
    Hold hold(*this);
    if (slot == 0 || slot >= kSlotCount) return;
    m_slots[slot].table = nullptr;
    if (m_slots[slot].mutex) nsW32_CloseHandle(m_slots[slot].mutex);
    m_slots[slot].mutex = nullptr;
    m_slots[slot].absent.Clear();
    m_slots[slot].stream = false;
}

HANDLE CVantuManager::GetSlotMutex(uint16_t slot) {
    Hold hold(*this);
    return slot < kSlotCount ? m_slots[slot].mutex : nullptr;
}

// ---- last error -------------------------------------------------------------------------------

void CVantuManager::SetLastError(RECERR code, const char* message, _LS_OBJID id, const char* sourceFile,
                                 uint32_t line) noexcept {
    try {
        Hold hold(*this);
        // A warning never replaces a stored error.
        if (code >= 0 && m_lastError.code < 0) return;
        m_lastError.code = code;
        m_lastError.message = message ? message : "";
        m_lastError.id = id;
        m_lastError.sourceFile = sourceFile ? sourceFile : "";
        m_lastError.line = line;
        time_t now = time(nullptr);
        struct tm parts {};
        localtime_s(&parts, &now);
        m_lastError.hour = static_cast<uint32_t>(parts.tm_hour);
        m_lastError.minute = static_cast<uint32_t>(parts.tm_min);
        m_lastError.second = static_cast<uint32_t>(parts.tm_sec);
    } catch (...) {
    }
}

RECERR CVantuManager::GetLastError(const char** message, _LS_OBJID* id, const char** sourceFile, uint32_t* line,
                                   _LS_TIME* time) {
    Hold hold(*this);
    return V_GUARD(0, {
        LastErrorCopy& copy = m_lastErrorCopies[nsW32_GetCurrentThreadId()];
        copy.message = m_lastError.message;
        copy.sourceFile = m_lastError.sourceFile;
        if (message) *message = copy.message.c_str();
        if (id) *id = m_lastError.id;
        if (sourceFile) *sourceFile = copy.sourceFile.c_str();
        if (line) *line = m_lastError.line;
        if (time) *time = _LS_TIME{m_lastError.hour, m_lastError.minute, m_lastError.second};
        return m_lastError.code;
    });
}

RECERR CVantuManager::DeleteLastError() {
    Hold hold(*this);
    m_lastError.code = 0;
    m_lastError.message.clear();
    m_lastError.id = 0;
    m_lastError.sourceFile.clear();
    m_lastError.line = 0;
    m_lastError.hour = m_lastError.minute = m_lastError.second = 0;
    return L_OK;
}

// ---- result buffers ---------------------------------------------------------------------------

inline CVantuManager::ResultBuffer& CVantuManager::ThreadBuffer() {
    if (t_buffer.manager == m_serial) return *t_buffer.buffer;
    return FindThreadBuffer();
}

CVantuManager::ResultBuffer& CVantuManager::FindThreadBuffer() {
    ResultBuffer& b = m_resultBuffers[nsW32_GetCurrentThreadId()];
    t_buffer = {m_serial, &b};
    return b;
}

void CVantuManager::EmptyResultBuffer(ResultBuffer& b) {
    b.used = 0;
    b.shared.reset();
}

void CVantuManager::ResetResultBuffer() {
    Hold hold(*this);
    V_GUARD_LIST(EmptyResultBuffer(ThreadBuffer()););
}

void CVantuManager::GrowResultBuffer(ResultBuffer& b, uint64_t n) {
    // Grows by exactly what is missing; the bytes past the used length stay zero. Everything below
    // the new capacity is written at once (the kept bytes here, the appended ones by the caller),
    // so only the last unit, which holds the bytes past it, is zeroed first.
    uint64_t capacity = b.used + n;
    uint64_t units = (capacity + 7) / 8;
    std::unique_ptr<uint64_t[]> grown(new uint64_t[units]);
    grown[units - 1] = 0;
    if (b.data) std::memcpy(grown.get(), b.data.get(), b.used);
    b.data = std::move(grown);
    b.capacity = capacity;
}

inline void* CVantuManager::AppendTo(ResultBuffer& b, const void* data, uint64_t n, bool terminator) {
    const uint64_t total = terminator ? n + 2 : n;
    if (b.capacity - b.used < total) GrowResultBuffer(b, total);
    uint8_t* at = reinterpret_cast<uint8_t*>(b.data.get()) + b.used;
    if (n) std::memcpy(at, data, n);
    if (terminator) at[n] = at[n + 1] = 0;
    b.used += total;
    return static_cast<void*>(at);
}

void* CVantuManager::AppendToResultBuffer(const void* data, uint64_t n) {
    Hold hold(*this);
    return V_GUARD_LIST({ return AppendTo(ThreadBuffer(), data, n, false); });
}

const VWCHAR* CVantuManager::AppendWStringToResultBuffer(const VWCHAR* text) {
    static const VWCHAR empty[] = {0};
    if (!text) text = empty;
    uint64_t n = nsWCrt_wcslen(text);
    return static_cast<const VWCHAR*>(AppendToResultBuffer(text, 2 * n + 2));
}

const VWCHAR* CVantuManager::SetResultWString(const VWCHAR* text) {
    return SetResultWString(text, text ? nsWCrt_wcslen(text) : 0);
}

const VWCHAR* CVantuManager::SetResultWString(const VWCHAR* text, uint64_t units) {
    Hold hold(*this);
    return V_GUARD_LIST({
        ResultBuffer& b = ThreadBuffer();
        EmptyResultBuffer(b);
        return static_cast<const VWCHAR*>(AppendTo(b, text, 2 * units, true));
    });
}

VWCHAR* CVantuManager::ResultTextRoom(uint64_t units) {
    Hold hold(*this);
    return V_GUARD_LIST({
        ResultBuffer& b = ThreadBuffer();
        EmptyResultBuffer(b);
        const uint64_t total = 2 * units + 2;
        if (b.capacity < total) GrowResultBuffer(b, total);
        auto* text = reinterpret_cast<VWCHAR*>(b.data.get());
        text[units] = 0;
        b.used = total;
        return text;
    });
}

const char* CVantuManager::AppendStringToResultBuffer(const char* text) {
    if (!text) text = "";
    return static_cast<const char*>(AppendToResultBuffer(text, std::strlen(text) + 1));
}

const _LS_LETTER* CVantuManager::AppendLettersToResultBuffer(const _LS_LETTER* letters, int32_t n) {
    if (n < 1 || !letters) return nullptr;
    return static_cast<const _LS_LETTER*>(AppendToResultBuffer(letters, uint64_t(n) * sizeof(_LS_LETTER)));
}

const _LS_LETTER* CVantuManager::ShareLettersInResultBuffer(std::shared_ptr<const void> block,
                                                            const _LS_LETTER* letters, int32_t n) {
    if (n < 1 || !letters || !block) return nullptr;
    Hold hold(*this);
    V_GUARD_LIST({ ThreadBuffer().shared = std::move(block); });
    return letters;
}

void* CVantuManager::ResultData() {
    Hold hold(*this);
    ResultBuffer& b = ThreadBuffer();
    return b.data.get();
}

uint64_t CVantuManager::ResultCapacity() {
    Hold hold(*this);
    return ThreadBuffer().capacity;
}

uint64_t CVantuManager::ResultLength() {
    Hold hold(*this);
    return ThreadBuffer().used;
}

void CVantuManager::FreeResultBuffer() {
    Hold hold(*this);
    m_resultBuffers.erase(nsW32_GetCurrentThreadId());
    t_buffer = {};
}

// ---- objects by identifier ----------------------------------------------------------------------
// Lookups report anything but a CLError as L_FERROR_MEMORY (vantu::GuardMemory), like the other slot
// and object methods.

CVantuObjList* CVantuManager::TableOf(_LS_OBJID id) const {
    uint16_t slot = VantuIdSlot(id);
    return slot < kSlotCount ? m_slots[slot].table : nullptr;
}


CVantuObject* CVantuManager::GetObject(_LS_OBJID id) {
    Hold hold(*this);
    return vantu::GuardMemory(VANTU_UNIT, __LINE__, id, [&]() -> CVantuObject* {
        CVantuObjList* table = TableOf(id);
        if (!table) V_RAISE(L_ERROR_OBJID, "Bad documentId", id);
        return table->GetObject(id);
    });
}

L_OBJTYPE CVantuManager::GetObjType(_LS_OBJID id) {
    Hold hold(*this);
    return vantu::GuardMemory(VANTU_UNIT, __LINE__, id, [&]() -> L_OBJTYPE {
        uint32_t local = VantuIdLocal(id);
        if (local == L_LOCALID_NEWLINE) return OBJTYP_CONST_NEWLINE;
        if (local == L_LOCALID_TAB) return OBJTYP_CONST_TAB;
        if (id == 0) return OBJTYP_NOOBJ;
        CVantuObjList* table = TableOf(id);
        return table ? table->GetObjType(id) : OBJTYP_NOOBJ;
    });
}

bool CVantuManager::IsValidObj(_LS_OBJID id) {
    Hold hold(*this);
    return vantu::GuardMemory(VANTU_UNIT, __LINE__, id, [&]() -> bool {
        if (id == 0) return false;
        uint16_t slot = VantuIdSlot(id);
        // The absent sets are sure only of absence; every other id is asked of its table.
        if (slot < kSlotCount && m_slots[slot].absent.IsAbsent(id)) return false;
        CVantuObjList* table = TableOf(id);
        return table && table->Exists(id);
    });
}

uint32_t CVantuManager::GetObjStatus(_LS_OBJID id) {
    Hold hold(*this);
    return vantu::GuardMemory(VANTU_UNIT, __LINE__, id, [&]() -> uint32_t {
        CVantuObjList* table = id ? TableOf(id) : nullptr;
        return table ? table->GetStatus(id) : 0u;
    });
}

int32_t CVantuManager::GetLockCount(_LS_OBJID id) {
    Hold hold(*this);
    return vantu::GuardMemory(VANTU_UNIT, __LINE__, id, [&]() -> int32_t {
        CVantuObjList* table = id ? TableOf(id) : nullptr;
        return table ? table->GetLockCount(id) : 0;
    });
}

// ---- page images ------------------------------------------------------------------------------

namespace {

void LogKernelFailure(CLLog* log, int line, const char* message, int rc) noexcept {
    try {
        if (log) log->NewErrorRc("TRV", VANTU_UNIT, line, message, rc, L_ERROR_QVF, 0, 2);
    } catch (...) {
    }
}

// Loads one image of an image file in a settings collection of its own. Kernel failures are only
// logged; the image is then null and the result is the kernel's. A file that does not open is not
// loaded from, and a partial image of a failed load is freed.
int LoadFileImage(CLLog* log, const VWCHAR* path, uint32_t index, HIMAGE* image) {
    static const VWCHAR empty[] = {0};
    *image = nullptr;
    vantu::KernelSettingsScope settings(kGetSID());
    if (int rc = kRecSetImgConvMode(kGetSID(), 2))
        LogKernelFailure(log, __LINE__, "Error RecSetImgConvMode: ", rc);
    HIMGFILE file = nullptr;
    int rc = kRecOpenImgFileW(path ? path : empty, &file, 0, 46);
    if (rc != TESMO_OK || !file) {
        LogKernelFailure(log, __LINE__, "Error RecLoadImg: ", rc);
        return rc != TESMO_OK ? rc : TESMO_ERR_HANDLE;
    }
    struct CloseFile {
        HIMGFILE file;
        ~CloseFile() { kRecCloseImgFile(file); }
    } close{file};
    rc = kRecLoadImg(kGetSID(), file, image, index);
    if (rc != TESMO_OK) {
        LogKernelFailure(log, __LINE__, "Error RecLoadImg: ", rc);
        if (*image) kRecFreeImg(*image);
        *image = nullptr;
    }
    return rc;
}

} // namespace

RECERR CVantuManager::AddImageBlockCallBack(IMAGEBLOCKCALLBACK callback, uint32_t kind) {
    Hold hold(*this);
    return vantu::GuardMemory(VANTU_UNIT, __LINE__, 0, [&]() -> RECERR {
        if (kind != vantu::kImageBlockKind) V_RAISE(L_ERROR_PARAMETER, "", 0);
        m_images.AddCallBack(callback);
        return L_OK;
    });
}

RECERR CVantuManager::RemoveImageBlockCallBack(IMAGEBLOCKCALLBACK callback) {
    Hold hold(*this);
    return vantu::GuardMemory(VANTU_UNIT, __LINE__, 0, [&]() -> RECERR {
        m_images.RemoveCallBack(callback);
        return L_OK;
    });
}

void CVantuManager::GetImageFromCallBacks(uint32_t operation, uint16_t slot, uint32_t appPageId,
                                          HIMAGE* image, uint64_t* extra) {
    Hold hold(*this);
    vantu::GuardMemory(VANTU_UNIT, __LINE__, 0,
                       [&] { m_images.GetFromCallBacks(operation, slot, appPageId, image, extra); });
}

void CVantuManager::ReleaseImageToCallBacks(uint16_t slot, uint32_t appPageId, HIMAGE* image,
                                            uint64_t* extra) {
    Hold hold(*this);
    vantu::GuardMemory(VANTU_UNIT, __LINE__, 0,
                       [&] { m_images.ReleaseToCallBacks(slot, appPageId, image, extra); });
}

void CVantuManager::AcquireAppPageImage(uint16_t slot, uint32_t appPageId, HIMAGE* image, uint64_t* extra) {
    Hold hold(*this);
    vantu::GuardMemory(VANTU_UNIT, __LINE__, 0, [&] {
        if (!image) V_RAISE(L_ERROR_PARAMETER, "", 0);
        if (m_images.Take(CImageCache::Entry::App(slot, appPageId), image, extra)) return;
        m_images.GetFromCallBacks(vantu::kImageOpGet, slot, appPageId, image, extra);
    });
}

void CVantuManager::ReleaseAppPageImage(uint16_t slot, uint32_t appPageId, HIMAGE image, uint64_t extra) {
    InsertIntoImageCache(CImageCache::Entry::App(slot, appPageId, image, extra));
}

int CVantuManager::AcquireFileImage(const VWCHAR* path, uint32_t index, HIMAGE* image) {
    Hold hold(*this);
    return vantu::GuardMemory(VANTU_UNIT, __LINE__, 0, [&]() -> int {
        if (!image) V_RAISE(L_ERROR_PARAMETER, "", 0);
        if (m_images.Take(CImageCache::Entry::File(path, index), image, nullptr)) return TESMO_OK;
        return LoadFileImage(m_log, path, index, image);
    });
}

void CVantuManager::ReleaseFileImage(const VWCHAR* path, uint32_t index, HIMAGE image) {
    InsertIntoImageCache(CImageCache::Entry::File(path, index, image));
}

RECERR CVantuManager::ImageChanged(uint16_t slot, uint32_t appPageId) {
    DropFromImageCache(CImageCache::Entry::App(slot, appPageId));
    return L_OK;
}

void CVantuManager::DropCachedFileImage(const VWCHAR* path, uint32_t index) {
    DropFromImageCache(CImageCache::Entry::File(path, index));
}

RECERR CVantuManager::DropSlotImages(uint16_t slot) {
    Hold hold(*this);
    return vantu::GuardMemory(VANTU_UNIT, __LINE__, 0, [&]() -> RECERR {
        m_images.DropSlot(slot, m_log);
        return L_OK;
    });
}

void CVantuManager::TakeFromImageCache(const CImageCache::Entry& key, HIMAGE* image, uint64_t* extra) {
    Hold hold(*this);
    vantu::GuardMemory(VANTU_UNIT, __LINE__, 0, [&] { m_images.Take(key, image, extra); });
}

void CVantuManager::InsertIntoImageCache(const CImageCache::Entry& entry) {
    Hold hold(*this);
    vantu::GuardMemory(VANTU_UNIT, __LINE__, 0, [&] { m_images.Insert(entry, m_log); });
}

void CVantuManager::DropFromImageCache(const CImageCache::Entry& key) {
    Hold hold(*this);
    vantu::GuardMemory(VANTU_UNIT, __LINE__, 0, [&] { m_images.Drop(key, m_log); });
}

// ---- closing unused tables --------------------------------------------------------------------

RECERR CVantuManager::ClearVantuSection(_LS_OBJID id) {
    Hold hold(*this);
    return vantu::GuardMemory(VANTU_UNIT, __LINE__, id, [&]() -> RECERR {
        if (id != 0) {
            // May close the table, which then leaves its slot.
            if (CVantuObjList* table = TableOf(id)) table->CloseUnused();
            return L_OK;
        }
        // Each slot is read afresh: closing a table empties its slot.
        for (uint16_t i = 0; i < kSlotCount; ++i)
            if (CVantuObjList* table = m_slots[i].table) table->CloseUnused();
        return L_OK;
    });
}

// ---- raw inspection streams -------------------------------------------------------------------

_LS_OBJID CVantuManager::OpenVantuStream(const VWCHAR* path) {
    Hold hold(*this);
    return vantu::GuardMemory(VANTU_UNIT, __LINE__, 0, [&]() -> _LS_OBJID {
        auto table = std::make_unique<CVantuObjList>(path, 1);
        const uint16_t slot = AllocSlot(table.get());
        if (slot == 0) V_RAISE(L_FERROR_MEMORY, "No free session slot", 0);
        table->SetSlot(slot);
        m_slots[slot].stream = true;
        try {
            table->OpenRawFile(CVantuFile::kFlagReadOnly);
        } catch (...) {
            // The slot goes first, so the table's closing finds nothing to detach from.
            ReleaseSlot(slot);
            throw;
        }
        table.release();
        return VantuMakeId(slot, 0, 0);
    });
}

void CVantuManager::CloseVantuStream(_LS_OBJID id) {
    Hold hold(*this);
    vantu::GuardMemory(VANTU_UNIT, __LINE__, id, [&] {
        if (id == 0) V_RAISE(L_ERROR_OBJID, "L_NULL_ID", id);
        const uint16_t slot = VantuIdSlot(id);
        CVantuObjList* table = TableOf(id);
        if (!table) V_RAISE(L_ERROR_OBJID, "Id not Found", id);
        // A storage or page closed from here would skip its pages, its child tables and its choice
        // of saving; only the tables opened as streams are closed.
        if (!m_slots[slot].stream) V_RAISE(L_ERROR_OBJID, "Bad documentId", id);
        ReleaseSlot(slot);
        VantuDestroyTable(table);
    });
}

// ---- storages, pages and sessions ---------------------------------------------------------------

namespace {

// "<text><path>" on the dummy log, formatted only when the log keeps lines.
void TracePath(CLLog* dummy, const char* text, const VWCHAR* path) noexcept {
    try {
        if (!dummy || !dummy->Formats()) return;
        std::string line = text;
        if (path) line += korvi::Utf16ToUtf8(path);
        dummy->Write("%s", line.c_str());
    } catch (...) {
    }
}

// The first failure of the closing steps, kept to be reported once the file is closed.
class CloseFailure : public ::vantu::FirstFailure {
public:
    void Rethrow(int line) { FirstFailure::Rethrow(VANTU_UNIT, line, L_FERROR_MEMORY, ""); }
};

} // namespace

CVantuObjList& CVantuManager::OpenTableOf(_LS_OBJID id) {
    if (id == 0) V_RAISE(L_ERROR_OBJID, "L_NULL_ID", id);
    CVantuObjList* table = TableOf(id);
    if (!table) V_RAISE(L_ERROR_OBJID, "Id not Found", id);
    return *table;
}

void CVantuManager::RefuseFileOfWritingStorage(const VWCHAR* path, const CVantuObjList* self) {
    if (!path) return;
    const std::u16string file(path);
    // A storage of the parent process's keeps nothing for this one, which writes none of its files:
    // the files the parent holds open are refused by their own locks.
    for (const Slot& s : m_slots)
        if (s.table && s.table != self && !s.stream && !s.table->IsReadOnly() && !s.table->IsInherited() &&
            s.table->KeepsFile(file))
            V_RAISE(L_ERROR_FILE_OPEN, (korvi::Utf16ToUtf8(file) + korvi::kHeldElsewhere).c_str(), 0);
}

_LS_OBJID CVantuManager::MakeFile(const VWCHAR* path, uint32_t flags, bool storage, bool create) {
    if (!(flags & CVantuFile::kFlagReadOnly)) RefuseFileOfWritingStorage(path);
    auto table = std::make_unique<CVantuObjList>(path, 1);
    const uint16_t slot = AllocSlot(table.get());
    // Slot 0 is no file's: a file there would alias every identifier without a slot.
    if (slot == 0) V_RAISE(L_FERROR_MEMORY, "No free session slot", 0);
    table->SetSlot(slot);
    try {
        const uint32_t type = storage ? OBJTYP_STORAGEHDR : OBJTYP_PAGEHDR;
        uint32_t header = 0;
        if (create) {
            header = storage ? table->CreateStorageFile(flags) : table->CreatePageFile(flags);
        } else {
            header = storage ? table->OpenStorageFile(flags) : table->OpenPageFile(flags);
            if (header == 0) V_RAISE(L_ERROR_OBJID, "", 0);
            // The header's lock belongs to the open file.
            CVantuObject* object = table->GetObject(header);
            if (!object || object->GetType() != type) V_RAISE(L_ERROR_OBJID, "", 0);
        }
        table.release();
        return VantuMakeId(slot, 0, header);
    } catch (...) {
        // Nothing of a failed attempt is written or stays open.
        ReleaseSlot(slot);
        table->SetNoSave(true);
        throw;
    }
}

_LS_OBJID CVantuManager::NewVantuStorage(const VWCHAR* path, uint32_t flags) {
    Hold hold(*this);
    return vantu::GuardMemory(VANTU_UNIT, __LINE__, 0, [&]() -> _LS_OBJID {
        TracePath(GetDummyLog(), "START CVantuManager::NewVantuStorage: ", path);
        const _LS_OBJID id = MakeFile(path, flags, true, true);
        TracePath(GetDummyLog(), "END CVantuManager::NewVantuStorage", nullptr);
        return id;
    });
}

_LS_OBJID CVantuManager::NewVantuPage(const VWCHAR* path, uint32_t flags) {
    Hold hold(*this);
    return vantu::GuardMemory(VANTU_UNIT, __LINE__, 0, [&]() -> _LS_OBJID {
        TracePath(GetDummyLog(), "START CVantuManager::NewVantuPage: ", path);
        const _LS_OBJID id = MakeFile(path, flags, false, true);
        TracePath(GetDummyLog(), "END CVantuManager::NewVantuPage", nullptr);
        return id;
    });
}

_LS_OBJID CVantuManager::OpenVantuStorage(const VWCHAR* path, uint32_t flags) {
    Hold hold(*this);
    return vantu::GuardMemory(VANTU_UNIT, __LINE__, 0,
                              [&]() -> _LS_OBJID { return MakeFile(path, flags, true, false); });
}

_LS_OBJID CVantuManager::OpenVantuPage(const VWCHAR* path, uint32_t flags) {
    Hold hold(*this);
    return vantu::GuardMemory(VANTU_UNIT, __LINE__, 0, [&]() -> _LS_OBJID {
        TracePath(GetDummyLog(), "START CVantuManager::OpenVantuPage: ", path);
        return MakeFile(path, flags, false, false);
    });
}

// The close of a storage or page file. The file's header holds one lock for the open file; the
// call takes one more and gives both back. A use of its own keeps the table from closing itself
// inside those unlocks, so that the closing runs here, where its failure can be reported.
RECERR CVantuManager::CloseFile(_LS_OBJID id, bool pageFile) {
    CVantuObjList& table = OpenTableOf(id);
    if (!pageFile && table.IsReadOnly()) return CloseVantuStorageNoSave(id);
    const uint16_t slot = VantuIdSlot(id);
    CloseFailure failures;
    bool held = false;
    table.AddUse();
    failures.Run([&] {
        // Always the header's locks, whatever local part the identifier carries.
        if (const uint32_t header = table.GetHeaderLocalId()) {
            if (table.GetObject(header)) table.Unlock(header);
            table.Unlock(header);
        }
        held = table.GetUseCount() > 1;
    });
    if (held)
        (new CLError(L_ERROR_OBJID, "There is opend Vantu Object", id, VANTU_UNIT, __LINE__, this))->Erase();
    ReleaseSlot(slot);
    {
        std::unique_ptr<CVantuObjList> owned(&table);
        failures.Run([&] { table.Close(); });
    }
    if (!pageFile || !held)
        failures.Run([&] {
            if (RECERR rc = DropSlotImages(slot); rc < 0) V_RAISE(rc, "", 0);
        });
    // A failed save outweighs the objects left open: it is what may have lost data.
    if (failures.Any()) failures.Rethrow(__LINE__);
    if (held) V_RAISE(L_ERROR_OBJID, "", 0);
    return L_OK;
}

RECERR CVantuManager::CloseParentsFile(_LS_OBJID id) {
    CVantuObjList& table = OpenTableOf(id);
    const bool writable = !table.IsReadOnly();
    const std::string path = korvi::Utf16ToUtf8(table.GetFile().GetPath());
    const RECERR rc = CloseVantuStorageNoSave(id);
    if (writable) V_RAISE(L_ERROR_FILE, (path + korvi::kOpenedByParent).c_str(), id);
    return rc;
}

void CVantuManager::SaveBeforeClosing(_LS_OBJID id) {
    CVantuObjList& table = OpenTableOf(id);
    // A read-only file is closed without writing.
    if (table.IsReadOnly()) return;
    CloseFailure failures;
    {
        CVantuSaveBatch saves;
        failures.Run([&] { table.SaveBeforeClose(); });
        // The copies that did get written are published all the same: each such file is whole.
        failures.Run([&] { saves.Finish(); });
    }
    failures.Rethrow(__LINE__);
}

RECERR CVantuManager::CloseVantuStorage(_LS_OBJID id) {
    Hold hold(*this);
    // The storage's files are written first and made durable together at the end: their syncs
    // side by side, each file renamed into place after its own sync, each folder synced once.
    korvi::FolderSyncBatch folders;
    return vantu::GuardMemory(VANTU_UNIT, __LINE__, id, [&]() -> RECERR {
        if (OpenTableOf(id).IsInherited()) return CloseParentsFile(id);
        // Nothing is let go before every file holds what it must: a close that cannot write
        // leaves the storage open, its changes in memory.
        SaveBeforeClosing(id);
        // The saved files' names are durable before anything is let go: a close that cannot make
        // them so leaves the storage open, on the files as they are now.
        SyncFolders(folders, __LINE__);
        CVantuSaveBatch saves;
        const RECERR rc = CloseFile(id, false);
        saves.Finish();
        SyncFolders(folders, __LINE__);
        return rc;
    });
}

RECERR CVantuManager::CloseVantuPage(_LS_OBJID id) {
    Hold hold(*this);
    korvi::FolderSyncBatch folders;
    return vantu::GuardMemory(VANTU_UNIT, __LINE__, id, [&]() -> RECERR {
        if (m_log)
            m_log->NewTrc("TRV", VANTU_UNIT, __LINE__, 2)->Write("%s", "START CVantuManager::CloseVantuPage");
        if (OpenTableOf(id).IsInherited()) return CloseParentsFile(id);
        SaveBeforeClosing(id);
        // The names the save made are durable before the page goes, and those a failed sync left.
        SyncFolders(folders, __LINE__);
        return CloseFile(id, true);
    });
}

RECERR CVantuManager::CloseVantuStorageNoSave(_LS_OBJID id) {
    Hold hold(*this);
    return vantu::GuardMemory(VANTU_UNIT, __LINE__, id, [&]() -> RECERR {
        CVantuObjList& table = OpenTableOf(id);
        const uint16_t slot = VantuIdSlot(id);
        ReleaseSlot(slot);
        CloseFailure failures;
        {
            std::unique_ptr<CVantuObjList> owned(&table);
            table.SetNoSave(true);
            failures.Run([&] {
                // The storage is closed whatever its closing meets, and nothing of it stays open to be
                // saved again: a waiting page whose save fails (the cache saves what it gave up) is
                // recorded and logged where it failed, and not answered as a close that kept it open.
                try {
                    table.Close();
                } catch (CLError* e) {
                    e->Erase();
                }
            });
        }
        failures.Run([&] {
            if (RECERR rc = DropSlotImages(slot); rc < 0) V_RAISE(rc, "", 0);
        });
        failures.Rethrow(__LINE__);
        return L_OK;
    });
}

RECERR CVantuManager::SaveVantuSession(_LS_OBJID id) {
    Hold hold(*this);
    korvi::FolderSyncBatch folders;
    return vantu::GuardMemory(VANTU_UNIT, __LINE__, id, [&]() -> RECERR {
        CVantuObjList& table = OpenTableOf(id);
        // The parent process's files (this one was made by fork since) are the parent's to save.
        if (table.IsInherited() && !table.IsReadOnly())
            V_RAISE(L_ERROR_FILE,
                    (korvi::Utf16ToUtf8(table.GetFile().GetPath()) + korvi::kOpenedByParent).c_str(), id);
        CVantuSaveBatch saves;
        table.SaveIfDirty();
        saves.Finish();
        SyncFolders(folders, __LINE__);
        return L_OK;
    });
}

RECERR CVantuManager::GetVantuStoragePath(_LS_OBJID id, const VWCHAR** path) {
    Hold hold(*this);
    return vantu::GuardMemory(VANTU_UNIT, __LINE__, id, [&]() -> RECERR {
        CVantuObjList& table = OpenTableOf(id);
        if (!path) V_RAISE(L_ERROR_PARAMETER, "Null pointer argument", id);
        const std::u16string folder = table.GetFullPath(u".");
        ResetResultBuffer();
        *path = AppendWStringToResultBuffer(folder.c_str());
        return L_OK;
    });
}

uint32_t CVantuManager::GetStreamType(const VWCHAR* path, uint32_t* version) {
    Hold hold(*this);
    try {
        CVantuFile file(std::u16string(path ? path : u""));
        const uint32_t type = file.GetHeaderType();
        const uint32_t fileVersion = file.GetVersion();
        file.Close();
        if (version) *version = fileVersion;
        return type;
    } catch (CLError* e) {
        try {
            if (m_log)
                m_log->NewError("TRV", VANTU_UNIT, __LINE__, e->GetErrorString(), L_ERROR_FILE, e->GetObjId(),
                                2);
        } catch (...) {
        }
        e->Erase();
        return 0;
    } catch (abi::__forced_unwind&) {
        throw;
    } catch (...) {
        return 0;
    }
}

RECERR CVantuManager::GetFromScratch(_LS_OBJID id, _LS_OBJID* parked) {
    Hold hold(*this);
    return vantu::GuardMemory(VANTU_UNIT, __LINE__, id, [&]() -> RECERR {
        CVantuObjList& table = OpenTableOf(id);
        if (!parked) V_RAISE(L_ERROR_PARAMETER, "Null pointer argument", id);
        *parked = table.GetFromScratch();
        return L_OK;
    });
}
