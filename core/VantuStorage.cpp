#define VANTU_UNIT "VantuAPI"

#include "VantuStorage.h"
#include "core/LStorageHdr.h"
#include "core/Protocol.h"
#include "core/VantuMgr.h"
#include "core/VantuPtr.h"

using Storage = CLStorageHeader;

extern "C" {

VANTU_API RECERR L_GetLastError(const char** message, _LS_OBJID* id, const char** sourceFile, uint32_t* line,
                                _LS_TIME* time) {
    return V_STORAGE(m.GetLastError(message, id, sourceFile, line, time));
}

VANTU_API RECERR L_DeleteLastError() { return V_STORAGE(m.DeleteLastError()); }

// ---- storages, pages and sessions ------------------------------------------------------------------

VANTU_API _LS_OBJID L_NewVantuStorage(const VWCHAR* path, uint32_t flags) {
    return V_STORAGE_ID(m.NewVantuStorage(path, flags));
}
VANTU_API _LS_OBJID L_OpenVantuStorage(const VWCHAR* path, uint32_t flags) {
    return V_STORAGE_ID(m.OpenVantuStorage(path, flags));
}
VANTU_API RECERR L_CloseVantuStorage(_LS_OBJID storage) { return V_STORAGE(m.CloseVantuStorage(storage)); }
VANTU_API RECERR L_CloseVantuStorageNoSave(_LS_OBJID storage) {
    return V_STORAGE(m.CloseVantuStorageNoSave(storage));
}
VANTU_API RECERR L_GetVantuStoragePath(_LS_OBJID storage, const VWCHAR** path) {
    return V_STORAGE(m.GetVantuStoragePath(storage, path));
}
VANTU_API _LS_OBJID L_NewVantuPage(const VWCHAR* path, uint32_t flags) {
    return V_STORAGE_ID(m.NewVantuPage(path, flags));
}
VANTU_API _LS_OBJID L_OpenVantuPage(const VWCHAR* path, uint32_t flags) {
    return V_STORAGE_ID(m.OpenVantuPage(path, flags));
}
VANTU_API RECERR L_CloseVantuPage(_LS_OBJID page) { return V_STORAGE(m.CloseVantuPage(page)); }
VANTU_API RECERR L_SaveVantuSession(_LS_OBJID id) { return V_STORAGE(m.SaveVantuSession(id)); }
VANTU_API RECERR L_LockVantuSession(_LS_OBJID id, uint32_t mode) {
    return V_STORAGE(m.LockVantuSession(id, mode));
}
VANTU_API RECERR L_UnLockVantuSession(_LS_OBJID id) { return V_STORAGE(m.UnLockVantuSession(id)); }
VANTU_API RECERR L_GetFromScratch(_LS_OBJID id, _LS_OBJID* parked) {
    return V_STORAGE(m.GetFromScratch(id, parked));
}
VANTU_API L_OBJTYPE L_GetObjType(_LS_OBJID id) { return V_QUIET(L_OBJTYPE, OBJTYP_NOOBJ, m.GetObjType(id)); }
VANTU_API uint32_t L_GetStreamType(const VWCHAR* path, uint32_t* version) {
    return V_QUIET(uint32_t, 0, m.GetStreamType(path, version));
}

// ---- the storage header ------------------------------------------------------------------------------

VANTU_API _LS_OBJID L_SAddNewLogicalDocument(_LS_OBJID storage) {
    return V_ID(Storage, storage, o.AddNewLogicalDocument());
}
VANTU_API RECERR L_SGetLogicalDocument(_LS_OBJID storage, _LS_OBJID* document) {
    return V_OBJ(Storage, storage, o.GetLogicalDocument(document));
}
VANTU_API _LS_OBJID L_SAddNewOutputDocument(_LS_OBJID storage, const VWCHAR* name) {
    return V_ID(Storage, storage, o.AddNewOutputDocument(name));
}
VANTU_API RECERR L_SGetOutputDocument(_LS_OBJID storage, _LS_OBJID* document, const VWCHAR** name) {
    return V_OBJ(Storage, storage, o.GetOutputDocument(document, name));
}
VANTU_API RECERR L_SDeleteOutputDocumentEntry(_LS_OBJID storage) {
    return V_OBJ(Storage, storage, o.DeleteOutputDocumentEntry());
}
VANTU_API _LS_OBJID L_SAddNewVirtualPage(_LS_OBJID storage, const VWCHAR* path) {
    return V_ID(Storage, storage, o.AddNewVirtualPage(path));
}
VANTU_API RECERR L_SGetVirtualPage(_LS_OBJID storage, _LS_OBJID* page, const VWCHAR** path) {
    return V_OBJ(Storage, storage, o.GetVirtualPage(page, path));
}
VANTU_API RECERR L_SDeleteVirtualPageEntry(_LS_OBJID storage) {
    return V_OBJ(Storage, storage, o.DeleteVirtualPageEntry());
}
VANTU_API RECERR L_SGetVersion(_LS_OBJID storage, uint32_t* version) {
    return V_OBJ(Storage, storage, o.GetVersion(version));
}

} // extern "C"
