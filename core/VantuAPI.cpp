#define VANTU_UNIT "VantuAPI"

#include "VantuStorage.h"
#include "core/Protocol.h"
#include "core/VantuMgr.h"

extern "C" {

VANTU_API RECERR L_GetLastError(const char** message, _LS_OBJID* id, const char** sourceFile, uint32_t* line,
                                _LS_TIME* time) {
    return V_STORAGE(m.GetLastError(message, id, sourceFile, line, time));
}

VANTU_API RECERR L_DeleteLastError() { return V_STORAGE(m.DeleteLastError()); }

} // extern "C"
