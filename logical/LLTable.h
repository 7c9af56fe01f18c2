// A table of a logical page (object type 30): a grid of rows and columns (CLTableProp) whose slots
// name the table's cells (CLLCell), with the table's own values around it: previous and next table
// of a chain, previous and next object of the page's tab order, a list of physical tables, how it is
// rendered, its alignment, table type, shape, indents, spaces and a cross-reference counter.
//
// An area makes the table and is its parent; the table makes, renumbers and deletes its own cells
// and is their parent. The grid and its cells keep the rules of blocks/CellTable.h; a merged cell
// takes the formats of the block's top-left cell. Removing a grid line gives the joined row or
// column the sum of both sizes. Unmerging splits every merged cell of the block into one-slot
// cells with its formats, the merged cell keeping its children at its top-left slot.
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
#include "blocks/CellTable.h"
#include "blocks/ChildList.h"
#include "blocks/Fields.h"
#include "core/LLocalIdList.h"

class CLLTable : public CLCellTable {
public:
    static constexpr uint32_t kObjType = OBJTYP_LTABLE;
    static const CellClass kCells;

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

    // ---- the grid (blocks/CellTable.h; counts and sizes are the caller's u32 values) -----------------
    void SetRows(uint32_t count, const uint32_t* sizes) { CLCellTable::SetRows(I32(count), I32(sizes)); }
    void SetCols(uint32_t count, const uint32_t* sizes) { CLCellTable::SetCols(I32(count), I32(sizes)); }
    void GetRows(uint32_t* count, const uint32_t** sizes) {
        CLCellTable::GetRows(reinterpret_cast<int32_t*>(count), reinterpret_cast<const int32_t**>(sizes));
    }
    void GetCols(uint32_t* count, const uint32_t** sizes) {
        CLCellTable::GetCols(reinterpret_cast<int32_t*>(count), reinterpret_cast<const int32_t**>(sizes));
    }
    void GetRowColNumber(uint32_t* rows, uint32_t* cols) {
        CLCellTable::GetRowColNumber(reinterpret_cast<int32_t*>(rows), reinterpret_cast<int32_t*>(cols));
    }
    void AddRows(uint32_t count, const uint32_t* sizes) { CLCellTable::AddRows(I32(count), I32(sizes)); }
    void AddCols(uint32_t count, const uint32_t* sizes) { CLCellTable::AddCols(I32(count), I32(sizes)); }
    void GetBorderStyle(uint32_t row, uint32_t col, _LS_BORDER* border) {
        CLCellTable::GetBorderStyle(I32(row), I32(col), border);
    }
    _LS_OBJID GetLCell(uint32_t row, uint32_t col, _LS_OBJID* cell) {
        return GetCell(I32(row), I32(col), cell);
    }
    _LS_OBJID GetLCellInGrid(uint32_t row, uint32_t col, _LS_OBJID* cell) {
        return GetCellInGrid(I32(row), I32(col), cell);
    }
    void InitLCellIterator() { InitCellIterator(); }
    _LS_OBJID NextLCell(_LS_OBJID* cell) { return NextCell(cell); }
    // Refuses a read-only file before anything else.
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
    void Dump(char* buffer, size_t size) override;
    void Write(CLObjData& buffer) override;

private:
    // Sizes, counts and slots are the caller's values, taken bit for bit: a count beyond i32 reads
    // as negative.
    static int32_t I32(uint32_t v) { return static_cast<int32_t>(v); }
    static const int32_t* I32(const uint32_t* v) { return reinterpret_cast<const int32_t*>(v); }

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
