#define VANTU_UNIT "LPFrame"

#include "physical/LPFrame.h"

#include <cstring>
#include <memory>
#include <set>

#include "VantuDump.h"
#include "VantuNames.h"
#include "blocks/Defaults.h"
#include "blocks/Fields.h"
#include "blocks/TextFormat.h"
#include "codec/ErrorUtil.h"
#include "codec/LObjData.h"
#include "core/ObjectFactory.h"
#include "core/VantuObjList.h"
#include "physical/LPFont.h"
#include "physical/LPImage.h"
#include "physical/LPRuleLine.h"

// ---- the frame ----------------------------------------------------------------------------------------

CLPFrame::CLPFrame(CVantuObjList* table, uint32_t parentLocalId)
    : CVantuObject(table, OBJTYP_PFRAME, parentLocalId), m_frames(table) {
    const _LS_LINEATTR line = vantu::DefaultLineAttr();
    m_border = _LS_BORDER{line, line, line, line};
}

CLPFrame::CLPFrame(CVantuObjList* table, CLObjData& record)
    : CVantuObject(table, OBJTYP_PFRAME, record), m_frames(table) {
    V_GUARD(GetObjId(), {
        m_shape.Read(record);
        vantu::LoadBorder(record, m_border);
        record.ReadColor(m_backgroundColor);
        ReadLocalIdList(record, m_frames);
        record.ReadU32(m_frameType);
    });
}

CLPFrame::~CLPFrame() = default;

int32_t CLPFrame::OpenPFrame() {
    return V_GUARD(GetObjId(), { return vantu::OpenObject(*this); });
}

int32_t CLPFrame::ClosePFrame() {
    return V_GUARD(GetObjId(), { return vantu::CloseObject(*this); });
}

void CLPFrame::DeletePFrame() {
    // The frame is destroyed by its Delete: nothing of it is touched afterwards.
    V_GUARD(GetObjId(), { Delete(); });
}

void CLPFrame::Save() {
    V_GUARD(GetObjId(), { vantu::SaveObject(*this); });
}

void CLPFrame::SetShape(_LS_SHAPE shape) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        m_shape.Set(shape, GetObjId());
        MarkModified();
    });
}

void CLPFrame::GetShape(_LS_SHAPE* shape) {
    V_GUARD(GetObjId(), { m_shape.Get(shape, GetObjId()); });
}

void CLPFrame::SetBorder(_LS_BORDER border) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        vantu::MergeBorder(m_border, border);
        MarkModified();
    });
}

void CLPFrame::GetBorder(_LS_BORDER* border) {
    V_GUARD(GetObjId(), { vantu::GetField(*this, m_border, border); });
}

V_FIELD(CLPFrame, BackgroundColor, uint32_t, m_backgroundColor)
V_FIELD(CLPFrame, FrameType, uint32_t, m_frameType)

// ---- nested frames --------------------------------------------------------------------------------

_LS_OBJID CLPFrame::AddPFrame() {
    return V_GUARD(GetObjId(), { return Children().AddNew(vantu::ChildList::MakeChild<CLPFrame>); });
}

_LS_OBJID CLPFrame::InsertPFrame(_LS_OBJID after) {
    return V_GUARD(GetObjId(),
                   { return Children().InsertNew(vantu::ChildList::MakeChild<CLPFrame>, after); });
}

void CLPFrame::InsertThisPFrame(_LS_OBJID after) {
    V_GUARD(GetObjId(), { Children().InsertParked(after); });
}

void CLPFrame::CreatePFrameIterator(L_ITERATOR* handle) {
    V_GUARD(GetObjId(), { Children().CreateIterator(handle); });
}

void CLPFrame::DeletePFrameIterator(L_ITERATOR handle) {
    V_GUARD(GetObjId(), { Children().DeleteIterator(handle); });
}

void CLPFrame::InitPFrameIterator(L_ITERATOR handle, int32_t fromEnd) {
    V_GUARD(GetObjId(), { Children().InitIterator(handle, fromEnd); });
}

_LS_OBJID CLPFrame::NextPFrameId(_LS_OBJID* id, L_ITERATOR handle) {
    return V_GUARD(GetObjId(), { return Children().Next(id, handle); });
}

_LS_OBJID CLPFrame::PrevPFrameId(_LS_OBJID* id, L_ITERATOR handle) {
    return V_GUARD(GetObjId(), { return Children().Prev(id, handle); });
}

void CLPFrame::ChangePFrameOrder(_LS_OBJID first, _LS_OBJID second) {
    V_GUARD(GetObjId(), { Children().ChangeOrder(first, second); });
}

void CLPFrame::GetNumberOfPFrame(uint32_t* count) {
    V_GUARD(GetObjId(), { Children().Count(count); });
}

void CLPFrame::RemoveChild(uint32_t childType, uint32_t childLocalId) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        if (childType == OBJTYP_PFRAME) m_frames.Remove(childLocalId);
        MarkModified();
    });
}

void CLPFrame::DeleteChildren() {
    // Each child's Delete deletes its own nested frames first and takes its entry out of this
    // list; a damaged file whose list names the frame (or an ancestor) again is refused.
    V_GUARD(GetObjId(), { Children().DeleteOwned(); });
}

void CLPFrame::Write(CLObjData& buffer) {
    V_GUARD_SELF({
        WriteBase(buffer);
        m_shape.Write(buffer);
        for (const _LS_LINEATTR& line : {m_border.top, m_border.bottom, m_border.left, m_border.right})
            buffer.WriteLineAttr(line);
        buffer.WriteColor(m_backgroundColor);
        WriteLocalIdList(buffer, m_frames);
        buffer.WriteFrameType(static_cast<_LE_FRAMETYPE>(m_frameType));
    });
}

void CLPFrame::Dump(char* buffer, size_t size) {
    vantu::DumpOut out(buffer, size);
    if (!out.Ok()) return;
    out.Banner("CLPFrame").UInt("LocalId: ", m_localId).Shape("Shape: ", m_shape.View());
    out.Text("Border(top,bottom,left,right): (");
    L_AddLineAttrStr(out.Buffer(), m_border.top, out.Remaining());
    out.Text(" , ");
    L_AddLineAttrStr(out.Buffer(), m_border.bottom, out.Remaining());
    out.Text(" , ");
    L_AddLineAttrStr(out.Buffer(), m_border.left, out.Remaining());
    out.Text(" , ");
    L_AddLineAttrStr(out.Buffer(), m_border.right, out.Remaining());
    out.Text(")\n")
        .Color("Background Color: ", m_backgroundColor)
        .IdList("PFrameIdList: ", m_frames)
        .Name("Frame Type: ", L_GetFrameTypeName(m_frameType));
}

void RegisterPhysicalChildClasses(vantu::ObjectFactory& factory) {
    factory.Register(OBJTYP_PIMAGE, {vantu::LoadObject<CLPImage>, nullptr});
    factory.Register(OBJTYP_PRULELINE, {vantu::LoadObject<CLPRuleLine>, nullptr});
    factory.Register(OBJTYP_PFONT, {vantu::LoadObject<CLPFont>, nullptr});
    factory.Register(OBJTYP_PFRAME, {vantu::LoadObject<CLPFrame>, nullptr});
}
