// Carries the C calls on a page over to the CLPageHeader object that `page` names. Functions that
// add a physical or logical page go through V_ID and return an identifier, while the others go
// through V_OBJ, return a RECERR and hand results out through pointers.
#define VANTU_UNIT "VantuAPI"

#include "VantuPage.h"
#include "core/LPageHdr.h"
#include "core/Protocol.h"
#include "core/VantuPtr.h"

using Hdr = CLPageHeader;

extern "C" {

// Opening is a method of the header, not the V_OPEN_CLOSE pair that user-defined data uses,
// because the header itself counts the opens that L_PGClosePage may give back.
RECERR L_PGOpenPage(_LS_OBJID page) { return V_OBJ(Hdr, page, o.OpenPage()); }
// An object function: the header counts the opens it may give back (see CLPageHeader::ClosePage).
RECERR L_PGClosePage(_LS_OBJID page) { return V_OBJ(Hdr, page, o.ClosePage()); }
RECERR L_PGDeleteAllExternalObjId(_LS_OBJID page) { return V_OBJ(Hdr, page, o.DeleteAllExternalObjId()); }
RECERR L_PGCopyStream(_LS_OBJID page, const VWCHAR* path) { return V_OBJ(Hdr, page, o.CopyStream(path)); }

// The result is the new page's identifier, so it must not be compared with RECERR codes.
_LS_OBJID L_PGAddPhysicalPage(_LS_OBJID page, int32_t count, const _LS_LETTER* letters) {
    return V_ID(Hdr, page, o.AddPhysicalPage(count, letters));
}
_LS_OBJID L_PGAddEmptyPhysicalPage(_LS_OBJID page) { return V_ID(Hdr, page, o.AddEmptyPhysicalPage()); }
RECERR L_PGGetPhysicalPage(_LS_OBJID page, _LS_OBJID* physicalPage) {
    return V_OBJ(Hdr, page, o.GetPhysicalPage(physicalPage));
}
_LS_OBJID L_PGAddLogicalPage(_LS_OBJID page) { return V_ID(Hdr, page, o.AddLogicalPage()); }
RECERR L_PGGetLogicalPage(_LS_OBJID page, _LS_OBJID* logicalPage) {
    return V_OBJ(Hdr, page, o.GetLogicalPage(logicalPage));
}
RECERR L_PGGetVersion(_LS_OBJID page, uint32_t* version) { return V_OBJ(Hdr, page, o.GetVersion(version)); }

// The index is unsigned: a caller that passes -1 reaches SetStatistics with 4294967295.
RECERR L_PGSetStatistics(_LS_OBJID page, uint32_t index, int32_t value) {
    return V_OBJ(Hdr, page, o.SetStatistics(index, value));
}
RECERR L_PGGetStatistics(_LS_OBJID page, uint32_t index, int32_t* value) {
    return V_OBJ(Hdr, page, o.GetStatistics(index, value));
}
RECERR L_PGSetPageState(_LS_OBJID page, uint32_t state) { return V_OBJ(Hdr, page, o.SetPageState(state)); }
RECERR L_PGGetPageState(_LS_OBJID page, uint32_t* state) { return V_OBJ(Hdr, page, o.GetPageState(state)); }
// The answer is in `blank`; the return value only tells how the call went.
RECERR L_PGIsBlankPage(_LS_OBJID page, bool* blank) { return V_OBJ(Hdr, page, o.IsBlankPage(blank)); }
RECERR L_PGIsCompletedPage(_LS_OBJID page, bool* completed) {
    return V_OBJ(Hdr, page, o.IsCompletedPage(completed));
}

RECERR L_PGSetLanguages(_LS_OBJID page, const LANGUAGES* ids, int32_t count) {
    return V_OBJ(Hdr, page, o.SetLanguages(ids, count));
}
// The caller supplies no buffer but receives a pointer to constant entries and their number.
// Changes go through L_PGSetLanguages, never through this pointer.
RECERR L_PGGetLanguages(_LS_OBJID page, const LANGUAGES** ids, int32_t* count) {
    return V_OBJ(Hdr, page, o.GetLanguages(ids, count));
}
// No length travels with the pointer, so the caller must supply the full 16 bytes of a GUID.
RECERR L_PGSetPlenkGuid(_LS_OBJID page, const void* guid16) {
    return V_OBJ(Hdr, page, o.SetPlenkGuid(guid16));
}
// The buffer needs room for 16 bytes, which the compiler cannot check through a void pointer.
RECERR L_PGGetPlenkGuid(_LS_OBJID page, void* guid16) { return V_OBJ(Hdr, page, o.GetPlenkGuid(guid16)); }
RECERR L_PGSetBackgroundColor(_LS_OBJID page, uint32_t color) {
    return V_OBJ(Hdr, page, o.SetBackgroundColor(color));
}
RECERR L_PGGetBackgroundColor(_LS_OBJID page, uint32_t* color) {
    return V_OBJ(Hdr, page, o.GetBackgroundColor(color));
}
RECERR L_PGSetLangGroup(_LS_OBJID page, _LE_LANGGROUP group) {
    return V_OBJ(Hdr, page, o.SetLangGroup(group));
}
RECERR L_PGGetLangGroup(_LS_OBJID page, _LE_LANGGROUP* group) {
    return V_OBJ(Hdr, page, o.GetLangGroup(group));
}
RECERR L_PGSetTextDirection(_LS_OBJID page, _LE_TEXTDIRECTION direction) {
    return V_OBJ(Hdr, page, o.SetTextDirection(direction));
}
// `direction` must point to a variable of the enumeration's own type, as an integer of another
// width would not match what is written.
RECERR L_PGGetTextDirection(_LS_OBJID page, _LE_TEXTDIRECTION* direction) {
    return V_OBJ(Hdr, page, o.GetTextDirection(direction));
}

} // extern "C"
