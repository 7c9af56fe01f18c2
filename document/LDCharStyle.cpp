#define VANTU_UNIT "LDCharStyle"

#include "document/LDCharStyle.h"

#include "VantuDump.h"
#include "blocks/Defaults.h"
#include "blocks/Fields.h"
#include "blocks/TextFormat.h"
#include "codec/ErrorUtil.h"
#include "codec/LObjData.h"
#include "core/VantuObjList.h"

using namespace vantu::charfield;

namespace {

// The refused sizes and scales name no object.
constexpr _LS_OBJID kNoId = 0;

} // namespace

CLDCharStyle::CLDCharStyle(CVantuObjList* table, uint32_t parentLocalId)
    : CVantuObject(table, OBJTYP_DCHARSTYLE, parentLocalId), m_lstyles(table),
      m_format(vantu::DefaultCharFormat()) {}

CLDCharStyle::CLDCharStyle(CVantuObjList* table, CLObjData& record)
    : CVantuObject(table, OBJTYP_DCHARSTYLE, record), m_lstyles(table), m_format(vantu::DefaultCharFormat()) {
    V_GUARD(GetObjId(), {
        ReadObjIdList(record, m_lstyles);
        vantu::LoadCharAttr(record, m_format);
        record.ReadU32(m_font);
        record.ReadWString(m_name);
        if (record.AtLeast(vantu::kVersionStyleState)) record.ReadU32(m_state);
    });
}

CLDCharStyle::~CLDCharStyle() = default;

int32_t CLDCharStyle::OpenDCharStyle() {
    return V_GUARD(GetObjId(), { return vantu::OpenObject(*this); });
}

int32_t CLDCharStyle::CloseDCharStyle() {
    return V_GUARD(GetObjId(), { return vantu::CloseObject(*this); });
}

void CLDCharStyle::DeleteDCharStyle() {
    // The object is destroyed by its Delete: nothing of it is touched afterwards.
    V_GUARD(GetObjId(), { Delete(); });
}

void CLDCharStyle::Save() {
    V_GUARD(GetObjId(), { vantu::SaveObject(*this); });
}

// ---- page character styles ----------------------------------------------------------------------

void CLDCharStyle::AddLCharStyle(_LS_OBJID style) {
    V_GUARD(GetObjId(), {
        Styles().Add(style);
        vantu::BumpCharStyleEpoch();
    });
}

void CLDCharStyle::DeleteLCharStyleId(_LS_OBJID style) {
    V_GUARD(GetObjId(), {
        Styles().Remove(style);
        vantu::BumpCharStyleEpoch();
    });
}

void CLDCharStyle::CreateLCharStyleIterator(L_ITERATOR* handle) {
    V_GUARD(GetObjId(), { Styles().CreateIterator(handle); });
}

void CLDCharStyle::DeleteLCharStyleIterator(L_ITERATOR handle) {
    V_GUARD(GetObjId(), { Styles().DeleteIterator(handle); });
}

void CLDCharStyle::InitLCharStyleIterator(L_ITERATOR handle, int32_t fromEnd) {
    V_GUARD(GetObjId(), { Styles().InitIterator(handle, fromEnd); });
}

uint32_t CLDCharStyle::NextLCharStyleId(_LS_OBJID* style, L_ITERATOR handle) {
    return V_GUARD(GetObjId(), { return Styles().Next(style, handle); });
}

uint32_t CLDCharStyle::PrevLCharStyleId(_LS_OBJID* style, L_ITERATOR handle) {
    return V_GUARD(GetObjId(), { return Styles().Prev(style, handle); });
}

uint32_t CLDCharStyle::GetNumberOfLCharStyle(uint32_t* count) {
    return V_GUARD(GetObjId(), { return Styles().Count(count); });
}

void CLDCharStyle::IsLCharStyle(_LS_OBJID style, uint32_t* found) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(found, GetObjId());
        *found = Styles().Holds(style, true) ? 1u : 0u;
    });
}

// ---- the character format -----------------------------------------------------------------------

void CLDCharStyle::SetCharFormat(_LS_CHARATTR format) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        vantu::ApplyCharFormat(m_format, format, kNoId);
        MarkModified();
    });
}

void CLDCharStyle::ClearCharFormatSetBits(uint32_t bits) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        m_format.set &= ~bits;
        MarkModified();
    });
}

void CLDCharStyle::GetCharFormat(_LS_CHARATTR* format) const {
    V_GUARD(GetObjId(), { vantu::GetField(*this, m_format, format); });
}

template <class M, class V> void CLDCharStyle::SetMasked(const vantu::CharField<M>& field, V value) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        vantu::SetMaskedField(m_format, field, value, kNoId);
        MarkModified();
    });
}

template <class M, class V>
void CLDCharStyle::GetMasked(const vantu::CharField<M>& field, V* value, int32_t* isSet) const {
    V_GUARD(GetObjId(), { vantu::GetMaskedField(m_format, field, value, isSet, GetObjId()); });
}

