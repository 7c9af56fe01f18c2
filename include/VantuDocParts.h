// The logical document's headers and footers (the L_DHF family), group attributes (L_DG) and
// collections (L_DCOLL).
//
// The logical document creates every one of them, in the storage file, and lists it; a new one
// comes back open once: close it with its family's close function when done. Delete takes the
// object out of the document's list and out of the file; Save takes it out of the list only and
// parks its identifier (L_GetFromScratch). Deleting or saving an object that is no longer listed
// fails with L_ERROR_OBJID "Id not Search".
//
// Every function takes the object's identifier first and returns L_OK or the code of the failure:
// L_ERROR_MUSTINIT while the library is not initialised, L_ERROR_OBJID for an identifier that
// names no object, L_ERROR_OBJTYPE for an object of another family. A null pointer where a result
// must be written or an array must be read is L_ERROR_PARAMETER, except the pointer given to a
// create-iterator function, for which nothing happens. Functions that change an object refuse a
// read-only file with L_ERROR_READONLY and change nothing.
//
// Lists of references. A header or footer lists logical pages, a collection its members: any
// identifiers, duplicates allowed, nothing deleted with the holder. A header or footer refuses the
// null identifier (L_ERROR_PARAMETER "NULL_ID not allowed"); a collection takes it, and it drops
// out at the next walk or count. Entries come back with the slot the storage has now; entries
// whose object was deleted are dropped on the way and not counted. Entries are found by page and
// local identifier. Insert puts an entry after another (first for a null one); Insert and
// ChangeOrder fail with L_ERROR_OBJID "Id not Search" for an entry that is not listed, and with
// L_ERROR_PARAMETER "Object was deleted" for one whose object is gone (which is then dropped).
// Next and Prev give the entry under the iterator (a null handle: the list's own, shared one) and
// move it; 0 at the end. A handle the list did not create is L_ERROR_PARAMETER. Walking a list of
// an object you have not opened records the warning L_WARNING_NOTOPENED and goes on.
//
// Arrays handed back are copies in the calling thread's result buffer: valid until that thread's
// next call that hands back data.
#pragma once

#include "VantuEnums.h"
#include "VantuRecords.h"
#include "VantuTypes.h"

