#define VANTU_UNIT "LPageTable"

#include "core/LPageTable.h"
#include "core/LogOnly.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include "VantuDump.h"
#include "codec/ErrorUtil.h"
#include "codec/FirstFailure.h"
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

// An entry that reaches no output: the log formats it only when a test reads it.
void NoteNotFound(uint16_t page) noexcept {
    try {
        CLLog* log = g_pVantuManager ? g_pVantuManager->GetLog() : nullptr;
        if (!log || !log->Formats()) return;
        char line[64];
        std::snprintf(line, sizeof line, "Object Not found: %u", static_cast<unsigned>(page));
        log->Write("%s", line);
    } catch (...) {
    }
}

// Closes and destroys one table: with `noSave` nothing is written. A failure of its closing is
// passed on after the table is gone.
void CloseTable(CVantuObjList* table, bool noSave) {
    std::unique_ptr<CVantuObjList> owned(table);
    if (noSave) table->SetNoSave(true);
    table->Close();
}

// Something of the table is not on disk yet: changes, or a save whose copy has not reached its file.
bool HasUnsavedChanges(CVantuObjList* table) {
    return table->GetDirtyCount() != 0 || table->GetFile().HasUnpublishedChange();
}

// Writes what the table's closing would write: a cached table with changes rewrites its file whole;
// any other saves its changes, index and header, which also completes a save whose copy did not
// reach the file.
void SaveAsClosing(CVantuObjList* table) {
    if (table->IsCached() && table->GetDirtyCount() != 0)
        table->SaveAndUnloadAll();
    else
        table->SaveAll();
}

// The first failure of a walk that goes on after it: kept, later ones freed.
class FirstFailure : public vantu::FirstFailure {
public:
    void Rethrow(int line) {
        vantu::FirstFailure::Rethrow(VANTU_UNIT, line, L_FERROR_INTERNAL, vantu::kListFailure);
    }
};

// Closes and destroys one table, saving: a save whose copy never reached the table's file (its
// sync failed) is completed first, since the closing writes only changes and lets such a copy go.
void CloseSaving(CVantuObjList* table, FirstFailure& failures) {
    failures.Run([&] {
        if (table->GetFile().HasUnpublishedSave()) table->SaveAll();
    });
    failures.Run([&] { CloseTable(table, false); });
}

// With saving, or without writing anything.
void CloseEither(CVantuObjList* table, bool noSave, FirstFailure& failures) {
    if (noSave)
        failures.Run([&] { CloseTable(table, true); });
    else
        CloseSaving(table, failures);
}

} // namespace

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
    name.ReadWString(e.path);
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
    full = m_owner->GetFullPath(entry.path);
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
        m_entries.push_back(Entry{page, headerId, std::move(relative), nullptr});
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
        Entry entry{page, headerId, std::move(relative), nullptr};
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

// ---- pages' tables -----------------------------------------------------------------------------------

CVantuObjList* CLPageTable::OpenPage(uint16_t page) {
    // An open page answers at once, outside the guard: nothing here can fail, and every call on
    // one of the page's objects comes this way.
    if (CVantuObjList* open = FindOpenPageList(page)) return open;
    return V_GUARD_LIST({
        auto it = Find(page);
        if (it == m_entries.end()) {
            NoteNotFound(page);
            return static_cast<CVantuObjList*>(nullptr);
        }
        // An open page is never in the closed-page cache as well (closing moves it there, opening
        // takes it out): every call on one of its objects comes this way and needs no cache search.
        if (it->table) return it->table;
        if (CVantuObjList* cached = TakeClosedPage(page)) {
            m_mayHoldTables = true;
            it->table = cached;
            return cached;
        }
        if (!m_owner) V_RAISE(L_FERROR_INTERNAL, "May be Error: NULL pointer to Vantu Document", 0);
        std::u16string full;
        FullOf(*it, full);
        auto table = std::make_unique<CVantuObjList>(full, m_owner, 1);
        table->SetSlot(m_owner->GetSlot());
        table->SetPage(page);
        uint32_t header = 0;
        try {
            header = table->OpenPageFile(m_owner->GetFlags());
        } catch (...) {
            // Nothing of a failed opening is written.
            table->SetNoSave(true);
            throw;
        }
        it->headerId = header;
        m_mayHoldTables = true;
        it->table = table.release();
        return it->table;
    });
}

