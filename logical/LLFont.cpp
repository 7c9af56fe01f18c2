#define VANTU_UNIT "LLFont"

#include "logical/LLFont.h"

#include <cstring>

#include "VantuDump.h"
#include "blocks/LObjData.h"
#include "blocks/MaskedFormat.h"
#include "blocks/TextFormat.h"
#include "core/ErrorUtil.h"
#include "core/VantuMgr.h"
#include "core/VantuObjList.h"
#include "logical/StyleName.h"

CLLFont::CLLFont(CVantuObjList* table, uint32_t parentLocalId)
    : CVantuObject(table, OBJTYP_LFONT, parentLocalId), m_name(u"Arial") {
    m_attr.family = static_cast<_LE_FONTFAMILY>(0);
    m_attr.pitch = static_cast<_LE_FONTPITCH>(0);
}

CLLFont::CLLFont(CVantuObjList* table, CLObjData& record) : CVantuObject(table, OBJTYP_LFONT, record) {
    V_GUARD(GetObjId(), { vantu::LoadFontAttr(record, m_name, m_attr); });
    m_attr.name = nullptr;
}

CLLFont::~CLLFont() = default;

int32_t CLLFont::OpenLFont() {
    return V_GUARD(GetObjId(), { return m_owner->Lock(m_localId); });
}

int32_t CLLFont::CloseLFont() {
    return V_GUARD(GetObjId(), { return m_owner->Unlock(m_localId); });
}

void CLLFont::DeleteLFont() {
    // The font is destroyed by its Delete: nothing of it is touched afterwards.
    V_GUARD(GetObjId(), { Delete(); });
}

void CLLFont::Save() {
    V_GUARD(GetObjId(), {
        Detach();
        m_owner->PutToScratch(m_localId);
    });
}

void CLLFont::SetFontName(const VWCHAR* name) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        vantu::AssignName(m_name, name, GetObjId());
        MarkModified();
    });
}

void CLLFont::GetFontName(const VWCHAR** name) {
    V_GUARD(GetObjId(), { vantu::NameToResultBuffer(m_name, name, GetObjId()); });
}

void CLLFont::SetFamily(uint32_t family) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        m_attr.family = static_cast<_LE_FONTFAMILY>(family);
        MarkModified();
    });
}

void CLLFont::GetFamily(uint32_t* family) {
    V_GUARD(GetObjId(), {
        if (!family) vantu::RaiseNullArgument(GetObjId());
        *family = m_attr.family;
    });
}

void CLLFont::SetPitch(uint32_t pitch) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        m_attr.pitch = static_cast<_LE_FONTPITCH>(pitch);
        MarkModified();
    });
}

void CLLFont::GetPitch(uint32_t* pitch) {
    V_GUARD(GetObjId(), {
        if (!pitch) vantu::RaiseNullArgument(GetObjId());
        *pitch = m_attr.pitch;
    });
}

void CLLFont::SetAttr(_LS_FONTATTR attributes) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        std::u16string name;
        vantu::AssignName(name, attributes.name, GetObjId());
        m_attr.family = attributes.family;
        m_attr.pitch = attributes.pitch;
        m_name.swap(name);
        MarkModified();
    });
}

void CLLFont::GetAttr(_LS_FONTATTR* attributes) {
    V_GUARD(GetObjId(), {
        if (!attributes) vantu::RaiseNullArgument(GetObjId());
        _LS_FONTATTR out = m_attr;
        vantu::NameToResultBuffer(m_name, &out.name, GetObjId());
        *attributes = out;
    });
}

void CLLFont::Write(CLObjData& buffer) {
    V_GUARD(GetObjId(), {
        WriteBase(buffer);
        vantu::StoreFontAttr(buffer, m_name, m_attr);
    });
}

void CLLFont::Dump(char* buffer, size_t size) {
    if (!buffer || size == 0) return;
    size_t remaining = size - strnlen(buffer, size);
    size_t* r = &remaining;
    _LS_FONTATTR shown = m_attr;
    shown.name = m_name.c_str();
    L_AddStr(buffer, "********** CLLFont **********\n", r);
    L_AddStr(buffer, "LocalId: ", r);
    L_AddUIntStr(buffer, m_localId, r);
    L_AddStr(buffer, "\n", r);
    L_AddStr(buffer, "Font Attributes: ", r);
    L_AddFontAttrStr(buffer, shown, r);
    L_AddStr(buffer, "\n", r);
}
