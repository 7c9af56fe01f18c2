#define VANTU_UNIT "LPageTable"

#include "core/LPageTable.h"
#include "core/LPageTable_Cache.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include "VantuDump.h"
#include "codec/ErrorUtil.h"
#include "codec/LObjData.h"
#include "core/VantuFile.h"
#include "core/VantuMgr.h"
#include "korvi/korvi.h"

namespace {

// The fixed part of a stored entry: its page number, header id and the number of 16-bit units of
// its name, from the entry's first 10 bytes.
struct StoredHead {
    uint16_t page;
    uint32_t headerId;
    uint32_t units;
};
StoredHead StoredHeadAt(const uint8_t* p) {
    StoredHead head{};
    std::memcpy(&head.page, p, 2);
    std::memcpy(&head.headerId, p + 2, 4);
    std::memcpy(&head.units, p + 6, 4);
    return head;
}

// The name of a spare entry in the stored form.
const std::u16string kSpareName(11, u' ');

// "Id not found" with the page number as the error's local id.
[[noreturn]] void PageNotFound(uint16_t page, int line) {
    CLError::Create(L_ERROR_OBJID, "Id not found", static_cast<uint32_t>(page), VANTU_UNIT, line,
                    g_pVantuManager);
}

} // namespace

using vantu::pagecache::CloseSaving;
using vantu::pagecache::FirstFailure;

// ---- construction ----------------------------------------------------------------------------------

CLPageTable::CLPageTable() : m_cursor(m_entries.end()) {}

CLPageTable::CLPageTable(CVantuObjList* owner) : m_cursor(m_entries.end()) { SetOwner(owner); }

CLPageTable::~CLPageTable() {
    try {
        CloseCache(false);
    } catch (CLError* e) {
        e->Erase();
    } catch (...) {
    }
    // Left behind only when the owner's closing failed: freed without being written.
    try {
        CloseEntries(true);
    } catch (CLError* e) {
        e->Erase();
    } catch (...) {
    }
    // Entries whose paths own nothing need no destructor: the pool, destroyed after the list, frees
    // every node with its chunks.
    if (!m_ownedPaths) m_entries.Forget();
}

void CLPageTable::SetOwner(CVantuObjList* owner) {
    if (!owner) V_RAISE(L_FERROR_INTERNAL, "May be Error: NULL pointer to Vantu Document", 0);
    m_owner = owner;
}

// ---- entries ------------------------------------------------------------------------------------------

CLPageTable::Entries::iterator CLPageTable::Find(uint16_t page) {
    return page < m_index.size() ? m_index[page] : m_entries.end();
}

CLPageTable::Entries::const_iterator CLPageTable::Find(uint16_t page) const {
    return page < m_index.size() ? Entries::const_iterator(m_index[page]) : m_entries.cend();
}

void CLPageTable::IndexAdded(Entries::iterator it, bool front) {
    try {
        // The next number up, as a stored table's come: the index grows by its slot.
        if (it->page == m_index.size()) {
            m_index.push_back(it);
            ++m_indexed;
            return;
        }
        // Grown a slot at a time, as a stored table's ascending numbers come.
        while (m_index.size() <= it->page) m_index.push_back(m_entries.end());
        Entries::iterator& at = m_index[it->page];
        if (at == m_entries.end()) {
            at = it;
            ++m_indexed;
            return;
        }
        // The number is in the list already: the new entry is found first only when it stands
        // before every other entry; in the middle of the list, where it stands is known only from
        // a walk.
        if (front)
            at = it;
        else if (std::next(it) != m_entries.end())
            Reindex();
    } catch (...) {
        // The list and the index stay in agreement: the entry was never added.
        m_entries.erase(it);
        throw;
    }
}

void CLPageTable::Reindex(Entries::const_iterator skip) {
    // Made aside and swapped in, so a failure leaves the index as it was.
    std::vector<Entries::iterator> index(m_index.size(), m_entries.end());
    size_t indexed = 0;
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (it == skip) continue;
        if (it->page >= index.size()) index.resize(size_t{it->page} + 1, m_entries.end());
        if (index[it->page] == m_entries.end()) {
            index[it->page] = it;
            ++indexed;
        }
    }
    m_index.swap(index);
    m_indexed = indexed;
}

CLPageTable::Entries::iterator CLPageTable::FindOrFail(uint16_t page, int line) {
    auto it = Find(page);
    if (it == m_entries.end()) PageNotFound(page, line);
    return it;
}

