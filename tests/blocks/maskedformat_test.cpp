// The tab array and the masked formats on their own: tab order and cursor, per-field getters and
// setters with their checks, whole-format setters that change nothing when they refuse, and the
// paragraph format's stored form at every layout.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "VantuStorage.h"
#include "blocks/Defaults.h"
#include "blocks/MaskedFormat.h"
#include "codec/LObjData.h"
#include "core/VantuMgr.h"
#include "support/Failures.h"

namespace {

using namespace vantu;
using vtest::Catch;
using vtest::Caught;

// Passed as the holder id to the calls under test. A refusal is expected to hand it back with its
// code and text, and a nonzero value shows that the id really travelled and was not just left at
// 0.
constexpr _LS_OBJID kHolder = 0x0000000700010003ull;

_LS_TAB Tab(int32_t position, int alignment = 0, int leader = 0) {
    return _LS_TAB{position, static_cast<_LE_ALIGNMENT>(alignment), static_cast<_LE_LEADINGCHAR>(leader)};
}

// Reads by index and not through Next, so checking the order does not move the cursor that some
// tests follow.
std::vector<int32_t> Positions(const CLTabArray& tabs) {
    std::vector<int32_t> out;
    for (int32_t i = 0; i < tabs.Count(); ++i) out.push_back(tabs[i].position);
    return out;
}

// Tabs at one position look alike in Positions, so the tests give them different alignments as
// tags and read their order from here.
std::vector<int> Alignments(const CLTabArray& tabs) {
    std::vector<int> out;
    for (int32_t i = 0; i < tabs.Count(); ++i) out.push_back(static_cast<int>(tabs[i].alignment));
    return out;
}

RECERR LastCode() { return L_GetLastError(nullptr, nullptr, nullptr, nullptr, nullptr); }

class MaskedFormat : public ::testing::Test {
protected:
    // A failed start is a fatal failure, so the test body is skipped instead of running without a
    // manager; TearDown still runs.
    void SetUp() override { ASSERT_EQ(L_InitVantu(nullptr), L_OK); }
    // Quits until the manager pointer is null instead of counting starts, so the next test begins
    // with none left over. The loop ends only because L_QuitVantu finally clears that pointer.
    void TearDown() override {
        while (g_pVantuManager) L_QuitVantu();
    }
};

// ---- tab array -----------------------------------------------------------------------------------

TEST_F(MaskedFormat, TabsAreSortedBySignedPositionAndEqualPositionsKeepTheirOrder) {
    CLTabArray tabs;
    // The two tabs at 2000 carry alignments 1 and 2 to show their given order. The -5 must come
    // first: compared as unsigned it would be 0xFFFFFFFB and sort last.
    const _LS_TAB given[] = {Tab(2000, 1), Tab(-5), Tab(3000), Tab(2000, 2), Tab(1000)};
    tabs.Set(given, 5, kHolder);
    EXPECT_EQ(Positions(tabs), (std::vector<int32_t>{-5, 1000, 2000, 2000, 3000}));
    EXPECT_EQ(tabs[2].alignment, 1);
    EXPECT_EQ(tabs[3].alignment, 2);

    // An added tab goes after the tabs already at its position.
    tabs.Add(Tab(2000, 3));
    tabs.Add(Tab(1500));
    EXPECT_EQ(Positions(tabs), (std::vector<int32_t>{-5, 1000, 1500, 2000, 2000, 2000, 3000}));
    // The tabs at 2000 now read 1, 2, 3. The newcomer stands behind both older ones, which the
    // positions alone could not show.
    EXPECT_EQ(Alignments(tabs), (std::vector<int>{0, 0, 0, 1, 2, 3, 0}));

    // A null array is accepted when the count is 0 and empties the list. With a positive count it
    // is refused, as the next test checks.
    tabs.Set(nullptr, 0, kHolder);
    EXPECT_TRUE(tabs.Empty());
    EXPECT_EQ(tabs.Data(), nullptr);
}

TEST_F(MaskedFormat, RefusedTabSetsChangeNothing) {
    CLTabArray tabs;
    const _LS_TAB one[] = {Tab(100)};
    tabs.Set(one, 1, kHolder);
    // The pointer is good here and only the count is bad; the next call turns that round, so each
    // refusal comes from its own check.
    EXPECT_EQ(Catch([&] { tabs.Set(one, -1, kHolder); }),
              (Caught{L_ERROR_PARAMETER, "negative number of tab", kHolder}));
    EXPECT_EQ(Catch([&] { tabs.Set(nullptr, 2, kHolder); }),
              (Caught{L_ERROR_PARAMETER, "Null pointer argument", kHolder}));
    EXPECT_EQ(Positions(tabs), (std::vector<int32_t>{100}));
}

TEST_F(MaskedFormat, DeleteRemovesTheFirstTabAtThePositionOrWarns) {
    CLTabArray tabs;
    const _LS_TAB given[] = {Tab(100, 1), Tab(200, 1), Tab(200, 2), Tab(300)};
    tabs.Set(given, 4, kHolder);
    // Clears any earlier entry, so the L_OK read after the delete speaks for that delete alone.
    L_DeleteLastError();
    // Alignment 9 and leader 9 match neither tab at 200, so only the position can decide the
    // match. The first of the two goes, and the one left at index 1 has alignment 2.
    EXPECT_TRUE(tabs.Delete(Tab(200, 9, 9), kHolder));
    EXPECT_EQ(Positions(tabs), (std::vector<int32_t>{100, 200, 300}));
    EXPECT_EQ(tabs[1].alignment, 2);
    EXPECT_EQ(LastCode(), L_OK);

    // A miss does not throw. It returns false, keeps the tabs and leaves a warning with the
    // holder's id as the last error.
    EXPECT_FALSE(tabs.Delete(Tab(250), kHolder));
    EXPECT_EQ(Positions(tabs), (std::vector<int32_t>{100, 200, 300}));
    const char* message = nullptr;
    _LS_OBJID id = 0;
    EXPECT_EQ(L_GetLastError(&message, &id, nullptr, nullptr, nullptr), L_WARNING_NOTFOUND);
    EXPECT_STREQ(message, "Tab Not Found");
    EXPECT_EQ(id, kHolder);
}

TEST_F(MaskedFormat, TheCursorWalksOnceAndOnlyInitAndClearRewindIt) {
    CLTabArray tabs;
    const _LS_TAB given[] = {Tab(300), Tab(100), Tab(200)};
    tabs.Set(given, 3, kHolder);
    tabs.InitCursor();
    _LS_TAB t = Tab(-1);
    std::vector<int32_t> seen;
    while (tabs.Next(&t, kHolder)) seen.push_back(t.position);
    EXPECT_EQ(seen, (std::vector<int32_t>{100, 200, 300}));
    EXPECT_EQ(t.position, 300) << "the last miss leaves the tab untouched";

    // Changing the tabs leaves the cursor's index alone.
    tabs.InitCursor();
    ASSERT_TRUE(tabs.Next(&t, kHolder));
    // After one Next the cursor stands at index 1. Adding 50 moves 100 from index 0 to index 1, so
    // the following Next hands out 100 a second time.
    tabs.Add(Tab(50));
    ASSERT_TRUE(tabs.Next(&t, kHolder));
    EXPECT_EQ(t.position, 100);
    tabs.Clear();
    EXPECT_EQ(tabs.CursorIndex(), 0);
    EXPECT_FALSE(tabs.Next(&t, kHolder));
    EXPECT_EQ(Catch([&] { tabs.Next(nullptr, kHolder); }).code, L_ERROR_PARAMETER);
}

TEST_F(MaskedFormat, CopiesGoToTheResultBufferAndNoTabsLeaveItAlone) {
    CLTabArray tabs;
    // The odd pointer is never read through. It and the count of -1 only show that CopyOut writes
    // null and 0 for an empty array instead of leaving its outputs untouched.
    _LS_TAB* out = reinterpret_cast<_LS_TAB*>(1);
    int32_t count = -1;
    tabs.CopyOut(&out, &count, kHolder);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(count, 0);

    const _LS_TAB given[] = {Tab(7, 1, 2), Tab(3)};
    tabs.Set(given, 2, kHolder);
    uint32_t ucount = 0;
    tabs.CopyOut(&out, &ucount, kHolder);
    ASSERT_EQ(ucount, 2u);
    ASSERT_NE(out, nullptr);
    // The caller gets separate memory, so changing the result cannot disturb the array or its
    // sorted order.
    EXPECT_NE(out, tabs.Data());
    EXPECT_EQ(out[0].position, 3);
    EXPECT_EQ(out[1].leader, 2);
    EXPECT_EQ(Catch([&] { tabs.CopyOut(nullptr, &count, kHolder); }).code, L_ERROR_PARAMETER);
    // The count may be signed or unsigned, as both calls above show. A bare nullptr would not say
    // which is meant, hence the cast.
    EXPECT_EQ(Catch([&] { tabs.CopyOut(&out, static_cast<int32_t*>(nullptr), kHolder); }).code,
              L_ERROR_PARAMETER);
}

TEST_F(MaskedFormat, AdoptKeepsTheStoredOrder) {
    CLTabArray tabs;
    // Allocated with new[] and not deleted in the test, because the block is handed over to Adopt.
    _LS_TAB* loaded = new _LS_TAB[3]{Tab(30), Tab(10), Tab(20)};
    tabs.Adopt(loaded, 3);
    EXPECT_EQ(Positions(tabs), (std::vector<int32_t>{30, 10, 20}));
    // Without a block the count of 5 means nothing and the array ends up empty, so Count cannot
    // promise tabs that do not exist.
    tabs.Adopt(nullptr, 5);
    EXPECT_TRUE(tabs.Empty());
}

// ---- per-field getters and setters ----------------------------------------------------------------

TEST_F(MaskedFormat, GettersReportOnlySetFieldsAndLeaveTheValueOtherwise) {
    _LS_CHARATTR f = DefaultCharFormat();
    // The 77 must survive because the field is not set, while the 5 must be replaced by 0: the
    // flag is written either way, the value only when the bit is set.
    uint32_t value = 77;
    int32_t isSet = 5;
    GetMaskedField(f, charfield::kUnderline, &value, &isSet, kHolder);
    EXPECT_EQ(value, 77u);
    EXPECT_EQ(isSet, 0);
    // The flag pointer may be null, unlike the value pointer, which is refused further down.
    GetMaskedField(f, charfield::kUnderline, &value, static_cast<uint32_t*>(nullptr), kHolder);

    SetMaskedField(f, charfield::kUnderline, 3u, kHolder);
    EXPECT_EQ(f.set, kCharUnder);
    uint32_t flag = 0;
    GetMaskedField(f, charfield::kUnderline, &value, &flag, kHolder);
    EXPECT_EQ(value, 3u);
    EXPECT_EQ(flag, 1u);
    EXPECT_EQ(Catch([&] {
                  GetMaskedField(f, charfield::kUnderline, static_cast<uint32_t*>(nullptr), &flag, kHolder);
              }),
              (Caught{L_ERROR_PARAMETER, "Null pointer argument", kHolder}));

    // Record-valued fields work the same way.
    _LS_PARATTR p = DefaultParaFormat();
    // Two members are negative and still accepted: this record goes in without a lower bound,
    // unlike the fields in the next test.
    _LS_DROPCAP drop{static_cast<_LE_DROPCAPTYPE>(2), -3, -4, 5, 6};
    SetMaskedField(p, parfield::kDropCap, drop, kHolder);
    _LS_DROPCAP back{};
    GetMaskedField(p, parfield::kDropCap, &back, &isSet, kHolder);
    EXPECT_EQ(std::memcmp(&back, &drop, sizeof drop), 0);
    EXPECT_EQ(isSet, 1);
    EXPECT_EQ(p.set, kParDropCap);
}

TEST_F(MaskedFormat, CheckedFieldsRefuseValuesBelowTheirBoundAndChangeNothing) {
    // The setter receives both formats and changes one of them, so a single table can drive
    // character and paragraph fields. The lowest member is the smallest value accepted, and the
    // refusal is compared letter for letter.
    struct Case {
        const char* what;
        std::function<void(_LS_CHARATTR&, _LS_PARATTR&, int32_t)> set;
        int32_t lowest;
        const char* refusal;
    };
    const Case cases[] = {
        {"size", [](auto& c, auto&, int32_t v) { SetMaskedField(c, charfield::kSize, v, kHolder); }, 1,
         "negative font size after"},
        {"scale", [](auto& c, auto&, int32_t v) { SetMaskedField(c, charfield::kScale, v, kHolder); }, 1,
         "negative font scale"},
        {"space before",
         [](auto&, auto& p, int32_t v) { SetMaskedField(p, parfield::kSpaceBefore, v, kHolder); }, 0,
         "negative space befor"},
        {"space after",
         [](auto&, auto& p, int32_t v) { SetMaskedField(p, parfield::kSpaceAfter, v, kHolder); }, 0,
         "negative space after"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        _LS_CHARATTR cf = DefaultCharFormat();
        _LS_PARATTR pf = DefaultParaFormat();
        const _LS_CHARATTR cBefore = cf;
        const _LS_PARATTR pBefore = pf;
        // With a lowest value of 1 this tries 0 and -100000, so zero is refused for size and
        // scale. With 0 it tries -1, so zero is fine for the two spaces.
        for (int32_t bad : {c.lowest - 1, -100000}) {
            EXPECT_EQ(Catch([&] { c.set(cf, pf, bad); }), (Caught{L_ERROR_PARAMETER, c.refusal, kHolder}));
        }
        EXPECT_EQ(std::memcmp(&cf, &cBefore, sizeof cf), 0);
        EXPECT_EQ(std::memcmp(&pf, &pBefore, sizeof pf), 0);
        c.set(cf, pf, c.lowest);
        EXPECT_TRUE(cf.set != 0 || pf.set != 0);
    }
}

// ---- whole formats --------------------------------------------------------------------------------

TEST_F(MaskedFormat, ApplyCharFormatMergesFlaggedFieldsAndKeepsEveryBit) {
    _LS_CHARATTR f = DefaultCharFormat();
    f.set = kCharStyle;
    f.style = static_cast<_LE_FONTSTYLE>(1);
    _LS_CHARATTR given{};
    // Bit 0x1000 is given by number beside two named flags, and it has to reach the merged mask as
    // well.
    given.set = kCharSize | kCharVariant | 0x1000;
    given.size = 9000;
    given.variant = 4;
    given.style = static_cast<_LE_FONTSTYLE>(7); // not flagged: not copied
    given.scale = 0;                             // not flagged: not checked
    ApplyCharFormat(f, given, kHolder);
    // The result is the union of both masks: kCharStyle was set before and stays, although the
    // given record does not flag it.
    EXPECT_EQ(f.set, kCharStyle | kCharSize | kCharVariant | 0x1000u);
    EXPECT_EQ(f.size, 9000);
    EXPECT_EQ(f.variant, 4u);
    EXPECT_EQ(f.style, 1);
    EXPECT_EQ(f.scale, 1000);
}

TEST_F(MaskedFormat, ARefusedWholeFormatChangesNothing) {
    _LS_CHARATTR f = DefaultCharFormat();
    const _LS_CHARATTR before = f;
    _LS_CHARATTR given = DefaultCharFormat();
    given.set = kCharSize | kCharScale;
    // The size is valid and the scale is not. Storing fields one by one as they are checked would
    // leave 12000 behind when the scale is refused, so all checks have to come before the first
    // write.
    given.size = 12000;
    given.scale = 0;
    EXPECT_EQ(Catch([&] { ApplyCharFormat(f, given, kHolder); }),
              (Caught{L_ERROR_PARAMETER, "negative font scale", kHolder}));
    EXPECT_EQ(std::memcmp(&f, &before, sizeof f), 0);

    CLParaFormat p;
    const _LS_TAB old[] = {Tab(5)};
    p.Tabs().Set(old, 1, kHolder);
    struct Case {
        const char* what;
        uint32_t set;
        int32_t before, after, tabCount;
        bool nullTabs;
        const char* refusal;
    };
    // Each row flags a valid field next to the failing one, so a half-finished Apply would show in
    // the mask. The last row pairs a count of 2 with a null array; a null array alone would not be
    // an error.
    const Case cases[] = {
        {"space before", kParAlignment | kParSpaceBefore, -1, 0, 0, false, "negative space befor"},
        {"space after", kParSpaceBefore | kParSpaceAfter, 10, -1, 0, false, "negative space after"},
        {"tab count", kParAlignment | kParTabs, 0, 0, -1, false, "negative number of tab"},
        {"tab array", kParLeftIndent | kParTabs, 0, 0, 2, true, "Null pointer argument"},
    };
    const _LS_TAB some[] = {Tab(1), Tab(2)};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        _LS_PARATTR g = DefaultParaFormat();
        g.set = c.set;
        g.alignment = static_cast<_LE_ALIGNMENT>(3);
        g.leftIndent = 99;
        g.spaceBefore = c.before;
        g.spaceAfter = c.after;
        g.tabCount = c.tabCount;
        g.tabs = c.nullTabs ? nullptr : const_cast<_LS_TAB*>(some);
        EXPECT_EQ(Catch([&] { p.Apply(g, kHolder); }), (Caught{L_ERROR_PARAMETER, c.refusal, kHolder}));
        EXPECT_EQ(p.Mask(), 0u);
        EXPECT_EQ(p.Fields().alignment, L_ALIGN_LEFT);
        EXPECT_EQ(p.Fields().leftIndent, 720);
        EXPECT_EQ(Positions(p.Tabs()), (std::vector<int32_t>{5}));
    }
}

TEST_F(MaskedFormat, ApplyParFormatTakesFlaggedFieldsAndSortedTabs) {
    CLParaFormat p;
    _LS_PARATTR g{};
    const _LS_TAB given[] = {Tab(300), Tab(100)};
    g.set = kParRightIndent | kParPagination | kParTabs | kParFlag | 0x10000;
    g.rightIndent = -40;
    g.pagination = {static_cast<_LE_STARTPAR>(1), 1, 0};
    g.leftIndent = -7; // not flagged
    // The array is const and the cast only satisfies the record's pointer type. Sorting must
    // therefore happen in the format's own copy, not in the caller's memory.
    g.tabs = const_cast<_LS_TAB*>(given);
    g.tabCount = 2;
    p.Apply(g, kHolder);
    EXPECT_EQ(p.Mask(), g.set);
    EXPECT_EQ(p.Fields().rightIndent, -40);
    EXPECT_EQ(p.Fields().pagination.start, 1);
    EXPECT_EQ(p.Fields().leftIndent, 720);
    EXPECT_EQ(Positions(p.Tabs()), (std::vector<int32_t>{100, 300}));
    // The tabs live in the tab array. The record's own pointer stays null, so the format does not
    // hold on to the caller's array.
    EXPECT_EQ(p.Fields().tabs, nullptr);

    // Without 0x400 the tabs stay whatever the record points at.
    g.set = kParAlignment;
    g.tabs = nullptr;
    g.tabCount = -3;
    p.Apply(g, kHolder);
    EXPECT_EQ(p.Tabs().Count(), 2);
}

TEST_F(MaskedFormat, CopyOutHandsOutTabsByPolicy) {
    CLParaFormat p;
    const _LS_TAB given[] = {Tab(20), Tab(10)};
    p.Tabs().Set(given, 2, kHolder);
    _LS_PARATTR out{};
    // Filling the tab array directly does not raise kParTabs. The format holds two tabs, yet this
    // policy reports none until the bit is added below.
    p.CopyOut(&out, CLParaFormat::TabsOut::kWhenFlagged, kHolder);
    EXPECT_EQ(out.tabs, nullptr);
    EXPECT_EQ(out.tabCount, 0);
    EXPECT_EQ(out.set, 0u);
    // Field values are copied whatever the mask says: nothing is set here and the default 720
    // still comes out.
    EXPECT_EQ(out.spaceAfter, 720);

    p.CopyOut(&out, CLParaFormat::TabsOut::kAlways, kHolder);
    ASSERT_EQ(out.tabCount, 2);
    EXPECT_EQ(out.tabs[0].position, 10);
    EXPECT_NE(out.tabs, p.Tabs().Data());

    p.AddBits(kParTabs);
    out = {};
    p.CopyOut(&out, CLParaFormat::TabsOut::kWhenFlagged, kHolder);
    EXPECT_EQ(out.tabCount, 2);
    EXPECT_EQ(out.set, kParTabs);
    p.ClearBits(kParTabs);
    EXPECT_EQ(p.Tabs().Count(), 2) << "clearing the bit keeps the tabs";
    EXPECT_EQ(Catch([&] { p.CopyOut(nullptr, CLParaFormat::TabsOut::kAlways, kHolder); }).code,
              L_ERROR_PARAMETER);
}

// ---- stored form -----------------------------------------------------------------------------------

TEST_F(MaskedFormat, StoredFormRoundTripsAtEveryLayoutWithTabsInStoredOrder) {
    // The bytes member is the size of the fixed part, from the mask up to and including the tab
    // count. The tabs follow it at 12 bytes each.
    struct Case {
        uint32_t version;
        uint32_t bytes;
    };
    // The version picks the layout. 0xFFFFFFFF expects the smallest one although it is the largest
    // unsigned number, so a plain unsigned "at least" test would choose wrongly.
    for (Case c : {Case{0x2005, 140}, Case{0x1010, 140}, Case{0x1003, 136}, Case{0x1001, 104},
                   Case{0x1000, 100}, Case{0xFFFFFFFFu, 100}}) {
        SCOPED_TRACE(c.version);
        CLParaFormat p;
        _LS_PARATTR g = DefaultParaFormat();
        const _LS_TAB given[] = {Tab(900, 1, 2), Tab(100, 3, 1)};
        g.set = 0x7FF;
        g.alignment = static_cast<_LE_ALIGNMENT>(2);
        g.spaceBefore = 11;
        g.lineSpacing = {static_cast<_LE_LINESPACINGTYPE>(2), 240, 360};
        g.tabs = const_cast<_LS_TAB*>(given);
        g.tabCount = 2;
        p.Apply(g, kHolder);

        CLObjData buf;
        buf.SetVersion(c.version);
        p.Store(buf);
        // For 0x2005 this is 140 + 24 = 164 bytes. The mask is the first word and the tab count
        // the last word of the fixed part, here at offset 136.
        ASSERT_EQ(buf.GetLength(), c.bytes + 2 * sizeof(_LS_TAB));
        uint32_t word = 0;
        std::memcpy(&word, buf.GetData(), 4);
        EXPECT_EQ(word, 0x7FFu);
        std::memcpy(&word, buf.GetData() + c.bytes - 4, 4);
        EXPECT_EQ(word, 2u) << "tab count";

        // A stored order that is not sorted comes back as it was.
        std::vector<uint8_t> bytes(buf.GetData(), buf.GetData() + buf.GetLength());
        // Apply sorted the tabs to 100, 900. Swapping the two 12-byte records puts 900 first, and
        // Load must keep that order, where Set would sort it.
        std::swap_ranges(bytes.begin() + c.bytes, bytes.begin() + c.bytes + 12, bytes.begin() + c.bytes + 12);
        CLObjData in;
        // The version is set on the object and not taken from the bytes, so it must match the one
        // used for storing and be there before Load.
        in.SetVersion(c.version);
        in.SetData(bytes.data(), static_cast<uint32_t>(bytes.size()));
        CLParaFormat back;
        back.Load(in);
        EXPECT_EQ(back.Mask(), 0x7FFu);
        EXPECT_EQ(back.Fields().alignment, 2);
        EXPECT_EQ(back.Fields().spaceBefore, 11);
        EXPECT_EQ(back.Fields().lineSpacing.value1, 240);
        // Only the 136-byte layout loses the second spacing value and reads it as 0; the shorter
        // ones still keep 360.
        EXPECT_EQ(back.Fields().lineSpacing.value2, c.bytes == 136 ? 0 : 360);
        EXPECT_EQ(back.Fields().dropCap.FontSize, c.bytes == 100 ? 100 : 1000);
        EXPECT_EQ(Positions(back.Tabs()), (std::vector<int32_t>{900, 100}));
        EXPECT_EQ(back.Tabs()[0].leader, 2);
        EXPECT_EQ(back.Fields().tabs, nullptr);
    }
}

TEST_F(MaskedFormat, ATruncatedOrOversizedRecordFailsAndLeavesTheFormatAlone) {
    CLParaFormat p;
    const _LS_TAB given[] = {Tab(1), Tab(2)};
    p.Tabs().Set(given, 2, kHolder);
    CLObjData buf;
    p.Store(buf);
    std::vector<uint8_t> bytes(buf.GetData(), buf.GetData() + buf.GetLength());

    CLParaFormat target;
    const _LS_TAB mine[] = {Tab(42)};
    target.Tabs().Set(mine, 1, kHolder);
    // The whole record is 164 bytes. The cuts leave nothing, part of the fixed part, one byte less
    // than its 140, and 5 bytes of the first tab.
    for (uint32_t cut : {0u, 60u, 139u, 145u}) {
        SCOPED_TRACE(cut);
        CLObjData in;
        in.SetData(bytes.data(), cut);
        // Only the sign is checked: error codes are negative, and which one comes back is left
        // open.
        EXPECT_LT(Catch([&] { target.Load(in); }).code, 0);
        EXPECT_EQ(Positions(target.Tabs()), (std::vector<int32_t>{42}));
    }
    // A tab count far beyond the record.
    uint32_t huge = 0x40000000u;
    // Offset 136 holds the tab count. 0x40000000 tabs of 12 bytes make 0x300000000, which is 0 in
    // 32 bits, so a size check in 32-bit arithmetic would wrongly find room for them.
    std::memcpy(bytes.data() + 136, &huge, 4);
    CLObjData in;
    in.SetData(bytes.data(), static_cast<uint32_t>(bytes.size()));
    EXPECT_LT(Catch([&] { target.Load(in); }).code, 0);
    // The old tab must outlive each failure, so Load may replace the contents only once the whole
    // record has proved readable.
    EXPECT_EQ(Positions(target.Tabs()), (std::vector<int32_t>{42}));
}

} // namespace
