// The logical page as an object: its geometry through the exported functions and in its file at
// old and new versions, opening and closing with the locks it holds on its runs and physical page,
// taking children out of its lists, deleting it with everything it owns, parking it, its dump, and
// the pages it cannot work on.
#include <array>
#include <functional>
#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "LogPageTest.h"
#include "VantuObjects.h"
#include "codec/LObjData.h"
#include "core/VantuObjList.h"

namespace {

using namespace lptest;

class LogPage : public LogPageTest {
protected:
    // Takes a full object id and looks up its local part. The overload below takes a local id as
    // it is, so the type of the argument picks the right one.
    int32_t Locks(_LS_OBJID id) const { return Table()->GetLockCount(VantuIdLocal(id)); }
    int32_t Locks(uint32_t localId) const { return Table()->GetLockCount(localId); }
};

// A child of the page's lists, as the layout and text families will make them.
struct Child : CVantuObject {
    // The type is passed in, so this one class can stand in any of the page's lists.
    Child(CVantuObjList* t, uint32_t type, uint32_t parent) : CVantuObject(t, type, parent) {}
    // Counts the calls and resets nothing, which lets a test see which lists were walked and how
    // often.
    void ResetLinks() override { ++resets; }
    void Write(CLObjData& b) override { WriteBase(b); }
    int resets = 0;
};

// Sets each value on a new page, reads it back from the file, and then tries the same setters on a
// read-only page.
TEST_F(LogPage, TheGeometryIsStoredAsGivenAndANewPageHasTheDefaults) {
    NewPage(u"abc");
    _LS_PAGESIZE size{};
    // The variables start away from the expected values, so a getter that returned L_OK without
    // writing would fail the checks below.
    _LS_MARGIN margin{1, 1, 1, 1};
    int32_t x = 1, y = 1, number = 1;
    ASSERT_EQ(L_LPGGetPageSize(lpg, &size), L_OK);
    EXPECT_EQ(size.width, 12240);
    EXPECT_EQ(size.height, 15840);
    ASSERT_EQ(L_LPGGetMargin(lpg, &margin), L_OK);
    EXPECT_EQ(margin.top + margin.bottom + margin.right + margin.left, 0);
    ASSERT_EQ(L_LPGGetLogicalPageSize(lpg, &size), L_OK);
    EXPECT_EQ(size.width, 0);
    EXPECT_EQ(size.height, 0);
    ASSERT_EQ(L_LPGGetDisplacement(lpg, &x, &y), L_OK);
    ASSERT_EQ(L_LPGGetPageNumber(lpg, &number), L_OK);
    EXPECT_EQ(x + y + number, 0);

    // Sizes are not tested; negative ones are kept.
    EXPECT_EQ(L_LPGSetPageSize(lpg, _LS_PAGESIZE{-5, 0}), L_OK);
    EXPECT_EQ(L_LPGSetLogicalPageSize(lpg, _LS_PAGESIZE{100, -200}), L_OK);
    EXPECT_EQ(L_LPGSetDisplacement(lpg, -7, 8), L_OK);
    EXPECT_EQ(L_LPGSetPageNumber(lpg, -3), L_OK);
    // Four different sides, so that a mix-up in their order, in the call or in the file, would
    // show.
    EXPECT_EQ(L_LPGSetMargin(lpg, _LS_MARGIN{1, 2, 3, 4}), L_OK);
    // The values below come from the file and not from the object the setters changed.
    Reopen();
    ASSERT_EQ(L_LPGGetPageSize(lpg, &size), L_OK);
    EXPECT_EQ(size.width, -5);
    EXPECT_EQ(size.height, 0);
    ASSERT_EQ(L_LPGGetLogicalPageSize(lpg, &size), L_OK);
    EXPECT_EQ(size.width, 100);
    EXPECT_EQ(size.height, -200);
    ASSERT_EQ(L_LPGGetDisplacement(lpg, &x, &y), L_OK);
    EXPECT_EQ(x, -7);
    EXPECT_EQ(y, 8);
    ASSERT_EQ(L_LPGGetPageNumber(lpg, &number), L_OK);
    EXPECT_EQ(number, -3);
    ASSERT_EQ(L_LPGGetMargin(lpg, &margin), L_OK);
    EXPECT_EQ(margin.top, 1);
    EXPECT_EQ(margin.bottom, 2);
    EXPECT_EQ(margin.right, 3);
    EXPECT_EQ(margin.left, 4);

    // A read-only page refuses every setter and still answers.
    Reopen(1);
    // Every value here would be taken by a writable page, so only the read-only file can cause the
    // refusal.
    const std::pair<const char*, std::function<RECERR()>> setters[] = {
        {"page size",
         [&] {
             return L_LPGSetPageSize(lpg, _LS_PAGESIZE{1, 1});
         }},
        {"margin",
         [&] {
             return L_LPGSetMargin(lpg, _LS_MARGIN{0, 0, 0, 0});
         }},
        {"logical page size",
         [&] {
             return L_LPGSetLogicalPageSize(lpg, _LS_PAGESIZE{1, 1});
         }},
        {"displacement", [&] { return L_LPGSetDisplacement(lpg, 1, 1); }},
        {"page number", [&] { return L_LPGSetPageNumber(lpg, 1); }},
    };
    for (auto& [name, set] : setters) {
        EXPECT_EQ(set(), L_ERROR_READONLY) << name;
        // The message is the same for all five setters, so they are refused by the same rule.
        EXPECT_EQ(LastMessage(), "Can't Modify object") << name;
    }
    ASSERT_EQ(L_LPGGetPageNumber(lpg, &number), L_OK);
    // The number stored before the reopen is still there, although a setter tried to make it 1.
    EXPECT_EQ(number, -3);
    // Null out-arguments are refused.
    EXPECT_EQ(L_LPGGetPageSize(lpg, nullptr), L_ERROR_PARAMETER);
    EXPECT_EQ(L_LPGGetMargin(lpg, nullptr), L_ERROR_PARAMETER);
    EXPECT_EQ(L_LPGGetLogicalPageSize(lpg, nullptr), L_ERROR_PARAMETER);
    // Either missing pointer is enough for a refusal, which is why both orders are tried.
    EXPECT_EQ(L_LPGGetDisplacement(lpg, &x, nullptr), L_ERROR_PARAMETER);
    EXPECT_EQ(L_LPGGetDisplacement(lpg, nullptr, &y), L_ERROR_PARAMETER);
    EXPECT_EQ(L_LPGGetPageNumber(lpg, nullptr), L_ERROR_PARAMETER);
}

// The setter reports an error and still changes the page, so a caller must not take the code to
// mean that nothing was stored.
TEST_F(LogPage, ANegativeMarginSideIsStoredAsZeroAndReported) {
    NewPage(u"abc");
    EXPECT_EQ(L_LPGSetMargin(lpg, _LS_MARGIN{-5, 100, 100, 100}), L_ERROR_PARAMETER);
    EXPECT_EQ(LastMessage(), "negative margins");
    _LS_MARGIN margin{};
    ASSERT_EQ(L_LPGGetMargin(lpg, &margin), L_OK);
    EXPECT_EQ(margin.top, 0);
    EXPECT_EQ(margin.bottom, 100);
    EXPECT_EQ(margin.right, 100);
    EXPECT_EQ(margin.left, 100);
    // The page is marked as modified despite the error. Without the mark the corrected margin
    // would not have to reach the file that is read next.
    EXPECT_NE(Table()->GetStatus(VantuIdLocal(lpg)) & CVantuObjList::kModified, 0u);
    Reopen();
    ASSERT_EQ(L_LPGGetMargin(lpg, &margin), L_OK);
    EXPECT_EQ(margin.top, 0);
    EXPECT_EQ(margin.left, 100);
    // Two sides are negative here. Each becomes 0 by itself, while 1 and 3 are stored as given.
    EXPECT_EQ(L_LPGSetMargin(lpg, _LS_MARGIN{1, -1, -2, 3}), L_ERROR_PARAMETER);
    ASSERT_EQ(L_LPGGetMargin(lpg, &margin), L_OK);
    EXPECT_EQ(margin.top, 1);
    EXPECT_EQ(margin.bottom, 0);
    EXPECT_EQ(margin.right, 0);
    EXPECT_EQ(margin.left, 3);
}

// Version 0x1010 is the first here that keeps the ideal size, the displacement and the page
// number. 0xFFFFFFFF counts as an old file even though it is the largest unsigned value.
TEST_F(LogPage, TheIdealPageFieldsAreKeptOnlyByFilesThatHoldThem) {
    struct Case {
        uint32_t version;
        bool kept;
    } cases[] = {{L_VANTU_VERSION, true}, {0x1010, true}, {0x100F, false}, {0xFFFFFFFF, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        NewPage(u"ab", "v" + std::to_string(c.version) + ".qzt", c.version);
        // The page size differs from the ideal size set next, so the checks can tell a stored
        // ideal size from one filled in from the page size.
        ASSERT_EQ(L_LPGSetPageSize(lpg, _LS_PAGESIZE{1000, 2000}), L_OK);
        ASSERT_EQ(L_LPGSetLogicalPageSize(lpg, _LS_PAGESIZE{30, 40}), L_OK);
        ASSERT_EQ(L_LPGSetDisplacement(lpg, 5, 6), L_OK);
        ASSERT_EQ(L_LPGSetPageNumber(lpg, 9), L_OK) << "setting works at every version";
        // The versions differ only after this, because the setters work on the object in memory at
        // each of them.
        Reopen();
        _LS_PAGESIZE ideal{};
        int32_t x = 0, y = 0, number = 0;
        ASSERT_EQ(L_LPGGetLogicalPageSize(lpg, &ideal), L_OK);
        ASSERT_EQ(L_LPGGetDisplacement(lpg, &x, &y), L_OK);
        ASSERT_EQ(L_LPGGetPageNumber(lpg, &number), L_OK);
        EXPECT_EQ(ideal.width, c.kept ? 30 : 1000) << "an old file's ideal size is its page size";
        EXPECT_EQ(ideal.height, c.kept ? 40 : 2000);
        EXPECT_EQ(x, c.kept ? 5 : 0);
        EXPECT_EQ(y, c.kept ? 6 : 0);
        EXPECT_EQ(number, c.kept ? 9 : 0);
    }
}

// Counts the locks against a starting point taken while the page is open once, and follows them
// down to zero and one close further.
TEST_F(LogPage, OpeningAndClosingFollowTheLocksOnTheRunsAndThePhysicalPage) {
    NewPage(u"abc");
    const uint32_t runs = Logical().GetTextRangesId();
    ASSERT_EQ(Locks(lpg), 1) << "the page header leaves the new page open once";
    // Both counts already include the share of the lock the page header left. That is why closing
    // everything later ends below them and not at them.
    const int32_t pageLocks = Locks(ppg);
    const int32_t runLocks = Locks(runs);
    ASSERT_EQ(L_LPGOpenLLogicalPage(lpg), L_OK);
    EXPECT_EQ(Locks(lpg), 2);
    // Each lock of the logical page holds the runs once and the physical page twice (once through
    // the runs).
    EXPECT_EQ(Locks(runs), runLocks + 1);
    EXPECT_EQ(Locks(ppg), pageLocks + 2);
    ASSERT_EQ(L_LPGCloseLLogicalPage(lpg), L_OK);
    // The second close has no open of its own in this test; it gives back the header's lock.
    ASSERT_EQ(L_LPGCloseLLogicalPage(lpg), L_OK);
    EXPECT_EQ(Locks(lpg), 0) << "closing releases the lock the page header left";
    EXPECT_EQ(Locks(runs), runLocks - 1);
    // Two below the starting count: the lock from the header held the physical page twice, like
    // any other.
    EXPECT_EQ(Locks(ppg), pageLocks - 2);
    // A close too many returns L_OK and leaves the count at 0, so it cannot take a lock that a
    // later open relies on.
    ASSERT_EQ(L_LPGCloseLLogicalPage(lpg), L_OK);
    EXPECT_EQ(Locks(lpg), 0) << "a close without an open does nothing";
    // A page read from its file holds nothing until it is opened.
    Reopen();
    EXPECT_EQ(Locks(lpg), 0);
    EXPECT_EQ(Locks(Logical().GetTextRangesId()), 0);
}

// Checks the lock counts after every step against fixed numbers. The physical page's count is its
// own opens plus two for each logical open: one physical and two logical opens make 1 + 2 * 2 = 5.
TEST_F(LogPage, NestedOpensAndClosesCountAlongTheWholeChainOfAPageReadFromItsFile) {
    NewPage(u"abcdef");
    // Splits the six letters into {0, 1}, {1, 3} and {3, 6}, the three pieces each walk has to
    // find.
    ASSERT_EQ(L_LPGSetFontSize(lpg, _LS_COUNTRANGE{1, 3}, 1200), L_OK);
    ASSERT_EQ(ClosePage(), L_OK);
    // Read again: nothing is held and the physical page's lists are not built.
    Reopen();
    const uint32_t runs = Logical().GetTextRangesId();
    const auto* physical = static_cast<const CLPPhysicalPage*>(Object(VantuIdLocal(ppg)));
    // The order matters at the end of the test, where index 0 is the letters and index 1 the word
    // infos.
    const uint32_t lists[] = {physical->GetLetterArrayId(), physical->GetWordInfoListId(),
                              physical->GetRangeListId(), physical->GetOffsetListId()};
    auto walk = [this] {
        ASSERT_EQ(L_LPGInitTextRunIterator(lpg), L_OK);
        int pieces = 0;
        for (;;) {
            _LS_COUNTRANGE r{};
            uint32_t found = 0;
            ASSERT_EQ(L_LPGNextTextRun(lpg, &r, &found), L_OK);
            // The end of the walk is a success with `found` at 0, not an error code.
            if (!found) break;
            _LS_CHARATTR format{};
            ASSERT_EQ(L_LPGGetTextRunFormat(lpg, &format), L_OK);
            ++pieces;
        }
        EXPECT_EQ(pieces, 3);
    };
    // Each step with the locks after it on the logical page, its runs and the physical page; every
    // list of the physical page counts as many as the physical page itself.
    const struct Step {
        const char* name;
        std::function<void()> run;
        int32_t logical, runs, physical;
    } steps[] = {
        {"read", [] {}, 0, 0, 0},
        {"physical open", [this] { ASSERT_EQ(L_PPGOpenLPhysicalPage(ppg), L_OK); }, 0, 0, 1},
        {"logical open", [this] { ASSERT_EQ(L_LPGOpenLLogicalPage(lpg), L_OK); }, 1, 1, 3},
        {"a walk of the runs", walk, 1, 1, 3},
        {"the letters", [this] { EXPECT_EQ(PageText(), u"abcdef"); }, 1, 1, 3},
        {"logical open again", [this] { ASSERT_EQ(L_LPGOpenLLogicalPage(lpg), L_OK); }, 2, 2, 5},
        {"a walk of the runs again", walk, 2, 2, 5},
        {"physical close", [this] { ASSERT_EQ(L_PPGCloseLPhysicalPage(ppg), L_OK); }, 2, 2, 4},
        {"logical close", [this] { ASSERT_EQ(L_LPGCloseLLogicalPage(lpg), L_OK); }, 1, 1, 2},
        {"a walk of the runs once more", walk, 1, 1, 2},
        {"last logical close", [this] { ASSERT_EQ(L_LPGCloseLLogicalPage(lpg), L_OK); }, 0, 0, 0},
        {"a close too many", [this] { ASSERT_EQ(L_LPGCloseLLogicalPage(lpg), L_OK); }, 0, 0, 0},
    };
    // The steps build on one another, since all of them work on the same page. Moving one changes
    // the counts expected after it.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.run();
        EXPECT_EQ(Locks(lpg), step.logical);
        EXPECT_EQ(Locks(runs), step.runs);
        EXPECT_EQ(Locks(ppg), step.physical);
        // The lists must follow the physical page's count even when a walk or a read of the
        // letters comes in between.
        for (uint32_t list : lists) EXPECT_EQ(Locks(list), step.physical) << list;
    }
    // The walks and the letters built what they read and nothing else.
    EXPECT_NE(Table()->FindEntry(lists[0])->object, nullptr);
    EXPECT_EQ(Table()->FindEntry(lists[1])->object, nullptr);
    EXPECT_EQ(L_CloseVantuPage(hdr), L_OK) << LastMessage();
}

TEST_F(LogPage, AWalkOfTheRunsGivesWhatTheWholeLocksGiveWhateverHappensToThePageMeanwhile) {
    // A run walk over a page its caller holds takes the page without its runs' and physical page's
    // locks. Everything a walk call gives (its result, its outputs, the last error, the locks after
    // it) must be what the same call gives with every lock taken, at each step of a page's life.
    struct Outcome {
        // `rc` is what the call returned and `last` the library's last error after it. Both are
        // kept, as a call could agree in one and differ in the other.
        RECERR rc, last;
        uint32_t found;
        _LS_COUNTRANGE range;
        _LS_CHARATTR format;
        int32_t logical, runs, physical;
        std::array<int32_t, 4> lists;
    };
    // Lives through the same page life once for each setting of the switch and returns one record
    // for each call. It returns a value, so it can only use EXPECT, as ASSERT needs a void
    // function.
    auto run = [this](bool readLocks, const std::string& name) {
        // Each way from a manager of its own: the same last error before the first call.
        while (g_pVantuManager) L_QuitVantu();
        EXPECT_EQ(L_InitVantu(nullptr), L_OK);
        vantu::test::SetReadLocks(readLocks);
        std::vector<Outcome> trace;
        NewPage(u"abcdefgh", name);
        uint32_t runs = 0;
        std::array<uint32_t, 4> lists{};
        // The ids of the runs and of the physical page's lists (the letters, word infos, ranges and
        // offsets), which the walk may build.
        auto note = [&] {
            runs = Logical().GetTextRangesId();
            const auto* physical = static_cast<const CLPPhysicalPage*>(Object(VantuIdLocal(ppg)));
            lists = {physical->GetLetterArrayId(), physical->GetWordInfoListId(), physical->GetRangeListId(),
                     physical->GetOffsetListId()};
        };
        // The first walk needs the ids as well, so they are taken once before any step runs.
        note();
        auto record = [&](RECERR rc, uint32_t found, _LS_COUNTRANGE range, const _LS_CHARATTR& format) {
            std::array<int32_t, 4> listLocks{};
            // The counts are looked up by the ids noted earlier, so they can still be asked for
            // after the physical page has been deleted.
            for (size_t i = 0; i < lists.size(); ++i) listLocks[i] = Locks(lists[i]);
            trace.push_back(
                Outcome{rc, LastCode(), found, range, format, Locks(lpg), Locks(runs), Locks(ppg), listLocks});
        };
        auto walk = [&] {
            // Its result is not looked at. The calls after it are recorded whatever they return,
            // refusals included.
            L_LPGInitTextRunIterator(lpg);
            // The page has at most three runs, so a good walk ends with its fourth call. The limit
            // stops a walk that never reports its end.
            for (int i = 0; i < 8; ++i) {
                // Values the call would not give by chance, so an output left untouched in one way
                // and written in the other makes the records differ.
                _LS_COUNTRANGE r{7, 7};
                uint32_t found = 7;
                const RECERR rc = L_LPGNextTextRun(lpg, &r, &found);
                _LS_CHARATTR format{};
                // Fills every byte, padding included. The formats are compared with memcmp, and
                // bytes nobody wrote must be equal in both traces.
                std::memset(&format, 0x5A, sizeof format);
                record(rc, found, r, format);
                const RECERR frc = L_LPGGetTextRunFormat(lpg, &format);
                record(frc, 0, _LS_COUNTRANGE{}, format);
                // The field getters take the page as the format does.
                int32_t size = -7;
                uint32_t isSet = 7;
                const RECERR src = L_LPGGetTextRunFontSize(lpg, &size, &isSet);
                // The outcome has no field for a size, so the size goes into the start of the
                // range and its flag into `found`. The font id below uses `found` in the same
                // manner.
                record(src, isSet, _LS_COUNTRANGE{size, 0}, format);
                _LS_OBJID font = 7;
                const RECERR irc = L_LPGGetTextRunFontId(lpg, &font);
                record(irc, VantuIdLocal(font), _LS_COUNTRANGE{}, format);
                // Left only after the getters have been recorded, so what they give past the end
                // of the walk is compared too.
                if (rc != L_OK || !found) break;
            }
        };
        const std::pair<const char*, std::function<void()>> steps[] = {
            {"held by the page header", [] {}},
            {"a run split while held", [&] { EXPECT_EQ(L_LPGSetFontSize(lpg, _LS_COUNTRANGE{1, 3}, 1200), L_OK); }},
            {"read again from the file and opened",
             [&] {
                 Reopen();
                 EXPECT_EQ(L_LPGOpenLLogicalPage(lpg), L_OK);
                 // The page was read anew, so the ids are taken again from the objects that exist
                 // now.
                 note();
             }},
            {"held twice", [&] { EXPECT_EQ(L_LPGOpenLLogicalPage(lpg), L_OK); }},
            {"closed: not held", [&] {
                 // Two closes undo the open after the reopen and the second one, which leaves the
                 // page without a lock for the walk that follows.
                 L_LPGCloseLLogicalPage(lpg);
                 L_LPGCloseLLogicalPage(lpg);
             }},
            {"opened again", [&] { EXPECT_EQ(L_LPGOpenLLogicalPage(lpg), L_OK); }},
            {"its physical page deleted while held", [&] { L_PPGDeleteLPhysicalPage(ppg); }},
        };
        for (const auto& [what, step] : steps) {
            SCOPED_TRACE(what);
            step();
            walk();
        }
        // The physical page is gone at this point. Closing the logical page first gives back its
        // lock before the file is closed.
        L_LPGCloseLLogicalPage(lpg);
        EXPECT_EQ(L_CloseVantuPage(hdr), L_OK);
        // Set back to on whichever way this pass used, so that the tests after it do not run with
        // the switch off.
        vantu::test::SetReadLocks(true);
        return trace;
    };
    const std::vector<Outcome> whole = run(false, "whole.qzt");
    const std::vector<Outcome> read = run(true, "read.qzt");
    // Has to hold before the loop, which uses one index for both traces.
    ASSERT_EQ(read.size(), whole.size());
    for (size_t i = 0; i < whole.size(); ++i) {
        SCOPED_TRACE(i);
        const Outcome &a = whole[i], &b = read[i];
        EXPECT_EQ(b.rc, a.rc);
        EXPECT_EQ(b.last, a.last);
        EXPECT_EQ(b.found, a.found);
        EXPECT_EQ(b.range.first, a.range.first);
        EXPECT_EQ(b.range.last, a.range.last);
        // Compares the formats byte by byte, which works only because both were filled with the
        // same pattern before the call.
        EXPECT_EQ(std::memcmp(&b.format, &a.format, sizeof a.format), 0);
        EXPECT_EQ(b.logical, a.logical);
        EXPECT_EQ(b.runs, a.runs);
        EXPECT_EQ(b.physical, a.physical);
        EXPECT_EQ(b.lists, a.lists);
    }
}

// A logical page can exist before its letters do. Formatting and walking then find nothing and
// succeed, while adding letters needs a physical page and fails.
TEST_F(LogPage, APageOfAFileWithoutPhysicalPageHasNoLettersUntilItGetsOne) {
    hdr = L_NewVantuPage(dir.wfile("alone.qzt").c_str(), 0);
    ASSERT_NE(hdr, 0u);
    lpg = L_PGAddLogicalPage(hdr);
    ASSERT_NE(lpg, 0u) << LastMessage();
    EXPECT_EQ(VantuIdLocal(lpg), 3u);
    ASSERT_EQ(L_LPGInitTextRunIterator(lpg), L_OK);
    EXPECT_EQ(Pieces(), Ranges({}));
    EXPECT_EQ(L_LPGSetFontSize(lpg, _LS_COUNTRANGE{0, 5}, 1200), L_OK) << "nothing to format";
    const std::vector<_LS_LETTER> ab = Text(u"ab");
    EXPECT_EQ(L_LPGAddLetters(lpg, ab.data(), 2), L_ERROR_OBJID) << "nothing to add letters to";
    EXPECT_EQ(LastMessage(), "Bad localId");
    // Once the file has a physical page, the logical page works on its letters.
    ppg = L_PGAddPhysicalPage(hdr, 2, ab.data());
    ASSERT_NE(ppg, 0u);
    // The logical page was neither closed nor made again, so it finds the physical page at the
    // time of the call.
    ASSERT_EQ(L_LPGSetFontSize(lpg, _LS_COUNTRANGE{1, 2}, 1200), L_OK);
    EXPECT_EQ(RunRanges(), Ranges({{0, 1}, {1, 2}}));
}

// The logical page is made and split on one physical page, and then the file gets another in its
// place. Each call that needs the letters must fail from then on.
TEST_F(LogPage, APageWhosePhysicalPageWasReplacedIsRefusedAndNeverTouched) {
    NewPage(u"abcdef");
    // Makes runs that name ranges of the first physical page, which the new page does not have.
    ASSERT_EQ(L_LPGSetFontSize(lpg, _LS_COUNTRANGE{1, 2}, 1200), L_OK);
    const std::vector<_LS_LETTER> xy = Text(u"xy");
    const _LS_OBJID replaced = L_PGAddPhysicalPage(hdr, 2, xy.data());
    ASSERT_NE(replaced, 0u);
    // Its runs name ranges of the page that went: it refuses to work rather than use them.
    EXPECT_EQ(L_LPGSetFontSize(lpg, _LS_COUNTRANGE{0, 2}, 1300), L_ERROR_OBJID);
    EXPECT_EQ(LastMessage(), "Bad localId");
    _LS_COUNTRANGE r;
    uint32_t found = 0;
    EXPECT_EQ(L_LPGNextTextRun(lpg, &r, &found), L_ERROR_OBJID);
    // Formats, walks and edits all give the same refusal, so none of them reaches the letters of
    // the new page.
    EXPECT_EQ(L_LPGDeleteLetters(lpg, _LS_COUNTRANGE{0, 1}), L_ERROR_OBJID);
    // Refusing holds nothing: the pages and their file still close.
    EXPECT_EQ(L_LPGCloseLLogicalPage(lpg), L_OK) << LastMessage();
    EXPECT_EQ(L_PPGCloseLPhysicalPage(replaced), L_OK) << LastMessage();
    EXPECT_EQ(L_CloseVantuPage(hdr), L_OK) << LastMessage();
}

// Unlike a call that needs the letters, opening and closing must still work, or the caller could
// not let go of the page.
TEST_F(LogPage, APageWhosePhysicalPageWasDeletedRefusesItsLettersAndStillCloses) {
    NewPage(u"abc");
    ASSERT_EQ(L_PPGDeleteLPhysicalPage(ppg), L_OK) << LastMessage();
    EXPECT_EQ(L_LPGSetFontSize(lpg, _LS_COUNTRANGE{0, 2}, 1300), L_ERROR_OBJID);
    EXPECT_EQ(LastMessage(), "Bad localId");
    const std::vector<_LS_LETTER> xy = Text(u"xy");
    EXPECT_EQ(L_LPGAddLetters(lpg, xy.data(), 2), L_ERROR_OBJID);
    EXPECT_EQ(L_LPGOpenLLogicalPage(lpg), L_OK) << LastMessage();
    EXPECT_EQ(L_LPGCloseLLogicalPage(lpg), L_OK) << LastMessage();
    // Two closes for one open: the second gives back the lock the page header left on the new
    // page.
    EXPECT_EQ(L_LPGCloseLLogicalPage(lpg), L_OK) << LastMessage();
    EXPECT_EQ(Locks(lpg), 0);
    EXPECT_EQ(Locks(Logical().GetTextRangesId()), 0);
    EXPECT_EQ(L_CloseVantuPage(hdr), L_OK) << LastMessage();
    // The file opens again with its logical page and without a physical page.
    hdr = L_OpenVantuPage(dir.wfile(path).c_str(), 1);
    ASSERT_NE(hdr, 0u) << LastMessage();
    // Starts at 1, so the 0 expected below must have been written by the call.
    _LS_OBJID page = 1;
    EXPECT_EQ(L_PGGetPhysicalPage(hdr, &page), L_OK);
    EXPECT_EQ(page, 0u);
    EXPECT_EQ(L_CloseVantuPage(hdr), L_OK) << LastMessage();
}

// Changes one byte of a closed file so that the page names itself as its runs. Opening it must be
// refused, since following that id would lead the page back to itself.
TEST_F(LogPage, AFileWhosePageNamesItselfAsItsRunsIsRefused) {
    NewPage(u"abc");
    CLObjData record;
    Logical().Write(record);
    // A copy of the bytes the page writes for itself, used below to find its record in the file.
    std::vector<uint8_t> data(record.GetData(), record.GetData() + record.GetLength());
    L_CloseVantuPage(hdr);
    // The page's record in the file, with its runs id (after the base part and eight fields) made
    // the page's own.
    const std::string file = dir.file(path);
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    auto at = std::search(bytes.begin(), bytes.end(), data.begin(), data.end());
    ASSERT_NE(at, bytes.end());
    const size_t runsId = static_cast<size_t>(at - bytes.begin()) + 128;
    // Makes sure the offset points at the runs id, which is 7 on this new page, before the byte is
    // changed. If the layout of the record moves, the test stops here and does not damage another
    // field.
    ASSERT_EQ(bytes[runsId], 7);
    bytes[runsId] = 8;
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the file is opened again.
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    hdr = L_OpenVantuPage(dir.wfile(path).c_str(), 0);
    ASSERT_NE(hdr, 0u);
    ASSERT_EQ(L_PGGetLogicalPage(hdr, &lpg), L_OK);
    EXPECT_EQ(L_LPGOpenLLogicalPage(lpg), L_ERROR_OBJID);
    EXPECT_EQ(LastMessage(), "Bad localId");
    // Setting the page number does not use the runs, yet it is refused too. The page cannot be
    // taken at all while its runs id is bad.
    EXPECT_EQ(L_LPGSetPageNumber(lpg, 1), L_ERROR_OBJID);
}

// RemoveChild picks the list by the type. A framed box can stand in either of two lists, so that
// type appears twice in the table.
TEST_F(LogPage, ChildrenLeaveTheListOfTheirType) {
    NewPage(u"abc");
    CLLLogicalPage& page = Logical();
    CVantuObjList* t = Table();
    // Enters a child in the object table and then in the list given, which need not be the usual
    // one for its type.
    auto make = [&](uint32_t type, CLLocalIdList& list) {
        uint32_t id = t->NewId(new Child(t, type, VantuIdLocal(lpg)));
        list.Add(id);
        return id;
    };
    // Runs `f` and gives the code and text of the error it throws, or L_OK with no text. The error
    // is thrown as a pointer, and both parts are copied out before Erase is called on it.
    auto code = [](auto&& f) {
        try {
            f();
        } catch (CLError* e) {
            std::pair<RECERR, std::string> r{e->GetErrorId(), e->GetErrorString()};
            e->Erase();
            return r;
        }
        return std::pair<RECERR, std::string>{L_OK, ""};
    };
    struct Case {
        uint32_t type;
        CLLocalIdList& list;
    } cases[] = {
        {OBJTYP_LAREA, page.AreaLikeList()},         {OBJTYP_LCOLUMN, page.AreaLikeList()},
        {OBJTYP_LMULTICOLUMN, page.AreaLikeList()},  {OBJTYP_LRULELINE, page.AreaLikeList()},
        {OBJTYP_LFRAMED, page.AreaLikeList()},       {OBJTYP_LFRAMED, page.FramedList()},
        {OBJTYP_LARTICLE, page.ArticleList()},       {OBJTYP_LCHARSTYLE, page.CharStyleList()},
        {OBJTYP_LCOLLECTION, page.CollectionList()}, {OBJTYP_LFONT, page.FontList()},
        {OBJTYP_LPARASTYLE, page.ParaStyleList()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const uint32_t id = make(c.type, c.list);
        // A framed box in the extra list leaves it there and the area-like list alone.
        const uint32_t areas = page.AreaLikeList().GetCount();
        page.RemoveChild(c.type, id);
        // Each case removes the child it added, so the list has to be empty again.
        EXPECT_EQ(c.list.GetCount(), 0u);
        if (&c.list != &page.AreaLikeList()) {
            EXPECT_EQ(page.AreaLikeList().GetCount(), areas);
        }
        // The same id a second time: it is in no list now, and the call reports that instead of
        // passing over it.
        EXPECT_EQ(code([&] { page.RemoveChild(c.type, id); }).second, "Id not Search");
    }
    // Saves the earlier removals first, so that the mark tested below has to come from the next
    // call.
    ASSERT_EQ(L_SaveVantuSession(hdr), L_OK);
    // No list holds the id 99, and still no error comes, because for this type no list is
    // searched.
    EXPECT_EQ(code([&] { page.RemoveChild(OBJTYP_LPARA, 99); }).first, L_OK);
    EXPECT_NE(t->GetStatus(VantuIdLocal(lpg)) & CVantuObjList::kModified, 0u) << "any other type only marks";
}

TEST_F(LogPage, LinksAreResetInFourListsAndDeletionTakesEverythingThePageOwns) {
    NewPage(u"abcdef");
    ASSERT_EQ(L_LPGSetFontSize(lpg, _LS_COUNTRANGE{2, 4}, 1200), L_OK);
    CLLLogicalPage& page = Logical();
    CVantuObjList* t = Table();
    // Holds the ids with plain pointers. The pointers are used only until the page is deleted, and
    // from then on the test asks the table by id.
    std::vector<std::pair<uint32_t, Child*>> children;
    auto add = [&](uint32_t type, CLLocalIdList& list) {
        auto* child = new Child(t, type, VantuIdLocal(lpg));
        uint32_t id = t->NewId(child);
        list.Add(id);
        children.push_back({id, child});
    };
    // The order of these calls matters: the check below expects the first four children to be
    // reset and the last three to be left alone.
    add(OBJTYP_LAREA, page.AreaLikeList());
    add(OBJTYP_LFRAMED, page.FramedList());
    add(OBJTYP_LARTICLE, page.ArticleList());
    add(OBJTYP_LCOLLECTION, page.CollectionList());
    add(OBJTYP_LPARASTYLE, page.ParaStyleList());
    add(OBJTYP_LCHARSTYLE, page.CharStyleList());
    add(OBJTYP_LFONT, page.FontList());
    page.AreaLikeList().Add(9999); // gone: skipped
    ASSERT_EQ(L_PGDeleteAllExternalObjId(hdr), L_OK);
    for (size_t i = 0; i < children.size(); ++i)
        EXPECT_EQ(children[i].second->resets, i < 4 ? 1 : 0) << "styles and fonts are not walked";

    const uint32_t runs = page.GetTextRangesId();
    // Works out the count to expect before the page goes: each lock on the logical page holds the
    // physical one twice, so two are taken off for every lock it has now.
    const int32_t pageLocks = Locks(ppg) - 2 * Locks(lpg);
    ASSERT_EQ(L_LPGDeleteLLogicalPage(lpg), L_OK);
    for (auto [id, child] : children) EXPECT_FALSE(t->Exists(id)) << id;
    EXPECT_FALSE(t->Exists(runs)) << "the runs go with the page";
    // The ranges belong to the physical page, which stays. They have to be taken out one by one as
    // the runs are deleted.
    EXPECT_EQ(RangeList().GetCount(), 0u) << "and so do their ranges";
    EXPECT_FALSE(t->Exists(VantuIdLocal(lpg)));
    _LS_OBJID got = 1;
    ASSERT_EQ(L_PGGetLogicalPage(hdr, &got), L_OK);
    EXPECT_EQ(got, 0u);
    EXPECT_EQ(Locks(ppg), pageLocks) << "the locks it held on the physical page went back";
    // The page header makes a new one.
    EXPECT_NE(L_PGAddLogicalPage(hdr), 0u);

    // A read-only page refuses both walks before touching a child.
    Reopen(1);
    // Both calls would change children or the page itself, so the read-only file refuses them.
    EXPECT_EQ(L_PGDeleteAllExternalObjId(hdr), L_ERROR_READONLY);
    EXPECT_EQ(L_LPGDeleteLLogicalPage(lpg), L_ERROR_READONLY);
}

// Follows one page through a table that keeps an object in memory only while it is locked, and
// checks that changes made between two loads are not lost.
TEST_F(LogPage, ATableThatLoadsOnDemandLoadsTheRunsAndThePhysicalPageWithThePage) {
    NewPage(u"abcdef");
    ASSERT_EQ(L_LPGSetFontSize(lpg, _LS_COUNTRANGE{0, 2}, 1200), L_OK);
    // After a rewrite every object is read from its record when it is locked and dropped with its
    // last lock: the page's runs and physical page come and go with it.
    const uint32_t runs = Logical().GetTextRangesId();
    Table()->RewriteAll();
    ASSERT_FALSE(Table()->IsCached());
    // The rewrite dropped every lock; the header's keeps the file open.
    ASSERT_EQ(L_PGOpenPage(hdr), L_OK);
    // Nobody holds the runs now, so the table has an entry for them but no object.
    EXPECT_EQ(Object(runs), nullptr);
    // The call has to load the page, its runs and the physical page, make the change and write it
    // back, all within its own locks.
    ASSERT_EQ(L_LPGSetFontSize(lpg, _LS_COUNTRANGE{4, 6}, 1400), L_OK);
    EXPECT_EQ(Object(runs), nullptr) << "written back and dropped";
    ASSERT_EQ(L_LPGOpenLLogicalPage(lpg), L_OK);
    ASSERT_NE(Object(runs), nullptr);
    ASSERT_EQ(L_LPGInitTextRunIterator(lpg), L_OK);
    // The format set by the earlier call is found again after the objects were dropped and read
    // anew.
    EXPECT_EQ(Pieces(), Ranges({{0, 2}, {2, 4}, {4, 6}}));
    ASSERT_EQ(L_LPGAddLetters(lpg, Text(u"gh").data(), 2), L_OK);
    // Gives back the last lock on the page, so the appended letters must be in the records before
    // the objects go.
    ASSERT_EQ(L_LPGCloseLLogicalPage(lpg), L_OK);
    EXPECT_EQ(Object(runs), nullptr);
    EXPECT_EQ(Object(VantuIdLocal(ppg)), nullptr);
    Reopen();
    EXPECT_EQ(RunRanges(), Ranges({{0, 2}, {2, 4}, {4, 6}, {6, 8}}));
    EXPECT_EQ(PageText(), u"abcdefgh");
}

// Saving ends the tie between the header and the page without deleting anything. The header then
// names no logical page, and the page is found through the scratch call.
TEST_F(LogPage, SavingTakesThePageOutOfItsHeaderAndParksIt) {
    NewPage(u"abc");
    ASSERT_EQ(L_LPGSave(lpg), L_OK);
    _LS_OBJID got = 1;
    ASSERT_EQ(L_PGGetLogicalPage(hdr, &got), L_OK);
    EXPECT_EQ(got, 0u);
    EXPECT_TRUE(Table()->Exists(VantuIdLocal(lpg))) << "the page stays in its file";
    _LS_OBJID parked = 0;
    ASSERT_EQ(L_GetFromScratch(hdr, &parked), L_OK);
    // Only the local parts are compared, which is enough to name the object inside this one file.
    EXPECT_EQ(VantuIdLocal(parked), VantuIdLocal(lpg));
}

TEST_F(LogPage, TheDumpNamesEveryFieldOnALineOfItsOwn) {
    // The old version does not keep the ideal size, the displacement or the page number in its
    // file, yet its dump has the same lines, as it shows the object in memory.
    for (uint32_t version : {L_VANTU_VERSION, 0x100Fu}) {
        SCOPED_TRACE(version);
        NewPage(u"abc", "d" + std::to_string(version) + ".qzt", version);
        ASSERT_EQ(L_LPGSetPageNumber(lpg, 7), L_OK);
        char text[2048] = "";
        Logical().Dump(text, sizeof text);
        // Listed in the order of the dump. The 7 on the last line is the page number set above,
        // whatever its label says; the 7 of the text ranges is an id.
        const char* labels[] = {
            "********** CLLLogicalPage **********",
            "LocalId: 8",
            "PageSize (width, height): ",
            "Margin (top, bottom, right, left): ",
            "Arealike list: {}",
            "Framed List: {}",
            "Article List: {}",
            "Paragraph Style List: {}",
            "Character Style List: {}",
            "Font list: {}",
            "Text Ranges Id: 7",
            "Collection List: {}",
            "Ideal PageSize (width, height): ",
            "Displacement of the ideal containment of page(x,y)): ",
            "Page numberLocalId: 7",
        };
        std::istringstream lines(text);
        std::string line;
        for (const char* label : labels) {
            ASSERT_TRUE(std::getline(lines, line)) << label;
            // A search from the back that may start only at 0 tests whether the line begins with
            // the label. The values behind it are free to differ.
            EXPECT_EQ(line.rfind(label, 0), 0u) << line;
        }
        EXPECT_FALSE(std::getline(lines, line)) << "the page number is the last line";
        // A short buffer gets a prefix of the dump.
        char small[100] = "";
        Logical().Dump(small, sizeof small);
        // The same test turned around: the whole dump must begin with what fitted into the small
        // buffer.
        EXPECT_EQ(std::string(text).rfind(small, 0), 0u);
    }
}

} // namespace
