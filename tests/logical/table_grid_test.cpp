// The grid of a logical table through its exports: sizing and growing with their cells, merging,
// unmerging, cropping and removing grid lines checked cell by cell on small grids, borders, index
// checks, and grid operations that fail part-way leaving the table exactly as it was.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TableTest.h"
#include "VantuPage.h"
#include "core/VantuPtr.h"

namespace {

using namespace tabletest;

// The line that an edge of a freshly made cell carries. The merge and unmerge tests expect it on
// the block's outer edges, to show that only inner edges were rewritten.
constexpr _LS_LINEATTR kNew{L_LS_NO, 0, 0};
// Differs from kNew only in the top bit of the color, so a comparison can tell an edge that
// unmerging rewrote from one that was never touched.
constexpr _LS_LINEATTR kUnmerged{L_LS_NO, 0, 0x80000000u};
// Carried by edges between two slots of the same merged cell. Setting a border style must leave
// these as they are.
constexpr _LS_LINEATTR kInside{L_LS_INSIDE_CELL, 0, 0};

// Takes the style as a plain number, so a test can give each edge its own style, width and color
// and see exactly which line ended up where.
_LS_LINEATTR Line(uint32_t style, int32_t width, uint32_t color) {
    return _LS_LINEATTR{static_cast<_LE_LINESTYLE>(style), width, color};
}

// The helpers act on the fixture's current table, so after a second NewTable in the same test they
// read the new one.
class Grids : public TableTest {
protected:
    _LS_LINEATTR Right(uint32_t r, uint32_t c) { return Border(r, c).right; }
    _LS_LINEATTR Bottom(uint32_t r, uint32_t c) { return Border(r, c).bottom; }
    // Uses EXPECT because a fatal ASSERT needs a function returning void. If the call fails, the
    // caller gets a zeroed border and the test goes on, already marked as failed.
    _LS_BORDER Border(uint32_t r, uint32_t c) {
        _LS_BORDER b{};
        EXPECT_EQ(L_LTGetBorderStyle(table, r, c, &b), L_OK) << LastMessage();
        return b;
    }
    // For tests that don't look at the lock. The export hands the new cell back locked once, so
    // the lock is dropped here and the cell is left closed like the other cells of the grid.
    _LS_OBJID Merge(_LS_COUNTRANGE rows, _LS_COUNTRANGE cols) {
        const _LS_OBJID cell = L_LTMergeLCells(table, rows, cols);
        EXPECT_NE(cell, 0u) << LastMessage();
        Table()->Unlock(VantuIdLocal(cell));
        return cell;
    }
    // Copies the sizes out of the array the export points to, so the result stays comparable after
    // later grid changes. If the call fails, n stays 0 and the vector is empty.
    std::vector<uint32_t> Sizes(bool rows) {
        uint32_t n = 0;
        const uint32_t* s = nullptr;
        EXPECT_EQ((rows ? L_LTGetRows : L_LTGetCols)(table, &n, &s), L_OK);
        return std::vector<uint32_t>(s, s + n);
    }
};

// ---- sizing -------------------------------------------------------------------------------------------

TEST_F(Grids, TheCallThatCompletesTheGridMakesOneCellPerSlotRowByRow) {
    NewTable();
    // The base count for the checks below: rows alone must add nothing, and the columns must then
    // add 3 x 2 = 6 objects.
    const size_t objects = Objects();
    // Longer than either call needs. Each call is told how many entries to use, three for the rows
    // and two for the columns.
    const uint32_t sizes[] = {10, 11, 12, 13};
    ASSERT_EQ(L_LTSetRows(table, 3, sizes), L_OK);
    EXPECT_EQ(Objects(), objects) << "rows alone make no cell";
    // Starts at a nonzero value, so that the 0 read after the next call proves the export wrote
    // it.
    _LS_OBJID cell = 7;
    ASSERT_EQ(L_LTInitLCellIterator(table), L_OK);
    ASSERT_EQ(L_LTNextLCell(table, &cell), L_OK);
    EXPECT_EQ(cell, 0u);
    ASSERT_EQ(L_LTSetCols(table, 2, sizes), L_OK);
    EXPECT_EQ(Objects(), objects + 6);
    // The picture names each distinct cell by a letter in reading order, with a slash between
    // rows. Six different letters mean that no two slots share a cell.
    EXPECT_EQ(Picture(), "ab/cd/ef");
    // Ids ascend row by row, and the walk hands each cell out once, then 0 for good.
    std::vector<_LS_OBJID> walked;
    ASSERT_EQ(L_LTInitLCellIterator(table), L_OK);
    // The bound turns a walk that never ends into a failed size check instead of a hanging test.
    for (int guard = 0; guard < 100; ++guard) {
        ASSERT_EQ(L_LTNextLCell(table, &cell), L_OK);
        if (cell == 0) break;
        walked.push_back(cell);
    }
    ASSERT_EQ(walked.size(), 6u);
    for (size_t i = 0; i < walked.size(); ++i) {
        // With two columns, walk position i is slot (i / 2, i % 2): position 5 is row 2, column 1.
        EXPECT_EQ(walked[i], InGrid(static_cast<uint32_t>(i / 2), static_cast<uint32_t>(i % 2)));
        EXPECT_EQ(Locks(walked[i]), 0) << "the grid's cells are not left open";
        if (i > 0) { EXPECT_GT(VantuIdLocal(walked[i]), VantuIdLocal(walked[i - 1])); }
    }
    // One more call past the end must still succeed and give 0, neither failing nor starting the
    // walk again.
    ASSERT_EQ(L_LTNextLCell(table, &cell), L_OK);
    EXPECT_EQ(cell, 0u);

    // The same count again replaces the sizes only; another count changes nothing.
    const uint32_t other[] = {7, 8, 9};
    ASSERT_EQ(L_LTSetRows(table, 3, other), L_OK);
    EXPECT_EQ(Objects(), objects + 6);
    EXPECT_EQ(Sizes(true), (std::vector<uint32_t>{7, 8, 9}));
    // The calls are stored as functions so that they run inside the loop, after the snapshot is
    // taken. Both 0 and 0x80000000, which is negative as a signed number, must get the "negative"
    // messages.
    struct Refusal {
        const char* name;
        std::function<RECERR()> call;
        RECERR code;
        const char* message;
    } refusals[] = {
        {"another count", [&] { return L_LTSetRows(table, 4, sizes); }, L_FERROR_INTERNAL,
         "Only ones may call this command"},
        {"no rows", [&] { return L_LTSetRows(table, 0, sizes); }, L_ERROR_PARAMETER, "negative row number"},
        {"negative columns", [&] { return L_LTSetCols(table, 0x80000000u, sizes); }, L_ERROR_PARAMETER,
         "negative column number"},
        {"no rows added", [&] { return L_LTAddRows(table, 0, sizes); }, L_ERROR_PARAMETER,
         "negative row number"},
        {"no columns added", [&] { return L_LTAddCols(table, 0, sizes); }, L_ERROR_PARAMETER,
         "negative column number"},
        {"no sizes", [&] { return L_LTAddRows(table, 2, nullptr); }, L_ERROR_PARAMETER, ""},
        // A missing size array is what the call says first, however many rows it asks for.
        {"no sizes for too many", [&] { return L_LTAddRows(table, 0x7FFFFFFF, nullptr); }, L_ERROR_PARAMETER,
         ""},
    };
    // Taken once, before the first refusal. A call that changed something would therefore also
    // fail the comparison for the cases after it.
    const TableView before = View();
    for (const Refusal& r : refusals) {
        EXPECT_EQ(r.call(), r.code) << r.name;
        EXPECT_EQ(LastMessage(), r.message) << r.name;
        EXPECT_EQ(View(), before) << r.name;
    }
}

TEST_F(Grids, GrowingMakesOnlyTheNewSlotsCellsAndLeavesMergedCellsAlone) {
    NewTable();
    Grid(3, 2);
    // Ranges include both ends, so this covers rows 0 and 1 in both columns: four slots, one cell.
    const _LS_OBJID merged = Merge(R(0, 1), R(0, 1));
    EXPECT_EQ(Picture(), "aa/aa/bc");
    // Only the first entry is used below, as each call adds one line. The 66 must not turn up
    // among the sizes.
    const uint32_t one[] = {55, 66};
    ASSERT_EQ(L_LTAddRows(table, 1, one), L_OK);
    EXPECT_EQ(Picture(), "aa/aa/bc/de");
    ASSERT_EQ(L_LTAddCols(table, 1, one), L_OK);
    // Letters are handed out afresh in reading order, so the new column shifts them: the new slots
    // in rows 0 and 1 are b and c. They are cells of their own, not an extension of the merged
    // cell beside them.
    EXPECT_EQ(Picture(), "aab/aac/def/ghi");
    // The picture shows only the shape. Comparing the id proves that the merged cell is the same
    // object as before growing.
    EXPECT_EQ(CellAt(1, 1), merged);
    EXPECT_EQ(Sizes(true), (std::vector<uint32_t>{100, 101, 102, 55}));
    EXPECT_EQ(Sizes(false), (std::vector<uint32_t>{200, 201, 55}));

    // Columns without rows: adding columns sets them.
    NewTable(L_VANTU_VERSION, "cols.qzt");
    const uint32_t sizes[] = {1, 2, 3};
    ASSERT_EQ(L_LTSetCols(table, 2, sizes), L_OK);
    const uint32_t other[] = {7, 8};
    // As long as there are no rows, adding behaves like setting: the same count of 2 replaces the
    // sizes and doesn't grow the grid to four columns. The count of 3 below is refused for the
    // same reason.
    ASSERT_EQ(L_LTAddCols(table, 2, other), L_OK);
    EXPECT_EQ(Sizes(false), (std::vector<uint32_t>{7, 8}));
    EXPECT_EQ(L_LTAddCols(table, 3, sizes), L_FERROR_INTERNAL);
    EXPECT_EQ(LastMessage(), "Only ones may call this command");
    // The first rows complete the grid even when they come through the adding call, so this makes
    // the 1 x 2 cells.
    ASSERT_EQ(L_LTAddRows(table, 1, sizes), L_OK);
    EXPECT_EQ(Picture(), "ab");
}

// ---- merging ------------------------------------------------------------------------------------------

TEST_F(Grids, AMergedCellTakesTheFirstCellsFormatsAndEveryCellsChildrenInOrder) {
    NewTable();
    Grid(2, 2);
    const _LS_OBJID c00 = CellAt(0, 0), c01 = CellAt(0, 1), c10 = CellAt(1, 0), c11 = CellAt(1, 1);
    const VWCHAR format[] = u"#,##0";
    ASSERT_EQ(L_LCSetBackgroundColor(c00, 0x123456), L_OK);
    ASSERT_EQ(L_LCSetInnerMargin(c00, _LS_MARGIN{1, 2, 3, 4}), L_OK);
    ASSERT_EQ(L_LCSetVertAlignment(c00, static_cast<_LE_VERTALIGNMENT>(2)), L_OK);
    ASSERT_EQ(L_LCSetLeftLeader(c00, static_cast<_LE_LEADINGCHAR>(1)), L_OK);
    ASSERT_EQ(L_LCSetRightLeader(c00, static_cast<_LE_LEADINGCHAR>(2)), L_OK);
    ASSERT_EQ(L_LCSetType(c00, L_CELLTYP_NUMBER, format), L_OK);
    ASSERT_EQ(L_LCSetAlignment(c00, L_ALIGN_RIGHT), L_OK);
    ASSERT_EQ(L_LCSetTextDirection(c00, L_TD_RIGHT2LEFT), L_OK);
    // The last cell gets a different background, so the color read back later shows which of the
    // four cells the merged one was formatted from.
    ASSERT_EQ(L_LCSetBackgroundColor(c11, 0x999999), L_OK);
    // The last cell gets two paragraphs, so the order within one cell is checked as well as the
    // order between cells.
    const _LS_OBJID p00 = Para(c00), p01 = Para(c01), p10 = Para(c10), p11a = Para(c11), p11b = Para(c11);
    const _LS_OBJID pic = L_LCAddLPicture(c01);
    Table()->Unlock(VantuIdLocal(pic));

    // Calls the export directly instead of the helper, because the lock it leaves on the new cell
    // is itself checked next.
    const _LS_OBJID merged = L_LTMergeLCells(table, R(0, 1), R(0, 1));
    ASSERT_NE(merged, 0u) << LastMessage();
    EXPECT_EQ(Locks(merged), 1) << "handed back open";
    ASSERT_EQ(L_LCCloseLCell(merged), L_OK);
    EXPECT_EQ(Picture(), "aa/aa");
    // InGrid reads what the slot itself stores, which is 0 for a slot covered by a merged cell.
    // CellAt resolves the same slot to the cell that covers it.
    EXPECT_EQ(InGrid(1, 1), 0u);
    EXPECT_EQ(CellAt(1, 1), merged);
    // Merging makes a new object. None of the four old ids lives on, not even the first cell's, so
    // a caller must go on with the returned id.
    for (_LS_OBJID old : {c00, c01, c10, c11}) EXPECT_FALSE(Table()->Exists(VantuIdLocal(old)));
    // Ordered by slot and not by creation: the picture was made last but belongs to slot (0, 1),
    // so it comes before p10.
    const std::vector<_LS_OBJID> kids{p00, p01, pic, p10, p11a, p11b};
    EXPECT_EQ(Children(merged), kids);
    // The children are moved, not copied. They keep their ids, and the parent id in each child
    // must agree with the child list of the merged cell.
    for (_LS_OBJID kid : kids) EXPECT_EQ(Object(VantuIdLocal(kid))->GetParentId(), VantuIdLocal(merged));
    uint32_t u = 0;
    ASSERT_EQ(L_LCIsMerged(merged, &u), L_OK);
    EXPECT_EQ(u, 1u);
    EXPECT_EQ(Right(0, 0), kInside);
    EXPECT_EQ(Bottom(0, 1), kInside);
    EXPECT_EQ(Right(0, 1), kNew) << "outer edges keep their lines";

    // From here on the values are read back after reopening, which checks that merged formats and
    // children are stored in the file as well as held in memory.
    Reopen();
    EXPECT_EQ(Picture(), "aa/aa");
    EXPECT_EQ(Children(merged), kids);
    ASSERT_EQ(L_LCGetBackgroundColor(merged, &u), L_OK);
    EXPECT_EQ(u, 0x123456u);
    _LS_MARGIN m{};
    ASSERT_EQ(L_LCGetInnerMargin(merged, &m), L_OK);
    // Packs four one-digit margins into one number, so a swapped pair shows up: top 1, bottom 2,
    // right 3 and left 4 give 1 + 20 + 300 + 4000 = 4321.
    EXPECT_EQ(m.top + 10 * m.bottom + 100 * m.right + 1000 * m.left, 4321);
    _LE_VERTALIGNMENT v{};
    _LE_LEADINGCHAR l{}, r{};
    _LE_CELLTYPE t{};
    const VWCHAR* f = nullptr;
    _LE_ALIGNMENT a{};
    _LE_TEXTDIRECTION d{};
    ASSERT_EQ(L_LCGetVertAlignment(merged, &v), L_OK);
    ASSERT_EQ(L_LCGetLeftLeader(merged, &l), L_OK);
    ASSERT_EQ(L_LCGetRightLeader(merged, &r), L_OK);
    ASSERT_EQ(L_LCGetAlignment(merged, &a), L_OK);
    ASSERT_EQ(L_LCGetTextDirection(merged, &d), L_OK);
    ASSERT_EQ(L_LCGetType(merged, &t, &f), L_OK);
    EXPECT_EQ(v, 2u);
    EXPECT_EQ(l, 1u);
    EXPECT_EQ(r, 2u);
    EXPECT_EQ(a, L_ALIGN_RIGHT);
    EXPECT_EQ(d, L_TD_DEFAULT) << "the text direction is not copied";
    EXPECT_EQ(t, L_CELLTYP_NUMBER);
    EXPECT_EQ(std::u16string(f), u"#,##0");
}

TEST_F(Grids, AMergeIsRefusedBeforeAnythingChangesAndTakesWholeMergedCells) {
    NewTable();
    Grid(3, 3);
    // Covers slots (1, 1) to (2, 2). The refusals below are built around this cell.
    const _LS_OBJID inner = Merge(R(1, 2), R(1, 2));
    const _LS_OBJID kid = Para(inner);
    EXPECT_EQ(Picture(), "abc/dee/fee");
    // Reversed ranges come first, then two blocks that cut through the merged cell: one holds only
    // its slot (1, 1), the other only its slot (2, 1). The last two leave the grid, whose rows run
    // from 0 to 2.
    struct Refusal {
        _LS_COUNTRANGE rows, cols;
        RECERR code;
        const char* message;
    } refusals[] = {
        {R(1, 0), R(0, 0), L_ERROR_PARAMETER, "Wrong cell range"},
        {R(0, 0), R(2, 1), L_ERROR_PARAMETER, "Wrong cell range"},
        {R(0, 1), R(0, 1), L_ERROR_PARAMETER, "Can't merge it"},
        {R(2, 2), R(0, 1), L_ERROR_PARAMETER, "Can't merge it"},
        {R(0, 3), R(0, 0), L_ERROR_PARAMETER, "wrong range"},
        {R(-1, 0), R(0, 0), L_ERROR_PARAMETER, "wrong range"},
    };
    const TableView before = View();
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.message);
        // The export returns an id and no error code, so failure shows as 0 and the reason has to
        // be read from the last error.
        EXPECT_EQ(L_LTMergeLCells(table, r.rows, r.cols), 0u);
        EXPECT_EQ(LastCode(), r.code);
        EXPECT_EQ(LastMessage(), r.message);
        EXPECT_EQ(View(), before);
    }
    // This block holds the earlier merged cell whole, along with slots (0, 1) and (0, 2), so it is
    // allowed. The paragraph moves on to the new cell and the earlier cell is gone.
    const _LS_OBJID right = Merge(R(0, 2), R(1, 2));
    EXPECT_EQ(Picture(), "abb/cbb/dbb");
    EXPECT_EQ(Children(right), std::vector<_LS_OBJID>{kid});
    EXPECT_FALSE(Table()->Exists(VantuIdLocal(inner)));
}

