// Plain stored fields: the getter and setter pair that every stored object writes the same way.
//
// A class's .cpp defines the pair of a field that is stored as given with one line:
//
//     V_FIELD(CLLArea, Type, uint32_t, m_areaType)          // SetType(uint32_t), GetType(uint32_t*)
//
// The setter refuses a read-only file (L_ERROR_READONLY "Can't Modify object"), stores the value
// unchanged and marks the object modified; the getter copies the field through its out-pointer, a
// null one being L_ERROR_PARAMETER "Null pointer argument" naming the object. Both run under the
// class's unit (V_GUARD). V_SETTER and V_GETTER define one half, for a field whose other half does
// more (a setter that checks or clamps its value calls vantu::SetField after its own check).
#pragma once

#include "VantuTypes.h"
#include "codec/ErrorUtil.h"
#include "core/VantuObject.h"

namespace vantu {

// Checks a pointer the caller must give: L_ERROR_PARAMETER naming `owner` when it is null.
void RequireArg(const void* pointer, _LS_OBJID owner);

template <class T> void SetField(CVantuObject& object, T& field, const T& value) {
    object.CheckWritable();
    field = value;
    object.MarkModified();
}

// `owner` is the identifier a null out-pointer is reported with.
template <class T> void GetField(_LS_OBJID owner, const T& field, T* out) {
    RequireArg(out, owner);
    *out = field;
}

template <class T> void GetField(const CVantuObject& object, const T& field, T* out) {
    GetField(object.GetObjId(), field, out);
}

} // namespace vantu

#define V_SETTER(Class, Name, Type, member)                                                                  \
    void Class::Set##Name(Type value) {                                                                      \
        V_GUARD_SELF({ ::vantu::SetField(*this, member, value); });                                           \
    }

#define V_GETTER(Class, Name, Type, member)                                                                  \
    void Class::Get##Name(Type* out) {                                                                       \
        V_GUARD(GetObjId(), { ::vantu::GetField(*this, member, out); });                                     \
    }

#define V_FIELD(Class, Name, Type, member)                                                                   \
    V_SETTER(Class, Name, Type, member)                                                                      \
    V_GETTER(Class, Name, Type, member)
