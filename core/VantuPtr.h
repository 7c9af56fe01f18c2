// Typed object pointers: CVantuTypedPtr<T> holds an object of class T for one call.
//
// The expected type is T's object type, VantuObjTypeOf<T>::value, which every class gives as
//     static constexpr uint32_t kObjType = OBJTYP_...;
// (or by specialising VantuObjTypeOf). operator-> and operator* hand the object out as a T. The
// rules of holding and releasing are those of CVantuObjectPtr (include/VantuObjectPtr.h).
#pragma once

#include <optional>
#include <type_traits>

#include "VantuObjectPtr.h"
#include "core/VantuObject.h"

template <class T> struct VantuObjTypeOf {
    static constexpr L_OBJTYPE value = static_cast<L_OBJTYPE>(T::kObjType);
};

namespace vantu {
// The lock of CVantuTypedPtr's call form, through the manager's table of the identifier's slot
// (CVantuObjList::LockHeldAgain); null when it cannot be had so.
CVantuObject* LockHeldAgain(_LS_OBJID id, uint32_t type) noexcept;

// Whether a lock of a T is only a count: T has a type of its own and neither it nor a class
// between it and CVantuObject has lock hooks (OnOpen, OnClose) of its own.
template <class T>
inline constexpr bool kPlainLocks =
    VantuObjTypeOf<T>::value !=
    OBJTYP_NOOBJ&& std::is_same_v<decltype(&T::OnOpen), void (CVantuObject::*)()>&&
        std::is_same_v<decltype(&T::OnClose), void (CVantuObject::*)()>;

// Tags the constructor of CVantuTypedPtr for an exported call.
struct InCall {};
} // namespace vantu

template <class T> class CVantuTypedPtr : public CVantuObjectPtr {
public:
    explicit CVantuTypedPtr(_LS_OBJID id) : CVantuObjectPtr(VantuObjTypeOf<T>::value) { Acquire(id); }
    // The same for an exported call, inside the critical section. When T's locks are only counts
    // (vantu::kPlainLocks) and the caller holds the object already, the lock is counted on its
    // entry at once, without the walk of the full lookup, which would find the same entry and
    // count the same lock (a held object is in memory, its page open and its identifier not
    // absent). It goes back the usual way. Otherwise as above, with the same failures.
    CVantuTypedPtr(_LS_OBJID id, vantu::InCall) : CVantuObjectPtr(VantuObjTypeOf<T>::value) {
        if constexpr (vantu::kPlainLocks<T>) {
            if (CVantuObject* held = vantu::LockHeldAgain(id, VantuObjTypeOf<T>::value)) {
                m_id = id;
                m_object = held;
                return;
            }
        }
        Acquire(id);
    }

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
    CVantuReadPtr(_LS_OBJID id, vantu::InCall) : CVantuReadPtr(id) {}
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
