// What a table that owns its cells shares, for logical tables (logical/LLTable.h) and output tables
// (output/LOTable.h): the grid (blocks/LTableProp.h), the cell objects (blocks/TableCell.h) that
// fill it, and the grid operations that keep the two in step.
//
// The grid and the cells keep these rules between the operations:
//   - every slot belongs to exactly one cell: the cell's top-left slot holds its local id, its other
//     slots hold 0 and the segments inside it have style L_LS_INSIDE_CELL;
//   - once the grid has rows and columns every slot belongs to a cell object: the sizing call that
//     completes the grid (and every later one) gives each slot that holds no id and lies inside no
//     merged cell a new one-slot cell, row by row, left closed. An axis of count 0 (a table saved
//     before its grid was complete) counts as not set up, so the table can still be completed.
// Every grid operation first resolves every cell it will touch (the object exists and is a cell of
// this table, else L_ERROR_OBJID "Cell doesn't exist") and checks every index (L_ERROR_PARAMETER
// "wrong range" outside the grid) before it changes anything; when a later step fails, the cells it
// made are deleted again and the grid is put back, so a failed operation leaves the table as it was.
// Deleting the table deletes its cells, each through its own Delete (with their content).
//
// Merging makes one new cell for a block (handed back open once) with the content of every cell of
// the block in the order of the cell walk; the old cells leave the file (their content is moved,
// not deleted). Whether the new cell takes the formats of the block's top-left cell or those of a
// new cell is the kind's choice (CellClass).
//
// Failures pass on stamped with the unit the table gives; anything else is L_FERROR_INTERNAL.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "VantuRecords.h"
#include "blocks/Fields.h"
#include "codec/LObjData.h"
#include "blocks/LTableProp.h"
#include "blocks/TableCell.h"
#include "core/VantuObject.h"

class CLCellTable : public CVantuObject {
public:
    // The cells a kind of table makes.
    struct CellClass {
        uint32_t type; // the cells' object type
        CLTableCell* (*make)(CVantuObjList* table, uint32_t parentLocalId, _LS_COUNTRANGE rows,
                             _LS_COUNTRANGE cols);
        bool mergeTakesFormats; // a merged cell takes the formats of the block's top-left cell
    };
    template <class Cell>
    static CLTableCell* MakeCell(CVantuObjList* table, uint32_t parent, _LS_COUNTRANGE rows,
                                 _LS_COUNTRANGE cols) {
        return new Cell(table, parent, rows, cols);
    }

    ~CLCellTable() override;

    // ---- the grid ------------------------------------------------------------------------------------
    // The first sizing of rows (columns), or new sizes for the same count, then the fill (above). A
    // count below 1 is L_ERROR_PARAMETER "negative row number" ("... column ..."), a null size array
    // L_ERROR_PARAMETER, another count than the first L_FERROR_INTERNAL "Only ones may call this
    // command". Refuses a read-only file first.
    void SetRows(int32_t count, const int32_t* sizes);
    void SetCols(int32_t count, const int32_t* sizes);
    // Appends rows (columns) with one new cell per new slot; on a grid without rows the call is the
    // first SetRows (SetCols).
    void AddRows(int32_t count, const int32_t* sizes);
    void AddCols(int32_t count, const int32_t* sizes);
    // The count and a copy of the sizes in the calling thread's result buffer.
    void GetRows(int32_t* count, const int32_t** sizes);
    void GetCols(int32_t* count, const int32_t** sizes);
    void GetRowColNumber(int32_t* rows, int32_t* cols);
    void SetBorderStyle(_LS_COUNTRANGE rows, _LS_COUNTRANGE cols, _LS_BORDERSTYLE style);
    void GetBorderStyle(int32_t row, int32_t col, _LS_BORDER* border);
    // The cell covering the slot / the id the slot itself holds (null for a covered slot); a slot
    // outside the grid is "wrong range".
    _LS_OBJID GetCell(int32_t row, int32_t col, _LS_OBJID* cell);
    _LS_OBJID GetCellInGrid(int32_t row, int32_t col, _LS_OBJID* cell);
    // The table's one cell walk: every cell once, at its top-left slot, row by row; null at the end
    // and before the walk was ever started.
    void InitCellIterator();
    _LS_OBJID NextCell(_LS_OBJID* cell);
    // A reversed range is "Wrong cell range", a block across a merged cell "Can't merge it", a
    // block outside the grid "wrong range"; a read-only file is refused when the new cell asks for
    // its id.
    _LS_OBJID MergeCells(_LS_COUNTRANGE rows, _LS_COUNTRANGE cols);

