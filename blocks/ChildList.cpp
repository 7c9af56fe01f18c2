#define VANTU_UNIT "ChildList"

#include "blocks/ChildList.h"

#include <algorithm>
#include <memory>
#include <set>
#include <stdexcept>
#include <vector>

#include "codec/ErrorUtil.h"
#include "core/HeldLock.h"
#include "core/LogOnly.h"
#include "core/VantuObjList.h"

// Every public operation runs under the holder's unit: the last-error record names the holder's
// source file, not this one.
#define LIST_OP(...) ::vantu::Guard(m_unit, __LINE__, m_holder.GetObjId(), "", [&]() { __VA_ARGS__ })
#define LIST_RAISE(code, message, id) ::vantu::Raise((code), (message), (_LS_OBJID)(id), m_unit, __LINE__)

namespace {

// Gives back one lock of an object on every way out; the normal path releases it explicitly so
// that a failing unlock is reported.
class Held {
public:
    Held(CVantuObjList& table, uint32_t localId) : m_table(table), m_localId(localId) {}
    ~Held() {
        if (m_held) vantu::UnlockQuietly(m_table, m_localId);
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

// The holders whose deleting or resetting walk is running on this thread. A damaged file can name
// a holder again below itself; the second visit is refused instead of recursing without end.
thread_local std::vector<const CVantuObject*> t_walking;

class Walking {
public:
    explicit Walking(const CVantuObject& holder) {
        if (std::find(t_walking.begin(), t_walking.end(), &holder) != t_walking.end())
            throw std::runtime_error("list walk re-entered");
        t_walking.push_back(&holder);
    }
    ~Walking() { t_walking.pop_back(); }
    Walking(const Walking&) = delete;
    Walking& operator=(const Walking&) = delete;
};

} // namespace

namespace vantu {

bool IsSelfOrAncestor(CVantuObjList& table, uint32_t candidate, uint32_t start) {
    std::set<uint32_t> seen;
    for (uint32_t id = start; id != 0 && seen.insert(id).second; id = ParentOf(table, id))
        if (id == candidate) return true;
    return false;
}

// ---- shared by both kinds of list -----------------------------------------------------------------

CVantuObjList& ListCore::Table() const {
    CVantuObjList* table = m_holder.GetOwner();
    if (!table) LIST_RAISE(L_FERROR_INTERNAL, "", m_holder.GetObjId());
    return *table;
}

void ListCore::CreateIterator(L_ITERATOR* handle) {
    LIST_OP({
        if (!handle) return;
        m_holder.WarnIfNotOpened();
        m_list.CreateIterator(handle);
    });
}

void ListCore::DeleteIterator(L_ITERATOR handle) {
    LIST_OP({
        m_holder.WarnIfNotOpened();
        m_list.DeleteIterator(handle);
    });
}

void ListCore::InitIterator(L_ITERATOR handle, int32_t fromEnd) {
    LIST_OP({
        m_holder.WarnIfNotOpened();
        m_list.InitIterator(handle, fromEnd != 0);
    });
}

_LS_OBJID ListCore::Step(_LS_OBJID* id, L_OBJTYPE* type, L_ITERATOR handle, bool forward, bool typed) {
    return LIST_OP({
        m_holder.WarnIfNotOpened();
        if (!id || (typed && !type))
            LIST_RAISE(L_ERROR_PARAMETER, "Null pointer argument", m_holder.GetObjId());
        uint32_t local = 0;
        const bool found = forward ? m_list.NextId(local, handle) : m_list.PrevId(local, handle);
        const _LS_OBJID result = found ? Table().MakeObjId(local) : 0;
        if (typed) *type = found ? Table().GetObjType(local) : static_cast<L_OBJTYPE>(0);
        *id = result;
        return result;
    });
}

_LS_OBJID ListCore::Next(_LS_OBJID* id, L_ITERATOR handle) { return Step(id, nullptr, handle, true, false); }
_LS_OBJID ListCore::Prev(_LS_OBJID* id, L_ITERATOR handle) { return Step(id, nullptr, handle, false, false); }
_LS_OBJID ListCore::Next(_LS_OBJID* id, L_OBJTYPE* type, L_ITERATOR handle) {
    return Step(id, type, handle, true, true);
}
_LS_OBJID ListCore::Prev(_LS_OBJID* id, L_OBJTYPE* type, L_ITERATOR handle) {
    return Step(id, type, handle, false, true);
}

void ListCore::ChangeOrder(_LS_OBJID first, _LS_OBJID second) {
    LIST_OP({
        m_holder.CheckWritable();
        m_list.ChangeOrder(VantuIdLocal(first), VantuIdLocal(second));
        m_holder.MarkModified();
    });
}

uint32_t ListCore::Count() {
    return LIST_OP({ return m_list.GetNumberOfIds(); });
}

void ListCore::Count(uint32_t* count) {
    LIST_OP({
        if (!count) LIST_RAISE(L_ERROR_PARAMETER, "Null pointer argument", m_holder.GetObjId());
        *count = m_list.GetNumberOfIds();
    });
}

void ListCore::Count(int32_t* count) {
    LIST_OP({
        if (!count) LIST_RAISE(L_ERROR_PARAMETER, "Null pointer argument", m_holder.GetObjId());
        *count = static_cast<int32_t>(m_list.GetNumberOfIds());
    });
}

void ListCore::RemoveChild(uint32_t localId) {
    LIST_OP({
        m_holder.CheckWritable();
        m_list.Remove(localId);
        m_holder.MarkModified();
    });
}

// ---- the owning list ------------------------------------------------------------------------------

uint32_t EnterNewChild(CVantuObject& holder, ChildList::Make make,
                       const std::function<void(uint32_t)>& then) {
    CVantuObjList* table = holder.GetOwner();
    if (!table) ::vantu::Raise(L_FERROR_INTERNAL, "", holder.GetObjId(), VANTU_UNIT, __LINE__);
    std::unique_ptr<CVantuObject> made(make(table, holder.GetLocalId()));
    const uint32_t id = table->NewId(made.get());
    made.release(); // the table holds it now
    try {
        table->Lock(id);
        if (then) then(id);
    } catch (...) {
        // The child never became one: it leaves the table again.
        try {
            table->DeleteObject(id);
        } catch (CLError* inner) {
            inner->Erase();
        } catch (...) {
        }
        throw;
    }
    return id;
}

_LS_OBJID ChildList::NewChild(Make make, bool append, uint32_t afterLocalId) {
    m_holder.CheckWritable();
    CVantuObjList& table = Table();
    // The place is tested before the child is made: a refused insert leaves nothing behind.
    if (!append) m_list.CheckPlace(afterLocalId);
    const uint32_t id = EnterNewChild(m_holder, make, [&](uint32_t made) {
        if (append)
            m_list.Add(made);
        else
            m_list.Insert(afterLocalId, made);
    });
    m_holder.MarkModified();
    return table.MakeObjId(id);
}

_LS_OBJID ChildList::AddNew(Make make) {
    return LIST_OP({ return NewChild(make, true, 0); });
}

_LS_OBJID ChildList::InsertNew(Make make, _LS_OBJID after) {
    return LIST_OP({ return NewChild(make, false, VantuIdLocal(after)); });
}

void ChildList::InsertParked(_LS_OBJID after, uint32_t onlyType) {
    const uint64_t types = onlyType == 0 ? kAnyType : TypeBit(onlyType);
    InsertParkedOf(after, types);
}

void ChildList::InsertParkedOf(_LS_OBJID after, uint64_t types) {
    PasteParked(types, [&](uint32_t local) { m_list.Insert(VantuIdLocal(after), local); });
}

void ListCore::PasteParked(uint64_t types, const std::function<void(uint32_t)>& enter) {
    LIST_OP({
        m_holder.CheckWritable();
        CVantuObjList& table = Table();
        // Taking it clears it; under the logical rule a refusal below parks it again.
        const _LS_OBJID parked = table.GetFromScratch();
        try {
            if (parked == 0 || VantuIdSlot(parked) != table.GetSlot() ||
                VantuIdPage(parked) != table.GetPage())
                LIST_RAISE(L_ERROR_OBJID, "Bad Page id.", parked);
            const uint32_t local = VantuIdLocal(parked);
            CVantuObject* object = local != 0 ? table.GetObject(local) : nullptr;
            if (!object) LIST_RAISE(L_FERROR_INTERNAL, "", m_holder.GetObjId());
            Held lock(table, local);
            if ((types & TypeBit(object->GetType())) == 0)
                LIST_RAISE(L_ERROR_OBJTYPE, "Bad Object Type", parked);
            // The holder may not end up below the object it takes in: the tree would become a loop
            // that every recursive walk (deletion, link resets, dumps) follows for ever.
            if (IsSelfOrAncestor(table, local, m_holder.GetLocalId()))
                LIST_RAISE(L_ERROR_PARAMETER, "Object would be its own ancestor", parked);
            // Listed only once it is known to exist and to fit: a refused insert leaves no dead entry.
            enter(local);
            object->SetParentId(m_holder.GetLocalId());
            object->MarkModified();
            lock.Release();
        } catch (...) {
            if (m_rule == kLogical && parked != 0) table.PutIdToScratch(parked);
            throw;
        }
        m_holder.MarkModified();
    });
}

void ChildList::DeleteOwned(EntryFilter keep) {
    LIST_OP({
        m_holder.CheckWritable();
        Walking walking(m_holder);
        if (!keep) {
            m_list.DeleteAll();
        } else if (CVantuObjList* table = m_holder.GetOwner()) {
            std::vector<uint32_t> ids;
            m_list.ForEach([&](uint32_t id) { ids.push_back(id); });
            for (uint32_t id : ids) {
                if (id == 0 || !table->Exists(id)) continue;
                CVantuObject* child = table->GetObject(id);
                if (!child) continue;
                if (!keep(m_holder, *child)) {
                    table->Unlock(id);
                    continue;
                }
                try {
                    child->Delete();
                } catch (...) {
                    // A refused deletion leaves the child in place, and its lock is given back.
                    if (vantu::StillHeld(table, id, child)) vantu::UnlockQuietly(*table, id);
                    throw;
                }
            }
            m_list.Clear();
        }
        m_holder.MarkModified();
    });
}

void ChildList::ResetLinks(EntryFilter into) {
    LIST_OP({
        m_holder.CheckWritable();
        CVantuObjList& table = Table();
        Walking walking(m_holder);
        L_ITERATOR cursor = nullptr;
        m_list.CreateIterator(&cursor);
        // The cursor is unregistered on every way out.
        struct Unregister {
            CLLocalIdList& list;
            L_ITERATOR cursor;
            ~Unregister() { list.DeleteIterator(cursor); }
        } unregister{m_list, cursor};
        m_list.InitIterator(cursor, false);
        uint32_t id = 0;
        while (m_list.NextId(id, cursor)) {
            if (id == 0) {
                LogOnly(m_unit, __LINE__, "", L_FERROR_INTERNAL, m_holder.GetObjId());
                break;
            }
            CVantuObject* child = table.GetObject(id);
            if (!child) {
                LogOnly(m_unit, __LINE__, "", L_FERROR_INTERNAL, table.MakeObjId(id));
                continue;
            }
            HeldLock<uint32_t> unlock(table, id);
            if (!into || into(m_holder, *child)) child->ResetLinks();
        }
        m_holder.MarkModified();
    });
}

// ---- the reference list ---------------------------------------------------------------------------

void RefList::AddRef(_LS_OBJID id) {
    LIST_OP({
        m_holder.CheckWritable();
        m_list.Add(VantuIdLocal(id));
        m_holder.MarkModified();
    });
}

void RefList::InsertRef(_LS_OBJID after, _LS_OBJID id) {
    LIST_OP({
        m_holder.CheckWritable();
        m_list.Insert(VantuIdLocal(after), VantuIdLocal(id));
        m_holder.MarkModified();
    });
}

void RefList::RemoveRef(_LS_OBJID id) { RemoveChild(VantuIdLocal(id)); }

} // namespace vantu