// ---- unmerging ----------------------------------------------------------------------------------------

TEST_F(Grids, UnmergingSplitsEveryMergedCellOfTheBlockIntoCellsWithItsFormats) {
    NewTable();
    Grid(2, 2);
    const _LS_OBJID merged = Merge(R(0, 1), R(0, 1));
    const _LS_OBJID kid = Para(merged);
    ASSERT_EQ(L_LCSetBackgroundColor(merged, 0xABCDEF), L_OK);
    ASSERT_EQ(L_LCSetType(merged, L_CELLTYP_DATE, u"dd.mm"), L_OK);
    ASSERT_EQ(L_LCSetInnerMargin(merged, _LS_MARGIN{5, 6, 7, 8}), L_OK);
    ASSERT_EQ(L_LTUnMergeLCells(table, R(0, 1), R(0, 1)), L_OK) << LastMessage();
    EXPECT_EQ(Picture(), "ab/cd");
    // Unlike merging, unmerging keeps the object: the merged cell shrinks to the block's first
    // slot, still holding its children, and only the other three slots get new cells.
    EXPECT_EQ(CellAt(0, 0), merged);
    EXPECT_EQ(Children(merged), std::vector<_LS_OBJID>{kid});
    // Visits the three new cells: s = 1, 2, 3 are slots (0, 1), (1, 0) and (1, 1).
    for (uint32_t s = 1; s < 4; ++s) {
        const _LS_OBJID made = CellAt(s / 2, s % 2);
        uint32_t bg = 0;
        _LE_CELLTYPE t{};
        const VWCHAR* f = nullptr;
        _LS_MARGIN m{};
        ASSERT_EQ(L_LCGetBackgroundColor(made, &bg), L_OK);
        ASSERT_EQ(L_LCGetType(made, &t, &f), L_OK);
        ASSERT_EQ(L_LCGetInnerMargin(made, &m), L_OK);
        EXPECT_EQ(bg, 0xABCDEFu);
        EXPECT_EQ(t, L_CELLTYP_DATE);
        EXPECT_EQ(std::u16string(f), u"dd.mm");
        EXPECT_EQ(m.left, 8);
        EXPECT_EQ(Children(made).size(), 0u);
        EXPECT_EQ(Locks(made), 0);
    }
    // The first three edges lie between slots of the block and are rewritten. The right edge of
    // (1, 1) and the top edge of (0, 0) are on its outside and keep their lines.
    EXPECT_EQ(Right(0, 0), kUnmerged);
    EXPECT_EQ(Bottom(0, 0), kUnmerged);
    EXPECT_EQ(Bottom(0, 1), kUnmerged);
    EXPECT_EQ(Right(1, 1), kNew);
    EXPECT_EQ(Border(0, 0).top, kNew);

    // A block without merged cells: only its inner edges change.
    _LS_BORDERSTYLE drawn{};
    // Draws all the lines alike first, so that the edges rewritten by the next call stand out from
    // those it leaves alone.
    drawn.top = drawn.bottom = drawn.left = drawn.right = drawn.innerVertical = drawn.innerHorizontal =
        Line(4, 9, 3);
    ASSERT_EQ(L_LTSetBorderStyle(table, R(0, 1), R(0, 1), drawn), L_OK);
    const size_t objects = Objects();
    ASSERT_EQ(L_LTUnMergeLCells(table, R(0, 1), R(0, 1)), L_OK);
    EXPECT_EQ(Objects(), objects);
    EXPECT_EQ(Right(0, 0), kUnmerged);
    EXPECT_EQ(Right(0, 1), Line(4, 9, 3));
}

