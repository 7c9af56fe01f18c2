// A collection of the logical document (object type 33): a collection type (_LE_COLLECTIONTYPE;
// only 0 L_CT_UNKNOWN has a name) and an ordered list of member identifiers. It lives in the
// storage file as a child of the logical document, which creates it and lists it.
//
// The members are references only: deleting the collection deletes none of them, and a member
// deleted elsewhere drops out when the list is next walked or counted. Any identifier is taken,
// the null one too; a null member names no object, so the next walk or count drops it and the
// stored record does not keep it. There is no removal of one member. A new collection holds type 0
// and no members.
//
// Stored record after the base part, the same in every file version: u32 collection type, the
// member list (object-identifier list form).
//
// Changes refuse a read-only file with L_ERROR_READONLY "Can't Modify object" first; a null out
// pointer is L_ERROR_PARAMETER; the list's failures ("Id not Search", "Object was deleted") pass
// on. Failures pass on stamped with this unit; anything else becomes L_FERROR_INTERNAL.
#pragma once

#include <cstddef>
#include <cstdint>

#include "VantuEnums.h"
#include "core/LObjIdList.h"
#include "core/VantuObject.h"
#include "document/LDChildParts.h"

class CLDCollection : public CVantuObject {
public:
    static constexpr uint32_t kObjType = OBJTYP_DCOLLECTION;

    // A new collection under the logical document; the caller gives it its id, locks it and
    // lists it.
    CLDCollection(CVantuObjList* table, uint32_t parentLocalId);
    // The load form used by the object factory; a member count that the record cannot hold is
    // refused before anything is allocated.
    CLDCollection(CVantuObjList* table, CLObjData& record);
    ~CLDCollection() override;

    int32_t OpenDCollection();
    int32_t CloseDCollection();
    void DeleteDCollection();
    // Takes it out of the logical document's list and parks its identifier.
    void Save();

    void SetType(uint32_t type);
    void GetType(uint32_t* type);

    void AddLCollectionlike(_LS_OBJID member);
    void InsertLCollectionlike(_LS_OBJID after, _LS_OBJID member);
    void CreateLCollectionlikeIterator(L_ITERATOR* handle);
    void DeleteLCollectionlikeIterator(L_ITERATOR handle);
    void InitLCollectionlikeIterator(L_ITERATOR handle, uint32_t fromEnd);
    uint32_t NextLCollectionlikeId(_LS_OBJID* member, L_ITERATOR handle);
    uint32_t PrevLCollectionlikeId(_LS_OBJID* member, L_ITERATOR handle);
    void ChangeLCollectionlikeOrder(_LS_OBJID first, _LS_OBJID second);
    uint32_t GetNumberOfLCollectionlike(uint32_t* count);

    void Dump(char* buffer, size_t size) override;
    void Write(CLObjData& buffer) override;

    // For tests.
    CLObjIdList& MemberList() { return m_members; }

private:
    vantu::ObjRefList Members() { return vantu::ObjRefList(*this, m_members); }

    uint32_t m_collectionType = 0;
    CLObjIdList m_members;
};
