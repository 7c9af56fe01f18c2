#define VANTU_UNIT "TabRouting"

#include "blocks/TabRouting.h"

#include <atomic>

#include "core/Protocol.h"

namespace vantu {

namespace {

struct TabRoute {
    L_OBJTYPE type;
    std::atomic<TabSetter> setPrev;
    std::atomic<TabSetter> setNext;
};

// Constant-initialised, so a family may register from its own static initialiser in any order.
constinit TabRoute g_routes[] = {
    {OBJTYP_LTABLE, nullptr, nullptr},     {OBJTYP_LFORMGROUP, nullptr, nullptr},
    {OBJTYP_LCHECKBOX, nullptr, nullptr},  {OBJTYP_LCIRCLETEXT, nullptr, nullptr},
    {OBJTYP_LINPUTLINE, nullptr, nullptr}, {OBJTYP_LFILLGRAPHICS, nullptr, nullptr},
};

TabRoute* Find(L_OBJTYPE type) {
    for (TabRoute& route : g_routes)
        if (route.type == type) return &route;
    return nullptr;
}

RECERR Route(std::atomic<TabSetter> TabRoute::*direction, L_OBJTYPE type, _LS_OBJID object,
             _LS_OBJID neighbour) {
    TabRoute* route = Find(type);
    if (!route) return L_ERROR_OBJTYPE;
    TabSetter setter = (route->*direction).load(std::memory_order_acquire);
    return setter ? setter(object, neighbour) : L_ERROR_OBJTYPE;
}

} // namespace

bool RegisterTabSetters(L_OBJTYPE type, TabSetter setPrev, TabSetter setNext) {
    TabRoute* route = Find(type);
    if (!route) return false;
    route->setPrev.store(setPrev, std::memory_order_release);
    route->setNext.store(setNext, std::memory_order_release);
    return true;
}

RECERR RouteSetPrevTab(L_OBJTYPE type, _LS_OBJID object, _LS_OBJID neighbour) {
    return Route(&TabRoute::setPrev, type, object, neighbour);
}

RECERR RouteSetNextTab(L_OBJTYPE type, _LS_OBJID object, _LS_OBJID neighbour) {
    return Route(&TabRoute::setNext, type, object, neighbour);
}

L_OBJTYPE TabObjectType(_LS_OBJID id) {
    // The quiet query behind L_GetObjType: no manager, any failure and no object all give 0.
    return V_QUIET(L_OBJTYPE, OBJTYP_NOOBJ, m.GetObjType(id));
}

} // namespace vantu
