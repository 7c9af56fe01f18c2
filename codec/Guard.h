// The one guard that turns what a call threw into a CLError, for every layer of the library.
//
//   vantu::GuardWith(unit, line, body, other)
//       runs body; a CLError passes on stamped with unit and line (keeping its identifier); a
//       forced unwinding (the thread being cancelled) goes on untouched, since the runtime ends
//       the process if it is stopped; anything else goes to other(), which raises the error it
//       stands for
//   vantu::GuardWith<Special>(unit, line, body, onSpecial, other)
//       the same, with a failure of type Special handed to onSpecial(failure) first (a stream
//       failure that has a code of its own, say)
//
// Should a handler return instead of raising, the failure goes on as it was thrown.
#pragma once

#include <cxxabi.h>

#include <utility>

#include "VantuError.h"

class CVantuManager;

// For a function that catches a forced unwinding: the runtime's cancellation carries no object, so
// the handler binds its reference to none, which the null-pointer sanitizer would take for a fault.
#define VANTU_CATCHES_CANCELLATION __attribute__((no_sanitize("null")))

namespace vantu {

// The manager that errors are recorded with (codec/ErrorUtil.h).
CVantuManager* ErrorManager() noexcept;

// No failure is of this type: the guard's special case when a caller has none.
struct NoSpecialFailure {};

// In a handler of every failure: goes on with a forced unwinding, returns for any other failure.
// Out of line, as the sanitizer's exemption holds for no function that is always inlined.
[[gnu::noinline]] VANTU_CATCHES_CANCELLATION inline void PassCancellation() {
    try {
        throw;
    } catch (abi::__forced_unwind&) {
        throw;
    } catch (...) {
    }
}

// Always inline: on the way without failure a guard costs its caller nothing but the body.
template <class Special, class F, class OnSpecial, class Other>
[[gnu::always_inline]] inline decltype(auto) GuardWith(const char* unit, int line, F&& f,
                                                       OnSpecial&& onSpecial, Other&& other) {
    try {
        return f();
    } catch (CLError* e) {
        e->PassError(static_cast<_LS_OBJID>(0), unit, line, ErrorManager());
    } catch (const Special& failure) {
        onSpecial(failure);
        throw;
    } catch (...) {
        PassCancellation();
        other();
        throw;
    }
}

template <class F, class Other>
[[gnu::always_inline]] inline decltype(auto) GuardWith(const char* unit, int line, F&& f, Other&& other) {
    return GuardWith<NoSpecialFailure>(
        unit, line, std::forward<F>(f), [](const NoSpecialFailure&) {}, std::forward<Other>(other));
}

} // namespace vantu
