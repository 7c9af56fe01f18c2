// Raw inspection of a file below the object level: a diagnostic interface.
//
// L_OpenVantuStream opens any storage, page or output-document file read-only in a session slot of
// its own and hands out a stream identifier (the slot; page and local parts 0), or 0 when it fails
// (L_GetLastError gives the reason). With it a caller reads the three header values that locate the
// file's parts, walks its blocks in file order (object records and free blocks alike), gets each
// record's stored body bytes and the text dump of the object built from it, and walks the entries
// of the index area. L_CloseVantuStream ends the stream.
//
// A walk:
//   L_InitStreamIterator, then L_NextObj until it reports found = 0. For an object record the
//   length counts the local id, the parent id and the body (body bytes = length - 8); for a free
//   block the length counts its bytes, which all become the body, and type, local id and parent
//   id are 0. L_InitStreamIterator also restarts the index walk.
//   L_GetIndexTableHdr, then L_NextIndex record-count times and L_NextDeletedObj free-count times:
//   both step through the same index area in turn and do not check the counts.
// A block or entry that would reach past the block area or the file fails with L_ERROR_FILE_READ
// and ends the walk there; nothing is read outside the file.
//
// The reading functions also accept the slot of a storage or page opened through the storage
// functions and only read its file; L_CloseVantuStream closes only streams opened here (any other
// slot: L_ERROR_OBJID, nothing closed). The state of the walks belongs to the stream: two callers
// of the same stream move the same positions. A null out-argument is skipped.
//
// All functions return L_ERROR_MUSTINIT (L_OpenVantuStream 0) while the library is not initialised.
// A null stream identifier fails with L_ERROR_OBJID "L_NULL_ID", a slot without an open file with
// L_ERROR_OBJID "Bad documentId".
#pragma once

#include <cstddef>

#include "VantuError.h"
#include "VantuTypes.h"

extern "C" {

// Opens the file at `path` read-only as a stream; 0 when it cannot be opened or read as a store
// file, or (L_FERROR_MEMORY) when every session slot is taken.
VANTU_API _LS_OBJID L_OpenVantuStream(const VWCHAR* path);
// A free slot fails with L_ERROR_OBJID "Id not Found", a slot that is no stream with L_ERROR_OBJID
// "Bad documentId".
VANTU_API RECERR L_CloseVantuStream(_LS_OBJID stream);

// The objects start, the index offset and the local id of the header object, as the header holds.
VANTU_API RECERR L_GetStreamHdr(_LS_OBJID stream, uint32_t* objectsStart, uint32_t* indexOffset,
                                uint32_t* headerLocalId);
// Call it before the first walk; each call restarts both walks.
VANTU_API RECERR L_InitStreamIterator(_LS_OBJID stream);
// The next block: found 1 and its words, or found 0 (and nothing else written) at the end.
VANTU_API RECERR L_NextObj(_LS_OBJID stream, uint32_t* type, size_t* length, uint32_t* localId,
                           uint32_t* parentLocalId, uint32_t* found);
// The body bytes of the block L_NextObj read last; valid until the next L_NextObj or the close.
VANTU_API RECERR L_ObjBinData(_LS_OBJID stream, const void** body);
// The text dump of the object built from the record L_NextObj read last, as a zero-terminated text
// of at most size - 1 characters (empty when size is 80 or less). A null buffer or a size of 0 fails
// with L_ERROR_PARAMETER; a free block with L_ERROR_OBJTYPE "OBJTYP_NOOBJ", a type without a class
// with L_ERROR_OBJTYPE. The buffer is written only on success; repeated calls give the same text.
VANTU_API RECERR L_ObjStrData(_LS_OBJID stream, char* buffer, size_t size);

// The index header: number of index entries, number of free entries, highest local id handed out.
VANTU_API RECERR L_GetIndexTableHdr(_LS_OBJID stream, uint32_t* recordCount, uint32_t* freeCount,
                                    uint32_t* maxId);
// One index entry: local id, type, offset of the record and its length word.
VANTU_API RECERR L_NextIndex(_LS_OBJID stream, uint32_t* localId, uint32_t* type, uint32_t* offset,
                             size_t* size);
// One free entry: offset of the free block and its length word.
VANTU_API RECERR L_NextDeletedObj(_LS_OBJID stream, uint32_t* offset, size_t* size);

} // extern "C"
