// A collection of a logical page (object type 17): groups of the page gathered under a collection
// type (_LE_COLLECTIONTYPE, stored as given).
//
// The logical page lists its collections and owns them. A collection's group list only names
// groups that articles and groups own: listing one neither makes it nor changes its parent, and the
// same group may be listed more than once. Only existing groups of the collection's own page are
// taken (L_ERROR_OBJTYPE otherwise). Yet deleting a collection deletes the groups it lists (each
// once: a later entry of a group already gone is skipped), and a link reset of the collection
// resets theirs. Both act on groups only, so a damaged file whose list names another kind of object
// (or the collection itself) cannot make them delete it.
//
// Stored record after the base part, the same in every file version: the group list (local-id
// list form); u32 collection type.
//
// Changes refuse a read-only file with L_ERROR_READONLY "Can't Modify object" first; a null
// out-argument is L_ERROR_PARAMETER. Failures pass on stamped with this unit; anything else becomes
// L_FERROR_INTERNAL with the collection's identifier.
#pragma once

#include <cstddef>
#include <cstdint>

#include "VantuEnums.h"
#include "VantuTypes.h"
#include "blocks/ChildList.h"
#include "core/LLocalIdList.h"
#include "core/VantuObject.h"

class CLLCollection : public CVantuObject {
public:
    static constexpr uint32_t kObjType = OBJTYP_LCOLLECTION;

    // A new collection under `parentLocalId` (the logical page): no groups, type L_CT_UNKNOWN.
    CLLCollection(CVantuObjList* table, uint32_t parentLocalId);
    // The load form; a list count that the record cannot hold is refused before anything is
    // allocated.
    CLLCollection(CVantuObjList* table, CLObjData& record);
    ~CLLCollection() override;

    int32_t OpenLCollection();
    int32_t CloseLCollection();
    void DeleteLCollection();
    // Takes the collection out of the page's list and parks it.
    void Save();

    // A group of the collection's page (L_ERROR_OBJTYPE otherwise) at the end / after `after`.
    void AddLGroup(_LS_OBJID group);
    void InsertLGroup(_LS_OBJID after, _LS_OBJID group);
    // The group list for walks (identifiers only), exchange and count.
    vantu::RefList Groups() { return vantu::RefList(*this, m_groups, "LLCollection"); }
    void SetType(_LE_COLLECTIONTYPE type);
    void GetType(_LE_COLLECTIONTYPE* type);

    // Takes an entry out of the list, whatever its type; L_ERROR_OBJID "Id not Search" when it is
    // not listed.
    void RemoveChild(uint32_t childType, uint32_t childLocalId) override;
    // Resets the links of every listed group.
    void ResetLinks() override;
    // Deletes every listed group, then empties the list.
    void DeleteChildren() override;
    void Dump(char* buffer, size_t size) override;
    void Write(CLObjData& buffer) override;

    CLLocalIdList& GroupList() { return m_groups; }

private:
    // The same list seen as one whose entries the collection deletes and resets.
    vantu::ChildList Reached() { return vantu::ChildList(*this, m_groups, "LLCollection", vantu::kLogical); }
    // Refuses anything but a live group of the collection's own file and page.
    void CheckGroup(_LS_OBJID id);

    CLLocalIdList m_groups;
    _LE_COLLECTIONTYPE m_collectionType = L_CT_UNKNOWN;
};
