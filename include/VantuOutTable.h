// The tables of an output document and their cells (the L_OT and L_OC families).
//
// A table is made by a section, box or header/footer (L_OSAddTable, L_OSInsertTable and their kin)
// and comes back held open once. Its grid of rows and columns names one cell for every slot or
// merged block of slots: the call that gives the grid both rows and columns makes one cell per slot,
// row by row; later calls change only the sizes. A cell holds the output paragraphs, pictures and
// tables laid out in it, in reading order; deleting a table deletes its cells with what they hold.
//
// Every function takes the table's (cell's) identifier first and returns L_OK or the code of the
// failure; L_OTMergeCells returns the new cell's identifier, 0 on any failure (L_GetLastError tells
// which). L_ERROR_MUSTINIT while the library is not initialised; an identifier that names no object
// is L_ERROR_OBJID, one of another kind of object L_ERROR_OBJTYPE; a null pointer where a result must
// be written is L_ERROR_PARAMETER and nothing is written. Changes refuse a read-only file with
// L_ERROR_READONLY and change nothing.
//
// Grid. Rows and columns are numbered from 0 and ranges are inclusive at both ends ({r, r} is one
// row). A count below 1 is "negative row number" / "negative column number", another count than the
// first "Only ones may call this command". Slots and ranges must lie inside the grid ("wrong
// range"). L_OTMergeCells makes one new cell of a block ("Wrong cell range" when reversed, "Can't
// merge it" when the block cuts through a merged cell) with the content of the block's cells in the
// order of the cell walk and the formats of a new cell; the old cells leave the file. A failed grid
// operation changes nothing. The cell walk (L_OTInitCellIterator, L_OTNextCell) is one per table and
// a merge moves it: start it again after a merge. Sizes are handed back in the calling thread's
// result buffer until its next call that returns data.
//
// The relative walk gives the boxes and rule lines of the table's section that are placed relative
// to the table; a table in a box, header/footer or cell has none. It records the warning "Object
// Not Opend" when the caller has not opened the table and goes on.
//
// Cells. The content walk takes iterator handles: a create function writes a new handle (a null
// pointer does nothing), the null handle is the cell's own cursor, a handle the cell did not hand
// out is L_ERROR_PARAMETER; walking a cell you have not opened (L_OCOpenCell) records the warning
// "Object Not Opend" and goes on. L_OCInsertThisPar and L_OCInsertThisPicture take the object parked
// by a save of the same output document (a paragraph, picture or table; anything else is
// L_ERROR_OBJTYPE, an object that holds the cell L_ERROR_PARAMETER); the parked identifier is used up
// by the attempt. Inner margins must not be negative ("negative margins").
#pragma once

#include <stdint.h>

#include "VantuEnums.h"
#include "VantuRecords.h"
#include "VantuTypes.h"

