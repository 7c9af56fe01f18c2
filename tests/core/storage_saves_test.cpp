// Storages saving many pages in batches as they leave the cache, and failures injected while saving
// and closing: every failing step is reported and nothing saved is lost.
#include <gtest/gtest.h>

#include "StorageTest.h"

using namespace storagetest;

namespace {

// Pages written one after the other through the document, each closed at once, as an engine hands
// them over: the storage at `path` with `count` pages, page k coloured 10 + k.
class ManyPages : public Storage {
protected:
    static constexpr size_t kCached = CLPageTable::kClosedPageLimit;
    static constexpr size_t kBatch = CLPageTable::kPendingLimit;

    void Begin() {
        s = L_NewVantuStorage(path.c_str(), 0);
        ASSERT_NE(s, 0u);
        document = L_SAddNewLogicalDocument(s);
        ASSERT_EQ(L_DDCloseDLogicalDocument(document), L_OK);
    }
    void AddPage(uint32_t k) {
        const _LS_OBJID header = L_DDAddNewPage(document, File(k).c_str());
        ASSERT_NE(header, 0u) << Last().message;
        ASSERT_EQ(L_PGSetBackgroundColor(header, 10u + k), L_OK);
        ASSERT_EQ(L_PGClosePage(header), L_OK);
    }
    std::u16string File(uint32_t k) { return dir.wfile("p" + std::to_string(k) + ".qzt"); }
    CLPageTable& Pages() { return TableOf(s).EnsurePageTable(); }
    // Every page of the storage file reads back with its colour.
    void ExpectEveryPage(uint32_t count) {
        const Content after = ReadFile(path);
        ASSERT_EQ(after.pages.size(), count);
        for (const auto& page : after.pages) EXPECT_EQ(std::get<3>(page), 10u + std::get<0>(page));
    }

