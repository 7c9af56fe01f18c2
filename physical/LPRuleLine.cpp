#define VANTU_UNIT "LPRuleLine"

#include "physical/LPRuleLine.h"

#include <cstring>

#include "VantuDump.h"
#include "blocks/Defaults.h"
#include "blocks/LObjData.h"
#include "core/ErrorUtil.h"
#include "core/VantuObjList.h"
#include "physical/LPZone.h"

CLPRuleLine::CLPRuleLine(CVantuObjList* table, uint32_t parentLocalId)
    : CVantuObject(table, OBJTYP_PRULELINE, parentLocalId), m_line(vantu::DefaultLineAttr()) {}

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
    return V_GUARD(GetObjId(), { return m_owner->Lock(m_localId); });
}

int32_t CLPRuleLine::ClosePRuleLine() {
    return V_GUARD(GetObjId(), { return m_owner->Unlock(m_localId); });
}

void CLPRuleLine::DeletePRuleLine() {
    // The rule line is destroyed by its Delete: nothing of it is touched afterwards.
    V_GUARD(GetObjId(), { Delete(); });
}

void CLPRuleLine::Save() {
    V_GUARD(GetObjId(), {
        Detach();
        m_owner->PutToScratch(m_localId);
    });
}

void CLPRuleLine::SetLineAttr(_LS_LINEATTR line) {
    V_GUARD(GetObjId(), {
        // "Not set" is no change: nothing is tested, stored or marked.
        if (line.style == L_LS_NOSET) return;
        CheckWritable();
        m_line = line;
        MarkModified();
    });
}

void CLPRuleLine::GetLineAttr(_LS_LINEATTR* line) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(line, GetObjId());
        *line = m_line;
    });
}

void CLPRuleLine::StorePair(_LS_POSITION& start, _LS_POSITION& end, _LS_POSITION newStart,
                            _LS_POSITION newEnd) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        start = newStart;
        end = newEnd;
        MarkModified();
    });
}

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

void CLPRuleLine::SetStatus(uint32_t status) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        m_status = status;
        MarkModified();
    });
}

void CLPRuleLine::GetStatus(uint32_t* status) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(status, GetObjId());
        *status = m_status;
    });
}

void CLPRuleLine::Write(CLObjData& buffer) {
    V_GUARD(GetObjId(), {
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
    if (!buffer || size == 0) return;
    size_t remaining = size - strnlen(buffer, size);
    char* b = buffer;
    size_t* r = &remaining;
    L_AddStr(b, "********** CLPRuleLine **********\n", r);
    L_AddStr(b, "LocalId: ", r);
    L_AddUIntStr(b, m_localId, r);
    L_AddStr(b, "\n", r);
    L_AddStr(b, "Line (Style, Width, Color ): ", r);
    L_AddLineAttrStr(b, m_line, r);
    L_AddStr(b, "\n", r);
    L_AddStr(b, "Original Position start(x,y), end(x,y): ", r);
    L_AddPositionStr(b, m_origStart, r);
    L_AddStr(b, ", : ", r);
    L_AddPositionStr(b, m_origEnd, r);
    L_AddStr(b, "\n", r);
    L_AddStr(b, "Position start(x,y), end(x,y): ", r);
    L_AddPositionStr(b, m_start, r);
    L_AddStr(b, ", : ", r);
    L_AddPositionStr(b, m_end, r);
    L_AddStr(b, "\n", r);
    L_AddStr(b, "Status Bits: ", r);
    L_AddHexUIntStr(b, m_status, r);
    L_AddStr(b, "\n", r);
}