extern "C" {

// ---- the table -----------------------------------------------------------------------------------------
// Open adds one hold; close gives back one taken by open (a close without one does nothing).
// Delete deletes the cells with their content and takes the table out of its parent and the file;
// Save takes it out of its parent's list (its cells stay with it) and parks it.
VANTU_API RECERR L_OTOpenTable(_LS_OBJID table);
VANTU_API RECERR L_OTCloseTable(_LS_OBJID table);
VANTU_API RECERR L_OTDeleteTable(_LS_OBJID table);
VANTU_API RECERR L_OTSave(_LS_OBJID table);
// The first sizing of rows (columns), or new sizes for the same count; the call that completes the
// grid makes its cells. The getters give the count and a copy of the sizes.
VANTU_API RECERR L_OTSetRows(_LS_OBJID table, int32_t count, const int32_t* sizes);
VANTU_API RECERR L_OTGetRows(_LS_OBJID table, int32_t* count, const int32_t** sizes);
VANTU_API RECERR L_OTSetCols(_LS_OBJID table, int32_t count, const int32_t* sizes);
VANTU_API RECERR L_OTGetCols(_LS_OBJID table, int32_t* count, const int32_t** sizes);
VANTU_API RECERR L_OTGetRowColNumber(_LS_OBJID table, int32_t* rows, int32_t* cols);
// Applies the six lines (top, bottom, left, right, inner vertical, inner horizontal) to the block;
// a line below L_LS_NO changes nothing. The getter gives a slot's four segments.
VANTU_API RECERR L_OTSetBorderStyle(_LS_OBJID table, _LS_COUNTRANGE rows, _LS_COUNTRANGE cols,
                                    _LS_BORDERSTYLE style);
VANTU_API RECERR L_OTGetBorderStyle(_LS_OBJID table, int32_t row, int32_t col, _LS_BORDER* border);
VANTU_API _LS_OBJID L_OTMergeCells(_LS_OBJID table, _LS_COUNTRANGE rows, _LS_COUNTRANGE cols);
// The cell covering the slot / the identifier the slot holds (0 for a covered slot).
VANTU_API RECERR L_OTGetCell(_LS_OBJID table, int32_t row, int32_t col, _LS_OBJID* cell);
VANTU_API RECERR L_OTGetCellInGrid(_LS_OBJID table, int32_t row, int32_t col, _LS_OBJID* cell);
// The table's one cell walk: every cell once, at its top-left slot, row by row; 0 at the end.
VANTU_API RECERR L_OTInitCellIterator(_LS_OBJID table);
VANTU_API RECERR L_OTNextCell(_LS_OBJID table, _LS_OBJID* cell);
// The relative walk (see above): start it, give the next (0 at the end), count the entries.
VANTU_API RECERR L_OTInitRelativeIterator(_LS_OBJID table);
VANTU_API RECERR L_OTNextRelativeId(_LS_OBJID table, _LS_OBJID* id);
VANTU_API RECERR L_OTGetNumberOfRelative(_LS_OBJID table, uint32_t* count);
// The table's layout among the paragraphs around it, stored as given; a new table has indents and
// spaces of 720 and L_ALIGN_LEFT. A negative space is L_ERROR_PARAMETER.
VANTU_API RECERR L_OTSetLeftIndent(_LS_OBJID table, int32_t indent);
VANTU_API RECERR L_OTGetLeftIndent(_LS_OBJID table, int32_t* indent);
VANTU_API RECERR L_OTSetRightIndent(_LS_OBJID table, int32_t indent);
VANTU_API RECERR L_OTGetRightIndent(_LS_OBJID table, int32_t* indent);
VANTU_API RECERR L_OTSetSpaceBefore(_LS_OBJID table, int32_t space);
VANTU_API RECERR L_OTGetSpaceBefore(_LS_OBJID table, int32_t* space);
VANTU_API RECERR L_OTSetSpaceAfter(_LS_OBJID table, int32_t space);
VANTU_API RECERR L_OTGetSpaceAfter(_LS_OBJID table, int32_t* space);
VANTU_API RECERR L_OTSetAlignment(_LS_OBJID table, _LE_ALIGNMENT alignment);
VANTU_API RECERR L_OTGetAlignment(_LS_OBJID table, _LE_ALIGNMENT* alignment);
VANTU_API RECERR L_OTSetPagination(_LS_OBJID table, _LS_PAGINATION pagination);
// `isSet` may be null: 1 once L_OTSetPagination ran since the table was read from its file.
VANTU_API RECERR L_OTGetPagination(_LS_OBJID table, _LS_PAGINATION* pagination, int32_t* isSet);

// ---- the cell ------------------------------------------------------------------------------------------
// Open adds one hold; close gives back one taken by open (a close without one does nothing).
VANTU_API RECERR L_OCOpenCell(_LS_OBJID cell);
VANTU_API RECERR L_OCCloseCell(_LS_OBJID cell);
// The rows and columns the cell covers, both ends included; merged is 1 when it covers more than
// one slot.
VANTU_API RECERR L_OCGetRowRange(_LS_OBJID cell, _LS_COUNTRANGE* rows);
VANTU_API RECERR L_OCGetColRange(_LS_OBJID cell, _LS_COUNTRANGE* cols);
VANTU_API RECERR L_OCIsMerged(_LS_OBJID cell, int32_t* merged);
// Stored as given.
VANTU_API RECERR L_OCSetBackgroundColor(_LS_OBJID cell, uint32_t color);
VANTU_API RECERR L_OCGetBackgroundColor(_LS_OBJID cell, uint32_t* color);
// A new output paragraph or picture at the end of the cell's content / right after `after` (first
// for a null `after`; a sibling that is not listed, or whose object is gone, is refused and nothing
// is made). It comes back held open once; 0 on any failure.
VANTU_API _LS_OBJID L_OCAddPar(_LS_OBJID cell);
VANTU_API _LS_OBJID L_OCAddPicture(_LS_OBJID cell);
VANTU_API _LS_OBJID L_OCInsertPar(_LS_OBJID cell, _LS_OBJID after);
VANTU_API _LS_OBJID L_OCInsertPicture(_LS_OBJID cell, _LS_OBJID after);
// The parked paragraph, picture or table right after `after` (see above).
VANTU_API RECERR L_OCInsertThisPar(_LS_OBJID cell, _LS_OBJID after);
VANTU_API RECERR L_OCInsertThisPicture(_LS_OBJID cell, _LS_OBJID after);
// Walks the cell's content in reading order with each object's type (0 and 0 at the end);
// exchanges two entries; counts the entries.
VANTU_API RECERR L_OCCreateParPicIterator(_LS_OBJID cell, L_ITERATOR* iterator);
VANTU_API RECERR L_OCDeleteParPicIterator(_LS_OBJID cell, L_ITERATOR iterator);
VANTU_API RECERR L_OCInitParPicIterator(_LS_OBJID cell, L_ITERATOR iterator, int32_t fromEnd);
VANTU_API RECERR L_OCNextParPicId(_LS_OBJID cell, _LS_OBJID* id, L_OBJTYPE* type, L_ITERATOR iterator);
VANTU_API RECERR L_OCPrevParPicId(_LS_OBJID cell, _LS_OBJID* id, L_OBJTYPE* type, L_ITERATOR iterator);
VANTU_API RECERR L_OCChangeParPicOrder(_LS_OBJID cell, _LS_OBJID first, _LS_OBJID second);
VANTU_API RECERR L_OCGetNumberOfParPic(_LS_OBJID cell, uint32_t* count);
// A negative side is L_ERROR_PARAMETER "negative margins".
VANTU_API RECERR L_OCSetInnerMargins(_LS_OBJID cell, _LS_MARGIN margins);
VANTU_API RECERR L_OCGetInnerMargins(_LS_OBJID cell, _LS_MARGIN* margins);
// Stored as given.
VANTU_API RECERR L_OCSetVertAlignment(_LS_OBJID cell, _LE_VERTALIGNMENT alignment);
VANTU_API RECERR L_OCGetVertAlignment(_LS_OBJID cell, _LE_VERTALIGNMENT* alignment);
VANTU_API RECERR L_OCSetLeftLeader(_LS_OBJID cell, _LE_LEADINGCHAR leader);
VANTU_API RECERR L_OCGetLeftLeader(_LS_OBJID cell, _LE_LEADINGCHAR* leader);
VANTU_API RECERR L_OCSetRightLeader(_LS_OBJID cell, _LE_LEADINGCHAR leader);
VANTU_API RECERR L_OCGetRightLeader(_LS_OBJID cell, _LE_LEADINGCHAR* leader);
// The format is kept up to its first zero unit; a null or empty one empties it. GetType hands a
// terminated copy out in the calling thread's result buffer.
VANTU_API RECERR L_OCSetType(_LS_OBJID cell, _LE_CELLTYPE type, const VWCHAR* format);
VANTU_API RECERR L_OCGetType(_LS_OBJID cell, _LE_CELLTYPE* type, const VWCHAR** format);
// Stored as given.
VANTU_API RECERR L_OCSetAlignment(_LS_OBJID cell, _LE_ALIGNMENT alignment);
VANTU_API RECERR L_OCGetAlignment(_LS_OBJID cell, _LE_ALIGNMENT* alignment);
VANTU_API RECERR L_OCSetTextDirection(_LS_OBJID cell, _LE_TEXTDIRECTION direction);
VANTU_API RECERR L_OCGetTextDirection(_LS_OBJID cell, _LE_TEXTDIRECTION* direction);
}