TEST_F(Grids, UnmergingALargerBlockSplitsEachMergedCellOnceAndRefusesCrossedBlocks) {
    NewTable();
    Grid(3, 2);
    // The two merged cells overlap in row 1 only: left takes rows 0 and 1 of column 0, right takes
    // rows 1 and 2 of column 1.
    const _LS_OBJID left = Merge(R(0, 1), R(0, 0));
    const _LS_OBJID right = Merge(R(1, 2), R(1, 1));
    EXPECT_EQ(Picture(), "ab/ac/dc");
    // A block that cuts through a merged cell is refused.
    const TableView before = View();
    // Row 0 alone holds just the upper half of the left cell.
    EXPECT_EQ(L_LTUnMergeLCells(table, R(0, 0), R(0, 1)), L_ERROR_PARAMETER);
    EXPECT_EQ(LastMessage(), "Can't unmerge it");
    EXPECT_EQ(L_LTUnMergeLCells(table, R(0, 3), R(0, 1)), L_ERROR_PARAMETER);
    EXPECT_EQ(LastMessage(), "wrong range");
    EXPECT_EQ(View(), before);
    const size_t objects = Objects();
    ASSERT_EQ(L_LTUnMergeLCells(table, R(0, 2), R(0, 1)), L_OK) << LastMessage();
    // Each merged cell covers two slots and keeps its object for one of them, so splitting both
    // adds two objects. Splitting a cell once per slot would add more.
    EXPECT_EQ(Objects(), objects + 2);
    EXPECT_EQ(Picture(), "ab/cd/ef");
    EXPECT_EQ(CellAt(0, 0), left);
    // The right cell stays at its own first slot, (1, 1), not at the first slot of the unmerged
    // block.
    EXPECT_EQ(CellAt(1, 1), right);
}

