#define VANTU_UNIT "LDGroupAttr"

#include "document/LDGroupAttr.h"

#include "VantuNames.h"
#include "blocks/LObjData.h"
#include "core/ErrorUtil.h"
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
    return V_GUARD(GetObjId(), { return vantu::LockSelf(*this); });
}

int32_t CLDGroupAttr::CloseDGroupAttr() {
    return V_GUARD(GetObjId(), { return vantu::UnlockSelf(*this); });
}

void CLDGroupAttr::DeleteDGroupAttr() {
    // The object is destroyed by its Delete: nothing of it is touched afterwards.
    V_GUARD(GetObjId(), { Delete(); });
}

void CLDGroupAttr::Save() {
    V_GUARD(GetObjId(), { vantu::ParkSelf(*this); });
}

void CLDGroupAttr::SetType(uint32_t type) {
    V_GUARD(GetObjId(), { vantu::SetPlain(*this, m_groupType, type); });
}

void CLDGroupAttr::GetType(uint32_t* type) {
    V_GUARD(GetObjId(), { vantu::GetPlain(*this, m_groupType, type); });
}

void CLDGroupAttr::SetLevel(int32_t level) {
    V_GUARD(GetObjId(), { vantu::SetPlain(*this, m_level, level); });
}

void CLDGroupAttr::GetLevel(int32_t* level) {
    V_GUARD(GetObjId(), { vantu::GetPlain(*this, m_level, level); });
}

void CLDGroupAttr::Write(CLObjData& buffer) {
    V_GUARD(GetObjId(), {
        WriteBase(buffer);
        buffer.WriteGroupType(static_cast<_LE_GROUPTYPE>(m_groupType));
        buffer.WriteI32(m_level);
    });
}

void CLDGroupAttr::Dump(char* buffer, size_t size) {
    vantu::DumpLines d(buffer, size);
    d.Title("CLDGroupAttr");
    d.UInt("LocalId: ", m_localId);
    d.Text("Group Type: ", L_GetGroupTypeName(m_groupType));
    d.Int("Level: ", m_level);
}
