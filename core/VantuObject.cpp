// Holds the part that table objects share: identity within an owning table, the link to a parent,
// and two id lists, one for user-defined children and one for references to other objects. A
// record fills these in the loading constructor, and WriteBase puts them back in the same order.
// Changes to the lists check that the table is writable, alter the list and then mark the object
// modified, so a refused change leaves no mark. Delete and Detach work through the owner: they
// fetch the parent by its local id, remove this object from the parent's child list and give the
// parent's lock back. Deletions running on a thread are kept in a thread-local stack that stops a
// damaged child list from re-entering them.
#define VANTU_UNIT "VantuObject"

#include "core/VantuObject.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "codec/ErrorUtil.h"
#include "codec/LObjData.h"
#include "core/LUserDefined.h"
#include "core/VantuMgr.h"
#include "core/VantuObjList.h"

namespace {

// A result must be written through an out-argument that is null.
constexpr const char kNullArgument[] = "Null pointer argument";

// Gives back the parent lock taken by Delete and Detach, also when a step in between fails. The
// normal path releases it explicitly so that a failing unlock is reported.
class ParentLock {
public:
    // Takes no lock itself: it adopts the one that came with the caller's GetObject, so build it
    // straight after the parent was found.
    ParentLock(CVantuObjList& table, uint32_t localId) : m_table(table), m_localId(localId) {}
    // Runs during unwinding too, where an exception leaving a destructor would end the program; a
    // failing unlock is therefore dropped here, and its CLError erased because it is thrown by
    // pointer.
    ~ParentLock() {
        if (!m_held) return;
        try {
            m_table.Unlock(m_localId);
        } catch (CLError* e) {
            e->Erase();
        } catch (...) {
        }
    }
    ParentLock(const ParentLock&) = delete;
    ParentLock& operator=(const ParentLock&) = delete;

    int32_t Release() {
        // Cleared before the call, so that an Unlock that throws is not followed by a second
        // Unlock from the destructor.
        m_held = false;
        return m_table.Unlock(m_localId);
    }

private:
    CVantuObjList& m_table;
    uint32_t m_localId;
    bool m_held = true;
};

// The objects whose Delete is running on this thread, outermost first. A damaged record can name,
// in a child list, an object that is already being deleted further up, or the parent that such an
// object holds locked: deleting it again would recurse without end or destroy an object that a
// running Delete still uses.
thread_local std::vector<const CVantuObject*> t_deleting;

// Scopes nest with the recursion of Delete, so the last entry is the scope's own when it pops,
// also when a failure unwinds through it.
class DeletingScope {
public:
    explicit DeletingScope(const CVantuObject* object) { t_deleting.push_back(object); }
    ~DeletingScope() { t_deleting.pop_back(); }
    DeletingScope(const DeletingScope&) = delete;
    DeletingScope& operator=(const DeletingScope&) = delete;
};

} // namespace

// ---- construction -------------------------------------------------------------------------------

CVantuObject::CVantuObject(CVantuObjList* owner, uint32_t type, uint32_t parentLocalId)
    : m_owner(owner), m_type(type), m_parentId(parentLocalId), m_userDefined(owner), m_objRefs(owner) {}

// Type and ids are taken from the record before the type is compared with the expected one, so
// that a mismatch can be reported under the record's own id. The two lists are then read in a
// fixed order; reading them the other way round would misinterpret the bytes, and WriteBase has to
// keep the same order.
CVantuObject::CVantuObject(CVantuObjList* owner, uint32_t expectedType, CLObjData& record)
    : m_owner(owner), m_type(record.GetType()), m_localId(record.GetLocalId()),
      m_parentId(record.GetParentId()), m_userDefined(owner), m_objRefs(owner) {
    V_GUARD(GetObjId(), {
        if (m_type != expectedType) V_RAISE(L_ERROR_OBJTYPE, "Bad object Type", GetObjId());
        // The user-defined list comes first in every record, the object references second.
        ReadLocalIdList(record, m_userDefined);
        ReadObjIdList(record, m_objRefs);
    });
}

// Needs only the table and the record, so a record can be named before an object has been built
// from it.
_LS_OBJID CVantuObject::RecordObjId(const CVantuObjList& table, const CLObjData& record) {
    return table.MakeObjId(record.GetLocalId());
}

CVantuObject::~CVantuObject() = default;

// ---- identifiers --------------------------------------------------------------------------------

