// The reading order of a logical page: articles (L_LART), groups (L_LG), collections (L_LCOLL) and
// the logical page's lists of articles and collections (L_LPG).
//
// Every function takes the identifier of the object it works on first and returns L_OK or the code
// of the failure; L_ERROR_MUSTINIT while the library is not initialised. The functions that create
// an object (the add and insert functions of articles and groups) return its identifier instead,
// left open once (close it when done), and 0 on every failure; L_GetLastError gives the reason. An
// identifier that names no object is L_ERROR_OBJID, one of another kind of object L_ERROR_OBJTYPE.
// A null out-argument is L_ERROR_PARAMETER. The functions that change an object refuse a read-only
// file with L_ERROR_READONLY and change nothing. Open adds one lock to the object; close gives back
// one lock taken by open (a close without a matching open does nothing).
//
// What holds what. The logical page lists its top-level articles and its collections and owns them.
// An article lists, in reading order, its groups and its sub-articles and owns them: deleting an
// article deletes them. A group lists, in reading order, its own sub-groups (owned) and references
// to paragraphs, tables and pictures of the same page, which it never deletes and whose parent it
// never changes. A collection lists groups that articles and groups own; deleting a collection
// deletes the groups it lists, never anything else.
//
// Walking a list: create an iterator (or pass a null handle to use the list's own one, shared by
// every caller that passes null), init it on the first or (fromEnd non-zero) the last entry, then
// call next or prev until they give the null identifier (and object type 0); delete the iterator
// when done. Entries of objects deleted meanwhile are skipped and not counted. Walking an object
// that you have not opened works, and leaves the warning L_WARNING_NOTOPENED as the last error. A
// handle that the list did not hand out, or one deleted already, is L_ERROR_PARAMETER. A sibling
// given to an insert function that is not in the list is L_ERROR_OBJID, one whose object is gone
// L_ERROR_PARAMETER (its entry is dropped); either way nothing is made.
//
// Cut and paste. The save functions take an object out of its parent's list and park its
// identifier in its file; an insert-this function puts the parked object into a list of the same
// page file, whatever its kind, and makes the receiver its parent. Nothing parked, or an object of
// another file or page, is L_ERROR_OBJID "Bad Page id."; an object that would become its own
// ancestor (an article put into one of its own sub-articles) is L_ERROR_PARAMETER; a sibling that
// the list does not hold fails as for an insert. A refused paste leaves the object parked, so it
// can be tried again elsewhere.
//
// Chains. Articles and groups keep a previous and a next article / group, and a group the
// document group attribute given to it: whole identifiers, page part included (they may name
// objects of other pages of the storage), stored exactly as given and never followed. Reading one
// back gives it in the session slot of the holder's file. Setting A's next to B leaves B's
// previous alone. L_PGDeleteAllExternalObjId clears them all, on every article and group of the
// page.
#pragma once

#include "VantuEnums.h"
#include "VantuError.h"
#include "VantuRecords.h"
#include "VantuTypes.h"

