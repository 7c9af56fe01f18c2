// The table grid: setup, line segments and border styles, cell lookup and the cell iterator, merging,
// unmerging, adding rows and columns, removing grid lines, cropping, the stored form with damaged
// records, and a randomised run of edits against a simple model of merged cells.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "VantuError.h"
#include "VantuStorage.h"
#include "blocks/LTableProp.h"
#include "codec/LObjData.h"
#include "core/LogCapture.h"
#include "core/VantuMgr.h"
#include "core/VantuObjList.h"
#include "core/VantuObject.h"
#include "support/Failures.h"

namespace {

using Cell = CLTableProp::Cell;
using R = _LS_COUNTRANGE;

// The three line values the grid itself writes: kNew on fresh segments, kInside on segments within
// a merged cell, kUnmerged on those an unmerge draws again. kNew and kUnmerged share style and
// width and differ just in colour, so tests must compare whole lines to tell them apart.
constexpr _LS_LINEATTR kNew{L_LS_NO, 0, 0};
constexpr _LS_LINEATTR kInside{L_LS_INSIDE_CELL, 0, 0};
constexpr _LS_LINEATTR kUnmerged{L_LS_NO, 0, 0x80000000u};

_LS_LINEATTR Line(uint32_t style, int32_t width, uint32_t color) {
    return _LS_LINEATTR{static_cast<_LE_LINESTYLE>(style), width, color};
}

bool Same(const _LS_LINEATTR& a, const _LS_LINEATTR& b) {
    return a.style == b.style && a.width == b.width && a.color == b.color;
}
// Compares the raw bytes, so id, both ranges and both lines are covered at once. This holds while
// Cell has no padding: padding bytes have no defined value and could make equal cells differ.
bool Same(const Cell& a, const Cell& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Prints the numbers in decimal, so a colour of 0xFF shows as 255 here, while DumpBorders prints
// its colours in hex.
std::string Str(const _LS_LINEATTR& l) {
    return "{" + std::to_string(l.style) + "," + std::to_string(l.width) + "," + std::to_string(l.color) +
           "}";
}

// Needs the one-signature name Same_, because EXPECT_PRED2 is built on a template that can't pick
// one overload of Same. The arguments are evaluated again for the message when the check fails, so
// they must have no side effects.
#define EXPECT_LINE(actual, expected)                                                                        \
    EXPECT_PRED2(Same_, actual, expected) << Str(actual) << " vs " << Str(expected)
bool Same_(const _LS_LINEATTR& a, const _LS_LINEATTR& b) { return Same(a, b); }

template <class F> void ExpectError(F&& f, RECERR code, const char* message) {
    vtest::ExpectError(std::forward<F>(f), code, message, "LTableProp");
}

// A rows x cols grid with sizes 10, 20, ... and every slot holding the id 100 + 10 r + c, as a holder
// that made a cell for each slot leaves it.
void Make(CLTableProp& g, int rows, int cols, bool ids = true) {
    std::vector<int32_t> rs, cs;
    // Row sizes run 100, 200, ... and column sizes 10, 20, ..., so a size read back also shows
    // which axis it came from. Slot (2, 1) holds 121.
    for (int i = 0; i < rows; ++i) rs.push_back(100 * (i + 1));
    for (int i = 0; i < cols; ++i) cs.push_back(10 * (i + 1));
    // Both counts must be set before the ids: the slots appear only with the second of these two
    // calls.
    g.SetRows(rows, rs.data());
    g.SetCols(cols, cs.data());
    if (ids)
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) g.SetCellInGrid(r, c, 100 + 10 * r + c);
}

// The id stored in the slot itself, which is 0 for a slot covered by a merged cell. GetCell
// instead leads from a covered slot to the id of the merged cell, so the two differ inside a
// merge.
uint32_t IdAt(const CLTableProp& g, int r, int c) {
    uint32_t id = 0;
    g.GetCellInGrid(r, c, &id);
    return id;
}

std::vector<int32_t> RowSizes(const CLTableProp& g) {
    std::vector<int32_t> out;
    for (const auto& r : g.Rows()) out.push_back(r.size);
    return out;
}
std::vector<int32_t> ColSizes(const CLTableProp& g) {
    std::vector<int32_t> out;
    for (const auto& c : g.Columns()) out.push_back(c.size);
    return out;
}

// Collects ids until NextCell leaves 0, the end mark, and so uses the walk up. Callers that expect
// ids must start the iterator first. The guard turns a walk that never ends into a failed
// comparison instead of a hang.
std::vector<uint32_t> Walk(CLTableProp& g) {
    std::vector<uint32_t> out;
    for (int guard = 0; guard < 10000; ++guard) {
        uint32_t id = 0;
        g.NextCell(&id);
        if (id == 0) break;
        out.push_back(id);
    }
    return out;
}

// Field-by-field equality of two grids.
void ExpectSameGrid(const CLTableProp& a, const CLTableProp& b) {
    // The size checks are ASSERTs because the loops index both grids by the sizes of the first. A
    // failed ASSERT leaves just this function; the calling test goes on.
    ASSERT_EQ(a.Rows().size(), b.Rows().size());
    ASSERT_EQ(a.Columns().size(), b.Columns().size());
    for (size_t c = 0; c < a.Columns().size(); ++c) {
        EXPECT_EQ(a.Columns()[c].size, b.Columns()[c].size);
        EXPECT_TRUE(Same(a.Columns()[c].top, b.Columns()[c].top));
    }
    for (size_t r = 0; r < a.Rows().size(); ++r) {
        EXPECT_EQ(a.Rows()[r].size, b.Rows()[r].size);
        EXPECT_TRUE(Same(a.Rows()[r].left, b.Rows()[r].left));
        ASSERT_EQ(a.Rows()[r].cells.size(), b.Rows()[r].cells.size());
        for (size_t c = 0; c < a.Rows()[r].cells.size(); ++c)
            EXPECT_TRUE(Same(a.Rows()[r].cells[c], b.Rows()[r].cells[c])) << r << "," << c;
    }
}

// ---- setup ------------------------------------------------------------------------------------------------

TEST(TableGridSetup, CellsAppearWithTheSecondCountAllDefault) {
    CLTableProp g(nullptr);
    int32_t rs[] = {5, 6}, cs[] = {7, 8, 9};
    g.SetRows(2, rs);
    // With one count known there are row entries but no slots yet, so even (0, 0) is out of range.
    EXPECT_TRUE(g.Rows()[0].cells.empty());
    ExpectError([&] { g.GetCellInGrid(0, 0, nullptr); }, L_ERROR_PARAMETER, "wrong range");
    g.SetCols(3, cs);
    ASSERT_EQ(g.Rows().size(), 2u);
    for (int r = 0; r < 2; ++r) {
        EXPECT_TRUE(Same(g.Rows()[r].left, kNew));
        ASSERT_EQ(g.Rows()[r].cells.size(), 3u);
        for (int c = 0; c < 3; ++c) {
            // A fresh slot has id 0, covers just its own row and column, and has new lines on its
            // two stored sides.
            Cell expected{0, {r, r}, {c, c}, kNew, kNew};
            EXPECT_TRUE(Same(g.Rows()[r].cells[c], expected));
        }
    }
    for (int c = 0; c < 3; ++c) EXPECT_TRUE(Same(g.Columns()[c].top, kNew));
    EXPECT_EQ(RowSizes(g), (std::vector<int32_t>{5, 6}));
    EXPECT_EQ(ColSizes(g), (std::vector<int32_t>{7, 8, 9}));
    int32_t nr = 0, nc = 0;
    g.GetRowColNumber(&nr, &nc);
    EXPECT_EQ(nr, 2);
    EXPECT_EQ(nc, 3);
}

TEST(TableGridSetup, RepeatedCountsReplaceSizesOtherCountsFail) {
    CLTableProp g(nullptr);
    Make(g, 3, 2);
    // Four values, one for each row of the largest count tried below. SetRows(3) takes the first
    // three and SetCols(2) the first two.
    int32_t again[] = {1, 2, 3, 4};
    g.SetRows(3, again);
    EXPECT_EQ(RowSizes(g), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(IdAt(g, 2, 1), 121u); // slots untouched
    g.SetCols(2, again);
    EXPECT_EQ(ColSizes(g), (std::vector<int32_t>{1, 2}));

    struct Case {
        const char* name;
        bool rows;
        int32_t count;
        RECERR code;
        const char* message;
    } cases[] = {
        {"rows again with another count", true, 4, L_FERROR_INTERNAL, "Only ones may call this command"},
        {"columns again with another count", false, 1, L_FERROR_INTERNAL, "Only ones may call this command"},
        {"no rows", true, 0, L_ERROR_PARAMETER, "negative row number"},
        {"negative columns", false, -3, L_ERROR_PARAMETER, "negative column number"},
    };
    // The count is fixed by the first successful call. Zero is refused with the same message as a
    // negative count. After each refusal both size lists must be as before, so a failed call may
    // not change the grid part way.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectError([&] { c.rows ? g.SetRows(c.count, again) : g.SetCols(c.count, again); }, c.code,
                    c.message);
        EXPECT_EQ(RowSizes(g), (std::vector<int32_t>{1, 2, 3}));
        EXPECT_EQ(ColSizes(g), (std::vector<int32_t>{1, 2}));
    }
}

