// Keeps the line attributes, end points, anchor and status of a rule line, together with a list of
// local ids. The record constructor and Write handle them in one fixed order after the base part,
// so neither can change alone. Setters store a value and mark the object modified.
#define VANTU_UNIT "LLRuleLine"

#include "logical/LLRuleLine.h"

#include "VantuDump.h"
#include "blocks/Fields.h"
#include "codec/ErrorUtil.h"
#include "codec/LObjData.h"
#include "logical/LLShapedBox.h"

CLLRuleLine::CLLRuleLine(CVantuObjList* table, uint32_t parentLocalId)
    : CVantuObject(table, OBJTYP_LRULELINE, parentLocalId), m_pRuleLines(table) {}

CLLRuleLine::CLLRuleLine(CVantuObjList* table, CLObjData& record)
    : CVantuObject(table, OBJTYP_LRULELINE, record), m_pRuleLines(table) {
    // The anchor is read into a zeroed local first, so m_anchor is replaced only once ReadAnchor
    // has returned.
    V_GUARD(GetObjId(), {
        ReadLocalIdList(record, m_pRuleLines);
        record.ReadLineAttr(m_line);
        record.ReadPosition(m_start);
        record.ReadPosition(m_end);
        _LS_ANCHOR anchor{};
        record.ReadAnchor(anchor);
        m_anchor = anchor;
        record.ReadU32(m_status);
    });
}

CLLRuleLine::~CLLRuleLine() = default;

int32_t CLLRuleLine::OpenLRuleLine() {
    return V_GUARD(GetObjId(), { return vantu::OpenObject(*this); });
}

int32_t CLLRuleLine::CloseLRuleLine() {
    return V_GUARD(GetObjId(), { return vantu::CloseObject(*this); });
}

void CLLRuleLine::DeleteLRuleLine() {
    // The rule line is destroyed by its Delete: nothing of it is touched afterwards.
    V_GUARD(GetObjId(), { Delete(); });
}

void CLLRuleLine::Save() {
    V_GUARD(GetObjId(), { vantu::SaveObject(*this); });
}

void CLLRuleLine::SetLineAttr(_LS_LINEATTR line) {
    // "No style given" is no change at all, not even a read-only refusal.
    if (line.style == L_LS_NOSET) return;
    // The style decides for the whole structure: with L_LS_NOSET whatever else the caller put into
    // line is dropped as well.
    V_GUARD(GetObjId(), { vantu::SetField(*this, m_line, line); });
}

void CLLRuleLine::GetLineAttr(_LS_LINEATTR* line) {
    V_GUARD(GetObjId(), { vantu::GetField(*this, m_line, line); });
}

void CLLRuleLine::SetPosition(_LS_POSITION start, _LS_POSITION end) {
    // The points are stored as given, without ordering them: start may lie right of or below end,
    // and GetPosition returns the same pair.
    V_GUARD(GetObjId(), {
        CheckWritable();
        m_start = start;
        m_end = end;
        MarkModified();
    });
}

void CLLRuleLine::GetPosition(_LS_POSITION* start, _LS_POSITION* end) {
    // Both pointers are checked first, so a null end leaves *start unwritten.
    V_GUARD(GetObjId(), {
        vantu::RequireArg(start, GetObjId());
        vantu::RequireArg(end, GetObjId());
        *start = m_start;
        *end = m_end;
    });
}

void CLLRuleLine::SetAnchor(_LS_ANCHOR anchor) {
    V_GUARD(GetObjId(), { vantu::SetAnchorField(*this, m_anchor, anchor); });
}

void CLLRuleLine::GetAnchor(_LS_ANCHOR* anchor) {
    V_GUARD(GetObjId(), { vantu::GetAnchorField(*this, m_anchor, anchor); });
}

V_FIELD(CLLRuleLine, Status, uint32_t, m_status)

void CLLRuleLine::Write(CLObjData& buffer) {
    // The id list goes straight behind the base part because the constructor reads it there. No
    // version test stands between the fields, so an added one would need its own to keep older
    // records readable.
    V_GUARD_SELF({
        WriteBase(buffer);
        WriteLocalIdList(buffer, m_pRuleLines);
        buffer.WriteLineAttr(m_line);
        buffer.WritePosition(m_start);
        buffer.WritePosition(m_end);
        buffer.WriteAnchor(m_anchor);
        buffer.WriteU32(m_status);
    });
}

void CLLRuleLine::Dump(char* buffer, size_t size) {
    vantu::DumpOut out(buffer, size);
    if (!out.Ok()) return;
    out.Banner("CLLRuleLine").UInt("LocalId: ", m_localId).IdList("PRule Line List: ", m_pRuleLines);
    out.Text("Line Attr: ");
    // Text and the L_Add functions fill the same buffer in turn, so Remaining() is asked anew for
    // each piece; a value kept from earlier would overstate the room left.
    L_AddLineAttrStr(out.Buffer(), m_line, out.Remaining());
    out.Text("\nPosition start(x,y), end(x,y): ");
    L_AddPositionStr(out.Buffer(), m_start, out.Remaining());
    out.Text(", : ");
    L_AddPositionStr(out.Buffer(), m_end, out.Remaining());
    out.Text("\n").Anchor("Anchor: ", m_anchor).Text("Status: ");
    L_AddHexUIntStr(out.Buffer(), m_status, out.Remaining());
    out.Text("\n");
}
