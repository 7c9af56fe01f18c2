// A page entry of the document info; failures carry the logical document's unit, as they belong
// to it.
#define VANTU_UNIT "LDLogicalDocument"

#include "document/LPageInfo.h"

#include <memory>

#include "blocks/Fields.h"
#include "codec/ErrorUtil.h"
#include "codec/LObjData.h"
#include "core/LPageTable.h"
#include "core/VantuObjList.h"
#include "document/DocInfoOperation.h"
#include "document/LDLogicalDocument.h"
#include "document/LPageInfoList.h"

using vantu::docinfo::CheckCount;
using vantu::docinfo::Guarded;
using vantu::docinfo::LockDocument;
using vantu::docinfo::Operation;
using vantu::docinfo::UnlockDocument;

namespace {

constexpr uint32_t kProcessed = 0x20; // L_PS_PAGE_PROCESSED
constexpr uint32_t kHasZone = 0x8000; // L_PS_HAS_ZONE
// The least bytes a stored image takes (its name empty).
constexpr uint64_t kMinImageOld = 4 + 22;
constexpr uint64_t kMinImageNew = 4 + 30;

} // namespace

CLPageInfo::CLPageInfo(CLDLogicalDocument* document, CLPageInfoList* list, _LS_OBJID page)
    : m_page(page), m_statistics(kNewStatistics, 0), m_document(document), m_list(list) {
    m_images.reserve(kNewImages);
    for (uint32_t i = 0; i < kNewImages; ++i)
        m_images.push_back(std::make_unique<CLImageInfo>(document, this));
}

CLPageInfo::CLPageInfo(CLDLogicalDocument* document, CLPageInfoList* list, _LS_OBJID page, uint32_t at,
                       uint32_t size)
    : m_page(page), m_storedAt(at), m_storedSize(size), m_document(document), m_list(list) {}

void CLPageInfo::Decode() {
    if (m_storedSize == 0) return;
    CLObjData record;
    record.SetVersion(m_list->StoredVersion());
    // Read where the list keeps them: no copy of the entry's bytes is made for the reading.
    record.Borrow(m_list->StoredBytes() + m_storedAt, m_storedSize);
    // The loading measured these bytes: every read lies inside them.
    try {
        Load(record);
    } catch (...) {
        // Still undecoded, the entry holds nothing of what was read (see IsUndecoded).
        std::u16string().swap(m_name);
        std::u16string().swap(m_secondName);
        std::vector<uint32_t>().swap(m_statistics);
        std::vector<std::unique_ptr<CLImageInfo>>().swap(m_images);
        throw;
    }
    m_storedSize = 0;
}

uint32_t CLPageInfo::Lock() {
    return Operation([&](CVantuManager&) {
        const uint32_t count = LockDocument(*m_document);
        AddHold();
        return count;
    });
}

uint32_t CLPageInfo::Unlock() {
    return Operation([&](CVantuManager&) {
        CVantuObjList* table = m_document->GetOwner();
        const uint32_t localId = m_document->GetLocalId();
        // May free this entry when the list gave it up already.
        ReleaseHold();
        return UnlockDocument(table, localId);
    });
}

void CLPageInfo::ReleaseHold() {
    if (m_held > 0) --m_held;
    if (m_held == 0 && m_removed) m_list->Bury(this);
}

_LS_OBJID CLPageInfo::CurrentPageId(const CLDLogicalDocument* document, _LS_OBJID stored) {
    if (stored == 0) return 0;
    const CVantuObjList* table = document->GetOwner();
    return table ? (stored & ~_LS_OBJID{0xFFFF}) | table->GetSlot() : stored;
}

void CLPageInfo::GetPageId(_LS_OBJID* id) {
    Operation([&](CVantuManager&) {
        vantu::RequireArg(id, 0);
        *id = CurrentPageId();
    });
}

void CLPageInfo::SetNumber(uint32_t number) {
    Operation([&](CVantuManager&) {
        Guarded(*m_document);
        Decode();
        m_number = number;
    });
}

uint32_t CLPageInfo::GetNumber() {
    return Operation([&](CVantuManager&) { return Decoded().m_number; });
}

void CLPageInfo::SetName(const VWCHAR* name) {
    Operation([&](CVantuManager&) {
        vantu::RequireArg(name, 0);
        Guarded(*m_document);
        Decode();
        vantu::AssignName(m_name, name, 0);
    });
}

void CLPageInfo::GetName(const VWCHAR** name) {
    Operation([&](CVantuManager&) { vantu::NameToResultBuffer(Decoded().m_name, name, 0); });
}

