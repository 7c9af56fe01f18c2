// Formatting letter ranges of a page through the exported functions: every setter on its field and
// bit, the splits at the range's edges and the merges of equal neighbours, the refused values,
// bounds and files.
#include <functional>

#include "LogPageTest.h"

namespace {

using namespace lptest;

// Each test starts on a page of the ten letters a to j, which the fixture has already opened, so
// the runs cover [0, 10). A test that calls NewPage again works on the new page from then on; the
// open done here belongs to the first one.
class Formatting : public LogPageTest {
protected:
    void SetUp() override {
        LogPageTest::SetUp();
        NewPage(u"abcdefghij");
        ASSERT_EQ(L_LPGOpenLLogicalPage(lpg), L_OK);
    }
};

// Each setter, the value it sets, and where the run keeps it.
struct Setter {
    const char* name;
    // The exact value of format.set on a run that has had this one setter applied. The last two
    // entries have 0 because font and style id are kept beside the format and have no bit in it.
    uint32_t bit;
    std::function<RECERR(_LS_OBJID, _LS_COUNTRANGE)> set;
    std::function<int64_t(const RunView&)> read;
    int64_t value;
};

// The values must differ from those of an untouched run, otherwise setting one on part of a page
// would not cut out a run of its own. The two id entries pass a full id with slot 3 and page 1,
// while the run gives back 41 or 42: it keeps just the local part.
std::vector<Setter> Setters() {
    return {
        {"size", 0x1, [](auto p, auto r) { return L_LPGSetFontSize(p, r, 1250); },
         [](const RunView& v) { return v.format.size; }, 1250},
        {"style", 0x2, [](auto p, auto r) { return L_LPGSetFontStyle(p, r, L_FS_ITALIC, 1); },
         [](const RunView& v) { return v.format.style; }, L_FS_ITALIC},
        {"underline", 0x4, [](auto p, auto r) { return L_LPGSetUnderline(p, r, 3); },
         [](const RunView& v) { return v.format.under; }, 3},
        {"strikethrough", 0x8, [](auto p, auto r) { return L_LPGSetStrikethrough(p, r, 1); },
         [](const RunView& v) { return v.format.strike; }, 1},
        {"subSuper", 0x10, [](auto p, auto r) { return L_LPGSetSubSuperScript(p, r, 2); },
         [](const RunView& v) { return v.format.subSuper; }, 2},
        {"foreground", 0x20, [](auto p, auto r) { return L_LPGSetForegroundColor(p, r, 0xFF0000); },
         [](const RunView& v) { return v.format.fColor; }, 0xFF0000},
        {"background", 0x40, [](auto p, auto r) { return L_LPGSetBackgroundColor(p, r, 0x00FF00); },
         [](const RunView& v) { return v.format.bColor; }, 0x00FF00},
        {"language", 0x80, [](auto p, auto r) { return L_LPGSetLanguage(p, r, 12); },
         [](const RunView& v) { return v.format.lang; }, 12},
        {"spacing", 0x100, [](auto p, auto r) { return L_LPGSetCharSpacing(p, r, -15); },
         [](const RunView& v) { return v.format.spacing; }, -15},
        {"scale", 0x200, [](auto p, auto r) { return L_LPGSetFontScale(p, r, 900); },
         [](const RunView& v) { return v.format.scale; }, 900},
        {"direction", 0x400, [](auto p, auto r) { return L_LPGSetTextDirection(p, r, 3); },
         [](const RunView& v) { return v.format.direction; }, 3},
        {"variant", 0x800, [](auto p, auto r) { return L_LPGSetFontVariant(p, r, 5); },
         [](const RunView& v) { return v.format.variant; }, 5},
        {"font", 0, [](auto p, auto r) { return L_LPGSetLFontId(p, r, VantuMakeId(3, 1, 41)); },
         [](const RunView& v) { return v.font; }, 41},
        {"style id", 0, [](auto p, auto r) { return L_LPGSetLCharStyle(p, r, VantuMakeId(3, 1, 42)); },
         [](const RunView& v) { return v.style; }, 42},
    };
}

TEST_F(Formatting, EverySetterChangesItsFieldOnTheRangeAndMergesWhatBecameEqual) {
    for (const Setter& s : Setters()) {
        SCOPED_TRACE(s.name);
        // A fresh page in a file of its own for each setter, so that no bit left by the setter
        // before can turn up in the exact comparison of format.set below.
        NewPage(u"abcdefghij", std::string(s.name) + ".qzt");
        ASSERT_EQ(L_LPGOpenLLogicalPage(lpg), L_OK);
        ASSERT_EQ(s.set(lpg, _LS_COUNTRANGE{2, 5}), L_OK);
        std::vector<RunView> runs = RunList();
        ASSERT_EQ(runs.size(), 3u);
        EXPECT_EQ(runs[1].range, (_LS_COUNTRANGE{2, 5}));
        EXPECT_EQ(s.read(runs[1]), s.value);
        EXPECT_EQ(runs[1].format.set, s.bit);
        for (int i : {0, 2}) {
            EXPECT_TRUE(SameFormat(runs[i].format, vantu::DefaultCharFormat())) << i;
            EXPECT_EQ(runs[i].font + runs[i].style, 0u) << i;
        }
        // The same value on both sides leaves one run.
        ASSERT_EQ(s.set(lpg, _LS_COUNTRANGE{0, 2}), L_OK);
        // Before this call the letters [0, 5) share the value and the cut at 5 is still there. Now
        // the last run becomes equal too, so a single run must be left, for the font and style id
        // entries as well as for the formats.
        ASSERT_EQ(s.set(lpg, _LS_COUNTRANGE{5, 10}), L_OK);
        runs = RunList();
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0].range, (_LS_COUNTRANGE{0, 10}));
        EXPECT_EQ(s.read(runs[0]), s.value);
    }
}