_LS_OBJID CVantuObject::GetObjId() const {
    // An object without an owner still gets an id, with slot 0 and page 0.
    return m_owner ? m_owner->MakeObjId(m_localId) : VantuMakeId(0, 0, m_localId);
}

_LS_OBJID CVantuObject::GetParentObjId() const {
    // Local id 0 means no parent. It is answered here as a plain 0 instead of being combined with
    // the table's part of an id.
    if (m_parentId == 0) return 0;
    return m_owner ? m_owner->MakeObjId(m_parentId) : VantuMakeId(0, 0, m_parentId);
}

void CVantuObject::GetParentObjId(_LS_OBJID* parent) const {
    V_GUARD(GetObjId(), {
        if (!parent) V_RAISE(L_ERROR_PARAMETER, kNullArgument, GetObjId());
        *parent = GetParentObjId();
    });
}

// An id can be given once. From 0 to 12 is accepted and 12 again changes nothing, but 13 or 0
// after 12 raises, since the table finds the object under the id it already has.
void CVantuObject::SetId(uint32_t localId) {
    V_GUARD(GetObjId(), {
        if (m_localId != 0 && m_localId != localId) V_RAISE(L_ERROR_OBJID, "There is object Id", GetObjId());
        m_localId = localId;
    });
}

// ---- life cycle ---------------------------------------------------------------------------------

void CVantuObject::Dump(char* buffer, size_t size) {
    // Appends to the text already in the buffer and cuts off what does not fit. With size 8 and
    // "abc" in the buffer, length is 3 and room is 4, so "CVan" is added and the terminator lands
    // in the last byte. A buffer without a terminator counts as full: its last byte becomes 0 and
    // nothing is added.
    if (!buffer || size == 0) return;
    size_t length = strnlen(buffer, size);
    if (length >= size) length = size - 1;
    static const char kText[] = "CVantuObject\n";
    size_t room = size - length - 1;
    size_t n = std::min(room, sizeof kText - 1);
    std::memcpy(buffer + length, kText, n);
    buffer[length + n] = 0;
    buffer[size - 1] = 0;
}

// While object 7 with parent 3 is being deleted, both 7 and 3 answer true for that table. The
// table is compared as well because local ids repeat from one table to another.
bool CVantuObject::HeldByDeletion(const CVantuObjList* table, uint32_t localId) {
    for (const CVantuObject* running : t_deleting)
        if (running->m_owner == table && (running->m_localId == localId || running->m_parentId == localId))
            return true;
    return false;
}

void CVantuObject::Delete() {
    // Owner and id are copied because the last step still needs them when the object itself is
    // about to go.
    CVantuObjList* owner = m_owner;
    const uint32_t localId = m_localId;
    V_GUARD(GetObjId(), {
        if (!owner) V_RAISE(L_FERROR_INTERNAL, "", GetObjId());
        // As a frame refuses its own re-entry.
        if (HeldByDeletion(owner, localId)) V_RAISE(L_FERROR_INTERNAL, "", GetObjId());
        {
            DeletingScope scope(this);
            if (m_parentId != 0) {
                CVantuObject* parent = owner->GetObject(m_parentId);
                if (!parent) V_RAISE(L_ERROR_OBJID, "Parent PhysicalPage not exist", GetParentObjId());
                // From here a failure in the children or in RemoveChild still unlocks the parent.
                // It also skips the final DeleteObject, so this object stays in the table.
                ParentLock lock(*owner, m_parentId);
                // Children go while this object is still in the table and on the deletion stack,
                // so a child that names it or its parent for deletion is refused.
                DeleteChildren();
                parent->RemoveChild(m_type, localId);
                lock.Release();
            } else {
                // Without a parent there is no child list to leave; the children still go.
                DeleteChildren();
            }
        }
        // The table destroys this object here: nothing of it is touched afterwards.
        owner->DeleteObject(localId);
    });
}

// Leaves the object itself in the table and returns what the parent's Unlock returned, or 0 when
// there is no parent or owner.
int32_t CVantuObject::Detach() {
    return V_GUARD(GetObjId(), {
        if (m_parentId == 0 || !m_owner) return int32_t{0};
        CVantuObject* parent = m_owner->GetObject(m_parentId);
        if (!parent) V_RAISE(L_ERROR_OBJID, "Parent PhysicalPage not exist", GetParentObjId());
        ParentLock lock(*m_owner, m_parentId);
        parent->RemoveChild(m_type, m_localId);
        return lock.Release();
    });
}

