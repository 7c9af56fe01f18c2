#define VANTU_UNIT "LOHdrFooter"

#include "output/LOHdrFooter.h"

#include "blocks/Fields.h"
#include "codec/LObjData.h"
#include "codec/ErrorUtil.h"
#include "core/ObjectFactory.h"

CLOHdrFooter::CLOHdrFooter(CVantuObjList* table, uint32_t parentLocalId)
    : CLOContainer(table, kObjType, parentLocalId, VANTU_UNIT, kContentTypes) {}

CLOHdrFooter::CLOHdrFooter(CVantuObjList* table, CLObjData& record)
    : CLOContainer(table, kObjType, record, VANTU_UNIT, kContentTypes) {
    V_GUARD(GetObjId(), {
        ReadLocalIdList(record, m_content);
        // Older files end the record here: their boxes come back without entries.
        if (record.GetRemaining() > 0) ReadBoxList(record, m_boxes, record.GetVersion());
    });
}

CLOHdrFooter::~CLOHdrFooter() = default;

void CLOHdrFooter::Write(CLObjData& buffer) {
    V_GUARD(GetObjId(), {
        WriteBase(buffer);
        WriteLocalIdList(buffer, m_content);
        // Kept, so that the boxes and rule lines keep their entries and anchors over a reopen.
        WriteBoxList(buffer, m_boxes, buffer.GetVersion());
    });
}

void CLOHdrFooter::Dump(char* buffer, size_t size) {
    vantu::DumpOut out(buffer, size);
    if (!out.Ok()) return;
    out.Banner("CLOHdrFooter").UInt("LocalId: ", m_localId).IdList("Paragraphlike List: ", m_content);
}

int32_t CLOHdrFooter::OpenHdrFooter() {
    return V_GUARD(GetObjId(), { return vantu::OpenObject(*this); });
}

int32_t CLOHdrFooter::CloseHdrFooter() {
    return V_GUARD(GetObjId(), { return vantu::CloseObject(*this); });
}

void CLOHdrFooter::DeleteHdrFooter() {
    // Destroyed by its Delete: nothing of it is touched afterwards.
    V_GUARD(GetObjId(), { Delete(); });
}

void CLOHdrFooter::Save() {
    V_GUARD(GetObjId(), { vantu::SaveObject(*this); });
}

void RegisterHdrFooterClasses(vantu::ObjectFactory& factory) {
    factory.Register(CLOHdrFooter::kObjType, {vantu::LoadObject<CLOHdrFooter>, nullptr});
}
