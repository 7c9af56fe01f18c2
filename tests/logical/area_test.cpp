// Areas of the logical page through their exports and real files: the fields and their record at
// every file version, the paragraph-like list, and the page's area-like list that holds the areas.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "LogPageTest.h"
#include "VantuDump.h"
#include "VantuLogArea.h"
#include "VantuNames.h"
#include "codec/LObjData.h"
#include "core/VantuPtr.h"
#include "logical/LLArea.h"
#include "logical/LLPara.h"
#include "support/Failures.h"
#include "support/RecordSupport.h"

namespace {

using lptest::LastCode;
using lptest::LastMessage;
using lptest::LogPageTest;

// One value for each plain field of an area, in the order the setters and getters below take them.
// SetAll writes such a set through the exports and GetAll reads one back, so a test can compare a
// whole area against kSet. Shape, anchor and the paragraph-like list are not held here; tests
// reach those through their own exports.
struct Fields {
    uint32_t type, background, flags, direction;
    _LS_MARGIN distance;
    _LS_BORDER border;
    _LS_SHADOW shadow;
    _LS_PATTERN pattern;
    _LS_ROUNDCORNER corner;
    _LS_LINENUMBERINGATTR numbering;
};

// The cast lets a test give a side's style as a bare number, as kSet does with 3 to 6.
_LS_LINEATTR Line(uint32_t style, int32_t width, uint32_t color) {
    return _LS_LINEATTR{static_cast<_LE_LINESTYLE>(style), width, color};
}

// The border sides carry running numbers, from 3/10/1 for the first to 6/13/4 for the last, so a
// swapped side or member shows up in the byte-for-byte record test. The round corner's 5 combines
// 1 and 4, which the dump test needs to see two corner names joined; the shadow's 2 stands for one
// corner alone.
const Fields kSet = {
    2,
    0x123456,
    0xF00D,
    3,
    {1, 2, 3, 4},
    {Line(3, 10, 1), Line(4, 11, 2), Line(5, 12, 3), Line(6, 13, 4)},
    {static_cast<_LE_RECTCORNER>(2), 7},
    {static_cast<_LE_PATTERNTYPE>(3), 0xABC},
    {static_cast<_LE_RECTCORNER>(5), 9},
    {4, 5, 1},
};

// Compares raw memory, so both sides must be fully set, and a mismatch tells that the bytes differ
// but not which member does.
bool SameBytes(const void* a, const void* b, size_t n) { return std::memcmp(a, b, n) == 0; }

// The helpers work on the page the fixture made: NewPage must have run before NewArea,
// PageChildren or Parked is called, and after a Reopen the tests mostly take the area's id afresh
// from PageChildren.
class Areas : public LogPageTest {
protected:
    // A failure is recorded with EXPECT because gtest's ASSERT macros need a function returning
    // void. The caller goes on with id 0 in that case. The area is handed back still open; a test
    // that wants it closed calls L_LACloseLArea itself.
    _LS_OBJID NewArea() {
        const _LS_OBJID area = L_LPGAddLArea(lpg);
        EXPECT_NE(area, 0u) << LastMessage();
        return area;
    }
    // A failing ASSERT leaves this helper but not the test that called it, so fields after the
    // refused one keep their former values and the test's later comparisons fail too.
    void SetAll(_LS_OBJID a, const Fields& f) {
        ASSERT_EQ(L_LASetType(a, f.type), L_OK);
        ASSERT_EQ(L_LASetBackgroundColor(a, f.background), L_OK);
        ASSERT_EQ(L_LASetFlags(a, f.flags), L_OK);
        ASSERT_EQ(L_LASetTextDirection(a, f.direction), L_OK);
        ASSERT_EQ(L_LASetDistanceFromText(a, f.distance), L_OK);
        ASSERT_EQ(L_LASetBorder(a, f.border), L_OK);
        ASSERT_EQ(L_LASetShadow(a, f.shadow), L_OK);
        ASSERT_EQ(L_LASetPattern(a, f.pattern), L_OK);
        ASSERT_EQ(L_LASetRoundCorner(a, f.corner), L_OK);
        ASSERT_EQ(L_LASetLineNumbering(a, f.numbering), L_OK);
    }
    // Starts from zeros, so a getter that fails leaves a zero in its field besides the recorded
    // failure.
    Fields GetAll(_LS_OBJID a) {
        Fields f{};
        EXPECT_EQ(L_LAGetType(a, &f.type), L_OK);
        EXPECT_EQ(L_LAGetBackgroundColor(a, &f.background), L_OK);
        EXPECT_EQ(L_LAGetFlags(a, &f.flags), L_OK);
        EXPECT_EQ(L_LAGetTextDirection(a, &f.direction), L_OK);
        EXPECT_EQ(L_LAGetDistanceFromText(a, &f.distance), L_OK);
        EXPECT_EQ(L_LAGetBorder(a, &f.border), L_OK);
        EXPECT_EQ(L_LAGetShadow(a, &f.shadow), L_OK);
        EXPECT_EQ(L_LAGetPattern(a, &f.pattern), L_OK);
        EXPECT_EQ(L_LAGetRoundCorner(a, &f.corner), L_OK);
        EXPECT_EQ(L_LAGetLineNumbering(a, &f.numbering), L_OK);
        return f;
    }
    // Walks the area's list with the iterator argument null, in either direction, and gives the
    // ids with their types. The direction is given twice, as the flag when the walk starts and by
    // the choice of the Prev or Next export. Opening matters: on an area the caller has not
    // opened, starting a walk can leave a warning as the last error.
    std::vector<std::pair<_LS_OBJID, L_OBJTYPE>> Children(_LS_OBJID area, bool backwards = false) {
        std::vector<std::pair<_LS_OBJID, L_OBJTYPE>> out;
        EXPECT_EQ(L_LAInitLParlikeIterator(area, nullptr, backwards ? 1 : 0), L_OK);
        // The bound turns a walk that does not end into a wrong result instead of a hanging test.
        for (int guard = 0; guard < 1000; ++guard) {
            // Id and type start at values that are no end mark, so the walk ends only when the
            // export itself writes 0 into the id; the type must then be 0 as well.
            _LS_OBJID id = 1;
            L_OBJTYPE type = static_cast<L_OBJTYPE>(99);
            EXPECT_EQ((backwards ? L_LAPrevLParlikeId : L_LANextLParlikeId)(area, &id, &type, nullptr), L_OK);
            if (id == 0) {
                EXPECT_EQ(type, 0);
                break;
            }
            out.emplace_back(id, type);
        }
        return out;
    }
    // The page-level twin of Children, forwards only. Tests use its order to check insertions and
    // its ids to find an area again after a Reopen.
    std::vector<std::pair<_LS_OBJID, L_OBJTYPE>> PageChildren() {
        std::vector<std::pair<_LS_OBJID, L_OBJTYPE>> out;
        EXPECT_EQ(L_LPGInitArealikeIterator(lpg, nullptr, 0), L_OK);
        for (int guard = 0; guard < 1000; ++guard) {
            _LS_OBJID id = 1;
            L_OBJTYPE type = static_cast<L_OBJTYPE>(99);
            EXPECT_EQ(L_LPGNextArealikeId(lpg, &id, &type, nullptr), L_OK);
            if (id == 0) break;
            out.emplace_back(id, type);
        }
        return out;
    }
    // Object takes the local part of an id, so the full id is cut down first. The text starts out
    // empty, and the buffer's size is passed along to bound what is written.
    std::string Dump(_LS_OBJID id) {
        char text[4096] = "";
        Object(VantuIdLocal(id))->Dump(text, sizeof text);
        return text;
    }
    // Gives the full id of the parked object, or 0 when nothing is parked, as after a successful
    // paste.
    _LS_OBJID Parked() {
        _LS_OBJID parked = 0;
        EXPECT_EQ(L_GetFromScratch(lpg, &parked), L_OK);
        return parked;
    }
    using Kids = std::vector<std::pair<_LS_OBJID, L_OBJTYPE>>;
};

// ---- fields -------------------------------------------------------------------------------------------

TEST_F(Areas, ANewAreaHasTheNewAreaValuesAndDumpsThem) {
    NewPage(u"abc");
    const _LS_OBJID a = NewArea();
    const Fields f = GetAll(a);
    EXPECT_EQ(f.type, L_AREA_TEXT);
    EXPECT_EQ(f.background, 0xFF000002u);
    EXPECT_EQ(f.flags, 0u);
    EXPECT_EQ(f.direction, L_TD_DEFAULT);
    // The terminator the compiler adds to the literal counts as the last of the 16 bytes compared,
    // four for each side of the margin.
    EXPECT_TRUE(SameBytes(&f.distance, "\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 16));
    // A new area's sides have style L_LS_NO. Sides read from a file too old to hold a border have
    // L_LS_NOSET instead, with the same width and colour, as the reopen test shows.
    const _LS_LINEATTR newSide = Line(L_LS_NO, 20, 0x80000000u);
    for (const _LS_LINEATTR& side : {f.border.top, f.border.bottom, f.border.left, f.border.right})
        EXPECT_TRUE(SameBytes(&side, &newSide, sizeof side));
    EXPECT_EQ(f.shadow.corner, L_RC_NONE);
    EXPECT_EQ(f.shadow.size, 0);
    EXPECT_EQ(f.pattern.type, L_P_NONE);
    EXPECT_EQ(f.pattern.color, 0xFF000002u);
    EXPECT_EQ(f.corner.corners, L_RC_NONE);
    EXPECT_EQ(f.corner.radius, 0);
    EXPECT_EQ(f.numbering.value1, -1);
    EXPECT_EQ(f.numbering.value2, 0);
    EXPECT_EQ(f.numbering.flag, 0u);
    // Filled with values a new area does not have, so the checks pass only if the getter
    // overwrites both members.
    _LS_ANCHOR anchor{static_cast<_LE_FLOWTYPE>(3), 5};
    ASSERT_EQ(L_LAGetAnchor(a, &anchor), L_OK);
    EXPECT_EQ(anchor.type, L_FLOW_NONE);
    EXPECT_EQ(_LS_OBJID{anchor.object}, 0u);
    // The count of 3 and the made-up pointer must both be replaced: an area without rectangles
    // gives a null pointer and leaves nothing of the caller's in place. The pointer is never
    // followed.
    _LS_SHAPE shape{{1, 1, 1, 1}, 3, reinterpret_cast<tagRECT*>(8)};
    ASSERT_EQ(L_LAGetShape(a, &shape), L_OK);
    EXPECT_EQ(shape.count, 0);
    EXPECT_EQ(shape.rects, nullptr);

    const std::string dump = Dump(a);
    // rfind with position 0 tests for a prefix: the dump must begin with this heading.
    EXPECT_EQ(dump.rfind("********** CLLArea **********\nLocalId: ", 0), 0u) << dump;
    for (const char* line : {"\nAreaType: ", "\nShape: ", "\nOriginal Sahpe: ", "\nParagraphlike List: ",
                             "\nAnchor: ", "\nBackground Color: ", "\nDistance From Text: ", "\nFlags: 0\n",
                             "\nBorder: (", "\nShadow: ", "\nPattern: ", "\nText Direction: "})
        EXPECT_NE(dump.find(line), std::string::npos) << line;
    EXPECT_NE(dump.find(std::string("\nRoundCorner: ") + L_GetRectCornerName(0) + ", 0\n"),
              std::string::npos);
    // The last 22 characters are exactly this line with the newline before it, so line numbering
    // must close the dump. A new area's first numbering value of -1 is shown as None.
    EXPECT_EQ(dump.substr(dump.size() - 22), "\nLine Numbering: None\n");
    const size_t border = dump.find("\nBorder: (");
    const std::string borderLine = dump.substr(border + 1, dump.find('\n', border + 1) - border - 1);
    EXPECT_NE(borderLine.substr(borderLine.size() - 2), "))") << "no closing parenthesis: " << borderLine;
    // Two commas inside each of the four sides and three between the sides make 11.
    EXPECT_EQ(std::count(borderLine.begin(), borderLine.end(), ','), 3 + 4 * 2) << borderLine;
}

TEST_F(Areas, FieldsSurviveAReopenInTheFilesThatHoldThem) {
    // The table fixes from which version on each group of fields is stored: distance at 0x1001 but
    // not 0x1000, flags and border at 0x1004 but not 0x1003, decoration at 0x1010 but not 0x1004,
    // numbering at 0x1020 but not 0x1010. The last row expects 0xFFFFFFFF to behave like the
    // oldest version, not like the newest. Type, background and both shapes are expected back at
    // every version.
    struct Case {
        uint32_t version;
        bool distance, flagsAndBorder, decoration, numbering;
    } cases[] = {
        {0x2005, true, true, true, true},     {0x1020, true, true, true, true},
        {0x1010, true, true, true, false},    {0x1004, true, true, false, false},
        {0x1003, true, false, false, false},  {0x1001, true, false, false, false},
        {0x1000, false, false, false, false}, {0xFFFFFFFF, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.version);
        // The version goes into the name in decimal, so 0x1010 gives v4112.qzt and no two cases
        // share a file.
        NewPage(u"abc", "v" + std::to_string(c.version) + ".qzt", c.version);
        _LS_OBJID a = NewArea();
        // All fields are set whatever the version; the difference shows only after the Reopen,
        // when the fields the file cannot hold come back with their defaults.
        SetAll(a, kSet);
        tagRECT rects[2] = {{1, 2, 3, 4}, {5, 6, 7, 8}};
        ASSERT_EQ(L_LASetShape(a, _LS_SHAPE{{0, 0, 10, 10}, 2, rects}), L_OK);
        ASSERT_EQ(L_LASetOriginalShape(a, _LS_SHAPE{{1, 1, 9, 9}, 1, rects + 1}), L_OK);
        Reopen();
        Kids kids = PageChildren();
        ASSERT_EQ(kids.size(), 1u);
        // The id is taken from the reopened page's list, which also proves that the list itself
        // was stored.
        a = kids[0].first;
        EXPECT_EQ(kids[0].second, OBJTYP_LAREA);
        const Fields f = GetAll(a);
        EXPECT_EQ(f.type, kSet.type);
        EXPECT_EQ(f.background, kSet.background);
        const _LS_MARGIN zero{};
        EXPECT_TRUE(SameBytes(&f.distance, c.distance ? &kSet.distance : &zero, sizeof zero));
        // What a border reads as when the file has none: every side unset, not the L_LS_NO sides
        // of a newly made area.
        const _LS_LINEATTR unset = Line(L_LS_NOSET, 20, 0x80000000u);
        const _LS_BORDER oldBorder{unset, unset, unset, unset};
        EXPECT_EQ(f.flags, c.flagsAndBorder ? kSet.flags : 0u);
        EXPECT_TRUE(SameBytes(&f.border, c.flagsAndBorder ? &kSet.border : &oldBorder, sizeof oldBorder));
        // Defaults for the decoration and numbering a file does not hold. Its distance, border,
        // flags, type and background are not compared; those have their own expectations above.
        const Fields fresh{
            0, 0, 0, 0, {}, {}, {L_RC_NONE, 0}, {L_P_NONE, 0xFF000002u}, {L_RC_NONE, 0}, {-1, 0, 0}};
        // Decoration covers shadow, pattern, round corner and text direction, which come and go
        // together.
        const Fields& d = c.decoration ? kSet : fresh;
        EXPECT_TRUE(SameBytes(&f.shadow, &d.shadow, sizeof f.shadow));
        EXPECT_TRUE(SameBytes(&f.pattern, &d.pattern, sizeof f.pattern));
        EXPECT_TRUE(SameBytes(&f.corner, &d.corner, sizeof f.corner));
        EXPECT_EQ(f.direction, d.direction);
        const Fields& n = c.numbering ? kSet : fresh;
        EXPECT_TRUE(SameBytes(&f.numbering, &n.numbering, sizeof f.numbering));
        _LS_SHAPE shape{};
        ASSERT_EQ(L_LAGetShape(a, &shape), L_OK);
        ASSERT_EQ(shape.count, 2);
        EXPECT_TRUE(SameBytes(shape.rects, rects, sizeof rects));
        ASSERT_EQ(L_LAGetOriginalShape(a, &shape), L_OK);
        ASSERT_EQ(shape.count, 1);
        // The original shape was given the second rectangle alone, {5, 6, 7, 8}, whose right side
        // is 7. Finding it here shows the two shapes are kept apart.
        EXPECT_EQ(shape.rects[0].right, 7);
        // Each pass opens its own file, so this one is closed before the next NewPage.
        L_CloseVantuPage(hdr);
    }
}

TEST_F(Areas, TheRecordHasTheStoredLayoutByteForByte) {
    NewPage(u"abc");
    const _LS_OBJID a = NewArea();
    SetAll(a, kSet);
    // One paragraph gives the list a count and an id to store, and serves as the anchor's object
    // too, so its local id appears twice in the record.
    const _LS_OBJID para = L_LAAddLPara(a);
    ASSERT_EQ(L_LASetAnchor(a, _LS_ANCHOR{static_cast<_LE_FLOWTYPE>(2), para}), L_OK);
    CLObjData buf;
    CVantuTypedPtr<CLLArea> area(a);
    area->Write(buf);
    // The paragraph's ids are given out at run time, so the expected words are built from them
    // rather than written as constants.
    const uint32_t p = VantuIdLocal(para);
    const uint32_t slot = VantuIdSlot(para);
    // type; shape and original shape (bound, count); list (count with spares, id, one spare zero);
    // anchor (flow, slot|page 0, local); background; distance; flags; four sides; shadow; pattern;
    // round corner; direction; numbering.
    const std::vector<uint32_t> expected = {2, 0,        0, 0, 0, 0, 0,      0, 0,  0, 0, 2,  p, 0, 2,  slot,
                                            p, 0x123456, 1, 2, 3, 4, 0xF00D, 3, 10, 1, 4, 11, 2, 5, 12, 3,
                                            6, 13,       4, 2, 7, 3, 0xABC,  5, 9,  3, 4, 5,  1};
    EXPECT_EQ(vtest::Words(buf, 32), expected);
}

TEST_F(Areas, DamagedRecordsAreRefusedCleanly) {
    NewPage(u"abc");
    CVantuObjList* t = Table();
    // Whole record of a new area, then cut at every length, and a few counts the record cannot hold.
    CLObjData whole;
    {
        // The typed pointer lives only in this block, so the area is let go of before the damaged
        // copies are tried.
        CVantuTypedPtr<CLLArea> area(NewArea());
        area->Write(whole);
    }
    const std::vector<uint32_t> words = vtest::Words(whole, 32);
    // Keeps 0 words first and all but the last one at the end, so every cut falls short of a whole
    // record and must be refused.
    for (size_t keep = 0; keep < words.size(); ++keep) {
        SCOPED_TRACE(keep);
        CLObjData cut;
        vtest::FreshRecord(cut, OBJTYP_LAREA, 77, std::vector<uint32_t>(words.begin(), words.begin() + keep));
        // The record is read by the constructor, which reports damage by throwing; Catch turns
        // that into a code and message. Both codes are accepted, since where the cut falls may
        // decide which one is raised.
        const auto failure = vtest::Catch([&] { CLLArea area(t, cut); });
        EXPECT_TRUE(failure.code == L_FERROR_INTERNAL || failure.code == L_FERROR_FILEFORMAT) << failure.code;
        EXPECT_FALSE(failure.message.empty());
    }
    // Word 0 is the type and each shape takes five words, four for its bound and one for its
    // count: the counts sit at 5 and 10, and the list's count follows at 11. The huge count must
    // be refused, not used to read or reserve memory for entries the record lacks.
    for (size_t at : {5u, 10u, 11u}) { // the shapes' counts, the list's count
        std::vector<uint32_t> bad = words;
        bad[at] = 0x7FFFFFF0u;
        CLObjData rec;
        vtest::FreshRecord(rec, OBJTYP_LAREA, 77, bad);
        EXPECT_NE(vtest::Catch([&] { CLLArea area(t, rec); }).code, 0) << at;
    }
}

TEST_F(Areas, SettersStoreAsGivenExceptTheirRules) {
    NewPage(u"abc");
    const _LS_OBJID a = NewArea();
    // A negative side is refused and the old distance stays.
    ASSERT_EQ(L_LASetDistanceFromText(a, _LS_MARGIN{5, 6, 7, 8}), L_OK);
    // Only the fourth member is negative, so one bad side is enough for a refusal. That member is
    // the left side, which is why the check below expects 8 from {5, 6, 7, 8}.
    EXPECT_EQ(L_LASetDistanceFromText(a, _LS_MARGIN{0, 0, 0, -1}), L_ERROR_PARAMETER);
    EXPECT_EQ(LastMessage(), "negative margins");
    _LS_MARGIN d{};
    ASSERT_EQ(L_LAGetDistanceFromText(a, &d), L_OK);
    EXPECT_EQ(d.left, 8);
    // Zero is allowed; the refusal starts below it.
    ASSERT_EQ(L_LASetDistanceFromText(a, _LS_MARGIN{0, 0, 0, 0}), L_OK);
    // A border side given unset keeps the area's side; the area is marked all the same.
    const _LS_LINEATTR unset = Line(L_LS_NOSET, 99, 99);
    // The members run top, bottom, left, right, so only the left side is given. Its width becomes
    // 30, while the right keeps its 20 and does not take the 99 of the unset side.
    ASSERT_EQ(L_LASetBorder(a, _LS_BORDER{unset, unset, Line(4, 30, 5), unset}), L_OK);
    // Saved between the two calls so that the modified mark checked next comes from the all-unset
    // call and not from the one before it.
    ASSERT_EQ(L_SaveVantuSession(hdr), L_OK);
    ASSERT_EQ(L_LASetBorder(a, _LS_BORDER{unset, unset, unset, unset}), L_OK);
    EXPECT_NE(Table()->GetStatus(VantuIdLocal(a)) & CVantuObjList::kModified, 0u);
    _LS_BORDER b{};
    ASSERT_EQ(L_LAGetBorder(a, &b), L_OK);
    EXPECT_EQ(b.left.width, 30);
    EXPECT_EQ(b.top.style, L_LS_NO);
    EXPECT_EQ(b.right.width, 20);
    // Values outside the enumerations are kept as they are.
    ASSERT_EQ(L_LASetType(a, 77), L_OK);
    uint32_t type = 0;
    ASSERT_EQ(L_LAGetType(a, &type), L_OK);
    EXPECT_EQ(type, 77u);
    // Null out-pointers.
    for (RECERR rc :
         {L_LAGetType(a, nullptr), L_LAGetBorder(a, nullptr), L_LAGetAnchor(a, nullptr),
          L_LAGetShape(a, nullptr), L_LAGetLineNumbering(a, nullptr), L_LAGetNumberOfLParlike(a, nullptr)})
        EXPECT_EQ(rc, L_ERROR_PARAMETER);
    // A positive count needs rectangles behind it; a null pointer with count 2 is refused.
    EXPECT_EQ(L_LASetShape(a, _LS_SHAPE{{}, 2, nullptr}), L_ERROR_PARAMETER);
    // A read-only file refuses every change, before the value's own test.
    Reopen(1);
    const _LS_OBJID ro = PageChildren().at(0).first;
    for (RECERR rc :
         {L_LASetDistanceFromText(ro, _LS_MARGIN{-1, 0, 0, 0}), L_LASetType(ro, 1),
          L_LASetBorder(ro, _LS_BORDER{}), L_LASetAnchor(ro, _LS_ANCHOR{}), L_LASetShape(ro, _LS_SHAPE{}),
          L_LASetOriginalShape(ro, _LS_SHAPE{}), L_LASetLineNumbering(ro, _LS_LINENUMBERINGATTR{})})
        EXPECT_EQ(rc, L_ERROR_READONLY);
    EXPECT_EQ(LastMessage(), "Can't Modify object");
}

TEST_F(Areas, TheDumpShowsSetDecorationAndLineNumbering) {
    NewPage(u"abc");
    const _LS_OBJID a = NewArea();
    SetAll(a, kSet);
    const std::string dump = Dump(a);
    EXPECT_EQ(dump.substr(dump.size() - 28), "\nLine Numbering: 4, 5, TRUE\n") << dump;
    // The corner value 5 is 1 plus 4, so both names are printed with bars around and between them.
    // A single corner, such as the shadow's 2, is printed without bars.
    EXPECT_NE(dump.find(std::string("\nRoundCorner: |") + L_GetRectCornerName(1) + "|" +
                        L_GetRectCornerName(4) + ", 9\n"),
              std::string::npos)
        << dump;
    EXPECT_NE(dump.find(std::string("\nShadow: ") + L_GetRectCornerName(2) + ", 7\n"), std::string::npos)
        << dump;
    EXPECT_NE(dump.find(std::string("\nPattern: ") + L_GetPatternTypeName(3) + ", "), std::string::npos)
        << dump;
    EXPECT_NE(dump.find(std::string("\nText Direction: ") + L_GetTextDirectionName(3) + "\n"),
              std::string::npos);
    EXPECT_NE(dump.find(std::string("\nAreaType: ") + L_GetAreaTypeName(2) + "\n"), std::string::npos);
    // A failure of a setter names the area's own source file.
    const char* file = nullptr;
    // The failure is provoked just before L_GetLastError, because the source name belongs to the
    // last error recorded.
    EXPECT_EQ(L_LASetDistanceFromText(a, _LS_MARGIN{-1, 0, 0, 0}), L_ERROR_PARAMETER);
    L_GetLastError(nullptr, nullptr, &file, nullptr, nullptr);
    EXPECT_STREQ(file, "LLArea");
}

TEST_F(Areas, TheAnchorIsKeptRelativeToItsPageAndForgottenWhenItsObjectGoes) {
    NewPage(u"abc");
    const _LS_OBJID a = NewArea();
    const _LS_OBJID b = NewArea();
    ASSERT_EQ(L_LASetAnchor(a, _LS_ANCHOR{static_cast<_LE_FLOWTYPE>(2), b}), L_OK);
    CVantuObjList* t = Table();
    // The page part of the stored id is 0, while the getter puts the full id together again, so
    // the caller gets b exactly as it was given.
    EXPECT_EQ(static_cast<CLLArea*>(Object(VantuIdLocal(a)))->StoredAnchorId(),
              VantuMakeId(VantuIdSlot(b), 0, VantuIdLocal(b)));
    _LS_ANCHOR got{};
    ASSERT_EQ(L_LAGetAnchor(a, &got), L_OK);
    EXPECT_EQ(_LS_OBJID{got.object}, b);
    ASSERT_EQ(L_LADeleteLArea(b), L_OK);
    // Read twice, so that the answer holds both for the first read after the deletion and for a
    // later one. Only the object is forgotten; the flow type 2 stays.
    for (int i = 0; i < 2; ++i) {
        got = _LS_ANCHOR{};
        ASSERT_EQ(L_LAGetAnchor(a, &got), L_OK);
        EXPECT_EQ(_LS_OBJID{got.object}, 0u);
        EXPECT_EQ(got.type, 2);
    }
    (void)t;
}

TEST_F(Areas, ShapesHandOutRectanglesOnlyForAPositiveCount) {
    NewPage(u"abc");
    const _LS_OBJID a = NewArea();
    tagRECT rects[1] = {{1, 2, 3, 4}};
    // Rectangles are passed along with both counts to show that the count alone decides: 0 and -3
    // are stored as given, and the getters answer with a null pointer.
    for (int32_t count : {0, -3}) {
        SCOPED_TRACE(count);
        ASSERT_EQ(L_LASetShape(a, _LS_SHAPE{{0, 0, 5, 5}, count, rects}), L_OK);
        ASSERT_EQ(L_LASetOriginalShape(a, _LS_SHAPE{{0, 0, 5, 5}, count, rects}), L_OK);
        _LS_SHAPE s{};
        ASSERT_EQ(L_LAGetShape(a, &s), L_OK);
        EXPECT_EQ(s.count, count);
        EXPECT_EQ(s.rects, nullptr);
        ASSERT_EQ(L_LAGetOriginalShape(a, &s), L_OK);
        EXPECT_EQ(s.count, count);
        EXPECT_EQ(s.bound.right, 5);
    }
    // Read back from the file it gives no rectangles either.
    Reopen();
    _LS_SHAPE s{};
    ASSERT_EQ(L_LAGetShape(PageChildren().at(0).first, &s), L_OK);
    // After the file round trip the count need not be the -3 that was set, but it must still not
    // be positive.
    EXPECT_LE(s.count, 0);
    EXPECT_EQ(s.rects, nullptr);
}

// ---- the paragraph-like list --------------------------------------------------------------------------

TEST_F(Areas, ParagraphsAreAddedInsertedWalkedBothWaysReorderedAndCounted) {
    NewPage(u"abc");
    const _LS_OBJID a = NewArea();
    const _LS_OBJID p1 = L_LAAddLPara(a);
    const _LS_OBJID p3 = L_LAAddLPara(a);
    // Adding appends and inserting puts the paragraph after the one named, with 0 meaning the
    // front. The list grows from p1 p3 to p1 p2 p3, then p0 p1 p2 p3, and at last p4 follows p3.
    const _LS_OBJID p2 = L_LAInsertLPara(a, p1);
    const _LS_OBJID p0 = L_LAInsertLPara(a, 0);
    const _LS_OBJID p4 = L_LAInsertLPara(a, p3);
    for (_LS_OBJID p : {p0, p1, p2, p3, p4}) {
        ASSERT_NE(p, 0u);
        EXPECT_EQ(L_GetObjType(p), OBJTYP_LPARA);
        // The parent is kept as a local id, hence the comparison with the local part of the area's
        // id.
        EXPECT_EQ(Object(VantuIdLocal(p))->GetParentId(), VantuIdLocal(a));
    }
    const Kids order = {
        {p0, OBJTYP_LPARA}, {p1, OBJTYP_LPARA}, {p2, OBJTYP_LPARA}, {p3, OBJTYP_LPARA}, {p4, OBJTYP_LPARA}};
    EXPECT_EQ(Children(a), order);
    EXPECT_EQ(Children(a, true), Kids(order.rbegin(), order.rend()));
    // The call exchanges the two places: p0 p1 p2 p3 p4 becomes p4 p1 p2 p3 p0. The second id has
    // slot and page 0 and is still matched, by its local part.
    ASSERT_EQ(L_LAChangeLParlikeOrder(a, p0, VantuMakeId(0, 0, VantuIdLocal(p4))), L_OK);
    EXPECT_EQ(Children(a).front().first, p4);
    EXPECT_EQ(Children(a).back().first, p0);
    uint32_t n = 0;
    ASSERT_EQ(L_LAGetNumberOfLParlike(a, &n), L_OK);
    EXPECT_EQ(n, 5u);
    // Reopened, the paragraphs come back in their order with their parent.
    Reopen();
    const _LS_OBJID back = PageChildren().at(0).first;
    EXPECT_EQ(Children(back).size(), 5u);
    EXPECT_EQ(Children(back)[1].first, p1);
    EXPECT_EQ(Object(VantuIdLocal(p1)) ? Object(VantuIdLocal(p1))->GetParentId() : VantuIdLocal(back),
              VantuIdLocal(back));
}

TEST_F(Areas, ARefusedInsertMakesNothingAndARefusedPasteKeepsTheObjectParked) {
    NewPage(u"abc");
    const _LS_OBJID a = NewArea();
    const _LS_OBJID p1 = L_LAAddLPara(a);
    const _LS_OBJID gone = L_LAAddLPara(a);
    const _LS_OBJID other = NewArea();
    // Deleted through the object table and not through the area, so the area's list still names
    // it. That gives the second refusal below: the id is found but its object is gone, while the
    // other area's id is not in the list at all.
    Table()->DeleteObject(VantuIdLocal(gone));
    struct Case {
        _LS_OBJID after;
        RECERR code;
        const char* message;
    } cases[] = {{other, L_ERROR_OBJID, "Id not Search"}, {gone, L_ERROR_PARAMETER, "Object was deleted"}};
    for (const Case& c : cases) {
        // A paragraph made and then thrown away would still have used up an id, so an unchanged
        // maximum shows that the sibling is checked before anything is made.
        const uint32_t maxId = Table()->GetMaxId();
        EXPECT_EQ(L_LAInsertLPara(a, c.after), 0u);
        EXPECT_EQ(LastCode(), c.code);
        EXPECT_EQ(LastMessage(), c.message);
        EXPECT_EQ(Table()->GetMaxId(), maxId) << "no paragraph was made";
    }
    // Pastes: nothing parked, a bad sibling, the area into itself; the parked area stays parked.
    EXPECT_EQ(L_LAInsertThisLPara(a, 0), L_ERROR_OBJID);
    EXPECT_EQ(LastMessage(), "Bad Page id.");
    // Takes the area out of the page and parks it. It has to survive the next two refusals,
    // because the successful paste further down uses the same parked object.
    ASSERT_EQ(L_LASave(other), L_OK);
    EXPECT_EQ(L_LAInsertThisLPara(a, VantuMakeId(0, 0, 4000)), L_ERROR_OBJID);
    EXPECT_EQ(LastMessage(), "Id not Search");
    EXPECT_EQ(L_LAInsertThisLPic(other, 0), L_ERROR_PARAMETER) << "an object is never its own ancestor";
    // The three insert-this calls are one: an area goes into an area's list, whatever the name says.
    EXPECT_EQ(L_LAInsertThisLTable(a, p1), L_OK);
    EXPECT_EQ(Parked(), 0u);
    EXPECT_EQ(Children(a), (Kids{{p1, OBJTYP_LPARA}, {other, OBJTYP_LAREA}}));
    EXPECT_EQ(Object(VantuIdLocal(other))->GetParentId(), VantuIdLocal(a));
    // And it leaves it again through its own deletion.
    ASSERT_EQ(L_LADeleteLArea(other), L_OK);
    EXPECT_EQ(Children(a), (Kids{{p1, OBJTYP_LPARA}}));
    // A paste on a read-only file leaves the parked object parked.
    ASSERT_EQ(L_LASave(a), L_OK);
    Reopen(1);
    // Parked again straight through the object table, because this part needs a parked object in
    // the reopened, read-only file.
    Table()->PutToScratch(VantuIdLocal(a));
    EXPECT_EQ(L_LPGInsertThisLArea(lpg, 0), L_ERROR_READONLY);
    EXPECT_EQ(Parked(), a);
}

TEST_F(Areas, WalkingAnAreaThatIsNotOpenedWarnsAndWorks) {
    NewPage(u"abc");
    const _LS_OBJID a = NewArea();
    const _LS_OBJID p = L_LAAddLPara(a);
    ASSERT_EQ(L_LACloseLArea(a), L_OK);
    // The first close gave back the opening that came with making the area, so this second one
    // finds nothing to give back and must not fail.
    ASSERT_EQ(L_LACloseLArea(a), L_OK) << "closing an area not opened does nothing";
    // The last error outlives successful calls, so it is cleared before each check of what a call
    // records.
    L_DeleteLastError();
    EXPECT_EQ(L_LACreateLParlikeIterator(a, nullptr), L_OK);
    EXPECT_EQ(LastCode(), L_OK) << "a null out-pointer does nothing, not even the warning";
    L_ITERATOR it = nullptr;
    ASSERT_EQ(L_LACreateLParlikeIterator(a, &it), L_OK);
    // The call itself returned L_OK; the warning is found only in the last error.
    EXPECT_EQ(LastCode(), L_WARNING_NOTOPENED);
    EXPECT_EQ(LastMessage(), "Object Not Opend");
    ASSERT_EQ(L_LAInitLParlikeIterator(a, it, 0), L_OK);
    _LS_OBJID id = 0;
    L_OBJTYPE type{};
    ASSERT_EQ(L_LANextLParlikeId(a, &id, &type, it), L_OK);
    EXPECT_EQ(id, p);
    ASSERT_EQ(L_LANextLParlikeId(a, &id, &type, it), L_OK);
    EXPECT_EQ(id, 0u);
    ASSERT_EQ(L_LADeleteLParlikeIterator(a, it), L_OK);
    EXPECT_EQ(L_LADeleteLParlikeIterator(a, it), L_ERROR_PARAMETER) << "deleted already";
    // Opened, the walk records nothing; a child gone behind the list's back is neither walked nor counted.
    ASSERT_EQ(L_LAOpenLArea(a), L_OK);
    L_DeleteLastError();
    // Deleted through the object table, so the area's list still holds the id; the walk, the count
    // and the dump each have to skip it.
    Table()->DeleteObject(VantuIdLocal(p));
    EXPECT_EQ(Children(a), Kids{});
    EXPECT_EQ(LastCode(), L_OK);
    uint32_t n = 9;
    ASSERT_EQ(L_LAGetNumberOfLParlike(a, &n), L_OK);
    EXPECT_EQ(n, 0u);
    // With the label present, equal positions mean that an empty pair of braces follows it at
    // once, so the deleted paragraph is not listed.
    EXPECT_EQ(Dump(a).find("Paragraphlike List: {}"), Dump(a).find("Paragraphlike List: "));
}

TEST_F(Areas, DeletingAnAreaDeletesItsParagraphsAndTheirRanges) {
    NewPage(u"abcdef");
    // Both lock counts are taken before the area exists, so finding them again at the end shows
    // that area and paragraphs gave back every lock they took on the two pages.
    const int32_t physicalLocks = Table()->GetLockCount(VantuIdLocal(ppg));
    const int32_t logicalLocks = Table()->GetLockCount(VantuIdLocal(lpg));
    const _LS_OBJID a = NewArea();
    const _LS_OBJID p1 = L_LAAddLPara(a);
    const _LS_OBJID p2 = L_LAAddLPara(a);
    const uint32_t ranges = RangeList().GetCount();
    {
        // The typed pointer must be gone before the area is deleted, hence the block. The
        // paragraph gets a text range of the physical page, which raises the count by one and
        // gives the deletion something to take along.
        CVantuTypedPtr<CLLPara> para(p1);
        para->SetTextRangeId(para->PhysicalPage().AddTextRange(_LS_COUNTRANGE{0, 3}));
    }
    EXPECT_EQ(RangeList().GetCount(), ranges + 1);
    ASSERT_EQ(L_PGDeleteAllExternalObjId(hdr), L_OK) << "the link reset walks into the area";
    ASSERT_EQ(L_LADeleteLArea(a), L_OK);
    for (_LS_OBJID id : {a, p1, p2}) EXPECT_FALSE(Table()->Exists(VantuIdLocal(id)));
    EXPECT_EQ(RangeList().GetCount(), ranges) << "the paragraph's range went with it";
    EXPECT_EQ(LetterCount(), 6) << "its letters stay";
    EXPECT_EQ(Table()->GetLockCount(VantuIdLocal(ppg)), physicalLocks)
        << "the paragraphs' page locks went back";
    EXPECT_EQ(Table()->GetLockCount(VantuIdLocal(lpg)), logicalLocks);
    int32_t n = 9;
    ASSERT_EQ(L_LPGGetNumberOfArealike(lpg, &n), L_OK);
    EXPECT_EQ(n, 0);
    // A read-only file refuses the deletion before anything is deleted.
    const _LS_OBJID kept = NewArea();
    L_LAAddLPara(kept);
    Reopen(1);
    // The area still has its paragraph afterwards, so the refusal comes before the children are
    // touched.
    EXPECT_EQ(L_LADeleteLArea(kept), L_ERROR_READONLY);
    EXPECT_EQ(Children(kept).size(), 1u);
}

// ---- the page's area-like list ------------------------------------------------------------------------

TEST_F(Areas, ThePageListsItsAreasInReadingOrderAndTakesPastedObjectsOfAnyKind) {
    NewPage(u"abc");
    const _LS_OBJID a = NewArea();
    const _LS_OBJID c = NewArea();
    // The list goes from a c to a b c, and the insertion after 0 then puts the fourth area at the
    // front.
    const _LS_OBJID b = L_LPGInsertLArea(lpg, a);
    const _LS_OBJID first = L_LPGInsertLArea(lpg, 0);
    EXPECT_EQ(PageChildren(),
              (Kids{{first, OBJTYP_LAREA}, {a, OBJTYP_LAREA}, {b, OBJTYP_LAREA}, {c, OBJTYP_LAREA}}));
    EXPECT_EQ(L_LPGInsertLArea(lpg, VantuMakeId(0, 0, 999)), 0u);
    EXPECT_EQ(LastMessage(), "Id not Search");
    // An exchange again: first and c trade places, leaving c a b first.
    ASSERT_EQ(L_LPGChangeArealikeOrder(lpg, first, c), L_OK);
    EXPECT_EQ(PageChildren().front().first, c);
    // Each of the five insert-this calls takes the parked object back, of whatever kind.
    RECERR(*const pastes[])
    (_LS_OBJID, _LS_OBJID) = {L_LPGInsertThisLArea, L_LPGInsertThisLColumn, L_LPGInsertThisLMultiColumn,
                              L_LPGInsertThisLRuleLine, L_LPGInsertThisLFramed};
    for (auto paste : pastes) {
        // Parking takes b out of the list, so three of the four areas remain. The paste after 0
        // puts it at the front, and the next pass starts again with four.
        ASSERT_EQ(L_LASave(b), L_OK);
        int32_t n = 0;
        ASSERT_EQ(L_LPGGetNumberOfArealike(lpg, &n), L_OK);
        EXPECT_EQ(n, 3);
        ASSERT_EQ(paste(lpg, 0), L_OK);
        EXPECT_EQ(PageChildren().front(), (std::pair<_LS_OBJID, L_OBJTYPE>{b, OBJTYP_LAREA}));
    }
    // A paragraph cut from its area goes into the page's list as well, and reports its own type.
    const _LS_OBJID para = L_LAAddLPara(a);
    {
        // Cut through SaveObject on the paragraph itself, inside a block so that the pointer is
        // let go of before the paste.
        CVantuTypedPtr<CLLPara> p(para);
        vantu::SaveObject(*p);
    }
    ASSERT_EQ(L_LPGInsertThisLRuleLine(lpg, b), L_OK);
    EXPECT_EQ(PageChildren()[1], (std::pair<_LS_OBJID, L_OBJTYPE>{para, OBJTYP_LPARA}));
    // The page itself parked cannot go into its own list; it stays parked.
    Table()->PutToScratch(VantuIdLocal(lpg));
    EXPECT_EQ(L_LPGInsertThisLArea(lpg, 0), L_ERROR_PARAMETER);
    EXPECT_EQ(Parked(), lpg);
    // Parked from another page of a storage: refused, and given back.
    const _LS_OBJID foreign = VantuMakeId(VantuIdSlot(lpg), 3, VantuIdLocal(a));
    Table()->PutIdToScratch(foreign);
    EXPECT_EQ(L_LPGInsertThisLFramed(lpg, 0), L_ERROR_OBJID);
    EXPECT_EQ(LastMessage(), "Bad Page id.");
    EXPECT_EQ(Parked(), foreign);
}

TEST_F(Areas, AnAreaPastedIntoAnotherKindsListCanStillLeaveThePage) {
    NewPage(u"abc");
    const _LS_OBJID a = NewArea();
    ASSERT_EQ(L_LASave(a), L_OK);
    {
        CVantuTypedPtr<CLLLogicalPage> page(lpg);
        // The parked area goes into the page's article list, not the area-like list that normally
        // holds areas. The deletion must then take it out of the list it is really in, or the
        // article list would go on naming a deleted area.
        page->Articles().InsertParked(0);
        EXPECT_EQ(page->ArticleList().GetCount(), 1u);
    }
    ASSERT_EQ(L_LADeleteLArea(a), L_OK) << LastMessage();
    EXPECT_EQ(Logical().ArticleList().GetCount(), 0u);
}

TEST_F(Areas, WalkingThePageThatIsNotOpenedWarnsAndDeletingThePageTakesItsAreas) {
    NewPage(u"abc");
    const _LS_OBJID a = NewArea();
    const _LS_OBJID p = L_LAAddLPara(a);
    // The new paragraph holds a lock on the page while it is open: closed, the page header's lock
    // is the only one besides the call's, so the caller has not opened the page.
    Table()->Unlock(VantuIdLocal(p));
    // Must follow the paragraph's unlock, since the count reaches the not-opened state only when
    // both locks are gone.
    Table()->Unlock(VantuIdLocal(lpg));
    L_DeleteLastError();
    EXPECT_EQ(PageChildren().size(), 1u);
    EXPECT_EQ(LastCode(), L_WARNING_NOTOPENED);
    L_DeleteLastError();
    int32_t n = 0;
    ASSERT_EQ(L_LPGGetNumberOfArealike(lpg, &n), L_OK);
    EXPECT_EQ(LastCode(), L_OK) << "counting gives no warning";
    // The page is not open here either, and its deletion still reaches two levels down, to the
    // area and the paragraph in it.
    ASSERT_EQ(L_LPGDeleteLLogicalPage(lpg), L_OK);
    EXPECT_FALSE(Table()->Exists(VantuIdLocal(a)));
    EXPECT_FALSE(Table()->Exists(VantuIdLocal(p)));
}

} // namespace
