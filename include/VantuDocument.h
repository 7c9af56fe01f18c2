// The logical document of a storage (L_DD): its pages, its lists of document-wide styles,
// attributes, fonts, headers and footers, group attributes and collections, its articles, its
// languages, and the object-style interface over its document info (VantuIDocument.h).
//
// Every function takes the logical document's identifier (L_SGetLogicalDocument) first and returns
// L_OK or the code of the failure; L_ERROR_MUSTINIT while the library is not initialised. The
// functions that make an object (the adds, L_DDInsertDCollection and the four new-page functions)
// return its identifier instead, left open once (close it with its family's close function), and 0
// on every failure; L_GetLastError gives the reason. An identifier that names no object is
// L_ERROR_OBJID, one of another kind of object L_ERROR_OBJTYPE; a null out-argument is
// L_ERROR_PARAMETER. Changes refuse a read-only storage with L_ERROR_READONLY and change nothing.
//
// Walking a list: create an iterator (or pass a null handle for the list's own, shared one), init
// it on the first or (fromEnd not 0) the last entry, call next or prev until they give 0, delete
// it. Walking a document you have not opened (L_DDOpenDLogicalDocument) works and leaves the
// warning L_WARNING_NOTOPENED as the last error.
//
// Pages. A storage of version 0x1003 or later keeps its pages as entries of the document info
// (each with its own page state, counters, number, names and image descriptions; the page header
// functions read and write the page's state there). Then every page function only records its
// failures as the last error: the identifier functions give 0, the others L_OK. An older storage
// keeps a plain list of page-header identifiers and the functions report their failures. A page
// made or opened here is a page file entered in the storage's page table, its header left open once;
// a failure leaves neither a page-table entry nor a file made by the call. The page iterator is one
// per document: L_DDInitPageIterator / L_DDInitPageIteratorAt, then L_DDNextPage until it gives 0.
#pragma once

#include <cstdint>

#include "VantuEnums.h"
#include "VantuError.h"
#include "VantuIDocument.h"
#include "VantuTypes.h"

