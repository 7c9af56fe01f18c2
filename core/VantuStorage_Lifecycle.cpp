// The library's life cycle: the manager that the first L_InitVantu makes and the last L_QuitVantu
// deletes, the defaults location given to it and the version new files are written with.
#define VANTU_UNIT "VantuApi2"

#include <cstdlib>

#include "VantuStorage.h"
#include "core/Protocol.h"
#include "core/VantuMgr.h"
#include "korvi/korvi.h"

CVantuManager* g_pVantuManager = nullptr;

namespace {

int32_t g_refCount = 0;
void* g_defaultsLocation = nullptr;

// Guards initialisation and shut-down only. It lives from load to unload. At exit it is
// destroyed only when no thread holds it: unlocking a lock that another thread owns is undefined.
struct GlobalLock {
    CRITICAL_SECTION cs;
    int32_t depth = 0;
    bool alive = false;

    GlobalLock() {
        nsW32_InitializeCriticalSection(&cs);
        alive = true;
    }
    ~GlobalLock() {
        if (alive && depth == 0) {
            nsW32_DeleteCriticalSection(&cs);
            alive = false;
        }
    }
    void Enter() {
        nsW32_EnterCriticalSection(&cs);
        ++depth;
    }
    void Leave() {
        --depth;
        nsW32_LeaveCriticalSection(&cs);
    }
};

GlobalLock g_globalLock;

class GlobalHold {
public:
    GlobalHold() { g_globalLock.Enter(); }
    ~GlobalHold() { g_globalLock.Leave(); }
    GlobalHold(const GlobalHold&) = delete;
    GlobalHold& operator=(const GlobalHold&) = delete;
};

} // namespace

VANTU_API RECERR L_InitVantu(void* location) {
    GlobalHold hold;
    ++g_refCount;
    if (g_pVantuManager) return L_OK;
    g_defaultsLocation = location;
    try {
        CVantuManager* m = new CVantuManager();
        g_pVantuManager = m;
    } catch (CLError* e) {
        RECERR code = e->GetErrorId();
        e->Erase();
        g_refCount = 0;
        return code;
    } catch (...) {
        g_refCount = 0;
        return L_ERROR_MUSTINIT;
    }
    try {
        if (CLLog* dummy = g_pVantuManager->GetDummyLog()) dummy->Write("%s", "END L_InitVantu");
    } catch (...) {
    }
    if (_getmaxstdio() <= 1011) _setmaxstdio(1012);
    return L_OK;
}

VANTU_API RECERR L_QuitVantu() {
    GlobalHold hold;
    int32_t old = g_refCount;
    g_refCount = old - 1;
    if (old < 1 && !g_pVantuManager) {
        g_refCount = 0;
        return L_ERROR_MUSTINIT;
    }
    if (old > 1) return L_OK;
    CVantuManager* m = g_pVantuManager;
    try {
        if (CLLog* dummy = m->GetDummyLog()) dummy->Write("%s", "BEGIN L_QuitVantu: ");
    } catch (...) {
    }
    try {
        delete m;
        g_pVantuManager = nullptr;
    } catch (CLError* e) {
        RECERR code = e->GetErrorId();
        if (CLLog* log = m->GetLog())
            log->NewError("TRV", VANTU_UNIT, __LINE__, e->GetErrorString(), code, e->GetObjId(), 2);
        e->Erase();
        g_pVantuManager = nullptr;
        g_refCount = 0;
        return code;
    } catch (...) {
        g_pVantuManager = nullptr;
        g_refCount = 0;
        return L_FERROR_INTERNAL;
    }
    g_refCount = 0;
    return L_OK;
}

extern "C" VANTU_API void L_GetVantuVersion(uint32_t* version) {
    if (version) *version = L_VANTU_VERSION;
}

extern "C" VANTU_API void* L_GetDefaultsLocation() { return g_defaultsLocation; }
