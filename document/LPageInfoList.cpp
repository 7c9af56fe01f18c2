// The document info and the object-style interface over it; failures carry the logical document's
// unit, as they belong to it.
#define VANTU_UNIT "LDLogicalDocument"

#include "document/LDDocumentInfo.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <utility>

#include "blocks/Fields.h"
#include "codec/ErrorUtil.h"
#include "codec/LObjData.h"
#include "core/LPageTable.h"
#include "core/VantuMgr.h"
#include "core/VantuObjList.h"
#include "document/LDLogicalDocument.h"

namespace {

constexpr const char kDataLength[] = "Data Length Error";
constexpr uint32_t kProcessed = 0x20; // L_PS_PAGE_PROCESSED
constexpr uint32_t kHasZone = 0x8000; // L_PS_HAS_ZONE
constexpr uint32_t kNoNumber = 0xFFFFFFFFu;
// The least bytes a stored page entry / image takes (every string empty, no images or counters).
constexpr uint64_t kMinEntry = 8 + 4 + 4 + 4 + 4 + 4 + 4;
constexpr uint64_t kMinImageOld = 4 + 22;
constexpr uint64_t kMinImageNew = 4 + 30;

// The manager's critical section for the length of one interface operation.
class SectionHold {
public:
    SectionHold() : m_manager(g_pVantuManager) {
        if (!m_manager) V_RAISE(L_ERROR_MUSTINIT, "", 0);
        m_manager->Enter();
    }
    ~SectionHold() {
        try {
            m_manager->Leave();
        } catch (...) {
        }
    }
    SectionHold(const SectionHold&) = delete;
    SectionHold& operator=(const SectionHold&) = delete;
    CVantuManager& Manager() const { return *m_manager; }

private:
    CVantuManager* m_manager;
};

// An interface operation: under the critical section; a failure has been recorded as the last error
// (every CLError records itself) and is replaced, once the section is left, by a new
// L_FERROR_INTERNAL thrown to the caller.
template <class F> decltype(auto) Operation(F&& f) {
    {
        try {
            SectionHold hold;
            return f(hold.Manager());
        } catch (CLError* e) {
            e->Erase();
        } catch (abi::__forced_unwind&) {
            throw;
        } catch (...) {
        }
    }
    V_RAISE(L_FERROR_INTERNAL, "", 0);
}

// A page-entry operation that keeps its failures to itself: recorded, then `fallback`.
template <class R, class F> R Quietly(R fallback, F&& f) {
    try {
        SectionHold hold;
        return f(hold.Manager());
    } catch (CLError* e) {
        e->Erase();
    } catch (abi::__forced_unwind&) {
        throw;
    } catch (...) {
    }
    return fallback;
}

template <class F> void Quietly(F&& f) {
    Quietly<int>(0, [&](CVantuManager& m) {
        f(m);
        return 0;
    });
}

// The guard of every change: a read-only storage is refused, then the document marked modified.
void Guarded(CLDLogicalDocument& document) {
    document.CheckWritable();
    document.MarkModified();
}

// One lock more / less of the logical document in its table; the count afterwards.
uint32_t LockDocument(CLDLogicalDocument& document) {
    CVantuObjList* table = document.GetOwner();
    if (!table) V_RAISE(L_FERROR_INTERNAL, "", 0);
    return static_cast<uint32_t>(table->Lock(document.GetLocalId()));
}

// Takes what it needs before unlocking: the document may leave memory with its last lock.
uint32_t UnlockDocument(CVantuObjList* table, uint32_t localId) {
    if (!table) V_RAISE(L_FERROR_INTERNAL, "", 0);
    return static_cast<uint32_t>(table->Unlock(localId));
}

// The count read from a record may stand for at most what the rest of the record can hold.
void CheckCount(const CLObjData& record, uint64_t count, uint64_t leastEach, _LS_OBJID owner) {
    if (count * leastEach > record.GetRemaining()) V_RAISE(L_FERROR_FILEFORMAT, kDataLength, owner);
}

// The stored page entries at the start of `data` (`length` bytes on to the record's end), measured
// the way CLPageInfo::Load reads them, one for each slot from `slots` to `end`: a slot takes the
// place of its entry (Slot::Stored); the end of the last entry is the result. 0 when an entry's
// fields do not all lie inside the record or its counts fail Load's checks (the caller then lets
// Load report it).
//
// Every field ahead of a count has a known size, so a count lies inside the record exactly when its
// last byte does: each count is tested before it is read, and the end once after the last entry,
// as the positions only grow. That is what Load's checks come to: a count of images or counters
// that the rest cannot hold leaves an image or the end outside (each image takes at least its least
// size). No sum can overflow: a position is at most the record's length before a step, and a step
// adds at most 2 x 0xFFFFFFFF and a few bytes.
template <bool WideNames, bool NewImages, bool Numbered> class EntryMeasure {
public:
    EntryMeasure(const uint8_t* data, uint64_t length) : m_data(data), m_last(length - 4) {}

    // The end of the entry at `pos`, 0 when one of its counts lies outside the record. Gives up
    // with 0 as well past `mostImages` images.
    uint64_t End(uint64_t pos, uint64_t mostImages) const {
        // The page identifier, the name's count; the name, the state and the second name's count.
        if (pos + 8 > m_last) return 0;
        pos += 8 + 4 + 2 * U32(pos + 8) + 4;
        if (pos > m_last) return 0;
        // The second name (in the layout of the version), the second value and the image count.
        pos += 4 + (WideNames ? 2 * U32(pos) : U32(pos)) + 4;
        if (pos > m_last) return 0;
        uint64_t images = U32(pos);
        if (images > mostImages) return 0;
        pos += 4;
        for (; images != 0; --images) {
            if (pos > m_last) return 0;
            pos += 4 + (WideNames ? 2 * U32(pos) : U32(pos)) + kDescribed;
        }
        // The statistics and, from 0x1005 on, the number.
        if (pos > m_last) return 0;
        return pos + 4 + 4 * U32(pos) + (Numbered ? 4 : 0);
    }

private:
    static constexpr uint64_t kDescribed = NewImages ? 30 : 22;
    uint64_t U32(uint64_t pos) const {
        uint32_t v;
        std::memcpy(&v, m_data + pos, 4);
        return uint64_t{v};
    }
    const uint8_t* m_data;
    uint64_t m_last; // a count at `pos` lies inside when pos <= m_last
};

// Each entry's end hangs on the counts read before it, one load after another. The entries of a
// list are mostly of one size, so the next few entries are measured at the same time, each where
// entries of the last size would put it: those that lie where the ones before them end are taken
// in the same step. A guess that misses costs nothing but its reads (a guessed entry with many
// images is not followed), and only a confirmed one is taken, so the result is the one-by-one
// measure's.
template <bool WideNames, bool NewImages, bool Numbered, class Slot>
uint64_t MeasureEntries(const uint8_t* data, uint64_t length, Slot* slots, Slot* end) {
    constexpr uint64_t kAllImages = ~uint64_t{0};
    constexpr uint64_t kGuessedImages = 8;
    constexpr size_t kAhead = 2;
    if (length < 4) return 0;
    const EntryMeasure<WideNames, NewImages, Numbered> measure(data, length);
    uint64_t pos = 0;
    uint64_t size = 0; // of the last entry, 0 before the first
    for (Slot* slot = slots; slot != end;) {
        const size_t ahead = size == 0 ? 0 : std::min<size_t>(kAhead, static_cast<size_t>(end - slot) - 1);
        uint64_t ends[kAhead] = {};
        for (size_t k = 0; k < ahead; ++k) ends[k] = measure.End(pos + (k + 1) * size, kGuessedImages);
        uint64_t at = measure.End(pos, kAllImages);
        if (at == 0) return 0;
        *slot++ = Slot::Stored(pos);
        uint64_t from = pos;
        for (size_t k = 0; k < ahead && ends[k] != 0 && at == pos + (k + 1) * size; ++k) {
            *slot++ = Slot::Stored(at);
            from = at;
            at = ends[k];
        }
        size = at - from;
        pos = at;
    }
    return pos <= length ? pos : 0;
}

// MeasureEntries of the entries at `first` of the record, in the layout of its version.
template <class Slot>
uint64_t MeasureEntries(const CLObjData& record, uint64_t first, Slot* slots, Slot* end) {
    const uint8_t* data = record.GetData() + first;
    const uint64_t length = record.GetLength() - first;
    if (record.AtLeast(0x2000)) return MeasureEntries<true, true, true>(data, length, slots, end);
    if (record.AtLeast(0x1011)) return MeasureEntries<false, true, true>(data, length, slots, end);
    if (record.AtLeast(0x1005)) return MeasureEntries<false, false, true>(data, length, slots, end);
    return MeasureEntries<false, false, false>(data, length, slots, end);
}

// Room in `v` for one element more, growing as push_back does: a push_back after it does not throw.
template <class T> void RoomForOneMore(std::vector<T>& v) {
    if (v.size() == v.capacity()) v.reserve(std::max<size_t>(8, 2 * v.capacity()));
}

// The image description as stored: the first 26 bytes field by field (size, resolution, bytes per
// line, palette flag, bits per pixel).
void WriteInfo(CLObjData& buffer, const IMG_INFO& info, bool withPalette) {
    buffer.WriteSize(info.Size);
    buffer.WriteSize(info.DPI);
    buffer.WriteU32(info.BytesPerLine);
    if (withPalette) buffer.WriteU32(info.IsPalette);
    buffer.WriteU16(info.BitsPerPixel);
    if (withPalette) buffer.WriteU32(0);
}

} // namespace

