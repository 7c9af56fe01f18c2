// Columns and multi-columns: their children, the two shapes' getters (shared with the framed box),
// the multi-column's text direction, their dumps and their records at every file version.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "LayoutTest.h"
#include "logical/LLColumn.h"
#include "logical/LLMultiColumn.h"

namespace {

using namespace laytest;

// SetUp must run the base class first and then Fresh. The tests use hdr and lpg without setting
// them, so a test body can start adding containers at once.
class LayoutColumns : public LayoutTest {
protected:
    void SetUp() override {
        LayoutTest::SetUp();
        Fresh("p.qzt");
    }
};

// The shape functions of the three containers that have two shapes.
struct ShapeApi {
    // Goes only into SCOPED_TRACE, so that a failure in the shared loop tells which container it
    // came from.
    const char* name;
    _LS_OBJID (*make)(_LS_OBJID page);
    RECERR (*set)(_LS_OBJID, _LS_SHAPE);
    RECERR (*get)(_LS_OBJID, _LS_SHAPE*);
    RECERR (*setOriginal)(_LS_OBJID, _LS_SHAPE);
    RECERR (*getOriginal)(_LS_OBJID, _LS_SHAPE*);
};

// The handle from a row's first function is passed to the other four, so a row must stay within
// one family. A new container with two shapes is covered by adding a row here.
const ShapeApi kShapes[] = {
    {"framed box", L_LPGAddLFramed, L_LFRSetShape, L_LFRGetShape, L_LFRSetOriginalShape,
     L_LFRGetOriginalShape},
    {"column", L_LPGAddLColumn, L_LCOLSetShape, L_LCOLGetShape, L_LCOLSetOriginalShape,
     L_LCOLGetOriginalShape},
    {"multi-column", L_LPGAddLMultiColumn, L_LMCOLSetShape, L_LMCOLGetShape, L_LMCOLSetOriginalShape,
     L_LMCOLGetOriginalShape},
};

TEST_F(LayoutColumns, ShapesAreCopiedInAndHandedOutAsCopiesAndNoCountBelowOneCopiesAnything) {
    for (const ShapeApi& api : kShapes) {
        SCOPED_TRACE(api.name);
        tagRECT rects[3] = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}};
        const _LS_OBJID c = Loose(api.make(lpg));
        ASSERT_EQ(api.set(c, _LS_SHAPE{{0, 0, 100, 200}, 3, rects}), L_OK);
        // One rectangle from rects + 2 copies only {9, 10, 11, 12}, which is why the original
        // shape's first top is expected to be 10 below.
        ASSERT_EQ(api.setOriginal(c, _LS_SHAPE{{1, 1, 2, 2}, 1, rects + 2}), L_OK);
        // Changing the caller's array after the set must not show. The getter still has to give 1
        // here, not 99.
        rects[0].left = 99; // the container keeps its own copy
        _LS_SHAPE shape{};
        ASSERT_EQ(api.get(c, &shape), L_OK);
        ASSERT_EQ(shape.count, 3);
        EXPECT_EQ(shape.bound.bottom, 200);
        EXPECT_EQ(shape.rects[0].left, 1);
        EXPECT_EQ(shape.rects[2].bottom, 12);
        EXPECT_NE(shape.rects, rects);
        ASSERT_EQ(api.getOriginal(c, &shape), L_OK);
        ASSERT_EQ(shape.count, 1);
        EXPECT_EQ(shape.rects[0].top, 10);
        // Kept across the next calls, to show that a get without rectangles neither reuses nor
        // frees the buffer of an earlier one. It is not read again once getOriginal has run below.
        const tagRECT* handed = shape.rects;

        // No rectangles: the shape's getter gives a null pointer and leaves the result buffer alone.
        ASSERT_EQ(api.set(c, _LS_SHAPE{{7, 7, 7, 7}, 0, rects}), L_OK);
        // The count alone decides. The set above passed a valid rects pointer with a count of 0,
        // and the getter still has to give null.
        ASSERT_EQ(api.get(c, &shape), L_OK);
        EXPECT_EQ(shape.count, 0);
        EXPECT_EQ(shape.rects, nullptr);
        EXPECT_EQ(handed[0].top, 10) << "what the last call handed out is still there";
        // The original shape's getter always gives the emptied buffer, rectangles or not.
        ASSERT_EQ(api.setOriginal(c, _LS_SHAPE{{3, 3, 3, 3}, 0, nullptr}), L_OK);
        ASSERT_EQ(api.getOriginal(c, &shape), L_OK);
        EXPECT_EQ(shape.count, 0);
        EXPECT_EQ(shape.bound.left, 3);

