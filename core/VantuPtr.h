// Typed object pointers: CVantuTypedPtr<T> holds an object of class T for one call.
//
// The expected type is T's object type, VantuObjTypeOf<T>::value, which every class gives as
//     static constexpr uint32_t kObjType = OBJTYP_...;
// (or by specialising VantuObjTypeOf). operator-> and operator* hand the object out as a T. The
// rules of holding and releasing are those of CVantuObjectPtr (include/VantuObjectPtr.h).
#pragma once

#include "VantuObjectPtr.h"
#include "core/VantuObject.h"

template <class T> struct VantuObjTypeOf {
    static constexpr L_OBJTYPE value = static_cast<L_OBJTYPE>(T::kObjType);
};

template <class T> class CVantuTypedPtr : public CVantuObjectPtr {
public:
    explicit CVantuTypedPtr(_LS_OBJID id) : CVantuObjectPtr(VantuObjTypeOf<T>::value) { Acquire(id); }

    T* operator->() const { return static_cast<T*>(m_object); }
    T& operator*() const { return *static_cast<T*>(m_object); }
};