    const std::u16string path = dir.wfile("s.qzt");
    _LS_OBJID s = 0;
    _LS_OBJID document = 0;
};

TEST_F(ManyPages, PagesLeavingTheCacheAreSavedAndSyncedInBatches) {
    Begin();
    const uint32_t count = kCached + 2 * kBatch + 3;
    korvi::test::ResetStreamCounters();
    // The syncs and renames that each page's addition made, then the renames and folder syncs of
    // the batch's landing (reading the pending pages lands it).
    using Counts = std::tuple<int, int, int, int>;
    std::map<uint32_t, Counts> synced;
    for (uint32_t k = 1; k <= count; ++k) {
        const korvi::test::StreamCounters before = korvi::test::GetStreamCounters();
        AddPage(k);
        const korvi::test::StreamCounters added = korvi::test::GetStreamCounters();
        EXPECT_LE(Pages().GetClosedPages().size(), kCached);
        EXPECT_LT(Pages().GetPendingPages().size(), kBatch) << "memory stays bounded";
        const korvi::test::StreamCounters landed = korvi::test::GetStreamCounters();
        if (landed.syncs != before.syncs || landed.renames != before.renames)
            synced[k] = {added.syncs - before.syncs, added.renames - before.renames,
                         landed.renames - added.renames, landed.folderSyncs - added.folderSyncs};
    }
    // Each batch: its pages synced side by side, but renamed only when the batch lands, and their
    // folder synced once.
    const Counts batch{int(kBatch), 0, int(kBatch), 1};
    EXPECT_EQ(synced, (std::map<uint32_t, Counts>{{kCached + kBatch, batch}, {kCached + 2 * kBatch, batch}}));
    // A pending page comes back without its file being read; its last use sends it to the cache,
    // which gives up another page in its place.
    ASSERT_EQ(Pages().GetPendingPages().size(), 3u);
    CVantuObjList* pending = Pages().GetPendingPages()[1];
    const uint16_t page = pending->GetPage();
    korvi::test::ResetStreamCounters();
    EXPECT_EQ(L_PGSetBackgroundColor(PageHeaderId(s, page), 10u + page), L_OK);
    EXPECT_EQ(korvi::test::GetStreamCounters().opens, 0);
    const auto& cached = Pages().GetClosedPages();
    const auto& waiting = Pages().GetPendingPages();
    EXPECT_NE(std::find(cached.begin(), cached.end(), pending), cached.end());
    EXPECT_EQ(std::find(waiting.begin(), waiting.end(), pending), waiting.end()) << "never in two places";
    EXPECT_EQ(waiting.size(), 3u);

    // The close saves what is left in one batch: the storage, the cache and the pending pages.
    korvi::test::ResetStreamCounters();
    ASSERT_EQ(L_CloseVantuStorage(s), L_OK);
    const korvi::test::StreamCounters closed = korvi::test::GetStreamCounters();
    EXPECT_EQ(closed.renames, 1 + int(kCached) + 3) << "the storage, five cached pages, three pending";
    EXPECT_EQ(closed.syncs, closed.renames) << "one sync for each, no other";
    EXPECT_EQ(closed.folderSyncs, 1);
    ExpectEveryPage(count);
}

TEST_F(ManyPages, APageWhoseBatchedSyncFailedStaysItsLastSaveAndIsSavedAgain) {
    struct Case {
        const char* what;
        bool failAgainAtClose;
    } cases[] = {{"saved again by the close", false}, {"failing again, reported by the close", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (uint32_t k = 1; k <= kCached + kBatch; ++k) std::filesystem::remove(File(k));
        Begin();
        for (uint32_t k = 1; k < kCached + kBatch; ++k) AddPage(k);
        ASSERT_EQ(Pages().GetPendingPages().size(), kBatch - 1);
        // The third sync of the batch that the next page starts fails.
        std::map<uint16_t, std::string> before;
        for (CVantuObjList* t : Pages().GetPendingPages())
            before[t->GetPage()] = Slurp(dir.file("p" + std::to_string(t->GetPage()) + ".qzt"));
        korvi::test::FailSyncAt(3);
        AddPage(kCached + kBatch);
        korvi::test::ClearStreamFailures();
        ASSERT_EQ(Pages().GetPendingPages().size(), 1u) << "the page it hit waits to be saved again";
        CVantuObjList* failed = Pages().GetPendingPages()[0];
        const uint16_t page = failed->GetPage();
        ASSERT_TRUE(before.count(page));
        EXPECT_EQ(Slurp(dir.file("p" + std::to_string(page) + ".qzt")), before[page]) << "its last good save";
        EXPECT_TRUE(failed->GetFile().HasUnpublishedSave());

        if (c.failAgainAtClose) korvi::test::FailSyncAt(1);
        const RECERR closed = L_CloseVantuStorage(s);
        korvi::test::ClearStreamFailures();
        if (!c.failAgainAtClose) {
            EXPECT_EQ(closed, L_OK) << Last().message;
            ExpectEveryPage(kCached + kBatch);
            continue;
        }
        EXPECT_EQ(closed, L_ERROR_FILE_WRITE) << "the loss reaches the caller";
        EXPECT_EQ(Slurp(dir.file("p" + std::to_string(page) + ".qzt")), before[page])
            << "still its last good save";
        const Content after = ReadFile(path);
        ASSERT_EQ(after.pages.size(), kCached + kBatch);
        for (const auto& p : after.pages)
            if (std::get<0>(p) != page) { EXPECT_EQ(std::get<3>(p), 10u + std::get<0>(p)) << std::get<0>(p); }
    }
}

TEST_F(ManyPages, ABatchInFlightKeepsItsFilesAsTheyWereUntilItLands) {
    enum Landing { kPageUsedAgain, kSessionSaved, kClosedWithoutSaving };
    const std::pair<Landing, const char*> cases[] = {{kPageUsedAgain, "a page of the batch used again"},
                                                     {kSessionSaved, "the session saved"},
                                                     {kClosedWithoutSaving, "the storage closed without saving"}};
    for (const auto& [landing, what] : cases) {
        SCOPED_TRACE(what);
        for (uint32_t k = 1; k <= kCached + kBatch; ++k) std::filesystem::remove(File(k));
        Begin();
        for (uint32_t k = 1; k < kCached + kBatch; ++k) AddPage(k);
        // The pages that the next addition sends off, as their files are now.
        std::map<uint16_t, std::string> before;
        for (CVantuObjList* t : Pages().GetPendingPages())
            before[t->GetPage()] = Slurp(dir.file("p" + std::to_string(t->GetPage()) + ".qzt"));
        ASSERT_EQ(before.size(), kBatch - 1);
        korvi::test::ResetStreamCounters();
        AddPage(kCached + kBatch);
        EXPECT_EQ(korvi::test::GetStreamCounters().syncs, int(kBatch)) << "the batch's syncs are under way";
        EXPECT_EQ(korvi::test::GetStreamCounters().renames, 0);
        for (const auto& [page, bytes] : before)
            EXPECT_EQ(Slurp(dir.file("p" + std::to_string(page) + ".qzt")), bytes) << page << ": its last good save";

        korvi::test::ResetStreamCounters();
        const uint16_t used = before.begin()->first;
        switch (landing) {
        case kPageUsedAgain:
            EXPECT_EQ(L_PGSetBackgroundColor(PageHeaderId(s, used), 10u + used), L_OK) << Last().message;
            break;
        case kSessionSaved:
            EXPECT_EQ(L_SaveVantuSession(s), L_OK) << Last().message;
            break;
        case kClosedWithoutSaving:
            EXPECT_EQ(L_CloseVantuStorageNoSave(s), L_OK) << Last().message;
            s = 0;
            break;
        }
        EXPECT_GE(korvi::test::GetStreamCounters().renames, int(kBatch)) << "landed: every copy renamed";
        if (s) { ASSERT_EQ(L_CloseVantuStorage(s), L_OK) << Last().message; }
        for (const auto& entry : before) {
            const uint16_t page = entry.first;
            const _LS_OBJID header = L_OpenVantuPage(File(page).c_str(), 1);
            ASSERT_NE(header, 0u) << page;
            uint32_t colour = 0;
            EXPECT_EQ(L_PGGetBackgroundColor(header, &colour), L_OK);
            EXPECT_EQ(colour, 10u + page) << page;
            EXPECT_EQ(L_CloseVantuPage(header), L_OK);
        }
    }
}

TEST_F(ManyPages, PagesThatLeftTheCacheAreSavedEvenByACloseWithoutSaving) {
    // The cache saves what it gives up; that a page waits for its batch changes nothing there.
    Begin();
    for (uint32_t k = 1; k <= kCached + 2; ++k) AddPage(k);
    std::vector<uint16_t> pending;
    for (CVantuObjList* t : Pages().GetPendingPages()) pending.push_back(t->GetPage());
    ASSERT_EQ(pending.size(), 2u);
    std::vector<uint16_t> cached;
    for (CVantuObjList* t : Pages().GetClosedPages()) cached.push_back(t->GetPage());
    ASSERT_EQ(L_CloseVantuStorageNoSave(s), L_OK);
    auto colour = [&](uint16_t page) {
        const _LS_OBJID header = L_OpenVantuPage(File(page).c_str(), 1);
        uint32_t c = 0;
        if (!header || L_PGGetBackgroundColor(header, &c) != L_OK) c = kUnreadable;
        if (header) { EXPECT_EQ(L_CloseVantuPage(header), L_OK); }
        return c;
    };
    for (uint16_t page : pending) EXPECT_EQ(colour(page), 10u + page) << page;
    for (uint16_t page : cached) EXPECT_EQ(colour(page), kUnreadable) << page << " was never saved";
}

TEST_F(ManyPages, ACloseWithoutSavingAnswersOkOnceClosedThoughAWaitingPageCannotBeSaved) {
    // The waiting pages' saves fail; the storage is closed all the same, writes nothing of its own
    // and leaves no copy.
    const std::pair<const char*, std::function<void()>> failures[] = {
        {"a sync", [] { korvi::test::FailSyncAt(1); }},
        {"every write", [] { korvi::test::FailWriteAt(1); }},
    };
    for (const auto& [what, arm] : failures) {
        SCOPED_TRACE(what);
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            std::filesystem::remove(entry.path());
        Begin();
        for (uint32_t k = 1; k <= kCached + 2; ++k) AddPage(k);
        ASSERT_EQ(Pages().GetPendingPages().size(), 2u);
        const std::string storage = Slurp(vtest::U8(path));
        arm();
        EXPECT_EQ(L_CloseVantuStorageNoSave(s), L_OK) << Last().message;
        korvi::test::ClearStreamFailures();
        EXPECT_FALSE(SlotTaken(VantuIdSlot(s)));
        EXPECT_EQ(L_CloseVantuStorageNoSave(s), L_ERROR_OBJID);
        EXPECT_EQ(Slurp(vtest::U8(path)), storage);
        EXPECT_EQ(SaveCopiesIn(dir.path()), std::vector<std::string>{});
    }
}

TEST_F(ManyPages, AClosedPageWhoseSessionSaveFailedIsSavedByTheClose) {
    Begin();
    AddPage(1);
    ASSERT_EQ(Pages().GetClosedPages().size(), 1u) << "the page waits in the cache";
    // The page's copy is synced first, the storage's after it.
    korvi::test::FailSyncAt(1);
    EXPECT_EQ(L_SaveVantuSession(s), L_ERROR_FILE_WRITE);
    korvi::test::ClearStreamFailures();
    EXPECT_TRUE(Pages().GetClosedPages()[0]->GetFile().HasUnpublishedSave());
    ASSERT_EQ(L_CloseVantuStorage(s), L_OK) << Last().message;
    ExpectEveryPage(1);
}

// ---- failures while saving and closing ---------------------------------------------------------------

// A storage with two pages and a virtual page, saved; then changed in itself and in its pages.
class StorageFailures : public Storage {
protected:
    const std::u16string path = dir.wfile("s.qzt");

    _LS_OBJID MakeFirst() {
        const _LS_OBJID s = L_NewVantuStorage(path.c_str(), 0);
        AddPageFile(s, dir.wfile("p1.qzt"));
        AddPageFile(s, dir.wfile("p2.qzt"));
        L_SAddNewVirtualPage(s, dir.wfile("v.qzt").c_str());
        EXPECT_EQ(L_PGSetBackgroundColor(PageHeaderId(s, 1), 11), L_OK);
        EXPECT_EQ(L_CloseVantuStorage(s), L_OK);
        return L_OpenVantuStorage(path.c_str(), 0);
    }
    void ChangeSecond(_LS_OBJID s) {
        CloseDocument(s, L_SAddNewLogicalDocument(s));
        AddPageFile(s, dir.wfile("p3.qzt"));
        EXPECT_EQ(L_PGSetBackgroundColor(PageHeaderId(s, 1), 22), L_OK);
        EXPECT_EQ(L_PGSetBackgroundColor(PageHeaderId(s, 2), 33), L_OK);
    }
    void Reset() {
        for (const char* f : {"s.qzt", "p1.qzt", "p2.qzt", "p3.qzt", "v.qzt"})
            std::filesystem::remove(dir.file(f));
    }
    // What a storage's files hold, opened afresh.
    Content Now() { return ReadFile(path); }

    // The operation's stream counts when nothing fails, and the content before and after it.
    void Measure(const std::function<RECERR(_LS_OBJID)>& op) {
        Reset();
        const _LS_OBJID s = MakeFirst();
        first = Read(s);
        ChangeSecond(s);
        korvi::test::ResetStreamCounters();
        ASSERT_EQ(op(s), L_OK);
        counters = korvi::test::GetStreamCounters();
        if (SlotTaken(VantuIdSlot(s))) L_CloseVantuStorage(s);
        second = Now();
        ASSERT_NE(first, second);
    }

    // Every write, sync and rename of `op` fails once in turn: the call reports it, the storage
    // stays open, and every file on disk still opens, holding the state of the last save that
    // completed for it. A close tried again then writes everything.
    void FailEveryStep(const std::function<RECERR(_LS_OBJID)>& op, bool closes) {
        Measure(op);
        ASSERT_GT(counters.writes, 3);
        for (const vtest::StreamFailure& step : vtest::EveryStreamFailure(counters)) {
            SCOPED_TRACE(std::string(step.kind) + " " + std::to_string(step.n));
            Reset();
            const _LS_OBJID s = MakeFirst();
            ChangeSecond(s);
            step.arm();
            const RECERR rc = op(s);
            korvi::test::ClearStreamFailures();
            EXPECT_LT(rc, 0) << "the failure is reported";
            EXPECT_TRUE(SlotTaken(VantuIdSlot(s))) << "what could not be written is still in memory";
            const Content now = Now();
            // Each file holds its old or its new state (pages are saved one by one); only a page
            // whose file never completed a save can be unreadable.
            EXPECT_TRUE(now.logicalDocument == first.logicalDocument ||
                        now.logicalDocument == second.logicalDocument);
            for (const auto& page : now.pages) {
                auto in = [&](const Content& c) {
                    return std::find(c.pages.begin(), c.pages.end(), page) != c.pages.end();
                };
                const bool isNew = std::none_of(first.pages.begin(), first.pages.end(), [&](const auto& p) {
                    return std::get<0>(p) == std::get<0>(page);
                });
                EXPECT_TRUE(in(first) || in(second) || (isNew && std::get<3>(page) == kUnreadable))
                    << "page " << std::get<0>(page) << " colour " << std::get<3>(page);
            }
            for (const auto& page : first.pages)
                EXPECT_TRUE(std::any_of(now.pages.begin(), now.pages.end(),
                                        [&](const auto& p) { return std::get<0>(p) == std::get<0>(page); }))
                    << "page " << std::get<0>(page) << " is still listed";
            if (closes) {
                EXPECT_EQ(L_CloseVantuStorage(s), L_OK);
                EXPECT_EQ(Now(), second) << "the close tried again writes every change";
            } else {
                EXPECT_EQ(L_CloseVantuStorageNoSave(s), L_OK);
            }
            EXPECT_EQ(korvi::test::OpenStreamCount(), 0);
        }
    }

    Content first, second;
    korvi::test::StreamCounters counters;
};

TEST_F(StorageFailures, EveryFailingStepOfASessionSaveIsReportedAndLosesNoSavedState) {
    FailEveryStep([](_LS_OBJID s) { return L_SaveVantuSession(s); }, false);
}

TEST_F(StorageFailures, EveryFailingStepOfACloseIsReportedAndAnotherCloseWritesEverything) {
    FailEveryStep([](_LS_OBJID s) { return L_CloseVantuStorage(s); }, true);
}

// The files of one session save or close are written first and made durable together: every
// copy is synced before any is renamed, and each is renamed over its file only after its own sync.
TEST_F(StorageFailures, TheFilesOfASaveAreAllSyncedBeforeAnyIsRenamed) {
    const struct {
        const char* name;
        RECERR (*op)(_LS_OBJID);
    } ops[] = {{"session save", L_SaveVantuSession}, {"close", L_CloseVantuStorage}};
    for (const auto& c : ops) {
        SCOPED_TRACE(c.name);
        Measure(c.op);
        Reset();
        const _LS_OBJID s = MakeFirst();
        ChangeSecond(s);
        korvi::test::RecordStreamEvents(true);
        ASSERT_EQ(c.op(s), L_OK);
        korvi::test::RecordStreamEvents(false);
        if (SlotTaken(VantuIdSlot(s))) { EXPECT_EQ(L_CloseVantuStorageNoSave(s), L_OK); }
        const std::vector<std::string> events = korvi::test::StreamEvents();
        std::vector<std::string> synced;
        size_t renames = 0;
        bool renamed = false;
        for (const std::string& e : events) {
            if (e.rfind("sync ", 0) == 0) {
                EXPECT_FALSE(renamed) << "a sync after a rename: " << e;
                synced.push_back(e.substr(5));
                continue;
            }
            // The names' folder syncs are another test's.
            if (e.rfind("rename ", 0) != 0) continue;
            renamed = true;
            ++renames;
            const std::string from = e.substr(7, e.find(' ', 7) - 7);
            EXPECT_NE(std::find(synced.begin(), synced.end(), from), synced.end())
                << "renamed unsynced: " << e;
        }
        EXPECT_GE(renames, 3u) << "the storage and both changed pages";
        EXPECT_EQ(Now(), second);
    }
}

// A sync that fails leaves its file as its last good save and the save reports it; the other
// files of the save are in place, and the next session save completes the failed one.
TEST_F(StorageFailures, AFailedSyncKeepsThatFileAndTheNextSaveCompletesIt) {
    Measure([](_LS_OBJID s) { return L_SaveVantuSession(s); });
    ASSERT_GE(counters.syncs, 3);
    for (int n = 1; n <= counters.syncs; ++n) {
        SCOPED_TRACE("sync " + std::to_string(n));
        Reset();
        const _LS_OBJID s = MakeFirst();
        ChangeSecond(s);
        korvi::test::ResetStreamCounters();
        korvi::test::FailSyncAt(n);
        korvi::test::RecordStreamEvents(true);
        EXPECT_EQ(L_SaveVantuSession(s), L_ERROR_FILE_WRITE);
        korvi::test::RecordStreamEvents(false);
        korvi::test::ClearStreamFailures();
        EXPECT_EQ(korvi::test::GetStreamCounters().renames, counters.renames - 1)
            << "every file but the failed one is in place";
        const std::vector<std::string> events = korvi::test::StreamEvents();
        EXPECT_EQ(std::count_if(events.begin(), events.end(),
                                [](const std::string& e) {
                                    return e.rfind("sync ", 0) == 0 || e.rfind("rename ", 0) == 0;
                                }),
                  2 * (counters.syncs - 1));
        const Content failed = Now();
        EXPECT_NE(failed, second);
        EXPECT_NE(failed, first);
        EXPECT_EQ(L_SaveVantuSession(s), L_OK);
        EXPECT_EQ(L_CloseVantuStorageNoSave(s), L_OK);
        EXPECT_EQ(Now(), second);
    }
}

TEST_F(StorageFailures, AFailedSaveIsCompletedByTheNextOne) {
    Reset();
    const _LS_OBJID s = MakeFirst();
    ChangeSecond(s);
    const Content expected = Read(s);
    korvi::test::FailWriteAt(2);
    EXPECT_LT(L_SaveVantuSession(s), 0);
    korvi::test::ClearStreamFailures();
    EXPECT_EQ(L_SaveVantuSession(s), L_OK);
    EXPECT_EQ(L_CloseVantuStorageNoSave(s), L_OK);
    Content now = Now();
    EXPECT_EQ(now, expected);
}

} // namespace
