// The areas of a logical page (the L_LA family): regions of the rebuilt layout that hold the page's
// paragraphs, pictures and tables in reading order.
//
// An area is made by its parent: the logical page (L_LPGAddLArea, L_LPGInsertLArea), a column or a
// framed box. Every function takes the area's identifier first and returns L_OK or the code of the
// failure (L_ERROR_MUSTINIT while the library is not initialised); the functions that make a child
// return its identifier, 0 on any failure. A null pointer where a result must be written is
// L_ERROR_PARAMETER. The functions that change the area refuse a read-only file with
// L_ERROR_READONLY and change nothing.
//
// Children. L_LAAddLPara appends a new paragraph, L_LAInsertLPara puts it right after `after`
// (first for a null `after`; a sibling that is not listed, or whose object is gone, is refused and
// nothing is made). A new child stays open once: close it when done. L_LAInsertThisLPara (and its
// twins, which are the same call) puts the object that a save function (L_LASave, ...) parked back
// after `after`, whatever its kind; a refused one stays parked. An object never becomes its own
// ancestor (L_ERROR_PARAMETER). Deleting the area deletes its children. The walk gives each child
// with its object type, and the null identifier with type 0 at the end; a null handle walks with
// the area's own cursor; walking an area that you have not opened (L_LAOpenLArea) records the
// warning L_WARNING_NOTOPENED and goes on.
//
// Fields. Values are stored as given, except: L_LASetDistanceFromText refuses a negative side,
// L_LASetBorder keeps every side given with style L_LS_NOSET, and L_LAGetAnchor gives the null
// identifier once the anchored object is gone. Shapes handed back point into the calling thread's
// result buffer, valid until that thread's next call that hands back data.
#pragma once

#include "VantuEnums.h"
#include "VantuRecords.h"
#include "VantuTypes.h"

extern "C" {

// ---- the area ---------------------------------------------------------------------------------------
// Opens the area once more / closes it again (closing an area you did not open does nothing).
VANTU_API RECERR L_LAOpenLArea(_LS_OBJID area);
VANTU_API RECERR L_LACloseLArea(_LS_OBJID area);
// Deletes the area with its children and takes it out of its parent.
VANTU_API RECERR L_LADeleteLArea(_LS_OBJID area);
// Takes the area out of its parent and parks it for an insert-this call.
VANTU_API RECERR L_LASave(_LS_OBJID area);

// ---- children ---------------------------------------------------------------------------------------
// A new paragraph at the end / after `after`; the parked object put back after `after` (the three
// insert-this functions are one call); the walk with each child's type; the exchange of two
// children; the count of those that still exist.
VANTU_API _LS_OBJID L_LAAddLPara(_LS_OBJID area);
VANTU_API _LS_OBJID L_LAInsertLPara(_LS_OBJID area, _LS_OBJID after);
VANTU_API RECERR L_LAInsertThisLPara(_LS_OBJID area, _LS_OBJID after);
VANTU_API RECERR L_LAInsertThisLPic(_LS_OBJID area, _LS_OBJID after);
VANTU_API RECERR L_LAInsertThisLTable(_LS_OBJID area, _LS_OBJID after);
VANTU_API RECERR L_LACreateLParlikeIterator(_LS_OBJID area, L_ITERATOR* it);
VANTU_API RECERR L_LADeleteLParlikeIterator(_LS_OBJID area, L_ITERATOR it);
VANTU_API RECERR L_LAInitLParlikeIterator(_LS_OBJID area, L_ITERATOR it, int32_t fromEnd);
VANTU_API RECERR L_LANextLParlikeId(_LS_OBJID area, _LS_OBJID* child, L_OBJTYPE* type, L_ITERATOR it);
VANTU_API RECERR L_LAPrevLParlikeId(_LS_OBJID area, _LS_OBJID* child, L_OBJTYPE* type, L_ITERATOR it);
VANTU_API RECERR L_LAChangeLParlikeOrder(_LS_OBJID area, _LS_OBJID first, _LS_OBJID second);
VANTU_API RECERR L_LAGetNumberOfLParlike(_LS_OBJID area, uint32_t* count);

// ---- fields -----------------------------------------------------------------------------------------
// The area's type, shapes, anchor and background colour, stored as given (see above for the anchor).
VANTU_API RECERR L_LASetType(_LS_OBJID area, uint32_t type); // _LE_AREATYPE
VANTU_API RECERR L_LAGetType(_LS_OBJID area, uint32_t* type);
VANTU_API RECERR L_LASetShape(_LS_OBJID area, _LS_SHAPE shape);
VANTU_API RECERR L_LAGetShape(_LS_OBJID area, _LS_SHAPE* shape);
VANTU_API RECERR L_LASetOriginalShape(_LS_OBJID area, _LS_SHAPE shape);
VANTU_API RECERR L_LAGetOriginalShape(_LS_OBJID area, _LS_SHAPE* shape);
VANTU_API RECERR L_LASetAnchor(_LS_OBJID area, _LS_ANCHOR anchor);
VANTU_API RECERR L_LAGetAnchor(_LS_OBJID area, _LS_ANCHOR* anchor);
VANTU_API RECERR L_LASetBackgroundColor(_LS_OBJID area, uint32_t color);
VANTU_API RECERR L_LAGetBackgroundColor(_LS_OBJID area, uint32_t* color);
// A negative side is L_ERROR_PARAMETER "negative margins". Files older than 0x1001 keep no distance.
VANTU_API RECERR L_LASetDistanceFromText(_LS_OBJID area, _LS_MARGIN distance);
VANTU_API RECERR L_LAGetDistanceFromText(_LS_OBJID area, _LS_MARGIN* distance);
// Flags and border: files older than 0x1004 keep neither; a border side of style L_LS_NOSET keeps
// the area's side.
VANTU_API RECERR L_LASetFlags(_LS_OBJID area, uint32_t flags);
VANTU_API RECERR L_LAGetFlags(_LS_OBJID area, uint32_t* flags);
VANTU_API RECERR L_LASetBorder(_LS_OBJID area, _LS_BORDER border);
VANTU_API RECERR L_LAGetBorder(_LS_OBJID area, _LS_BORDER* border);
// Stored as given; files older than 0x1010 keep no shadow, pattern, round corner or direction.
VANTU_API RECERR L_LASetShadow(_LS_OBJID area, _LS_SHADOW shadow);
VANTU_API RECERR L_LAGetShadow(_LS_OBJID area, _LS_SHADOW* shadow);
VANTU_API RECERR L_LASetPattern(_LS_OBJID area, _LS_PATTERN pattern);
VANTU_API RECERR L_LAGetPattern(_LS_OBJID area, _LS_PATTERN* pattern);
VANTU_API RECERR L_LASetRoundCorner(_LS_OBJID area, _LS_ROUNDCORNER corner);
VANTU_API RECERR L_LAGetRoundCorner(_LS_OBJID area, _LS_ROUNDCORNER* corner);
VANTU_API RECERR L_LASetTextDirection(_LS_OBJID area, uint32_t direction); // _LE_TEXTDIRECTION
VANTU_API RECERR L_LAGetTextDirection(_LS_OBJID area, uint32_t* direction);
// Stored as given; files older than 0x1020 keep none.
VANTU_API RECERR L_LASetLineNumbering(_LS_OBJID area, _LS_LINENUMBERINGATTR numbering);
VANTU_API RECERR L_LAGetLineNumbering(_LS_OBJID area, _LS_LINENUMBERINGATTR* numbering);

} // extern "C"
