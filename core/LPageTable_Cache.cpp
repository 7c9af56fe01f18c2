// The page table's cache of pages' tables: the open pages' tables, the closed-page cache, the
// pending tables and their save batches (in flight or waited for), and the walks over the open
// tables.
#define VANTU_UNIT "LPageTable"

#include "core/LPageTable.h"
#include "core/LPageTable_Cache.h"
#include "core/LogOnly.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

#include "codec/ErrorUtil.h"
#include "core/VantuFile.h"
#include "core/VantuMgr.h"

using vantu::pagecache::CloseSaving;
using vantu::pagecache::FirstFailure;

namespace {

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

} // namespace

void vantu::pagecache::FirstFailure::Rethrow(int line) {
    ::vantu::FirstFailure::Rethrow(VANTU_UNIT, line, L_FERROR_INTERNAL, ::vantu::kListFailure);
}

void vantu::pagecache::CloseSaving(CVantuObjList* table, FirstFailure& failures) {
    failures.Run([&] {
        if (table->GetFile().HasUnpublishedSave()) table->SaveAll();
    });
    failures.Run([&] { CloseTable(table, false); });
}

namespace {

// With saving, or without writing anything.
void CloseEither(CVantuObjList* table, bool noSave, FirstFailure& failures) {
    if (noSave)
        failures.Run([&] { CloseTable(table, true); });
    else
        CloseSaving(table, failures);
}

} // namespace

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

bool CLPageTable::FileToOpen(uint16_t page, std::u16string& path) noexcept {
    // As OpenPage decides, without taking anything out of the cache or landing a flight.
    auto ofPage = [&](CVantuObjList* t) { return t->GetPage() == page; };
    if (!m_owner || FindOpenPageList(page)) return false;
    for (const std::vector<CVantuObjList*>* list : {&m_closed, &m_pending, &m_flying})
        if (std::any_of(list->begin(), list->end(), ofPage)) return false;
    auto it = Find(page);
    if (it == m_entries.end() || it->table) return false;
    try {
        FullOf(*it, path);
    } catch (...) {
        return false;
    }
    return !path.empty();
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
