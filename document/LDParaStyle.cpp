#define VANTU_UNIT "LDParaStyle"

#include "document/LDParaStyle.h"

#include "VantuDump.h"
#include "blocks/Fields.h"
#include "codec/ErrorUtil.h"
#include "codec/LObjData.h"
#include "core/VantuObjList.h"

using namespace vantu::parfield;

CLDParaStyle::CLDParaStyle(CVantuObjList* table, uint32_t parentLocalId)
    : CVantuObject(table, OBJTYP_DPARASTYLE, parentLocalId), m_lstyles(table) {}

CLDParaStyle::CLDParaStyle(CVantuObjList* table, CLObjData& record)
    : CVantuObject(table, OBJTYP_DPARASTYLE, record), m_lstyles(table) {
    V_GUARD(GetObjId(), {
        ReadObjIdList(record, m_lstyles);
        record.ReadU32(m_dcharStyle);
        m_format.Load(record);
        record.ReadWString(m_name);
        if (record.AtLeast(vantu::kVersionStyleState)) record.ReadU32(m_state);
    });
}

CLDParaStyle::~CLDParaStyle() = default;

int32_t CLDParaStyle::OpenDParaStyle() {
    return V_GUARD(GetObjId(), { return vantu::OpenObject(*this); });
}

int32_t CLDParaStyle::CloseDParaStyle() {
    return V_GUARD(GetObjId(), { return vantu::CloseObject(*this); });
}

void CLDParaStyle::DeleteDParaStyle() {
    // The object is destroyed by its Delete: nothing of it is touched afterwards.
    V_GUARD(GetObjId(), { Delete(); });
}

void CLDParaStyle::Save() {
    V_GUARD(GetObjId(), { vantu::SaveObject(*this); });
}

// ---- page paragraph styles ----------------------------------------------------------------------

void CLDParaStyle::AddLParaStyle(_LS_OBJID style) {
    V_GUARD(GetObjId(), { Styles().Add(style); });
}

void CLDParaStyle::DeleteLParStyleId(_LS_OBJID style) {
    V_GUARD(GetObjId(), { Styles().Remove(style); });
}

void CLDParaStyle::CreateLParaStyleIterator(L_ITERATOR* handle) {
    V_GUARD(GetObjId(), { Styles().CreateIterator(handle); });
}

void CLDParaStyle::DeleteLParaStyleIterator(L_ITERATOR handle) {
    V_GUARD(GetObjId(), { Styles().DeleteIterator(handle); });
}

void CLDParaStyle::InitLParaStyleIterator(L_ITERATOR handle, int32_t fromEnd) {
    V_GUARD(GetObjId(), { Styles().InitIterator(handle, fromEnd); });
}

uint32_t CLDParaStyle::NextLParaStyleId(_LS_OBJID* style, L_ITERATOR handle) {
    return V_GUARD(GetObjId(), { return Styles().Next(style, handle); });
}

uint32_t CLDParaStyle::PrevLParaStyleId(_LS_OBJID* style, L_ITERATOR handle) {
    return V_GUARD(GetObjId(), { return Styles().Prev(style, handle); });
}

uint32_t CLDParaStyle::GetNumberOfLParaStyle(uint32_t* count) {
    return V_GUARD(GetObjId(), { return Styles().Count(count); });
}

// ---- the character style ------------------------------------------------------------------------

void CLDParaStyle::SetDCharStyle(_LS_OBJID style) {
    V_GUARD(GetObjId(), { vantu::SetField(*this, m_dcharStyle, VantuIdLocal(style)); });
}

void CLDParaStyle::GetDCharStyle(_LS_OBJID* style) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(style, GetObjId());
        // A character style that is gone is forgotten; the file keeps it until the next save.
        if (m_dcharStyle != 0 && (!m_owner || !m_owner->Exists(m_dcharStyle))) m_dcharStyle = 0;
        *style = m_dcharStyle != 0 && m_owner ? m_owner->MakeObjId(m_dcharStyle) : 0;
    });
}

// ---- the paragraph format -----------------------------------------------------------------------

void CLDParaStyle::GetAlignment(_LE_ALIGNMENT* value, int32_t* isSet) const {
    V_GUARD(GetObjId(), { GetFormatField(kAlignment, value, isSet); });
}

