// The logical document of a storage (L_DD): its pages, its lists of document-wide styles,
// attributes, fonts, headers and footers, group attributes and collections, its languages, and the
// object-style interface over its document info (VantuIDocument.h).
//
// Every function takes the logical document's identifier (L_SGetLogicalDocument) first and returns
// L_OK or the code of the failure; L_ERROR_MUSTINIT while the library is not initialised. An
// identifier that names no object is L_ERROR_OBJID, one of another kind of object L_ERROR_OBJTYPE;
// a null out-argument is L_ERROR_PARAMETER.
#pragma once

#include "VantuEnums.h"
#include "VantuError.h"
#include "VantuIDocument.h"
#include "VantuTypes.h"

extern "C" {

// Open adds one lock to the document; close gives back one lock taken by open or by the function
// that made the document (a close without one does nothing).
VANTU_API RECERR L_DDOpenDLogicalDocument(_LS_OBJID document);
VANTU_API RECERR L_DDCloseDLogicalDocument(_LS_OBJID document);

// The document's interface, locked once: give it back with its Unlock. A storage of a version
// before 0x1003 keeps no document info: *document is then null and the result L_FERROR_NOSET.
VANTU_API RECERR L_DDGetIDoc(_LS_OBJID document, Vantu::IVantuDocument** idoc);

} // extern "C"
