// Keeps a logical group: its type and level, its links to neighbours and to a document attribute,
// and one list that mixes references to paragraphs, tables and pictures with children the group
// owns. Being listed does not mean being owned, so link resets and deletion each pass the list a
// test that looks at an entry's type and parent. New references are checked before they reach that
// list.
#define VANTU_UNIT "LLGroup"

#include "logical/LLGroup.h"

#include "VantuNames.h"
#include "blocks/Fields.h"
#include "codec/ErrorUtil.h"
#include "codec/LObjData.h"
#include "core/VantuObjList.h"
#include "logical/WholeRefField.h"

namespace {

bool OwnChild(const CVantuObject& holder, const CVantuObject& child) {
    return child.GetParentId() == holder.GetLocalId();
}

// A link reset goes into the references (they clear their own links) and into the group's own
// children; deletion only into its own children that are not references (a paragraph that an
// insert-this made a child of the group still belongs to its area).
bool ResetInto(const CVantuObject& holder, const CVantuObject& child) {
    return CLLGroup::IsReferenceType(child.GetType()) || OwnChild(holder, child);
}

// Take group 7. A listed paragraph with parent 12 is reset but not deleted; the same holds if its
// parent is 7. A non-reference entry with parent 7 is reset and deleted, and one with another
// parent is left alone by both.
bool Deletes(const CVantuObject& holder, const CVantuObject& child) {
    return !CLLGroup::IsReferenceType(child.GetType()) && OwnChild(holder, child);
}

} // namespace

// Three decisions hang on this test: what may be added as a reference, what a link reset enters
// and what deletion spares. A type added here is therefore no longer deleted with its group.
bool CLLGroup::IsReferenceType(uint32_t type) {
    return type == OBJTYP_LPARA || type == OBJTYP_LTABLE || type == OBJTYP_LPICTURE;
}

CLLGroup::CLLGroup(CVantuObjList* table, uint32_t parentLocalId)
    : CVantuObject(table, OBJTYP_LGROUP, parentLocalId), m_grouplike(table) {}

// Previous comes before next in the record, as in Write. Both are plain identifiers, so swapping
// them in one place would reverse the chain without any read failing.
CLLGroup::CLLGroup(CVantuObjList* table, CLObjData& record)
    : CVantuObject(table, OBJTYP_LGROUP, record), m_grouplike(table) {
    V_GUARD(GetObjId(), {
        record.ReadU32(m_groupType);
        record.ReadI32(m_level);
        ReadLocalIdList(record, m_grouplike);
        record.ReadObjId(m_docGroupAttr);
        record.ReadObjId(m_prev);
        record.ReadObjId(m_next);
    });
}

CLLGroup::~CLLGroup() = default;

int32_t CLLGroup::OpenLGroup() {
    return V_GUARD(GetObjId(), { return vantu::OpenObject(*this); });
}

int32_t CLLGroup::CloseLGroup() {
    return V_GUARD(GetObjId(), { return vantu::CloseObject(*this); });
}

void CLLGroup::DeleteLGroup() {
    // The group is destroyed by its Delete: nothing of it is touched afterwards.
    V_GUARD(GetObjId(), { Delete(); });
}

void CLLGroup::Save() {
    V_GUARD(GetObjId(), { vantu::SaveObject(*this); });
}

V_FIELD(CLLGroup, Type, uint32_t, m_groupType)
V_FIELD(CLLGroup, Level, int32_t, m_level)
V_WHOLE_FIELD(CLLGroup, DocGroupAttrId, m_docGroupAttr)
V_WHOLE_FIELD(CLLGroup, NextLGroup, m_next)
V_WHOLE_FIELD(CLLGroup, PrevLGroup, m_prev)

// ---- references ---------------------------------------------------------------------------------------

void CLLGroup::CheckReference(_LS_OBJID id) {
    // The table knows every entry's type without loading it; a missing or deleted one has none.
    if (VantuIdSlot(id) != m_owner->GetSlot() || VantuIdPage(id) != m_owner->GetPage() ||
        !IsReferenceType(static_cast<uint32_t>(m_owner->GetObjType(VantuIdLocal(id)))))
        V_RAISE(L_ERROR_OBJTYPE, "Bad Object Type", id);
}

// The list holds local ids only, so the slot and page of the identifier are checked first. Without
// that, an identifier from another page with local part 9 would end up naming this page's object
// 9.
void CLLGroup::AddRef(_LS_OBJID id) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        CheckReference(id);
        References().AddRef(id);
    });
}

// Only the new reference is type-checked here; the position goes on to the list as given.
void CLLGroup::InsertRef(_LS_OBJID after, _LS_OBJID id) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        CheckReference(id);
        References().InsertRef(after, id);
    });
}

void CLLGroup::DeleteRef(_LS_OBJID id) { References().RemoveRef(id); }

// ---- slots ------------------------------------------------------------------------------------------

void CLLGroup::RemoveChild(uint32_t, uint32_t childLocalId) { Grouplike().RemoveChild(childLocalId); }

// The writable check comes first, so a read-only file refuses the reset with the three links still
// in place.
void CLLGroup::ResetLinks() {
    V_GUARD(GetObjId(), {
        CheckWritable();
        m_next = 0;
        m_prev = 0;
        m_docGroupAttr = 0;
        Grouplike().ResetLinks(ResetInto);
    });
}

void CLLGroup::DeleteChildren() { Grouplike().DeleteOwned(Deletes); }

void CLLGroup::Write(CLObjData& buffer) {
    V_GUARD_SELF({
        WriteBase(buffer);
        buffer.WriteU32(m_groupType);
        buffer.WriteI32(m_level);
        WriteLocalIdList(buffer, m_grouplike);
        buffer.WriteObjId(m_docGroupAttr);
        buffer.WriteObjId(m_prev);
        buffer.WriteObjId(m_next);
    });
}

// Prints the fields as held, without going through the getters.
void CLLGroup::Dump(char* buffer, size_t size) {
    vantu::DumpOut out(buffer, size);
    if (!out.Ok()) return;
    out.Banner("CLLGroup")
        .UInt("LocalId: ", m_localId)
        .Name("Group Type: ", L_GetGroupTypeName(m_groupType))
        .Int("Level: ", m_level)
        .IdList("Grouplike List: ", m_grouplike)
        .ObjId("Document Group Attribute Id: ", m_docGroupAttr)
        .ObjId("Prev Group Id: ", m_prev)
        .ObjId("Next Group Id: ", m_next);
}
