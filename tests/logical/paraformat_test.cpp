// A paragraph's paragraph formats through its exported functions: the original and the current
// format, field setters and getters with inheritance from the paragraph style, tabs and their
// cursor, refusals that change nothing, read-only files and the round trip at every file version.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "LogPageTest.h"
#include "VantuLogArea.h"
#include "VantuLogPara.h"
#include "VantuLogStyles.h"

namespace {

using lptest::LastCode;
using lptest::LastMessage;
using lptest::LogPageTest;

constexpr RECERR kParam = L_ERROR_PARAMETER;

// The alignment is fixed at 1, so tabs in these tests differ only in position and leader. The
// leader serves mainly as a tag: with two tabs at the same position it is the only way to tell
// which one survived or came first.
_LS_TAB Tab(int32_t position, uint32_t leader = 0) {
    return _LS_TAB{position, static_cast<_LE_ALIGNMENT>(1), static_cast<_LE_LEADINGCHAR>(leader)};
}

// The tests work through one paragraph id, kept in para. The id stays usable after the paragraph
// is closed and after the page is reopened, so a test can write, call Reopen and read through the
// same member.
class ParaFormat : public LogPageTest {
protected:
    // It returns void and leaves its result in para because the ASSERT macros need a function with
    // no return value.
    void MakePara(uint32_t version = L_VANTU_VERSION, const std::string& name = "p.qzt") {
        NewPage(u"abcdef", name, version);
        const _LS_OBJID area = L_LPGAddLArea(lpg);
        ASSERT_NE(area, 0u);
        para = L_LAAddLPara(area);
        ASSERT_NE(para, 0u) << LastMessage();
        // Paragraph and area are closed straight away, so the tests show the format calls working
        // on a closed paragraph. A test that needs it open, such as the tab cursor one, must open
        // it itself.
        ASSERT_EQ(L_LPCloseLPara(para), L_OK);
        ASSERT_EQ(L_LACloseLArea(area), L_OK);
    }
    // EXPECT is used here because ASSERT cannot be used in a function that returns a value. The
    // style is closed but not linked; the caller does that with L_LPSetLParaStyle.
    _LS_OBJID Style() {
        const _LS_OBJID s = L_LPGAddLParaStyle(lpg);
        EXPECT_NE(s, 0u);
        EXPECT_EQ(L_LPSCloseLParaStyle(s), L_OK);
        return s;
    }
    // With resolve 0 the result is the paragraph's own stored format; with 1, unset fields are
    // filled from the linked style. The record is returned by plain copy, so its tabs member is
    // still the pointer the library handed out.
    _LS_PARATTR Current(int32_t resolve = 0) {
        _LS_PARATTR f{};
        EXPECT_EQ(L_LPGetParFormat(para, &f, resolve), L_OK) << LastMessage();
        return f;
    }
    // Reads the current format's tab list, whether or not its mask bit is set. The count starts at
    // -1, so if the call writes nothing the loop does not run and the null pointer is not read.
    std::vector<int32_t> TabPositions() {
        _LS_TAB* tabs = nullptr;
        int32_t count = -1;
        EXPECT_EQ(L_LPGetTabs(para, &tabs, &count), L_OK);
        std::vector<int32_t> out;
        for (int32_t i = 0; i < count; ++i) out.push_back(tabs[i].position);
        return out;
    }
    // Turns the tab array into position and leader pairs, so formats can be compared by content
    // instead of by pointer. Tab alignment is left out of the comparison.
    static std::vector<std::pair<int32_t, uint32_t>> Tabs(const _LS_PARATTR& f) {
        std::vector<std::pair<int32_t, uint32_t>> out;
        for (int32_t i = 0; i < f.tabCount; ++i) out.emplace_back(f.tabs[i].position, f.tabs[i].leader);
        return out;
    }
    _LS_OBJID para = 0;
};

TEST_F(ParaFormat, ANewParagraphHasTheDefaultFormatsWithMaskZeroAndNoTabs) {
    MakePara();
    for (bool original : {false, true}) {
        SCOPED_TRACE(original);
        _LS_PARATTR f{};
        ASSERT_EQ(original ? L_LPGetOrigParFormat(para, &f) : L_LPGetParFormat(para, &f, 0), L_OK);
        // A mask of 0 does not mean zeroed fields. The defaults below are real values that are
        // simply not flagged, which is why callers must look at the mask to know whether a field
        // was set.
        EXPECT_EQ(f.set, 0u);
        EXPECT_EQ(f.alignment, 1u);
        EXPECT_EQ(f.firstLineIndent, 720);
        EXPECT_EQ(f.leftIndent, 720);
        EXPECT_EQ(f.rightIndent, 720);
        EXPECT_EQ(f.spaceBefore, 720);
        EXPECT_EQ(f.spaceAfter, 720);
        EXPECT_EQ(f.bullets.character, 0x2022);
        EXPECT_EQ(f.pagination.start, 2u);
        EXPECT_EQ(f.dropCap.SizeInLine, 2);
        EXPECT_EQ(f.dropCap.Distance, 144);
        EXPECT_EQ(f.dropCap.FontSize, 1000);
        EXPECT_EQ(f.tabs, nullptr);
        EXPECT_EQ(f.tabCount, 0);
    }
    // Starts at a non-zero value so that reading 0 proves the getter wrote it.
    _LS_OBJID style = 5;
    ASSERT_EQ(L_LPGetLParaStyle(para, &style), L_OK);
    EXPECT_EQ(style, 0u);
}

TEST_F(ParaFormat, RefusedValuesChangeNothingAtAll) {
    MakePara();
    // This is the boundary case: 0 is accepted while -1 is refused further down.
    ASSERT_EQ(L_LPSetSpaceBefore(para, 0), L_OK) << "0 is a space";
    ASSERT_EQ(L_LPSetAlignment(para, static_cast<_LE_ALIGNMENT>(2)), L_OK);
    const _LS_TAB one[] = {Tab(50)};
    ASSERT_EQ(L_LPSetTabs(para, one, 1), L_OK);
    // The snapshot has three flagged fields: alignment 0x1, space before 0x10 and tabs 0x400.
    const _LS_PARATTR before = Current();
    // Each bad record also flags a valid new alignment: 0x11 is alignment 0x1 plus space before
    // 0x10. If the setter stored fields one by one before checking them, the alignment would
    // become 3 instead of staying 2, so this catches a half-applied format.
    _LS_PARATTR spaceBefore = before;
    spaceBefore.set = 0x11;
    spaceBefore.alignment = static_cast<_LE_ALIGNMENT>(3);
    spaceBefore.spaceBefore = -5;
    _LS_PARATTR spaceAfter = before;
    spaceAfter.set = 0x21;
    spaceAfter.alignment = static_cast<_LE_ALIGNMENT>(3);
    spaceAfter.spaceAfter = -1;
    // 0x401 flags alignment and tabs. The count is checked even though the array pointer is null.
    _LS_PARATTR tabCount = before;
    tabCount.set = 0x401;
    tabCount.alignment = static_cast<_LE_ALIGNMENT>(3);
    tabCount.tabs = nullptr;
    tabCount.tabCount = -1;
    // The texts are compared in full with the library's last message, so they must match it letter
    // for letter, cut endings included. The lambdas hold references to the locals above and so
    // must run inside this test.
    const struct {
        const char* message;
        std::function<RECERR()> call;
    } cases[] = {
        {"negative space befor", [&] { return L_LPSetSpaceBefore(para, -1); }},
        {"negative space after", [&] { return L_LPSetSpaceAfter(para, -1); }},
        {"negative space befor", [&] { return L_LPSetParFormat(para, spaceBefore); }},
        {"negative space after", [&] { return L_LPSetParFormat(para, spaceAfter); }},
        {"negative number of tab", [&] { return L_LPSetParFormat(para, tabCount); }},
        {"negative number of tab", [&] { return L_LPSetTabs(para, one, -1); }},
        {"negative space befor", [&] { return L_LPSetOrigParFormat(para, spaceBefore); }},
        {"negative number of tab", [&] { return L_LPSetOrigTabs(para, one, -2); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(c.call(), kParam);
        EXPECT_EQ(LastMessage(), c.message);
        const _LS_PARATTR now = Current();
        EXPECT_EQ(now.set, before.set);
        EXPECT_EQ(now.alignment, before.alignment);
        EXPECT_EQ(now.spaceBefore, 0);
        EXPECT_EQ(Tabs(now), (std::vector<std::pair<int32_t, uint32_t>>{{50, 0}}));
        // The accepted setters at the top wrote only to the current format, so the original must
        // still have its default alignment 1 and an empty mask, even after the two refused calls
        // aimed at it.
        _LS_PARATTR orig{};
        ASSERT_EQ(L_LPGetOrigParFormat(para, &orig), L_OK);
        EXPECT_EQ(orig.set, 0u);
        EXPECT_EQ(orig.alignment, 1u);
    }
}

TEST_F(ParaFormat, AWholeFormatTakesOnlyTheFlaggedFieldsAndClearingKeepsTheValues) {
    MakePara();
    _LS_PARATTR given = Current();
    // 0x20 is space after; 0x1000 matches no field set in these tests. Alignment is changed below
    // without its bit 0x1, so it must not be taken over.
    given.set = 0x20 | 0x1000;
    given.alignment = static_cast<_LE_ALIGNMENT>(3);
    given.spaceAfter = 33;
    ASSERT_EQ(L_LPSetParFormat(para, given), L_OK);
    _LS_PARATTR f = Current();
    EXPECT_EQ(f.set, 0x1020u) << "every bit of the mask is ORed in";
    EXPECT_EQ(f.alignment, 1u);
    EXPECT_EQ(f.spaceAfter, 33);
    // Clearing a bit only drops the flag. The 33 stays stored and can still be read from the whole
    // format.
    ASSERT_EQ(L_LPClearParFormatSetBits(para, 0x1020), L_OK);
    f = Current();
    EXPECT_EQ(f.set, 0u);
    EXPECT_EQ(f.spaceAfter, 33);

    // The original format is a format of its own.
    given.set = 0x404;
    given.leftIndent = 11;
    // Given out of order on purpose: 300 then 100 must come back as 100 then 300.
    const _LS_TAB tabs[] = {Tab(300), Tab(100)};
    given.tabs = const_cast<_LS_TAB*>(tabs);
    given.tabCount = 2;
    ASSERT_EQ(L_LPSetOrigParFormat(para, given), L_OK);
    _LS_PARATTR orig{};
    ASSERT_EQ(L_LPGetOrigParFormat(para, &orig), L_OK);
    EXPECT_EQ(orig.set, 0x404u);
    EXPECT_EQ(orig.leftIndent, 11);
    EXPECT_EQ(Tabs(orig), (std::vector<std::pair<int32_t, uint32_t>>{{100, 0}, {300, 0}}));
    EXPECT_EQ(Current().set, 0u);
    EXPECT_EQ(TabPositions(), std::vector<int32_t>{});
    // The mask goes from 0x404 to 0x4 here.
    ASSERT_EQ(L_LPClearOrigParFormatSetBits(para, 0x400), L_OK);
    _LS_TAB* out = nullptr;
    int32_t count = 0;
    ASSERT_EQ(L_LPGetOrigTabs(para, &out, &count), L_OK);
    EXPECT_EQ(count, 2) << "the tabs stay whatever the bit says";
    ASSERT_EQ(L_LPSetOrigTabs(para, nullptr, 0), L_OK);
    ASSERT_EQ(L_LPGetOrigTabs(para, &out, &count), L_OK);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(out, nullptr);
    // Setting an empty list counts as setting the tabs, so the bit cleared above is back: 0x4 |
    // 0x400 = 0x404.
    ASSERT_EQ(L_LPGetOrigParFormat(para, &orig), L_OK);
    EXPECT_EQ(orig.set, 0x404u);
}

TEST_F(ParaFormat, EveryFieldSetterSetsItsBitAndTheGetterReadsIt) {
    MakePara();
    _LS_LINESPACING spacing{static_cast<_LE_LINESPACINGTYPE>(1), 240, 360};
    _LS_BULLETS bullets{};
    bullets.character = u'*';
    bullets.level = 2;
    _LS_PAGINATION pagination{};
    pagination.start = static_cast<_LE_STARTPAR>(1);
    ASSERT_EQ(L_LPSetAlignment(para, static_cast<_LE_ALIGNMENT>(4)), L_OK);
    // Indents may be negative, unlike the space before and after a paragraph.
    ASSERT_EQ(L_LPSetFirstLineIndent(para, -10), L_OK);
    ASSERT_EQ(L_LPSetLeftIndent(para, 11), L_OK);
    ASSERT_EQ(L_LPSetRightIndent(para, 12), L_OK);
    ASSERT_EQ(L_LPSetSpaceBefore(para, 13), L_OK);
    ASSERT_EQ(L_LPSetSpaceAfter(para, 14), L_OK);
    ASSERT_EQ(L_LPSetLineSpacing(para, spacing), L_OK);
    ASSERT_EQ(L_LPSetBullets(para, bullets), L_OK);
    ASSERT_EQ(L_LPSetPagination(para, pagination), L_OK);
    // Nine setters were called and nine low bits are set, 0x1 to 0x100, so no setter touched a bit
    // outside this group.
    EXPECT_EQ(Current().set, 0x1FFu);
    uint32_t isSet = 0;
    _LE_ALIGNMENT a{};
    ASSERT_EQ(L_LPGetAlignment(para, &a, &isSet, 0), L_OK);
    EXPECT_EQ(a, 4u);
    EXPECT_EQ(isSet, 1u);
    // The integer getters share one signature and so fit one table. Each field was given a
    // different number, so a getter that read its neighbour's field would fail.
    const struct {
        std::function<RECERR(int32_t*, uint32_t*)> get;
        int32_t expected;
    } ints[] = {
        {[&](int32_t* v, uint32_t* s) { return L_LPGetFirstLineIndent(para, v, s, 0); }, -10},
        {[&](int32_t* v, uint32_t* s) { return L_LPGetLeftIndent(para, v, s, 0); }, 11},
        {[&](int32_t* v, uint32_t* s) { return L_LPGetRightIndent(para, v, s, 0); }, 12},
        {[&](int32_t* v, uint32_t* s) { return L_LPGetSpaceBefore(para, v, s, 0); }, 13},
        {[&](int32_t* v, uint32_t* s) { return L_LPGetSpaceAfter(para, v, s, 0); }, 14},
    };
    for (const auto& c : ints) {
        int32_t v = 0;
        isSet = 0;
        ASSERT_EQ(c.get(&v, &isSet), L_OK);
        EXPECT_EQ(v, c.expected);
        EXPECT_EQ(isSet, 1u);
        ASSERT_EQ(c.get(&v, nullptr), L_OK) << "the flag pointer may be null";
    }
    _LS_LINESPACING s{};
    ASSERT_EQ(L_LPGetLineSpacing(para, &s, &isSet, 0), L_OK);
    EXPECT_EQ(s.value2, 360);
    _LS_BULLETS b{};
    ASSERT_EQ(L_LPGetBullets(para, &b, &isSet, 0), L_OK);
    EXPECT_EQ(b.character, u'*');
    EXPECT_EQ(b.level, 2);
    _LS_PAGINATION p{};
    ASSERT_EQ(L_LPGetPagination(para, &p, &isSet, 0), L_OK);
    EXPECT_EQ(p.start, 1u);
    EXPECT_EQ(L_LPGetLeftIndent(para, nullptr, &isSet, 0), kParam) << "a null value pointer";
}

TEST_F(ParaFormat, TabsAreKeptInStableOrderOfPositionAndEditedWithoutTouchingTheMask) {
    MakePara();
    // Only the calls that replace the whole list set 0x400. Adding and deleting edit the list and
    // leave the mask alone, so a paragraph can hold tabs that its mask does not report.
    ASSERT_EQ(L_LPAddTab(para, Tab(70)), L_OK);
    EXPECT_EQ(TabPositions(), std::vector<int32_t>{70});
    EXPECT_EQ(Current().set, 0u) << "adding leaves the bit clear";
    EXPECT_EQ(Current().tabCount, 1);
    // Sorted by position this becomes -5, 100 (leader 1), 100 (leader 2), 200, 300. Equal
    // positions keep the order they were given in, and the tab added next, 100 with leader 3, goes
    // behind its equals.
    const _LS_TAB given[] = {Tab(300), Tab(100, 1), Tab(200), Tab(100, 2), Tab(-5)};
    ASSERT_EQ(L_LPSetTabs(para, given, 5), L_OK);
    EXPECT_EQ(Current().set, 0x400u);
    ASSERT_EQ(L_LPAddTab(para, Tab(100, 3)), L_OK);
    EXPECT_EQ(Tabs(Current()), (std::vector<std::pair<int32_t, uint32_t>>{
                                   {-5, 0}, {100, 1}, {100, 2}, {100, 3}, {200, 0}, {300, 0}}));
    // Clears the last error so that the check after the delete sees only what the delete left.
    L_DeleteLastError();
    // A tab is matched by position alone: the stored tab at 200 has leader 0, yet asking for
    // leader 7 removes it.
    ASSERT_EQ(L_LPDeleteTab(para, Tab(200, 7)), L_OK);
    EXPECT_EQ(LastCode(), L_OK) << "a found tab gives no warning";
    // Only the first match goes. Of the three tabs at 100 the one with leader 1 is removed,
    // although the leader asked for is 0.
    ASSERT_EQ(L_LPDeleteTab(para, Tab(100)), L_OK);
    EXPECT_EQ(Tabs(Current()),
              (std::vector<std::pair<int32_t, uint32_t>>{{-5, 0}, {100, 2}, {100, 3}, {300, 0}}));
    // A missing tab is not a failure: the call returns L_OK and the warning shows only in the last
    // error.
    ASSERT_EQ(L_LPDeleteTab(para, Tab(250)), L_OK);
    EXPECT_EQ(LastCode(), L_WARNING_NOTFOUND);
    EXPECT_EQ(LastMessage(), "Tab Not Found");
    EXPECT_EQ(TabPositions().size(), 4u);
    ASSERT_EQ(L_LPDeleteAllTabs(para), L_OK);
    EXPECT_EQ(TabPositions(), std::vector<int32_t>{});
    EXPECT_EQ(Current().set, 0x400u) << "the bit stays";
    // Copies: changing what was handed out changes nothing.
    ASSERT_EQ(L_LPSetTabs(para, given, 2), L_OK);
    _LS_TAB* out = nullptr;
    int32_t count = 0;
    ASSERT_EQ(L_LPGetTabs(para, &out, &count), L_OK);
    out[0].position = 9999;
    EXPECT_EQ(TabPositions(), (std::vector<int32_t>{100, 300}));
}

TEST_F(ParaFormat, TheTabCursorWalksTheTabsOnceAndWarnsWhenNotOpened) {
    MakePara();
    // MakePara closed the paragraph, and on a closed one the cursor calls leave a warning, as the
    // end of this test checks.
    ASSERT_EQ(L_LPOpenLPara(para), L_OK);
    _LS_TAB tab = Tab(1);
    // Neither 0 nor 1, so the check below proves that the flag is written even when there is no
    // tab.
    uint32_t found = 7;
    ASSERT_EQ(L_LPInitTabIterator(para), L_OK);
    ASSERT_EQ(L_LPNextTab(para, &tab, &found), L_OK);
    EXPECT_EQ(found, 0u) << "no tabs";
    EXPECT_EQ(tab.position, 1);
    const _LS_TAB given[] = {Tab(30), Tab(10), Tab(20)};
    ASSERT_EQ(L_LPSetTabs(para, given, 3), L_OK);
    L_DeleteLastError();
    ASSERT_EQ(L_LPInitTabIterator(para), L_OK);
    std::vector<int32_t> seen;
    // One step more than there are tabs: the fourth call still returns L_OK, but with found at 0
    // and the record untouched.
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(L_LPNextTab(para, &tab, &found), L_OK);
        if (found) seen.push_back(tab.position);
    }
    EXPECT_EQ(seen, (std::vector<int32_t>{10, 20, 30}));
    EXPECT_EQ(tab.position, 30) << "past the last tab the record stays";
    EXPECT_EQ(LastCode(), L_OK);
    ASSERT_EQ(L_LPDeleteAllTabs(para), L_OK);
    ASSERT_EQ(L_LPAddTab(para, Tab(5)), L_OK);
    // The walk had run past its end and L_LPInitTabIterator is not called again, so the new tab at
    // 5 is found only because deleting all tabs reset the cursor.
    ASSERT_EQ(L_LPNextTab(para, &tab, &found), L_OK);
    EXPECT_EQ(found, 1u) << "clearing put the cursor on the first tab";
    ASSERT_EQ(L_LPCloseLPara(para), L_OK);
    L_DeleteLastError();
    ASSERT_EQ(L_LPInitTabIterator(para), L_OK);
    EXPECT_EQ(LastCode(), L_WARNING_NOTOPENED);
    // Cleared again so that the next check shows the warning coming from L_LPNextTab itself and
    // not from the call before it.
    L_DeleteLastError();
    ASSERT_EQ(L_LPNextTab(para, &tab, &found), L_OK);
    EXPECT_EQ(LastCode(), L_WARNING_NOTOPENED);
    EXPECT_EQ(found, 1u) << "the walk still works";
}

TEST_F(ParaFormat, UnsetFieldsAndTabsComeFromTheParagraphStyle) {
    MakePara();
    const _LS_OBJID style = Style();
    ASSERT_EQ(L_LPSSetAlignment(style, static_cast<_LE_ALIGNMENT>(3)), L_OK);
    const _LS_TAB styleTabs[] = {Tab(500), Tab(400)};
    ASSERT_EQ(L_LPSSetTabs(style, styleTabs, 2), L_OK);
    // The style's own record is read first and sent back with only 0x8 flagged, so the right
    // indent is replaced and the alignment and tabs set above stay.
    _LS_PARATTR sf{};
    ASSERT_EQ(L_LPSGetParFormat(style, &sf), L_OK);
    sf.set = 0x8;
    sf.rightIndent = 808;
    ASSERT_EQ(L_LPSSetParFormat(style, sf), L_OK);
    // A value the style stores with its bit clear.
    ASSERT_EQ(L_LPSSetLeftIndent(style, 404), L_OK);
    ASSERT_EQ(L_LPSClearParFormatSetBits(style, 0x4), L_OK);
    ASSERT_EQ(L_LPSetLParaStyle(para, style), L_OK);
    _LS_OBJID link = 0;
    ASSERT_EQ(L_LPGetLParaStyle(para, &link), L_OK);
    EXPECT_EQ(link, style);

    // The paragraph's own mask is 0, so the result shows the style alone: 0x9 is alignment 0x1
    // plus right indent 0x8. The left indent 404 and the tabs come through as well, although
    // neither 0x4 nor 0x400 is in the mask.
    _LS_PARATTR f = Current(1);
    EXPECT_EQ(f.alignment, 3u);
    EXPECT_EQ(f.rightIndent, 808);
    EXPECT_EQ(f.leftIndent, 404) << "a clear field is taken whatever the style's bit says";
    EXPECT_EQ(f.set, 0x9u) << "the style's mask is ORed in";
    EXPECT_EQ(Tabs(f), (std::vector<std::pair<int32_t, uint32_t>>{{400, 0}, {500, 0}}));
    // Resolving builds only the returned record. Nothing from the style is stored in the
    // paragraph.
    EXPECT_EQ(Current(0).set, 0u);
    EXPECT_EQ(Current(0).alignment, 1u);

    // A value no setter here uses. When the field is unset and inheritance is off, the getter
    // writes only the flag and leaves the 9 in place.
    _LE_ALIGNMENT a = static_cast<_LE_ALIGNMENT>(9);
    uint32_t isSet = 5;
    ASSERT_EQ(L_LPGetAlignment(para, &a, &isSet, 0), L_OK);
    EXPECT_EQ(a, 9u);
    EXPECT_EQ(isSet, 0u);
    ASSERT_EQ(L_LPGetAlignment(para, &a, &isSet, 1), L_OK);
    EXPECT_EQ(a, 3u);
    EXPECT_EQ(isSet, 1u);
    // The single-field getter is stricter than the whole format: Current(1) returned 404 for this
    // field, but the getter needs the bit set in the paragraph or in the style and otherwise
    // leaves the caller's value alone.
    int32_t left = -3;
    ASSERT_EQ(L_LPGetLeftIndent(para, &left, &isSet, 1), L_OK);
    EXPECT_EQ(left, -3) << "neither sets it";
    EXPECT_EQ(isSet, 0u);

    // The paragraph's own tabs, once its bit is set, even none.
    ASSERT_EQ(L_LPSetTabs(para, nullptr, 0), L_OK);
    // An empty list with its bit set overrides the style's two tabs; it does not fall back to
    // them.
    EXPECT_EQ(Current(1).tabCount, 0);
    const _LS_TAB own[] = {Tab(7)};
    ASSERT_EQ(L_LPSetTabs(para, own, 1), L_OK);
    EXPECT_EQ(Tabs(Current(1)), (std::vector<std::pair<int32_t, uint32_t>>{{7, 0}}));
    // The bit, not the content of the list, decides whose tabs are used: the paragraph still holds
    // 7, but the resolved format shows 400 and 500 again.
    ASSERT_EQ(L_LPClearParFormatSetBits(para, 0x400), L_OK);
    EXPECT_EQ(TabPositions(), std::vector<int32_t>{7}) << "the array stays";
    EXPECT_EQ(Tabs(Current(1)).size(), 2u) << "and the style's come through";

    // Everything set: the paragraph's format as it is.
    _LS_PARATTR all = Current(0);
    // With all these bits set there is nothing left to inherit, so alignment is the paragraph's
    // own 1 and not the style's 3.
    all.set = 0x7FF;
    all.tabs = const_cast<_LS_TAB*>(own);
    all.tabCount = 1;
    ASSERT_EQ(L_LPSetParFormat(para, all), L_OK);
    f = Current(1);
    EXPECT_EQ(f.set, 0x7FFu);
    EXPECT_EQ(f.alignment, 1u);
    EXPECT_EQ(Tabs(f), (std::vector<std::pair<int32_t, uint32_t>>{{7, 0}}));

    // On a page opened by itself the document's view is the resolved one.
    ASSERT_EQ(L_LPClearParFormatSetBits(para, 0x1), L_OK);
    _LS_PARATTR d{};
    ASSERT_EQ(L_LPGetDParaFormat(para, &d), L_OK);
    // With bit 0x1 cleared the alignment falls back to the style's 3, in this view and in
    // L_LPGetDParaFormat alike.
    f = Current(1);
    EXPECT_EQ(d.set, f.set);
    EXPECT_EQ(d.alignment, 3u);
    EXPECT_EQ(Tabs(d), Tabs(f));
}

TEST_F(ParaFormat, AStyleThatIsGoneIsUnlinkedByTheFirstInheritingGetterAndAnotherKindGivesNothing) {
    MakePara();
    const _LS_OBJID style = Style();
    ASSERT_EQ(L_LPSSetLeftIndent(style, 55), L_OK);
    ASSERT_EQ(L_LPSetLParaStyle(para, style), L_OK);
    // Deleting the style does not touch the paragraphs that use it. The plain link getter below
    // still returns the dead id and does not repair it.
    ASSERT_EQ(L_LPSDeleteLParaStyle(style), L_OK);
    _LS_OBJID link = 0;
    ASSERT_EQ(L_LPGetLParaStyle(para, &link), L_OK);
    EXPECT_EQ(link, style);
    int32_t left = 1;
    uint32_t isSet = 1;
    // Looking for the style fails here, which has two effects: the value stays 1 with the flag at
    // 0, and the link is reset to 0. A getter called with inheritance can therefore change the
    // paragraph.
    ASSERT_EQ(L_LPGetLeftIndent(para, &left, &isSet, 1), L_OK);
    EXPECT_EQ(left, 1);
    EXPECT_EQ(isSet, 0u);
    ASSERT_EQ(L_LPGetLParaStyle(para, &link), L_OK);
    EXPECT_EQ(link, 0u);

    // A link to an object that is no paragraph style: nothing read from it, the link kept.
    const _LS_OBJID font = L_LPGAddLFont(lpg);
    ASSERT_EQ(L_LFCloseLFont(font), L_OK);
    // The setter does not check the kind of object, so a font id is stored as it is. As the object
    // exists, the inheriting getters skip it without clearing the link.
    ASSERT_EQ(L_LPSetLParaStyle(para, font), L_OK);
    EXPECT_EQ(Current(1).set, 0u);
    ASSERT_EQ(L_LPGetLeftIndent(para, &left, &isSet, 1), L_OK);
    EXPECT_EQ(isSet, 0u);
    ASSERT_EQ(L_LPGetLParaStyle(para, &link), L_OK);
    EXPECT_EQ(link, font);
    ASSERT_EQ(L_LPSetLParaStyle(para, 0), L_OK);
    ASSERT_EQ(L_LPGetLParaStyle(para, &link), L_OK);
    EXPECT_EQ(link, 0u);
}

TEST_F(ParaFormat, OnAReadOnlyFileEveryChangeIsRefused) {
    MakePara();
    // Written while the file can still be changed, so that the end of the test has a known value
    // to compare with.
    ASSERT_EQ(L_LPSetLeftIndent(para, 5), L_OK);
    Reopen(1);
    const _LS_PARATTR f = Current();
    const _LS_TAB tab = Tab(1);
    // Some of these would change nothing even on a writable file, such as deleting a tab from an
    // empty list or clearing a bit that is not set. They are refused all the same, so the
    // read-only check does not depend on there being something to change.
    const std::vector<std::function<RECERR()>> changes = {
        [&] { return L_LPSetOrigParFormat(para, f); },
        [&] { return L_LPClearOrigParFormatSetBits(para, 1); },
        [&] { return L_LPSetOrigTabs(para, &tab, 1); },
        [&] { return L_LPSetParFormat(para, f); },
        [&] { return L_LPClearParFormatSetBits(para, 4); },
        [&] { return L_LPSetTabs(para, &tab, 1); },
        [&] { return L_LPSetAlignment(para, static_cast<_LE_ALIGNMENT>(2)); },
        [&] { return L_LPSetFirstLineIndent(para, 1); },
        [&] { return L_LPSetLeftIndent(para, 1); },
        [&] { return L_LPSetRightIndent(para, 1); },
        [&] { return L_LPSetSpaceBefore(para, 1); },
        [&] { return L_LPSetSpaceAfter(para, 1); },
        [&] { return L_LPSetLineSpacing(para, _LS_LINESPACING{}); },
        [&] { return L_LPSetBullets(para, _LS_BULLETS{}); },
        [&] { return L_LPSetPagination(para, _LS_PAGINATION{}); },
        [&] { return L_LPAddTab(para, tab); },
        [&] { return L_LPDeleteTab(para, tab); },
        [&] { return L_LPDeleteAllTabs(para); },
        [&] { return L_LPSetLParaStyle(para, 0); },
    };
    for (size_t i = 0; i < changes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(changes[i](), L_ERROR_READONLY);
        EXPECT_EQ(LastMessage(), "Can't Modify object");
    }
    const _LS_PARATTR after = Current();
    EXPECT_EQ(after.set, 0x4u);
    EXPECT_EQ(after.leftIndent, 5);
}

TEST_F(ParaFormat, BothFormatsTheirTabsAndTheStyleLinkSurviveAReopenAtEveryVersion) {
    for (uint32_t version : {0x2005u, 0x2001u, 0x1010u, 0x100Fu, 0x1003u, 0x1001u, 0x1000u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(testing::Message() << std::hex << version);
        // Each version writes to a file of its own. The number in the name is decimal, so 0x1000
        // gives v4096.qzt.
        MakePara(version, "v" + std::to_string(version) + ".qzt");
        const _LS_OBJID style = Style();
        _LS_PARATTR f = Current();
        // 0x43D is alignment 0x1, left indent 0x4, right indent 0x8, space before 0x10, space
        // after 0x20 and tabs 0x400.
        f.set = 0x43D;
        f.alignment = static_cast<_LE_ALIGNMENT>(2);
        f.leftIndent = 41;
        f.rightIndent = 42;
        f.spaceBefore = 43;
        f.spaceAfter = 44;
        // The two tabs at 100 are given with leader 2 before leader 0. They must come back in that
        // order, which shows that equal positions are not sorted by leader on saving or loading.
        const _LS_TAB tabs[] = {Tab(300, 1), Tab(100, 2), Tab(100, 0)};
        f.tabs = const_cast<_LS_TAB*>(tabs);
        f.tabCount = 3;
        ASSERT_EQ(L_LPSetParFormat(para, f), L_OK);
        // The same record is used again with only the first line indent flagged. It still points
        // to the three tabs, but without 0x400 they are ignored, so the original format ends up
        // with none.
        f.set = 0x2;
        f.firstLineIndent = -99;
        ASSERT_EQ(L_LPSetOrigParFormat(para, f), L_OK);
        // Goes to the current format only and lands between 100 and 300. The mask stays 0x43D
        // because adding a tab does not change it.
        ASSERT_EQ(L_LPAddTab(para, Tab(200)), L_OK);
        ASSERT_EQ(L_LPSetLParaStyle(para, style), L_OK);
        Reopen();
        const _LS_PARATTR c = Current();
        EXPECT_EQ(c.set, 0x43Du);
        EXPECT_EQ(c.alignment, 2u);
        EXPECT_EQ(c.leftIndent, 41);
        EXPECT_EQ(c.spaceAfter, 44);
        EXPECT_EQ(Tabs(c),
                  (std::vector<std::pair<int32_t, uint32_t>>{{100, 2}, {100, 0}, {200, 0}, {300, 1}}));
        _LS_PARATTR o{};
        ASSERT_EQ(L_LPGetOrigParFormat(para, &o), L_OK);
        EXPECT_EQ(o.set, 0x2u);
        EXPECT_EQ(o.firstLineIndent, -99);
        EXPECT_EQ(o.tabCount, 0);
        _LS_OBJID link = 0;
        ASSERT_EQ(L_LPGetLParaStyle(para, &link), L_OK);
        EXPECT_EQ(link, style);
        // The cursor starts on the first tab after a load.
        _LS_TAB tab{};
        uint32_t found = 0;
        ASSERT_EQ(L_LPNextTab(para, &tab, &found), L_OK);
        EXPECT_EQ(found, 1u);
        EXPECT_EQ(tab.position, 100);
        // The page is closed in each round because the next one starts with a new page and file.
        L_CloseVantuPage(hdr);
    }
}

} // namespace
