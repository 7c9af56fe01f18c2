// The exported functions of user-defined data: one line each on the exported-call protocol, naming
// the one method it calls.
#define VANTU_UNIT "LUserDefined"

#include "VantuObjects.h"
#include "core/LUserDefined.h"
#include "core/OpenClose.h"
#include "core/Protocol.h"
#include "core/VantuPtr.h"

extern "C" {

// The close gives the lock back only while the caller holds one besides this call's own, so a close
// without a matching open cannot take a lock that someone else holds.
V_OPEN_CLOSE(CLUserDefined, LUD, UserDefined)
RECERR L_LUDSetBinData(_LS_OBJID id, const void* bytes, uint32_t n) {
    return V_OBJ(CLUserDefined, id, o.SetBinData(bytes, n));
}
RECERR L_LUDAppendBinData(_LS_OBJID id, const void* bytes, uint32_t n) {
    return V_OBJ(CLUserDefined, id, o.AppendBinData(bytes, n));
}
RECERR L_LUDClearBinData(_LS_OBJID id) { return V_OBJ(CLUserDefined, id, o.ClearBinData()); }
RECERR L_LUDGetBinData(_LS_OBJID id, void** bytes, uint32_t* n) {
    return V_OBJ(CLUserDefined, id, o.GetBinData(bytes, n));
}

} // extern "C"
