// A running header or footer of the logical document (object type 36): whether it is a header
// or a footer, the logical pages it belongs to, the logical article that goes with it, on which
// pages it is visible and its shape.
//
// It lives in the storage file as a child of the logical document, which creates it as a header
// (type 0) or a footer (type 1); the type never changes. The page list and the article id are
// references only: nothing they name is created or deleted here. Where visible is a bit set
// (1 first page, 2 odd pages, 4 even pages) stored as given; a new object holds 0.
//
// New object: the type given, no pages, no article, where visible 0, an empty shape.
//
// Stored record after the base part, the same in every file version: u32 type; the page list
// (object-identifier list form); the article id as 8 bytes, as held; u32 where visible; the shape
// (bound, u32 count, the rectangles; a count below 1 holds no rectangles and is stored as 0).
//
// Identifiers go out with the slot of the table that holds the file now. The article id names
// nothing once its article is gone: the getter then clears it (in memory) and gives 0.
//
// Changes refuse a read-only file with L_ERROR_READONLY "Can't Modify object" first; a null page
// id given to the page list is L_ERROR_PARAMETER "NULL_ID not allowed"; a null out pointer is
// L_ERROR_PARAMETER. Failures pass on stamped with this unit; anything else becomes
// L_FERROR_INTERNAL.
#pragma once

#include <cstddef>
#include <cstdint>

#include "VantuEnums.h"
#include "VantuRecords.h"
#include "core/LObjIdList.h"
#include "core/VantuObject.h"
#include "document/LDChildParts.h"

class CLDHdrFooter : public CVantuObject {
public:
    static constexpr uint32_t kObjType = OBJTYP_DHDRFOOTER;

    // A new header (type 0) or footer (type 1) under the logical document `parentLocalId`; the
    // caller gives it its id, locks it and lists it.
    CLDHdrFooter(CVantuObjList* table, uint32_t parentLocalId, uint32_t type);
    // The load form used by the object factory; a list or rectangle count that the record cannot
    // hold is refused before anything is allocated.
    CLDHdrFooter(CVantuObjList* table, CLObjData& record);
    ~CLDHdrFooter() override;

    int32_t OpenHdrFooter();
    int32_t CloseHdrFooter();
    // Takes it out of the logical document's list and out of the file.
    void DeleteHdrFooter();
    // Takes it out of the logical document's list and parks its identifier.
    void Save();

    void GetType(uint32_t* type);

    void AddLLogicalPage(_LS_OBJID page);
    void InsertLLogicalPage(_LS_OBJID after, _LS_OBJID page);
    void DeleteLLogicalPageId(_LS_OBJID page);
    void CreateLLogicalPageIterator(L_ITERATOR* handle);
    void DeleteLLogicalPageIterator(L_ITERATOR handle);
    void InitLLogicalPageIterator(L_ITERATOR handle, uint32_t fromEnd);
    uint32_t NextLLogicalPageId(_LS_OBJID* page, L_ITERATOR handle);
    uint32_t PrevLLogicalPageId(_LS_OBJID* page, L_ITERATOR handle);
    void ChangeLLogicalPageOrder(_LS_OBJID first, _LS_OBJID second);
    uint32_t GetNumberOfLLogicalPage(uint32_t* count);

    // Any identifier, stored whole; the null one clears it.
    void SetLArticleId(_LS_OBJID article);
    void GetLArticleId(_LS_OBJID* article);
    void SetWhereVisible(uint32_t where);
    void GetWhereVisible(uint32_t* where);
    // The rectangles are copied; the getter hands out a copy in the calling thread's result buffer
    // (a null array for a count below 1).
    void SetShape(_LS_SHAPE shape);
    void GetShape(_LS_SHAPE* shape);

    void Dump(char* buffer, size_t size) override;
    void Write(CLObjData& buffer) override;

    // For tests.
    CLObjIdList& PageList() { return m_pages; }
    _LS_OBJID StoredArticleId() const { return m_article; }

private:
    vantu::ObjRefList Pages() { return vantu::ObjRefList(*this, m_pages); }

    uint32_t m_hfType = 0;
    CLObjIdList m_pages;
    _LS_OBJID m_article = 0;
    uint32_t m_whereVisible = 0;
    vantu::OwnedShape m_shape;
};
