// Holding one stored object for the length of a call.
//
// Constructing a pointer on an identifier finds the object through the manager (which loads it
// from its file when needed), adds one lock to it and checks its type; destroying the pointer
// gives that lock back. The expected type OBJTYP_NOOBJ (0) accepts an object of any type.
//
// Failures of construction, GetPtr, operator= and GetLockCount are thrown as CLError*:
//   L_ERROR_OBJID "L_NULL_ID"        the null identifier
//   L_ERROR_OBJID "Not found"        no live object for the identifier (also the tab and new line)
//   L_ERROR_OBJID "Bad documentId"   no open file in the identifier's slot
//   L_ERROR_OBJTYPE "Bad Object Type" an object of another type than expected
// A constructor that fails leaves no lock behind. After a failed GetPtr or operator= that found
// an object of the wrong type, the pointer holds that object and its lock until it is destroyed.
// Releasing never throws; what goes wrong in it is only logged.
//
// A pointer is used by one thread, inside the library's critical section (the exported functions
// hold it for their whole run).
#pragma once

#include "VantuTypes.h"

class CVantuObject;

class VANTU_API CVantuObjectPtr {
public:
    // Empty: holds nothing until an identifier is assigned.
    explicit CVantuObjectPtr(L_OBJTYPE expectedType);
    CVantuObjectPtr(_LS_OBJID id, L_OBJTYPE expectedType);
    ~CVantuObjectPtr();
    CVantuObjectPtr(const CVantuObjectPtr&) = delete;
    CVantuObjectPtr& operator=(const CVantuObjectPtr&) = delete;

    // Finds, locks and type-checks the object of the held identifier.
    CVantuObject* GetPtr();
    // Releases what is held, then holds the object of `id`.
    CVantuObjectPtr& operator=(_LS_OBJID id);
    // The object found last; no check, no lock.
    CVantuObject* operator->() const { return m_object; }
    // The held identifier's lock count in its table.
    int32_t GetLockCount();

protected:
    // For the typed pointers: holds `id`; a failure passes on, and the pointer's destruction gives
    // back the lock of an object of the wrong type.
    void Acquire(_LS_OBJID id);
    // Gives back the lock taken, routed by the identifier; never throws.
    void Release() noexcept;

    _LS_OBJID m_id;
    L_OBJTYPE m_expectedType;
    CVantuObject* m_object;
};
