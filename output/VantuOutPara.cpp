#define VANTU_UNIT "VantuOutDoc"

#include "VantuOutPara.h"

#include "core/OpenClose.h"
#include "core/Protocol.h"
#include "core/VantuPtr.h"
#include "output/LOPara.h"

using Para = CLOPara;
using Walk = CLOPara::Walk;

extern "C" {
V_OPEN_CLOSE(Para, OP, Par)
RECERR L_OPDeletePar(_LS_OBJID para) { return V_OBJ(Para, para, o.DeletePar()); }
RECERR L_OPSave(_LS_OBJID para) { return V_OBJ(Para, para, o.Save()); }
RECERR L_OPAddLPara(_LS_OBJID para, _LS_OBJID element) { return V_OBJ(Para, para, o.AddElement(element)); }
RECERR L_OPAddLTextLine(_LS_OBJID para, _LS_OBJID element) {
    return V_OBJ(Para, para, o.AddElement(element));
}
RECERR L_OPAddLFormGroup(_LS_OBJID para, _LS_OBJID element) {
    return V_OBJ(Para, para, o.AddElement(element));
}
RECERR L_OPAddLCheckBox(_LS_OBJID para, _LS_OBJID element) {
    return V_OBJ(Para, para, o.AddElement(element));
}
RECERR L_OPAddLCircleText(_LS_OBJID para, _LS_OBJID element) {
    return V_OBJ(Para, para, o.AddElement(element));
}
RECERR L_OPAddLInputLine(_LS_OBJID para, _LS_OBJID element) {
    return V_OBJ(Para, para, o.AddElement(element));
}
RECERR L_OPAddLFillGraphics(_LS_OBJID para, _LS_OBJID element) {
    return V_OBJ(Para, para, o.AddElement(element));
}
RECERR L_OPInsertLPara(_LS_OBJID para, _LS_OBJID after, _LS_OBJID element) {
    return V_OBJ(Para, para, o.InsertElement(after, element));
}
RECERR L_OPInsertLTextLine(_LS_OBJID para, _LS_OBJID after, _LS_OBJID element) {
    return V_OBJ(Para, para, o.InsertElement(after, element));
}
RECERR L_OPInsertLFormGroup(_LS_OBJID para, _LS_OBJID after, _LS_OBJID element) {
    return V_OBJ(Para, para, o.InsertElement(after, element));
}
RECERR L_OPInsertLCheckBox(_LS_OBJID para, _LS_OBJID after, _LS_OBJID element) {
    return V_OBJ(Para, para, o.InsertElement(after, element));
}
RECERR L_OPInsertLCircleText(_LS_OBJID para, _LS_OBJID after, _LS_OBJID element) {
    return V_OBJ(Para, para, o.InsertElement(after, element));
}
RECERR L_OPInsertLInputLine(_LS_OBJID para, _LS_OBJID after, _LS_OBJID element) {
    return V_OBJ(Para, para, o.InsertElement(after, element));
}
RECERR L_OPInsertLFillGraphics(_LS_OBJID para, _LS_OBJID after, _LS_OBJID element) {
    return V_OBJ(Para, para, o.InsertElement(after, element));
}
RECERR L_OPAddConstTab(_LS_OBJID para) { return V_OBJ(Para, para, o.AddConstTab()); }
RECERR L_OPAddConstNewLine(_LS_OBJID para) { return V_OBJ(Para, para, o.AddConstNewLine()); }
RECERR L_OPInsertConstTab(_LS_OBJID para, _LS_OBJID after) {
    return V_OBJ(Para, para, o.InsertConstTab(after));
}
RECERR L_OPInsertConstNewLine(_LS_OBJID para, _LS_OBJID after) {
    return V_OBJ(Para, para, o.InsertConstNewLine(after));
}
RECERR L_OPInitTextlikeIterator(_LS_OBJID para) { return V_OBJ(Para, para, o.InitTextlikeIterator()); }
RECERR L_OPNextTextlikeId(_LS_OBJID para, _LS_OBJID* element, L_OBJTYPE* type, uint32_t* offset) {
    return V_OBJ(Para, para, o.NextTextlikeId(element, type, offset));
}
RECERR L_OPChangeTextlikeOrder(_LS_OBJID para, _LS_OBJID first, _LS_OBJID second) {
    return V_OBJ(Para, para, o.ChangeTextlikeOrder(first, second));
}
RECERR L_OPGetNumberOfTextlike(_LS_OBJID para, uint32_t* count) {
    return V_OBJ(Para, para, o.GetNumberOfTextlike(count));
}
RECERR L_OPSetDParaAttrId(_LS_OBJID para, _LS_OBJID attr) {
    return V_OBJ(Para, para, o.SetDParaAttrId(attr));
}
RECERR L_OPGetDParaAttrId(_LS_OBJID para, _LS_OBJID* attr) {
    return V_OBJ(Para, para, o.GetDParaAttrId(attr));
}
RECERR L_OPInitRelativeIterator(_LS_OBJID para) { return V_OBJ(Para, para, o.InitRelativeIterator()); }
RECERR L_OPNextRelativeId(_LS_OBJID para, _LS_OBJID* relative) {
    return V_OBJ(Para, para, o.NextRelativeId(relative));
}
RECERR L_OPGetNumberOfRelative(_LS_OBJID para, uint32_t* count) {
    return V_OBJ(Para, para, o.GetNumberOfRelative(count));
}
RECERR L_OPInitFieldCodeIterator(_LS_OBJID para) {
    return V_OBJ(Para, para, o.InitTextlikeWalk(Walk::kFieldCode));
}
RECERR L_OPNextFieldCode(_LS_OBJID para, _LS_COUNTRANGE* range, _LS_OBJID* fieldCode) {
    return V_OBJ(Para, para, o.NextTextlikeWalk(Walk::kFieldCode, range, fieldCode));
}
RECERR L_OPInitCrossRefIterator(_LS_OBJID para) {
    return V_OBJ(Para, para, o.InitTextlikeWalk(Walk::kCrossRef));
}
RECERR L_OPNextCrossRefId(_LS_OBJID para, _LS_COUNTRANGE* range, _LS_OBJID* crossRef) {
    return V_OBJ(Para, para, o.NextTextlikeWalk(Walk::kCrossRef, range, crossRef));
}
RECERR L_OPInitWordInfoIterator(_LS_OBJID para) {
    return V_OBJ(Para, para, o.InitTextlikeWalk(Walk::kWordInfo));
}
RECERR L_OPNextWordInfoId(_LS_OBJID para, _LS_OBJID* wordInfo, _LS_COUNTRANGE* range) {
    return V_OBJ(Para, para, o.NextTextlikeWalk(Walk::kWordInfo, range, wordInfo));
}
RECERR L_OPIsFormInPara(_LS_OBJID para, uint32_t* isForm) {
    return V_OBJ(Para, para, o.IsFormInPara(isForm));
}
RECERR L_OPGetText(_LS_OBJID para, const VWCHAR** text) { return V_OBJ(Para, para, o.GetText(text)); }
RECERR L_OPGetTextLength(_LS_OBJID para, uint32_t* length) {
    return V_OBJ(Para, para, o.GetTextLength(length));
}
RECERR L_OPInitTextRunIterator(_LS_OBJID para) { return V_OBJ(Para, para, o.InitTextRunIterator()); }
RECERR L_OPSetEndOfTextRun(_LS_OBJID para, uint32_t makeUpBits, uint32_t tabs) {
    return V_OBJ(Para, para, o.SetEndOfTextRun(makeUpBits, tabs));
}
RECERR L_OPSetEndOfTextRunBeforeMakeUp(_LS_OBJID para, uint32_t makeUpBits) {
    return V_OBJ(Para, para, o.SetEndOfTextRunBeforeMakeUp(makeUpBits));
}
RECERR L_OPNextTextRun(_LS_OBJID para, _LS_COUNTRANGE* run, uint32_t* found) {
    return V_OBJ(Para, para, o.NextTextRun(run, found));
}
RECERR L_OPGetTextRunText(_LS_OBJID para, const VWCHAR** text) {
    return V_OBJ(Para, para, o.GetTextRunText(text));
}
RECERR L_OPGetTextRunFormat(_LS_OBJID para, _LS_CHARATTR* format, uint32_t withStyle) {
    return V_OBJ(Para, para, o.GetTextRunFormat(format, withStyle));
}
RECERR L_OPGetTextRunFontId(_LS_OBJID para, _LS_OBJID* font, uint32_t withStyle) {
    return V_OBJ(Para, para, o.GetTextRunFontId(font, withStyle));
}
RECERR L_OPGetTextRunFontSize(_LS_OBJID para, int32_t* value, uint32_t* isSet, uint32_t withStyle) {
    return V_OBJ(Para, para, o.GetTextRunFontSize(value, isSet, withStyle));
}
RECERR L_OPGetTextRunFontStyle(_LS_OBJID para, _LE_FONTSTYLE* value, uint32_t* isSet, uint32_t withStyle) {
    return V_OBJ(Para, para, o.GetTextRunFontStyle(value, isSet, withStyle));
}
RECERR L_OPGetTextRunUnderline(_LS_OBJID para, _LE_UNDERLINE* value, uint32_t* isSet, uint32_t withStyle) {
    return V_OBJ(Para, para, o.GetTextRunUnderline(value, isSet, withStyle));
}
RECERR L_OPGetTextRunStrikethrough(_LS_OBJID para, _LE_STRIKETHROUGH* value, uint32_t* isSet,
                                   uint32_t withStyle) {
    return V_OBJ(Para, para, o.GetTextRunStrikethrough(value, isSet, withStyle));
}
RECERR L_OPGetTextRunForegroundColor(_LS_OBJID para, uint32_t* value, uint32_t* isSet, uint32_t withStyle) {
    return V_OBJ(Para, para, o.GetTextRunForegroundColor(value, isSet, withStyle));
}
RECERR L_OPGetTextRunBackgroundColor(_LS_OBJID para, uint32_t* value, uint32_t* isSet, uint32_t withStyle) {
    return V_OBJ(Para, para, o.GetTextRunBackgroundColor(value, isSet, withStyle));
}
RECERR L_OPGetTextRunSubSuperScript(_LS_OBJID para, _LE_SUPERSCRIPT* value, uint32_t* isSet,
                                    uint32_t withStyle) {
    return V_OBJ(Para, para, o.GetTextRunSubSuperScript(value, isSet, withStyle));
}
RECERR L_OPGetTextRunLanguage(_LS_OBJID para, LANGUAGES* value, uint32_t* isSet, uint32_t withStyle) {
    return V_OBJ(Para, para, o.GetTextRunLanguage(value, isSet, withStyle));
}
RECERR L_OPGetTextRunCharSpacing(_LS_OBJID para, int32_t* value, uint32_t* isSet, uint32_t withStyle) {
    return V_OBJ(Para, para, o.GetTextRunCharSpacing(value, isSet, withStyle));
}
RECERR L_OPGetTextRunFontScale(_LS_OBJID para, int32_t* value, uint32_t* isSet, uint32_t withStyle) {
    return V_OBJ(Para, para, o.GetTextRunFontScale(value, isSet, withStyle));
}
RECERR L_OPGetTextRunTextDirection(_LS_OBJID para, _LE_TEXTDIRECTION* value, uint32_t* isSet,
                                   uint32_t withStyle) {
    return V_OBJ(Para, para, o.GetTextRunTextDirection(value, isSet, withStyle));
}
RECERR L_OPGetTextRunFontVariant(_LS_OBJID para, uint32_t* value, uint32_t* isSet, uint32_t withStyle) {
    return V_OBJ(Para, para, o.GetTextRunFontVariant(value, isSet, withStyle));
}
RECERR L_OPGetTextRunCharStyle(_LS_OBJID para, _LS_OBJID* charStyle) {
    return V_OBJ(Para, para, o.GetTextRunCharStyle(charStyle, 0));
}
RECERR L_OPGetTextRunMakeUpBits(_LS_OBJID para, uint32_t* bits) {
    return V_OBJ(Para, para, o.GetTextRunMakeUpBits(bits));
}
RECERR L_OPGetTextRunFirstMakeUpBits(_LS_OBJID para, uint32_t* bits) {
    return V_OBJ(Para, para, o.GetTextRunFirstMakeUpBits(bits));
}
RECERR L_OPGetParFormat(_LS_OBJID para, _LS_PARATTR* format, uint32_t withStyle) {
    return V_OBJ(Para, para, o.GetParFormat(format, withStyle));
}
RECERR L_OPGetTabs(_LS_OBJID para, const _LS_TAB** tabs, uint32_t* count) {
    return V_OBJ(Para, para, o.GetTabs(tabs, count));
}
RECERR L_OPInitTabIterator(_LS_OBJID para) { return V_OBJ(Para, para, o.InitTabIterator()); }
RECERR L_OPNextTab(_LS_OBJID para, _LS_TAB* tab, uint32_t* found) {
    return V_OBJ(Para, para, o.NextTab(tab, found));
}
RECERR L_OPGetAlignment(_LS_OBJID para, _LE_ALIGNMENT* value, uint32_t* isSet, uint32_t withStyle) {
    return V_OBJ(Para, para, o.GetAlignment(value, isSet, withStyle));
}
RECERR L_OPGetRightIndent(_LS_OBJID para, int32_t* value, uint32_t* isSet, uint32_t withStyle) {
    return V_OBJ(Para, para, o.GetRightIndent(value, isSet, withStyle));
}
RECERR L_OPGetLeftIndent(_LS_OBJID para, int32_t* value, uint32_t* isSet, uint32_t withStyle) {
    return V_OBJ(Para, para, o.GetLeftIndent(value, isSet, withStyle));
}
RECERR L_OPGetFirstLineIndent(_LS_OBJID para, int32_t* value, uint32_t* isSet, uint32_t withStyle) {
    return V_OBJ(Para, para, o.GetFirstLineIndent(value, isSet, withStyle));
}
RECERR L_OPGetSpaceBefore(_LS_OBJID para, int32_t* value, uint32_t* isSet, uint32_t withStyle) {
    return V_OBJ(Para, para, o.GetSpaceBefore(value, isSet, withStyle));
}
RECERR L_OPGetSpaceAfter(_LS_OBJID para, int32_t* value, uint32_t* isSet, uint32_t withStyle) {
    return V_OBJ(Para, para, o.GetSpaceAfter(value, isSet, withStyle));
}
RECERR L_OPGetLineSpacing(_LS_OBJID para, _LS_LINESPACING* value, uint32_t* isSet, uint32_t withStyle) {
    return V_OBJ(Para, para, o.GetLineSpacing(value, isSet, withStyle));
}
RECERR L_OPGetPagination(_LS_OBJID para, _LS_PAGINATION* value, uint32_t* isSet, uint32_t withStyle) {
    return V_OBJ(Para, para, o.GetPagination(value, isSet, withStyle));
}
RECERR L_OPGetBullets(_LS_OBJID para, _LS_BULLETS* value, uint32_t* isSet, uint32_t withStyle) {
    return V_OBJ(Para, para, o.GetBullets(value, isSet, withStyle));
}
RECERR L_OPGetDropCap(_LS_OBJID para, _LS_DROPCAP* value, uint32_t* isSet, uint32_t withStyle) {
    return V_OBJ(Para, para, o.GetDropCap(value, isSet, withStyle));
}
RECERR L_OPGetParStyle(_LS_OBJID para, _LS_OBJID* parStyle) {
    return V_OBJ(Para, para, o.GetParStyle(parStyle));
}
}
