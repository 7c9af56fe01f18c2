// A log entry that is all a caller records where it goes on: no last-error record, and a log that
// cannot take the entry stops nothing.
#pragma once

#include "VantuError.h"
#include "core/VantuMgr.h"

namespace vantu {

inline void LogOnly(const char* unit, int line, const char* message, RECERR code, _LS_OBJID id) noexcept {
    CVantuManager* manager = g_pVantuManager;
    if (!manager) return;
    try {
        if (CLLog* log = manager->GetLog()) log->NewError("TRV", unit, line, message, code, id, 2);
    } catch (...) {
    }
}

// A failure that nobody can be told of: logged, then freed.
inline void LogAndErase(CLError* e, const char* unit, int line) noexcept {
    LogOnly(unit, line, e->GetErrorString(), e->GetErrorId(), e->GetObjId());
    e->Erase();
}

} // namespace vantu
