// The tables of a logical page and their cells (the L_LT and L_LC families).
//
// A table is made by an area (L_LAAddLTable, L_LAInsertLTable) and comes back held open once. Its
// grid of rows and columns names one cell for every slot or merged block of slots: the call that
// gives the grid both rows and columns makes one cell per slot, row by row, and growing makes the
// new slots' cells. A cell holds paragraphs and pictures in reading order, made by the cell and
// deleted with it. Deleting a table deletes its cells with what they hold.
//
// Every function takes the table's (cell's) identifier first and returns L_OK or the code of the
// failure; the functions that return an identifier give 0 on any failure (L_GetLastError tells
// which). L_ERROR_MUSTINIT while the library is not initialised; an identifier that names no object
// is L_ERROR_OBJID, one of another kind of object L_ERROR_OBJTYPE; a null pointer where a result must
// be written is L_ERROR_PARAMETER and nothing is written. Changes refuse a read-only file with
// L_ERROR_READONLY "Can't Modify object" and change nothing.
//
// Grid indices and ranges are read as signed and must lie inside the grid (L_ERROR_PARAMETER "wrong
// range"). A grid operation resolves every cell it touches first: a slot that names no cell object is
// L_ERROR_OBJID "Cell doesn't exist", and a failed operation leaves the table and its cells as they
// were. Arrays, shapes and texts handed back lie in the calling thread's result buffer until its next
// call that returns data.
//
// Iterator handles: a create function writes a new handle (a null pointer does nothing); the null
// handle is the list's own cursor; a handle that list did not hand out is L_ERROR_PARAMETER. The
// iterator functions record the warning "Object Not Opend" when the caller has not opened the table
// (cell) and go on. The table's cell walk (L_LTInitLCellIterator, L_LTNextLCell) is one per table.
#pragma once

#include "VantuEnums.h"
#include "VantuRecords.h"
#include "VantuTypes.h"

