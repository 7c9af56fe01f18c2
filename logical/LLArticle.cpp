// Keeps an article's mixed child list and its two neighbour identifiers, and carries them to and
// from the stored record. Every list operation runs through the view that Grouplike() builds over
// m_grouplike; deletion and link resets also give it OwnChild, so that they enter owned entries
// only. The neighbour identifiers are plain values that no method here follows.
#define VANTU_UNIT "LLArticle"

#include "logical/LLArticle.h"

#include "blocks/Fields.h"
#include "codec/ErrorUtil.h"
#include "codec/LObjData.h"
#include "core/ObjectFactory.h"
#include "logical/LLCollection.h"
#include "logical/LLGroup.h"
#include "logical/WholeRefField.h"

namespace {

// Everything an article lists is its own; an entry that names another parent's object (a damaged
// file) is left alone.
bool OwnChild(const CVantuObject& holder, const CVantuObject& child) {
    // Both sides are local ids: in article 5 a listed object with parent 5 passes, while one with
    // parent 9 is skipped by the delete and the reset alike.
    return child.GetParentId() == holder.GetLocalId();
}

} // namespace

CLLArticle::CLLArticle(CVantuObjList* table, uint32_t parentLocalId)
    : CVantuObject(table, OBJTYP_LARTICLE, parentLocalId), m_grouplike(table) {}

CLLArticle::CLLArticle(CVantuObjList* table, CLObjData& record)
    : CVantuObject(table, OBJTYP_LARTICLE, record), m_grouplike(table) {
    // The base constructor has already read the base part, so the list comes next. Position alone
    // tells the fields apart, so this order must match Write.
    V_GUARD(GetObjId(), {
        ReadLocalIdList(record, m_grouplike);
        record.ReadObjId(m_prev);
        record.ReadObjId(m_next);
    });
}

CLLArticle::~CLLArticle() = default;

int32_t CLLArticle::OpenLArticle() {
    return V_GUARD(GetObjId(), { return vantu::OpenObject(*this); });
}

int32_t CLLArticle::CloseLArticle() {
    return V_GUARD(GetObjId(), { return vantu::CloseObject(*this); });
}

void CLLArticle::DeleteLArticle() {
    // The article is destroyed by its Delete: nothing of it is touched afterwards.
    V_GUARD(GetObjId(), { Delete(); });
}

void CLLArticle::Save() {
    V_GUARD(GetObjId(), { vantu::SaveObject(*this); });
}

V_WHOLE_FIELD(CLLArticle, NextLArticle, m_next)
V_WHOLE_FIELD(CLLArticle, PrevLArticle, m_prev)

void CLLArticle::RemoveChild(uint32_t, uint32_t childLocalId) { Grouplike().RemoveChild(childLocalId); }

void CLLArticle::ResetLinks() {
    // The writable check precedes the clearing, so a read-only file keeps both identifiers. They
    // are cleared before the children are visited, so a failure in a child leaves this article
    // already unlinked.
    V_GUARD(GetObjId(), {
        CheckWritable();
        m_next = 0;
        m_prev = 0;
        Grouplike().ResetLinks(OwnChild);
    });
}

void CLLArticle::DeleteChildren() { Grouplike().DeleteOwned(OwnChild); }

void CLLArticle::Write(CLObjData& buffer) {
    V_GUARD_SELF({
        WriteBase(buffer);
        WriteLocalIdList(buffer, m_grouplike);
        buffer.WriteObjId(m_prev);
        buffer.WriteObjId(m_next);
    });
}

void CLLArticle::Dump(char* buffer, size_t size) {
    vantu::DumpOut out(buffer, size);
    if (!out.Ok()) return;
    out.Banner("CLLArticle")
        .UInt("LocalId: ", m_localId)
        .IdList("Grouplike List: ", m_grouplike)
        .ObjId("Prev LArticle Id: ", m_prev)
        .ObjId("Next LArticle Id: ", m_next);
}

void RegisterLogicalOrderClasses(vantu::ObjectFactory& factory) {
    factory.Register(OBJTYP_LARTICLE, {vantu::LoadObject<CLLArticle>, nullptr});
    factory.Register(OBJTYP_LGROUP, {vantu::LoadObject<CLLGroup>, nullptr});
    factory.Register(OBJTYP_LCOLLECTION, {vantu::LoadObject<CLLCollection>, nullptr});
}
