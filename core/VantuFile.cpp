#define VANTU_UNIT "VantuFile"

// The file's life, its opening, its header and the raw look at its index; the block area's reader is
// in VantuFile_BlockReader, its index in VantuFile_Index, its records in VantuFile_Records, the
// saves in VantuFile_Save.
#include "core/VantuFile.h"
#include "core/LogOnly.h"

#include <cstring>
#include <optional>
#include <utility>

#include "codec/ErrorUtil.h"
#include "core/AbsentIdSets.h"
#include "core/ReadAhead.h"
#include "core/VantuFile_Internal.h"
#include "core/VantuFile_Layout.h"
#include "core/VantuMgr.h"

using namespace vantu::vfile;

// ---- life ---------------------------------------------------------------------------------------

CVantuFile::CVantuFile(const VWCHAR* path) : m_path(path ? path : u"") {}

CVantuFile::CVantuFile(std::u16string path) : m_path(std::move(path)) {}

CVantuFile::~CVantuFile() {
    try {
        Close();
    } catch (CLError* e) {
        vantu::LogAndErase(e, VANTU_UNIT, __LINE__);
    } catch (...) {
        if (g_pVantuManager && g_pVantuManager->GetLog())
            g_pVantuManager->GetLog()->NewError("TRV", VANTU_UNIT, __LINE__, "", L_ERROR_FILE_CLOSE, 0, 2);
    }
}

void CVantuFile::Close() {
    PATH_GUARD(L_ERROR_FILE_CLOSE, L_ERROR_FILE_CLOSE, {
        // A save waiting for its batch is finished there, after the file is gone.
        LeaveBatch(true);
        m_work.Discard();
        m_inPlace = false;
        DropStoredImage();
        m_stream.Close();
    });
}

void CVantuFile::RefuseInherited() const {
    if (m_stream.IsInherited() || m_work.IsInherited())
        FAIL(L_ERROR_FILE, (korvi::Utf16ToUtf8(m_path) + korvi::kOpenedByParent).c_str());
}

std::u16string CVantuFile::TargetName() const {
    const std::u16string& name = m_streamName.Get();
    return name.empty() ? m_path : name;
}

// ---- opening ------------------------------------------------------------------------------------

void CVantuFile::OpenStream(IVantuFileOwner* owner, uint32_t flags) {
    m_openFlags = flags;
    LeaveBatch(false);
    m_work.Discard();
    m_inPlace = false;
    DropStoredImage();
    m_onAheadFile = m_haveAheadHeader = false;
    m_readsOnUse = false;
    uint32_t mode = (flags & kFlagReadOnly) ? CFMStreamExcp::kModeRead : CFMStreamExcp::kModeReadWrite;
    PATH_GUARD(L_ERROR_FILE_OPEN, L_ERROR_FILE_OPEN, {
        // A file this thread read ahead for reading is opened on the descriptor it was read
        // through: its header and block area then come from that read, without a look again.
        uint64_t size = 0;
        const int ahead = mode == CFMStreamExcp::kModeRead
                              ? vantu::readahead::TakeDescriptor(m_path, size, m_aheadHeader)
                              : -1;
        if (ahead >= 0) {
            m_stream.OpenReadOn(m_path.c_str(), ahead, size);
            m_onAheadFile = m_haveAheadHeader = true;
        } else {
            m_stream.Open(m_path.c_str(), mode, CFMStreamExcp::kOpenDefault);
        }
        m_streamName = m_stream.GetFullName();
    });
    m_owner = owner;
}

RECERR CVantuFile::Create(IVantuFileOwner* owner, uint32_t flags) {
    m_openFlags = flags;
    if (flags & kFlagReadOnly) FAIL(L_FERROR_INTERNAL, "");
    LeaveBatch(false);
    m_work.Discard();
    m_inPlace = false;
    DropStoredImage();
    PATH_GUARD(L_ERROR_FILE_OPEN, L_ERROR_FILE_OPEN, {
        m_stream.Open(m_path.c_str(), CFMStreamExcp::kModeCreate, CFMStreamExcp::kOpenDefault);
        m_streamName = m_stream.GetFullName();
    });
    m_owner = owner;
    FILE_GUARD(L_ERROR_FILE_WRITE, "", {
        if (owner) {
            CLAbsentIdSets* sets = owner->GetAbsentIdSets();
            uint16_t page = owner->GetPage();
            if (sets && !sets->HasPage(page)) sets->AddPage(page);
        }
        // A new file has no earlier content to keep: its first header goes straight to it.
        WriteHeaderTo(m_stream);
    });
    return L_OK;
}

