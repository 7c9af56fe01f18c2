// The collector of a walk's failures and the guard every layer uses: the first failure wins and is
// reported, the later ones are freed, and a cancellation of the thread is never stopped by either.
#include <gtest/gtest.h>
#include <pthread.h>

#include <functional>
#include <string>
#include <vector>

#include "codec/FirstFailure.h"
#include "codec/Guard.h"

namespace {

// Runs small steps through the failure collector and the guard, and checks which failure comes
// out, which ones are freed and what a thread cancellation does to both. Steps are callables that
// raise a CLError, throw an int or succeed. The collector is given a function that notes each
// failure it drops in a global list, so tests clear that list before a case and compare it
// afterwards. The cancellation test runs its walk on a thread of its own and reads the results
// after joining it.
constexpr char kUnit[] = "Walk";

// The failures the collector dropped, in order: the error code, or 0 for a failure of another kind.
std::vector<RECERR> g_dropped;
// A null pointer stands for a failure that was not a CLError. Otherwise the function owns the
// error and must Erase it, after reading its code.
void CountDropped(CLError* e) noexcept {
    g_dropped.push_back(e ? e->GetErrorId() : 0);
    if (e) e->Erase();
}

using Step = std::function<void()>;
Step Fails(RECERR code) {
    return [code] { vantu::Raise(code, "step", 0, kUnit, 1); };
}
Step ThrowsOther() {
    return [] { throw 7; };
}
Step Succeeds() {
    return [] {};
}

struct Reported {
    bool thrown = false;
    RECERR code = 0;
    std::string message;
    int line = 0;
};

// With nothing kept, Rethrow returns and the result stays at its defaults, thrown being false. A
// failure that was not a CLError is reported with the code and text given here.
Reported RethrowOf(vantu::FirstFailure& failures) {
    Reported r;
    try {
        failures.Rethrow(kUnit, 42, L_FERROR_MEMORY, "other");
    } catch (CLError* e) {
        r = {true, e->GetErrorId(), e->GetErrorString(), static_cast<int>(e->GetLineNumber())};
        e->Erase();
    }
    return r;
}

TEST(FirstFailure, TheFirstFailureIsReportedAndTheLaterOnesAreFreed) {
    struct Case {
        const char* name;
        std::vector<Step> steps;
        Reported reported;
        std::vector<RECERR> dropped;
    };
    // In "errors" the first step's L_ERROR_OBJID is kept, while L_ERROR_OBJTYPE and the thrown 7
    // are dropped in that order, giving {L_ERROR_OBJTYPE, 0}. In "other first" the kept failure is
    // the int, so it is reported as L_FERROR_MEMORY.
    const std::vector<Case> cases = {
        {"none", {Succeeds(), Succeeds()}, {}, {}},
        {"one error", {Succeeds(), Fails(L_ERROR_OBJID), Succeeds()}, {true, L_ERROR_OBJID, "step", 42}, {}},
        {"errors",
         {Fails(L_ERROR_OBJID), Fails(L_ERROR_OBJTYPE), ThrowsOther()},
         {true, L_ERROR_OBJID, "step", 42},
         {L_ERROR_OBJTYPE, 0}},
        {"other first",
         {ThrowsOther(), Fails(L_ERROR_OBJTYPE), ThrowsOther()},
         {true, L_FERROR_MEMORY, "other", 42},
         {L_ERROR_OBJTYPE, 0}},
    };
    for (const Case& c : cases) {
        g_dropped.clear();
        int ran = 0;
        {
            // The inner block ends the collector before the dropped list is compared, so a
            // reported error that its destructor freed again would show up there.
            vantu::FirstFailure failures(&CountDropped);
            for (const Step& step : c.steps)
                failures.Run([&] {
                    ++ran;
                    step();
                });
            EXPECT_EQ(failures.Any(), c.reported.thrown) << c.name;
            const Reported r = RethrowOf(failures);
            EXPECT_EQ(r.thrown, c.reported.thrown) << c.name;
            EXPECT_EQ(r.code, c.reported.code) << c.name;
            EXPECT_EQ(r.message, c.reported.message) << c.name;
            EXPECT_EQ(r.line, c.reported.line) << c.name << ": stamped where it is reported";
            EXPECT_FALSE(failures.Any()) << c.name << ": reported once";
        }
        EXPECT_EQ(ran, static_cast<int>(c.steps.size())) << c.name << ": every step runs";
        EXPECT_EQ(g_dropped, c.dropped) << c.name;
    }
}

TEST(FirstFailure, WhatWasKeptIsDroppedWhenNobodyReportsIt) {
    g_dropped.clear();
    {
        // Leaving the block without a report makes the destructor drop the kept error.
        vantu::FirstFailure failures(&CountDropped);
        failures.Run(Fails(L_ERROR_OBJID));
    }
    EXPECT_EQ(g_dropped, std::vector<RECERR>{L_ERROR_OBJID});
    g_dropped.clear();
    vantu::FirstFailure failures(&CountDropped);
    failures.Run(ThrowsOther());
    // The same release on demand, this time for a failure that has no CLError, noted as 0.
    failures.DropKept();
    EXPECT_EQ(g_dropped, std::vector<RECERR>{0});
    EXPECT_FALSE(failures.Any());
}

// A thread whose step is cancelled (pthread_cancel, or pthread_exit) inside the collector or the
// guard. Were the forced unwinding stopped, the runtime would end the process; let through, the
// thread ends as cancelled, the walk stops at the step, and what the walk kept is freed.
struct CancelledWalk {
    bool exitInstead = false;
    bool throughGuard = false;
    bool wentOn = false;
    bool unwound = false;
};

struct MarkUnwound {
    bool& unwound;
    // This also runs on a normal return, so the flag proves an unwinding only together with wentOn
    // being false.
    ~MarkUnwound() { unwound = true; }
};

void CancelHere(bool exitInstead) {
    if (exitInstead) pthread_exit(PTHREAD_CANCELED);
    // Cancelling oneself only files a request; under the default deferred type it takes effect at
    // the cancellation point on the next line.
    pthread_cancel(pthread_self());
    pthread_testcancel();
}

void* RunCancelledWalk(void* arg) {
    auto& walk = *static_cast<CancelledWalk*>(arg);
    // Declared before the walk, so it is destroyed last, after the collector has freed what it
    // kept.
    MarkUnwound mark{walk.unwound};
    if (walk.throughGuard) {
        vantu::GuardWith(
            kUnit, 1, [&] { CancelHere(walk.exitInstead); },
            [] { vantu::Raise(L_FERROR_INTERNAL, "", 0, kUnit, 1); });
    } else {
        vantu::FirstFailure failures(&CountDropped);
        failures.Run(Fails(L_ERROR_OBJID));
        failures.Run([&] { CancelHere(walk.exitInstead); });
        failures.Run(Succeeds());
    }
    walk.wentOn = true;
    return nullptr;
}

TEST(FirstFailure, ACancelledThreadIsNeverStoppedByTheCollectorOrTheGuard) {
    for (bool throughGuard : {false, true}) {
        for (bool exitInstead : {false, true}) {
            SCOPED_TRACE(std::string(throughGuard ? "guard" : "collector") +
                         (exitInstead ? ", exit" : ", cancel"));
            g_dropped.clear();
            // The fields are filled by position, exitInstead first, which is the reverse of the
            // loop order.
            CancelledWalk walk{exitInstead, throughGuard};
            pthread_t thread;
            ASSERT_EQ(pthread_create(&thread, nullptr, RunCancelledWalk, &walk), 0);
            void* result = nullptr;
            // Joining also makes the thread's writes to walk and g_dropped visible here, so both
            // are read only after it.
            ASSERT_EQ(pthread_join(thread, &result), 0);
            EXPECT_EQ(result, PTHREAD_CANCELED);
            EXPECT_FALSE(walk.wentOn) << "nothing runs after the cancelled step";
            EXPECT_TRUE(walk.unwound) << "the thread's frames are unwound";
            // The guard walk raises nothing before the cancellation, so nothing is freed; the
            // collector walk had kept its first step's error.
            const std::vector<RECERR> freed =
                throughGuard ? std::vector<RECERR>{} : std::vector<RECERR>{L_ERROR_OBJID};
            EXPECT_EQ(g_dropped, freed) << "what the walk kept is freed";
        }
    }
}

} // namespace
