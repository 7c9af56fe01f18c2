// Keeps the values of one rule line and carries them between callers, the object and its stored
// record. The original and the current pair of points share StorePair and FetchPair, so both pairs
// get the same write check and the same null checks. The loading constructor and Write pass over
// the fields in one common order, and a field added to one has to be added at the same place in
// the other.
#define VANTU_UNIT "LPRuleLine"

#include "physical/LPRuleLine.h"

#include <cstring>

#include "VantuDump.h"
#include "blocks/Defaults.h"
#include "blocks/Fields.h"
#include "codec/ErrorUtil.h"
#include "codec/LObjData.h"
#include "core/VantuObjList.h"
#include "physical/LPZone.h"

CLPRuleLine::CLPRuleLine(CVantuObjList* table, uint32_t parentLocalId)
    : CVantuObject(table, OBJTYP_PRULELINE, parentLocalId), m_line(vantu::DefaultLineAttr()) {}

// The base constructor has taken its own part of the record before the body runs, so the reads
// begin at the line attribute. A read that throws ends the construction, and no half-filled rule
// line comes out of it.
CLPRuleLine::CLPRuleLine(CVantuObjList* table, CLObjData& record)
    : CVantuObject(table, OBJTYP_PRULELINE, record) {
    V_GUARD(GetObjId(), {
        record.ReadLineAttr(m_line);
        record.ReadPosition(m_origStart);
        record.ReadPosition(m_origEnd);
        record.ReadPosition(m_start);
        record.ReadPosition(m_end);
        record.ReadU32(m_status);
    });
}

CLPRuleLine::~CLPRuleLine() = default;

int32_t CLPRuleLine::OpenPRuleLine() {
    return V_GUARD(GetObjId(), { return vantu::OpenObject(*this); });
}

int32_t CLPRuleLine::ClosePRuleLine() {
    return V_GUARD(GetObjId(), { return vantu::CloseObject(*this); });
}

void CLPRuleLine::DeletePRuleLine() {
    // The rule line is destroyed by its Delete: nothing of it is touched afterwards.
    V_GUARD(GetObjId(), { Delete(); });
}

void CLPRuleLine::Save() {
    V_GUARD(GetObjId(), { vantu::SaveObject(*this); });
}

// A style of L_LS_NOSET discards the whole argument: {L_LS_NOSET, 50, 0} leaves the width and
// colour alone too. Once another style is stored, this setter cannot bring the line back to "not
// set".
void CLPRuleLine::SetLineAttr(_LS_LINEATTR line) {
    // "Not set" is no change: nothing is tested, stored or marked.
    if (line.style == L_LS_NOSET) return;
    V_GUARD(GetObjId(), { vantu::SetField(*this, m_line, line); });
}

void CLPRuleLine::GetLineAttr(_LS_LINEATTR* line) {
    V_GUARD(GetObjId(), { vantu::GetField(*this, m_line, line); });
}

// The references name the members to fill, so setting the original pair leaves the current one
// alone. The write check comes before the first assignment: a refused call changes neither point.
void CLPRuleLine::StorePair(_LS_POSITION& start, _LS_POSITION& end, _LS_POSITION newStart,
                            _LS_POSITION newEnd) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        start = newStart;
        end = newEnd;
        MarkModified();
    });
}

// Both pointers are checked before either is written, so a null end pointer leaves the caller's
// start as it was.
void CLPRuleLine::FetchPair(const _LS_POSITION& start, const _LS_POSITION& end, _LS_POSITION* outStart,
                            _LS_POSITION* outEnd) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(outStart, GetObjId());
        vantu::RequireArg(outEnd, GetObjId());
        *outStart = start;
        *outEnd = end;
    });
}

void CLPRuleLine::SetOrigPosition(_LS_POSITION start, _LS_POSITION end) {
    StorePair(m_origStart, m_origEnd, start, end);
}

void CLPRuleLine::GetOrigPosition(_LS_POSITION* start, _LS_POSITION* end) {
    FetchPair(m_origStart, m_origEnd, start, end);
}

void CLPRuleLine::SetPosition(_LS_POSITION start, _LS_POSITION end) { StorePair(m_start, m_end, start, end); }

void CLPRuleLine::GetPosition(_LS_POSITION* start, _LS_POSITION* end) {
    FetchPair(m_start, m_end, start, end);
}

// Defines SetStatus and GetStatus over m_status.
V_FIELD(CLPRuleLine, Status, uint32_t, m_status)

void CLPRuleLine::Write(CLObjData& buffer) {
    // After the base part this adds 12 bytes of line attribute, 4 x 8 bytes of points and 4 of
    // status, 48 in all.
    V_GUARD_SELF({
        WriteBase(buffer);
        buffer.WriteLineAttr(m_line);
        buffer.WritePosition(m_origStart);
        buffer.WritePosition(m_origEnd);
        buffer.WritePosition(m_start);
        buffer.WritePosition(m_end);
        buffer.WriteU32(m_status);
    });
}

void CLPRuleLine::Dump(char* buffer, size_t size) {
    vantu::DumpOut out(buffer, size);
    if (!out.Ok()) return;
    // Buffer and room are asked for anew at each append, because the text before it has used some
    // of the room.
    auto pair = [&](const char* label, const _LS_POSITION& start, const _LS_POSITION& end) {
        out.Text(label);
        L_AddPositionStr(out.Buffer(), start, out.Remaining());
        out.Text(", : ");
        L_AddPositionStr(out.Buffer(), end, out.Remaining());
        out.Text("\n");
    };
    out.Banner("CLPRuleLine").UInt("LocalId: ", m_localId).Text("Line (Style, Width, Color ): ");
    L_AddLineAttrStr(out.Buffer(), m_line, out.Remaining());
    out.Text("\n");
    pair("Original Position start(x,y), end(x,y): ", m_origStart, m_origEnd);
    pair("Position start(x,y), end(x,y): ", m_start, m_end);
    out.Text("Status Bits: ");
    L_AddHexUIntStr(out.Buffer(), m_status, out.Remaining());
    out.Text("\n");
}
