// The table of a table zone (object type 7): its outline on the page, a grid of rows and columns
// with their sizes and grid lines, one cell (CLPCell) for each slot or merged block of slots, and
// a table type.
//
// The zone creates the table and is its parent; the table is the parent of its cells. Callers set
// the row count and the column count once each; the moment both are known the table makes one
// one-slot cell per slot, row by row. Merging a block of slots replaces the cells inside it by one
// spanning cell that the caller gets open. The grid alone decides which cell is where: a slot holds
// the id of the cell whose top-left slot it is, or 0 when a merged cell covers it. Deleting the
// table leaves its cells in the file.
//
// Slot and range indices must lie inside a complete grid: GetPCell and GetPCellInGrid refuse others
// with L_ERROR_PARAMETER "wrong range", MergeCells with L_ERROR_PARAMETER "Wrong cell range", both
// before anything changes. The cells a merge replaces give their letter anchors back to the page
// before they are deleted. The one cell iterator is shared by the walk and by merging; before it is
// first started it yields nothing.
//
// Stored record after the base part (no field depends on the file version): shape; the grid (u32
// rows, u32 columns; per row u32 size and its left line; per column u32 size and its top line; per
// slot, row by row, u32 cell id, row range, column range, right line, bottom line); u32 type.
//
// Changes refuse a read-only file with L_ERROR_READONLY "Can't Modify object" first (a merge with
// "Can't Delete object"). Failures pass on stamped with this unit; anything else becomes
// L_FERROR_INTERNAL.
#pragma once

#include <cstddef>
#include <cstdint>

#include "VantuEnums.h"
#include "VantuRecords.h"
#include "blocks/LTableProp.h"
#include "core/VantuObject.h"
#include "physical/LPZone.h"

class CLPTable : public CVantuObject {
public:
    static constexpr uint32_t kObjType = OBJTYP_PTABLE;

    // A new table of the zone `parentLocalId`: empty shape, no rows, no columns, type L_TT_NO.
    CLPTable(CVantuObjList* table, uint32_t parentLocalId);
    // The load form used by the object factory.
    CLPTable(CVantuObjList* table, CLObjData& record);
    ~CLPTable() override;

    int32_t OpenPTable();
    int32_t ClosePTable();
    // The zone forgets the table and the table leaves the file; its cells stay.
    void DeletePTable();
    // The zone forgets the table and its identifier is parked (L_GetFromScratch).
    void Save();

    // A count below 1 is "negative row number" / "negative column number"; another count than the
    // one set before is L_FERROR_INTERNAL "Only ones may call this command".
    void SetRows(uint32_t count, const uint32_t* sizes);
    void GetRows(uint32_t* count, const uint32_t** sizes);
    void SetCols(uint32_t count, const uint32_t* sizes);
    void GetCols(uint32_t* count, const uint32_t** sizes);
    void GetRowColNumber(uint32_t* rows, uint32_t* cols);
    // Makes the block one cell and returns it open (the caller closes it).
    _LS_OBJID MergeCells(_LS_COUNTRANGE rows, _LS_COUNTRANGE cols);
    // The cell covering the slot / the id the slot itself holds (null for a covered slot).
    void GetPCell(int32_t row, int32_t col, _LS_OBJID* cell);
    void GetPCellInGrid(int32_t row, int32_t col, _LS_OBJID* cell);
    void InitCellIterator();
    void NextPCell(_LS_OBJID* cell);
    void SetBorderStyle(_LS_COUNTRANGE rows, _LS_COUNTRANGE cols, _LS_BORDERSTYLE style);
    void GetBorderStyle(int32_t row, int32_t col, _LS_BORDER* border);
    void SetShape(_LS_SHAPE shape);
    void GetShape(_LS_SHAPE* shape);
    void SetTableType(_LE_TABLETYPE type);
    void GetTableType(_LE_TABLETYPE* type);

    // One one-slot cell for every empty slot of the grid, row by row.
    void CreateCells();

    void Dump(char* buffer, size_t size) override;
    void Write(CLObjData& buffer) override;

    const CLTableProp& Grid() const { return m_grid; }

private:
    bool IsComplete() const { return !m_grid.Rows().empty() && !m_grid.Columns().empty(); }
    // Registers a new cell of the table and opens it; the cell does not stay behind when that fails.
    uint32_t NewCell(_LS_COUNTRANGE rows, _LS_COUNTRANGE cols);
    // The sizing of one axis; the call that completes the grid makes its cells, and when that fails
    // the cells made leave the file and the grid gets its counts back (an incomplete grid has no
    // slots: what it was is its row and column entries alone).
    void Size(bool rows, uint32_t count, const uint32_t* sizes);
    // Gives a replaced cell's anchors back to the page and deletes it.
    void DropCell(uint32_t cellLocalId);

    vantu::OwnedShape m_shape;
    CLTableProp m_grid;
    _LE_TABLETYPE m_tableType = L_TT_NO;
};