// For tests that need the global manager: GetRows and GetCols hand out their arrays through its
// result buffer, so the library must be started first.
class TableGridResult : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(L_InitVantu(nullptr), L_OK); }
    // Quits until the global pointer is null, so that no start of the library is carried over into
    // the next test, even if a test has started it more than once.
    void TearDown() override {
        while (g_pVantuManager) L_QuitVantu();
    }
};

TEST_F(TableGridResult, SizesAreCopiedIntoTheThreadsResultBuffer) {
    CLTableProp g(nullptr);
    int32_t count = -1;
    // Starts from a non-null pointer and a count of -1, so the 0 and the null below prove that
    // GetRows writes both outputs even for an empty grid.
    const int32_t* sizes = reinterpret_cast<const int32_t*>(1);
    g.GetRows(&count, &sizes);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(sizes, nullptr);

    Make(g, 2, 3);
    g.GetRows(&count, &sizes);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(sizes[0], 100);
    EXPECT_EQ(sizes[1], 200);
    // The pointer leads into the manager's buffer, not into the grid. The next result overwrites
    // it, so the row sizes have to be read before GetCols is called.
    EXPECT_EQ(static_cast<const void*>(sizes), g_pVantuManager->ResultData());
    g.GetCols(&count, &sizes);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(sizes[2], 30);
    // Three sizes of four bytes make 12. Had the two row sizes stayed in front of them, the length
    // would be 20.
    EXPECT_EQ(g_pVantuManager->ResultLength(), 12u); // reset before the copy
}

TEST_F(TableGridResult, Dumps) {
    std::vector<char> buf(4096, 0);
    // Runs one dump into the emptied buffer and checks its bookkeeping: the count goes down by the
    // length of the text, without the closing zero. "0{  }" has 5 characters, so 4091 of 4096
    // remain.
    auto dump = [&](auto&& f) {
        buf[0] = 0;
        size_t remaining = buf.size();
        f(buf.data(), &remaining);
        EXPECT_EQ(remaining, buf.size() - strlen(buf.data()));
        return std::string(buf.data());
    };
    CLTableProp g(nullptr);
    EXPECT_EQ(dump([&](char* t, size_t* n) { g.DumpRows(t, n); }), "0{  }");
    EXPECT_EQ(dump([&](char* t, size_t* n) { g.DumpBorders(t, n); }), "  \n");
    int32_t rs[] = {10, 20}, cs[] = {-3, 4};
    g.SetRows(2, rs);
    g.SetCols(2, cs);
    g.MergeCells(7, R{0, 1}, R{0, 0});
    // The dump prints ids as signed numbers, so this one shows as 4000000000 - 4294967296 =
    // -294967296.
    g.SetCellInGrid(1, 1, 4000000000u);
    g.SetRightLine(0, 1, _LS_LINEATTR{L_LS_SIMPLE, 5, 0xabc});
    EXPECT_EQ(dump([&](char* t, size_t* n) { g.DumpRows(t, n); }), "2{ 10, 20 }");
    EXPECT_EQ(dump([&](char* t, size_t* n) { g.DumpCols(t, n); }), "2{ -3, 4 }");
    EXPECT_EQ(dump([&](char* t, size_t* n) { g.DumpCells(t, n); }), "7 , 0 , \n0 , -294967296 , \n");
    const std::string no = "(L_LS_NO,0,0)", in = "(L_LS_INSIDE_CELL,0,0)";
    // The first line holds the column tops. Each row then gives a line with its left segment and
    // its right ones, followed by a line with its bottom ones. The merge of rows 0 and 1 in column
    // 0 shows as the inside style below slot (0, 0).
    EXPECT_EQ(dump([&](char* t, size_t* n) { g.DumpBorders(t, n); }),
              "  " + no + "   " + no + "   \n" + no + " : " + no + " : (L_LS_SIMPLE,5,abc)\n" + //
                  "  " + in + "   " + no + "   \n" + no + " : " + no + " : " + no + "\n" +      //
                  "  " + no + "   " + no + "   \n");
    // A short buffer ends the dump at a piece boundary.
    std::vector<char> small(90, 0);
    // The full text needs far more than 90 characters. When it is cut, the count drops to 0 and
    // does not report the unused rest, so a caller can take 0 as the sign of a full buffer.
    size_t remaining = small.size();
    g.DumpBorders(small.data(), &remaining);
    EXPECT_LT(strlen(small.data()), small.size());
    EXPECT_EQ(remaining, 0u);
}

// A cell object that counts the resets of its links.
class CountingCell : public CVantuObject {
public:
    explicit CountingCell(CVantuObjList* table) : CVantuObject(table, OBJTYP_PCELL, 0) {}
    void ResetLinks() override { ++resets; }
    void Write(CLObjData& buf) override { WriteBase(buf); }
    int resets = 0;
};

