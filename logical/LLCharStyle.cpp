// Maintains a named character style: a format whose set word marks which of its members are given,
// a font reference and a name. The format changes as a whole through SetCharFormat or one member
// at a time through the SetField template, which the small setters share. Every change first
// checks that the file is writable and marks the style modified last, so a refused one leaves no
// mark. The font is held as a local id and becomes a full identifier again on reading.
#define VANTU_UNIT "LLCharStyle"

#include "logical/LLCharStyle.h"

#include <cstring>

#include "VantuDump.h"
#include "blocks/Defaults.h"
#include "blocks/Fields.h"
#include "blocks/MaskedFormat.h"
#include "blocks/TextFormat.h"
#include "codec/ErrorUtil.h"
#include "codec/LObjData.h"
#include "core/ObjectFactory.h"
#include "core/VantuMgr.h"
#include "core/VantuObjList.h"
#include "logical/LLFont.h"
#include "logical/LLParaStyle.h"

using namespace vantu::charfield;

CLLCharStyle::CLLCharStyle(CVantuObjList* table, uint32_t parentLocalId)
    : CVantuObject(table, OBJTYP_LCHARSTYLE, parentLocalId), m_format(vantu::DefaultCharFormat()) {}

CLLCharStyle::CLLCharStyle(CVantuObjList* table, CLObjData& record)
    : CVantuObject(table, OBJTYP_LCHARSTYLE, record), m_format(vantu::DefaultCharFormat()) {
    // m_format already holds the default format when LoadCharAttr works on it. The font id and the
    // name follow in the order Write uses, and nothing but position tells them apart.
    V_GUARD(GetObjId(), {
        vantu::LoadCharAttr(record, m_format);
        record.ReadLocalId(m_fontId);
        record.ReadWString(m_name);
    });
}

CLLCharStyle::~CLLCharStyle() = default;

int32_t CLLCharStyle::OpenLCharStyle() {
    return V_GUARD(GetObjId(), { return vantu::OpenObject(*this); });
}

int32_t CLLCharStyle::CloseLCharStyle() {
    return V_GUARD(GetObjId(), { return vantu::CloseObject(*this); });
}

void CLLCharStyle::DeleteLCharStyle() {
    // The style is destroyed by its Delete: nothing of it is touched afterwards.
    V_GUARD(GetObjId(), { Delete(); });
}

void CLLCharStyle::Save() {
    V_GUARD(GetObjId(), { vantu::SaveObject(*this); });
}

// ---- the format ----------------------------------------------------------------------------------

void CLLCharStyle::SetCharFormat(_LS_CHARATTR format) {
    // The given format is applied to the current one by ApplyCharFormat instead of being assigned,
    // so the helper decides what is taken over. The last argument is 0, as in SetField, where an
    // error about a refused value names no object.
    V_GUARD(GetObjId(), {
        CheckWritable();
        vantu::ApplyCharFormat(m_format, format, 0);
        MarkModified();
    });
}

void CLLCharStyle::ClearCharFormatSetBits(uint32_t bits) {
    // Only the marks are cleared: a set word of 0x7 with bits 0x2 becomes 0x5, and the member's
    // value stays in m_format. Bits that are already clear do no harm, but the style is marked
    // modified even then.
    V_GUARD(GetObjId(), {
        CheckWritable();
        m_format.set &= ~bits;
        MarkModified();
    });
}

// Hands out the whole format, set word included, so a caller can tell given members from those
// that merely hold a value.
V_GETTER(CLLCharStyle, CharFormat, _LS_CHARATTR, m_format)

template <class M, class V> void CLLCharStyle::SetField(const vantu::CharField<M>& field, V value) {
    // The descriptor selects the member to change, which keeps the checking and marking in one
    // place for every setter below. The body stands in this file, so only code here can
    // instantiate it for a new type.
    V_GUARD(GetObjId(), {
        CheckWritable();
        // A refused value names no object.
        vantu::SetMaskedField(m_format, field, value, 0);
        MarkModified();
    });
}

template <class M, class V>
void CLLCharStyle::GetField(const vantu::CharField<M>& field, V* value, uint32_t* isSet) {
    // Reading needs no writable check and marks nothing. Unlike the setter, it passes the style's
    // identifier, so an error here can name the object.
    V_GUARD(GetObjId(), { vantu::GetMaskedField(m_format, field, value, isSet, GetObjId()); });
}

// These setters differ only in the descriptor they pass, so a new format member needs a descriptor
// and a one-line pair here. Size, spacing and scale are signed; the others are unsigned.
void CLLCharStyle::SetFontSize(int32_t size) { SetField(kSize, size); }
void CLLCharStyle::SetFontStyle(uint32_t style) { SetField(kStyle, style); }
void CLLCharStyle::SetUnderline(uint32_t underline) { SetField(kUnderline, underline); }
void CLLCharStyle::SetStrikethrough(uint32_t strikethrough) { SetField(kStrikethrough, strikethrough); }
void CLLCharStyle::SetSubSuperScript(uint32_t subSuper) { SetField(kSubSuperScript, subSuper); }
void CLLCharStyle::SetForegroundColor(uint32_t color) { SetField(kForegroundColor, color); }
void CLLCharStyle::SetBackgroundColor(uint32_t color) { SetField(kBackgroundColor, color); }
void CLLCharStyle::SetLanguage(uint32_t language) { SetField(kLanguage, language); }
void CLLCharStyle::SetCharSpacing(int32_t spacing) { SetField(kSpacing, spacing); }
void CLLCharStyle::SetFontScale(int32_t scale) { SetField(kScale, scale); }
void CLLCharStyle::SetTextDirection(uint32_t direction) { SetField(kTextDirection, direction); }
void CLLCharStyle::SetFontVariant(uint32_t variant) { SetField(kVariant, variant); }