// ---- image ----------------------------------------------------------------------------------------------

uint32_t CLImageInfo::Lock() {
    return Operation([&](CVantuManager&) {
        const uint32_t count = LockDocument(*m_document);
        m_page->AddHold();
        return count;
    });
}

uint32_t CLImageInfo::Unlock() {
    return Operation([&](CVantuManager&) {
        CVantuObjList* table = m_document->GetOwner();
        const uint32_t localId = m_document->GetLocalId();
        // May free this image with its removed entry.
        m_page->ReleaseHold();
        return UnlockDocument(table, localId);
    });
}

void CLImageInfo::SetName(const VWCHAR* name) {
    Operation([&](CVantuManager&) {
        vantu::RequireArg(name, 0);
        Guarded(*m_document);
        vantu::AssignName(m_name, name, 0);
    });
}

void CLImageInfo::GetName(const VWCHAR** name) {
    Operation([&](CVantuManager&) { vantu::NameToResultBuffer(m_name, name, 0); });
}

void CLImageInfo::SetInfo(IMG_INFO info) {
    Operation([&](CVantuManager&) {
        Guarded(*m_document);
        std::memcpy(&m_info, &info, 34);
    });
}

void CLImageInfo::GetInfo(IMG_INFO* info) {
    Operation([&](CVantuManager&) {
        vantu::RequireArg(info, 0);
        std::memcpy(info, &m_info, 34);
    });
}