TEST_F(TableGridResult, ResetCellLinksVisitsEveryCellOnceAndSkipsMissingOnes) {
    CVantuObjList table;
    CLTableProp g(&table);
    Make(g, 2, 3, false);
    std::vector<CountingCell*> cells;
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) {
            // Slot (1, 2) gets no cell object, so the vector holds the cells of (0, 0), (0, 1),
            // (0, 2), (1, 0) and (1, 1) in that order. That makes cells[3] the one the merge below
            // covers.
            if (r == 1 && c == 2) continue;
            auto* cell = new CountingCell(&table);
            g.SetCellInGrid(r, c, table.NewId(cell));
            cells.push_back(cell);
        }
    // The merge reuses the id of cells[0] and clears the slot of (1, 0). The object cells[3] is
    // still in the table, but no slot leads to it, so it must see no reset.
    g.MergeCells(cells[0]->GetLocalId(), R{0, 1}, R{0, 0}); // covers the cell of (1, 0)
    g.SetCellInGrid(1, 2, 4242);                            // a slot whose cell is gone
    std::vector<std::string> lines;
    // The capture writes into a local vector, so it has to be taken off again before the test
    // returns. It is removed right after the one call whose log lines matter.
    vantu::test::SetLogCapture([&](const char* line) { lines.push_back(line); });
    g.ResetCellLinks();
    vantu::test::SetLogCapture(nullptr);
    for (CountingCell* cell : cells) {
        bool covered = cell == cells[3];
        EXPECT_EQ(cell->resets, covered ? 0 : 1) << cell->GetLocalId();
        // A count above 0 would mean that the walk locked the cell to reach it and did not release
        // it.
        EXPECT_EQ(table.GetLockCount(cell->GetLocalId()), 0);
    }
    EXPECT_FALSE(lines.empty());
    EXPECT_EQ(Walk(g), std::vector<uint32_t>{}); // the walk was used up
}

// ---- line segments --------------------------------------------------------------------------------------

TEST(TableGridLines, SegmentsAreSharedBetweenNeighbours) {
    CLTableProp g(nullptr);
    Make(g, 3, 3);
    _LS_LINEATTR a{L_LS_SIMPLE, 1, 0xA}, b{L_LS_DOUBLE, 2, 0xB}, c{L_LS_DASH, 3, 0xC}, d{L_LS_DOTTED, 4, 0xD};
    // Each inner segment is stored once, as the bottom or right line of the slot above or to the
    // left. Setting the top of (1, 1) therefore sets the bottom of (0, 1). Slots in row 0 and
    // column 0 have no such neighbour, so their top and left lines live in the column and row
    // entries.
    g.SetTopLine(1, 1, a);
    g.SetLeftLine(1, 1, b);
    g.SetTopLine(0, 2, c);
    g.SetLeftLine(2, 0, d);
    EXPECT_LINE(g.GetBottomLine(0, 1), a);
    EXPECT_LINE(g.GetRightLine(1, 0), b);
    EXPECT_LINE(g.Columns()[2].top, c);
    EXPECT_LINE(g.Rows()[2].left, d);

    // A NOSET line leaves the segment alone.
    g.SetBottomLine(0, 1, _LS_LINEATTR{L_LS_NOSET, 9, 9});
    EXPECT_LINE(g.GetTopLine(1, 1), a);

    // The border of slot (0, 0) takes its top and left from the edge entries.
    g.SetTopLine(0, 0, c);
    g.SetLeftLine(0, 0, d);
    _LS_BORDER border{};
    g.GetBorderStyle(0, 0, &border);
    EXPECT_LINE(border.top, c);
    EXPECT_LINE(border.left, d);
    EXPECT_LINE(border.bottom, kNew);
    EXPECT_LINE(border.right, kNew);

    // One step past each side of the 3 x 3 grid: -1 and 3 on either axis. Reading a border and
    // setting a line must both refuse them.
    for (std::pair<int, int> at : std::vector<std::pair<int, int>>{{-1, 0}, {0, -1}, {3, 0}, {0, 3}}) {
        ExpectError([&] { g.GetBorderStyle(at.first, at.second, &border); }, L_ERROR_PARAMETER, "wrong range");
        ExpectError([&] { g.SetRightLine(at.first, at.second, a); }, L_ERROR_PARAMETER, "wrong range");
    }
}

_LS_BORDERSTYLE Style(_LS_LINEATTR top, _LS_LINEATTR bottom, _LS_LINEATTR left, _LS_LINEATTR right,
                      _LS_LINEATTR iv, _LS_LINEATTR ih) {
    return _LS_BORDERSTYLE{top, bottom, left, right, iv, ih};
}

TEST(TableGridLines, BorderStyleGoesToTheEdgesAndTheInnerLinesOfTheRange) {
    _LS_LINEATTR T{L_LS_SIMPLE, 1, 1}, B{L_LS_SIMPLE, 2, 2}, L{L_LS_SIMPLE, 3, 3}, Rt{L_LS_SIMPLE, 4, 4},
        V{L_LS_DASH, 5, 5}, H{L_LS_DOTTED, 6, 6};
    CLTableProp g(nullptr);
    Make(g, 4, 4);
    // The range is rows 1 to 2 and columns 2 to 3. Slot (1, 2) gets T, H, L and V for top, bottom,
    // left and right; slot (2, 3) gets H, B, V and Rt. Six distinct lines make a mix-up of sides
    // visible.
    g.SetBorderStyle(R{1, 2}, R{2, 3}, Style(T, B, L, Rt, V, H));
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            SCOPED_TRACE(std::to_string(r) + "," + std::to_string(c));
            bool in = r >= 1 && r <= 2 && c >= 2 && c <= 3;
            _LS_BORDER s{};
            g.GetBorderStyle(r, c, &s);
            // For slots outside the range just the right side is checked. Slots (1, 1) and (2, 1)
            // must show L there, because their right segment is the left edge of the range.
            if (!in) {
                // Only the sides shared with the range changed.
                if (c == 1 && r >= 1 && r <= 2)
                    EXPECT_LINE(s.right, L);
                else
                    EXPECT_LINE(s.right, kNew);
                continue;
            }
            EXPECT_LINE(s.top, r == 1 ? T : H);
            EXPECT_LINE(s.bottom, r == 2 ? B : H);
            EXPECT_LINE(s.left, c == 2 ? L : V);
            EXPECT_LINE(s.right, c == 3 ? Rt : V);
        }
    }
    // With first column 0 the left line lands in the row entries.
    g.SetBorderStyle(R{0, 1}, R{0, 0}, Style(kNew, kNew, L, kNew, kNew, kNew));
    EXPECT_LINE(g.Rows()[0].left, L);
    EXPECT_LINE(g.Rows()[1].left, L);
    EXPECT_LINE(g.Rows()[2].left, kNew);
}

