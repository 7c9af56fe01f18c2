#define VANTU_UNIT "VantuObjList"

#include "core/VantuObjList.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdio>
#include <typeinfo>
#include <utility>

#include "codec/ErrorUtil.h"
#include "core/AbsentIdSets.h"
#include "core/LLocalIdList.h"
#include "core/LPageTable.h"
#include "core/ObjectFactory.h"
#include "core/VantuMgr.h"
#include "core/VantuObject.h"

void VantuDestroyTable(CVantuObjList* table) { delete table; }

namespace {

// The two text constants (tab, new line) have local ids above this; they name no object.
constexpr uint32_t kLastLocalId = 0xFFFFFFFDu;
constexpr bool IsConstant(uint32_t localId) { return localId > kLastLocalId; }

// Errors about one entry carry its local id in the identifier's local part.
constexpr _LS_OBJID LocalErr(uint32_t localId) { return static_cast<_LS_OBJID>(localId) << 32; }

// The load form of a record's type; the types that name no object and those without a class here
// (unknown ones among them) are refused alike.
const vantu::ObjectClass& ClassOf(uint32_t type, uint32_t local) {
    if (type == OBJTYP_NOOBJ) V_RAISE(L_ERROR_OBJTYPE, "OBJTYP_NOOBJ", LocalErr(local));
    if (type == OBJTYP_CONST_TAB || type == OBJTYP_CONST_NEWLINE) V_RAISE(L_ERROR_OBJTYPE, "Impossible!!", 0);
    const vantu::ObjectClass& cls = vantu::ObjectFactory::Get().Class(type);
    if (!cls.load) V_RAISE(L_ERROR_OBJTYPE, "", LocalErr(local));
    return cls;
}

// Runs the build of a record, or its check, as the table builds: a failure of the record passes on
// stamped with this unit, anything else is a memory failure of the record.
template <class F> decltype(auto) AsBuild(uint32_t local, F&& build) {
    try {
        return build();
    } catch (CLError* e) {
        e->PassError(static_cast<_LS_OBJID>(0), VANTU_UNIT, __LINE__, g_pVantuManager);
    } catch (abi::__forced_unwind&) {
        throw;
    } catch (...) {
        V_RAISE(L_FERROR_MEMORY, "", LocalErr(local));
    }
}

inline CLLog* TableLog() noexcept { return g_pVantuManager ? g_pVantuManager->GetLog() : nullptr; }

// The log formats lines only when a test reads them; otherwise nothing is built at all. The
// question is asked inline, the line made out of line: most calls never make one.
inline CLLog* FormattingLog() noexcept {
    CLLog* log = TableLog();
    return log && log->Formats() ? log : nullptr;
}

template <class... A> [[gnu::noinline]] void WriteNote(CLLog* log, const char* format, A... args) noexcept {
    try {
        char line[512];
        std::snprintf(line, sizeof line, format, args...);
        log->Write("%s", line);
    } catch (...) {
    }
}

template <class... A> inline void Note(const char* format, A... args) noexcept {
    if (CLLog* log = FormattingLog()) WriteNote(log, format, args...);
}

// "<text>(slot,page,local)" followed by the rest of a line.
template <class... A>
void NoteId(const char* text, _LS_OBJID id, const char* restFormat, A... args) noexcept {
    try {
        CLLog* log = TableLog();
        if (!log || !log->Formats()) return;
        char rest[256];
        std::snprintf(rest, sizeof rest, restFormat, args...);
        char line[512];
        std::snprintf(line, sizeof line, "%s(%d,%d,%u)%s", text, static_cast<int>(VantuIdSlot(id)),
                      static_cast<int>(VantuIdPage(id)), VantuIdLocal(id), rest);
        log->Write("%s", line);
    } catch (...) {
    }
}

void LogError(int line, const char* message, RECERR code, _LS_OBJID id) noexcept {
    try {
        if (CLLog* log = TableLog()) log->NewError("TRV", VANTU_UNIT, line, message, code, id, 2);
    } catch (...) {
    }
}

void LogAndErase(CLError* e) noexcept {
    if (!e) return;
    LogError(__LINE__, e->GetErrorString(), e->GetErrorId(), e->GetObjId());
    e->Erase();
}

} // namespace

// The failures of a sequence of steps that each run whatever the others did: the first one is
// kept to be reported, the later ones are logged and freed.
struct CVantuObjList::Failures {
    CLError* first = nullptr;
    bool firstIsOther = false;
    bool any = false;

    Failures() = default;
    Failures(const Failures&) = delete;
    Failures& operator=(const Failures&) = delete;
    ~Failures() { LogAndErase(first); }

    template <class F> void Run(F&& step) noexcept {
        try {
            step();
        } catch (CLError* e) {
            Add(e);
        } catch (...) {
            AddOther();
        }
    }
    void Add(CLError* e) noexcept {
        if (any) return LogAndErase(e);
        any = true;
        first = e;
    }
    void AddOther() noexcept {
        if (any) return LogError(__LINE__, "", L_FERROR_INTERNAL, 0);
        any = true;
        firstIsOther = true;
    }
    // Throws the first failure (anything else as `otherCode` with `otherMessage`); nothing when
    // every step succeeded.
    void Rethrow(int line, RECERR otherCode, const char* otherMessage) {
        if (!any) return;
        any = false;
        if (CLError* e = std::exchange(first, nullptr))
            e->PassError(static_cast<_LS_OBJID>(0), VANTU_UNIT, line, g_pVantuManager);
        ::vantu::Raise(otherCode, otherMessage, 0, VANTU_UNIT, line);
    }
    // Logs what was kept, for callers that have nobody to report to.
    void LogAll() noexcept {
        if (first)
            LogAndErase(std::exchange(first, nullptr));
        else if (firstIsOther)
            LogError(__LINE__, "", L_FERROR_INTERNAL, 0);
        any = firstIsOther = false;
    }
};

// ---- construction -------------------------------------------------------------------------------

CVantuObjList::CVantuObjList() : m_file(std::u16string()) { Init(nullptr, 1); }

CVantuObjList::CVantuObjList(const VWCHAR* path, int32_t cache) : m_file(std::u16string(path ? path : u"")) {
    Init(nullptr, cache);
}

CVantuObjList::CVantuObjList(const VWCHAR* path, CVantuObjList* parent, int32_t cache)
    : m_file(std::u16string(path ? path : u"")) {
    Init(parent, cache);
}

CVantuObjList::CVantuObjList(const std::u16string& path, CVantuObjList* parent, int32_t cache)
    : m_file(path) {
    Init(parent, cache);
}

void CVantuObjList::Init(CVantuObjList* parent, int32_t cache) {
    m_parent = parent;
    m_cache = cache != 0 ? 1 : 0;
    m_cursor = m_index.end();
}

CVantuObjList::~CVantuObjList() {
    {
        Failures failures;
        RunClosing(failures);
        failures.LogAll();
    }
    // What a failed step left behind is freed without being written.
    for (ChildRecord* record : {&m_virtualPage, &m_outputDoc}) {
        try {
            CloseChild(*record, true);
        } catch (CLError* e) {
            LogAndErase(e);
        } catch (...) {
        }
    }
    m_pageTable.reset();
    DropIndex();
    m_raw.reset();
}

// ---- making and opening the file ----------------------------------------------------------------

uint32_t CVantuObjList::CreateWithHeader(uint32_t flags, uint32_t type, uint32_t& headerField) {
    return V_GUARD(0, {
        m_openFlags = flags;
        // Refused before anything is made: a file without its header object is no file at all.
        vantu::ObjectMaker make = vantu::ObjectFactory::Get().Maker(type);
        if (!make) V_RAISE(L_ERROR_OBJTYPE, "", 0);
        m_file.Create(this, flags);
        m_path = m_file.GetFullName();
        std::unique_ptr<CVantuObject> header(make(*this));
        uint32_t id = NewId(header.get());
        header.release();
        headerField = id;
        Lock(id);
        m_file.SetHeaderObject(id, type);
        return id;
    });
}

