// The logical page of a page file (object type 24): the root of the page's rebuilt layout.
//
// The page header creates it (at most one per page file) and keeps its local id. It carries the
// page geometry of the rebuilt layout (page size, margin, an ideal page size with a displacement, a
// page number), seven ordered child lists of objects in the same file, and the local id of the
// page's character-format runs (CLTextRanges), which it creates together with itself.
//
// This is the part of the class that pages need today: construction, the stored record, taking
// children out of its lists, deleting them, resetting their outside links, and the start of the
// page's own text-run iterator. The letter editing, formatting and text-run services, the accessors
// and the exported functions come with the logical page family; until then the page does not hold
// its physical page and runs open while it is locked (OnOpen and OnClose do nothing), and starting
// its text-run iterator only checks that the page is open.
//
// Stored record after the base part, little-endian:
//   page size (i32 width, height); margin (i32 top, bottom, right, left); the area-like, extra
//   framed, article, paragraph style, character style and font lists (local-id lists); u32 text
//   ranges id; the collection list;
//   from 0x1010 (not 0xFFFFFFFF): ideal page size (i32 width, height), displacement (i32 x, y),
//   i32 page number.
// A record without the last three gets the ideal page size equal to its page size, displacement
// (0, 0) and page number 0.
//
// Changes refuse a read-only file with L_ERROR_READONLY "Can't Modify object" first. Failures pass
// on stamped with this unit; anything else becomes L_FERROR_INTERNAL.
#pragma once

#include <cstdint>

#include "VantuRecords.h"
#include "blocks/LLocalIdList.h"
#include "core/VantuObject.h"

namespace vantu {
class ObjectFactory;
}

class CLLLogicalPage : public CVantuObject {
public:
    static constexpr uint32_t kObjType = OBJTYP_LLOGICALPAGE;

    // A new page under `parentLocalId` (the page header) with default size and margins, ideal page
    // size (0, 0), displacement (0, 0), page number 0 and seven empty lists. It registers its
    // CLTextRanges in `table` at once; the page itself gets no id and no lock here (the caller gives
    // both, and SetId then makes the page the runs' parent).
    CLLLogicalPage(CVantuObjList* table, uint32_t parentLocalId);
    // The load form.
    CLLLogicalPage(CVantuObjList* table, CLObjData& record);
    ~CLLLogicalPage() override;

    void Dump(char* buffer, size_t size) override;
    // Takes an area, column, multi-column or rule line out of the area-like list, a framed box out
    // of the extra framed list when it is there (else the area-like list), an article, character
    // style, collection, font or paragraph style out of its list; other types remove nothing. The
    // page is marked modified.
    void RemoveChild(uint32_t childType, uint32_t childLocalId) override;
    // The members of the area-like, extra framed, article and collection lists drop their links to
    // objects outside the page. A member that cannot be opened is logged and skipped.
    void ResetLinks() override;
    // Deletes every member of the seven lists. The runs stay.
    void DeleteChildren() override;
    void SetId(uint32_t localId) override;
    void Write(CLObjData& buffer) override;

    // Starts the page's own text-run iterator over the whole page text; a page that is not open
    // (fewer than two locks) records the warning "Object Not Opend" and goes on.
    void InitTextRunIterator();

    uint32_t GetTextRangesId() const { return m_textRangesId; }
    _LS_PAGESIZE GetPageSize() const { return m_pageSize; }
    _LS_MARGIN GetMargin() const { return m_margin; }
    _LS_PAGESIZE GetIdealPageSize() const { return m_idealPageSize; }
    _LS_POSITION GetDisplacement() const { return m_displacement; }
    int32_t GetPageNumber() const { return m_pageNumber; }
    int32_t GetOwnTextRunIterator() const { return m_ownIterator; }
    CLLocalIdList& AreaLikeList() { return m_areaLike; }
    CLLocalIdList& FramedList() { return m_framed; }
    CLLocalIdList& ArticleList() { return m_articles; }
    CLLocalIdList& ParaStyleList() { return m_paraStyles; }
    CLLocalIdList& CharStyleList() { return m_charStyles; }
    CLLocalIdList& FontList() { return m_fonts; }
    CLLocalIdList& CollectionList() { return m_collections; }

private:
    void ResetLinksOf(CLLocalIdList& list);

    _LS_PAGESIZE m_pageSize{};
    _LS_MARGIN m_margin{};
    CLLocalIdList m_areaLike;
    CLLocalIdList m_framed;
    CLLocalIdList m_articles;
    CLLocalIdList m_paraStyles;
    CLLocalIdList m_charStyles;
    CLLocalIdList m_fonts;
    uint32_t m_textRangesId = 0;
    CLLocalIdList m_collections;
    _LS_PAGESIZE m_idealPageSize{};
    _LS_POSITION m_displacement{};
    int32_t m_pageNumber = 0;
    // Handle of the page's own text-run iterator; -1 for none. Never stored.
    int32_t m_ownIterator = -1;
};

// Registers the load form of type 24 with the object factory.
void RegisterLogicalPageClasses(vantu::ObjectFactory& factory);