TEST(TableGridLines, BorderStyleSparesUnsetLinesAndMergedCells) {
    CLTableProp g(nullptr);
    Make(g, 3, 3);
    // The width and colour of 7 differ from what the grid holds, so a stray write of a line that
    // should be skipped shows up in the stored bytes.
    _LS_LINEATTR noset{L_LS_NOSET, 7, 7}, inside{L_LS_INSIDE_CELL, 7, 7}, drawn{L_LS_DOUBLE, 7, 7};
    g.MergeCells(100, R{0, 1}, R{0, 1});
    CLObjData before;
    g.Write(before);

    // Neither a NOSET nor an INSIDE_CELL line may be written. The second matters most: writing the
    // inside style on a segment between two separate cells would make them look merged.
    g.SetBorderStyle(R{0, 2}, R{0, 2}, Style(noset, noset, noset, noset, noset, noset));
    g.SetBorderStyle(R{0, 2}, R{0, 2}, Style(inside, inside, inside, inside, inside, inside));
    CLObjData after;
    g.Write(after);
    ASSERT_EQ(before.GetLength(), after.GetLength());
    EXPECT_EQ(0, memcmp(before.GetData(), after.GetData(), before.GetLength()));

    // The range spans the merged cell, so its inner segments are among the lines to draw, yet they
    // must keep the inside style, or the merge would fall apart. Its outer edges, such as the
    // right of (0, 1) and the bottom of (1, 1), are drawn as usual.
    g.SetBorderStyle(R{0, 2}, R{0, 2}, Style(drawn, drawn, drawn, drawn, drawn, drawn));
    EXPECT_LINE(g.GetRightLine(0, 0), kInside);
    EXPECT_LINE(g.GetBottomLine(0, 1), kInside);
    EXPECT_LINE(g.GetRightLine(0, 1), drawn);
    EXPECT_LINE(g.GetBottomLine(1, 1), drawn);
    EXPECT_LINE(g.GetRightLine(2, 0), drawn);
}

TEST(TableGridLines, BorderStyleRangeChecks) {
    CLTableProp g(nullptr);
    Make(g, 2, 3);
    _LS_BORDERSTYLE s = Style(kNew, kNew, kNew, kNew, kNew, kNew);
    const std::pair<R, R> bad[] = {
        {{-1, 0}, {0, 0}}, {{0, 2}, {0, 0}}, {{1, 0}, {0, 0}}, {{0, 0}, {-1, 0}},
        {{0, 0}, {0, 3}},  {{0, 0}, {2, 1}}, {{2, 2}, {0, 0}},
    };
    // On this grid of 2 rows and 3 columns the pairs cover a negative start, an end past the last
    // index and a reversed range, for rows and for columns. Starting a ranged walk follows the
    // same rules as setting a style.
    for (const std::pair<R, R>& range : bad) {
        ExpectError([&] { g.SetBorderStyle(range.first, range.second, s); }, L_ERROR_PARAMETER, "wrong range");
        ExpectError([&] { g.InitCellIteratorInRange(range.first, range.second); }, L_ERROR_PARAMETER,
                    "wrong range");
    }
    CLTableProp empty(nullptr);
    ExpectError([&] { empty.SetBorderStyle(R{0, 0}, R{0, 0}, s); }, L_ERROR_PARAMETER, "wrong range");
}

// ---- cells and the iterator -------------------------------------------------------------------------------

TEST(TableGridCells, CoveredSlotsLeadToTheMergedCell) {
    CLTableProp g(nullptr);
    Make(g, 4, 4);
    g.MergeCells(7, R{1, 2}, R{1, 2});
    // Each of the four slots must give 7 through GetCell, although only (1, 1) stores it. The
    // covered ones hold 0 themselves, as the raw read of (2, 2) shows.
    for (auto [r, c] : std::vector<std::pair<int, int>>{{1, 1}, {1, 2}, {2, 1}, {2, 2}}) {
        uint32_t id = 0;
        g.GetCell(r, c, &id);
        EXPECT_EQ(id, 7u);
    }
    EXPECT_EQ(IdAt(g, 2, 2), 0u);
    uint32_t id = 0;
    g.GetCell(3, 3, &id);
    EXPECT_EQ(id, 133u);

    // A merged cell whose top-left slot lost its id.
    g.SetCellInGrid(1, 1, 0);
    ExpectError([&] { g.GetCell(2, 2, &id); }, L_FERROR_INTERNAL, "");
}

TEST(TableGridCells, IteratorYieldsMergedCellsOnceAndStopsCleanly) {
    CLTableProp g(nullptr);
    EXPECT_EQ(Walk(g), std::vector<uint32_t>{}); // never initialised
    Make(g, 3, 3);
    EXPECT_EQ(Walk(g), std::vector<uint32_t>{});
    g.MergeCells(7, R{0, 1}, R{1, 2});
    // The range starts in column 1. Slot (0, 1) gives 7, the three covered slots hold 0 and are
    // skipped, and row 2 adds 121 and 122.
    g.InitCellIteratorInRange(R{0, 2}, R{1, 2});
    EXPECT_EQ(Walk(g), (std::vector<uint32_t>{7, 121, 122}));
    g.InitCellIterator();
    EXPECT_EQ(Walk(g), (std::vector<uint32_t>{100, 7, 110, 120, 121, 122}));
    EXPECT_EQ(Walk(g), std::vector<uint32_t>{}); // used up stays used up

    // A walk over a grid that shrinks under it reads no slot that is gone.
    CLTableProp s(nullptr);
    Make(s, 3, 3);
    s.MergeCells(9, R{0, 2}, R{1, 2});
    s.InitCellIterator();
    ASSERT_TRUE(s.DeleteVerticalGrid(2));
    s.DeleteOutsideGrids(R{0, 0}, R{0, 0});
    EXPECT_EQ(Walk(s), (std::vector<uint32_t>{100}));
}

// ---- merging and unmerging ------------------------------------------------------------------------------

TEST(TableGridMerge, MergeSetsIdsInnerSegmentsAndMovesTheIterator) {
    CLTableProp g(nullptr);
    Make(g, 3, 3);
    _LS_LINEATTR outer{L_LS_SIMPLE, 1, 1};
    // All segments are drawn first, so the inside style afterwards can come only from the merge,
    // and the outer edges show that the merge left them alone.
    g.SetBorderStyle(R{0, 2}, R{0, 2}, Style(outer, outer, outer, outer, outer, outer));
    g.InitCellIterator();
    g.MergeCells(7, R{0, 1}, R{0, 1});
    EXPECT_EQ(IdAt(g, 0, 0), 7u);
    EXPECT_EQ(IdAt(g, 0, 1), 0u);
    EXPECT_EQ(IdAt(g, 1, 0), 0u);
    EXPECT_EQ(IdAt(g, 1, 1), 0u);
    EXPECT_LINE(g.GetRightLine(0, 0), kInside);
    EXPECT_LINE(g.GetRightLine(1, 0), kInside);
    EXPECT_LINE(g.GetBottomLine(0, 0), kInside);
    EXPECT_LINE(g.GetBottomLine(0, 1), kInside);
    EXPECT_LINE(g.GetRightLine(0, 1), outer);
    EXPECT_LINE(g.GetBottomLine(1, 0), outer);
    EXPECT_LINE(g.GetTopLine(0, 0), outer);
    EXPECT_LINE(g.GetLeftLine(1, 0), outer);
    // Ranges are kept by merging.
    EXPECT_EQ(g.Rows()[1].cells[1].rows.first, 1);
    // The iterator stands at (0, 2): the next id is the one there.
    EXPECT_EQ(Walk(g), (std::vector<uint32_t>{102, 112, 120, 121, 122}));

    CLTableProp h(nullptr);
    Make(h, 3, 3);
    h.InitCellIterator();
    // The walk goes on just right of the merged area in its first row. That would be (1, 3), which
    // does not exist, so it wraps to (2, 0). It gives 120 and then skips the covered slots (2, 1)
    // and (2, 2).
    h.MergeCells(8, R{1, 2}, R{1, 2});
    EXPECT_EQ(Walk(h), (std::vector<uint32_t>{120})); // moved to (2, 0)
}