TEST_F(Grids, UnmergingAReversedRangeHoldsNoSlotAndChangesNothing) {
    NewTable();
    Grid(4, 4);
    // Something to split, in case a reversed range were swapped into order: 3..0 by 3..0 would
    // then hold this cell whole, and 3..1 by 3..1 would cut through it.
    Merge(R(0, 1), R(0, 1));
    const TableView before = View();
    const size_t objects = Objects();
    // The bounds all lie within the 4 x 4 grid, so only the order is unusual. Unmerging answers
    // L_OK here, whereas merging and cropping refuse a reversed range.
    const _LS_COUNTRANGE reversed[][2] = {
        {R(3, 0), R(2, 3)}, {R(2, 3), R(3, 0)}, {R(3, 0), R(3, 0)}, {R(3, 1), R(3, 1)}};
    for (const auto& block : reversed) {
        SCOPED_TRACE(testing::Message() << block[0].first << ".." << block[0].last << " x " << block[1].first
                                        << ".." << block[1].last);
        EXPECT_EQ(L_LTUnMergeLCells(table, block[0], block[1]), L_OK) << LastMessage();
        EXPECT_EQ(View(), before);
        EXPECT_EQ(Objects(), objects);
    }
}

// ---- cropping and removing lines ----------------------------------------------------------------------

