// Kernel services used by the store: session ids, settings collections, code pages and language
// information. Image functions are declared in image.h (added with the image library).
//
// Every function returns 0 on success and a non-zero TESMO_* code on failure, unless it says
// otherwise. All state is process-global and guarded by one lock, so any thread may call.
// Test hooks live in the tesmo::test namespace.
#pragma once

#include <cstdint>

typedef uint32_t KSID;

enum : int {
    TESMO_OK = 0,
    TESMO_ERR_PARAMETER = 1, // a null pointer, a zero-sized buffer or a value out of range
    TESMO_ERR_SID = 2,       // not a live settings collection
    TESMO_ERR_CODEPAGE = 3,  // a code-page code the kernel does not know
    TESMO_ERR_FORCED = 4,    // default of the failure hooks
};

// The settings collection of the kernel's defaults; also the base for a collection made from
// the defaults rather than from the current settings.
constexpr KSID KSID_DEFAULTS = 0xFFFFFFFFu;

// ---- sessions ------------------------------------------------------------------------------------
// The current session id (0 at start). kSetSID accepts any value: settings calls made while it
// is not a live collection act on the process defaults.
KSID kGetSID();
void kSetSID(KSID sid);
// A fresh collection id (never 0, never KSID_DEFAULTS, never reused while the process lives),
// starting from the languages and code page of `base` when it is live, else from the defaults.
int kRecCreateSettingsCollection(KSID base, KSID* out);
// Frees a live collection; TESMO_ERR_SID for any other id.
int kRecDeleteSettingsCollection(KSID sid);

// ---- code pages ------------------------------------------------------------------------------------
// Number of language flags of a language set: one u32 per language id 0..126, non-zero = in.
constexpr int CHR_LANGUAGE_COUNT = 127;

// The active character code page of the current settings; any value is accepted.
int ChrSetActCP(int codePage);
// Sets the languages of the current settings from CHR_LANGUAGE_COUNT flags.
int ChrSetLanguages(const uint32_t* flags);
// Recommends an 8-bit code page for the languages of the current settings; `mode` is accepted
// as given. The code is only meaningful to ChrGetCPInfo. The choice: each language of the set
// counts for its code page (languages written in plain ASCII and those without an 8-bit page
// count for none); the page with the most languages wins, ties going to the earlier of
// "Windows ANSI", "Windows Eastern", "Windows Cyrillic", "Windows Greek", "Windows Turkish",
// "Windows Baltic"; a set where nothing counts gives "Windows ANSI".
int ChrRecommend8bitCP(int mode, int* code);
// Writes the name of code page `code` into `name` (nameSize bytes, always NUL-terminated and
// truncated to fit). The further out-arguments are not filled and may be null.
int ChrGetCPInfo(int code, char* name, int nameSize, void* reserved1, void* reserved2, void* reserved3,
                 void* reserved4, void* reserved5);

// ---- languages ------------------------------------------------------------------------------------
struct CHR_LANGINFO {
    const char* name;  // 8-bit name of the language, null when the id has none
    uint32_t codePage; // Windows code-page number the language is counted for, 0 for none
};
// Fills `info` for a language id below CHR_LANGUAGE_COUNT (name null for an id without a
// language); TESMO_ERR_PARAMETER for any other id or a null record, which is left untouched.
int ChrGetLanguageInfo(uint32_t id, CHR_LANGINFO* info);
// The 16-bit character that stands for a rejected letter in recognised text.
char16_t ChrGetRejected();

namespace tesmo::test {
// Clears every hook and counter and records the current session id as the one to restore.
void Reset();
// True when the current session id is the one recorded by the last Reset (process start: 0).
bool SIDRestored();
// Number of settings collections created and not deleted.
int LiveSettingsCollections();
// Calls since the last Reset: of kSetSID; of ChrSetActCP, ChrSetLanguages, ChrRecommend8bitCP
// and ChrGetCPInfo; and of every session and code-page function together (k* and those four).
int SetSIDCalls();
int CodePageCalls();
int KernelCalls();
// The flags last passed to ChrSetLanguages (all 0 before any call); id must be < 127.
uint32_t LastLanguageFlag(uint32_t id);
// The value last passed to ChrSetActCP (-1 before any call).
int LastActiveCodePage();
// Makes ChrGetCPInfo give this name whatever the code (null: back to the real name).
void ForceCodePageName(const char* name);
// Make ChrRecommend8bitCP / ChrGetCPInfo return rc (0: back to normal).
void ForceRecommendResult(int rc);
void ForceCPInfoResult(int rc);
// Makes kRecCreateSettingsCollection return rc and make nothing (0: back to normal).
void ForceCreateSettingsResult(int rc);
} // namespace tesmo::test