TEST_F(Formatting, ASizeOnPartOfARunSplitsItAndTheSameSizeAroundItJoinsThemAgain) {
    ASSERT_EQ(L_LPGSetFontSize(lpg, _LS_COUNTRANGE{2, 5}, 1200), L_OK);
    std::vector<RunView> runs = RunList();
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].range, (_LS_COUNTRANGE{0, 2}));
    EXPECT_EQ(runs[1].range, (_LS_COUNTRANGE{2, 5}));
    EXPECT_EQ(runs[2].range, (_LS_COUNTRANGE{5, 10}));
    EXPECT_EQ(runs[1].format.size, 1200);
    EXPECT_EQ(runs[1].format.set, 0x1u);
    ASSERT_EQ(L_LPGSetFontSize(lpg, _LS_COUNTRANGE{0, 2}, 1200), L_OK);
    ASSERT_EQ(L_LPGSetFontSize(lpg, _LS_COUNTRANGE{5, 10}, 1200), L_OK);
    EXPECT_EQ(RunRanges(), Ranges({{0, 10}}));
    EXPECT_EQ(RangeList().GetCount(), 1u) << "merged runs give their ranges back";

    // A range that reaches past the letters formats the letters there are.
    ASSERT_EQ(L_LPGSetUnderline(lpg, _LS_COUNTRANGE{7, 500}, 1), L_OK);
    EXPECT_EQ(RunRanges(), Ranges({{0, 7}, {7, 10}}));
    // An empty range inside a run splits it, and nothing else happens.
    ASSERT_EQ(L_LPGSetFontSize(lpg, _LS_COUNTRANGE{3, 3}, 1500), L_OK);
    // The cut at 3 stays although both sides have equal formats: with no letters to format, the
    // call leaves [0, 3), [3, 7) and [7, 10). The call with no bits below starts from this state.
    runs = RunList();
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].range, (_LS_COUNTRANGE{0, 3}));
    EXPECT_EQ(runs[1].range, (_LS_COUNTRANGE{3, 7}));
    EXPECT_TRUE(SameFormat(runs[0].format, runs[1].format));
    // A format without bits changes nothing, and the runs split for it come back together.
    _LS_CHARATTR none = vantu::DefaultCharFormat();
    none.size = 1;
    ASSERT_EQ(L_LPGSetCharFormat(lpg, _LS_COUNTRANGE{1, 8}, none), L_OK);
    // The range adds cuts at 1 and 8 to those at 3 and 7. Afterwards just the cut at 7 is left,
    // where the underline begins, so the merge has also removed the cut at 3 that the empty range
    // had left.
    EXPECT_EQ(RunRanges(), Ranges({{0, 7}, {7, 10}}));
    EXPECT_EQ(RunList()[0].format.size, 1200);
}

