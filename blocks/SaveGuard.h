// The guard around a list's save: a failure that is not a CLError (an allocation that failed while
// the record grew) becomes L_FERROR_MEMORY with the object's identifier, so the caller learns that
// the save ran out of memory rather than that the list is damaged.
#pragma once

#include "codec/ErrorUtil.h"

namespace vantu {

template <class F> void GuardSave(const char* unit, int line, _LS_OBJID id, F&& f) {
    GuardWith(unit, line, std::forward<F>(f), [&] { Raise(L_FERROR_MEMORY, "", id, unit, line); });
}

} // namespace vantu
