#define VANTU_UNIT "LLCollection"

#include "logical/LLCollection.h"

#include "VantuNames.h"
#include "blocks/Fields.h"
#include "codec/ErrorUtil.h"
#include "codec/LObjData.h"
#include "core/VantuObjList.h"

namespace {

// The listed groups belong to articles and groups, yet a collection resets and deletes them;
// nothing else that a damaged list may name is touched.
bool IsGroup(const CVantuObject&, const CVantuObject& child) { return child.GetType() == OBJTYP_LGROUP; }

} // namespace

CLLCollection::CLLCollection(CVantuObjList* table, uint32_t parentLocalId)
    : CVantuObject(table, OBJTYP_LCOLLECTION, parentLocalId), m_groups(table) {}

CLLCollection::CLLCollection(CVantuObjList* table, CLObjData& record)
    : CVantuObject(table, OBJTYP_LCOLLECTION, record), m_groups(table) {
    V_GUARD(GetObjId(), {
        ReadLocalIdList(record, m_groups);
        record.ReadCollectionType(m_collectionType);
    });
}

CLLCollection::~CLLCollection() = default;

int32_t CLLCollection::OpenLCollection() {
    return V_GUARD(GetObjId(), { return vantu::OpenObject(*this); });
}

int32_t CLLCollection::CloseLCollection() {
    return V_GUARD(GetObjId(), { return vantu::CloseObject(*this); });
}

void CLLCollection::DeleteLCollection() {
    // The collection is destroyed by its Delete: nothing of it is touched afterwards.
    V_GUARD(GetObjId(), { Delete(); });
}

void CLLCollection::Save() {
    V_GUARD(GetObjId(), { vantu::SaveObject(*this); });
}

V_FIELD(CLLCollection, Type, _LE_COLLECTIONTYPE, m_collectionType)

void CLLCollection::CheckGroup(_LS_OBJID id) {
    // The table knows every entry's type without loading it; a missing or deleted one has none.
    if (VantuIdSlot(id) != m_owner->GetSlot() || VantuIdPage(id) != m_owner->GetPage() ||
        m_owner->GetObjType(VantuIdLocal(id)) != OBJTYP_LGROUP)
        V_RAISE(L_ERROR_OBJTYPE, "Bad Object Type", id);
}

void CLLCollection::AddLGroup(_LS_OBJID group) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        CheckGroup(group);
        Groups().AddRef(group);
    });
}

void CLLCollection::InsertLGroup(_LS_OBJID after, _LS_OBJID group) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        CheckGroup(group);
        Groups().InsertRef(after, group);
    });
}

void CLLCollection::RemoveChild(uint32_t, uint32_t childLocalId) { Groups().RemoveChild(childLocalId); }

void CLLCollection::ResetLinks() { Reached().ResetLinks(IsGroup); }

// A group listed twice is gone by its second entry, which is then skipped.
void CLLCollection::DeleteChildren() { Reached().DeleteOwned(IsGroup); }

void CLLCollection::Write(CLObjData& buffer) {
    V_GUARD_SELF({
        WriteBase(buffer);
        WriteLocalIdList(buffer, m_groups);
        buffer.WriteCollectionType(m_collectionType);
    });
}

void CLLCollection::Dump(char* buffer, size_t size) {
    vantu::DumpOut out(buffer, size);
    if (!out.Ok()) return;
    out.Banner("CLLCollection")
        .UInt("LocalId: ", m_localId)
        .IdList("Group List: ", m_groups)
        .Name("Collection Type: ", L_GetColletionTypeName(m_collectionType));
}