TEST_F(Formatting, AStyleIsReplacedOrAddedTo) {
    // With style 2 on the letters and 1 passed in, adding gives 2 | 1 = 3 and replacing gives 1.
    // In the third case the bit has been cleared first, so the 2 left in the field must not take
    // part and adding gives 1, not 3.
    struct Case {
        const char* name;
        bool setFirst;
        uint32_t replace;
        uint32_t expected;
    } cases[] = {
        {"added to a set style", true, 0, 3},
        {"replacing a set style", true, 1, 1},
        {"added to a style that is not set", false, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewPage(u"abcdef", std::string(c.name) + ".qzt");
        ASSERT_EQ(L_LPGOpenLLogicalPage(lpg), L_OK);
        ASSERT_EQ(L_LPGSetFontStyle(lpg, _LS_COUNTRANGE{0, 6}, 2, 1), L_OK);
        // A stale value: the style stays 2 but no longer counts.
        if (!c.setFirst) {
            ASSERT_EQ(L_LPGClearCharFormatSetBits(lpg, _LS_COUNTRANGE{0, 6}, 0x2), L_OK);
        }
        ASSERT_EQ(L_LPGSetFontStyle(lpg, _LS_COUNTRANGE{0, 6}, 1, c.replace), L_OK);
        std::vector<RunView> runs = RunList();
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0].format.style, c.expected);
        EXPECT_EQ(runs[0].format.set, 0x2u);
    }
}

TEST_F(Formatting, RunsMergeOnlyWhenTheirWholeFormatsAreEqual) {
    // Clearing a bit merges with the neighbours only when the values agree as well.
    struct Case {
        // Clearing the bit leaves the size in place. A size of 1000 equals what the untouched
        // neighbours hold, so the three runs become one; 1200 still differs and keeps them apart,
        // even though no run has the bit set any more.
        int32_t size;
        size_t runsAfter;
    } cases[] = {{1000, 1}, {1200, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        NewPage(u"abcdefghij", "clear" + std::to_string(c.size) + ".qzt");
        ASSERT_EQ(L_LPGOpenLLogicalPage(lpg), L_OK);
        ASSERT_EQ(L_LPGSetFontSize(lpg, _LS_COUNTRANGE{3, 6}, c.size), L_OK);
        // Three runs also for size 1000: the value matches the neighbours, but the bit is set on
        // the middle run alone, and that difference is enough to keep it separate.
        ASSERT_EQ(RunList().size(), 3u);
        ASSERT_EQ(L_LPGClearCharFormatSetBits(lpg, _LS_COUNTRANGE{3, 6}, 0x1), L_OK);
        std::vector<RunView> runs = RunList();
        EXPECT_EQ(runs.size(), c.runsAfter);
        for (const RunView& v : runs) EXPECT_EQ(v.format.set, 0u);
    }
    // The direction and the variant count too.
    for (auto [name, set] :
         {std::pair<const char*, std::function<RECERR(_LS_COUNTRANGE, uint32_t)>>{
              "direction", [&](auto r, uint32_t v) { return L_LPGSetTextDirection(lpg, r, v); }},
          {"variant", [&](auto r, uint32_t v) { return L_LPGSetFontVariant(lpg, r, v); }}}) {
        SCOPED_TRACE(name);
        NewPage(u"abcdefghij", std::string(name) + ".qzt");
        ASSERT_EQ(L_LPGOpenLLogicalPage(lpg), L_OK);
        ASSERT_EQ(set(_LS_COUNTRANGE{0, 5}, 1), L_OK);
        // The two halves differ in nothing but this value, so a comparison of runs that left out
        // the direction or the variant would join them here.
        ASSERT_EQ(set(_LS_COUNTRANGE{5, 10}, 2), L_OK);
        EXPECT_EQ(RunRanges(), Ranges({{0, 5}, {5, 10}}));
        ASSERT_EQ(set(_LS_COUNTRANGE{5, 10}, 1), L_OK);
        EXPECT_EQ(RunRanges(), Ranges({{0, 10}}));
    }
    // A null style or font clears it.
    NewPage(u"abcdef", "ids.qzt");
    ASSERT_EQ(L_LPGOpenLLogicalPage(lpg), L_OK);
    ASSERT_EQ(L_LPGSetLCharStyle(lpg, _LS_COUNTRANGE{0, 6}, Table()->MakeObjId(9)), L_OK);
    ASSERT_EQ(L_LPGSetLFontId(lpg, _LS_COUNTRANGE{0, 6}, Table()->MakeObjId(10)), L_OK);
    ASSERT_EQ(L_LPGSetLCharStyle(lpg, _LS_COUNTRANGE{2, 4}, 0), L_OK);
    std::vector<RunView> runs = RunList();
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[1].style, 0u);
    EXPECT_EQ(runs[1].font, 10u);
    EXPECT_EQ(runs[0].style, 9u);
}