const CLPageTable::Entry* CLPageTable::FindEntry(uint16_t page) const {
    auto it = Find(page);
    if (it == m_entries.end()) return nullptr;
    DecodePath(*it);
    return &*it;
}

void CLPageTable::ReserveIndex(size_t count) {
    // Slots for the numbers up to `count`, none held: an entry of one of them takes its slot as it comes.
    if (m_index.size() <= count) m_index.resize(count + 1, m_entries.end());
}

size_t CLPageTable::KeepStored(const uint8_t* bytes, size_t size, std::shared_ptr<const uint8_t> shared) {
    if (shared && StoredSize() == 0) {
        m_storedShare = std::move(shared);
        m_storedShareSize = size;
        return 0;
    }
    // More bytes after shared ones: both go into one copy (the share is let go once it is made).
    if (m_storedShare) {
        m_stored.assign(m_storedShare.get(), m_storedShare.get() + m_storedShareSize);
        m_storedShare.reset();
        m_storedShareSize = 0;
    }
    const size_t offset = m_stored.size();
    m_stored.insert(m_stored.end(), bytes, bytes + size);
    return offset;
}

void CLPageTable::DecodePath(const Entry& entry) const {
    if (entry.stored == 0) return;
    // Entries live in the list, which is never const itself: decoding fills in what the entry holds.
    Entry& e = const_cast<Entry&>(entry);
    const uint8_t* at = StoredData() + (e.stored - 1);
    uint32_t count = 0;
    std::memcpy(&count, at, 4);
    CLObjData name;
    name.SetVersion(0x2000);
    // Read where the table keeps it, without a copy.
    name.Borrow(at, 4 + count * 2);
    std::u16string path;
    name.ReadWString(path);
    e.path = path;
    e.stored = 0;
    m_ownedPaths = true;
}

std::u16string CLPageTable::RelativeOf(const std::u16string& path) const {
    return m_owner ? m_owner->GetRelativePath(path) : std::u16string();
}

bool CLPageTable::PlainFolder() const {
    const korvi::FullName& name = m_owner->GetPathName();
    const std::u16string& base = name.Get();
    if (base.empty()) return false;
    // The owner's name is the one the folder was made from exactly when its path is the very
    // string the kept copy gives: the copy keeps that name alive, so a new name of the owner
    // (another object, a save under another name) always lies elsewhere.
    if (&base != m_folderPath) {
        m_plainFolder = CFMUtil::PlainFolderOf(base, m_folder);
        m_folderOf = name;
        m_folderPath = &base;
    }
    return m_plainFolder;
}

uint32_t CLPageTable::StoredUnits(const Entry& entry) const {
    if (entry.stored == 0) return 0;
    uint32_t count = 0;
    std::memcpy(&count, StoredData() + (entry.stored - 1), 4);
    return count;
}

bool CLPageTable::JoinStored(const Entry& entry, VWCHAR* out) const {
    // The stored units go straight behind the folder; a name that is not plain (or holds a zero
    // unit, where the decoded path ends) takes the long way.
    const uint8_t* at = StoredData() + (entry.stored - 1);
    const uint32_t count = StoredUnits(entry);
    const size_t start = m_folder.size() + 1;
    std::memcpy(out, m_folder.data(), m_folder.size() * sizeof(char16_t));
    out[start - 1] = u'/';
    std::memcpy(out + start, at + 4, size_t{count} * sizeof(char16_t));
    if (entry.plainStored != Entry::kUnchecked) return entry.plainStored == Entry::kPlain;
    const bool plain = CFMUtil::IsPlainName(std::u16string_view(out + start, count));
    // Entries live in the list, which is never const itself: the check's answer is kept there.
    const_cast<Entry&>(entry).plainStored = plain ? Entry::kPlain : Entry::kNotPlain;
    return plain;
}

void CLPageTable::FullOf(const Entry& entry, std::u16string& full) const {
    if (!m_owner) {
        full.clear();
        return;
    }
    if (PlainFolder()) {
        if (entry.stored != 0) {
            // Sized once and written over (a walk's paths are mostly of one length).
            full.resize(m_folder.size() + 1 + StoredUnits(entry));
            if (JoinStored(entry, full.data())) return;
        } else if (CFMUtil::IsPlainName(entry.path)) {
            full.reserve(m_folder.size() + 1 + entry.path.size());
            full.assign(m_folder);
            full += u'/';
            full += entry.path;
            return;
        }
    }
    DecodePath(entry);
    full = m_owner->GetFullPath(entry.path.str());
    // A made path ends before a zero unit, as every copy of it handed out through a terminated
    // string would; the fast ways above never meet one.
    const size_t end = full.find(u'\0');
    if (end != std::u16string::npos) full.resize(end);
}

