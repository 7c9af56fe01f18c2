// A table of a logical page (object type 30): a grid of rows and columns (CLTableProp) whose slots
// name the table's cells (CLLCell), with the table's own values around it: previous and next table
// of a chain, previous and next object of the page's tab order, a list of physical tables, how it is
// rendered, its alignment, table type, shape, indents, spaces and a cross-reference counter.
//
// An area makes the table and is its parent; the table makes, renumbers and deletes its own cells
// and is their parent. The grid and the cells keep these rules between the operations:
//   - every slot belongs to exactly one cell: the cell's top-left slot holds its local id, its other
//     slots hold 0 and the segments inside it have style L_LS_INSIDE_CELL;
//   - once the grid has rows and columns every slot belongs to a cell object (growing makes them).
// Every grid operation first resolves every cell it will touch (the object exists and is a cell,
// else L_ERROR_OBJID "Cell doesn't exist") and checks every index (L_ERROR_PARAMETER "wrong range"
// outside the grid) before it changes anything; when a later step fails, the cells it made are
// deleted again and the grid is put back, so a failed operation leaves the table as it was.
// Deleting the table deletes its cells, each through its own Delete (with their children).
// Removing a grid line gives the joined row or column the sum of both sizes.
//
// Merging makes one new cell for a block (handed back open once) with the formats of the block's
// top-left cell and the children of every cell of the block in order; the old cells leave the file
// (their children are moved, not deleted). Unmerging splits every merged cell of the block into
// one-slot cells with its formats, the merged cell keeping its children at its top-left slot.
//
// References (previous and next table and tab) are stored as given and handed back with the
// table's slot when not null. The physical-table list holds local ids of references only.
//
// Stored record after the base part, little-endian:
//   the grid (blocks/LTableProp.h); previous table, next table (8 bytes each, as held); the
//   physical-table list (local-id list); u32 render type, alignment, cross-reference counter,
//   table type; shape (bound, i32 count, the rectangles);
//   from 0x1001 (not 0xFFFFFFFF): i32 left indent, right indent, space before, space after;
//   from 0x1010 (not 0xFFFFFFFF): next tab, previous tab (8 bytes each).
// A record without the later fields gets 720 for the indents and spaces and null tab ids; an old
// file is written in its own layout.
//
// Changes refuse a read-only file first (L_ERROR_READONLY "Can't Modify object"); a null out-pointer
// is L_ERROR_PARAMETER. Failures pass on stamped with this unit; anything else is L_FERROR_INTERNAL.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "VantuEnums.h"
#include "VantuRecords.h"
#include "blocks/ChildList.h"
#include "blocks/Fields.h"
#include "blocks/LTableProp.h"
#include "core/LLocalIdList.h"
#include "core/VantuObject.h"

class CLLCell;

class CLLTable : public CVantuObject {
public:
    static constexpr uint32_t kObjType = OBJTYP_LTABLE;

    // A new table under `parentLocalId`: no rows or columns, L_RT_TABLE, L_ALIGN_LEFT, L_TT_NO, an
    // empty shape, indents and spaces 720, null references.
    CLLTable(CVantuObjList* table, uint32_t parentLocalId);
    // The load form used by the object factory.
    CLLTable(CVantuObjList* table, CLObjData& record);
    ~CLLTable() override;

    // ---- the table itself ------------------------------------------------------------------------
    int32_t OpenLTable();
    int32_t CloseLTable();
    // Deletes the cells with their children, takes the table out of its parent and out of the file.
    void DeleteLTable();
    // Takes the table out of its parent's list (its cells stay with it) and parks its identifier.
    void Save();