uint32_t CVantuFile::OpenWithIndex(IVantuFileOwner* owner, uint32_t flags) {
    OpenStream(owner, flags);
    FILE_GUARD(L_ERROR_FILE_READ, "", {
        ReadHeader();
        uint32_t maxId = ReadIndex();
        if (m_owner) m_owner->SetMaxId(maxId);
    });
    return m_headerLocalId;
}

uint32_t CVantuFile::OpenAndRebuild(IVantuFileOwner* owner, uint32_t flags) {
    OpenStream(owner, flags);
    try {
        FILE_GUARD(L_ERROR_FILE_READ, "", {
            RebuildIndex(ReadHeader());
        });
        // Everything the file gives is in memory now, unless its records are read on first use:
        // a save may move into it from here on.
        if (IsReadOnly() && !m_readsOnUse) m_stream.GiveBackShare();
    } catch (CLError*) {
        // Nothing of a file that does not open is kept, its block area neither.
        DropStoredImage();
        m_stream.Discard();
        throw;
    }
    return m_headerLocalId;
}

uint32_t CVantuFile::OpenHeaderOnly(IVantuFileOwner* owner, uint32_t flags) {
    OpenStream(owner, flags);
    ReadHeader();
    return m_headerLocalId;
}

uint32_t CVantuFile::GetHeaderType() {
    if (!m_owner) {
        PATH_GUARD(L_ERROR_FILE, L_ERROR_FILE, {
            if (!m_stream.IsOpen()) {
                uint32_t mode =
                    (m_openFlags & kFlagReadOnly) ? CFMStreamExcp::kModeRead : CFMStreamExcp::kModeReadWrite;
                if (m_openFlags & kFlagShare) mode += CFMStreamExcp::kModeShareFlag;
                m_stream.Open(m_path.c_str(), mode, CFMStreamExcp::kOpenDefault);
            }
            ReadHeader();
        });
    }
    return m_headerType;
}

uint32_t CVantuFile::GetVersion() {
    if (!m_owner) {
        PATH_GUARD(L_ERROR_FILE, L_ERROR_FILE, {
            if (!m_stream.IsOpen()) {
                uint32_t mode =
                    (m_openFlags & kFlagReadOnly) ? CFMStreamExcp::kModeRead : CFMStreamExcp::kModeReadWrite;
                m_stream.Open(m_path.c_str(), mode, CFMStreamExcp::kOpenDefault);
            }
            ReadHeader();
        });
    }
    return m_version;
}

// ---- header -------------------------------------------------------------------------------------

void CVantuFile::SetHeaderObject(uint32_t localId, uint32_t type) {
    m_headerLocalId = localId;
    m_headerType = type;
}

void CVantuFile::GetFullPath(std::u16string& fullPath) {
    PATH_GUARD(L_ERROR_FILE, L_ERROR_FILE, {
        if (m_streamName.Get().empty()) m_streamName = m_stream.GetFullName();
        fullPath = m_streamName.Get();
    });
}

void CVantuFile::GetStreamHdr(uint32_t* objectsStart, uint32_t* indexOffset, uint32_t* headerLocalId) const {
    if (objectsStart) *objectsStart = m_objectsStart;
    if (indexOffset) *indexOffset = m_indexOffset;
    if (headerLocalId) *headerLocalId = m_headerLocalId;
}

uint64_t CVantuFile::ReadHeader() {
    return FILE_GUARD(L_ERROR_FILE_READ, "", { return ReadHeaderFrom(Io()); });
}

