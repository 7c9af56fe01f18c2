// The output sections of an output document (the L_OS family): made by L_ODAddSection and
// L_ODInsertSection, each carries its content (paragraphs, pictures, tables and flow boxes in
// reading order), its positioned boxes and rule lines with the paragraph each is placed relative
// to, its header and footer slots and its page setup.
//
// Every function takes the section's identifier first and returns L_OK or the code of the
// failure: L_ERROR_MUSTINIT while the library is not initialised, L_ERROR_OBJID for an identifier
// that names no object, L_ERROR_OBJTYPE for an object of another family. A null pointer where a
// result must be written is L_ERROR_PARAMETER. Functions that change the section refuse a
// read-only file with L_ERROR_READONLY and change nothing.
//
// Lists and walks. A null iterator is the list's own, shared cursor; Next and Prev give the entry
// under it and move it, 0 at the end. Walking a section you have not opened (L_OSOpenSection)
// records the warning L_WARNING_NOTOPENED and goes on. An insert-this takes the object parked by a
// save (L_OSSave and the children's own saves) from the same output document: the content list
// takes paragraphs, pictures, tables and boxes, the box list boxes and rule lines; any other
// object (L_ERROR_OBJTYPE) or one that stands above the section (L_ERROR_PARAMETER) is refused and
// nothing changes. L_OSInitBoxRuleLineIterator with a paragraph restricts the box-list walks of the
// section (with every iterator) to the entries placed relative to it, in order, until the next init.
//
// Headers and footers. `which` names slots: 1 first page, 2 odd pages, 4 even pages. A slot takes
// only a header/footer object of this section, the first-page slot only while the section has a
// different first page ("No different first header" / "footer"). An object no slot names any more
// is deleted; deleting a header/footer object empties the slots that named it. L_OSGetHdr and
// L_OSGetFooter take exactly one slot. Switching the different first page off empties the
// first-page slots.
//
// Page setup. Without stored column sizes a section has one column of the page width minus both
// margins. L_OSSetEqualTextColumns spreads `count` columns of `width` over that width ("negative
// column number"; "too big column size" when they do not fit, or when there are more columns than
// the width has units); L_OSSetColumns stores sizes as given, the last one with no space after.
// Margins must not be negative ("negative margins"); a line type with style L_LS_NOSET changes
// nothing. Columns, grids and the file name are handed out as copies in the calling thread's
// result buffer, valid until that thread's next call that hands back data.
#pragma once

#include <stdint.h>

#include "VantuEnums.h"
#include "VantuRecords.h"
#include "VantuTypes.h"

