#define VANTU_UNIT "VantuLogPage"
// The exported functions of the paragraph's character formats (the runs over its text) and of its
// paragraph formats: one line each on the exported-call protocol, naming the one method it calls.

#include "VantuLogPara.h"
#include "core/Protocol.h"
#include "core/VantuPtr.h"
#include "logical/LLPara.h"

using Para = CLLPara;
using Range = _LS_COUNTRANGE;

extern "C" {

// ---- walking the runs ---------------------------------------------------------------------------------
RECERR L_LPInitTextRunIterator(_LS_OBJID p) { return V_OBJ(Para, p, o.InitTextRunIterator()); }
RECERR L_LPSetTextRunIteratorPosition(_LS_OBJID p, Range part) {
    return V_OBJ(Para, p, o.SetTextRunIteratorPosition(part));
}
RECERR L_LPSetEndOfTextRun(_LS_OBJID p, uint32_t makeUpBits, uint32_t endAfterTab) {
    return V_OBJ(Para, p, o.SetEndOfTextRun(makeUpBits, endAfterTab));
}
RECERR L_LPSetEndOfTextRunBeforeMakeUp(_LS_OBJID p, uint32_t makeUpBits) {
    return V_OBJ(Para, p, o.SetEndOfTextRunBeforeMakeUp(makeUpBits));
}
RECERR L_LPNextTextRun(_LS_OBJID p, Range* part, uint32_t* found) {
    return V_OBJ(Para, p, o.NextTextRun(part, found));
}

// ---- the current run ----------------------------------------------------------------------------------
RECERR L_LPGetTextRunText(_LS_OBJID p, const VWCHAR** text) { return V_OBJ(Para, p, o.GetTextRunText(text)); }
RECERR L_LPGetTextRunFormat(_LS_OBJID p, _LS_CHARATTR* format, uint32_t resolve) {
    return V_OBJ(Para, p, o.GetTextRunFormat(format, resolve));
}
RECERR L_LPGetTextRunFontSize(_LS_OBJID p, int32_t* v, uint32_t* isSet, uint32_t resolve) {
    return V_OBJ(Para, p, o.GetTextRunFontSize(v, isSet, resolve));
}
RECERR L_LPGetTextRunFontStyle(_LS_OBJID p, uint32_t* v, uint32_t* isSet, uint32_t resolve) {
    return V_OBJ(Para, p, o.GetTextRunFontStyle(v, isSet, resolve));
}
RECERR L_LPGetTextRunUnderline(_LS_OBJID p, uint32_t* v, uint32_t* isSet, uint32_t resolve) {
    return V_OBJ(Para, p, o.GetTextRunUnderline(v, isSet, resolve));
}
RECERR L_LPGetTextRunStrikethrough(_LS_OBJID p, uint32_t* v, uint32_t* isSet, uint32_t resolve) {
    return V_OBJ(Para, p, o.GetTextRunStrikethrough(v, isSet, resolve));
}
RECERR L_LPGetTextRunForegroundColor(_LS_OBJID p, uint32_t* v, uint32_t* isSet, uint32_t resolve) {
    return V_OBJ(Para, p, o.GetTextRunForegroundColor(v, isSet, resolve));
}
RECERR L_LPGetTextRunBackgroundColor(_LS_OBJID p, uint32_t* v, uint32_t* isSet, uint32_t resolve) {
    return V_OBJ(Para, p, o.GetTextRunBackgroundColor(v, isSet, resolve));
}
RECERR L_LPGetTextRunSubSuperScript(_LS_OBJID p, uint32_t* v, uint32_t* isSet, uint32_t resolve) {
    return V_OBJ(Para, p, o.GetTextRunSubSuperScript(v, isSet, resolve));
}
RECERR L_LPGetTextRunLanguage(_LS_OBJID p, uint32_t* v, uint32_t* isSet, uint32_t resolve) {
    return V_OBJ(Para, p, o.GetTextRunLanguage(v, isSet, resolve));
}
RECERR L_LPGetTextRunCharSpacing(_LS_OBJID p, int32_t* v, uint32_t* isSet, uint32_t resolve) {
    return V_OBJ(Para, p, o.GetTextRunCharSpacing(v, isSet, resolve));
}
RECERR L_LPGetTextRunFontScale(_LS_OBJID p, int32_t* v, uint32_t* isSet, uint32_t resolve) {
    return V_OBJ(Para, p, o.GetTextRunFontScale(v, isSet, resolve));
}
RECERR L_LPGetTextRunTextDirection(_LS_OBJID p, uint32_t* v, uint32_t* isSet, uint32_t resolve) {
    return V_OBJ(Para, p, o.GetTextRunTextDirection(v, isSet, resolve));
}
RECERR L_LPGetTextRunFontVariant(_LS_OBJID p, uint32_t* v, uint32_t* isSet, uint32_t resolve) {
    return V_OBJ(Para, p, o.GetTextRunFontVariant(v, isSet, resolve));
}
RECERR L_LPGetTextRunLFontId(_LS_OBJID p, _LS_OBJID* font, uint32_t resolve) {
    return V_OBJ(Para, p, o.GetTextRunLFontId(font, resolve));
}
RECERR L_LPGetTextRunLCharStyle(_LS_OBJID p, _LS_OBJID* style) {
    return V_OBJ(Para, p, o.GetTextRunLCharStyle(style));
}
RECERR L_LPGetTextRunDCharStyle(_LS_OBJID p, _LS_OBJID* style) {
    return V_OBJ(Para, p, o.GetTextRunDCharStyle(style));
}
RECERR L_LPGetTextRunDCharFormat(_LS_OBJID p, _LS_CHARATTR* format) {
    return V_OBJ(Para, p, o.GetTextRunDCharFormat(format));
}
RECERR L_LPGetTextRunDFontId(_LS_OBJID p, _LS_OBJID* font, uint32_t resolve) {
    return V_OBJ(Para, p, o.GetTextRunDFontId(font, resolve));
}
RECERR L_LPGetTextRunDFontAttr(_LS_OBJID p, _LS_FONTATTR* attr) {
    return V_OBJ(Para, p, o.GetTextRunDFontAttr(attr));
}
RECERR L_LPGetTextRunMakeUpBits(_LS_OBJID p, uint32_t* bits) {
    return V_OBJ(Para, p, o.GetTextRunMakeUpBits(bits));
}
RECERR L_LPGetTextRunFirstMakeUpBits(_LS_OBJID p, uint32_t* bits) {
    return V_OBJ(Para, p, o.GetTextRunFirstMakeUpBits(bits));
}

// ---- setting over a part ------------------------------------------------------------------------------
RECERR L_LPSetFontSize(_LS_OBJID p, Range part, int32_t v) { return V_OBJ(Para, p, o.SetFontSize(part, v)); }
RECERR L_LPSetFontStyle(_LS_OBJID p, Range part, uint32_t style, uint32_t replace) {
    return V_OBJ(Para, p, o.SetFontStyle(part, style, replace));
}
RECERR L_LPSetUnderline(_LS_OBJID p, Range part, uint32_t v) {
    return V_OBJ(Para, p, o.SetUnderline(part, v));
}
RECERR L_LPSetStrikethrough(_LS_OBJID p, Range part, uint32_t v) {
    return V_OBJ(Para, p, o.SetStrikethrough(part, v));
}
RECERR L_LPSetSubSuperScript(_LS_OBJID p, Range part, uint32_t v) {
    return V_OBJ(Para, p, o.SetSubSuperScript(part, v));
}
RECERR L_LPSetForegroundColor(_LS_OBJID p, Range part, uint32_t v) {
    return V_OBJ(Para, p, o.SetForegroundColor(part, v));
}
RECERR L_LPSetBackgroundColor(_LS_OBJID p, Range part, uint32_t v) {
    return V_OBJ(Para, p, o.SetBackgroundColor(part, v));
}
RECERR L_LPSetLanguage(_LS_OBJID p, Range part, uint32_t v) { return V_OBJ(Para, p, o.SetLanguage(part, v)); }
RECERR L_LPSetCharSpacing(_LS_OBJID p, Range part, int32_t v) {
    return V_OBJ(Para, p, o.SetCharSpacing(part, v));
}
RECERR L_LPSetFontScale(_LS_OBJID p, Range part, int32_t v) {
    return V_OBJ(Para, p, o.SetFontScale(part, v));
}
RECERR L_LPSetTextDirection(_LS_OBJID p, Range part, uint32_t v) {
    return V_OBJ(Para, p, o.SetTextDirection(part, v));
}
RECERR L_LPSetFontVariant(_LS_OBJID p, Range part, uint32_t v) {
    return V_OBJ(Para, p, o.SetFontVariant(part, v));
}
RECERR L_LPSetCharFormat(_LS_OBJID p, Range part, _LS_CHARATTR format) {
    return V_OBJ(Para, p, o.SetCharFormat(part, format));
}
RECERR L_LPClearCharFormatSetBits(_LS_OBJID p, Range part, uint32_t mask) {
    return V_OBJ(Para, p, o.ClearCharFormatSetBits(part, mask));
}
RECERR L_LPSetLCharStyle(_LS_OBJID p, Range part, _LS_OBJID style) {
    return V_OBJ(Para, p, o.SetLCharStyle(part, style));
}
RECERR L_LPSetFontId(_LS_OBJID p, Range part, _LS_OBJID font) {
    return V_OBJ(Para, p, o.SetFontId(part, font));
}
RECERR L_LPSetMakeUpBits(_LS_OBJID p, int32_t position, uint32_t bits) {
    return V_OBJ(Para, p, o.SetMakeUpBits(position, bits));
}

// ---- paragraph formats, whole ---------------------------------------------------------------------------
RECERR L_LPSetOrigParFormat(_LS_OBJID p, _LS_PARATTR format) {
    return V_OBJ(Para, p, o.SetOrigParFormat(format));
}
RECERR L_LPClearOrigParFormatSetBits(_LS_OBJID p, uint32_t bits) {
    return V_OBJ(Para, p, o.ClearOrigParFormatSetBits(bits));
}
RECERR L_LPGetOrigParFormat(_LS_OBJID p, _LS_PARATTR* format) {
    return V_OBJ(Para, p, o.GetOrigParFormat(format));
}
RECERR L_LPSetParFormat(_LS_OBJID p, _LS_PARATTR format) { return V_OBJ(Para, p, o.SetParFormat(format)); }
RECERR L_LPClearParFormatSetBits(_LS_OBJID p, uint32_t bits) {
    return V_OBJ(Para, p, o.ClearParFormatSetBits(bits));
}
RECERR L_LPGetParFormat(_LS_OBJID p, _LS_PARATTR* format, int32_t resolve) {
    return V_OBJ(Para, p, o.GetParFormat(format, resolve != 0 ? 1u : 0u));
}
RECERR L_LPGetDParaFormat(_LS_OBJID p, _LS_PARATTR* format) {
    return V_OBJ(Para, p, o.GetDParaFormat(format));
}

// ---- paragraph formats, fields --------------------------------------------------------------------------
RECERR L_LPSetAlignment(_LS_OBJID p, _LE_ALIGNMENT v) { return V_OBJ(Para, p, o.SetAlignment(v)); }
RECERR L_LPSetFirstLineIndent(_LS_OBJID p, int32_t v) { return V_OBJ(Para, p, o.SetFirstLineIndent(v)); }
RECERR L_LPSetLeftIndent(_LS_OBJID p, int32_t v) { return V_OBJ(Para, p, o.SetLeftIndent(v)); }
RECERR L_LPSetRightIndent(_LS_OBJID p, int32_t v) { return V_OBJ(Para, p, o.SetRightIndent(v)); }
RECERR L_LPSetSpaceBefore(_LS_OBJID p, int32_t v) { return V_OBJ(Para, p, o.SetSpaceBefore(v)); }
RECERR L_LPSetSpaceAfter(_LS_OBJID p, int32_t v) { return V_OBJ(Para, p, o.SetSpaceAfter(v)); }
RECERR L_LPSetLineSpacing(_LS_OBJID p, _LS_LINESPACING v) { return V_OBJ(Para, p, o.SetLineSpacing(v)); }
RECERR L_LPSetBullets(_LS_OBJID p, _LS_BULLETS v) { return V_OBJ(Para, p, o.SetBullets(v)); }
RECERR L_LPSetPagination(_LS_OBJID p, _LS_PAGINATION v) { return V_OBJ(Para, p, o.SetPagination(v)); }

RECERR L_LPGetAlignment(_LS_OBJID p, _LE_ALIGNMENT* v, uint32_t* isSet, int32_t inherit) {
    return V_OBJ(Para, p, o.GetAlignment(v, isSet, inherit != 0));
}
RECERR L_LPGetFirstLineIndent(_LS_OBJID p, int32_t* v, uint32_t* isSet, int32_t inherit) {
    return V_OBJ(Para, p, o.GetFirstLineIndent(v, isSet, inherit != 0));
}
RECERR L_LPGetLeftIndent(_LS_OBJID p, int32_t* v, uint32_t* isSet, int32_t inherit) {
    return V_OBJ(Para, p, o.GetLeftIndent(v, isSet, inherit != 0));
}
RECERR L_LPGetRightIndent(_LS_OBJID p, int32_t* v, uint32_t* isSet, int32_t inherit) {
    return V_OBJ(Para, p, o.GetRightIndent(v, isSet, inherit != 0));
}
RECERR L_LPGetSpaceBefore(_LS_OBJID p, int32_t* v, uint32_t* isSet, int32_t inherit) {
    return V_OBJ(Para, p, o.GetSpaceBefore(v, isSet, inherit != 0));
}
RECERR L_LPGetSpaceAfter(_LS_OBJID p, int32_t* v, uint32_t* isSet, int32_t inherit) {
    return V_OBJ(Para, p, o.GetSpaceAfter(v, isSet, inherit != 0));
}
RECERR L_LPGetLineSpacing(_LS_OBJID p, _LS_LINESPACING* v, uint32_t* isSet, int32_t inherit) {
    return V_OBJ(Para, p, o.GetLineSpacing(v, isSet, inherit != 0));
}
RECERR L_LPGetBullets(_LS_OBJID p, _LS_BULLETS* v, uint32_t* isSet, int32_t inherit) {
    return V_OBJ(Para, p, o.GetBullets(v, isSet, inherit != 0));
}
RECERR L_LPGetPagination(_LS_OBJID p, _LS_PAGINATION* v, uint32_t* isSet, int32_t inherit) {
    return V_OBJ(Para, p, o.GetPagination(v, isSet, inherit != 0));
}

// ---- tabs and the paragraph style -------------------------------------------------------------------------
RECERR L_LPSetOrigTabs(_LS_OBJID p, const _LS_TAB* tabs, int32_t count) {
    return V_OBJ(Para, p, o.SetOrigTabs(tabs, count));
}
RECERR L_LPGetOrigTabs(_LS_OBJID p, _LS_TAB** tabs, int32_t* count) {
    return V_OBJ(Para, p, o.GetOrigTabs(tabs, count));
}
RECERR L_LPSetTabs(_LS_OBJID p, const _LS_TAB* tabs, int32_t count) {
    return V_OBJ(Para, p, o.SetTabs(tabs, count));
}
RECERR L_LPGetTabs(_LS_OBJID p, _LS_TAB** tabs, int32_t* count) {
    return V_OBJ(Para, p, o.GetTabs(tabs, count));
}
RECERR L_LPAddTab(_LS_OBJID p, _LS_TAB tab) { return V_OBJ(Para, p, o.AddTab(tab)); }
RECERR L_LPDeleteTab(_LS_OBJID p, _LS_TAB tab) { return V_OBJ(Para, p, o.DeleteTab(tab)); }
RECERR L_LPDeleteAllTabs(_LS_OBJID p) { return V_OBJ(Para, p, o.DeleteAllTabs()); }
RECERR L_LPInitTabIterator(_LS_OBJID p) { return V_OBJ(Para, p, o.InitTabIterator()); }
RECERR L_LPNextTab(_LS_OBJID p, _LS_TAB* tab, uint32_t* found) {
    return V_OBJ(Para, p, o.NextTab(tab, found));
}
RECERR L_LPSetLParaStyle(_LS_OBJID p, _LS_OBJID style) { return V_OBJ(Para, p, o.SetLParaStyle(style)); }
RECERR L_LPGetLParaStyle(_LS_OBJID p, _LS_OBJID* style) { return V_OBJ(Para, p, o.GetLParaStyle(style)); }

} // extern "C"
