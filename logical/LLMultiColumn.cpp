// Loads, saves and dumps a multi-column, adding a text direction to the shapes and child list kept
// by CLLShapedBox; the load constructor and Write must go through the fields in the same order.
#define VANTU_UNIT "LLMultiColumn"

#include "logical/LLMultiColumn.h"

#include "VantuNames.h"
#include "codec/ErrorUtil.h"
#include "codec/LObjData.h"

namespace {
// Files of this version and later hold the text direction.
constexpr uint32_t kVersionTextDirection = 0x1010;
} // namespace

CLLMultiColumn::CLLMultiColumn(CVantuObjList* table, uint32_t parentLocalId)
    : CLLShapedBox(table, OBJTYP_LMULTICOLUMN, parentLocalId, VANTU_UNIT) {}

CLLMultiColumn::CLLMultiColumn(CVantuObjList* table, CLObjData& record)
    : CLLShapedBox(table, OBJTYP_LMULTICOLUMN, record, VANTU_UNIT) {
    // The member already holds L_TD_DEFAULT here, so a record of version 0x100F skips the last
    // read and keeps it.
    V_GUARD(GetObjId(), {
        ReadShapes(record);
        ReadLocalIdList(record, m_children);
        if (record.AtLeast(kVersionTextDirection)) record.ReadTextDirection(m_textDirection);
    });
}

CLLMultiColumn::~CLLMultiColumn() = default;

// Supplies the bodies of SetTextDirection and GetTextDirection.
V_FIELD(CLLMultiColumn, TextDirection, _LE_TEXTDIRECTION, m_textDirection)

void CLLMultiColumn::Write(CLObjData& buffer) {
    // Uses the load constructor's version test, since an older record's reader would not consume
    // the direction's four bytes.
    V_GUARD_SELF({
        WriteBase(buffer);
        WriteShapes(buffer);
        WriteLocalIdList(buffer, m_children);
        if (buffer.AtLeast(kVersionTextDirection)) buffer.WriteTextDirection(m_textDirection);
    });
}

void CLLMultiColumn::Dump(char* buffer, size_t size) {
    vantu::DumpOut(buffer, size)
        .Banner("CLLMultiColumn")
        .UInt("LocalId: ", m_localId)
        .Shape("Shape: ", m_shape.View())
        .Shape("Original Shpae: ", m_originalShape.View())
        .IdList("Column List: ", m_children)
        .Name("Text Direction: ", L_GetTextDirectionName(m_textDirection));
}
