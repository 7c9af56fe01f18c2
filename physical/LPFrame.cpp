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

namespace {

// Gives back one lock of an object on every way out; the normal path releases it explicitly so
// that a failing unlock is reported.
class Held {
public:
    Held(CVantuObjList& table, uint32_t localId) : m_table(table), m_localId(localId) {}
    ~Held() {
        if (!m_held) return;
        try {
            m_table.Unlock(m_localId);
        } catch (CLError* e) {
            e->Erase();
        } catch (...) {
        }
    }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    void Release() {
        m_held = false;
        m_table.Unlock(m_localId);
    }

private:
    CVantuObjList& m_table;
    uint32_t m_localId;
    bool m_held = true;
};

// The parent of an object of the table, loading it for a moment when it is not in memory; 0 when
// the id names no object.
uint32_t ParentOf(CVantuObjList& table, uint32_t localId) {
    const CVantuObjList::Entry* entry = table.FindEntry(localId);
    if (!entry || (entry->status & CVantuObjList::kDeleted) == CVantuObjList::kDeleted) return 0;
    if (entry->object) return entry->object->GetParentId();
    CVantuObject* object = table.GetObject(localId);
    if (!object) return 0;
    const uint32_t parent = object->GetParentId();
    table.Unlock(localId);
    return parent;
}

} // namespace

// ---- the shared child list --------------------------------------------------------------------------

namespace vantu {

bool IsSelfOrAncestor(CVantuObjList& table, uint32_t candidate, uint32_t start) {
    std::set<uint32_t> seen;
    for (uint32_t id = start; id != 0 && seen.insert(id).second; id = ParentOf(table, id))
        if (id == candidate) return true;
    return false;
}

CVantuObjList& ChildList::Table() const {
    CVantuObjList* table = m_holder.GetOwner();
    if (!table) V_RAISE(L_FERROR_INTERNAL, "", m_holder.GetObjId());
    return *table;
}

_LS_OBJID ChildList::NewChild(Make make, bool append, uint32_t afterLocalId) {
    m_holder.CheckWritable();
    CVantuObjList& table = Table();
    std::unique_ptr<CVantuObject> made(make(&table, m_holder.GetLocalId()));
    const uint32_t id = table.NewId(made.get());
    made.release(); // the table holds it now
    try {
        table.Lock(id);
        if (append)
            m_list.Add(id);
        else
            m_list.Insert(afterLocalId, id);
    } catch (...) {
        // The child never became one: it leaves the table again, so nothing is left behind.
        try {
            table.DeleteObject(id);
        } catch (CLError* inner) {
            inner->Erase();
        } catch (...) {
        }
        throw;
    }
    m_holder.MarkModified();
    return table.MakeObjId(id);
}

_LS_OBJID ChildList::AddNew(Make make) { return NewChild(make, true, 0); }

_LS_OBJID ChildList::InsertNew(Make make, _LS_OBJID after) {
    return NewChild(make, false, VantuIdLocal(after));
}

void ChildList::InsertParked(_LS_OBJID after) {
    m_holder.CheckWritable();
    CVantuObjList& table = Table();
    // Taking it clears it: from here on nothing is parked, whatever happens next.
    const _LS_OBJID parked = table.GetFromScratch();
    if (parked == 0 || VantuIdSlot(parked) != table.GetSlot() || VantuIdPage(parked) != table.GetPage())
        V_RAISE(L_ERROR_OBJID, "Bad Page id.", parked);
    const uint32_t local = VantuIdLocal(parked);
    CVantuObject* object = local != 0 ? table.GetObject(local) : nullptr;
    if (!object) V_RAISE(L_FERROR_INTERNAL, "", m_holder.GetObjId());
    Held lock(table, local);
    // The holder may not end up below the object it takes in: the tree would become a loop that
    // every recursive walk (deletion, dumps) follows for ever.
    if (IsSelfOrAncestor(table, local, m_holder.GetLocalId()))
        V_RAISE(L_ERROR_PARAMETER, "Object would be its own ancestor", parked);
    // Listed only once it is known to exist and to fit: a refused insert leaves no dead entry.
    m_list.Insert(VantuIdLocal(after), local);
    object->SetParentId(m_holder.GetLocalId());
    object->MarkModified();
    lock.Release();
    m_holder.MarkModified();
}

void ChildList::CreateIterator(L_ITERATOR* handle) {
    if (!handle) return;
    m_holder.WarnIfNotOpened();
    m_list.CreateIterator(handle);
}

void ChildList::DeleteIterator(L_ITERATOR handle) {
    m_holder.WarnIfNotOpened();
    if (handle && m_list.FindIterator(handle) < 0)
        V_RAISE(L_ERROR_PARAMETER, "Unknown iterator", m_holder.GetObjId());
    m_list.DeleteIterator(handle);
}

void ChildList::InitIterator(L_ITERATOR handle, int32_t fromEnd) {
    m_holder.WarnIfNotOpened();
    m_list.InitIterator(handle, fromEnd != 0);
}

_LS_OBJID ChildList::Step(_LS_OBJID* id, L_ITERATOR handle, bool forward) {
    m_holder.WarnIfNotOpened();
    RequireArg(id, m_holder.GetObjId());
    uint32_t local = 0;
    const bool found = forward ? m_list.NextId(local, handle) : m_list.PrevId(local, handle);
    const _LS_OBJID result = found ? Table().MakeObjId(local) : 0;
    *id = result;
    return result;
}

_LS_OBJID ChildList::Next(_LS_OBJID* id, L_ITERATOR handle) { return Step(id, handle, true); }
_LS_OBJID ChildList::Prev(_LS_OBJID* id, L_ITERATOR handle) { return Step(id, handle, false); }

void ChildList::ChangeOrder(_LS_OBJID first, _LS_OBJID second) {
    m_holder.CheckWritable();
    m_list.ChangeOrder(VantuIdLocal(first), VantuIdLocal(second));
    m_holder.MarkModified();
}

uint32_t ChildList::Count() { return m_list.GetNumberOfIds(); }

} // namespace vantu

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