TEST(TableGridMerge, CrossingMergesFailAndEnclosingOnesSucceed) {
    CLTableProp g(nullptr);
    Make(g, 3, 3);
    g.MergeCells(7, R{0, 1}, R{0, 1});
    CLObjData before;
    g.Write(before);
    // Cell 7 covers rows 0 to 1 and columns 0 to 1. Each range tested here holds some of its slots
    // and leaves others out; even slot (0, 0) alone cuts it. A refused call must leave the stored
    // form as it was, byte for byte.
    ExpectError([&] { g.MergeCells(8, R{0, 1}, R{1, 2}); }, L_ERROR_PARAMETER, "It can't merge");
    ExpectError([&] { g.UnmergeCells(R{1, 2}, R{0, 0}); }, L_ERROR_PARAMETER, "It can't unmerge");
    EXPECT_FALSE(g.CanMerge(R{0, 0}, R{0, 0}));
    EXPECT_TRUE(g.IsRangeCrossed(R{1, 1}, R{0, 2}));
    CLObjData after;
    g.Write(after);
    EXPECT_EQ(0, memcmp(before.GetData(), after.GetData(), before.GetLength()));

    // Cell 7 lies wholly within the new range, so no side is crossed and cell 9 swallows it. Just
    // slot (0, 0) keeps an id.
    g.MergeCells(9, R{0, 2}, R{0, 2});
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(IdAt(g, r, c), r + c == 0 ? 9u : 0u);
    EXPECT_FALSE(g.IsRangeCrossed(R{0, 2}, R{0, 2}));

    // With a reversed column range only the left and right sides are tested.
    CLTableProp v(nullptr);
    Make(v, 2, 2);
    v.MergeCells(3, R{0, 1}, R{0, 0});
    // Cell 3 spans both rows of column 0, so slot (0, 0) alone is cut at its bottom side. A range
    // from column 1 to 0 holds no column in which to test top and bottom, so the same cut goes
    // unseen.
    EXPECT_TRUE(v.IsRangeCrossed(R{0, 0}, R{0, 0}));
    EXPECT_FALSE(v.IsRangeCrossed(R{0, 0}, R{1, 0}));
    EXPECT_TRUE(v.IsRangeCrossed(R{0, 0}, R{1, 1}) == false);

    ExpectError([&] { g.MergeCells(1, R{0, 3}, R{0, 0}); }, L_ERROR_PARAMETER, "wrong range");
    ExpectError([&] { g.IsRangeCrossed(R{0, 0}, R{-1, 0}); }, L_ERROR_PARAMETER, "wrong range");
}

TEST(TableGridMerge, UnmergeDrawsInnerSegmentsAgainAndKeepsIds) {
    CLTableProp g(nullptr);
    Make(g, 3, 3);
    g.MergeCells(7, R{1, 2}, R{0, 1});
    g.UnmergeCells(R{1, 2}, R{0, 1});
    // The inner segments come back as kUnmerged, while the right edge of (1, 1), which the merge
    // had not touched, is still kNew. Just the top-left slot has an id afterwards. The other three
    // stay 0, and the holder has to give them cells.
    EXPECT_LINE(g.GetRightLine(1, 0), kUnmerged);
    EXPECT_LINE(g.GetRightLine(2, 0), kUnmerged);
    EXPECT_LINE(g.GetBottomLine(1, 0), kUnmerged);
    EXPECT_LINE(g.GetBottomLine(1, 1), kUnmerged);
    EXPECT_LINE(g.GetRightLine(1, 1), kNew);
    EXPECT_EQ(IdAt(g, 1, 0), 7u);
    EXPECT_EQ(IdAt(g, 1, 1), 0u);
    EXPECT_EQ(IdAt(g, 2, 1), 0u);
}

// ---- rows, columns and grid lines ----------------------------------------------------------------------

TEST(TableGridShape, AddingRowsAndColumnsKeepsExistingSlots) {
    CLTableProp g(nullptr);
    Make(g, 2, 2);
    _LS_LINEATTR drawn{L_LS_SIMPLE, 1, 1};
    g.SetBottomLine(1, 1, drawn);
    g.MergeCells(5, R{0, 1}, R{0, 0});
    // The slots row by row, two to a row, so slot (r, c) of the old grid is entry r * 2 + c.
    std::vector<Cell> before;
    for (const auto& row : g.Rows()) before.insert(before.end(), row.cells.begin(), row.cells.end());

    int32_t more[] = {31, 41};
    g.AddCols(2, more);
    EXPECT_EQ(ColSizes(g), (std::vector<int32_t>{10, 20, 31, 41}));
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 4; ++c) {
            const Cell& cell = g.Rows()[r].cells[c];
            if (c < 2)
                EXPECT_TRUE(Same(cell, before[r * 2 + c]));
            else
                EXPECT_TRUE(Same(cell, (Cell{0, {r, r}, {c, c}, kNew, kNew})));
        }
    }
    EXPECT_LINE(g.Columns()[3].top, kNew);

    // Takes just the first value of the array, so the new row has size 31. It spans all four
    // columns, including the two added above.
    g.AddRows(1, more);
    ASSERT_EQ(g.Rows().size(), 3u);
    EXPECT_EQ(RowSizes(g), (std::vector<int32_t>{100, 200, 31}));
    for (int c = 0; c < 4; ++c)
        EXPECT_TRUE(Same(g.Rows()[2].cells[c], (Cell{0, {2, 2}, {c, c}, kNew, kNew})));
    // The segment between the old last row and the new one is the old bottom line.
    EXPECT_LINE(g.GetTopLine(2, 1), drawn);

    ExpectError([&] { g.AddRows(0, more); }, L_ERROR_PARAMETER, "negative row number");
    ExpectError([&] { g.AddCols(-1, more); }, L_ERROR_PARAMETER, "negative column number");

    // Without rows they are the setup calls.
    CLTableProp n(nullptr);
    // A grid without rows takes this as SetCols. A second call therefore does not append: a count
    // of 3 against the 2 already set is refused. AddRows then acts as the missing second count and
    // creates the slots.
    n.AddCols(2, more);
    EXPECT_EQ(ColSizes(n), (std::vector<int32_t>{31, 41}));
    ExpectError([&] { n.AddCols(3, more); }, L_FERROR_INTERNAL, "Only ones may call this command");
    n.AddRows(1, more);
    EXPECT_EQ(n.Rows()[0].cells.size(), 2u);
}