extern "C" {

// ---- tables of an area -------------------------------------------------------------------------------
// A new table at the end of the area's paragraph-like list / right after `after` (first for a null
// `after`; a sibling that is not listed, or whose object is gone, is refused and nothing is made).
VANTU_API _LS_OBJID L_LAAddLTable(_LS_OBJID area);
VANTU_API _LS_OBJID L_LAInsertLTable(_LS_OBJID area, _LS_OBJID after);

// ---- the table -----------------------------------------------------------------------------------------
// Adds one hold to the table; the table comes back from its area already held once.
VANTU_API RECERR L_LTOpenLTable(_LS_OBJID table);
// Releases one hold when the table is held open; otherwise does nothing.
VANTU_API RECERR L_LTCloseLTable(_LS_OBJID table);
// Deletes the table with its cells and what they hold, and takes it out of its area.
VANTU_API RECERR L_LTDeleteLTable(_LS_OBJID table);
// Takes the table out of its area and parks its identifier (L_LAInsertThisLTable puts it back).
VANTU_API RECERR L_LTSave(_LS_OBJID table);

// The first sizing, or new sizes for the same count ("Only ones may call this command" for another
// count); a count below 1 is "negative row number" / "negative column number".
VANTU_API RECERR L_LTSetRows(_LS_OBJID table, uint32_t count, const uint32_t* sizes);
VANTU_API RECERR L_LTGetRows(_LS_OBJID table, uint32_t* count, const uint32_t** sizes);
VANTU_API RECERR L_LTSetCols(_LS_OBJID table, uint32_t count, const uint32_t* sizes);
VANTU_API RECERR L_LTGetCols(_LS_OBJID table, uint32_t* count, const uint32_t** sizes);
VANTU_API RECERR L_LTGetRowColNumber(_LS_OBJID table, uint32_t* rows, uint32_t* cols);
VANTU_API RECERR L_LTAddRows(_LS_OBJID table, uint32_t count, const uint32_t* sizes);
VANTU_API RECERR L_LTAddCols(_LS_OBJID table, uint32_t count, const uint32_t* sizes);
// Lines of a block: top, bottom, left, right, inner vertical, inner horizontal; a line below L_LS_NO
// changes nothing, and segments inside a merged cell never change.
VANTU_API RECERR L_LTSetBorderStyle(_LS_OBJID table, _LS_COUNTRANGE rows, _LS_COUNTRANGE cols,
                                    _LS_BORDERSTYLE style);
VANTU_API RECERR L_LTGetBorderStyle(_LS_OBJID table, uint32_t row, uint32_t col, _LS_BORDER* border);
// One new cell for the block, held open once, with the formats of its top-left cell and the
// children of all its cells ("Wrong cell range" reversed, "Can't merge it" across a merged cell).
VANTU_API _LS_OBJID L_LTMergeLCells(_LS_OBJID table, _LS_COUNTRANGE rows, _LS_COUNTRANGE cols);
// Splits every merged cell of the block into one-slot cells ("Can't unmerge it" across a merged cell).
VANTU_API RECERR L_LTUnMergeLCells(_LS_OBJID table, _LS_COUNTRANGE rows, _LS_COUNTRANGE cols);
// Keeps only the block ("negative column number" reversed, "Can't merge it" across a merged cell).
VANTU_API RECERR L_LTDeleteOutsideGrids(_LS_OBJID table, _LS_COUNTRANGE rows, _LS_COUNTRANGE cols);
// The cell covering the slot / the identifier the slot holds (0 for a covered slot).
VANTU_API RECERR L_LTGetLCell(_LS_OBJID table, uint32_t row, uint32_t col, _LS_OBJID* cell);
VANTU_API RECERR L_LTGetLCellInGrid(_LS_OBJID table, uint32_t row, uint32_t col, _LS_OBJID* cell);
VANTU_API RECERR L_LTInitLCellIterator(_LS_OBJID table);
VANTU_API RECERR L_LTNextLCell(_LS_OBJID table, _LS_OBJID* cell);

// The tables this one continues into and from, and the next and previous tables of a tabbed run:
// identifiers stored as given (not checked), handed back with the table's slot. Files older than
// 0x1010 keep no next and previous tab.
VANTU_API RECERR L_LTSetNextLTable(_LS_OBJID table, _LS_OBJID next);
VANTU_API RECERR L_LTGetNextLTable(_LS_OBJID table, _LS_OBJID* next);
VANTU_API RECERR L_LTSetPrevLTable(_LS_OBJID table, _LS_OBJID prev);
VANTU_API RECERR L_LTGetPrevLTable(_LS_OBJID table, _LS_OBJID* prev);
VANTU_API RECERR L_LTSetNextTab(_LS_OBJID table, _LS_OBJID next);
VANTU_API RECERR L_LTGetNextTab(_LS_OBJID table, _LS_OBJID* next);
VANTU_API RECERR L_LTSetPrevTab(_LS_OBJID table, _LS_OBJID prev);
VANTU_API RECERR L_LTGetPrevTab(_LS_OBJID table, _LS_OBJID* prev);

// Physical tables, by reference (the local part of the identifier; nothing is tested).
VANTU_API RECERR L_LTAddPTable(_LS_OBJID table, _LS_OBJID ptable);
VANTU_API RECERR L_LTCreatePTableIterator(_LS_OBJID table, L_ITERATOR* iterator);
VANTU_API RECERR L_LTDeletePTableIterator(_LS_OBJID table, L_ITERATOR iterator);
VANTU_API RECERR L_LTInitPTableIterator(_LS_OBJID table, L_ITERATOR iterator, uint32_t fromEnd);
VANTU_API RECERR L_LTNextPTable(_LS_OBJID table, _LS_OBJID* ptable, L_ITERATOR iterator);
VANTU_API RECERR L_LTPrevPTable(_LS_OBJID table, _LS_OBJID* ptable, L_ITERATOR iterator);
VANTU_API RECERR L_LTGetNumberOfPTable(_LS_OBJID table, uint32_t* count);

// Stored as given: how to render the table, and its alignment.
VANTU_API RECERR L_LTSetRenderTable(_LS_OBJID table, _LE_RENDERTABLETYPE render);
VANTU_API RECERR L_LTGetRenderTable(_LS_OBJID table, _LE_RENDERTABLETYPE* render);
VANTU_API RECERR L_LTSetAlignment(_LS_OBJID table, _LE_ALIGNMENT alignment);
VANTU_API RECERR L_LTGetAlignment(_LS_OBJID table, _LE_ALIGNMENT* alignment);
// How many cross references name the table as their target.
VANTU_API RECERR L_LTGetCrossRefCounter(_LS_OBJID table, uint32_t* counter);
// The table's type, stored as given.
VANTU_API RECERR L_LTSetTableType(_LS_OBJID table, _LE_TABLETYPE type);
VANTU_API RECERR L_LTGetTableType(_LS_OBJID table, _LE_TABLETYPE* type);
// The rectangles are copied; the getter gives a null rectangle array for an empty shape.
VANTU_API RECERR L_LTSetShape(_LS_OBJID table, _LS_SHAPE shape);
VANTU_API RECERR L_LTGetShape(_LS_OBJID table, _LS_SHAPE* shape);
// Indents are stored as given; files older than 0x1001 keep no indents and spaces.
VANTU_API RECERR L_LTSetRightIndent(_LS_OBJID table, int32_t indent);
VANTU_API RECERR L_LTSetLeftIndent(_LS_OBJID table, int32_t indent);
// A negative space is L_ERROR_PARAMETER "negative space befor" / "negative space after".
VANTU_API RECERR L_LTSetSpaceBefore(_LS_OBJID table, int32_t space);
VANTU_API RECERR L_LTSetSpaceAfter(_LS_OBJID table, int32_t space);
VANTU_API RECERR L_LTGetRightIndent(_LS_OBJID table, int32_t* indent);
VANTU_API RECERR L_LTGetLeftIndent(_LS_OBJID table, int32_t* indent);
VANTU_API RECERR L_LTGetSpaceBefore(_LS_OBJID table, int32_t* space);
VANTU_API RECERR L_LTGetSpaceAfter(_LS_OBJID table, int32_t* space);
// Remove the grid line left of column `col` / above row `row`: only a line that every row (column)
// crosses inside a merged cell can go (L_FERROR_INTERNAL otherwise); the joined column (row) gets
// both sizes.
VANTU_API RECERR L_LTDeleteVerticalGrid(_LS_OBJID table, uint32_t col);
VANTU_API RECERR L_LTDeleteHorizontalGrid(_LS_OBJID table, uint32_t row);

// ---- the cell ------------------------------------------------------------------------------------------
// Adds one hold to the cell / gives back one taken by open (a close without one does nothing).
VANTU_API RECERR L_LCOpenLCell(_LS_OBJID cell);
VANTU_API RECERR L_LCCloseLCell(_LS_OBJID cell);
// The rows and columns the cell covers, first and last included; merged is 1 when it covers more
// than one slot.
VANTU_API RECERR L_LCGetRowRange(_LS_OBJID cell, _LS_COUNTRANGE* rows);
VANTU_API RECERR L_LCGetColRange(_LS_OBJID cell, _LS_COUNTRANGE* cols);
VANTU_API RECERR L_LCIsMerged(_LS_OBJID cell, uint32_t* merged);
// Stored as given.
VANTU_API RECERR L_LCSetBackgroundColor(_LS_OBJID cell, uint32_t color);
VANTU_API RECERR L_LCGetBackgroundColor(_LS_OBJID cell, uint32_t* color);
// New children come back held open once; a refused insert makes nothing.
VANTU_API _LS_OBJID L_LCAddLPara(_LS_OBJID cell);
VANTU_API _LS_OBJID L_LCAddLPicture(_LS_OBJID cell);
VANTU_API _LS_OBJID L_LCInsertLPara(_LS_OBJID cell, _LS_OBJID after);
// The parked object right after `after` (first for a null `after`), whatever its kind; an object of
// another page file is "Bad Page id.". A refusal parks the identifier again.
VANTU_API RECERR L_LCInsertThisLPara(_LS_OBJID cell, _LS_OBJID after);
VANTU_API _LS_OBJID L_LCInsertLPicture(_LS_OBJID cell, _LS_OBJID after);
VANTU_API RECERR L_LCInsertThisLPicture(_LS_OBJID cell, _LS_OBJID after);
VANTU_API RECERR L_LCCreateLParalikeIterator(_LS_OBJID cell, L_ITERATOR* iterator);
VANTU_API RECERR L_LCDeleteLParalikeIterator(_LS_OBJID cell, L_ITERATOR iterator);
VANTU_API RECERR L_LCInitLParalikeIterator(_LS_OBJID cell, L_ITERATOR iterator, int32_t fromEnd);
VANTU_API RECERR L_LCNextLParalikeId(_LS_OBJID cell, _LS_OBJID* id, L_OBJTYPE* type, L_ITERATOR iterator);
VANTU_API RECERR L_LCPrevLParalikeId(_LS_OBJID cell, _LS_OBJID* id, L_OBJTYPE* type, L_ITERATOR iterator);
VANTU_API RECERR L_LCChangeLParalikeOrder(_LS_OBJID cell, _LS_OBJID first, _LS_OBJID second);
VANTU_API RECERR L_LCGetNumberOfLParalike(_LS_OBJID cell, uint32_t* count);
// A negative side is L_ERROR_PARAMETER "negative margins".
VANTU_API RECERR L_LCSetInnerMargin(_LS_OBJID cell, _LS_MARGIN margin);
VANTU_API RECERR L_LCGetInnerMargin(_LS_OBJID cell, _LS_MARGIN* margin);
VANTU_API RECERR L_LCSetVertAlignment(_LS_OBJID cell, _LE_VERTALIGNMENT alignment);
VANTU_API RECERR L_LCGetVertAlignment(_LS_OBJID cell, _LE_VERTALIGNMENT* alignment);
VANTU_API RECERR L_LCSetLeftLeader(_LS_OBJID cell, _LE_LEADINGCHAR leader);
VANTU_API RECERR L_LCGetLeftLeader(_LS_OBJID cell, _LE_LEADINGCHAR* leader);
VANTU_API RECERR L_LCSetRightLeader(_LS_OBJID cell, _LE_LEADINGCHAR leader);
VANTU_API RECERR L_LCGetRightLeader(_LS_OBJID cell, _LE_LEADINGCHAR* leader);
// The format is kept up to its first zero unit; a null format is an empty one.
VANTU_API RECERR L_LCSetType(_LS_OBJID cell, _LE_CELLTYPE type, const VWCHAR* format);
VANTU_API RECERR L_LCGetType(_LS_OBJID cell, _LE_CELLTYPE* type, const VWCHAR** format);
VANTU_API RECERR L_LCSetAlignment(_LS_OBJID cell, _LE_ALIGNMENT alignment);
VANTU_API RECERR L_LCGetAlignment(_LS_OBJID cell, _LE_ALIGNMENT* alignment);
// Kept in files of version 0x1010 and above only.
VANTU_API RECERR L_LCSetTextDirection(_LS_OBJID cell, _LE_TEXTDIRECTION direction);
VANTU_API RECERR L_LCGetTextDirection(_LS_OBJID cell, _LE_TEXTDIRECTION* direction);

} // extern "C"