        // A negative count is kept as given and never copies a rectangle.
        ASSERT_EQ(api.set(c, _LS_SHAPE{{1, 2, 3, 4}, -5, nullptr}), L_OK);
        ASSERT_EQ(api.setOriginal(c, _LS_SHAPE{{1, 2, 3, 4}, -1, rects}), L_OK);
        // Both sets above were accepted, one with a null pointer and one without. A null pointer
        // is refused only together with a count of at least 1, as the calls with 4 and 1 show
        // further down.
        ASSERT_EQ(api.get(c, &shape), L_OK);
        EXPECT_EQ(shape.count, -5);
        EXPECT_EQ(shape.rects, nullptr);
        ASSERT_EQ(api.getOriginal(c, &shape), L_OK);
        EXPECT_EQ(shape.count, -1);

        // Rectangles to copy from nowhere are refused, and the shape stays.
        ASSERT_EQ(api.set(c, _LS_SHAPE{{0, 0, 1, 1}, 2, rects}), L_OK);
        // The refused shape differs from the stored one in count (4 against 2) and in right (5
        // against 1), so a set that changed part of the shape before failing would be seen in the
        // checks below.
        EXPECT_EQ(api.set(c, _LS_SHAPE{{0, 0, 5, 5}, 4, nullptr}), L_ERROR_PARAMETER);
        EXPECT_EQ(api.setOriginal(c, _LS_SHAPE{{0, 0, 5, 5}, 1, nullptr}), L_ERROR_PARAMETER);
        ASSERT_EQ(api.get(c, &shape), L_OK);
        EXPECT_EQ(shape.count, 2);
        EXPECT_EQ(shape.bound.right, 1);
        EXPECT_EQ(api.get(c, nullptr), L_ERROR_PARAMETER);
        EXPECT_EQ(api.getOriginal(c, nullptr), L_ERROR_PARAMETER);
    }
}

TEST_F(LayoutColumns, AColumnHoldsAreasAndRuleLinesInOrder) {
    const _LS_OBJID c = Loose(L_LPGAddLColumn(lpg));
    const _LS_OBJID last = Loose(L_LCOLAddLRuleLine(c));
    // A sibling of 0 means the front, and any other id means right after that child. The list goes
    // from {last} to {first, last} and, with the next insert, to {first, mid, last}.
    const _LS_OBJID first = Loose(L_LCOLInsertLRuleLine(c, 0));
    const _LS_OBJID mid = Loose(L_LCOLInsertLRuleLine(c, first));
    const std::vector<Child> order{
        {first, OBJTYP_LRULELINE}, {mid, OBJTYP_LRULELINE}, {last, OBJTYP_LRULELINE}};
    EXPECT_EQ(Walk(kColumn, c), order);
    // The third argument walks from the back, so the same children must come out in reverse, with
    // the same types.
    EXPECT_EQ(Walk(kColumn, c, true), std::vector<Child>(order.rbegin(), order.rend()));
    ASSERT_EQ(L_LCOLChangeLAreaOrder(c, first, last), L_OK);
    EXPECT_EQ(Walk(kColumn, c).front().id, last);
    // Deleting a child through its own family takes it out of the list.
    ASSERT_EQ(L_LRLDeleteLRuleLine(mid), L_OK);
    EXPECT_EQ(Count(kColumn, c), 2u);
    // The deletion above also took out mid's entry, so mid is simply not found as a sibling. The
    // insert returns 0 and makes no child, and the reason is in the last error.
    EXPECT_EQ(L_LCOLInsertLRuleLine(c, mid), 0u);
    EXPECT_EQ(LastError(), (Failure{L_ERROR_OBJID, "Id not Search"}));
    // One gone behind the list's back loses its entry when met.
    Table()->DeleteObject(VantuIdLocal(first));
    // Here the entry is still listed while its object is gone, which gives another error than an
    // id that was never listed. The failed insert drops the stale entry, so the count goes from 2
    // to 1.
    EXPECT_EQ(L_LCOLInsertLRuleLine(c, first), 0u);
    EXPECT_EQ(LastError(), (Failure{L_ERROR_PARAMETER, "Object was deleted"}));
    EXPECT_EQ(Obj<CLLColumn>(c).ChildIds().GetCount(), 1u);
    // Nothing is parked on the scratch at this point, so there is no object to paste and the call
    // is refused.
    EXPECT_EQ(L_LCOLInsertThisLArea(c, 0), L_ERROR_OBJID);
    EXPECT_EQ(LastError(), (Failure{L_ERROR_OBJID, "Bad Page id."}));
    EXPECT_EQ(L_LCOLInsertThisLRuleLine(c, 0), L_ERROR_OBJID);
    const _LS_OBJID area = Loose(L_LCOLAddLArea(c));
    // Only `last` is left in the list by now. The area added above goes behind it and this one in
    // front, which gives {front, last, area}.
    const _LS_OBJID front = Loose(L_LCOLInsertLArea(c, 0));
    EXPECT_EQ(Walk(kColumn, c),
              (std::vector<Child>{{front, OBJTYP_LAREA}, {last, OBJTYP_LRULELINE}, {area, OBJTYP_LAREA}}));
    ASSERT_EQ(L_LCOLDeleteLColumn(c), L_OK);
    EXPECT_FALSE(Exists(area));
    EXPECT_FALSE(Exists(front));
}