bool CLPageTable::ClosePage(uint16_t page) {
    return V_GUARD_LIST({
        auto it = Find(page);
        if (it == m_entries.end()) {
            NoteNotFound(page);
            return false;
        }
        // Room is made before the newcomer goes in, whatever its size: the smallest tables go first.
        while (m_closed.size() >= kClosedPageLimit) {
            CVantuObjList* victim = m_closed.front();
            if (HasUnsavedChanges(victim)) {
                m_pending.push_back(victim);
                m_closed.erase(m_closed.begin());
                continue;
            }
            m_closed.erase(m_closed.begin());
            // Nothing of it is left to write: its destructor only lets it go.
            delete victim;
        }
        if (CVantuObjList* table = it->table) {
            const size_t count = table->GetEntryCount();
            auto at = std::find_if(m_closed.begin(), m_closed.end(),
                                   [&](CVantuObjList* t) { return t->GetEntryCount() >= count; });
            m_closed.insert(at, table);
            it->table = nullptr;
        }
        if (m_pending.size() >= m_pendingBound) {
            // There is nobody to report a failure to here (the last use of a page may go in a
            // destructor); the tables it hit stay pending and are saved again later.
            try {
                SavePendingPages(true);
            } catch (CLError* e) {
                vantu::LogAndErase(e, VANTU_UNIT, __LINE__);
            } catch (...) {
            }
        }
        return true;
    });
}

void CLPageTable::SetPageList(uint16_t page, CVantuObjList* table) {
    V_GUARD_LIST({
        auto it = FindOrFail(page, __LINE__);
        FirstFailure failures;
        // The page keeps one table only.
        if (CVantuObjList* cached = TakeClosedPage(page); cached && cached != table)
            CloseSaving(cached, failures);
        if (it->table && it->table != table) {
            CVantuObjList* old = std::exchange(it->table, nullptr);
            CloseSaving(old, failures);
        }
        if (table) m_mayHoldTables = true;
        it->table = table;
        failures.Rethrow(__LINE__);
    });
}

void CLPageTable::ResetPageList(uint16_t page) {
    V_GUARD_LIST({ FindOrFail(page, __LINE__)->table = nullptr; });
}

CVantuObjList* CLPageTable::TakeClosedPage(uint16_t page) {
    auto ofPage = [&](CVantuObjList* t) { return t->GetPage() == page; };
    // A page of the batch in flight is back among the pending pages once the batch has landed, if
    // its save did not reach its file; else it was closed, and opens from its file.
    if (std::any_of(m_flying.begin(), m_flying.end(), ofPage)) LandPendingPages();
    for (std::vector<CVantuObjList*>* list : {&m_closed, &m_pending}) {
        auto it = std::find_if(list->begin(), list->end(), ofPage);
        if (it == list->end()) continue;
        CVantuObjList* table = *it;
        list->erase(it);
        return table;
    }
    return nullptr;
}

void CLPageTable::LandPendingPages() noexcept {
    if (!m_flight) return;
    // Out of the members first: a closing table looks for itself in the lists.
    const std::unique_ptr<CVantuSaveBatch::Flight> flight = std::move(m_flight);
    const std::vector<CVantuObjList*> tables = std::exchange(m_flying, {});
    try {
        flight->Land();
    } catch (CLError* e) {
        vantu::LogAndErase(e, VANTU_UNIT, __LINE__);
    } catch (...) {
    }
    FirstFailure failures;
    for (CVantuObjList* table : tables) {
        if (!HasUnsavedChanges(table)) {
            failures.Run([&] { CloseTable(table, false); });
            continue;
        }
        try {
            m_pending.push_back(table);
        } catch (...) {
            // No room to keep it waiting: it is closed now, saving what it still holds.
            CloseSaving(table, failures);
        }
    }
    m_pendingBound = m_pending.size() + kPendingLimit;
    try {
        failures.Rethrow(__LINE__);
    } catch (CLError* e) {
        vantu::LogAndErase(e, VANTU_UNIT, __LINE__);
    } catch (...) {
    }
}

