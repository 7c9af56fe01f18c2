// The style sheet of a logical page: paragraph styles (the L_LPS family), character styles (L_LCS)
// and fonts (L_LF), and the logical page's three lists that hold them (L_LPG...LParaStyle,
// ...LCharStyle, ...LFont).
//
// The logical page creates every style and font (L_LPGAddLParaStyle, L_LPGAddLCharStyle,
// L_LPGAddLFont), which comes back open once: close it with its family's close function when done.
// Text runs name a character style and a font, a paragraph style names a character style, a
// character style names a font; each link is the local identifier of an object of the same page
// file, stored as given and not checked. Deleting a style or font leaves the links to it in place.
//
// Every function takes the object's identifier first and returns L_OK or the code of the failure;
// L_ERROR_MUSTINIT while the library is not initialised, L_ERROR_OBJID for an identifier that
// names no object, L_ERROR_OBJTYPE for an object of another family. The Add functions return the
// new object's identifier and 0 on every failure (L_GetLastError gives the reason). A null pointer
// where a result must be written or a text must be read is L_ERROR_PARAMETER, except the is-set
// flags of the field getters, which may be null. Functions that change an object refuse a
// read-only file with L_ERROR_READONLY and change nothing.
//
// Formats with set masks. A style holds a format (_LS_PARATTR or _LS_CHARATTR) whose mask says
// which fields the style sets; a field whose bit is clear keeps a value that the getters do not
// report. A field getter writes the value and 1 to isSet when the bit is set, and otherwise only 0
// to isSet, leaving the value as you had it. A field setter stores the value and sets the bit. A
// whole-format setter ORs the given mask in (it never clears a bit; bits without a field are kept)
// and takes only the flagged fields. The clear-bits functions clear bits and keep the values.
// Refused values, all L_ERROR_PARAMETER and nothing changed (a whole-format setter checks every
// flagged value before it changes anything): a font size or scale below 1 ("negative font size
// after", "negative font scale"), a space before or after below 0 ("negative space befor",
// "negative space after"), a tab count below 0 ("negative number of tab"). Nothing else is checked.
//
// Tabs of a paragraph style are kept ascending by position; tabs of equal position keep the order
// in which they were given or added. The tab functions change the tabs and leave bit 0x400 as it
// is; L_LPSGetParFormat hands out the tabs only while that bit is set, L_LPSGetTabs always. Each
// style has one tab cursor, shared by everyone who walks its tabs.
//
// Walking a list or a style's tabs when you have not opened the page or the style records the
// warning L_WARNING_NOTOPENED and goes on. Texts and arrays handed back are copies in the calling
// thread's result buffer: valid until that thread's next call that hands back data.
#pragma once

#include "VantuEnums.h"
#include "VantuRecords.h"
#include "VantuTypes.h"

