#define VANTU_UNIT "LPFrame"

#include "physical/LPFrame.h"

#include <cstring>
#include <memory>
#include <set>

#include "VantuDump.h"
#include "VantuNames.h"
#include "blocks/Defaults.h"
#include "blocks/LObjData.h"
#include "blocks/TextFormat.h"
#include "core/ErrorUtil.h"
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
    return V_GUARD(GetObjId(), { return m_owner->Lock(m_localId); });
}

int32_t CLPFrame::ClosePFrame() {
    return V_GUARD(GetObjId(), { return m_owner->Unlock(m_localId); });
}

void CLPFrame::DeletePFrame() {
    // The frame is destroyed by its Delete: nothing of it is touched afterwards.
    V_GUARD(GetObjId(), { Delete(); });
}

void CLPFrame::Save() {
    V_GUARD(GetObjId(), {
        Detach();
        m_owner->PutToScratch(m_localId);
    });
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
        _LS_LINEATTR* sides[] = {&m_border.top, &m_border.bottom, &m_border.left, &m_border.right};
        const _LS_LINEATTR given[] = {border.top, border.bottom, border.left, border.right};
        for (int i = 0; i < 4; ++i)
            if (given[i].style != L_LS_NOSET) *sides[i] = given[i];
        MarkModified();
    });
}

void CLPFrame::GetBorder(_LS_BORDER* border) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(border, GetObjId());
        *border = m_border;
    });
}

void CLPFrame::SetBackgroundColor(uint32_t color) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        m_backgroundColor = color;
        MarkModified();
    });
}

void CLPFrame::GetBackgroundColor(uint32_t* color) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(color, GetObjId());
        *color = m_backgroundColor;
    });
}

void CLPFrame::SetFrameType(uint32_t type) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        m_frameType = type;
        MarkModified();
    });
}

void CLPFrame::GetFrameType(uint32_t* type) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(type, GetObjId());
        *type = m_frameType;
    });
}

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
    V_GUARD(GetObjId(), {
        vantu::RequireArg(count, GetObjId());
        *count = Children().Count();
    });
}

void CLPFrame::RemoveChild(uint32_t childType, uint32_t childLocalId) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        if (childType == OBJTYP_PFRAME) m_frames.Remove(childLocalId);
        MarkModified();
    });
}

void CLPFrame::DeleteChildren() {
    V_GUARD(GetObjId(), {
        CheckWritable();
        if (m_deleting) V_RAISE(L_FERROR_INTERNAL, "", GetObjId());
        m_deleting = true;
        struct Reset {
            bool& flag;
            ~Reset() { flag = false; }
        } reset{m_deleting};
        // Each child's Delete deletes its own nested frames first and takes its entry out of
        // this list; the list's walk stays on a live entry meanwhile.
        m_frames.DeleteAll();
        MarkModified();
    });
}

void CLPFrame::Write(CLObjData& buffer) {
    V_GUARD(GetObjId(), {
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
    if (!buffer || size == 0) return;
    size_t remaining = size - strnlen(buffer, size);
    char* b = buffer;
    size_t* r = &remaining;
    L_AddStr(b, "********** CLPFrame **********\n", r);
    L_AddStr(b, "LocalId: ", r);
    L_AddUIntStr(b, m_localId, r);
    L_AddStr(b, "\n", r);
    L_AddStr(b, "Shape: ", r);
    L_AddShapeStr(b, r, m_shape.View());
    L_AddStr(b, "\n", r);
    L_AddStr(b, "Border(top,bottom,left,right): (", r);
    L_AddLineAttrStr(b, m_border.top, r);
    L_AddStr(b, " , ", r);
    L_AddLineAttrStr(b, m_border.bottom, r);
    L_AddStr(b, " , ", r);
    L_AddLineAttrStr(b, m_border.left, r);
    L_AddStr(b, " , ", r);
    L_AddLineAttrStr(b, m_border.right, r);
    L_AddStr(b, ")\n", r);
    L_AddStr(b, "Background Color: ", r);
    L_AddColorStr(b, m_backgroundColor, r);
    L_AddStr(b, "\n", r);
    L_AddStr(b, "PFrameIdList: ", r);
    L_AddLocalIdListStr(b, m_frames, r);
    L_AddStr(b, "\n", r);
    L_AddStr(b, "Frame Type: ", r);
    L_AddStr(b, L_GetFrameTypeName(m_frameType), r);
    L_AddStr(b, "\n", r);
}

void RegisterPhysicalChildClasses(vantu::ObjectFactory& factory) {
    factory.Register(OBJTYP_PIMAGE, {vantu::LoadObject<CLPImage>, nullptr});
    factory.Register(OBJTYP_PRULELINE, {vantu::LoadObject<CLPRuleLine>, nullptr});
    factory.Register(OBJTYP_PFONT, {vantu::LoadObject<CLPFont>, nullptr});
    factory.Register(OBJTYP_PFRAME, {vantu::LoadObject<CLPFrame>, nullptr});
}
