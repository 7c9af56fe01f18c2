// The exported functions of the logical document's style sheet: character styles, paragraph
// styles, paragraph attributes and fonts. They log as the document's exported functions do.
#define VANTU_UNIT "VantuLogDoc"

#include "VantuDocStyles.h"

#include "core/OpenClose.h"
#include "core/Protocol.h"
#include "core/VantuPtr.h"
#include "document/LDCharStyle.h"
#include "document/LDFont.h"
#include "document/LDParaAttr.h"
#include "document/LDParaStyle.h"

using CharStyle = CLDCharStyle;
using ParaStyle = CLDParaStyle;
using ParaAttr = CLDParaAttr;
using Font = CLDFont;

extern "C" {

// ---- character styles --------------------------------------------------------------------------------

V_OPEN_CLOSE(CharStyle, DCS, DCharStyle)
RECERR L_DCSDeleteDCharStyle(_LS_OBJID id) { return V_OBJ(CharStyle, id, o.DeleteDCharStyle()); }
RECERR L_DCSSave(_LS_OBJID id) { return V_OBJ(CharStyle, id, o.Save()); }

RECERR L_DCSAddLCharStyle(_LS_OBJID id, _LS_OBJID s) { return V_OBJ(CharStyle, id, o.AddLCharStyle(s)); }
RECERR L_DCSDeleteLCharStyleId(_LS_OBJID id, _LS_OBJID s) {
    return V_OBJ(CharStyle, id, o.DeleteLCharStyleId(s));
}
RECERR L_DCSCreateLCharStyleIterator(_LS_OBJID id, L_ITERATOR* it) {
    return V_OBJ(CharStyle, id, o.CreateLCharStyleIterator(it));
}
RECERR L_DCSDeleteLCharStyleIterator(_LS_OBJID id, L_ITERATOR it) {
    return V_OBJ(CharStyle, id, o.DeleteLCharStyleIterator(it));
}
RECERR L_DCSInitLCharStyleIterator(_LS_OBJID id, L_ITERATOR it, int32_t fromEnd) {
    return V_OBJ(CharStyle, id, o.InitLCharStyleIterator(it, fromEnd));
}
RECERR L_DCSNextLCharStyleId(_LS_OBJID id, _LS_OBJID* s, L_ITERATOR it) {
    return V_OBJ(CharStyle, id, o.NextLCharStyleId(s, it));
}
RECERR L_DCSPrevLCharStyleId(_LS_OBJID id, _LS_OBJID* s, L_ITERATOR it) {
    return V_OBJ(CharStyle, id, o.PrevLCharStyleId(s, it));
}
RECERR L_DCSGetNumberOfLCharStyle(_LS_OBJID id, uint32_t* n) {
    return V_OBJ(CharStyle, id, o.GetNumberOfLCharStyle(n));
}
RECERR L_DCSIsLCharStyle(_LS_OBJID id, _LS_OBJID s, uint32_t* answer) {
    return V_OBJ(CharStyle, id, o.IsLCharStyle(s, answer));
}

RECERR L_DCSSetCharFormat(_LS_OBJID id, _LS_CHARATTR f) { return V_OBJ(CharStyle, id, o.SetCharFormat(f)); }
RECERR L_DCSClearCharFormatSetBits(_LS_OBJID id, uint32_t bits) {
    return V_OBJ(CharStyle, id, o.ClearCharFormatSetBits(bits));
}
RECERR L_DCSGetCharFormat(_LS_OBJID id, _LS_CHARATTR* f) { return V_OBJ(CharStyle, id, o.GetCharFormat(f)); }

RECERR L_DCSSetFontSize(_LS_OBJID id, int32_t v) { return V_OBJ(CharStyle, id, o.SetFontSize(v)); }
RECERR L_DCSGetFontSize(_LS_OBJID id, int32_t* v, int32_t* set) {
    return V_OBJ(CharStyle, id, o.GetFontSize(v, set));
}
RECERR L_DCSSetFontStyle(_LS_OBJID id, _LE_FONTSTYLE v) { return V_OBJ(CharStyle, id, o.SetFontStyle(v)); }
RECERR L_DCSGetFontStyle(_LS_OBJID id, _LE_FONTSTYLE* v, int32_t* set) {
    return V_OBJ(CharStyle, id, o.GetFontStyle(v, set));
}
RECERR L_DCSSetUnderline(_LS_OBJID id, _LE_UNDERLINE v) { return V_OBJ(CharStyle, id, o.SetUnderline(v)); }
RECERR L_DCSGetUnderline(_LS_OBJID id, _LE_UNDERLINE* v, int32_t* set) {
    return V_OBJ(CharStyle, id, o.GetUnderline(v, set));
}
RECERR L_DCSSetStrikethrough(_LS_OBJID id, _LE_STRIKETHROUGH v) {
    return V_OBJ(CharStyle, id, o.SetStrikethrough(v));
}
RECERR L_DCSGetStrikethrough(_LS_OBJID id, _LE_STRIKETHROUGH* v, int32_t* set) {
    return V_OBJ(CharStyle, id, o.GetStrikethrough(v, set));
}
RECERR L_DCSSetSubSuperScript(_LS_OBJID id, _LE_SUPERSCRIPT v) {
    return V_OBJ(CharStyle, id, o.SetSubSuperScript(v));
}
RECERR L_DCSGetSubSuperScript(_LS_OBJID id, _LE_SUPERSCRIPT* v, int32_t* set) {
    return V_OBJ(CharStyle, id, o.GetSubSuperScript(v, set));
}
RECERR L_DCSSetForegroundColor(_LS_OBJID id, uint32_t v) {
    return V_OBJ(CharStyle, id, o.SetForegroundColor(v));
}
RECERR L_DCSGetForegroundColor(_LS_OBJID id, uint32_t* v, int32_t* set) {
    return V_OBJ(CharStyle, id, o.GetForegroundColor(v, set));
}
RECERR L_DCSSetBackgroundColor(_LS_OBJID id, uint32_t v) {
    return V_OBJ(CharStyle, id, o.SetBackgroundColor(v));
}
RECERR L_DCSGetBackgroundColor(_LS_OBJID id, uint32_t* v, int32_t* set) {
    return V_OBJ(CharStyle, id, o.GetBackgroundColor(v, set));
}
RECERR L_DCSSetLanguage(_LS_OBJID id, LANGUAGES v) { return V_OBJ(CharStyle, id, o.SetLanguage(v)); }
RECERR L_DCSGetLanguage(_LS_OBJID id, LANGUAGES* v, int32_t* set) {
    return V_OBJ(CharStyle, id, o.GetLanguage(v, set));
}
RECERR L_DCSSetCharSpacing(_LS_OBJID id, int32_t v) { return V_OBJ(CharStyle, id, o.SetCharSpacing(v)); }
RECERR L_DCSGetCharSpacing(_LS_OBJID id, int32_t* v, int32_t* set) {
    return V_OBJ(CharStyle, id, o.GetCharSpacing(v, set));
}
RECERR L_DCSSetFontScale(_LS_OBJID id, int32_t v) { return V_OBJ(CharStyle, id, o.SetFontScale(v)); }
RECERR L_DCSGetFontScale(_LS_OBJID id, int32_t* v, int32_t* set) {
    return V_OBJ(CharStyle, id, o.GetFontScale(v, set));
}
RECERR L_DCSSetTextDirection(_LS_OBJID id, _LE_TEXTDIRECTION v) {
    return V_OBJ(CharStyle, id, o.SetTextDirection(v));
}
RECERR L_DCSGetTextDirection(_LS_OBJID id, _LE_TEXTDIRECTION* v, int32_t* set) {
    return V_OBJ(CharStyle, id, o.GetTextDirection(v, set));
}
RECERR L_DCSSetFontVariant(_LS_OBJID id, uint32_t v) { return V_OBJ(CharStyle, id, o.SetFontVariant(v)); }
RECERR L_DCSGetFontVariant(_LS_OBJID id, uint32_t* v, int32_t* set) {
    return V_OBJ(CharStyle, id, o.GetFontVariant(v, set));
}

RECERR L_DCSSetFontId(_LS_OBJID id, _LS_OBJID font) { return V_OBJ(CharStyle, id, o.SetFontId(font)); }
RECERR L_DCSGetFontId(_LS_OBJID id, _LS_OBJID* font, void* unused) {
    return V_OBJ(CharStyle, id, o.GetFontId(font, unused));
}
RECERR L_DCSSetStyleName(_LS_OBJID id, const VWCHAR* name) {
    return V_OBJ(CharStyle, id, o.SetStyleName(name));
}
RECERR L_DCSGetStyleName(_LS_OBJID id, const VWCHAR** name) {
    return V_OBJ(CharStyle, id, o.GetStyleName(name));
}
RECERR L_DCSSetState(_LS_OBJID id, uint32_t state) { return V_OBJ(CharStyle, id, o.SetState(state)); }
RECERR L_DCSGetState(_LS_OBJID id, uint32_t* state) { return V_OBJ(CharStyle, id, o.GetState(state)); }

// ---- paragraph styles --------------------------------------------------------------------------------

V_OPEN_CLOSE(ParaStyle, DPS, DParaStyle)
RECERR L_DPSDeleteDParaStyle(_LS_OBJID id) { return V_OBJ(ParaStyle, id, o.DeleteDParaStyle()); }
RECERR L_DPSSave(_LS_OBJID id) { return V_OBJ(ParaStyle, id, o.Save()); }

RECERR L_DPSAddLParaStyle(_LS_OBJID id, _LS_OBJID s) { return V_OBJ(ParaStyle, id, o.AddLParaStyle(s)); }
RECERR L_DPSDeleteLParStyleId(_LS_OBJID id, _LS_OBJID s) {
    return V_OBJ(ParaStyle, id, o.DeleteLParStyleId(s));
}
RECERR L_DPSCreateLParaStyleIterator(_LS_OBJID id, L_ITERATOR* it) {
    return V_OBJ(ParaStyle, id, o.CreateLParaStyleIterator(it));
}
RECERR L_DPSDeleteLParaStyleIterator(_LS_OBJID id, L_ITERATOR it) {
    return V_OBJ(ParaStyle, id, o.DeleteLParaStyleIterator(it));
}
RECERR L_DPSInitLParaStyleIterator(_LS_OBJID id, L_ITERATOR it, int32_t fromEnd) {
    return V_OBJ(ParaStyle, id, o.InitLParaStyleIterator(it, fromEnd));
}
RECERR L_DPSNextLParaStyleId(_LS_OBJID id, _LS_OBJID* s, L_ITERATOR it) {
    return V_OBJ(ParaStyle, id, o.NextLParaStyleId(s, it));
}
RECERR L_DPSPrevLParaStyleId(_LS_OBJID id, _LS_OBJID* s, L_ITERATOR it) {
    return V_OBJ(ParaStyle, id, o.PrevLParaStyleId(s, it));
}
RECERR L_DPSGetNumberOfLParaStyle(_LS_OBJID id, uint32_t* n) {
    return V_OBJ(ParaStyle, id, o.GetNumberOfLParaStyle(n));
}

RECERR L_DPSSetDCharStyle(_LS_OBJID id, _LS_OBJID s) { return V_OBJ(ParaStyle, id, o.SetDCharStyle(s)); }
RECERR L_DPSGetDCharStyle(_LS_OBJID id, _LS_OBJID* s) { return V_OBJ(ParaStyle, id, o.GetDCharStyle(s)); }

RECERR L_DPSGetAlignment(_LS_OBJID id, _LE_ALIGNMENT* v, int32_t* set) {
    return V_OBJ(ParaStyle, id, o.GetAlignment(v, set));
}
RECERR L_DPSGetRightIndent(_LS_OBJID id, int32_t* v, int32_t* set) {
    return V_OBJ(ParaStyle, id, o.GetRightIndent(v, set));
}
RECERR L_DPSGetLeftIndent(_LS_OBJID id, int32_t* v, int32_t* set) {
    return V_OBJ(ParaStyle, id, o.GetLeftIndent(v, set));
}
RECERR L_DPSGetFirstLineIndent(_LS_OBJID id, int32_t* v, int32_t* set) {
    return V_OBJ(ParaStyle, id, o.GetFirstLineIndent(v, set));
}
RECERR L_DPSGetSpaceBefore(_LS_OBJID id, int32_t* v, int32_t* set) {
    return V_OBJ(ParaStyle, id, o.GetSpaceBefore(v, set));
}
RECERR L_DPSGetSpaceAfter(_LS_OBJID id, int32_t* v, int32_t* set) {
    return V_OBJ(ParaStyle, id, o.GetSpaceAfter(v, set));
}
RECERR L_DPSGetLineSpacing(_LS_OBJID id, _LS_LINESPACING* v, int32_t* set) {
    return V_OBJ(ParaStyle, id, o.GetLineSpacing(v, set));
}
RECERR L_DPSGetPagination(_LS_OBJID id, _LS_PAGINATION* v, int32_t* set) {
    return V_OBJ(ParaStyle, id, o.GetPagination(v, set));
}
RECERR L_DPSGetBullets(_LS_OBJID id, _LS_BULLETS* v, int32_t* set) {
    return V_OBJ(ParaStyle, id, o.GetBullets(v, set));
}
RECERR L_DPSGetDropCap(_LS_OBJID id, _LS_DROPCAP* v, int32_t* set) {
    return V_OBJ(ParaStyle, id, o.GetDropCap(v, set));
}
RECERR L_DPSGetTabs(_LS_OBJID id, _LS_TAB** tabs, int32_t* n) {
    return V_OBJ(ParaStyle, id, o.GetTabs(tabs, n));
}
RECERR L_DPSSetParFormat(_LS_OBJID id, _LS_PARATTR f) { return V_OBJ(ParaStyle, id, o.SetParFormat(f)); }
RECERR L_DPSClearParFormatSetBits(_LS_OBJID id, uint32_t bits) {
    return V_OBJ(ParaStyle, id, o.ClearParFormatSetBits(bits));
}
RECERR L_DPSGetParFormat(_LS_OBJID id, _LS_PARATTR* f) { return V_OBJ(ParaStyle, id, o.GetParFormat(f)); }

RECERR L_DPSSetAlignment(_LS_OBJID id, _LE_ALIGNMENT v) { return V_OBJ(ParaStyle, id, o.SetAlignment(v)); }
RECERR L_DPSSetRightIndent(_LS_OBJID id, int32_t v) { return V_OBJ(ParaStyle, id, o.SetRightIndent(v)); }
RECERR L_DPSSetLeftIndent(_LS_OBJID id, int32_t v) { return V_OBJ(ParaStyle, id, o.SetLeftIndent(v)); }
RECERR L_DPSSetFirstLineIndent(_LS_OBJID id, int32_t v) {
    return V_OBJ(ParaStyle, id, o.SetFirstLineIndent(v));
}
RECERR L_DPSSetSpaceBefore(_LS_OBJID id, int32_t v) { return V_OBJ(ParaStyle, id, o.SetSpaceBefore(v)); }
RECERR L_DPSSetSpaceAfter(_LS_OBJID id, int32_t v) { return V_OBJ(ParaStyle, id, o.SetSpaceAfter(v)); }
RECERR L_DPSSetLineSpacing(_LS_OBJID id, _LS_LINESPACING v) {
    return V_OBJ(ParaStyle, id, o.SetLineSpacing(v));
}
RECERR L_DPSSetPagination(_LS_OBJID id, _LS_PAGINATION v) { return V_OBJ(ParaStyle, id, o.SetPagination(v)); }
RECERR L_DPSSetBullets(_LS_OBJID id, _LS_BULLETS v) { return V_OBJ(ParaStyle, id, o.SetBullets(v)); }
RECERR L_DPSSetDropCap(_LS_OBJID id, _LS_DROPCAP v) { return V_OBJ(ParaStyle, id, o.SetDropCap(v)); }
RECERR L_DPSSetTabs(_LS_OBJID id, const _LS_TAB* tabs, int32_t n) {
    return V_OBJ(ParaStyle, id, o.SetTabs(tabs, n));
}
RECERR L_DPSAddTab(_LS_OBJID id, _LS_TAB tab) { return V_OBJ(ParaStyle, id, o.AddTab(tab)); }
RECERR L_DPSDeleteTab(_LS_OBJID id, _LS_TAB tab) { return V_OBJ(ParaStyle, id, o.DeleteTab(tab)); }
RECERR L_DPSDeleteAllTabs(_LS_OBJID id) { return V_OBJ(ParaStyle, id, o.DeleteAllTabs()); }
RECERR L_DPSInitTabIterator(_LS_OBJID id) { return V_OBJ(ParaStyle, id, o.InitTabIterator()); }
RECERR L_DPSNextTab(_LS_OBJID id, _LS_TAB* tab, uint32_t* found) {
    return V_OBJ(ParaStyle, id, o.NextTab(tab, found));
}

RECERR L_DPSSetStyleName(_LS_OBJID id, const VWCHAR* name) {
    return V_OBJ(ParaStyle, id, o.SetStyleName(name));
}
RECERR L_DPSGetStyleName(_LS_OBJID id, const VWCHAR** name) {
    return V_OBJ(ParaStyle, id, o.GetStyleName(name));
}
RECERR L_DPSSetState(_LS_OBJID id, uint32_t state) { return V_OBJ(ParaStyle, id, o.SetState(state)); }
RECERR L_DPSGetState(_LS_OBJID id, uint32_t* state) { return V_OBJ(ParaStyle, id, o.GetState(state)); }

// ---- paragraph attributes ----------------------------------------------------------------------------

V_OPEN_CLOSE(ParaAttr, DP, DParaAttr)
RECERR L_DPDeleteDParaAttr(_LS_OBJID id) { return V_OBJ(ParaAttr, id, o.DeleteDParaAttr()); }
RECERR L_DPSave(_LS_OBJID id) { return V_OBJ(ParaAttr, id, o.Save()); }

RECERR L_DPSetDParaStyleId(_LS_OBJID id, _LS_OBJID s) { return V_OBJ(ParaAttr, id, o.SetDParaStyleId(s)); }
RECERR L_DPGetDParaStyleId(_LS_OBJID id, _LS_OBJID* s) { return V_OBJ(ParaAttr, id, o.GetDParaStyleId(s)); }

RECERR L_DPGetAlignment(_LS_OBJID id, _LE_ALIGNMENT* v, int32_t* set, int32_t inherit) {
    return V_OBJ(ParaAttr, id, o.GetAlignment(v, set, inherit));
}
RECERR L_DPGetRightIndent(_LS_OBJID id, int32_t* v, int32_t* set, int32_t inherit) {
    return V_OBJ(ParaAttr, id, o.GetRightIndent(v, set, inherit));
}
RECERR L_DPGetLeftIndent(_LS_OBJID id, int32_t* v, int32_t* set, int32_t inherit) {
    return V_OBJ(ParaAttr, id, o.GetLeftIndent(v, set, inherit));
}
RECERR L_DPGetFirstLineIndent(_LS_OBJID id, int32_t* v, int32_t* set, int32_t inherit) {
    return V_OBJ(ParaAttr, id, o.GetFirstLineIndent(v, set, inherit));
}
RECERR L_DPGetSpaceBefore(_LS_OBJID id, int32_t* v, int32_t* set, int32_t inherit) {
    return V_OBJ(ParaAttr, id, o.GetSpaceBefore(v, set, inherit));
}
RECERR L_DPGetSpaceAfter(_LS_OBJID id, int32_t* v, int32_t* set, int32_t inherit) {
    return V_OBJ(ParaAttr, id, o.GetSpaceAfter(v, set, inherit));
}
RECERR L_DPGetLineSpacing(_LS_OBJID id, _LS_LINESPACING* v, int32_t* set, int32_t inherit) {
    return V_OBJ(ParaAttr, id, o.GetLineSpacing(v, set, inherit));
}
RECERR L_DPGetPagination(_LS_OBJID id, _LS_PAGINATION* v, int32_t* set, int32_t inherit) {
    return V_OBJ(ParaAttr, id, o.GetPagination(v, set, inherit));
}
RECERR L_DPGetBullets(_LS_OBJID id, _LS_BULLETS* v, int32_t* set, int32_t inherit) {
    return V_OBJ(ParaAttr, id, o.GetBullets(v, set, inherit));
}
RECERR L_DPGetDropCap(_LS_OBJID id, _LS_DROPCAP* v, int32_t* set, int32_t inherit) {
    return V_OBJ(ParaAttr, id, o.GetDropCap(v, set, inherit));
}
RECERR L_DPGetTabs(_LS_OBJID id, _LS_TAB** tabs, int32_t* n) {
    return V_OBJ(ParaAttr, id, o.GetTabs(tabs, n));
}
RECERR L_DPSetParFormat(_LS_OBJID id, _LS_PARATTR f) { return V_OBJ(ParaAttr, id, o.SetParFormat(f)); }
RECERR L_DPClearParFormatSetBits(_LS_OBJID id, uint32_t bits) {
    return V_OBJ(ParaAttr, id, o.ClearParFormatSetBits(bits));
}
// Callers outside get the tabs as a copy, never the attribute's own array.
RECERR L_DPGetParFormat(_LS_OBJID id, _LS_PARATTR* f, int32_t inherit) {
    return V_OBJ(ParaAttr, id, o.GetParFormatCopy(f, inherit));
}

RECERR L_DPSetAlignment(_LS_OBJID id, _LE_ALIGNMENT v) { return V_OBJ(ParaAttr, id, o.SetAlignment(v)); }
RECERR L_DPSetRightIndent(_LS_OBJID id, int32_t v) { return V_OBJ(ParaAttr, id, o.SetRightIndent(v)); }
RECERR L_DPSetLeftIndent(_LS_OBJID id, int32_t v) { return V_OBJ(ParaAttr, id, o.SetLeftIndent(v)); }
RECERR L_DPSetFirstLineIndent(_LS_OBJID id, int32_t v) {
    return V_OBJ(ParaAttr, id, o.SetFirstLineIndent(v));
}
RECERR L_DPSetSpaceBefore(_LS_OBJID id, int32_t v) { return V_OBJ(ParaAttr, id, o.SetSpaceBefore(v)); }
RECERR L_DPSetSpaceAfter(_LS_OBJID id, int32_t v) { return V_OBJ(ParaAttr, id, o.SetSpaceAfter(v)); }
RECERR L_DPSetLineSpacing(_LS_OBJID id, _LS_LINESPACING v) {
    return V_OBJ(ParaAttr, id, o.SetLineSpacing(v));
}
RECERR L_DPSetPagination(_LS_OBJID id, _LS_PAGINATION v) { return V_OBJ(ParaAttr, id, o.SetPagination(v)); }
RECERR L_DPSetBullets(_LS_OBJID id, _LS_BULLETS v) { return V_OBJ(ParaAttr, id, o.SetBullets(v)); }
RECERR L_DPSetDropCap(_LS_OBJID id, _LS_DROPCAP v) { return V_OBJ(ParaAttr, id, o.SetDropCap(v)); }
RECERR L_DPSetTabs(_LS_OBJID id, const _LS_TAB* tabs, int32_t n) {
    return V_OBJ(ParaAttr, id, o.SetTabs(tabs, n));
}
RECERR L_DPAddTab(_LS_OBJID id, _LS_TAB tab) { return V_OBJ(ParaAttr, id, o.AddTab(tab)); }
RECERR L_DPDeleteTab(_LS_OBJID id, _LS_TAB tab) { return V_OBJ(ParaAttr, id, o.DeleteTab(tab)); }
RECERR L_DPDeleteAllTabs(_LS_OBJID id) { return V_OBJ(ParaAttr, id, o.DeleteAllTabs()); }
RECERR L_DPInitTabIterator(_LS_OBJID id) { return V_OBJ(ParaAttr, id, o.InitTabIterator()); }
RECERR L_DPNextTab(_LS_OBJID id, _LS_TAB* tab, uint32_t* found) {
    return V_OBJ(ParaAttr, id, o.NextTab(tab, found));
}

// ---- fonts -------------------------------------------------------------------------------------------

V_OPEN_CLOSE(Font, DF, DFont)
RECERR L_DFDeleteDFont(_LS_OBJID id) { return V_OBJ(Font, id, o.DeleteDFont()); }
RECERR L_DFSave(_LS_OBJID id) { return V_OBJ(Font, id, o.Save()); }

RECERR L_DFSetFontName(_LS_OBJID id, const VWCHAR* name) { return V_OBJ(Font, id, o.SetFontName(name)); }
RECERR L_DFGetFontName(_LS_OBJID id, const VWCHAR** name) { return V_OBJ(Font, id, o.GetFontName(name)); }
RECERR L_DFSetFamily(_LS_OBJID id, uint32_t family) { return V_OBJ(Font, id, o.SetFamily(family)); }
RECERR L_DFGetFamily(_LS_OBJID id, uint32_t* family) { return V_OBJ(Font, id, o.GetFamily(family)); }
RECERR L_DFSetPitch(_LS_OBJID id, uint32_t pitch) { return V_OBJ(Font, id, o.SetPitch(pitch)); }
RECERR L_DFGetPitch(_LS_OBJID id, uint32_t* pitch) { return V_OBJ(Font, id, o.GetPitch(pitch)); }
RECERR L_DFSetAttr(_LS_OBJID id, _LS_FONTATTR attr) { return V_OBJ(Font, id, o.SetAttr(attr)); }
RECERR L_DFGetAttr(_LS_OBJID id, _LS_FONTATTR* attr) { return V_OBJ(Font, id, o.GetAttr(attr)); }

RECERR L_DFAddLFont(_LS_OBJID id, _LS_OBJID f) { return V_OBJ(Font, id, o.AddLFont(f)); }
RECERR L_DFDeleteLFontId(_LS_OBJID id, _LS_OBJID f) { return V_OBJ(Font, id, o.DeleteLFontId(f)); }
RECERR L_DFCreateLFontIterator(_LS_OBJID id, L_ITERATOR* it) {
    return V_OBJ(Font, id, o.CreateLFontIterator(it));
}
RECERR L_DFDeleteLFontIterator(_LS_OBJID id, L_ITERATOR it) {
    return V_OBJ(Font, id, o.DeleteLFontIterator(it));
}
RECERR L_DFInitLFontIterator(_LS_OBJID id, L_ITERATOR it, int32_t fromEnd) {
    return V_OBJ(Font, id, o.InitLFontIterator(it, fromEnd));
}
RECERR L_DFNextLFontId(_LS_OBJID id, _LS_OBJID* f, L_ITERATOR it) {
    return V_OBJ(Font, id, o.NextLFontId(f, it));
}
RECERR L_DFPrevLFontId(_LS_OBJID id, _LS_OBJID* f, L_ITERATOR it) {
    return V_OBJ(Font, id, o.PrevLFontId(f, it));
}
RECERR L_DFGetNumberOfLFont(_LS_OBJID id, uint32_t* n) { return V_OBJ(Font, id, o.GetNumberOfLFont(n)); }

} // extern "C"
