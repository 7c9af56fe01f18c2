// The failures of a walk whose steps each run whatever the others met (a closing, a release of
// several holds): the first failure is kept to be reported once the walk is over, the later ones
// are dropped.
//
// A forced unwinding (the thread being cancelled) is no failure of a step: it goes on at once, and
// the walk with it, for the runtime ends the process when one is stopped. A walk that a
// cancellation can reach therefore runs in no noexcept frame.
#pragma once

#include <cxxabi.h>

#include <utility>

#include "ErrorUtil.h"

namespace vantu {

class FirstFailure {
public:
    // What becomes of a failure that is not reported: the CLError, or null for a failure of
    // another kind. It frees the error.
    using Drop = void (*)(CLError*) noexcept;
    static void EraseError(CLError* e) noexcept {
        if (e) e->Erase();
    }

    explicit FirstFailure(Drop drop = &EraseError) noexcept : m_drop(drop) {}
    FirstFailure(const FirstFailure&) = delete;
    FirstFailure& operator=(const FirstFailure&) = delete;
    ~FirstFailure() {
        if (m_error) m_drop(m_error);
    }

    template <class F> VANTU_CATCHES_CANCELLATION void Run(F&& step) {
        try {
            step();
        } catch (CLError* e) {
            Keep(e);
        } catch (abi::__forced_unwind&) {
            throw;
        } catch (...) {
            KeepOther();
        }
    }
    void Keep(CLError* e) noexcept {
        if (Any()) return m_drop(e);
        m_error = e;
    }
    void KeepOther() noexcept {
        if (Any()) return m_drop(nullptr);
        m_other = true;
    }
    bool Any() const noexcept { return m_error || m_other; }
    // Takes back a kept failure of another kind, for a walk that makes its error for it at once.
    bool TakeOther() noexcept { return std::exchange(m_other, false); }

    // Throws the kept failure: a CLError passes on stamped with unit and line, a failure of another
    // kind is raised as otherCode with otherMessage. Nothing when every step succeeded.
    void Rethrow(const char* unit, int line, RECERR otherCode, const char* otherMessage) {
        if (CLError* e = std::exchange(m_error, nullptr))
            e->PassError(static_cast<_LS_OBJID>(0), unit, line, ErrorManager());
        if (std::exchange(m_other, false)) Raise(otherCode, otherMessage, 0, unit, line);
    }
    // Drops what was kept, for a walk that has nobody to report to.
    void DropKept() noexcept {
        if (m_error)
            m_drop(std::exchange(m_error, nullptr));
        else if (m_other)
            m_drop(nullptr);
        m_other = false;
    }

private:
    Drop m_drop;
    CLError* m_error = nullptr;
    bool m_other = false;
};

} // namespace vantu
