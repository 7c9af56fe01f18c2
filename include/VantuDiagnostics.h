// Page images handed over by the application, and the diagnostic and utility functions.
//
// Image-block callbacks. The library asks the application for the image of one of its pages
// through the functions registered with L_AddImageBlockCallBack (kind 3, the only kind). A
// callback gets the operation, the session slot of the file that needs the image, the
// application's page identifier and two in/out values:
//   operation 0   supply the image (a request that bypasses the library's image cache);
//   operation 1   supply the image;
//   operation 2   take back the image given in *image and *extra.
// For 0 and 1 it stores an image handle of the kernel library and any 64-bit value of its own in
// *image and *extra and returns non-zero; a callback that cannot serve the page returns 0 and the
// next registered one is asked. For 2 it returns non-zero when it took the image. The library
// keeps the extra value with the image and hands it back unchanged. Callbacks run on the thread
// of the library call that needs the image, inside the library's critical section: a callback
// may call the library from that thread, never from another thread it then waits for.
//
// The library keeps up to four released page images in a cache, so that an image asked for again
// soon is not loaded or requested again. L_ImageChanged tells it that the application's image of
// a page changed (the cached one is handed back with operation 2); L_ClearImageCache empties it
// for one session slot, or entirely for the null identifier.
//
// All functions return L_ERROR_MUSTINIT while the library is not initialised, except
// L_Recommend8bitCodePage, which works without it; L_IsValidObj then answers false.
#pragma once

#include "VantuEnums.h"
#include "VantuError.h"
#include "VantuTypes.h"

// An image handle of the kernel library.
class CPage;
typedef CPage* HIMAGE;

// An image-block callback; non-zero means done.
typedef uint32_t (*IMAGEBLOCKCALLBACK)(uint32_t operation, uint16_t slot, uint32_t appPageId, HIMAGE* image,
                                       uint64_t* extra);

// The only callback kind.
#define L_IMAGEBLOCK_KIND 3u

extern "C" {

// Registers a callback; registering the same function again counts one more registration.
// L_ERROR_PARAMETER for a kind other than 3 (nothing is registered).
VANTU_API RECERR L_AddImageBlockCallBack(IMAGEBLOCKCALLBACK callback, uint32_t kind);
// Takes back one registration; the function is called no more once every registration is taken
// back. An unknown function is ignored.
VANTU_API RECERR L_RemoveImageBlockCallBack(IMAGEBLOCKCALLBACK callback);

// Debugging entries. L_Dump finds and holds the object of the identifier for a moment (L_OK for a
// live object, L_ERROR_OBJID otherwise) and writes nothing; L_DrawWinMan draws nothing.
VANTU_API RECERR L_Dump(_LS_OBJID id);
VANTU_API RECERR L_DrawWinMan(_LS_OBJID id);

} // extern "C"

// These carry C++ names (their argument types are part of the symbol).

// True when the identifier names a live object of an open file.
VANTU_API bool L_IsValidObj(_LS_OBJID id);

// Hands back the cached application images of the identifier's session slot (of every slot for
// the null identifier) and frees every cached image loaded from an image file.
VANTU_API RECERR L_ClearImageCache(_LS_OBJID id);
// The application's image of page `appPageId` of the identifier's session slot changed: a cached
// copy is handed back (operation 2) and the next request asks the callbacks again.
VANTU_API RECERR L_ImageChanged(_LS_OBJID id, int appPageId);
// Closes the open files of the identifier's session slot (of every slot for the null identifier)
// that hold no open object, and their pages that hold none.
VANTU_API RECERR L_ClearVantuSection(_LS_OBJID id);

// Entries the caller writes into the library's log. The texts are written as given, never read
// as formats. The log keeps nothing: these exist for builds that route the log somewhere.
VANTU_API RECERR L_NewLog(const char* module, const char* sourceFile, int line, const char* text,
                          _LE_LOGINDENT indent);
VANTU_API RECERR L_NewLog2(const char* module, const char* sourceFile, int line, const char* text, int value,
                           _LE_LOGINDENT indent);
VANTU_API RECERR L_NewLog2(const char* module, const char* sourceFile, int line, const char* text,
                           const char16_t* text2, _LE_LOGINDENT indent);
VANTU_API RECERR L_NewError(const char* module, const char* sourceFile, int line, const char* text,
                            RECERR code, _LS_OBJID id, _LE_LOGINDENT indent);

// The 8-bit code page the recognition kernel recommends for `count` languages (ids 0 to 126;
// others, LANG_AUTO and LANG_NO included, are ignored). A count below 1 gives L_CP_NO_CODEPAGE;
// a code page without a name of its own among _LE_CODEPAGE comes as its number (3 for UTF-8,
// 5001 to 5017 for the others). L_ERRORS when the kernel cannot recommend one (the code page is
// then 0); L_ERROR_PARAMETER for a null `codePage`, or null `languages` with a count above 0.
VANTU_API RECERR L_Recommend8bitCodePage(const LANGUAGES* languages, int count, _LE_CODEPAGE* codePage);
