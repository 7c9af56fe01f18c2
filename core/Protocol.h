// The exported-call protocol, written once.
//
// Every exported function that works on the store is one line on top of these templates. The
// steps they share:
//   1. no manager: the "not initialised" result, with no side effect at all;
//   2. enter the manager's critical section (a failure to enter is reported as L_FERROR_MEMORY);
//   3. trace the call on the dummy log;
//   4. do the work (hold the object through a typed pointer, call one method, release it);
//   5. leave the critical section and return;
//   a CLError is logged on the manager's log with the wrapper's unit and line, erased, and its code
//   returned (identifier functions return 0); any other exception gives L_FERROR_INTERNAL (or 0)
//   and is neither logged nor recorded.
//
// The variants differ only in their result type, their trace, whether they take the critical
// section and whether they hold a typed pointer; see the macros at the end.
#pragma once

#include <cxxabi.h>

#include <cstring>
#include <string>
#include <type_traits>
#include <utility>

#include "VantuError.h"
#include "codec/ErrorUtil.h"
#include "core/ReadAhead.h"
#include "core/VantuMgr.h"
#include "core/VantuPtr.h"

namespace vantu::proto {

template <class R>
struct Result;

template <>
struct Result<RECERR> {
    static RECERR NotInit() { return L_ERROR_MUSTINIT; }
    static RECERR Error(RECERR code) { return code; }
    static RECERR Other() { return L_FERROR_INTERNAL; }
};

template <>
struct Result<_LS_OBJID> {
    static _LS_OBJID NotInit() { return 0; }
    static _LS_OBJID Error(RECERR) { return 0; }
    static _LS_OBJID Other() { return 0; }
};

enum class Trace {
    Id,        // "BEGIN <name>: " and the identifier
    NameOnly,  // "BEGIN <name>"
    NameColon, // "BEGIN <name>: "
    None,
};

// Writes the trace line of a call on the dummy log, which formats it.
void WriteTrace(CLLog& dummy, Trace trace, const char* function, _LS_OBJID id) noexcept;

inline void TraceCall(CVantuManager& m, Trace trace, const char* function, _LS_OBJID id) noexcept {
    if (trace == Trace::None) return;
    CLLog* dummy = m.GetDummyLog();
    // The dummy log formats nothing; skip building the line it would drop anyway.
    if (dummy && dummy->Formats()) WriteTrace(*dummy, trace, function, id);
}

inline void LogTop(CVantuManager& m, const char* unit, int line, CLError* e) noexcept {
    try {
        if (CLLog* log = m.GetLog())
            log->NewError("TRV", unit, line, e->GetErrorString(), e->GetErrorId(), e->GetObjId(), 2);
    } catch (...) {
    }
}

// For a failure to enter the critical section, called from the handler that caught it: returns the
// code of the error that reports it (logged and erased here).
RECERR EnterFailed(CVantuManager& m, const char* unit, int line) noexcept;

// Enters the critical section; on failure returns the code of the error that reports it, or 0 when
// the section was entered.
inline RECERR EnterCs(CVantuManager& m, const char* unit, int line) noexcept {
    try {
        m.Enter();
        return 0;
    } catch (...) {
        return EnterFailed(m, unit, line);
    }
}

// Reads ahead the page file that a call on `id` opens first (CVantuManager::ReadAheadFor); `read`
// tells whether it did. On a failure to take the section again, returns the code of the error
// that reports it (the section is not held then), else 0.
inline RECERR ReadAhead(CVantuManager& m, _LS_OBJID id, const char* unit, int line, bool& read) noexcept {
    try {
        read = m.ReadAheadFor(id);
        return 0;
    } catch (...) {
        vantu::readahead::Drop();
        return EnterFailed(m, unit, line);
    }
}

template <class R, class F>
R Run(const char* function, const char* unit, int line, Trace trace, _LS_OBJID id, bool takeCs, F&& work) {
    CVantuManager* m = g_pVantuManager;
    if (!m) return Result<R>::NotInit();
    bool readAhead = false;
    if (takeCs) {
        if (RECERR rc = EnterCs(*m, unit, line)) return Result<R>::Error(rc);
        if (id != 0)
            if (RECERR rc = ReadAhead(*m, id, unit, line, readAhead)) return Result<R>::Error(rc);
    }
    struct LeaveOnExit {
        CVantuManager* m;
        bool held;
        bool readAhead;
        ~LeaveOnExit() {
            if (!held) return;
            try {
                m->Leave();
            } catch (...) {
            }
            // Bytes that the call did not use are of no use to a later one.
            if (readAhead) vantu::readahead::Drop();
        }
    } leave{m, takeCs, readAhead};
    TraceCall(*m, trace, function, id);
    try {
        return work(*m);
    } catch (CLError* e) {
        RECERR code = e->GetErrorId();
        LogTop(*m, unit, line, e);
        e->Erase();
        return Result<R>::Error(code);
    } catch (abi::__forced_unwind&) {
        throw;
    } catch (...) {
        return Result<R>::Other();
    }
}

// The pointer an object function holds: Ptr in its form for an exported call where it has one.
template <class Ptr> struct CallPtr : Ptr {
    explicit CallPtr(_LS_OBJID id) requires std::is_constructible_v<Ptr, _LS_OBJID, InCall>
        : Ptr(id, InCall{}) {}
    explicit CallPtr(_LS_OBJID id) requires(!std::is_constructible_v<Ptr, _LS_OBJID, InCall>) : Ptr(id) {}
};

// Object function: hold the object through Ptr, call the method once, return L_OK.
template <class Ptr, class F>
RECERR Object(const char* function, const char* unit, int line, _LS_OBJID id, F&& call) {
    return Run<RECERR>(function, unit, line, Trace::Id, id, true, [&](CVantuManager&) {
        CallPtr<Ptr> p(id);
        call(*p);
        return L_OK;
    });
}

// Identifier function: as an object function, returning the method's identifier (0 on failure).
template <class Ptr, class F>
_LS_OBJID Identifier(const char* function, const char* unit, int line, _LS_OBJID id, F&& call) {
    return Run<_LS_OBJID>(function, unit, line, Trace::Id, id, true, [&](CVantuManager&) {
        CallPtr<Ptr> p(id);
        return static_cast<_LS_OBJID>(call(*p));
    });
}

// Close function: the close method runs only when the object is held at least twice (the caller's
// open plus this call's own lock).
template <class Ptr, class F>
RECERR Close(const char* function, const char* unit, int line, _LS_OBJID id, F&& call) {
    return Run<RECERR>(function, unit, line, Trace::Id, id, true, [&](CVantuManager&) {
        CallPtr<Ptr> p(id);
        if (p.GetLockCount() >= 2) call(*p);
        return L_OK;
    });
}

// Storage function: the manager method directly, with its result.
template <class F>
RECERR Storage(const char* function, const char* unit, int line, F&& call) {
    return Run<RECERR>(function, unit, line, Trace::NameOnly, 0, true,
                       [&](CVantuManager& m) { return static_cast<RECERR>(call(m)); });
}

// Storage identifier function: as a storage function, with the results of an identifier function.
template <class F>
_LS_OBJID StorageId(const char* function, const char* unit, int line, F&& call) {
    return Run<_LS_OBJID>(function, unit, line, Trace::NameOnly, 0, true,
                          [&](CVantuManager& m) { return static_cast<_LS_OBJID>(call(m)); });
}

// Quiet query: no trace; the method's value; every failure gives the default value, unlogged.
template <class R, class F>
R Quiet(F&& call, R fallback) {
    CVantuManager* m = g_pVantuManager;
    if (!m) return fallback;
    try {
        m->Enter();
    } catch (...) {
        return fallback;
    }
    struct LeaveOnExit {
        CVantuManager* m;
        ~LeaveOnExit() {
            try {
                m->Leave();
            } catch (...) {
            }
        }
    } leave{m};
    try {
        return call(*m);
    } catch (CLError* e) {
        e->Erase();
        return fallback;
    } catch (abi::__forced_unwind&) {
        throw;
    } catch (...) {
        return fallback;
    }
}

// Unlocked entry: the manager method takes the critical section itself.
template <class F>
RECERR Unlocked(const char* function, const char* unit, int line, F&& call) {
    return Run<RECERR>(function, unit, line, Trace::NameColon, 0, false,
                       [&](CVantuManager& m) { return static_cast<RECERR>(call(m)); });
}

// Log entry: only the manager test; no critical section, no trace.
template <class F>
RECERR LogEntry(const char* function, const char* unit, int line, F&& call) {
    return Run<RECERR>(function, unit, line, Trace::None, 0, false,
                       [&](CVantuManager& m) { return static_cast<RECERR>(call(m)); });
}

} // namespace vantu::proto

