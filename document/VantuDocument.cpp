#define VANTU_UNIT "VantuLogDoc"

// The exported functions of the logical document. Failures are logged under the document model's
// unit.
#include "VantuDocument.h"

#include "core/Protocol.h"
#include "core/VantuPtr.h"
#include "document/LDDocumentInfo.h"
#include "document/LDLogicalDocument.h"

using Document = CLDLogicalDocument;

extern "C" {

RECERR L_DDOpenDLogicalDocument(_LS_OBJID document) { return V_OBJ(Document, document, o.OpenDLogicalDocument()); }
RECERR L_DDCloseDLogicalDocument(_LS_OBJID document) {
    return V_CLOSE(Document, document, o.CloseDLogicalDocument());
}
RECERR L_DDGetIDoc(_LS_OBJID document, Vantu::IVantuDocument** idoc) {
    return V_OBJ(Document, document, o.GetIDoc(idoc));
}

} // extern "C"