TEST(TableGridShape, RemovingAHorizontalLineJoinsRows) {
    CLTableProp g(nullptr);
    Make(g, 3, 2);
    _LS_LINEATTR low{L_LS_DASH, 2, 2};
    g.SetBottomLine(1, 0, low);
    g.MergeCells(9, R{0, 1}, R{0, 0});
    g.MergeCells(8, R{0, 1}, R{1, 1});
    EXPECT_FALSE(g.DeleteHorizontalGrid(2));
    EXPECT_FALSE(g.DeleteHorizontalGrid(0));
    EXPECT_FALSE(g.DeleteHorizontalGrid(3));
    ASSERT_TRUE(g.DeleteHorizontalGrid(1));
    // Rows 0 and 1 join to 100 + 200 = 300, and the old row 2 keeps its 300. The joined row takes
    // its bottom line from the lower of the two rows, since the upper one held just the inside
    // segment.
    EXPECT_EQ(RowSizes(g), (std::vector<int32_t>{300, 300}));
    EXPECT_EQ(IdAt(g, 0, 0), 9u);
    EXPECT_EQ(IdAt(g, 0, 1), 8u);
    EXPECT_LINE(g.GetBottomLine(0, 0), low);
    // The rows below the removed line move up by one, and the ranges in their slots are renumbered
    // with them.
    EXPECT_EQ(g.Rows()[1].cells[0].rows.first, 1); // was 2
    EXPECT_EQ(g.Rows()[0].cells[1].rows.last, 0);
    EXPECT_EQ(IdAt(g, 1, 1), 121u);
}

TEST(TableGridShape, RemovingAVerticalLineJoinsColumns) {
    CLTableProp g(nullptr);
    Make(g, 2, 3);
    _LS_LINEATTR edge{L_LS_DOUBLE, 3, 3};
    g.SetRightLine(0, 2, edge);
    g.MergeCells(1, R{0, 0}, R{1, 2});
    g.MergeCells(2, R{1, 1}, R{1, 2});
    EXPECT_FALSE(g.DeleteVerticalGrid(1));
    EXPECT_FALSE(g.DeleteVerticalGrid(0));
    EXPECT_FALSE(g.DeleteVerticalGrid(3));
    ASSERT_TRUE(g.DeleteVerticalGrid(2));
    EXPECT_EQ(ColSizes(g), (std::vector<int32_t>{10, 50}));
    EXPECT_LINE(g.GetRightLine(0, 1), edge);
    EXPECT_LINE(g.GetRightLine(1, 1), kNew);
    EXPECT_EQ(IdAt(g, 0, 1), 1u);
    EXPECT_EQ(IdAt(g, 1, 1), 2u);
    EXPECT_EQ(g.Rows()[0].cells[1].cols.first, 1);

    CLTableProp none(nullptr);
    EXPECT_FALSE(none.DeleteVerticalGrid(1));
    EXPECT_FALSE(none.DeleteHorizontalGrid(1));
}

TEST(TableGridShape, CroppingKeepsTheRectangleAsItWas) {
    CLTableProp g(nullptr);
    Make(g, 4, 4);
    g.SetRightLine(1, 1, _LS_LINEATTR{L_LS_SIMPLE, 1, 1});
    Cell oldSlot = g.Rows()[1].cells[1];
    g.DeleteOutsideGrids(R{1, 2}, R{1, 2});
    EXPECT_EQ(ColSizes(g), (std::vector<int32_t>{20, 30}));
    EXPECT_EQ(RowSizes(g), (std::vector<int32_t>{200, 300}));
    // The slot is unchanged down to its ranges: it now stands at (0, 0) but still names row 1 and
    // column 1. Removing a grid line renumbers the ranges, a crop does not.
    EXPECT_TRUE(Same(g.Rows()[0].cells[0], oldSlot));
    EXPECT_EQ(IdAt(g, 1, 1), 122u);

    CLTableProp m(nullptr);
    Make(m, 4, 4);
    m.MergeCells(5, R{1, 2}, R{1, 2});
    // The first crop cuts cell 5 between rows 1 and 2. The second has reversed columns, which
    // would leave 2 - 3 + 1 = 0 of them. The third ends past the last row. None may shrink the
    // grid.
    ExpectError([&] { m.DeleteOutsideGrids(R{0, 1}, R{0, 3}); }, L_ERROR_PARAMETER, "It can't unmerge");
    ExpectError([&] { m.DeleteOutsideGrids(R{3, 3}, R{3, 2}); }, L_ERROR_PARAMETER, "negative column number");
    ExpectError([&] { m.DeleteOutsideGrids(R{0, 4}, R{0, 0}); }, L_ERROR_PARAMETER, "wrong range");
    EXPECT_EQ(m.Rows().size(), 4u);
}

// ---- stored form -----------------------------------------------------------------------------------------

TEST(TableGridStored, LayoutOfAOneByOneGrid) {
    CLTableProp g(nullptr);
    int32_t rs[] = {-5}, cs[] = {7};
    g.SetRows(1, rs);
    g.SetCols(1, cs);
    g.SetCellInGrid(0, 0, 42);
    g.SetLeftLine(0, 0, _LS_LINEATTR{L_LS_SIMPLE, 2, 0xFF});
    CLObjData buf;
    g.Write(buf);
    // Row count and column count come first, then size and left line for each row, size and top
    // line for each column, and 11 words for each slot: id, row range, column range and two lines.
    // That makes 2 + 4 + 4 + 11 = 21 words. The row size -5 is stored as 0xFFFFFFFB.
    const uint32_t words[] = {1, 1, 0xFFFFFFFB, 3, 2, 0xFF, 7, 2, 0, 0, 42, 0, 0, 0, 0, 2, 0, 0, 2, 0, 0};
    ASSERT_EQ(buf.GetLength(), sizeof words);
    EXPECT_EQ(0, memcmp(buf.GetData(), words, sizeof words));
}

TEST(TableGridStored, RoundTripIsFieldByField) {
    CLTableProp g(nullptr);
    Make(g, 3, 4);
    g.MergeCells(77, R{0, 1}, R{1, 2});
    g.SetBorderStyle(
        R{2, 2}, R{0, 3},
        Style(Line(3, 1, 1), Line(4, 2, 2), Line(5, 3, 3), Line(6, 4, 4), Line(3, 5, 5), Line(4, 6, 6)));
    CLObjData buf;
    g.Write(buf);
    CLTableProp back(nullptr);
    // Read returns false when it has used up the buffer and true when data is left for the holder,
    // as in the loop below.
    EXPECT_FALSE(back.Read(buf));
    ExpectSameGrid(g, back);

    for (auto [rows, cols] : std::vector<std::pair<int, int>>{{0, 0}, {2, 0}, {0, 3}}) {
        CLTableProp part(nullptr);
        std::vector<int32_t> sizes(4, 9);
        if (rows) part.SetRows(rows, sizes.data());
        if (cols) part.SetCols(cols, sizes.data());
        CLObjData b;
        part.Write(b);
        // The extra word is needed for more than the return value: a grid without slots that ends
        // its record is refused as damaged, as the last case of the next test shows.
        b.WriteU32(0xABCD); // the holder's next field
        CLTableProp r(nullptr);
        EXPECT_TRUE(r.Read(b));
        ExpectSameGrid(part, r);
    }
}

