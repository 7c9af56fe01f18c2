// The output boxes (the L_OB family) and the output headers and footers (the L_OHF family) of an
// output document.
//
// A box is made by its section (L_OSAddBox, L_OSInsertBox for the box list, L_OSAddFlowBox,
// L_OSInsertFlowBox for the section's content) or by a header/footer (L_OHFAddBox, L_OHFInsertBox).
// It carries its own content (paragraphs, pictures and tables in reading order) and is placed by a
// position with its reference frames, a size, a wrapping mode, text columns and decoration. The
// paragraph a box is anchored to is kept by its parent: L_OBGetRelativeToParId gives 0 for a box
// without anchor, and L_OBSetRelativeToParId fails with L_ERROR_OBJID for a flow box, which has
// no anchor. Boxes may be chained: L_OBSetNextBoxId and L_OBSetPrevBoxId also set the link back in
// the box they name (an identifier of another kind of object is L_ERROR_OBJTYPE); the box named
// before keeps its own link. Text columns: without stored sizes a box has one column of its width
// less its inner left and right margins; L_OBSetEqualTextColumns spreads `count` columns of `width`
// over that width ("negative column number"; "too big column size" when they do not fit, or when
// there are more columns than the width has units), L_OBSetColumns stores sizes as given, the last
// one with no space after. Margins and distances must not be negative
// ("negative margins"); a border side or a line type with style L_LS_NOSET is left as it is.
//
// A header/footer is made by a section (L_OSCreateHdr, L_OSCreateFooter), which names it in its
// slots. It holds a content list like a box and a box list of boxes and rule lines, each placed
// relative to a paragraph; L_OHFInitBoxRuleLineIterator with a paragraph restricts the box-list
// walks (with every iterator) to the entries placed relative to it, until the next init.
//
// Every function takes the box's or the header/footer's identifier first and returns L_OK or the
// code of the failure (functions that return an identifier give 0 on every failure): L_ERROR_MUSTINIT
// while the library is not initialised, L_ERROR_OBJID for an identifier that names no object,
// L_ERROR_OBJTYPE for an object of another family. A null pointer where a result must be written
// is L_ERROR_PARAMETER. Functions that change an object refuse a read-only file with
// L_ERROR_READONLY and change nothing. A null iterator is the list's own, shared cursor; walking an
// object you have not opened records the warning L_WARNING_NOTOPENED and goes on. An insert-this
// takes the object parked by a save from the same output document: a content list takes
// paragraphs, pictures and tables, a box list boxes and rule lines; any other object
// (L_ERROR_OBJTYPE) or one that stands above the target (L_ERROR_PARAMETER) is refused and nothing
// changes. Deleting a box or a header/footer deletes everything it holds. Columns are handed out as
// a copy in the calling thread's result buffer, valid until that thread's next call that hands
// back data.
#pragma once

#include <stdint.h>

#include "VantuEnums.h"
#include "VantuRecords.h"
#include "VantuTypes.h"

