// The output document of a storage (the L_OD family): the root of the layout a caller builds for
// export, kept in a file of its own next to the storage (L_SAddNewOutputDocument,
// L_SGetOutputDocument).
//
// It holds its sections in document order and the document paragraph attributes it owns, and the
// settings of the whole export: a forced character format, a forced font and a forced paragraph
// format (with its tabs and drop cap) imposed on every output paragraph where their mask bits are
// set; the default tab; five switches saying which logical information the output carries (word
// infos, cross references, field codes, character styles, paragraph styles; any non-zero value is
// on, and the value is kept as given); and the default code page for 8-bit export.
//
// Every function takes the output document's identifier first and returns L_OK or the code of the
// failure: L_ERROR_MUSTINIT while the library is not initialised, L_ERROR_OBJID for an identifier
// that names no object, L_ERROR_OBJTYPE for an object of another family. Functions that return an
// identifier return 0 on every failure (L_GetLastError gives the reason). A null pointer where a
// result must be written is L_ERROR_PARAMETER (the drop-cap flag may be null). Functions that
// change the document refuse a read-only file with L_ERROR_READONLY and change nothing.
//
// Reaching the document locks the storage's logical document once for as long as the document is
// held; a storage without a logical document cannot reach its output document (L_ERROR_OBJID
// "Bad localId").
//
// Formats with set masks. A setter ORs the given mask in and takes the flagged fields in bit order.
// Refused values are L_ERROR_PARAMETER: a font size or scale below 1 ("negative font size after",
// "negative font scale"), a space before or after below 0 ("negative space befor", "negative space
// after"), a tab count below 0 ("negative number of tab"), a null tab array with a positive count.
// A refusal stops the copy at that field: the mask keeps every given bit, the fields before it are
// taken, it and those after it keep their values. The clear-bits functions clear bits and keep the
// values. Forced tabs are kept ascending by position (equal positions keep their given order);
// setting tabs sets bit 0x400, and L_ODGetForcedParFormat and L_ODGetForcedTabs hand them out as a
// copy in the calling thread's result buffer, valid until that thread's next call that hands back
// data. L_ODGetForcedDropCap gives the stored drop cap and, when asked, whether its bit is set.
//
// Lists and walks. A null iterator is the list's own, shared cursor; Next and Prev give the entry
// under it and move it, 0 at the end; entries whose object was deleted are dropped on the way and
// not counted. Walking when you have not opened the document (L_ODOpenOutputDoc) records the
// warning L_WARNING_NOTOPENED and goes on; a new document counts as opened while its storage keeps
// it. The character and paragraph styles are those of the storage's logical document, in its
// order, as identifiers of the storage; with the matching switch off, Next, Prev and the count give
// 0 (Init still places the cursor).
//
// L_ODInsertThisSection takes the object parked by a section's save and places it after `after`
// (first for a null one): it must be a section of this very file ("Bad Page id." otherwise, and
// L_ERROR_OBJTYPE for an object of another kind); the parked identifier is used up either way.
// Removing the forced font through its own delete function clears the forced font; deleting a font
// it replaced leaves the forced font as it is.
#pragma once

#include "VantuEnums.h"
#include "VantuRecords.h"
#include "VantuTypes.h"

