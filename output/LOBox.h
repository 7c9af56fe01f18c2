// The output box (type 40): a framed rectangle of an output document with a flow of content of
// its own (paragraphs, pictures and tables, in reading order), placed on the page by a position
// with its reference frames, a size, a wrapping mode, text columns and decoration.
//
// A box always has a parent, an output section or an output header/footer. The parent keeps it in
// its box list, with the paragraph it is anchored to, or (a section only) as a flow box in its
// content list, which has no anchor. The anchor is the parent's: GetRelativeToParId and
// SetRelativeToParId ask the parent's box list ("Can't find obj in boxList" for a flow box).
//
// Each lock of the box holds one lock of its parent, so a box that is held open holds its parent
// open. The box keeps the parent by local id and counts the locks it holds: when a paste gives it
// another parent, the held locks move to the new parent with the next lock or unlock, and a
// deletion gives back every lock it still holds.
//
// The box chain: next and previous box ids are kept exactly as given. Setting one writes the
// back-link into the box it names (the box that was named before keeps its own link); an id that
// names an object of another kind is refused (L_ERROR_OBJTYPE) and changes nothing.
//
// Columns: see vantu::SetColumnSizes (LOContainer.h); the available width is the box's width less
// its inner left and right margins.
//
// Stored record after the base part: the content list, inner margins, the border (top, bottom,
// left, right), background colour, relative-to, position, size, wrapping mode, distance from text,
// i32 column count and the columns, the line between columns; from version 0x1001 next box,
// previous box, absolute position and colour behind; from 0x1004 the flags; from 0x1010 shadow,
// pattern, round corner and text direction. A stored column count of 0 or less means no columns;
// a count the record cannot hold fails with "Data Length" before anything is allocated.
#pragma once

#include <cstdint>
#include <vector>

#include "VantuEnums.h"
#include "VantuRecords.h"
#include "output/LOContainer.h"

namespace vantu {
class ObjectFactory;
}

class CLOBox : public CLOContainer {
public:
    static constexpr uint32_t kObjType = 40;

    CLOBox(CVantuObjList* table, uint32_t parentLocalId);
    CLOBox(CVantuObjList* table, CLObjData& record);
    ~CLOBox() override;

    void OnOpen() override;
    void OnClose() override;
    void Dump(char* buffer, size_t size) override;
    void Delete() override;
    // 44, 45, 48: taken out of the content list; any type: the box is marked modified.
    void RemoveChild(uint32_t childType, uint32_t childLocalId) override;
    void Write(CLObjData& buffer) override;

    int32_t OpenBox();
    int32_t CloseBox();
    void DeleteBox();
    void Save();

    void SetInternalMargins(_LS_MARGIN value);
    void GetInternalMargins(_LS_MARGIN* value);
    void SetDistanceFromText(_LS_MARGIN value);
    void GetDistanceFromText(_LS_MARGIN* value);
    void SetBorder(_LS_BORDER value);
    void GetBorder(_LS_BORDER* value);
    void SetBackgroundColor(uint32_t value);
    void GetBackgroundColor(uint32_t* value);
    void SetPosition(_LS_POSITION position, _LS_RELATIVETO relativeTo);
    void GetPosition(_LS_POSITION* position, _LS_RELATIVETO* relativeTo);
    void SetSize(tagSIZE value);
    void GetSize(tagSIZE* value);
    void SetWrapping(_LE_WRAPPINGMODE value);
    void GetWrapping(_LE_WRAPPINGMODE* value);
    void SetLineType(_LS_LINEATTR value);
    void GetLineType(_LS_LINEATTR* value);
    void SetAbsPosition(_LS_POSITION value);
    void GetAbsPosition(_LS_POSITION* value);
    void SetColorBehind(uint32_t value);
    void GetColorBehind(uint32_t* value);
    void SetFlags(uint32_t value);
    void GetFlags(uint32_t* value);
    void SetShadow(_LS_SHADOW value);
    void GetShadow(_LS_SHADOW* value);
    void SetPattern(_LS_PATTERN value);
    void GetPattern(_LS_PATTERN* value);
    void SetRoundCorner(_LS_ROUNDCORNER value);
    void GetRoundCorner(_LS_ROUNDCORNER* value);
    void SetTextDirection(_LE_TEXTDIRECTION value);
    void GetTextDirection(_LE_TEXTDIRECTION* value);

    void SetColumns(int32_t count, const _LS_COLUMNSIZE* columns);
    void SetEqualTextColumns(int32_t count, int32_t width);
    void GetColumns(int32_t* count, const _LS_COLUMNSIZE** columns);

    void SetRelativeToParId(_LS_OBJID paragraph);
    void GetRelativeToParId(_LS_OBJID* paragraph);
    void SetNextBoxId(_LS_OBJID id);
    void NextBoxId(_LS_OBJID* id);
    void SetPrevBoxId(_LS_OBJID id);
    void PrevBoxId(_LS_OBJID* id);

private:
    // The values of a new box, which also stand for every field an older record lacks.
    void SetDefaults();
    int64_t AvailableWidth() const;
    // The parent as a container (section or header/footer), held by the box's own locks.
    CLOContainer& Parent();
    // Moves the held parent locks to the current parent when a paste changed it.
    void FollowParent();
    // Stores `id` in this box's field (next or previous) and the back-link in the box it names.
    void Link(_LS_OBJID id, bool next);

    _LS_MARGIN m_innerMargins{};
    _LS_BORDER m_border{};
    uint32_t m_backgroundColor = 0xFF000002u;
    _LS_RELATIVETO m_relativeTo{};
    _LS_POSITION m_position{};
    tagSIZE m_size{};
    _LE_WRAPPINGMODE m_wrapping{};
    _LS_MARGIN m_distance{};
    std::vector<_LS_COLUMNSIZE> m_columns;
    _LS_LINEATTR m_lineBetweenColumns{};
    _LS_OBJID m_nextBox = 0;
    _LS_OBJID m_prevBox = 0;
    _LS_POSITION m_absPosition{};
    uint32_t m_colorBehind = 0xFF000002u;
    uint32_t m_flags = 0;
    _LS_SHADOW m_shadow{};
    _LS_PATTERN m_pattern{};
    _LS_ROUNDCORNER m_roundCorner{};
    _LE_TEXTDIRECTION m_textDirection{};

    // The parent the box holds locks of, and how many (never stored).
    uint32_t m_heldParent = 0;
    int32_t m_parentLocks = 0;
};

// Registers the class of type 40 with the object factory.
void RegisterBoxClasses(vantu::ObjectFactory& factory);