bool CLPageTable::PageNameExists(const std::u16string& path) const {
    return V_GUARD_LIST({
        const std::u16string relative = RelativeOf(path);
        return std::any_of(m_entries.begin(), m_entries.end(),
                           [&](const Entry& e) {
                               DecodePath(e);
                               return e.path == relative;
                           });
    });
}

bool CLPageTable::KeepsPageFile(const std::u16string& path) const noexcept {
    try {
        std::u16string full;
        for (const Entry& e : m_entries) {
            FullOf(e, full);
            if (CFMUtil::NameOneFile(full, path)) return true;
        }
    } catch (...) {
        // A path that cannot be made names no file.
    }
    return false;
}

uint16_t CLPageTable::TakeNumber() {
    // Numbers from 0xFFFE on belong to the virtual page and the output document; the next number
    // only grows, so it is above every number in the table.
    if (m_nextPage >= kFirstReservedPage) V_RAISE(L_ERROR_RANGE, "No free page number", 0);
    return m_nextPage++;
}

void CLPageTable::CountAdded() { m_spareCount = m_spareCount == 0 ? 2 : m_spareCount - 1; }

uint16_t CLPageTable::AddPage(const std::u16string& path, uint32_t headerId) {
    return V_GUARD_LIST({
        std::u16string relative = RelativeOf(path);
        const uint16_t page = TakeNumber();
        m_ownedPaths = true;
        m_entries.push_back(Entry{page, headerId, vantu::EntryPath(relative), nullptr});
        IndexAdded(std::prev(m_entries.end()), false);
        CountAdded();
        return page;
    });
}

uint16_t CLPageTable::InsertPage(uint16_t previous, const std::u16string& path, uint32_t headerId) {
    return V_GUARD_LIST({
        std::u16string relative = RelativeOf(path);
        const uint16_t page = TakeNumber();
        m_ownedPaths = true;
        Entry entry{page, headerId, vantu::EntryPath(relative), nullptr};
        if (previous == 0) {
            m_entries.push_front(std::move(entry));
            IndexAdded(m_entries.begin(), true);
        } else {
            auto it = FindOrFail(previous, __LINE__);
            auto added = m_entries.insert(std::next(it), std::move(entry));
            IndexAdded(added, false);
            m_cursor = std::next(added);
        }
        CountAdded();
        return page;
    });
}

CLPageTable::Entry& CLPageTable::AppendEntry(uint16_t page, uint32_t headerId) {
    return *V_GUARD_LIST({ return &AppendChecked(page, headerId); });
}

[[gnu::always_inline]] inline CLPageTable::Entry& CLPageTable::AppendChecked(uint16_t page, uint32_t headerId) {
    // A stored number that clashes with the reserved pages or with another entry would send
    // identifiers of one page to another file.
    if (page == 0 || page >= kFirstReservedPage || Find(page) != m_entries.end())
        V_RAISE(L_FERROR_FILEFORMAT, "Bad page number", static_cast<_LS_OBJID>(page) << 32);
    if (page >= m_nextPage) m_nextPage = static_cast<uint16_t>(page + 1);
    // Made in its node: a stored table's entries come by the thousand.
    const auto it = m_entries.emplace(m_entries.end());
    Entry& entry = *it;
    entry.page = page;
    entry.headerId = headerId;
    // A number with its slot made (ReserveIndex), as a stored table's come: the slot holds no entry
    // (the check above), and the index takes this one without the general case; nothing can fail.
    if (page < m_index.size()) {
        m_index[page] = it;
        ++m_indexed;
    } else {
        IndexAdded(it, false);
    }
    return entry;
}

void CLPageTable::AddStoredEntry(uint16_t page, uint32_t headerId, size_t offset) {
    if (offset >= StoredSize()) V_RAISE(L_FERROR_INTERNAL, "objectId list", 0);
    AppendEntry(page, headerId).stored = static_cast<uint32_t>(offset + 1);
    CountAdded();
}

void CLPageTable::AddEntry(uint16_t page, uint32_t headerId, std::u16string path) {
    Entry& entry = AppendEntry(page, headerId);
    m_ownedPaths = true;
    entry.path = std::move(path);
    CountAdded();
}

