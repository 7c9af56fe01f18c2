// Every stream failure a save can meet, for tests that interrupt it at each step in turn.
#pragma once

#include <functional>
#include <vector>

#include "korvi/FMStream.h"

namespace vtest {

struct StreamFailure {
    const char* kind; // "write", "torn write", "sync" or "rename"
    int n;            // the operation of that kind that fails, from 1
    std::function<void()> arm;
};

// For the counts of an uninterrupted save: each write failing whole, each write torn, each sync and
// each rename, in that order.
std::vector<StreamFailure> EveryStreamFailure(const korvi::test::StreamCounters& counted);

} // namespace vtest
