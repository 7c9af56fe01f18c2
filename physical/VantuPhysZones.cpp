// Lets C callers work on the parts of a recognised page by id: zones, the table a zone holds, the
// table's cells, and word infos. Ids link the levels: a zone gives out its table's id, a table
// gives out cell ids, and the page gives out those of its word infos. Each call passes through
// V_OBJ for a status or V_ID for an id, and then to one method. Walks over cells, word infos and
// alternative words use no iterator handle, so each Init call has to come before its run of Next
// calls on the same object.
#define VANTU_UNIT "VantuPhysPage"
// The exported functions of zones, tables, cells and word infos: one line each on the exported-call
// protocol, naming the class and the one method it calls.

#include "VantuPhysZones.h"
#include "core/OpenClose.h"
#include "core/Protocol.h"
#include "core/VantuPtr.h"
#include "physical/LPCell.h"
#include "physical/LPPhysicalPage.h"
#include "physical/LPTable.h"
#include "physical/LPWordInfo.h"
#include "physical/LPZone.h"

extern "C" {

// ---- zones ----------------------------------------------------------------------------------------
V_OPEN_CLOSE(CLPZone, PZ, PZone)
RECERR L_PZDeletePZone(_LS_OBJID zone) { return V_OBJ(CLPZone, zone, o.DeletePZone()); }
// The type is passed by value and read back through a pointer, the pattern that the zone's other
// simple properties follow, since the return value is kept for the status.
RECERR L_PZSetType(_LS_OBJID zone, _LE_ZONETYPE type) { return V_OBJ(CLPZone, zone, o.SetType(type)); }
RECERR L_PZGetType(_LS_OBJID zone, _LE_ZONETYPE* type) { return V_OBJ(CLPZone, zone, o.GetType(type)); }
RECERR L_PZSetOrigin(_LS_OBJID zone, _LE_ZONEORIGIN origin) {
    return V_OBJ(CLPZone, zone, o.SetOrigin(origin));
}
RECERR L_PZGetOrigin(_LS_OBJID zone, _LE_ZONEORIGIN* origin) {
    return V_OBJ(CLPZone, zone, o.GetOrigin(origin));
}
RECERR L_PZSetShape(_LS_OBJID zone, _LS_SHAPE shape) { return V_OBJ(CLPZone, zone, o.SetShape(shape)); }
RECERR L_PZGetShape(_LS_OBJID zone, _LS_SHAPE* shape) { return V_OBJ(CLPZone, zone, o.GetShape(shape)); }
// The zone is tied to an image by id alone; working on the image itself takes the L_PI functions.
RECERR L_PZSetPImageId(_LS_OBJID zone, _LS_OBJID image) { return V_OBJ(CLPZone, zone, o.SetPImageId(image)); }
RECERR L_PZGetPImageId(_LS_OBJID zone, _LS_OBJID* image) {
    return V_OBJ(CLPZone, zone, o.GetPImageId(image));
}
RECERR L_PZSetRange(_LS_OBJID zone, _LS_COUNTRANGE range) { return V_OBJ(CLPZone, zone, o.SetRange(range)); }
RECERR L_PZGetRange(_LS_OBJID zone, _LS_COUNTRANGE* range) { return V_OBJ(CLPZone, zone, o.GetRange(range)); }
// Returns the table's id directly, while L_PZGetPTableId writes it through a pointer and returns a
// status.
_LS_OBJID L_PZAddPTable(_LS_OBJID zone) { return V_ID(CLPZone, zone, o.AddPTable()); }
// Takes neither an index nor an iterator, so a zone can report just one table through this call.
RECERR L_PZGetPTableId(_LS_OBJID zone, _LS_OBJID* table) {
    return V_OBJ(CLPZone, zone, o.GetPTableId(table));
}
RECERR L_PZSetLanguage(_LS_OBJID zone, LANGUAGES language) {
    return V_OBJ(CLPZone, zone, o.SetLanguage(language));
}
RECERR L_PZGetLanguage(_LS_OBJID zone, LANGUAGES* language) {
    return V_OBJ(CLPZone, zone, o.GetLanguage(language));
}
RECERR L_PZSetBackgroundColor(_LS_OBJID zone, uint32_t color) {
    return V_OBJ(CLPZone, zone, o.SetBackgroundColor(color));
}
RECERR L_PZGetBackgroundColor(_LS_OBJID zone, uint32_t* color) {
    return V_OBJ(CLPZone, zone, o.GetBackgroundColor(color));
}
// An int32_t number, in contrast to the _LS_OBJID that L_PZSetLObjId takes; the two kinds of id
// are not interchangeable.
RECERR L_PZSetAppZoneId(_LS_OBJID zone, int32_t appZoneId) {
    return V_OBJ(CLPZone, zone, o.SetAppZoneId(appZoneId));
}
RECERR L_PZGetAppZoneId(_LS_OBJID zone, int32_t* appZoneId) {
    return V_OBJ(CLPZone, zone, o.GetAppZoneId(appZoneId));
}
// Stores an object id on the zone, so this call makes the link from the zone's side only.
RECERR L_PZSetLObjId(_LS_OBJID zone, _LS_OBJID logicalObject) {
    return V_OBJ(CLPZone, zone, o.SetLObjId(logicalObject));
}
RECERR L_PZGetLObjId(_LS_OBJID zone, _LS_OBJID* logicalObject) {
    return V_OBJ(CLPZone, zone, o.GetLObjId(logicalObject));
}
RECERR L_PZSetRODNumber(_LS_OBJID zone, uint32_t number) {
    return V_OBJ(CLPZone, zone, o.SetRODNumber(number));
}
RECERR L_PZGetRODNumber(_LS_OBJID zone, uint32_t* number) {
    return V_OBJ(CLPZone, zone, o.GetRODNumber(number));
}
RECERR L_PZSetSectionNumber(_LS_OBJID zone, uint32_t number) {
    return V_OBJ(CLPZone, zone, o.SetSectionNumber(number));
}
RECERR L_PZGetSectionNumber(_LS_OBJID zone, uint32_t* number) {
    return V_OBJ(CLPZone, zone, o.GetSectionNumber(number));
}
// Typed uint32_t, not bool, which keeps the C signature plain; the value is passed on unchanged.
RECERR L_PZSetWholePara(_LS_OBJID zone, uint32_t wholePara) {
    return V_OBJ(CLPZone, zone, o.SetWholePara(wholePara));
}
RECERR L_PZGetWholePara(_LS_OBJID zone, uint32_t* wholePara) {
    return V_OBJ(CLPZone, zone, o.GetWholePara(wholePara));
}
RECERR L_PZSetTextDirection(_LS_OBJID zone, _LE_TEXTDIRECTION direction) {
    return V_OBJ(CLPZone, zone, o.SetTextDirection(direction));
}
RECERR L_PZGetTextDirection(_LS_OBJID zone, _LE_TEXTDIRECTION* direction) {
    return V_OBJ(CLPZone, zone, o.GetTextDirection(direction));
}
// The filter is one whole value: to alter part of it, read it with L_PZGetFilter and write the
// result back.
RECERR L_PZSetFilter(_LS_OBJID zone, uint32_t filter) { return V_OBJ(CLPZone, zone, o.SetFilter(filter)); }
RECERR L_PZGetFilter(_LS_OBJID zone, uint32_t* filter) { return V_OBJ(CLPZone, zone, o.GetFilter(filter)); }
// There is no add or clear call for single bits among the zone functions, so a caller that wants
// to keep the other bits has to read, combine and set.
RECERR L_PZSetControlBits(_LS_OBJID zone, uint32_t bits) {
    return V_OBJ(CLPZone, zone, o.SetControlBits(bits));
}
RECERR L_PZGetControlBits(_LS_OBJID zone, uint32_t* bits) {
    return V_OBJ(CLPZone, zone, o.GetControlBits(bits));
}
RECERR L_PZSetFillingMethod(_LS_OBJID zone, uint32_t method) {
    return V_OBJ(CLPZone, zone, o.SetFillingMethod(method));
}
RECERR L_PZGetFillingMethod(_LS_OBJID zone, uint32_t* method) {
    return V_OBJ(CLPZone, zone, o.GetFillingMethod(method));
}
RECERR L_PZSetRecognitionModule(_LS_OBJID zone, uint32_t module) {
    return V_OBJ(CLPZone, zone, o.SetRecognitionModule(module));
}
RECERR L_PZGetRecognitionModule(_LS_OBJID zone, uint32_t* module) {
    return V_OBJ(CLPZone, zone, o.GetRecognitionModule(module));
}
// The text comes as a bare pointer with no length, so its end has to be found from the text
// itself.
RECERR L_PZSetUserDictionarySectionName(_LS_OBJID zone, const VWCHAR* name) {
    return V_OBJ(CLPZone, zone, o.SetUserDictionarySectionName(name));
}
// Returns a pointer to const text through `name`; the caller must neither write to it nor assume
// that it owns it.
RECERR L_PZGetUserDictionarySectionName(_LS_OBJID zone, const VWCHAR** name) {
    return V_OBJ(CLPZone, zone, o.GetUserDictionarySectionName(name));
}
RECERR L_PZSetZoneName(_LS_OBJID zone, const VWCHAR* name) {
    return V_OBJ(CLPZone, zone, o.SetZoneName(name));
}
RECERR L_PZGetZoneName(_LS_OBJID zone, const VWCHAR** name) {
    return V_OBJ(CLPZone, zone, o.GetZoneName(name));
}

// ---- tables ---------------------------------------------------------------------------------------
V_OPEN_CLOSE(CLPTable, PT, PTable)
RECERR L_PTDeletePTable(_LS_OBJID table) { return V_OBJ(CLPTable, table, o.DeletePTable()); }
RECERR L_PTSave(_LS_OBJID table) { return V_OBJ(CLPTable, table, o.Save()); }
// `sizes` carries no length of its own, so `count` alone says how many entries may be read. With a
// count of 3, the caller has to supply three sizes.
RECERR L_PTSetRows(_LS_OBJID table, uint32_t count, const uint32_t* sizes) {
    return V_OBJ(CLPTable, table, o.SetRows(count, sizes));
}
// Read `count` before using `sizes`: it is the only bound on the array handed back.
RECERR L_PTGetRows(_LS_OBJID table, uint32_t* count, const uint32_t** sizes) {
    return V_OBJ(CLPTable, table, o.GetRows(count, sizes));
}
RECERR L_PTSetCols(_LS_OBJID table, uint32_t count, const uint32_t* sizes) {
    return V_OBJ(CLPTable, table, o.SetCols(count, sizes));
}
RECERR L_PTGetCols(_LS_OBJID table, uint32_t* count, const uint32_t** sizes) {
    return V_OBJ(CLPTable, table, o.GetCols(count, sizes));
}
// Gives both dimensions in one call, without the size arrays that L_PTGetRows and L_PTGetCols also
// return.
RECERR L_PTGetRowColNumber(_LS_OBJID table, uint32_t* rows, uint32_t* cols) {
    return V_OBJ(CLPTable, table, o.GetRowColNumber(rows, cols));
}
// Goes through V_ID, so the result is an object id and must not be tested as if it were a RECERR.
_LS_OBJID L_PTMergeCells(_LS_OBJID table, _LS_COUNTRANGE rows, _LS_COUNTRANGE cols) {
    return V_ID(CLPTable, table, o.MergeCells(rows, cols));
}
RECERR L_PTGetPCell(_LS_OBJID table, int32_t row, int32_t col, _LS_OBJID* cell) {
    return V_OBJ(CLPTable, table, o.GetPCell(row, col, cell));
}
// A separate lookup from L_PTGetPCell with an identical signature, so exchanging the two compiles
// without a warning. Check which method is meant before changing a call.
RECERR L_PTGetPCellInGrid(_LS_OBJID table, int32_t row, int32_t col, _LS_OBJID* cell) {
    return V_OBJ(CLPTable, table, o.GetPCellInGrid(row, col, cell));
}
// No iterator is handed out, so the position has to be kept on the table's side. A second Init on
// the same table restarts the walk, and two walks over one table cannot run side by side.
RECERR L_PTInitCellIterator(_LS_OBJID table) { return V_OBJ(CLPTable, table, o.InitCellIterator()); }
// Steps forward only; to see an earlier cell again, start over with L_PTInitCellIterator or fetch
// it by row and column.
RECERR L_PTNextPCell(_LS_OBJID table, _LS_OBJID* cell) { return V_OBJ(CLPTable, table, o.NextPCell(cell)); }
// Writes a whole block, rows by columns, in one call, whereas L_PTGetBorderStyle reads a single
// cell. The types differ as well, _LS_BORDERSTYLE in and _LS_BORDER out, so what was read cannot
// be passed straight back.
RECERR L_PTSetBorderStyle(_LS_OBJID table, _LS_COUNTRANGE rows, _LS_COUNTRANGE cols, _LS_BORDERSTYLE style) {
    return V_OBJ(CLPTable, table, o.SetBorderStyle(rows, cols, style));
}
RECERR L_PTGetBorderStyle(_LS_OBJID table, int32_t row, int32_t col, _LS_BORDER* border) {
    return V_OBJ(CLPTable, table, o.GetBorderStyle(row, col, border));
}
RECERR L_PTSetShape(_LS_OBJID table, _LS_SHAPE shape) { return V_OBJ(CLPTable, table, o.SetShape(shape)); }
RECERR L_PTGetShape(_LS_OBJID table, _LS_SHAPE* shape) { return V_OBJ(CLPTable, table, o.GetShape(shape)); }
RECERR L_PTSetTableType(_LS_OBJID table, _LE_TABLETYPE type) {
    return V_OBJ(CLPTable, table, o.SetTableType(type));
}
RECERR L_PTGetTableType(_LS_OBJID table, _LE_TABLETYPE* type) {
    return V_OBJ(CLPTable, table, o.GetTableType(type));
}

// ---- cells ----------------------------------------------------------------------------------------
V_OPEN_CLOSE(CLPCell, PC, PCell)
RECERR L_PCSetShape(_LS_OBJID cell, _LS_SHAPE shape) { return V_OBJ(CLPCell, cell, o.SetShape(shape)); }
RECERR L_PCGetShape(_LS_OBJID cell, _LS_SHAPE* shape) { return V_OBJ(CLPCell, cell, o.GetShape(shape)); }
// A cell reports its rows as a range, not as one number, since a merged cell can cover several.
// The ranges have no setter among the cell functions; L_PTMergeCells works on them from the table.
RECERR L_PCGetRowRange(_LS_OBJID cell, _LS_COUNTRANGE* rows) {
    return V_OBJ(CLPCell, cell, o.GetRowRange(rows));
}
RECERR L_PCGetColRange(_LS_OBJID cell, _LS_COUNTRANGE* cols) {
    return V_OBJ(CLPCell, cell, o.GetColRange(cols));
}
// The answer is in `merged`; the return value tells only whether the call worked, so it must not
// be read as yes or no.
RECERR L_PCIsMerged(_LS_OBJID cell, uint32_t* merged) { return V_OBJ(CLPCell, cell, o.IsMerged(merged)); }
RECERR L_PCSetBackgroundColor(_LS_OBJID cell, uint32_t color) {
    return V_OBJ(CLPCell, cell, o.SetBackgroundColor(color));
}
RECERR L_PCGetBackgroundColor(_LS_OBJID cell, uint32_t* color) {
    return V_OBJ(CLPCell, cell, o.GetBackgroundColor(color));
}
RECERR L_PCSetTextDirection(_LS_OBJID cell, _LE_TEXTDIRECTION direction) {
    return V_OBJ(CLPCell, cell, o.SetTextDirection(direction));
}
RECERR L_PCGetTextDirection(_LS_OBJID cell, _LE_TEXTDIRECTION* direction) {
    return V_OBJ(CLPCell, cell, o.GetTextDirection(direction));
}
// Replaces the cell's own range, which is distinct from its row and column ranges although all
// three use _LS_COUNTRANGE.
RECERR L_PCSetRange(_LS_OBJID cell, _LS_COUNTRANGE range) { return V_OBJ(CLPCell, cell, o.SetRange(range)); }
RECERR L_PCGetRange(_LS_OBJID cell, _LS_COUNTRANGE* range) { return V_OBJ(CLPCell, cell, o.GetRange(range)); }

// ---- word infos -----------------------------------------------------------------------------------
V_OPEN_CLOSE(CLPWordInfo, PWI, PWordInfo)
RECERR L_PWIDeletePWordInfo(_LS_OBJID wordInfo) { return V_OBJ(CLPWordInfo, wordInfo, o.DeletePWordInfo()); }
RECERR L_PWISetShape(_LS_OBJID wordInfo, _LS_SHAPE shape) {
    return V_OBJ(CLPWordInfo, wordInfo, o.SetShape(shape));
}
RECERR L_PWIGetShape(_LS_OBJID wordInfo, _LS_SHAPE* shape) {
    return V_OBJ(CLPWordInfo, wordInfo, o.GetShape(shape));
}
RECERR L_PWIAddAlternativeWord(_LS_OBJID wordInfo, const VWCHAR* word) {
    return V_OBJ(CLPWordInfo, wordInfo, o.AddAlternativeWord(word));
}
// As with a table's cells, the walk's position belongs to the word info, so nested loops over one
// word's alternatives would disturb each other.
RECERR L_PWIInitAlternativeWordIterator(_LS_OBJID wordInfo) {
    return V_OBJ(CLPWordInfo, wordInfo, o.InitAlternativeWordIterator());
}
// The word is lent as a const pointer. Copy the text if it has to outlive later calls on this word
// info.
RECERR L_PWINextAlternativeWord(_LS_OBJID wordInfo, const VWCHAR** word) {
    return V_OBJ(CLPWordInfo, wordInfo, o.NextAlternativeWord(word));
}
RECERR L_PWIGetNumberOfAlternativeWord(_LS_OBJID wordInfo, uint32_t* count) {
    return V_OBJ(CLPWordInfo, wordInfo, o.GetNumberOfAlternativeWord(count));
}
// The alternative is named by its text and not by an index, so the caller needs the word itself,
// for example from L_PWINextAlternativeWord.
RECERR L_PWIDeleteAlternativeWord(_LS_OBJID wordInfo, const VWCHAR* word) {
    return V_OBJ(CLPWordInfo, wordInfo, o.DeleteAlternativeWord(word));
}
RECERR L_PWIDeleteAllAlternativeWord(_LS_OBJID wordInfo) {
    return V_OBJ(CLPWordInfo, wordInfo, o.DeleteAllAlternativeWord());
}
RECERR L_PWISetRange(_LS_OBJID wordInfo, _LS_COUNTRANGE range) {
    return V_OBJ(CLPWordInfo, wordInfo, o.SetRange(range));
}
RECERR L_PWIGetRange(_LS_OBJID wordInfo, _LS_COUNTRANGE* range) {
    return V_OBJ(CLPWordInfo, wordInfo, o.GetRange(range));
}
// The flags are handed over as one word; read them first if some are to be kept.
RECERR L_PWISetFlags(_LS_OBJID wordInfo, uint32_t flags) {
    return V_OBJ(CLPWordInfo, wordInfo, o.SetFlags(flags));
}
RECERR L_PWIGetFlags(_LS_OBJID wordInfo, uint32_t* flags) {
    return V_OBJ(CLPWordInfo, wordInfo, o.GetFlags(flags));
}

// ---- the physical page's word infos ---------------------------------------------------------------
_LS_OBJID L_PPGAddPWordInfo(_LS_OBJID physicalPage) {
    // The request goes to the page and not to a word info, because the new object has no id until
    // this call returns it.
    return V_ID(CLPPhysicalPage, physicalPage, o.AddPWordInfo());
}
// The filter is the one range in these functions that is passed in by pointer; what it lets
// through is decided by the page's method. Call this before L_PPGNextPWordInfoId, which takes no
// filter of its own.
RECERR L_PPGInitPWordInfoIterator(_LS_OBJID physicalPage, const _LS_COUNTRANGE* filter) {
    return V_OBJ(CLPPhysicalPage, physicalPage, o.InitPWordInfoIterator(filter));
}
// Writes the range along with the id, so a caller that needs only the ranges does not have to call
// L_PWIGetRange for each word.
RECERR L_PPGNextPWordInfoId(_LS_OBJID physicalPage, _LS_OBJID* wordInfo, _LS_COUNTRANGE* range) {
    return V_OBJ(CLPPhysicalPage, physicalPage, o.NextPWordInfoId(wordInfo, range));
}
// Takes no filter, so the count is not tied by any argument to the range given to
// L_PPGInitPWordInfoIterator; do not use it to bound a filtered walk.
RECERR L_PPGGetNumberOfPWordInfo(_LS_OBJID physicalPage, uint32_t* count) {
    return V_OBJ(CLPPhysicalPage, physicalPage, o.GetNumberOfPWordInfo(count));
}

} // extern "C"
