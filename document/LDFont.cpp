#define VANTU_UNIT "LDFont"

#include "document/LDFont.h"

#include "VantuDump.h"
#include "blocks/Fields.h"
#include "codec/ErrorUtil.h"
#include "codec/LObjData.h"

CLDFont::CLDFont(CVantuObjList* table, uint32_t parentLocalId)
    : CVantuObject(table, OBJTYP_DFONT, parentLocalId), m_face(u"Arial"), m_fonts(table) {}

CLDFont::CLDFont(CVantuObjList* table, CLObjData& record)
    : CVantuObject(table, OBJTYP_DFONT, record), m_fonts(table) {
    V_GUARD(GetObjId(), {
        m_face.Load(record);
        ReadObjIdList(record, m_fonts);
    });
}

CLDFont::~CLDFont() = default;

int32_t CLDFont::OpenDFont() {
    return V_GUARD(GetObjId(), { return vantu::OpenObject(*this); });
}

int32_t CLDFont::CloseDFont() {
    return V_GUARD(GetObjId(), { return vantu::CloseObject(*this); });
}

void CLDFont::DeleteDFont() {
    // The object is destroyed by its Delete: nothing of it is touched afterwards.
    V_GUARD(GetObjId(), { Delete(); });
}

void CLDFont::Save() {
    V_GUARD(GetObjId(), { vantu::SaveObject(*this); });
}

// ---- font attributes ----------------------------------------------------------------------------

V_FONT_FACE(CLDFont, m_face)

// ---- page fonts ---------------------------------------------------------------------------------

void CLDFont::AddLFont(_LS_OBJID font) {
    V_GUARD(GetObjId(), { Fonts().Add(font); });
}

void CLDFont::DeleteLFontId(_LS_OBJID font) {
    V_GUARD(GetObjId(), { Fonts().Remove(font); });
}

void CLDFont::CreateLFontIterator(L_ITERATOR* handle) {
    V_GUARD(GetObjId(), { Fonts().CreateIterator(handle); });
}

void CLDFont::DeleteLFontIterator(L_ITERATOR handle) {
    V_GUARD(GetObjId(), { Fonts().DeleteIterator(handle); });
}

void CLDFont::InitLFontIterator(L_ITERATOR handle, int32_t fromEnd) {
    V_GUARD(GetObjId(), { Fonts().InitIterator(handle, fromEnd); });
}

uint32_t CLDFont::NextLFontId(_LS_OBJID* font, L_ITERATOR handle) {
    return V_GUARD(GetObjId(), { return Fonts().Next(font, handle); });
}

uint32_t CLDFont::PrevLFontId(_LS_OBJID* font, L_ITERATOR handle) {
    return V_GUARD(GetObjId(), { return Fonts().Prev(font, handle); });
}

uint32_t CLDFont::GetNumberOfLFont(uint32_t* count) {
    return V_GUARD(GetObjId(), { return Fonts().Count(count); });
}

uint32_t CLDFont::IsLFont(_LS_OBJID font) {
    // Failures of the list pass on as the list raised them.
    return Fonts().Holds(font, false) ? 1u : 0u;
}

// ---- stored form --------------------------------------------------------------------------------

void CLDFont::Write(CLObjData& buffer) {
    V_GUARD(GetObjId(), {
        WriteBase(buffer);
        m_face.Store(buffer);
        WriteObjIdList(buffer, m_fonts);
    });
}

void CLDFont::Dump(char* buffer, size_t size) {
    vantu::DumpOut d(buffer, size);
    d.Banner("CLDFont");
    d.UInt("LocalId: ", m_localId);
    vantu::DumpLine(d, "Font Attributes: ", [&](char* b, size_t* r) {
        L_AddFontAttrStr(b, m_face.Attributes(m_face.name.c_str()), r);
    });
    vantu::DumpLine(d, "LFont List: ", [&](char* b, size_t* r) { L_AddObjIdListStr(b, m_fonts, r); });
}
