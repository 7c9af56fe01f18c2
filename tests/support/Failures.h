// Running a call that should fail and looking at the CLError it throws, or at the last error an
// exported call left.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "VantuError.h"
#include "VantuStorage.h"

namespace vtest {

// The code and message of the calling thread's last error, as the exported calls leave them.
inline RECERR LastCode() { return L_GetLastError(nullptr, nullptr, nullptr, nullptr, nullptr); }
inline std::string LastMessage() {
    const char* message = nullptr;
    L_GetLastError(&message, nullptr, nullptr, nullptr, nullptr);
    return message ? message : "";
}

// Runs `f` and hands back the code and message of the CLError it throws, or code 0 and "".
template <class F> std::pair<RECERR, std::string> Failure(F&& f) {
    try {
        f();
    } catch (CLError* e) {
        std::pair<RECERR, std::string> r{e->GetErrorId(), e->GetErrorString()};
        e->Erase();
        return r;
    }
    return {0, ""};
}

// What a CLError held when it was caught.
struct Caught {
    RECERR code = 0;
    std::string message;
    _LS_OBJID id = 0;
    bool operator==(const Caught&) const = default;
};

// Runs `f` and hands back what the CLError it throws holds, or an empty Caught.
template <class F> Caught Catch(F&& f) {
    try {
        f();
    } catch (CLError* e) {
        Caught r{e->GetErrorId(), e->GetErrorString(), e->GetObjId()};
        e->Erase();
        return r;
    }
    return {};
}

// Expects `f` to throw a CLError with this code and message and, when `unit` is given, raised in
// that source unit.
template <class F> void ExpectError(F&& f, RECERR code, const char* message, const char* unit = nullptr) {
    try {
        f();
        ADD_FAILURE() << "no error, expected \"" << message << "\"";
    } catch (CLError* e) {
        EXPECT_EQ(e->GetErrorId(), code) << e->GetErrorString();
        EXPECT_STREQ(e->GetErrorString(), message);
        if (unit) { EXPECT_STREQ(e->GetSourceFile(), unit); }
        e->Erase();
    }
}

} // namespace vtest