extern "C" {
// Open adds one lock; close gives back one lock taken by open (a close without a matching open does
// nothing). Delete removes the section with everything it holds from the output document and the
// file; Save takes it out of the document's list and parks it for L_GetFromScratch.
VANTU_API RECERR L_OSOpenSection(_LS_OBJID section);
VANTU_API RECERR L_OSCloseSection(_LS_OBJID section);
VANTU_API RECERR L_OSDeleteSection(_LS_OBJID section);
VANTU_API RECERR L_OSSave(_LS_OBJID section);
// A new picture at the end of the content list / right after `after` (first for a null `after`), and a
// new rule line in the box list placed relative to `relativeToPar` (null: none; `after` is only a
// position hint there). Each comes back held open once; 0 on any failure.
VANTU_API _LS_OBJID L_OSAddPicture(_LS_OBJID section);
VANTU_API _LS_OBJID L_OSInsertPicture(_LS_OBJID section, _LS_OBJID after);
VANTU_API _LS_OBJID L_OSAddRuleLine(_LS_OBJID section, _LS_OBJID relativeToPar);
VANTU_API _LS_OBJID L_OSInsertRuleLine(_LS_OBJID section, _LS_OBJID after, _LS_OBJID relativeToPar);
// A new output table (include/VantuOutTable.h) at the end of the content list / right after `after`
// (first for a null `after`; a sibling that is not listed, or whose object is gone, is refused and
// nothing is made); it comes back held open once, 0 on any failure.
VANTU_API _LS_OBJID L_OSAddTable(_LS_OBJID section);
VANTU_API _LS_OBJID L_OSInsertTable(_LS_OBJID section, _LS_OBJID after);
// A new output paragraph at the end / right after `after` (first for a null one), opened once for
// the caller; its identifier, or 0 on failure.
VANTU_API _LS_OBJID L_OSAddPar(_LS_OBJID section);
VANTU_API _LS_OBJID L_OSInsertPar(_LS_OBJID section, _LS_OBJID after);
VANTU_API RECERR L_OSInsertThisPar(_LS_OBJID section, _LS_OBJID after);
VANTU_API RECERR L_OSInsertThisTable(_LS_OBJID section, _LS_OBJID after);
VANTU_API RECERR L_OSInsertThisPicture(_LS_OBJID section, _LS_OBJID after);
VANTU_API _LS_OBJID L_OSAddFlowBox(_LS_OBJID section);
VANTU_API _LS_OBJID L_OSInsertFlowBox(_LS_OBJID section, _LS_OBJID after);
VANTU_API RECERR L_OSInsertThisFlowBox(_LS_OBJID section, _LS_OBJID after);
VANTU_API RECERR L_OSCreateParPicTableIterator(_LS_OBJID section, L_ITERATOR* it);
VANTU_API RECERR L_OSDeleteParPicTableIterator(_LS_OBJID section, L_ITERATOR it);
VANTU_API RECERR L_OSInitParPicTableIterator(_LS_OBJID section, L_ITERATOR it, int32_t fromEnd);
VANTU_API RECERR L_OSNextParPicTableId(_LS_OBJID section, _LS_OBJID* id, L_OBJTYPE* type, L_ITERATOR it);
VANTU_API RECERR L_OSPrevParPicTableId(_LS_OBJID section, _LS_OBJID* id, L_OBJTYPE* type, L_ITERATOR it);
VANTU_API RECERR L_OSChangeParPicTableOrder(_LS_OBJID section, _LS_OBJID first, _LS_OBJID second);
VANTU_API RECERR L_OSGetNumberOfParPicTable(_LS_OBJID section, uint32_t* count);
VANTU_API _LS_OBJID L_OSAddBox(_LS_OBJID section, _LS_OBJID relativeToPar);
VANTU_API _LS_OBJID L_OSInsertBox(_LS_OBJID section, _LS_OBJID after, _LS_OBJID relativeToPar);
VANTU_API RECERR L_OSInsertThisBox(_LS_OBJID section, _LS_OBJID after, _LS_OBJID relativeToPar);
VANTU_API RECERR L_OSInsertThisRuleLine(_LS_OBJID section, _LS_OBJID after, _LS_OBJID relativeToPar);
VANTU_API RECERR L_OSCreateBoxRuleLineIterator(_LS_OBJID section, L_ITERATOR* it);
VANTU_API RECERR L_OSDeleteBoxRuleLineIterator(_LS_OBJID section, L_ITERATOR it);
VANTU_API RECERR L_OSInitBoxRuleLineIterator(_LS_OBJID section, _LS_OBJID relativeToPar, L_ITERATOR it,
                                             int32_t fromEnd);
VANTU_API RECERR L_OSNextBoxId(_LS_OBJID section, _LS_OBJID* id, L_ITERATOR it);
VANTU_API RECERR L_OSPrevBoxId(_LS_OBJID section, _LS_OBJID* id, L_ITERATOR it);
VANTU_API RECERR L_OSNextHeadBoxId(_LS_OBJID section, _LS_OBJID* id, L_ITERATOR it);
VANTU_API RECERR L_OSNextRuleLineId(_LS_OBJID section, _LS_OBJID* id, L_ITERATOR it);
VANTU_API RECERR L_OSPrevRuleLineId(_LS_OBJID section, _LS_OBJID* id, L_ITERATOR it);
VANTU_API RECERR L_OSNextBoxRuleLineId(_LS_OBJID section, _LS_OBJID* id, L_OBJTYPE* type, L_ITERATOR it);
VANTU_API RECERR L_OSPrevBoxRuleLineId(_LS_OBJID section, _LS_OBJID* id, L_OBJTYPE* type, L_ITERATOR it);
VANTU_API RECERR L_OSChangeBoxRuleLineOrder(_LS_OBJID section, _LS_OBJID first, _LS_OBJID second);
VANTU_API RECERR L_OSGetNumberOfBox(_LS_OBJID section, uint32_t* count);
VANTU_API RECERR L_OSGetNumberOfRuleLine(_LS_OBJID section, uint32_t* count);
VANTU_API RECERR L_OSGetNumberOfBoxRuleLine(_LS_OBJID section, uint32_t* count);
VANTU_API RECERR L_OSSetStartProperty(_LS_OBJID section, _LE_SECTIONSTART value);
VANTU_API RECERR L_OSGetStartProperty(_LS_OBJID section, _LE_SECTIONSTART* value);
VANTU_API RECERR L_OSSetHdrPosition(_LS_OBJID section, int32_t value);
VANTU_API RECERR L_OSGetHdrPosition(_LS_OBJID section, int32_t* value);
VANTU_API RECERR L_OSSetFooterPosition(_LS_OBJID section, int32_t value);
VANTU_API RECERR L_OSGetFooterPosition(_LS_OBJID section, int32_t* value);
VANTU_API _LS_OBJID L_OSCreateHdr(_LS_OBJID section, uint32_t which);
VANTU_API _LS_OBJID L_OSCreateFooter(_LS_OBJID section, uint32_t which);
VANTU_API RECERR L_OSSetHdr(_LS_OBJID section, uint32_t which, _LS_OBJID header);
VANTU_API RECERR L_OSGetHdr(_LS_OBJID section, uint32_t which, _LS_OBJID* header);
VANTU_API RECERR L_OSSetFooter(_LS_OBJID section, uint32_t which, _LS_OBJID footer);
VANTU_API RECERR L_OSGetFooter(_LS_OBJID section, uint32_t which, _LS_OBJID* footer);
VANTU_API RECERR L_OSSetDifferentHdrFooterFirstPage(_LS_OBJID section, uint32_t flag);
VANTU_API RECERR L_OSIsDifferentHdrFooterFirstPage(_LS_OBJID section, uint32_t* flag);
VANTU_API RECERR L_OSIsDifferentHdrFooterOddEvenPage(_LS_OBJID section, uint32_t* flag);
VANTU_API RECERR L_OSSetPageSize(_LS_OBJID section, _LS_PAGESIZE size);
VANTU_API RECERR L_OSGetPageSize(_LS_OBJID section, _LS_PAGESIZE* size);
VANTU_API RECERR L_OSSetColumns(_LS_OBJID section, int32_t count, const _LS_COLUMNSIZE* columns);
VANTU_API RECERR L_OSSetEqualTextColumns(_LS_OBJID section, int32_t count, int32_t width);
VANTU_API RECERR L_OSGetColumns(_LS_OBJID section, int32_t* count, const _LS_COLUMNSIZE** columns);
VANTU_API RECERR L_OSSetMargins(_LS_OBJID section, _LS_MARGIN margins);
VANTU_API RECERR L_OSGetMargins(_LS_OBJID section, _LS_MARGIN* margins);
VANTU_API RECERR L_OSSetLineType(_LS_OBJID section, _LS_LINEATTR line);
VANTU_API RECERR L_OSGetLineType(_LS_OBJID section, _LS_LINEATTR* line);
VANTU_API RECERR L_OSSetGrid(_LS_OBJID section, const int32_t* values, int32_t count);
VANTU_API RECERR L_OSGetGrid(_LS_OBJID section, const int32_t** values, int32_t* count);
VANTU_API RECERR L_OSSetDoubleSide(_LS_OBJID section, uint32_t value);
VANTU_API RECERR L_OSGetDoubleSide(_LS_OBJID section, uint32_t* value);
VANTU_API RECERR L_OSSetOutputFileName(_LS_OBJID section, const VWCHAR* name);
VANTU_API RECERR L_OSGetOutputFileName(_LS_OBJID section, const VWCHAR** name);
VANTU_API RECERR L_OSSetBackgroundColor(_LS_OBJID section, uint32_t color);
VANTU_API RECERR L_OSGetBackgroundColor(_LS_OBJID section, uint32_t* color);
VANTU_API RECERR L_OSSetStartPageNumber(_LS_OBJID section, uint32_t value);
VANTU_API RECERR L_OSGetStartPageNumber(_LS_OBJID section, uint32_t* value);
VANTU_API RECERR L_OSSetTextDirection(_LS_OBJID section, _LE_TEXTDIRECTION value);
VANTU_API RECERR L_OSGetTextDirection(_LS_OBJID section, _LE_TEXTDIRECTION* value);
VANTU_API RECERR L_OSSetLineNumbering(_LS_OBJID section, _LS_LINENUMBERINGATTR value);
VANTU_API RECERR L_OSGetLineNumbering(_LS_OBJID section, _LS_LINENUMBERINGATTR* value);
VANTU_API RECERR L_OSSetOLineNumbering(_LS_OBJID section, _LS_OLINENUMBERINGATTR value);
VANTU_API RECERR L_OSGetOLineNumbering(_LS_OBJID section, _LS_OLINENUMBERINGATTR* value);
}
