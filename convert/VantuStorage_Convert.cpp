// The two entry points of the converter of old storages and pages.
#define VANTU_UNIT "VantuApi2"

#include "VantuStorage.h"
#include "convert/LConverter.h"
#include "core/Protocol.h"

VANTU_API _LS_OBJID L_ConvertOldVantu(const VWCHAR* oldPath, const VWCHAR* newPath) {
    return V_STORAGE_ID(vantu::convert::ConvertFile(oldPath, newPath, true, nullptr));
}

VANTU_API _LS_OBJID L_ConvertOldVantuPage(const VWCHAR* oldPath, const VWCHAR* newPath, uint32_t* pageState) {
    return V_STORAGE_ID(vantu::convert::ConvertFile(oldPath, newPath, false, pageState));
}