uint32_t CVantuObjList::CreateStorageFile(uint32_t flags) {
    return CreateWithHeader(flags, OBJTYP_STORAGEHDR, m_storageHeaderId);
}

uint32_t CVantuObjList::CreatePageFile(uint32_t flags) {
    return CreateWithHeader(flags, OBJTYP_PAGEHDR, m_pageHeaderId);
}

uint32_t CVantuObjList::CreateOutputDocFile(uint32_t flags) {
    return CreateWithHeader(flags, OBJTYP_OUTPUTDOCUMENT, m_outputDocId);
}

uint32_t CVantuObjList::OpenWithHeader(uint32_t flags, uint32_t type, uint32_t& headerField) {
    return V_GUARD(0, {
        m_openFlags = flags;
        uint32_t header = 0;
        try {
            header = m_cache ? m_file.OpenAndRebuild(this, flags) : m_file.OpenWithIndex(this, flags);
        } catch (...) {
            DropIndex();
            m_maxId = 0;
            try {
                m_file.Close();
            } catch (CLError* e) {
                e->Erase();
            }
            throw;
        }
        if (m_file.GetStoredHeaderType() != type) {
            // A file of another kind is left exactly as it was: nothing is written back.
            headerField = 0;
            DropIndex();
            m_maxId = 0;
            try {
                m_file.Close();
            } catch (CLError* e) {
                e->Erase();
            }
            m_path.clear();
            return 0u;
        }
        headerField = header;
        m_path = m_file.GetFullName();
        return header;
    });
}

uint32_t CVantuObjList::OpenStorageFile(uint32_t flags) {
    return OpenWithHeader(flags, OBJTYP_STORAGEHDR, m_storageHeaderId);
}

uint32_t CVantuObjList::OpenPageFile(uint32_t flags) {
    return OpenWithHeader(flags, OBJTYP_PAGEHDR, m_pageHeaderId);
}

uint32_t CVantuObjList::OpenOutputDocFile(uint32_t flags) {
    return OpenWithHeader(flags, OBJTYP_OUTPUTDOCUMENT, m_outputDocId);
}

void CVantuObjList::OpenRawFile(uint32_t flags) {
    V_GUARD(0, {
        m_openFlags = flags;
        m_file.OpenHeaderOnly(this, flags);
        m_path = m_file.GetFullName();
    });
}

void CVantuObjList::Commit() {
    V_GUARD(0, { m_file.Commit(); });
}

// ---- identifiers and properties -------------------------------------------------------------------

uint32_t CVantuObjList::NewId(CVantuObject* object) {
    return V_GUARD(0, {
        if (IsReadOnly()) V_RAISE(L_ERROR_READONLY, "Cant Create New Id, readonly stream", 0);
        if (!object) V_RAISE(L_FERROR_INTERNAL, "", 0);
        // The highest id ever given is kIdLimit - 1; the max id stays there, so every later
        // request is refused as well and the counter can never wrap round to 0.
        if (m_maxId >= kIdLimit - 1) V_RAISE(L_ERROR_OBJID, "Too Big Id, there isn't free ObjId", 0);
        uint32_t id = ++m_maxId;
        Note("%s%u", "New ObjId: ", id);
        Note("ObjId: (%d,%d,%u) Lock: 0", static_cast<int>(m_slot), static_cast<int>(m_page), id);
        auto [it, inserted] = m_index.try_emplace(id);
        if (!inserted) V_RAISE(L_ERROR_OBJID, "Duplicated Object Id", LocalErr(id));
        it->second = Entry{id, object->GetType(), object, 0, kModified | kLive | kInMemory, 0, 0};
        try {
            object->SetId(id);
        } catch (...) {
            // The caller keeps the object.
            m_index.erase(it);
            throw;
        }
        ++m_dirtyCount;
        return id;
    });
}

_LS_OBJID CVantuObjList::MakeObjId(uint32_t localId) const {
    if (localId == 0 || IsConstant(localId)) return LocalErr(localId);
    return VantuMakeId(m_slot, m_page, localId);
}

_LS_OBJID CVantuObjList::NormalizeObjId(_LS_OBJID id) {
    return V_GUARD(id, {
        uint32_t local = VantuIdLocal(id);
        if (IsConstant(local)) return LocalErr(local);
        return RouteOrFail(id).MakeObjId(local);
    });
}

void CVantuObjList::SetPage(uint16_t page) {
    V_GUARD_LIST({
        m_page = page;
        CLAbsentIdSets* sets = GetAbsentIdSets();
        if (!sets || sets->HasPage(page) || m_maxId < 2) return;
        // Every id from 1 to max id - 1 that names no live entry, gathered as runs.
        const uint32_t last = m_maxId - 1;
        uint32_t next = 1;
        for (const auto& [id, entry] : m_index) {
            if (id > last) break;
            if (id < next) continue;
            if (id > next) sets->AddRange(page, next, id - 1);
            if (!(entry.status & kLive)) sets->AddRange(page, id, id);
            next = id + 1;
        }
        if (next <= last) sets->AddRange(page, next, last);
    });
}

uint32_t CVantuObjList::GetHeaderLocalId() {
    if (m_pageHeaderId) return m_pageHeaderId;
    if (m_storageHeaderId) return m_storageHeaderId;
    if (m_outputDocId) return m_outputDocId;
    LogError(__LINE__, "There isn't Header Id", L_FERROR_INTERNAL, MakeObjId(0));
    return 0;
}

_LS_OBJID CVantuObjList::GetHeaderObjId() {
    uint32_t header = m_pageHeaderId ? m_pageHeaderId : m_storageHeaderId ? m_storageHeaderId : m_outputDocId;
    if (!header) V_RAISE(L_FERROR_INTERNAL, "", 0);
    return MakeObjId(header);
}

_LS_OBJID CVantuObjList::GetParentHeaderObjId() { return m_parent ? m_parent->GetHeaderObjId() : 0; }

uint32_t CVantuObjList::GetVersion() const { return m_file.GetStoredVersion(); }

std::u16string CVantuObjList::GetFullPath(const std::u16string& relative) const {
    return CFMUtil::FullPathFromRelative(m_path.Get().empty() ? m_file.GetPath() : m_path.Get(), relative);
}

std::u16string CVantuObjList::GetRelativePath(const std::u16string& full) const {
    return CFMUtil::RelativePath(m_path.Get().empty() ? m_file.GetPath() : m_path.Get(), full);
}

// ---- routing ------------------------------------------------------------------------------------------

// Inline in every lookup by identifier: the routing is the first step of nearly every call.
[[gnu::always_inline]] inline CVantuObjList* CVantuObjList::Route(_LS_OBJID id, bool* viaPage) {
    const uint16_t page = VantuIdPage(id);
    // The slot is not compared: the manager chose this table by it.
    if (page == 0) return m_parent ? m_parent : this;
    // The page's own table on the way up to the root; else the root's pages answer.
    CVantuObjList* table = this;
    while (page != table->m_page) {
        if (!table->m_parent) {
            if (viaPage) *viaPage = true;
            // A page of the page table that is open already: the lookup of nearly every call.
            if (table->m_pageTable && page != table->m_outputDoc.page && page != table->m_virtualPage.page)
                if (CVantuObjList* open = table->m_pageTable->FindOpenPageList(page)) return open;
            return table->GetPageList(page);
        }
        table = table->m_parent;
    }
    return table;
}

CVantuObjList& CVantuObjList::RouteOrFail(_LS_OBJID id) {
    CVantuObjList* table = Route(id);
    if (!table) V_RAISE(L_ERROR_OBJID, "Can't find the page", id);
    return *table;
}

