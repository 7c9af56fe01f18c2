// The page entries of the document info; failures carry the logical document's unit, as they
// belong to it.
#define VANTU_UNIT "LDLogicalDocument"

#include "document/LPageInfoList.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

#include "blocks/Fields.h"
#include "codec/LObjData.h"
#include "core/LPageTable.h"
#include "core/VantuMgr.h"
#include "core/VantuObjList.h"
#include "document/DocInfoOperation.h"
#include "document/LDLogicalDocument.h"

using vantu::docinfo::CheckCount;
using vantu::docinfo::Guarded;
using vantu::docinfo::LockDocument;
using vantu::docinfo::Operation;
using vantu::docinfo::Quietly;
using vantu::docinfo::UnlockDocument;

namespace {

constexpr uint32_t kNoNumber = 0xFFFFFFFFu;
// The least bytes a stored page entry takes (every string empty, no images or counters).
constexpr uint64_t kMinEntry = 8 + 4 + 4 + 4 + 4 + 4 + 4;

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

} // namespace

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
        const auto drop = [&] {
            KeepingCursor([&] { DropEntry(p); });
            m_changed = 1;
            Renumber();
        };
        CVantuObjList* table = m_document->GetOwner();
        if (id != 0 && !named && table && table->EnsurePageTable().FindEntry(VantuIdPage(id))) {
            try {
                table->RemovePage(VantuIdPage(id));
            } catch (...) {
                // The page can leave the storage's table and still fail (the save of its last
                // changes as it was closed): its entry goes all the same, so that the document
                // never names a page that the storage does not have.
                if (!table->EnsurePageTable().FindEntry(VantuIdPage(id))) drop();
                throw;
            }
        }
        drop();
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