void CLImageInfo::Load(CLObjData& record) {
    ReadStoredName(record, m_name);
    if (record.AtLeast(0x1011)) {
        uint32_t zeros = 0;
        record.ReadSize(m_info.Size);
        record.ReadSize(m_info.DPI);
        record.ReadU32(m_info.BytesPerLine);
        record.ReadU32(m_info.IsPalette);
        record.ReadU16(m_info.BitsPerPixel);
        record.ReadU32(zeros);
        std::memset(m_info.Reserved, 0, sizeof m_info.Reserved);
    } else {
        record.ReadSize(m_info.Size);
        record.ReadSize(m_info.DPI);
        record.ReadU32(m_info.BytesPerLine);
        record.ReadU16(m_info.BitsPerPixel);
    }
}

void CLImageInfo::Save(CLObjData& buffer) const {
    WriteStoredName(buffer, m_name);
    WriteInfo(buffer, m_info, buffer.AtLeast(0x1011));
}

// ---- page entry -----------------------------------------------------------------------------------------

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

// ---- page entries -----------------------------------------------------------------------------------------

CLPageInfo* CLPageInfoList::Own(std::unique_ptr<CLPageInfo> entry) noexcept {
    entry->SetMadeAt(m_made.size());
    m_made.push_back(std::move(entry));
    return m_made.back().get();
}