TEST_F(Grids, CroppingKeepsTheBlockRenumberedAndDeletesTheOtherCellsWithTheirChildren) {
    NewTable();
    Grid(4, 3);
    std::vector<_LS_OBJID> cells, kids;
    for (uint32_t r = 0; r < 4; ++r)
        for (uint32_t c = 0; c < 3; ++c) {
            cells.push_back(CellAt(r, c));
            kids.push_back(Para(cells.back()));
        }
    // A reversed range gets the column message even when it is the rows that are reversed. The
    // last entry ends at row 4, one past the grid's last row.
    struct Refusal {
        _LS_COUNTRANGE rows, cols;
        const char* message;
    } refusals[] = {{R(2, 1), R(1, 1), "negative column number"},
                    {R(1, 2), R(2, 1), "negative column number"},
                    {R(1, 4), R(1, 1), "wrong range"}};
    const TableView before = View();
    for (const Refusal& r : refusals) {
        EXPECT_EQ(L_LTDeleteOutsideGrids(table, r.rows, r.cols), L_ERROR_PARAMETER);
        EXPECT_EQ(LastMessage(), r.message);
        EXPECT_EQ(View(), before);
    }
    ASSERT_EQ(L_LTDeleteOutsideGrids(table, R(1, 2), R(1, 1)), L_OK) << LastMessage();
    EXPECT_EQ(Picture(), "a/b");
    // The cells were collected row by row with three columns, so index 4 is slot (1, 1) and index
    // 7 is slot (2, 1). They keep their ids and only move to new slots.
    EXPECT_EQ(CellAt(0, 0), cells[4]);
    EXPECT_EQ(CellAt(1, 0), cells[7]);
    // The sizes are cropped with the cells: of rows 100 to 103 the middle two remain, and of
    // columns 200 to 202 only 201.
    EXPECT_EQ(Sizes(true), (std::vector<uint32_t>{101, 102}));
    EXPECT_EQ(Sizes(false), (std::vector<uint32_t>{201}));
    for (size_t i = 0; i < cells.size(); ++i) {
        const bool kept = i == 4 || i == 7;
        EXPECT_EQ(Table()->Exists(VantuIdLocal(cells[i])), kept) << i;
        EXPECT_EQ(Table()->Exists(VantuIdLocal(kids[i])), kept) << i;
    }
    Reopen();
    EXPECT_EQ(Picture(), "a/b");
    EXPECT_EQ(Children(CellAt(1, 0)), std::vector<_LS_OBJID>{kids[7]});

    // A merged cell inside the block is kept whole; one across it refuses the crop.
    NewTable(L_VANTU_VERSION, "merged.qzt");
    Grid(4, 3);
    Merge(R(1, 2), R(1, 2));
    const TableView merged = View();
    // Keeps only row 1, which is half of the merged cell in rows 1 and 2.
    EXPECT_EQ(L_LTDeleteOutsideGrids(table, R(1, 1), R(1, 2)), L_ERROR_PARAMETER);
    EXPECT_EQ(LastMessage(), "Can't merge it");
    EXPECT_EQ(View(), merged);
    // Drops row 0 only. The merged cell moves up from rows 1 and 2 to rows 0 and 1.
    ASSERT_EQ(L_LTDeleteOutsideGrids(table, R(1, 3), R(0, 2)), L_OK);
    EXPECT_EQ(Picture(), "abb/cbb/def");
}