TEST_F(Formatting, ASizeOrScaleBelowOneIsRefusedWhateverTheRangeHolds) {
    _LS_CHARATTR small = vantu::DefaultCharFormat();
    small.set = 0x1;
    small.size = 0;
    _LS_CHARATTR flat = vantu::DefaultCharFormat();
    // A valid underline travels with the bad scale. The refusal must cover the call as a whole, so
    // the underline may not reach the run either.
    flat.set = 0x200 | 0x4;
    flat.scale = -3;
    flat.under = static_cast<_LE_UNDERLINE>(1);
    struct Case {
        const char* name;
        std::function<RECERR(_LS_COUNTRANGE)> call;
        const char* message;
    } cases[] = {
        {"size 0", [&](auto r) { return L_LPGSetFontSize(lpg, r, 0); }, "negative font size after"},
        {"size -1", [&](auto r) { return L_LPGSetFontSize(lpg, r, -1); }, "negative font size after"},
        {"scale 0", [&](auto r) { return L_LPGSetFontScale(lpg, r, 0); }, "negative font scale"},
        {"format with size 0", [&](auto r) { return L_LPGSetCharFormat(lpg, r, small); },
         "negative font size after"},
        {"format with scale -3", [&](auto r) { return L_LPGSetCharFormat(lpg, r, flat); },
         "negative font scale"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewPage(u"abcdefghij", std::string(c.name) + ".qzt");
        ASSERT_EQ(L_LPGOpenLLogicalPage(lpg), L_OK);
        // The value is refused before any run is cut, also where the range holds no letter: the
        // run stays whole, its format untouched.
        for (_LS_COUNTRANGE range :
             {_LS_COUNTRANGE{2, 5}, _LS_COUNTRANGE{4, 4}, _LS_COUNTRANGE{10, 20}, _LS_COUNTRANGE{30, 40}}) {
            // The four ranges lie inside the run, are empty, begin at the end of the ten letters
            // and begin beyond it. All get the same refusal, so the check of the value cannot
            // depend on a run being found for the range.
            EXPECT_EQ(c.call(range), L_ERROR_PARAMETER) << range;
            EXPECT_EQ(LastMessage(), c.message);
            EXPECT_EQ(RunRanges(), Ranges({{0, 10}})) << range;
            EXPECT_TRUE(SameFormat(RunList().front().format, vantu::DefaultCharFormat()));
        }
    }
    // A page without letters.
    NewPage(u"", "empty.qzt");
    EXPECT_EQ(L_LPGSetFontSize(lpg, _LS_COUNTRANGE{0, 5}, 0), L_ERROR_PARAMETER);
    EXPECT_EQ(L_LPGSetFontScale(lpg, _LS_COUNTRANGE{0, 0}, -1), L_ERROR_PARAMETER);
    EXPECT_TRUE(RunList().empty());
}

TEST_F(Formatting, NegativeBoundsAndReadOnlyFilesAreRefusedBeforeAnythingChanges) {
    for (_LS_COUNTRANGE bad : {_LS_COUNTRANGE{-1, 4}, _LS_COUNTRANGE{4, -1}}) {
        EXPECT_EQ(L_LPGSetUnderline(lpg, bad, 1), L_FERROR_INTERNAL) << bad;
        EXPECT_EQ(RunRanges(), Ranges({{0, 10}}));
    }
    // A reversed range splits at both bounds and formats nothing.
    EXPECT_EQ(L_LPGSetUnderline(lpg, _LS_COUNTRANGE{7, 3}, 1), L_OK);
    std::vector<RunView> runs = RunList();
    EXPECT_EQ(runs.size(), 3u);
    for (const RunView& v : runs) EXPECT_EQ(v.format.set, 0u);

    // Gives the three runs left by the reversed range one common format, so they merge into a
    // single run. The checks on the read-only file at the end rely on that one run of size 1100.
    ASSERT_EQ(L_LPGSetFontSize(lpg, _LS_COUNTRANGE{0, 10}, 1100), L_OK);
    Reopen(1);
    for (const Setter& s : Setters()) {
        // Clears the last error, so that the message checked after each setter is the one its own
        // call left and not that of the setter before.
        L_DeleteLastError();
        EXPECT_EQ(s.set(lpg, _LS_COUNTRANGE{2, 5}), L_ERROR_READONLY) << s.name;
        EXPECT_EQ(LastMessage(), "Can't Modify object") << s.name;
    }
    _LS_CHARATTR f = vantu::DefaultCharFormat();
    EXPECT_EQ(L_LPGSetCharFormat(lpg, _LS_COUNTRANGE{2, 5}, f), L_ERROR_READONLY);
    EXPECT_EQ(L_LPGClearCharFormatSetBits(lpg, _LS_COUNTRANGE{2, 5}, 1), L_ERROR_READONLY);
    runs = RunList();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].format.size, 1100);
}

