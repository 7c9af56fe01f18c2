// The exported functions of the page's style sheet: paragraph styles, character styles and fonts.
// They log as the logical page's exported functions do.
#define VANTU_UNIT "VantuLogPage"

#include "VantuLogStyles.h"

#include "core/OpenClose.h"
#include "core/Protocol.h"
#include "core/VantuPtr.h"
#include "logical/LLCharStyle.h"
#include "logical/LLFont.h"
#include "logical/LLLogicalPage.h"
#include "logical/LLParaStyle.h"

using ParaStyle = CLLParaStyle;
using CharStyle = CLLCharStyle;
using Font = CLLFont;
using Page = CLLLogicalPage;

extern "C" {

// ---- the logical page's lists -----------------------------------------------------------------------

_LS_OBJID L_LPGAddLParaStyle(_LS_OBJID id) { return V_ID(Page, id, o.ParaStyles().Add<ParaStyle>()); }
RECERR L_LPGCreateLParaStyleIterator(_LS_OBJID id, L_ITERATOR* it) {
    return V_OBJ(Page, id, o.ParaStyles().CreateIterator(it));
}
RECERR L_LPGDeleteLParaStyleIterator(_LS_OBJID id, L_ITERATOR it) {
    return V_OBJ(Page, id, o.ParaStyles().DeleteIterator(it));
}
RECERR L_LPGInitLParaStyleIterator(_LS_OBJID id, L_ITERATOR it, int32_t fromEnd) {
    return V_OBJ(Page, id, o.ParaStyles().InitIterator(it, fromEnd));
}
RECERR L_LPGNextLParaStyleId(_LS_OBJID id, _LS_OBJID* style, L_ITERATOR it) {
    return V_OBJ(Page, id, o.ParaStyles().Next(style, it));
}
RECERR L_LPGPrevLParaStyleId(_LS_OBJID id, _LS_OBJID* style, L_ITERATOR it) {
    return V_OBJ(Page, id, o.ParaStyles().Prev(style, it));
}
RECERR L_LPGGetNumberOfLParaStyle(_LS_OBJID id, int32_t* count) {
    return V_OBJ(Page, id, o.ParaStyles().Count(count));
}

_LS_OBJID L_LPGAddLCharStyle(_LS_OBJID id) { return V_ID(Page, id, o.CharStyles().Add<CharStyle>()); }
RECERR L_LPGCreateLCharStyleIterator(_LS_OBJID id, L_ITERATOR* it) {
    return V_OBJ(Page, id, o.CharStyles().CreateIterator(it));
}
RECERR L_LPGDeleteLCharStyleIterator(_LS_OBJID id, L_ITERATOR it) {
    return V_OBJ(Page, id, o.CharStyles().DeleteIterator(it));
}
RECERR L_LPGInitLCharStyleIterator(_LS_OBJID id, L_ITERATOR it, int32_t fromEnd) {
    return V_OBJ(Page, id, o.CharStyles().InitIterator(it, fromEnd));
}
RECERR L_LPGNextLCharStyleId(_LS_OBJID id, _LS_OBJID* style, L_ITERATOR it) {
    return V_OBJ(Page, id, o.CharStyles().Next(style, it));
}
RECERR L_LPGPrevLCharStyleId(_LS_OBJID id, _LS_OBJID* style, L_ITERATOR it) {
    return V_OBJ(Page, id, o.CharStyles().Prev(style, it));
}
RECERR L_LPGGetNumberOfLCharStyle(_LS_OBJID id, int32_t* count) {
    return V_OBJ(Page, id, o.CharStyles().Count(count));
}

_LS_OBJID L_LPGAddLFont(_LS_OBJID id) { return V_ID(Page, id, o.Fonts().Add<Font>()); }
RECERR L_LPGCreateLFontIterator(_LS_OBJID id, L_ITERATOR* it) {
    return V_OBJ(Page, id, o.Fonts().CreateIterator(it));
}
RECERR L_LPGDeleteLFontIterator(_LS_OBJID id, L_ITERATOR it) {
    return V_OBJ(Page, id, o.Fonts().DeleteIterator(it));
}
RECERR L_LPGInitLFontIterator(_LS_OBJID id, L_ITERATOR it, int32_t fromEnd) {
    return V_OBJ(Page, id, o.Fonts().InitIterator(it, fromEnd));
}
RECERR L_LPGNextLFontId(_LS_OBJID id, _LS_OBJID* font, L_ITERATOR it) {
    return V_OBJ(Page, id, o.Fonts().Next(font, it));
}
RECERR L_LPGPrevLFontId(_LS_OBJID id, _LS_OBJID* font, L_ITERATOR it) {
    return V_OBJ(Page, id, o.Fonts().Prev(font, it));
}
RECERR L_LPGGetNumberOfLFont(_LS_OBJID id, int32_t* count) { return V_OBJ(Page, id, o.Fonts().Count(count)); }

// ---- paragraph styles --------------------------------------------------------------------------------

V_OPEN_CLOSE(ParaStyle, LPS, LParaStyle)
RECERR L_LPSDeleteLParaStyle(_LS_OBJID id) { return V_OBJ(ParaStyle, id, o.DeleteLParaStyle()); }
RECERR L_LPSSave(_LS_OBJID id) { return V_OBJ(ParaStyle, id, o.Save()); }

RECERR L_LPSSetParFormat(_LS_OBJID id, _LS_PARATTR format) {
    return V_OBJ(ParaStyle, id, o.SetParFormat(format));
}
RECERR L_LPSClearParFormatSetBits(_LS_OBJID id, uint32_t bits) {
    return V_OBJ(ParaStyle, id, o.ClearParFormatSetBits(bits));
}
RECERR L_LPSGetParFormat(_LS_OBJID id, _LS_PARATTR* format) {
    return V_OBJ(ParaStyle, id, o.GetParFormat(format));
}

RECERR L_LPSSetAlignment(_LS_OBJID id, _LE_ALIGNMENT alignment) {
    return V_OBJ(ParaStyle, id, o.SetAlignment(alignment));
}
RECERR L_LPSSetFirstLineIndent(_LS_OBJID id, int32_t indent) {
    return V_OBJ(ParaStyle, id, o.SetFirstLineIndent(indent));
}
RECERR L_LPSSetLeftIndent(_LS_OBJID id, int32_t indent) {
    return V_OBJ(ParaStyle, id, o.SetLeftIndent(indent));
}
RECERR L_LPSSetRightIndent(_LS_OBJID id, int32_t indent) {
    return V_OBJ(ParaStyle, id, o.SetRightIndent(indent));
}
RECERR L_LPSSetSpaceBefore(_LS_OBJID id, int32_t space) {
    return V_OBJ(ParaStyle, id, o.SetSpaceBefore(space));
}
RECERR L_LPSSetSpaceAfter(_LS_OBJID id, int32_t space) {
    return V_OBJ(ParaStyle, id, o.SetSpaceAfter(space));
}
RECERR L_LPSSetLineSpacing(_LS_OBJID id, _LS_LINESPACING spacing) {
    return V_OBJ(ParaStyle, id, o.SetLineSpacing(spacing));
}
RECERR L_LPSSetBullets(_LS_OBJID id, _LS_BULLETS bullets) {
    return V_OBJ(ParaStyle, id, o.SetBullets(bullets));
}
RECERR L_LPSSetPagination(_LS_OBJID id, _LS_PAGINATION pagination) {
    return V_OBJ(ParaStyle, id, o.SetPagination(pagination));
}
RECERR L_LPSSetDropCap(_LS_OBJID id, _LS_DROPCAP dropCap) {
    return V_OBJ(ParaStyle, id, o.SetDropCap(dropCap));
}

RECERR L_LPSGetAlignment(_LS_OBJID id, _LE_ALIGNMENT* alignment, uint32_t* isSet) {
    return V_OBJ(ParaStyle, id, o.GetAlignment(alignment, isSet));
}
RECERR L_LPSGetFirstLineIndent(_LS_OBJID id, int32_t* indent, uint32_t* isSet) {
    return V_OBJ(ParaStyle, id, o.GetFirstLineIndent(indent, isSet));
}
RECERR L_LPSGetLeftIndent(_LS_OBJID id, int32_t* indent, uint32_t* isSet) {
    return V_OBJ(ParaStyle, id, o.GetLeftIndent(indent, isSet));
}
RECERR L_LPSGetRightIndent(_LS_OBJID id, int32_t* indent, uint32_t* isSet) {
    return V_OBJ(ParaStyle, id, o.GetRightIndent(indent, isSet));
}
RECERR L_LPSGetSpaceBefore(_LS_OBJID id, int32_t* space, uint32_t* isSet) {
    return V_OBJ(ParaStyle, id, o.GetSpaceBefore(space, isSet));
}
RECERR L_LPSGetSpaceAfter(_LS_OBJID id, int32_t* space, uint32_t* isSet) {
    return V_OBJ(ParaStyle, id, o.GetSpaceAfter(space, isSet));
}
RECERR L_LPSGetLineSpacing(_LS_OBJID id, _LS_LINESPACING* spacing, uint32_t* isSet) {
    return V_OBJ(ParaStyle, id, o.GetLineSpacing(spacing, isSet));
}
RECERR L_LPSGetBullets(_LS_OBJID id, _LS_BULLETS* bullets, uint32_t* isSet) {
    return V_OBJ(ParaStyle, id, o.GetBullets(bullets, isSet));
}
RECERR L_LPSGetPagination(_LS_OBJID id, _LS_PAGINATION* pagination, uint32_t* isSet) {
    return V_OBJ(ParaStyle, id, o.GetPagination(pagination, isSet));
}
RECERR L_LPSGetDropCap(_LS_OBJID id, _LS_DROPCAP* dropCap, uint32_t* isSet) {
    return V_OBJ(ParaStyle, id, o.GetDropCap(dropCap, isSet));
}

RECERR L_LPSSetTabs(_LS_OBJID id, const _LS_TAB* tabs, int32_t count) {
    return V_OBJ(ParaStyle, id, o.SetTabs(tabs, count));
}
RECERR L_LPSGetTabs(_LS_OBJID id, _LS_TAB** tabs, int32_t* count) {
    return V_OBJ(ParaStyle, id, o.GetTabs(tabs, count));
}
RECERR L_LPSAddTab(_LS_OBJID id, _LS_TAB tab) { return V_OBJ(ParaStyle, id, o.AddTab(tab)); }
RECERR L_LPSDeleteTab(_LS_OBJID id, _LS_TAB tab) { return V_OBJ(ParaStyle, id, o.DeleteTab(tab)); }
RECERR L_LPSDeleteAllTabs(_LS_OBJID id) { return V_OBJ(ParaStyle, id, o.DeleteAllTabs()); }
RECERR L_LPSInitTabIterator(_LS_OBJID id) { return V_OBJ(ParaStyle, id, o.InitTabIterator()); }
RECERR L_LPSNextTab(_LS_OBJID id, _LS_TAB* tab, uint32_t* found) {
    return V_OBJ(ParaStyle, id, o.NextTab(tab, found));
}

RECERR L_LPSSetLCharStyle(_LS_OBJID id, _LS_OBJID charStyle) {
    return V_OBJ(ParaStyle, id, o.SetLCharStyle(charStyle));
}
RECERR L_LPSGetLCharStyle(_LS_OBJID id, _LS_OBJID* charStyle) {
    return V_OBJ(ParaStyle, id, o.GetLCharStyle(charStyle));
}
RECERR L_LPSSetStyleName(_LS_OBJID id, const VWCHAR* name) {
    return V_OBJ(ParaStyle, id, o.SetStyleName(name));
}
RECERR L_LPSGetStyleName(_LS_OBJID id, const VWCHAR** name) {
    return V_OBJ(ParaStyle, id, o.GetStyleName(name));
}

// ---- character styles --------------------------------------------------------------------------------

V_OPEN_CLOSE(CharStyle, LCS, LCharStyle)
RECERR L_LCSDeleteLCharStyle(_LS_OBJID id) { return V_OBJ(CharStyle, id, o.DeleteLCharStyle()); }
RECERR L_LCSSave(_LS_OBJID id) { return V_OBJ(CharStyle, id, o.Save()); }

RECERR L_LCSSetCharFormat(_LS_OBJID id, _LS_CHARATTR format) {
    return V_OBJ(CharStyle, id, o.SetCharFormat(format));
}
RECERR L_LCSClearCharFormatSetBits(_LS_OBJID id, uint32_t bits) {
    return V_OBJ(CharStyle, id, o.ClearCharFormatSetBits(bits));
}
RECERR L_LCSGetCharFormat(_LS_OBJID id, _LS_CHARATTR* format) {
    return V_OBJ(CharStyle, id, o.GetCharFormat(format));
}

RECERR L_LCSSetFontSize(_LS_OBJID id, int32_t size) { return V_OBJ(CharStyle, id, o.SetFontSize(size)); }
RECERR L_LCSSetFontStyle(_LS_OBJID id, _LE_FONTSTYLE fontStyle) {
    return V_OBJ(CharStyle, id, o.SetFontStyle(fontStyle));
}
RECERR L_LCSSetUnderline(_LS_OBJID id, _LE_UNDERLINE underline) {
    return V_OBJ(CharStyle, id, o.SetUnderline(underline));
}
RECERR L_LCSSetStrikethrough(_LS_OBJID id, _LE_STRIKETHROUGH strikethrough) {
    return V_OBJ(CharStyle, id, o.SetStrikethrough(strikethrough));
}
RECERR L_LCSSetSubSuperScript(_LS_OBJID id, _LE_SUPERSCRIPT subSuper) {
    return V_OBJ(CharStyle, id, o.SetSubSuperScript(subSuper));
}
RECERR L_LCSSetForegroundColor(_LS_OBJID id, uint32_t color) {
    return V_OBJ(CharStyle, id, o.SetForegroundColor(color));
}
RECERR L_LCSSetBackgroundColor(_LS_OBJID id, uint32_t color) {
    return V_OBJ(CharStyle, id, o.SetBackgroundColor(color));
}
RECERR L_LCSSetLanguage(_LS_OBJID id, LANGUAGES language) {
    return V_OBJ(CharStyle, id, o.SetLanguage(language));
}
RECERR L_LCSSetCharSpacing(_LS_OBJID id, int32_t spacing) {
    return V_OBJ(CharStyle, id, o.SetCharSpacing(spacing));
}
RECERR L_LCSSetFontScale(_LS_OBJID id, int32_t scale) { return V_OBJ(CharStyle, id, o.SetFontScale(scale)); }
RECERR L_LCSSetTextDirection(_LS_OBJID id, _LE_TEXTDIRECTION direction) {
    return V_OBJ(CharStyle, id, o.SetTextDirection(direction));
}
RECERR L_LCSSetFontVariant(_LS_OBJID id, uint32_t variant) {
    return V_OBJ(CharStyle, id, o.SetFontVariant(variant));
}

RECERR L_LCSGetFontSize(_LS_OBJID id, int32_t* size, uint32_t* isSet) {
    return V_OBJ(CharStyle, id, o.GetFontSize(size, isSet));
}
RECERR L_LCSGetFontStyle(_LS_OBJID id, uint32_t* fontStyle, uint32_t* isSet) {
    return V_OBJ(CharStyle, id, o.GetFontStyle(fontStyle, isSet));
}
RECERR L_LCSGetUnderline(_LS_OBJID id, uint32_t* underline, uint32_t* isSet) {
    return V_OBJ(CharStyle, id, o.GetUnderline(underline, isSet));
}
RECERR L_LCSGetStrikethrough(_LS_OBJID id, uint32_t* strikethrough, uint32_t* isSet) {
    return V_OBJ(CharStyle, id, o.GetStrikethrough(strikethrough, isSet));
}
RECERR L_LCSGetSubSuperScript(_LS_OBJID id, uint32_t* subSuper, uint32_t* isSet) {
    return V_OBJ(CharStyle, id, o.GetSubSuperScript(subSuper, isSet));
}
RECERR L_LCSGetForegroundColor(_LS_OBJID id, uint32_t* color, uint32_t* isSet) {
    return V_OBJ(CharStyle, id, o.GetForegroundColor(color, isSet));
}
RECERR L_LCSGetBackgroundColor(_LS_OBJID id, uint32_t* color, uint32_t* isSet) {
    return V_OBJ(CharStyle, id, o.GetBackgroundColor(color, isSet));
}
RECERR L_LCSGetLanguage(_LS_OBJID id, uint32_t* language, uint32_t* isSet) {
    return V_OBJ(CharStyle, id, o.GetLanguage(language, isSet));
}
RECERR L_LCSGetCharSpacing(_LS_OBJID id, int32_t* spacing, uint32_t* isSet) {
    return V_OBJ(CharStyle, id, o.GetCharSpacing(spacing, isSet));
}
RECERR L_LCSGetFontScale(_LS_OBJID id, int32_t* scale, uint32_t* isSet) {
    return V_OBJ(CharStyle, id, o.GetFontScale(scale, isSet));
}
RECERR L_LCSGetTextDirection(_LS_OBJID id, uint32_t* direction, uint32_t* isSet) {
    return V_OBJ(CharStyle, id, o.GetTextDirection(direction, isSet));
}
RECERR L_LCSGetFontVariant(_LS_OBJID id, uint32_t* variant, uint32_t* isSet) {
    return V_OBJ(CharStyle, id, o.GetFontVariant(variant, isSet));
}

RECERR L_LCSSetLFontId(_LS_OBJID id, _LS_OBJID font) { return V_OBJ(CharStyle, id, o.SetLFontId(font)); }
RECERR L_LCSGetLFontId(_LS_OBJID id, _LS_OBJID* font) { return V_OBJ(CharStyle, id, o.GetLFontId(font)); }
RECERR L_LCSSetStyleName(_LS_OBJID id, const VWCHAR* name) {
    return V_OBJ(CharStyle, id, o.SetStyleName(name));
}
RECERR L_LCSGetStyleName(_LS_OBJID id, const VWCHAR** name) {
    return V_OBJ(CharStyle, id, o.GetStyleName(name));
}

// ---- fonts -----------------------------------------------------------------------------------------

V_OPEN_CLOSE(Font, LF, LFont)
RECERR L_LFDeleteLFont(_LS_OBJID id) { return V_OBJ(Font, id, o.DeleteLFont()); }
RECERR L_LFSave(_LS_OBJID id) { return V_OBJ(Font, id, o.Save()); }
RECERR L_LFSetFontName(_LS_OBJID id, const VWCHAR* name) { return V_OBJ(Font, id, o.SetFontName(name)); }
RECERR L_LFGetFontName(_LS_OBJID id, const VWCHAR** name) { return V_OBJ(Font, id, o.GetFontName(name)); }
RECERR L_LFSetFamily(_LS_OBJID id, _LE_FONTFAMILY family) { return V_OBJ(Font, id, o.SetFamily(family)); }
RECERR L_LFGetFamily(_LS_OBJID id, uint32_t* family) { return V_OBJ(Font, id, o.GetFamily(family)); }
RECERR L_LFSetPitch(_LS_OBJID id, _LE_FONTPITCH pitch) { return V_OBJ(Font, id, o.SetPitch(pitch)); }
RECERR L_LFGetPitch(_LS_OBJID id, uint32_t* pitch) { return V_OBJ(Font, id, o.GetPitch(pitch)); }
RECERR L_LFSetAttr(_LS_OBJID id, _LS_FONTATTR attributes) { return V_OBJ(Font, id, o.SetAttr(attributes)); }
RECERR L_LFGetAttr(_LS_OBJID id, _LS_FONTATTR* attributes) { return V_OBJ(Font, id, o.GetAttr(attributes)); }

} // extern "C"