void CLDParaStyle::GetFirstLineIndent(int32_t* value, int32_t* isSet) const {
    V_GUARD(GetObjId(), { GetFormatField(kFirstLineIndent, value, isSet); });
}

void CLDParaStyle::GetLeftIndent(int32_t* value, int32_t* isSet) const {
    V_GUARD(GetObjId(), { GetFormatField(kLeftIndent, value, isSet); });
}

void CLDParaStyle::GetRightIndent(int32_t* value, int32_t* isSet) const {
    V_GUARD(GetObjId(), { GetFormatField(kRightIndent, value, isSet); });
}

void CLDParaStyle::GetSpaceBefore(int32_t* value, int32_t* isSet) const {
    V_GUARD(GetObjId(), { GetFormatField(kSpaceBefore, value, isSet); });
}

void CLDParaStyle::GetSpaceAfter(int32_t* value, int32_t* isSet) const {
    V_GUARD(GetObjId(), { GetFormatField(kSpaceAfter, value, isSet); });
}

void CLDParaStyle::GetLineSpacing(_LS_LINESPACING* value, int32_t* isSet) const {
    V_GUARD(GetObjId(), { GetFormatField(kLineSpacing, value, isSet); });
}

void CLDParaStyle::GetBullets(_LS_BULLETS* value, int32_t* isSet) const {
    V_GUARD(GetObjId(), { GetFormatField(kBullets, value, isSet); });
}

void CLDParaStyle::GetPagination(_LS_PAGINATION* value, int32_t* isSet) const {
    V_GUARD(GetObjId(), { GetFormatField(kPagination, value, isSet); });
}

void CLDParaStyle::GetDropCap(_LS_DROPCAP* value, int32_t* isSet) const {
    V_GUARD(GetObjId(), { GetFormatField(kDropCap, value, isSet); });
}

void CLDParaStyle::GetTabs(_LS_TAB** tabs, int32_t* count) const {
    V_GUARD(GetObjId(), { m_format.Tabs().CopyOut(tabs, count, GetObjId()); });
}

void CLDParaStyle::GetParFormat(_LS_PARATTR* format) const {
    V_GUARD(GetObjId(), { m_format.CopyOut(format, CLParaFormat::TabsOut::kAlways, GetObjId()); });
}

V_DOC_PAR_FORMAT_CHANGES(CLDParaStyle)

// ---- name and state -----------------------------------------------------------------------------

void CLDParaStyle::SetStyleName(const VWCHAR* name) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        vantu::AssignName(m_name, name, GetObjId());
        MarkModified();
    });
}

void CLDParaStyle::GetStyleName(const VWCHAR** name) {
    V_GUARD(GetObjId(), { vantu::NameToResultBuffer(m_name, name, GetObjId()); });
}

V_FIELD(CLDParaStyle, State, uint32_t, m_state)

// ---- stored form --------------------------------------------------------------------------------

void CLDParaStyle::Write(CLObjData& buffer) {
    V_GUARD(GetObjId(), {
        WriteBase(buffer);
        WriteObjIdList(buffer, m_lstyles);
        buffer.WriteU32(m_dcharStyle);
        m_format.Store(buffer);
        buffer.WriteWString(m_name);
        if (buffer.AtLeast(vantu::kVersionStyleState)) buffer.WriteU32(m_state);
    });
}

void CLDParaStyle::Dump(char* buffer, size_t size) {
    vantu::DumpOut d(buffer, size);
    d.Banner("CLDParaStyle");
    d.UInt("LocalId: ", m_localId);
    // The label is the one the character style uses; callers that read dumps know it so.
    vantu::DumpLine(d, "LCharStyle List: ", [&](char* b, size_t* r) { L_AddObjIdListStr(b, m_lstyles, r); });
    d.UInt("DCharStyle: ", m_dcharStyle);
    vantu::DumpLine(
        d, "Paragraph Attributes: ", [&](char* b, size_t* r) { L_AddParAttrStr(b, r, m_format.View()); });
    vantu::DumpLine(d, "Style Name: ", [&](char* b, size_t* r) { L_AddWString(b, m_name, r); });
    d.UInt("State: ", m_state);
}
