// A header for the comment check: one function stands under a comment, one under a group's
// comment, one under none (a blank line parts it from the comment above) and one under a section
// rule alone.
#pragma once

#define VANTU_API

extern "C" {

// Documented on its own.
VANTU_API int L_FixtureDocumented(int value);
// Documented with the one below.
VANTU_API int L_FixtureGroupFirst(int value);
VANTU_API int L_FixtureGroupSecond(int value);

VANTU_API int L_FixtureUndocumented(int value);

// ---- a section ----
VANTU_API int L_FixtureUnderARuleOnly(int value);

} // extern "C"