TEST(TableGridStored, DamagedRecordsAreRefusedAndChangeNothing) {
    CLTableProp g(nullptr);
    Make(g, 2, 2);
    CLObjData full;
    g.Write(full);
    std::vector<uint8_t> bytes(full.GetData(), full.GetData() + full.GetLength());

    // Every truncation fails cleanly.
    for (size_t n = 0; n < bytes.size(); ++n) {
        SCOPED_TRACE(n);
        CLObjData cut;
        cut.SetData(bytes.data(), static_cast<uint32_t>(n));
        CLTableProp r(nullptr);
        Make(r, 1, 1);
        ExpectError([&] { r.Read(cut); }, L_ERROR_FILE_FORMAT, "");
        EXPECT_EQ(r.Rows().size(), 1u);
        EXPECT_EQ(IdAt(r, 0, 0), 100u);
    }

    struct Case {
        const char* name;
        std::vector<uint32_t> words;
    } cases[] = {
        {"counts that overflow", {0x10000, 0x10000, 0, 0}},
        {"negative counts", {0x80000000u, 1, 0, 0, 0, 0}},
        {"huge rows", {0xFFFFFFFFu, 0, 1, 2}},
        {"rows without columns ending the record", {1, 0, 5, 2, 0, 0}},
    };
    // In the first case 0x10000 * 0x10000 is 2^32, which wraps to 0 in 32 bits, so a slot count
    // worked out that way would seem to fit the short record. The counts have to be checked
    // against the data before anything is sized by them.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLObjData d;
        d.SetData(c.words.data(), static_cast<uint32_t>(c.words.size() * 4));
        CLTableProp r(nullptr);
        ExpectError([&] { r.Read(d); }, L_ERROR_FILE_FORMAT, "");
        EXPECT_TRUE(r.Rows().empty());
    }
}

// ---- randomised edits against a model ---------------------------------------------------------------------

// The model: which cell covers each slot, and the sizes. A cell is a rectangle of slots.
struct Model {
    // Each slot names the id of the cell that covers it. Ids are never reused within a run, so two
    // neighbours belong to the same cell exactly when their ids are equal.
    std::vector<std::vector<uint32_t>> owner;
    std::vector<int32_t> rowSizes, colSizes;
    int rows() const { return static_cast<int>(owner.size()); }
    int cols() const { return owner.empty() ? 0 : static_cast<int>(owner[0].size()); }

    // Crossed when a cell covers slots on both sides of the rectangle's boundary.
    bool Crossed(R rs, R cs) const {
        // Looking at direct neighbours is enough because cells are rectangles: one that reaches
        // across the boundary has two adjacent slots on either side of it. With a cell over (0, 0)
        // to (1, 1) and a range of just (0, 0), the neighbour (1, 0) has the same owner, so the
        // range is crossed.
        for (int r = 0; r < rows(); ++r)
            for (int c = 0; c < cols(); ++c) {
                bool in = r >= rs.first && r <= rs.last && c >= cs.first && c <= cs.last;
                if (!in) continue;
                for (auto [dr, dc] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
                    int r2 = r + dr, c2 = c + dc;
                    if (r2 < 0 || c2 < 0 || r2 >= rows() || c2 >= cols()) continue;
                    bool in2 = r2 >= rs.first && r2 <= rs.last && c2 >= cs.first && c2 <= cs.last;
                    if (!in2 && owner[r][c] == owner[r2][c2]) return true;
                }
            }
        return false;
    }
};

// Gives every slot without id a new cell, as a holder does after the grid changed.
void FillIds(CLTableProp& g, Model& m, uint32_t& nextId) {
    // Takes its shape from the grid as it now is and reads through GetCell, so covered slots get
    // the id of their merged cell. The size lists are not touched; each edit must update those
    // itself.
    m.owner.assign(g.Rows().size(), std::vector<uint32_t>(g.Columns().size()));
    for (int r = 0; r < m.rows(); ++r)
        for (int c = 0; c < m.cols(); ++c) {
            uint32_t id = 0;
            g.GetCell(r, c, &id);
            m.owner[r][c] = id;
        }
}

void CheckAgainstModel(CLTableProp& g, const Model& m) {
    // The shape is asserted first because the loops below index the model and the grid with the
    // same numbers.
    ASSERT_EQ(static_cast<int>(g.Rows().size()), m.rows());
    ASSERT_EQ(static_cast<int>(g.Columns().size()), m.cols());
    EXPECT_EQ(RowSizes(g), m.rowSizes);
    EXPECT_EQ(ColSizes(g), m.colSizes);
    std::vector<uint32_t> expectedWalk;
    for (int r = 0; r < m.rows(); ++r) {
        for (int c = 0; c < m.cols(); ++c) {
            uint32_t id = 0;
            g.GetCell(r, c, &id);
            ASSERT_EQ(id, m.owner[r][c]) << r << "," << c;
            // In a rectangular cell only the top-left slot has a different owner both above and to
            // the left. That slot alone must store the id, and the walk must meet the cells in the
            // order of these slots, row by row.
            bool topLeft = (r == 0 || m.owner[r - 1][c] != id) && (c == 0 || m.owner[r][c - 1] != id);
            EXPECT_EQ(IdAt(g, r, c), topLeft ? id : 0u);
            if (topLeft) expectedWalk.push_back(id);
            // The inside style has to match the model in both directions: present between two
            // slots of one cell and absent between different cells and at the outer edges.
            bool rightInside = c + 1 < m.cols() && m.owner[r][c + 1] == id;
            bool bottomInside = r + 1 < m.rows() && m.owner[r + 1][c] == id;
            EXPECT_EQ(g.GetRightLine(r, c).style == L_LS_INSIDE_CELL, rightInside) << r << "," << c;
            EXPECT_EQ(g.GetBottomLine(r, c).style == L_LS_INSIDE_CELL, bottomInside) << r << "," << c;
        }
        EXPECT_NE(g.GetLeftLine(r, 0).style, L_LS_INSIDE_CELL);
    }
    for (int c = 0; c < m.cols(); ++c) EXPECT_NE(g.GetTopLine(0, c).style, L_LS_INSIDE_CELL);
    g.InitCellIterator();
    EXPECT_EQ(Walk(g), expectedWalk);

    // Saves and reloads the grid after each edit, so the shapes that the edits produce also go
    // through the stored form.
    CLObjData buf;
    g.Write(buf);
    CLTableProp back(nullptr);
    back.Read(buf);
    ExpectSameGrid(g, back);
}