std::unique_ptr<CLPageInfo> CLPageInfoList::Disown(CLPageInfo* entry) noexcept {
    // The last made entry takes its place.
    const size_t at = entry->MadeAt();
    std::unique_ptr<CLPageInfo> given = std::move(m_made[at]);
    if (at + 1 != m_made.size()) {
        m_made[at] = std::move(m_made.back());
        m_made[at]->SetMadeAt(at);
    }
    m_made.pop_back();
    return given;
}

_LS_OBJID CLPageInfoList::StoredPageId(uint32_t at) const {
    _LS_OBJID page = 0;
    std::memcpy(&page, m_stored.get() + at, sizeof page);
    return page;
}

std::unique_ptr<CLPageInfo> CLPageInfoList::MakeStored(uint32_t at) const {
    // The entry reads the list's kept bytes only (a const list gives a made entry for its saving).
    return std::make_unique<CLPageInfo>(m_document, const_cast<CLPageInfoList*>(this), StoredPageId(at), at,
                                        m_storedSize - at);
}

CLPageInfo* CLPageInfoList::At(Position p) {
    if (p >= m_entries.size()) return nullptr;
    Slot& slot = m_entries[p];
    if (CLPageInfo* made = slot.Entry()) return made;
    RoomForOneMore(m_made);
    std::unique_ptr<CLPageInfo> entry = MakeStored(slot.StoredAt());
    entry->SetIndex(static_cast<int32_t>(p));
    CLPageInfo* made = Own(std::move(entry));
    slot = Slot::Made(made);
    return made;
}

_LS_OBJID CLPageInfoList::PageIdAt(Position p) const {
    const Slot slot = m_entries[p];
    if (const CLPageInfo* made = slot.Entry()) return made->CurrentPageId();
    return CLPageInfo::CurrentPageId(m_document, StoredPageId(slot.StoredAt()));
}

template <class F> void CLPageInfoList::KeepingCursor(F&& change) {
    const bool onEntry = m_cursor < m_entries.size();
    const Slot under = onEntry ? m_entries[m_cursor] : Slot();
    change();
    m_cursor = m_entries.size();
    if (!onEntry) return;
    for (Position p = 0; p < m_entries.size(); ++p)
        if (m_entries[p] == under) {
            m_cursor = p;
            return;
        }
}

void CLPageInfoList::Renumber() {
    // An entry not made yet takes its position when it is made.
    for (Position p = 0; p < m_entries.size(); ++p)
        if (CLPageInfo* made = m_entries[p].Entry()) made->SetIndex(static_cast<int32_t>(p));
}

void CLPageInfoList::DropEntry(Position p) {
    CLPageInfo* made = m_entries[p].Entry();
    // A caller still holds the entry or one of its images: it stays usable until its last Unlock.
    // Room for it is made first, so that nothing throws once it left the entries.
    const bool held = made && made->HeldCount() > 0;
    if (held) RoomForOneMore(m_graveyard);
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(p));
    if (!made) return;
    std::unique_ptr<CLPageInfo> entry = Disown(made);
    if (held) {
        entry->SetRemoved();
        m_graveyard.push_back(std::move(entry));
    }
}

void CLPageInfoList::Bury(CLPageInfo* entry) {
    auto it =
        std::find_if(m_graveyard.begin(), m_graveyard.end(), [&](const auto& e) { return e.get() == entry; });
    if (it != m_graveyard.end()) m_graveyard.erase(it);
}

CLPageInfoList::Position CLPageInfoList::FindPageInfo(_LS_OBJID page) {
    return Quietly<Position>(m_entries.size(), [&](CVantuManager&) {
        for (Position p = 0; p < m_entries.size(); ++p)
            if (PageIdAt(p) == page) return p;
        return m_entries.size();
    });
}

