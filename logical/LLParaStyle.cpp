// Holds one paragraph format, a link to a character style and a name, and gives typed access to
// them on behalf of the pages' paragraphs. Setters and tab operations of the format run through
// the helper that Ops returns, while whole-format and single-field reads go straight to the held
// format. The loading constructor and Write are two halves of one record layout and must change
// together. Apart from Dump, the operations run their bodies inside a guard macro, most of them
// with the style's own identifier.
#define VANTU_UNIT "LLParaStyle"

#include "logical/LLParaStyle.h"

#include <cstring>

#include "VantuDump.h"
#include "blocks/Fields.h"
#include "codec/ErrorUtil.h"
#include "codec/LObjData.h"
#include "core/VantuMgr.h"
#include "core/VantuObjList.h"

using namespace vantu::parfield;

CLLParaStyle::CLLParaStyle(CVantuObjList* table, uint32_t parentLocalId)
    : CVantuObject(table, OBJTYP_LPARASTYLE, parentLocalId) {}

// The base constructor takes the record first, so the body starts reading behind the base part.
// The order format, character style id, name is the one Write produces; a field read out of turn
// would shift everything after it.
CLLParaStyle::CLLParaStyle(CVantuObjList* table, CLObjData& record)
    : CVantuObject(table, OBJTYP_LPARASTYLE, record) {
    V_GUARD(GetObjId(), {
        m_format.Load(record);
        record.ReadLocalId(m_charStyle);
        record.ReadWString(m_name);
    });
}

CLLParaStyle::~CLLParaStyle() = default;

int32_t CLLParaStyle::OpenLParaStyle() {
    return V_GUARD(GetObjId(), { return vantu::OpenObject(*this); });
}

int32_t CLLParaStyle::CloseLParaStyle() {
    return V_GUARD(GetObjId(), { return vantu::CloseObject(*this); });
}

void CLLParaStyle::DeleteLParaStyle() {
    // The style is destroyed by its Delete: nothing of it is touched afterwards.
    V_GUARD(GetObjId(), { Delete(); });
}

void CLLParaStyle::Save() {
    V_GUARD(GetObjId(), { vantu::SaveObject(*this); });
}

// ---- the format ----------------------------------------------------------------------------------

void CLLParaStyle::SetParFormat(_LS_PARATTR format) {
    V_GUARD(GetObjId(), { Ops().SetParFormat(format); });
}

void CLLParaStyle::ClearParFormatSetBits(uint32_t bits) {
    V_GUARD(GetObjId(), { Ops().ClearBits(bits); });
}

// Gives only what the style itself holds. There is no resolve argument as in the paragraph's
// getter, because a paragraph completes its unset fields from here in a single step.
void CLLParaStyle::GetParFormat(_LS_PARATTR* format) {
    V_GUARD(GetObjId(), { m_format.CopyOut(format, CLParaFormat::TabsOut::kWhenFlagged, GetObjId()); });
}

// Common path of the ten single-field setters: the descriptor picks the member of the format, and
// the value type follows from the caller's argument. SetLeftIndent(200), for instance, becomes
// Ops().Set(kLeftIndent, 200).
template <class M, class V> void CLLParaStyle::SetField(const vantu::ParField<M>& field, V value) {
    V_GUARD(GetObjId(), { Ops().Set(field, value); });
}

// Counterpart of SetField, but it reads the held format directly. The isSet result lets the caller
// tell a field the style sets from one it leaves open.
template <class M, class V>
void CLLParaStyle::GetField(const vantu::ParField<M>& field, V* value, uint32_t* isSet) {
    V_GUARD(GetObjId(), { m_format.Get(field, value, isSet, GetObjId()); });
}

void CLLParaStyle::SetAlignment(uint32_t alignment) { SetField(kAlignment, alignment); }
void CLLParaStyle::SetFirstLineIndent(int32_t indent) { SetField(kFirstLineIndent, indent); }
void CLLParaStyle::SetLeftIndent(int32_t indent) { SetField(kLeftIndent, indent); }
void CLLParaStyle::SetRightIndent(int32_t indent) { SetField(kRightIndent, indent); }
void CLLParaStyle::SetSpaceBefore(int32_t space) { SetField(kSpaceBefore, space); }
void CLLParaStyle::SetSpaceAfter(int32_t space) { SetField(kSpaceAfter, space); }
void CLLParaStyle::SetLineSpacing(_LS_LINESPACING spacing) { SetField(kLineSpacing, spacing); }
void CLLParaStyle::SetBullets(_LS_BULLETS bullets) { SetField(kBullets, bullets); }
void CLLParaStyle::SetPagination(_LS_PAGINATION pagination) { SetField(kPagination, pagination); }
void CLLParaStyle::SetDropCap(_LS_DROPCAP dropCap) { SetField(kDropCap, dropCap); }

