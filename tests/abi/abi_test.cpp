// The shared library as callers see it: only the exported interface is visible, and the life
// cycle works through the library alone.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "VantuStorage.h"

namespace {

std::vector<std::string> RunLines(const std::string& command) {
    std::vector<std::string> lines;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return lines;
    char buffer[4096];
    while (fgets(buffer, sizeof buffer, pipe)) {
        std::string line(buffer);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
        lines.push_back(line);
    }
    pclose(pipe);
    return lines;
}

std::set<std::string> InterfaceNames() {
    std::set<std::string> names;
    std::ifstream in(VANTU_EXPORTS_LIST);
    std::string name;
    while (in >> name) names.insert(name);
    return names;
}

// Demangled C++ symbols that belong to the exported classes and interfaces.
bool IsExportedClassSymbol(const std::string& symbol) {
    static const char* const prefixes[] = {
        "CLError::", "CLLog::", "CVantuObjectPtr::", "Vantu::", "typeinfo for CLError", "typeinfo name for CLError",
        "typeinfo for Vantu::", "typeinfo name for Vantu::", "vtable for Vantu::", "vtable for CVantuObjectPtr",
        "typeinfo for CVantuObjectPtr", "typeinfo name for CVantuObjectPtr",
    };
    for (const char* prefix : prefixes)
        if (symbol.rfind(prefix, 0) == 0) return true;
    return false;
}

} // namespace

TEST(Abi, OnlyTheInterfaceIsExported) {
    const std::set<std::string> names = InterfaceNames();
    ASSERT_GT(names.size(), 2000u);
    const auto lines = RunLines(std::string("nm -D --defined-only -C ") + VANTU_SO_PATH);
    ASSERT_FALSE(lines.empty()) << "nm gave no output";

    std::set<std::string> exported;
    std::vector<std::string> strays;
    for (const std::string& line : lines) {
        // "<address> <kind> <symbol>"
        size_t first = line.find(' ');
        if (first == std::string::npos || first + 3 > line.size()) continue;
        std::string symbol = line.substr(first + 3);
        std::string base = symbol.substr(0, symbol.find('('));
        if (names.count(base)) {
            exported.insert(base);
        } else if (!IsExportedClassSymbol(symbol)) {
            strays.push_back(symbol);
        }
    }
    EXPECT_TRUE(strays.empty()) << "symbols outside the interface: " << strays.size() << ", first: " << strays[0];
    std::printf("exported interface functions: %zu of %zu\n", exported.size(), names.size());
    RecordProperty("exported", static_cast<int>(exported.size()));
}

TEST(Abi, LifeCycleThroughTheSharedLibrary) {
    uint32_t version = 0;
    L_GetVantuVersion(&version);
    EXPECT_EQ(version, 0x2005u);
    EXPECT_EQ(L_GetLastError(nullptr, nullptr, nullptr, nullptr, nullptr), L_ERROR_MUSTINIT);
    int marker = 0;
    ASSERT_EQ(L_InitVantu(&marker), L_OK);
    EXPECT_EQ(L_GetDefaultsLocation(), &marker);
    EXPECT_EQ(L_GetLastError(nullptr, nullptr, nullptr, nullptr, nullptr), L_OK);
    EXPECT_EQ(L_QuitVantu(), L_OK);
    EXPECT_EQ(L_QuitVantu(), L_ERROR_MUSTINIT);
}
