// Lets C callers open, edit and read a paragraph by its id. Each call finds the paragraph anew, so
// nothing is kept here between calls. Text travels either as plain characters or as _LS_LETTER
// records, and parts of it are named by an _LS_COUNTRANGE.
#define VANTU_UNIT "VantuLogPage"
// The exported functions of the paragraph's object life and text: one line each on the
// exported-call protocol, naming the one method it calls.

#include "VantuLogPara.h"
#include "core/OpenClose.h"
#include "core/Protocol.h"
#include "core/VantuPtr.h"
#include "logical/LLPara.h"

using Para = CLLPara;

extern "C" {

V_OPEN_CLOSE(Para, LP, LPara)
RECERR L_LPDeleteLPara(_LS_OBJID para) { return V_OBJ(Para, para, o.DeleteLPara()); }
RECERR L_LPSave(_LS_OBJID para) { return V_OBJ(Para, para, o.Save()); }

RECERR L_LPSetTextRegion(_LS_OBJID para, _LS_COUNTRANGE region) {
    return V_OBJ(Para, para, o.SetTextRegion(region));
}
RECERR L_LPGetTextRegion(_LS_OBJID para, _LS_COUNTRANGE* region) {
    return V_OBJ(Para, para, o.GetTextRegion(region));
}
RECERR L_LPMakeEmptyPara(_LS_OBJID para) { return V_OBJ(Para, para, o.MakeEmptyPara()); }

// Returns a pointer to const characters, not a copy in a caller's buffer, and no length.
RECERR L_LPGetText(_LS_OBJID para, const VWCHAR** text) { return V_OBJ(Para, para, o.GetText(text)); }
RECERR L_LPGetTextPart(_LS_OBJID para, const VWCHAR** text, _LS_COUNTRANGE part) {
    return V_OBJ(Para, para, o.GetTextPart(text, part));
}
RECERR L_LPGetLetters(_LS_OBJID para, const _LS_LETTER** letters, _LS_COUNTRANGE part) {
    return V_OBJ(Para, para, o.GetLetters(letters, part));
}

RECERR L_LPDeleteText(_LS_OBJID para, _LS_COUNTRANGE part) { return V_OBJ(Para, para, o.DeleteText(part)); }
// No length is passed, so the text itself has to show where it ends; L_LPInsertLetters takes a
// count instead.
RECERR L_LPInsertText(_LS_OBJID para, const VWCHAR* text, int32_t position) {
    return V_OBJ(Para, para, o.InsertText(text, position));
}
RECERR L_LPInsertLetters(_LS_OBJID para, const _LS_LETTER* letters, int32_t count, int32_t position) {
    return V_OBJ(Para, para, o.InsertLetters(letters, count, position));
}
// The position comes before the text here, the reverse of L_LPInsertText.
RECERR L_LPModifyText(_LS_OBJID para, int32_t position, const VWCHAR* text) {
    return V_OBJ(Para, para, o.ModifyText(position, text));
}
// part belongs to source and position to para. Only para is turned into an object here; source is
// passed on as an id.
RECERR L_LPCopyText(_LS_OBJID para, _LS_OBJID source, _LS_COUNTRANGE part, int32_t position) {
    return V_OBJ(Para, para, o.CopyText(source, part, position));
}
RECERR L_LPMoveText(_LS_OBJID para, _LS_OBJID source, _LS_COUNTRANGE part, int32_t position) {
    return V_OBJ(Para, para, o.MoveText(source, part, position));
}
RECERR L_LPSetRect(_LS_OBJID para, _LS_COUNTRANGE part, tagRECT rect, const int16_t* baseline) {
    return V_OBJ(Para, para, o.SetRect(part, rect, baseline));
}

} // extern "C"
