// Editing a page's letters through the logical page: the physical page edits, and the runs follow.
// The cases that decide where inserted and appended letters go, the refusals passed on from the
// physical page, and a long random sequence of formats and edits checked against a plain model of
// one format per letter.
#include <functional>
#include <random>

#include "LogPageTest.h"

namespace {

using namespace lptest;

// Both helpers work on whatever page `lpg` names at the time, so a test can call them again after
// each NewPage.
class LetterEdit : public LogPageTest {
protected:
    // Gives the letters [first, last) a size of their own, so that runs can be told apart.
    void Mark(int32_t first, int32_t last, int32_t size) {
        // A fatal assertion here leaves only Mark. The calling test goes on to its next statement.
        ASSERT_EQ(L_LPGSetFontSize(lpg, _LS_COUNTRANGE{first, last}, size), L_OK);
    }
    // Gives one entry for each run, in run order. A run whose format does not have the size bit
    // 0x1 set gives 0, so a run with no size of its own stands apart from the marked ones whatever
    // its size field holds.
    std::vector<int32_t> Sizes() {
        std::vector<int32_t> sizes;
        for (const RunView& v : RunList()) sizes.push_back((v.format.set & 1) ? v.format.size : 0);
        return sizes;
    }
};

// Each case starts from "abcdef" with {0, 3} at size 1100 and {3, 6} at 1200. "After 2" and
// "before 3" put the letters at the same position, 3, but the first makes the runs {0, 5}, {5, 8}
// and the second {0, 3}, {3, 8}. The named letter decides the run, not the position. Letters put
// after the last letter get a run with no size.
TEST_F(LetterEdit, InsertedLettersJoinTheRunOfTheLetterTheyGoNextToAndAppendedOnesGetTheirOwn) {
    // The calls in the table take this vector by reference and read it when they run, so it has to
    // outlive the loop below.
    const std::vector<_LS_LETTER> xy = Text(u"xy");
    // `call` is only stored here and runs once the loop has made the page. It reads `lpg` through
    // the fixture at that moment, so one table serves a new page for every case.
    struct Case {
        const char* name;
        std::function<RECERR()> call;
        std::u16string text;
        std::vector<_LS_COUNTRANGE> runs;
        std::vector<int32_t> sizes;
    } cases[] = {
        {"after the last letter",
         [&] { return L_LPGInsertAfterLetters(lpg, 5, xy.data(), 2); },
         u"abcdefxy",
         Ranges({{0, 3}, {3, 6}, {6, 8}}),
         {1100, 1200, 0}},
        {"after a letter far past the end",
         [&] { return L_LPGInsertAfterLetters(lpg, 90, xy.data(), 2); },
         u"abcdefxy",
         Ranges({{0, 3}, {3, 6}, {6, 8}}),
         {1100, 1200, 0}},
        {"after the second-to-last",
         [&] { return L_LPGInsertAfterLetters(lpg, 4, xy.data(), 2); },
         u"abcdexyf",
         Ranges({{0, 3}, {3, 8}}),
         {1100, 1200}},
        {"after the last of a run",
         [&] { return L_LPGInsertAfterLetters(lpg, 2, xy.data(), 2); },
         u"abcxydef",
         Ranges({{0, 5}, {5, 8}}),
         {1100, 1200}},
        {"in front",
         [&] { return L_LPGInsertAfterLetters(lpg, -1, xy.data(), 2); },
         u"xyabcdef",
         Ranges({{0, 5}, {5, 8}}),
         {1100, 1200}},
        {"before the first of a run",
         [&] { return L_LPGInsertBeforeLetters(lpg, 3, xy.data(), 2); },
         u"abcxydef",
         Ranges({{0, 3}, {3, 8}}),
         {1100, 1200}},
        {"before the first letter",
         [&] { return L_LPGInsertBeforeLetters(lpg, 0, xy.data(), 2); },
         u"xyabcdef",
         Ranges({{0, 5}, {5, 8}}),
         {1100, 1200}},
        {"before the letter count",
         [&] { return L_LPGInsertBeforeLetters(lpg, 6, xy.data(), 2); },
         u"abcdefxy",
         Ranges({{0, 3}, {3, 6}, {6, 8}}),
         {1100, 1200, 0}},
        {"before a position past it",
         [&] { return L_LPGInsertBeforeLetters(lpg, 60, xy.data(), 2); },
         u"abcdefxy",
         Ranges({{0, 3}, {3, 6}, {6, 8}}),
         {1100, 1200, 0}},
        {"appended",
         [&] { return L_LPGAddLetters(lpg, xy.data(), 2); },
         u"abcdefxy",
         Ranges({{0, 3}, {3, 6}, {6, 8}}),
         {1100, 1200, 0}},
        {"deleting one run's letters",
         [&] {
             // This takes all three letters of the first run. That run goes with its range, and
             // the 1200 run moves from {3, 6} to {0, 3}.
             return L_LPGDeleteLetters(lpg, _LS_COUNTRANGE{0, 3});
         },
         u"def",
         Ranges({{0, 3}}),
         {1200}},
        {"deleting across runs",
         [&] {
             // One letter goes from each run, c from the first and d from the second. Both shrink
             // from three letters to two and keep their sizes.
             return L_LPGDeleteLetters(lpg, _LS_COUNTRANGE{2, 4});
         },
         u"abef",
         Ranges({{0, 2}, {2, 4}}),
         {1100, 1200}},
        {"deleting nothing",
         [&] {
             // An empty range inside the page is accepted with L_OK and changes nothing, unlike an
             // insert of no letters, which is refused.
             return L_LPGDeleteLetters(lpg, _LS_COUNTRANGE{2, 2});
         },
         u"abcdef",
         Ranges({{0, 3}, {3, 6}}),
         {1100, 1200}},
        {"deleting all",
         [&] {
             // With every letter gone no run may stay behind, not even an empty one, so both
             // expected lists are empty.
             return L_LPGDeleteLetters(lpg, _LS_COUNTRANGE{0, 6});
         },
         u"",
         {},
         {}},
        {"overwriting",
         [&] { return L_LPGModifyLetters(lpg, 2, xy.data(), 2); },
         u"abxyef",
         Ranges({{0, 3}, {3, 6}}),
         {1100, 1200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new page in a file named after the case, so no case sees the letters or runs another
        // one left.
        NewPage(u"abcdef", std::string(c.name) + ".qzt");
        ASSERT_EQ(L_LPGOpenLLogicalPage(lpg), L_OK);
        Mark(0, 3, 1100);
        Mark(3, 6, 1200);
        // A call that fails ends the whole test, since the comparisons below would then describe
        // an unedited page.
        ASSERT_EQ(c.call(), L_OK);
        EXPECT_EQ(PageText(), c.text);
        EXPECT_EQ(RunRanges(), c.runs);
        EXPECT_EQ(Sizes(), c.sizes);
        // Runs refer to ranges kept in a list of their own. Comparing the two counts shows a range
        // that stayed behind when its run was removed, which the run ranges alone would not show.
        EXPECT_EQ(RangeList().GetCount(), c.runs.size()) << "no range is left without its run";
    }
}

// Follows letters that reach the page without the logical page knowing. They stay outside the runs
// until the logical page appends, and the run made then starts where the last run ended, or at 0
// when there is none.
TEST_F(LetterEdit, APageWithoutRunsGetsOneRunOverAllItsLetters) {
    // Letters appended on the physical page alone have no run.
    NewPage(u"");
    const std::vector<_LS_LETTER> abc = Text(u"abc");
    // The physical page's own call adds letters without making a run, so the page now has three
    // letters and an empty run list.
    ASSERT_EQ(L_PPGAddLetters(ppg, abc.data(), 3), L_OK);
    EXPECT_TRUE(RunList().empty());
    ASSERT_EQ(L_LPGAddLetters(lpg, abc.data(), 2), L_OK);
    // Two letters were appended, yet the run covers five: it also takes in the three that had no
    // run.
    EXPECT_EQ(RunRanges(), Ranges({{0, 5}}));
    // An insert in front of a page without letters appends as well.
    NewPage(u"", "front.qzt");
    // Position -1 means in front of the first letter. With no letters there is no run to join, so
    // the call makes a new one as an append would.
    ASSERT_EQ(L_LPGInsertAfterLetters(lpg, -1, abc.data(), 3), L_OK);
    EXPECT_EQ(RunRanges(), Ranges({{0, 3}}));
    // Letters appended on the physical page after the runs join the next run the logical page appends.
    ASSERT_EQ(L_PPGAddLetters(ppg, abc.data(), 2), L_OK);
    ASSERT_EQ(L_LPGOpenLLogicalPage(lpg), L_OK);
    ASSERT_EQ(L_LPGInitTextRunIterator(lpg), L_OK);
    // The page has five letters here, and the walk ends at 3 with the last run.
    EXPECT_EQ(Pieces(), Ranges({{0, 3}})) << "no walk reaches letters without a run";
    ASSERT_EQ(L_LPGAddLetters(lpg, abc.data(), 1), L_OK);
    // The new run starts at 3, where the last one ended, and ends at 6: two letters from the
    // physical page and the one appended now.
    EXPECT_EQ(RunRanges(), Ranges({{0, 3}, {3, 6}}));
}

// All the refused calls of the first table work on one page that is never made anew. A call that
// changed something before refusing would show in its own checks and in those of the cases after
// it.
TEST_F(LetterEdit, RefusedEditsChangeNeitherLettersNorRuns) {
    NewPage(u"abcdef");
    ASSERT_EQ(L_LPGOpenLLogicalPage(lpg), L_OK);
    // Splits the page into {0, 2}, {2, 4} and {4, 6}, so a stray change to any run can be seen.
    Mark(2, 4, 1300);
    const std::vector<_LS_LETTER> x = Text(u"x");
    // A null `message` means that only the code is checked for that case.
    struct Case {
        const char* name;
        std::function<RECERR()> call;
        RECERR code;
        const char* message;
    } cases[] = {
        {"append none", [&] { return L_LPGAddLetters(lpg, x.data(), 0); }, L_ERROR_PARAMETER, "Wrong range"},
        {"insert none at the end", [&] { return L_LPGInsertAfterLetters(lpg, 5, x.data(), 0); },
         L_ERROR_PARAMETER, "Wrong range"},
        {"insert after -2", [&] { return L_LPGInsertAfterLetters(lpg, -2, x.data(), 1); }, L_ERROR_PARAMETER,
         "Wrong range"},
        {"insert before -1", [&] { return L_LPGInsertBeforeLetters(lpg, -1, x.data(), 1); },
         L_ERROR_PARAMETER, "Wrong range"},
        {"delete past the end",
         [&] {
             // The range starts inside the page, but its end, 7, is past the six letters. Deleting
             // does not cut a range down to the page; it refuses it.
             return L_LPGDeleteLetters(lpg, _LS_COUNTRANGE{4, 7});
         },
         L_ERROR_PARAMETER, "Wrong range"},
        {"delete reversed",
         [&] {
             // A range whose end lies before its start is refused, although one with equal ends is
             // taken as a delete of nothing.
             return L_LPGDeleteLetters(lpg, _LS_COUNTRANGE{4, 3});
         },
         L_ERROR_PARAMETER, "Wrong range"},
        {"modify past the end", [&] { return L_LPGModifyLetters(lpg, 6, x.data(), 1); }, L_ERROR_PARAMETER,
         "Wrong range"},
        {"make-up bits past the end", [&] { return L_LPGSetMakeUpBits(lpg, 6, 1); }, L_ERROR_PARAMETER,
         "Wrong range"},
        {"null letters", [&] { return L_LPGAddLetters(lpg, nullptr, 2); }, L_ERROR_PARAMETER, nullptr},
        {"null letters inside", [&] { return L_LPGInsertBeforeLetters(lpg, 1, nullptr, 2); },
         L_ERROR_PARAMETER, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An expectation that does not stop the test, so one wrong code still lets the remaining
        // cases run.
        EXPECT_EQ(c.call(), c.code);
        if (c.message) {
            // The message is read right after the refused call, before the page is looked at
            // again.
            EXPECT_EQ(LastMessage(), c.message);
        }
        EXPECT_EQ(PageText(), u"abcdef");
        EXPECT_EQ(RunRanges(), Ranges({{0, 2}, {2, 4}, {4, 6}}));
    }
    // Every edit of a read-only page is refused.
    Reopen(1);
    // Every call here has arguments that a writable page of six letters would take, such as one
    // letter at position 0. The read-only file is then the only reason left to refuse.
    const std::pair<const char*, std::function<RECERR()>> edits[] = {
        {"add", [&] { return L_LPGAddLetters(lpg, x.data(), 1); }},
        {"insert after", [&] { return L_LPGInsertAfterLetters(lpg, 0, x.data(), 1); }},
        {"insert before", [&] { return L_LPGInsertBeforeLetters(lpg, 0, x.data(), 1); }},
        {"delete",
         [&] {
             return L_LPGDeleteLetters(lpg, _LS_COUNTRANGE{0, 1});
         }},
        {"modify", [&] { return L_LPGModifyLetters(lpg, 0, x.data(), 1); }},
        {"make-up bits", [&] { return L_LPGSetMakeUpBits(lpg, 0, 1); }},
    };
    for (auto& [name, edit] : edits) EXPECT_EQ(edit(), L_ERROR_READONLY) << name;
    EXPECT_EQ(PageText(), u"abcdef");
    // This page was read back from its file, so the three runs also show that the split at 2 and 4
    // was written.
    EXPECT_EQ(RunRanges(), Ranges({{0, 2}, {2, 4}, {4, 6}}));
}

// Neither call adds or removes letters, so the runs keep their bounds even where the overwritten
// letters lie in two runs.
TEST_F(LetterEdit, MakeUpBitsAndOverwritesLeaveTheRunsAlone) {
    NewPage(u"abcdef");
    Mark(1, 3, 1300);
    ASSERT_EQ(L_LPGSetMakeUpBits(lpg, 4, 0x40), L_OK);
    uint32_t bits = 0;
    // The bits are set through the logical page and read through the physical one, which shows
    // that the value reached the letter itself.
    ASSERT_EQ(L_PPGGetMakeUpBits(ppg, 4, &bits), L_OK);
    EXPECT_EQ(bits, 0x40u);
    const std::vector<_LS_LETTER> zz = Text(u"zz");
    // Letters 2 and 3 are replaced. Letter 2 ends the run {1, 3} and letter 3 begins {3, 6}, and
    // the border between them stays at 3.
    ASSERT_EQ(L_LPGModifyLetters(lpg, 2, zz.data(), 2), L_OK);
    EXPECT_EQ(PageText(), u"abzzef");
    EXPECT_EQ(RunRanges(), Ranges({{0, 1}, {1, 3}, {3, 6}}));
}

// A delete on the physical page shortens and moves the ranges but leaves the run list alone, so a
// run can end up empty. The test takes that state through a walk, a format and a read-only file.
TEST_F(LetterEdit, RunsEmptiedOnThePhysicalPageAloneGoWhenAWalkOrAFormatMeetsThem) {
    NewPage(u"abcdefgh");
    ASSERT_EQ(L_LPGOpenLLogicalPage(lpg), L_OK);
    Mark(2, 4, 1300);
    Mark(6, 8, 1400);
    ASSERT_EQ(L_PPGDeleteLetters(ppg, _LS_COUNTRANGE{2, 4}), L_OK);
    // The two letters of the second run are gone, but the run is still listed as {2, 2}. The runs
    // behind it have moved down by two.
    ASSERT_EQ(RunRanges(), Ranges({{0, 2}, {2, 2}, {2, 4}, {4, 6}}));
    // A walk removes the empty run it meets and gives no piece for it.
    ASSERT_EQ(L_LPGInitTextRunIterator(lpg), L_OK);
    EXPECT_EQ(Pieces(), Ranges({{0, 2}, {2, 4}, {4, 6}}));
    EXPECT_EQ(RunRanges(), Ranges({{0, 2}, {2, 4}, {4, 6}}));
    // The walk took away the range of the empty run as well as the run.
    EXPECT_EQ(RangeList().GetCount(), 3u);
    // A format that ends right before an empty run removes it and merges what follows when equal.
    NewPage(u"abcd", "merge.qzt");
    ASSERT_EQ(L_LPGOpenLLogicalPage(lpg), L_OK);
    // Each append makes a run of its own even when the run before it has the same format. The page
    // now has {0, 4}, {4, 6} and {6, 8}, all with the default format.
    ASSERT_EQ(L_LPGAddLetters(lpg, Text(u"ef").data(), 2), L_OK);
    ASSERT_EQ(L_LPGAddLetters(lpg, Text(u"gh").data(), 2), L_OK);
    // Empties the middle run, which leaves two equal runs with an empty one between them.
    ASSERT_EQ(L_PPGDeleteLetters(ppg, _LS_COUNTRANGE{4, 6}), L_OK);
    ASSERT_EQ(RunRanges(), Ranges({{0, 4}, {4, 4}, {4, 6}}));
    // Clearing a size bit that is not set alters no format, yet the call still tidies the runs at
    // the end of its range. {4, 4} goes, and {0, 4} joins {4, 6} to give {0, 6}.
    ASSERT_EQ(L_LPGClearCharFormatSetBits(lpg, _LS_COUNTRANGE{0, 4}, 0x1), L_OK);
    EXPECT_EQ(RunRanges(), Ranges({{0, 6}}));

    // In a read-only file the empty run stays and gives an empty piece.
    NewPage(u"abcdef", "ro.qzt");
    Mark(2, 4, 1300);
    ASSERT_EQ(L_PPGDeleteLetters(ppg, _LS_COUNTRANGE{2, 4}), L_OK);
    Reopen(1);
    ASSERT_EQ(L_LPGOpenLLogicalPage(lpg), L_OK);
    ASSERT_EQ(L_LPGInitTextRunIterator(lpg), L_OK);
    EXPECT_EQ(Pieces(), Ranges({{0, 2}, {2, 2}, {2, 4}}));
    // The walk cannot write to this file, so the run list still has all three runs after it.
    EXPECT_EQ(RunList().size(), 3u);
}

// ---- the model ---------------------------------------------------------------------------------------

// What each letter should carry.
struct LetterFormat {
    // A LetterFormat made with no arguments is what the model gives to each appended letter, so
    // these defaults must be what the page gives a run it appends.
    _LS_CHARATTR format = vantu::DefaultCharFormat();
    // A local id, as RunView reports it, with 0 for no font. `style` follows the same rule.
    uint32_t font = 0;
    uint32_t style = 0;
};

// The plain copy the page is compared with. `text` and `formats` always have the same length, and
// the same index means the same letter. Insert and Erase change both for that reason.
class Model {
public:
    std::u16string text;
    std::vector<LetterFormat> formats;

    int32_t Count() const { return static_cast<int32_t>(text.size()); }
    // Applies `change` to the letters of the range that the page has; false when it is refused.
    template <class F> void Format(_LS_COUNTRANGE r, F&& change) {
        // The range is cut to the page first. With five letters {3, 7} reaches letters 3 and 4,
        // and a reversed range such as {4, 2} reaches none.
        for (int32_t i = std::max(r.first, 0); i < std::min(r.last, Count()); ++i)
            change(formats[static_cast<size_t>(i)]);
    }
    // `at` must lie between 0 and Count(). `format` may refer to an element of `formats` itself,
    // as the callers below do; vector's insert of n copies allows that.
    void Insert(int32_t at, const std::u16string& letters, const LetterFormat& format) {
        text.insert(static_cast<size_t>(at), letters);
        formats.insert(formats.begin() + at, letters.size(), format);
    }
    // The range must already be in order and inside the page. Nothing is cut here, so the test
    // erases only when it expects the page to accept the delete.
    void Erase(_LS_COUNTRANGE r) {
        text.erase(static_cast<size_t>(r.first), static_cast<size_t>(r.last - r.first));
        formats.erase(formats.begin() + r.first, formats.begin() + r.last);
    }
};

// Each step makes one random call on the page, works out the result it should give, makes the same
// change in the model when the call should succeed, and then compares the whole page with the
// model.
TEST_F(LetterEdit, RunsStayAConsistentCoverOfTheLettersThroughAnySequenceOfFormatsAndEdits) {
    // The fixed seed makes a failing step come back on the next run with the same standard
    // library. The distribution's results are not fixed by the standard, so another library may
    // give other steps.
    std::mt19937 rng(20260101);
    // Both ends are included: pick(0, 9) has ten outcomes.
    auto pick = [&](int32_t lo, int32_t hi) { return std::uniform_int_distribution<int32_t>(lo, hi)(rng); };
    Model model;
    for (int i = 0; i < 8; ++i) model.text += u"The quick brown fox jumps over the lazy dog. ";
    // Makes one default format for each of the 360 letters, to match a page that has not been
    // formatted yet.
    model.formats.resize(model.text.size());
    NewPage(model.text);
    ASSERT_EQ(L_LPGOpenLLogicalPage(lpg), L_OK);

    // The ends run from 0 to two past the last letter, so ranges that reach over the end of the
    // page come up too. Formats must accept those and deletes must refuse them.
    auto randomRange = [&] {
        const int32_t c = model.Count();
        int32_t a = pick(0, c + 2), b = pick(0, c + 2);
        // Nine out of ten reversed ranges are put in order. The tenth stays reversed, which a
        // format takes as no letters and a delete refuses.
        if (a > b && pick(0, 9) != 0) std::swap(a, b);
        return _LS_COUNTRANGE{a, b};
    };
    auto randomLetters = [&] {
        std::u16string s;
        for (int n = pick(1, 4); n > 0; --n) s += static_cast<char16_t>(u'A' + pick(0, 25));
        return s;
    };

    // Compares the page letter by letter, not run by run. Two neighbouring runs with equal formats
    // pass, since the model does not say where runs must be split.
    auto check = [&](int step) {
        SCOPED_TRACE(testing::Message() << "step " << step);
        ASSERT_EQ(PageText(), model.text);
        const std::vector<RunView> runs = RunList();
        int32_t at = 0;
        for (const RunView& v : runs) {
            // Together with the check for empty runs and the final one on `at`, this shows that
            // the runs cover each letter exactly once, with no gap and no overlap.
            ASSERT_EQ(v.range.first, at) << "each run begins where the one before it ends";
            ASSERT_LT(v.range.first, v.range.last) << "no empty run is left";
            for (int32_t i = v.range.first; i < v.range.last; ++i) {
                const LetterFormat& want = model.formats[static_cast<size_t>(i)];
                ASSERT_TRUE(SameFormat(v.format, want.format)) << "letter " << i;
                ASSERT_EQ(v.font, want.font) << "letter " << i;
                ASSERT_EQ(v.style, want.style) << "letter " << i;
            }
            at = v.range.last;
        }
        ASSERT_EQ(at, model.Count()) << "the runs cover every letter";
        ASSERT_EQ(RangeList().GetCount(), runs.size()) << "every range belongs to a run";
        ASSERT_EQ(Runs().GetRunCount(), runs.size());
    };

    for (int step = 0; step < 3000; ++step) {
        // Kinds 0 to 9 change formats. Kinds 10 to 19 edit letters, each edit taking two of them
        // through `kind % 5`, so formats and edits come up about equally often.
        const int kind = pick(0, 19);
        const _LS_COUNTRANGE r = randomRange();
        RECERR rc = L_OK;
        RECERR expected = L_OK;
        if (kind <= 9) {
            // A format change.
            // A size or scale below 1 is refused whatever the range holds.
            switch (kind) {
            case 0: {
                // Gives -300 to 300 in steps of 100. Once 300 is taken off, the result is at most
                // 0 and must be refused, as with 3 * 100 - 300 = 0.
                const int32_t size = pick(0, 3) * 100 + (pick(0, 4) == 0 ? -300 : 0);
                rc = L_LPGSetFontSize(lpg, r, size);
                if (size < 1)
                    expected = L_ERROR_PARAMETER;
                else
                    model.Format(r, [&](LetterFormat& f) {
                        f.format.size = size;
                        f.format.set |= 0x1;
                    });
                break;
            }
            case 1: {
                const uint32_t style = static_cast<uint32_t>(pick(0, 3)),
                               replace = static_cast<uint32_t>(pick(0, 1));
                rc = L_LPGSetFontStyle(lpg, r, style, replace);
                model.Format(r, [&](LetterFormat& f) {
                    // Without `replace` the new style bits join those already there, but only when
                    // bit 0x2 says the style is set. A style 1 whose bit was cleared counts as 0,
                    // so adding 2 gives 2 and not 3.
                    const uint32_t present = (f.format.set & 0x2) ? static_cast<uint32_t>(f.format.style) : 0;
                    f.format.style = static_cast<_LE_FONTSTYLE>(replace ? style : (present | style));
                    f.format.set |= 0x2;
                });
                break;
            }
            case 2: {
                const uint32_t bits = static_cast<uint32_t>(pick(0, 0xFFF));
                rc = L_LPGClearCharFormatSetBits(lpg, r, bits);
                // Only the bits go. The values stay in the model's fields, so any case that builds
                // on an old value has to look at its bit first.
                model.Format(r, [&](LetterFormat& f) { f.format.set &= ~bits; });
                break;
            }
            case 3: {
                // Starts from zeros, so the fields not filled below, such as `strike` and `lang`,
                // are written as 0 when their bits are set.
                _LS_CHARATTR g{};
                g.set = static_cast<uint32_t>(pick(0, 0xFFF));
                g.size = pick(0, 2) * 500;
                g.style = static_cast<_LE_FONTSTYLE>(pick(0, 3));
                g.under = static_cast<_LE_UNDERLINE>(pick(0, 2));
                g.fColor = static_cast<uint32_t>(pick(0, 2));
                g.spacing = pick(-2, 2);
                g.scale = pick(0, 2) * 500;
                g.variant = static_cast<uint32_t>(pick(0, 1));
                rc = L_LPGSetCharFormat(lpg, r, g);
                // A size or scale below 1 counts only when its bit is set, and then the whole call
                // is refused. With set 0x3 and size 0, the style is not changed either.
                if (((g.set & 0x1) && g.size < 1) || ((g.set & 0x200) && g.scale < 1)) {
                    expected = L_ERROR_PARAMETER;
                } else {
                    model.Format(r, [&](LetterFormat& f) {
                        const uint32_t m = g.set;
                        // The bits of `g` are added to those a letter has. A field whose bit is
                        // not in `g` keeps both its value and its bit.
                        f.format.set |= m;
                        if (m & 0x1) f.format.size = g.size;
                        if (m & 0x2) f.format.style = g.style;
                        if (m & 0x4) f.format.under = g.under;
                        if (m & 0x8) f.format.strike = g.strike;
                        if (m & 0x10) f.format.subSuper = g.subSuper;
                        if (m & 0x20) f.format.fColor = g.fColor;
                        if (m & 0x40) f.format.bColor = g.bColor;
                        if (m & 0x80) f.format.lang = g.lang;
                        if (m & 0x100) f.format.spacing = g.spacing;
                        if (m & 0x200) f.format.scale = g.scale;
                        if (m & 0x400) f.format.direction = g.direction;
                        if (m & 0x800) f.format.variant = g.variant;
                    });
                }
                break;
            }
            case 4: {
                const uint32_t font = static_cast<uint32_t>(pick(0, 3));
                // The test makes no font objects. Ids 1 to 3 are passed as they are, and the call
                // is expected to store them without asking for a font. An id of 0 takes the font
                // away.
                rc = L_LPGSetLFontId(lpg, r, font ? Table()->MakeObjId(font) : 0);
                model.Format(r, [&](LetterFormat& f) { f.font = font; });
                break;
            }
            case 5: {
                const uint32_t style = static_cast<uint32_t>(pick(0, 3));
                rc = L_LPGSetLCharStyle(lpg, r, style ? Table()->MakeObjId(style) : 0);
                model.Format(r, [&](LetterFormat& f) { f.style = style; });
                break;
            }
            case 6: {
                const uint32_t v = static_cast<uint32_t>(pick(0, 2));
                rc = L_LPGSetUnderline(lpg, r, v);
                model.Format(r, [&](LetterFormat& f) {
                    f.format.under = static_cast<_LE_UNDERLINE>(v);
                    f.format.set |= 0x4;
                });
                break;
            }
            case 7: {
                // The values are -400, 0, 400 and 800, and the first two must be refused.
                const int32_t v = pick(-1, 2) * 400;
                rc = L_LPGSetFontScale(lpg, r, v);
                if (v < 1)
                    expected = L_ERROR_PARAMETER;
                else
                    model.Format(r, [&](LetterFormat& f) {
                        f.format.scale = v;
                        f.format.set |= 0x200;
                    });
                break;
            }
            case 8: {
                const uint32_t v = static_cast<uint32_t>(pick(0, 2));
                rc = L_LPGSetTextDirection(lpg, r, v);
                model.Format(r, [&](LetterFormat& f) {
                    f.format.direction = static_cast<_LE_TEXTDIRECTION>(v);
                    f.format.set |= 0x400;
                });
                break;
            }
            default: {
                const uint32_t v = static_cast<uint32_t>(pick(0, 1));
                rc = L_LPGSetForegroundColor(lpg, r, v);
                model.Format(r, [&](LetterFormat& f) {
                    f.format.fColor = v;
                    f.format.set |= 0x20;
                });
                break;
            }
            }
        } else {
            // A letter edit.
            const int32_t c = model.Count();
            const std::u16string letters = randomLetters();
            const std::vector<_LS_LETTER> records = Text(letters);
            const int32_t n = static_cast<int32_t>(records.size());
            // Reaches from -2, which both inserts refuse, to one past the letter count, which they
            // treat as an append.
            const int32_t p = pick(-2, c + 1);
            switch (kind % 5) {
            case 0:
                // With six letters, position 4 puts the new ones at 5 with the format of letter 4,
                // and 5 or more appends them with the default format. Position -1 puts them at 0
                // with the format of letter 0. On an empty page -1 already meets the append test,
                // so no format is read from an empty list.
                rc = L_LPGInsertAfterLetters(lpg, p, records.data(), n);
                if (p < -1)
                    expected = L_ERROR_PARAMETER;
                else if (p >= c - 1)
                    model.Insert(c, letters, LetterFormat{});
                else
                    model.Insert(p + 1, letters, model.formats[static_cast<size_t>(std::max(p, 0))]);
                break;
            case 1:
                rc = L_LPGInsertBeforeLetters(lpg, p, records.data(), n);
                if (p < 0)
                    expected = L_ERROR_PARAMETER;
                else if (p >= c)
                    model.Insert(c, letters, LetterFormat{});
                else
                    model.Insert(p, letters, model.formats[static_cast<size_t>(p)]);
                break;
            case 2:
                rc = L_LPGAddLetters(lpg, records.data(), n);
                // An appended letter gets the default format even when the letter before it
                // carries another one.
                model.Insert(c, letters, LetterFormat{});
                break;
            case 3: {
                // Mostly a few letters, now and then a long stretch.
                _LS_COUNTRANGE d = r;
                // Keeps most deletes to six letters or fewer, so the text does not shrink away. A
                // start past the last letter still gives a range to refuse, because the end is cut
                // to `c`.
                if (pick(0, 19) != 0) d.last = std::min(d.first + pick(0, 6), c);
                rc = L_LPGDeleteLetters(lpg, d);
                // A range starting at the letter count is refused even when it is empty, while an
                // empty one further in is accepted.
                if (d.first < 0 || d.first > d.last || d.last > c || d.first >= c)
                    expected = L_ERROR_PARAMETER;
                else
                    model.Erase(d);
                break;
            }
            default: {
                // Cuts the write to the letters left after `p`. With 360 letters, position 358 and
                // four records, only two are written. At or past the end nothing is left, and the
                // call must refuse.
                const int32_t m = std::min(n, std::max(c - std::max(p, 0), 0));
                rc = L_LPGModifyLetters(lpg, p, records.data(), m);
                if (p < 0 || p >= c || p + m > c) {
                    expected = L_ERROR_PARAMETER;
                } else {
                    // Only the text changes. The formats stay, because overwritten letters keep
                    // the runs of the ones they replace.
                    for (int32_t i = 0; i < m; ++i)
                        model.text[static_cast<size_t>(p + i)] = letters[static_cast<size_t>(i)];
                }
                break;
            }
            }
        }
        ASSERT_EQ(rc, expected) << "step " << step << " kind " << kind << " range " << r << ": "
                                << LastMessage();
        check(step);
        // The assertions in `check` return from the lambda alone, so the test has to stop itself
        // here. Otherwise every later step would fail as well.
        if (HasFatalFailure()) return;
        // Now and then the walk of the exported functions must see the same formats.
        if (step % 250 == 0) {
            ASSERT_EQ(L_LPGInitTextRunIterator(lpg), L_OK);
            int32_t at = 0;
            // Only the bounds of the pieces are compared: they must join up from 0 to the letter
            // count.
            for (_LS_COUNTRANGE piece : Pieces()) {
                ASSERT_EQ(piece.first, at);
                at = piece.last;
            }
            ASSERT_EQ(at, model.Count());
        }
    }
    // The negative step numbers tell the two checks after the loop apart in a failure: -1 before
    // the page is read back and -2 after it.
    check(-1);
    // And so does the page read back from its file.
    Reopen();
    ASSERT_EQ(L_LPGOpenLLogicalPage(lpg), L_OK);
    check(-2);
}

} // namespace