void CLDCharStyle::SetFontSize(int32_t value) { SetMasked(kSize, value); }
void CLDCharStyle::SetFontStyle(_LE_FONTSTYLE value) { SetMasked(kStyle, value); }
void CLDCharStyle::SetUnderline(_LE_UNDERLINE value) { SetMasked(kUnderline, value); }
void CLDCharStyle::SetStrikethrough(_LE_STRIKETHROUGH value) { SetMasked(kStrikethrough, value); }
void CLDCharStyle::SetSubSuperScript(_LE_SUPERSCRIPT value) { SetMasked(kSubSuperScript, value); }
void CLDCharStyle::SetForegroundColor(uint32_t value) { SetMasked(kForegroundColor, value); }
void CLDCharStyle::SetBackgroundColor(uint32_t value) { SetMasked(kBackgroundColor, value); }
void CLDCharStyle::SetLanguage(LANGUAGES value) { SetMasked(kLanguage, value); }
void CLDCharStyle::SetCharSpacing(int32_t value) { SetMasked(kSpacing, value); }
void CLDCharStyle::SetFontScale(int32_t value) { SetMasked(kScale, value); }
void CLDCharStyle::SetTextDirection(_LE_TEXTDIRECTION value) { SetMasked(kTextDirection, value); }
void CLDCharStyle::SetFontVariant(uint32_t value) { SetMasked(kVariant, value); }

void CLDCharStyle::GetFontSize(int32_t* value, int32_t* isSet) const { GetMasked(kSize, value, isSet); }
void CLDCharStyle::GetFontStyle(_LE_FONTSTYLE* value, int32_t* isSet) const {
    GetMasked(kStyle, value, isSet);
}
void CLDCharStyle::GetUnderline(_LE_UNDERLINE* value, int32_t* isSet) const {
    GetMasked(kUnderline, value, isSet);
}
void CLDCharStyle::GetStrikethrough(_LE_STRIKETHROUGH* value, int32_t* isSet) const {
    GetMasked(kStrikethrough, value, isSet);
}
void CLDCharStyle::GetSubSuperScript(_LE_SUPERSCRIPT* value, int32_t* isSet) const {
    GetMasked(kSubSuperScript, value, isSet);
}
void CLDCharStyle::GetForegroundColor(uint32_t* value, int32_t* isSet) const {
    GetMasked(kForegroundColor, value, isSet);
}
void CLDCharStyle::GetBackgroundColor(uint32_t* value, int32_t* isSet) const {
    GetMasked(kBackgroundColor, value, isSet);
}
void CLDCharStyle::GetLanguage(LANGUAGES* value, int32_t* isSet) const { GetMasked(kLanguage, value, isSet); }
void CLDCharStyle::GetCharSpacing(int32_t* value, int32_t* isSet) const { GetMasked(kSpacing, value, isSet); }
void CLDCharStyle::GetFontScale(int32_t* value, int32_t* isSet) const { GetMasked(kScale, value, isSet); }
void CLDCharStyle::GetTextDirection(_LE_TEXTDIRECTION* value, int32_t* isSet) const {
    GetMasked(kTextDirection, value, isSet);
}
void CLDCharStyle::GetFontVariant(uint32_t* value, int32_t* isSet) const {
    GetMasked(kVariant, value, isSet);
}

// ---- font, name and state -----------------------------------------------------------------------

void CLDCharStyle::SetFontId(_LS_OBJID font) {
    V_GUARD(GetObjId(), { vantu::SetField(*this, m_font, VantuIdLocal(font)); });
}

void CLDCharStyle::GetFontId(_LS_OBJID* font, void* /*unused*/) const {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(font, GetObjId());
        *font = m_font != 0 && m_owner ? m_owner->MakeObjId(m_font) : 0;
    });
}

void CLDCharStyle::SetStyleName(const VWCHAR* name) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        vantu::AssignName(m_name, name, GetObjId());
        MarkModified();
    });
}

void CLDCharStyle::GetStyleName(const VWCHAR** name) {
    V_GUARD(GetObjId(), { vantu::NameToResultBuffer(m_name, name, GetObjId()); });
}

V_FIELD(CLDCharStyle, State, uint32_t, m_state)

// ---- stored form --------------------------------------------------------------------------------

void CLDCharStyle::Write(CLObjData& buffer) {
    V_GUARD(GetObjId(), {
        WriteBase(buffer);
        WriteObjIdList(buffer, m_lstyles);
        vantu::StoreCharAttr(buffer, m_format);
        buffer.WriteU32(m_font);
        buffer.WriteWString(m_name);
        if (buffer.AtLeast(vantu::kVersionStyleState)) buffer.WriteU32(m_state);
    });
}

void CLDCharStyle::Dump(char* buffer, size_t size) {
    vantu::DumpOut d(buffer, size);
    d.Banner("CLDCharStyle");
    d.UInt("LocalId: ", m_localId);
    vantu::DumpLine(d, "LCharStyle List: ", [&](char* b, size_t* r) { L_AddObjIdListStr(b, m_lstyles, r); });
    vantu::DumpLine(d, "Char Attr: ", [&](char* b, size_t* r) { L_AddCharAttrStr(b, r, m_format); });
    d.UInt("Font Id: ", m_font);
    vantu::DumpLine(d, "Style Name: ", [&](char* b, size_t* r) { L_AddWString(b, m_name, r); });
    d.UInt("State: ", m_state);
}
