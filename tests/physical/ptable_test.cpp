// Tables of zones: the grid's dimensions and the cells they make, merging and its refusals, the
// cell walk, finding the cell of a slot, border styles, shape and type, read-only refusals, cutting
// and deleting, the record through a real file and damaged records.
#include <memory>
#include <set>

#include "PhysPageTest.h"
#include "VantuPhysZones.h"
#include "codec/LObjData.h"
#include "physical/LPCell.h"
#include "physical/LPTable.h"
#include "physical/LPZone.h"

namespace {

using namespace ptest;

class Tables : public PhysPageTest {
protected:
    // A zone made as the page's zone list makes one, left open once for the caller.
    _LS_OBJID AddZone(_LS_OBJID page) {
        CVantuObjList* table = TableOf(page);
        PagePtr p(page);
        auto zone = std::make_unique<CLPZone>(table, VantuIdLocal(page));
        const uint32_t id = table->NewId(zone.get());
        zone.release();
        table->Lock(id);
        p->ZoneList().Add(id);
        return table->MakeObjId(id);
    }
    // A table of `rows` x `cols` in a new zone of a new page.
    _LS_OBJID NewTable(uint32_t rows, uint32_t cols, const std::vector<_LS_LETTER>& letters = {},
                       const std::string& name = "p.qzt") {
        page = NewPage(letters, L_VANTU_VERSION, name);
        zone = AddZone(page);
        _LS_OBJID table = L_PZAddPTable(zone);
        EXPECT_NE(table, 0u);
        std::vector<uint32_t> sizes(std::max(rows, cols), 100);
        if (rows) {
            EXPECT_EQ(L_PTSetRows(table, rows, sizes.data()), L_OK);
        }
        if (cols) {
            EXPECT_EQ(L_PTSetCols(table, cols, sizes.data()), L_OK);
        }
        return table;
    }
    std::vector<_LS_OBJID> Walk(_LS_OBJID table) {
        std::vector<_LS_OBJID> cells;
        EXPECT_EQ(L_PTInitCellIterator(table), L_OK);
        for (int guard = 0; guard < 1000; ++guard) {
            _LS_OBJID cell = 7;
            EXPECT_EQ(L_PTNextPCell(table, &cell), L_OK);
            if (cell == 0) break;
            cells.push_back(cell);
        }
        return cells;
    }
    _LS_OBJID InGrid(_LS_OBJID table, int32_t r, int32_t c) {
        _LS_OBJID cell = 7;
        EXPECT_EQ(L_PTGetPCellInGrid(table, r, c, &cell), L_OK) << r << "," << c;
        return cell;
    }
    _LS_OBJID Covering(_LS_OBJID table, int32_t r, int32_t c) {
        _LS_OBJID cell = 7;
        EXPECT_EQ(L_PTGetPCell(table, r, c, &cell), L_OK) << r << "," << c;
        return cell;
    }
    bool Exists(_LS_OBJID id) { return TableOf(id)->Exists(VantuIdLocal(id)); }
    std::pair<_LS_COUNTRANGE, _LS_COUNTRANGE> Slots(_LS_OBJID cell) {
        std::pair<_LS_COUNTRANGE, _LS_COUNTRANGE> r{};
        EXPECT_EQ(L_PCGetRowRange(cell, &r.first), L_OK);
        EXPECT_EQ(L_PCGetColRange(cell, &r.second), L_OK);
        return r;
    }