extern "C" {

// ---- the logical page's style and font lists -------------------------------------------------------
// Add creates a new member at the end of its list. Next and Prev give the member under the
// iterator (a null handle: the list's own, shared one) and move it; 0 at the end. Members whose
// object was deleted are dropped on the way and not counted.
// The page's paragraph styles: a new style, open once (0 on failure), the iterator functions, the count.
VANTU_API _LS_OBJID L_LPGAddLParaStyle(_LS_OBJID page);
VANTU_API RECERR L_LPGCreateLParaStyleIterator(_LS_OBJID page, L_ITERATOR* iterator);
VANTU_API RECERR L_LPGDeleteLParaStyleIterator(_LS_OBJID page, L_ITERATOR iterator);
VANTU_API RECERR L_LPGInitLParaStyleIterator(_LS_OBJID page, L_ITERATOR iterator, int32_t fromEnd);
VANTU_API RECERR L_LPGNextLParaStyleId(_LS_OBJID page, _LS_OBJID* style, L_ITERATOR iterator);
VANTU_API RECERR L_LPGPrevLParaStyleId(_LS_OBJID page, _LS_OBJID* style, L_ITERATOR iterator);
VANTU_API RECERR L_LPGGetNumberOfLParaStyle(_LS_OBJID page, int32_t* count);

// The page's character styles, walked and counted as the paragraph styles above.
VANTU_API _LS_OBJID L_LPGAddLCharStyle(_LS_OBJID page);
VANTU_API RECERR L_LPGCreateLCharStyleIterator(_LS_OBJID page, L_ITERATOR* iterator);
VANTU_API RECERR L_LPGDeleteLCharStyleIterator(_LS_OBJID page, L_ITERATOR iterator);
VANTU_API RECERR L_LPGInitLCharStyleIterator(_LS_OBJID page, L_ITERATOR iterator, int32_t fromEnd);
VANTU_API RECERR L_LPGNextLCharStyleId(_LS_OBJID page, _LS_OBJID* style, L_ITERATOR iterator);
VANTU_API RECERR L_LPGPrevLCharStyleId(_LS_OBJID page, _LS_OBJID* style, L_ITERATOR iterator);
VANTU_API RECERR L_LPGGetNumberOfLCharStyle(_LS_OBJID page, int32_t* count);

// The page's fonts, walked and counted as the paragraph styles above.
VANTU_API _LS_OBJID L_LPGAddLFont(_LS_OBJID page);
VANTU_API RECERR L_LPGCreateLFontIterator(_LS_OBJID page, L_ITERATOR* iterator);
VANTU_API RECERR L_LPGDeleteLFontIterator(_LS_OBJID page, L_ITERATOR iterator);
VANTU_API RECERR L_LPGInitLFontIterator(_LS_OBJID page, L_ITERATOR iterator, int32_t fromEnd);
VANTU_API RECERR L_LPGNextLFontId(_LS_OBJID page, _LS_OBJID* font, L_ITERATOR iterator);
VANTU_API RECERR L_LPGPrevLFontId(_LS_OBJID page, _LS_OBJID* font, L_ITERATOR iterator);
VANTU_API RECERR L_LPGGetNumberOfLFont(_LS_OBJID page, int32_t* count);

// ---- paragraph styles --------------------------------------------------------------------------------
// Open adds a lock (the style stays in memory while open); Close gives it back, and does nothing
// on a style you have not opened. Delete takes the style out of its page's list and out of the
// file. Save takes it out of the list only and parks its identifier (L_GetFromScratch).
VANTU_API RECERR L_LPSOpenLParaStyle(_LS_OBJID style);
VANTU_API RECERR L_LPSCloseLParaStyle(_LS_OBJID style);
VANTU_API RECERR L_LPSDeleteLParaStyle(_LS_OBJID style);
VANTU_API RECERR L_LPSSave(_LS_OBJID style);

// With 0x400 in the mask the tabs are replaced by a sorted copy of those the record points at.
VANTU_API RECERR L_LPSSetParFormat(_LS_OBJID style, _LS_PARATTR format);
VANTU_API RECERR L_LPSClearParFormatSetBits(_LS_OBJID style, uint32_t bits);
VANTU_API RECERR L_LPSGetParFormat(_LS_OBJID style, _LS_PARATTR* format);

// One field each: stores the value and sets its bit. A space before or after below 0 is
// L_ERROR_PARAMETER.
VANTU_API RECERR L_LPSSetAlignment(_LS_OBJID style, _LE_ALIGNMENT alignment);
VANTU_API RECERR L_LPSSetFirstLineIndent(_LS_OBJID style, int32_t indent);
VANTU_API RECERR L_LPSSetLeftIndent(_LS_OBJID style, int32_t indent);
VANTU_API RECERR L_LPSSetRightIndent(_LS_OBJID style, int32_t indent);
VANTU_API RECERR L_LPSSetSpaceBefore(_LS_OBJID style, int32_t space);
VANTU_API RECERR L_LPSSetSpaceAfter(_LS_OBJID style, int32_t space);
VANTU_API RECERR L_LPSSetLineSpacing(_LS_OBJID style, _LS_LINESPACING spacing);
VANTU_API RECERR L_LPSSetBullets(_LS_OBJID style, _LS_BULLETS bullets);
VANTU_API RECERR L_LPSSetPagination(_LS_OBJID style, _LS_PAGINATION pagination);
VANTU_API RECERR L_LPSSetDropCap(_LS_OBJID style, _LS_DROPCAP dropCap);

// One field each: the value and 1 to isSet when its bit is set, else 0 to isSet only.
VANTU_API RECERR L_LPSGetAlignment(_LS_OBJID style, _LE_ALIGNMENT* alignment, uint32_t* isSet);
VANTU_API RECERR L_LPSGetFirstLineIndent(_LS_OBJID style, int32_t* indent, uint32_t* isSet);
VANTU_API RECERR L_LPSGetLeftIndent(_LS_OBJID style, int32_t* indent, uint32_t* isSet);
VANTU_API RECERR L_LPSGetRightIndent(_LS_OBJID style, int32_t* indent, uint32_t* isSet);
VANTU_API RECERR L_LPSGetSpaceBefore(_LS_OBJID style, int32_t* space, uint32_t* isSet);
VANTU_API RECERR L_LPSGetSpaceAfter(_LS_OBJID style, int32_t* space, uint32_t* isSet);
VANTU_API RECERR L_LPSGetLineSpacing(_LS_OBJID style, _LS_LINESPACING* spacing, uint32_t* isSet);
VANTU_API RECERR L_LPSGetBullets(_LS_OBJID style, _LS_BULLETS* bullets, uint32_t* isSet);
VANTU_API RECERR L_LPSGetPagination(_LS_OBJID style, _LS_PAGINATION* pagination, uint32_t* isSet);
VANTU_API RECERR L_LPSGetDropCap(_LS_OBJID style, _LS_DROPCAP* dropCap, uint32_t* isSet);

// Replaces the tabs by a sorted copy of count (>= 0) tabs, bit 0x400 untouched (a negative count,
// or null tabs with a positive count, is L_ERROR_PARAMETER); the getter hands out a copy of every
// tab (null for none); add inserts one after every tab of no greater position.
VANTU_API RECERR L_LPSSetTabs(_LS_OBJID style, const _LS_TAB* tabs, int32_t count);
VANTU_API RECERR L_LPSGetTabs(_LS_OBJID style, _LS_TAB** tabs, int32_t* count);
VANTU_API RECERR L_LPSAddTab(_LS_OBJID style, _LS_TAB tab);
// Removes the first tab at tab.position; with none there, records L_WARNING_NOTFOUND and succeeds.
VANTU_API RECERR L_LPSDeleteTab(_LS_OBJID style, _LS_TAB tab);
// Removes every tab and puts the tab cursor on the first one / puts the cursor on the first tab.
VANTU_API RECERR L_LPSDeleteAllTabs(_LS_OBJID style);
VANTU_API RECERR L_LPSInitTabIterator(_LS_OBJID style);
// found 1 and the tab under the cursor, or found 0 (tab untouched) past the last.
VANTU_API RECERR L_LPSNextTab(_LS_OBJID style, _LS_TAB* tab, uint32_t* found);

// The null identifier unlinks. The getter gives null when the linked style no longer exists, and
// forgets the link.
VANTU_API RECERR L_LPSSetLCharStyle(_LS_OBJID style, _LS_OBJID charStyle);
VANTU_API RECERR L_LPSGetLCharStyle(_LS_OBJID style, _LS_OBJID* charStyle);
// The style's name, copied; a null name is L_ERROR_PARAMETER.
VANTU_API RECERR L_LPSSetStyleName(_LS_OBJID style, const VWCHAR* name);
VANTU_API RECERR L_LPSGetStyleName(_LS_OBJID style, const VWCHAR** name);

// ---- character styles --------------------------------------------------------------------------------
// Open adds a lock; Close gives it back, and does nothing on a style you have not opened. Delete
// takes the style out of its page's list and out of the file; Save takes it out of the list only
// and parks its identifier (L_GetFromScratch).
VANTU_API RECERR L_LCSOpenLCharStyle(_LS_OBJID style);
VANTU_API RECERR L_LCSCloseLCharStyle(_LS_OBJID style);
VANTU_API RECERR L_LCSDeleteLCharStyle(_LS_OBJID style);
VANTU_API RECERR L_LCSSave(_LS_OBJID style);

// Sets the flagged fields (all checked first) and ORs the mask in; clear-bits clears the given bits
// and keeps the values.
VANTU_API RECERR L_LCSSetCharFormat(_LS_OBJID style, _LS_CHARATTR format);
VANTU_API RECERR L_LCSClearCharFormatSetBits(_LS_OBJID style, uint32_t bits);
// The whole format: mask and all twelve fields, set or not.
VANTU_API RECERR L_LCSGetCharFormat(_LS_OBJID style, _LS_CHARATTR* format);

// One field each: stores the value and sets its bit. A size or scale below 1 is L_ERROR_PARAMETER.
VANTU_API RECERR L_LCSSetFontSize(_LS_OBJID style, int32_t size);
VANTU_API RECERR L_LCSSetFontStyle(_LS_OBJID style, _LE_FONTSTYLE fontStyle);
VANTU_API RECERR L_LCSSetUnderline(_LS_OBJID style, _LE_UNDERLINE underline);
VANTU_API RECERR L_LCSSetStrikethrough(_LS_OBJID style, _LE_STRIKETHROUGH strikethrough);
VANTU_API RECERR L_LCSSetSubSuperScript(_LS_OBJID style, _LE_SUPERSCRIPT subSuper);
VANTU_API RECERR L_LCSSetForegroundColor(_LS_OBJID style, uint32_t color);
VANTU_API RECERR L_LCSSetBackgroundColor(_LS_OBJID style, uint32_t color);
VANTU_API RECERR L_LCSSetLanguage(_LS_OBJID style, LANGUAGES language);
VANTU_API RECERR L_LCSSetCharSpacing(_LS_OBJID style, int32_t spacing);
VANTU_API RECERR L_LCSSetFontScale(_LS_OBJID style, int32_t scale);
VANTU_API RECERR L_LCSSetTextDirection(_LS_OBJID style, _LE_TEXTDIRECTION direction);
VANTU_API RECERR L_LCSSetFontVariant(_LS_OBJID style, uint32_t variant);

// One field each: the value and 1 to isSet when its bit is set, else 0 to isSet only.
VANTU_API RECERR L_LCSGetFontSize(_LS_OBJID style, int32_t* size, uint32_t* isSet);
VANTU_API RECERR L_LCSGetFontStyle(_LS_OBJID style, uint32_t* fontStyle, uint32_t* isSet);
VANTU_API RECERR L_LCSGetUnderline(_LS_OBJID style, uint32_t* underline, uint32_t* isSet);
VANTU_API RECERR L_LCSGetStrikethrough(_LS_OBJID style, uint32_t* strikethrough, uint32_t* isSet);
VANTU_API RECERR L_LCSGetSubSuperScript(_LS_OBJID style, uint32_t* subSuper, uint32_t* isSet);
VANTU_API RECERR L_LCSGetForegroundColor(_LS_OBJID style, uint32_t* color, uint32_t* isSet);
VANTU_API RECERR L_LCSGetBackgroundColor(_LS_OBJID style, uint32_t* color, uint32_t* isSet);
VANTU_API RECERR L_LCSGetLanguage(_LS_OBJID style, uint32_t* language, uint32_t* isSet);
VANTU_API RECERR L_LCSGetCharSpacing(_LS_OBJID style, int32_t* spacing, uint32_t* isSet);
VANTU_API RECERR L_LCSGetFontScale(_LS_OBJID style, int32_t* scale, uint32_t* isSet);
VANTU_API RECERR L_LCSGetTextDirection(_LS_OBJID style, uint32_t* direction, uint32_t* isSet);
VANTU_API RECERR L_LCSGetFontVariant(_LS_OBJID style, uint32_t* variant, uint32_t* isSet);

// Only the local part of the font's identifier is kept; the getter gives it on the style's page,
// whether or not that font still exists (null when none is stored).
VANTU_API RECERR L_LCSSetLFontId(_LS_OBJID style, _LS_OBJID font);
VANTU_API RECERR L_LCSGetLFontId(_LS_OBJID style, _LS_OBJID* font);
// The style's name, copied; a null name is L_ERROR_PARAMETER.
VANTU_API RECERR L_LCSSetStyleName(_LS_OBJID style, const VWCHAR* name);
VANTU_API RECERR L_LCSGetStyleName(_LS_OBJID style, const VWCHAR** name);

// ---- fonts -----------------------------------------------------------------------------------------
// A new font is "Arial", family 0, pitch 0. Family and pitch are stored as given. The name in the
// attributes is the font's name: L_LFGetAttr hands out a copy of it.
// Open adds a lock; Close gives it back, and does nothing on a font you have not opened. Delete
// takes the font out of its page's list and out of the file; Save takes it out of the list only and
// parks its identifier (L_GetFromScratch). A null name is L_ERROR_PARAMETER.
VANTU_API RECERR L_LFOpenLFont(_LS_OBJID font);
VANTU_API RECERR L_LFCloseLFont(_LS_OBJID font);
VANTU_API RECERR L_LFDeleteLFont(_LS_OBJID font);
VANTU_API RECERR L_LFSave(_LS_OBJID font);
VANTU_API RECERR L_LFSetFontName(_LS_OBJID font, const VWCHAR* name);
VANTU_API RECERR L_LFGetFontName(_LS_OBJID font, const VWCHAR** name);
VANTU_API RECERR L_LFSetFamily(_LS_OBJID font, _LE_FONTFAMILY family);
VANTU_API RECERR L_LFGetFamily(_LS_OBJID font, uint32_t* family);
VANTU_API RECERR L_LFSetPitch(_LS_OBJID font, _LE_FONTPITCH pitch);
VANTU_API RECERR L_LFGetPitch(_LS_OBJID font, uint32_t* pitch);
VANTU_API RECERR L_LFSetAttr(_LS_OBJID font, _LS_FONTATTR attributes);
VANTU_API RECERR L_LFGetAttr(_LS_OBJID font, _LS_FONTATTR* attributes);

} // extern "C"