TEST_F(LayoutColumns, AMultiColumnHoldsColumnsAndRuleLinesAndDeletesThemWithTheirChildren) {
    const _LS_OBJID m = Loose(L_LPGAddLMultiColumn(lpg));
    const _LS_OBJID added = Loose(L_LMCOLAddLColumn(m));
    const _LS_OBJID rule = Loose(L_LMCOLAddLRuleLine(m));
    const _LS_OBJID inserted = Loose(L_LMCOLInsertLColumn(m, 0));
    // Inserting after `added` puts this rule line between the column and the rule line that was
    // appended earlier.
    const _LS_OBJID rule2 = Loose(L_LMCOLInsertLRuleLine(m, added));
    EXPECT_EQ(Walk(kMultiColumn, m), (std::vector<Child>{{inserted, OBJTYP_LCOLUMN},
                                                         {added, OBJTYP_LCOLUMN},
                                                         {rule2, OBJTYP_LRULELINE},
                                                         {rule, OBJTYP_LRULELINE}}));
    // A parent is recorded by its local id alone, so the handle m has to be reduced before
    // comparing.
    for (_LS_OBJID id : {added, rule, inserted, rule2}) EXPECT_EQ(ParentOf(id), VantuIdLocal(m));
    // A grandchild of the multi-column. It must be gone after the multi-column's deletion as well,
    // which shows that deleting goes down through the columns.
    const _LS_OBJID inner = Loose(L_LCOLAddLRuleLine(added));
    // Deleting a column through its own family also removes it from the multi-column's list, which
    // goes from 4 entries to 3.
    ASSERT_EQ(L_LCOLDeleteLColumn(inserted), L_OK);
    EXPECT_EQ(Count(kMultiColumn, m), 3u);
    ASSERT_EQ(L_LMCOLChangeLArealikeOrder(m, rule, added), L_OK);
    EXPECT_EQ(Walk(kMultiColumn, m).front().id, rule);
    ASSERT_EQ(L_LMCOLDeleteLMultiColumn(m), L_OK);
    for (_LS_OBJID id : {m, added, rule, rule2, inner}) EXPECT_FALSE(Exists(id));
    // Needs a new multi-column, since m was deleted just above.
    EXPECT_EQ(L_LMCOLInsertThisLColumn(Loose(L_LPGAddLMultiColumn(lpg)), 0), L_ERROR_OBJID);
    EXPECT_EQ(LastError(), (Failure{L_ERROR_OBJID, "Bad Page id."}));
}

