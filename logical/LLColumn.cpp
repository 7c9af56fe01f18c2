#define VANTU_UNIT "LLColumn"

#include "logical/LLColumn.h"

#include "codec/ErrorUtil.h"
#include "codec/LObjData.h"

CLLColumn::CLLColumn(CVantuObjList* table, uint32_t parentLocalId)
    : CLLShapedBox(table, OBJTYP_LCOLUMN, parentLocalId, VANTU_UNIT) {}

CLLColumn::CLLColumn(CVantuObjList* table, CLObjData& record)
    : CLLShapedBox(table, OBJTYP_LCOLUMN, record, VANTU_UNIT) {
    V_GUARD(GetObjId(), {
        ReadShapes(record);
        ReadLocalIdList(record, m_children);
    });
}

CLLColumn::~CLLColumn() = default;

void CLLColumn::Write(CLObjData& buffer) {
    V_GUARD_SELF({
        WriteBase(buffer);
        WriteShapes(buffer);
        WriteLocalIdList(buffer, m_children);
    });
}

void CLLColumn::Dump(char* buffer, size_t size) {
    vantu::DumpOut(buffer, size)
        .Banner("CLLColumn")
        .UInt("LocalId: ", m_localId)
        .Shape("Shape: ", m_shape.View())
        .Shape("Original Shape: ", m_originalShape.View())
        .IdList("Area List: ", m_children);
}
