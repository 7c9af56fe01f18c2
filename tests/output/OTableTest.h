// What the tests of output tables and cells add to the container fixture (BoxTest.h): tables of
// the section, content and box-list entries made directly, and a picture of a table's grid, slot
// by slot.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "BoxTest.h"

namespace otest {

using Rows = std::vector<std::string>;

class TableTest : public BoxTest {
protected:
    // A table of the section with the given grid (none for a count of 0); it stays open once.
    _LS_OBJID NewTable(int32_t rows, int32_t cols) {
        const _LS_OBJID t = L_OSAddTable(section);
        EXPECT_NE(t, 0u) << LastMessage();
        const std::vector<int32_t> rs(rows > 0 ? rows : 1, 300), cs(cols > 0 ? cols : 1, 500);
        if (rows > 0) {
            EXPECT_EQ(L_OTSetRows(t, rows, rs.data()), L_OK) << LastMessage();
        }
        if (cols > 0) {
            EXPECT_EQ(L_OTSetCols(t, cols, cs.data()), L_OK) << LastMessage();
        }
        return t;
    }

    // A content object of the cell as the paragraph and picture families make them (open once).
    template <class T> _LS_OBJID AddToCell(_LS_OBJID cell) {
        return Object<CLOCell>(cell).Content().AddNew(vantu::ChildList::MakeChild<T>);
    }
    _LS_OBJID NewBox(_LS_OBJID relativeTo) {
        return Object<CLOSection>(section).NewInBoxList(vantu::ChildList::MakeChild<Box>, false, relativeTo);
    }
    _LS_OBJID NewRuleLine(_LS_OBJID relativeTo) {
        return Object<CLOSection>(section).NewInBoxList(vantu::ChildList::MakeChild<RuleLine>, true,
                                                        relativeTo);
    }

    // The cell walk of the table from its start.
    Ids Cells(_LS_OBJID t) {
        Ids ids;
        EXPECT_EQ(L_OTInitCellIterator(t), L_OK);
        for (int guard = 0; guard < 100; ++guard) {
            _LS_OBJID c = 7;
            EXPECT_EQ(L_OTNextCell(t, &c), L_OK);
            if (c == 0) break;
            ids.push_back(c);
        }
        return ids;
    }
    // The content walk of a cell (forward from the start, or backward from the end).
    Ids Content(_LS_OBJID cell, bool backward = false, std::vector<L_OBJTYPE>* types = nullptr) {
        Ids ids;
        EXPECT_EQ(L_OCInitParPicIterator(cell, nullptr, backward ? 1 : 0), L_OK);
        for (int guard = 0; guard < 100; ++guard) {
            _LS_OBJID id = 7;
            L_OBJTYPE type{};
            EXPECT_EQ((backward ? L_OCPrevParPicId : L_OCNextParPicId)(cell, &id, &type, nullptr), L_OK);
            if (id == 0) break;
            ids.push_back(id);
            if (types) types->push_back(type);
        }
        return ids;
    }

    // The grid slot by slot: each row a string with one letter per slot, the same letter for the
    // slots of one cell (in the order the cells are first met). Every slot must resolve to a cell
    // whose ranges cover it, and the slot's own id must be that cell's at its top-left slot and 0
    // elsewhere.
    Rows Picture(_LS_OBJID t, Ids* cells = nullptr) {
        int32_t rows = 0, cols = 0;
        EXPECT_EQ(L_OTGetRowColNumber(t, &rows, &cols), L_OK);
        std::map<_LS_OBJID, char> letters;
        Rows picture;
        for (int32_t r = 0; r < rows; ++r) {
            std::string line;
            for (int32_t c = 0; c < cols; ++c) {
                _LS_OBJID cell = 0, own = 7;
                EXPECT_EQ(L_OTGetCell(t, r, c, &cell), L_OK) << LastMessage();
                EXPECT_EQ(L_OTGetCellInGrid(t, r, c, &own), L_OK);
                _LS_COUNTRANGE rr{}, cr{};
                EXPECT_EQ(L_OCGetRowRange(cell, &rr), L_OK) << r << "," << c;
                EXPECT_EQ(L_OCGetColRange(cell, &cr), L_OK);
                EXPECT_TRUE(rr.first <= r && r <= rr.last && cr.first <= c && c <= cr.last) << r << "," << c;
                EXPECT_EQ(own, (rr.first == r && cr.first == c) ? cell : 0u) << r << "," << c;
                EXPECT_EQ(Parent(cell), t);
                auto [at, fresh] = letters.emplace(cell, static_cast<char>('A' + letters.size()));
                if (fresh && cells) cells->push_back(cell);
                line.push_back(at->second);
            }
            picture.push_back(line);
        }
        return picture;
    }
};

} // namespace otest