    // ---- the grid ------------------------------------------------------------------------------------
    // The first sizing of rows (columns), or new sizes for the same count; the call that completes
    // the grid makes one cell per slot, row by row. A count below 1 (read as signed) is
    // L_ERROR_PARAMETER "negative row number" ("... column ..."), a null size array
    // L_ERROR_PARAMETER, another count than the first L_FERROR_INTERNAL "Only ones may call this
    // command".
    void SetRows(uint32_t count, const uint32_t* sizes);
    void SetCols(uint32_t count, const uint32_t* sizes);
    // The count and a copy of the sizes in the calling thread's result buffer.
    void GetRows(uint32_t* count, const uint32_t** sizes);
    void GetCols(uint32_t* count, const uint32_t** sizes);
    void GetRowColNumber(uint32_t* rows, uint32_t* cols);
    // Appends rows (columns) with one new cell per new slot; on a grid without rows the call is the
    // first SetRows (SetCols).
    void AddRows(uint32_t count, const uint32_t* sizes);
    void AddCols(uint32_t count, const uint32_t* sizes);
    void SetBorderStyle(_LS_COUNTRANGE rows, _LS_COUNTRANGE cols, _LS_BORDERSTYLE style);
    void GetBorderStyle(uint32_t row, uint32_t col, _LS_BORDER* border);
    // The cell covering the slot / the id the slot itself holds (null for a covered slot).
    _LS_OBJID GetLCell(uint32_t row, uint32_t col, _LS_OBJID* cell);
    _LS_OBJID GetLCellInGrid(uint32_t row, uint32_t col, _LS_OBJID* cell);
    // The table's one cell walk: every cell once, at its top-left slot, row by row; null at the end.
    void InitLCellIterator();
    _LS_OBJID NextLCell(_LS_OBJID* cell);
    // A reversed range is "Wrong cell range", a block across a merged cell "Can't merge it".
    _LS_OBJID MergeLCells(_LS_COUNTRANGE rows, _LS_COUNTRANGE cols);
    // A block across a merged cell is "Can't unmerge it"; every inner segment of the block becomes
    // {L_LS_NO, 0, 0x80000000}.
    void UnMergeLCells(_LS_COUNTRANGE rows, _LS_COUNTRANGE cols);
    // Keeps the block only: a reversed range is "negative column number", a block across a merged
    // cell "Can't merge it"; the cells outside are deleted with their children.
    void DeleteOutsideGrids(_LS_COUNTRANGE rows, _LS_COUNTRANGE cols);
    // Removes the line left of column `col` (above row `row`); only a line that every row (column)
    // crosses inside a merged cell can go, else L_FERROR_INTERNAL with an empty message.
    void DeleteVerticalGrid(uint32_t col);
    void DeleteHorizontalGrid(uint32_t row);

    // ---- references ----------------------------------------------------------------------------------
    void SetPrevLTable(_LS_OBJID id);
    void GetPrevLTable(_LS_OBJID* id);
    void SetNextLTable(_LS_OBJID id);
    void GetNextLTable(_LS_OBJID* id);
    void SetPrevTab(_LS_OBJID id);
    void GetPrevTab(_LS_OBJID* id);
    void SetNextTab(_LS_OBJID id);
    void GetNextTab(_LS_OBJID* id);

    // ---- physical tables (references by local id) ----------------------------------------------------
    vantu::RefList PTables() { return vantu::RefList(*this, m_ptables, "LLTable"); }

    // ---- values ----------------------------------------------------------------------------------------
    void SetRenderTable(_LE_RENDERTABLETYPE render);
    void GetRenderTable(_LE_RENDERTABLETYPE* render);
    void SetAlignment(_LE_ALIGNMENT alignment);
    void GetAlignment(_LE_ALIGNMENT* alignment);
    void GetCrossRefCounter(uint32_t* counter);
    void SetTableType(_LE_TABLETYPE type);
    void GetTableType(_LE_TABLETYPE* type);
    void SetShape(_LS_SHAPE shape);
    void GetShape(_LS_SHAPE* shape);
    void SetLeftIndent(int32_t indent);
    void GetLeftIndent(int32_t* indent);
    void SetRightIndent(int32_t indent);
    void GetRightIndent(int32_t* indent);
    // A negative space is L_ERROR_PARAMETER "negative space befor" / "negative space after".
    void SetSpaceBefore(int32_t space);
    void GetSpaceBefore(int32_t* space);
    void SetSpaceAfter(int32_t space);
    void GetSpaceAfter(int32_t* space);

    // ---- slots -------------------------------------------------------------------------------------------
    // The counter counts in memory also in a read-only file and marks the table modified when the
    // file is writable; it never goes below 0.
    void AddCrossRef() override;
    void ReleaseCrossRef() override;
    // Every cell of the grid resets the links of its children (a private walk: the caller's cell
    // walk goes on).
    void ResetLinks() override;
    // Deletes every cell of the grid through its own Delete.
    void DeleteChildren() override;
    void Dump(char* buffer, size_t size) override;
    void Write(CLObjData& buffer) override;

    const CLTableProp& Grid() const { return m_grid; }

private:
    class Change;

    bool IsComplete() const { return !m_grid.Rows().empty() && !m_grid.Columns().empty(); }
    // The local ids of the grid's slots, row by row (0 for covered slots), without the iterator.
    std::vector<uint32_t> SlotIds() const;
    void Grow(bool rows, bool add, uint32_t count, const uint32_t* sizes);

    CLTableProp m_grid;
    _LS_OBJID m_prevTable = 0;
    _LS_OBJID m_nextTable = 0;
    CLLocalIdList m_ptables;
    _LE_RENDERTABLETYPE m_render = L_RT_TABLE;
    _LE_ALIGNMENT m_alignment = L_ALIGN_LEFT;
    uint32_t m_crossRefs = 0;
    _LE_TABLETYPE m_tableType = L_TT_NO;
    vantu::OwnedShape m_shape;
    int32_t m_leftIndent = 720;
    int32_t m_rightIndent = 720;
    int32_t m_spaceBefore = 720;
    int32_t m_spaceAfter = 720;
    _LS_OBJID m_nextTab = 0;
    _LS_OBJID m_prevTab = 0;
};