TEST_F(Grids, AGridLineGoesOnlyWhereMergedCellsCrossItInEveryRowOrColumn) {
    NewTable();
    Grid(2, 3);
    Merge(R(0, 0), R(0, 1));
    Merge(R(1, 1), R(0, 1));
    EXPECT_EQ(Picture(), "aab/ccd");
    const TableView before = View();
    for (uint32_t col : {0u, 2u, 3u, 0xFFFFFFFFu}) {
        EXPECT_EQ(L_LTDeleteVerticalGrid(table, col), L_FERROR_INTERNAL) << col;
        EXPECT_EQ(LastMessage(), "");
        EXPECT_EQ(View(), before);
    }
    ASSERT_EQ(L_LTDeleteVerticalGrid(table, 1), L_OK) << LastMessage();
    EXPECT_EQ(Picture(), "ab/cd");
    // 200 + 201 = 401 for the joined column, while the third column keeps its 202.
    EXPECT_EQ(Sizes(false), (std::vector<uint32_t>{401, 202})) << "the joined column holds both sizes";
    EXPECT_EQ(Sizes(true), (std::vector<uint32_t>{100, 101}));
    uint32_t u = 9;
    ASSERT_EQ(L_LCIsMerged(CellAt(0, 0), &u), L_OK);
    // The cell covered two slots and now covers one, so it no longer counts as merged.
    EXPECT_EQ(u, 0u);

    NewTable(L_VANTU_VERSION, "rows.qzt");
    Grid(3, 2);
    Merge(R(0, 1), R(0, 0));
    Merge(R(0, 1), R(1, 1));
    EXPECT_EQ(Picture(), "ab/ab/cd");
    for (uint32_t row : {0u, 2u, 3u})
        EXPECT_EQ(L_LTDeleteHorizontalGrid(table, row), L_FERROR_INTERNAL) << row;
    ASSERT_EQ(L_LTDeleteHorizontalGrid(table, 1), L_OK) << LastMessage();
    EXPECT_EQ(Picture(), "ab/cd");
    // The same rule for rows: 100 + 101 = 201, and the last row keeps its 102.
    EXPECT_EQ(Sizes(true), (std::vector<uint32_t>{201, 102}));
    Reopen();
    EXPECT_EQ(Picture(), "ab/cd");
}

// ---- failures part-way --------------------------------------------------------------------------------

TEST_F(Grids, AnOperationThatRunsOutOfIdsLeavesTheTableAsItWas) {
    // Each case leaves fewer ids than its operation needs. Completing 2 x 2 takes four and gets
    // three; a merge takes one and gets none; splitting a six-slot cell takes five and gets four
    // or three. Merge calls return an id, so they are turned into a code to share one check.
    struct Case {
        const char* name;
        std::function<void()> setUp;
        uint32_t idsLeft;
        std::function<RECERR()> run;
        const char* picture;
    } cases[] = {
        {"completing 2x2",
         [this] {
             // The vector is a temporary that lives only until the call returns, so the table
             // can't go on using this pointer.
             ASSERT_EQ(L_LTSetRows(table, 2, std::vector<uint32_t>{1, 2}.data()), L_OK);
         },
         3,
         [this] {
             return L_LTSetCols(table, 2, std::vector<uint32_t>{3, 4}.data());
         },
         "ab/cd"},
        {"adding a row to 2x2", [this] { Grid(2, 2); }, 1,
         [this] { return L_LTAddRows(table, 1, std::vector<uint32_t>{5}.data()); }, "ab/cd/ef"},
        {"adding a column to 3x2", [this] { Grid(3, 2); }, 2,
         [this] { return L_LTAddCols(table, 1, std::vector<uint32_t>{5}.data()); }, "abc/def/ghi"},
        {"merging 2x2", [this] { Grid(2, 2); }, 0,
         [this] { return L_LTMergeLCells(table, R(0, 1), R(0, 1)) != 0 ? L_OK : LastCode(); }, "aa/aa"},
        {"unmerging 3x2",
         [this] {
             Grid(3, 2);
             Para(Merge(R(0, 2), R(0, 1)));
         },
         4, [this] { return L_LTUnMergeLCells(table, R(0, 2), R(0, 1)); }, "ab/cd/ef"},
        // Blocks away from the grid's edges: what is put back is the block's own slots, in place.
        {"merging inside 4x4", [this] { Grid(4, 4); }, 0,
         [this] { return L_LTMergeLCells(table, R(1, 2), R(1, 2)) != 0 ? L_OK : LastCode(); },
         "abcd/effg/hffi/jklm"},
        {"unmerging inside 4x4",
         [this] {
             Grid(4, 4);
             Para(Merge(R(1, 3), R(1, 2)));
         },
         3, [this] { return L_LTUnMergeLCells(table, R(1, 3), R(1, 2)); }, "abcd/efgh/ijkl/mnop"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewTable(L_VANTU_VERSION, std::string(c.name) + ".qzt");
        c.setUp();
        const TableView before = View();
        // The ids above this value and below the limit are exactly the ones left over. With three
        // left it is kIdLimit - 4, and the three ids above it end at kIdLimit - 1.
        const uint32_t from = CVantuObjList::kIdLimit - 1 - c.idsLeft;
        LeaveIds(c.idsLeft);
        EXPECT_EQ(c.run(), L_ERROR_OBJID);
        EXPECT_EQ(LastMessage(), "Too Big Id, there isn't free ObjId");
        // The cells made before the ids ran out must be gone from the grid here, and from the
        // object list in the next check.
        EXPECT_EQ(View(), before);
        EXPECT_EQ(LiveAbove(from), 0u) << "the cells made on the way are gone again";
        // With ids enough the same call goes through.
        LeaveIds(100);
        EXPECT_EQ(c.run(), L_OK) << LastMessage();
        EXPECT_EQ(Picture(), c.picture);
    }
}

TEST_F(Grids, ASlotWithoutItsCellRefusesEveryOperationOnItBeforeAnythingChanges) {
    struct Case {
        const char* name;
        uint32_t col; // of the broken slot in row 0 or 1
        std::function<RECERR()> run;
    } cases[] = {
        {"merge", 0, [this] { return L_LTMergeLCells(table, R(0, 1), R(0, 2)) != 0 ? L_OK : LastCode(); }},
        {"unmerge", 1, [this] { return L_LTUnMergeLCells(table, R(0, 1), R(1, 2)); }},
        {"crop", 0, [this] { return L_LTDeleteOutsideGrids(table, R(0, 0), R(0, 0)); }},
        {"vertical line", 0, [this] { return L_LTDeleteVerticalGrid(table, 2); }},
    };
    // A slot names a cell that is gone, or an object that is no cell (a damaged file): the slot (1, 0)
    // of a one-slot cell, or the merged cell's (0, 1).
    enum Broken { kGone, kParagraph, kForeignCell };
    for (Broken broken : {kGone, kParagraph, kForeignCell}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(broken));
            NewTable(L_VANTU_VERSION, std::string(c.name) + std::to_string(broken) + ".qzt");
            Grid(2, 3);
            Merge(R(0, 1), R(1, 2));
            std::vector<_LS_OBJID> kids;
            // One paragraph goes into the cell at (0, 0) and one into the merged cell, which also
            // covers (1, 1).
            for (uint32_t s : {0u, 1u}) kids.push_back(Para(CellAt(s, s)));
            const uint32_t row = c.col == 0 ? 1 : 0;
            // Deletes the object directly and not through a grid call, so the slot goes on naming
            // an id that no longer exists. The deleted cell's children stay behind, as the check
            // at the end relies on.
            Table()->DeleteObject(VantuIdLocal(CellAt(row, c.col)));
            if (broken != kGone) {
                // A paragraph of this table's cells, or the cell of another table of the area.
                uint32_t named = VantuIdLocal(kids[0]);
                if (broken == kForeignCell) {
                    const _LS_OBJID second = L_LAAddLTable(area);
                    const uint32_t one[] = {1};
                    EXPECT_EQ(L_LTSetRows(second, 1, one), L_OK);
                    EXPECT_EQ(L_LTSetCols(second, 1, one), L_OK);
                    _LS_OBJID foreign = 0;
                    // This object really is a cell, only of another table, so checking the type of
                    // the named object is not enough to refuse it.
                    EXPECT_EQ(L_LTGetLCell(second, 0, 0, &foreign), L_OK);
                    named = VantuIdLocal(foreign);
                }
                CVantuTypedPtr<CLLTable> t(table);
                // Writes the wrong id straight into the slot, past the exports. The grid is handed
                // out const, hence the cast.
                const_cast<CLTableProp&>(t->Grid()).SetCellInGrid(static_cast<int32_t>(row),
                                                                  static_cast<int32_t>(c.col), named);
            }
            // Taken after the damage, so the comparison is with the broken table and not with the
            // intact one.
            const TableView before = View();
            EXPECT_EQ(c.run(), L_ERROR_OBJID);
            EXPECT_EQ(LastMessage(), "Cell doesn't exist");
            EXPECT_EQ(View(), before);
            for (_LS_OBJID kid : kids) EXPECT_TRUE(Table()->Exists(VantuIdLocal(kid)));
        }
    }
}

