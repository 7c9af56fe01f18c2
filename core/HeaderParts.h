// What the headers need of the pages and the document they make.
//
// The page header makes its file's physical page (type 4) and logical page (type 24), the storage
// header its logical document (type 37); the classes of those objects belong to the families above
// the core. Each family installs its part here when it registers its classes, and the headers make
// and handle the objects only through these functions. An unset part makes nothing: the header
// refuses the call with L_FERROR_INTERNAL.
//
// Every function runs under the manager's critical section. The makers build the object with the
// header (local id `parent`) as its parent; the object is not yet in the table, and the header adds
// it. The makers and `logicalPageStart` may throw a CLError; the discard functions never throw.
#pragma once

#include <cstdint>

#include "VantuRecords.h"

class CVantuObject;
class CVantuObjList;

namespace vantu {

struct HeaderParts {
    // A new physical page with `count` letters copied from `letters`.
    CVantuObject* (*newPhysicalPage)(CVantuObjList& table, uint32_t parent, int32_t count,
                                     const _LS_LETTER* letters) = nullptr;
    // Frees the sub-objects a new physical page made for itself, when it never enters the table.
    void (*physicalPageDiscard)(CVantuObject& page) noexcept = nullptr;

    // A new logical page, with the text ranges it makes for itself already in the table.
    CVantuObject* (*newLogicalPage)(CVantuObjList& table, uint32_t parent) = nullptr;
    // The local id of those text ranges (0: none), for the header to take out again when the page
    // never enters the table.
    uint32_t (*logicalPageRanges)(CVantuObject& page) noexcept = nullptr;
    // Starts a new logical page's own text-run iterator, once the page is in the table.
    void (*logicalPageStart)(CVantuObject& page) = nullptr;

    // A new logical document.
    CVantuObject* (*newLogicalDocument)(CVantuObjList& table, uint32_t parent) = nullptr;
};

// Installs the parts (each family sets its own fields of the current ones while it registers its
// classes) and returns those it replaces; tests put them back.
HeaderParts SetHeaderParts(const HeaderParts& parts);
// The parts as they stand, for the registration functions.
const HeaderParts& GetHeaderParts();
// The parts for the headers: first makes sure the families have registered.
const HeaderParts& RegisteredHeaderParts();

} // namespace vantu