uint64_t CVantuFile::ReadHeaderFrom(CFMStreamExcp& s) {
    uint64_t size = s.GetStreamSize();
    // A file too short for a header cannot hold one: the format says so before any read.
    if (!HoldsHeader(size)) FAIL(L_FERROR_FILEFORMAT, "");
    uint8_t h[kHeaderSize];
    if (&s == &m_stream && std::exchange(m_haveAheadHeader, false)) {
        std::memcpy(h, m_aheadHeader, sizeof h);
        s.Seek(sizeof h, 0);
    } else {
        s.Seek(0, 0);
        s.Read(h, sizeof h);
    }
    const std::optional<StoredHeader> header = DecodeHeader(h, size);
    if (!header) FAIL(L_FERROR_FILEFORMAT, "");
    m_objectsStart = header->objectsStart;
    m_indexOffset = header->indexOffset;
    m_headerLocalId = header->localId;
    m_headerType = header->type;
    m_version = header->version;
    return size;
}

RECERR CVantuFile::WriteHeader() {
    FILE_GUARD(L_ERROR_FILE_WRITE, "", {
        if (IsReadOnly()) FAIL(L_FERROR_INTERNAL, "ReadOnly");
        WriteHeaderTo(BeginChange());
        Publish();
    });
    return L_OK;
}

void CVantuFile::HeaderBytes(uint8_t* h, uint32_t indexOffset, uint32_t objectsStart) const {
    std::memcpy(h, kMagic, sizeof kMagic);
    h[3] = 0;
    PutU32(h + 4, m_headerLocalId);
    PutU32(h + 8, m_headerType);
    PutU32(h + 12, m_version);
    PutU32(h + 16, objectsStart);
    PutU32(h + 20, indexOffset);
}

void CVantuFile::WriteHeaderTo(CFMStreamExcp& s) {
    if (IsReadOnly()) FAIL(L_FERROR_INTERNAL, "ReadOnly");
    if (m_objectsStart != 0 && m_objectsStart != kObjectsStart) FAIL(L_FERROR_INTERNAL, "");
    m_objectsStart = kObjectsStart;
    if (m_indexOffset == 0) m_indexOffset = kObjectsStart;
    uint8_t h[kHeaderSize];
    HeaderBytes(h, m_indexOffset);
    STREAM_STEP(L_ERROR_FILE_WRITE, "", {
        s.Seek(0, 0);
        s.Write(h, sizeof h);
    });
}

// ---- raw inspection -----------------------------------------------------------------------------

void CVantuFile::ReadIndexHeader(uint32_t* recordCount, uint32_t* freeCount, uint32_t* maxId) {
    FILE_GUARD(L_ERROR_FILE_READ, "Index stream", {
        CFMStreamExcp& s = Io();
        if (uint64_t{m_indexOffset} + kIndexHeaderSize > s.GetStreamSize())
            FAIL(L_ERROR_FILE_READ, "Index stream");
        uint32_t w[3];
        ReadWords(s, m_indexOffset, w, 3);
        if (recordCount) *recordCount = w[0];
        if (freeCount) *freeCount = w[1];
        if (maxId) *maxId = w[2];
    });
}

void CVantuFile::ReadIndexEntry(uint32_t position, uint32_t* localId, uint32_t* type, uint32_t* offset,
                                uint64_t* size) {
    FILE_GUARD(L_ERROR_FILE_READ, "Index stream", {
        CFMStreamExcp& s = Io();
        if (uint64_t{position} + kIndexEntrySize > s.GetStreamSize()) FAIL(L_ERROR_FILE_READ, "Index stream");
        uint32_t w[4];
        ReadWords(s, position, w, 4);
        if (localId) *localId = w[0];
        if (type) *type = w[1];
        if (offset) *offset = w[2];
        if (size) *size = w[3];
    });
}

void CVantuFile::ReadFreeEntry(uint32_t position, uint32_t* offset, uint64_t* size) {
    FILE_GUARD(L_ERROR_FILE_READ, "Index stream", {
        CFMStreamExcp& s = Io();
        if (uint64_t{position} + kFreeEntrySize > s.GetStreamSize()) FAIL(L_ERROR_FILE_READ, "Index stream");
        uint32_t w[2];
        ReadWords(s, position, w, 2);
        if (offset) *offset = w[0];
        if (size) *size = w[1];
    });
}
