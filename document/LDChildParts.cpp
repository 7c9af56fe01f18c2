#define VANTU_UNIT "LDChildParts"

#include "document/LDChildParts.h"

#include "codec/ErrorUtil.h"
#include "core/VantuMgr.h"
#include "core/VantuObjList.h"

namespace vantu {

namespace {

constexpr const char kNullId[] = "NULL_ID not allowed";

// A cursor of the list's own registry, freed on every way out.
class OwnCursor {
public:
    explicit OwnCursor(CLObjIdList& list) : m_list(list) { m_list.CreateIterator(&m_handle); }
    ~OwnCursor() { m_list.DeleteIterator(m_handle); }
    OwnCursor(const OwnCursor&) = delete;
    OwnCursor& operator=(const OwnCursor&) = delete;
    L_ITERATOR Handle() const { return m_handle; }

private:
    CLObjIdList& m_list;
    L_ITERATOR m_handle = nullptr;
};

} // namespace

// ---- references ---------------------------------------------------------------------------------

void ObjRefList::Add(_LS_OBJID id, bool refuseNull) {
    m_holder.CheckWritable();
    if (refuseNull && id == 0) V_RAISE(L_ERROR_PARAMETER, kNullId, m_holder.GetObjId());
    m_list.Add(id);
    m_holder.MarkModified();
}

void ObjRefList::Insert(_LS_OBJID after, _LS_OBJID id, bool refuseNull) {
    m_holder.CheckWritable();
    if (refuseNull && id == 0) V_RAISE(L_ERROR_PARAMETER, kNullId, m_holder.GetObjId());
    m_list.Insert(after, id);
    m_holder.MarkModified();
}

void ObjRefList::Remove(_LS_OBJID id) {
    m_holder.CheckWritable();
    m_list.Remove(id);
    m_holder.MarkModified();
}

void ObjRefList::ChangeOrder(_LS_OBJID first, _LS_OBJID second) {
    m_holder.CheckWritable();
    m_list.ChangeOrder(first, second);
    m_holder.MarkModified();
}

void ObjRefList::CreateIterator(L_ITERATOR* handle) {
    if (!handle) return;
    m_holder.WarnIfNotOpened();
    m_list.CreateIterator(handle);
}

void ObjRefList::DeleteIterator(L_ITERATOR handle) {
    m_holder.WarnIfNotOpened();
    m_list.DeleteIterator(handle);
}

void ObjRefList::InitIterator(L_ITERATOR handle, int32_t fromEnd) {
    m_holder.WarnIfNotOpened();
    m_list.InitIterator(handle, fromEnd != 0);
}

uint32_t ObjRefList::Step(_LS_OBJID* id, L_ITERATOR handle, bool forward) {
    m_holder.WarnIfNotOpened();
    RequireArg(id, m_holder.GetObjId());
    _LS_OBJID found = 0;
    const bool more = forward ? m_list.NextId(found, handle) : m_list.PrevId(found, handle);
    *id = more ? found : 0;
    return more ? 1u : 0u;
}

uint32_t ObjRefList::Next(_LS_OBJID* id, L_ITERATOR handle) { return Step(id, handle, true); }

uint32_t ObjRefList::Prev(_LS_OBJID* id, L_ITERATOR handle) { return Step(id, handle, false); }

uint32_t ObjRefList::Count(uint32_t* count) {
    RequireArg(count, m_holder.GetObjId());
    const uint32_t n = m_list.GetNumberOfIds();
    *count = n;
    return n;
}

bool ObjRefList::Holds(_LS_OBJID id, bool purge) {
    if (!purge) {
        bool found = false;
        m_list.ForEach([&](_LS_OBJID entry) { found = found || entry == id; });
        return found;
    }
    OwnCursor cursor(m_list);
    m_list.InitIterator(cursor.Handle(), false);
    _LS_OBJID entry = 0;
    while (m_list.NextId(entry, cursor.Handle()))
        if (entry == id) return true;
    return false;
}

// ---- stored references --------------------------------------------------------------------------

_LS_OBJID ReadLiveWhole(const CVantuObject& holder, _LS_OBJID& stored) {
    CVantuObjList* table = holder.GetOwner();
    if (stored != 0 && (!table || !table->Exists(stored))) stored = 0;
    return ReadWhole(holder, stored);
}


// ---- the character-style mapping's epoch ------------------------------------------------------------

namespace {
uint64_t g_charStyleEpoch = 1;
} // namespace

uint64_t CharStyleEpoch() { return g_charStyleEpoch; }
void BumpCharStyleEpoch() { ++g_charStyleEpoch; }

} // namespace vantu
