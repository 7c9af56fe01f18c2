// A framed box of a logical page (object type 22): a frame around a piece of the page's layout, with
// its shapes (CLLShapedBox), four border lines, a background colour, a shadow, a fill pattern,
// round corners, an anchor, a distance from the surrounding text, a frame type, a text direction
// and the ordered list of what it frames (the area-like list): areas, columns, multi-columns,
// logical rule lines and further framed boxes, which it owns.
//
// It stands in the logical page's area-like or extra framed list, or in another framed box's list;
// whichever holds it takes it out when it is deleted or saved.
//
// A new framed box: empty shapes, four sides {L_LS_NOSET, 20, 0x80000000}, background 0xFF000002,
// anchor (L_FLOW_NONE, null), distance 0, shadow (L_RC_NONE, 0), pattern (L_P_NONE, 0xFF000002),
// round corner (0, 0), L_FT_FRAME, L_TD_DEFAULT. Values are stored as given (no range tests),
// except: a negative distance side is refused ("negative margins", nothing stored), a border side
// given with style L_LS_NOSET keeps the box's side (the box is marked modified all the same), and
// the anchor keeps its page part as 0 for the box's own page. Reading an anchor whose object is gone
// gives the null identifier (the box forgets it; its flow type stays).
//
// Stored record after the base part, little-endian, in every file version:
//   shape; original shape (bound, i32 count, the rectangles); the border's top, bottom, left and
//   right (u32 style, i32 width, u32 colour each); u32 background colour; the area-like list
//   (local-id list); anchor (u32 flow type, 8-byte identifier as held);
// from 0x1001: distance from text (i32 top, bottom, right, left);
// from 0x1010: shadow (u32, i32), pattern (u32, u32), round corner (u32, i32), u32 frame type, u32
//   text direction.
// A record without a field gets the new-box value; an old file is written back in its own layout.
//
// Changes refuse a read-only file first (L_ERROR_READONLY "Can't Modify object"); a null out-pointer
// is L_ERROR_PARAMETER. Failures pass on stamped with this unit; anything else is L_FERROR_INTERNAL.
#pragma once

#include <cstdint>

#include "VantuEnums.h"
#include "VantuRecords.h"
#include "blocks/Defaults.h"
#include "logical/LLShapedBox.h"

class CLLFramed : public CLLShapedBox {
public:
    static constexpr uint32_t kObjType = OBJTYP_LFRAMED;

    // A new box under `parentLocalId` with the new-box values; the parent gives it its id, locks it
    // and lists it.
    CLLFramed(CVantuObjList* table, uint32_t parentLocalId);
    // The load form used by the object factory.
    CLLFramed(CVantuObjList* table, CLObjData& record);
    ~CLLFramed() override;

    void SetBorder(_LS_BORDER border);
    void GetBorder(_LS_BORDER* border);
    void SetBackgroundColor(uint32_t color);
    void GetBackgroundColor(uint32_t* color);
    void SetAnchor(_LS_ANCHOR anchor);
    void GetAnchor(_LS_ANCHOR* anchor);
    void SetDistanceFromText(_LS_MARGIN distance);
    void GetDistanceFromText(_LS_MARGIN* distance);
    void SetShadow(_LS_SHADOW shadow);
    void GetShadow(_LS_SHADOW* shadow);
    void SetPattern(_LS_PATTERN pattern);
    void GetPattern(_LS_PATTERN* pattern);
    void SetRoundCorner(_LS_ROUNDCORNER corner);
    void GetRoundCorner(_LS_ROUNDCORNER* corner);
    void SetFrameType(_LE_FRAMETYPE type);
    void GetFrameType(_LE_FRAMETYPE* type);
    void SetTextDirection(_LE_TEXTDIRECTION direction);
    void GetTextDirection(_LE_TEXTDIRECTION* direction);

    void Dump(char* buffer, size_t size) override;
    void Write(CLObjData& buffer) override;

private:
    // The new-box values; a loaded box keeps them for what its record lacks.
    _LS_BORDER m_border{vantu::DefaultLineAttr(), vantu::DefaultLineAttr(), vantu::DefaultLineAttr(),
                        vantu::DefaultLineAttr()};
    uint32_t m_backgroundColor = vantu::kColorDefaultBack;
    _LS_ANCHOR m_anchor{L_FLOW_NONE, 0};
    _LS_MARGIN m_distance = vantu::DefaultMargin();
    _LS_SHADOW m_shadow{L_RC_NONE, 0};
    _LS_PATTERN m_pattern{L_P_NONE, vantu::kColorDefaultBack};
    _LS_ROUNDCORNER m_roundCorner{L_RC_NONE, 0};
    _LE_FRAMETYPE m_frameType = L_FT_FRAME;
    _LE_TEXTDIRECTION m_textDirection = L_TD_DEFAULT;
};
