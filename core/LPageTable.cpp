#define VANTU_UNIT "LPageTable"

#include "core/LPageTable.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <utility>

#include "VantuDump.h"
#include "codec/ErrorUtil.h"
#include "codec/LObjData.h"
#include "core/VantuFile.h"
#include "core/VantuMgr.h"
#include "korvi/korvi.h"

namespace {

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

// A failure that nobody can be told of: logged, then freed.
void LogAndErase(CLError* e, int line) noexcept {
    try {
        if (g_pVantuManager && g_pVantuManager->GetLog())
            g_pVantuManager->GetLog()->NewError("TRV", VANTU_UNIT, line, e->GetErrorString(), e->GetErrorId(),
                                                e->GetObjId(), 2);
    } catch (...) {
    }
    e->Erase();
}

// The first failure of a walk that goes on after it: kept, later ones freed.
class FirstFailure {
public:
    FirstFailure() = default;
    FirstFailure(const FirstFailure&) = delete;
    FirstFailure& operator=(const FirstFailure&) = delete;
    ~FirstFailure() {
        if (m_error) m_error->Erase();
    }
    template <class F> void Run(F&& step) noexcept {
        try {
            step();
        } catch (CLError* e) {
            if (m_error || m_other)
                e->Erase();
            else
                m_error = e;
        } catch (...) {
            if (!m_error) m_other = true;
        }
    }
    void Rethrow(int line) {
        if (CLError* e = std::exchange(m_error, nullptr))
            e->PassError(static_cast<_LS_OBJID>(0), VANTU_UNIT, line, g_pVantuManager);
        if (m_other) {
            m_other = false;
            ::vantu::Raise(L_FERROR_INTERNAL, ::vantu::kListFailure, 0, VANTU_UNIT, line);
        }
    }

private:
    CLError* m_error = nullptr;
    bool m_other = false;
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

CLPageTable::CLPageTable() : m_cursor(m_entries.end()), m_hot(m_entries.end()) {}

CLPageTable::CLPageTable(CVantuObjList* owner) : m_cursor(m_entries.end()), m_hot(m_entries.end()) {
    SetOwner(owner);
}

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
}

void CLPageTable::SetOwner(CVantuObjList* owner) {
    if (!owner) V_RAISE(L_FERROR_INTERNAL, "May be Error: NULL pointer to Vantu Document", 0);
    m_owner = owner;
}

// ---- entries ------------------------------------------------------------------------------------------

CLPageTable::Entries::iterator CLPageTable::Find(uint16_t page) {
    if (m_hot != m_entries.end() && m_hot->page == page) return m_hot;
    auto at = m_index.find(page);
    if (at == m_index.end()) return m_entries.end();
    m_hot = at->second;
    return m_hot;
}

CLPageTable::Entries::const_iterator CLPageTable::Find(uint16_t page) const {
    if (m_hot != m_entries.cend() && m_hot->page == page) return m_hot;
    auto at = m_index.find(page);
    if (at == m_index.end()) return m_entries.cend();
    m_hot = at->second;
    return m_hot;
}

void CLPageTable::IndexAdded(Entries::iterator it, bool front) {
    ForgetHot();
    try {
        auto [at, added] = m_index.emplace(it->page, it);
        if (added) return;
        // The number is in the list already: the new entry is found first only when it stands
        // before every other entry; in the middle of the list, where it stands is known only from
        // a walk.
        if (front)
            at->second = it;
        else if (std::next(it) != m_entries.end())
            Reindex();
    } catch (...) {
        // The list and the index stay in agreement: the entry was never added.
        m_entries.erase(it);
        throw;
    }
}

void CLPageTable::Reindex(Entries::const_iterator skip) {
    ForgetHot();
    // Made aside and swapped in, so a failure leaves the index as it was.
    std::unordered_map<uint16_t, Entries::iterator> index;
    index.reserve(m_entries.size());
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
        if (it != skip) index.emplace(it->page, it);
    m_index.swap(index);
}

CLPageTable::Entries::iterator CLPageTable::FindOrFail(uint16_t page, int line) {
    auto it = Find(page);
    if (it == m_entries.end()) PageNotFound(page, line);
    return it;
}

const CLPageTable::Entry* CLPageTable::FindEntry(uint16_t page) const {
    auto it = Find(page);
    return it == m_entries.end() ? nullptr : &*it;
}

std::u16string CLPageTable::RelativeOf(const std::u16string& path) const {
    return m_owner ? m_owner->GetRelativePath(path) : std::u16string();
}

std::u16string CLPageTable::FullOf(const std::u16string& relative) const {
    return m_owner ? m_owner->GetFullPath(relative) : std::u16string();
}

bool CLPageTable::PageNameExists(const std::u16string& path) const {
    return V_GUARD_LIST({
        const std::u16string relative = RelativeOf(path);
        return std::any_of(m_entries.begin(), m_entries.end(),
                           [&](const Entry& e) { return e.path == relative; });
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

void CLPageTable::AddEntry(uint16_t page, uint32_t headerId, const std::u16string& path) {
    V_GUARD_LIST({
        // A stored number that clashes with the reserved pages or with another entry would send
        // identifiers of one page to another file.
        if (page == 0 || page >= kFirstReservedPage || Find(page) != m_entries.end())
            V_RAISE(L_FERROR_FILEFORMAT, "Bad page number", static_cast<_LS_OBJID>(page) << 32);
        if (page >= m_nextPage) m_nextPage = static_cast<uint16_t>(page + 1);
        m_entries.push_back(Entry{page, headerId, path, nullptr});
        IndexAdded(std::prev(m_entries.end()), false);
        CountAdded();
    });
}

uint16_t CLPageTable::SetPageHeaderId(uint16_t page, uint32_t headerId) {
    return V_GUARD_LIST({
        FindOrFail(page, __LINE__)->headerId = headerId;
        return page;
    });
}

void CLPageTable::GetPagePath(uint16_t page, std::u16string& path) const {
    V_GUARD_LIST({
        auto it = Find(page);
        if (it == m_entries.end()) PageNotFound(page, __LINE__);
        path = FullOf(it->path);
    });
}

void CLPageTable::ChangePageOrder(uint16_t a, uint16_t b) {
    V_GUARD_LIST({
        auto first = FindOrFail(a, __LINE__);
        auto second = FindOrFail(b, __LINE__);
        std::swap(*first, *second);
        ForgetHot();
        if (HasDuplicates()) {
            try {
                Reindex();
            } catch (...) {
                std::swap(*first, *second);
                throw;
            }
        } else {
            m_index.find(a)->second = second;
            m_index.find(b)->second = first;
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
        if (HasDuplicates())
            Reindex(it);
        else
            m_index.erase(page);
        ForgetHot();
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
        const std::u16string full = FullOf(e.path);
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
    // The open page found last answers at once, outside the guard: nothing here can fail, and
    // every call on one of the page's objects comes this way.
    if (m_hot != m_entries.end() && m_hot->page == page && m_hot->table) return m_hot->table;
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
            it->table = cached;
            return cached;
        }
        if (!m_owner) V_RAISE(L_FERROR_INTERNAL, "May be Error: NULL pointer to Vantu Document", 0);
        auto table = std::make_unique<CVantuObjList>(FullOf(it->path), m_owner, 1);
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
                SavePendingPages();
            } catch (CLError* e) {
                LogAndErase(e, __LINE__);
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
        it->table = table;
        failures.Rethrow(__LINE__);
    });
}

void CLPageTable::ResetPageList(uint16_t page) {
    V_GUARD_LIST({ FindOrFail(page, __LINE__)->table = nullptr; });
}

CVantuObjList* CLPageTable::TakeClosedPage(uint16_t page) {
    for (std::vector<CVantuObjList*>* list : {&m_closed, &m_pending}) {
        auto it =
            std::find_if(list->begin(), list->end(), [&](CVantuObjList* t) { return t->GetPage() == page; });
        if (it == list->end()) continue;
        CVantuObjList* table = *it;
        list->erase(it);
        return table;
    }
    return nullptr;
}

void CLPageTable::SavePendingPages() {
    V_GUARD_LIST({
        if (m_pending.empty()) return;
        FirstFailure failures;
        {
            CVantuSaveBatch batch;
            for (CVantuObjList* table : m_pending) failures.Run([&] { SaveAsClosing(table); });
            failures.Run([&] { batch.Finish(); });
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

void CLPageTable::SaveAndUnloadPages() {
    V_GUARD_LIST({
        for (Entry& e : m_entries)
            if (e.table) e.table->SaveAndUnloadAll();
    });
}

void CLPageTable::RewritePages() {
    V_GUARD_LIST({
        for (Entry& e : m_entries)
            if (e.table) e.table->RewriteAll();
    });
}

void CLPageTable::SavePages() {
    V_GUARD_LIST({
        for (Entry& e : m_entries)
            if (e.table) e.table->SaveAll();
        for (CVantuObjList* t : m_closed) t->SaveAll();
        SavePendingPages();
    });
}

void CLPageTable::CommitPages() {
    V_GUARD_LIST({
        for (Entry& e : m_entries)
            if (e.table) e.table->Commit();
        for (CVantuObjList* t : m_closed) t->Commit();
        for (CVantuObjList* t : m_pending) t->Commit();
    });
}

void CLPageTable::UnloadPages() {
    V_GUARD_LIST({
        for (Entry& e : m_entries)
            if (e.table) e.table->UnloadAll();
    });
}

void CLPageTable::CloseUnusedPages() {
    V_GUARD_LIST({
        // A page whose last use goes moves into the cache (ClosePage): its entry forgets it while
        // the walk is on it, which the list allows.
        for (Entry& e : m_entries)
            if (e.table) e.table->CloseUnused();
    });
}

void CLPageTable::CloseEntries(bool noSave) {
    FirstFailure failures;
    for (Entry& e : m_entries)
        if (CVantuObjList* table = std::exchange(e.table, nullptr)) CloseEither(table, noSave, failures);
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
        for (uint32_t i = 0; i < n; ++i) {
            uint16_t page = 0;
            uint32_t headerId = 0;
            std::u16string name;
            if (!buffer.ReadU16(page)) ShortTable(__LINE__);
            if (!buffer.ReadU32(headerId)) ShortTable(__LINE__);
            more = ReadStoredName(buffer, name);
            if (!more && i + 1 < n) ShortTable(__LINE__);
            if (page == 0) {
                ++spares;
                continue;
            }
            if (spares != 0) V_RAISE(L_FERROR_FILEFORMAT, "Empty Item is in the list.", 0);
            table.AddEntry(page, headerId, name);
        }
        table.SetSpareCount(spares);
        table.ResetIterator();
        return more;
    });
}