void CLPageInfo::SetPageState(uint32_t state) {
    Operation([&](CVantuManager&) {
        Guarded(*m_document);
        Decode();
        m_state = state;
    });
}

void CLPageInfo::GetPageState(uint32_t* state) {
    Operation([&](CVantuManager&) { vantu::GetField(_LS_OBJID{0}, Decoded().m_state, state); });
}

bool CLPageInfo::IsBlankPage() {
    uint32_t state = 0;
    GetPageState(&state);
    return (state & kProcessed) != 0 && (state & kHasZone) == 0;
}

bool CLPageInfo::IsCompletedPage() {
    uint32_t state = 0;
    GetPageState(&state);
    return (state & kProcessed) != 0;
}

void CLPageInfo::GetStreamName(const VWCHAR** path) {
    Operation([&](CVantuManager&) {
        vantu::RequireArg(path, 0);
        std::u16string full;
        const _LS_OBJID id = CurrentPageId();
        if (id != 0) {
            CVantuObjList* table = m_document->GetOwner();
            if (!table) V_RAISE(L_FERROR_INTERNAL, "", 0);
            table->GetPagePath(VantuIdPage(id), full);
        }
        vantu::NameToResultBuffer(full, path, 0);
    });
}

void CLPageInfo::SetNameAndIndex(const VWCHAR* name, uint32_t value) {
    Operation([&](CVantuManager&) {
        vantu::RequireArg(name, 0);
        Guarded(*m_document);
        Decode();
        vantu::AssignName(m_secondName, name, 0);
        m_secondValue = value;
    });
}

void CLPageInfo::GetNameAndIndex(const VWCHAR** name, uint32_t* value) {
    Operation([&](CVantuManager&) {
        vantu::RequireArg(value, 0);
        Decode();
        vantu::NameToResultBuffer(m_secondName, name, 0);
        *value = m_secondValue;
    });
}

void CLPageInfo::SetStatistics(int i, uint32_t value) {
    Operation([&](CVantuManager&) {
        // The document counts as changed whatever the index.
        Guarded(*m_document);
        Decode();
        if (i >= 0 && static_cast<size_t>(i) < m_statistics.size())
            m_statistics[static_cast<size_t>(i)] = value;
    });
}

uint32_t CLPageInfo::GetStatistics(int i) {
    return Operation([&](CVantuManager&) {
        Decode();
        return i >= 0 && static_cast<size_t>(i) < m_statistics.size() ? m_statistics[static_cast<size_t>(i)]
                                                                      : 0u;
    });
}

Vantu::IImageInfo* CLPageInfo::GetImageInfo(int i) {
    return Operation([&](CVantuManager&) -> Vantu::IImageInfo* {
        Decode();
        if (i < 0 || static_cast<size_t>(i) >= m_images.size()) return nullptr;
        CLImageInfo* image = m_images[static_cast<size_t>(i)].get();
        image->Lock();
        return image;
    });
}

void CLPageInfo::Load(CLObjData& record) {
    record.ReadObjId(m_page);
    record.ReadWString(m_name);
    record.ReadU32(m_state);
    ReadStoredName(record, m_secondName);
    record.ReadU32(m_secondValue);

    uint32_t images = 0;
    record.ReadU32(images);
    CheckCount(record, images, record.AtLeast(0x1011) ? kMinImageNew : kMinImageOld, 0);
    if (images != m_images.size()) {
        std::vector<std::unique_ptr<CLImageInfo>> fresh;
        fresh.reserve(images);
        for (uint32_t i = 0; i < images; ++i)
            fresh.push_back(std::make_unique<CLImageInfo>(m_document, this));
        m_images.swap(fresh);
    }
    for (auto& image : m_images) image->Load(record);

    uint32_t counters = 0;
    record.ReadU32(counters);
    CheckCount(record, counters, 4, 0);
    if (counters != m_statistics.size()) m_statistics.assign(counters, 0);
    for (uint32_t& counter : m_statistics) record.ReadU32(counter);

    if (record.AtLeast(0x1005)) record.ReadU32(m_number);
}

void CLPageInfo::Save(CLObjData& buffer) const {
    Decoded();
    buffer.WriteObjId(m_page);
    buffer.WriteWString(m_name);
    buffer.WriteU32(m_state);
    WriteStoredName(buffer, m_secondName);
    buffer.WriteU32(m_secondValue);
    buffer.WriteU32(static_cast<uint32_t>(m_images.size()));
    for (const auto& image : m_images) image->Save(buffer);
    buffer.WriteU32(static_cast<uint32_t>(m_statistics.size()));
    for (uint32_t counter : m_statistics) buffer.WriteU32(counter);
    if (buffer.AtLeast(0x1005)) buffer.WriteU32(m_number);
}