extern "C" {
// ---- boxes ----------------------------------------------------------------------------------------
// Open adds one hold; close gives back one taken by open (a close without one does nothing).
// Delete deletes the box with everything it holds and takes it out of its parent and the file;
// Save takes it out of its parent's list and parks it.
VANTU_API RECERR L_OBOpenBox(_LS_OBJID box);
VANTU_API RECERR L_OBCloseBox(_LS_OBJID box);
VANTU_API RECERR L_OBDeleteBox(_LS_OBJID box);
VANTU_API RECERR L_OBSave(_LS_OBJID box);
// A new output paragraph, picture or table at the end of the box's content list / right after
// `after` (first for a null `after`; a sibling that is not listed, or whose object is gone, is
// refused and nothing is made). It comes back held open once; 0 on any failure.
VANTU_API _LS_OBJID L_OBAddPar(_LS_OBJID box);
VANTU_API _LS_OBJID L_OBInsertPar(_LS_OBJID box, _LS_OBJID after);
VANTU_API _LS_OBJID L_OBAddPicture(_LS_OBJID box);
VANTU_API _LS_OBJID L_OBInsertPicture(_LS_OBJID box, _LS_OBJID after);
VANTU_API _LS_OBJID L_OBAddTable(_LS_OBJID box);
VANTU_API _LS_OBJID L_OBInsertTable(_LS_OBJID box, _LS_OBJID after);
// The parked paragraph, picture or table right after `after` (the three are one call); the walk of
// the content with each object's type (0 and 0 at the end); the exchange of two entries; the count.
VANTU_API RECERR L_OBInsertThisPar(_LS_OBJID box, _LS_OBJID after);
VANTU_API RECERR L_OBInsertThisPicture(_LS_OBJID box, _LS_OBJID after);
VANTU_API RECERR L_OBInsertThisTable(_LS_OBJID box, _LS_OBJID after);
VANTU_API RECERR L_OBCreateParPicTableIterator(_LS_OBJID box, L_ITERATOR* it);
VANTU_API RECERR L_OBDeleteParPicTableIterator(_LS_OBJID box, L_ITERATOR it);
VANTU_API RECERR L_OBInitParPicTableIterator(_LS_OBJID box, L_ITERATOR it, int32_t fromEnd);
VANTU_API RECERR L_OBNextParPicTableId(_LS_OBJID box, _LS_OBJID* id, L_OBJTYPE* type, L_ITERATOR it);
VANTU_API RECERR L_OBPrevParPicTableId(_LS_OBJID box, _LS_OBJID* id, L_OBJTYPE* type, L_ITERATOR it);
VANTU_API RECERR L_OBChangeParPicTableOrder(_LS_OBJID box, _LS_OBJID first, _LS_OBJID second);
VANTU_API RECERR L_OBGetNumberOfParPicTable(_LS_OBJID box, int32_t* count);
// A negative side is L_ERROR_PARAMETER "negative margins"; a border side of style L_LS_NOSET keeps
// the box's side. The colour is stored as given.
VANTU_API RECERR L_OBSetInternalMargins(_LS_OBJID box, _LS_MARGIN margins);
VANTU_API RECERR L_OBGetInternalMargins(_LS_OBJID box, _LS_MARGIN* margins);
VANTU_API RECERR L_OBGetBorder(_LS_OBJID box, _LS_BORDER* border);
VANTU_API RECERR L_OBSetBorder(_LS_OBJID box, _LS_BORDER border);
VANTU_API RECERR L_OBSetBackgroundColor(_LS_OBJID box, uint32_t color);
VANTU_API RECERR L_OBGetBackgroundColor(_LS_OBJID box, uint32_t* color);
// Stored as given: the position with the two frames it is measured from, the size, the wrapping
// mode, shadow, pattern, round corner and text direction.
VANTU_API RECERR L_OBSetPosition(_LS_OBJID box, _LS_POSITION position, _LS_RELATIVETO relativeTo);
VANTU_API RECERR L_OBGetPosition(_LS_OBJID box, _LS_POSITION* position, _LS_RELATIVETO* relativeTo);
VANTU_API RECERR L_OBSetSize(_LS_OBJID box, tagSIZE size);
VANTU_API RECERR L_OBGetSize(_LS_OBJID box, tagSIZE* size);
VANTU_API RECERR L_OBSetWrapping(_LS_OBJID box, _LE_WRAPPINGMODE mode);
VANTU_API RECERR L_OBGetWrapping(_LS_OBJID box, _LE_WRAPPINGMODE* mode);
VANTU_API RECERR L_OBSetDistanceFromText(_LS_OBJID box, _LS_MARGIN distance);
VANTU_API RECERR L_OBGetDistanceFromText(_LS_OBJID box, _LS_MARGIN* distance);
VANTU_API RECERR L_OBSetColumns(_LS_OBJID box, int32_t count, const _LS_COLUMNSIZE* columns);
VANTU_API RECERR L_OBSetEqualTextColumns(_LS_OBJID box, int32_t count, int32_t width);
VANTU_API RECERR L_OBGetColumns(_LS_OBJID box, int32_t* count, const _LS_COLUMNSIZE** columns);
VANTU_API RECERR L_OBSetLineType(_LS_OBJID box, _LS_LINEATTR line);
VANTU_API RECERR L_OBGetLineType(_LS_OBJID box, _LS_LINEATTR* line);
VANTU_API RECERR L_OBGetRelativeToParId(_LS_OBJID box, _LS_OBJID* paragraph);
VANTU_API RECERR L_OBSetRelativeToParId(_LS_OBJID box, _LS_OBJID paragraph);
VANTU_API RECERR L_OBNextBoxId(_LS_OBJID box, _LS_OBJID* next);
VANTU_API RECERR L_OBPrevBoxId(_LS_OBJID box, _LS_OBJID* prev);
VANTU_API RECERR L_OBSetNextBoxId(_LS_OBJID box, _LS_OBJID next);
VANTU_API RECERR L_OBSetPrevBoxId(_LS_OBJID box, _LS_OBJID prev);
VANTU_API RECERR L_OBSetAbsPosition(_LS_OBJID box, _LS_POSITION position);
VANTU_API RECERR L_OBGetAbsPosition(_LS_OBJID box, _LS_POSITION* position);
VANTU_API RECERR L_OBSetColorBehind(_LS_OBJID box, uint32_t color);
VANTU_API RECERR L_OBGetColorBehind(_LS_OBJID box, uint32_t* color);
VANTU_API RECERR L_OBGetFlags(_LS_OBJID box, uint32_t* flags);
VANTU_API RECERR L_OBSetFlags(_LS_OBJID box, uint32_t flags);
VANTU_API RECERR L_OBSetShadow(_LS_OBJID box, _LS_SHADOW shadow);
VANTU_API RECERR L_OBGetShadow(_LS_OBJID box, _LS_SHADOW* shadow);
VANTU_API RECERR L_OBSetPattern(_LS_OBJID box, _LS_PATTERN pattern);
VANTU_API RECERR L_OBGetPattern(_LS_OBJID box, _LS_PATTERN* pattern);
VANTU_API RECERR L_OBSetRoundCorner(_LS_OBJID box, _LS_ROUNDCORNER corner);
VANTU_API RECERR L_OBGetRoundCorner(_LS_OBJID box, _LS_ROUNDCORNER* corner);
VANTU_API RECERR L_OBSetTextDirection(_LS_OBJID box, _LE_TEXTDIRECTION direction);
VANTU_API RECERR L_OBGetTextDirection(_LS_OBJID box, _LE_TEXTDIRECTION* direction);

// ---- headers and footers ---------------------------------------------------------------------------
// Open adds one hold; close gives back one taken by open (a close without one does nothing).
// Delete deletes the header/footer with everything it holds and empties the section's slots that
// named it; Save empties those slots and parks it.
VANTU_API RECERR L_OHFOpenHdrFooter(_LS_OBJID hdrFooter);
VANTU_API RECERR L_OHFCloseHdrFooter(_LS_OBJID hdrFooter);
VANTU_API RECERR L_OHFDeleteHdrFooter(_LS_OBJID hdrFooter);
VANTU_API RECERR L_OHFSave(_LS_OBJID hdrFooter);
// Content as for a box: a new paragraph, picture or table, held open once, 0 on any failure.
VANTU_API _LS_OBJID L_OHFAddPar(_LS_OBJID hdrFooter);
VANTU_API _LS_OBJID L_OHFInsertPar(_LS_OBJID hdrFooter, _LS_OBJID after);
VANTU_API _LS_OBJID L_OHFAddPicture(_LS_OBJID hdrFooter);
VANTU_API _LS_OBJID L_OHFInsertPicture(_LS_OBJID hdrFooter, _LS_OBJID after);
VANTU_API _LS_OBJID L_OHFAddTable(_LS_OBJID hdrFooter);
VANTU_API _LS_OBJID L_OHFInsertTable(_LS_OBJID hdrFooter, _LS_OBJID after);
VANTU_API RECERR L_OHFInsertThisPar(_LS_OBJID hdrFooter, _LS_OBJID after);
VANTU_API RECERR L_OHFInsertThisPicture(_LS_OBJID hdrFooter, _LS_OBJID after);
VANTU_API RECERR L_OHFInsertThisTable(_LS_OBJID hdrFooter, _LS_OBJID after);
VANTU_API RECERR L_OHFCreateParPicIterator(_LS_OBJID hdrFooter, L_ITERATOR* it);
VANTU_API RECERR L_OHFDeleteParPicIterator(_LS_OBJID hdrFooter, L_ITERATOR it);
VANTU_API RECERR L_OHFInitParPicIterator(_LS_OBJID hdrFooter, L_ITERATOR it, int32_t fromEnd);
VANTU_API RECERR L_OHFNextParPicId(_LS_OBJID hdrFooter, _LS_OBJID* id, L_OBJTYPE* type, L_ITERATOR it);
VANTU_API RECERR L_OHFPrevParPicId(_LS_OBJID hdrFooter, _LS_OBJID* id, L_OBJTYPE* type, L_ITERATOR it);
VANTU_API RECERR L_OHFChangeParPicOrder(_LS_OBJID hdrFooter, _LS_OBJID first, _LS_OBJID second);
VANTU_API RECERR L_OHFGetNumberOfParPic(_LS_OBJID hdrFooter, uint32_t* count);
VANTU_API _LS_OBJID L_OHFAddBox(_LS_OBJID hdrFooter, _LS_OBJID relativeToPar);
VANTU_API _LS_OBJID L_OHFInsertBox(_LS_OBJID hdrFooter, _LS_OBJID after, _LS_OBJID relativeToPar);
// A new rule line in the box list placed relative to `relativeToPar` (null: none; `after` is only a
// position hint), held open once; 0 on any failure.
VANTU_API _LS_OBJID L_OHFAddRuleLine(_LS_OBJID hdrFooter, _LS_OBJID relativeToPar);
VANTU_API _LS_OBJID L_OHFInsertRuleLine(_LS_OBJID hdrFooter, _LS_OBJID after, _LS_OBJID relativeToPar);
VANTU_API RECERR L_OHFInsertThisBox(_LS_OBJID hdrFooter, _LS_OBJID after, _LS_OBJID relativeToPar);
VANTU_API RECERR L_OHFInsertThisRuleLine(_LS_OBJID hdrFooter, _LS_OBJID after, _LS_OBJID relativeToPar);
VANTU_API RECERR L_OHFCreateBoxRuleLineIterator(_LS_OBJID hdrFooter, L_ITERATOR* it);
VANTU_API RECERR L_OHFDeleteBoxRuleLineIterator(_LS_OBJID hdrFooter, L_ITERATOR it);
VANTU_API RECERR L_OHFInitBoxRuleLineIterator(_LS_OBJID hdrFooter, _LS_OBJID relativeToPar, L_ITERATOR it,
                                              int32_t fromEnd);
VANTU_API RECERR L_OHFNextBoxId(_LS_OBJID hdrFooter, _LS_OBJID* id, L_ITERATOR it);
VANTU_API RECERR L_OHFPrevBoxId(_LS_OBJID hdrFooter, _LS_OBJID* id, L_ITERATOR it);
VANTU_API RECERR L_OHFNextHeadBoxId(_LS_OBJID hdrFooter, _LS_OBJID* id, L_ITERATOR it);
VANTU_API RECERR L_OHFNextRuleLineId(_LS_OBJID hdrFooter, _LS_OBJID* id, L_ITERATOR it);
VANTU_API RECERR L_OHFPrevRuleLineId(_LS_OBJID hdrFooter, _LS_OBJID* id, L_ITERATOR it);
VANTU_API RECERR L_OHFNextBoxRuleLineId(_LS_OBJID hdrFooter, _LS_OBJID* id, L_OBJTYPE* type, L_ITERATOR it);
VANTU_API RECERR L_OHFPrevBoxRuleLineId(_LS_OBJID hdrFooter, _LS_OBJID* id, L_OBJTYPE* type, L_ITERATOR it);
VANTU_API RECERR L_OHFChangeBoxRuleLineOrder(_LS_OBJID hdrFooter, _LS_OBJID first, _LS_OBJID second);
VANTU_API RECERR L_OHFGetNumberOfBox(_LS_OBJID hdrFooter, uint32_t* count);
VANTU_API RECERR L_OHFGetNumberOfRuleLine(_LS_OBJID hdrFooter, uint32_t* count);
VANTU_API RECERR L_OHFGetNumberOfBoxRuleLine(_LS_OBJID hdrFooter, uint32_t* count);
}