bool CVantuObjList::IsAbsent(_LS_OBJID id) {
    CLAbsentIdSets* sets = GetAbsentIdSets();
    return sets && sets->IsAbsent(id);
}

CLAbsentIdSets* CVantuObjList::GetAbsentIdSets() {
    return g_pVantuManager && m_slot != 0 ? g_pVantuManager->GetAbsentIdSets(m_slot) : nullptr;
}

// ---- objects by local id ----------------------------------------------------------------------------

CVantuObject* CVantuObjList::GetObject(uint32_t localId) {
    return V_GUARD(LocalErr(localId), {
        if (IsConstant(localId)) return static_cast<CVantuObject*>(nullptr);
        auto it = m_index.find(localId);
        if (it == m_index.end()) {
            Note("%s%u", "Object Not found: ", localId);
            return static_cast<CVantuObject*>(nullptr);
        }
        Entry& e = it->second;
        if (e.status == kDeleted) {
            Note("%s%u", "Object was deleted: ", localId);
            return static_cast<CVantuObject*>(nullptr);
        }
        if (!e.object) return Load(e);
        e.object->OnOpen();
        if (e.lockCount <= 0) {
            e.lockCount = 0;
            ++m_useCount;
        }
        ++e.lockCount;
        return e.object;
    });
}

void CVantuObjList::ReadEntryRecord(const Entry& e, CLObjData& record, uint64_t* size) {
    record.SetVersion(GetVersion());
    if (e.stored)
        m_file.ReadStoredRecord(record, e.offset, e.localId, size);
    else
        m_file.ReadIndexedRecord(record, e.offset, e.localId, size);
    if (record.GetType() != e.type) V_RAISE(L_ERROR_OBJID, "Wrong Object Type", LocalErr(e.localId));
}

void CVantuObjList::StopWaiting(Entry& e) noexcept {
    if (!e.waiting) return;
    e.waiting = false;
    // The last one built: the block area's memory goes.
    if (m_waiting != 0 && --m_waiting == 0) m_file.DropStoredImage();
}

CVantuObject* CVantuObjList::Build(Entry& e) {
    CLObjData record;
    uint64_t size = 0;
    ReadEntryRecord(e, record, &size);
    e.object = CreateObject(record);
    e.status |= kInMemory;
    e.size = static_cast<uint32_t>(size);
    StopWaiting(e);
    return e.object;
}

CVantuObject* CVantuObjList::Resident(uint32_t localId) {
    return V_GUARD(LocalErr(localId), {
        auto it = IsConstant(localId) ? m_index.end() : m_index.find(localId);
        if (it == m_index.end() || it->second.status == kDeleted) return static_cast<CVantuObject*>(nullptr);
        Entry& e = it->second;
        if (!e.object && m_cache) Build(e);
        return e.object;
    });
}

CVantuObject* CVantuObjList::Load(Entry& e) {
    CLObjData record;
    uint64_t size = 0;
    ReadEntryRecord(e, record, &size);
    std::unique_ptr<CVantuObject> object(CreateObject(record));
    const Entry before = e;
    e.object = object.release();
    e.status = (e.status & kModified) | kLive | kInMemory;
    e.size = static_cast<uint32_t>(size);
    // An entry not built yet has no locks, unless LockUnbuilt counted some: they stay.
    const bool firstLock = e.lockCount <= 0;
    e.lockCount = firstLock ? 1 : e.lockCount + 1;
    if (firstLock) ++m_useCount;
    try {
        e.object->OnOpen();
    } catch (...) {
        delete e.object;
        e = before;
        if (firstLock) --m_useCount;
        throw;
    }
    StopWaiting(e);
    return e.object;
}

// Written once for LockUnbuilt and RelockRow, and inline in both.
[[gnu::always_inline]] inline bool CVantuObjList::CountUnbuilt(uint32_t localId, uint32_t type) {
    if (!m_cache || IsConstant(localId)) return false;
    auto it = m_index.find(localId);
    if (it == m_index.end()) return false;
    Entry& e = it->second;
    if (e.status == kDeleted || e.object || e.type != type) return false;
    if (e.lockCount <= 0) {
        e.lockCount = 0;
        ++m_useCount;
    }
    ++e.lockCount;
    return true;
}

bool CVantuObjList::LockUnbuilt(uint32_t localId, uint32_t type) { return CountUnbuilt(localId, type); }

int32_t CVantuObjList::UnlockUnbuilt(uint32_t localId) {
    return V_GUARD(LocalErr(localId), {
        auto it = IsConstant(localId) ? m_index.end() : m_index.find(localId);
        if (it == m_index.end() || it->second.status == kDeleted || it->second.object) return Unlock(localId);
        Entry& e = it->second;
        if (e.lockCount <= 0) return 0;
        if (--e.lockCount > 0) return e.lockCount;
        // May close and free this table: nothing of it is used after.
        ReleaseUse();
        return 0;
    });
}

// Written once for Relock and RelockEach, and inline in both.
[[gnu::always_inline]] inline CVantuObject* CVantuObjList::RelockHeld(uint32_t localId, CVantuObject* held) {
    if (!held) return nullptr;
    auto it = m_index.find(localId);
    if (it == m_index.end() || it->second.status == kDeleted || it->second.object != held) return nullptr;
    Entry& e = it->second;
    held->OnOpen();
    if (e.lockCount <= 0) {
        e.lockCount = 0;
        ++m_useCount;
    }
    ++e.lockCount;
    return held;
}

CVantuObject* CVantuObjList::Relock(uint32_t localId, CVantuObject* held) { return RelockHeld(localId, held); }

int CVantuObjList::RelockEach(const uint32_t* ids, CVantuObject* const* held, int count) {
    int locked = 0;
    while (locked < count && ids[locked] != 0 && RelockHeld(ids[locked], held[locked])) ++locked;
    return locked;
}

int CVantuObjList::RelockRow(const uint32_t* ids, CVantuObject* const* held, const uint32_t* types, int count,
                             uint8_t& counted) {
    int locked = 0;
    for (; locked < count; ++locked) {
        const uint32_t id = ids[locked];
        if (held[locked]) {
            if (id == 0 || !RelockHeld(id, held[locked])) break;
        } else if (id != 0) {
            if (!CountUnbuilt(id, types[locked])) break;
            counted = static_cast<uint8_t>(counted | (1u << locked));
        }
    }
    return locked;
}

int32_t CVantuObjList::Lock(uint32_t localId) {
    return V_GUARD(LocalErr(localId), {
        if (IsConstant(localId)) return 0;
        auto it = m_index.find(localId);
        if (it == m_index.end()) V_RAISE(L_ERROR_OBJID, "Not found", LocalErr(localId));
        Entry& e = it->second;
        if (e.status == kDeleted) V_RAISE(L_ERROR_OBJID, "Object is deleted", LocalErr(localId));
        if (!e.object) {
            if (!m_cache) V_RAISE(L_FERROR_INTERNAL, "It must not null", LocalErr(localId));
            Load(e);
            return e.lockCount;
        }
        e.object->OnOpen();
        if (e.lockCount <= 0) {
            e.lockCount = 0;
            ++m_useCount;
        }
        return ++e.lockCount;
    });
}

int32_t CVantuObjList::Unlock(uint32_t localId) {
    return V_GUARD(LocalErr(localId), {
        if (IsConstant(localId)) return 0;
        auto it = m_index.find(localId);
        if (it == m_index.end()) V_RAISE(L_ERROR_OBJID, "Not found", LocalErr(localId));
        Entry& e = it->second;
        if (e.status == kDeleted) V_RAISE(L_ERROR_OBJID, "Object is deleted", LocalErr(localId));
        return UnlockLive(e, localId);
    });
}

int32_t CVantuObjList::UnlockEntry(Entry& entry) {
    return V_GUARD(LocalErr(entry.localId), { return UnlockLive(entry, entry.localId); });
}