TEST(TableGridRandom, AnySequenceOfEditsKeepsCellsRectangular) {
    // The fixed seed makes a failing run repeatable with the same standard library. The
    // distribution's mapping is left to the implementation, so another library may produce other
    // edits.
    std::mt19937 rng(20240611);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int run = 0; run < 40; ++run) {
        CLTableProp g(nullptr);
        Model m;
        int rows = pick(1, 4), cols = pick(1, 4);
        std::vector<int32_t> rs, cs;
        for (int i = 0; i < rows; ++i) rs.push_back(pick(1, 50));
        for (int i = 0; i < cols; ++i) cs.push_back(pick(1, 50));
        g.SetRows(rows, rs.data());
        g.SetCols(cols, cs.data());
        m.rowSizes = rs;
        m.colSizes = cs;
        uint32_t nextId = 1;
        // Plays the holder: each slot that no merged cell covers and that has no id gets a new
        // one. A slot is covered when its top or left segment has the inside style. The model is
        // read back only after that, since slots left at 0 would look like one common cell to it.
        auto assignIds = [&] {
            for (int r = 0; r < static_cast<int>(g.Rows().size()); ++r)
                for (int c = 0; c < static_cast<int>(g.Columns().size()); ++c) {
                    bool covered = (r > 0 && g.GetTopLine(r, c).style == L_LS_INSIDE_CELL) ||
                                   (c > 0 && g.GetLeftLine(r, c).style == L_LS_INSIDE_CELL);
                    if (!covered && IdAt(g, r, c) == 0) g.SetCellInGrid(r, c, nextId++);
                }
            FillIds(g, m, nextId);
        };
        assignIds();
        for (int step = 0; step < 60; ++step) {
            SCOPED_TRACE("run " + std::to_string(run) + " step " + std::to_string(step));
            int nr = m.rows(), nc = m.cols();
            // The last index is picked from the first one upwards, so the ranges are never
            // reversed or outside the grid, and a refusal can only come from a crossed cell.
            R rs{pick(0, nr - 1), 0}, csr{pick(0, nc - 1), 0};
            rs.last = pick(rs.first, nr - 1);
            csr.last = pick(csr.first, nc - 1);
            bool crossed = m.Crossed(rs, csr);
            // Compared before each edit, whichever one follows, so the crossing test is also
            // checked on ranges that are not merged or cropped.
            ASSERT_EQ(g.IsRangeCrossed(rs, csr), crossed);
            switch (pick(0, 6)) {
            case 0:
            case 1:
                if (crossed) {
                    ExpectError([&] { g.MergeCells(nextId, rs, csr); }, L_ERROR_PARAMETER, "It can't merge");
                } else {
                    g.MergeCells(nextId, rs, csr);
                    // The merge replaces every owner in the range, including whole merged cells
                    // inside it. The id moves on only after a successful merge; a refused one
                    // leaves it free for the next cell.
                    for (int r = rs.first; r <= rs.last; ++r)
                        for (int c = csr.first; c <= csr.last; ++c) m.owner[r][c] = nextId;
                    ++nextId;
                }
                break;
            case 2:
                if (crossed) {
                    ExpectError([&] { g.UnmergeCells(rs, csr); }, L_ERROR_PARAMETER, "It can't unmerge");
                } else {
                    // The slots that were covered now hold 0, so assignIds gives them cells of
                    // their own. The top-left slot of each former cell keeps its id.
                    g.UnmergeCells(rs, csr);
                    assignIds();
                }
                break;
            case 3: {
                int n = pick(1, 2);
                std::vector<int32_t> sizes(n, pick(1, 9));
                if (pick(0, 1)) {
                    g.AddRows(n, sizes.data());
                    // The model's sizes are extended by hand here. Its owner table grows in
                    // assignIds, which also gives the new slots their ids.
                    m.rowSizes.insert(m.rowSizes.end(), sizes.begin(), sizes.end());
                } else {
                    g.AddCols(n, sizes.data());
                    m.colSizes.insert(m.colSizes.end(), sizes.begin(), sizes.end());
                }
                assignIds();
                break;
            }
            case 4: {
                // The pick includes 0 and nc, the two outer edges, which must be refused. An inner
                // line can go only if each row has the same owner on both sides of it.
                int c = pick(0, nc);
                bool can = c >= 1 && c < nc;
                for (int r = 0; can && r < nr; ++r) can = m.owner[r][c - 1] == m.owner[r][c];
                // The call inside the assertion is the edit itself, so the grid has already
                // changed when the model follows.
                ASSERT_EQ(g.DeleteVerticalGrid(c), can);
                if (can) {
                    for (auto& row : m.owner) row.erase(row.begin() + c);
                    // The size must be added before the entry is erased; afterwards index c would
                    // name the next column or none.
                    m.colSizes[c - 1] += m.colSizes[c];
                    m.colSizes.erase(m.colSizes.begin() + c);
                }
                break;
            }
            case 5: {
                int r = pick(0, nr);
                bool can = r >= 1 && r < nr;
                for (int c = 0; can && c < nc; ++c) can = m.owner[r - 1][c] == m.owner[r][c];
                ASSERT_EQ(g.DeleteHorizontalGrid(r), can);
                if (can) {
                    m.owner.erase(m.owner.begin() + r);
                    // As with columns, the row above the line takes over the size before the entry
                    // goes. The owners of both rows are equal here, so dropping either gives the
                    // same table.
                    m.rowSizes[r - 1] += m.rowSizes[r];
                    m.rowSizes.erase(m.rowSizes.begin() + r);
                }
                break;
            }
            case 6:
                if (pick(0, 3) != 0) break; // crops are rare, they shrink the grid
                if (crossed) {
                    ExpectError([&] { g.DeleteOutsideGrids(rs, csr); }, L_ERROR_PARAMETER,
                                "It can't unmerge");
                } else {
                    // An uncrossed crop takes whole cells only, so each remaining cell still has
                    // its top-left slot and id, and no call of assignIds is needed.
                    g.DeleteOutsideGrids(rs, csr);
                    std::vector<std::vector<uint32_t>> kept;
                    for (int r = rs.first; r <= rs.last; ++r)
                        kept.emplace_back(m.owner[r].begin() + csr.first, m.owner[r].begin() + csr.last + 1);
                    m.owner = kept;
                    m.rowSizes =
                        std::vector<int32_t>(m.rowSizes.begin() + rs.first, m.rowSizes.begin() + rs.last + 1);
                    m.colSizes = std::vector<int32_t>(m.colSizes.begin() + csr.first,
                                                      m.colSizes.begin() + csr.last + 1);
                }
                break;
            }
            CheckAgainstModel(g, m);
            // A failed ASSERT in the helper ends only the helper, so the test stops here itself.
            // Going on would bury the first bad step under failures that follow from it.
            if (HasFatalFailure() || HasFailure()) return;
        }
    }
}

} // namespace