CLPageInfo* CLPageInfoList::InsertEntry(Position before, _LS_OBJID page, bool renumber) {
    if (page == 0) return nullptr;
    Guarded(*m_document);
    if (before > m_entries.size()) before = m_entries.size();
    RoomForOneMore(m_made);
    auto entry = std::make_unique<CLPageInfo>(m_document, this, page);
    CLPageInfo* made = entry.get();
    KeepingCursor(
        [&] { m_entries.insert(m_entries.begin() + static_cast<std::ptrdiff_t>(before), Slot::Made(made)); });
    Own(std::move(entry));
    m_changed = 1;
    if (renumber)
        Renumber();
    else
        made->SetIndex(static_cast<int32_t>(before));
    return made;
}

CLPageInfo* CLPageInfoList::AppendPageInfo(_LS_OBJID page) {
    return Quietly<CLPageInfo*>(nullptr,
                                [&](CVantuManager&) { return InsertEntry(m_entries.size(), page, false); });
}

CLPageInfo* CLPageInfoList::InsertPageInfoAt(Position before, _LS_OBJID page) {
    return Quietly<CLPageInfo*>(nullptr, [&](CVantuManager&) { return InsertEntry(before, page, true); });
}

CLPageInfo* CLPageInfoList::InsertPageInfoAfter(Position after, _LS_OBJID page) {
    return Quietly<CLPageInfo*>(nullptr, [&](CVantuManager&) {
        return InsertEntry(after < m_entries.size() ? after + 1 : m_entries.size(), page, true);
    });
}

void CLPageInfoList::RemovePageInfo(Position p) {
    Quietly([&](CVantuManager&) {
        if (p >= m_entries.size()) return;
        Guarded(*m_document);
        const _LS_OBJID id = PageIdAt(p);
        // The page leaves the storage only when no other entry names it, and only when the storage
        // lists it at all (an entry may have been given any identifier).
        bool named = false;
        for (Position q = 0; q < m_entries.size() && !named; ++q) named = q != p && PageIdAt(q) == id;
        CVantuObjList* table = m_document->GetOwner();
        if (id != 0 && !named && table && table->EnsurePageTable().FindEntry(VantuIdPage(id)))
            table->RemovePage(VantuIdPage(id));
        KeepingCursor([&] { DropEntry(p); });
        m_changed = 1;
        Renumber();
    });
}

void CLPageInfoList::SwapPageInfos(Position a, Position b) {
    Quietly([&](CVantuManager&) {
        if (a >= m_entries.size() || b >= m_entries.size()) return;
        Guarded(*m_document);
        std::swap(m_entries[a], m_entries[b]);
        m_changed = 1;
        Renumber();
    });
}

void CLPageInfoList::MoveEntry(Position from, Position to) {
    if (from == to) return;
    KeepingCursor([&] {
        const Slot moved = m_entries[from];
        m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(from));
        m_entries.insert(m_entries.begin() + static_cast<std::ptrdiff_t>(to), moved);
    });
    m_changed = 1;
    Renumber();
}

void CLPageInfoList::MovePageInfoAfter(Position from, Position after) {
    Quietly([&](CVantuManager&) {
        if (from >= m_entries.size() || after >= m_entries.size()) return;
        Guarded(*m_document);
        // Taken out first, the entry lands just after `after`.
        MoveEntry(from, after < from ? after + 1 : after);
    });
}

void CLPageInfoList::MovePageInfoTo(Position from, Position to) {
    Quietly([&](CVantuManager&) {
        if (from >= m_entries.size() || to >= m_entries.size()) return;
        Guarded(*m_document);
        MoveEntry(from, to);
    });
}

// ---- the interface of the entries
// ---------------------------------------------------------------------------

uint32_t CLPageInfoList::Lock() {
    return Operation([&](CVantuManager&) { return LockDocument(*m_document); });
}

uint32_t CLPageInfoList::Unlock() {
    return Operation(
        [&](CVantuManager&) { return UnlockDocument(m_document->GetOwner(), m_document->GetLocalId()); });
}

uint32_t CLPageInfoList::GetCount() {
    return Operation([&](CVantuManager&) { return static_cast<uint32_t>(m_entries.size()); });
}

