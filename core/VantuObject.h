// The base class of every stored object.
//
// An object lives in the object table of its file (its owner) and never outlives it. It knows its
// type, its local id (0 until the table hands one out), its parent's local id in the same file
// (0 for none), the local ids of its user-defined data children and the identifiers of the objects
// that callers attached to it as references. Every record starts with those two lists, written
// by WriteBase and read by the load constructor, so no family writes its own form of them.
//
// Modifying methods refuse a read-only file with L_ERROR_READONLY "Can't Modify object" before
// they change anything, and mark the object modified in its table afterwards. Iterating an object
// that the caller has not opened records the warning "Object Not Opend" and goes on. A null
// out-argument where a result must be written fails with L_ERROR_PARAMETER before anything is done.
// Failures of the lists and the table pass on stamped with this unit; anything else becomes
// L_FERROR_INTERNAL with the object's identifier.
#pragma once

#include <cstddef>
#include <cstdint>

#include "VantuTypes.h"
#include "codec/ErrorUtil.h"
#include "codec/LObjData.h"
#include "core/LLocalIdList.h"
#include "core/LObjIdList.h"

class CVantuObjList;

namespace vantu {
inline constexpr const char kObjectUnit[] = "VantuObject";
} // namespace vantu

class CVantuObject {
public:
    // A new object: empty lists, no local id yet.
    CVantuObject(CVantuObjList* owner, uint32_t type, uint32_t parentLocalId);
    // An object read from its record: the header words give type, id and parent; a record of
    // another type than expected fails with L_ERROR_OBJTYPE "Bad object Type".
    CVantuObject(CVantuObjList* owner, uint32_t expectedType, CLObjData& record);
    // The frame of a class's record check (the factory's `check`): the type and the base part
    // checked as the load form above checks them, then `fields()`, the reader of the class's load
    // form run with sinks that keep nothing, under the guard of `unit` with the object's
    // identifier. It fails exactly as the load form would, and builds nothing.
    template <class Fields>
    static void CheckStored(const char* unit, int line, CVantuObjList& table, uint32_t expectedType,
                            CLObjData& record, Fields&& fields) {
        CheckBase(table, expectedType, record);
        ::vantu::Guard(unit, line, [&] { return RecordObjId(table, record); }, "", fields);
    }
    // The identifier of the object a record of `table` holds.
    static _LS_OBJID RecordObjId(const CVantuObjList& table, const CLObjData& record);
    virtual ~CVantuObject();

    CVantuObject(const CVantuObject&) = delete;
    CVantuObject& operator=(const CVantuObject&) = delete;

    // Called by the table before each unlock and before the object is deleted.
    virtual void OnClose() {}
    // Called by the table after the object is built and on each lock.
    virtual void OnOpen() {}
    // Everything OnOpen holds for a lock is held still, by the locks the object already has, and
    // is what it was when they were taken: an OnOpen now would only count them once more. A call
    // that only reads the object may then take it without OnOpen (CVantuReadPtr). The answer may
    // be false whenever that is not known for sure.
    virtual bool HoldsStill() const { return false; }
    // Appends the object's text form to the zero-terminated text in buffer (size bytes in all).
    virtual void Dump(char* buffer, size_t size);
    // Detaches the object from its parent, deletes its children and then the object itself:
    // nothing of the object may be used after it returns. A parent that no longer exists fails
    // with L_ERROR_OBJID "Parent PhysicalPage not exist" before anything changes; the parent's lock
    // is given back whatever fails in between. An object without a parent just deletes its
    // children and itself.
    virtual void Delete();
    // True while a deletion that runs on this thread is that of the object `localId` of `table`, or
    // holds it as the parent of the object it deletes: freeing it then would pull it out from under
    // that deletion (a damaged file can make an object the child of its own child).
    static bool HeldByDeletion(const CVantuObjList* table, uint32_t localId);
    // Takes the object out of its parent's child list; returns the parent's lock count after (0,
    // with nothing done, for an object without a parent). The object stays in its table.
    virtual int32_t Detach();
    // Removes a child from the list that holds children of that type.
    virtual void RemoveChild(uint32_t childType, uint32_t childLocalId) {}
    virtual void Reserved() {}
    virtual void AddCrossRef() {}
    virtual void ReleaseCrossRef() {}
    virtual void ResetLinks() {}
    virtual void DeleteChildren() {}
    // Sets the local id once; the same id again is accepted, another fails "There is object Id".
    virtual void SetId(uint32_t localId);
    // Serialises the object: header words, base part, then the class's own fields.
    virtual void Write(CLObjData& buffer) = 0;