// Value and isSet are separate answers because a member holds some number even when its mark is
// clear, for example after ClearCharFormatSetBits.
void CLLCharStyle::GetFontSize(int32_t* size, uint32_t* isSet) { GetField(kSize, size, isSet); }
void CLLCharStyle::GetFontStyle(uint32_t* style, uint32_t* isSet) { GetField(kStyle, style, isSet); }
void CLLCharStyle::GetUnderline(uint32_t* underline, uint32_t* isSet) {
    GetField(kUnderline, underline, isSet);
}
void CLLCharStyle::GetStrikethrough(uint32_t* strikethrough, uint32_t* isSet) {
    GetField(kStrikethrough, strikethrough, isSet);
}
void CLLCharStyle::GetSubSuperScript(uint32_t* subSuper, uint32_t* isSet) {
    GetField(kSubSuperScript, subSuper, isSet);
}
void CLLCharStyle::GetForegroundColor(uint32_t* color, uint32_t* isSet) {
    GetField(kForegroundColor, color, isSet);
}
void CLLCharStyle::GetBackgroundColor(uint32_t* color, uint32_t* isSet) {
    GetField(kBackgroundColor, color, isSet);
}
void CLLCharStyle::GetLanguage(uint32_t* language, uint32_t* isSet) { GetField(kLanguage, language, isSet); }
void CLLCharStyle::GetCharSpacing(int32_t* spacing, uint32_t* isSet) { GetField(kSpacing, spacing, isSet); }
void CLLCharStyle::GetFontScale(int32_t* scale, uint32_t* isSet) { GetField(kScale, scale, isSet); }
void CLLCharStyle::GetTextDirection(uint32_t* direction, uint32_t* isSet) {
    GetField(kTextDirection, direction, isSet);
}
void CLLCharStyle::GetFontVariant(uint32_t* variant, uint32_t* isSet) { GetField(kVariant, variant, isSet); }

// ---- font and name -------------------------------------------------------------------------------

void CLLCharStyle::SetLFontId(_LS_OBJID font) {
    // Only the local part is kept, so the page part of the given identifier is lost. The font is
    // not looked up here, so neither its existence nor its type is tested.
    V_GUARD(GetObjId(), {
        CheckWritable();
        m_fontId = VantuIdLocal(font);
        MarkModified();
    });
}

void CLLCharStyle::GetLFontId(_LS_OBJID* font) {
    // The identifier is rebuilt by the style's own object list. A font given with the identifier
    // of another page therefore comes back as an object of this one.
    V_GUARD(GetObjId(), {
        vantu::RequireArg(font, GetObjId());
        *font = m_owner->MakeObjId(m_fontId);
    });
}

void CLLCharStyle::SetStyleName(const VWCHAR* name) {
    // AssignName runs before the mark, so a name it refuses does not leave the style marked as
    // modified.
    V_GUARD(GetObjId(), {
        CheckWritable();
        vantu::AssignName(m_name, name, GetObjId());
        MarkModified();
    });
}

void CLLCharStyle::GetStyleName(const VWCHAR** name) {
    // The caller gets a pointer into the result buffer, not into m_name, and must copy the text to
    // keep it beyond the buffer's next use.
    V_GUARD(GetObjId(), { vantu::NameToResultBuffer(m_name, name, GetObjId()); });
}

// ---- stored form and dump ------------------------------------------------------------------------

void CLLCharStyle::Write(CLObjData& buffer) {
    // The format goes out through a store function meant for styles, while loading uses the
    // general LoadCharAttr; a change to the stored format has to keep the two in step.
    V_GUARD_SELF({
        WriteBase(buffer);
        vantu::StoreStyleCharAttr(buffer, m_format);
        buffer.WriteLocalId(m_fontId);
        buffer.WriteWString(m_name);
    });
}

void CLLCharStyle::Dump(char* buffer, size_t size) {
    vantu::DumpOut out(buffer, size);
    if (!out.Ok()) return;
    out.Banner("CLLCharStyle").UInt("LocalId: ", m_localId).Text("Char Attr: ");
    // This helper takes the remaining room before the value, whereas L_AddWString below takes it
    // last.
    L_AddCharAttrStr(out.Buffer(), out.Remaining(), m_format);
    out.Text("\n").UInt("Font Id: ", m_fontId).Text("Style Name: ");
    L_AddWString(out.Buffer(), m_name, out.Remaining());
    out.Text("\n");
}

// One call covers the three style classes, two of which are defined elsewhere. The factory can
// build a stored object of these types only after it has run.
void RegisterLogicalStyleClasses(vantu::ObjectFactory& factory) {
    factory.Register(OBJTYP_LCHARSTYLE, {vantu::LoadObject<CLLCharStyle>, nullptr});
    factory.Register(OBJTYP_LFONT, {vantu::LoadObject<CLLFont>, nullptr});
    factory.Register(OBJTYP_LPARASTYLE, {vantu::LoadObject<CLLParaStyle>, nullptr});
}
