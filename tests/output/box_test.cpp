// Output boxes through their exports: the record at every file version it names, the geometry
// setters with their checks, the columns, the anchor kept by the parent, the box chain, the
// content list with its pastes, the parent the box holds while locked, and what a deletion takes
// with it.
#include <algorithm>
#include <climits>
#include <cstring>

#include "BoxTest.h"
#include "VantuNames.h"
#include "VantuObjects.h"

namespace {

using otest::Ids;
using otest::LastCode;
using otest::LastMessage;
using otest::Para;
using otest::Picture;
using otest::Table;
using otest::Types;

using otest::Cols;

// Takes the style as a plain number and casts it, so a test can store values such as 3 as easily
// as the named L_LS_NOSET.
_LS_LINEATTR Line(uint32_t style, int32_t width, uint32_t color) {
    return _LS_LINEATTR{static_cast<_LE_LINESTYLE>(style), width, color};
}
// Compares all three parts, so a side that kept its style but lost its width or color still counts
// as different.
bool Same(const _LS_LINEATTR& a, const _LS_LINEATTR& b) {
    return a.style == b.style && a.width == b.width && a.color == b.color;
}

// Adds short forms of the shared box helpers to the fixture. The tests take storage, section and
// output document from the base classes, and a test has to call NewSection before it makes a box,
// since the boxes are made in `section`.
class Boxes : public otest::BoxTest {
protected:
    Cols Columns(_LS_OBJID box) { return ColumnsOf(L_OBGetColumns, box); }
    Ids Content(_LS_OBJID box, bool fromEnd = false, Types* types = nullptr) {
        return BoxContent(box, fromEnd, types);
    }
    // A box 10000 wide with inner margins of 500 left and right: 9000 available.
    _LS_OBJID WideBox() {
        // The available width is the box width less the left and right margins: 10000 - 500 - 500
        // = 9000. The column tests below compute with this number, so a change of size or margins
        // here changes their expected tables too.
        const _LS_OBJID box = L_OSAddBox(section, 0);
        EXPECT_NE(box, 0u) << LastMessage();
        EXPECT_EQ(L_OBSetSize(box, tagSIZE{10000, 3000}), L_OK);
        EXPECT_EQ(L_OBSetInternalMargins(box, _LS_MARGIN{0, 0, 500, 500}), L_OK);
        return box;
    }
};

// ---- the record -----------------------------------------------------------------------------------

TEST_F(Boxes, ANewBoxHasTheDefaultsAndDumpsThem) {
    NewSection();
    const _LS_OBJID box = L_OSAddBox(section, 0);
    ASSERT_NE(box, 0u) << LastMessage();
    EXPECT_EQ(L_GetObjType(box), OBJTYP_OBOX);
    EXPECT_EQ(Parent(box), section);
    // Starts at a value that is no expected result, so a getter that returned L_OK without writing
    // its out parameter would be noticed. The ids set to 7 in this file serve the same end.
    uint32_t u = 7;
    ASSERT_EQ(L_OBGetBackgroundColor(box, &u), L_OK);
    EXPECT_EQ(u, 0xFF000002u);
    ASSERT_EQ(L_OBGetColorBehind(box, &u), L_OK);
    EXPECT_EQ(u, 0xFF000002u);
    _LS_PATTERN pattern{};
    ASSERT_EQ(L_OBGetPattern(box, &pattern), L_OK);
    EXPECT_EQ(uint32_t(pattern.type), uint32_t(L_P_NONE));
    EXPECT_EQ(pattern.color, 0xFF000002u);
    _LS_BORDER border{};
    ASSERT_EQ(L_OBGetBorder(box, &border), L_OK);
    // An untouched side is not all zero: it has the style L_LS_NOSET with width 20 and color
    // 0x80000000. The reopen test relies on the same default for a side that was never really set.
    for (const _LS_LINEATTR& side : {border.top, border.bottom, border.left, border.right})
        EXPECT_TRUE(Same(side, Line(L_LS_NOSET, 20, 0x80000000u)));
    _LS_LINEATTR line{};
    ASSERT_EQ(L_OBGetLineType(box, &line), L_OK);
    EXPECT_TRUE(Same(line, Line(L_LS_NOSET, 20, 0x80000000u)));
    EXPECT_EQ(Columns(box), (Cols{{0, 0}})) << "one column of the whole (empty) width";
    _LS_OBJID id = 7;
    ASSERT_EQ(L_OBNextBoxId(box, &id), L_OK);
    EXPECT_EQ(id, 0u);

    // The pieces are compared byte for byte, spelling, spaces and line ends included, so a changed
    // label in the dump needs the same change here. Names of patterns, modes and corners come from
    // the name functions and follow those by themselves.
    const std::string text = Dump(box);
    EXPECT_EQ(text.find("********** CLOBox **********\nLocalId: "), 0u) << text;
    for (const std::string& piece :
         {std::string("\nBackgound Color: ff000002\n"), std::string("\nColumns: \n"),
          std::string("\nColor Behind: ff000002\n"), std::string("\nFlags: 0\n"),
          std::string("\nPattern: ") + L_GetPatternTypeName(L_P_NONE) + ", ff000002\n",
          std::string("\nBorder: ("), std::string("\nAbsulute Position: "),
          std::string("\nWrapping Mode: ") + L_GetWrappingModeName(0) + "\n",
          std::string("\nRoundCorner: ") + L_GetRectCornerName(0) + ", 0\n",
          std::string("\nText Direction: ") + L_GetTextDirectionName(0) + "\n"})
        EXPECT_NE(text.find(piece), std::string::npos) << piece << " in " << text;
    // The corner value is printed as a set of bits: 9 is 8 + 1, so the names for 1 and 8 appear
    // between bars, followed by the radius 5. The flags 0xFFFFFFFE, read as a signed 32-bit
    // number, are -2.
    ASSERT_EQ(L_OBSetRoundCorner(box, _LS_ROUNDCORNER{static_cast<_LE_RECTCORNER>(9), 5}), L_OK);
    ASSERT_EQ(L_OBSetFlags(box, 0xFFFFFFFEu), L_OK);
    const std::string after = Dump(box);
    EXPECT_NE(after.find(std::string("RoundCorner: |") + L_GetRectCornerName(1) + "|" +
                         L_GetRectCornerName(8) + ", 5\n"),
              std::string::npos)
        << after;
    EXPECT_NE(after.find("\nFlags: -2\n"), std::string::npos) << "flags print signed";
}

// Sets each field to a value that differs from its default, saves at one file version, reopens and
// compares. Fields the version does not hold must come back as the defaults of a new box and not
// as the stored values, and the fields around them must still be read at the right place.
TEST_F(Boxes, EveryFieldSurvivesAReopenAtEveryVersionItsRecordNames) {
    struct Case {
        uint32_t version;
        bool chain, flags, decoration;
    };
    // Each row names the groups that a version keeps. The link, absolute position and color behind
    // are kept from the 0x1001 row on, the flags from 0x1004, and shadow, pattern, corner and text
    // direction from 0x1010. 0xFFFFFFFF is the largest unsigned value but -1 when read as signed,
    // and it is expected to keep as little as 0x1000.
    const Case cases[] = {{L_VANTU_VERSION, true, true, true}, {0x1010, true, true, true},
                          {0x1004, true, true, false},         {0x1001, true, false, false},
                          {0x1000, false, false, false},       {0xFFFFFFFFu, false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        NewSection(c.version);
        _LS_OBJID box = L_OSAddBox(section, 0);
        const _LS_OBJID other = L_OSAddFlowBox(section);
        ASSERT_NE(box, 0u);
        ASSERT_NE(other, 0u);
        // These ids are compared again after the reopen, so the test also depends on the storage
        // getting the same slot and the objects keeping their local ids.
        const _LS_OBJID par = Add<Para>(box), tab = Add<Table>(box);
        ASSERT_EQ(L_OBSetInternalMargins(box, _LS_MARGIN{1, 2, 3, 4}), L_OK);
        const _LS_LINEATTR thick = Line(3, 40, 0x112233);
        // The bottom side is given with L_LS_NOSET and width 0. Such a side is not stored, so the
        // check after the reopen expects the default width 20 and color 0x80000000 there, not the
        // zeros passed here.
        ASSERT_EQ(L_OBSetBorder(box, _LS_BORDER{thick, Line(L_LS_NOSET, 0, 0), thick, thick}), L_OK);
        ASSERT_EQ(L_OBSetBackgroundColor(box, 0xABCDEF), L_OK);
        ASSERT_EQ(L_OBSetPosition(box, _LS_POSITION{-5, 6},
                                  _LS_RELATIVETO{static_cast<_LE_RELATIVE>(1), static_cast<_LE_RELATIVE>(2)}),
                  L_OK);
        ASSERT_EQ(L_OBSetSize(box, tagSIZE{8000, 900}), L_OK);
        ASSERT_EQ(L_OBSetWrapping(box, static_cast<_LE_WRAPPINGMODE>(3)), L_OK);
        ASSERT_EQ(L_OBSetDistanceFromText(box, _LS_MARGIN{9, 8, 7, 6}), L_OK);
        // The last column has no neighbor to its right, so its space is dropped: 900 goes in and 0
        // comes back, while 500 and 700 stay. The expected list after the reopen is written
        // accordingly.
        const _LS_COLUMNSIZE cols[] = {{3000, 500}, {1000, 700}, {2000, 900}};
        ASSERT_EQ(L_OBSetColumns(box, 3, cols), L_OK);
        ASSERT_EQ(L_OBSetLineType(box, Line(2, 30, 0x123456)), L_OK);
        // One call sets both directions: `box` names `other` as next, and `other` gets `box` as
        // previous. Both are checked after the reopen.
        ASSERT_EQ(L_OBSetNextBoxId(box, other), L_OK);
        ASSERT_EQ(L_OBSetAbsPosition(box, _LS_POSITION{70, 80}), L_OK);
        ASSERT_EQ(L_OBSetColorBehind(box, 0x445566), L_OK);
        ASSERT_EQ(L_OBSetFlags(box, 0x8001), L_OK);
        ASSERT_EQ(L_OBSetShadow(box, _LS_SHADOW{static_cast<_LE_RECTCORNER>(2), 12}), L_OK);
        ASSERT_EQ(L_OBSetPattern(box, _LS_PATTERN{static_cast<_LE_PATTERNTYPE>(3), 0x10}), L_OK);
        ASSERT_EQ(L_OBSetRoundCorner(box, _LS_ROUNDCORNER{static_cast<_LE_RECTCORNER>(5), 33}), L_OK);
        ASSERT_EQ(L_OBSetTextDirection(box, static_cast<_LE_TEXTDIRECTION>(1)), L_OK);

        Reopen();
        section = FirstSection();
        ASSERT_EQ(L_OSInitBoxRuleLineIterator(section, 0, nullptr, 0), L_OK);
        // Cleared first, so that the check below proves the walk really delivered the box and did
        // not just leave the old id in place.
        box = 0;
        ASSERT_EQ(L_OSNextBoxId(section, &box, nullptr), L_OK);
        ASSERT_NE(box, 0u);
        EXPECT_EQ(L_GetObjType(box), OBJTYP_OBOX);
        EXPECT_EQ(Content(box), (Ids{par, tab}));
        _LS_MARGIN m{};
        ASSERT_EQ(L_OBGetInternalMargins(box, &m), L_OK);
        // Packs the four sides into one number, a digit for each: 1, 2, 3 and 4 give 1234, and two
        // swapped sides would give another number. It also shows the order of the initializer,
        // which is top, bottom, right, left.
        EXPECT_EQ(m.top * 1000 + m.bottom * 100 + m.right * 10 + m.left, 1234);
        _LS_BORDER border{};
        ASSERT_EQ(L_OBGetBorder(box, &border), L_OK);
        EXPECT_TRUE(Same(border.top, thick));
        EXPECT_TRUE(Same(border.bottom, Line(L_LS_NOSET, 20, 0x80000000u)));
        EXPECT_TRUE(Same(border.right, thick));
        uint32_t u = 0;
        ASSERT_EQ(L_OBGetBackgroundColor(box, &u), L_OK);
        EXPECT_EQ(u, 0xABCDEFu);
        _LS_POSITION pos{};
        _LS_RELATIVETO rel{};
        ASSERT_EQ(L_OBGetPosition(box, &pos, &rel), L_OK);
        EXPECT_EQ(pos.x, -5);
        EXPECT_EQ(uint32_t(rel.second), 2u);
        tagSIZE size{};
        ASSERT_EQ(L_OBGetSize(box, &size), L_OK);
        EXPECT_EQ(size.cx, 8000);
        _LE_WRAPPINGMODE wrap{};
        ASSERT_EQ(L_OBGetWrapping(box, &wrap), L_OK);
        EXPECT_EQ(uint32_t(wrap), 3u);
        ASSERT_EQ(L_OBGetDistanceFromText(box, &m), L_OK);
        EXPECT_EQ(m.left, 6);
        EXPECT_EQ(Columns(box), (Cols{{3000, 500}, {1000, 700}, {2000, 0}}));
        _LS_LINEATTR line{};
        ASSERT_EQ(L_OBGetLineType(box, &line), L_OK);
        EXPECT_TRUE(Same(line, Line(2, 30, 0x123456)));

        _LS_OBJID id = 0;
        // Both ends of the link are held in the boxes' own records. At the versions without the
        // link, `box` has no next and `other` no previous, although both boxes are still there.
        ASSERT_EQ(L_OBNextBoxId(box, &id), L_OK);
        EXPECT_EQ(id, c.chain ? other : 0u);
        ASSERT_EQ(L_OBPrevBoxId(other, &id), L_OK);
        EXPECT_EQ(id, c.chain ? box : 0u);
        ASSERT_EQ(L_OBGetAbsPosition(box, &pos), L_OK);
        EXPECT_EQ(pos.y, c.chain ? 80 : 0);
        ASSERT_EQ(L_OBGetColorBehind(box, &u), L_OK);
        EXPECT_EQ(u, c.chain ? 0x445566u : 0xFF000002u);
        ASSERT_EQ(L_OBGetFlags(box, &u), L_OK);
        EXPECT_EQ(u, c.flags ? 0x8001u : 0u);
        _LS_SHADOW shadow{};
        // From here on the expected values depend on the decoration group. Its defaults are not
        // all zero: a pattern that was not stored comes back as L_P_NONE with color 0xFF000002.
        ASSERT_EQ(L_OBGetShadow(box, &shadow), L_OK);
        EXPECT_EQ(shadow.size, c.decoration ? 12 : 0);
        _LS_PATTERN pattern{};
        ASSERT_EQ(L_OBGetPattern(box, &pattern), L_OK);
        EXPECT_EQ(uint32_t(pattern.type), c.decoration ? 3u : uint32_t(L_P_NONE));
        EXPECT_EQ(pattern.color, c.decoration ? 0x10u : 0xFF000002u);
        _LS_ROUNDCORNER corner{};
        ASSERT_EQ(L_OBGetRoundCorner(box, &corner), L_OK);
        EXPECT_EQ(corner.radius, c.decoration ? 33 : 0);
        _LE_TEXTDIRECTION direction{};
        ASSERT_EQ(L_OBGetTextDirection(box, &direction), L_OK);
        EXPECT_EQ(uint32_t(direction), c.decoration ? 1u : 0u);
        // The next round makes its storage under the same file names, and a storage still open for
        // writing cannot be made again, so each round has to close its own.
        ASSERT_EQ(L_CloseVantuStorage(storage), L_OK);
    }
}

TEST_F(Boxes, DamagedOrCutRecordsFailCleanly) {
    NewSection();
    const _LS_OBJID box = L_OSAddBox(section, 0);
    // A distance of its own marks where the column count follows.
    ASSERT_EQ(L_OBSetDistanceFromText(box, _LS_MARGIN{0x5A5A5A5A, 0x5A5A5A5A, 0x5A5A5A5A, 0x5A5A5A5A}), L_OK);
    // Two columns give the count a known value, 2, and put two entries of 8 bytes after it. The
    // steps below search for this layout and cut it.
    const _LS_COLUMNSIZE cols[] = {{100, 5}, {200, 0}};
    ASSERT_EQ(L_OBSetColumns(box, 2, cols), L_OK);
    const std::vector<uint8_t> body = otest::RecordBody(Object(box));
    auto load = [&](const std::vector<uint8_t>& bytes) {
        return otest::LoadRecord<CLOBox>(OutTable(), 40, bytes);
    };
    // The undamaged record has to load first. Otherwise the failures expected below could come
    // from the way the record was built and would prove nothing about the damage.
    EXPECT_EQ(load(body), vtest::Caught{});
    // Tries each shorter length, from no bytes at all up to one byte less than the whole. All must
    // throw, so the reader needs the record up to its last byte and reports an early end instead
    // of going on with defaults.
    for (size_t n = 0; n < body.size(); ++n)
        EXPECT_NE(load(std::vector<uint8_t>(body.begin(), body.begin() + long(n))).code, 0) << n;
    const size_t at = otest::AfterMark(body);
    ASSERT_LT(at, body.size());
    // Makes sure that the position found is the column count before it is overwritten. The count
    // is stored with its low byte first, so 2 is visible in the first of its four bytes.
    ASSERT_EQ(body[at], 2);
    // Both counts ask for more than the record holds. 0x10000 entries of 8 bytes need 524288
    // bytes, and 0x7FFFFFFF entries need more than 32 bits can express, so a length check done in
    // 32 bits would work with a wrapped number. The count has to be compared with the data left
    // before the entries are read.
    for (uint32_t bad : {0x7FFFFFFFu, 0x10000u}) {
        std::vector<uint8_t> bytes = body;
        std::memcpy(&bytes[at], &bad, 4);
        EXPECT_EQ(load(bytes), (vtest::Caught{L_FERROR_FILEFORMAT, "Data Length",
                                              VantuMakeId(VantuIdSlot(box), L_PAGE_OUTPUTDOC, 99)}))
            << bad;
    }
    // A count of 0 or below is a box without columns; the two entries after it are then read as
    // the line between columns and the rest, which still fits the record.
    for (uint32_t none : {0u, 0xFFFFFFFFu}) {
        std::vector<uint8_t> bytes = body;
        std::memcpy(&bytes[at], &none, 4);
        // Removes the two 8-byte entries after the count, 16 bytes in all, so that whatever
        // follows the columns in the record now comes directly after the count. The rest of the
        // body stays as it was written.
        bytes.erase(bytes.begin() + long(at) + 4, bytes.begin() + long(at) + 4 + 16);
        // Builds the record by hand because the loaded box is needed afterwards. LoadRecord
        // destroys its object as soon as it has been read.
        CLObjData record;
        record.SetVersion(L_VANTU_VERSION);
        record.SetType(40);
        record.SetLocalId(99);
        record.SetData(bytes.data(), static_cast<uint32_t>(bytes.size()));
        CLOBox loaded(OutTable(), record);
        CLObjData again;
        again.SetVersion(L_VANTU_VERSION);
        loaded.Write(again);
        // Equal length shows that no column entry was added on the way. The count itself is
        // checked next: 0xFFFFFFFF is not kept but written back as 0, the same as a count that was
        // 0 from the start.
        EXPECT_EQ(again.GetLength(), bytes.size()) << "written back with count 0";
        uint32_t count = 7;
        std::memcpy(&count, again.GetData() + at, 4);
        EXPECT_EQ(count, 0u);
    }
}

// ---- geometry and decoration -------------------------------------------------------------------------

TEST_F(Boxes, ColumnsFillTheAvailableWidthAndRefuseWhatCannotFit) {
    NewSection();
    const _LS_OBJID box = WideBox();
    EXPECT_EQ(Columns(box), (Cols{{9000, 0}}));
    // One call of L_OBSetEqualTextColumns with its expected result. The rows run in order on the
    // same box, so a refused row expects the columns of the last row that succeeded; moving or
    // inserting a row changes what the refused rows after it must list.
    struct Case {
        int32_t count, width;
        RECERR code;
        const char* message;
        Cols columns; // after the call (unchanged on failure)
    };
    const Cols three{{2000, 1500}, {2000, 1500}, {2000, 0}};
    // The width left over is shared among the gaps, and the remainder goes to the last column.
    // Three columns of 2000 leave 3000 for two gaps, 1500 each. Four leave 1000 for three gaps,
    // 333 each, and the last unit makes the last column 2001. Two of 4500 leave nothing, and five
    // of 2000 need 10000 of 9000 and are refused. Two of -1000 leave 9000 + 2000 = 11000 for the
    // one gap.
    const Case cases[] = {
        {3, 2000, L_OK, "", three},
        {4, 2000, L_OK, "", {{2000, 333}, {2000, 333}, {2000, 333}, {2001, 0}}},
        {2, 4500, L_OK, "", {{4500, 0}, {4500, 0}}},
        {3, 2000, L_OK, "", three},
        {5, 2000, L_ERROR_PARAMETER, "too big column size", three},
        {2, INT32_MAX, L_ERROR_PARAMETER, "too big column size", three},
        {0, 100, L_ERROR_PARAMETER, "negative column number", three},
        {-2, 100, L_ERROR_PARAMETER, "negative column number", three},
        // A width below 0 is not refused; the space between absorbs it.
        {2, -1000, L_OK, "", {{-1000, 11000}, {-1000, 0}}},
        {3, 0, L_OK, "", {{0, 4500}, {0, 4500}, {0, 0}}},
        // Whatever the width, each column takes one unit of the 9000 at least: a count beyond is
        // refused before anything is made for it.
        {9001, 0, L_ERROR_PARAMETER, "too big column size", {{0, 4500}, {0, 4500}, {0, 0}}},
        {INT32_MAX, 0, L_ERROR_PARAMETER, "too big column size", {{0, 4500}, {0, 4500}, {0, 0}}},
        {INT32_MAX, -1, L_ERROR_PARAMETER, "too big column size", {{0, 4500}, {0, 4500}, {0, 0}}},
        // A single column stores no sizes: it is the implicit one.
        {1, 100, L_OK, "", {{9000, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + "x" + std::to_string(c.width));
        // Clears the error of the row before, so that the message compared below belongs to this
        // call.
        L_DeleteLastError();
        EXPECT_EQ(L_OBSetEqualTextColumns(box, c.count, c.width), c.code);
        if (c.code != L_OK) { EXPECT_EQ(LastMessage(), c.message); }
        EXPECT_EQ(Columns(box), c.columns);
    }
    // As many columns as the width has units still fit.
    ASSERT_EQ(L_OBSetEqualTextColumns(box, 9000, 0), L_OK);
    // The limit itself is accepted, and one more is refused in the table above. Just the number of
    // columns is compared here, not the widths.
    EXPECT_EQ(Columns(box).size(), 9000u);

    const _LS_COLUMNSIZE given[] = {{3000, 500}, {3000, 700}};
    ASSERT_EQ(L_OBSetColumns(box, 2, given), L_OK);
    // Given columns are kept as they are and not stretched: 3000 + 500 + 3000 uses 6500 of the
    // 9000. The space of the last column, 700, is dropped again.
    EXPECT_EQ(Columns(box), (Cols{{3000, 500}, {3000, 0}}));
    EXPECT_EQ(L_OBSetColumns(box, -1, given), L_ERROR_PARAMETER);
    EXPECT_EQ(LastMessage(), "negative number of column");
    EXPECT_EQ(L_OBSetColumns(box, 2, nullptr), L_ERROR_PARAMETER);
    EXPECT_EQ(Columns(box), (Cols{{3000, 500}, {3000, 0}}));
    // With a count of 0 the array is not needed, so null is accepted here although it was refused
    // with a count of 2. The box returns to its one implicit column.
    ASSERT_EQ(L_OBSetColumns(box, 0, nullptr), L_OK);
    EXPECT_EQ(Columns(box), (Cols{{9000, 0}}));
    int32_t n = 0;
    const _LS_COLUMNSIZE* c = nullptr;
    EXPECT_EQ(L_OBGetColumns(box, nullptr, &c), L_ERROR_PARAMETER);
    EXPECT_EQ(L_OBGetColumns(box, &n, nullptr), L_ERROR_PARAMETER);

    // The single equal column is written as no columns at all.
    ASSERT_EQ(L_OBSetEqualTextColumns(box, 1, 100), L_OK);
    // The 9000 after the reopen is worked out again from the stored size and margins. The width
    // 100 that was passed for the single column appears nowhere.
    Reopen();
    section = FirstSection();
    _LS_OBJID again = 0;
    ASSERT_EQ(L_OSInitBoxRuleLineIterator(section, 0, nullptr, 0), L_OK);
    ASSERT_EQ(L_OSNextBoxId(section, &again, nullptr), L_OK);
    EXPECT_EQ(Columns(again), (Cols{{9000, 0}}));
}

// Covers three kinds of refusal: values out of range, ids of the wrong object, and a file opened
// read-only. After each kind a getter confirms that the stored values are still those of the last
// successful call.
TEST_F(Boxes, SettersCheckTheirValuesAndAReadOnlyFileRefusesThem) {
    NewSection();
    _LS_OBJID box = L_OSAddBox(section, 0);
    // Starts from 1 on all sides, so the sum of 4 checked after the loop shows that none of the
    // refused calls stored a part of its margins.
    ASSERT_EQ(L_OBSetInternalMargins(box, _LS_MARGIN{1, 1, 1, 1}), L_OK);
    // Makes one side negative at a time, so that a check that left out a side would be found.
    for (const _LS_MARGIN bad : {_LS_MARGIN{-1, 0, 0, 0}, _LS_MARGIN{0, -1, 0, 0}, _LS_MARGIN{0, 0, -1, 0},
                                 _LS_MARGIN{0, 0, 0, -1}}) {
        EXPECT_EQ(L_OBSetInternalMargins(box, bad), L_ERROR_PARAMETER);
        EXPECT_EQ(LastMessage(), "negative margins");
        EXPECT_EQ(L_OBSetDistanceFromText(box, bad), L_ERROR_PARAMETER);
        EXPECT_EQ(LastMessage(), "negative margins");
    }
    _LS_MARGIN m{};
    ASSERT_EQ(L_OBGetInternalMargins(box, &m), L_OK);
    EXPECT_EQ(m.top + m.bottom + m.left + m.right, 4);

    // Sides given with L_LS_NOSET keep what is stored.
    const _LS_LINEATTR a = Line(2, 10, 1), b = Line(3, 30, 2);
    ASSERT_EQ(L_OBSetBorder(box, _LS_BORDER{a, a, a, a}), L_OK);
    // The width and color given with L_LS_NOSET are ignored along with the style, so top and right
    // stay exactly `a`. The initializer order of a border is top, bottom, left, right; a margin
    // has right before left, which is easy to mix up.
    ASSERT_EQ(L_OBSetBorder(box, _LS_BORDER{Line(L_LS_NOSET, 1, 1), b, b, Line(L_LS_NOSET, 1, 1)}), L_OK);
    _LS_BORDER border{};
    ASSERT_EQ(L_OBGetBorder(box, &border), L_OK);
    EXPECT_TRUE(Same(border.top, a));
    EXPECT_TRUE(Same(border.bottom, b));
    EXPECT_TRUE(Same(border.left, b));
    EXPECT_TRUE(Same(border.right, a));
    EXPECT_EQ(L_OBGetBorder(box, nullptr), L_ERROR_PARAMETER);
    EXPECT_EQ(L_OBGetPosition(box, nullptr, nullptr), L_ERROR_PARAMETER);
    // A valid id of another kind and an id of 0 are told apart by their codes: the section gives
    // L_ERROR_OBJTYPE, 0 gives L_ERROR_OBJID.
    EXPECT_EQ(L_OBSetSize(section, tagSIZE{1, 1}), L_ERROR_OBJTYPE);
    EXPECT_EQ(L_OBSetSize(0, tagSIZE{1, 1}), L_ERROR_OBJID);

    // Read-only: every setter refuses before it changes anything, but a line type of
    // L_LS_NOSET is no change at all and succeeds.
    Reopen(1);
    section = FirstSection();
    ASSERT_EQ(L_OSInitBoxRuleLineIterator(section, 0, nullptr, 0), L_OK);
    ASSERT_EQ(L_OSNextBoxId(section, &box, nullptr), L_OK);
    EXPECT_EQ(L_OBSetLineType(box, Line(L_LS_NOSET, 99, 99)), L_OK);
    EXPECT_EQ(L_OBSetLineType(box, Line(2, 99, 99)), L_ERROR_READONLY);
    EXPECT_EQ(L_OBSetFlags(box, 1), L_ERROR_READONLY);
    EXPECT_EQ(L_OBSetInternalMargins(box, _LS_MARGIN{-1, 0, 0, 0}), L_ERROR_READONLY) << "refused first";
    // A count of 0 with null, and a link or anchor of 0, are accepted in a writable file. Here the
    // refusal can therefore come from the read-only state alone.
    EXPECT_EQ(L_OBSetColumns(box, 0, nullptr), L_ERROR_READONLY);
    EXPECT_EQ(L_OBSetNextBoxId(box, 0), L_ERROR_READONLY);
    EXPECT_EQ(L_OBSetRelativeToParId(box, 0), L_ERROR_READONLY);
    EXPECT_EQ(L_OBSave(box), L_ERROR_READONLY);
    EXPECT_EQ(L_OBDeleteBox(box), L_ERROR_READONLY);
    ASSERT_EQ(L_OBGetBorder(box, &border), L_OK);
    EXPECT_TRUE(Same(border.right, a));
}

// ---- anchor and chain ----------------------------------------------------------------------------------

TEST_F(Boxes, TheAnchorIsKeptByTheParentsBoxList) {
    NewSection();
    // The local ids 900 and 901 are made up and no object is created for them. The anchor is just
    // kept as a number, so the test needs no real paragraph.
    const _LS_OBJID p = VantuMakeId(VantuIdSlot(section), L_PAGE_OUTPUTDOC, 900);
    const _LS_OBJID q = VantuMakeId(9, 3, 901); // slot and page are not the anchor's
    const _LS_OBJID box = L_OSAddBox(section, p), flow = L_OSAddFlowBox(section);
    ASSERT_NE(box, 0u);
    ASSERT_NE(flow, 0u);
    _LS_OBJID got = 7;
    ASSERT_EQ(L_OBGetRelativeToParId(box, &got), L_OK);
    EXPECT_EQ(got, p);
    // Only the local id of the anchor is kept. `q` goes in with slot 9 and page 3 and comes back
    // with the slot of the section, L_PAGE_OUTPUTDOC and 901.
    ASSERT_EQ(L_OBSetRelativeToParId(box, q), L_OK);
    ASSERT_EQ(L_OBGetRelativeToParId(box, &got), L_OK);
    EXPECT_EQ(got, VantuMakeId(VantuIdSlot(section), L_PAGE_OUTPUTDOC, 901));
    uint32_t count = 0;
    Object<CLOSection>(section).GetNumberOfRelative(901, &count);
    EXPECT_EQ(count, 1u);

    // A flow box has no entry in the box list.
    ASSERT_EQ(L_OBGetRelativeToParId(flow, &got), L_OK);
    // A flow box stands in the content of the section and so has no place to keep an anchor.
    // Asking is harmless and gives 0, while setting one is an error.
    EXPECT_EQ(got, 0u);
    EXPECT_EQ(L_OBSetRelativeToParId(flow, p), L_ERROR_OBJID);
    EXPECT_EQ(LastMessage(), "Can't find obj in boxList");
    EXPECT_EQ(L_OBGetRelativeToParId(box, nullptr), L_ERROR_PARAMETER);

    // The anchor survives a reopen; asking without having opened the section warns and goes on.
    Reopen();
    // Clears the last error so that the warning checked below must come from the getter. The call
    // still returns L_OK, so a caller learns of the warning through the last error alone.
    L_DeleteLastError();
    ASSERT_EQ(L_OBGetRelativeToParId(box, &got), L_OK);
    EXPECT_EQ(got, VantuMakeId(VantuIdSlot(box), L_PAGE_OUTPUTDOC, 901));
    EXPECT_EQ(LastCode(), L_WARNING_NOTOPENED);
}

// Follows the links of three boxes step by step. Each step builds on the links left by the one
// before, stale ones included, so the order of the calls matters.
TEST_F(Boxes, TheChainLinksBackAndRefusesWhatIsNoBox) {
    NewSection();
    const _LS_OBJID a = L_OSAddBox(section, 0), b = L_OSAddBox(section, 0), c = L_OSAddFlowBox(section);
    auto next = [](_LS_OBJID box) {
        _LS_OBJID id = 7;
        EXPECT_EQ(L_OBNextBoxId(box, &id), L_OK);
        return id;
    };
    auto prev = [](_LS_OBJID box) {
        _LS_OBJID id = 7;
        EXPECT_EQ(L_OBPrevBoxId(box, &id), L_OK);
        return id;
    };
    ASSERT_EQ(L_OBSetNextBoxId(a, b), L_OK);
    EXPECT_EQ(next(a), b);
    EXPECT_EQ(prev(b), a);
    ASSERT_EQ(L_OBSetNextBoxId(a, c), L_OK);
    EXPECT_EQ(prev(c), a);
    EXPECT_EQ(prev(b), a) << "the box named before keeps its link";
    // Setting the previous box works the same way from the other side: `a` gets `b` as previous
    // and `b` gets `a` as next. The later check that the previous box of `a` is still `b` refers
    // to this call.
    ASSERT_EQ(L_OBSetPrevBoxId(a, b), L_OK);
    EXPECT_EQ(next(b), a);
    ASSERT_EQ(L_OBSetNextBoxId(a, 0), L_OK);
    EXPECT_EQ(next(a), 0u);
    EXPECT_EQ(prev(c), a) << "clearing touches no other box";

    // An object of another kind has no link to write back: refused, nothing changes.
    const _LS_OBJID par = Add<Para>(a);
    EXPECT_EQ(L_OBSetNextBoxId(a, section), L_ERROR_OBJTYPE);
    EXPECT_EQ(L_OBSetPrevBoxId(a, par), L_ERROR_OBJTYPE);
    EXPECT_EQ(next(a), 0u);
    EXPECT_EQ(prev(a), b);
    // An id that names no object is kept as given; its slot comes back as the box's own.
    const _LS_OBJID nowhere = VantuMakeId(77, L_PAGE_OUTPUTDOC, 4000);
    ASSERT_EQ(L_OBSetNextBoxId(a, nowhere), L_OK);
    // Slot 77 is not kept; the local id 4000 is. The result is put together from the slot of the
    // box, L_PAGE_OUTPUTDOC and 4000.
    EXPECT_EQ(next(a), VantuMakeId(VantuIdSlot(a), L_PAGE_OUTPUTDOC, 4000));
    // A box that names a box that is gone still gives the id.
    ASSERT_EQ(L_OBSetNextBoxId(a, b), L_OK);
    // Deleting a box does not clear the links that other boxes hold to it. Code that follows a
    // chain has to expect an id whose object no longer exists.
    ASSERT_EQ(L_OBDeleteBox(b), L_OK);
    EXPECT_EQ(next(a), b);
    EXPECT_EQ(L_OBNextBoxId(a, nullptr), L_ERROR_PARAMETER);
}

// ---- the content list ------------------------------------------------------------------------------------

TEST_F(Boxes, TheContentListWalksInBothDirectionsWithTypes) {
    NewSection();
    const _LS_OBJID box = L_OSAddBox(section, 0);
    EXPECT_EQ(Content(box), Ids{});
    EXPECT_EQ(Content(box, true), Ids{});
    const _LS_OBJID p1 = Add<Para>(box), p2 = Add<Para>(box);
    // An insert after 0 goes to the front, and an insert after an id goes directly behind it. From
    // p1, p2 the list becomes t, p1, p2 and then t, p1, pic, p2.
    const _LS_OBJID t = Object<CLOBox>(box).InsertContent<Table>(0);
    const _LS_OBJID pic = Object<CLOBox>(box).InsertContent<Picture>(p1);
    EXPECT_EQ(Parent(t), box);
    Types types;
    EXPECT_EQ(Content(box, false, &types), (Ids{t, p1, pic, p2}));
    EXPECT_EQ(types, (Types{48, 44, 45, 44}));
    EXPECT_EQ(Content(box, true), (Ids{p2, pic, p1, t}));
    int32_t n = 0;
    ASSERT_EQ(L_OBGetNumberOfParPicTable(box, &n), L_OK);
    EXPECT_EQ(n, 4);
    // The two entries change places and the ones between them stay: t, p1, pic, p2 becomes p2, p1,
    // pic, t. Moving t behind p2 would have given p1, pic, p2, t instead.
    ASSERT_EQ(L_OBChangeParPicTableOrder(box, t, p2), L_OK);
    EXPECT_EQ(Content(box), (Ids{p2, p1, pic, t}));
    EXPECT_EQ(L_OBChangeParPicTableOrder(box, t, section), L_ERROR_OBJID);
    EXPECT_EQ(LastMessage(), "Id not Search");

    // An insert after an id the box does not hold makes nothing.
    EXPECT_EQ(vtest::Catch([&] { Object<CLOBox>(box).InsertContent<Para>(section); }).message,
              "Id not Search");
    // The next object made has the local id directly after the picture, so the refused insert must
    // have looked for its position before it took an id.
    EXPECT_EQ(VantuIdLocal(Add<Para>(section)), VantuIdLocal(pic) + 1) << "no identifier was used up";

    // A child deleted through its own family is no longer counted; a handle walks on its own.
    Object(p1).Delete();
    ASSERT_EQ(L_OBGetNumberOfParPicTable(box, &n), L_OK);
    EXPECT_EQ(n, 3);
    L_ITERATOR it = nullptr;
    ASSERT_EQ(L_OBCreateParPicTableIterator(box, &it), L_OK);
    // The last argument 1 starts the handle at the end of the list, so the first step back gives
    // t, the last entry after the exchange above.
    ASSERT_EQ(L_OBInitParPicTableIterator(box, it, 1), L_OK);
    _LS_OBJID id = 0;
    L_OBJTYPE type{};
    ASSERT_EQ(L_OBPrevParPicTableId(box, &id, &type, it), L_OK);
    EXPECT_EQ(id, t);
    ASSERT_EQ(L_OBDeleteParPicTableIterator(box, it), L_OK);
    EXPECT_EQ(L_OBNextParPicTableId(box, &id, &type, it), L_ERROR_PARAMETER) << "a deleted handle";

    // Walking a box the caller has not opened warns and goes on; a null out pointer does nothing.
    EXPECT_EQ(L_OBCloseBox(box), L_OK); // gives back the creation lock
    ASSERT_EQ(Locks(box), 0);
    L_DeleteLastError();
    // The box is not open at this point, and still no warning is left: with a null out pointer the
    // call ends before it would report that.
    EXPECT_EQ(L_OBCreateParPicTableIterator(box, nullptr), L_OK);
    EXPECT_EQ(LastCode(), L_OK);
    EXPECT_EQ(L_OBCloseBox(box), L_OK);
    EXPECT_EQ(Locks(box), 0) << "closing an unopened box changes nothing";
    EXPECT_EQ(Content(box), (Ids{p2, pic, t}));
    EXPECT_EQ(LastCode(), L_WARNING_NOTOPENED);
}

// A paste takes the object that was parked before by a cut. The kind is checked against what a box
// may contain, not against the name of the export, and a refused paste leaves the content list and
// the object's parent as they were.
TEST_F(Boxes, PastesTakeContentKindsOnlyAndNeverAnAncestor) {
    NewSection();
    const _LS_OBJID box = L_OSAddBox(section, 0), other = L_OSAddBox(section, 0);
    const _LS_OBJID first = Add<Para>(box);
    // Nothing parked, and a second paste after a successful one.
    EXPECT_EQ(L_OBInsertThisPar(box, 0), L_ERROR_OBJID);
    EXPECT_EQ(LastMessage(), "Bad Page id.");
    const _LS_OBJID moved = Add<Para>(section);
    Cut(moved);
    ASSERT_EQ(L_OBInsertThisPicture(box, first), L_OK) << "any content kind through any paste";
    EXPECT_EQ(Parent(moved), box);
    EXPECT_EQ(Content(box), (Ids{first, moved}));
    // The paste that succeeded used up the parked object, so this one fails in the same way as the
    // first call, when nothing had been parked yet.
    EXPECT_EQ(L_OBInsertThisTable(box, 0), L_ERROR_OBJID);
    EXPECT_EQ(LastMessage(), "Bad Page id.");

    // A box, a section or the box's own parent are no content of a box.
    struct Case {
        _LS_OBJID parked;
        RECERR code;
    };
    for (const Case& c :
         {Case{other, L_ERROR_OBJTYPE}, Case{box, L_ERROR_OBJTYPE}, Case{section, L_ERROR_OBJTYPE}}) {
        SCOPED_TRACE(c.parked);
        // Parks the object directly in the table of the output document, so that kinds a box does
        // not accept can reach the paste as well.
        OutTable()->PutToScratch(VantuIdLocal(c.parked));
        EXPECT_EQ(L_OBInsertThisPar(box, 0), c.code);
        EXPECT_EQ(Content(box), (Ids{first, moved}));
    }
    // A paste after an id the box does not hold lists nothing and keeps the object where it was.
    const _LS_OBJID loose = Add<Table>(other);
    Cut(loose);
    EXPECT_EQ(L_OBInsertThisTable(box, section), L_ERROR_OBJID);
    EXPECT_EQ(Parent(loose), other);
    EXPECT_EQ(Content(box), (Ids{first, moved}));
}

// Each lock on a box also holds one lock on its parent. The test counts the parent's locks while
// the box is opened, closed, moved and deleted, and finally when the parent cannot be used.
TEST_F(Boxes, ABoxHoldsItsParentWhileLockedAndFollowsAPaste) {
    NewSection();
    const _LS_OBJID second = L_ODAddSection(out);
    // The sections may hold locks of their own at this point, so all later counts are relative to
    // these two numbers.
    const int32_t base1 = Locks(section), base2 = Locks(second);
    const _LS_OBJID box = L_OSAddBox(section, 0);
    ASSERT_NE(box, 0u);
    EXPECT_EQ(Locks(section), base1 + 1) << "the creation lock of the box holds its parent";
    ASSERT_EQ(L_OBOpenBox(box), L_OK);
    EXPECT_EQ(Locks(section), base1 + 2);
    ASSERT_EQ(L_OBCloseBox(box), L_OK);
    EXPECT_EQ(Locks(section), base1 + 1);

    // Cut from one section and pasted into the other: the held locks move with the box.
    ASSERT_EQ(L_OBOpenBox(box), L_OK);
    // L_OBSave parks the box for the paste in the next step. The box has two locks here, one from
    // its creation and one from the open above, and both must pass from the first section to the
    // second.
    ASSERT_EQ(L_OBSave(box), L_OK);
    ASSERT_EQ(L_OSInsertThisBox(second, 0, 0), L_OK) << LastMessage();
    EXPECT_EQ(Parent(box), second);
    EXPECT_EQ(Locks(box), 2);
    EXPECT_EQ(Locks(section), base1);
    EXPECT_EQ(Locks(second), base2 + 2);
    uint32_t n = 0;
    ASSERT_EQ(L_OSGetNumberOfBox(section, &n), L_OK);
    EXPECT_EQ(n, 0u);
    ASSERT_EQ(L_OSGetNumberOfBox(second, &n), L_OK);
    EXPECT_EQ(n, 1u);

    // Deleting the box gives back every lock it held, and takes its content with it.
    const _LS_OBJID par = Add<Para>(box), tab = Add<Table>(box);
    ASSERT_EQ(L_OBDeleteBox(box), L_OK);
    EXPECT_FALSE(Exists(box));
    EXPECT_FALSE(Exists(par));
    EXPECT_FALSE(Exists(tab));
    EXPECT_EQ(Locks(second), base2);
    ASSERT_EQ(L_OSGetNumberOfBox(second, &n), L_OK);
    EXPECT_EQ(n, 0u);

    // A box whose parent is gone cannot be opened.
    const _LS_OBJID orphan = L_OSAddFlowBox(second);
    // Parking the flow box first lets it outlive its section. A flow box that is not parked goes
    // with its section, as the last test shows. The box that remains has a parent id that names no
    // object, so the open fails.
    ASSERT_EQ(L_OBSave(orphan), L_OK);
    ASSERT_EQ(L_OSDeleteSection(second), L_OK);
    ASSERT_TRUE(Exists(orphan));
    EXPECT_EQ(L_OBOpenBox(orphan), L_ERROR_OBJID);
    EXPECT_EQ(LastMessage(), "Bad localId");

    // A parent that is no section or header/footer (a damaged file) could lead back to the box.
    const _LS_OBJID a = L_OSAddBox(section, 0), b = L_OSAddBox(section, 0);
    // Builds a circle of two boxes, each the parent of the other. If opening a box simply opened
    // its parent too, this would never end; the open has to refuse a parent of this kind first.
    Object(a).SetParentId(VantuIdLocal(b));
    Object(b).SetParentId(VantuIdLocal(a));
    EXPECT_EQ(L_OBOpenBox(a), L_ERROR_OBJID);
    EXPECT_EQ(LastMessage(), "Bad localId");
    // The shortest circle is a box that is its own parent. `b` still has the box `a` as parent and
    // is refused as well.
    Object(a).SetParentId(VantuIdLocal(a));
    EXPECT_EQ(L_OBOpenBox(a), L_ERROR_OBJID);
    EXPECT_EQ(L_OBOpenBox(b), L_ERROR_OBJID);
    EXPECT_EQ(Locks(section), base1) << "the locks the boxes held went back";
}

TEST_F(Boxes, RemoveChildTakesOnlyContentKindsOut) {
    NewSection();
    const _LS_OBJID box = L_OSAddBox(section, 0);
    const _LS_OBJID par = Add<Para>(box);
    CLOBox& b = Object<CLOBox>(box);
    // Saving clears the modified mark of the box, which the next line confirms. The mark found
    // after RemoveChild must then come from that call.
    OutTable()->SaveAll();
    ASSERT_EQ(OutTable()->GetStatus(VantuIdLocal(box)) & CVantuObjList::kModified, 0u);
    // 40 is the type of a box and 44 that of a paragraph. With 40 the list is not searched, even
    // though the local id is in it, but the box is marked as modified all the same.
    b.RemoveChild(40, VantuIdLocal(par));
    EXPECT_EQ(Content(box), (Ids{par})) << "a box child type leaves the list as it is";
    EXPECT_NE(OutTable()->GetStatus(VantuIdLocal(box)) & CVantuObjList::kModified, 0u);
    // With a content type the id has to be in the list; an unknown one is an error and not
    // silently passed over.
    vtest::ExpectError([&] { b.RemoveChild(44, 12345); }, L_ERROR_OBJID, "Id not Search");
    b.RemoveChild(44, VantuIdLocal(par));
    EXPECT_EQ(Content(box), Ids{});
}

// ---- what the section makes -------------------------------------------------------------------------------

TEST_F(Boxes, TheSectionMakesFlowBoxesAndBoxesOfItsBoxList) {
    NewSection();
    const _LS_OBJID p = Add<Para>(section);
    // The first flow box is inserted after 0 and so comes before the paragraph already there; the
    // second is added at the end. Flow boxes and paragraphs share one list, which gives flow, p,
    // last.
    const _LS_OBJID flow = L_OSInsertFlowBox(section, 0), last = L_OSAddFlowBox(section);
    ASSERT_NE(flow, 0u);
    ASSERT_NE(last, 0u);
    std::vector<L_OBJTYPE> types(3);
    L_ITERATOR it = nullptr;
    ASSERT_EQ(L_OSCreateParPicTableIterator(section, &it), L_OK);
    ASSERT_EQ(L_OSInitParPicTableIterator(section, it, 0), L_OK);
    Ids ids(3);
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(L_OSNextParPicTableId(section, &ids[size_t(i)], &types[size_t(i)], it), L_OK);
    ASSERT_EQ(L_OSDeleteParPicTableIterator(section, it), L_OK);
    EXPECT_EQ(ids, (Ids{flow, p, last}));
    EXPECT_EQ(uint32_t(types[0]), 40u);
    // An insert after an id that the section does not list returns 0 instead of an id, with the
    // reason in the last error.
    EXPECT_EQ(L_OSInsertFlowBox(section, VantuMakeId(VantuIdSlot(section), L_PAGE_OUTPUTDOC, 4444)), 0u);
    EXPECT_EQ(LastMessage(), "Id not Search");

    const _LS_OBJID b1 = L_OSInsertBox(section, last, p), b2 = L_OSAddBox(section, 0);
    ASSERT_NE(b1, 0u);
    uint32_t n = 0;
    ASSERT_EQ(L_OSGetNumberOfBox(section, &n), L_OK);
    EXPECT_EQ(n, 2u);
    // Begins the walk with `p`, the anchor given to `b1`. `b2` was made with the anchor 0, so the
    // first box found has to be `b1`.
    ASSERT_EQ(L_OSInitBoxRuleLineIterator(section, p, nullptr, 0), L_OK);
    _LS_OBJID id = 0;
    ASSERT_EQ(L_OSNextBoxId(section, &id, nullptr), L_OK);
    EXPECT_EQ(id, b1);
    EXPECT_NE(b2, b1);

    // A deleted section takes its boxes, flow boxes and their content with it.
    const _LS_OBJID inner = Add<Para>(b2);
    // The paragraph inside `b2` is two levels below the section, so the check also shows that the
    // deletion reaches the content of the boxes.
    ASSERT_EQ(L_OSDeleteSection(section), L_OK);
    for (_LS_OBJID gone : {flow, last, b1, b2, inner, p}) EXPECT_FALSE(Exists(gone)) << gone;

    // A read-only file makes nothing. The storage made first is closed before a new one is made in
    // its place: a storage open for writing is not made again.
    ASSERT_EQ(L_CloseVantuStorage(storage), L_OK) << LastMessage();
    NewSection();
    // The section has to be made while the file is writable; the read-only reopen then gives a
    // valid parent, so the refusals below are not caused by a bad section id.
    Reopen(1);
    section = FirstSection();
    EXPECT_EQ(L_OSAddBox(section, 0), 0u);
    EXPECT_EQ(LastCode(), L_ERROR_READONLY);
    EXPECT_EQ(L_OSAddFlowBox(section), 0u);
    EXPECT_EQ(L_OSAddBox(0, 0), 0u);
}

} // namespace