TEST_F(Formatting, FormatsAreKeptWithThePageFile) {
    ASSERT_EQ(L_LPGSetFontSize(lpg, _LS_COUNTRANGE{0, 4}, 1300), L_OK);
    ASSERT_EQ(L_LPGSetLFontId(lpg, _LS_COUNTRANGE{2, 6}, Table()->MakeObjId(33)), L_OK);
    ASSERT_EQ(L_LPGSetLCharStyle(lpg, _LS_COUNTRANGE{5, 10}, Table()->MakeObjId(34)), L_OK);
    const std::vector<RunView> before = RunList();
    // The edge 4 from the size, 2 and 6 from the font and 5 from the style cut the ten letters
    // into [0, 2), [2, 4), [4, 5), [5, 6) and [6, 10).
    ASSERT_EQ(before.size(), 5u);
    Reopen();
    const std::vector<RunView> after = RunList();
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].range, before[i].range) << i;
        EXPECT_TRUE(SameFormat(after[i].format, before[i].format)) << i;
        EXPECT_EQ(after[i].font, before[i].font) << i;
        EXPECT_EQ(after[i].style, before[i].style) << i;
    }
    // The reopened page formats on.
    ASSERT_EQ(L_LPGSetFontSize(lpg, _LS_COUNTRANGE{4, 10}, 1300), L_OK);
    // With size 1300 on all letters, [2, 4) and [4, 5) are equal in size, font and style and
    // merge. The other cuts stay: the font begins at 2, the style begins at 5, and the font ends
    // at 6.
    EXPECT_EQ(RunRanges(), Ranges({{0, 2}, {2, 5}, {5, 6}, {6, 10}}));
}

TEST_F(Formatting, ManyRangesFormattedInAnyOrderLeaveTheRunsThatTheLettersFormatsCallFor) {
    // Ranges in random order find their runs through the runs' search tree; the result must be the
    // runs of a page formatted letter by letter.
    const int32_t n = 20000;
    NewPage(std::u16string(static_cast<size_t>(n), u'a'), "many.qzt");
    ASSERT_EQ(L_LPGOpenLLogicalPage(lpg), L_OK);
    // The model holds one size per letter, where 0 means that no size was set. The sizes drawn
    // below lie between 100 and 106, so 0 cannot be confused with one of them.
    std::vector<int32_t> sizes(static_cast<size_t>(n), 0);
    uint32_t seed = 12345;
    auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        // The fixed seed gives the same ranges each time the test runs. The low eight bits are
        // dropped because in a linear congruential generator with a power of two as modulus the
        // low bits repeat after short periods.
        return static_cast<int32_t>((seed >> 8) % static_cast<uint32_t>(n));
    };
    for (int i = 0; i < 3000; ++i) {
        int32_t a = next(), b = next();
        if (a > b) std::swap(a, b);
        const int32_t size = 100 + next() % 7;
        ASSERT_EQ(L_LPGSetFontSize(lpg, _LS_COUNTRANGE{a, b}, size), L_OK);
        for (int32_t k = a; k < b; ++k) sizes[static_cast<size_t>(k)] = size;
    }
    int32_t at = 0;
    for (const RunView& v : RunList()) {
        // Each run must begin where the one before ended, and the final check against n asks that
        // the last one ends with the page: no gap, no overlap and no letter left out.
        ASSERT_EQ(v.range.first, at);
        for (int32_t k = v.range.first; k < v.range.last; ++k)
            ASSERT_EQ((v.format.set & 1) ? v.format.size : 0, sizes[static_cast<size_t>(k)]) << k;
        // Neighbours with one size would have merged.
        if (at > 0) {
            EXPECT_NE(sizes[static_cast<size_t>(at - 1)], sizes[static_cast<size_t>(at)]) << at;
        }
        at = v.range.last;
    }
    EXPECT_EQ(at, n);
}

} // namespace
