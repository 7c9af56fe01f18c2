// The failures keep the unit name of the field helpers they were first written with.
#define VANTU_UNIT "Fields"

#include "core/PlainField.h"

namespace vantu {

void RequireArg(const void* pointer, _LS_OBJID owner) {
    if (!pointer) V_RAISE(L_ERROR_PARAMETER, "Null pointer argument", owner);
}

} // namespace vantu