void CLPageTable::SavePendingPages(bool inFlight) {
    V_GUARD_LIST({
        // Waited for, the batch in flight lands first: the tables its syncs failed are saved again
        // in this one. Left in flight, this batch's saves are written while the other's syncs run
        // on; it lands just before this one takes off, and the tables it failed wait for the next.
        if (!inFlight) LandPendingPages();
        if (m_pending.empty()) {
            LandPendingPages();
            return;
        }
        FirstFailure failures;
        std::unique_ptr<CVantuSaveBatch::Flight> flight;
        {
            CVantuSaveBatch batch;
            for (CVantuObjList* table : m_pending) failures.Run([&] { SaveAsClosing(table); });
            if (inFlight) {
                std::vector<CVantuObjList*> round = std::exchange(m_pending, {});
                LandPendingPages();
                failures.Run([&] { flight = batch.Launch(); });
                if (flight) {
                    // Every table of the batch waits for its landing, whether its save reached its
                    // copy or not: the landing sorts them.
                    m_flying = std::move(round);
                    m_flight = std::move(flight);
                    m_pendingBound = m_pending.size() + kPendingLimit;
                    failures.Rethrow(__LINE__);
                    return;
                }
                // Nothing took off (an outer batch does the syncs): the round waits as pending
                // again, before the tables the landing gave back.
                std::swap(m_pending, round);
                try {
                    m_pending.insert(m_pending.end(), round.begin(), round.end());
                } catch (...) {
                    for (CVantuObjList* table : round) CloseSaving(table, failures);
                }
            } else {
                failures.Run([&] { batch.Finish(); });
            }
        }
        std::vector<CVantuObjList*> kept;
        kept.reserve(m_pending.size());
        // Out of the list first: a closing table looks for itself there.
        std::vector<CVantuObjList*> tables = std::exchange(m_pending, {});
        for (CVantuObjList* table : tables) {
            if (HasUnsavedChanges(table))
                kept.push_back(table);
            else
                failures.Run([&] { CloseTable(table, false); });
        }
        m_pending = std::move(kept);
        m_pendingBound = m_pending.size() + kPendingLimit;
        failures.Rethrow(__LINE__);
    });
}

void CLPageTable::CloseCache(bool noSave) {
    LandPendingPages();
    // Out of the lists first: a closing table looks for itself there.
    std::vector<CVantuObjList*> pending = std::exchange(m_pending, {});
    std::vector<CVantuObjList*> tables = std::exchange(m_closed, {});
    m_pendingBound = kPendingLimit;
    FirstFailure failures;
    if (!pending.empty()) {
        CVantuSaveBatch batch;
        for (CVantuObjList* table : pending) CloseSaving(table, failures);
        failures.Run([&] { batch.Finish(); });
    }
    for (CVantuObjList* table : tables) CloseEither(table, noSave, failures);
    failures.Rethrow(__LINE__);
}

void CLPageTable::DropClosedPages() {
    V_GUARD_LIST({ CloseCache(false); });
}

void CLPageTable::DiscardClosedPages() {
    V_GUARD_LIST({ CloseCache(true); });
}

void CLPageTable::CloseCachedPages(bool noSave) { noSave ? DiscardClosedPages() : DropClosedPages(); }

void CLPageTable::CloseOpenPages(bool noSave) { noSave ? DiscardPages() : ClosePages(); }

void CLPageTable::ForgetPageList(uint16_t page) {
    V_GUARD_LIST({ FindOrFail(page, __LINE__)->table = nullptr; });
}

void CLPageTable::ForgetPageList(uint16_t page, CVantuObjList* table) {
    V_GUARD_LIST({
        if (std::find(m_flying.begin(), m_flying.end(), table) != m_flying.end()) LandPendingPages();
        for (std::vector<CVantuObjList*>* list : {&m_closed, &m_pending}) {
            auto cached = std::find(list->begin(), list->end(), table);
            if (cached != list->end()) {
                list->erase(cached);
                return;
            }
        }
        auto it = FindOrFail(page, __LINE__);
        // A table that the entry does not hold (its opening failed, or it was handed over before
        // its closing) leaves the entry alone.
        if (it->table == table) it->table = nullptr;
    });
}

