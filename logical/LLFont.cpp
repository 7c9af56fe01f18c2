#define VANTU_UNIT "LLFont"

#include "logical/LLFont.h"

#include <cstring>

#include "VantuDump.h"
#include "blocks/Fields.h"
#include "blocks/MaskedFormat.h"
#include "blocks/TextFormat.h"
#include "codec/ErrorUtil.h"
#include "codec/LObjData.h"
#include "core/VantuMgr.h"
#include "core/VantuObjList.h"

CLLFont::CLLFont(CVantuObjList* table, uint32_t parentLocalId)
    : CVantuObject(table, OBJTYP_LFONT, parentLocalId), m_name(u"Arial") {}

CLLFont::CLLFont(CVantuObjList* table, CLObjData& record) : CVantuObject(table, OBJTYP_LFONT, record) {
    V_GUARD(GetObjId(), {
        _LS_FONTATTR read{};
        vantu::LoadFontAttr(record, m_name, read);
        m_family = read.family;
        m_pitch = read.pitch;
    });
}

_LS_FONTATTR CLLFont::Attributes(const VWCHAR* name) const {
    _LS_FONTATTR attributes{};
    attributes.name = name;
    attributes.family = static_cast<_LE_FONTFAMILY>(m_family);
    attributes.pitch = static_cast<_LE_FONTPITCH>(m_pitch);
    return attributes;
}

CLLFont::~CLLFont() = default;

int32_t CLLFont::OpenLFont() {
    return V_GUARD(GetObjId(), { return vantu::OpenObject(*this); });
}

int32_t CLLFont::CloseLFont() {
    return V_GUARD(GetObjId(), { return vantu::CloseObject(*this); });
}

void CLLFont::DeleteLFont() {
    // The font is destroyed by its Delete: nothing of it is touched afterwards.
    V_GUARD(GetObjId(), { Delete(); });
}

void CLLFont::Save() {
    V_GUARD(GetObjId(), { vantu::SaveObject(*this); });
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

V_FIELD(CLLFont, Family, uint32_t, m_family)
V_FIELD(CLLFont, Pitch, uint32_t, m_pitch)

void CLLFont::SetAttr(_LS_FONTATTR attributes) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        std::u16string name;
        vantu::AssignName(name, attributes.name, GetObjId());
        m_family = attributes.family;
        m_pitch = attributes.pitch;
        m_name.swap(name);
        MarkModified();
    });
}

void CLLFont::GetAttr(_LS_FONTATTR* attributes) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(attributes, GetObjId());
        const VWCHAR* copy = nullptr;
        vantu::NameToResultBuffer(m_name, &copy, GetObjId());
        *attributes = Attributes(copy);
    });
}

void CLLFont::Write(CLObjData& buffer) {
    V_GUARD_SELF({
        WriteBase(buffer);
        vantu::StoreFontAttr(buffer, m_name, Attributes(nullptr));
    });
}

void CLLFont::Dump(char* buffer, size_t size) {
    vantu::DumpOut out(buffer, size);
    if (!out.Ok()) return;
    out.Banner("CLLFont").UInt("LocalId: ", m_localId).Text("Font Attributes: ");
    L_AddFontAttrStr(out.Buffer(), Attributes(m_name.c_str()), out.Remaining());
    out.Text("\n");
}