extern "C" {

// ---- articles ------------------------------------------------------------------------------------
// Open adds one lock; close gives back one taken by open (a close without one does nothing).
VANTU_API RECERR L_LARTOpenLArticle(_LS_OBJID article);
VANTU_API RECERR L_LARTCloseLArticle(_LS_OBJID article);
// Deletes the article with its groups (and their sub-groups) and its sub-articles; the paragraphs,
// tables and pictures that the groups refer to stay.
VANTU_API RECERR L_LARTDeleteLArticle(_LS_OBJID article);
VANTU_API RECERR L_LARTSave(_LS_OBJID article);
// A new sub-article / group at the end, or right after `after` (first for the null identifier).
VANTU_API _LS_OBJID L_LARTAddLArticle(_LS_OBJID article);
VANTU_API _LS_OBJID L_LARTInsertlArticle(_LS_OBJID article, _LS_OBJID after);
VANTU_API RECERR L_LARTInsertThisLArticle(_LS_OBJID article, _LS_OBJID after);
VANTU_API _LS_OBJID L_LARTAddLGroup(_LS_OBJID article);
VANTU_API _LS_OBJID L_LARTInsertLGroup(_LS_OBJID article, _LS_OBJID after);
VANTU_API RECERR L_LARTInsertThisLGroup(_LS_OBJID article, _LS_OBJID after);
VANTU_API RECERR L_LARTCreateLGrouplikeIterator(_LS_OBJID article, L_ITERATOR* iterator);
VANTU_API RECERR L_LARTDeleteLGrouplikeIterator(_LS_OBJID article, L_ITERATOR iterator);
VANTU_API RECERR L_LARTInitLGrouplikeIterator(_LS_OBJID article, L_ITERATOR iterator, int32_t fromEnd);
VANTU_API RECERR L_LARTNextLGrouplikeId(_LS_OBJID article, _LS_OBJID* id, L_OBJTYPE* type,
                                        L_ITERATOR iterator);
VANTU_API RECERR L_LARTPrevLGrouplikeId(_LS_OBJID article, _LS_OBJID* id, L_OBJTYPE* type,
                                        L_ITERATOR iterator);
VANTU_API RECERR L_LARTChangeLGrouplikeOrder(_LS_OBJID article, _LS_OBJID first, _LS_OBJID second);
VANTU_API RECERR L_LARTGetNumberOfLGrouplike(_LS_OBJID article, uint32_t* count);
VANTU_API RECERR L_LARTSetNextLArticle(_LS_OBJID article, _LS_OBJID next);
VANTU_API RECERR L_LARTGetNextLArticle(_LS_OBJID article, _LS_OBJID* next);
VANTU_API RECERR L_LARTSetPrevLArticle(_LS_OBJID article, _LS_OBJID prev);
VANTU_API RECERR L_LARTGetPrevLArticle(_LS_OBJID article, _LS_OBJID* prev);

// ---- groups ----------------------------------------------------------------------------------------
// Open adds one lock; close gives back one taken by open (a close without one does nothing).
VANTU_API RECERR L_LGOpenLGroup(_LS_OBJID group);
VANTU_API RECERR L_LGCloseLGroup(_LS_OBJID group);
// Deletes the group with its sub-groups; the paragraphs, tables and pictures it refers to stay.
VANTU_API RECERR L_LGDeleteLGroup(_LS_OBJID group);
VANTU_API RECERR L_LGSave(_LS_OBJID group);
// The kind of the group (_LE_GROUPTYPE) and its level: any value is stored as given.
VANTU_API RECERR L_LGSetType(_LS_OBJID group, uint32_t type);
VANTU_API RECERR L_LGGetType(_LS_OBJID group, uint32_t* type);
VANTU_API RECERR L_LGSetLevel(_LS_OBJID group, int32_t level);
VANTU_API RECERR L_LGGetLevel(_LS_OBJID group, int32_t* level);
// References to a paragraph, table or picture of the group's own page, at the end or right after
// `after`; each of the three adders takes any of the three kinds. Anything else (another kind of
// object, an object of another page, one that does not exist) is L_ERROR_OBJTYPE. The same object
// may be listed more than once; a delete takes out its first entry and leaves the object alone.
VANTU_API RECERR L_LGAddLParaId(_LS_OBJID group, _LS_OBJID para);
VANTU_API RECERR L_LGInsertLParaId(_LS_OBJID group, _LS_OBJID after, _LS_OBJID para);
VANTU_API RECERR L_LGDeleteLParaId(_LS_OBJID group, _LS_OBJID para);
VANTU_API RECERR L_LGAddLTableId(_LS_OBJID group, _LS_OBJID table);
VANTU_API RECERR L_LGInsertLTableId(_LS_OBJID group, _LS_OBJID after, _LS_OBJID table);
VANTU_API RECERR L_LGDeleteLTableId(_LS_OBJID group, _LS_OBJID table);
VANTU_API RECERR L_LGAddLPictureId(_LS_OBJID group, _LS_OBJID picture);
VANTU_API RECERR L_LGInsertLPictureId(_LS_OBJID group, _LS_OBJID after, _LS_OBJID picture);
VANTU_API RECERR L_LGDeleteLPictureId(_LS_OBJID group, _LS_OBJID picture);
// A new sub-group at the end, or right after `after` (first for the null identifier).
VANTU_API _LS_OBJID L_LGAddLGroup(_LS_OBJID group);
VANTU_API _LS_OBJID L_LGInsertLGroup(_LS_OBJID group, _LS_OBJID after);
VANTU_API RECERR L_LGInsertThisLGroup(_LS_OBJID group, _LS_OBJID after);
// The list mixes sub-groups and references; the walk gives each entry's object type.
VANTU_API RECERR L_LGCreateLGrouplikeIterator(_LS_OBJID group, L_ITERATOR* iterator);
VANTU_API RECERR L_LGDeleteLGrouplikeIterator(_LS_OBJID group, L_ITERATOR iterator);
VANTU_API RECERR L_LGInitLGrouplikeIterator(_LS_OBJID group, L_ITERATOR iterator, int32_t fromEnd);
VANTU_API RECERR L_LGNextLGrouplikeId(_LS_OBJID group, _LS_OBJID* id, L_OBJTYPE* type, L_ITERATOR iterator);
VANTU_API RECERR L_LGPrevLGrouplikeId(_LS_OBJID group, _LS_OBJID* id, L_OBJTYPE* type, L_ITERATOR iterator);
VANTU_API RECERR L_LGChangeLGrouplikeOrder(_LS_OBJID group, _LS_OBJID first, _LS_OBJID second);
VANTU_API RECERR L_LGGetNumberOfLGrouplike(_LS_OBJID group, uint32_t* count);
VANTU_API RECERR L_LGSetDocGroupAttrId(_LS_OBJID group, _LS_OBJID attr);
VANTU_API RECERR L_LGGetDocGroupAttrId(_LS_OBJID group, _LS_OBJID* attr);
VANTU_API RECERR L_LGSetNextLGroup(_LS_OBJID group, _LS_OBJID next);
VANTU_API RECERR L_LGGetNextLGroup(_LS_OBJID group, _LS_OBJID* next);
VANTU_API RECERR L_LGSetPrevLGroup(_LS_OBJID group, _LS_OBJID prev);
VANTU_API RECERR L_LGGetPrevLGroup(_LS_OBJID group, _LS_OBJID* prev);

// ---- collections -----------------------------------------------------------------------------------
// Open adds one lock; close gives back one taken by open (a close without one does nothing).
VANTU_API RECERR L_LCOLLOpenLCollection(_LS_OBJID collection);
VANTU_API RECERR L_LCOLLCloseLCollection(_LS_OBJID collection);
// Deletes the collection and every group it lists.
VANTU_API RECERR L_LCOLLDeleteLCollection(_LS_OBJID collection);
VANTU_API RECERR L_LCOLLSave(_LS_OBJID collection);
// Lists an existing group of the collection's own page (made by an article or a group) at the end
// or right after `after`; the group keeps its parent. Anything but a group of that page is
// L_ERROR_OBJTYPE. The same group may be listed more than once.
VANTU_API RECERR L_LCOLLAddLGroup(_LS_OBJID collection, _LS_OBJID group);
VANTU_API RECERR L_LCOLLInsertLGroup(_LS_OBJID collection, _LS_OBJID after, _LS_OBJID group);
VANTU_API RECERR L_LCOLLCreateLGroupIterator(_LS_OBJID collection, L_ITERATOR* iterator);
VANTU_API RECERR L_LCOLLDeleteLGroupIterator(_LS_OBJID collection, L_ITERATOR iterator);
VANTU_API RECERR L_LCOLLInitLGroupIterator(_LS_OBJID collection, L_ITERATOR iterator, int32_t fromEnd);
VANTU_API RECERR L_LCOLLNextLGroupId(_LS_OBJID collection, _LS_OBJID* group, L_ITERATOR iterator);
VANTU_API RECERR L_LCOLLPrevLGroupId(_LS_OBJID collection, _LS_OBJID* group, L_ITERATOR iterator);
VANTU_API RECERR L_LCOLLChangeLGroupOrder(_LS_OBJID collection, _LS_OBJID first, _LS_OBJID second);
VANTU_API RECERR L_LCOLLGetNumberOfLGroup(_LS_OBJID collection, uint32_t* count);
// Any value is stored as given.
VANTU_API RECERR L_LCOLLSetType(_LS_OBJID collection, _LE_COLLECTIONTYPE type);
VANTU_API RECERR L_LCOLLGetType(_LS_OBJID collection, _LE_COLLECTIONTYPE* type);

// ---- the logical page's articles and collections ---------------------------------------------------
// New members at the end / right after `after` (first for the null identifier), left open once;
// insert-this puts the parked object into the list. The walks give identifiers only.
VANTU_API _LS_OBJID L_LPGAddLArticle(_LS_OBJID page);
VANTU_API _LS_OBJID L_LPGInsertLArticle(_LS_OBJID page, _LS_OBJID after);
VANTU_API RECERR L_LPGInsertThisLArticle(_LS_OBJID page, _LS_OBJID after);
VANTU_API RECERR L_LPGCreateArticleIterator(_LS_OBJID page, L_ITERATOR* iterator);
VANTU_API RECERR L_LPGDeleteArticleIterator(_LS_OBJID page, L_ITERATOR iterator);
VANTU_API RECERR L_LPGInitArticleIterator(_LS_OBJID page, L_ITERATOR iterator, int32_t fromEnd);
VANTU_API RECERR L_LPGNextArticleId(_LS_OBJID page, _LS_OBJID* article, L_ITERATOR iterator);
VANTU_API RECERR L_LPGPrevArticleId(_LS_OBJID page, _LS_OBJID* article, L_ITERATOR iterator);
VANTU_API RECERR L_LPGChangeArticleOrder(_LS_OBJID page, _LS_OBJID first, _LS_OBJID second);
VANTU_API RECERR L_LPGGetNumberOfArticle(_LS_OBJID page, int32_t* count);

// The page's collections, as its articles above: new ones left open once, insert-this, walks that
// give identifiers only, exchange of two entries, count.
VANTU_API _LS_OBJID L_LPGAddLCollection(_LS_OBJID page);
VANTU_API _LS_OBJID L_LPGInsertLCollection(_LS_OBJID page, _LS_OBJID after);
VANTU_API RECERR L_LPGInsertThisLCollection(_LS_OBJID page, _LS_OBJID after);
VANTU_API RECERR L_LPGCreateLCollectionIterator(_LS_OBJID page, L_ITERATOR* iterator);
VANTU_API RECERR L_LPGDeleteLCollectionIterator(_LS_OBJID page, L_ITERATOR iterator);
VANTU_API RECERR L_LPGInitLCollectionIterator(_LS_OBJID page, L_ITERATOR iterator, int32_t fromEnd);
VANTU_API RECERR L_LPGNextLCollectionId(_LS_OBJID page, _LS_OBJID* collection, L_ITERATOR iterator);
VANTU_API RECERR L_LPGPrevLCollectionId(_LS_OBJID page, _LS_OBJID* collection, L_ITERATOR iterator);
VANTU_API RECERR L_LPGChangeLCollectionOrder(_LS_OBJID page, _LS_OBJID first, _LS_OBJID second);
VANTU_API RECERR L_LPGGetNumberOfLCollection(_LS_OBJID page, int32_t* count);

} // extern "C"