// The typed pointer that object functions hold; a family's export file includes core/VantuPtr.h.
#define VANTU_TYPED_PTR(T) CVantuTypedPtr<T>

#define V_OBJ(T, id, ...)                                                                                       \
    ::vantu::proto::Object<VANTU_TYPED_PTR(T)>(__func__, VANTU_UNIT, __LINE__, (id), [&](T & o) { __VA_ARGS__; })
// V_OBJ for a call that only reads the object and changes nothing (CVantuReadPtr).
#define V_READ(T, id, ...)                                                                                      \
    ::vantu::proto::Object<CVantuReadPtr<T>>(__func__, VANTU_UNIT, __LINE__, (id), [&](T & o) { __VA_ARGS__; })
#define V_ID(T, id, ...)                                                                                        \
    ::vantu::proto::Identifier<VANTU_TYPED_PTR(T)>(__func__, VANTU_UNIT, __LINE__, (id),                       \
                                                   [&](T & o) -> _LS_OBJID { return __VA_ARGS__; })
#define V_CLOSE(T, id, ...)                                                                                     \
    ::vantu::proto::Close<VANTU_TYPED_PTR(T)>(__func__, VANTU_UNIT, __LINE__, (id), [&](T & o) { __VA_ARGS__; })
#define V_STORAGE(...)                                                                                          \
    ::vantu::proto::Storage(__func__, VANTU_UNIT, __LINE__, [&](CVantuManager & m) -> RECERR { return __VA_ARGS__; })
#define V_STORAGE_ID(...)                                                                                       \
    ::vantu::proto::StorageId(__func__, VANTU_UNIT, __LINE__,                                                   \
                              [&](CVantuManager & m) -> _LS_OBJID { return __VA_ARGS__; })
#define V_QUIET(R, fallback, ...)                                                                               \
    ::vantu::proto::Quiet<R>([&](CVantuManager & m) -> R { return __VA_ARGS__; }, (R)(fallback))
#define V_UNLOCKED(...)                                                                                         \
    ::vantu::proto::Unlocked(__func__, VANTU_UNIT, __LINE__, [&](CVantuManager & m) -> RECERR { return __VA_ARGS__; })
#define V_LOGENTRY(...)                                                                                         \
    ::vantu::proto::LogEntry(__func__, VANTU_UNIT, __LINE__, [&](CVantuManager & m) -> RECERR { return __VA_ARGS__; })
