// The logical document of a storage (type 37), in the form the storage core needs of it.
//
// The storage header makes it (AddNewLogicalDocument) as an object of the storage file with the
// header as its parent, and names it by its local id. Until the document model's own fields come,
// the object keeps the bytes of its record after the base part exactly as they were read and
// writes them back unchanged, so a file keeps its document whatever wrote it; a new document has
// no such bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "core/VantuObject.h"

namespace vantu {
class ObjectFactory;
}

class CLDLogicalDocument : public CVantuObject {
public:
    static constexpr uint32_t kObjType = OBJTYP_DLOGICALDOCUMENT;

    // A new, empty document under `parentLocalId` (the storage header); no local id yet.
    CLDLogicalDocument(CVantuObjList* table, uint32_t parentLocalId);
    // The load form: the base part (another type fails "Bad object Type"), then the rest of the
    // record kept as it is.
    CLDLogicalDocument(CVantuObjList* table, CLObjData& record);
    ~CLDLogicalDocument() override;

    void Write(CLObjData& buffer) override;

    // The record bytes after the base part, as read.
    const std::vector<uint8_t>& GetKeptBody() const { return m_body; }

private:
    std::vector<uint8_t> m_body;
};

// Registers the class of type 37 with the object factory.
void RegisterDocumentClasses(vantu::ObjectFactory& factory);