Vantu::IPage* CLPageInfoList::GetPage(int i) {
    return Operation([&](CVantuManager&) -> Vantu::IPage* {
        if (static_cast<unsigned>(i) >= m_entries.size()) return nullptr;
        CLPageInfo* entry = At(static_cast<unsigned>(i));
        entry->Lock();
        return entry;
    });
}

Vantu::IPage* CLPageInfoList::FindPageByNumber(uint32_t number) {
    return Operation([&](CVantuManager&) -> Vantu::IPage* {
        for (Position p = 0; p < m_entries.size(); ++p) {
            CLPageInfo* entry = At(p);
            if (entry->GetNumber() == number) {
                entry->Lock();
                return entry;
            }
        }
        return nullptr;
    });
}

Vantu::IPage* CLPageInfoList::AddMadePage(Position before, const VWCHAR* path, bool create, bool guarded) {
    _LS_OBJID page = 0;
    Quietly([&](CVantuManager&) {
        if (create)
            m_document->CreatePageStream(path, &page, true);
        else
            m_document->OpenPageStream(path, &page, true);
    });
    // InsertNewPage refuses a read-only storage out loud (the throw of the caller's operation).
    if (guarded) Guarded(*m_document);
    CLPageInfo* entry = InsertPageInfoAt(before, page);
    if (entry) entry->Lock();
    return entry;
}

Vantu::IPage* CLPageInfoList::AddNewPage(const VWCHAR* path) {
    return Quietly<Vantu::IPage*>(
        nullptr, [&](CVantuManager&) { return AddMadePage(m_entries.size(), path, true, false); });
}

Vantu::IPage* CLPageInfoList::InsertNewPage(int i, const VWCHAR* path) {
    return Operation([&](CVantuManager&) -> Vantu::IPage* {
        if (static_cast<unsigned>(i) > m_entries.size()) return nullptr;
        return AddMadePage(static_cast<unsigned>(i), path, true, true);
    });
}

Vantu::IPage* CLPageInfoList::AddPage(const VWCHAR* path) {
    return Quietly<Vantu::IPage*>(
        nullptr, [&](CVantuManager&) { return AddMadePage(m_entries.size(), path, false, false); });
}

Vantu::IPage* CLPageInfoList::InsertPage(int i, const VWCHAR* path) {
    return Quietly<Vantu::IPage*>(nullptr, [&](CVantuManager&) -> Vantu::IPage* {
        if (static_cast<unsigned>(i) > m_entries.size()) return nullptr;
        return AddMadePage(static_cast<unsigned>(i), path, false, false);
    });
}

void CLPageInfoList::DeletePage(int i) {
    Quietly([&](CVantuManager&) {
        if (static_cast<unsigned>(i) < m_entries.size()) RemovePageInfo(static_cast<unsigned>(i));
    });
}

void CLPageInfoList::MovePage(int from, int to) {
    Operation([&](CVantuManager&) {
        Guarded(*m_document);
        const size_t n = m_entries.size();
        if (static_cast<unsigned>(from) >= n || static_cast<unsigned>(to) >= n) return;
        MoveEntry(static_cast<unsigned>(from), static_cast<unsigned>(to));
    });
}

void CLPageInfoList::DeleteAllPages() {
    Operation([&](CVantuManager&) {
        Guarded(*m_document);
        while (!m_entries.empty()) DropEntry(m_entries.size() - 1);
        m_cursor = 0;
        m_changed = 1;
    });
}

void CLPageInfoList::SetValue(uint32_t value) {
    Operation([&](CVantuManager&) {
        Guarded(*m_document);
        m_value = value;
    });
}

uint32_t CLPageInfoList::GetValue() {
    return Operation([&](CVantuManager&) { return m_value; });
}

bool CLPageInfoList::IsChanged() {
    return Operation([&](CVantuManager&) { return m_changed != 0; });
}

void CLPageInfoList::SetChanged(bool changed) {
    Operation([&](CVantuManager&) { m_changed = changed ? 1 : 0; });
}

