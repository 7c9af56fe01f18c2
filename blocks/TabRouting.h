// Which family sets the tab order of an object, by the object's type.
//
// Six object types have a tab order: the logical table (30) and the five form objects (56 form
// group, 57 check box, 58 circle text, 59 input line, 60 fill graphics). Each family registers its
// two exported setters here once (usually through a static TabSetterRegistration in its export
// file); L_LSetPrevTab and L_LSetNextTab then route to them. A type without registered setters
// answers like a type that has no tab order: L_ERROR_OBJTYPE.
//
// The registry is safe to use from any thread and during static initialisation: its entries are
// constant-initialised atomics. No lock, no trace.
#pragma once

#include "VantuTypes.h"

namespace vantu {

// A family's exported tab-order setter: the object and its new neighbour.
using TabSetter = RECERR (*)(_LS_OBJID object, _LS_OBJID neighbour);

// Records the setters of a type with a tab order; a null setter leaves that direction unrouted.
// Returns false, and records nothing, for a type without a tab order.
bool RegisterTabSetters(L_OBJTYPE type, TabSetter setPrev, TabSetter setNext);

// The registered setter's result, or L_ERROR_OBJTYPE when the type has none.
RECERR RouteSetPrevTab(L_OBJTYPE type, _LS_OBJID object, _LS_OBJID neighbour);
RECERR RouteSetNextTab(L_OBJTYPE type, _LS_OBJID object, _LS_OBJID neighbour);

// The type of the object an identifier names, as L_GetObjType answers it: 0 for the null
// identifier, an identifier without an object, an uninitialised library and any failure.
L_OBJTYPE TabObjectType(_LS_OBJID id);

struct TabSetterRegistration {
    TabSetterRegistration(L_OBJTYPE type, TabSetter setPrev, TabSetter setNext) {
        RegisterTabSetters(type, setPrev, setNext);
    }
};

} // namespace vantu