inline int32_t CVantuObjList::UnlockLive(Entry& e, uint32_t localId) {
    if (!e.object) {
        e.lockCount = 0;
        return 0;
    }
    if (e.lockCount <= 0) return 0;
    e.object->OnClose();
    if (--e.lockCount > 0) return e.lockCount;
    ReleaseLastLock(e, localId);
    return 0;
}

void CVantuObjList::ReleaseLastLock(Entry& e, uint32_t localId) {
    if (!m_cache) {
        // The last lock of an uncached table: the object goes back to its record.
        if (e.status & kModified) {
            try {
                if (IsReadOnly()) V_RAISE(L_ERROR_READONLY, "Cant Modify object", LocalErr(localId));
                CLObjData buffer;
                WriteEntry(e, buffer);
            } catch (...) {
                // Not written: the object stays loaded and locked as before the call.
                e.lockCount = 1;
                throw;
            }
        }
        CVantuObject* object = e.object;
        e.object = nullptr;
        e.status &= ~kInMemory;
        delete object;
    }
    // May close and free this table: nothing of it is used after.
    ReleaseUse();
}

void CVantuObjList::SetModified(uint32_t localId) {
    if (IsConstant(localId)) return;
    Entry* e = nullptr;
    if (!IsReadOnly()) {
        auto it = m_index.find(localId);
        if (it == m_index.end() || it->second.status == kDeleted) return;
        e = &it->second;
        // The common case: the object is there (every setter of an open object comes here).
        if (e->object || !m_cache) {
            MarkEntryModified(*e);
            return;
        }
    }
    SetModifiedSlow(localId, e);
}

void CVantuObjList::SetModifiedSlow(uint32_t localId, Entry* e) {
    // Only a read-only table and the building of the object can fail; the rest is a status change.
    if (!e || (!e->object && m_cache)) {
        V_GUARD(LocalErr(localId), {
            if (!e) V_RAISE(L_ERROR_READONLY, "Cant Modify object", LocalErr(localId));
            // A modified record is written from its object: a cached table builds it first.
            Build(*e);
        });
    }
    MarkEntryModified(*e);
}

bool CVantuObjList::CanModify(uint32_t localId) {
    if (IsConstant(localId) || IsReadOnly()) return false;
    const Entry* e = FindEntry(localId);
    return e && e->status != kDeleted && (e->status & kLive);
}

void CVantuObjList::DeleteObject(uint32_t localId) {
    V_GUARD(LocalErr(localId), {
        if (IsConstant(localId)) return;
        if (IsReadOnly()) V_RAISE(L_ERROR_READONLY, "Can't Delete object", LocalErr(localId));
        auto it = m_index.find(localId);
        if (it == m_index.end()) V_RAISE(L_ERROR_OBJID, "Not found", LocalErr(localId));
        Entry& e = it->second;
        if (e.object) {
            e.object->OnClose();
            delete e.object;
            e.object = nullptr;
        }
        StopWaiting(e);
        const int32_t locks = e.lockCount;
        NoteId("Remove ObjId: ", VantuMakeId(m_slot, m_page, localId), " Lock: %d", locks);
        CLError* failure = nullptr;
        if (m_cache) {
            e.status = kDeleted;
            e.lockCount = 0;
        } else {
            const uint32_t offset = e.offset, size = e.size;
            m_index.erase(it);
            // A record that was never written has no block to free.
            if (size != 0) {
                try {
                    m_file.FreeBlock(offset, size);
                } catch (CLError* err) {
                    failure = err;
                }
            }
        }
        // A deletion is a change of the file even when nothing else changed.
        ++m_dirtyCount;
        if (CLAbsentIdSets* sets = GetAbsentIdSets()) sets->AddId(MakeObjId(localId));
        // The last step: it may close and free this table.
        if (locks > 0) ReleaseUse();
        if (failure) failure->PassError(static_cast<_LS_OBJID>(0), VANTU_UNIT, __LINE__, g_pVantuManager);
    });
}

bool CVantuObjList::Exists(uint32_t localId) {
    if (IsConstant(localId)) return true;
    const Entry* e = FindEntry(localId);
    if (!e) {
        Note("%s%u", "Object Not found: ", localId);
        return false;
    }
    if (e->status == kDeleted) {
        Note("%s%u", "Object was deleted: ", localId);
        return false;
    }
    return (e->status & kLive) != 0;
}

[[gnu::always_inline]] inline CVantuObjList::Entry* CVantuObjList::FindLive(uint32_t localId) {
    auto it = m_index.find(localId);
    if (it == m_index.end()) {
        Note("%s%u", "Object Not found: ", localId);
        return nullptr;
    }
    if (it->second.status == kDeleted) {
        Note("%s%u", "Object was deleted: ", localId);
        return nullptr;
    }
    return &it->second;
}

uint32_t CVantuObjList::GetStatus(uint32_t localId) {
    if (IsConstant(localId)) return kLive;
    const Entry* e = FindLive(localId);
    if (!e) return 0;
    return e->status | kLive | (e->lockCount >= 1 ? kInMemory : 0);
}

int32_t CVantuObjList::GetLockCount(uint32_t localId) {
    if (IsConstant(localId)) return 0;
    const Entry* e = FindLive(localId);
    return e ? e->lockCount : 0;
}

L_OBJTYPE CVantuObjList::GetObjType(uint32_t localId) {
    if (localId == L_LOCALID_TAB) return OBJTYP_CONST_TAB;
    if (localId == L_LOCALID_NEWLINE) return OBJTYP_CONST_NEWLINE;
    const Entry* e = FindEntry(localId);
    if (!e) {
        Note("%s%u", "Object Not found: ", localId);
        return OBJTYP_NOOBJ;
    }
    if (e->status == kDeleted) {
        Note("%s%u", "Object was deleted: ", localId);
        return OBJTYP_NOOBJ;
    }
    return static_cast<L_OBJTYPE>(e->type);
}

// ---- objects by identifier ------------------------------------------------------------------------------

CVantuObject* CVantuObjList::GetObject(_LS_OBJID id) {
    return V_GUARD(id, {
        uint32_t local = VantuIdLocal(id);
        if (IsConstant(local) || IsAbsent(id)) return static_cast<CVantuObject*>(nullptr);
        return RouteOrFail(id).GetObject(local);
    });
}

int32_t CVantuObjList::Lock(_LS_OBJID id) {
    return V_GUARD(id, {
        uint32_t local = VantuIdLocal(id);
        if (IsConstant(local)) return 0;
        return RouteOrFail(id).Lock(local);
    });
}

int32_t CVantuObjList::Unlock(_LS_OBJID id) {
    return V_GUARD(id, {
        uint32_t local = VantuIdLocal(id);
        if (IsConstant(local)) return 0;
        return RouteOrFail(id).Unlock(local);
    });
}

bool CVantuObjList::GiveBack(_LS_OBJID id, bool held) {
    return V_GUARD(id, {
        const uint32_t local = VantuIdLocal(id);
        // A text constant is live and never in memory.
        if (IsConstant(local)) return false;
        CVantuObjList* table = Route(id);
        if (!table) return true;
        // The checks of GetStatus and Unlock on the entry found once: a missing or deleted entry is
        // not live (nothing to give back), a live one counts as in memory while it has a lock.
        Entry* e = table->FindLive(local);
        if (!e) return true;
        if (!(e->status & kInMemory) && e->lockCount < 1) return false;
        if (held) V_GUARD(LocalErr(local), { table->UnlockLive(*e, local); });
        return true;
    });
}

void CVantuObjList::SetModified(_LS_OBJID id) {
    V_GUARD(id, {
        uint32_t local = VantuIdLocal(id);
        if (IsConstant(local)) return;
        RouteOrFail(id).SetModified(local);
    });
}

