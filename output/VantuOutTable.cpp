#define VANTU_UNIT "VantuOutDoc"
// The exported functions of output tables and their cells: one line each on the exported-call
// protocol, naming the class and the one method it calls. They report under the output document's
// source unit.

#include "VantuOutTable.h"

#include "core/OpenClose.h"
#include "core/Protocol.h"
#include "core/VantuPtr.h"
#include "output/LOCell.h"
#include "output/LOPara.h"
#include "output/LOPicture.h"
#include "output/LOTable.h"

using Table = CLOTable;
using Cell = CLOCell;

extern "C" {

// ---- the table ---------------------------------------------------------------------------------------
V_OPEN_CLOSE(Table, OT, Table)
RECERR L_OTDeleteTable(_LS_OBJID table) { return V_OBJ(Table, table, o.DeleteTable()); }
RECERR L_OTSave(_LS_OBJID table) { return V_OBJ(Table, table, o.Save()); }
RECERR L_OTSetRows(_LS_OBJID table, int32_t count, const int32_t* sizes) {
    return V_OBJ(Table, table, o.SetRows(count, sizes));
}
RECERR L_OTGetRows(_LS_OBJID table, int32_t* count, const int32_t** sizes) {
    return V_OBJ(Table, table, o.GetRows(count, sizes));
}
RECERR L_OTSetCols(_LS_OBJID table, int32_t count, const int32_t* sizes) {
    return V_OBJ(Table, table, o.SetCols(count, sizes));
}
RECERR L_OTGetCols(_LS_OBJID table, int32_t* count, const int32_t** sizes) {
    return V_OBJ(Table, table, o.GetCols(count, sizes));
}
RECERR L_OTGetRowColNumber(_LS_OBJID table, int32_t* rows, int32_t* cols) {
    return V_OBJ(Table, table, o.GetRowColNumber(rows, cols));
}
RECERR L_OTSetBorderStyle(_LS_OBJID table, _LS_COUNTRANGE rows, _LS_COUNTRANGE cols, _LS_BORDERSTYLE style) {
    return V_OBJ(Table, table, o.SetBorderStyle(rows, cols, style));
}
RECERR L_OTGetBorderStyle(_LS_OBJID table, int32_t row, int32_t col, _LS_BORDER* border) {
    return V_OBJ(Table, table, o.GetBorderStyle(row, col, border));
}
_LS_OBJID L_OTMergeCells(_LS_OBJID table, _LS_COUNTRANGE rows, _LS_COUNTRANGE cols) {
    return V_ID(Table, table, o.MergeCells(rows, cols));
}
RECERR L_OTGetCell(_LS_OBJID table, int32_t row, int32_t col, _LS_OBJID* cell) {
    return V_OBJ(Table, table, o.GetCell(row, col, cell));
}
RECERR L_OTGetCellInGrid(_LS_OBJID table, int32_t row, int32_t col, _LS_OBJID* cell) {
    return V_OBJ(Table, table, o.GetCellInGrid(row, col, cell));
}
RECERR L_OTInitCellIterator(_LS_OBJID table) { return V_OBJ(Table, table, o.InitCellIterator()); }
RECERR L_OTNextCell(_LS_OBJID table, _LS_OBJID* cell) { return V_OBJ(Table, table, o.NextCell(cell)); }
RECERR L_OTInitRelativeIterator(_LS_OBJID table) { return V_OBJ(Table, table, o.InitRelativeIterator()); }
RECERR L_OTNextRelativeId(_LS_OBJID table, _LS_OBJID* id) {
    return V_OBJ(Table, table, o.NextRelativeId(id));
}
RECERR L_OTGetNumberOfRelative(_LS_OBJID table, uint32_t* count) {
    return V_OBJ(Table, table, o.GetNumberOfRelative(count));
}
RECERR L_OTSetLeftIndent(_LS_OBJID table, int32_t indent) {
    return V_OBJ(Table, table, o.SetLeftIndent(indent));
}
RECERR L_OTGetLeftIndent(_LS_OBJID table, int32_t* indent) {
    return V_OBJ(Table, table, o.GetLeftIndent(indent));
}
RECERR L_OTSetRightIndent(_LS_OBJID table, int32_t indent) {
    return V_OBJ(Table, table, o.SetRightIndent(indent));
}
RECERR L_OTGetRightIndent(_LS_OBJID table, int32_t* indent) {
    return V_OBJ(Table, table, o.GetRightIndent(indent));
}
RECERR L_OTSetSpaceBefore(_LS_OBJID table, int32_t space) {
    return V_OBJ(Table, table, o.SetSpaceBefore(space));
}
RECERR L_OTGetSpaceBefore(_LS_OBJID table, int32_t* space) {
    return V_OBJ(Table, table, o.GetSpaceBefore(space));
}
RECERR L_OTSetSpaceAfter(_LS_OBJID table, int32_t space) {
    return V_OBJ(Table, table, o.SetSpaceAfter(space));
}
RECERR L_OTGetSpaceAfter(_LS_OBJID table, int32_t* space) {
    return V_OBJ(Table, table, o.GetSpaceAfter(space));
}
RECERR L_OTSetAlignment(_LS_OBJID table, _LE_ALIGNMENT alignment) {
    return V_OBJ(Table, table, o.SetAlignment(alignment));
}
RECERR L_OTGetAlignment(_LS_OBJID table, _LE_ALIGNMENT* alignment) {
    return V_OBJ(Table, table, o.GetAlignment(alignment));
}
RECERR L_OTSetPagination(_LS_OBJID table, _LS_PAGINATION pagination) {
    return V_OBJ(Table, table, o.SetPagination(pagination));
}
RECERR L_OTGetPagination(_LS_OBJID table, _LS_PAGINATION* pagination, int32_t* isSet) {
    return V_OBJ(Table, table, o.GetPagination(pagination, isSet));
}

// ---- the cell ------------------------------------------------------------------------------------------
V_OPEN_CLOSE(Cell, OC, Cell)
RECERR L_OCGetRowRange(_LS_OBJID cell, _LS_COUNTRANGE* rows) {
    return V_OBJ(Cell, cell, o.GetRowRange(rows));
}
RECERR L_OCGetColRange(_LS_OBJID cell, _LS_COUNTRANGE* cols) {
    return V_OBJ(Cell, cell, o.GetColRange(cols));
}
RECERR L_OCIsMerged(_LS_OBJID cell, int32_t* merged) {
    return V_OBJ(Cell, cell, o.IsMerged(reinterpret_cast<uint32_t*>(merged)));
}
RECERR L_OCSetBackgroundColor(_LS_OBJID cell, uint32_t color) {
    return V_OBJ(Cell, cell, o.SetBackgroundColor(color));
}
RECERR L_OCGetBackgroundColor(_LS_OBJID cell, uint32_t* color) {
    return V_OBJ(Cell, cell, o.GetBackgroundColor(color));
}
_LS_OBJID L_OCAddPar(_LS_OBJID cell) { return V_ID(Cell, cell, o.Content().Add<CLOPara>()); }
_LS_OBJID L_OCAddPicture(_LS_OBJID cell) { return V_ID(Cell, cell, o.Content().Add<CLOPicture>()); }
_LS_OBJID L_OCInsertPar(_LS_OBJID cell, _LS_OBJID after) {
    return V_ID(Cell, cell, o.Content().Insert<CLOPara>(after));
}
_LS_OBJID L_OCInsertPicture(_LS_OBJID cell, _LS_OBJID after) {
    return V_ID(Cell, cell, o.Content().Insert<CLOPicture>(after));
}
RECERR L_OCInsertThisPar(_LS_OBJID cell, _LS_OBJID after) {
    return V_OBJ(Cell, cell, o.InsertThisContent(after));
}
RECERR L_OCInsertThisPicture(_LS_OBJID cell, _LS_OBJID after) {
    return V_OBJ(Cell, cell, o.InsertThisContent(after));
}
RECERR L_OCCreateParPicIterator(_LS_OBJID cell, L_ITERATOR* iterator) {
    return V_OBJ(Cell, cell, o.Content().CreateIterator(iterator));
}
RECERR L_OCDeleteParPicIterator(_LS_OBJID cell, L_ITERATOR iterator) {
    return V_OBJ(Cell, cell, o.Content().DeleteIterator(iterator));
}
RECERR L_OCInitParPicIterator(_LS_OBJID cell, L_ITERATOR iterator, int32_t fromEnd) {
    return V_OBJ(Cell, cell, o.Content().InitIterator(iterator, fromEnd));
}
RECERR L_OCNextParPicId(_LS_OBJID cell, _LS_OBJID* id, L_OBJTYPE* type, L_ITERATOR iterator) {
    return V_OBJ(Cell, cell, o.Content().Next(id, type, iterator));
}
RECERR L_OCPrevParPicId(_LS_OBJID cell, _LS_OBJID* id, L_OBJTYPE* type, L_ITERATOR iterator) {
    return V_OBJ(Cell, cell, o.Content().Prev(id, type, iterator));
}
RECERR L_OCChangeParPicOrder(_LS_OBJID cell, _LS_OBJID first, _LS_OBJID second) {
    return V_OBJ(Cell, cell, o.Content().ChangeOrder(first, second));
}
RECERR L_OCGetNumberOfParPic(_LS_OBJID cell, uint32_t* count) {
    return V_OBJ(Cell, cell, o.Content().Count(count));
}
RECERR L_OCSetInnerMargins(_LS_OBJID cell, _LS_MARGIN margins) {
    return V_OBJ(Cell, cell, o.SetInnerMargin(margins));
}
RECERR L_OCGetInnerMargins(_LS_OBJID cell, _LS_MARGIN* margins) {
    return V_OBJ(Cell, cell, o.GetInnerMargin(margins));
}
RECERR L_OCSetVertAlignment(_LS_OBJID cell, _LE_VERTALIGNMENT alignment) {
    return V_OBJ(Cell, cell, o.SetVertAlignment(alignment));
}
RECERR L_OCGetVertAlignment(_LS_OBJID cell, _LE_VERTALIGNMENT* alignment) {
    return V_OBJ(Cell, cell, o.GetVertAlignment(alignment));
}
RECERR L_OCSetLeftLeader(_LS_OBJID cell, _LE_LEADINGCHAR leader) {
    return V_OBJ(Cell, cell, o.SetLeftLeader(leader));
}
RECERR L_OCGetLeftLeader(_LS_OBJID cell, _LE_LEADINGCHAR* leader) {
    return V_OBJ(Cell, cell, o.GetLeftLeader(leader));
}
RECERR L_OCSetRightLeader(_LS_OBJID cell, _LE_LEADINGCHAR leader) {
    return V_OBJ(Cell, cell, o.SetRightLeader(leader));
}
RECERR L_OCGetRightLeader(_LS_OBJID cell, _LE_LEADINGCHAR* leader) {
    return V_OBJ(Cell, cell, o.GetRightLeader(leader));
}
RECERR L_OCSetType(_LS_OBJID cell, _LE_CELLTYPE type, const VWCHAR* format) {
    return V_OBJ(Cell, cell, o.SetType(type, format));
}
RECERR L_OCGetType(_LS_OBJID cell, _LE_CELLTYPE* type, const VWCHAR** format) {
    return V_OBJ(Cell, cell, o.GetType(type, format));
}
RECERR L_OCSetAlignment(_LS_OBJID cell, _LE_ALIGNMENT alignment) {
    return V_OBJ(Cell, cell, o.SetAlignment(alignment));
}
RECERR L_OCGetAlignment(_LS_OBJID cell, _LE_ALIGNMENT* alignment) {
    return V_OBJ(Cell, cell, o.GetAlignment(alignment));
}
RECERR L_OCSetTextDirection(_LS_OBJID cell, _LE_TEXTDIRECTION direction) {
    return V_OBJ(Cell, cell, o.SetTextDirection(direction));
}
RECERR L_OCGetTextDirection(_LS_OBJID cell, _LE_TEXTDIRECTION* direction) {
    return V_OBJ(Cell, cell, o.GetTextDirection(direction));
}
}
