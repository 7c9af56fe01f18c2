// The ordered list of full object identifiers through which an object names objects that may lie
// in other files of its storage (object references, the document model's style and font lists).
//
// It behaves as CLLocalIdList (LLocalIdList.h: cursors, registry, removal rule, lazy purge, spare
// count, errors) over 8-byte identifiers, with these differences:
//   - The slot part (bits 0-15) names the manager slot of the open storage and may change each
//     time the storage is opened, so the list never compares it: entries match on page and local
//     id (bits 16-63). The null test of an argument compares all 64 bits.
//   - Identifiers are handed out (and tested for existence) with the slot of the list's table;
//     Add stores an identifier exactly as passed, and after MoveAfter / ChangeOrder the entries
//     hold the identifiers as passed.
//   - Clear gives the removed entries back to the spare count, and so do the purges made by
//     GetNumberOfIds (so the stored count stays constant); purges made while stepping do not.
//   - Errors carry the full identifier concerned.
//   - There is no Contains and no DeleteAll: the objects named are not the holder's children.
#pragma once

#include "core/LLocalIdList.h"

class CLObjIdList : public vantu::CIdList<vantu::ObjIdTraits> {
public:
    explicit CLObjIdList(CVantuObjList* table) : CIdList(table) {}

    // Takes every entry out; every cursor ends at the end; spare count + the number removed.
    void Clear();
};

// The stored form: u32 count = entries + spare count, every identifier as 8 bytes with the slot of
// the list's table (null stays null), then spare-count 8-byte zeros. The reader as for the
// local-id list; a null identifier read back counts as a spare entry.
void WriteObjIdList(CLObjData& buffer, const CLObjIdList& list);
bool ReadObjIdList(CLObjData& buffer, CLObjIdList& list);
