// What the table and cell tests share: a page with an area holding a table, grids made through the
// exports, a picture of the grid cell by cell, and a view of everything a grid operation could change.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "LogPageTest.h"
#include "VantuLogArea.h"
#include "VantuLogTable.h"
#include "logical/LLCell.h"
#include "logical/LLTable.h"

inline bool operator==(const _LS_LINEATTR& a, const _LS_LINEATTR& b) {
    return a.style == b.style && a.width == b.width && a.color == b.color;
}
inline bool operator==(const _LS_BORDER& a, const _LS_BORDER& b) {
    return a.top == b.top && a.bottom == b.bottom && a.left == b.left && a.right == b.right;
}

namespace tabletest {

using lptest::LastCode;
using lptest::LastMessage;

inline _LS_COUNTRANGE R(int32_t first, int32_t last) { return _LS_COUNTRANGE{first, last}; }

// One cell as its exports show it.
struct CellView {
    uint32_t local = 0;
    _LS_COUNTRANGE rows{}, cols{};
    uint32_t background = 0;
    std::vector<_LS_OBJID> children;
    bool operator==(const CellView&) const = default;
};

// Everything of a table that a grid operation may change, as the exports show it, and the number of
// objects the file holds.
struct TableView {
    std::vector<uint32_t> rowSizes, colSizes;
    std::vector<uint32_t> slots; // the local id each slot holds, row by row
    std::vector<_LS_BORDER> borders;
    std::vector<CellView> cells; // at their top-left slots, row by row
    size_t objects = 0;
    bool operator==(const TableView& o) const {
        return rowSizes == o.rowSizes && colSizes == o.colSizes && slots == o.slots && borders == o.borders &&
               cells == o.cells && objects == o.objects;
    }
};

inline std::ostream& operator<<(std::ostream& os, const TableView& v) {
    os << "{rows " << v.rowSizes.size() << ", cols " << v.colSizes.size() << ", slots";
    for (uint32_t s : v.slots) os << " " << s;
    os << ", cells";
    for (const CellView& c : v.cells)
        os << " " << c.local << "(" << c.rows.first << "-" << c.rows.last << "," << c.cols.first << "-"
           << c.cols.last << "/" << c.children.size() << ")";
    return os << ", objects " << v.objects << "}";
}

class TableTest : public lptest::LogPageTest {
protected:
    // A page with an area and a table in it (the table is not held open).
    void NewTable(uint32_t version = L_VANTU_VERSION, const std::string& name = "t.qzt") {
        NewPage(u"abc", name, version);
        area = L_LPGAddLArea(lpg);
        ASSERT_NE(area, 0u) << LastMessage();
        table = L_LAAddLTable(area);
        ASSERT_NE(table, 0u) << LastMessage();
        ASSERT_EQ(L_LTCloseLTable(table), L_OK);
    }
    // A grid of rows by columns with sizes 100 + the index (rows) and 200 + the index (columns).
    void Grid(uint32_t rows, uint32_t cols) {
        std::vector<uint32_t> r(rows), c(cols);
        for (uint32_t i = 0; i < rows; ++i) r[i] = 100 + i;
        for (uint32_t i = 0; i < cols; ++i) c[i] = 200 + i;
        ASSERT_EQ(L_LTSetRows(table, rows, r.data()), L_OK) << LastMessage();
        ASSERT_EQ(L_LTSetCols(table, cols, c.data()), L_OK) << LastMessage();
    }
    uint32_t Rows() {
        uint32_t r = 0, c = 0;
        EXPECT_EQ(L_LTGetRowColNumber(table, &r, &c), L_OK);
        return r;
    }
    uint32_t Cols() {
        uint32_t r = 0, c = 0;
        EXPECT_EQ(L_LTGetRowColNumber(table, &r, &c), L_OK);
        return c;
    }
    _LS_OBJID CellAt(uint32_t row, uint32_t col) {
        _LS_OBJID id = 0;
        EXPECT_EQ(L_LTGetLCell(table, row, col, &id), L_OK) << LastMessage();
        return id;
    }
    _LS_OBJID InGrid(uint32_t row, uint32_t col) {
        _LS_OBJID id = 0;
        EXPECT_EQ(L_LTGetLCellInGrid(table, row, col, &id), L_OK) << LastMessage();
        return id;
    }
    // The grid drawn cell by cell: one letter per cell (in the order the slots first meet them), one
    // line per row. Also checks that every cell's ranges are exactly the slots drawn with its letter
    // and that only its top-left slot holds its id.
    std::string Picture() {
        std::map<_LS_OBJID, char> letters;
        std::map<_LS_OBJID, _LS_COUNTRANGE> rowsOf, colsOf;
        std::string out;
        const uint32_t nr = Rows(), nc = Cols();
        for (uint32_t r = 0; r < nr; ++r) {
            for (uint32_t c = 0; c < nc; ++c) {
                const _LS_OBJID cell = CellAt(r, c);
                if (!letters.count(cell)) {
                    const char letter = static_cast<char>('a' + letters.size());
                    letters[cell] = letter;
                    _LS_COUNTRANGE rows{}, cols{};
                    EXPECT_EQ(L_LCGetRowRange(cell, &rows), L_OK) << LastMessage();
                    EXPECT_EQ(L_LCGetColRange(cell, &cols), L_OK);
                    rowsOf[cell] = rows;
                    colsOf[cell] = cols;
                    EXPECT_EQ(rows.first, static_cast<int32_t>(r)) << letter;
                    EXPECT_EQ(cols.first, static_cast<int32_t>(c)) << letter;
                }
                const _LS_COUNTRANGE rows = rowsOf[cell], cols = colsOf[cell];
                const bool inside =
                    static_cast<int32_t>(r) >= rows.first && static_cast<int32_t>(r) <= rows.last &&
                    static_cast<int32_t>(c) >= cols.first && static_cast<int32_t>(c) <= cols.last;
                EXPECT_TRUE(inside) << "slot " << r << "," << c << " outside its cell's ranges";
                const bool topLeft =
                    static_cast<int32_t>(r) == rows.first && static_cast<int32_t>(c) == cols.first;
                EXPECT_EQ(InGrid(r, c), topLeft ? cell : 0u) << "slot " << r << "," << c;
                out += letters[cell];
            }
            if (r + 1 < nr) out += '/';
        }
        return out;
    }
    std::vector<_LS_OBJID> Children(_LS_OBJID cell) {
        std::vector<_LS_OBJID> out;
        EXPECT_EQ(L_LCInitLParalikeIterator(cell, nullptr, 0), L_OK);
        for (int guard = 0; guard < 1000; ++guard) {
            _LS_OBJID id = 1;
            L_OBJTYPE type{};
            EXPECT_EQ(L_LCNextLParalikeId(cell, &id, &type, nullptr), L_OK);
            if (id == 0) break;
            out.push_back(id);
        }
        return out;
    }
    size_t Objects() {
        size_t n = 0;
        for (uint32_t id = 1; id <= Table()->GetMaxId() && id < 100000; ++id)
            if (Table()->Exists(id)) ++n;
        return n;
    }
    TableView View() {
        TableView v;
        uint32_t n = 0;
        const uint32_t* sizes = nullptr;
        EXPECT_EQ(L_LTGetRows(table, &n, &sizes), L_OK);
        v.rowSizes.assign(sizes, sizes + n);
        EXPECT_EQ(L_LTGetCols(table, &n, &sizes), L_OK);
        v.colSizes.assign(sizes, sizes + n);
        const uint32_t nr = Rows(), nc = Cols();
        for (uint32_t r = 0; r < nr; ++r) {
            for (uint32_t c = 0; c < nc; ++c) {
                const _LS_OBJID id = InGrid(r, c);
                v.slots.push_back(VantuIdLocal(id));
                _LS_BORDER b{};
                EXPECT_EQ(L_LTGetBorderStyle(table, r, c, &b), L_OK);
                v.borders.push_back(b);
                if (id == 0) continue;
                CellView cell;
                cell.local = VantuIdLocal(id);
                if (Table()->GetObjType(cell.local) != OBJTYP_LCELL) {
                    // A slot naming no cell (as a damaged file may): only its id is shown.
                    v.cells.push_back(cell);
                    continue;
                }
                EXPECT_EQ(L_LCGetRowRange(id, &cell.rows), L_OK);
                EXPECT_EQ(L_LCGetColRange(id, &cell.cols), L_OK);
                EXPECT_EQ(L_LCGetBackgroundColor(id, &cell.background), L_OK);
                cell.children = Children(id);
                v.cells.push_back(cell);
            }
        }
        v.objects = Objects();
        return v;
    }
    // A paragraph in the cell, not held open.
    _LS_OBJID Para(_LS_OBJID cell) {
        const _LS_OBJID p = L_LCAddLPara(cell);
        EXPECT_NE(p, 0u) << LastMessage();
        Table()->Unlock(VantuIdLocal(p));
        return p;
    }
    // The objects made with ids above `from` that still exist.
    size_t LiveAbove(uint32_t from) {
        size_t n = 0;
        for (uint32_t id = from + 1; id != 0 && id <= Table()->GetMaxId(); ++id)
            if (Table()->Exists(id)) ++n;
        return n;
    }
    int32_t Locks(_LS_OBJID id) { return Table()->GetLockCount(VantuIdLocal(id)); }
    // Leaves exactly `n` local ids to hand out in the page file.
    void LeaveIds(uint32_t n) { Table()->SetMaxId(CVantuObjList::kIdLimit - 1 - n); }
    void Reopen(uint32_t flags = 0) {
        LogPageTest::Reopen(flags);
        table = Table()->MakeObjId(VantuIdLocal(table));
        area = Table()->MakeObjId(VantuIdLocal(area));
    }

    _LS_OBJID area = 0;
    _LS_OBJID table = 0;
};

} // namespace tabletest
