// Zones, tables, cells and word infos of a physical page: the PZ, PT, PC and PWI families, and the
// physical page's word-info functions.
//
// Every function takes the identifier of the object it works on first and returns L_OK or the code
// of the failure; L_ERROR_MUSTINIT while the library is not initialised. The functions that create
// an object (L_PZAddPTable, L_PTMergeCells, L_PPGAddPWordInfo) return its identifier instead, left
// open once, and 0 on every failure; L_GetLastError gives the reason. An identifier that names no
// object is L_ERROR_OBJID, one of another kind of object L_ERROR_OBJTYPE. A null out-argument, or a
// null string or array with entries to read, is L_ERROR_PARAMETER. The functions that change an
// object refuse a read-only file with L_ERROR_READONLY and change nothing.
//
// Open adds one lock to the object; close gives back one lock taken by open (a close without a
// matching open does nothing). Arrays and strings handed back lie in the calling thread's result
// buffer and stay valid until that thread's next call that returns data.
//
// Letter ranges are half-open {first, last}: the letters first to last - 1 of the page. A zone,
// cell or word info keeps its range as two anchors of its page, which move with every insertion and
// deletion of the page's letters; an object without a range reads {-1, -1}. Setting a range takes
// any two positions from 0 to the page's letter count (first above last too); another position is
// L_ERROR_RANGE, and the object keeps the range it had. An object whose page cannot be reached is
// L_ERROR_OBJID. Table rows and columns are counted from 0 and their ranges are inclusive.
#pragma once

#include "VantuEnums.h"
#include "VantuError.h"
#include "VantuRecords.h"
#include "VantuTypes.h"

