// The character and paragraph style lists of a storage's logical document, as the output document
// walks them.
//
// The output document hands out the document's styles to its callers (L_OD...CharStyle...,
// ...ParStyle...) but keeps none of them: everything goes through this interface, which is held by
// the output document for as long as it is in memory and is opened on the logical document named
// by its local id in the storage's table (never by a pointer kept across calls: the document may
// be unloaded or deleted in between).
//
// What every implementation keeps:
//   - A null handle is the list's own cursor; cursors are those of the identifier lists
//     (LLocalIdList.h): an unknown handle is L_ERROR_PARAMETER.
//   - Create, Delete, Init, Next and Prev record the warning L_WARNING_NOTOPENED "Object Not Opend"
//     naming the logical document when it is held fewer than twice, and go on; Count does not warn.
//   - Next and Prev drop entries whose style no longer exists and give the style's identifier in
//     the storage (slot of the storage, page 0), 0 at the end.
//
// The implementation walks the logical document's own lists, reached through the document at every
// call.
#pragma once

#include <cstdint>
#include <memory>

#include "VantuTypes.h"

class CVantuObjList;

namespace vantu {

class DocumentStyleLists {
public:
    enum class Kind { kChar, kPara };

    virtual ~DocumentStyleLists() = default;

    // A null out pointer creates nothing and warns about nothing.
    virtual void CreateIterator(Kind kind, L_ITERATOR* handle) = 0;
    virtual void DeleteIterator(Kind kind, L_ITERATOR handle) = 0;
    virtual void InitIterator(Kind kind, L_ITERATOR handle, int32_t fromEnd) = 0;
    virtual _LS_OBJID Next(Kind kind, L_ITERATOR handle) = 0;
    virtual _LS_OBJID Prev(Kind kind, L_ITERATOR handle) = 0;
    virtual uint32_t Count(Kind kind) = 0;
};

// The lists of the logical document `docLocalId` of the storage `storage`. A document that cannot
// be opened is L_ERROR_OBJID "Bad localId".
std::unique_ptr<DocumentStyleLists> OpenDocumentStyles(CVantuObjList& storage, uint32_t docLocalId);

} // namespace vantu