    CVantuObjList* GetOwner() const { return m_owner; }
    uint32_t GetType() const { return m_type; }
    uint32_t GetLocalId() const { return m_localId; }
    uint32_t GetParentId() const { return m_parentId; }
    void SetParentId(uint32_t parentLocalId) { m_parentId = parentLocalId; }
    // The object's identifier in its table (slot and page of the table).
    _LS_OBJID GetObjId() const;
    // The identifier of the parent in the object's table, 0 without a parent. The second form
    // stores it through the pointer (L_ERROR_PARAMETER for a null one); the parent is not opened.
    _LS_OBJID GetParentObjId() const;
    void GetParentObjId(_LS_OBJID* parent) const;

    // ---- helpers for every family ----------------------------------------------------------------
    // Refuses a read-only file: L_ERROR_READONLY "Can't Modify object" with the local id.
    void CheckWritable() const;
    // Marks the object modified in its table.
    void MarkModified();
    // Records "Object Not Opend" when the caller did not open the object before iterating.
    void WarnIfNotOpened() const;
    // Writes the three header words and the base part (user-defined list, object references).
    void WriteBase(CLObjData& buffer);

    // ---- object references ---------------------------------------------------------------------------
    void InsertObjRef(_LS_OBJID after, _LS_OBJID reference);
    void AddObjRef(_LS_OBJID reference);
    void CreateObjRefIterator(L_ITERATOR* handle);
    void DeleteObjRefIterator(L_ITERATOR handle);
    void InitObjRefIterator(L_ITERATOR handle, int32_t fromEnd);
    uint32_t NextObjRefId(_LS_OBJID* reference, L_OBJTYPE* type, L_ITERATOR handle);
    uint32_t PrevObjRefId(_LS_OBJID* reference, L_OBJTYPE* type, L_ITERATOR handle);
    void ChangeObjRefOrder(_LS_OBJID first, _LS_OBJID second);
    uint32_t GetNumberOfObjRef(uint32_t* count);

    // ---- user-defined data ---------------------------------------------------------------------------
    // The new object stays locked once: the caller holds it open.
    _LS_OBJID InsertUserDefined(_LS_OBJID after);
    _LS_OBJID AddUserDefined();
    void CreateUserDefinedIterator(L_ITERATOR* handle);
    void DeleteUserDefinedIterator(L_ITERATOR handle);
    void InitUserDefinedIterator(L_ITERATOR handle, int32_t fromEnd);
    _LS_OBJID NextUserDefinedId(_LS_OBJID* id, L_ITERATOR handle);
    _LS_OBJID PrevUserDefinedId(_LS_OBJID* id, L_ITERATOR handle);
    void ChangeUserDefinedOrder(_LS_OBJID first, _LS_OBJID second);
    uint32_t GetNumberOfUserDefined(uint32_t* count);

    CLLocalIdList& UserDefinedList() { return m_userDefined; }
    CLObjIdList& ObjectRefs() { return m_objRefs; }

private:
    // CheckStored's type and base part: the readers of the load form's two lists, with entry sinks
    // that keep nothing. Inline: a page's opening checks hundreds of records.
    [[gnu::always_inline]] static void CheckBase(CVantuObjList& table, uint32_t expectedType, CLObjData& record) {
        // The load form's guard, its identifier made only on the way out of a failure.
        ::vantu::Guard(::vantu::kObjectUnit, __LINE__, [&] { return RecordObjId(table, record); }, "", [&] {
            if (record.GetType() != expectedType)
                ::vantu::Raise(L_ERROR_OBJTYPE, "Bad object Type", RecordObjId(table, record), ::vantu::kObjectUnit,
                               __LINE__);
            uint32_t spare = 0;
            record.ReadSpareList(LocalIdCodec{}, spare, KeepNothing{});
            record.ReadSpareList(ObjIdCodec{}, spare, KeepNothing{});
        });
    }
    uint32_t StepObjRef(_LS_OBJID* reference, L_OBJTYPE* type, L_ITERATOR handle, bool forward);
    _LS_OBJID StepUserDefined(_LS_OBJID* id, L_ITERATOR handle, bool forward);
    _LS_OBJID NewUserDefined(uint32_t afterLocalId, bool append);

protected:
    CVantuObjList* m_owner;
    uint32_t m_type;
    uint32_t m_localId = 0;
    uint32_t m_parentId = 0;
    CLLocalIdList m_userDefined;
    CLObjIdList m_objRefs;
};