size_t CLPageTable::AddStoredRun(size_t offset, uint32_t count, uint32_t* added) {
    uint32_t i = 0;
    size_t at = offset;
    V_GUARD_LIST({
        const uint8_t* bytes = StoredData();
        const size_t size = StoredSize();
        const Entries::iterator none = m_entries.end();
        while (i < count && at <= size && size - at >= 10) {
            // The common entry takes the slot ReserveIndex made for its number; the next number and
            // the count of numbers held are written back once the run ends.
            Entries::iterator* slots = m_index.data();
            const size_t slotCount = m_index.size();
            uint16_t next = m_nextPage;
            bool other = false;
            // Every entry takes at least 10 bytes: no more nodes than that are made room for.
            const size_t most = std::min<size_t>(count - i, (size - at) / 10);
            const uint32_t first = i;
            // The numbers held and the next number of the entries made, also when room for more
            // cannot be made.
            auto writeBack = [&] {
                m_nextPage = next;
                m_indexed += i - first;
            };
            try {
                m_entries.AppendRun(most, [&](Entry& entry, Entries::iterator it) {
                    // Fewer bytes left than an entry takes: the field-by-field reads refuse them.
                    if (size - at < 10) return false;
                    const auto [page, headerId, units] = StoredHeadAt(bytes + at);
                    const uint64_t end = at + 10 + uint64_t{units} * 2;
                    // A spare entry, an empty name or one that runs past the bytes is not a common one,
                    // and the reader refuses a record that ends with entries still to come at the
                    // entry that ends it.
                    if (page == 0 || units == 0 || (end >= size && (end > size || i + 1 < count)))
                        return false;
                    // A number past the slots, or one that the checks refuse: taken the general way.
                    if (page >= slotCount || page >= kFirstReservedPage || slots[page] != none) {
                        other = true;
                        return false;
                    }
                    entry.page = page;
                    entry.headerId = headerId;
                    entry.stored = static_cast<uint32_t>(at + 6 + 1);
                    slots[page] = it;
                    if (page >= next) next = static_cast<uint16_t>(page + 1);
                    at = static_cast<size_t>(end);
                    ++i;
                    return true;
                });
            } catch (...) {
                writeBack();
                throw;
            }
            writeBack();
            if (!other) break;
            // Checked, and refused with its failure, as AddEntry takes it.
            const auto [page, headerId, units] = StoredHeadAt(bytes + at);
            AppendChecked(page, headerId).stored = static_cast<uint32_t>(at + 6 + 1);
            at += 10 + size_t{units} * 2;
            ++i;
        }
    });
    if (added) *added = i;
    return at - offset;
}

uint16_t CLPageTable::SetPageHeaderId(uint16_t page, uint32_t headerId) {
    return V_GUARD_LIST({
        FindOrFail(page, __LINE__)->headerId = headerId;
        return page;
    });
}

const CLPageTable::Entry& CLPageTable::EntryOf(uint16_t page, int line) const {
    auto it = Find(page);
    if (it == m_entries.end()) PageNotFound(page, line);
    return *it;
}

void CLPageTable::GetPagePath(uint16_t page, std::u16string& path) const {
    V_GUARD_LIST({ FullOf(EntryOf(page, __LINE__), path); });
}

const VWCHAR* CLPageTable::PagePathToResultBuffer(uint16_t page) const {
    return V_GUARD_LIST({
        const Entry& entry = EntryOf(page, __LINE__);
        CVantuManager* manager = g_pVantuManager;
        if (!manager) V_RAISE(L_FERROR_INTERNAL, "", 0);
        // The walk's common case is written where it is handed out; any other path is made first.
        if (m_owner && entry.stored != 0 && PlainFolder()) {
            VWCHAR* out = manager->ResultTextRoom(m_folder.size() + 1 + StoredUnits(entry));
            if (JoinStored(entry, out)) return static_cast<const VWCHAR*>(out);
        }
        std::u16string full;
        FullOf(entry, full);
        return manager->SetResultWString(full.data(), full.size());
    });
}

void CLPageTable::ChangePageOrder(uint16_t a, uint16_t b) {
    V_GUARD_LIST({
        auto first = FindOrFail(a, __LINE__);
        auto second = FindOrFail(b, __LINE__);
        std::swap(*first, *second);
        if (HasDuplicates()) {
            try {
                Reindex();
            } catch (...) {
                std::swap(*first, *second);
                throw;
            }
        } else {
            m_index[a] = second;
            m_index[b] = first;
        }
        m_cursor = second;
    });
}