bool CVantuObjList::CanModify(_LS_OBJID id) {
    return V_GUARD(id, {
        uint32_t local = VantuIdLocal(id);
        if (IsConstant(local)) return false;
        return RouteOrFail(id).CanModify(local);
    });
}

void CVantuObjList::DeleteById(_LS_OBJID id) {
    V_GUARD(id, {
        uint32_t local = VantuIdLocal(id);
        if (IsConstant(local)) return;
        RouteOrFail(id).DeleteObject(local);
    });
}

bool CVantuObjList::Exists(_LS_OBJID id) {
    return V_GUARD(id, {
        uint32_t local = VantuIdLocal(id);
        if (IsConstant(local)) return true;
        // The absent sets are only ever sure of absence; everything else is the owner's to answer.
        if (IsAbsent(id)) return false;
        bool viaPage = false;
        CVantuObjList* table = Route(id, &viaPage);
        if (!table) return false;
        if (!viaPage) return table->Exists(local);
        // A page opened for the question alone is handed back at once.
        table->AddUse();
        bool exists = table->Exists(local);
        table->ReleaseUse();
        return exists;
    });
}

uint32_t CVantuObjList::GetStatus(_LS_OBJID id) {
    return V_GUARD(id, {
        uint32_t local = VantuIdLocal(id);
        if (IsConstant(local)) return kLive;
        CVantuObjList* table = Route(id);
        return table ? table->GetStatus(local) : 0u;
    });
}

int32_t CVantuObjList::GetLockCount(_LS_OBJID id) {
    return V_GUARD(id, {
        uint32_t local = VantuIdLocal(id);
        if (IsConstant(local) || IsAbsent(id)) return 0;
        return RouteOrFail(id).GetLockCount(local);
    });
}

L_OBJTYPE CVantuObjList::GetObjType(_LS_OBJID id) {
    return V_GUARD(id, {
        uint32_t local = VantuIdLocal(id);
        if (IsConstant(local)) return GetObjType(local);
        if (IsAbsent(id)) return OBJTYP_NOOBJ;
        bool viaPage = false;
        CVantuObjList* table = Route(id, &viaPage);
        if (!table) return OBJTYP_NOOBJ;
        if (!viaPage) return table->GetObjType(local);
        table->AddUse();
        L_OBJTYPE type = table->GetObjType(local);
        table->ReleaseUse();
        return type;
    });
}

void CVantuObjList::ReleaseUse() {
    if (m_useCount <= 0) {
        m_useCount = 0;
        return;
    }
    if (--m_useCount != 0 || m_closing) return;
    if (CVantuObjList* parent = m_parent) {
        // The virtual page and the output document are no pages of the page table: they stay open.
        bool record = parent->m_virtualPage.table == this || parent->m_outputDoc.table == this;
        if (record || !parent->m_pageTable || !parent->m_pageTable->ClosePage(m_page))
            Note("%s%u", "Object Not found: ", static_cast<unsigned>(m_page));
        return;
    }
    // Only a table that the manager holds in a slot belongs to nobody else; a table that its
    // creator owns (one not in a slot) is closed by that owner.
    if (!g_pVantuManager || m_slot == 0 || g_pVantuManager->GetSlotTable(m_slot) != this) return;
    delete this;
}

// ---- the factory ------------------------------------------------------------------------------------------

CVantuObject* CVantuObjList::CreateObject(CLObjData& record) {
    const uint32_t type = record.GetType();
    const uint32_t local = record.GetLocalId();
    Note("Create ObjId: (%d,%d,%u)", static_cast<int>(m_slot), static_cast<int>(m_page), local);
    const vantu::ObjectLoader load = ClassOf(type, local).load;
    return AsBuild(local, [&] { return load(*this, record); });
}

// ---- saving
// -------------------------------------------------------------------------------------------------

bool CVantuObjList::CanWriteFile() const { return m_file.IsOpen() && !IsReadOnly(); }

void CVantuObjList::WriteEntry(Entry& e, CLObjData& buffer) {
    buffer.Reset();
    buffer.SetVersion(GetVersion());
    e.object->Write(buffer);
    uint32_t offset = e.offset;
    uint64_t size = e.size;
    m_file.WriteRecord(buffer, &offset, &size);
    e.offset = offset;
    e.size = static_cast<uint32_t>(size);
    e.stored = false;
    e.status &= ~kModified;
}

void CVantuObjList::SaveOwn() {
    CLObjData buffer;
    for (auto it = m_index.begin(); it != m_index.end();) {
        Entry& e = it->second;
        if (e.status == kDeleted) {
            if (e.size != 0) m_file.FreeBlock(e.offset, e.size);
            it = m_index.erase(it);
            continue;
        }
        if (e.status & kModified) {
            if (!e.object) V_RAISE(L_FERROR_INTERNAL, "Null Pointer", LocalErr(e.localId));
            if (IsReadOnly()) V_RAISE(L_ERROR_READONLY, "Cant Modify object", LocalErr(e.localId));
            WriteEntry(e, buffer);
        }
        ++it;
    }
    m_cursor = m_index.end();
    m_file.WriteIndex();
    m_file.WriteHeader();
    m_file.Commit();
    m_dirtyCount = 0;
}

void CVantuObjList::SaveAll() {
    V_GUARD_LIST({
        if (m_pageTable) m_pageTable->SaveAll();
        if (m_virtualPage.table) m_virtualPage.table->SaveAll();
        if (m_outputDoc.table) m_outputDoc.table->SaveAll();
        // A save whose copy never reached its file (its sync failed) is saved again.
        if (m_dirtyCount == 0 && !m_file.HasUnpublishedSave()) return;
        SaveOwn();
    });
}

// Every child table is asked in any case and saves what it changed; this table's own records are
// written only when it has changes of its own. (SaveAll already behaves so.)
void CVantuObjList::SaveIfDirty() { SaveAll(); }

RECERR CVantuObjList::SaveAndCopy(const VWCHAR* target) {
    return V_GUARD(0, {
        SaveAll();
        return m_file.CopyTo(target);
    });
}

void CVantuObjList::SaveAndUnloadAll() {
    V_GUARD_LIST({
        if (m_cache && CanWriteFile() && m_dirtyCount != 0) {
            RewriteAll();
            return;
        }
        if (m_pageTable) m_pageTable->SaveAndUnloadAll();
        // A single entry never stops the walk; a failed write is reported once everything is unloaded.
        Failures failures;
        CLObjData buffer;
        for (auto& item : m_index) {
            Entry& e = item.second;
            const _LS_OBJID full = VantuMakeId(m_slot, m_page, item.first);
            if (e.status != kDeleted && (e.status & kModified)) {
                if (!e.object) {
                    Note("%s", "May be Error ");
                    NoteId("Null Pointer ObjId: ", full, " status: %u", e.status);
                } else if (!CanWriteFile()) {
                    Note("%s", "May be Error ");
                    NoteId("Cant Modify object ObjId: ", full, " status: %u", e.status);
                } else {
                    Note("%s", "May be Error");
                    NoteId("no explicit close ObjId: ", full, " Status: %u", e.status);
                    failures.Run([&] { WriteEntry(e, buffer); });
                }
            }
            if (e.lockCount > 0) {
                Note("%s", "May be Error");
                NoteId("Destructor UnLock ObjId: ", full, " lock: %d Status: %u", e.lockCount, e.status);
                e.lockCount = 0;
            }
            if (e.object) {
                delete e.object;
                e.object = nullptr;
                e.status &= ~kInMemory;
            }
        }
        m_useCount = 0;
        m_dirtyCount = 0;
        failures.Rethrow(__LINE__, L_FERROR_INTERNAL, ::vantu::kListFailure);
    });
}

