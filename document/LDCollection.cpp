#define VANTU_UNIT "LDCollection"

#include "document/LDCollection.h"

#include "VantuDump.h"
#include "VantuNames.h"
#include "blocks/Fields.h"
#include "codec/ErrorUtil.h"
#include "codec/LObjData.h"

CLDCollection::CLDCollection(CVantuObjList* table, uint32_t parentLocalId)
    : CVantuObject(table, OBJTYP_DCOLLECTION, parentLocalId), m_members(table) {}

CLDCollection::CLDCollection(CVantuObjList* table, CLObjData& record)
    : CVantuObject(table, OBJTYP_DCOLLECTION, record), m_members(table) {
    V_GUARD(GetObjId(), {
        _LE_COLLECTIONTYPE type{};
        record.ReadCollectionType(type);
        m_collectionType = static_cast<uint32_t>(type);
        ReadObjIdList(record, m_members);
    });
}

CLDCollection::~CLDCollection() = default;

int32_t CLDCollection::OpenDCollection() {
    return V_GUARD(GetObjId(), { return vantu::OpenObject(*this); });
}

int32_t CLDCollection::CloseDCollection() {
    return V_GUARD(GetObjId(), { return vantu::CloseObject(*this); });
}

void CLDCollection::DeleteDCollection() {
    // The object is destroyed by its Delete: nothing of it is touched afterwards.
    V_GUARD(GetObjId(), { Delete(); });
}

void CLDCollection::Save() {
    V_GUARD(GetObjId(), { vantu::SaveObject(*this); });
}

V_FIELD(CLDCollection, Type, uint32_t, m_collectionType)

// ---- members ------------------------------------------------------------------------------------

void CLDCollection::AddLCollectionlike(_LS_OBJID member) {
    V_GUARD(GetObjId(), { Members().Add(member); });
}

void CLDCollection::InsertLCollectionlike(_LS_OBJID after, _LS_OBJID member) {
    V_GUARD(GetObjId(), { Members().Insert(after, member); });
}

void CLDCollection::CreateLCollectionlikeIterator(L_ITERATOR* handle) {
    V_GUARD(GetObjId(), { Members().CreateIterator(handle); });
}

void CLDCollection::DeleteLCollectionlikeIterator(L_ITERATOR handle) {
    V_GUARD(GetObjId(), { Members().DeleteIterator(handle); });
}

void CLDCollection::InitLCollectionlikeIterator(L_ITERATOR handle, uint32_t fromEnd) {
    V_GUARD(GetObjId(), { Members().InitIterator(handle, fromEnd != 0); });
}

uint32_t CLDCollection::NextLCollectionlikeId(_LS_OBJID* member, L_ITERATOR handle) {
    return V_GUARD(GetObjId(), { return Members().Next(member, handle); });
}

uint32_t CLDCollection::PrevLCollectionlikeId(_LS_OBJID* member, L_ITERATOR handle) {
    return V_GUARD(GetObjId(), { return Members().Prev(member, handle); });
}

void CLDCollection::ChangeLCollectionlikeOrder(_LS_OBJID first, _LS_OBJID second) {
    V_GUARD(GetObjId(), { Members().ChangeOrder(first, second); });
}

uint32_t CLDCollection::GetNumberOfLCollectionlike(uint32_t* count) {
    return V_GUARD(GetObjId(), { return Members().Count(count); });
}

// ---- stored form --------------------------------------------------------------------------------

void CLDCollection::Write(CLObjData& buffer) {
    V_GUARD(GetObjId(), {
        WriteBase(buffer);
        buffer.WriteCollectionType(static_cast<_LE_COLLECTIONTYPE>(m_collectionType));
        WriteObjIdList(buffer, m_members);
    });
}

void CLDCollection::Dump(char* buffer, size_t size) {
    vantu::DumpOut d(buffer, size);
    d.Banner("CLDCollection");
    d.UInt("LocalId: ", m_localId);
    d.Name("Collection Type: ", L_GetColletionTypeName(m_collectionType));
    vantu::DumpLine(d, "LGroupLike List: ", [&](char* b, size_t* r) { L_AddObjIdListStr(b, m_members, r); });
}
