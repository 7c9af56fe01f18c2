// Exposes check boxes, circle texts, input lines and fill graphics as C-linkage functions that
// take an object id and hand the other arguments unchanged to one method of the object. The first
// three families offer the same operations; fill graphics have no letter range, no iterators and
// no next and previous links besides the tab ones. No function checks an argument or keeps state,
// so results and refusals come from V_OBJ and the method called. The static registrations at the
// end tie each object type to its own tab setters, which lets a call that knows only an id reach
// the right family.
#define VANTU_UNIT "VantuLogPage"
// The exported functions of the form objects of a paragraph: one line each on the exported-call
// protocol, naming the one method it calls. The families' tab setters are routed here for
// L_LSetNextTab and L_LSetPrevTab, and their classes installed as the paragraph's makers.

#include "VantuLogForms.h"
#include "blocks/ChildList.h"
#include "blocks/TabRouting.h"
#include "core/OpenClose.h"
#include "core/Protocol.h"
#include "core/VantuPtr.h"
#include "logical/LLFillGraphics.h"
#include "logical/LLFormField.h"
#include "logical/LLPara.h"

using CheckBox = CLLCheckBox;
using CircleText = CLLCircleText;
using InputLine = CLLInputLine;
using FillGraphics = CLLFillGraphics;

