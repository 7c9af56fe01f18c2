#define VANTU_UNIT "LDLogicalDocument"

#include "document/LDLogicalDocument.h"

#include "blocks/LObjData.h"
#include "core/ErrorUtil.h"
#include "core/ObjectFactory.h"

CLDLogicalDocument::CLDLogicalDocument(CVantuObjList* table, uint32_t parentLocalId)
    : CVantuObject(table, OBJTYP_DLOGICALDOCUMENT, parentLocalId) {}

CLDLogicalDocument::CLDLogicalDocument(CVantuObjList* table, CLObjData& record)
    : CVantuObject(table, OBJTYP_DLOGICALDOCUMENT, record) {
    V_GUARD(GetObjId(), {
        // What is left lies inside the record the file layer already checked.
        const uint32_t n = record.GetRemaining();
        m_body.resize(n);
        if (n != 0) record.Read(m_body.data(), n);
    });
}

CLDLogicalDocument::~CLDLogicalDocument() = default;

void CLDLogicalDocument::Write(CLObjData& buffer) {
    V_GUARD(GetObjId(), {
        WriteBase(buffer);
        if (!m_body.empty()) buffer.Append(m_body.data(), static_cast<uint32_t>(m_body.size()));
    });
}

void RegisterDocumentClasses(vantu::ObjectFactory& factory) {
    factory.Register(OBJTYP_DLOGICALDOCUMENT, {vantu::LoadObject<CLDLogicalDocument>, nullptr});
}
