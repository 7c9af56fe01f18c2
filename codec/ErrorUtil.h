// How class code raises and passes on failures.
//
// Every .cpp file of the library defines VANTU_UNIT as its source-unit name ("VantuFile",
// "LObjData", ...) before it uses these macros; the name is what the last-error record shows, so
// it is part of the observable behaviour. Headers never use the macros in inline code.
//
//   V_RAISE(code, message, id)       creates a CLError and throws it
//   V_GUARD(id, body...)             runs body; a CLError passes on stamped with this unit and
//                                    line (keeping its id), anything else becomes
//                                    L_FERROR_INTERNAL with an empty message and `id`
//   V_GUARD_SELF(body...)            V_GUARD(GetObjId(), body...) in a stored object's member,
//                                    the identifier made only when a failure reports it
//   V_GUARD_LIST(body...)            the same for classes that are not stored objects: anything
//                                    else becomes L_FERROR_INTERNAL with the null id and the
//                                    container-failure message (also _WSTR and _STR forms)
//   V_GUARD_MEMORY(id, body...)      as V_GUARD, but anything else is taken for a want of memory:
//                                    L_FERROR_MEMORY with an empty message and `id` (where all a
//                                    body can fail of besides a CLError is an allocation: a
//                                    record's own fields as they are written, a lookup's tables)
//   V_GUARD_MEMORY_SELF(body...)     V_GUARD_MEMORY with the object's own identifier, made only
//                                    when a failure reports it
//
// Raising or passing on an error records it with the library's manager. The codec only declares
// how: the core installs the manager and the recording (core/Error.cpp) when the library is
// loaded, so that nothing here names a layer above it.
#pragma once

#include <cxxabi.h>

#include <new>
#include <utility>

#include "Guard.h"
#include "VantuError.h"

class CVantuManager;

namespace vantu {

// The manager that class code's errors are recorded with; null while there is none.
using ErrorManagerFn = CVantuManager* (*)() noexcept;
// Records `error` with `manager` (its last error and its log); never throws.
using RecordErrorFn = void (*)(CVantuManager& manager, const CLError& error) noexcept;

// Installed once by the core when the library is loaded. Until then an error is only thrown.
void InstallErrorRecording(ErrorManagerFn manager, RecordErrorFn record) noexcept;
// The installed manager, null when there is none or nothing is installed.
CVantuManager* ErrorManager() noexcept;

// While one lives on a thread, the errors raised and passed on there are only thrown: none becomes
// the manager's last error or goes to its log. For work a thread does beside the others' calls,
// without the manager's section (a read-ahead's record checks): what fails there is met again,
// and reported, by the call that needs it.
class QuietErrors {
public:
    QuietErrors() noexcept;
    ~QuietErrors();
    QuietErrors(const QuietErrors&) = delete;
    QuietErrors& operator=(const QuietErrors&) = delete;
};

// The container-failure messages.
inline constexpr const char kListFailure[] = "List container failure";
inline constexpr const char kWStringFailure[] = "WString container failure";
inline constexpr const char kStringFailure[] = "String container failure";

[[noreturn]] inline void Raise(RECERR code, const char* message, _LS_OBJID id, const char* unit, int line) {
    CLError::Create(code, message ? message : "", id, unit, line, ErrorManager());
}

[[noreturn]] inline void RaiseW(RECERR code, const VWCHAR* message, _LS_OBJID id, const char* unit, int line) {
    static const VWCHAR empty[] = {0};
    CLError::Create(code, message ? message : empty, id, unit, line, ErrorManager());
}

// The identifier a guard reports: given as it is, or made by a function only when it is needed.
inline _LS_OBJID GuardId(_LS_OBJID id) { return id; }
template <class Id, class = decltype(std::declval<const Id&>()())> _LS_OBJID GuardId(const Id& makeId) {
    return makeId();
}

// Always inline: on the way without failure a guard costs its caller nothing but the body.
template <class Id, class F>
[[gnu::always_inline]] inline decltype(auto) Guard(const char* unit, int line, Id id, const char* otherMessage,
                                                   F&& f) {
    return GuardWith(unit, line, std::forward<F>(f),
                     [&] { Raise(L_FERROR_INTERNAL, otherMessage, GuardId(id), unit, line); });
}

// As Guard, with a failure other than a CLError reported as L_FERROR_MEMORY.
template <class Id, class F>
[[gnu::always_inline]] inline decltype(auto) GuardMemory(const char* unit, int line, Id id, F&& f) {
    return GuardWith(unit, line, std::forward<F>(f),
                     [&] { Raise(L_FERROR_MEMORY, "", GuardId(id), unit, line); });
}

} // namespace vantu

#define V_RAISE(code, message, id) ::vantu::Raise((code), (message), (_LS_OBJID)(id), VANTU_UNIT, __LINE__)
#define V_RAISEW(code, message, id) ::vantu::RaiseW((code), (message), (_LS_OBJID)(id), VANTU_UNIT, __LINE__)
#define V_GUARD(id, ...) ::vantu::Guard(VANTU_UNIT, __LINE__, (_LS_OBJID)(id), "", [&]() { __VA_ARGS__ })
// V_GUARD with the object's own identifier, made only on the way out of a failure (for the hot
// paths of member functions of stored objects).
#define V_GUARD_SELF(...) ::vantu::Guard(VANTU_UNIT, __LINE__, [this] { return GetObjId(); }, "", [&]() { __VA_ARGS__ })
#define V_GUARD_LIST(...) ::vantu::Guard(VANTU_UNIT, __LINE__, (_LS_OBJID)0, ::vantu::kListFailure, [&]() { __VA_ARGS__ })
#define V_GUARD_WSTR(...) ::vantu::Guard(VANTU_UNIT, __LINE__, (_LS_OBJID)0, ::vantu::kWStringFailure, [&]() { __VA_ARGS__ })
#define V_GUARD_STR(...) ::vantu::Guard(VANTU_UNIT, __LINE__, (_LS_OBJID)0, ::vantu::kStringFailure, [&]() { __VA_ARGS__ })
#define V_GUARD_MEMORY(id, ...)                                                                              \
    ::vantu::GuardMemory(VANTU_UNIT, __LINE__, (_LS_OBJID)(id), [&]() { __VA_ARGS__ })
#define V_GUARD_MEMORY_SELF(...)                                                                             \
    ::vantu::GuardMemory(                                                                                    \
        VANTU_UNIT, __LINE__, [this] { return GetObjId(); }, [&]() { __VA_ARGS__ })