extern "C" {

// ---- the document, its interface and its languages -------------------------------------------------------
// Open adds one lock to the document; close gives back one lock taken by open or by the function
// that made the document (a close without one does nothing).
VANTU_API RECERR L_DDOpenDLogicalDocument(_LS_OBJID document);
VANTU_API RECERR L_DDCloseDLogicalDocument(_LS_OBJID document);
// Deletes the document and its children (not its pages or articles).
VANTU_API RECERR L_DDDeleteDLogicalDocument(_LS_OBJID document);
// Takes the document out of its storage header and parks its identifier (L_GetFromScratch).
VANTU_API RECERR L_DDSave(_LS_OBJID document);
// The document's interface, locked once: give it back with its Unlock. A storage of a version
// before 0x1003 keeps no document info: *idoc is then null and the result L_FERROR_NOSET; so for
// the two language functions, which otherwise give L_FERROR_INTERNAL for any failure inside.
VANTU_API RECERR L_DDGetIDoc(_LS_OBJID document, Vantu::IVantuDocument** idoc);
// Sorted ascending as signed values, each once; the list comes back in the result buffer.
VANTU_API RECERR L_DDSetLanguages(_LS_OBJID document, const LANGUAGES* list, int count);
VANTU_API RECERR L_DDGetLanguages(_LS_OBJID document, const LANGUAGES** list, int* count);

// ---- articles: references to articles of the pages, in reading order -----------------------------------
// Appends a reference to an article, as given and not checked.
VANTU_API RECERR L_DDAddLArticle(_LS_OBJID document, _LS_OBJID article);
// After `after`, first for a null one.
VANTU_API RECERR L_DDInsertLArticle(_LS_OBJID document, _LS_OBJID after, _LS_OBJID article);
// Moves the first entry of `article` just after `after` (first for a null one); removes the first
// entry of `article` (L_ERROR_OBJID "Id not Search" when it is not listed); empties the list.
VANTU_API RECERR L_DDMoveLArticleAfter(_LS_OBJID document, _LS_OBJID article, _LS_OBJID after);
VANTU_API RECERR L_DDDeleteLArticleId(_LS_OBJID document, _LS_OBJID article);
VANTU_API RECERR L_DDClearLArticleList(_LS_OBJID document);
// Create, free and set an iterator on the first or (fromEnd not 0) last entry.
VANTU_API RECERR L_DDCreateLArticleIterator(_LS_OBJID document, L_ITERATOR* iterator);
VANTU_API RECERR L_DDDeleteLArticleIterator(_LS_OBJID document, L_ITERATOR iterator);
VANTU_API RECERR L_DDInitLArticleIterator(_LS_OBJID document, L_ITERATOR iterator, int fromEnd);
// Entries of articles deleted meanwhile are dropped and skipped; the NoCheck forms give every entry.
VANTU_API RECERR L_DDNextLArticleId(_LS_OBJID document, _LS_OBJID* article, L_ITERATOR iterator);
VANTU_API RECERR L_DDPrevLArticleId(_LS_OBJID document, _LS_OBJID* article, L_ITERATOR iterator);
VANTU_API RECERR L_DDNextNoCheckLArticleId(_LS_OBJID document, _LS_OBJID* article, L_ITERATOR iterator);
VANTU_API RECERR L_DDPrevNoCheckLArticleId(_LS_OBJID document, _LS_OBJID* article, L_ITERATOR iterator);
// The two entries exchange places; the count leaves out entries of deleted articles.
VANTU_API RECERR L_DDChangeLArticleOrder(_LS_OBJID document, _LS_OBJID first, _LS_OBJID second);
VANTU_API RECERR L_DDGetNumberOfLArticle(_LS_OBJID document, uint32_t* count);

// ---- the document's own children ------------------------------------------------------------------------
// Each kind of the document's own children has a list: add makes a new child at its end (open
// once; 0 on failure), the iterator functions walk it (next and prev give 0 at the end), and the
// count gives the number of children. These are the paragraph styles.
VANTU_API _LS_OBJID L_DDAddDParaStyle(_LS_OBJID document);
VANTU_API RECERR L_DDCreateDParaStyleIterator(_LS_OBJID document, L_ITERATOR* iterator);
VANTU_API RECERR L_DDDeleteDParaStyleIterator(_LS_OBJID document, L_ITERATOR iterator);
VANTU_API RECERR L_DDInitDParaStyleIterator(_LS_OBJID document, L_ITERATOR iterator, int fromEnd);
VANTU_API RECERR L_DDNextDParaStyleId(_LS_OBJID document, _LS_OBJID* id, L_ITERATOR iterator);
VANTU_API RECERR L_DDPrevDParaStyleId(_LS_OBJID document, _LS_OBJID* id, L_ITERATOR iterator);
VANTU_API RECERR L_DDGetNumberOfDParaStyle(_LS_OBJID document, uint32_t* count);

// The document character styles, as the paragraph styles above.
VANTU_API _LS_OBJID L_DDAddDCharStyle(_LS_OBJID document);
VANTU_API RECERR L_DDCreateDCharStyleIterator(_LS_OBJID document, L_ITERATOR* iterator);
VANTU_API RECERR L_DDDeleteDCharStyleIterator(_LS_OBJID document, L_ITERATOR iterator);
VANTU_API RECERR L_DDInitDCharStyleIterator(_LS_OBJID document, L_ITERATOR iterator, int fromEnd);
VANTU_API RECERR L_DDNextDCharStyleId(_LS_OBJID document, _LS_OBJID* id, L_ITERATOR iterator);
VANTU_API RECERR L_DDPrevDCharStyleId(_LS_OBJID document, _LS_OBJID* id, L_ITERATOR iterator);
VANTU_API RECERR L_DDGetNumberOfCharStyle(_LS_OBJID document, uint32_t* count);

// Headers and footers share one list: a new header / footer at its end, then the walk and count.
VANTU_API _LS_OBJID L_DDAddHdr(_LS_OBJID document);
VANTU_API _LS_OBJID L_DDAddFooter(_LS_OBJID document);
VANTU_API RECERR L_DDCreateDHdrFooterIterator(_LS_OBJID document, L_ITERATOR* iterator);
VANTU_API RECERR L_DDDeleteDHdrFooterIterator(_LS_OBJID document, L_ITERATOR iterator);
VANTU_API RECERR L_DDInitDHdrFooterIterator(_LS_OBJID document, L_ITERATOR iterator, int fromEnd);
VANTU_API RECERR L_DDNextDHdrFooterId(_LS_OBJID document, _LS_OBJID* id, L_ITERATOR iterator);
VANTU_API RECERR L_DDPrevDHdrFooterId(_LS_OBJID document, _LS_OBJID* id, L_ITERATOR iterator);
VANTU_API RECERR L_DDGetNumberOfHdrFooter(_LS_OBJID document, uint32_t* count);

// The group attributes, as the paragraph styles above.
VANTU_API _LS_OBJID L_DDAddDGroupAttr(_LS_OBJID document);
VANTU_API RECERR L_DDCreateDGroupAttrIterator(_LS_OBJID document, L_ITERATOR* iterator);
VANTU_API RECERR L_DDDeleteDGroupAttrIterator(_LS_OBJID document, L_ITERATOR iterator);
VANTU_API RECERR L_DDInitDGroupAttrIterator(_LS_OBJID document, L_ITERATOR iterator, int fromEnd);
VANTU_API RECERR L_DDNextDGroupAttrId(_LS_OBJID document, _LS_OBJID* id, L_ITERATOR iterator);
VANTU_API RECERR L_DDPrevDGroupAttrId(_LS_OBJID document, _LS_OBJID* id, L_ITERATOR iterator);
VANTU_API RECERR L_DDGetNumberOfDGroupAttr(_LS_OBJID document, uint32_t* count);

// The paragraph attributes, as the paragraph styles above.
VANTU_API _LS_OBJID L_DDAddDParaAttr(_LS_OBJID document);
VANTU_API RECERR L_DDCreateDParaAttrIterator(_LS_OBJID document, L_ITERATOR* iterator);
VANTU_API RECERR L_DDDeleteDParaAttrIterator(_LS_OBJID document, L_ITERATOR iterator);
VANTU_API RECERR L_DDInitDParaAttrIterator(_LS_OBJID document, L_ITERATOR iterator, int fromEnd);
VANTU_API RECERR L_DDNextDParaAttrId(_LS_OBJID document, _LS_OBJID* id, L_ITERATOR iterator);
VANTU_API RECERR L_DDPrevDParaAttrId(_LS_OBJID document, _LS_OBJID* id, L_ITERATOR iterator);
VANTU_API RECERR L_DDGetNumberOfDParaAttr(_LS_OBJID document, uint32_t* count);

// The fonts, as the paragraph styles above.
VANTU_API _LS_OBJID L_DDAddDFont(_LS_OBJID document);
VANTU_API RECERR L_DDCreateDFontIterator(_LS_OBJID document, L_ITERATOR* iterator);
VANTU_API RECERR L_DDDeleteDFontIterator(_LS_OBJID document, L_ITERATOR iterator);
VANTU_API RECERR L_DDInitDFontIterator(_LS_OBJID document, L_ITERATOR iterator, int fromEnd);
VANTU_API RECERR L_DDNextDFontId(_LS_OBJID document, _LS_OBJID* id, L_ITERATOR iterator);
VANTU_API RECERR L_DDPrevDFontId(_LS_OBJID document, _LS_OBJID* id, L_ITERATOR iterator);
VANTU_API RECERR L_DDGetNumberOfDFont(_LS_OBJID document, uint32_t* count);

// The collections, as the paragraph styles above; L_DDInsertDCollection below makes one after
// `after` (first for a null one).
VANTU_API _LS_OBJID L_DDAddDCollection(_LS_OBJID document);
VANTU_API RECERR L_DDCreateDCollectionIterator(_LS_OBJID document, L_ITERATOR* iterator);
VANTU_API RECERR L_DDDeleteDCollectionIterator(_LS_OBJID document, L_ITERATOR iterator);
VANTU_API RECERR L_DDInitDCollectionIterator(_LS_OBJID document, L_ITERATOR iterator, int fromEnd);
VANTU_API RECERR L_DDNextDCollectionId(_LS_OBJID document, _LS_OBJID* id, L_ITERATOR iterator);
VANTU_API RECERR L_DDPrevDCollectionId(_LS_OBJID document, _LS_OBJID* id, L_ITERATOR iterator);
VANTU_API RECERR L_DDGetNumberOfDCollection(_LS_OBJID document, uint32_t* count);
// The first document character style whose page styles hold `style`, or 0.
VANTU_API RECERR L_DDSearchDCharStyle(_LS_OBJID document, _LS_OBJID style, _LS_OBJID* dstyle);
VANTU_API _LS_OBJID L_DDInsertDCollection(_LS_OBJID document, _LS_OBJID after);
// The parked object (a cut collection) after `after`; nothing parked or an object of another file
// is L_ERROR_OBJID "Bad Page id.". The attempt empties the scratch.
VANTU_API RECERR L_DDInsertThisDCollection(_LS_OBJID document, _LS_OBJID after);
// The two collections exchange places in the list.
VANTU_API RECERR L_DDChangeDCollectionOrder(_LS_OBJID document, _LS_OBJID first, _LS_OBJID second);

// ---- pages ----------------------------------------------------------------------------------------------
// A new page file / an existing page file (not yet in the storage) at `path`, at the end or after
// `after`. With document info a null or unknown `after` appends; without, a null one puts the page
// first and an unknown one is L_ERROR_OBJID, with nothing made.
VANTU_API _LS_OBJID L_DDAddNewPage(_LS_OBJID document, const VWCHAR* path);
VANTU_API _LS_OBJID L_DDInsertNewPage(_LS_OBJID document, _LS_OBJID after, const VWCHAR* path);
VANTU_API _LS_OBJID L_DDAddPage(_LS_OBJID document, const VWCHAR* path);
VANTU_API _LS_OBJID L_DDInsertPage(_LS_OBJID document, _LS_OBJID after, const VWCHAR* path);
// A page the storage holds already, by its header's identifier (not examined).
VANTU_API RECERR L_DDAddPageId(_LS_OBJID document, _LS_OBJID page);
VANTU_API RECERR L_DDInsertPageId(_LS_OBJID document, _LS_OBJID after, _LS_OBJID page);
// The page leaves the document and the storage's page table.
VANTU_API RECERR L_DDDeletePage(_LS_OBJID document, _LS_OBJID page);
// Sets the document's one page iterator on the first page.
VANTU_API RECERR L_DDInitPageIterator(_LS_OBJID document);
// Next gives `page`; a page not in the document: the first page with document info, the end without.
VANTU_API RECERR L_DDInitPageIteratorAt(_LS_OBJID document, _LS_OBJID page);
// The page's identifier (0 at the end) and its file's full path (empty at the end).
VANTU_API RECERR L_DDNextPage(_LS_OBJID document, _LS_OBJID* page, const VWCHAR** path);
// The two pages exchange places; L_ERROR_OBJID "Id not Search" when one is not the document's.
VANTU_API RECERR L_DDChangePageOrder(_LS_OBJID document, _LS_OBJID first, _LS_OBJID second);
// Just after `after`; first for a null one.
VANTU_API RECERR L_DDMovePageAfter(_LS_OBJID document, _LS_OBJID page, _LS_OBJID after);
// The number of the document's pages.
VANTU_API RECERR L_DDGetNumberOfPage(_LS_OBJID document, uint32_t* count);

} // extern "C"
