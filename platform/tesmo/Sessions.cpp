// Session ids and settings collections.
#include "State.h"

namespace tesmo::detail {

// Built on the first call, and C++ guarantees that this happens once even if several threads
// arrive together.
State& Get() {
    static State state;
    return state;
}

} // namespace tesmo::detail

using tesmo::detail::Get;
using tesmo::detail::State;

KSID kGetSID() {
    State& s = Get();
    std::lock_guard<std::mutex> lock(s.lock);
    ++s.kernelCalls;
    return s.current;
}

// The id is stored without a check. One that names no live collection makes State::Current fall
// back to the defaults.
void kSetSID(KSID sid) {
    State& s = Get();
    std::lock_guard<std::mutex> lock(s.lock);
    s.current = sid;
    ++s.setSidCalls;
    ++s.kernelCalls;
}

int kRecCreateSettingsCollection(KSID base, KSID* out) {
    State& s = Get();
    std::lock_guard<std::mutex> lock(s.lock);
    // Counted before the checks, so failed calls are included.
    ++s.kernelCalls;
    if (!out) return TESMO_ERR_PARAMETER;
    if (s.createSettingsResult != 0) return s.createSettingsResult;
    // Ids count up and skip the two reserved values, so a deleted id is never handed out again
    // (about four billion collections before the counter would wrap).
    while (s.nextId == 0 || s.nextId == KSID_DEFAULTS || s.live.count(s.nextId)) ++s.nextId;
    KSID id = s.nextId++;
    // The new collection starts as a copy of the base, or of the defaults when the base is not
    // live. Later changes to the base do not reach it.
    auto it = s.live.find(base);
    s.live.emplace(id, it == s.live.end() ? s.defaults : it->second);
    *out = id;
    return TESMO_OK;
}

// Leaves the current id alone even when it is the one deleted; Current then yields the defaults.
int kRecDeleteSettingsCollection(KSID sid) {
    State& s = Get();
    std::lock_guard<std::mutex> lock(s.lock);
    ++s.kernelCalls;
    return s.live.erase(sid) ? TESMO_OK : TESMO_ERR_SID;
}

namespace tesmo::test {

// Clears counters and forced results and takes the current id as the one SIDRestored expects. Live
// collections, the defaults and the id counter are kept, so LiveSettingsCollections still counts
// those made earlier.
void Reset() {
    State& s = Get();
    std::lock_guard<std::mutex> lock(s.lock);
    s.restoreTo = s.current;
    s.setSidCalls = 0;
    s.codePageCalls = 0;
    s.kernelCalls = 0;
    s.lastLanguages.fill(0);
    s.lastActiveCodePage = -1;
    s.nameForced = false;
    s.forcedName.clear();
    s.recommendResult = 0;
    s.cpInfoResult = 0;
    s.createSettingsResult = 0;
}

bool SIDRestored() {
    State& s = Get();
    std::lock_guard<std::mutex> lock(s.lock);
    return s.current == s.restoreTo;
}

int LiveSettingsCollections() {
    State& s = Get();
    std::lock_guard<std::mutex> lock(s.lock);
    return static_cast<int>(s.live.size());
}

// A non-zero code makes each later creation with a valid out-pointer fail until 0 is set or Reset
// runs.
void ForceCreateSettingsResult(int rc) {
    State& s = Get();
    std::lock_guard<std::mutex> lock(s.lock);
    s.createSettingsResult = rc;
}

int KernelCalls() {
    State& s = Get();
    std::lock_guard<std::mutex> lock(s.lock);
    return s.kernelCalls;
}

int SetSIDCalls() {
    State& s = Get();
    std::lock_guard<std::mutex> lock(s.lock);
    return s.setSidCalls;
}

} // namespace tesmo::test
