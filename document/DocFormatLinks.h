// What the text of a page needs of the logical document of its storage: which document character
// style stands for a page character style, and which document font for a page font.
//
// The paragraph resolves a run's format, style and font through the page's own styles, and, when
// its page was opened through a storage, through the logical document: the run's page character
// style and page font are looked up here, and the rest of the chain (the document character
// style's format and font, the paragraph attribute, its style) is read from the document objects
// themselves. The document registers its lookups once (SetDocFormatLinks); until it does, no page
// style or font has a document counterpart.
//
// Both lookups run inside the manager's critical section with the logical document held open by
// the caller; they return the null identifier when no document object lists the page object, and
// report failures by throwing a CLError.
#pragma once

#include "VantuTypes.h"

class CVantuObject;

namespace vantu {

class DocFormatLinks {
public:
    virtual ~DocFormatLinks() = default;
    // The first document character style of `document` whose list of page character styles holds
    // `pageStyle` (a full identifier of the page's file).
    virtual _LS_OBJID SearchDCharStyle(CVantuObject& document, _LS_OBJID pageStyle) = 0;
    // The first document font of `document` whose list of page fonts holds `pageFont`.
    virtual _LS_OBJID SearchDFont(CVantuObject& document, _LS_OBJID pageFont) = 0;
};

// The lookups in use (null: none registered); the registered object must outlive its use.
void SetDocFormatLinks(DocFormatLinks* links);
DocFormatLinks* GetDocFormatLinks();

} // namespace vantu