extern "C" {

// Opening and closing go to OpenForm and CloseForm, named in the macro call, where the areas use
// the plain V_OPEN_CLOSE. All four families name the same two methods.
V_OPEN_CLOSE_WITH(CheckBox, LCB, LCheckBox, OpenForm, CloseForm)
RECERR L_LCBDeleteLCheckBox(_LS_OBJID box) { return V_OBJ(CheckBox, box, o.DeleteForm()); }
// The range arrives by value and is not looked at here, so an empty or reversed one reaches
// SetRange as given.
RECERR L_LCBSetRange(_LS_OBJID box, _LS_COUNTRANGE range) { return V_OBJ(CheckBox, box, o.SetRange(range)); }
RECERR L_LCBGetRange(_LS_OBJID box, _LS_COUNTRANGE* range) { return V_OBJ(CheckBox, box, o.GetRange(range)); }
// The rectangle is set as a whole. Moving one edge means reading it, changing the copy and setting
// it again.
RECERR L_LCBSetBoundingRect(_LS_OBJID box, tagRECT rect) {
    return V_OBJ(CheckBox, box, o.SetBoundingRect(rect));
}
RECERR L_LCBGetBoundingRect(_LS_OBJID box, tagRECT* rect) {
    return V_OBJ(CheckBox, box, o.GetBoundingRect(rect));
}
// A walk has no handle here, unlike the area's paragraph-like list: neither this call nor the next
// one passes an L_ITERATOR. A caller starts the walk with this call and cannot tell two field code
// walks over one box apart.
RECERR L_LCBInitLFieldCodeIterator(_LS_OBJID box) { return V_OBJ(CheckBox, box, o.InitLFieldCodeIterator()); }
// Each step gives two results, the range first and the object id second. The cross-reference walk
// keeps that order.
RECERR L_LCBNextLFieldCode(_LS_OBJID box, _LS_COUNTRANGE* range, _LS_OBJID* fieldCode) {
    return V_OBJ(CheckBox, box, o.NextLFieldCode(range, fieldCode));
}
RECERR L_LCBInitLCrossRefIterator(_LS_OBJID box) { return V_OBJ(CheckBox, box, o.InitLCrossRefIterator()); }
RECERR L_LCBNextLCrossRefId(_LS_OBJID box, _LS_COUNTRANGE* range, _LS_OBJID* crossRef) {
    return V_OBJ(CheckBox, box, o.NextLCrossRefId(range, crossRef));
}
RECERR L_LCBInitPWordInfoIterator(_LS_OBJID box) { return V_OBJ(CheckBox, box, o.InitPWordInfoIterator()); }
// The order is turned round here: the id comes first and the range second. The C++ compiler
// catches a swapped pair by its pointer types, but a caller that binds the function by name alone
// gets no such help.
RECERR L_LCBNextPWordInfoId(_LS_OBJID box, _LS_OBJID* wordInfo, _LS_COUNTRANGE* range) {
    return V_OBJ(CheckBox, box, o.NextPWordInfoId(wordInfo, range));
}
RECERR L_LCBSetFieldName(_LS_OBJID box, const VWCHAR* name) {
    return V_OBJ(CheckBox, box, o.SetFieldName(name));
}
// The caller receives a pointer to the text and supplies no buffer or length of its own.
RECERR L_LCBGetFieldName(_LS_OBJID box, const VWCHAR** name) {
    return V_OBJ(CheckBox, box, o.GetFieldName(name));
}
// Border, shadow, pattern and round corner each have a record type of their own, so a setter
// joined to the wrong one of these methods would not compile.
RECERR L_LCBSetBorder(_LS_OBJID box, _LS_BORDER border) { return V_OBJ(CheckBox, box, o.SetBorder(border)); }
RECERR L_LCBGetBorder(_LS_OBJID box, _LS_BORDER* border) { return V_OBJ(CheckBox, box, o.GetBorder(border)); }
RECERR L_LCBSetShadow(_LS_OBJID box, _LS_SHADOW shadow) { return V_OBJ(CheckBox, box, o.SetShadow(shadow)); }
RECERR L_LCBGetShadow(_LS_OBJID box, _LS_SHADOW* shadow) { return V_OBJ(CheckBox, box, o.GetShadow(shadow)); }
RECERR L_LCBSetPattern(_LS_OBJID box, _LS_PATTERN pattern) {
    return V_OBJ(CheckBox, box, o.SetPattern(pattern));
}
RECERR L_LCBGetPattern(_LS_OBJID box, _LS_PATTERN* pattern) {
    return V_OBJ(CheckBox, box, o.GetPattern(pattern));
}
RECERR L_LCBSetRoundCorner(_LS_OBJID box, _LS_ROUNDCORNER corner) {
    return V_OBJ(CheckBox, box, o.SetRoundCorner(corner));
}
RECERR L_LCBGetRoundCorner(_LS_OBJID box, _LS_ROUNDCORNER* corner) {
    return V_OBJ(CheckBox, box, o.GetRoundCorner(corner));
}
// The colour passes through as a bare 32-bit number; no format or range is enforced at this level.
RECERR L_LCBSetBackgroundColor(_LS_OBJID box, uint32_t color) {
    return V_OBJ(CheckBox, box, o.SetBackgroundColor(color));
}
RECERR L_LCBGetBackgroundColor(_LS_OBJID box, uint32_t* color) {
    return V_OBJ(CheckBox, box, o.GetBackgroundColor(color));
}
// The two tab setters have the same signature, so crossing next and previous would compile without
// a word. Both are also entered in the tab table at the end, which needs exactly this signature.
RECERR L_LCBSetNextTab(_LS_OBJID box, _LS_OBJID next) { return V_OBJ(CheckBox, box, o.SetNextTab(next)); }
RECERR L_LCBGetNextTab(_LS_OBJID box, _LS_OBJID* next) { return V_OBJ(CheckBox, box, o.GetNextTab(next)); }
RECERR L_LCBSetPrevTab(_LS_OBJID box, _LS_OBJID prev) { return V_OBJ(CheckBox, box, o.SetPrevTab(prev)); }
RECERR L_LCBGetPrevTab(_LS_OBJID box, _LS_OBJID* prev) { return V_OBJ(CheckBox, box, o.GetPrevTab(prev)); }
// Next and previous form a second pair of links, kept apart from the tab pair: they have methods
// of their own and no entry in the tab table.
RECERR L_LCBSetNext(_LS_OBJID box, _LS_OBJID next) { return V_OBJ(CheckBox, box, o.SetNext(next)); }
RECERR L_LCBGetNext(_LS_OBJID box, _LS_OBJID* next) { return V_OBJ(CheckBox, box, o.GetNext(next)); }
RECERR L_LCBSetPrev(_LS_OBJID box, _LS_OBJID prev) { return V_OBJ(CheckBox, box, o.SetPrev(prev)); }
RECERR L_LCBGetPrev(_LS_OBJID box, _LS_OBJID* prev) { return V_OBJ(CheckBox, box, o.GetPrev(prev)); }
// The circle text entries repeat the check box set one for one. The first argument of V_OBJ ties
// an entry to its class: a line copied from another family with the old class left in would still
// compile, as the method names are the same, but would ask for the wrong kind of object.
V_OPEN_CLOSE_WITH(CircleText, LCT, LCircleText, OpenForm, CloseForm)
RECERR L_LCTDeleteLCircleText(_LS_OBJID text) { return V_OBJ(CircleText, text, o.DeleteForm()); }
// As with the check box, first and last are passed on together, so one end cannot be moved alone.
RECERR L_LCTSetRange(_LS_OBJID text, _LS_COUNTRANGE range) {
    return V_OBJ(CircleText, text, o.SetRange(range));
}
RECERR L_LCTGetRange(_LS_OBJID text, _LS_COUNTRANGE* range) {
    return V_OBJ(CircleText, text, o.GetRange(range));
}
RECERR L_LCTSetBoundingRect(_LS_OBJID text, tagRECT rect) {
    return V_OBJ(CircleText, text, o.SetBoundingRect(rect));
}
RECERR L_LCTGetBoundingRect(_LS_OBJID text, tagRECT* rect) {
    return V_OBJ(CircleText, text, o.GetBoundingRect(rect));
}
// Three walks exist for a circle text, over field codes, cross-references and word infos. Each has
// its own start call, and starting one is no substitute for starting another.
RECERR L_LCTInitLFieldCodeIterator(_LS_OBJID text) {
    return V_OBJ(CircleText, text, o.InitLFieldCodeIterator());
}
RECERR L_LCTNextLFieldCode(_LS_OBJID text, _LS_COUNTRANGE* range, _LS_OBJID* fieldCode) {
    return V_OBJ(CircleText, text, o.NextLFieldCode(range, fieldCode));
}
RECERR L_LCTInitLCrossRefIterator(_LS_OBJID text) {
    return V_OBJ(CircleText, text, o.InitLCrossRefIterator());
}
RECERR L_LCTNextLCrossRefId(_LS_OBJID text, _LS_COUNTRANGE* range, _LS_OBJID* crossRef) {
    return V_OBJ(CircleText, text, o.NextLCrossRefId(range, crossRef));
}
RECERR L_LCTInitPWordInfoIterator(_LS_OBJID text) {
    return V_OBJ(CircleText, text, o.InitPWordInfoIterator());
}
// The word info walk again puts the id before the range, against the order of the other two walks.
RECERR L_LCTNextPWordInfoId(_LS_OBJID text, _LS_OBJID* wordInfo, _LS_COUNTRANGE* range) {
    return V_OBJ(CircleText, text, o.NextPWordInfoId(wordInfo, range));
}
RECERR L_LCTSetFieldName(_LS_OBJID text, const VWCHAR* name) {
    return V_OBJ(CircleText, text, o.SetFieldName(name));
}
// The double pointer is passed on untouched, so the answer to a null one is up to GetFieldName.
RECERR L_LCTGetFieldName(_LS_OBJID text, const VWCHAR** name) {
    return V_OBJ(CircleText, text, o.GetFieldName(name));
}
RECERR L_LCTSetBorder(_LS_OBJID text, _LS_BORDER border) {
    return V_OBJ(CircleText, text, o.SetBorder(border));
}
RECERR L_LCTGetBorder(_LS_OBJID text, _LS_BORDER* border) {
    return V_OBJ(CircleText, text, o.GetBorder(border));
}
RECERR L_LCTSetShadow(_LS_OBJID text, _LS_SHADOW shadow) {
    return V_OBJ(CircleText, text, o.SetShadow(shadow));
}
RECERR L_LCTGetShadow(_LS_OBJID text, _LS_SHADOW* shadow) {
    return V_OBJ(CircleText, text, o.GetShadow(shadow));
}
RECERR L_LCTSetPattern(_LS_OBJID text, _LS_PATTERN pattern) {
    return V_OBJ(CircleText, text, o.SetPattern(pattern));
}
RECERR L_LCTGetPattern(_LS_OBJID text, _LS_PATTERN* pattern) {
    return V_OBJ(CircleText, text, o.GetPattern(pattern));
}
// The corner is copied into the call, and later changes to the caller's record have no effect
// until it is set again.
RECERR L_LCTSetRoundCorner(_LS_OBJID text, _LS_ROUNDCORNER corner) {
    return V_OBJ(CircleText, text, o.SetRoundCorner(corner));
}
RECERR L_LCTGetRoundCorner(_LS_OBJID text, _LS_ROUNDCORNER* corner) {
    return V_OBJ(CircleText, text, o.GetRoundCorner(corner));
}
RECERR L_LCTSetBackgroundColor(_LS_OBJID text, uint32_t color) {
    return V_OBJ(CircleText, text, o.SetBackgroundColor(color));
}
RECERR L_LCTGetBackgroundColor(_LS_OBJID text, uint32_t* color) {
    return V_OBJ(CircleText, text, o.GetBackgroundColor(color));
}
// This setter is the one the tab table holds for circle texts, as its last member; the previous
// setter stands before it.
RECERR L_LCTSetNextTab(_LS_OBJID text, _LS_OBJID next) { return V_OBJ(CircleText, text, o.SetNextTab(next)); }
RECERR L_LCTGetNextTab(_LS_OBJID text, _LS_OBJID* next) {
    return V_OBJ(CircleText, text, o.GetNextTab(next));
}
RECERR L_LCTSetPrevTab(_LS_OBJID text, _LS_OBJID prev) { return V_OBJ(CircleText, text, o.SetPrevTab(prev)); }
RECERR L_LCTGetPrevTab(_LS_OBJID text, _LS_OBJID* prev) {
    return V_OBJ(CircleText, text, o.GetPrevTab(prev));
}
// Only this one link is named in the call. Whether the neighbour's opposite link follows is a
// matter for SetNext, as no second call is made here.
RECERR L_LCTSetNext(_LS_OBJID text, _LS_OBJID next) { return V_OBJ(CircleText, text, o.SetNext(next)); }
RECERR L_LCTGetNext(_LS_OBJID text, _LS_OBJID* next) { return V_OBJ(CircleText, text, o.GetNext(next)); }
RECERR L_LCTSetPrev(_LS_OBJID text, _LS_OBJID prev) { return V_OBJ(CircleText, text, o.SetPrev(prev)); }
RECERR L_LCTGetPrev(_LS_OBJID text, _LS_OBJID* prev) { return V_OBJ(CircleText, text, o.GetPrev(prev)); }
// Input lines carry the same operations under the LIL prefix. An operation added to one of the
// three text families has to be written out in the others too, since no macro or template
// generates the entries.
V_OPEN_CLOSE_WITH(InputLine, LIL, LInputLine, OpenForm, CloseForm)
RECERR L_LILDeleteLInputLine(_LS_OBJID line) { return V_OBJ(InputLine, line, o.DeleteForm()); }
// The id is resolved before the method runs, so the range is passed to an input line object and
// never used on its own.
RECERR L_LILSetRange(_LS_OBJID line, _LS_COUNTRANGE range) {
    return V_OBJ(InputLine, line, o.SetRange(range));
}
RECERR L_LILGetRange(_LS_OBJID line, _LS_COUNTRANGE* range) {
    return V_OBJ(InputLine, line, o.GetRange(range));
}
RECERR L_LILSetBoundingRect(_LS_OBJID line, tagRECT rect) {
    return V_OBJ(InputLine, line, o.SetBoundingRect(rect));
}
RECERR L_LILGetBoundingRect(_LS_OBJID line, tagRECT* rect) {
    return V_OBJ(InputLine, line, o.GetBoundingRect(rect));
}
// Like the other start calls it takes nothing but the object id, so a walk cannot be asked to
// begin at a chosen place.
RECERR L_LILInitLFieldCodeIterator(_LS_OBJID line) {
    return V_OBJ(InputLine, line, o.InitLFieldCodeIterator());
}
RECERR L_LILNextLFieldCode(_LS_OBJID line, _LS_COUNTRANGE* range, _LS_OBJID* fieldCode) {
    return V_OBJ(InputLine, line, o.NextLFieldCode(range, fieldCode));
}
RECERR L_LILInitLCrossRefIterator(_LS_OBJID line) {
    return V_OBJ(InputLine, line, o.InitLCrossRefIterator());
}
// Both out pointers are handed on as they are; neither is tested or preset here, so a caller must
// not read them after a failure on the strength of this function.
RECERR L_LILNextLCrossRefId(_LS_OBJID line, _LS_COUNTRANGE* range, _LS_OBJID* crossRef) {
    return V_OBJ(InputLine, line, o.NextLCrossRefId(range, crossRef));
}
RECERR L_LILInitPWordInfoIterator(_LS_OBJID line) {
    return V_OBJ(InputLine, line, o.InitPWordInfoIterator());
}
// Code copied from the field code walk must swap its two out arguments for this call.
RECERR L_LILNextPWordInfoId(_LS_OBJID line, _LS_OBJID* wordInfo, _LS_COUNTRANGE* range) {
    return V_OBJ(InputLine, line, o.NextPWordInfoId(wordInfo, range));
}
// The name goes down as a bare pointer with no length, so its end has to be found in the text
// itself.
RECERR L_LILSetFieldName(_LS_OBJID line, const VWCHAR* name) {
    return V_OBJ(InputLine, line, o.SetFieldName(name));
}
RECERR L_LILGetFieldName(_LS_OBJID line, const VWCHAR** name) {
    return V_OBJ(InputLine, line, o.GetFieldName(name));
}
RECERR L_LILSetBorder(_LS_OBJID line, _LS_BORDER border) {
    return V_OBJ(InputLine, line, o.SetBorder(border));
}
RECERR L_LILGetBorder(_LS_OBJID line, _LS_BORDER* border) {
    return V_OBJ(InputLine, line, o.GetBorder(border));
}
RECERR L_LILSetShadow(_LS_OBJID line, _LS_SHADOW shadow) {
    return V_OBJ(InputLine, line, o.SetShadow(shadow));
}
RECERR L_LILGetShadow(_LS_OBJID line, _LS_SHADOW* shadow) {
    return V_OBJ(InputLine, line, o.GetShadow(shadow));
}
RECERR L_LILSetPattern(_LS_OBJID line, _LS_PATTERN pattern) {
    return V_OBJ(InputLine, line, o.SetPattern(pattern));
}
RECERR L_LILGetPattern(_LS_OBJID line, _LS_PATTERN* pattern) {
    return V_OBJ(InputLine, line, o.GetPattern(pattern));
}
RECERR L_LILSetRoundCorner(_LS_OBJID line, _LS_ROUNDCORNER corner) {
    return V_OBJ(InputLine, line, o.SetRoundCorner(corner));
}
RECERR L_LILGetRoundCorner(_LS_OBJID line, _LS_ROUNDCORNER* corner) {
    return V_OBJ(InputLine, line, o.GetRoundCorner(corner));
}
// Setter and getter differ in one star: the colour goes in by value and comes back through a
// pointer.
RECERR L_LILSetBackgroundColor(_LS_OBJID line, uint32_t color) {
    return V_OBJ(InputLine, line, o.SetBackgroundColor(color));
}
RECERR L_LILGetBackgroundColor(_LS_OBJID line, uint32_t* color) {
    return V_OBJ(InputLine, line, o.GetBackgroundColor(color));
}
// The neighbour is given by id only, and its kind is not compared with the input line's here.
RECERR L_LILSetNextTab(_LS_OBJID line, _LS_OBJID next) { return V_OBJ(InputLine, line, o.SetNextTab(next)); }
RECERR L_LILGetNextTab(_LS_OBJID line, _LS_OBJID* next) { return V_OBJ(InputLine, line, o.GetNextTab(next)); }
RECERR L_LILSetPrevTab(_LS_OBJID line, _LS_OBJID prev) { return V_OBJ(InputLine, line, o.SetPrevTab(prev)); }
RECERR L_LILGetPrevTab(_LS_OBJID line, _LS_OBJID* prev) { return V_OBJ(InputLine, line, o.GetPrevTab(prev)); }
// These links again stay outside the tab routing: a call routed through the table reaches
// SetNextTab, not this method.
RECERR L_LILSetNext(_LS_OBJID line, _LS_OBJID next) { return V_OBJ(InputLine, line, o.SetNext(next)); }
RECERR L_LILGetNext(_LS_OBJID line, _LS_OBJID* next) { return V_OBJ(InputLine, line, o.GetNext(next)); }
RECERR L_LILSetPrev(_LS_OBJID line, _LS_OBJID prev) { return V_OBJ(InputLine, line, o.SetPrev(prev)); }
RECERR L_LILGetPrev(_LS_OBJID line, _LS_OBJID* prev) { return V_OBJ(InputLine, line, o.GetPrev(prev)); }
// Fill graphics share the form methods for opening, closing and deleting, but the set is shorter.
// Code that treats all four families alike must leave out ranges, walks and the plain next and
// previous links for this one.
V_OPEN_CLOSE_WITH(FillGraphics, LFGR, LFillGraphics, OpenForm, CloseForm)
RECERR L_LFGRDeleteLFillGraphics(_LS_OBJID graphics) { return V_OBJ(FillGraphics, graphics, o.DeleteForm()); }
// With no range to set, the bounding rectangle is the only position a caller can give through
// these entries.
RECERR L_LFGRSetBoundingRect(_LS_OBJID graphics, tagRECT rect) {
    return V_OBJ(FillGraphics, graphics, o.SetBoundingRect(rect));
}
RECERR L_LFGRGetBoundingRect(_LS_OBJID graphics, tagRECT* rect) {
    return V_OBJ(FillGraphics, graphics, o.GetBoundingRect(rect));
}
// Fill graphics have a field name like the other three families, though they carry no letters of a
// range.
RECERR L_LFGRSetFieldName(_LS_OBJID graphics, const VWCHAR* name) {
    return V_OBJ(FillGraphics, graphics, o.SetFieldName(name));
}
RECERR L_LFGRGetFieldName(_LS_OBJID graphics, const VWCHAR** name) {
    return V_OBJ(FillGraphics, graphics, o.GetFieldName(name));
}
RECERR L_LFGRSetBorder(_LS_OBJID graphics, _LS_BORDER border) {
    return V_OBJ(FillGraphics, graphics, o.SetBorder(border));
}
RECERR L_LFGRGetBorder(_LS_OBJID graphics, _LS_BORDER* border) {
    return V_OBJ(FillGraphics, graphics, o.GetBorder(border));
}
// Appearance is handled as in the text families: one record per attribute, set and read whole.
RECERR L_LFGRSetShadow(_LS_OBJID graphics, _LS_SHADOW shadow) {
    return V_OBJ(FillGraphics, graphics, o.SetShadow(shadow));
}
RECERR L_LFGRGetShadow(_LS_OBJID graphics, _LS_SHADOW* shadow) {
    return V_OBJ(FillGraphics, graphics, o.GetShadow(shadow));
}
RECERR L_LFGRSetPattern(_LS_OBJID graphics, _LS_PATTERN pattern) {
    return V_OBJ(FillGraphics, graphics, o.SetPattern(pattern));
}
RECERR L_LFGRGetPattern(_LS_OBJID graphics, _LS_PATTERN* pattern) {
    return V_OBJ(FillGraphics, graphics, o.GetPattern(pattern));
}
RECERR L_LFGRSetRoundCorner(_LS_OBJID graphics, _LS_ROUNDCORNER corner) {
    return V_OBJ(FillGraphics, graphics, o.SetRoundCorner(corner));
}
RECERR L_LFGRGetRoundCorner(_LS_OBJID graphics, _LS_ROUNDCORNER* corner) {
    return V_OBJ(FillGraphics, graphics, o.GetRoundCorner(corner));
}
RECERR L_LFGRSetBackgroundColor(_LS_OBJID graphics, uint32_t color) {
    return V_OBJ(FillGraphics, graphics, o.SetBackgroundColor(color));
}
RECERR L_LFGRGetBackgroundColor(_LS_OBJID graphics, uint32_t* color) {
    return V_OBJ(FillGraphics, graphics, o.GetBackgroundColor(color));
}
// Fill graphics take part in the tab order by the same pair of setters, so a neighbour can be
// named by id whatever its family, as far as this level is concerned.
RECERR L_LFGRSetNextTab(_LS_OBJID graphics, _LS_OBJID next) {
    return V_OBJ(FillGraphics, graphics, o.SetNextTab(next));
}
RECERR L_LFGRGetNextTab(_LS_OBJID graphics, _LS_OBJID* next) {
    return V_OBJ(FillGraphics, graphics, o.GetNextTab(next));
}
RECERR L_LFGRSetPrevTab(_LS_OBJID graphics, _LS_OBJID prev) {
    return V_OBJ(FillGraphics, graphics, o.SetPrevTab(prev));
}
RECERR L_LFGRGetPrevTab(_LS_OBJID graphics, _LS_OBJID* prev) {
    return V_OBJ(FillGraphics, graphics, o.GetPrevTab(prev));
}

} // extern "C"

namespace {

// The tab routes are a plain table, filled before any call can reach an object.
const vantu::TabSetterRegistration g_checkBoxTabs{OBJTYP_LCHECKBOX, L_LCBSetPrevTab, L_LCBSetNextTab};
// The members are the object type, the previous setter and then the next setter. Both functions
// have the same type, so a swapped pair compiles and would send every routed tab call for circle
// texts the wrong way.
const vantu::TabSetterRegistration g_circleTextTabs{OBJTYP_LCIRCLETEXT, L_LCTSetPrevTab, L_LCTSetNextTab};
// Nothing refers to these objects by name; their construction is what fills the route. Deleting
// one as unused would leave its object type without tab setters.
const vantu::TabSetterRegistration g_inputLineTabs{OBJTYP_LINPUTLINE, L_LILSetPrevTab, L_LILSetNextTab};
// A further form family needs a line of this kind with its own object type, or the calls routed by
// type will not find its setters.
const vantu::TabSetterRegistration g_fillGraphicsTabs{OBJTYP_LFILLGRAPHICS, L_LFGRSetPrevTab,
                                                      L_LFGRSetNextTab};

} // namespace
