// Test hooks of the kernel stand-in's sessions, settings and code pages. The project's own tests
// reach them through tesmo.h, which includes this header when TESMO_TEST_HOOKS is defined (the
// build defines it for every target of the source tree). Not installed: a program built against
// the installed kernel sees only the kernel's own interface, though the library carries the hooks.
#pragma once

#include "tesmo/tesmo.h"

#include <cstdint>

#pragma GCC visibility push(default)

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

#pragma GCC visibility pop
