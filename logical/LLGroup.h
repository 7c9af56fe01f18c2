// A group of a logical page (object type 23): one logical unit of content (a title, a body, a
// caption, a table with its caption ...) with its kind (_LE_GROUPTYPE) and a level, both stored as
// given.
//
// Its one ordered list (the grouplike list) mixes its own sub-groups, which it owns, with
// references to paragraphs (26), tables (30) and pictures (28) of its own page, which stay owned by
// their areas: the group never deletes them and never changes their parent. A reference is taken
// only when it names an existing object of one of those three kinds on the group's own page
// (L_ERROR_OBJTYPE otherwise); an area, a group or the group itself is refused, since deleting or
// resetting through the group would then reach objects it does not own or go round for ever. Each
// of the three adders takes any of the three kinds. Groups are made by articles and by groups, with
// that container as parent; collections name them.
//
// The document group attribute (an object of the storage's logical document), the previous and the
// next group are whole identifiers, page part included: stored as given, never followed or checked,
// and handed back in the session slot of the group's file.
//
// Deletion deletes an entry only when it is not a paragraph, table or picture and its parent is
// this group; a link reset goes into the references (their own links) and into the entries whose
// parent is this group. So a damaged file whose list names an area, the group itself or an
// ancestor cannot make them delete what the group does not own or go round; a loop of parents
// ends the walk with L_FERROR_INTERNAL.
//
// Stored record after the base part, the same in every file version: u32 group type; i32 level;
// the grouplike list (local-id list form); the document group attribute, the previous and the next
// group (8 bytes each, as held).
//
// Changes refuse a read-only file with L_ERROR_READONLY "Can't Modify object" first; a null
// out-argument is L_ERROR_PARAMETER. Failures pass on stamped with this unit; anything else becomes
// L_FERROR_INTERNAL with the group's identifier.
#pragma once

#include <cstddef>
#include <cstdint>

#include "VantuTypes.h"
#include "blocks/ChildList.h"
#include "core/LLocalIdList.h"
#include "core/VantuObject.h"

class CLLGroup : public CVantuObject {
public:
    static constexpr uint32_t kObjType = OBJTYP_LGROUP;

    // A new group under `parentLocalId` (an article or a group): kind L_GT_UNKNOWN, level 0, an
    // empty list and three null identifiers. The caller gives it its id, locks it and lists it.
    CLLGroup(CVantuObjList* table, uint32_t parentLocalId);
    // The load form; a list count that the record cannot hold is refused before anything is
    // allocated.
    CLLGroup(CVantuObjList* table, CLObjData& record);
    ~CLLGroup() override;

    int32_t OpenLGroup();
    int32_t CloseLGroup();
    void DeleteLGroup();
    // Takes the group out of its parent's list (its sub-groups stay with it) and parks it.
    void Save();

    void SetType(uint32_t type);
    void GetType(uint32_t* type);
    void SetLevel(int32_t level);
    void GetLevel(int32_t* level);

    // The grouplike list as the owner of the sub-groups: new sub-groups, insert-this, the typed
    // walk (references included), exchange and count. A refused insert-this parks the object again.
    vantu::ChildList Grouplike() { return vantu::ChildList(*this, m_grouplike, "LLGroup", vantu::kLogical); }
    // References: a paragraph, table or picture of the group's page (L_ERROR_OBJTYPE otherwise),
    // at the end or after `after`; the delete takes out the first entry of the identifier, whatever
    // its kind ("Id not Search" when there is none).
    void AddRef(_LS_OBJID id);
    void InsertRef(_LS_OBJID after, _LS_OBJID id);
    void DeleteRef(_LS_OBJID id);

    void SetDocGroupAttrId(_LS_OBJID attr);
    void GetDocGroupAttrId(_LS_OBJID* attr);
    void SetNextLGroup(_LS_OBJID next);
    void GetNextLGroup(_LS_OBJID* next);
    void SetPrevLGroup(_LS_OBJID prev);
    void GetPrevLGroup(_LS_OBJID* prev);

    // Takes an entry out of the list, whatever its type; L_ERROR_OBJID "Id not Search" when it is
    // not listed.
    void RemoveChild(uint32_t childType, uint32_t childLocalId) override;
    // Clears the three identifiers, then resets the links of the references and the sub-groups.
    void ResetLinks() override;
    // Deletes the sub-groups (and other owned entries); the references stay and go with the group.
    void DeleteChildren() override;
    void Dump(char* buffer, size_t size) override;
    void Write(CLObjData& buffer) override;

    // True for the kinds a group only names: paragraphs, tables and pictures.
    static bool IsReferenceType(uint32_t type);

    CLLocalIdList& GrouplikeList() { return m_grouplike; }

private:
    vantu::RefList References() { return vantu::RefList(*this, m_grouplike, "LLGroup"); }
    // Refuses anything but a live paragraph, table or picture of the group's own file and page.
    void CheckReference(_LS_OBJID id);

    uint32_t m_groupType = 0;
    int32_t m_level = 0;
    CLLocalIdList m_grouplike;
    _LS_OBJID m_docGroupAttr = 0;
    _LS_OBJID m_prev = 0;
    _LS_OBJID m_next = 0;
};
