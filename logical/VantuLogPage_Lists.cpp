#define VANTU_UNIT "VantuLogPage"
// The exported functions of the logical page's child lists: one line each on the exported-call
// protocol, naming the class and the one method it calls. A list's Add and Insert name the class
// they make; every other list operation is the same for any kind it holds.

#include "VantuLogPage.h"
#include "core/Protocol.h"
#include "core/VantuPtr.h"
#include "logical/LLArea.h"
#include "logical/LLLogicalPage.h"

using Page = CLLLogicalPage;

extern "C" {

// ---- the page's area-like list ------------------------------------------------------------------------
_LS_OBJID L_LPGAddLArea(_LS_OBJID page) { return V_ID(Page, page, o.Arealike().Add<CLLArea>()); }
_LS_OBJID L_LPGInsertLArea(_LS_OBJID page, _LS_OBJID after) {
    return V_ID(Page, page, o.Arealike().Insert<CLLArea>(after));
}
RECERR L_LPGInsertThisLArea(_LS_OBJID page, _LS_OBJID after) {
    return V_OBJ(Page, page, o.Arealike().InsertParked(after));
}
RECERR L_LPGInsertThisLColumn(_LS_OBJID page, _LS_OBJID after) {
    return V_OBJ(Page, page, o.Arealike().InsertParked(after));
}
RECERR L_LPGInsertThisLMultiColumn(_LS_OBJID page, _LS_OBJID after) {
    return V_OBJ(Page, page, o.Arealike().InsertParked(after));
}
RECERR L_LPGInsertThisLRuleLine(_LS_OBJID page, _LS_OBJID after) {
    return V_OBJ(Page, page, o.Arealike().InsertParked(after));
}
RECERR L_LPGInsertThisLFramed(_LS_OBJID page, _LS_OBJID after) {
    return V_OBJ(Page, page, o.Arealike().InsertParked(after));
}
RECERR L_LPGCreateArealikeIterator(_LS_OBJID page, L_ITERATOR* it) {
    return V_OBJ(Page, page, o.Arealike().CreateIterator(it));
}
RECERR L_LPGDeleteArealikeIterator(_LS_OBJID page, L_ITERATOR it) {
    return V_OBJ(Page, page, o.Arealike().DeleteIterator(it));
}
RECERR L_LPGInitArealikeIterator(_LS_OBJID page, L_ITERATOR it, int32_t fromEnd) {
    return V_OBJ(Page, page, o.Arealike().InitIterator(it, fromEnd));
}
RECERR L_LPGNextArealikeId(_LS_OBJID page, _LS_OBJID* child, L_OBJTYPE* type, L_ITERATOR it) {
    return V_OBJ(Page, page, o.Arealike().Next(child, type, it));
}
RECERR L_LPGPrevArealikeId(_LS_OBJID page, _LS_OBJID* child, L_OBJTYPE* type, L_ITERATOR it) {
    return V_OBJ(Page, page, o.Arealike().Prev(child, type, it));
}
RECERR L_LPGChangeArealikeOrder(_LS_OBJID page, _LS_OBJID first, _LS_OBJID second) {
    return V_OBJ(Page, page, o.Arealike().ChangeOrder(first, second));
}
RECERR L_LPGGetNumberOfArealike(_LS_OBJID page, int32_t* count) {
    return V_OBJ(Page, page, o.Arealike().Count(count));
}

} // extern "C"