void CVantuObjList::RewriteAll() {
    V_GUARD_LIST({
        if (!m_cache) {
            LogError(__LINE__, "There isn't lock", L_FERROR_INTERNAL, 0);
            return;
        }
        Failures failures;
        failures.Run([&] {
            if (m_pageTable) m_pageTable->RewriteAll();
        });
        bool written = false;
        failures.Run([&] {
            m_file.Rewrite();
            written = true;
        });
        // The file is as it was: the objects and their changes are all that holds them now, so
        // they stay, and so does the cached form that keeps them.
        if (!written) failures.Rethrow(__LINE__, L_FERROR_INTERNAL, ::vantu::kListFailure);
        m_path.clear();
        for (auto it = m_index.begin(); it != m_index.end();) {
            Entry& e = it->second;
            // The new file holds no record of a deleted object.
            if (e.status == kDeleted) {
                it = m_index.erase(it);
                continue;
            }
            if (e.lockCount > 0) {
                Note("%s", "May be Error");
                NoteId("Destructor UnLock ObjId: ", VantuMakeId(m_slot, m_page, e.localId),
                       " lock: %d Status: %u", e.lockCount, e.status);
                e.lockCount = 0;
            }
            if (e.object) {
                delete e.object;
                e.object = nullptr;
            }
            e.status &= ~(kModified | kInMemory);
            ++it;
        }
        m_cursor = m_index.end();
        m_cache = 0;
        m_dirtyCount = 0;
        m_useCount = 0;
        m_rewritten = !failures.any;
        failures.Rethrow(__LINE__, L_FERROR_INTERNAL, ::vantu::kListFailure);
    });
}

void CVantuObjList::SaveBeforeClose() {
    V_GUARD_LIST({
        Failures failures;
        // Closing deletes the parked object; it goes now, so that closing has nothing left to change.
        if (!m_parent && m_scratchId && !m_noSave)
            failures.Run([&] {
                const _LS_OBJID parked = m_scratchId;
                if (Exists(parked)) DeleteById(parked);
                m_scratchId = 0;
            });
        // In the order closing writes them: the output document, the pages, this file, the
        // virtual page.
        if (CVantuObjList* child = m_outputDoc.table) failures.Run([&] { child->SaveBeforeClose(); });
        failures.Run([&] {
            if (m_pageTable) m_pageTable->SaveBeforeClose();
        });
        failures.Run([&] { SaveOwnBeforeClose(); });
        if (CVantuObjList* child = m_virtualPage.table) failures.Run([&] { child->SaveBeforeClose(); });
        failures.Rethrow(__LINE__, L_FERROR_INTERNAL, ::vantu::kListFailure);
    });
}

void CVantuObjList::SaveOwnBeforeClose() {
    if (m_noSave || !CanWriteFile()) return;
    if (m_cache) {
        if (m_dirtyCount == 0) {
            // A save whose copy never reached the file (its sync failed) is completed.
            if (m_file.HasUnpublishedChange()) SaveOwn();
            return;
        }
        // The whole file anew, as closing writes it; the table stays as it is, now clean. A
        // failed rewrite leaves both the file and the table as they were.
        m_file.Rewrite();
        for (auto it = m_index.begin(); it != m_index.end();) {
            if (it->second.status == kDeleted) {
                it = m_index.erase(it);
                continue;
            }
            it->second.status &= ~kModified;
            ++it;
        }
        m_cursor = m_index.end();
        m_dirtyCount = 0;
        return;
    }
    // An uncached table writes what closing would: its changed objects, then index and header
    // unless the file holds them already.
    const bool onDisk = m_rewritten && m_dirtyCount == 0 && !m_file.HasUnpublishedChange();
    CLObjData buffer;
    for (auto& item : m_index) {
        Entry& e = item.second;
        if (e.status != kDeleted && (e.status & kModified) && e.object) WriteEntry(e, buffer);
    }
    if (!onDisk) {
        m_file.WriteIndex();
        m_file.WriteHeader();
    }
    m_dirtyCount = 0;
    m_rewritten = true;
}

void CVantuObjList::UnloadAll() {
    V_GUARD_LIST({
        if (m_pageTable) m_pageTable->UnloadAll();
        for (auto& [id, e] : m_index) {
            if (e.object) {
                delete e.object;
                e.object = nullptr;
                e.status &= ~kInMemory;
            }
            e.lockCount = 0;
        }
        m_useCount = 0;
    });
}

// ---- closing
// ---------------------------------------------------------------------------------------------------

void CVantuObjList::RunClosing(Failures& failures) noexcept {
    if (m_closing) return;
    m_closing = true;
    // An object cut and never inserted again does not survive the closing.
    if (!m_parent && m_scratchId)
        failures.Run([&] {
            _LS_OBJID parked = std::exchange(m_scratchId, static_cast<_LS_OBJID>(0));
            if (Exists(parked)) DeleteById(parked);
        });
    // The output document goes first: its objects name and hold objects of every other file of the
    // storage (pages, the virtual page, the logical document), while nothing names them.
    failures.Run([&] { CloseChild(m_outputDoc, m_noSave != 0); });
    failures.Run([&] {
        if (m_pageTable) m_pageTable->CloseCachedPages(m_noSave != 0);
    });
    // Whatever else fails, nobody may keep a pointer to this table.
    failures.Run([&] { Detach(); });
    if (m_noSave) {
        failures.Run([&] { CloseChild(m_virtualPage, true); });
        failures.Run([&] { UnloadAll(); });
        failures.Run([&] {
            if (m_pageTable) m_pageTable->CloseOpenPages(true);
        });
    } else {
        if (m_cache) {
            // A save whose copy never reached the file (its sync failed) is completed: the
            // closing's own walk writes changes only, and the copy would go with the file.
            failures.Run([&] {
                if (CanWriteFile() && m_dirtyCount == 0 && m_file.HasUnpublishedChange()) SaveOwn();
            });
            failures.Run([&] { SaveAndUnloadAll(); });
        } else {
            // A file rewritten whole and left unchanged since has its index and header on disk
            // already: a storage's close rewrites its open pages just before it closes them, and
            // would else save each of them a second time.
            const bool rewritten = m_rewritten && m_dirtyCount == 0;
            failures.Run([&] { SaveAndUnloadAll(); });
            failures.Run([&] {
                if (!CanWriteFile()) return;
                if (!rewritten || m_file.HasUnpublishedChange()) {
                    m_file.WriteIndex();
                    m_file.WriteHeader();
                }
                m_path.clear();
            });
        }
        failures.Run([&] { CloseChild(m_virtualPage, false); });
        failures.Run([&] {
            if (m_pageTable) m_pageTable->CloseOpenPages(false);
        });
    }
    m_closed = true;
}

void CVantuObjList::Close() {
    Failures failures;
    RunClosing(failures);
    failures.Rethrow(__LINE__, L_FERROR_INTERNAL, "");
}

void CVantuObjList::Detach() {
    if (CVantuObjList* parent = m_parent) {
        if (parent->m_outputDoc.table == this) {
            parent->m_outputDoc.table = nullptr;
            return;
        }
        if (parent->m_virtualPage.table == this) {
            parent->m_virtualPage.table = nullptr;
            return;
        }
        // A child of a record that never took it (its opening failed) has nothing to forget.
        if (m_page != 0 && (m_page == parent->m_outputDoc.page || m_page == parent->m_virtualPage.page))
            return;
        // A parent whose page table is gone already has nothing left to forget.
        if (!parent->m_pageTable) return;
        parent->m_pageTable->ForgetPageList(m_page, this);
        return;
    }
    if (g_pVantuManager && m_slot != 0 && g_pVantuManager->GetSlotTable(m_slot) == this)
        g_pVantuManager->ReleaseSlot(m_slot);
}

void CVantuObjList::ForgetPageList() {
    V_GUARD(0, { Detach(); });
}

