#define VANTU_UNIT "VantuOutDoc"

#include "VantuOutSection.h"

#include "core/OpenClose.h"
#include "core/Protocol.h"
#include "core/VantuPtr.h"
#include "output/LOBox.h"
#include "output/LOHdrFooter.h"
#include "output/LOPara.h"
#include "output/LOPicture.h"
#include "output/LORuleLine.h"
#include "output/LOSection.h"
#include "output/LOTable.h"

using Section = CLOSection;
using Kind = CLOContainer::Kind;
using Slots = CLOSection::Slots;

extern "C" {
V_OPEN_CLOSE(Section, OS, Section)
RECERR L_OSDeleteSection(_LS_OBJID section) { return V_OBJ(Section, section, o.DeleteSection()); }
RECERR L_OSSave(_LS_OBJID section) { return V_OBJ(Section, section, o.Save()); }
_LS_OBJID L_OSAddPicture(_LS_OBJID section) { return V_ID(Section, section, o.AddContent<CLOPicture>()); }
_LS_OBJID L_OSInsertPicture(_LS_OBJID section, _LS_OBJID after) {
    return V_ID(Section, section, o.InsertContent<CLOPicture>(after));
}
// The box list keeps ascending local ids: `after` is only a position hint, so an insert is an add.
_LS_OBJID L_OSAddRuleLine(_LS_OBJID section, _LS_OBJID relativeToPar) {
    return V_ID(Section, section, o.AddToBoxList<CLORuleLine>(relativeToPar));
}
_LS_OBJID L_OSInsertRuleLine(_LS_OBJID section, _LS_OBJID, _LS_OBJID relativeToPar) {
    return V_ID(Section, section, o.AddToBoxList<CLORuleLine>(relativeToPar));
}
_LS_OBJID L_OSAddTable(_LS_OBJID section) { return V_ID(Section, section, o.AddContent<CLOTable>()); }
_LS_OBJID L_OSInsertTable(_LS_OBJID section, _LS_OBJID after) {
    return V_ID(Section, section, o.InsertContent<CLOTable>(after));
}
_LS_OBJID L_OSAddPar(_LS_OBJID section) { return V_ID(Section, section, o.AddContent<CLOPara>()); }
_LS_OBJID L_OSInsertPar(_LS_OBJID section, _LS_OBJID after) {
    return V_ID(Section, section, o.InsertContent<CLOPara>(after));
}
RECERR L_OSInsertThisPar(_LS_OBJID section, _LS_OBJID after) {
    return V_OBJ(Section, section, o.InsertThisContent(after));
}
RECERR L_OSInsertThisTable(_LS_OBJID section, _LS_OBJID after) {
    return V_OBJ(Section, section, o.InsertThisContent(after));
}
RECERR L_OSInsertThisPicture(_LS_OBJID section, _LS_OBJID after) {
    return V_OBJ(Section, section, o.InsertThisContent(after));
}
_LS_OBJID L_OSAddFlowBox(_LS_OBJID section) { return V_ID(Section, section, o.AddContent<CLOBox>()); }
_LS_OBJID L_OSInsertFlowBox(_LS_OBJID section, _LS_OBJID after) {
    return V_ID(Section, section, o.InsertContent<CLOBox>(after));
}
RECERR L_OSInsertThisFlowBox(_LS_OBJID section, _LS_OBJID after) {
    return V_OBJ(Section, section, o.InsertThisFlowBox(after));
}
RECERR L_OSCreateParPicTableIterator(_LS_OBJID section, L_ITERATOR* it) {
    return V_OBJ(Section, section, o.Content().CreateIterator(it));
}
RECERR L_OSDeleteParPicTableIterator(_LS_OBJID section, L_ITERATOR it) {
    return V_OBJ(Section, section, o.Content().DeleteIterator(it));
}
RECERR L_OSInitParPicTableIterator(_LS_OBJID section, L_ITERATOR it, int32_t fromEnd) {
    return V_OBJ(Section, section, o.Content().InitIterator(it, fromEnd));
}
RECERR L_OSNextParPicTableId(_LS_OBJID section, _LS_OBJID* id, L_OBJTYPE* type, L_ITERATOR it) {
    return V_OBJ(Section, section, o.Content().Next(id, type, it));
}
RECERR L_OSPrevParPicTableId(_LS_OBJID section, _LS_OBJID* id, L_OBJTYPE* type, L_ITERATOR it) {
    return V_OBJ(Section, section, o.Content().Prev(id, type, it));
}
RECERR L_OSChangeParPicTableOrder(_LS_OBJID section, _LS_OBJID first, _LS_OBJID second) {
    return V_OBJ(Section, section, o.Content().ChangeOrder(first, second));
}
RECERR L_OSGetNumberOfParPicTable(_LS_OBJID section, uint32_t* count) {
    return V_OBJ(Section, section, o.Content().Count(count));
}
_LS_OBJID L_OSAddBox(_LS_OBJID section, _LS_OBJID relativeToPar) {
    return V_ID(Section, section, o.AddToBoxList<CLOBox>(relativeToPar));
}
// The box list keeps its entries in the order of their identifiers: `after` cannot move the new box.
_LS_OBJID L_OSInsertBox(_LS_OBJID section, _LS_OBJID, _LS_OBJID relativeToPar) {
    return V_ID(Section, section, o.AddToBoxList<CLOBox>(relativeToPar));
}
RECERR L_OSInsertThisBox(_LS_OBJID section, _LS_OBJID after, _LS_OBJID relativeToPar) {
    return V_OBJ(Section, section, o.InsertThisBoxEntry(after, relativeToPar, false));
}
RECERR L_OSInsertThisRuleLine(_LS_OBJID section, _LS_OBJID after, _LS_OBJID relativeToPar) {
    return V_OBJ(Section, section, o.InsertThisBoxEntry(after, relativeToPar, true));
}
RECERR L_OSCreateBoxRuleLineIterator(_LS_OBJID section, L_ITERATOR* it) {
    return V_OBJ(Section, section, o.CreateBoxRuleLineIterator(it));
}
RECERR L_OSDeleteBoxRuleLineIterator(_LS_OBJID section, L_ITERATOR it) {
    return V_OBJ(Section, section, o.DeleteBoxRuleLineIterator(it));
}
RECERR L_OSInitBoxRuleLineIterator(_LS_OBJID section, _LS_OBJID relativeToPar, L_ITERATOR it,
                                   int32_t fromEnd) {
    return V_OBJ(Section, section, o.InitBoxRuleLineIterator(relativeToPar, it, fromEnd));
}
RECERR L_OSNextBoxId(_LS_OBJID section, _LS_OBJID* id, L_ITERATOR it) {
    return V_OBJ(Section, section, o.StepBoxList(Kind::kBox, true, id, nullptr, it));
}
RECERR L_OSPrevBoxId(_LS_OBJID section, _LS_OBJID* id, L_ITERATOR it) {
    return V_OBJ(Section, section, o.StepBoxList(Kind::kBox, false, id, nullptr, it));
}
RECERR L_OSNextHeadBoxId(_LS_OBJID section, _LS_OBJID* id, L_ITERATOR it) {
    return V_OBJ(Section, section, o.NextHeadBoxId(id, it));
}
RECERR L_OSNextRuleLineId(_LS_OBJID section, _LS_OBJID* id, L_ITERATOR it) {
    return V_OBJ(Section, section, o.StepBoxList(Kind::kRuleLine, true, id, nullptr, it));
}
RECERR L_OSPrevRuleLineId(_LS_OBJID section, _LS_OBJID* id, L_ITERATOR it) {
    return V_OBJ(Section, section, o.StepBoxList(Kind::kRuleLine, false, id, nullptr, it));
}
RECERR L_OSNextBoxRuleLineId(_LS_OBJID section, _LS_OBJID* id, L_OBJTYPE* type, L_ITERATOR it) {
    return V_OBJ(Section, section, o.StepBoxList(Kind::kEither, true, id, type, it));
}
RECERR L_OSPrevBoxRuleLineId(_LS_OBJID section, _LS_OBJID* id, L_OBJTYPE* type, L_ITERATOR it) {
    return V_OBJ(Section, section, o.StepBoxList(Kind::kEither, false, id, type, it));
}
RECERR L_OSChangeBoxRuleLineOrder(_LS_OBJID section, _LS_OBJID first, _LS_OBJID second) {
    return V_OBJ(Section, section, o.ChangeBoxRuleLineOrder(first, second));
}
RECERR L_OSGetNumberOfBox(_LS_OBJID section, uint32_t* count) {
    return V_OBJ(Section, section, o.GetNumberOfBoxEntries(Kind::kBox, count));
}
RECERR L_OSGetNumberOfRuleLine(_LS_OBJID section, uint32_t* count) {
    return V_OBJ(Section, section, o.GetNumberOfBoxEntries(Kind::kRuleLine, count));
}
RECERR L_OSGetNumberOfBoxRuleLine(_LS_OBJID section, uint32_t* count) {
    return V_OBJ(Section, section, o.GetNumberOfBoxEntries(Kind::kEither, count));
}
RECERR L_OSSetStartProperty(_LS_OBJID section, _LE_SECTIONSTART value) {
    return V_OBJ(Section, section, o.SetStartProperty(value));
}
RECERR L_OSGetStartProperty(_LS_OBJID section, _LE_SECTIONSTART* value) {
    return V_OBJ(Section, section, o.GetStartProperty(value));
}
RECERR L_OSSetHdrPosition(_LS_OBJID section, int32_t value) {
    return V_OBJ(Section, section, o.SetHdrPosition(value));
}
RECERR L_OSGetHdrPosition(_LS_OBJID section, int32_t* value) {
    return V_OBJ(Section, section, o.GetHdrPosition(value));
}
RECERR L_OSSetFooterPosition(_LS_OBJID section, int32_t value) {
    return V_OBJ(Section, section, o.SetFooterPosition(value));
}
RECERR L_OSGetFooterPosition(_LS_OBJID section, int32_t* value) {
    return V_OBJ(Section, section, o.GetFooterPosition(value));
}
_LS_OBJID L_OSCreateHdr(_LS_OBJID section, uint32_t which) {
    return V_ID(Section, section,
                o.CreateHdrFooter(Slots::kHeader, which, vantu::ChildList::MakeChild<CLOHdrFooter>));
}
_LS_OBJID L_OSCreateFooter(_LS_OBJID section, uint32_t which) {
    return V_ID(Section, section,
                o.CreateHdrFooter(Slots::kFooter, which, vantu::ChildList::MakeChild<CLOHdrFooter>));
}
RECERR L_OSSetHdr(_LS_OBJID section, uint32_t which, _LS_OBJID header) {
    return V_OBJ(Section, section, o.SetHdrFooter(Slots::kHeader, which, header));
}
RECERR L_OSGetHdr(_LS_OBJID section, uint32_t which, _LS_OBJID* header) {
    return V_OBJ(Section, section, o.GetHdrFooter(Slots::kHeader, which, header));
}
RECERR L_OSSetFooter(_LS_OBJID section, uint32_t which, _LS_OBJID footer) {
    return V_OBJ(Section, section, o.SetHdrFooter(Slots::kFooter, which, footer));
}
RECERR L_OSGetFooter(_LS_OBJID section, uint32_t which, _LS_OBJID* footer) {
    return V_OBJ(Section, section, o.GetHdrFooter(Slots::kFooter, which, footer));
}
RECERR L_OSSetDifferentHdrFooterFirstPage(_LS_OBJID section, uint32_t flag) {
    return V_OBJ(Section, section, o.SetDifferentHdrFooterFirstPage(flag));
}
RECERR L_OSIsDifferentHdrFooterFirstPage(_LS_OBJID section, uint32_t* flag) {
    return V_OBJ(Section, section, o.IsDifferentHdrFooterFirstPage(flag));
}
RECERR L_OSIsDifferentHdrFooterOddEvenPage(_LS_OBJID section, uint32_t* flag) {
    return V_OBJ(Section, section, o.IsDifferentHdrFooterOddEvenPage(flag));
}
RECERR L_OSSetPageSize(_LS_OBJID section, _LS_PAGESIZE size) {
    return V_OBJ(Section, section, o.SetPageSize(size));
}
RECERR L_OSGetPageSize(_LS_OBJID section, _LS_PAGESIZE* size) {
    return V_OBJ(Section, section, o.GetPageSize(size));
}
RECERR L_OSSetColumns(_LS_OBJID section, int32_t count, const _LS_COLUMNSIZE* columns) {
    return V_OBJ(Section, section, o.SetColumns(count, columns));
}
RECERR L_OSSetEqualTextColumns(_LS_OBJID section, int32_t count, int32_t width) {
    return V_OBJ(Section, section, o.SetEqualTextColumns(count, width));
}
RECERR L_OSGetColumns(_LS_OBJID section, int32_t* count, const _LS_COLUMNSIZE** columns) {
    return V_OBJ(Section, section, o.GetColumns(count, columns));
}
RECERR L_OSSetMargins(_LS_OBJID section, _LS_MARGIN margins) {
    return V_OBJ(Section, section, o.SetMargins(margins));
}
RECERR L_OSGetMargins(_LS_OBJID section, _LS_MARGIN* margins) {
    return V_OBJ(Section, section, o.GetMargins(margins));
}
RECERR L_OSSetLineType(_LS_OBJID section, _LS_LINEATTR line) {
    return V_OBJ(Section, section, o.SetLineType(line));
}
RECERR L_OSGetLineType(_LS_OBJID section, _LS_LINEATTR* line) {
    return V_OBJ(Section, section, o.GetLineType(line));
}
RECERR L_OSSetGrid(_LS_OBJID section, const int32_t* values, int32_t count) {
    return V_OBJ(Section, section, o.SetGrid(values, count));
}
RECERR L_OSGetGrid(_LS_OBJID section, const int32_t** values, int32_t* count) {
    return V_OBJ(Section, section, o.GetGrid(values, count));
}
RECERR L_OSSetDoubleSide(_LS_OBJID section, uint32_t value) {
    return V_OBJ(Section, section, o.SetDoubleSide(value));
}
RECERR L_OSGetDoubleSide(_LS_OBJID section, uint32_t* value) {
    return V_OBJ(Section, section, o.GetDoubleSide(value));
}
RECERR L_OSSetOutputFileName(_LS_OBJID section, const VWCHAR* name) {
    return V_OBJ(Section, section, o.SetOutputFileName(name));
}
RECERR L_OSGetOutputFileName(_LS_OBJID section, const VWCHAR** name) {
    return V_OBJ(Section, section, o.GetOutputFileName(name));
}
RECERR L_OSSetBackgroundColor(_LS_OBJID section, uint32_t color) {
    return V_OBJ(Section, section, o.SetBackgroundColor(color));
}
RECERR L_OSGetBackgroundColor(_LS_OBJID section, uint32_t* color) {
    return V_OBJ(Section, section, o.GetBackgroundColor(color));
}
RECERR L_OSSetStartPageNumber(_LS_OBJID section, uint32_t value) {
    return V_OBJ(Section, section, o.SetStartPageNumber(value));
}
RECERR L_OSGetStartPageNumber(_LS_OBJID section, uint32_t* value) {
    return V_OBJ(Section, section, o.GetStartPageNumber(value));
}
RECERR L_OSSetTextDirection(_LS_OBJID section, _LE_TEXTDIRECTION value) {
    return V_OBJ(Section, section, o.SetTextDirection(value));
}
RECERR L_OSGetTextDirection(_LS_OBJID section, _LE_TEXTDIRECTION* value) {
    return V_OBJ(Section, section, o.GetTextDirection(value));
}
RECERR L_OSSetLineNumbering(_LS_OBJID section, _LS_LINENUMBERINGATTR value) {
    return V_OBJ(Section, section, o.SetLineNumbering(value));
}
RECERR L_OSGetLineNumbering(_LS_OBJID section, _LS_LINENUMBERINGATTR* value) {
    return V_OBJ(Section, section, o.GetLineNumbering(value));
}
RECERR L_OSSetOLineNumbering(_LS_OBJID section, _LS_OLINENUMBERINGATTR value) {
    return V_OBJ(Section, section, o.SetOLineNumbering(value));
}
RECERR L_OSGetOLineNumbering(_LS_OBJID section, _LS_OLINENUMBERINGATTR* value) {
    return V_OBJ(Section, section, o.GetOLineNumbering(value));
}
}