void CLLParaStyle::GetAlignment(_LE_ALIGNMENT* alignment, uint32_t* isSet) {
    GetField(kAlignment, alignment, isSet);
}
void CLLParaStyle::GetFirstLineIndent(int32_t* indent, uint32_t* isSet) {
    GetField(kFirstLineIndent, indent, isSet);
}
void CLLParaStyle::GetLeftIndent(int32_t* indent, uint32_t* isSet) { GetField(kLeftIndent, indent, isSet); }
void CLLParaStyle::GetRightIndent(int32_t* indent, uint32_t* isSet) { GetField(kRightIndent, indent, isSet); }
void CLLParaStyle::GetSpaceBefore(int32_t* space, uint32_t* isSet) { GetField(kSpaceBefore, space, isSet); }
void CLLParaStyle::GetSpaceAfter(int32_t* space, uint32_t* isSet) { GetField(kSpaceAfter, space, isSet); }
void CLLParaStyle::GetLineSpacing(_LS_LINESPACING* spacing, uint32_t* isSet) {
    GetField(kLineSpacing, spacing, isSet);
}
void CLLParaStyle::GetBullets(_LS_BULLETS* bullets, uint32_t* isSet) { GetField(kBullets, bullets, isSet); }
void CLLParaStyle::GetPagination(_LS_PAGINATION* pagination, uint32_t* isSet) {
    GetField(kPagination, pagination, isSet);
}
void CLLParaStyle::GetDropCap(_LS_DROPCAP* dropCap, uint32_t* isSet) { GetField(kDropCap, dropCap, isSet); }

// ---- tabs ----------------------------------------------------------------------------------------

void CLLParaStyle::SetTabs(const _LS_TAB* tabs, int32_t count) {
    V_GUARD(GetObjId(), { Ops().SetTabs(tabs, count); });
}

void CLLParaStyle::GetTabs(_LS_TAB** tabs, int32_t* count) {
    V_GUARD(GetObjId(), { m_format.Tabs().CopyOut(tabs, count, GetObjId()); });
}

void CLLParaStyle::AddTab(_LS_TAB tab) {
    V_GUARD(GetObjId(), { Ops().AddTab(tab); });
}

void CLLParaStyle::DeleteTab(_LS_TAB tab) {
    V_GUARD(GetObjId(), { Ops().DeleteTab(tab); });
}

void CLLParaStyle::DeleteAllTabs() {
    V_GUARD(GetObjId(), { Ops().DeleteAllTabs(); });
}

// No handle is passed, so a style has one tab walk at a time: starting a second one restarts the
// first.
void CLLParaStyle::InitTabIterator() {
    V_GUARD(GetObjId(), { Ops().InitTabIterator(); });
}

void CLLParaStyle::NextTab(_LS_TAB* tab, uint32_t* found) {
    V_GUARD(GetObjId(), { Ops().NextTab(tab, found); });
}

// ---- character style and name --------------------------------------------------------------------

void CLLParaStyle::SetLCharStyle(_LS_OBJID charStyle) {
    // Only the local part of the identifier is kept, and neither its existence nor its type is
    // tested here. A local part of 0 means no character style.
    V_GUARD(GetObjId(), {
        CheckWritable();
        m_charStyle = VantuIdLocal(charStyle);
        MarkModified();
    });
}

// A link whose target is gone is forgotten on reading: with 7 held and no object 7 in the table,
// the field becomes 0 and the caller gets the identifier made from 0. This happens in memory only,
// without MarkModified, so a mere read does not mark the style as changed.
void CLLParaStyle::GetLCharStyle(_LS_OBJID* charStyle) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(charStyle, GetObjId());
        if (m_charStyle != 0 && !m_owner->Exists(m_charStyle)) m_charStyle = 0;
        *charStyle = m_owner->MakeObjId(m_charStyle);
    });
}

void CLLParaStyle::SetStyleName(const VWCHAR* name) {
    // Writability is checked before the name is touched, and the style is marked modified only
    // after the assignment has gone through.
    V_GUARD(GetObjId(), {
        CheckWritable();
        vantu::AssignName(m_name, name, GetObjId());
        MarkModified();
    });
}

void CLLParaStyle::GetStyleName(const VWCHAR** name) {
    V_GUARD(GetObjId(), { vantu::NameToResultBuffer(m_name, name, GetObjId()); });
}

// ---- stored form and dump ------------------------------------------------------------------------

void CLLParaStyle::Write(CLObjData& buffer) {
    // The character style id goes out as held, without the existence test that GetLCharStyle
    // makes.
    V_GUARD_SELF({
        WriteBase(buffer);
        m_format.Store(buffer);
        buffer.WriteLocalId(m_charStyle);
        buffer.WriteWString(m_name);
    });
}

void CLLParaStyle::Dump(char* buffer, size_t size) {
    vantu::DumpOut out(buffer, size);
    if (!out.Ok()) return;
    out.Banner("CLLParaStyle").UInt("LocalId: ", m_localId).Text("Paragraph Attribute: ");
    // Buffer and Remaining are asked for again at each helper call, because text has been added
    // since the last one and the original size would overstate the room left.
    L_AddParAttrStr(out.Buffer(), out.Remaining(), m_format.View());
    out.Text("\n").UInt("Character Style Id: ", m_charStyle).Text("Style Name: ");
    L_AddWString(out.Buffer(), m_name, out.Remaining());
    out.Text("\n");
}
