// The exported-call protocol's steps that are not written inline: the trace line and a failure to
// enter the critical section.
#define VANTU_UNIT "VantuApi2"

#include "core/Protocol.h"

#include <string>

void vantu::proto::WriteTrace(CLLog& dummy, Trace trace, const char* function, _LS_OBJID id) noexcept {
    try {
        std::string line = std::string("BEGIN ") + function;
        if (trace != Trace::NameOnly) line += ": ";
        dummy.Write("%s", line.c_str());
        if (trace == Trace::Id) dummy.WriteObjId(id);
    } catch (...) {
    }
}

RECERR vantu::proto::EnterFailed(CVantuManager& m, const char* unit, int line) noexcept {
    try {
        try {
            throw;
        } catch (CLError* e) {
            e->PassError(static_cast<_LS_OBJID>(0), "VantuMgr", 35, &m);
        } catch (...) {
            CLError::Create(L_FERROR_MEMORY, "", static_cast<_LS_OBJID>(0), "VantuMgr", 40, &m);
        }
    } catch (CLError* e) {
        RECERR code = e->GetErrorId();
        LogTop(m, unit, line, e);
        e->Erase();
        return code;
    } catch (...) {
    }
    return L_FERROR_MEMORY;
}