    _LS_OBJID page = 0, zone = 0;
};

bool Same(_LS_COUNTRANGE a, _LS_COUNTRANGE b) { return a.first == b.first && a.last == b.last; }
bool Same(const _LS_LINEATTR& a, const _LS_LINEATTR& b) {
    return a.style == b.style && a.width == b.width && a.color == b.color;
}

TEST_F(Tables, TheCellsAppearWhenBothCountsAreSet) {
    for (bool rowsFirst : {true, false}) {
        SCOPED_TRACE(rowsFirst);
        _LS_OBJID table = NewTable(0, 0);
        uint32_t rows = 9, cols = 9;
        EXPECT_EQ(L_PTGetRowColNumber(table, &rows, &cols), L_OK);
        EXPECT_EQ(rows + cols, 0u);
        const uint32_t* sizes = reinterpret_cast<const uint32_t*>(&rows);
        EXPECT_EQ(L_PTGetRows(table, &rows, &sizes), L_OK);
        EXPECT_EQ(rows, 0u);
        EXPECT_EQ(sizes, nullptr);

        const uint32_t rowSizes[] = {10, 20, 0xFFFFFFF0u}, colSizes[] = {30, 40};
        if (rowsFirst)
            ASSERT_EQ(L_PTSetRows(table, 3, rowSizes), L_OK);
        else
            ASSERT_EQ(L_PTSetCols(table, 2, colSizes), L_OK);
        EXPECT_TRUE(Walk(table).empty());
        if (rowsFirst)
            ASSERT_EQ(L_PTSetCols(table, 2, colSizes), L_OK);
        else
            ASSERT_EQ(L_PTSetRows(table, 3, rowSizes), L_OK);

        // Six one-slot cells, row by row, closed again once made.
        const std::vector<_LS_OBJID> cells = Walk(table);
        ASSERT_EQ(cells.size(), 6u);
        for (size_t i = 0; i < cells.size(); ++i) {
            const int32_t r = static_cast<int32_t>(i / 2), c = static_cast<int32_t>(i % 2);
            EXPECT_EQ(cells[i], InGrid(table, r, c));
            EXPECT_EQ(L_GetObjType(cells[i]), OBJTYP_PCELL);
            EXPECT_TRUE(Same(Slots(cells[i]).first, {r, r}));
            EXPECT_TRUE(Same(Slots(cells[i]).second, {c, c}));
            EXPECT_EQ(TableOf(table)->GetLockCount(VantuIdLocal(cells[i])), 0);
        }
        EXPECT_EQ(L_PTGetRows(table, &rows, &sizes), L_OK);
        ASSERT_EQ(rows, 3u);
        EXPECT_EQ(sizes[2], 0xFFFFFFF0u);
        EXPECT_EQ(L_PTGetCols(table, &cols, &sizes), L_OK);
        ASSERT_EQ(cols, 2u);
        EXPECT_EQ(sizes[1], 40u);
        EXPECT_EQ(L_PTClosePTable(table), L_OK);
        EXPECT_EQ(L_PZClosePZone(zone), L_OK);
        ClosePage(page);
    }
}

TEST_F(Tables, CountsAreSetOnceAndSizesReplaced) {
    _LS_OBJID table = NewTable(3, 2);
    const std::vector<_LS_OBJID> before = Walk(table);
    const uint32_t sizes[] = {7, 8, 9, 10};
    EXPECT_EQ(L_PTSetRows(table, 3, sizes), L_OK);
    EXPECT_EQ(Walk(table), before); // no new cells
    const uint32_t* back = nullptr;
    uint32_t n = 0;
    EXPECT_EQ(L_PTGetRows(table, &n, &back), L_OK);
    EXPECT_EQ(back[0], 7u);

    struct Case {
        const char* name;
        RECERR rc;
        Failure failure;
    } cases[] = {
        {"rows 4", L_PTSetRows(table, 4, sizes), {L_FERROR_INTERNAL, "Only ones may call this command"}},
        {"cols 1", L_PTSetCols(table, 1, sizes), {L_FERROR_INTERNAL, "Only ones may call this command"}},
        {"rows 0", L_PTSetRows(table, 0, sizes), {L_ERROR_PARAMETER, "negative row number"}},
        {"cols beyond i32",
         L_PTSetCols(table, 0x80000000u, sizes),
         {L_ERROR_PARAMETER, "negative column number"}},
        {"null sizes", L_PTSetRows(table, 3, nullptr), {L_ERROR_PARAMETER, ""}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.rc, c.failure.code) << c.name;
    EXPECT_EQ(L_PTSetRows(table, 0, sizes), L_ERROR_PARAMETER);
    EXPECT_EQ(LastError(), (Failure{L_ERROR_PARAMETER, "negative row number"}));
    EXPECT_EQ(L_PTSetCols(table, 5, sizes), L_FERROR_INTERNAL);
    EXPECT_EQ(LastError(), (Failure{L_FERROR_INTERNAL, "Only ones may call this command"}));
    EXPECT_EQ(Walk(table), before);
    EXPECT_EQ(L_PTGetRows(table, nullptr, &back), L_ERROR_PARAMETER);
    EXPECT_EQ(L_PTGetRowColNumber(table, &n, nullptr), L_ERROR_PARAMETER);
}

TEST_F(Tables, MergingReplacesTheCellsOfABlockByOneOpenCell) {
    _LS_OBJID table = NewTable(3, 2);
    const std::vector<_LS_OBJID> old = Walk(table);
    _LS_OBJID merged = L_PTMergeCells(table, _LS_COUNTRANGE{0, 1}, _LS_COUNTRANGE{0, 1});
    ASSERT_NE(merged, 0u) << LastError();
    for (size_t i = 0; i < 4; ++i) EXPECT_FALSE(Exists(old[i])) << i;
    EXPECT_TRUE(Exists(old[4]));
    EXPECT_TRUE(Same(Slots(merged).first, {0, 1}));
    EXPECT_TRUE(Same(Slots(merged).second, {0, 1}));
    EXPECT_EQ(TableOf(merged)->GetLockCount(VantuIdLocal(merged)), 1); // left open for the caller
    EXPECT_EQ(InGrid(table, 0, 0), merged);
    EXPECT_EQ(InGrid(table, 1, 1), 0u);
    for (auto [r, c] : {std::pair{0, 1}, std::pair{1, 0}, std::pair{1, 1}})
        EXPECT_EQ(Covering(table, r, c), merged);
    EXPECT_EQ(Covering(table, 2, 1), old[5]);
    EXPECT_EQ(Walk(table), (std::vector<_LS_OBJID>{merged, old[4], old[5]}));
    // The lines inside the merged cell are inside-cell lines, its outer lines stay.
    _LS_BORDER border{};
    EXPECT_EQ(L_PTGetBorderStyle(table, 1, 1, &border), L_OK);
    EXPECT_EQ(border.top.style, L_LS_INSIDE_CELL);
    EXPECT_EQ(border.left.style, L_LS_INSIDE_CELL);
    EXPECT_EQ(border.bottom.style, L_LS_NO);
    EXPECT_EQ(border.right.style, L_LS_NO);
    EXPECT_EQ(L_PCClosePCell(merged), L_OK);

    // A one-slot block: its cell is replaced by a new, empty one.
    ASSERT_EQ(L_PCSetBackgroundColor(old[5], 0x445566), L_OK);
    _LS_OBJID single = L_PTMergeCells(table, _LS_COUNTRANGE{2, 2}, _LS_COUNTRANGE{1, 1});
    ASSERT_NE(single, 0u);
    EXPECT_FALSE(Exists(old[5]));
    uint32_t color = 1, isMerged = 1;
    EXPECT_EQ(L_PCGetBackgroundColor(single, &color), L_OK);
    EXPECT_EQ(color, 0u);
    EXPECT_EQ(L_PCIsMerged(single, &isMerged), L_OK);
    EXPECT_EQ(isMerged, 0u);

    // A block holding a merged cell whole replaces it too.
    _LS_OBJID whole = L_PTMergeCells(table, _LS_COUNTRANGE{0, 2}, _LS_COUNTRANGE{0, 1});
    ASSERT_NE(whole, 0u);
    EXPECT_FALSE(Exists(merged));
    EXPECT_FALSE(Exists(single));
    EXPECT_EQ(Walk(table), (std::vector<_LS_OBJID>{whole}));
}

TEST_F(Tables, AMergeThatCannotBeDoneChangesNothing) {
    _LS_OBJID table = NewTable(3, 3);
    _LS_OBJID merged = L_PTMergeCells(table, _LS_COUNTRANGE{1, 2}, _LS_COUNTRANGE{1, 2});
    ASSERT_NE(merged, 0u);
    const std::vector<_LS_OBJID> before = Walk(table);
    const Failure wrong{L_ERROR_PARAMETER, "Wrong cell range"};
    const Failure crossed{L_ERROR_PARAMETER, "Can't merge it"};
    struct Case {
        _LS_COUNTRANGE rows, cols;
        Failure failure;
    } cases[] = {
        {{1, 0}, {0, 0}, wrong},   {{0, 0}, {2, 1}, wrong},   {{0, 3}, {0, 0}, wrong},
        {{-1, 0}, {0, 0}, wrong},  {{0, 0}, {0, 3}, wrong},   {{0, 1}, {0, 1}, crossed},
        {{2, 2}, {0, 1}, crossed}, {{0, 2}, {2, 2}, crossed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.rows.first << "-" << c.rows.last << " x " << c.cols.first << "-" << c.cols.last);
        EXPECT_EQ(L_PTMergeCells(table, c.rows, c.cols), 0u);
        EXPECT_EQ(LastError(), c.failure);
        EXPECT_EQ(Walk(table), before);
    }
    // Slots outside the grid are refused, not read.
    _LS_OBJID cell = 0;
    for (auto [r, c] : {std::pair{3, 0}, std::pair{0, 3}, std::pair{-1, 0}, std::pair{0, -1}}) {
        EXPECT_EQ(L_PTGetPCell(table, r, c, &cell), L_ERROR_PARAMETER);
        EXPECT_EQ(LastError(), (Failure{L_ERROR_PARAMETER, "wrong range"}));
        EXPECT_EQ(L_PTGetPCellInGrid(table, r, c, &cell), L_ERROR_PARAMETER);
        _LS_BORDER border{};
        EXPECT_EQ(L_PTGetBorderStyle(table, r, c, &border), L_ERROR_PARAMETER);
    }

    // An incomplete grid has no slots to read or merge, and its walk yields nothing.
    _LS_OBJID half = NewTable(2, 0, {}, "half.qzt");
    EXPECT_EQ(L_PTGetPCell(half, 0, 0, &cell), L_ERROR_PARAMETER);
    EXPECT_EQ(L_PTMergeCells(half, _LS_COUNTRANGE{0, 1}, _LS_COUNTRANGE{0, 0}), 0u);
    EXPECT_EQ(LastError(), wrong);
    EXPECT_TRUE(Walk(half).empty());
    // A walk that was never started yields nothing either.
    _LS_OBJID fresh = NewTable(2, 2, {}, "fresh.qzt");
    EXPECT_EQ(L_PTNextPCell(fresh, &cell), L_OK);
    EXPECT_EQ(cell, 0u);
}

TEST_F(Tables, MergedCellsGiveTheirLetterAnchorsBack) {
    _LS_OBJID table = NewTable(2, 2, Text(u"abcdefgh"));
    const std::vector<_LS_OBJID> cells = Walk(table);
    auto anchors = [&] {
        PagePtr p(page);
        return p->GetOffsetList()->GetCount();
    };
    const size_t none = anchors();
    for (size_t i = 0; i < cells.size(); ++i)
        ASSERT_EQ(L_PCSetRange(cells[i], _LS_COUNTRANGE{int32_t(2 * i), int32_t(2 * i + 2)}), L_OK);
    EXPECT_EQ(anchors(), none + 8);
    _LS_OBJID merged = L_PTMergeCells(table, _LS_COUNTRANGE{0, 1}, _LS_COUNTRANGE{0, 0});
    ASSERT_NE(merged, 0u);
    EXPECT_EQ(anchors(), none + 4);
    _LS_COUNTRANGE range{};
    EXPECT_EQ(L_PCGetRange(merged, &range), L_OK);
    EXPECT_TRUE(Same(range, {-1, -1}));
    // The cells left keep theirs.
    EXPECT_EQ(L_PCGetRange(cells[1], &range), L_OK);
    EXPECT_TRUE(Same(range, {2, 4}));
}

TEST_F(Tables, BorderStylesGoToTheLinesOfTheBlock) {
    _LS_OBJID table = NewTable(3, 3);
    const _LS_LINEATTR fresh{L_LS_NO, 0, 0};
    _LS_BORDER b{};
    ASSERT_EQ(L_PTGetBorderStyle(table, 0, 0, &b), L_OK);
    EXPECT_TRUE(Same(b.top, fresh));
    EXPECT_TRUE(Same(b.left, fresh));

    const _LS_LINEATTR top{L_LS_SIMPLE, 1, 0x1}, bottom{L_LS_DOUBLE, 2, 0x2}, left{L_LS_DASH, 3, 0x3},
        right{L_LS_DOTTED, 4, 0x4}, innerV{L_LS_SIMPLE, 5, 0x5}, innerH{L_LS_SIMPLE, 6, 0x6};
    ASSERT_EQ(L_PTSetBorderStyle(table, _LS_COUNTRANGE{0, 1}, _LS_COUNTRANGE{0, 1},
                                 _LS_BORDERSTYLE{top, bottom, left, right, innerV, innerH}),
              L_OK);
    struct Case {
        int32_t r, c;
        _LS_LINEATTR top, bottom, left, right;
    } cases[] = {
        {0, 0, top, innerH, left, innerV},    {0, 1, top, innerH, innerV, right},
        {1, 0, innerH, bottom, left, innerV}, {1, 1, innerH, bottom, innerV, right},
        {2, 2, fresh, fresh, fresh, fresh},   {2, 0, bottom, fresh, fresh, fresh},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.r << "," << c.c);
        ASSERT_EQ(L_PTGetBorderStyle(table, c.r, c.c, &b), L_OK);
        EXPECT_TRUE(Same(b.top, c.top));
        EXPECT_TRUE(Same(b.bottom, c.bottom));
        EXPECT_TRUE(Same(b.left, c.left));
        EXPECT_TRUE(Same(b.right, c.right));
    }

    // A line given as "not set" leaves its lines; lines inside a merged cell never change.
    _LS_OBJID merged = L_PTMergeCells(table, _LS_COUNTRANGE{1, 2}, _LS_COUNTRANGE{1, 2});
    ASSERT_NE(merged, 0u);
    const _LS_LINEATTR noSet{L_LS_NOSET, 9, 0x9}, thick{L_LS_SIMPLE, 9, 0x9};
    ASSERT_EQ(L_PTSetBorderStyle(table, _LS_COUNTRANGE{0, 2}, _LS_COUNTRANGE{0, 2},
                                 _LS_BORDERSTYLE{thick, thick, noSet, thick, thick, thick}),
              L_OK);
    ASSERT_EQ(L_PTGetBorderStyle(table, 1, 0, &b), L_OK);
    EXPECT_TRUE(Same(b.left, left));
    ASSERT_EQ(L_PTGetBorderStyle(table, 2, 2, &b), L_OK);
    EXPECT_EQ(b.top.style, L_LS_INSIDE_CELL);
    EXPECT_EQ(b.left.style, L_LS_INSIDE_CELL);
    EXPECT_TRUE(Same(b.right, thick));

    for (_LS_COUNTRANGE bad : {_LS_COUNTRANGE{0, 3}, _LS_COUNTRANGE{2, 1}, _LS_COUNTRANGE{-1, 0}}) {
        EXPECT_EQ(L_PTSetBorderStyle(table, bad, _LS_COUNTRANGE{0, 0}, _LS_BORDERSTYLE{}), L_ERROR_PARAMETER);
        EXPECT_EQ(LastError(), (Failure{L_ERROR_PARAMETER, "wrong range"}));
    }
}

TEST_F(Tables, ShapeAndTypeAreKept) {
    _LS_OBJID table = NewTable(1, 1);
    _LE_TABLETYPE type = L_TT_TABLE;
    EXPECT_EQ(L_PTGetTableType(table, &type), L_OK);
    EXPECT_EQ(type, L_TT_NO);
    EXPECT_EQ(L_PTSetTableType(table, static_cast<_LE_TABLETYPE>(42)), L_OK);
    EXPECT_EQ(L_PTGetTableType(table, &type), L_OK);
    EXPECT_EQ(type, 42u);
    tagRECT rect{1, 2, 3, 4};
    ASSERT_EQ(L_PTSetShape(table, _LS_SHAPE{{0, 0, 5, 5}, 1, &rect}), L_OK);
    _LS_SHAPE back{};
    ASSERT_EQ(L_PTGetShape(table, &back), L_OK);
    ASSERT_EQ(back.count, 1);
    EXPECT_NE(back.rects, &rect);
    EXPECT_EQ(back.rects[0].bottom, 4);
    ASSERT_EQ(L_PTSetShape(table, _LS_SHAPE{{0, 0, 5, 5}, -1, &rect}), L_OK);
    ASSERT_EQ(L_PTGetShape(table, &back), L_OK);
    EXPECT_EQ(back.rects, nullptr);
    EXPECT_EQ(L_PTGetShape(table, nullptr), L_ERROR_PARAMETER);
}

TEST_F(Tables, DeletingATableLeavesItsCellsAndCuttingParksIt) {
    _LS_OBJID table = NewTable(2, 2);
    const std::vector<_LS_OBJID> cells = Walk(table);
    EXPECT_EQ(L_PTDeletePTable(table), L_OK);
    EXPECT_FALSE(Exists(table));
    for (_LS_OBJID cell : cells) EXPECT_TRUE(Exists(cell));
    _LS_OBJID held = 1;
    EXPECT_EQ(L_PZGetPTableId(zone, &held), L_OK);
    EXPECT_EQ(held, 0u);

    _LS_OBJID cut = L_PZAddPTable(zone);
    EXPECT_EQ(L_PTSave(cut), L_OK);
    EXPECT_EQ(L_PZGetPTableId(zone, &held), L_OK);
    EXPECT_EQ(held, 0u);
    EXPECT_TRUE(Exists(cut));
    _LS_OBJID parked = 0;
    EXPECT_EQ(L_GetFromScratch(cut, &parked), L_OK);
    EXPECT_EQ(parked, cut);
}

TEST_F(Tables, TheGridIsStoredAndARefusedChangeOnAReadOnlyFileLeavesIt) {
    for (uint32_t version : {0x1001u, L_VANTU_VERSION}) {
        SCOPED_TRACE(version);
        const std::string name = "t" + std::to_string(version) + ".qzt";
        page = NewPage({}, version, name);
        zone = AddZone(page);
        _LS_OBJID table = L_PZAddPTable(zone);
        const uint32_t rowSizes[] = {11, 12}, colSizes[] = {21, 22, 23};
        ASSERT_EQ(L_PTSetRows(table, 2, rowSizes), L_OK);
        ASSERT_EQ(L_PTSetCols(table, 3, colSizes), L_OK);
        _LS_OBJID merged = L_PTMergeCells(table, _LS_COUNTRANGE{0, 1}, _LS_COUNTRANGE{1, 2});
        ASSERT_NE(merged, 0u);
        const _LS_LINEATTR line{L_LS_DOUBLE, 7, 0x77};
        ASSERT_EQ(L_PTSetBorderStyle(table, _LS_COUNTRANGE{0, 1}, _LS_COUNTRANGE{0, 0},
                                     _LS_BORDERSTYLE{line, line, line, line, line, line}),
                  L_OK);
        tagRECT rect{5, 6, 7, 8};
        ASSERT_EQ(L_PTSetShape(table, _LS_SHAPE{{1, 2, 3, 4}, 1, &rect}), L_OK);
        ASSERT_EQ(L_PTSetTableType(table, L_TT_TABLEOFCONTENTS), L_OK);
        const std::vector<_LS_OBJID> cells = Walk(table);
        EXPECT_EQ(L_PCClosePCell(merged), L_OK);
        EXPECT_EQ(L_PTClosePTable(table), L_OK);
        EXPECT_EQ(L_PZClosePZone(zone), L_OK);
        ClosePage(page);

        _LS_OBJID header = OpenFile(name, 1);
        table = TableOf(header)->MakeObjId(VantuIdLocal(table));
        std::vector<_LS_OBJID> again;
        for (_LS_OBJID c : cells) again.push_back(TableOf(header)->MakeObjId(VantuIdLocal(c)));
        EXPECT_EQ(Walk(table), again);
        merged = TableOf(header)->MakeObjId(VantuIdLocal(merged));
        EXPECT_EQ(Covering(table, 1, 2), merged);
        EXPECT_TRUE(Same(Slots(merged).second, {1, 2}));
        _LS_BORDER b{};
        ASSERT_EQ(L_PTGetBorderStyle(table, 1, 0, &b), L_OK);
        EXPECT_TRUE(Same(b.left, line));
        EXPECT_TRUE(Same(b.bottom, line));
        uint32_t n = 0;
        const uint32_t* sizes = nullptr;
        ASSERT_EQ(L_PTGetCols(table, &n, &sizes), L_OK);
        ASSERT_EQ(n, 3u);
        EXPECT_EQ(sizes[2], 23u);
        _LS_SHAPE shape{};
        ASSERT_EQ(L_PTGetShape(table, &shape), L_OK);
        ASSERT_EQ(shape.count, 1);
        EXPECT_EQ(shape.rects[0].left, 5);
        _LE_TABLETYPE type = L_TT_NO;
        EXPECT_EQ(L_PTGetTableType(table, &type), L_OK);
        EXPECT_EQ(type, L_TT_TABLEOFCONTENTS);

        // Read-only: every change is refused and the grid stays.
        EXPECT_EQ(L_PTSetRows(table, 2, rowSizes), L_ERROR_READONLY);
        EXPECT_EQ(L_PTSetBorderStyle(table, _LS_COUNTRANGE{0, 0}, _LS_COUNTRANGE{0, 0}, _LS_BORDERSTYLE{}),
                  L_ERROR_READONLY);
        EXPECT_EQ(L_PTSetShape(table, _LS_SHAPE{}), L_ERROR_READONLY);
        EXPECT_EQ(L_PTSetTableType(table, L_TT_NO), L_ERROR_READONLY);
        EXPECT_EQ(L_PTMergeCells(table, _LS_COUNTRANGE{0, 1}, _LS_COUNTRANGE{0, 0}), 0u);
        EXPECT_EQ(LastError(), (Failure{L_ERROR_READONLY, "Can't Delete object"}));
        EXPECT_EQ(Walk(table), again);
        for (_LS_OBJID c : again) EXPECT_TRUE(Exists(c));
        CloseFile(header);
    }
}

TEST_F(Tables, ADamagedRecordIsRefusedCleanly) {
    _LS_OBJID table = NewTable(2, 3);
    CLPTable& t = *Sub<CLPTable>(table, VantuIdLocal(table));
    CLObjData record;
    t.Write(record);
    const std::vector<uint8_t> bytes(record.GetData(), record.GetData() + record.GetLength());
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        CLObjData damaged;
        damaged.SetType(OBJTYP_PTABLE);
        damaged.SetData(bytes.data(), static_cast<uint32_t>(cut));
        RECERR code = Catch([&] { CLPTable loaded(TableOf(table), damaged); }).code;
        EXPECT_TRUE(code == L_FERROR_INTERNAL || code == L_FERROR_FILEFORMAT || code == L_ERROR_FILE_FORMAT)
            << cut;
    }
    // Counts whose slots cannot be in the record.
    CLObjData base;
    t.WriteBase(base);
    std::vector<uint8_t> huge = bytes;
    const uint32_t count = 0x10000;
    std::memcpy(&huge[base.GetLength() + 20], &count, 4);
    std::memcpy(&huge[base.GetLength() + 24], &count, 4);
    CLObjData damaged;
    damaged.SetType(OBJTYP_PTABLE);
    damaged.SetData(huge.data(), static_cast<uint32_t>(huge.size()));
    EXPECT_EQ(Catch([&] { CLPTable loaded(TableOf(table), damaged); }).code, L_ERROR_FILE_FORMAT);
}

TEST_F(Tables, TheDumpShowsTheGrid) {
    _LS_OBJID table = NewTable(2, 2);
    ASSERT_EQ(L_PTSetTableType(table, L_TT_TABLE), L_OK);
    std::vector<char> text(4096, 0);
    Sub<CLPTable>(table, VantuIdLocal(table))->Dump(text.data(), text.size());
    const std::string dump(text.data());
    for (const char* piece : {"********** CLPTable **********\n", "Row: 2", "Column: 2", "Cell: \n",
                              "Border: \n", "Type: L_TT_TABLE\n"})
        EXPECT_NE(dump.find(piece), std::string::npos) << piece << "\n" << dump;
}

} // namespace
