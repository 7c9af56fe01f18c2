// An area of a logical page (object type 13): the innermost layout container, a region with a
// shape, a kind (text, picture or table), decoration (border, background, shadow, pattern, round
// corners), a distance from text, an anchor, a text direction and line numbering, and the ordered
// list of the paragraphs, pictures and tables that fill it (the paragraph-like list).
//
// Its parent (the logical page's area-like list, a column or a framed box) makes it; it makes its
// own children and owns them: deleting the area deletes them. The list's operations are those of
// vantu::ChildList (blocks/ChildList.h): a refused insert makes nothing, insert-this is type-blind
// and gives the parked identifier back when it refuses, an object never becomes its own ancestor.
//
// A new area: type L_AREA_TEXT, empty shapes, background 0xFF000002, anchor (L_FLOW_NONE, null),
// distance 0, flags 0, four border sides {L_LS_NO, 20, 0x80000000}, shadow (L_RC_NONE, 0), pattern
// (L_P_NONE, 0xFF000002), round corner (0, 0), L_TD_DEFAULT, line numbering (-1, 0, 0). Values are
// stored as given (no range tests) except: a negative distance side is refused ("negative
// margins"), a border side given with style L_LS_NOSET keeps the area's side, and the anchor keeps
// its page part as 0 for the area's own page. Reading an anchor whose object is gone gives the null
// identifier (the area forgets it; its flow type stays).
//
// Stored record after the base part, little-endian:
//   u32 area type; shape; original shape (bound, i32 count, the rectangles); the paragraph-like list
//   (local-id list); anchor (u32 flow type, 8-byte identifier as held); u32 background colour;
//   from 0x1001: distance from text (i32 top, bottom, right, left);
//   from 0x1004: u32 flags, then the border's top, bottom, left, right (u32 style, i32 width, u32
//   colour each);
//   from 0x1010: shadow (u32, i32), pattern (u32, u32), round corner (u32, i32), u32 text direction;
//   from 0x1020: line numbering (i32, i32, u32).
// A record without a field gets the new-area value, except the border of a record older than
// 0x1004: four sides {L_LS_NOSET, 20, 0x80000000}. An old file is written back in its own layout.
//
// Changes refuse a read-only file first (L_ERROR_READONLY "Can't Modify object"); a null out-pointer
// is L_ERROR_PARAMETER. Failures pass on stamped with this unit; anything else is L_FERROR_INTERNAL.
#pragma once

#include <cstdint>

#include "VantuRecords.h"
#include "blocks/ChildList.h"
#include "blocks/Fields.h"
#include "core/LLocalIdList.h"
#include "core/VantuObject.h"

class CLLArea : public CVantuObject {
public:
    static constexpr uint32_t kObjType = OBJTYP_LAREA;

    // A new area under `parentLocalId` with the new-area values; the parent gives it its id, locks
    // it and lists it.
    CLLArea(CVantuObjList* table, uint32_t parentLocalId);
    // The load form used by the object factory.
    CLLArea(CVantuObjList* table, CLObjData& record);
    ~CLLArea() override;

    // ---- the area itself ----------------------------------------------------------------------------
    int32_t OpenLArea();
    int32_t CloseLArea();
    // Deletes the children, takes the area out of its parent's list and out of the table.
    void DeleteLArea();
    // Takes the area out of its parent's list (its children stay with it) and parks its identifier.
    void Save();

    void SetType(uint32_t type);
    void GetType(uint32_t* type);
    void SetBackgroundColor(uint32_t color);
    void GetBackgroundColor(uint32_t* color);
    void SetFlags(uint32_t flags);
    void GetFlags(uint32_t* flags);
    void SetShadow(_LS_SHADOW shadow);
    void GetShadow(_LS_SHADOW* shadow);
    void SetPattern(_LS_PATTERN pattern);
    void GetPattern(_LS_PATTERN* pattern);
    void SetRoundCorner(_LS_ROUNDCORNER corner);
    void GetRoundCorner(_LS_ROUNDCORNER* corner);
    void SetTextDirection(uint32_t direction);
    void GetTextDirection(uint32_t* direction);
    void SetLineNumbering(_LS_LINENUMBERINGATTR numbering);
    void GetLineNumbering(_LS_LINENUMBERINGATTR* numbering);
    void SetDistanceFromText(_LS_MARGIN distance);
    void GetDistanceFromText(_LS_MARGIN* distance);
    void SetBorder(_LS_BORDER border);
    void GetBorder(_LS_BORDER* border);
    void SetAnchor(_LS_ANCHOR anchor);
    void GetAnchor(_LS_ANCHOR* anchor);
    // The getters hand the rectangles out in the calling thread's result buffer: the shape only
    // when it has some (else a null pointer), the original shape always in an emptied buffer.
    void SetShape(_LS_SHAPE shape);
    void GetShape(_LS_SHAPE* shape);
    void SetOriginalShape(_LS_SHAPE shape);
    void GetOriginalShape(_LS_SHAPE* shape);

    // ---- the paragraph-like list: paragraphs (26), pictures (28), tables (30) -------------------------
    vantu::ChildList Parlike() { return vantu::ChildList(*this, m_parlike, "LLArea", vantu::kLogical); }

    // Takes the child out of the list whatever its type ("Id not Search" when it is not there).
    void RemoveChild(uint32_t childType, uint32_t childLocalId) override;
    void DeleteChildren() override;
    // The children drop their links to objects outside the page; the area's anchor stays.
    void ResetLinks() override;
    void Dump(char* buffer, size_t size) override;
    void Write(CLObjData& buffer) override;

    // For the debugging aids and tests.
    CLLocalIdList& ParlikeList() { return m_parlike; }
    _LS_OBJID StoredAnchorId() const { return m_anchor.object; }

private:
    uint32_t m_areaType = 0;
    vantu::OwnedShape m_shape;
    vantu::OwnedShape m_originalShape;
    CLLocalIdList m_parlike;
    _LS_ANCHOR m_anchor{};
    uint32_t m_backgroundColor = 0xFF000002u;
    _LS_MARGIN m_distance{};
    uint32_t m_flags = 0;
    _LS_BORDER m_border{};
    _LS_SHADOW m_shadow{};
    _LS_PATTERN m_pattern{};
    _LS_ROUNDCORNER m_roundCorner{};
    uint32_t m_textDirection = 0;
    _LS_LINENUMBERINGATTR m_lineNumbering{};
};