// ---- borders, indices, read-only files ----------------------------------------------------------------

TEST_F(Grids, BordersChangeOnlyDrawnLinesOutsideMergedCells) {
    NewTable();
    Grid(2, 2);
    Merge(R(0, 1), R(0, 0));
    // The order is top, bottom, left, right, inner vertical, inner horizontal, with a different
    // line for each so that the checks can name the source of every edge.
    _LS_BORDERSTYLE style{Line(3, 1, 1), Line(4, 2, 2), Line(5, 3, 3),
                          Line(6, 4, 4), Line(7, 5, 5), Line(8, 6, 6)};
    ASSERT_EQ(L_LTSetBorderStyle(table, R(0, 1), R(0, 1), style), L_OK);
    // Slot (0, 0) takes the block's top and left lines and the inner vertical line on its right.
    // Its bottom edge lies within the merged cell and stays as it was.
    EXPECT_EQ(Border(0, 0), (_LS_BORDER{Line(3, 1, 1), kInside, Line(5, 3, 3), Line(7, 5, 5)}));
    // Slot (1, 1) has the inner horizontal line above and the inner vertical line on its left,
    // because neighboring slots share the edge between them.
    EXPECT_EQ(Border(1, 1), (_LS_BORDER{Line(8, 6, 6), Line(4, 2, 2), Line(7, 5, 5), Line(6, 4, 4)}));
    // Lines below L_LS_NO change nothing.
    const TableView before = View();
    _LS_BORDERSTYLE unset{};
    for (_LS_LINEATTR* l :
         {&unset.top, &unset.bottom, &unset.left, &unset.right, &unset.innerVertical, &unset.innerHorizontal})
        *l = Line(L_LS_NOSET, 9, 9);
    ASSERT_EQ(L_LTSetBorderStyle(table, R(0, 1), R(0, 1), unset), L_OK);
    EXPECT_EQ(View(), before);
    // A reversed row range, a row past the end and a negative column. Here a reversed range is an
    // error, unlike in unmerging.
    for (auto [rows, cols] :
         {std::pair{R(1, 0), R(0, 0)}, std::pair{R(0, 2), R(0, 0)}, std::pair{R(0, 0), R(-1, 0)}}) {
        EXPECT_EQ(L_LTSetBorderStyle(table, rows, cols, style), L_ERROR_PARAMETER);
        EXPECT_EQ(LastMessage(), "wrong range");
    }
    EXPECT_EQ(View(), before);
}

