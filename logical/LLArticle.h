// An article of a logical page (object type 14): one piece of content in reading order.
//
// Its one ordered list (the grouplike list) holds its groups and its sub-articles, mixed, in
// reading order; the article owns them all and deletes them with itself (each group its sub-groups
// first). The logical page lists its top-level articles; an article makes its groups and
// sub-articles itself, with itself as parent. Insert-this puts any parked object of the same page
// into the list (its kind is not asked) unless that object is the article or one of its ancestors.
//
// The previous and next article are whole identifiers, page part included (they may name articles
// of other pages of the storage): stored as given, never followed or checked, and handed back in
// the session slot of the article's file. Setting A's next to B leaves B's previous alone.
//
// Deletion and link resets go only into the entries whose parent is this article, so a damaged
// file whose list names a stranger, the article itself or one of its ancestors cannot make them
// delete what the article does not own or go round; a loop of parents ends the walk with
// L_FERROR_INTERNAL.
//
// Stored record after the base part, the same in every file version: the grouplike list (local-id
// list form); the previous and the next article (8 bytes each, as held).
//
// Changes refuse a read-only file with L_ERROR_READONLY "Can't Modify object" first; a null
// out-argument is L_ERROR_PARAMETER. Failures pass on stamped with this unit; anything else becomes
// L_FERROR_INTERNAL with the article's identifier.
#pragma once

#include <cstddef>
#include <cstdint>

#include "VantuTypes.h"
#include "blocks/ChildList.h"
#include "core/LLocalIdList.h"
#include "core/VantuObject.h"

namespace vantu {
class ObjectFactory;
} // namespace vantu

class CLLArticle : public CVantuObject {
public:
    static constexpr uint32_t kObjType = OBJTYP_LARTICLE;

    // A new, empty article under `parentLocalId` (the logical page or an article); the caller gives
    // it its id, locks it and lists it.
    CLLArticle(CVantuObjList* table, uint32_t parentLocalId);
    // The load form; a list count that the record cannot hold is refused before anything is
    // allocated.
    CLLArticle(CVantuObjList* table, CLObjData& record);
    ~CLLArticle() override;

    int32_t OpenLArticle();
    int32_t CloseLArticle();
    void DeleteLArticle();
    // Takes the article out of its parent's list (its children stay with it) and parks it.
    void Save();

    // The grouplike list: new groups and sub-articles (Add<CLLGroup>, Insert<CLLArticle>, ...),
    // insert-this, the typed walk, exchange and count. A refused insert-this parks the object again.
    vantu::ChildList Grouplike() {
        return vantu::ChildList(*this, m_grouplike, "LLArticle", vantu::kLogical);
    }

    void SetNextLArticle(_LS_OBJID next);
    void GetNextLArticle(_LS_OBJID* next);
    void SetPrevLArticle(_LS_OBJID prev);
    void GetPrevLArticle(_LS_OBJID* prev);

    // Takes a child out of the list, whatever its type; L_ERROR_OBJID "Id not Search" when it is
    // not listed.
    void RemoveChild(uint32_t childType, uint32_t childLocalId) override;
    // Clears both chain identifiers, then resets the links of every child of its own.
    void ResetLinks() override;
    // Deletes every child of its own through the child's Delete, then empties the list.
    void DeleteChildren() override;
    void Dump(char* buffer, size_t size) override;
    void Write(CLObjData& buffer) override;

    CLLocalIdList& GrouplikeList() { return m_grouplike; }

private:
    CLLocalIdList m_grouplike;
    _LS_OBJID m_prev = 0;
    _LS_OBJID m_next = 0;
};

// Registers the load forms of articles, groups and collections (types 14, 23, 17).
void RegisterLogicalOrderClasses(vantu::ObjectFactory& factory);