// ---- helpers for the families -------------------------------------------------------------------

void CVantuObject::CheckWritable() const {
    // An object without an owner counts as writable.
    if (m_owner && m_owner->IsReadOnly())
        V_RAISE(L_ERROR_READONLY, "Can't Modify object", VantuMakeId(0, 0, m_localId));
}

void CVantuObject::MarkModified() {
    if (m_owner) m_owner->SetModified(m_localId);
}

void CVantuObject::WarnIfNotOpened() const {
    // Lock counts of 0 and 1 lead to the warning; from 2 on the call is silent.
    if (!m_owner || m_owner->GetLockCount(m_localId) >= 2) return;
    // A warning is recorded and logged when it is made; the call goes on.
    (new CLError(L_WARNING_NOTOPENED, "Object Not Opend", GetObjId(), VANTU_UNIT, __LINE__, g_pVantuManager))
        ->Erase();
}

// Type, ids, user-defined list, references: the list order must match the loading constructor, or
// written records could not be read back.
void CVantuObject::WriteBase(CLObjData& buffer) {
    V_GUARD_SELF({
        buffer.SetType(m_type);
        buffer.SetLocalId(m_localId);
        buffer.SetParentId(m_parentId);
        WriteLocalIdList(buffer, m_userDefined);
        WriteObjIdList(buffer, m_objRefs);
    });
}

// ---- object references --------------------------------------------------------------------------

void CVantuObject::InsertObjRef(_LS_OBJID after, _LS_OBJID reference) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        m_objRefs.Insert(after, reference);
        MarkModified();
    });
}

void CVantuObject::AddObjRef(_LS_OBJID reference) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        m_objRefs.Add(reference);
        MarkModified();
    });
}

void CVantuObject::CreateObjRefIterator(L_ITERATOR* handle) {
    V_GUARD(GetObjId(), {
        WarnIfNotOpened();
        if (handle) m_objRefs.CreateIterator(handle);
    });
}

void CVantuObject::DeleteObjRefIterator(L_ITERATOR handle) {
    V_GUARD(GetObjId(), {
        WarnIfNotOpened();
        m_objRefs.DeleteIterator(handle);
    });
}

void CVantuObject::InitObjRefIterator(L_ITERATOR handle, int32_t fromEnd) {
    V_GUARD(GetObjId(), {
        WarnIfNotOpened();
        m_objRefs.InitIterator(handle, fromEnd != 0);
    });
}

// The type is looked up before either result is written, so a failing lookup leaves the caller's
// variables as they were. At the end of the list the reference is 0 and the type OBJTYP_NOOBJ.
// That type can also come with a real reference, when the target is absent or this object has no
// owner, so the end is told by the reference, not by the returned type.
uint32_t CVantuObject::StepObjRef(_LS_OBJID* reference, L_OBJTYPE* type, L_ITERATOR handle, bool forward) {
    return V_GUARD(GetObjId(), {
        WarnIfNotOpened();
        if (!reference || !type) V_RAISE(L_ERROR_PARAMETER, kNullArgument, GetObjId());
        _LS_OBJID id = 0;
        bool found = forward ? m_objRefs.NextId(id, handle) : m_objRefs.PrevId(id, handle);
        L_OBJTYPE t = found && m_owner ? m_owner->GetObjType(id) : OBJTYP_NOOBJ;
        *reference = found ? id : 0;
        *type = t;
        return static_cast<uint32_t>(t);
    });
}

uint32_t CVantuObject::NextObjRefId(_LS_OBJID* reference, L_OBJTYPE* type, L_ITERATOR handle) {
    return StepObjRef(reference, type, handle, true);
}

uint32_t CVantuObject::PrevObjRefId(_LS_OBJID* reference, L_OBJTYPE* type, L_ITERATOR handle) {
    return StepObjRef(reference, type, handle, false);
}

void CVantuObject::ChangeObjRefOrder(_LS_OBJID first, _LS_OBJID second) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        m_objRefs.ChangeOrder(first, second);
        MarkModified();
    });
}

uint32_t CVantuObject::GetNumberOfObjRef(uint32_t* count) {
    return V_GUARD(GetObjId(), {
        if (!count) V_RAISE(L_ERROR_PARAMETER, kNullArgument, GetObjId());
        uint32_t n = m_objRefs.GetNumberOfIds();
        *count = n;
        return n;
    });
}

