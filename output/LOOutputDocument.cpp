#define VANTU_UNIT "LOOutputDocument"

#include "output/LOOutputDocument.h"

#include "blocks/LObjData.h"
#include "core/ErrorUtil.h"
#include "core/ObjectFactory.h"

CLOOutputDocument::CLOOutputDocument(CVantuObjList* table) : CVantuObject(table, OBJTYP_OUTPUTDOCUMENT, 0) {}

CLOOutputDocument::CLOOutputDocument(CVantuObjList* table, CLObjData& record)
    : CVantuObject(table, OBJTYP_OUTPUTDOCUMENT, record) {
    V_GUARD(GetObjId(), {
        // What is left lies inside the record the file layer already checked.
        const uint32_t n = record.GetRemaining();
        m_body.resize(n);
        if (n != 0) record.Read(m_body.data(), n);
    });
}

CLOOutputDocument::~CLOOutputDocument() = default;

void CLOOutputDocument::Write(CLObjData& buffer) {
    V_GUARD(GetObjId(), {
        WriteBase(buffer);
        if (!m_body.empty()) buffer.Append(m_body.data(), static_cast<uint32_t>(m_body.size()));
    });
}

void RegisterOutputClasses(vantu::ObjectFactory& factory) {
    factory.Register(OBJTYP_OUTPUTDOCUMENT,
                     {vantu::LoadObject<CLOOutputDocument>, vantu::MakeNewObject<CLOOutputDocument>});
}
