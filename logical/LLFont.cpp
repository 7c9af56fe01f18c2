// Holds one font record as a table object and hands the work to shared helpers. The face block
// loads, stores and describes the name, family and pitch, and the object functions open, close and
// save. Loading and writing go through the record in the same order, base part first, so the two
// must change together.
#define VANTU_UNIT "LLFont"

#include "logical/LLFont.h"

#include <cstring>

#include "VantuDump.h"
#include "blocks/Fields.h"
#include "codec/ErrorUtil.h"
#include "codec/LObjData.h"
#include "core/VantuMgr.h"
#include "core/VantuObjList.h"

CLLFont::CLLFont(CVantuObjList* table, uint32_t parentLocalId)
    : CVantuObject(table, OBJTYP_LFONT, parentLocalId), m_face(u"Arial") {}

CLLFont::CLLFont(CVantuObjList* table, CLObjData& record) : CVantuObject(table, OBJTYP_LFONT, record) {
    V_GUARD(GetObjId(), { m_face.Load(record); });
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

V_FONT_FACE(CLLFont, m_face)

void CLLFont::Write(CLObjData& buffer) {
    V_GUARD_SELF({
        WriteBase(buffer);
        m_face.Store(buffer);
    });
}

void CLLFont::Dump(char* buffer, size_t size) {
    vantu::DumpOut out(buffer, size);
    if (!out.Ok()) return;
    out.Banner("CLLFont").UInt("LocalId: ", m_localId).Text("Font Attributes: ");
    // The room left is asked for after the banner, so the attributes get what it has not used.
    L_AddFontAttrStr(out.Buffer(), m_face.Attributes(m_face.name.c_str()), out.Remaining());
    out.Text("\n");
}
