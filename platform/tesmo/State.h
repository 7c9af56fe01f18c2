// State shared by the kernel stand-in's sources: the session id, the live settings collections
// and the test hooks, all behind one lock.
#pragma once

#include "tesmo/tesmo.h"

#include <array>
#include <mutex>
#include <string>
#include <unordered_map>

namespace tesmo::detail {

struct Settings {
    std::array<uint32_t, CHR_LANGUAGE_COUNT> languages{};
    int activeCodePage = 0;
    // Image settings (image.h): the three pixel-area format values and the conversion mode.
    std::array<uint32_t, 3> imgFormat{};
    int imgConvMode = 0;
};

struct State {
    std::mutex lock;
    KSID current = 0;
    KSID nextId = 1;
    Settings defaults;
    std::unordered_map<KSID, Settings> live;

    // Test hooks and counters.
    KSID restoreTo = 0;
    int setSidCalls = 0;
    int codePageCalls = 0;
    int kernelCalls = 0;
    std::array<uint32_t, CHR_LANGUAGE_COUNT> lastLanguages{};
    int lastActiveCodePage = -1;
    bool nameForced = false;
    std::string forcedName;
    int recommendResult = 0;
    int cpInfoResult = 0;
    int createSettingsResult = 0;

    // The settings that Chr* calls act on: the current collection, or the defaults.
    Settings& Current() {
        auto it = live.find(current);
        return it == live.end() ? defaults : it->second;
    }
};

State& Get();

} // namespace tesmo::detail