void CVantuObjList::CloseUnused() {
    V_GUARD_LIST({
        if (m_pageTable) m_pageTable->CloseUnused();
        ++m_useCount;
        // May close and free this table.
        ReleaseUse();
    });
}

// ---- child tables
// ------------------------------------------------------------------------------------------------

void CVantuObjList::CloseChild(ChildRecord& record, bool noSave) {
    CVantuObjList* child = std::exchange(record.table, nullptr);
    if (!child) return;
    std::unique_ptr<CVantuObjList> owned(child);
    if (noSave) child->m_noSave = 1;
    child->Close();
}

CVantuObjList* CVantuObjList::OpenChild(ChildRecord& record, bool outputDoc) {
    if (record.streamName.empty()) return nullptr;
    // The output document's name is used as stored; the virtual page's is kept relative to the storage.
    std::u16string path = outputDoc ? record.streamName : GetFullPath(record.streamName);
    auto child = std::make_unique<CVantuObjList>(path, this, 1);
    child->m_slot = m_slot;
    child->SetPage(record.page);
    uint32_t header = outputDoc ? child->OpenOutputDocFile(m_openFlags) : child->OpenPageFile(m_openFlags);
    if (header == 0) return nullptr;
    record.headerLocalId = header;
    record.table = child.release();
    return record.table;
}

CVantuObjList* CVantuObjList::GetPageList(uint16_t page) {
    return V_GUARD(VantuMakeId(m_slot, page, 0), {
        if (page == m_page) return this;
        if (page != 0 && page == m_outputDoc.page)
            return m_outputDoc.table ? m_outputDoc.table : OpenChild(m_outputDoc, true);
        if (page != 0 && page == m_virtualPage.page)
            return m_virtualPage.table ? m_virtualPage.table : OpenChild(m_virtualPage, false);
        if (m_parent) return m_parent->GetPageList(page);
        return m_pageTable ? m_pageTable->GetPageList(page) : static_cast<CVantuObjList*>(nullptr);
    });
}

void CVantuObjList::SetChildList(ChildRecord& record, _LS_OBJID headerId, const VWCHAR* streamName,
                                 CVantuObjList* table) {
    if (record.table && record.table != table) CloseChild(record, false);
    record.page = VantuIdPage(headerId);
    record.headerLocalId = VantuIdLocal(headerId);
    record.streamName = streamName ? streamName : u"";
    record.table = table;
    if (!table) return;
    table->m_parent = this;
    table->m_slot = m_slot;
    table->SetPage(record.page);
    if (g_pVantuManager)
        if (CLAbsentIdSets* sets = g_pVantuManager->GetAbsentIdSets(VantuIdSlot(headerId)))
            sets->RemovePage(record.page);
}

void CVantuObjList::SetVirtualPageList(_LS_OBJID headerId, const VWCHAR* streamName, CVantuObjList* table) {
    V_GUARD(headerId, { SetChildList(m_virtualPage, headerId, streamName, table); });
}

void CVantuObjList::SetOutputDocList(_LS_OBJID headerId, const VWCHAR* streamName, CVantuObjList* table) {
    V_GUARD(headerId, { SetChildList(m_outputDoc, headerId, streamName, table); });
}

void CVantuObjList::SetVirtualPageRecord(_LS_OBJID headerId, const VWCHAR* streamName) {
    V_GUARD(headerId, {
        m_virtualPage.page = VantuIdPage(headerId);
        m_virtualPage.headerLocalId = VantuIdLocal(headerId);
        m_virtualPage.streamName = streamName ? streamName : u"";
    });
}

void CVantuObjList::SetOutputDocRecord(_LS_OBJID headerId, const VWCHAR* streamName) {
    V_GUARD(headerId, {
        m_outputDoc.page = VantuIdPage(headerId);
        m_outputDoc.headerLocalId = VantuIdLocal(headerId);
        m_outputDoc.streamName = streamName ? streamName : u"";
    });
}

void CVantuObjList::CloseVirtualPageList() {
    V_GUARD(0, {
        ChildRecord& record = m_virtualPage;
        struct Clear {
            ChildRecord& r;
            ~Clear() { r = ChildRecord{}; }
        } clear{record};
        CloseChild(record, false);
    });
}

void CVantuObjList::CloseOutputDocList() {
    V_GUARD(0, {
        ChildRecord& record = m_outputDoc;
        struct Clear {
            ChildRecord& r;
            ~Clear() { r = ChildRecord{}; }
        } clear{record};
        CloseChild(record, true);
    });
}

void CVantuObjList::SetPageTable(std::unique_ptr<IVantuPageTable> pageTable) {
    m_pageTable = std::move(pageTable);
}

CLPageTable& CVantuObjList::EnsurePageTable() {
    if (!m_pageTable) m_pageTable = std::make_unique<CLPageTable>(this);
    // Nearly always the table made here: its exact type is a cheaper test than a cast's search.
    IVantuPageTable* installed = m_pageTable.get();
    auto* table = typeid(*installed) == typeid(CLPageTable) ? static_cast<CLPageTable*>(installed)
                                                            : dynamic_cast<CLPageTable*>(installed);
    if (!table) V_RAISE(L_FERROR_INTERNAL, "", 0);
    return *table;
}

// ---- the storage's pages
// ------------------------------------------------------------------------------------------

void CVantuObjList::AttachPageList(uint16_t page, CVantuObjList* table) {
    V_GUARD(VantuMakeId(m_slot, page, 0), {
        if (!table) V_RAISE(L_FERROR_INTERNAL, "", 0);
        SetModified(m_storageHeaderId);
        EnsurePageTable().SetPageList(page, table);
        table->m_parent = this;
        table->m_slot = m_slot;
        table->SetPage(page);
    });
}

bool CVantuObjList::PageNameExists(const std::u16string& path) {
    return V_GUARD(0, { return EnsurePageTable().PageNameExists(path); });
}

void CVantuObjList::SetPageHeaderId(uint16_t page, uint32_t headerId) {
    V_GUARD(VantuMakeId(m_slot, page, 0), {
        SetModified(m_storageHeaderId);
        EnsurePageTable().SetPageHeaderId(page, headerId);
    });
}

uint16_t CVantuObjList::AddPage(const std::u16string& path, uint32_t headerId) {
    return V_GUARD(0, {
        SetModified(m_storageHeaderId);
        return EnsurePageTable().AddPage(path, headerId);
    });
}

uint16_t CVantuObjList::InsertPage(uint16_t previous, const std::u16string& path, uint32_t headerId) {
    return V_GUARD(0, {
        SetModified(m_storageHeaderId);
        return EnsurePageTable().InsertPage(previous, path, headerId);
    });
}

void CVantuObjList::ChangePageOrder(uint16_t a, uint16_t b) {
    V_GUARD(0, {
        SetModified(m_storageHeaderId);
        EnsurePageTable().ChangePageOrder(a, b);
    });
}

void CVantuObjList::RemovePage(uint16_t page) {
    V_GUARD(VantuMakeId(m_slot, page, 0), {
        SetModified(m_storageHeaderId);
        CLPageTable& pages = EnsurePageTable();
        if (CVantuObjList* table = pages.OpenPage(page)) {
            const uint32_t maxId = table->GetMaxId();
            if (maxId >= 2)
                if (CLAbsentIdSets* sets = GetAbsentIdSets()) sets->AddRange(page, 1, maxId - 1);
        }
        pages.RemovePage(page);
    });
}

void CVantuObjList::GetPagePath(uint16_t page, std::u16string& path) {
    V_GUARD(VantuMakeId(m_slot, page, 0), { EnsurePageTable().GetPagePath(page, path); });
}

const VWCHAR* CVantuObjList::PagePathToResultBuffer(uint16_t page) {
    return V_GUARD(VantuMakeId(m_slot, page, 0), { return EnsurePageTable().PagePathToResultBuffer(page); });
}