// ---- user-defined data --------------------------------------------------------------------------

_LS_OBJID CVantuObject::NewUserDefined(uint32_t afterLocalId, bool append) {
    // Creates the object, enters it in the table, locks it and only then links it as a child;
    // afterLocalId is ignored when append is set. Until NewId returns, the unique_ptr frees the
    // object on failure. On success the lock taken here is still held when the id is returned.
    return V_GUARD(GetObjId(), {
        CheckWritable();
        if (!m_owner) V_RAISE(L_FERROR_INTERNAL, "", GetObjId());
        CVantuObjList& table = *m_owner;
        auto made = std::make_unique<CLUserDefined>(m_owner, m_localId);
        uint32_t id = table.NewId(made.get());
        made.release(); // the table holds it now
        try {
            table.Lock(id);
            if (append)
                m_userDefined.Add(id);
            else
                m_userDefined.Insert(afterLocalId, id);
        } catch (CLError* e) {
            // The new object never became a child: take it out again, so nothing is left behind.
            try {
                table.DeleteObject(id);
            } catch (CLError* inner) {
                // A failure of the clean-up is dropped so that the caller receives the one that
                // stopped the insertion.
                inner->Erase();
            } catch (...) {
            }
            throw e;
        }
        MarkModified();
        return table.MakeObjId(id);
    });
}

_LS_OBJID CVantuObject::InsertUserDefined(_LS_OBJID after) {
    // Children live in their parent's table and are listed by local id, so the slot and page of
    // the given id are ignored.
    return NewUserDefined(VantuIdLocal(after), false);
}

_LS_OBJID CVantuObject::AddUserDefined() { return NewUserDefined(0, true); }

void CVantuObject::CreateUserDefinedIterator(L_ITERATOR* handle) {
    V_GUARD(GetObjId(), {
        WarnIfNotOpened();
        if (handle) m_userDefined.CreateIterator(handle);
    });
}

void CVantuObject::DeleteUserDefinedIterator(L_ITERATOR handle) {
    V_GUARD(GetObjId(), {
        WarnIfNotOpened();
        m_userDefined.DeleteIterator(handle);
    });
}

void CVantuObject::InitUserDefinedIterator(L_ITERATOR handle, int32_t fromEnd) {
    V_GUARD(GetObjId(), {
        WarnIfNotOpened();
        m_userDefined.InitIterator(handle, fromEnd != 0);
    });
}

// The list yields local ids, which are turned into full ids before they are handed out; 0 marks
// the end, both in the out-argument and as the return value.
_LS_OBJID CVantuObject::StepUserDefined(_LS_OBJID* id, L_ITERATOR handle, bool forward) {
    return V_GUARD(GetObjId(), {
        WarnIfNotOpened();
        if (!id) V_RAISE(L_ERROR_PARAMETER, kNullArgument, GetObjId());
        uint32_t local = 0;
        bool found = forward ? m_userDefined.NextId(local, handle) : m_userDefined.PrevId(local, handle);
        _LS_OBJID result = 0;
        if (found) result = m_owner ? m_owner->MakeObjId(local) : VantuMakeId(0, 0, local);
        *id = result;
        return result;
    });
}

_LS_OBJID CVantuObject::NextUserDefinedId(_LS_OBJID* id, L_ITERATOR handle) {
    return StepUserDefined(id, handle, true);
}

_LS_OBJID CVantuObject::PrevUserDefinedId(_LS_OBJID* id, L_ITERATOR handle) {
    return StepUserDefined(id, handle, false);
}

// Just the local parts are used, unlike ChangeObjRefOrder, whose list keeps full ids because a
// reference may lead to another table.
void CVantuObject::ChangeUserDefinedOrder(_LS_OBJID first, _LS_OBJID second) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        m_userDefined.ChangeOrder(VantuIdLocal(first), VantuIdLocal(second));
        MarkModified();
    });
}

// A null pointer raises even though the count is also returned.
uint32_t CVantuObject::GetNumberOfUserDefined(uint32_t* count) {
    return V_GUARD(GetObjId(), {
        if (!count) V_RAISE(L_ERROR_PARAMETER, kNullArgument, GetObjId());
        uint32_t n = m_userDefined.GetNumberOfIds();
        *count = n;
        return n;
    });
}
