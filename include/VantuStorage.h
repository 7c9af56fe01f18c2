// Library life cycle, storages, pages, sessions and the last error.
//
// Call L_InitVantu once before anything else and L_QuitVantu once for every L_InitVantu. Every
// function here returns L_ERROR_MUSTINIT (or 0 for functions that return an identifier) while the
// library is not initialised. Strings handed back stay valid until the calling thread's next call
// of a function that hands back a string.
#pragma once

#include "VantuError.h"
#include "VantuTypes.h"

// These two carry C++ names (their argument types are part of the symbol).
VANTU_API RECERR L_InitVantu(void* defaultsLocation);
VANTU_API RECERR L_QuitVantu();

extern "C" {

// Writes the version new files are written with (0x2005). Works without initialisation.
VANTU_API void L_GetVantuVersion(uint32_t* version);
// The pointer given to the L_InitVantu call that created the library's state.
VANTU_API void* L_GetDefaultsLocation();

// The last error or warning recorded; every out-argument may be null. Returns its code.
VANTU_API RECERR L_GetLastError(const char** message, _LS_OBJID* id, const char** sourceFile, uint32_t* line,
                                _LS_TIME* time);
VANTU_API RECERR L_DeleteLastError();

} // extern "C"
