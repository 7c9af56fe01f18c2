// Functions on a page header (the PG family): the root object of every page file.
//
// Every function takes the identifier of a page header first (the identifier that L_NewVantuPage and
// L_OpenVantuPage return, or that a storage names for one of its pages) and returns L_OK or the code
// of the failure; L_ERROR_MUSTINIT while the library is not initialised. The three functions that
// create an object return its identifier instead, and 0 on every failure; L_GetLastError gives the
// reason. Results reach the caller through the out-arguments; a null out-argument, or a null input
// array with entries to copy, is L_ERROR_PARAMETER.
//
// An identifier that names no page header is L_ERROR_OBJID (none, or no object) or L_ERROR_OBJTYPE
// (another kind of object). The functions that change the page refuse a read-only page file with
// L_ERROR_READONLY.
//
// State and statistics: a page opened by itself keeps them itself. A page of a storage whose
// document keeps a list of its pages reads and writes them in the document's entry for the page;
// a page of a storage that has no logical document yet fails them with L_ERROR_OBJID.
#pragma once

#include "VantuEnums.h"
#include "VantuError.h"
#include "VantuRecords.h"
#include "VantuTypes.h"

extern "C" {

// Open adds one lock to the header; close gives back one lock taken by open (a close without a
// matching open does nothing). Neither opens or closes the page's file.
VANTU_API RECERR L_PGOpenPage(_LS_OBJID page);
VANTU_API RECERR L_PGClosePage(_LS_OBJID page);

// The objects of the logical page drop their links to objects outside the page.
VANTU_API RECERR L_PGDeleteAllExternalObjId(_LS_OBJID page);
// Saves the page's pending changes, then copies the whole page file to `path`; L_OK once the copy
// and its name are durable.
VANTU_API RECERR L_PGCopyStream(_LS_OBJID page, const VWCHAR* path);

// Replaces the page's physical page by a new one holding a copy of `count` letters (the old one is
// deleted with everything it owns, once the new one is made) and returns the new page's identifier.
// The new page is left open once. A negative count fails with L_FERROR_INTERNAL.
VANTU_API _LS_OBJID L_PGAddPhysicalPage(_LS_OBJID page, int32_t count, const _LS_LETTER* letters);
VANTU_API _LS_OBJID L_PGAddEmptyPhysicalPage(_LS_OBJID page);
// 0 when the page has none.
VANTU_API RECERR L_PGGetPhysicalPage(_LS_OBJID page, _LS_OBJID* physicalPage);
// Creates the page's logical page, left open once, and returns its identifier; 0, with nothing
// changed and nothing recorded, when the page has one already.
VANTU_API _LS_OBJID L_PGAddLogicalPage(_LS_OBJID page);
VANTU_API RECERR L_PGGetLogicalPage(_LS_OBJID page, _LS_OBJID* logicalPage);
// The file-format version of the page's file.
VANTU_API RECERR L_PGGetVersion(_LS_OBJID page, uint32_t* version);

// Counters indexed by _LE_STATISTICS (0 to 7); another index stores nothing and reads 0.
VANTU_API RECERR L_PGSetStatistics(_LS_OBJID page, uint32_t index, int32_t value);
VANTU_API RECERR L_PGGetStatistics(_LS_OBJID page, uint32_t index, int32_t* value);
// A set of _LE_PAGESTATE bits.
VANTU_API RECERR L_PGSetPageState(_LS_OBJID page, uint32_t state);
VANTU_API RECERR L_PGGetPageState(_LS_OBJID page, uint32_t* state);
// Blank: L_PS_PAGE_PROCESSED set and L_PS_HAS_ZONE clear. Completed: L_PS_PAGE_PROCESSED set.
VANTU_API RECERR L_PGIsBlankPage(_LS_OBJID page, bool* blank);
VANTU_API RECERR L_PGIsCompletedPage(_LS_OBJID page, bool* completed);

// The page's recognition languages in the caller's order. The array handed back lies in the calling
// thread's result buffer and stays valid until that thread's next call that returns data; a page
// without languages gives count 0 and a null array.
VANTU_API RECERR L_PGSetLanguages(_LS_OBJID page, const LANGUAGES* ids, int32_t count);
VANTU_API RECERR L_PGGetLanguages(_LS_OBJID page, const LANGUAGES** ids, int32_t* count);
// 16 opaque bytes, stored and handed back unchanged.
VANTU_API RECERR L_PGSetPlenkGuid(_LS_OBJID page, const void* guid16);
VANTU_API RECERR L_PGGetPlenkGuid(_LS_OBJID page, void* guid16);
// 0xFF000002: no explicit background colour (the default of a new page).
VANTU_API RECERR L_PGSetBackgroundColor(_LS_OBJID page, uint32_t color);
VANTU_API RECERR L_PGGetBackgroundColor(_LS_OBJID page, uint32_t* color);
// Kept while the page is open only: it is not saved with the page (a page opened again has LG_EURO).
VANTU_API RECERR L_PGSetLangGroup(_LS_OBJID page, _LE_LANGGROUP group);
VANTU_API RECERR L_PGGetLangGroup(_LS_OBJID page, _LE_LANGGROUP* group);
// Saved in page files of version 0x1010 and later; older files give L_TD_DEFAULT when opened again.
VANTU_API RECERR L_PGSetTextDirection(_LS_OBJID page, _LE_TEXTDIRECTION direction);
VANTU_API RECERR L_PGGetTextDirection(_LS_OBJID page, _LE_TEXTDIRECTION* direction);

} // extern "C"