    // Deletes every cell of the grid through its own Delete.
    void DeleteChildren() override;

    const CLTableProp& Grid() const { return m_grid; }

protected:
    CLCellTable(CVantuObjList* table, uint32_t type, uint32_t parentLocalId, const char* unit,
                const CellClass& cells);
    CLCellTable(CVantuObjList* table, uint32_t type, CLObjData& record, const char* unit,
                const CellClass& cells);

    // What a grid operation touches, held for its length: the grid as it was, the cells it resolved
    // (opened once each, with their ranges as they were) and the cells it made. Unless the operation
    // commits, the made cells leave the file, the resolved cells get their ranges back and the grid
    // is put back as it was; on every way out the resolved cells are given back.
    class Change {
    public:
        // Keeps the whole grid.
        explicit Change(CLCellTable& table);
        // Keeps the slots of a block inside the grid only, for an operation that changes no other
        // slot and neither count (a merge, an unmerge): it costs the block, not the table.
        Change(CLCellTable& table, _LS_COUNTRANGE rows, _LS_COUNTRANGE cols);
        // Keeps the row count alone, for rows appended to a complete grid: they change no slot of
        // the rows before them, and the undo drops them.
        struct KeepRowCount {};
        Change(CLCellTable& table, KeepRowCount);
        ~Change();
        Change(const Change&) = delete;
        Change& operator=(const Change&) = delete;

        // The cell of a slot, held for the operation: a slot whose object is gone, is no cell of the
        // table's kind or is a cell of another table is "Cell doesn't exist".
        CLTableCell& Hold(uint32_t localId);
        // True once the operation holds the cell: a damaged grid may name one cell in several
        // slots, and each cell is visited once.
        bool IsHeld(uint32_t localId) const { return m_heldAt.count(localId) != 0; }
        // A held cell that the operation took out of the file: nothing to give back.
        void Gone(uint32_t localId);
        // A new cell of the table, registered; it stays open once when `keepOpen`.
        CLTableCell& NewCell(_LS_COUNTRANGE rows, _LS_COUNTRANGE cols, bool keepOpen);
        void Commit() { m_committed = true; }

    private:
        struct Held {
            uint32_t id;
            CLTableCell* cell; // null once the operation deleted it
            _LS_COUNTRANGE rows;
            _LS_COUNTRANGE cols;
        };
        void Undo() noexcept;

        CLCellTable& m_table;
        CVantuObjList& m_objects;
        CLObjData m_saved;       // the whole grid, unless a block or the row count is kept
        int32_t m_keptRows = -1; // the row count kept, when it is
        bool m_keepsBlock = false;
        _LS_COUNTRANGE m_blockRows{}, m_blockCols{};
        std::vector<CLTableProp::Cell> m_savedBlock;
        std::vector<Held> m_held;
        std::map<uint32_t, size_t> m_heldAt; // local id -> its place in m_held
        std::vector<uint32_t> m_created;
        bool m_committed = false;
    };

    bool IsComplete() const { return !m_grid.Rows().empty() && !m_grid.Columns().empty(); }
    // The local ids of the grid's slots, row by row (0 for covered slots), without the iterator.
    std::vector<uint32_t> SlotIds() const;
    // The grid's part of the text dump: "Row: ", "Column: ", "Cell: " and "Border: " with theirs.
    void DumpGrid(vantu::DumpOut& out) const;

    CLTableProp m_grid;
    const char* m_unit;
    const CellClass& m_cells;

private:
    void Size(bool rows, bool add, int32_t count, const int32_t* sizes);
};
