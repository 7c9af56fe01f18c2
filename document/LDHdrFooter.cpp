#define VANTU_UNIT "LDHdrFooter"

#include "document/LDHdrFooter.h"

#include "VantuDump.h"
#include "VantuNames.h"
#include "blocks/Fields.h"
#include "codec/ErrorUtil.h"
#include "codec/LObjData.h"
#include "core/VantuObjList.h"

CLDHdrFooter::CLDHdrFooter(CVantuObjList* table, uint32_t parentLocalId, uint32_t type)
    : CVantuObject(table, OBJTYP_DHDRFOOTER, parentLocalId), m_hfType(type), m_pages(table) {}

CLDHdrFooter::CLDHdrFooter(CVantuObjList* table, CLObjData& record)
    : CVantuObject(table, OBJTYP_DHDRFOOTER, record), m_pages(table) {
    V_GUARD(GetObjId(), {
        record.ReadU32(m_hfType);
        ReadObjIdList(record, m_pages);
        record.ReadObjId(m_article);
        record.ReadU32(m_whereVisible);
        m_shape.Read(record);
    });
}

CLDHdrFooter::~CLDHdrFooter() = default;

int32_t CLDHdrFooter::OpenHdrFooter() {
    return V_GUARD(GetObjId(), { return vantu::OpenObject(*this); });
}

int32_t CLDHdrFooter::CloseHdrFooter() {
    return V_GUARD(GetObjId(), { return vantu::CloseObject(*this); });
}

void CLDHdrFooter::DeleteHdrFooter() {
    // The object is destroyed by its Delete: nothing of it is touched afterwards.
    V_GUARD(GetObjId(), { Delete(); });
}

void CLDHdrFooter::Save() {
    V_GUARD(GetObjId(), { vantu::SaveObject(*this); });
}

void CLDHdrFooter::GetType(uint32_t* type) {
    V_GUARD(GetObjId(), { vantu::GetField(*this, m_hfType, type); });
}

// ---- logical pages ------------------------------------------------------------------------------

void CLDHdrFooter::AddLLogicalPage(_LS_OBJID page) {
    V_GUARD(GetObjId(), { Pages().Add(page, true); });
}

void CLDHdrFooter::InsertLLogicalPage(_LS_OBJID after, _LS_OBJID page) {
    V_GUARD(GetObjId(), { Pages().Insert(after, page, true); });
}

void CLDHdrFooter::DeleteLLogicalPageId(_LS_OBJID page) {
    V_GUARD(GetObjId(), { Pages().Remove(page); });
}

void CLDHdrFooter::CreateLLogicalPageIterator(L_ITERATOR* handle) {
    V_GUARD(GetObjId(), { Pages().CreateIterator(handle); });
}

void CLDHdrFooter::DeleteLLogicalPageIterator(L_ITERATOR handle) {
    V_GUARD(GetObjId(), { Pages().DeleteIterator(handle); });
}

void CLDHdrFooter::InitLLogicalPageIterator(L_ITERATOR handle, uint32_t fromEnd) {
    V_GUARD(GetObjId(), { Pages().InitIterator(handle, fromEnd != 0); });
}

uint32_t CLDHdrFooter::NextLLogicalPageId(_LS_OBJID* page, L_ITERATOR handle) {
    return V_GUARD(GetObjId(), { return Pages().Next(page, handle); });
}

uint32_t CLDHdrFooter::PrevLLogicalPageId(_LS_OBJID* page, L_ITERATOR handle) {
    return V_GUARD(GetObjId(), { return Pages().Prev(page, handle); });
}

void CLDHdrFooter::ChangeLLogicalPageOrder(_LS_OBJID first, _LS_OBJID second) {
    V_GUARD(GetObjId(), { Pages().ChangeOrder(first, second); });
}

uint32_t CLDHdrFooter::GetNumberOfLLogicalPage(uint32_t* count) {
    return V_GUARD(GetObjId(), { return Pages().Count(count); });
}

// ---- article, visibility, shape -----------------------------------------------------------------

void CLDHdrFooter::SetLArticleId(_LS_OBJID article) {
    V_GUARD(GetObjId(), { vantu::SetField(*this, m_article, article); });
}

void CLDHdrFooter::GetLArticleId(_LS_OBJID* article) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(article, GetObjId());
        *article = vantu::ReadLiveWhole(*this, m_article);
    });
}

V_FIELD(CLDHdrFooter, WhereVisible, uint32_t, m_whereVisible)

void CLDHdrFooter::SetShape(_LS_SHAPE shape) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        m_shape.Set(shape, GetObjId());
        MarkModified();
    });
}

void CLDHdrFooter::GetShape(_LS_SHAPE* shape) {
    V_GUARD(GetObjId(), { m_shape.Get(shape, GetObjId()); });
}

// ---- stored form --------------------------------------------------------------------------------

void CLDHdrFooter::Write(CLObjData& buffer) {
    V_GUARD(GetObjId(), {
        WriteBase(buffer);
        buffer.WriteU32(m_hfType);
        WriteObjIdList(buffer, m_pages);
        buffer.WriteObjId(m_article);
        buffer.WriteU32(m_whereVisible);
        m_shape.Write(buffer);
    });
}

void CLDHdrFooter::Dump(char* buffer, size_t size) {
    vantu::DumpOut d(buffer, size);
    d.Banner("CLDHdrFooter");
    d.UInt("LocalId: ", m_localId);
    d.Name("HdrFooter Type: ", L_GetHdrFooterTypeName(m_hfType));
    vantu::DumpLine(d, "LPage List: ", [&](char* b, size_t* r) { L_AddObjIdListStr(b, m_pages, r); });
    d.ObjId("LArticle List: ", m_article);
    d.Name("Where Visible: ", L_GetWhereVisibleTypeName(m_whereVisible));
    d.Shape("Shape: ", m_shape.View());
}