void CLPageInfoList::GetNumbers(uint32_t* out, int max) {
    Operation([&](CVantuManager&) {
        for (int i = 0; i < max && static_cast<size_t>(i) < m_entries.size(); ++i) {
            vantu::RequireArg(out, 0);
            Vantu::IPage* page = GetPage(i);
            const uint32_t number = page->GetNumber();
            page->Unlock();
            if (number != kNoNumber) out[i] = number;
        }
    });
}

CRITICAL_SECTION* CLPageInfoList::GetLock() {
    return g_pVantuManager ? g_pVantuManager->GetCriticalSection() : nullptr;
}

void CLPageInfoList::Load(CLObjData& record) {
    record.ReadU32(m_value);
    uint32_t count = 0;
    record.ReadU32(count);
    CheckCount(record, count, kMinEntry, 0);
    m_entries.reserve(m_entries.size() + count);
    // Loading appends without a read-only test, marks nothing and leaves the changed flag alone.
    if (LoadStored(record, count)) {
        m_cursor = m_entries.size();
        return;
    }
    m_made.reserve(m_made.size() + count);
    for (uint32_t i = 0; i < count; ++i) {
        auto entry = std::make_unique<CLPageInfo>(m_document, this, 0);
        entry->Load(record);
        entry->SetIndex(static_cast<int32_t>(m_entries.size()));
        // Room for both was made above.
        m_entries.push_back(Slot::Made(entry.get()));
        Own(std::move(entry));
    }
    m_cursor = m_entries.size();
}

std::shared_ptr<const uint8_t> CLPageInfoList::KeepStored(const CLObjData& record, uint64_t at, uint64_t size) {
    const uint8_t* bytes = record.GetData() + at;
    // A record read in place from the block area the opening kept shares that area when the
    // entries are a good part of it (a storage of many pages): the area then stays in memory with
    // the list, instead of a copy of most of it.
    if (CVantuObjList* table = m_document->GetOwner(); table && record.IsBorrowed()) {
        if (std::shared_ptr<uint8_t> share = table->GetFile().ShareStored(bytes, static_cast<size_t>(size)))
            return share;
    }
    std::shared_ptr<uint8_t[]> copy(new uint8_t[size]);
    if (size != 0) std::memcpy(copy.get(), bytes, static_cast<size_t>(size));
    return std::shared_ptr<const uint8_t>(copy, copy.get());
}

bool CLPageInfoList::LoadStored(CLObjData& record, uint32_t count) {
    if (count == 0) return true;
    // A list keeps the bytes of one load; a second load reads in full.
    if (m_stored) return false;
    const size_t before = m_entries.size();
    // Room is made first: nothing below throws but the keeping, which gives it back.
    m_entries.resize(before + count);
    const uint64_t first = record.GetReadPos();
    const uint64_t size =
        MeasureEntries(record, first, m_entries.data() + before, m_entries.data() + m_entries.size());
    if (size == 0) {
        m_entries.resize(before);
        return false;
    }
    try {
        m_stored = KeepStored(record, first, size);
    } catch (...) {
        m_entries.resize(before);
        throw;
    }
    m_storedSize = static_cast<uint32_t>(size);
    m_storedVersion = record.GetVersion();
    record.Skip(static_cast<uint32_t>(size));
    return true;
}

void CLPageInfoList::Save(CLObjData& buffer) const {
    buffer.WriteU32(m_value);
    buffer.WriteU32(static_cast<uint32_t>(m_entries.size()));
    for (const Slot& slot : m_entries) {
        if (const CLPageInfo* made = slot.Entry()) {
            made->Save(buffer);
        } else {
            // Written through an entry of its own, decoded for the writing only: the file's
            // layout may differ from the kept one, and the list stays as small as it was.
            MakeStored(slot.StoredAt())->Save(buffer);
        }
    }
}

// ---- the document
// ---------------------------------------------------------------------------------------------

CLDocument::~CLDocument() = default;

uint32_t CLDocument::Lock() {
    return Operation([&](CVantuManager&) { return LockDocument(*m_document); });
}

uint32_t CLDocument::Unlock() {
    return Operation(
        [&](CVantuManager&) { return UnlockDocument(m_document->GetOwner(), m_document->GetLocalId()); });
}

