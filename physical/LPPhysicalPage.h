// The physical page of a page file (object type 4): the page as it was recognised.
//
// The page header creates it (with the caller's letters or none) and keeps its local id; a page file
// holds at most one. The page owns four sub-objects that it creates together with itself and
// deletes together with itself: its letter array (49), word-info list (52), range list (50) and
// offset list (51), and the children named in its five child lists (zones, images, rule lines,
// fonts, frames).
//
// This is the part of the class that pages need today: construction, the stored record, deleting
// the page with what it owns, and taking children out of its lists. The letter editing, the page's
// accessors and its exported functions come with the physical page family; until then the page does
// not hold its sub-objects open while it is locked (OnOpen and OnClose do nothing).
//
// Stored record after the base part, little-endian:
//   u32 letter array id; page size (i32 width, height); margin (i32 top, bottom, right, left);
//   zone list; image list (local-id lists); u32 range list id; u32 word-info list id; u32 offset
//   list id; rule line list; font list; frame list;
//   from 0x1001:  u32 rotation;
//   from 0x1030:  u32 alternatives count n, then n 16-bit values.
// (Version thresholds never apply to 0xFFFFFFFF, which counts as the oldest.) A record without the
// rotation loads rotation 0, one without alternatives loads none.
//
// Changes refuse a read-only file with L_ERROR_READONLY "Can't Modify object" first. Failures pass
// on stamped with this unit; anything else becomes L_FERROR_INTERNAL.
#pragma once

#include <cstdint>
#include <memory>

#include "VantuRecords.h"
#include "blocks/LLocalIdList.h"
#include "blocks/LOffsetList.h"
#include "core/VantuObject.h"

namespace vantu {
class ObjectFactory;
}

class CLPPhysicalPage : public CVantuObject, public IOffsetListOwner {
public:
    static constexpr uint32_t kObjType = OBJTYP_PPHYSICALPAGE;

    // A new page under `parentLocalId` with default size and margins, rotation 0, no alternatives
    // and empty child lists. It registers its four sub-objects in `table` at once, in the order
    // letter array (holding a copy of the letters), word-info list, range list, offset list; the
    // page itself gets no id and no lock here (the caller gives both, and SetId then makes the
    // page the sub-objects' parent). A negative count fails with L_FERROR_INTERNAL, a null array
    // with letters to copy with L_ERROR_PARAMETER; a failure takes out again the sub-objects
    // registered so far.
    CLPPhysicalPage(CVantuObjList* table, uint32_t parentLocalId, int32_t letterCount,
                    const _LS_LETTER* letters);
    // The load form. An alternatives count beyond the record fails with L_FERROR_FILEFORMAT
    // "Data Length" before anything is allocated.
    CLPPhysicalPage(CVantuObjList* table, CLObjData& record);
    ~CLPPhysicalPage() override;

    void Dump(char* buffer, size_t size) override;
    // Takes a zone (5), image (6), rule line (9), font (11) or frame (12) out of its list, or a word
    // info (10) out of the word-info list; other types remove nothing. The page is marked modified.
    void RemoveChild(uint32_t childType, uint32_t childLocalId) override;
    // Deletes every zone, image and rule line, the word infos of the word-info list, every font and
    // frame, then the range list, word-info list, offset list and letter array; missing ones are
    // skipped.
    void DeleteChildren() override;
    void SetId(uint32_t localId) override;
    void Write(CLObjData& buffer) override;

    // The page's offset list, null when it has none (or it is not in memory).
    CLOffsetList* GetOffsetList() override;
    // For a page that never got an id of its own: takes its sub-objects out of the table again, so
    // that a page whose registration failed leaves nothing behind. Never throws.
    void DiscardSubObjects() noexcept;

    uint32_t GetLetterArrayId() const { return m_letterArrayId; }
    uint32_t GetRangeListId() const { return m_rangeListId; }
    uint32_t GetWordInfoListId() const { return m_wordInfoListId; }
    uint32_t GetOffsetListId() const { return m_offsetListId; }
    _LS_PAGESIZE GetPageSize() const { return m_pageSize; }
    _LS_MARGIN GetMargin() const { return m_margin; }
    _LE_ROTATION GetRotation() const { return m_rotation; }
    int32_t GetAlternativesCount() const { return m_alternativesCount; }
    const uint16_t* GetAlternatives() const { return m_alternatives.get(); }
    CLLocalIdList& ZoneList() { return m_zones; }
    CLLocalIdList& ImageList() { return m_images; }
    CLLocalIdList& RuleLineList() { return m_ruleLines; }
    CLLocalIdList& FontList() { return m_fonts; }
    CLLocalIdList& FrameList() { return m_frames; }

private:
    // The sub-object of a local id when it is in memory, else null.
    CVantuObject* SubObject(uint32_t localId) const;
    // Deletes the sub-object of `localId` through its own Delete (a missing one is skipped) and
    // clears the id.
    void DeleteSubObject(uint32_t& localId);
    void DeleteWordInfos();

    uint32_t m_letterArrayId = 0;
    _LS_PAGESIZE m_pageSize{};
    _LS_MARGIN m_margin{};
    CLLocalIdList m_zones;
    CLLocalIdList m_images;
    uint32_t m_rangeListId = 0;
    uint32_t m_wordInfoListId = 0;
    uint32_t m_offsetListId = 0;
    CLLocalIdList m_ruleLines;
    CLLocalIdList m_fonts;
    CLLocalIdList m_frames;
    _LE_ROTATION m_rotation = L_RO_0;
    int32_t m_alternativesCount = 0;
    std::unique_ptr<uint16_t[]> m_alternatives;
};

// Registers the load form of type 4 with the object factory.
void RegisterPhysicalPageClasses(vantu::ObjectFactory& factory);
