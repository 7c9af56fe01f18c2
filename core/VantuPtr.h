// Typed object pointers: CVantuTypedPtr<T> holds an object of class T for one call.
//
// The expected type is T's object type, VantuObjTypeOf<T>::value, which every class gives as
//     static constexpr uint32_t kObjType = OBJTYP_...;
// (or by specialising VantuObjTypeOf). operator-> and operator* hand the object out as a T. The
// rules of holding and releasing are those of CVantuObjectPtr (include/VantuObjectPtr.h).
#pragma once

#include <optional>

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

namespace vantu {
// The reading call's lock of CVantuReadPtr, through the manager's table of the identifier's slot
// (CVantuObjList::LockHeldForRead / UnlockHeldForRead); null when it cannot be had so. `entry`
// is what the give-back needs.
CVantuObject* LockHeldForRead(_LS_OBJID id, uint32_t type, void*& entry) noexcept;
void UnlockHeldForRead(void* entry) noexcept;
} // namespace vantu

// CVantuTypedPtr<T> for a call that only reads the object. When the caller holds the object
// already and the object holds what each of its locks would (CVantuObject::HoldsStill), the call
// counts one lock more on the object alone, without the holds its OnOpen takes and OnClose gives
// back: a walk over a held logical page's runs, a call a run, then costs a lookup instead of the
// locks of the page's text ranges, physical page and lists. Otherwise the object is held as
// CVantuTypedPtr holds it, with the same failures. Only for calls that change nothing and look at
// no lock count but the object's own (which is the same either way).
template <class T> class CVantuReadPtr {
public:
    explicit CVantuReadPtr(_LS_OBJID id)
        : m_light(static_cast<T*>(vantu::LockHeldForRead(id, VantuObjTypeOf<T>::value, m_entry))) {
        if (!m_light) m_full.emplace(id);
    }
    ~CVantuReadPtr() {
        if (m_light) vantu::UnlockHeldForRead(m_entry);
    }
    CVantuReadPtr(const CVantuReadPtr&) = delete;
    CVantuReadPtr& operator=(const CVantuReadPtr&) = delete;

    T* operator->() const { return m_light ? m_light : m_full->operator->(); }
    T& operator*() const { return *operator->(); }

private:
    void* m_entry = nullptr; // the table's entry of a light lock
    T* m_light;
    std::optional<CVantuTypedPtr<T>> m_full;
};
