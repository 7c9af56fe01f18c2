#define VANTU_UNIT "LORuleLine"

#include "output/LORuleLine.h"

#include "VantuDump.h"
#include "VantuNames.h"
#include "blocks/Fields.h"
#include "core/HeldLock.h"
#include "codec/LObjData.h"
#include "codec/ErrorUtil.h"
#include "core/ObjectFactory.h"
#include "core/VantuObjList.h"
#include "output/LOContainer.h"

namespace {

// The reference kinds and the absolute position are stored from this version on.
constexpr uint32_t kVersionPlacement = 0x1001;

} // namespace

CLORuleLine::CLORuleLine(CVantuObjList* table, uint32_t parentLocalId)
    : CVantuObject(table, kObjType, parentLocalId) {}

CLORuleLine::CLORuleLine(CVantuObjList* table, CLObjData& record) : CVantuObject(table, kObjType, record) {
    V_GUARD(GetObjId(), {
        record.ReadLineAttr(m_line);
        record.ReadDirection(m_direction);
        record.ReadPosition(m_position);
        record.ReadU32(m_length);
        if (record.AtLeast(kVersionPlacement)) {
            record.ReadRelativeTo(m_relativeTo);
            record.ReadPosition(m_absPosition);
        }
    });
}

CLORuleLine::~CLORuleLine() = default;

void CLORuleLine::Write(CLObjData& buffer) {
    V_GUARD(GetObjId(), {
        WriteBase(buffer);
        buffer.WriteLineAttr(m_line);
        buffer.WriteDirection(m_direction);
        buffer.WritePosition(m_position);
        buffer.WriteU32(m_length);
        if (buffer.AtLeast(kVersionPlacement)) {
            buffer.WriteRelativeTo(m_relativeTo);
            buffer.WritePosition(m_absPosition);
        }
    });
}

int32_t CLORuleLine::OpenRuleLine() {
    return V_GUARD(GetObjId(), { return vantu::OpenObject(*this); });
}

int32_t CLORuleLine::CloseRuleLine() {
    return V_GUARD(GetObjId(), { return vantu::CloseObject(*this); });
}

void CLORuleLine::DeleteRuleLine() {
    // The rule line is destroyed by its Delete: nothing of it is touched afterwards.
    V_GUARD(GetObjId(), { Delete(); });
}

void CLORuleLine::Save() {
    V_GUARD(GetObjId(), { vantu::SaveObject(*this); });
}

void CLORuleLine::SetLineAttr(_LS_LINEATTR line) {
    // "No style given" is no change at all, not even a read-only refusal.
    if (line.style == L_LS_NOSET) return;
    V_GUARD(GetObjId(), { vantu::SetField(*this, m_line, line); });
}

void CLORuleLine::GetLineAttr(_LS_LINEATTR* line) {
    V_GUARD(GetObjId(), { vantu::GetField(*this, m_line, line); });
}

V_FIELD(CLORuleLine, Direction, _LE_DIRECTION, m_direction)
V_FIELD(CLORuleLine, Length, uint32_t, m_length)
V_FIELD(CLORuleLine, AbsPosition, _LS_POSITION, m_absPosition)

void CLORuleLine::SetPosition(_LS_POSITION position, _LS_RELATIVETO relativeTo) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        m_position = position;
        m_relativeTo = relativeTo;
        MarkModified();
    });
}

void CLORuleLine::GetPosition(_LS_POSITION* position, _LS_RELATIVETO* relativeTo) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(position, GetObjId());
        vantu::RequireArg(relativeTo, GetObjId());
        *position = m_position;
        *relativeTo = m_relativeTo;
    });
}

// ---- the relative-to paragraph, kept by the parent ------------------------------------------------------

template <class F> void CLORuleLine::WithParent(F&& step) {
    const _LS_OBJID parentId = m_owner->MakeObjId(m_parentId);
    CVantuObject* parent = m_parentId != 0 ? m_owner->GetObject(m_parentId) : nullptr;
    if (!parent) V_RAISE(L_ERROR_OBJID, "Bad localId", parentId);
    // Given back on every way out, whatever the step did.
    vantu::HeldLock<uint32_t> held(*m_owner, m_parentId);
    auto* container = dynamic_cast<CLOContainer*>(parent);
    if (!container) V_RAISE(L_ERROR_OBJID, "Bad localId", parentId);
    step(*container);
}

void CLORuleLine::GetRelativeToParId(_LS_OBJID* paragraph) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(paragraph, GetObjId());
        uint32_t local = 0;
        WithParent([&](CLOContainer& parent) { parent.GetRelativeToParId(m_localId, &local); });
        *paragraph = local == 0 ? 0 : m_owner->MakeObjId(local);
    });
}

void CLORuleLine::SetRelativeToParId(_LS_OBJID paragraph) {
    V_GUARD(GetObjId(), {
        // The parent keeps the value and is marked modified by it, so it is saved with the parent.
        CheckWritable();
        WithParent(
            [&](CLOContainer& parent) { parent.SetRelativeToParId(m_localId, VantuIdLocal(paragraph)); });
    });
}

// ---- dump ----------------------------------------------------------------------------------------------

void CLORuleLine::Dump(char* buffer, size_t size) {
    vantu::DumpOut out(buffer, size);
    if (!out.Ok()) return;
    out.Banner("CLORuleLine").UInt("LocalId: ", m_localId).Text("Line Attr: ");
    L_AddLineAttrStr(out.Buffer(), m_line, out.Remaining());
    out.Text("\n").Name("Direction: ", L_GetDirectionName(m_direction)).Text("Relative To: ");
    L_AddRelativeToStr(out.Buffer(), m_relativeTo, out.Remaining());
    out.Text("\nPosition: ");
    L_AddPositionStr(out.Buffer(), m_position, out.Remaining());
    out.Text("\n").UInt("Length: ", m_length).Text("Absulute Position: ");
    L_AddPositionStr(out.Buffer(), m_absPosition, out.Remaining());
    out.Text("\n");
}

namespace vantu {

void RegisterOutputRuleLineClasses(ObjectFactory& factory) {
    factory.Register(CLORuleLine::kObjType, {LoadObject<CLORuleLine>, nullptr});
}

} // namespace vantu
