// Exposes a physical page's own properties and its letters as C functions, each one finding the
// page by id through the protocol macros and passing its arguments to one CLPPhysicalPage method.
// Letters go in as a pointer with a count and come out as a const pointer with a count, and in
// between they are addressed by position or by range. No data is held here, so successive calls
// are tied together by the page id alone.
#define VANTU_UNIT "VantuPhysPage"

#include "VantuPhysPage.h"

#include "core/PlainField.h"
#include "core/OpenClose.h"
#include "core/Protocol.h"
#include "core/VantuPtr.h"
#include "physical/LPPhysicalPage.h"

using Page = CLPPhysicalPage;

extern "C" {

// ---- the page object ------------------------------------------------------------------------------

V_OPEN_CLOSE(Page, PPG, LPhysicalPage)
RECERR L_PPGDeleteLPhysicalPage(_LS_OBJID id) { return V_OBJ(Page, id, o.DeleteLPhysicalPage()); }

RECERR L_PPGSetPageSize(_LS_OBJID id, _LS_PAGESIZE size) { return V_OBJ(Page, id, o.SetPageSize(size)); }
RECERR L_PPGGetPageSize(_LS_OBJID id, _LS_PAGESIZE* size) { return V_OBJ(Page, id, o.GetPageSize(size)); }
RECERR L_PPGSetMargin(_LS_OBJID id, _LS_MARGIN margin) { return V_OBJ(Page, id, o.SetMargin(margin)); }
RECERR L_PPGGetMargin(_LS_OBJID id, _LS_MARGIN* margin) { return V_OBJ(Page, id, o.GetMargin(margin)); }
RECERR L_PPGSetRotation(_LS_OBJID id, _LE_ROTATION rotation) {
    return V_OBJ(Page, id, o.SetRotation(rotation));
}
RECERR L_PPGGetRotation(_LS_OBJID id, _LE_ROTATION* rotation) {
    return V_OBJ(Page, id, o.GetRotation(rotation));
}
// The count is signed going in but unsigned coming out of L_PPGGetAlternatives, so a round trip
// needs a conversion.
RECERR L_PPGSetAlternatives(_LS_OBJID id, const uint16_t* values, int32_t count) {
    return V_OBJ(Page, id, o.SetAlternatives(values, count));
}
RECERR L_PPGGetAlternatives(_LS_OBJID id, const uint16_t** values, uint32_t* count) {
    return V_OBJ(Page, id, o.GetAlternatives(values, count));
}

// ---- letters --------------------------------------------------------------------------------------

RECERR L_PPGInsertAfterLetters(_LS_OBJID id, int32_t position, const _LS_LETTER* letters, int32_t count) {
    return V_OBJ(Page, id, o.InsertAfterLetters(position, letters, count));
}
// Has the same signature as L_PPGInsertAfterLetters, so a mix-up of the two compiles silently and
// only the side of `position` differs.
RECERR L_PPGInsertBeforeLetters(_LS_OBJID id, int32_t position, const _LS_LETTER* letters, int32_t count) {
    return V_OBJ(Page, id, o.InsertBeforeLetters(position, letters, count));
}
RECERR L_PPGAddLetters(_LS_OBJID id, const _LS_LETTER* letters, int32_t count) {
    return V_OBJ(Page, id, o.AddLetters(letters, count));
}
// Takes a range, where the insert and modify calls take a start position and a count.
RECERR L_PPGDeleteLetters(_LS_OBJID id, _LS_COUNTRANGE range) {
    return V_OBJ(Page, id, o.DeleteLetters(range));
}
RECERR L_PPGModifyLetters(_LS_OBJID id, int32_t position, const _LS_LETTER* letters, int32_t count) {
    return V_OBJ(Page, id, o.ModifyLetters(position, letters, count));
}
RECERR L_PPGSetLetters(_LS_OBJID id, const _LS_LETTER* letters, int32_t count) {
    return V_OBJ(Page, id, o.SetLetters(letters, count));
}
// The caller supplies no buffer: it receives a pointer to const letters, so changes have to go
// through the modifying calls.
RECERR L_PPGGetLetters(_LS_OBJID id, const _LS_LETTER** letters, uint32_t* count) {
    return V_OBJ(Page, id, o.GetLetters(letters, count));
}
// The macro argument holds two statements, and their order matters: RequireArg has to see the
// pointer before the method uses it.
RECERR L_PPGGetNumberOfLetters(_LS_OBJID id, uint32_t* count) {
    // The method also serves internal callers that want only the value; the caller's pointer is required.
    return V_OBJ(Page, id, vantu::RequireArg(count, id); o.GetNumberOfLetters(count));
}
RECERR L_PPGGetLettersRange(_LS_OBJID id, _LS_COUNTRANGE range, const _LS_LETTER** letters, uint32_t* count) {
    return V_OBJ(Page, id, o.GetLettersRange(range, letters, count));
}
RECERR L_PPGSetMakeUpBits(_LS_OBJID id, int32_t position, uint32_t bits) {
    return V_OBJ(Page, id, o.SetMakeUpBits(position, bits));
}
RECERR L_PPGGetMakeUpBits(_LS_OBJID id, int32_t position, uint32_t* bits) {
    return V_OBJ(Page, id, o.GetMakeUpBits(position, bits));
}
// Goes to a different method from L_PPGSetMakeUpBits though the arguments are the same, so choose
// by whether the bits are to be set or added.
RECERR L_PPGAddMakeUpBits(_LS_OBJID id, int32_t position, uint32_t bits) {
    return V_OBJ(Page, id, o.AddMakeUpBits(position, bits));
}
// One rectangle is passed for the whole range, and the baseline comes by pointer, unlike the range
// and rectangle, which are copied.
RECERR L_PPGSetRect(_LS_OBJID id, _LS_COUNTRANGE range, tagRECT rect, const int16_t* baseline) {
    return V_OBJ(Page, id, o.SetRect(range, rect, baseline));
}

} // extern "C"