void CLPageTable::RemovePage(uint16_t page) {
    V_GUARD_LIST({
        auto it = FindOrFail(page, __LINE__);
        m_cursor = std::next(it);
        FirstFailure failures;
        if (CVantuObjList* cached = TakeClosedPage(page)) CloseSaving(cached, failures);
        if (CVantuObjList* open = std::exchange(it->table, nullptr)) CloseSaving(open, failures);
        // Another entry of the same number, if any, becomes the one found.
        if (HasDuplicates()) {
            Reindex(it);
        } else {
            m_index[page] = m_entries.end();
            --m_indexed;
        }
        m_entries.erase(it);
        ++m_spareCount;
        failures.Rethrow(__LINE__);
    });
}

// ---- the walk -------------------------------------------------------------------------------------------

void CLPageTable::ResetIterator() { m_cursor = m_entries.begin(); }

bool CLPageTable::NextEntry(Entry& entry) {
    if (m_cursor == m_entries.end()) {
        entry = Entry{};
        return false;
    }
    DecodePath(*m_cursor);
    entry = *m_cursor;
    ++m_cursor;
    return true;
}

bool CLPageTable::NextPage(uint16_t* page, uint32_t* headerId, const VWCHAR** path) {
    return V_GUARD_LIST({
        if (m_cursor == m_entries.end()) {
            if (page) *page = 0;
            if (headerId) *headerId = 0;
            if (path) *path = nullptr;
            return false;
        }
        const Entry& e = *m_cursor;
        std::u16string full;
        FullOf(e, full);
        const VWCHAR* copy = nullptr;
        if (g_pVantuManager) {
            g_pVantuManager->ResetResultBuffer();
            copy = g_pVantuManager->AppendWStringToResultBuffer(full.c_str());
        }
        if (page) *page = e.page;
        if (headerId) *headerId = e.headerId;
        if (path) *path = copy;
        ++m_cursor;
        return true;
    });
}

// ---- dump ------------------------------------------------------------------------------------------------

void CLPageTable::Dump(char* buffer, size_t* remaining) const {
    if (!buffer || !remaining) return;
    for (const Entry& e : m_entries) {
        L_AddStr(buffer, "{ ", remaining);
        L_AddUIntStr(buffer, e.page, remaining);
        L_AddStr(buffer, ": ", remaining);
        L_AddUIntStr(buffer, e.headerId, remaining);
        L_AddStr(buffer, "\"", remaining);
        DecodePath(e);
        L_AddWString(buffer, e.path.str(), remaining);
        L_AddStr(buffer, "\"", remaining);
        L_AddStr(buffer, " }; ", remaining);
        L_AddStr(buffer, e.table ? "Not NULL VantuObjListPtr" : "NULL VantuObjListPtr", remaining);
        L_AddStr(buffer, "\n", remaining);
    }
}

// ---- stored form ------------------------------------------------------------------------------------------

void WriteStoredName(CLObjData& buffer, std::u16string_view name) {
    if (buffer.AtLeast(0x2000))
        buffer.WriteWString(name);
    else
        buffer.WriteString(korvi::Utf16ToUtf8(std::u16string(name)));
}

bool ReadStoredName(CLObjData& buffer, std::u16string& name) {
    if (buffer.AtLeast(0x2000)) return buffer.ReadWString(name);
    std::string narrow;
    bool more = buffer.ReadString(narrow);
    name = korvi::Utf8ToUtf16(narrow);
    return more;
}

namespace {

[[noreturn]] void ShortTable(int line) {
    ::vantu::Raise(L_FERROR_FILEFORMAT, "Data Length", 0, VANTU_UNIT, line);
}

// The unit count of the 16-bit string at the read position (4 bytes remain).
uint32_t StoredUnits(const CLObjData& buffer) {
    uint32_t count = 0;
    std::memcpy(&count, buffer.GetData() + buffer.GetReadPos(), 4);
    return count;
}

// A 16-bit string of one unit or more lies whole at the read position: reading it cannot fail.
bool StoredNameFits(const CLObjData& buffer) {
    const uint64_t remaining = buffer.GetRemaining();
    if (remaining < 4) return false;
    const uint64_t units = StoredUnits(buffer);
    return units != 0 && units * 2 <= remaining - 4;
}

// Keeps the record's bytes from `first` on with the table. A record read in place from the block
// area its file's opening kept shares that area when the table is a fair part of it (a storage of
// many pages, where the document's page entries keep the area as well), instead of a copy.
size_t KeepTableBytes(const CLObjData& buffer, uint32_t first, CLPageTable& table) {
    const uint8_t* bytes = buffer.GetData() + first;
    const size_t size = buffer.GetLength() - first;
    std::shared_ptr<const uint8_t> shared;
    if (CVantuObjList* owner = table.GetOwner(); owner && buffer.IsBorrowed())
        shared = owner->GetFile().ShareStored(bytes, size, 8);
    return table.KeepStored(bytes, size, std::move(shared));
}

} // namespace

