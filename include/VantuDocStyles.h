// The style sheet of the logical document: its character styles (the L_DCS family), paragraph
// styles (L_DPS), paragraph attributes (L_DP) and fonts (L_DF).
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
// must be written or a text or array must be read is L_ERROR_PARAMETER (a null name included),
// except the isSet flags of the field getters, which may be null, and the pointer given to a
// create-iterator function, for which nothing happens. Functions that change an object refuse a
// read-only file with L_ERROR_READONLY and change nothing.
//
// Formats with set masks. A style or attribute holds a format (_LS_CHARATTR or _LS_PARATTR) whose
// mask says which fields it sets; a field whose bit is clear keeps a value that the field getters
// do not report. A field getter writes the value and 1 to isSet when the bit is set, and otherwise
// only 0 to isSet, leaving the value as you had it. A field setter stores the value and sets the
// bit. A whole-format setter ORs the given mask in (it never clears a bit; bits without a field are
// kept) and takes only the flagged fields; it checks every flagged value first, so a refused call
// changes nothing. The clear-bits functions clear bits and keep the values. Refused values, all
// L_ERROR_PARAMETER: a font size or scale below 1 ("negative font size after", "negative font
// scale"), a space before or after below 0 ("negative space befor", "negative space after"), a tab
// count below 0 ("negative number of tab"), tabs missing for a positive count.
//
// Paragraph attributes are based on one paragraph style. Asked to inherit, their getters report a
// field the attribute does not set from the style, when the style sets it (one step; the style's
// own style settings only). A style that has been deleted is forgotten then; an identifier of an
// object that is not a paragraph style gives nothing to inherit.
//
// Tabs are kept ascending by position; tabs of equal position keep the order in which they were
// given or added. Adding or deleting tabs leaves bit 0x400 as it is. Each style and attribute has
// one tab cursor, shared by everyone who walks its tabs; changes of the tabs leave it where it is.
//
// Lists of page objects. A document style stands for page styles, a document font for page fonts:
// lists of references to objects of the storage's pages, duplicates allowed, nothing checked when
// added. Entries come back with the slot the storage has now; entries whose object was deleted are
// dropped on the way and not counted. Removing an entry matches it by page and local identifier.
// Next and Prev give the entry under the iterator (a null handle: the list's own, shared one) and
// move it; 0 at the end. A handle the list did not create is L_ERROR_PARAMETER.
//
// Walking a list or the tabs of an object you have not opened records the warning
// L_WARNING_NOTOPENED and goes on. Texts and arrays handed back are copies in the calling thread's
// result buffer: valid until that thread's next call that hands back data.
#pragma once

#include "VantuEnums.h"
#include "VantuRecords.h"
#include "VantuTypes.h"

