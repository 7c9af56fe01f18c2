#define VANTU_UNIT "VantuLogPage"
// The exported functions of form groups: one line each on the exported-call protocol, naming the
// one method it calls. The tab setters are routed here for L_LSetNextTab and L_LSetPrevTab.

#include "VantuLogForms.h"
#include "blocks/TabRouting.h"
#include "core/OpenClose.h"
#include "core/Protocol.h"
#include "core/VantuPtr.h"
#include "logical/LLFormGroup.h"

using Group = CLLFormGroup;

extern "C" {

V_OPEN_CLOSE(Group, LFG, LFormGroup)
RECERR L_LFGDeleteLFormGroup(_LS_OBJID group) { return V_OBJ(Group, group, o.DeleteLFormGroup()); }

_LS_OBJID L_LFGAddLTextLine(_LS_OBJID group) { return V_ID(Group, group, o.AddElement(OBJTYP_LTEXTLINE)); }
_LS_OBJID L_LFGInsertLTextLine(_LS_OBJID group, _LS_OBJID after) {
    return V_ID(Group, group, o.InsertElement(OBJTYP_LTEXTLINE, after));
}
RECERR L_LFGInsertThisLTextLine(_LS_OBJID group, _LS_OBJID after) {
    return V_OBJ(Group, group, o.InsertThisElement(after));
}
_LS_OBJID L_LFGAddLFormGroup(_LS_OBJID group) { return V_ID(Group, group, o.AddElement(OBJTYP_LFORMGROUP)); }
_LS_OBJID L_LFGInsertLFormGroup(_LS_OBJID group, _LS_OBJID after) {
    return V_ID(Group, group, o.InsertElement(OBJTYP_LFORMGROUP, after));
}
RECERR L_LFGInsertThisLFormGroup(_LS_OBJID group, _LS_OBJID after) {
    return V_OBJ(Group, group, o.InsertThisElement(after));
}
_LS_OBJID L_LFGAddLCheckBox(_LS_OBJID group) { return V_ID(Group, group, o.AddElement(OBJTYP_LCHECKBOX)); }
_LS_OBJID L_LFGInsertLCheckBox(_LS_OBJID group, _LS_OBJID after) {
    return V_ID(Group, group, o.InsertElement(OBJTYP_LCHECKBOX, after));
}
RECERR L_LFGInsertThisLCheckBox(_LS_OBJID group, _LS_OBJID after) {
    return V_OBJ(Group, group, o.InsertThisElement(after));
}
_LS_OBJID L_LFGAddLCircleText(_LS_OBJID group) {
    return V_ID(Group, group, o.AddElement(OBJTYP_LCIRCLETEXT));
}
_LS_OBJID L_LFGInsertLCircleText(_LS_OBJID group, _LS_OBJID after) {
    return V_ID(Group, group, o.InsertElement(OBJTYP_LCIRCLETEXT, after));
}
RECERR L_LFGInsertThisLCircleText(_LS_OBJID group, _LS_OBJID after) {
    return V_OBJ(Group, group, o.InsertThisElement(after));
}
_LS_OBJID L_LFGAddLInputLine(_LS_OBJID group) { return V_ID(Group, group, o.AddElement(OBJTYP_LINPUTLINE)); }
_LS_OBJID L_LFGInsertLInputLine(_LS_OBJID group, _LS_OBJID after) {
    return V_ID(Group, group, o.InsertElement(OBJTYP_LINPUTLINE, after));
}
RECERR L_LFGInsertThisLInputLine(_LS_OBJID group, _LS_OBJID after) {
    return V_OBJ(Group, group, o.InsertThisElement(after));
}
_LS_OBJID L_LFGAddLFillGraphics(_LS_OBJID group) {
    return V_ID(Group, group, o.AddElement(OBJTYP_LFILLGRAPHICS));
}
_LS_OBJID L_LFGInsertLFillGraphics(_LS_OBJID group, _LS_OBJID after) {
    return V_ID(Group, group, o.InsertElement(OBJTYP_LFILLGRAPHICS, after));
}
RECERR L_LFGInsertThisLFillGraphics(_LS_OBJID group, _LS_OBJID after) {
    return V_OBJ(Group, group, o.InsertThisElement(after));
}
_LS_OBJID L_LFGAddLRuleLine(_LS_OBJID group) { return V_ID(Group, group, o.AddElement(OBJTYP_LRULELINE)); }
_LS_OBJID L_LFGInsertLRuleLine(_LS_OBJID group, _LS_OBJID after) {
    return V_ID(Group, group, o.InsertElement(OBJTYP_LRULELINE, after));
}
RECERR L_LFGInsertThisLRuleLine(_LS_OBJID group, _LS_OBJID after) {
    return V_OBJ(Group, group, o.InsertThisElement(after));
}

RECERR L_LFGCreateTextElementIterator(_LS_OBJID group, L_ITERATOR* handle) {
    return V_OBJ(Group, group, o.CreateTextElementIterator(handle));
}
RECERR L_LFGDeleteTextElementIterator(_LS_OBJID group, L_ITERATOR handle) {
    return V_OBJ(Group, group, o.DeleteTextElementIterator(handle));
}
RECERR L_LFGInitTextElementIterator(_LS_OBJID group, L_ITERATOR handle, int32_t fromEnd) {
    return V_OBJ(Group, group, o.InitTextElementIterator(handle, fromEnd));
}
RECERR L_LFGNextTextElement(_LS_OBJID group, _LS_OBJID* id, L_OBJTYPE* type, L_ITERATOR handle) {
    return V_OBJ(Group, group, o.NextTextElement(id, type, handle));
}
RECERR L_LFGPrevTextElement(_LS_OBJID group, _LS_OBJID* id, L_OBJTYPE* type, L_ITERATOR handle) {
    return V_OBJ(Group, group, o.PrevTextElement(id, type, handle));
}
RECERR L_LFGChangeTextElementOrder(_LS_OBJID group, _LS_OBJID first, _LS_OBJID second) {
    return V_OBJ(Group, group, o.ChangeTextElementOrder(first, second));
}
RECERR L_LFGGetNumberOfTextElement(_LS_OBJID group, uint32_t* count) {
    return V_OBJ(Group, group, o.GetNumberOfTextElement(count));
}
RECERR L_LFGInitLFieldCodeIterator(_LS_OBJID group) {
    return V_OBJ(Group, group, o.InitLFieldCodeIterator());
}
RECERR L_LFGNextLFieldCode(_LS_OBJID group, _LS_COUNTRANGE* range, _LS_OBJID* fieldCode) {
    return V_OBJ(Group, group, o.NextLFieldCode(range, fieldCode));
}
RECERR L_LFGInitLCrossRefIterator(_LS_OBJID group) { return V_OBJ(Group, group, o.InitLCrossRefIterator()); }
RECERR L_LFGNextLCrossRefId(_LS_OBJID group, _LS_COUNTRANGE* range, _LS_OBJID* crossRef) {
    return V_OBJ(Group, group, o.NextLCrossRefId(range, crossRef));
}
RECERR L_LFGInitPWordInfoIterator(_LS_OBJID group) { return V_OBJ(Group, group, o.InitPWordInfoIterator()); }
RECERR L_LFGNextPWordInfoId(_LS_OBJID group, _LS_OBJID* wordInfo, _LS_COUNTRANGE* range) {
    return V_OBJ(Group, group, o.NextPWordInfoId(wordInfo, range));
}
RECERR L_LFGSetBoundingRect(_LS_OBJID group, tagRECT rect) {
    return V_OBJ(Group, group, o.SetBoundingRect(rect));
}
RECERR L_LFGGetBoundingRect(_LS_OBJID group, tagRECT* rect) {
    return V_OBJ(Group, group, o.GetBoundingRect(rect));
}
RECERR L_LFGSetFieldName(_LS_OBJID group, const VWCHAR* name) {
    return V_OBJ(Group, group, o.SetFieldName(name));
}
RECERR L_LFGGetFieldName(_LS_OBJID group, const VWCHAR** name) {
    return V_OBJ(Group, group, o.GetFieldName(name));
}
RECERR L_LFGSetBorder(_LS_OBJID group, _LS_BORDER border) { return V_OBJ(Group, group, o.SetBorder(border)); }
RECERR L_LFGGetBorder(_LS_OBJID group, _LS_BORDER* border) {
    return V_OBJ(Group, group, o.GetBorder(border));
}
RECERR L_LFGSetShadow(_LS_OBJID group, _LS_SHADOW shadow) { return V_OBJ(Group, group, o.SetShadow(shadow)); }
RECERR L_LFGGetShadow(_LS_OBJID group, _LS_SHADOW* shadow) {
    return V_OBJ(Group, group, o.GetShadow(shadow));
}
RECERR L_LFGSetPattern(_LS_OBJID group, _LS_PATTERN pattern) {
    return V_OBJ(Group, group, o.SetPattern(pattern));
}
RECERR L_LFGGetPattern(_LS_OBJID group, _LS_PATTERN* pattern) {
    return V_OBJ(Group, group, o.GetPattern(pattern));
}
RECERR L_LFGSetRoundCorner(_LS_OBJID group, _LS_ROUNDCORNER corner) {
    return V_OBJ(Group, group, o.SetRoundCorner(corner));
}
RECERR L_LFGGetRoundCorner(_LS_OBJID group, _LS_ROUNDCORNER* corner) {
    return V_OBJ(Group, group, o.GetRoundCorner(corner));
}
RECERR L_LFGSetBackgroundColor(_LS_OBJID group, uint32_t color) {
    return V_OBJ(Group, group, o.SetBackgroundColor(color));
}
RECERR L_LFGGetBackgroundColor(_LS_OBJID group, uint32_t* color) {
    return V_OBJ(Group, group, o.GetBackgroundColor(color));
}
RECERR L_LFGSetNextTab(_LS_OBJID group, _LS_OBJID next) { return V_OBJ(Group, group, o.SetNextTab(next)); }
RECERR L_LFGGetNextTab(_LS_OBJID group, _LS_OBJID* next) { return V_OBJ(Group, group, o.GetNextTab(next)); }
RECERR L_LFGSetPrevTab(_LS_OBJID group, _LS_OBJID prev) { return V_OBJ(Group, group, o.SetPrevTab(prev)); }
RECERR L_LFGGetPrevTab(_LS_OBJID group, _LS_OBJID* prev) { return V_OBJ(Group, group, o.GetPrevTab(prev)); }
RECERR L_LFGSetFormType(_LS_OBJID group, _LE_FORMTYPE type) {
    return V_OBJ(Group, group, o.SetFormType(type));
}
RECERR L_LFGGetFormType(_LS_OBJID group, _LE_FORMTYPE* type) {
    return V_OBJ(Group, group, o.GetFormType(type));
}
RECERR L_LFGGetRange(_LS_OBJID group, _LS_COUNTRANGE* range) {
    return V_OBJ(Group, group, o.GetRange(range));
}

} // extern "C"

namespace {

const vantu::TabSetterRegistration g_formGroupTabs{OBJTYP_LFORMGROUP, L_LFGSetPrevTab, L_LFGSetNextTab};

} // namespace
