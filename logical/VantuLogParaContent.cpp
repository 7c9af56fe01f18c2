// Lets C callers build and walk what hangs on a paragraph, and then work on the text lines, cross
// references and field codes by their own ids. The paragraph's Add and Insert calls return an id,
// which the LTL, LCR and LFC functions take. Two kinds of walk occur: with a handle that the
// caller creates, inits, steps and deletes, and without one, where Init and Next share a place
// held behind the object's id. Each call resolves its first id anew and keeps nothing here.
#define VANTU_UNIT "VantuLogPage"
// The exported functions of what a paragraph holds besides its text and formats, and of text
// lines, cross references and field codes: one line each on the exported-call protocol, naming the
// one method it calls.

#include "VantuLogParaContent.h"
#include "core/OpenClose.h"
#include "core/Protocol.h"
#include "core/VantuPtr.h"
#include "logical/LLCrossRef.h"
#include "logical/LLFieldCode.h"
#include "logical/LLPara.h"
#include "logical/LLTextLine.h"

using Para = CLLPara;
using Line = CLLTextLine;
using CrossRef = CLLCrossRef;
using FieldCode = CLLFieldCode;

extern "C" {

// Text lines have their own Add and Insert methods, while the form elements below share AddForm
// and InsertForm and are told apart by an OBJTYP value.
_LS_OBJID L_LPAddLTextLine(_LS_OBJID para) { return V_ID(Para, para, o.AddLTextLine()); }
_LS_OBJID L_LPInsertLTextLine(_LS_OBJID para, _LS_OBJID after) {
    return V_ID(Para, para, o.InsertLTextLine(after));
}
// Gets only the place; the line to put there is not an argument, so it has to be settled before
// the call.
RECERR L_LPInsertThisLTextLine(_LS_OBJID para, _LS_OBJID after) {
    return V_OBJ(Para, para, o.InsertThisLTextLine(after));
}
// The constant is the only thing that makes this a form group: L_LPAddLCheckBox calls the same
// AddForm with OBJTYP_LCHECKBOX. A new kind of form needs its own constant in both its Add and its
// Insert function.
_LS_OBJID L_LPAddLFormGroup(_LS_OBJID para) { return V_ID(Para, para, o.AddForm(OBJTYP_LFORMGROUP)); }
_LS_OBJID L_LPInsertLFormGroup(_LS_OBJID para, _LS_OBJID after) {
    return V_ID(Para, para, o.InsertForm(OBJTYP_LFORMGROUP, after));
}
// Calls InsertThisLTextLine, as the other InsertThis functions for forms do. That method is given
// no kind, so it serves text lines and forms alike, and a change to it reaches all of them.
RECERR L_LPInsertThisLFormGroup(_LS_OBJID para, _LS_OBJID after) {
    return V_OBJ(Para, para, o.InsertThisLTextLine(after));
}
_LS_OBJID L_LPAddLCheckBox(_LS_OBJID para) { return V_ID(Para, para, o.AddForm(OBJTYP_LCHECKBOX)); }
// Keep the constant equal to the one in L_LPAddLCheckBox, or the same element would get a
// different kind depending on how it was put in.
_LS_OBJID L_LPInsertLCheckBox(_LS_OBJID para, _LS_OBJID after) {
    return V_ID(Para, para, o.InsertForm(OBJTYP_LCHECKBOX, after));
}
RECERR L_LPInsertThisLCheckBox(_LS_OBJID para, _LS_OBJID after) {
    return V_OBJ(Para, para, o.InsertThisLTextLine(after));
}
_LS_OBJID L_LPAddLCircleText(_LS_OBJID para) { return V_ID(Para, para, o.AddForm(OBJTYP_LCIRCLETEXT)); }
_LS_OBJID L_LPInsertLCircleText(_LS_OBJID para, _LS_OBJID after) {
    return V_ID(Para, para, o.InsertForm(OBJTYP_LCIRCLETEXT, after));
}
RECERR L_LPInsertThisLCircleText(_LS_OBJID para, _LS_OBJID after) {
    return V_OBJ(Para, para, o.InsertThisLTextLine(after));
}
_LS_OBJID L_LPAddLInputLine(_LS_OBJID para) { return V_ID(Para, para, o.AddForm(OBJTYP_LINPUTLINE)); }
_LS_OBJID L_LPInsertLInputLine(_LS_OBJID para, _LS_OBJID after) {
    return V_ID(Para, para, o.InsertForm(OBJTYP_LINPUTLINE, after));
}
RECERR L_LPInsertThisLInputLine(_LS_OBJID para, _LS_OBJID after) {
    return V_OBJ(Para, para, o.InsertThisLTextLine(after));
}
_LS_OBJID L_LPAddLFillGraphics(_LS_OBJID para) { return V_ID(Para, para, o.AddForm(OBJTYP_LFILLGRAPHICS)); }
_LS_OBJID L_LPInsertLFillGraphics(_LS_OBJID para, _LS_OBJID after) {
    return V_ID(Para, para, o.InsertForm(OBJTYP_LFILLGRAPHICS, after));
}
RECERR L_LPInsertThisLFillGraphics(_LS_OBJID para, _LS_OBJID after) {
    return V_OBJ(Para, para, o.InsertThisLTextLine(after));
}
// The caller owns this handle and passes it back with the same paragraph on every step, up to
// L_LPDeleteTextElementIterator.
RECERR L_LPCreateTextElementIterator(_LS_OBJID para, L_ITERATOR* iterator) {
    return V_OBJ(Para, para, o.CreateTextElementIterator(iterator));
}
RECERR L_LPDeleteTextElementIterator(_LS_OBJID para, L_ITERATOR iterator) {
    return V_OBJ(Para, para, o.DeleteTextElementIterator(iterator));
}
RECERR L_LPInitTextElementIterator(_LS_OBJID para, L_ITERATOR iterator, int32_t fromEnd) {
    return V_OBJ(Para, para, o.InitTextElementIterator(iterator, fromEnd));
}
// Reports the type with the id, because a paragraph can be given text lines and several kinds of
// form; the caller uses it to pick the functions for the element.
RECERR L_LPNextTextElement(_LS_OBJID para, _LS_OBJID* id, L_OBJTYPE* type, L_ITERATOR iterator) {
    return V_OBJ(Para, para, o.NextTextElement(id, type, iterator));
}
RECERR L_LPPrevTextElement(_LS_OBJID para, _LS_OBJID* id, L_OBJTYPE* type, L_ITERATOR iterator) {
    return V_OBJ(Para, para, o.PrevTextElement(id, type, iterator));
}
// Both ids name elements; para only tells which paragraph's order is meant.
RECERR L_LPChangeTextElementOrder(_LS_OBJID para, _LS_OBJID first, _LS_OBJID second) {
    return V_OBJ(Para, para, o.ChangeTextElementOrder(first, second));
}
RECERR L_LPGetNumberOfTextElement(_LS_OBJID para, uint32_t* count) {
    return V_OBJ(Para, para, o.GetNumberOfTextElement(count));
}
// The answer comes back through result, since the return value is taken up by the error code.
RECERR L_LPIsFormInPara(_LS_OBJID para, uint32_t* result) {
    return V_OBJ(Para, para, o.IsFormInPara(result));
}
// Needs the range at once, unlike L_LPAddLCrossRef. It can be changed later with L_LFCSetRange on
// the returned id.
_LS_OBJID L_LPAddLFieldCode(_LS_OBJID para, _LS_COUNTRANGE range) {
    return V_ID(Para, para, o.AddLFieldCode(range));
}
// This handle is for field codes only. Text elements and cross references have create and delete
// functions of their own, and although the handles share one type, they should not be mixed.
RECERR L_LPCreateLFieldCodeIterator(_LS_OBJID para, L_ITERATOR* iterator) {
    return V_OBJ(Para, para, o.CreateLFieldCodeIterator(iterator));
}
RECERR L_LPDeleteLFieldCodeIterator(_LS_OBJID para, L_ITERATOR iterator) {
    return V_OBJ(Para, para, o.DeleteLFieldCodeIterator(iterator));
}
RECERR L_LPInitLFieldCodeIterator(_LS_OBJID para, L_ITERATOR iterator, int32_t fromEnd) {
    return V_OBJ(Para, para, o.InitLFieldCodeIterator(iterator, fromEnd));
}
// Gives the range first and the id second, so the caller learns the place without a further
// L_LFCGetRange.
RECERR L_LPNextLFieldCode(_LS_OBJID para, _LS_COUNTRANGE* range, _LS_OBJID* id, L_ITERATOR iterator) {
    return V_OBJ(Para, para, o.NextLFieldCode(range, id, iterator));
}
RECERR L_LPPrevLFieldCode(_LS_OBJID para, _LS_COUNTRANGE* range, _LS_OBJID* id, L_ITERATOR iterator) {
    return V_OBJ(Para, para, o.PrevLFieldCode(range, id, iterator));
}
RECERR L_LPGetNumberOfLFieldCode(_LS_OBJID para, uint32_t* count) {
    return V_OBJ(Para, para, o.GetNumberOfLFieldCode(count));
}
// Takes no range, so the new cross reference is completed through its own id: L_LCRSetRange for
// the letters it covers, then L_LCRSetObjectId or L_LCRSetURL for what it refers to.
_LS_OBJID L_LPAddLCrossRef(_LS_OBJID para) { return V_ID(Para, para, o.AddLCrossRef()); }
RECERR L_LPCreateLCrossRefIterator(_LS_OBJID para, L_ITERATOR* iterator) {
    return V_OBJ(Para, para, o.CreateLCrossRefIterator(iterator));
}
RECERR L_LPDeleteLCrossRefIterator(_LS_OBJID para, L_ITERATOR iterator) {
    return V_OBJ(Para, para, o.DeleteLCrossRefIterator(iterator));
}
RECERR L_LPInitLCrossRefIterator(_LS_OBJID para, L_ITERATOR iterator, int32_t fromEnd) {
    return V_OBJ(Para, para, o.InitLCrossRefIterator(iterator, fromEnd));
}
RECERR L_LPNextLCrossRefId(_LS_OBJID para, _LS_COUNTRANGE* range, _LS_OBJID* id, L_ITERATOR iterator) {
    return V_OBJ(Para, para, o.NextLCrossRefId(range, id, iterator));
}
RECERR L_LPPrevLCrossRefId(_LS_OBJID para, _LS_COUNTRANGE* range, _LS_OBJID* id, L_ITERATOR iterator) {
    return V_OBJ(Para, para, o.PrevLCrossRefId(range, id, iterator));
}
RECERR L_LPGetNumberOfLCrossRef(_LS_OBJID para, uint32_t* count) {
    return V_OBJ(Para, para, o.GetNumberOfLCrossRef(count));
}
// There is no handle here, unlike the other walks of a paragraph, so its place is tied to the
// paragraph. Two callers walking the same paragraph could not keep their places apart.
RECERR L_LPInitPWordInfoIterator(_LS_OBJID para) { return V_OBJ(Para, para, o.InitPWordInfoIterator()); }
// The id comes before the range, the reverse of the field code and cross reference steps.
RECERR L_LPNextPWordInfoId(_LS_OBJID para, _LS_OBJID* id, _LS_COUNTRANGE* range) {
    return V_OBJ(Para, para, o.NextPWordInfoId(id, range));
}
RECERR L_LPSetDParaAttrId(_LS_OBJID para, _LS_OBJID attr) {
    return V_OBJ(Para, para, o.SetDParaAttrId(attr));
}
RECERR L_LPGetDParaAttrId(_LS_OBJID para, _LS_OBJID* attr) {
    return V_OBJ(Para, para, o.GetDParaAttrId(attr));
}
// Links paragraph to paragraph by id. Only para is turned into an object here; next is passed on
// as it came.
RECERR L_LPSetNextLPara(_LS_OBJID para, _LS_OBJID next) { return V_OBJ(Para, para, o.SetNextLPara(next)); }
RECERR L_LPGetNextLPara(_LS_OBJID para, _LS_OBJID* next) { return V_OBJ(Para, para, o.GetNextLPara(next)); }
RECERR L_LPSetPrevLPara(_LS_OBJID para, _LS_OBJID prev) { return V_OBJ(Para, para, o.SetPrevLPara(prev)); }
RECERR L_LPGetPrevLPara(_LS_OBJID para, _LS_OBJID* prev) { return V_OBJ(Para, para, o.GetPrevLPara(prev)); }
RECERR L_LPSetDropCap(_LS_OBJID para, _LS_DROPCAP dropCap) {
    return V_OBJ(Para, para, o.SetDropCap(dropCap));
}
// isSet keeps a missing drop cap apart from one whose fields happen to be zero. resolve goes to
// the paragraph unchanged, so its meaning is settled in GetDropCap.
RECERR L_LPGetDropCap(_LS_OBJID para, _LS_DROPCAP* dropCap, uint32_t* isSet, int32_t resolve) {
    return V_OBJ(Para, para, o.GetDropCap(dropCap, isSet, resolve));
}
RECERR L_LPGetCrossRefCounter(_LS_OBJID para, uint32_t* count) {
    return V_OBJ(Para, para, o.GetCrossRefCounter(count));
}
RECERR L_LPSetSparse(_LS_OBJID para, uint32_t sparse) { return V_OBJ(Para, para, o.SetSparse(sparse)); }
RECERR L_LPGetSparse(_LS_OBJID para, uint32_t* sparse) { return V_OBJ(Para, para, o.GetSparse(sparse)); }
// The shape and the text shape share one structure but are set by two methods, so a mix-up of the
// two compiles without complaint.
RECERR L_LPSetShape(_LS_OBJID para, _LS_SHAPE shape) { return V_OBJ(Para, para, o.SetShape(shape)); }
RECERR L_LPGetShape(_LS_OBJID para, _LS_SHAPE* shape) { return V_OBJ(Para, para, o.GetShape(shape)); }
RECERR L_LPSetTextShape(_LS_OBJID para, _LS_SHAPE shape) { return V_OBJ(Para, para, o.SetTextShape(shape)); }
RECERR L_LPGetTextShape(_LS_OBJID para, _LS_SHAPE* shape) { return V_OBJ(Para, para, o.GetTextShape(shape)); }
// Both ends are int32_t; top comes first, here and in the getter.
RECERR L_LPSetPixelRange(_LS_OBJID para, int32_t top, int32_t bottom) {
    return V_OBJ(Para, para, o.SetPixelRange(top, bottom));
}
RECERR L_LPGetPixelRange(_LS_OBJID para, int32_t* top, int32_t* bottom) {
    return V_OBJ(Para, para, o.GetPixelRange(top, bottom));
}
V_OPEN_CLOSE(Line, LTL, LTextLine)
RECERR L_LTLDeleteLTextLine(_LS_OBJID line) { return V_OBJ(Line, line, o.DeleteLTextLine()); }
RECERR L_LTLSetRange(_LS_OBJID line, _LS_COUNTRANGE range) { return V_OBJ(Line, line, o.SetRange(range)); }
RECERR L_LTLGetRange(_LS_OBJID line, _LS_COUNTRANGE* range) { return V_OBJ(Line, line, o.GetRange(range)); }
RECERR L_LTLSetBoundingRect(_LS_OBJID line, tagRECT rect) {
    return V_OBJ(Line, line, o.SetBoundingRect(rect));
}
RECERR L_LTLGetBoundingRect(_LS_OBJID line, tagRECT* rect) {
    return V_OBJ(Line, line, o.GetBoundingRect(rect));
}
// Walks the field codes from the line's side. Unlike L_LPCreateLFieldCodeIterator there is no
// handle to create or delete: call this before the first L_LTLNextLFieldCode, and again to start
// over.
RECERR L_LTLInitLFieldCodeIterator(_LS_OBJID line) { return V_OBJ(Line, line, o.InitLFieldCodeIterator()); }
RECERR L_LTLNextLFieldCode(_LS_OBJID line, _LS_COUNTRANGE* range, _LS_OBJID* fieldCode) {
    return V_OBJ(Line, line, o.NextLFieldCode(range, fieldCode));
}
// Has its own Init and Next pair, so starting it does not stand in for starting the field code
// walk.
RECERR L_LTLInitLCrossRefIterator(_LS_OBJID line) { return V_OBJ(Line, line, o.InitLCrossRefIterator()); }
RECERR L_LTLNextLCrossRefId(_LS_OBJID line, _LS_COUNTRANGE* range, _LS_OBJID* crossRef) {
    return V_OBJ(Line, line, o.NextLCrossRefId(range, crossRef));
}
RECERR L_LTLInitPWordInfoIterator(_LS_OBJID line) { return V_OBJ(Line, line, o.InitPWordInfoIterator()); }
// As in the paragraph's version, the id comes before the range, while the two steps above give the
// range first.
RECERR L_LTLNextPWordInfoId(_LS_OBJID line, _LS_OBJID* wordInfo, _LS_COUNTRANGE* range) {
    return V_OBJ(Line, line, o.NextPWordInfoId(wordInfo, range));
}
// Border, shadow, pattern and round corner each go in as a whole structure by value. To change one
// field, read the structure with the getter, alter it and set it again.
RECERR L_LTLSetBorder(_LS_OBJID line, _LS_BORDER border) { return V_OBJ(Line, line, o.SetBorder(border)); }
RECERR L_LTLGetBorder(_LS_OBJID line, _LS_BORDER* border) { return V_OBJ(Line, line, o.GetBorder(border)); }
RECERR L_LTLSetShadow(_LS_OBJID line, _LS_SHADOW shadow) { return V_OBJ(Line, line, o.SetShadow(shadow)); }
RECERR L_LTLGetShadow(_LS_OBJID line, _LS_SHADOW* shadow) { return V_OBJ(Line, line, o.GetShadow(shadow)); }
RECERR L_LTLSetPattern(_LS_OBJID line, _LS_PATTERN pattern) {
    return V_OBJ(Line, line, o.SetPattern(pattern));
}
RECERR L_LTLGetPattern(_LS_OBJID line, _LS_PATTERN* pattern) {
    return V_OBJ(Line, line, o.GetPattern(pattern));
}
RECERR L_LTLSetRoundCorner(_LS_OBJID line, _LS_ROUNDCORNER corner) {
    return V_OBJ(Line, line, o.SetRoundCorner(corner));
}
RECERR L_LTLGetRoundCorner(_LS_OBJID line, _LS_ROUNDCORNER* corner) {
    return V_OBJ(Line, line, o.GetRoundCorner(corner));
}
RECERR L_LTLSetBackgroundColor(_LS_OBJID line, uint32_t color) {
    return V_OBJ(Line, line, o.SetBackgroundColor(color));
}
RECERR L_LTLGetBackgroundColor(_LS_OBJID line, uint32_t* color) {
    return V_OBJ(Line, line, o.GetBackgroundColor(color));
}
V_OPEN_CLOSE(CrossRef, LCR, LCrossRef)
RECERR L_LCRDeleteLCrossRef(_LS_OBJID crossRef) { return V_OBJ(CrossRef, crossRef, o.DeleteLCrossRef()); }
// Sets the letters of the cross reference itself, not those of its target.
RECERR L_LCRSetRange(_LS_OBJID crossRef, _LS_COUNTRANGE range) {
    return V_OBJ(CrossRef, crossRef, o.SetRange(range));
}
RECERR L_LCRGetRange(_LS_OBJID crossRef, _LS_COUNTRANGE* range) {
    return V_OBJ(CrossRef, crossRef, o.GetRange(range));
}
// The target is passed on as a bare id of no stated kind, and it is not turned into an object
// here.
RECERR L_LCRSetObjectId(_LS_OBJID crossRef, _LS_OBJID target) {
    return V_OBJ(CrossRef, crossRef, o.SetObjectId(target));
}
RECERR L_LCRGetObjectId(_LS_OBJID crossRef, _LS_OBJID* target) {
    return V_OBJ(CrossRef, crossRef, o.GetObjectId(target));
}
RECERR L_LCRSetURL(_LS_OBJID crossRef, const VWCHAR* url) { return V_OBJ(CrossRef, crossRef, o.SetURL(url)); }
// Returns a pointer to const characters and no length; the caller must not write through it.
RECERR L_LCRGetURL(_LS_OBJID crossRef, const VWCHAR** url) {
    return V_OBJ(CrossRef, crossRef, o.GetURL(url));
}
V_OPEN_CLOSE(FieldCode, LFC, LFieldCode)
RECERR L_LFCDeleteLFieldCode(_LS_OBJID fieldCode) {
    return V_OBJ(FieldCode, fieldCode, o.DeleteLFieldCode());
}
// Set takes the enum, but L_LFCGetType below writes a uint32_t, so a caller has to convert the
// value before setting it again.
RECERR L_LFCSetType(_LS_OBJID fieldCode, _LE_FIELDCODETYPE type) {
    return V_OBJ(FieldCode, fieldCode, o.SetType(type));
}
RECERR L_LFCGetType(_LS_OBJID fieldCode, uint32_t* type) {
    return V_OBJ(FieldCode, fieldCode, o.GetType(type));
}
// The same range that L_LPAddLFieldCode is given when the field code is made.
RECERR L_LFCSetRange(_LS_OBJID fieldCode, _LS_COUNTRANGE range) {
    return V_OBJ(FieldCode, fieldCode, o.SetRange(range));
}
RECERR L_LFCGetRange(_LS_OBJID fieldCode, _LS_COUNTRANGE* range) {
    return V_OBJ(FieldCode, fieldCode, o.GetRange(range));
}
// Signed here, while L_LPGetCrossRefCounter writes a uint32_t; the pointers cannot be exchanged.
RECERR L_LFCGetCrossRefCounter(_LS_OBJID fieldCode, int32_t* count) {
    return V_OBJ(FieldCode, fieldCode, o.GetCrossRefCounter(count));
}
RECERR L_LFCGetIntParam1(_LS_OBJID fieldCode, int32_t* value) {
    return V_OBJ(FieldCode, fieldCode, o.GetIntParam1(value));
}
// The number is handed on unchanged, so a rule about its range belongs in the class.
RECERR L_LFCSetIntParam1(_LS_OBJID fieldCode, int32_t value) {
    return V_OBJ(FieldCode, fieldCode, o.SetIntParam1(value));
}

} // extern "C"