TEST_F(Grids, SlotsOutsideTheGridAndNullPointersAreRefused) {
    NewTable();
    _LS_OBJID id = 5;
    EXPECT_EQ(L_LTGetLCell(table, 0, 0, &id), L_ERROR_PARAMETER) << "an empty grid has no slot";
    Grid(2, 2);
    _LS_BORDER b{};
    // One past the last row, one past the last column, and a value that would be -1 if read as
    // signed.
    for (auto [r, c] : {std::pair{2u, 0u}, std::pair{0u, 2u}, std::pair{0xFFFFFFFFu, 0u}}) {
        EXPECT_EQ(L_LTGetLCell(table, r, c, &id), L_ERROR_PARAMETER);
        EXPECT_EQ(LastMessage(), "wrong range");
        EXPECT_EQ(L_LTGetLCellInGrid(table, r, c, &id), L_ERROR_PARAMETER);
        EXPECT_EQ(L_LTGetBorderStyle(table, r, c, &b), L_ERROR_PARAMETER);
    }
    // None of the refused calls may write to its output, so the starting value is still there.
    EXPECT_EQ(id, 5u);
    uint32_t n = 0;
    const uint32_t* sizes = nullptr;
    // Each call has one null pointer and otherwise valid arguments, so the null alone must cause
    // the refusal.
    const std::vector<std::function<RECERR()>> nulls = {
        [&] { return L_LTGetLCell(table, 0, 0, nullptr); },
        [&] { return L_LTGetLCellInGrid(table, 0, 0, nullptr); },
        [&] { return L_LTNextLCell(table, nullptr); },
        [&] { return L_LTGetBorderStyle(table, 0, 0, nullptr); },
        [&] { return L_LTGetRows(table, nullptr, &sizes); },
        [&] { return L_LTGetCols(table, &n, nullptr); },
        [&] { return L_LTGetRowColNumber(table, &n, nullptr); },
    };
    for (const auto& call : nulls) EXPECT_EQ(call(), L_ERROR_PARAMETER);
}

TEST_F(Grids, AReadOnlyFileRefusesEveryGridChange) {
    NewTable();
    Grid(2, 2);
    Merge(R(0, 1), R(0, 0));
    Reopen(1);
    const TableView before = View();
    const uint32_t sizes[] = {1, 2};
    _LS_BORDERSTYLE style{};
    style.top = Line(5, 1, 1);
    const std::vector<std::function<RECERR()>> changes = {
        [&] { return L_LTSetRows(table, 2, sizes); },
        [&] { return L_LTAddCols(table, 1, sizes); },
        [&] { return L_LTSetBorderStyle(table, R(0, 0), R(0, 0), style); },
        [&] { return L_LTUnMergeLCells(table, R(0, 1), R(0, 1)); },
        [&] { return L_LTMergeLCells(table, R(0, 1), R(0, 1)) != 0 ? L_OK : LastCode(); },
        [&] { return L_LTDeleteOutsideGrids(table, R(0, 0), R(0, 1)); },
        [&] { return L_LTDeleteHorizontalGrid(table, 1); },
    };
    for (const auto& change : changes) {
        EXPECT_EQ(change(), L_ERROR_READONLY);
        EXPECT_EQ(LastMessage(), "Can't Modify object");
    }
    EXPECT_EQ(View(), before);
}

// ---- the table's life with its cells ------------------------------------------------------------------

TEST_F(Grids, DeletingATableDeletesItsCellsAndWhatTheyHold) {
    NewTable();
    Grid(2, 2);
    const _LS_OBJID merged = Merge(R(0, 0), R(0, 1));
    // Collects the ids while the objects still exist, since they can't be looked up through the
    // table once it is deleted.
    std::vector<_LS_OBJID> gone{table, merged, Para(merged), CellAt(1, 0), CellAt(1, 1)};
    gone.push_back(Para(CellAt(1, 1)));
    const _LS_OBJID pic = L_LCAddLPicture(CellAt(1, 0));
    gone.push_back(pic);
    Table()->Unlock(VantuIdLocal(pic));
    ASSERT_EQ(L_LTDeleteLTable(table), L_OK) << LastMessage();
    for (_LS_OBJID id : gone) EXPECT_FALSE(Table()->Exists(VantuIdLocal(id))) << VantuIdLocal(id);
    uint32_t n = 9;
    // The count starts at 9, so the 0 proves both that it was written and that the area no longer
    // lists the table.
    ASSERT_EQ(L_LAGetNumberOfLParlike(area, &n), L_OK);
    EXPECT_EQ(n, 0u);
    // Saved and reopened, none of them is in the file.
    Reopen();
    for (_LS_OBJID id : gone) EXPECT_FALSE(Table()->Exists(VantuIdLocal(id)));
}

TEST_F(Grids, ACutTableTakesItsCellsAlongAndTheLinkResetKeepsTheCallersWalk) {
    NewTable();
    Grid(2, 2);
    const _LS_OBJID kid = Para(CellAt(1, 1));
    ASSERT_EQ(L_LTSave(table), L_OK);
    // The first call took the table out of its parent's list, so a second one doesn't find it
    // there.
    EXPECT_EQ(L_LTSave(table), L_ERROR_OBJID);
    EXPECT_EQ(LastMessage(), "Id not Search");
    const _LS_OBJID other = L_LPGAddLArea(lpg);
    ASSERT_EQ(L_LAInsertThisLTable(other, 0), L_OK);
    // The table keeps its id and only its parent changes. Its cells hang on the table and need no
    // moving of their own.
    EXPECT_EQ(Object(VantuIdLocal(table))->GetParentId(), VantuIdLocal(other));
    EXPECT_EQ(Picture(), "ab/cd");
    EXPECT_EQ(Children(CellAt(1, 1)), std::vector<_LS_OBJID>{kid});

    _LS_OBJID cell = 0;
    ASSERT_EQ(L_LTInitLCellIterator(table), L_OK);
    // Takes the cell of slot (0, 0), leaving the walk in the middle of the grid while the links
    // are reset.
    ASSERT_EQ(L_LTNextLCell(table, &cell), L_OK);
    // A slot whose cell is gone is passed over by the reset.
    Table()->DeleteObject(VantuIdLocal(CellAt(0, 1)));
    ASSERT_EQ(L_PGDeleteAllExternalObjId(hdr), L_OK) << LastMessage();
    ASSERT_EQ(L_LTNextLCell(table, &cell), L_OK);
    // The walk hands out the id stored in the slot although its cell is deleted. If the reset had
    // restarted the walk, slot (0, 0) would come again; if it had used it up, the result would be
    // 0.
    EXPECT_EQ(cell, InGrid(0, 1)) << "the walk goes on where it was";
}

} // namespace
