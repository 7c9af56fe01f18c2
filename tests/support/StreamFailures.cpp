/*
 * Expands the operation counts of a clean save into a flat list of failures, each armed only when
 * its function is called.
 */
#include "support/StreamFailures.h"

namespace vtest {

std::vector<StreamFailure> EveryStreamFailure(const korvi::test::StreamCounters& counted) {
    const struct {
        const char* kind;
        int count;
        void (*arm)(int);
    } kinds[] = {
        {"write", counted.writes, [](int n) { korvi::test::FailWriteAt(n); }},
        {"torn write", counted.writes, [](int n) { korvi::test::FailWriteAt(n, true); }},
        {"sync", counted.syncs, [](int n) { korvi::test::FailSyncAt(n); }},
        {"rename", counted.renames, [](int n) { korvi::test::FailRenameAt(n); }},
    };
    std::vector<StreamFailure> all;
    // The hook is captured by value because `kinds` is gone after the return. Two writes, one sync
    // and one rename give six entries.
    for (const auto& k : kinds)
        for (int n = 1; n <= k.count; ++n) all.push_back({k.kind, n, [arm = k.arm, n] { arm(n); }});
    return all;
}

} // namespace vtest
