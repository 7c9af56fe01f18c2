#define VANTU_UNIT "VantuOutDoc"

#include "VantuOutput.h"

#include "core/OpenClose.h"
#include "core/Protocol.h"
#include "core/VantuPtr.h"
#include "output/LOOutputDocument.h"
#include "output/LOSection.h"

using Doc = CLOOutputDocument;
using Kind = CLOOutputDocument::StyleKind;

extern "C" {

// ---- the document ---------------------------------------------------------------------------------

V_OPEN_CLOSE(Doc, OD, OutputDoc)
RECERR L_ODGetVersion(_LS_OBJID id, uint32_t* version) { return V_OBJ(Doc, id, o.GetVersion(version)); }

// ---- sections ---------------------------------------------------------------------------------------

_LS_OBJID L_ODAddSection(_LS_OBJID id) { return V_ID(Doc, id, o.Sections().Add<CLOSection>()); }
_LS_OBJID L_ODInsertSection(_LS_OBJID id, _LS_OBJID after) {
    return V_ID(Doc, id, o.Sections().Insert<CLOSection>(after));
}
RECERR L_ODInsertThisSection(_LS_OBJID id, _LS_OBJID after) {
    return V_OBJ(Doc, id, o.InsertThisSection(after));
}
RECERR L_ODCreateSectionIterator(_LS_OBJID id, L_ITERATOR* it) {
    return V_OBJ(Doc, id, o.Sections().CreateIterator(it));
}
RECERR L_ODDeleteSectionIterator(_LS_OBJID id, L_ITERATOR it) {
    return V_OBJ(Doc, id, o.Sections().DeleteIterator(it));
}
RECERR L_ODInitSectionIterator(_LS_OBJID id, L_ITERATOR it, int32_t fromEnd) {
    return V_OBJ(Doc, id, o.Sections().InitIterator(it, fromEnd));
}
RECERR L_ODNextSectionId(_LS_OBJID id, _LS_OBJID* section, L_ITERATOR it) {
    return V_OBJ(Doc, id, o.Sections().Next(section, it));
}
RECERR L_ODPrevSectionId(_LS_OBJID id, _LS_OBJID* section, L_ITERATOR it) {
    return V_OBJ(Doc, id, o.Sections().Prev(section, it));
}
RECERR L_ODChangeSectionOrder(_LS_OBJID id, _LS_OBJID first, _LS_OBJID second) {
    return V_OBJ(Doc, id, o.Sections().ChangeOrder(first, second));
}
RECERR L_ODGetNumberOfSection(_LS_OBJID id, uint32_t* count) {
    return V_OBJ(Doc, id, o.Sections().Count(count));
}

// ---- document paragraph attributes ---------------------------------------------------------------------

_LS_OBJID L_ODAddDParaAttr(_LS_OBJID id) { return V_ID(Doc, id, o.AddDParaAttr()); }
RECERR L_ODCreateDParaAttrIterator(_LS_OBJID id, L_ITERATOR* it) {
    return V_OBJ(Doc, id, o.ParaAttrs().CreateIterator(it));
}
RECERR L_ODDeleteDParaAttrIterator(_LS_OBJID id, L_ITERATOR it) {
    return V_OBJ(Doc, id, o.ParaAttrs().DeleteIterator(it));
}
RECERR L_ODInitDParaAttrIterator(_LS_OBJID id, L_ITERATOR it, int32_t fromEnd) {
    return V_OBJ(Doc, id, o.ParaAttrs().InitIterator(it, fromEnd));
}
RECERR L_ODNextDParaAttrId(_LS_OBJID id, _LS_OBJID* attr, L_ITERATOR it) {
    return V_OBJ(Doc, id, o.ParaAttrs().Next(attr, it));
}
RECERR L_ODPrevDParaAttrId(_LS_OBJID id, _LS_OBJID* attr, L_ITERATOR it) {
    return V_OBJ(Doc, id, o.ParaAttrs().Prev(attr, it));
}
RECERR L_ODGetNumberOfDParaAttr(_LS_OBJID id, uint32_t* count) {
    return V_OBJ(Doc, id, o.ParaAttrs().Count(count));
}

// ---- forced formats ------------------------------------------------------------------------------------

RECERR L_ODSetForcedCharFormat(_LS_OBJID id, _LS_CHARATTR f) {
    return V_OBJ(Doc, id, o.SetForcedCharFormat(f));
}
RECERR L_ODClearCharFormatSetBits(_LS_OBJID id, uint32_t bits) {
    return V_OBJ(Doc, id, o.ClearCharFormatSetBits(bits));
}
RECERR L_ODGetForcedCharFormat(_LS_OBJID id, _LS_CHARATTR* f) {
    return V_OBJ(Doc, id, o.GetForcedCharFormat(f));
}
_LS_OBJID L_ODNewForcedFontId(_LS_OBJID id) { return V_ID(Doc, id, o.NewForcedFontId()); }
RECERR L_ODGetForcedFontId(_LS_OBJID id, _LS_OBJID* font) { return V_OBJ(Doc, id, o.GetForcedFontId(font)); }
RECERR L_ODSetForcedParFormat(_LS_OBJID id, _LS_PARATTR f) { return V_OBJ(Doc, id, o.SetForcedParFormat(f)); }
RECERR L_ODClearParFormatSetBits(_LS_OBJID id, uint32_t bits) {
    return V_OBJ(Doc, id, o.ClearParFormatSetBits(bits));
}
RECERR L_ODGetForcedParFormat(_LS_OBJID id, _LS_PARATTR* f) {
    return V_OBJ(Doc, id, o.GetForcedParFormat(f));
}
RECERR L_ODSetForcedTabs(_LS_OBJID id, const _LS_TAB* tabs, int32_t count) {
    return V_OBJ(Doc, id, o.SetForcedTabs(tabs, count));
}
RECERR L_ODGetForcedTabs(_LS_OBJID id, _LS_TAB** tabs, int32_t* count) {
    return V_OBJ(Doc, id, o.GetForcedTabs(tabs, count));
}
RECERR L_ODSetForcedDropCap(_LS_OBJID id, _LS_DROPCAP d) { return V_OBJ(Doc, id, o.SetForcedDropCap(d)); }
RECERR L_ODGetForcedDropCap(_LS_OBJID id, _LS_DROPCAP* d, uint32_t* isSet) {
    return V_OBJ(Doc, id, o.GetForcedDropCap(d, isSet));
}
RECERR L_ODSetDefaultTab(_LS_OBJID id, int32_t tab) { return V_OBJ(Doc, id, o.SetDefaultTab(tab)); }
RECERR L_ODGetDefaultTab(_LS_OBJID id, int32_t* tab) { return V_OBJ(Doc, id, o.GetDefaultTab(tab)); }

// ---- the logical document's styles
// -------------------------------------------------------------------------

RECERR L_ODCreateCharStyleIterator(_LS_OBJID id, L_ITERATOR* it) {
    return V_OBJ(Doc, id, o.CreateStyleIterator(Kind::kChar, it));
}
RECERR L_ODDeleteCharStyleIterator(_LS_OBJID id, L_ITERATOR it) {
    return V_OBJ(Doc, id, o.DeleteStyleIterator(Kind::kChar, it));
}
RECERR L_ODInitCharStyleIterator(_LS_OBJID id, L_ITERATOR it, int32_t fromEnd) {
    return V_OBJ(Doc, id, o.InitStyleIterator(Kind::kChar, it, fromEnd));
}
RECERR L_ODNextCharStyleId(_LS_OBJID id, _LS_OBJID* style, L_ITERATOR it) {
    return V_OBJ(Doc, id, o.NextStyleId(Kind::kChar, style, it));
}
RECERR L_ODPrevCharStyleId(_LS_OBJID id, _LS_OBJID* style, L_ITERATOR it) {
    return V_OBJ(Doc, id, o.PrevStyleId(Kind::kChar, style, it));
}
RECERR L_ODGetNumberOfCharStyle(_LS_OBJID id, uint32_t* count) {
    return V_OBJ(Doc, id, o.GetNumberOfStyle(Kind::kChar, count));
}
RECERR L_ODCreateParStyleIterator(_LS_OBJID id, L_ITERATOR* it) {
    return V_OBJ(Doc, id, o.CreateStyleIterator(Kind::kPara, it));
}
RECERR L_ODDeleteParStyleIterator(_LS_OBJID id, L_ITERATOR it) {
    return V_OBJ(Doc, id, o.DeleteStyleIterator(Kind::kPara, it));
}
RECERR L_ODInitParStyleIterator(_LS_OBJID id, L_ITERATOR it, int32_t fromEnd) {
    return V_OBJ(Doc, id, o.InitStyleIterator(Kind::kPara, it, fromEnd));
}
RECERR L_ODNextParStyleId(_LS_OBJID id, _LS_OBJID* style, L_ITERATOR it) {
    return V_OBJ(Doc, id, o.NextStyleId(Kind::kPara, style, it));
}
RECERR L_ODPrevParStyleId(_LS_OBJID id, _LS_OBJID* style, L_ITERATOR it) {
    return V_OBJ(Doc, id, o.PrevStyleId(Kind::kPara, style, it));
}
RECERR L_ODGetNumberOfParStyle(_LS_OBJID id, uint32_t* count) {
    return V_OBJ(Doc, id, o.GetNumberOfStyle(Kind::kPara, count));
}

// ---- switches and code page
// -----------------------------------------------------------------------------------

RECERR L_ODSetIsWordInfo(_LS_OBJID id, uint32_t on) { return V_OBJ(Doc, id, o.SetIsWordInfo(on)); }
RECERR L_ODGetIsWordInfo(_LS_OBJID id, uint32_t* on) { return V_OBJ(Doc, id, o.GetIsWordInfo(on)); }
RECERR L_ODSetIsCrossRef(_LS_OBJID id, uint32_t on) { return V_OBJ(Doc, id, o.SetIsCrossRef(on)); }
RECERR L_ODGetIsCrossRef(_LS_OBJID id, uint32_t* on) { return V_OBJ(Doc, id, o.GetIsCrossRef(on)); }
RECERR L_ODSetIsFieldCode(_LS_OBJID id, uint32_t on) { return V_OBJ(Doc, id, o.SetIsFieldCode(on)); }
RECERR L_ODGetIsFieldCode(_LS_OBJID id, uint32_t* on) { return V_OBJ(Doc, id, o.GetIsFieldCode(on)); }
RECERR L_ODSetIsCharStyle(_LS_OBJID id, uint32_t on) { return V_OBJ(Doc, id, o.SetIsCharStyle(on)); }
RECERR L_ODGetIsCharStyle(_LS_OBJID id, uint32_t* on) { return V_OBJ(Doc, id, o.GetIsCharStyle(on)); }
RECERR L_ODSetIsParaStyle(_LS_OBJID id, uint32_t on) { return V_OBJ(Doc, id, o.SetIsParaStyle(on)); }
RECERR L_ODGetIsParaStyle(_LS_OBJID id, uint32_t* on) { return V_OBJ(Doc, id, o.GetIsParaStyle(on)); }
RECERR L_ODSetDefCodePage(_LS_OBJID id, _LE_CODEPAGE cp) { return V_OBJ(Doc, id, o.SetDefCodePage(cp)); }
RECERR L_ODGetDefCodePage(_LS_OBJID id, _LE_CODEPAGE* cp) { return V_OBJ(Doc, id, o.GetDefCodePage(cp)); }

} // extern "C"