TEST_F(LayoutColumns, TheMultiColumnsTextDirectionIsAnyValueAndNeedsAFileOf0x1010) {
    const _LS_OBJID m = Loose(L_LPGAddLMultiColumn(lpg));
    // Starts at a value other than the default, so a getter that returned L_OK without writing
    // would be caught.
    _LE_TEXTDIRECTION direction = static_cast<_LE_TEXTDIRECTION>(5);
    ASSERT_EQ(L_LMCOLGetTextDirection(m, &direction), L_OK);
    EXPECT_EQ(direction, L_TD_DEFAULT);
    // The setter checks no range. A value outside the known directions is stored and read back
    // unchanged.
    ASSERT_EQ(L_LMCOLSetTextDirection(m, static_cast<_LE_TEXTDIRECTION>(99)), L_OK);
    ASSERT_EQ(L_LMCOLGetTextDirection(m, &direction), L_OK);
    EXPECT_EQ(static_cast<uint32_t>(direction), 99u);
    EXPECT_EQ(L_LMCOLGetTextDirection(m, nullptr), L_ERROR_PARAMETER);
    for (uint32_t version : {0x2005u, 0x1010u, 0x1004u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(version);
        // The version goes into the file name, so the turns of the loop do not share a file.
        Fresh("td" + std::to_string(version) + ".qzt", version);
        const _LS_OBJID mc = Loose(L_LPGAddLMultiColumn(lpg));
        const _LS_OBJID col = Loose(L_LMCOLAddLColumn(mc));
        ASSERT_EQ(L_LMCOLSetTextDirection(mc, static_cast<_LE_TEXTDIRECTION>(6)), L_OK);
        Reopen();
        // The local id outlives the reopening, while the rest of the handle may not, so a new
        // handle is built from it.
        const _LS_OBJID back = Table()->MakeObjId(VantuIdLocal(mc));
        ASSERT_EQ(L_LMCOLGetTextDirection(back, &direction), L_OK);
        // The field is written only from 0x1010 on. With 0x2005 and 0x1010 the 6 comes back, while
        // with 0x1004 it is lost without an error and reads as 0.
        EXPECT_EQ(static_cast<uint32_t>(direction), VersionAtLeast(version, 0x1010) ? 6u : 0u);
        // The child list does not depend on the version: the column is still there where the
        // direction was dropped.
        EXPECT_EQ(Walk(kMultiColumn, back),
                  (std::vector<Child>{{Table()->MakeObjId(VantuIdLocal(col)), OBJTYP_LCOLUMN}}));
        L_CloseVantuPage(hdr);
    }
}

TEST_F(LayoutColumns, AReadOnlyFileRefusesEveryChangeOfColumnsAndMultiColumns) {
    const _LS_OBJID col = Loose(L_LPGAddLColumn(lpg));
    const _LS_OBJID multi = Loose(L_LPGAddLMultiColumn(lpg));
    const _LS_OBJID kid = Loose(L_LCOLAddLRuleLine(col));
    // The children must be made before this, because the argument 1 opens the file read-only. The
    // handles are then rebuilt from the local ids.
    Reopen(1);
    const _LS_OBJID c = Table()->MakeObjId(VantuIdLocal(col));
    const _LS_OBJID m = Table()->MakeObjId(VantuIdLocal(multi));
    const _LS_OBJID k = Table()->MakeObjId(VantuIdLocal(kid));
    // Functions that make a child return an id, with 0 for failure. This turns a 0 into the last
    // error's code, so they fit in one table with the functions that return a code.
    auto made = [](_LS_OBJID id) { return id == 0 ? LastError().code : L_OK; };
    struct Case {
        const char* what;
        std::function<RECERR()> call;
    } cases[] = {
        {"column shape", [&] { return L_LCOLSetShape(c, _LS_SHAPE{}); }},
        {"column original shape", [&] { return L_LCOLSetOriginalShape(c, _LS_SHAPE{}); }},
        {"column add", [&] { return made(L_LCOLAddLRuleLine(c)); }},
        {"column insert", [&] { return made(L_LCOLInsertLRuleLine(c, 0)); }},
        {"column insert-this", [&] { return L_LCOLInsertThisLArea(c, 0); }},
        {"column order", [&] { return L_LCOLChangeLAreaOrder(c, k, k); }},
        {"column delete", [&] { return L_LCOLDeleteLColumn(c); }},
        {"column save", [&] { return L_LCOLSave(c); }},
        {"child delete", [&] { return L_LRLDeleteLRuleLine(k); }},
        {"multi shape", [&] { return L_LMCOLSetShape(m, _LS_SHAPE{}); }},
        {"multi original shape", [&] { return L_LMCOLSetOriginalShape(m, _LS_SHAPE{}); }},
        {"multi direction", [&] { return L_LMCOLSetTextDirection(m, L_TD_DEFAULT); }},
        {"multi add", [&] { return made(L_LMCOLAddLColumn(m)); }},
        {"multi add rule line", [&] { return made(L_LMCOLAddLRuleLine(m)); }},
        {"multi insert", [&] { return made(L_LMCOLInsertLColumn(m, 0)); }},
        {"multi insert rule line", [&] { return made(L_LMCOLInsertLRuleLine(m, 0)); }},
        {"multi insert-this", [&] { return L_LMCOLInsertThisLRuleLine(m, 0); }},
        {"multi delete", [&] { return L_LMCOLDeleteLMultiColumn(m); }},
        {"page add column", [&] { return made(L_LPGAddLColumn(lpg)); }},
        {"page insert-this", [&] { return L_LPGInsertThisLRuleLine(lpg, 0); }},
    };
    // The cases share c, m and k, which works only because nothing may change: the column's delete
    // comes before cases that still use its child. The insert-this cases have nothing parked and
    // yet expect the read-only error, so that check must come before the look at the scratch.
    for (const Case& k2 : cases) {
        SCOPED_TRACE(k2.what);
        // Without this, the error left by the previous case could satisfy the check of the message
        // below.
        L_DeleteLastError();
        EXPECT_EQ(k2.call(), L_ERROR_READONLY);
        EXPECT_EQ(LastError(), (Failure{L_ERROR_READONLY, "Can't Modify object"}));
    }
    // The same refusal one layer down: the class methods are called directly, without an exported
    // function in front that could have checked first.
    CVantuTypedPtr<CLLColumn> column(c);
    vtest::ExpectError([&] { column->ResetLinks(); }, L_ERROR_READONLY, "Can't Modify object", "LLColumn");
    vtest::ExpectError([&] { column->RemoveChild(OBJTYP_LRULELINE, VantuIdLocal(k)); }, L_ERROR_READONLY,
                       "Can't Modify object", "LLColumn");
    // After all the refused calls the column must still hold its one child.
    EXPECT_EQ(Walk(kColumn, c), (std::vector<Child>{{k, OBJTYP_LRULELINE}}));
}

// ---- records and dumps ---------------------------------------------------------------------------------

TEST_F(LayoutColumns, TheRecordsHoldTheFieldsOfTheirFileVersionByteByByte) {
    // The negative values show that coordinates are stored as 32-bit two's complement words: -2
    // becomes FE FF FF FF.
    tagRECT rect{1, -2, 3, -4};
    const _LS_OBJID c = Loose(L_LPGAddLColumn(lpg));
    const _LS_OBJID m = Loose(L_LPGAddLMultiColumn(lpg));
    const _LS_OBJID k1 = Loose(L_LCOLAddLRuleLine(c));
    const _LS_OBJID k2 = Loose(L_LCOLAddLRuleLine(c));
    const _LS_OBJID k3 = Loose(L_LCOLAddLRuleLine(c));
    const _LS_OBJID mk = Loose(L_LMCOLAddLColumn(m));
    // Both setters have the same signature, so one loop serves both. Comparing the function
    // pointer picks the handle of the matching family.
    for (auto set : {L_LCOLSetShape, L_LMCOLSetShape}) {
        const _LS_OBJID id = set == L_LCOLSetShape ? c : m;
        ASSERT_EQ(set(id, _LS_SHAPE{{10, 11, 12, 13}, 1, &rect}), L_OK);
    }
    ASSERT_EQ(L_LCOLSetOriginalShape(c, _LS_SHAPE{{20, 21, 22, 23}, 0, nullptr}), L_OK);
    ASSERT_EQ(L_LMCOLSetOriginalShape(m, _LS_SHAPE{{20, 21, 22, 23}, 0, nullptr}), L_OK);
    ASSERT_EQ(L_LMCOLSetTextDirection(m, static_cast<_LE_TEXTDIRECTION>(0xA5)), L_OK);
    Bytes shapes;
    // A shape is four words of bound, the count and four words for each rectangle. With one
    // rectangle that is 9 words or 36 bytes, and the original shape below without any is 5 words
    // or 20 bytes.
    Le32s(shapes, {10, 11, 12, 13, 1, 1, static_cast<uint32_t>(-2), 3, static_cast<uint32_t>(-4)});
    Le32s(shapes, {20, 21, 22, 23, 0});
    // The list starts with its number of entries, spare ones included. k1 and k2 fill the first
    // two, k3 needs more room, and 3 used plus 2 new spare entries make the 5.
    Bytes column = shapes;
    // Three children: the spare entries were used up and start again at two.
    Le32s(column, {5, VantuIdLocal(k1), VantuIdLocal(k2), VantuIdLocal(k3), 0, 0});
    for (uint32_t version : {0x2005u, 0x1010u, 0x1001u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(version);
        EXPECT_EQ(Stored(Obj<CLLColumn>(c), version), column);
        Bytes multi = shapes;
        // One child uses one of the two first entries, so the count is 2 and the second entry is
        // written as 0.
        Le32s(multi, {2, VantuIdLocal(mk), 0});
        // The direction is the last word of the record, so older versions just end earlier: 68
        // bytes without it, 72 with it.
        if (VersionAtLeast(version, 0x1010)) Le32(multi, 0xA5);
        EXPECT_EQ(Stored(Obj<CLLMultiColumn>(m), version), multi);
        EveryCutFails<CLLColumn>(OBJTYP_LCOLUMN, Whole(Obj<CLLColumn>(c), version), version);
        EveryCutFails<CLLMultiColumn>(OBJTYP_LMULTICOLUMN, Whole(Obj<CLLMultiColumn>(m), version), version);
    }
    // Counts the records cannot hold: both shapes' and the list's.
    BigCountsFail<CLLColumn>(OBJTYP_LCOLUMN, Whole(Obj<CLLColumn>(c), L_VANTU_VERSION),
                             {kBase + 16, kBase + 36 + 16, kBase + 36 + 20});
    // The offsets follow from the layout above: 16 bytes of bound come before a count, the first
    // shape takes 36 bytes, and the list's count follows the second shape's 20. Both classes begin
    // with the same fields, so the same three offsets serve. Another rectangle in the first shape
    // would move the last two.
    BigCountsFail<CLLMultiColumn>(OBJTYP_LMULTICOLUMN, Whole(Obj<CLLMultiColumn>(m), L_VANTU_VERSION),
                                  {kBase + 16, kBase + 36 + 16, kBase + 36 + 20});
    // The record itself is whole and valid for a column. Only the type it is loaded under is
    // wrong, so the failure must come from the type.
    EXPECT_EQ(
        Load<CLLColumn>(OBJTYP_LMULTICOLUMN, Whole(Obj<CLLColumn>(c), L_VANTU_VERSION), L_VANTU_VERSION).code,
        L_ERROR_OBJTYPE);
}

TEST_F(LayoutColumns, TheDumpsShowEveryFieldUnderItsLabel) {
    const _LS_OBJID c = Loose(L_LPGAddLColumn(lpg));
    const _LS_OBJID m = Loose(L_LPGAddLMultiColumn(lpg));
    const _LS_OBJID k = Loose(L_LCOLAddLRuleLine(c));
    tagRECT rect{1, 2, 3, 4};
    ASSERT_EQ(L_LCOLSetShape(c, _LS_SHAPE{{5, 6, 7, 8}, 1, &rect}), L_OK);
    // The expected text comes from the same function that formats shapes. This test therefore
    // checks labels, order and line ends, not how a shape itself is written.
    auto shapeText = [](const _LS_SHAPE& s) {
        return Text().With([&](char* d, size_t* r) { L_AddShapeStr(d, r, s); }).str();
    };
    const std::string empty = shapeText(_LS_SHAPE{});
    Text column;
    column << "********** CLLColumn **********\nLocalId: " << std::to_string(VantuIdLocal(c)).c_str()
           << "\nShape: " << shapeText(Obj<CLLColumn>(c).ShapeView()).c_str()
           << "\nOriginal Shape: " << empty.c_str() << "\nArea List: {"
           << std::to_string(VantuIdLocal(k)).c_str() << ",}\n";
    EXPECT_EQ(DumpOf(Obj<CLLColumn>(c)), column.str());
    Text multi;
    multi << "********** CLLMultiColumn **********\nLocalId: " << std::to_string(VantuIdLocal(m)).c_str()
          << "\nShape: " << empty.c_str() << "\nOriginal Shpae: " << empty.c_str()
          << "\nColumn List: {}\nText Direction: L_TD_DEFAULT\n";
    EXPECT_EQ(DumpOf(Obj<CLLMultiColumn>(m)), multi.str());
    ASSERT_EQ(L_LMCOLSetTextDirection(m, static_cast<_LE_TEXTDIRECTION>(99)), L_OK);
    // A stored value without a name, such as 99, is dumped under a fixed text instead of failing.
    EXPECT_NE(DumpOf(Obj<CLLMultiColumn>(m)).find("\nText Direction: Unknown Type\n"), std::string::npos);
    // The dump appends, and stops where the buffer ends.
    std::vector<char> small(120, 0);
    small.back() = 'X'; // stays: nothing is written past the given size
    // Only 119 of the 120 bytes are offered. The buffer starts zeroed, because the dump appends to
    // the text it finds there.
    Obj<CLLColumn>(c).Dump(small.data(), small.size() - 1);
    // A length below 119 means that the closing zero lies within the bytes offered, even when the
    // text was cut short.
    EXPECT_LT(std::string(small.data()).size(), small.size() - 1);
    EXPECT_EQ(small.back(), 'X');
}

} // namespace