// ---- walks over the open pages -------------------------------------------------------------------------

template <class Step> void CLPageTable::EachOpenTable(Step&& step) {
    if (!m_mayHoldTables) return;
    // Cleared first and set again at every table met: a walk that meets none finds the entries
    // empty of tables for the walks after it. A table that an entry takes meanwhile sets it too.
    m_mayHoldTables = false;
    try {
        for (Entry& e : m_entries) {
            if (!e.table) continue;
            m_mayHoldTables = true;
            step(e.table);
        }
    } catch (...) {
        // The entries after the failed step were not looked at.
        m_mayHoldTables = true;
        throw;
    }
}

void CLPageTable::SaveAndUnloadPages() {
    V_GUARD_LIST({ EachOpenTable([](CVantuObjList* table) { table->SaveAndUnloadAll(); }); });
}

void CLPageTable::RewritePages() {
    V_GUARD_LIST({ EachOpenTable([](CVantuObjList* table) { table->RewriteAll(); }); });
}

void CLPageTable::SavePages() {
    V_GUARD_LIST({
        for (Entry& e : m_entries)
            if (e.table) e.table->SaveAll();
        for (CVantuObjList* t : m_closed) t->SaveAll();
        SavePendingPages();
    });
}

void CLPageTable::SaveBeforeClose() {
    V_GUARD_LIST({
        // A batch in flight lands first: the tables whose copies it did not publish are pending again.
        LandPendingPages();
        // Gathered first (no list changes while a table is written, whatever its objects do), in
        // the order closing writes them: pending, cached, open.
        std::vector<CVantuObjList*> tables(m_pending.begin(), m_pending.end());
        tables.insert(tables.end(), m_closed.begin(), m_closed.end());
        for (Entry& e : m_entries)
            if (e.table) tables.push_back(e.table);
        FirstFailure failures;
        for (CVantuObjList* table : tables) failures.Run([&] { table->SaveBeforeClose(); });
        failures.Rethrow(__LINE__);
    });
}

void CLPageTable::CommitPages() {
    V_GUARD_LIST({
        for (Entry& e : m_entries)
            if (e.table) e.table->Commit();
        for (CVantuObjList* t : m_closed) t->Commit();
        LandPendingPages();
        for (CVantuObjList* t : m_pending) t->Commit();
    });
}

void CLPageTable::UnloadPages() {
    V_GUARD_LIST({ EachOpenTable([](CVantuObjList* table) { table->UnloadAll(); }); });
}

void CLPageTable::CloseUnusedPages() {
    V_GUARD_LIST({
        // A page whose last use goes moves into the cache (ClosePage): its entry forgets it while
        // the walk is on it, which the list allows.
        EachOpenTable([](CVantuObjList* table) { table->CloseUnused(); });
    });
}

void CLPageTable::CloseEntries(bool noSave) {
    if (!m_mayHoldTables) return;
    // Cleared first: a table that an entry takes while the walk is on (a closing that opens a
    // page) sets it again.
    m_mayHoldTables = false;
    FirstFailure failures;
    for (Entry& e : m_entries)
        if (e.table) CloseEither(std::exchange(e.table, nullptr), noSave, failures);
    failures.Rethrow(__LINE__);
}

void CLPageTable::ClosePages() {
    V_GUARD_LIST({ CloseEntries(false); });
}

void CLPageTable::DiscardPages() {
    V_GUARD_LIST({ CloseEntries(true); });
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
        L_AddWString(buffer, e.path, remaining);
        L_AddStr(buffer, "\"", remaining);
        L_AddStr(buffer, " }; ", remaining);
        L_AddStr(buffer, e.table ? "Not NULL VantuObjListPtr" : "NULL VantuObjListPtr", remaining);
        L_AddStr(buffer, "\n", remaining);
    }
}

// ---- stored form ------------------------------------------------------------------------------------------

void WriteStoredName(CLObjData& buffer, const std::u16string& name) {
    if (buffer.AtLeast(0x2000))
        buffer.WriteWString(name);
    else
        buffer.WriteString(korvi::Utf16ToUtf8(name));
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