uint32_t CVantuObjList::GetPageCount() {
    return V_GUARD(0, { return EnsurePageTable().GetCount(); });
}

// ---- parked identifier
// ----------------------------------------------------------------------------------------------

void CVantuObjList::PutToScratch(uint32_t localId) {
    CVantuObjList* root = this;
    while (root->m_parent) root = root->m_parent;
    root->m_scratchId = VantuMakeId(m_slot, m_page, localId);
}

void CVantuObjList::PutIdToScratch(_LS_OBJID id) {
    CVantuObjList* root = this;
    while (root->m_parent) root = root->m_parent;
    root->m_scratchId = id;
}

_LS_OBJID CVantuObjList::GetFromScratch() {
    CVantuObjList* root = this;
    while (root->m_parent) root = root->m_parent;
    return std::exchange(root->m_scratchId, static_cast<_LS_OBJID>(0));
}

void CVantuObjList::DeleteAll(CLLocalIdList& list, uint32_t holderLocalId) {
    V_GUARD_LIST({
        std::vector<uint32_t> ids;
        list.ForEach([&](uint32_t id) { ids.push_back(id); });
        for (uint32_t id : ids) {
            // A damaged list may name an object the holder does not own (its own parent, say):
            // freeing that would pull an object out from under a running deletion.
            if (!IsConstant(id) && Exists(id)) {
                CVantuObject* child = GetObject(id);
                const bool owned = child && child->GetParentId() == holderLocalId && id != holderLocalId;
                if (child) Unlock(id);
                if (!owned) continue;
            }
            DeleteObject(id);
        }
    });
}

// ---- the file layer's side
// ----------------------------------------------------------------------------------------

void CVantuObjList::DropIndex() noexcept {
    for (auto& [id, e] : m_index) delete e.object;
    m_index.clear();
    m_waiting = 0;
    m_cursor = m_index.end();
    m_useCount = 0;
}

void CVantuObjList::ClearIndex() {
    V_GUARD_LIST({
        for (auto& [id, e] : m_index) {
            Note("May be Error%u Lock: %d", id, e.lockCount);
            delete e.object;
            e.object = nullptr;
        }
        m_index.clear();
        m_waiting = 0;
        m_cursor = m_index.end();
        m_useCount = 0;
    });
}

void CVantuObjList::InsertIndexRecord(uint32_t localId, uint32_t type, uint32_t offset, uint32_t size) {
    V_GUARD_LIST({
        Note("Insert ObjId: (%d,%d,%u)", static_cast<int>(m_slot), static_cast<int>(m_page), localId);
        // Ids that no table ever hands out cannot be in a sound file.
        if (localId == 0 || localId >= kIdLimit) V_RAISE(L_FERROR_FILEFORMAT, "", LocalErr(localId));
        if (!m_index.try_emplace(localId, Entry{localId, type, nullptr, offset, kLive, size, 0}).second)
            V_RAISE(L_ERROR_OBJID, "Duplicated Object Id", LocalErr(localId));
    });
}

void CVantuObjList::AddLoadedObject(CLObjData& record, uint32_t offset, uint32_t size) {
    V_GUARD_LIST({
        const uint32_t localId = record.GetLocalId();
        if (localId == 0 || localId >= kIdLimit) V_RAISE(L_FERROR_FILEFORMAT, "", LocalErr(localId));
        if (m_index.count(localId)) V_RAISE(L_ERROR_OBJID, "Duplicated Object Id", LocalErr(localId));
        std::unique_ptr<CVantuObject> object(CreateObject(record));
        Note("Insert ObjId: (%d,%d,%u)", static_cast<int>(m_slot), static_cast<int>(m_page), localId);
        m_index.try_emplace(
            localId, Entry{localId, record.GetType(), object.get(), offset, kLive | kInMemory, size, 0});
        object.release();
    });
}

void CVantuObjList::AddScannedRecord(CLObjData& record, uint32_t offset, uint32_t size) {
    V_GUARD_LIST({
        const uint32_t localId = record.GetLocalId();
        const uint32_t type = record.GetType();
        if (localId == 0 || localId >= kIdLimit) V_RAISE(L_FERROR_FILEFORMAT, "", LocalErr(localId));
        if (m_index.count(localId)) V_RAISE(L_ERROR_OBJID, "Duplicated Object Id", LocalErr(localId));
        // Refused at opening as the build would refuse it: a type without a class here, and a
        // record its class cannot read.
        CheckRecord(ClassOf(type, localId), record);
        Note("Insert ObjId: (%d,%d,%u)", static_cast<int>(m_slot), static_cast<int>(m_page), localId);
        m_index.try_emplace(localId,
                            Entry{localId, type, nullptr, offset, kLive | kInMemory, size, 0, true, true});
        ++m_waiting;
    });
}

void CVantuObjList::CheckRecord(const vantu::ObjectClass& cls, CLObjData& record) {
    // Every record of a file that opens can be built: a damaged one refuses the opening with the
    // failure of its build, and nothing is kept of the table. A class with a check of its own runs
    // its reader over the record without building anything; any other object is built from the
    // record's bytes and let go at once (it is built again, from the kept block area, when it is
    // first asked for).
    if (const vantu::ObjectChecker check = cls.check) {
        AsBuild(record.GetLocalId(), [&] { check(*this, record); });
        return;
    }
    std::unique_ptr<CVantuObject> built(CreateObject(record));
}

void CVantuObjList::GetIndexEntries(std::vector<VantuIndexEntry>& entries) {
    V_GUARD_LIST({
        entries.clear();
        entries.reserve(m_index.size());
        for (const auto& [id, e] : m_index)
            if (e.status != kDeleted) entries.push_back(VantuIndexEntry{id, e.type, e.offset, e.size});
    });
}

bool CVantuObjList::GetIndexEntry(uint32_t localId, VantuIndexEntry& entry) {
    Note("%s%u", "Obj Info Id: ", localId);
    entry = VantuIndexEntry{};
    const Entry* e = FindEntry(localId);
    if (!e) {
        Note("%s%u", "Not Found LocalId: ", localId);
        return false;
    }
    if (e->status == kDeleted) {
        Note("%s%u", "Object is Deleted: ", localId);
        return false;
    }
    entry = VantuIndexEntry{localId, e->type, e->offset, e->size};
    return true;
}

void CVantuObjList::ResetRecordCursor() { m_cursor = m_index.begin(); }

bool CVantuObjList::NextRecord(CLObjData& record) {
    return V_GUARD_LIST({
        while (m_cursor != m_index.end() &&
               (m_cursor->second.status == kDeleted || (!m_cursor->second.object && !m_cache)))
            ++m_cursor;
        if (m_cursor == m_index.end()) return false;
        Entry& e = m_cursor->second;
        ++m_cursor;
        const uint32_t version = record.GetVersion();
        if (!e.object) {
            // A record nobody asked for and nobody changed is written as it was read: a rewrite
            // never stands or falls with an object that was never built.
            record.Reset();
            uint64_t size = 0;
            ReadEntryRecord(e, record, &size);
            return true;
        }
        record.Reset();
        record.SetVersion(version);
        e.object->Write(record);
        return true;
    });
}

void CVantuObjList::SetRecordPlace(uint32_t localId, uint32_t offset, uint32_t size) {
    auto it = m_index.find(localId);
    if (it == m_index.end()) V_RAISE(L_FERROR_INTERNAL, ::vantu::kListFailure, LocalErr(localId));
    if (it->second.status == kDeleted) V_RAISE(L_FERROR_INTERNAL, "It is deleted", LocalErr(localId));
    it->second.offset = offset;
    it->second.size = size;
    it->second.stored = false;
}

CVantuObjList::RawState& CVantuObjList::GetRawState() {
    if (!m_raw) m_raw = std::make_unique<RawState>();
    return *m_raw;
}
