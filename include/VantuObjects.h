// Functions that work on any stored object (the LO family) and on user-defined data (the LUD
// family).
//
// Every function takes the identifier of the object it works on first and returns L_OK or the
// code of the failure; L_ERROR_MUSTINIT while the library is not initialised. The two creators
// return the new object's identifier instead, and 0 on every failure; L_GetLastError gives the
// reason. Results reach the caller through the out-arguments; a null out-argument where a result
// must be written is L_ERROR_PARAMETER.
//
// Iterator handles are created by the Create functions, belong to one list of one object and are
// checked on every use: a handle that the list did not hand out (or has deleted) is
// L_ERROR_PARAMETER; a null handle selects the list's own cursor. Delete every handle you create.
// Iterating an object that was not opened first records the warning L_WARNING_NOTOPENED and goes
// on. The functions that change an object refuse a read-only file with L_ERROR_READONLY.
#pragma once

#include "VantuError.h"
#include "VantuTypes.h"

extern "C" {

// ---- any object ------------------------------------------------------------------------------
// The identifier of the object's parent (0 when it has none); the parent is not opened.
VANTU_API RECERR L_LOGetParentId(_LS_OBJID id, _LS_OBJID* parent);

// Object references: identifiers of any objects of the storage, attached by the caller. A
// reference whose object has been deleted is dropped silently.
VANTU_API RECERR L_LOInsertObjRef(_LS_OBJID id, _LS_OBJID after, _LS_OBJID reference); // after 0: first
VANTU_API RECERR L_LOAddObjRef(_LS_OBJID id, _LS_OBJID reference);
VANTU_API RECERR L_LOCreateObjRefIterator(_LS_OBJID id, L_ITERATOR* handle);
VANTU_API RECERR L_LODeleteObjRefIterator(_LS_OBJID id, L_ITERATOR handle);
VANTU_API RECERR L_LOInitObjRefIterator(_LS_OBJID id, L_ITERATOR handle, int32_t fromEnd);
// The reference at the cursor and its object's type, then one step; 0 and 0 at the end.
VANTU_API RECERR L_LONextObjRefId(_LS_OBJID id, _LS_OBJID* reference, L_OBJTYPE* type, L_ITERATOR handle);
VANTU_API RECERR L_LOPrevObjRefId(_LS_OBJID id, _LS_OBJID* reference, L_OBJTYPE* type, L_ITERATOR handle);
VANTU_API RECERR L_LOChangeObjRefOrder(_LS_OBJID id, _LS_OBJID first, _LS_OBJID second);
VANTU_API RECERR L_LOGetNumberOfObjRef(_LS_OBJID id, uint32_t* count);

// User-defined data objects of the object. The creators leave the new object open once: close it
// with L_LUDCloseUserDefined.
VANTU_API _LS_OBJID L_LOInsertUserDefined(_LS_OBJID id, _LS_OBJID after); // after 0: first
VANTU_API _LS_OBJID L_LOAddUserDefined(_LS_OBJID id);
VANTU_API RECERR L_LOCreateUserDefinedIterator(_LS_OBJID id, L_ITERATOR* handle);
VANTU_API RECERR L_LODeleteUserDefinedIterator(_LS_OBJID id, L_ITERATOR handle);
VANTU_API RECERR L_LOInitUserDefinedIterator(_LS_OBJID id, L_ITERATOR handle, int32_t fromEnd);
// The identifier at the cursor, then one step; 0 at the end.
VANTU_API RECERR L_LONextUserDefinedId(_LS_OBJID id, _LS_OBJID* userDefined, L_ITERATOR handle);
VANTU_API RECERR L_LOPrevUserDefinedId(_LS_OBJID id, _LS_OBJID* userDefined, L_ITERATOR handle);
VANTU_API RECERR L_LOChangeUserDefinedOrder(_LS_OBJID id, _LS_OBJID first, _LS_OBJID second);
VANTU_API RECERR L_LOGetNumberOfUserDefined(_LS_OBJID id, uint32_t* count);

// ---- user-defined data -----------------------------------------------------------------------
// Open adds one lock; close gives one back (a close without a matching open does nothing).
VANTU_API RECERR L_LUDOpenUserDefined(_LS_OBJID id);
VANTU_API RECERR L_LUDCloseUserDefined(_LS_OBJID id);
// Replaces / extends the data with a copy of n bytes; bytes may be null only when n is 0.
VANTU_API RECERR L_LUDSetBinData(_LS_OBJID id, const void* bytes, uint32_t n);
VANTU_API RECERR L_LUDAppendBinData(_LS_OBJID id, const void* bytes, uint32_t n);
VANTU_API RECERR L_LUDClearBinData(_LS_OBJID id);
// A copy of the data and its size (null and 0 without data). The copy belongs to the calling
// thread and stays valid until its next call that returns data.
VANTU_API RECERR L_LUDGetBinData(_LS_OBJID id, void** bytes, uint32_t* n);

} // extern "C"