extern "C" {

// ---- headers and footers -----------------------------------------------------------------------------
// Open adds one lock; close gives back one lock taken by open (a close without a matching open does
// nothing). Delete takes the header or footer out of the document and the file, leaving the pages it
// lists; Save takes it out of the document's list and parks it.
VANTU_API RECERR L_DHFOpenHdrFooter(_LS_OBJID hdrFooter);
VANTU_API RECERR L_DHFCloseHdrFooter(_LS_OBJID hdrFooter);
VANTU_API RECERR L_DHFDeleteHdrFooter(_LS_OBJID hdrFooter);
VANTU_API RECERR L_DHFSave(_LS_OBJID hdrFooter);
// 0 for a header, 1 for a footer (_LE_HDRFOOTERTYPE); it never changes.
VANTU_API RECERR L_DHFGetType(_LS_OBJID hdrFooter, uint32_t* type);

// The logical pages the header or footer is for: append one, or insert it after `after` (a null
// page is L_ERROR_PARAMETER "NULL_ID not allowed"); remove the first entry of it (L_ERROR_OBJID "Id
// not Search" when it is not listed); walk, exchange two entries, count the live ones.
VANTU_API RECERR L_DHFAddLLogicalPage(_LS_OBJID hdrFooter, _LS_OBJID page);
VANTU_API RECERR L_DHFInsertLLogicalPage(_LS_OBJID hdrFooter, _LS_OBJID after, _LS_OBJID page);
VANTU_API RECERR L_DHFDeleteLLogicalPageId(_LS_OBJID hdrFooter, _LS_OBJID page);
VANTU_API RECERR L_DHFCreateLLogicalPageIterator(_LS_OBJID hdrFooter, L_ITERATOR* iterator);
VANTU_API RECERR L_DHFDeleteLLogicalPageIterator(_LS_OBJID hdrFooter, L_ITERATOR iterator);
VANTU_API RECERR L_DHFInitLLogicalPageIterator(_LS_OBJID hdrFooter, L_ITERATOR iterator, int32_t fromEnd);
VANTU_API RECERR L_DHFNextLLogicalPageId(_LS_OBJID hdrFooter, _LS_OBJID* page, L_ITERATOR iterator);
VANTU_API RECERR L_DHFPrevLLogicalPageId(_LS_OBJID hdrFooter, _LS_OBJID* page, L_ITERATOR iterator);
VANTU_API RECERR L_DHFChangeLLogicalPageOrder(_LS_OBJID hdrFooter, _LS_OBJID first, _LS_OBJID second);
VANTU_API RECERR L_DHFGetNumberOfLLogicalPage(_LS_OBJID hdrFooter, uint32_t* count);

// The article is stored as given; it comes back with the storage's slot, or 0 once it is deleted.
VANTU_API RECERR L_DHFSetLArticleId(_LS_OBJID hdrFooter, _LS_OBJID article);
VANTU_API RECERR L_DHFGetLArticleId(_LS_OBJID hdrFooter, _LS_OBJID* article);
// A bit set (_LE_WHEREVISIBLETYPE: 1 first page, 2 odd pages, 4 even pages), stored as given.
VANTU_API RECERR L_DHFSetWhereVisible(_LS_OBJID hdrFooter, uint32_t whereVisible);
VANTU_API RECERR L_DHFGetWhereVisible(_LS_OBJID hdrFooter, uint32_t* whereVisible);
// The rectangles are copied; a count below 1 holds none, and the getter then gives a null array.
VANTU_API RECERR L_DHFSetShape(_LS_OBJID hdrFooter, _LS_SHAPE shape);
VANTU_API RECERR L_DHFGetShape(_LS_OBJID hdrFooter, _LS_SHAPE* shape);

// ---- group attributes --------------------------------------------------------------------------------
// Type (_LE_GROUPTYPE) and level are stored as given.
// Open adds one lock; close gives back one lock taken by open (a close without a matching open does
// nothing). Delete takes the attribute out of the document and the file; Save takes it out of the
// document's list and parks it.
VANTU_API RECERR L_DGOpenDGroupAttr(_LS_OBJID groupAttr);
VANTU_API RECERR L_DGCloseDGroupAttr(_LS_OBJID groupAttr);
VANTU_API RECERR L_DGDeleteDGroupAttr(_LS_OBJID groupAttr);
VANTU_API RECERR L_DGSave(_LS_OBJID groupAttr);
VANTU_API RECERR L_DGSetType(_LS_OBJID groupAttr, uint32_t type);
VANTU_API RECERR L_DGGetType(_LS_OBJID groupAttr, uint32_t* type);
VANTU_API RECERR L_DGSetLevel(_LS_OBJID groupAttr, int32_t level);
VANTU_API RECERR L_DGGetLevel(_LS_OBJID groupAttr, int32_t* level);

// ---- collections -------------------------------------------------------------------------------------
// Open adds one lock; close gives back one lock taken by open (a close without a matching open does
// nothing). Delete takes the collection out of the document and the file, leaving its members; Save
// takes it out of the document's list and parks it (L_DDInsertThisDCollection puts it back).
VANTU_API RECERR L_DCOLLOpenDCollection(_LS_OBJID collection);
VANTU_API RECERR L_DCOLLCloseDCollection(_LS_OBJID collection);
VANTU_API RECERR L_DCOLLDeleteDCollection(_LS_OBJID collection);
VANTU_API RECERR L_DCOLLSave(_LS_OBJID collection);
// The type (_LE_COLLECTIONTYPE) is stored as given.
VANTU_API RECERR L_DCOLLSetType(_LS_OBJID collection, uint32_t type);
VANTU_API RECERR L_DCOLLGetType(_LS_OBJID collection, uint32_t* type);

// The collection's members, any identifiers (null ones too): append, insert after `after`, walk
// with an iterator, exchange two entries, count the live ones.
VANTU_API RECERR L_DCOLLAddLCollectionlike(_LS_OBJID collection, _LS_OBJID member);
VANTU_API RECERR L_DCOLLInsertLCollectionlike(_LS_OBJID collection, _LS_OBJID after, _LS_OBJID member);
VANTU_API RECERR L_DCOLLCreateLCollectionlikeIterator(_LS_OBJID collection, L_ITERATOR* iterator);
VANTU_API RECERR L_DCOLLDeleteLCollectionlikeIterator(_LS_OBJID collection, L_ITERATOR iterator);
VANTU_API RECERR L_DCOLLInitLCollectionlikeIterator(_LS_OBJID collection, L_ITERATOR iterator,
                                                    int32_t fromEnd);
VANTU_API RECERR L_DCOLLNextLCollectionlikeId(_LS_OBJID collection, _LS_OBJID* member, L_ITERATOR iterator);
VANTU_API RECERR L_DCOLLPrevLCollectionlikeId(_LS_OBJID collection, _LS_OBJID* member, L_ITERATOR iterator);
VANTU_API RECERR L_DCOLLChangeLCollectionlikeOrder(_LS_OBJID collection, _LS_OBJID first, _LS_OBJID second);
VANTU_API RECERR L_DCOLLGetNumberOfLCollectionlike(_LS_OBJID collection, uint32_t* count);

} // extern "C"
