#define VANTU_UNIT "VantuOutDoc"

#include "VantuOutBox.h"

#include "core/OpenClose.h"
#include "core/Protocol.h"
#include "core/VantuPtr.h"
#include "output/LOBox.h"
#include "output/LOHdrFooter.h"
#include "output/LOPara.h"
#include "output/LOPicture.h"
#include "output/LORuleLine.h"
#include "output/LOTable.h"

using Box = CLOBox;
using HdrFooter = CLOHdrFooter;
using Kind = CLOContainer::Kind;

extern "C" {
// ---- boxes ----------------------------------------------------------------------------------------
V_OPEN_CLOSE(Box, OB, Box)
RECERR L_OBDeleteBox(_LS_OBJID box) { return V_OBJ(Box, box, o.DeleteBox()); }
RECERR L_OBSave(_LS_OBJID box) { return V_OBJ(Box, box, o.Save()); }
_LS_OBJID L_OBAddPar(_LS_OBJID box) { return V_ID(Box, box, o.AddContent<CLOPara>()); }
_LS_OBJID L_OBInsertPar(_LS_OBJID box, _LS_OBJID after) {
    return V_ID(Box, box, o.InsertContent<CLOPara>(after));
}
_LS_OBJID L_OBAddPicture(_LS_OBJID box) { return V_ID(Box, box, o.AddContent<CLOPicture>()); }
_LS_OBJID L_OBInsertPicture(_LS_OBJID box, _LS_OBJID after) {
    return V_ID(Box, box, o.InsertContent<CLOPicture>(after));
}
_LS_OBJID L_OBAddTable(_LS_OBJID box) { return V_ID(Box, box, o.AddContent<CLOTable>()); }
_LS_OBJID L_OBInsertTable(_LS_OBJID box, _LS_OBJID after) {
    return V_ID(Box, box, o.InsertContent<CLOTable>(after));
}
RECERR L_OBInsertThisPar(_LS_OBJID box, _LS_OBJID after) {
    return V_OBJ(Box, box, o.InsertThisContent(after));
}
RECERR L_OBInsertThisPicture(_LS_OBJID box, _LS_OBJID after) {
    return V_OBJ(Box, box, o.InsertThisContent(after));
}
RECERR L_OBInsertThisTable(_LS_OBJID box, _LS_OBJID after) {
    return V_OBJ(Box, box, o.InsertThisContent(after));
}
RECERR L_OBCreateParPicTableIterator(_LS_OBJID box, L_ITERATOR* it) {
    return V_OBJ(Box, box, o.Content().CreateIterator(it));
}
RECERR L_OBDeleteParPicTableIterator(_LS_OBJID box, L_ITERATOR it) {
    return V_OBJ(Box, box, o.Content().DeleteIterator(it));
}
RECERR L_OBInitParPicTableIterator(_LS_OBJID box, L_ITERATOR it, int32_t fromEnd) {
    return V_OBJ(Box, box, o.Content().InitIterator(it, fromEnd));
}
RECERR L_OBNextParPicTableId(_LS_OBJID box, _LS_OBJID* id, L_OBJTYPE* type, L_ITERATOR it) {
    return V_OBJ(Box, box, o.Content().Next(id, type, it));
}
RECERR L_OBPrevParPicTableId(_LS_OBJID box, _LS_OBJID* id, L_OBJTYPE* type, L_ITERATOR it) {
    return V_OBJ(Box, box, o.Content().Prev(id, type, it));
}
RECERR L_OBChangeParPicTableOrder(_LS_OBJID box, _LS_OBJID first, _LS_OBJID second) {
    return V_OBJ(Box, box, o.Content().ChangeOrder(first, second));
}
RECERR L_OBGetNumberOfParPicTable(_LS_OBJID box, int32_t* count) {
    return V_OBJ(Box, box, o.Content().Count(count));
}
RECERR L_OBSetInternalMargins(_LS_OBJID box, _LS_MARGIN margins) {
    return V_OBJ(Box, box, o.SetInternalMargins(margins));
}
RECERR L_OBGetInternalMargins(_LS_OBJID box, _LS_MARGIN* margins) {
    return V_OBJ(Box, box, o.GetInternalMargins(margins));
}
RECERR L_OBGetBorder(_LS_OBJID box, _LS_BORDER* border) { return V_OBJ(Box, box, o.GetBorder(border)); }
RECERR L_OBSetBorder(_LS_OBJID box, _LS_BORDER border) { return V_OBJ(Box, box, o.SetBorder(border)); }
RECERR L_OBSetBackgroundColor(_LS_OBJID box, uint32_t color) {
    return V_OBJ(Box, box, o.SetBackgroundColor(color));
}
RECERR L_OBGetBackgroundColor(_LS_OBJID box, uint32_t* color) {
    return V_OBJ(Box, box, o.GetBackgroundColor(color));
}
RECERR L_OBSetPosition(_LS_OBJID box, _LS_POSITION position, _LS_RELATIVETO relativeTo) {
    return V_OBJ(Box, box, o.SetPosition(position, relativeTo));
}
RECERR L_OBGetPosition(_LS_OBJID box, _LS_POSITION* position, _LS_RELATIVETO* relativeTo) {
    return V_OBJ(Box, box, o.GetPosition(position, relativeTo));
}
RECERR L_OBSetSize(_LS_OBJID box, tagSIZE size) { return V_OBJ(Box, box, o.SetSize(size)); }
RECERR L_OBGetSize(_LS_OBJID box, tagSIZE* size) { return V_OBJ(Box, box, o.GetSize(size)); }
RECERR L_OBSetWrapping(_LS_OBJID box, _LE_WRAPPINGMODE mode) { return V_OBJ(Box, box, o.SetWrapping(mode)); }
RECERR L_OBGetWrapping(_LS_OBJID box, _LE_WRAPPINGMODE* mode) { return V_OBJ(Box, box, o.GetWrapping(mode)); }
RECERR L_OBSetDistanceFromText(_LS_OBJID box, _LS_MARGIN distance) {
    return V_OBJ(Box, box, o.SetDistanceFromText(distance));
}
RECERR L_OBGetDistanceFromText(_LS_OBJID box, _LS_MARGIN* distance) {
    return V_OBJ(Box, box, o.GetDistanceFromText(distance));
}
RECERR L_OBSetColumns(_LS_OBJID box, int32_t count, const _LS_COLUMNSIZE* columns) {
    return V_OBJ(Box, box, o.SetColumns(count, columns));
}
RECERR L_OBSetEqualTextColumns(_LS_OBJID box, int32_t count, int32_t width) {
    return V_OBJ(Box, box, o.SetEqualTextColumns(count, width));
}
RECERR L_OBGetColumns(_LS_OBJID box, int32_t* count, const _LS_COLUMNSIZE** columns) {
    return V_OBJ(Box, box, o.GetColumns(count, columns));
}
RECERR L_OBSetLineType(_LS_OBJID box, _LS_LINEATTR line) { return V_OBJ(Box, box, o.SetLineType(line)); }
RECERR L_OBGetLineType(_LS_OBJID box, _LS_LINEATTR* line) { return V_OBJ(Box, box, o.GetLineType(line)); }
RECERR L_OBGetRelativeToParId(_LS_OBJID box, _LS_OBJID* paragraph) {
    return V_OBJ(Box, box, o.GetRelativeToParId(paragraph));
}
RECERR L_OBSetRelativeToParId(_LS_OBJID box, _LS_OBJID paragraph) {
    return V_OBJ(Box, box, o.SetRelativeToParId(paragraph));
}
RECERR L_OBNextBoxId(_LS_OBJID box, _LS_OBJID* next) { return V_OBJ(Box, box, o.NextBoxId(next)); }
RECERR L_OBPrevBoxId(_LS_OBJID box, _LS_OBJID* prev) { return V_OBJ(Box, box, o.PrevBoxId(prev)); }
RECERR L_OBSetNextBoxId(_LS_OBJID box, _LS_OBJID next) { return V_OBJ(Box, box, o.SetNextBoxId(next)); }
RECERR L_OBSetPrevBoxId(_LS_OBJID box, _LS_OBJID prev) { return V_OBJ(Box, box, o.SetPrevBoxId(prev)); }
RECERR L_OBSetAbsPosition(_LS_OBJID box, _LS_POSITION position) {
    return V_OBJ(Box, box, o.SetAbsPosition(position));
}
RECERR L_OBGetAbsPosition(_LS_OBJID box, _LS_POSITION* position) {
    return V_OBJ(Box, box, o.GetAbsPosition(position));
}
RECERR L_OBSetColorBehind(_LS_OBJID box, uint32_t color) { return V_OBJ(Box, box, o.SetColorBehind(color)); }
RECERR L_OBGetColorBehind(_LS_OBJID box, uint32_t* color) { return V_OBJ(Box, box, o.GetColorBehind(color)); }
RECERR L_OBGetFlags(_LS_OBJID box, uint32_t* flags) { return V_OBJ(Box, box, o.GetFlags(flags)); }
RECERR L_OBSetFlags(_LS_OBJID box, uint32_t flags) { return V_OBJ(Box, box, o.SetFlags(flags)); }
RECERR L_OBSetShadow(_LS_OBJID box, _LS_SHADOW shadow) { return V_OBJ(Box, box, o.SetShadow(shadow)); }
RECERR L_OBGetShadow(_LS_OBJID box, _LS_SHADOW* shadow) { return V_OBJ(Box, box, o.GetShadow(shadow)); }
RECERR L_OBSetPattern(_LS_OBJID box, _LS_PATTERN pattern) { return V_OBJ(Box, box, o.SetPattern(pattern)); }
RECERR L_OBGetPattern(_LS_OBJID box, _LS_PATTERN* pattern) { return V_OBJ(Box, box, o.GetPattern(pattern)); }
RECERR L_OBSetRoundCorner(_LS_OBJID box, _LS_ROUNDCORNER corner) {
    return V_OBJ(Box, box, o.SetRoundCorner(corner));
}
RECERR L_OBGetRoundCorner(_LS_OBJID box, _LS_ROUNDCORNER* corner) {
    return V_OBJ(Box, box, o.GetRoundCorner(corner));
}
RECERR L_OBSetTextDirection(_LS_OBJID box, _LE_TEXTDIRECTION direction) {
    return V_OBJ(Box, box, o.SetTextDirection(direction));
}
RECERR L_OBGetTextDirection(_LS_OBJID box, _LE_TEXTDIRECTION* direction) {
    return V_OBJ(Box, box, o.GetTextDirection(direction));
}

// ---- headers and footers ---------------------------------------------------------------------------
V_OPEN_CLOSE(HdrFooter, OHF, HdrFooter)
RECERR L_OHFDeleteHdrFooter(_LS_OBJID hf) { return V_OBJ(HdrFooter, hf, o.DeleteHdrFooter()); }
RECERR L_OHFSave(_LS_OBJID hf) { return V_OBJ(HdrFooter, hf, o.Save()); }
_LS_OBJID L_OHFAddPar(_LS_OBJID hf) { return V_ID(HdrFooter, hf, o.AddContent<CLOPara>()); }
_LS_OBJID L_OHFInsertPar(_LS_OBJID hf, _LS_OBJID after) {
    return V_ID(HdrFooter, hf, o.InsertContent<CLOPara>(after));
}
_LS_OBJID L_OHFAddPicture(_LS_OBJID hf) { return V_ID(HdrFooter, hf, o.AddContent<CLOPicture>()); }
_LS_OBJID L_OHFInsertPicture(_LS_OBJID hf, _LS_OBJID after) {
    return V_ID(HdrFooter, hf, o.InsertContent<CLOPicture>(after));
}
_LS_OBJID L_OHFAddTable(_LS_OBJID hf) { return V_ID(HdrFooter, hf, o.AddContent<CLOTable>()); }
_LS_OBJID L_OHFInsertTable(_LS_OBJID hf, _LS_OBJID after) {
    return V_ID(HdrFooter, hf, o.InsertContent<CLOTable>(after));
}
RECERR L_OHFInsertThisPar(_LS_OBJID hf, _LS_OBJID after) {
    return V_OBJ(HdrFooter, hf, o.InsertThisContent(after));
}
RECERR L_OHFInsertThisPicture(_LS_OBJID hf, _LS_OBJID after) {
    return V_OBJ(HdrFooter, hf, o.InsertThisContent(after));
}
RECERR L_OHFInsertThisTable(_LS_OBJID hf, _LS_OBJID after) {
    return V_OBJ(HdrFooter, hf, o.InsertThisContent(after));
}
RECERR L_OHFCreateParPicIterator(_LS_OBJID hf, L_ITERATOR* it) {
    return V_OBJ(HdrFooter, hf, o.Content().CreateIterator(it));
}
RECERR L_OHFDeleteParPicIterator(_LS_OBJID hf, L_ITERATOR it) {
    return V_OBJ(HdrFooter, hf, o.Content().DeleteIterator(it));
}
RECERR L_OHFInitParPicIterator(_LS_OBJID hf, L_ITERATOR it, int32_t fromEnd) {
    return V_OBJ(HdrFooter, hf, o.Content().InitIterator(it, fromEnd));
}
RECERR L_OHFNextParPicId(_LS_OBJID hf, _LS_OBJID* id, L_OBJTYPE* type, L_ITERATOR it) {
    return V_OBJ(HdrFooter, hf, o.Content().Next(id, type, it));
}
RECERR L_OHFPrevParPicId(_LS_OBJID hf, _LS_OBJID* id, L_OBJTYPE* type, L_ITERATOR it) {
    return V_OBJ(HdrFooter, hf, o.Content().Prev(id, type, it));
}
RECERR L_OHFChangeParPicOrder(_LS_OBJID hf, _LS_OBJID first, _LS_OBJID second) {
    return V_OBJ(HdrFooter, hf, o.Content().ChangeOrder(first, second));
}
RECERR L_OHFGetNumberOfParPic(_LS_OBJID hf, uint32_t* count) {
    return V_OBJ(HdrFooter, hf, o.Content().Count(count));
}
_LS_OBJID L_OHFAddBox(_LS_OBJID hf, _LS_OBJID relativeToPar) {
    return V_ID(HdrFooter, hf, o.AddToBoxList<CLOBox>(relativeToPar));
}
// The box list keeps its entries in the order of their identifiers: `after` cannot move the new box.
_LS_OBJID L_OHFInsertBox(_LS_OBJID hf, _LS_OBJID, _LS_OBJID relativeToPar) {
    return V_ID(HdrFooter, hf, o.AddToBoxList<CLOBox>(relativeToPar));
}
_LS_OBJID L_OHFAddRuleLine(_LS_OBJID hf, _LS_OBJID relativeToPar) {
    return V_ID(HdrFooter, hf, o.AddToBoxList<CLORuleLine>(relativeToPar));
}
// As for boxes, `after` cannot move the new rule line: the box list is ordered by identifier.
_LS_OBJID L_OHFInsertRuleLine(_LS_OBJID hf, _LS_OBJID, _LS_OBJID relativeToPar) {
    return V_ID(HdrFooter, hf, o.AddToBoxList<CLORuleLine>(relativeToPar));
}
RECERR L_OHFInsertThisBox(_LS_OBJID hf, _LS_OBJID after, _LS_OBJID relativeToPar) {
    return V_OBJ(HdrFooter, hf, o.InsertThisBoxEntry(after, relativeToPar, false));
}
RECERR L_OHFInsertThisRuleLine(_LS_OBJID hf, _LS_OBJID after, _LS_OBJID relativeToPar) {
    return V_OBJ(HdrFooter, hf, o.InsertThisBoxEntry(after, relativeToPar, true));
}
RECERR L_OHFCreateBoxRuleLineIterator(_LS_OBJID hf, L_ITERATOR* it) {
    return V_OBJ(HdrFooter, hf, o.CreateBoxRuleLineIterator(it));
}
RECERR L_OHFDeleteBoxRuleLineIterator(_LS_OBJID hf, L_ITERATOR it) {
    return V_OBJ(HdrFooter, hf, o.DeleteBoxRuleLineIterator(it));
}
RECERR L_OHFInitBoxRuleLineIterator(_LS_OBJID hf, _LS_OBJID relativeToPar, L_ITERATOR it, int32_t fromEnd) {
    return V_OBJ(HdrFooter, hf, o.InitBoxRuleLineIterator(relativeToPar, it, fromEnd));
}
RECERR L_OHFNextBoxId(_LS_OBJID hf, _LS_OBJID* id, L_ITERATOR it) {
    return V_OBJ(HdrFooter, hf, o.StepBoxList(Kind::kBox, true, id, nullptr, it));
}
RECERR L_OHFPrevBoxId(_LS_OBJID hf, _LS_OBJID* id, L_ITERATOR it) {
    return V_OBJ(HdrFooter, hf, o.StepBoxList(Kind::kBox, false, id, nullptr, it));
}
RECERR L_OHFNextHeadBoxId(_LS_OBJID hf, _LS_OBJID* id, L_ITERATOR it) {
    return V_OBJ(HdrFooter, hf, o.NextHeadBoxId(id, it));
}
RECERR L_OHFNextRuleLineId(_LS_OBJID hf, _LS_OBJID* id, L_ITERATOR it) {
    return V_OBJ(HdrFooter, hf, o.StepBoxList(Kind::kRuleLine, true, id, nullptr, it));
}
RECERR L_OHFPrevRuleLineId(_LS_OBJID hf, _LS_OBJID* id, L_ITERATOR it) {
    return V_OBJ(HdrFooter, hf, o.StepBoxList(Kind::kRuleLine, false, id, nullptr, it));
}
RECERR L_OHFNextBoxRuleLineId(_LS_OBJID hf, _LS_OBJID* id, L_OBJTYPE* type, L_ITERATOR it) {
    return V_OBJ(HdrFooter, hf, o.StepBoxList(Kind::kEither, true, id, type, it));
}
RECERR L_OHFPrevBoxRuleLineId(_LS_OBJID hf, _LS_OBJID* id, L_OBJTYPE* type, L_ITERATOR it) {
    return V_OBJ(HdrFooter, hf, o.StepBoxList(Kind::kEither, false, id, type, it));
}
RECERR L_OHFChangeBoxRuleLineOrder(_LS_OBJID hf, _LS_OBJID first, _LS_OBJID second) {
    return V_OBJ(HdrFooter, hf, o.ChangeBoxRuleLineOrder(first, second));
}
RECERR L_OHFGetNumberOfBox(_LS_OBJID hf, uint32_t* count) {
    return V_OBJ(HdrFooter, hf, o.GetNumberOfBoxEntries(Kind::kBox, count));
}
RECERR L_OHFGetNumberOfRuleLine(_LS_OBJID hf, uint32_t* count) {
    return V_OBJ(HdrFooter, hf, o.GetNumberOfBoxEntries(Kind::kRuleLine, count));
}
RECERR L_OHFGetNumberOfBoxRuleLine(_LS_OBJID hf, uint32_t* count) {
    return V_OBJ(HdrFooter, hf, o.GetNumberOfBoxEntries(Kind::kEither, count));
}
}