void WritePageTable(CLObjData& buffer, CLPageTable& table) {
    ::vantu::Guard(VANTU_UNIT, __LINE__, 0, "objectId list", [&] {
        const uint32_t live = table.GetCount();
        const uint64_t total = static_cast<uint64_t>(live) + table.GetSpareCount();
        if (total > 0xFFFFFFFFu) V_RAISE(L_FERROR_INTERNAL, "objectId list", 0);
        buffer.WriteU32(static_cast<uint32_t>(total));
        buffer.WriteU16(table.GetNextPage());
        table.ResetIterator();
        CLPageTable::Entry entry;
        uint32_t written = 0;
        while (table.NextEntry(entry)) {
            buffer.WriteU16(entry.page);
            buffer.WriteU32(entry.headerId);
            WriteStoredName(buffer, entry.path);
            ++written;
        }
        if (written != live) V_RAISE(L_FERROR_INTERNAL, "objectId list", 0);
        for (uint32_t i = 0; i < table.GetSpareCount(); ++i) {
            buffer.WriteU16(0);
            buffer.WriteU32(0);
            WriteStoredName(buffer, kSpareName);
        }
    });
}

bool ReadPageTable(CLObjData& buffer, CLPageTable& table) {
    return ::vantu::Guard(VANTU_UNIT, __LINE__, 0, "ObjectId list", [&]() -> bool {
        uint32_t n = 0;
        if (!buffer.ReadU32(n)) ShortTable(__LINE__);
        uint16_t next = 0;
        const bool afterNext = buffer.ReadU16(next);
        table.SetNextPage(next);
        if (!afterNext) {
            if (n == 0) return false;
            ShortTable(__LINE__);
        }
        if (n == 0) {
            table.SetSpareCount(0);
            table.ResetIterator();
            return true;
        }
        // Every entry takes at least 10 bytes and each read checks what is left, so the loop ends
        // with the data whatever the stored count says.
        uint32_t spares = 0;
        bool more = true;
        // 16-bit paths stay in their stored form until they are asked for: the rest of the record
        // (the table is its last part) is kept with the table.
        const bool keep = buffer.AtLeast(0x2000);
        const uint32_t first = buffer.GetReadPos();
        const size_t kept = keep ? KeepTableBytes(buffer, first, table) : 0;
        // Room for the numbers of as many entries as the record can hold (numbered from 1 up, as
        // tables are written).
        table.ReserveIndex(std::min<uint64_t>(n, buffer.GetRemaining() / 10));
        for (uint32_t i = 0; i < n; ++i) {
            // The common entries, taken straight from the kept bytes (the record's from `first` on)
            // in one run: live ones whose page number, header id and 16-bit name (one unit or more)
            // lie whole in the record, before any spare. They are read as the field-by-field reads
            // below would read them; the entry the run stops at is read by those.
            if (keep && spares == 0) {
                uint32_t added = 0;
                const size_t taken = table.AddStoredRun(kept + (buffer.GetReadPos() - first), n - i, &added);
                if (added != 0) {
                    more = buffer.Skip(static_cast<uint32_t>(taken));
                    i += added;
                    if (i == n) break;
                }
            }
            uint16_t page = 0;
            uint32_t headerId = 0;
            std::u16string name;
            if (!buffer.ReadU16(page)) ShortTable(__LINE__);
            if (!buffer.ReadU32(headerId)) ShortTable(__LINE__);
            const uint32_t at = buffer.GetReadPos();
            const bool stored = keep && page != 0 && StoredNameFits(buffer);
            more = stored ? buffer.Skip(4 + StoredUnits(buffer) * 2) : ReadStoredName(buffer, name);
            if (!more && i + 1 < n) ShortTable(__LINE__);
            if (page == 0) {
                ++spares;
                continue;
            }
            if (spares != 0) V_RAISE(L_FERROR_FILEFORMAT, "Empty Item is in the list.", 0);
            if (stored)
                table.AddStoredEntry(page, headerId, kept + (at - first));
            else
                table.AddEntry(page, headerId, std::move(name));
        }
        table.SetSpareCount(spares);
        table.ResetIterator();
        return more;
    });
}
