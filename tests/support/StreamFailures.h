// Every stream failure a save can meet, for tests that interrupt it at each step in turn.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "VantuStorage.h"
#include "core/VantuMgr.h"
#include "korvi/FMStream.h"

namespace vtest {

// A test that injects stream failures: the library is started for it; at its end the hooks are
// cleared, the library is shut down (closing whatever is still open) and no file may stay open.
class StreamFailureTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(L_InitVantu(nullptr), L_OK); }
    void TearDown() override {
        korvi::test::ClearStreamFailures();
        while (g_pVantuManager) L_QuitVantu();
        EXPECT_EQ(korvi::test::OpenStreamCount(), 0) << "every file is closed";
    }
};

struct StreamFailure {
    const char* kind; // "write", "torn write", "sync" or "rename"
    int n;            // the operation of that kind that fails, from 1
    std::function<void()> arm;
};

// For the counts of an uninterrupted save: each write failing whole, each write torn, each sync and
// each rename, in that order.
std::vector<StreamFailure> EveryStreamFailure(const korvi::test::StreamCounters& counted);

} // namespace vtest
