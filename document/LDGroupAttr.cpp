#define VANTU_UNIT "LDGroupAttr"

#include "document/LDGroupAttr.h"

#include "VantuNames.h"
#include "blocks/Fields.h"
#include "codec/ErrorUtil.h"
#include "codec/LObjData.h"
#include "document/LDChildParts.h"

CLDGroupAttr::CLDGroupAttr(CVantuObjList* table, uint32_t parentLocalId)
    : CVantuObject(table, OBJTYP_DGROUPATTR, parentLocalId) {}

CLDGroupAttr::CLDGroupAttr(CVantuObjList* table, CLObjData& record)
    : CVantuObject(table, OBJTYP_DGROUPATTR, record) {
    V_GUARD(GetObjId(), {
        _LE_GROUPTYPE type{};
        record.ReadGroupType(type);
        m_groupType = static_cast<uint32_t>(type);
        record.ReadI32(m_level);
    });
}

CLDGroupAttr::~CLDGroupAttr() = default;

int32_t CLDGroupAttr::OpenDGroupAttr() {
    return V_GUARD(GetObjId(), { return vantu::OpenObject(*this); });
}

int32_t CLDGroupAttr::CloseDGroupAttr() {
    return V_GUARD(GetObjId(), { return vantu::CloseObject(*this); });
}

void CLDGroupAttr::DeleteDGroupAttr() {
    // The object is destroyed by its Delete: nothing of it is touched afterwards.
    V_GUARD(GetObjId(), { Delete(); });
}

void CLDGroupAttr::Save() {
    V_GUARD(GetObjId(), { vantu::SaveObject(*this); });
}

V_FIELD(CLDGroupAttr, Type, uint32_t, m_groupType)

V_FIELD(CLDGroupAttr, Level, int32_t, m_level)

void CLDGroupAttr::Write(CLObjData& buffer) {
    V_GUARD(GetObjId(), {
        WriteBase(buffer);
        buffer.WriteGroupType(static_cast<_LE_GROUPTYPE>(m_groupType));
        buffer.WriteI32(m_level);
    });
}

void CLDGroupAttr::Dump(char* buffer, size_t size) {
    vantu::DumpOut d(buffer, size);
    d.Banner("CLDGroupAttr");
    d.UInt("LocalId: ", m_localId);
    d.Name("Group Type: ", L_GetGroupTypeName(m_groupType));
    d.Int("Level: ", m_level);
}
