// Code-page recommendation, code-page names and language information.
#include "State.h"

#include <cstring>

using tesmo::detail::Get;
using tesmo::detail::State;

namespace {

// The 8-bit code pages the kernel recommends, in the order that breaks ties.
struct CodePage {
    int code;
    const char* name;
};
constexpr CodePage kCodePages[] = {
    {1252, "Windows ANSI"},  {1250, "Windows Eastern"}, {1251, "Windows Cyrillic"},
    {1253, "Windows Greek"}, {1254, "Windows Turkish"}, {1257, "Windows Baltic"},
};
constexpr int kPageCount = sizeof(kCodePages) / sizeof(kCodePages[0]);

struct Language {
    const char* name;
    int codePage; // 0: written in plain ASCII, or has no 8-bit code page here
};

// Language ids 0..59 have a language; 60..126 are unassigned.
constexpr Language kLanguages[] = {
    {"English", 0},
    {"German", 1252},
    {"French", 1252},
    {"Italian", 1252},
    {"Spanish", 1252},
    {"Portuguese", 1252},
    {"Dutch", 1252},
    {"Swedish", 1252},
    {"Danish", 1252},
    {"Norwegian", 1252},
    {"Finnish", 1252},
    {"Icelandic", 1252},
    {"Catalan", 1252},
    {"Galician", 1252},
    {"Basque", 1252},
    {"Irish", 1252},
    {"Scottish Gaelic", 1252},
    {"Welsh", 1252},
    {"Faroese", 1252},
    {"Afrikaans", 1252},
    {"Albanian", 1252},
    {"Polish", 1250},
    {"Czech", 1250},
    {"Slovak", 1250},
    {"Hungarian", 1250},
    {"Slovenian", 1250},
    {"Croatian", 1250},
    {"Romanian", 1250},
    {"Serbian (Latin)", 1250},
    {"Bosnian", 1250},
    {"Russian", 1251},
    {"Ukrainian", 1251},
    {"Belarusian", 1251},
    {"Bulgarian", 1251},
    {"Serbian", 1251},
    {"Macedonian", 1251},
    {"Kazakh", 1251},
    {"Greek", 1253},
    {"Turkish", 1254},
    {"Azerbaijani", 1254},
    {"Estonian", 1257},
    {"Latvian", 1257},
    {"Lithuanian", 1257},
    {"Latin", 0},
    {"Indonesian", 0},
    {"Malay", 0},
    {"Swahili", 0},
    {"Tagalog", 0},
    {"Esperanto", 0},
    {"Maltese", 0},
    {"Chinese Simplified", 0},
    {"Chinese Traditional", 0},
    {"Japanese", 0},
    {"Korean", 0},
    {"Arabic", 0},
    {"Hebrew", 0},
    {"Thai", 0},
    {"Vietnamese", 0},
    {"Hindi", 0},
    {"Persian", 0},
};
constexpr uint32_t kNamedLanguages = sizeof(kLanguages) / sizeof(kLanguages[0]);
static_assert(kNamedLanguages <= CHR_LANGUAGE_COUNT);

int PageIndex(int code) {
    for (int i = 0; i < kPageCount; ++i)
        if (kCodePages[i].code == code) return i;
    return -1;
}

} // namespace

int ChrSetActCP(int codePage) {
    State& s = Get();
    std::lock_guard<std::mutex> lock(s.lock);
    ++s.codePageCalls;
    ++s.kernelCalls;
    s.lastActiveCodePage = codePage;
    s.Current().activeCodePage = codePage;
    return TESMO_OK;
}

int ChrSetLanguages(const uint32_t* flags) {
    State& s = Get();
    std::lock_guard<std::mutex> lock(s.lock);
    ++s.codePageCalls;
    ++s.kernelCalls;
    if (!flags) return TESMO_ERR_PARAMETER;
    for (int i = 0; i < CHR_LANGUAGE_COUNT; ++i) s.lastLanguages[i] = flags[i];
    s.Current().languages = s.lastLanguages;
    return TESMO_OK;
}

int ChrRecommend8bitCP(int mode, int* code) {
    State& s = Get();
    std::lock_guard<std::mutex> lock(s.lock);
    ++s.codePageCalls;
    ++s.kernelCalls;
    if (s.recommendResult != 0) return s.recommendResult;
    if (!code) return TESMO_ERR_PARAMETER;
    int votes[kPageCount] = {};
    const auto& languages = s.Current().languages;
    for (uint32_t id = 0; id < kNamedLanguages; ++id) {
        if (!languages[id]) continue;
        int page = PageIndex(kLanguages[id].codePage);
        if (page >= 0) ++votes[page];
    }
    int best = 0;
    for (int i = 1; i < kPageCount; ++i)
        if (votes[i] > votes[best]) best = i;
    *code = kCodePages[best].code;
    return TESMO_OK;
}

int ChrGetCPInfo(int code, char* name, int nameSize, void*, void*, void*, void*, void*) {
    State& s = Get();
    std::lock_guard<std::mutex> lock(s.lock);
    ++s.codePageCalls;
    ++s.kernelCalls;
    if (!name || nameSize <= 0) return TESMO_ERR_PARAMETER;
    std::memset(name, 0, static_cast<size_t>(nameSize));
    if (s.cpInfoResult != 0) return s.cpInfoResult;
    const char* text;
    if (s.nameForced) {
        text = s.forcedName.c_str();
    } else {
        int page = PageIndex(code);
        if (page < 0) return TESMO_ERR_CODEPAGE;
        text = kCodePages[page].name;
    }
    std::strncpy(name, text, static_cast<size_t>(nameSize) - 1);
    return TESMO_OK;
}

int ChrGetLanguageInfo(uint32_t id, CHR_LANGINFO* info) {
    if (!info || id >= static_cast<uint32_t>(CHR_LANGUAGE_COUNT)) return TESMO_ERR_PARAMETER;
    if (id < kNamedLanguages) {
        info->name = kLanguages[id].name;
        info->codePage = static_cast<uint32_t>(kLanguages[id].codePage);
    } else {
        info->name = nullptr;
        info->codePage = 0;
    }
    return TESMO_OK;
}

char16_t ChrGetRejected() { return u'~'; }

namespace tesmo::test {

int CodePageCalls() {
    State& s = Get();
    std::lock_guard<std::mutex> lock(s.lock);
    return s.codePageCalls;
}

uint32_t LastLanguageFlag(uint32_t id) {
    State& s = Get();
    std::lock_guard<std::mutex> lock(s.lock);
    return id < static_cast<uint32_t>(CHR_LANGUAGE_COUNT) ? s.lastLanguages[id] : 0;
}

int LastActiveCodePage() {
    State& s = Get();
    std::lock_guard<std::mutex> lock(s.lock);
    return s.lastActiveCodePage;
}

void ForceCodePageName(const char* name) {
    State& s = Get();
    std::lock_guard<std::mutex> lock(s.lock);
    s.nameForced = name != nullptr;
    s.forcedName = name ? name : "";
}

void ForceRecommendResult(int rc) {
    State& s = Get();
    std::lock_guard<std::mutex> lock(s.lock);
    s.recommendResult = rc;
}

void ForceCPInfoResult(int rc) {
    State& s = Get();
    std::lock_guard<std::mutex> lock(s.lock);
    s.cpInfoResult = rc;
}

} // namespace tesmo::test
