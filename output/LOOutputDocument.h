// The output document (type 43): the root object of an output-document file, in the form the
// storage core needs of it.
//
// A storage makes its output document as a file of its own (CLStorageHeader::AddNewOutputDocument);
// the file's table makes the object with the new form below. Until the output document's own
// fields come, a loaded object keeps the bytes of its record after the base part exactly as they
// were read and writes them back unchanged, so a file keeps its document whatever wrote it; a new
// document has no such bytes and carries only its default settings in memory.
#pragma once

#include <cstdint>
#include <vector>

#include "core/VantuObject.h"

namespace vantu {
class ObjectFactory;
}

class CLOOutputDocument : public CVantuObject {
public:
    static constexpr uint32_t kObjType = OBJTYP_OUTPUTDOCUMENT;
    // The default tab of a new document, in twips.
    static constexpr int32_t kDefaultTab = 1440;

    // A new document: no parent, no local id yet, the default settings.
    explicit CLOOutputDocument(CVantuObjList* table);
    // The load form: the base part (another type fails "Bad object Type"), then the rest of the
    // record kept as it is.
    CLOOutputDocument(CVantuObjList* table, CLObjData& record);
    ~CLOOutputDocument() override;

    void Write(CLObjData& buffer) override;

    int32_t GetDefaultTab() const { return m_defaultTab; }
    const std::vector<uint8_t>& GetKeptBody() const { return m_body; }

private:
    int32_t m_defaultTab = kDefaultTab;
    std::vector<uint8_t> m_body;
};

// Registers the class of type 43 (load and new forms) with the object factory.
void RegisterOutputClasses(vantu::ObjectFactory& factory);
