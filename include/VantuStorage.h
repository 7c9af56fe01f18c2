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

// ---- storages, pages and sessions ----------------------------------------------------------------
// A storage file holds a storage header (L_S functions below), its logical document and the list
// of its pages; each page, the virtual page and the output document are files of their own, which
// the storage opens when they are needed. A page file can also be opened by itself.
//
// Open flags: bit 0 opens the file read-only (every change is then L_ERROR_READONLY; creating a
// file with it fails with L_FERROR_INTERNAL); the other bits are kept and passed on to the files a
// storage opens. The create and open functions return the identifier of the file's header (0 on
// failure: L_GetLastError gives the reason); each open file takes one of 239 session slots, and a
// create or open with every slot taken fails with L_FERROR_MEMORY. An existing file at the path of
// a create is replaced.
//
// One writer at a time: a file created or opened without the read-only bit is locked until it is
// closed, and a create or open for writing of a file that another open writes (in this program
// or another) fails with L_ERROR_FILE_OPEN, the message "PATH: open for writing elsewhere", the
// file left as it is. The files of a storage open for writing count as open with it (in another
// program once the storage has opened them). Read-only opens are never refused. See the README
// for file systems without locks.
//
// Changes reach the file at L_SaveVantuSession and when the file is closed (not after
// L_CloseVantuStorageNoSave); a file is written so that a failure leaves its last saved content.
// A close first writes everything it must (the file and every page, virtual page and output
// document file it holds). When that fails (a full disk, say: L_ERROR_FILE_WRITE, the message
// naming the file and the system's reason) nothing is closed: the file stays open with what could
// not be written still in memory, for a later L_SaveVantuSession or close to write once there is
// room, or for L_CloseVantuStorageNoSave. Otherwise the close closes the file and frees its slot,
// and returns L_ERROR_OBJID when objects of the file were still held open.
// A null identifier is L_ERROR_OBJID, as is an identifier whose slot holds no open file.
VANTU_API _LS_OBJID L_NewVantuStorage(const VWCHAR* path, uint32_t flags);
// L_ERROR_OBJID for a file that is not a storage.
VANTU_API _LS_OBJID L_OpenVantuStorage(const VWCHAR* path, uint32_t flags);
VANTU_API RECERR L_CloseVantuStorage(_LS_OBJID storage);
VANTU_API RECERR L_CloseVantuStorageNoSave(_LS_OBJID storage);
// The full path of the folder of the storage's file.
VANTU_API RECERR L_GetVantuStoragePath(_LS_OBJID storage, const VWCHAR** path);
VANTU_API _LS_OBJID L_NewVantuPage(const VWCHAR* path, uint32_t flags);
// L_ERROR_OBJID for a file that is not a page.
VANTU_API _LS_OBJID L_OpenVantuPage(const VWCHAR* path, uint32_t flags);
VANTU_API RECERR L_CloseVantuPage(_LS_OBJID page);
// Saves every change of the storage or page file, and of the page, virtual page and output
// document files the storage holds open. Nothing is closed or unlocked.
VANTU_API RECERR L_SaveVantuSession(_LS_OBJID id);
// Do nothing but return L_OK.
VANTU_API RECERR L_LockVantuSession(_LS_OBJID id, uint32_t mode);
VANTU_API RECERR L_UnLockVantuSession(_LS_OBJID id);
// Takes the object that the last save function of a family parked in the storage (0 when none is
// parked).
VANTU_API RECERR L_GetFromScratch(_LS_OBJID id, _LS_OBJID* parked);
// The type of the identifier's object; 0 without an object and on any failure.
VANTU_API L_OBJTYPE L_GetObjType(_LS_OBJID id);
// The header type of the file at `path` (2 storage, 1 page, 43 output document) and, when `version`
// is not null, its format version; 0 when the file cannot be read as a store file.
VANTU_API uint32_t L_GetStreamType(const VWCHAR* path, uint32_t* version);

// ---- the storage header (the identifier a storage's create or open returned) ------------------------
// The changes refuse a read-only storage with L_ERROR_READONLY. Identifiers come with the storage's
// current slot; the strings handed out lie in the calling thread's result buffer.
//
// A new logical document, returned open; it replaces the one named before (which stays in the file).
VANTU_API _LS_OBJID L_SAddNewLogicalDocument(_LS_OBJID storage);
VANTU_API RECERR L_SGetLogicalDocument(_LS_OBJID storage, _LS_OBJID* document); // 0: none
// A new output-document file under `name`, used exactly as given (a relative name is taken from the
// working folder); an output document named before is closed and no longer named.
VANTU_API _LS_OBJID L_SAddNewOutputDocument(_LS_OBJID storage, const VWCHAR* name);
VANTU_API RECERR L_SGetOutputDocument(_LS_OBJID storage, _LS_OBJID* document, const VWCHAR** name);
// Forgets the output document without saving its open changes; its file stays.
VANTU_API RECERR L_SDeleteOutputDocumentEntry(_LS_OBJID storage);
// A new page file at `path` as the storage's virtual page (kept relative to the storage file).
VANTU_API _LS_OBJID L_SAddNewVirtualPage(_LS_OBJID storage, const VWCHAR* path);
// Its page header's identifier and its file's full path (empty when there is no virtual page).
VANTU_API RECERR L_SGetVirtualPage(_LS_OBJID storage, _LS_OBJID* page, const VWCHAR** path);
// Forgets the virtual page, saving its open changes; its file stays.
VANTU_API RECERR L_SDeleteVirtualPageEntry(_LS_OBJID storage);
// The storage file's format version.
VANTU_API RECERR L_SGetVersion(_LS_OBJID storage, uint32_t* version);

} // extern "C"

// ---- converting old files ----------------------------------------------------------------------------
// These two carry C++ names (their argument types are part of the symbol).
//
// Rebuilds the storage (with its virtual page, logical document and pages) or the page file at
// `oldPath`, of any file version, as a new file of the current version at `newPath`, and returns the
// new file's header identifier, open for the caller to close with L_CloseVantuStorage or
// L_CloseVantuPage; 0 on any failure, with the reason as the last error. The old file is only read.
// A storage's new page files and virtual page are placed where the old ones lay relative to the old
// storage, which refuses page paths outside the storage's folder and paths that would overwrite a
// file of the old storage. `newPath` naming the old file itself is refused with L_ERROR_PARAMETER.
// On failure the new file and the page files made for it are removed again.
//
// Not carried over: the storage's output document, every object's object references and
// user-defined ids, the text directions and language group of pages, zones, cells, areas, framed
// and multi-columns, a zone's ROD number, section number, whole-paragraph flag, control bits,
// filling method, recognition module, user dictionary section and name, a physical font's name and
// scale, a frame's type, an image's information record, a page's alternatives, a picture's filler
// colour, the targets of cross references. Pictures and tables come with left alignment and zero
// indents and spaces; areas, framed and logical rule lines with a fixed anchor.
//
// The page function writes the state stored in the new page through `pageState` (not null): the old
// state with the processed bits set (0x0400011E when the page needs recognition anew, else
// 0x0400113E), and L_PS_PAGE_PROCESSED when the page has a logical page. Pages of files older than
// 0x1001 that need no new recognition get their zones rebuilt from the logical areas.
VANTU_API _LS_OBJID L_ConvertOldVantu(const VWCHAR* oldPath, const VWCHAR* newPath);
VANTU_API _LS_OBJID L_ConvertOldVantuPage(const VWCHAR* oldPath, const VWCHAR* newPath, uint32_t* pageState);