extern "C" {

// ---- zones -------------------------------------------------------------------------------------
// A zone is made through its page's zone list. A new zone: type L_ZONE_TEXT, origin
// L_ZO_AUTODETECT, language LANG_NO, background 0xFF000002, app zone id -1, filter 31, text
// direction L_TD_DEFAULT, every other value 0, no image, table, logical object or range, empty names.
VANTU_API RECERR L_PZOpenPZone(_LS_OBJID zone);
VANTU_API RECERR L_PZClosePZone(_LS_OBJID zone);
// Gives the zone's range back to the page and deletes the zone with its table (the cells of the
// table stay); the zone's image and logical object stay.
VANTU_API RECERR L_PZDeletePZone(_LS_OBJID zone);
VANTU_API RECERR L_PZSetType(_LS_OBJID zone, _LE_ZONETYPE type);
VANTU_API RECERR L_PZGetType(_LS_OBJID zone, _LE_ZONETYPE* type);
VANTU_API RECERR L_PZSetOrigin(_LS_OBJID zone, _LE_ZONEORIGIN origin);
VANTU_API RECERR L_PZGetOrigin(_LS_OBJID zone, _LE_ZONEORIGIN* origin);
// Outline in 1/1440 inch: a copy of `count` rectangles is kept when count is 1 or more (none
// otherwise). The rectangles handed back are null for a count below 1.
VANTU_API RECERR L_PZSetShape(_LS_OBJID zone, _LS_SHAPE shape);
VANTU_API RECERR L_PZGetShape(_LS_OBJID zone, _LS_SHAPE* shape);
// The page image the zone lies on; neither opened nor checked. 0 for none.
VANTU_API RECERR L_PZSetPImageId(_LS_OBJID zone, _LS_OBJID image);
VANTU_API RECERR L_PZGetPImageId(_LS_OBJID zone, _LS_OBJID* image);
VANTU_API RECERR L_PZSetRange(_LS_OBJID zone, _LS_COUNTRANGE range);
VANTU_API RECERR L_PZGetRange(_LS_OBJID zone, _LS_COUNTRANGE* range);
// A new, empty table for the zone, left open once; a table the zone had is deleted first.
VANTU_API _LS_OBJID L_PZAddPTable(_LS_OBJID zone);
VANTU_API RECERR L_PZGetPTableId(_LS_OBJID zone, _LS_OBJID* table); // 0: none
VANTU_API RECERR L_PZSetLanguage(_LS_OBJID zone, LANGUAGES language);
VANTU_API RECERR L_PZGetLanguage(_LS_OBJID zone, LANGUAGES* language);
VANTU_API RECERR L_PZSetBackgroundColor(_LS_OBJID zone, uint32_t color);
VANTU_API RECERR L_PZGetBackgroundColor(_LS_OBJID zone, uint32_t* color);
// The caller's own number for the zone.
VANTU_API RECERR L_PZSetAppZoneId(_LS_OBJID zone, int32_t appZoneId);
VANTU_API RECERR L_PZGetAppZoneId(_LS_OBJID zone, int32_t* appZoneId);
// A logical object linked with the zone; neither opened nor checked. 0 for none.
VANTU_API RECERR L_PZSetLObjId(_LS_OBJID zone, _LS_OBJID logicalObject);
VANTU_API RECERR L_PZGetLObjId(_LS_OBJID zone, _LS_OBJID* logicalObject);
// Stored and handed back, not interpreted; kept in page files of version 0x1003 and later.
VANTU_API RECERR L_PZSetRODNumber(_LS_OBJID zone, uint32_t number);
VANTU_API RECERR L_PZGetRODNumber(_LS_OBJID zone, uint32_t* number);
VANTU_API RECERR L_PZSetSectionNumber(_LS_OBJID zone, uint32_t number);
VANTU_API RECERR L_PZGetSectionNumber(_LS_OBJID zone, uint32_t* number);
VANTU_API RECERR L_PZSetWholePara(_LS_OBJID zone, uint32_t wholePara); // a boolean: saved as 0 or 1
VANTU_API RECERR L_PZGetWholePara(_LS_OBJID zone, uint32_t* wholePara);
// Kept in page files of version 0x1010 and later.
VANTU_API RECERR L_PZSetTextDirection(_LS_OBJID zone, _LE_TEXTDIRECTION direction);
VANTU_API RECERR L_PZGetTextDirection(_LS_OBJID zone, _LE_TEXTDIRECTION* direction);
// The recognition engine's settings for the zone, stored as given: character filter (CHR_FILTER),
// control bits, filling method (FILLINGMETHOD), recognition module (RECOGNITIONMODULE). Files older
// than 0x1030 keep only the filters 33 and 0 and the default 31, and none of the other three.
VANTU_API RECERR L_PZSetFilter(_LS_OBJID zone, uint32_t filter);
VANTU_API RECERR L_PZGetFilter(_LS_OBJID zone, uint32_t* filter);
VANTU_API RECERR L_PZSetControlBits(_LS_OBJID zone, uint32_t bits);
VANTU_API RECERR L_PZGetControlBits(_LS_OBJID zone, uint32_t* bits);
VANTU_API RECERR L_PZSetFillingMethod(_LS_OBJID zone, uint32_t method);
VANTU_API RECERR L_PZGetFillingMethod(_LS_OBJID zone, uint32_t* method);
VANTU_API RECERR L_PZSetRecognitionModule(_LS_OBJID zone, uint32_t module);
VANTU_API RECERR L_PZGetRecognitionModule(_LS_OBJID zone, uint32_t* module);
// Terminated 16-bit names; an empty string empties the name. The user dictionary section is kept in
// page files of version 0x1030 and later, the zone name in those of 0x2004 and later.
VANTU_API RECERR L_PZSetUserDictionarySectionName(_LS_OBJID zone, const VWCHAR* name);
VANTU_API RECERR L_PZGetUserDictionarySectionName(_LS_OBJID zone, const VWCHAR** name);
VANTU_API RECERR L_PZSetZoneName(_LS_OBJID zone, const VWCHAR* name);
VANTU_API RECERR L_PZGetZoneName(_LS_OBJID zone, const VWCHAR** name);

// ---- tables ------------------------------------------------------------------------------------
// A table is made by its zone (L_PZAddPTable). Set the row count and the column count once each
// (a count below 1, or another count than the one set, is refused; the same count again replaces
// the sizes): when both are set the table has one cell per slot. Sizes are stored as given.
VANTU_API RECERR L_PTOpenPTable(_LS_OBJID table);
VANTU_API RECERR L_PTClosePTable(_LS_OBJID table);
// The zone forgets the table and the table is deleted; its cells stay in the file.
VANTU_API RECERR L_PTDeletePTable(_LS_OBJID table);
// The zone forgets the table, whose identifier is parked for L_GetFromScratch.
VANTU_API RECERR L_PTSave(_LS_OBJID table);
VANTU_API RECERR L_PTSetRows(_LS_OBJID table, uint32_t count, const uint32_t* sizes);
VANTU_API RECERR L_PTGetRows(_LS_OBJID table, uint32_t* count, const uint32_t** sizes);
VANTU_API RECERR L_PTSetCols(_LS_OBJID table, uint32_t count, const uint32_t* sizes);
VANTU_API RECERR L_PTGetCols(_LS_OBJID table, uint32_t* count, const uint32_t** sizes);
VANTU_API RECERR L_PTGetRowColNumber(_LS_OBJID table, uint32_t* rows, uint32_t* cols); // 0 while unset
// Replaces the cells of the block by one new cell spanning it, returned open (close it with
// L_PCClosePCell). A block outside the grid or reversed is L_ERROR_PARAMETER, and so is one that a
// merged cell crosses; a merged cell wholly inside is replaced too.
VANTU_API _LS_OBJID L_PTMergeCells(_LS_OBJID table, _LS_COUNTRANGE rows, _LS_COUNTRANGE cols);
// The cell covering a slot / the cell whose top-left slot it is (0 for a slot inside a merged cell).
VANTU_API RECERR L_PTGetPCell(_LS_OBJID table, int32_t row, int32_t col, _LS_OBJID* cell);
VANTU_API RECERR L_PTGetPCellInGrid(_LS_OBJID table, int32_t row, int32_t col, _LS_OBJID* cell);
// The table's one walk over its cells, row by row; 0 at the end. A merge moves it.
VANTU_API RECERR L_PTInitCellIterator(_LS_OBJID table);
VANTU_API RECERR L_PTNextPCell(_LS_OBJID table, _LS_OBJID* cell);
// The six lines of the style go to the block's outer sides and inner lines. A line given with a
// style below L_LS_NO, and every line inside a merged cell, stays as it is.
VANTU_API RECERR L_PTSetBorderStyle(_LS_OBJID table, _LS_COUNTRANGE rows, _LS_COUNTRANGE cols,
                                    _LS_BORDERSTYLE style);
VANTU_API RECERR L_PTGetBorderStyle(_LS_OBJID table, int32_t row, int32_t col, _LS_BORDER* border);
VANTU_API RECERR L_PTSetShape(_LS_OBJID table, _LS_SHAPE shape);
VANTU_API RECERR L_PTGetShape(_LS_OBJID table, _LS_SHAPE* shape);
VANTU_API RECERR L_PTSetTableType(_LS_OBJID table, _LE_TABLETYPE type);
VANTU_API RECERR L_PTGetTableType(_LS_OBJID table, _LE_TABLETYPE* type);

// ---- cells -------------------------------------------------------------------------------------
// Cells are made by their table. A new cell: background 0, L_TD_DEFAULT, no range.
VANTU_API RECERR L_PCOpenPCell(_LS_OBJID cell);
VANTU_API RECERR L_PCClosePCell(_LS_OBJID cell);
VANTU_API RECERR L_PCSetShape(_LS_OBJID cell, _LS_SHAPE shape);
VANTU_API RECERR L_PCGetShape(_LS_OBJID cell, _LS_SHAPE* shape);
// The slots the cell covers; merged: 1 when it covers more than one.
VANTU_API RECERR L_PCGetRowRange(_LS_OBJID cell, _LS_COUNTRANGE* rows);
VANTU_API RECERR L_PCGetColRange(_LS_OBJID cell, _LS_COUNTRANGE* cols);
VANTU_API RECERR L_PCIsMerged(_LS_OBJID cell, uint32_t* merged);
VANTU_API RECERR L_PCSetBackgroundColor(_LS_OBJID cell, uint32_t color);
VANTU_API RECERR L_PCGetBackgroundColor(_LS_OBJID cell, uint32_t* color);
// Kept in page files of version 0x1010 and later.
VANTU_API RECERR L_PCSetTextDirection(_LS_OBJID cell, _LE_TEXTDIRECTION direction);
VANTU_API RECERR L_PCGetTextDirection(_LS_OBJID cell, _LE_TEXTDIRECTION* direction);
// Kept in page files of version 0x1030 and later.
VANTU_API RECERR L_PCSetRange(_LS_OBJID cell, _LS_COUNTRANGE range);
VANTU_API RECERR L_PCGetRange(_LS_OBJID cell, _LS_COUNTRANGE* range);

// ---- word infos ----------------------------------------------------------------------------------
// A new word info of the page, left open once: empty shape, no alternative words, no range, flags 0.
VANTU_API _LS_OBJID L_PPGAddPWordInfo(_LS_OBJID physicalPage);
// The page's one walk over its word infos in the order they were added. With a filter whose first
// or last is not 0 it yields only the words whose first or end position lies in [first, last) (a
// negative first yields all); without one (null or {0, 0}) every word. The walk stops at the first
// word info that has no range yet. Next gives 0 at the end and, when `range` is not null, the
// word's letters. Setting a word's range or deleting a word moves the walk.
VANTU_API RECERR L_PPGInitPWordInfoIterator(_LS_OBJID physicalPage, const _LS_COUNTRANGE* filter);
VANTU_API RECERR L_PPGNextPWordInfoId(_LS_OBJID physicalPage, _LS_OBJID* wordInfo, _LS_COUNTRANGE* range);
VANTU_API RECERR L_PPGGetNumberOfPWordInfo(_LS_OBJID physicalPage, uint32_t* count);

// Open adds one lock; close gives back one lock taken by open (a close without a matching open does
// nothing).
VANTU_API RECERR L_PWIOpenPWordInfo(_LS_OBJID wordInfo);
VANTU_API RECERR L_PWIClosePWordInfo(_LS_OBJID wordInfo);
// Gives the word's range back to the page and deletes the word info.
VANTU_API RECERR L_PWIDeletePWordInfo(_LS_OBJID wordInfo);
VANTU_API RECERR L_PWISetShape(_LS_OBJID wordInfo, _LS_SHAPE shape);
VANTU_API RECERR L_PWIGetShape(_LS_OBJID wordInfo, _LS_SHAPE* shape);
// Alternative words: terminated 16-bit strings in the order added, equal words may repeat. The
// walk of the words gives null at its end (and before it was ever started).
VANTU_API RECERR L_PWIAddAlternativeWord(_LS_OBJID wordInfo, const VWCHAR* word);
VANTU_API RECERR L_PWIInitAlternativeWordIterator(_LS_OBJID wordInfo);
VANTU_API RECERR L_PWINextAlternativeWord(_LS_OBJID wordInfo, const VWCHAR** word);
VANTU_API RECERR L_PWIGetNumberOfAlternativeWord(_LS_OBJID wordInfo, uint32_t* count);
// Removes one equal word; L_ERROR_OBJID when there is none.
VANTU_API RECERR L_PWIDeleteAlternativeWord(_LS_OBJID wordInfo, const VWCHAR* word);
VANTU_API RECERR L_PWIDeleteAllAlternativeWord(_LS_OBJID wordInfo);
VANTU_API RECERR L_PWISetRange(_LS_OBJID wordInfo, _LS_COUNTRANGE range);
VANTU_API RECERR L_PWIGetRange(_LS_OBJID wordInfo, _LS_COUNTRANGE* range);
// 32 bits of the caller's, stored as given.
VANTU_API RECERR L_PWISetFlags(_LS_OBJID wordInfo, uint32_t flags);
VANTU_API RECERR L_PWIGetFlags(_LS_OBJID wordInfo, uint32_t* flags);

} // extern "C"