extern "C" {

// ---- character styles --------------------------------------------------------------------------------
// Open adds one lock to the style; close gives back one lock taken by open (a close without a
// matching open does nothing). Delete removes the style from the document and the file; Save takes
// it out of the document's list and parks it for L_GetFromScratch.
VANTU_API RECERR L_DCSOpenDCharStyle(_LS_OBJID style);
VANTU_API RECERR L_DCSCloseDCharStyle(_LS_OBJID style);
VANTU_API RECERR L_DCSDeleteDCharStyle(_LS_OBJID style);
VANTU_API RECERR L_DCSSave(_LS_OBJID style);

// The page character styles the style stands for. Add appends one (L_ERROR_READONLY on a read-only
// file); DeleteLCharStyleId removes the first entry of it, L_ERROR_OBJID "Id not Search" when none.
// The iterator functions create, free and set (fromEnd: on the last entry) a handle; Next and Prev
// write the entry under it and move it, 0 at the end. The count leaves out deleted objects.
VANTU_API RECERR L_DCSAddLCharStyle(_LS_OBJID style, _LS_OBJID pageStyle);
VANTU_API RECERR L_DCSDeleteLCharStyleId(_LS_OBJID style, _LS_OBJID pageStyle);
VANTU_API RECERR L_DCSCreateLCharStyleIterator(_LS_OBJID style, L_ITERATOR* iterator);
VANTU_API RECERR L_DCSDeleteLCharStyleIterator(_LS_OBJID style, L_ITERATOR iterator);
VANTU_API RECERR L_DCSInitLCharStyleIterator(_LS_OBJID style, L_ITERATOR iterator, int32_t fromEnd);
VANTU_API RECERR L_DCSNextLCharStyleId(_LS_OBJID style, _LS_OBJID* pageStyle, L_ITERATOR iterator);
VANTU_API RECERR L_DCSPrevLCharStyleId(_LS_OBJID style, _LS_OBJID* pageStyle, L_ITERATOR iterator);
VANTU_API RECERR L_DCSGetNumberOfLCharStyle(_LS_OBJID style, uint32_t* count);
// 1 when the list holds pageStyle exactly (slot included), else 0.
VANTU_API RECERR L_DCSIsLCharStyle(_LS_OBJID style, _LS_OBJID pageStyle, uint32_t* answer);

// Sets the flagged fields of the format and ORs its mask in; clear-bits clears the given mask bits.
VANTU_API RECERR L_DCSSetCharFormat(_LS_OBJID style, _LS_CHARATTR format);
VANTU_API RECERR L_DCSClearCharFormatSetBits(_LS_OBJID style, uint32_t bits);
// The whole format, fields whose bit is clear included.
VANTU_API RECERR L_DCSGetCharFormat(_LS_OBJID style, _LS_CHARATTR* format);

// One field each: the setter stores the value and sets its bit (a size or scale below 1 is
// L_ERROR_PARAMETER); the getter writes the value and 1 to isSet when the bit is set, else 0 only.
VANTU_API RECERR L_DCSSetFontSize(_LS_OBJID style, int32_t size);
VANTU_API RECERR L_DCSGetFontSize(_LS_OBJID style, int32_t* size, int32_t* isSet);
VANTU_API RECERR L_DCSSetFontStyle(_LS_OBJID style, _LE_FONTSTYLE fontStyle);
VANTU_API RECERR L_DCSGetFontStyle(_LS_OBJID style, _LE_FONTSTYLE* fontStyle, int32_t* isSet);
VANTU_API RECERR L_DCSSetUnderline(_LS_OBJID style, _LE_UNDERLINE underline);
VANTU_API RECERR L_DCSGetUnderline(_LS_OBJID style, _LE_UNDERLINE* underline, int32_t* isSet);
VANTU_API RECERR L_DCSSetStrikethrough(_LS_OBJID style, _LE_STRIKETHROUGH strikethrough);
VANTU_API RECERR L_DCSGetStrikethrough(_LS_OBJID style, _LE_STRIKETHROUGH* strikethrough, int32_t* isSet);
VANTU_API RECERR L_DCSSetSubSuperScript(_LS_OBJID style, _LE_SUPERSCRIPT position);
VANTU_API RECERR L_DCSGetSubSuperScript(_LS_OBJID style, _LE_SUPERSCRIPT* position, int32_t* isSet);
VANTU_API RECERR L_DCSSetForegroundColor(_LS_OBJID style, uint32_t colour);
VANTU_API RECERR L_DCSGetForegroundColor(_LS_OBJID style, uint32_t* colour, int32_t* isSet);
VANTU_API RECERR L_DCSSetBackgroundColor(_LS_OBJID style, uint32_t colour);
VANTU_API RECERR L_DCSGetBackgroundColor(_LS_OBJID style, uint32_t* colour, int32_t* isSet);
VANTU_API RECERR L_DCSSetLanguage(_LS_OBJID style, LANGUAGES language);
VANTU_API RECERR L_DCSGetLanguage(_LS_OBJID style, LANGUAGES* language, int32_t* isSet);
VANTU_API RECERR L_DCSSetCharSpacing(_LS_OBJID style, int32_t spacing);
VANTU_API RECERR L_DCSGetCharSpacing(_LS_OBJID style, int32_t* spacing, int32_t* isSet);
VANTU_API RECERR L_DCSSetFontScale(_LS_OBJID style, int32_t scale);
VANTU_API RECERR L_DCSGetFontScale(_LS_OBJID style, int32_t* scale, int32_t* isSet);
VANTU_API RECERR L_DCSSetTextDirection(_LS_OBJID style, _LE_TEXTDIRECTION direction);
VANTU_API RECERR L_DCSGetTextDirection(_LS_OBJID style, _LE_TEXTDIRECTION* direction, int32_t* isSet);
VANTU_API RECERR L_DCSSetFontVariant(_LS_OBJID style, uint32_t variant);
VANTU_API RECERR L_DCSGetFontVariant(_LS_OBJID style, uint32_t* variant, int32_t* isSet);

// The font is a document font of the same document, kept by its local identifier and not checked;
// it comes back with the slot and page of the style's file, whether it still exists or not. The
// last argument of L_DCSGetFontId is not used.
VANTU_API RECERR L_DCSSetFontId(_LS_OBJID style, _LS_OBJID font);
VANTU_API RECERR L_DCSGetFontId(_LS_OBJID style, _LS_OBJID* font, void* unused);
// The style's name, copied; a null name is L_ERROR_PARAMETER.
VANTU_API RECERR L_DCSSetStyleName(_LS_OBJID style, const VWCHAR* name);
VANTU_API RECERR L_DCSGetStyleName(_LS_OBJID style, const VWCHAR** name);
// The state (_LE_STYLESTATE) is stored as given.
VANTU_API RECERR L_DCSSetState(_LS_OBJID style, uint32_t state);
VANTU_API RECERR L_DCSGetState(_LS_OBJID style, uint32_t* state);

// ---- paragraph styles --------------------------------------------------------------------------------
// Open adds one lock to the style; close gives back one lock taken by open (a close without a
// matching open does nothing). Delete removes the style from the document and the file; Save takes
// it out of the document's list and parks it for L_GetFromScratch.
VANTU_API RECERR L_DPSOpenDParaStyle(_LS_OBJID style);
VANTU_API RECERR L_DPSCloseDParaStyle(_LS_OBJID style);
VANTU_API RECERR L_DPSDeleteDParaStyle(_LS_OBJID style);
VANTU_API RECERR L_DPSSave(_LS_OBJID style);

// The page paragraph styles the style stands for, as the character style's list above: add,
// remove the first entry (L_ERROR_OBJID "Id not Search" when none), walk with an iterator, count.
VANTU_API RECERR L_DPSAddLParaStyle(_LS_OBJID style, _LS_OBJID pageStyle);
VANTU_API RECERR L_DPSDeleteLParStyleId(_LS_OBJID style, _LS_OBJID pageStyle);
VANTU_API RECERR L_DPSCreateLParaStyleIterator(_LS_OBJID style, L_ITERATOR* iterator);
VANTU_API RECERR L_DPSDeleteLParaStyleIterator(_LS_OBJID style, L_ITERATOR iterator);
VANTU_API RECERR L_DPSInitLParaStyleIterator(_LS_OBJID style, L_ITERATOR iterator, int32_t fromEnd);
VANTU_API RECERR L_DPSNextLParaStyleId(_LS_OBJID style, _LS_OBJID* pageStyle, L_ITERATOR iterator);
VANTU_API RECERR L_DPSPrevLParaStyleId(_LS_OBJID style, _LS_OBJID* pageStyle, L_ITERATOR iterator);
VANTU_API RECERR L_DPSGetNumberOfLParaStyle(_LS_OBJID style, uint32_t* count);

// The character style is a document character style of the same document, kept by its local
// identifier; one that has been deleted comes back as 0 (and is forgotten).
VANTU_API RECERR L_DPSSetDCharStyle(_LS_OBJID style, _LS_OBJID charStyle);
VANTU_API RECERR L_DPSGetDCharStyle(_LS_OBJID style, _LS_OBJID* charStyle);

// The style's own fields: the value and 1 to isSet when its bit is set, else 0 to isSet only.
VANTU_API RECERR L_DPSGetAlignment(_LS_OBJID style, _LE_ALIGNMENT* alignment, int32_t* isSet);
VANTU_API RECERR L_DPSGetRightIndent(_LS_OBJID style, int32_t* indent, int32_t* isSet);
VANTU_API RECERR L_DPSGetLeftIndent(_LS_OBJID style, int32_t* indent, int32_t* isSet);
VANTU_API RECERR L_DPSGetFirstLineIndent(_LS_OBJID style, int32_t* indent, int32_t* isSet);
VANTU_API RECERR L_DPSGetSpaceBefore(_LS_OBJID style, int32_t* space, int32_t* isSet);
VANTU_API RECERR L_DPSGetSpaceAfter(_LS_OBJID style, int32_t* space, int32_t* isSet);
VANTU_API RECERR L_DPSGetLineSpacing(_LS_OBJID style, _LS_LINESPACING* lineSpacing, int32_t* isSet);
VANTU_API RECERR L_DPSGetPagination(_LS_OBJID style, _LS_PAGINATION* pagination, int32_t* isSet);
VANTU_API RECERR L_DPSGetBullets(_LS_OBJID style, _LS_BULLETS* bullets, int32_t* isSet);
VANTU_API RECERR L_DPSGetDropCap(_LS_OBJID style, _LS_DROPCAP* dropCap, int32_t* isSet);
// The style's tabs, whatever bit 0x400 says; a null array for none.
VANTU_API RECERR L_DPSGetTabs(_LS_OBJID style, _LS_TAB** tabs, int32_t* count);
// Sets the flagged fields of the format (all checked first) and ORs its mask in; clear-bits clears
// the given mask bits and keeps the values.
VANTU_API RECERR L_DPSSetParFormat(_LS_OBJID style, _LS_PARATTR format);
VANTU_API RECERR L_DPSClearParFormatSetBits(_LS_OBJID style, uint32_t bits);
// The whole format, fields whose bit is clear included, with a copy of the tabs.
VANTU_API RECERR L_DPSGetParFormat(_LS_OBJID style, _LS_PARATTR* format);

// One field each: stores the value and sets its bit. A space before or after below 0 is
// L_ERROR_PARAMETER.
VANTU_API RECERR L_DPSSetAlignment(_LS_OBJID style, _LE_ALIGNMENT alignment);
VANTU_API RECERR L_DPSSetRightIndent(_LS_OBJID style, int32_t indent);
VANTU_API RECERR L_DPSSetLeftIndent(_LS_OBJID style, int32_t indent);
VANTU_API RECERR L_DPSSetFirstLineIndent(_LS_OBJID style, int32_t indent);
VANTU_API RECERR L_DPSSetSpaceBefore(_LS_OBJID style, int32_t space);
VANTU_API RECERR L_DPSSetSpaceAfter(_LS_OBJID style, int32_t space);
VANTU_API RECERR L_DPSSetLineSpacing(_LS_OBJID style, _LS_LINESPACING lineSpacing);
VANTU_API RECERR L_DPSSetPagination(_LS_OBJID style, _LS_PAGINATION pagination);
VANTU_API RECERR L_DPSSetBullets(_LS_OBJID style, _LS_BULLETS bullets);
VANTU_API RECERR L_DPSSetDropCap(_LS_OBJID style, _LS_DROPCAP dropCap);
// Replaces the tabs by a sorted copy of count (>= 0) tabs and sets bit 0x400; a negative count, or
// null tabs with a positive count, is L_ERROR_PARAMETER.
VANTU_API RECERR L_DPSSetTabs(_LS_OBJID style, const _LS_TAB* tabs, int32_t count);
// Inserts the tab after every tab of no greater position; the mask stays as it is.
VANTU_API RECERR L_DPSAddTab(_LS_OBJID style, _LS_TAB tab);
// Removes the first tab at tab's position; without one, L_OK and the warning L_WARNING_NOTFOUND.
VANTU_API RECERR L_DPSDeleteTab(_LS_OBJID style, _LS_TAB tab);
// Removes every tab and puts the tab cursor on the first one; the mask stays as it is.
VANTU_API RECERR L_DPSDeleteAllTabs(_LS_OBJID style);
// Puts the style's one tab cursor on the first tab / writes the tab under it and moves it on: found
// is 1 with a tab, 0 past the last one (the tab then untouched). A null found or tab is
// L_ERROR_PARAMETER.
VANTU_API RECERR L_DPSInitTabIterator(_LS_OBJID style);
VANTU_API RECERR L_DPSNextTab(_LS_OBJID style, _LS_TAB* tab, uint32_t* found);

// The style's name, copied (a null name is L_ERROR_PARAMETER), and its state (_LE_STYLESTATE),
// stored as given.
VANTU_API RECERR L_DPSSetStyleName(_LS_OBJID style, const VWCHAR* name);
VANTU_API RECERR L_DPSGetStyleName(_LS_OBJID style, const VWCHAR** name);
VANTU_API RECERR L_DPSSetState(_LS_OBJID style, uint32_t state);
VANTU_API RECERR L_DPSGetState(_LS_OBJID style, uint32_t* state);

// ---- paragraph attributes ----------------------------------------------------------------------------
// Open adds one lock to the attribute; close gives back one lock taken by open (a close without a
// matching open does nothing). Delete removes it from the document and the file; Save takes it out
// of the document's list and parks it for L_GetFromScratch.
VANTU_API RECERR L_DPOpenDParaAttr(_LS_OBJID attr);
VANTU_API RECERR L_DPCloseDParaAttr(_LS_OBJID attr);
VANTU_API RECERR L_DPDeleteDParaAttr(_LS_OBJID attr);
VANTU_API RECERR L_DPSave(_LS_OBJID attr);

// The style is stored as given; it comes back with the storage's slot, or 0 once it is deleted.
VANTU_API RECERR L_DPSetDParaStyleId(_LS_OBJID attr, _LS_OBJID style);
VANTU_API RECERR L_DPGetDParaStyleId(_LS_OBJID attr, _LS_OBJID* style);

// One field each: the value and 1 to isSet when the attribute sets it, else 0 to isSet only; with
// inherit non-zero a field the attribute does not set comes from its paragraph style when the style
// sets it.
VANTU_API RECERR L_DPGetAlignment(_LS_OBJID attr, _LE_ALIGNMENT* alignment, int32_t* isSet, int32_t inherit);
VANTU_API RECERR L_DPGetRightIndent(_LS_OBJID attr, int32_t* indent, int32_t* isSet, int32_t inherit);
VANTU_API RECERR L_DPGetLeftIndent(_LS_OBJID attr, int32_t* indent, int32_t* isSet, int32_t inherit);
VANTU_API RECERR L_DPGetFirstLineIndent(_LS_OBJID attr, int32_t* indent, int32_t* isSet, int32_t inherit);
VANTU_API RECERR L_DPGetSpaceBefore(_LS_OBJID attr, int32_t* space, int32_t* isSet, int32_t inherit);
VANTU_API RECERR L_DPGetSpaceAfter(_LS_OBJID attr, int32_t* space, int32_t* isSet, int32_t inherit);
VANTU_API RECERR L_DPGetLineSpacing(_LS_OBJID attr, _LS_LINESPACING* lineSpacing, int32_t* isSet,
                                    int32_t inherit);
VANTU_API RECERR L_DPGetPagination(_LS_OBJID attr, _LS_PAGINATION* pagination, int32_t* isSet,
                                   int32_t inherit);
VANTU_API RECERR L_DPGetBullets(_LS_OBJID attr, _LS_BULLETS* bullets, int32_t* isSet, int32_t inherit);
VANTU_API RECERR L_DPGetDropCap(_LS_OBJID attr, _LS_DROPCAP* dropCap, int32_t* isSet, int32_t inherit);
// The attribute's own tabs, whatever bit 0x400 says and without inheriting; a null array for none.
VANTU_API RECERR L_DPGetTabs(_LS_OBJID attr, _LS_TAB** tabs, int32_t* count);
// Sets the flagged fields of the format (all checked first) and ORs its mask in; clear-bits clears
// the given mask bits and keeps the values.
VANTU_API RECERR L_DPSetParFormat(_LS_OBJID attr, _LS_PARATTR format);
VANTU_API RECERR L_DPClearParFormatSetBits(_LS_OBJID attr, uint32_t bits);
// The whole format; with inherit, every field the attribute does not set is the style's, and the
// style's bit for it joins the mask (bits from 0x800 up are never taken from the style). The tabs
// are always a copy.
VANTU_API RECERR L_DPGetParFormat(_LS_OBJID attr, _LS_PARATTR* format, int32_t inherit);

// One field each: stores the value and sets its bit. A space before or after below 0 is
// L_ERROR_PARAMETER.
VANTU_API RECERR L_DPSetAlignment(_LS_OBJID attr, _LE_ALIGNMENT alignment);
VANTU_API RECERR L_DPSetRightIndent(_LS_OBJID attr, int32_t indent);
VANTU_API RECERR L_DPSetLeftIndent(_LS_OBJID attr, int32_t indent);
VANTU_API RECERR L_DPSetFirstLineIndent(_LS_OBJID attr, int32_t indent);
VANTU_API RECERR L_DPSetSpaceBefore(_LS_OBJID attr, int32_t space);
VANTU_API RECERR L_DPSetSpaceAfter(_LS_OBJID attr, int32_t space);
VANTU_API RECERR L_DPSetLineSpacing(_LS_OBJID attr, _LS_LINESPACING lineSpacing);
VANTU_API RECERR L_DPSetPagination(_LS_OBJID attr, _LS_PAGINATION pagination);
VANTU_API RECERR L_DPSetBullets(_LS_OBJID attr, _LS_BULLETS bullets);
VANTU_API RECERR L_DPSetDropCap(_LS_OBJID attr, _LS_DROPCAP dropCap);
// The attribute's tabs, as the paragraph style's: set (sorted copy, sets bit 0x400; a negative
// count or null tabs with a positive count is L_ERROR_PARAMETER), add, delete the first tab at a
// position (without one, L_OK and the warning L_WARNING_NOTFOUND), delete all, and walk with the
// one tab cursor (found 0 past the last tab).
VANTU_API RECERR L_DPSetTabs(_LS_OBJID attr, const _LS_TAB* tabs, int32_t count);
VANTU_API RECERR L_DPAddTab(_LS_OBJID attr, _LS_TAB tab);
VANTU_API RECERR L_DPDeleteTab(_LS_OBJID attr, _LS_TAB tab);
VANTU_API RECERR L_DPDeleteAllTabs(_LS_OBJID attr);
VANTU_API RECERR L_DPInitTabIterator(_LS_OBJID attr);
VANTU_API RECERR L_DPNextTab(_LS_OBJID attr, _LS_TAB* tab, uint32_t* found);

// ---- fonts -------------------------------------------------------------------------------------------
// A font the document has just made is named "Arial", with family and pitch 0.
// Open adds one lock to the font; close gives back one lock taken by open (a close without a
// matching open does nothing). Delete removes the font from the document and the file; Save takes
// it out of the document's list and parks it for L_GetFromScratch.
VANTU_API RECERR L_DFOpenDFont(_LS_OBJID font);
VANTU_API RECERR L_DFCloseDFont(_LS_OBJID font);
VANTU_API RECERR L_DFDeleteDFont(_LS_OBJID font);
VANTU_API RECERR L_DFSave(_LS_OBJID font);

// The font's name, copied; a null name is L_ERROR_PARAMETER.
VANTU_API RECERR L_DFSetFontName(_LS_OBJID font, const VWCHAR* name);
VANTU_API RECERR L_DFGetFontName(_LS_OBJID font, const VWCHAR** name);
// Family (_LE_FONTFAMILY) and pitch (_LE_FONTPITCH) are stored as given.
VANTU_API RECERR L_DFSetFamily(_LS_OBJID font, uint32_t family);
VANTU_API RECERR L_DFGetFamily(_LS_OBJID font, uint32_t* family);
VANTU_API RECERR L_DFSetPitch(_LS_OBJID font, uint32_t pitch);
VANTU_API RECERR L_DFGetPitch(_LS_OBJID font, uint32_t* pitch);
// The name is copied; the one handed back is a copy in the result buffer.
VANTU_API RECERR L_DFSetAttr(_LS_OBJID font, _LS_FONTATTR attributes);
VANTU_API RECERR L_DFGetAttr(_LS_OBJID font, _LS_FONTATTR* attributes);

// The page fonts the font stands for, as the character style's list of page styles: add, remove
// the first entry (L_ERROR_OBJID "Id not Search" when none), walk with an iterator, count.
VANTU_API RECERR L_DFAddLFont(_LS_OBJID font, _LS_OBJID pageFont);
VANTU_API RECERR L_DFDeleteLFontId(_LS_OBJID font, _LS_OBJID pageFont);
VANTU_API RECERR L_DFCreateLFontIterator(_LS_OBJID font, L_ITERATOR* iterator);
VANTU_API RECERR L_DFDeleteLFontIterator(_LS_OBJID font, L_ITERATOR iterator);
VANTU_API RECERR L_DFInitLFontIterator(_LS_OBJID font, L_ITERATOR iterator, int32_t fromEnd);
VANTU_API RECERR L_DFNextLFontId(_LS_OBJID font, _LS_OBJID* pageFont, L_ITERATOR iterator);
VANTU_API RECERR L_DFPrevLFontId(_LS_OBJID font, _LS_OBJID* pageFont, L_ITERATOR iterator);
VANTU_API RECERR L_DFGetNumberOfLFont(_LS_OBJID font, uint32_t* count);

} // extern "C"
