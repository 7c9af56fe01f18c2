// Gives C callers access to logical tables, their cells and the lists attached to both. A call
// takes an object id first; V_OBJ or V_ID supplies the object as o, runs one expression on it and
// yields an error code or, for calls that create or merge, an id. Parlike() reaches the contents
// of an area or a cell, PTables() the tables a logical table refers to, and both are walked with
// an iterator handle that the caller holds. The walk over a table's cells takes no handle. A
// static object at the end registers the table's two tab setters.
#define VANTU_UNIT "VantuLogPage"
// The exported functions of logical tables and their cells: one line each on the exported-call
// protocol, naming the class and the one method it calls. They report under the logical page's
// source unit.

#include "VantuLogTable.h"
#include "blocks/TabRouting.h"
#include "core/OpenClose.h"
#include "core/Protocol.h"
#include "core/VantuPtr.h"
#include "logical/LLArea.h"
#include "logical/LLCell.h"
#include "logical/LLPara.h"
#include "logical/LLPicture.h"
#include "logical/LLTable.h"

using Table = CLLTable;
using Cell = CLLCell;

extern "C" {

// ---- tables of an area -------------------------------------------------------------------------------
_LS_OBJID L_LAAddLTable(_LS_OBJID area) { return V_ID(CLLArea, area, o.Parlike().Add<CLLTable>()); }
// The template argument alone decides what kind of object is made, and the caller learns the new
// object through the returned id. The after id goes to Insert as given.
_LS_OBJID L_LAInsertLTable(_LS_OBJID area, _LS_OBJID after) {
    return V_ID(CLLArea, area, o.Parlike().Insert<CLLTable>(after));
}

// ---- the table ---------------------------------------------------------------------------------------
V_OPEN_CLOSE(Table, LT, LTable)
RECERR L_LTDeleteLTable(_LS_OBJID table) { return V_OBJ(Table, table, o.DeleteLTable()); }
RECERR L_LTSave(_LS_OBJID table) { return V_OBJ(Table, table, o.Save()); }
// The count and the array travel together and are not compared here, so the array must have as
// many entries as the count says.
RECERR L_LTSetRows(_LS_OBJID table, uint32_t count, const uint32_t* sizes) {
    return V_OBJ(Table, table, o.SetRows(count, sizes));
}
// Hands back a pointer to the sizes through a double pointer instead of filling an array of the
// caller's. The entries are const: changes go through SetRows, not through this pointer.
RECERR L_LTGetRows(_LS_OBJID table, uint32_t* count, const uint32_t** sizes) {
    return V_OBJ(Table, table, o.GetRows(count, sizes));
}
RECERR L_LTSetCols(_LS_OBJID table, uint32_t count, const uint32_t* sizes) {
    return V_OBJ(Table, table, o.SetCols(count, sizes));
}
RECERR L_LTGetCols(_LS_OBJID table, uint32_t* count, const uint32_t** sizes) {
    return V_OBJ(Table, table, o.GetCols(count, sizes));
}
// Gives both dimensions in one call, without the size arrays that GetRows and GetCols hand out.
RECERR L_LTGetRowColNumber(_LS_OBJID table, uint32_t* rows, uint32_t* cols) {
    return V_OBJ(Table, table, o.GetRowColNumber(rows, cols));
}
// Same argument list as SetRows, so the compiler cannot tell the two apart if a line is copied:
// the exported name and the method called must be kept matched by hand.
RECERR L_LTAddRows(_LS_OBJID table, uint32_t count, const uint32_t* sizes) {
    return V_OBJ(Table, table, o.AddRows(count, sizes));
}
RECERR L_LTAddCols(_LS_OBJID table, uint32_t count, const uint32_t* sizes) {
    return V_OBJ(Table, table, o.AddCols(count, sizes));
}
// Setting works on a block of rows and columns with one style, while the getter below asks about a
// single grid position and fills a whole _LS_BORDER. The two are therefore not mirror images with
// the same arguments.
RECERR L_LTSetBorderStyle(_LS_OBJID table, _LS_COUNTRANGE rows, _LS_COUNTRANGE cols, _LS_BORDERSTYLE style) {
    return V_OBJ(Table, table, o.SetBorderStyle(rows, cols, style));
}
RECERR L_LTGetBorderStyle(_LS_OBJID table, uint32_t row, uint32_t col, _LS_BORDER* border) {
    return V_OBJ(Table, table, o.GetBorderStyle(row, col, border));
}
// Returns an id and so goes through V_ID. The reverse call below has no single cell to name and
// returns an error code through V_OBJ.
_LS_OBJID L_LTMergeLCells(_LS_OBJID table, _LS_COUNTRANGE rows, _LS_COUNTRANGE cols) {
    return V_ID(Table, table, o.MergeLCells(rows, cols));
}
RECERR L_LTUnMergeLCells(_LS_OBJID table, _LS_COUNTRANGE rows, _LS_COUNTRANGE cols) {
    return V_OBJ(Table, table, o.UnMergeLCells(rows, cols));
}
RECERR L_LTDeleteOutsideGrids(_LS_OBJID table, _LS_COUNTRANGE rows, _LS_COUNTRANGE cols) {
    return V_OBJ(Table, table, o.DeleteOutsideGrids(rows, cols));
}
// The cell comes back through the out-pointer because the return value is already taken by the
// error code.
RECERR L_LTGetLCell(_LS_OBJID table, uint32_t row, uint32_t col, _LS_OBJID* cell) {
    return V_OBJ(Table, table, o.GetLCell(row, col, cell));
}
// Has the same signature as L_LTGetLCell but calls a separate lookup, so the two must not be
// folded into one.
RECERR L_LTGetLCellInGrid(_LS_OBJID table, uint32_t row, uint32_t col, _LS_OBJID* cell) {
    return V_OBJ(Table, table, o.GetLCellInGrid(row, col, cell));
}
// No handle is passed here or to L_LTNextLCell, so the caller has no position of its own: a second
// walk started on the same table inside the first one restarts it. Use L_LTGetLCell by row and
// column where walks have to be nested.
RECERR L_LTInitLCellIterator(_LS_OBJID table) { return V_OBJ(Table, table, o.InitLCellIterator()); }
RECERR L_LTNextLCell(_LS_OBJID table, _LS_OBJID* cell) { return V_OBJ(Table, table, o.NextLCell(cell)); }
// The LTable links and the Tab links further down are separate pairs with separate methods;
// setting one pair here makes no call for the other.
RECERR L_LTSetNextLTable(_LS_OBJID table, _LS_OBJID next) {
    return V_OBJ(Table, table, o.SetNextLTable(next));
}
RECERR L_LTGetNextLTable(_LS_OBJID table, _LS_OBJID* next) {
    return V_OBJ(Table, table, o.GetNextLTable(next));
}
RECERR L_LTSetPrevLTable(_LS_OBJID table, _LS_OBJID prev) {
    return V_OBJ(Table, table, o.SetPrevLTable(prev));
}
RECERR L_LTGetPrevLTable(_LS_OBJID table, _LS_OBJID* prev) {
    return V_OBJ(Table, table, o.GetPrevLTable(prev));
}
// This setter and L_LTSetPrevTab are also passed as function pointers to the TabSetterRegistration
// at the end, previous first and next second. Since both have the same type, swapping them there
// would compile and exchange the two directions.
RECERR L_LTSetNextTab(_LS_OBJID table, _LS_OBJID next) { return V_OBJ(Table, table, o.SetNextTab(next)); }
RECERR L_LTGetNextTab(_LS_OBJID table, _LS_OBJID* next) { return V_OBJ(Table, table, o.GetNextTab(next)); }
RECERR L_LTSetPrevTab(_LS_OBJID table, _LS_OBJID prev) { return V_OBJ(Table, table, o.SetPrevTab(prev)); }
RECERR L_LTGetPrevTab(_LS_OBJID table, _LS_OBJID* prev) { return V_OBJ(Table, table, o.GetPrevTab(prev)); }
// Adds a reference to a table that already has an id, unlike Parlike().Add, which makes a new
// object. That is why this returns an error code and not an id.
RECERR L_LTAddPTable(_LS_OBJID table, _LS_OBJID ptable) {
    return V_OBJ(Table, table, o.PTables().AddRef(ptable));
}
// Creates the handle that the init, next, prev and delete calls below expect. Each handle belongs
// with the table it was created on, so pass the same table id throughout.
RECERR L_LTCreatePTableIterator(_LS_OBJID table, L_ITERATOR* iterator) {
    return V_OBJ(Table, table, o.PTables().CreateIterator(iterator));
}
RECERR L_LTDeletePTableIterator(_LS_OBJID table, L_ITERATOR iterator) {
    return V_OBJ(Table, table, o.PTables().DeleteIterator(iterator));
}
// The C interface has no bool, so the flag arrives as a number and is reduced here: 0 gives false,
// while 1 and 2 both give true.
RECERR L_LTInitPTableIterator(_LS_OBJID table, L_ITERATOR iterator, uint32_t fromEnd) {
    return V_OBJ(Table, table, o.PTables().InitIterator(iterator, fromEnd != 0));
}
// The out-pointer comes before the iterator here, although the init and delete calls take the
// iterator right after the table.
RECERR L_LTNextPTable(_LS_OBJID table, _LS_OBJID* ptable, L_ITERATOR iterator) {
    return V_OBJ(Table, table, o.PTables().Next(ptable, iterator));
}
RECERR L_LTPrevPTable(_LS_OBJID table, _LS_OBJID* ptable, L_ITERATOR iterator) {
    return V_OBJ(Table, table, o.PTables().Prev(ptable, iterator));
}
RECERR L_LTGetNumberOfPTable(_LS_OBJID table, uint32_t* count) {
    return V_OBJ(Table, table, o.PTables().Count(count));
}
RECERR L_LTSetRenderTable(_LS_OBJID table, _LE_RENDERTABLETYPE render) {
    return V_OBJ(Table, table, o.SetRenderTable(render));
}
RECERR L_LTGetRenderTable(_LS_OBJID table, _LE_RENDERTABLETYPE* render) {
    return V_OBJ(Table, table, o.GetRenderTable(render));
}
RECERR L_LTSetAlignment(_LS_OBJID table, _LE_ALIGNMENT alignment) {
    return V_OBJ(Table, table, o.SetAlignment(alignment));
}
RECERR L_LTGetAlignment(_LS_OBJID table, _LE_ALIGNMENT* alignment) {
    return V_OBJ(Table, table, o.GetAlignment(alignment));
}
// Reads a counter that has no setter among these exports.
RECERR L_LTGetCrossRefCounter(_LS_OBJID table, uint32_t* counter) {
    return V_OBJ(Table, table, o.GetCrossRefCounter(counter));
}
RECERR L_LTSetTableType(_LS_OBJID table, _LE_TABLETYPE type) {
    return V_OBJ(Table, table, o.SetTableType(type));
}
RECERR L_LTGetTableType(_LS_OBJID table, _LE_TABLETYPE* type) {
    return V_OBJ(Table, table, o.GetTableType(type));
}
// The shape is passed by value, so later changes to the caller's structure do not reach this call;
// the getter needs a pointer to fill.
RECERR L_LTSetShape(_LS_OBJID table, _LS_SHAPE shape) { return V_OBJ(Table, table, o.SetShape(shape)); }
RECERR L_LTGetShape(_LS_OBJID table, _LS_SHAPE* shape) { return V_OBJ(Table, table, o.GetShape(shape)); }
// Indents and spaces are signed, so negative values reach the method unchanged and are not
// filtered at this level.
RECERR L_LTSetRightIndent(_LS_OBJID table, int32_t indent) {
    return V_OBJ(Table, table, o.SetRightIndent(indent));
}
RECERR L_LTSetLeftIndent(_LS_OBJID table, int32_t indent) {
    return V_OBJ(Table, table, o.SetLeftIndent(indent));
}
RECERR L_LTSetSpaceBefore(_LS_OBJID table, int32_t space) {
    return V_OBJ(Table, table, o.SetSpaceBefore(space));
}
RECERR L_LTSetSpaceAfter(_LS_OBJID table, int32_t space) {
    return V_OBJ(Table, table, o.SetSpaceAfter(space));
}
RECERR L_LTGetRightIndent(_LS_OBJID table, int32_t* indent) {
    return V_OBJ(Table, table, o.GetRightIndent(indent));
}
RECERR L_LTGetLeftIndent(_LS_OBJID table, int32_t* indent) {
    return V_OBJ(Table, table, o.GetLeftIndent(indent));
}
RECERR L_LTGetSpaceBefore(_LS_OBJID table, int32_t* space) {
    return V_OBJ(Table, table, o.GetSpaceBefore(space));
}
RECERR L_LTGetSpaceAfter(_LS_OBJID table, int32_t* space) {
    return V_OBJ(Table, table, o.GetSpaceAfter(space));
}
// A vertical grid is named by a column number and a horizontal one by a row number. Both are
// uint32_t, so a swapped argument would compile.
RECERR L_LTDeleteVerticalGrid(_LS_OBJID table, uint32_t col) {
    return V_OBJ(Table, table, o.DeleteVerticalGrid(col));
}
RECERR L_LTDeleteHorizontalGrid(_LS_OBJID table, uint32_t row) {
    return V_OBJ(Table, table, o.DeleteHorizontalGrid(row));
}

// ---- the cell ----------------------------------------------------------------------------------------
V_OPEN_CLOSE(Cell, LC, LCell)
RECERR L_LCGetRowRange(_LS_OBJID cell, _LS_COUNTRANGE* rows) {
    // Fills the same range structure that the table's merge and border calls take, so a cell's
    // extent can be passed on to them without conversion.
    return V_OBJ(Cell, cell, o.GetRowRange(rows));
}
RECERR L_LCGetColRange(_LS_OBJID cell, _LS_COUNTRANGE* cols) {
    return V_OBJ(Cell, cell, o.GetColRange(cols));
}
// The answer is a uint32_t and not a bool, and it comes through the pointer because the return
// value carries the error code.
RECERR L_LCIsMerged(_LS_OBJID cell, uint32_t* merged) { return V_OBJ(Cell, cell, o.IsMerged(merged)); }
RECERR L_LCSetBackgroundColor(_LS_OBJID cell, uint32_t color) {
    return V_OBJ(Cell, cell, o.SetBackgroundColor(color));
}
RECERR L_LCGetBackgroundColor(_LS_OBJID cell, uint32_t* color) {
    return V_OBJ(Cell, cell, o.GetBackgroundColor(color));
}
// Paragraphs and pictures go into the same Parlike() list of the cell, so their order relative to
// each other is kept in one place.
_LS_OBJID L_LCAddLPara(_LS_OBJID cell) { return V_ID(Cell, cell, o.Parlike().Add<CLLPara>()); }
_LS_OBJID L_LCAddLPicture(_LS_OBJID cell) { return V_ID(Cell, cell, o.Parlike().Add<CLLPicture>()); }
_LS_OBJID L_LCInsertLPara(_LS_OBJID cell, _LS_OBJID after) {
    return V_ID(Cell, cell, o.Parlike().Insert<CLLPara>(after));
}
// Names no object to insert: InsertParked gets only the place, and what goes in depends on what
// was parked beforehand. The picture version below makes the identical call, so a change to
// InsertParked affects both.
RECERR L_LCInsertThisLPara(_LS_OBJID cell, _LS_OBJID after) {
    return V_OBJ(Cell, cell, o.Parlike().InsertParked(after));
}
_LS_OBJID L_LCInsertLPicture(_LS_OBJID cell, _LS_OBJID after) {
    return V_ID(Cell, cell, o.Parlike().Insert<CLLPicture>(after));
}
RECERR L_LCInsertThisLPicture(_LS_OBJID cell, _LS_OBJID after) {
    return V_OBJ(Cell, cell, o.Parlike().InsertParked(after));
}
RECERR L_LCCreateLParalikeIterator(_LS_OBJID cell, L_ITERATOR* iterator) {
    return V_OBJ(Cell, cell, o.Parlike().CreateIterator(iterator));
}
RECERR L_LCDeleteLParalikeIterator(_LS_OBJID cell, L_ITERATOR iterator) {
    return V_OBJ(Cell, cell, o.Parlike().DeleteIterator(iterator));
}
// The flag is handed on as the signed number it is, without the reduction to true or false that
// the table's iterator uses.
RECERR L_LCInitLParalikeIterator(_LS_OBJID cell, L_ITERATOR iterator, int32_t fromEnd) {
    return V_OBJ(Cell, cell, o.Parlike().InitIterator(iterator, fromEnd));
}
// Returns the type along with the id because the list mixes paragraphs and pictures, and the
// caller must know which family of calls the id belongs to.
RECERR L_LCNextLParalikeId(_LS_OBJID cell, _LS_OBJID* id, L_OBJTYPE* type, L_ITERATOR iterator) {
    return V_OBJ(Cell, cell, o.Parlike().Next(id, type, iterator));
}
RECERR L_LCPrevLParalikeId(_LS_OBJID cell, _LS_OBJID* id, L_OBJTYPE* type, L_ITERATOR iterator) {
    return V_OBJ(Cell, cell, o.Parlike().Prev(id, type, iterator));
}
RECERR L_LCChangeLParalikeOrder(_LS_OBJID cell, _LS_OBJID first, _LS_OBJID second) {
    return V_OBJ(Cell, cell, o.Parlike().ChangeOrder(first, second));
}
RECERR L_LCGetNumberOfLParalike(_LS_OBJID cell, uint32_t* count) {
    return V_OBJ(Cell, cell, o.Parlike().Count(count));
}
RECERR L_LCSetInnerMargin(_LS_OBJID cell, _LS_MARGIN margin) {
    return V_OBJ(Cell, cell, o.SetInnerMargin(margin));
}
RECERR L_LCGetInnerMargin(_LS_OBJID cell, _LS_MARGIN* margin) {
    return V_OBJ(Cell, cell, o.GetInnerMargin(margin));
}
RECERR L_LCSetVertAlignment(_LS_OBJID cell, _LE_VERTALIGNMENT alignment) {
    return V_OBJ(Cell, cell, o.SetVertAlignment(alignment));
}
RECERR L_LCGetVertAlignment(_LS_OBJID cell, _LE_VERTALIGNMENT* alignment) {
    return V_OBJ(Cell, cell, o.GetVertAlignment(alignment));
}
RECERR L_LCSetLeftLeader(_LS_OBJID cell, _LE_LEADINGCHAR leader) {
    return V_OBJ(Cell, cell, o.SetLeftLeader(leader));
}
RECERR L_LCGetLeftLeader(_LS_OBJID cell, _LE_LEADINGCHAR* leader) {
    return V_OBJ(Cell, cell, o.GetLeftLeader(leader));
}
RECERR L_LCSetRightLeader(_LS_OBJID cell, _LE_LEADINGCHAR leader) {
    return V_OBJ(Cell, cell, o.SetRightLeader(leader));
}
RECERR L_LCGetRightLeader(_LS_OBJID cell, _LE_LEADINGCHAR* leader) {
    return V_OBJ(Cell, cell, o.GetRightLeader(leader));
}
// Type and format are set in one call, so a caller who wants to change just one of them must read
// both with L_LCGetType and pass the other back.
RECERR L_LCSetType(_LS_OBJID cell, _LE_CELLTYPE type, const VWCHAR* format) {
    return V_OBJ(Cell, cell, o.SetType(type, format));
}
// The format comes back as a pointer to const text, not in a buffer of the caller's, so the caller
// must not write to it or free it.
RECERR L_LCGetType(_LS_OBJID cell, _LE_CELLTYPE* type, const VWCHAR** format) {
    return V_OBJ(Cell, cell, o.GetType(type, format));
}
// Tables and cells both have an alignment; C linkage allows no overloads, so the LT and LC
// prefixes keep the exported names apart.
RECERR L_LCSetAlignment(_LS_OBJID cell, _LE_ALIGNMENT alignment) {
    return V_OBJ(Cell, cell, o.SetAlignment(alignment));
}
RECERR L_LCGetAlignment(_LS_OBJID cell, _LE_ALIGNMENT* alignment) {
    return V_OBJ(Cell, cell, o.GetAlignment(alignment));
}
RECERR L_LCSetTextDirection(_LS_OBJID cell, _LE_TEXTDIRECTION direction) {
    return V_OBJ(Cell, cell, o.SetTextDirection(direction));
}
RECERR L_LCGetTextDirection(_LS_OBJID cell, _LE_TEXTDIRECTION* direction) {
    return V_OBJ(Cell, cell, o.GetTextDirection(direction));
}

} // extern "C"

namespace {
// L_LSetPrevTab and L_LSetNextTab reach tables through these.
const vantu::TabSetterRegistration kTableTabs(OBJTYP_LTABLE, L_LTSetPrevTab, L_LTSetNextTab);
} // namespace