void CLDocument::GetDocumentId(_LS_OBJID* id) {
    Operation([&](CVantuManager&) {
        vantu::RequireArg(id, 0);
        *id = m_document->GetObjId();
    });
}

void CLDocument::GetParentId(_LS_OBJID* id) {
    Operation([&](CVantuManager&) { m_document->GetParentObjId(id); });
}

namespace {

// A list the caller gives: no negative count, no null list with entries.
void CheckLanguages(const LANGUAGES* list, int count) {
    if (count < 0 || (count > 0 && !list)) V_RAISE(L_ERROR_PARAMETER, "Wrong languages", 0);
}

} // namespace

void CLDocument::AddLanguagesGuarded(const LANGUAGES* list, int count) {
    m_languages.reserve(m_languages.size() + static_cast<size_t>(count));
    m_languages.insert(m_languages.end(), list, list + count);
    // Signed order puts LANG_NO and LANG_AUTO first.
    std::sort(m_languages.begin(), m_languages.end(),
              [](LANGUAGES a, LANGUAGES b) { return static_cast<int32_t>(a) < static_cast<int32_t>(b); });
    m_languages.erase(std::unique(m_languages.begin(), m_languages.end()), m_languages.end());
}

void CLDocument::SetLanguages(const LANGUAGES* list, int count) {
    Operation([&](CVantuManager&) {
        CheckLanguages(list, count);
        Guarded(*m_document);
        m_languages.clear();
        AddLanguagesGuarded(list, count);
    });
}

void CLDocument::AddLanguages(const LANGUAGES* list, int count) {
    Operation([&](CVantuManager&) {
        CheckLanguages(list, count);
        Guarded(*m_document);
        AddLanguagesGuarded(list, count);
    });
}

void CLDocument::GetLanguages(const LANGUAGES** list, int* count) {
    Operation([&](CVantuManager& m) {
        vantu::RequireArg(list, 0);
        vantu::RequireArg(count, 0);
        m.ResetResultBuffer();
        const LANGUAGES* copy = nullptr;
        if (!m_languages.empty()) {
            m.AppendToResultBuffer(m_languages.data(), m_languages.size() * sizeof(LANGUAGES));
            copy = static_cast<const LANGUAGES*>(m.ResultData());
        }
        *count = static_cast<int>(m_languages.size());
        *list = copy;
    });
}

void CLDocument::ClearLanguages() {
    Operation([&](CVantuManager&) {
        Guarded(*m_document);
        m_languages.clear();
    });
}

uint32_t CLDocument::GetFileVersion() {
    return Operation([&](CVantuManager&) {
        CVantuObjList* table = m_document->GetOwner();
        if (!table) V_RAISE(L_FERROR_INTERNAL, "", 0);
        return table->GetVersion();
    });
}

void CLDocument::SetName(const VWCHAR* name) {
    Operation([&](CVantuManager&) {
        vantu::RequireArg(name, 0);
        Guarded(*m_document);
        vantu::AssignName(m_name, name, 0);
    });
}

void CLDocument::GetName(const VWCHAR** name) {
    Operation([&](CVantuManager&) { vantu::NameToResultBuffer(m_name, name, 0); });
}

Vantu::IPages* CLDocument::GetPages() {
    return Operation([&](CVantuManager&) -> Vantu::IPages* {
        m_pages.Lock();
        return &m_pages;
    });
}

void CLDocument::Load(CLObjData& record) {
    uint32_t count = 0;
    record.ReadU32(count);
    CheckCount(record, count, 4, 0);
    m_languages.resize(count);
    for (LANGUAGES& language : m_languages) record.ReadLanguage(language);
    record.ReadWString(m_name);
    m_pages.Load(record);
}

void CLDocument::Save(CLObjData& buffer) const {
    buffer.WriteU32(static_cast<uint32_t>(m_languages.size()));
    for (LANGUAGES language : m_languages) buffer.WriteLanguage(language);
    buffer.WriteWString(m_name);
    m_pages.Save(buffer);
}
