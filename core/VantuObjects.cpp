// Lets C callers work on the parent link, the object references and the user-defined children that
// every stored object has, whatever its type. Each function passes one call on to a CVantuObject
// method through V_OBJ or V_ID, with `o` as the object that the identifier names. Both lists are
// walked with a handle from a create call, which goes back in with the same object's identifier
// for each step and for the delete.
#define VANTU_UNIT "VantuAPI"

#include "VantuObjects.h"
#include "core/Protocol.h"
#include "core/VantuObjList.h"
#include "core/VantuPtr.h"

// The LO functions hold an object of any type.
template <> struct VantuObjTypeOf<CVantuObject> { static constexpr L_OBJTYPE value = OBJTYP_NOOBJ; };

using Obj = CVantuObject;

extern "C" {

// An object without a parent stores 0 here, so a caller has to test the stored identifier as well
// as the return code.
RECERR L_LOGetParentId(_LS_OBJID id, _LS_OBJID* parent) { return V_OBJ(Obj, id, o.GetParentObjId(parent)); }

RECERR L_LOInsertObjRef(_LS_OBJID id, _LS_OBJID after, _LS_OBJID reference) {
    return V_OBJ(Obj, id, o.InsertObjRef(after, reference));
}
RECERR L_LOAddObjRef(_LS_OBJID id, _LS_OBJID reference) { return V_OBJ(Obj, id, o.AddObjRef(reference)); }
RECERR L_LOCreateObjRefIterator(_LS_OBJID id, L_ITERATOR* handle) {
    return V_OBJ(Obj, id, o.CreateObjRefIterator(handle));
}
RECERR L_LODeleteObjRefIterator(_LS_OBJID id, L_ITERATOR handle) {
    return V_OBJ(Obj, id, o.DeleteObjRefIterator(handle));
}
RECERR L_LOInitObjRefIterator(_LS_OBJID id, L_ITERATOR handle, int32_t fromEnd) {
    return V_OBJ(Obj, id, o.InitObjRefIterator(handle, fromEnd));
}
// The type comes back beside the identifier, since references, unlike user-defined children, are
// not bound to one type.
RECERR L_LONextObjRefId(_LS_OBJID id, _LS_OBJID* reference, L_OBJTYPE* type, L_ITERATOR handle) {
    return V_OBJ(Obj, id, o.NextObjRefId(reference, type, handle));
}
RECERR L_LOPrevObjRefId(_LS_OBJID id, _LS_OBJID* reference, L_OBJTYPE* type, L_ITERATOR handle) {
    return V_OBJ(Obj, id, o.PrevObjRefId(reference, type, handle));
}
RECERR L_LOChangeObjRefOrder(_LS_OBJID id, _LS_OBJID first, _LS_OBJID second) {
    return V_OBJ(Obj, id, o.ChangeObjRefOrder(first, second));
}
RECERR L_LOGetNumberOfObjRef(_LS_OBJID id, uint32_t* count) {
    return V_OBJ(Obj, id, o.GetNumberOfObjRef(count));
}

// `after` is a full identifier, although the parent's list keeps only local ids. The new child
// comes back with one lock that belongs to the caller, so it stays locked until a matching close.
_LS_OBJID L_LOInsertUserDefined(_LS_OBJID id, _LS_OBJID after) {
    return V_ID(Obj, id, o.InsertUserDefined(after));
}
_LS_OBJID L_LOAddUserDefined(_LS_OBJID id) { return V_ID(Obj, id, o.AddUserDefined()); }
RECERR L_LOCreateUserDefinedIterator(_LS_OBJID id, L_ITERATOR* handle) {
    return V_OBJ(Obj, id, o.CreateUserDefinedIterator(handle));
}
// The handle must be one from L_LOCreateUserDefinedIterator; those of the reference list belong to
// the other set of functions.
RECERR L_LODeleteUserDefinedIterator(_LS_OBJID id, L_ITERATOR handle) {
    return V_OBJ(Obj, id, o.DeleteUserDefinedIterator(handle));
}
RECERR L_LOInitUserDefinedIterator(_LS_OBJID id, L_ITERATOR handle, int32_t fromEnd) {
    return V_OBJ(Obj, id, o.InitUserDefinedIterator(handle, fromEnd));
}
RECERR L_LONextUserDefinedId(_LS_OBJID id, _LS_OBJID* userDefined, L_ITERATOR handle) {
    return V_OBJ(Obj, id, o.NextUserDefinedId(userDefined, handle));
}
RECERR L_LOPrevUserDefinedId(_LS_OBJID id, _LS_OBJID* userDefined, L_ITERATOR handle) {
    return V_OBJ(Obj, id, o.PrevUserDefinedId(userDefined, handle));
}
RECERR L_LOChangeUserDefinedOrder(_LS_OBJID id, _LS_OBJID first, _LS_OBJID second) {
    return V_OBJ(Obj, id, o.ChangeUserDefinedOrder(first, second));
}
RECERR L_LOGetNumberOfUserDefined(_LS_OBJID id, uint32_t* count) {
    return V_OBJ(Obj, id, o.GetNumberOfUserDefined(count));
}

} // extern "C"