extern "C" {

// ---- the document ---------------------------------------------------------------------------------
// Adds one opening of the document (and so one lock of the storage's logical document).
VANTU_API RECERR L_ODOpenOutputDoc(_LS_OBJID doc);
// Gives back one opening; without one (only this call holds the document) nothing happens.
VANTU_API RECERR L_ODCloseOutputDoc(_LS_OBJID doc);
// The version of the document's file.
VANTU_API RECERR L_ODGetVersion(_LS_OBJID doc, uint32_t* version);

// ---- sections ---------------------------------------------------------------------------------------
// A new section (VantuOutSection.h) at the end, or right after `after` (first for a null one);
// it is left opened once for the caller. 0 on failure.
VANTU_API _LS_OBJID L_ODAddSection(_LS_OBJID doc);
VANTU_API _LS_OBJID L_ODInsertSection(_LS_OBJID doc, _LS_OBJID after);
VANTU_API RECERR L_ODInsertThisSection(_LS_OBJID doc, _LS_OBJID after);
VANTU_API RECERR L_ODCreateSectionIterator(_LS_OBJID doc, L_ITERATOR* iterator);
VANTU_API RECERR L_ODDeleteSectionIterator(_LS_OBJID doc, L_ITERATOR iterator);
VANTU_API RECERR L_ODInitSectionIterator(_LS_OBJID doc, L_ITERATOR iterator, int32_t fromEnd);
VANTU_API RECERR L_ODNextSectionId(_LS_OBJID doc, _LS_OBJID* section, L_ITERATOR iterator);
VANTU_API RECERR L_ODPrevSectionId(_LS_OBJID doc, _LS_OBJID* section, L_ITERATOR iterator);
// The two sections exchange their places.
VANTU_API RECERR L_ODChangeSectionOrder(_LS_OBJID doc, _LS_OBJID first, _LS_OBJID second);
VANTU_API RECERR L_ODGetNumberOfSection(_LS_OBJID doc, uint32_t* count);

// ---- document paragraph attributes ---------------------------------------------------------------------
// A new attribute at the end of the list, with the default format and no style; it comes back open
// once.
VANTU_API _LS_OBJID L_ODAddDParaAttr(_LS_OBJID doc);
VANTU_API RECERR L_ODCreateDParaAttrIterator(_LS_OBJID doc, L_ITERATOR* iterator);
VANTU_API RECERR L_ODDeleteDParaAttrIterator(_LS_OBJID doc, L_ITERATOR iterator);
VANTU_API RECERR L_ODInitDParaAttrIterator(_LS_OBJID doc, L_ITERATOR iterator, int32_t fromEnd);
VANTU_API RECERR L_ODNextDParaAttrId(_LS_OBJID doc, _LS_OBJID* attr, L_ITERATOR iterator);
VANTU_API RECERR L_ODPrevDParaAttrId(_LS_OBJID doc, _LS_OBJID* attr, L_ITERATOR iterator);
VANTU_API RECERR L_ODGetNumberOfDParaAttr(_LS_OBJID doc, uint32_t* count);

// ---- forced formats ------------------------------------------------------------------------------------
// The forced character format: set the flagged fields (ORing the mask in), clear mask bits, read it
// whole.
VANTU_API RECERR L_ODSetForcedCharFormat(_LS_OBJID doc, _LS_CHARATTR format);
VANTU_API RECERR L_ODClearCharFormatSetBits(_LS_OBJID doc, uint32_t bits);
VANTU_API RECERR L_ODGetForcedCharFormat(_LS_OBJID doc, _LS_CHARATTR* format);
// A new document font (named "Arial") becomes the forced font; it comes back open once. The font
// it replaces stays in the file.
VANTU_API _LS_OBJID L_ODNewForcedFontId(_LS_OBJID doc);
VANTU_API RECERR L_ODGetForcedFontId(_LS_OBJID doc, _LS_OBJID* font);
// The forced paragraph format, its tabs (sorted copy; sets bit 0x400) and its drop cap; set, clear
// mask bits, read back.
VANTU_API RECERR L_ODSetForcedParFormat(_LS_OBJID doc, _LS_PARATTR format);
VANTU_API RECERR L_ODClearParFormatSetBits(_LS_OBJID doc, uint32_t bits);
VANTU_API RECERR L_ODGetForcedParFormat(_LS_OBJID doc, _LS_PARATTR* format);
VANTU_API RECERR L_ODSetForcedTabs(_LS_OBJID doc, const _LS_TAB* tabs, int32_t count);
VANTU_API RECERR L_ODGetForcedTabs(_LS_OBJID doc, _LS_TAB** tabs, int32_t* count);
VANTU_API RECERR L_ODSetForcedDropCap(_LS_OBJID doc, _LS_DROPCAP dropCap);
VANTU_API RECERR L_ODGetForcedDropCap(_LS_OBJID doc, _LS_DROPCAP* dropCap, uint32_t* isSet);
// In twips, stored as given; a new document has 1440.
VANTU_API RECERR L_ODSetDefaultTab(_LS_OBJID doc, int32_t tab);
VANTU_API RECERR L_ODGetDefaultTab(_LS_OBJID doc, int32_t* tab);

// ---- the logical document's styles -----------------------------------------------------------------
// The logical document's character styles, then its paragraph styles: walks and counts that give 0
// while the Is CharStyle (Is ParaStyle) switch is off.
VANTU_API RECERR L_ODCreateCharStyleIterator(_LS_OBJID doc, L_ITERATOR* iterator);
VANTU_API RECERR L_ODDeleteCharStyleIterator(_LS_OBJID doc, L_ITERATOR iterator);
VANTU_API RECERR L_ODInitCharStyleIterator(_LS_OBJID doc, L_ITERATOR iterator, int32_t fromEnd);
VANTU_API RECERR L_ODNextCharStyleId(_LS_OBJID doc, _LS_OBJID* style, L_ITERATOR iterator);
VANTU_API RECERR L_ODPrevCharStyleId(_LS_OBJID doc, _LS_OBJID* style, L_ITERATOR iterator);
VANTU_API RECERR L_ODGetNumberOfCharStyle(_LS_OBJID doc, uint32_t* count);
VANTU_API RECERR L_ODCreateParStyleIterator(_LS_OBJID doc, L_ITERATOR* iterator);
VANTU_API RECERR L_ODDeleteParStyleIterator(_LS_OBJID doc, L_ITERATOR iterator);
VANTU_API RECERR L_ODInitParStyleIterator(_LS_OBJID doc, L_ITERATOR iterator, int32_t fromEnd);
VANTU_API RECERR L_ODNextParStyleId(_LS_OBJID doc, _LS_OBJID* style, L_ITERATOR iterator);
VANTU_API RECERR L_ODPrevParStyleId(_LS_OBJID doc, _LS_OBJID* style, L_ITERATOR iterator);
VANTU_API RECERR L_ODGetNumberOfParStyle(_LS_OBJID doc, uint32_t* count);

// ---- switches and code page ------------------------------------------------------------------------
// The five switches (any non-zero value is on, kept as given) and the default code page for 8-bit
// export (437 in a new document).
VANTU_API RECERR L_ODSetIsWordInfo(_LS_OBJID doc, uint32_t on);
VANTU_API RECERR L_ODGetIsWordInfo(_LS_OBJID doc, uint32_t* on);
VANTU_API RECERR L_ODSetIsCrossRef(_LS_OBJID doc, uint32_t on);
VANTU_API RECERR L_ODGetIsCrossRef(_LS_OBJID doc, uint32_t* on);
VANTU_API RECERR L_ODSetIsFieldCode(_LS_OBJID doc, uint32_t on);
VANTU_API RECERR L_ODGetIsFieldCode(_LS_OBJID doc, uint32_t* on);
VANTU_API RECERR L_ODSetIsCharStyle(_LS_OBJID doc, uint32_t on);
VANTU_API RECERR L_ODGetIsCharStyle(_LS_OBJID doc, uint32_t* on);
VANTU_API RECERR L_ODSetIsParaStyle(_LS_OBJID doc, uint32_t on);
VANTU_API RECERR L_ODGetIsParaStyle(_LS_OBJID doc, uint32_t* on);
VANTU_API RECERR L_ODSetDefCodePage(_LS_OBJID doc, _LE_CODEPAGE codePage);
VANTU_API RECERR L_ODGetDefCodePage(_LS_OBJID doc, _LE_CODEPAGE* codePage);

} // extern "C"
