// A cell of a logical table (object type 15): the rows and columns of the table's grid it covers,
// its formats (background colour, inner margins, vertical and horizontal alignment, left and right
// leader, a content type with its format text, a text direction) and the ordered list of the
// paragraphs and pictures that fill it (the paragraph-like list).
//
// Only its table makes a cell, gives it its place and changes that place; the table deletes it when
// the cell is merged away, cropped away or when the table itself goes. The cell makes its own
// children and owns them: deleting the cell deletes them. The list's operations are those of
// vantu::ChildList (blocks/ChildList.h): a refused insert makes nothing, insert-this is type-blind
// and gives the parked identifier back when it refuses, an object never becomes its own ancestor.
//
// A new cell: the ranges its table gives, background 0xFF000002, margins 0, L_VALIGN_TOP, both
// leaders L_LEADER_NOT, L_CELLTYP_TEXT with an empty format, L_ALIGN_LEFT, L_TD_DEFAULT. Values are
// stored as given except: a negative margin side is refused ("negative margins", nothing stored),
// and the format is kept up to its first zero unit (a null format is an empty one).
//
// Stored record after the base part, little-endian:
//   row range (i32 first, last); column range; u32 background colour; the paragraph-like list
//   (local-id list); margins (i32 top, bottom, right, left); u32 vertical alignment, left leader,
//   right leader, cell type; the format (u32 count of 16-bit units, the units); u32 alignment;
//   from 0x1010 (not 0xFFFFFFFF): u32 text direction.
// A record without the text direction gets L_TD_DEFAULT; an old file is written in its own layout.
//
// Changes refuse a read-only file first (L_ERROR_READONLY "Can't Modify object"); a null out-pointer
// is L_ERROR_PARAMETER. Failures pass on stamped with this unit; anything else is L_FERROR_INTERNAL.
#pragma once

#include <cstdint>
#include <string>

#include "VantuEnums.h"
#include "VantuRecords.h"
#include "blocks/ChildList.h"
#include "core/LLocalIdList.h"
#include "core/VantuObject.h"

namespace vantu {
class ObjectFactory;
}

class CLLCell : public CVantuObject {
public:
    static constexpr uint32_t kObjType = OBJTYP_LCELL;

    // The formats a table copies from one cell into another when it merges or splits cells (all
    // but the text direction).
    struct Formats {
        uint32_t background = 0xFF000002u;
        _LS_MARGIN margin{};
        uint32_t vertAlignment = L_VALIGN_TOP;
        uint32_t leftLeader = L_LEADER_NOT;
        uint32_t rightLeader = L_LEADER_NOT;
        uint32_t cellType = L_CELLTYP_TEXT;
        std::u16string format;
        uint32_t alignment = L_ALIGN_LEFT;
    };

    // A new cell of the table `parentLocalId` covering the given rows and columns; the table gives
    // it its id and its slot.
    CLLCell(CVantuObjList* table, uint32_t parentLocalId, _LS_COUNTRANGE rows, _LS_COUNTRANGE cols);
    // The load form used by the object factory.
    CLLCell(CVantuObjList* table, CLObjData& record);
    ~CLLCell() override;

    int32_t OpenLCell();
    int32_t CloseLCell();

    // ---- the place in the grid (set by the table alone) ------------------------------------------
    void GetRowRange(_LS_COUNTRANGE* rows);
    void GetColRange(_LS_COUNTRANGE* cols);
    void SetRowRange(_LS_COUNTRANGE rows);
    void SetColRange(_LS_COUNTRANGE cols);
    _LS_COUNTRANGE RowRange() const { return m_rows; }
    _LS_COUNTRANGE ColRange() const { return m_cols; }
    // 1 when the cell spans more than one row or column (first < last, signed), else 0.
    void IsMerged(uint32_t* merged);

    // ---- formats -----------------------------------------------------------------------------------
    void SetBackgroundColor(uint32_t color);
    void GetBackgroundColor(uint32_t* color);
    void SetInnerMargin(_LS_MARGIN margin);
    void GetInnerMargin(_LS_MARGIN* margin);
    void SetVertAlignment(_LE_VERTALIGNMENT alignment);
    void GetVertAlignment(_LE_VERTALIGNMENT* alignment);
    void SetLeftLeader(_LE_LEADINGCHAR leader);
    void GetLeftLeader(_LE_LEADINGCHAR* leader);
    void SetRightLeader(_LE_LEADINGCHAR leader);
    void GetRightLeader(_LE_LEADINGCHAR* leader);
    // The format is copied up to its first zero unit; a null or empty one empties it.
    void SetType(_LE_CELLTYPE type, const VWCHAR* format);
    // The type and a copy of the format with its terminator in the calling thread's result buffer.
    void GetType(_LE_CELLTYPE* type, const VWCHAR** format);
    void SetAlignment(_LE_ALIGNMENT alignment);
    void GetAlignment(_LE_ALIGNMENT* alignment);
    void SetTextDirection(_LE_TEXTDIRECTION direction);
    void GetTextDirection(_LE_TEXTDIRECTION* direction);

    Formats GetFormats() const;
    // A change: every format of `formats` replaces the cell's (the margins are taken as they are).
    void SetFormats(const Formats& formats);

    // ---- the paragraph-like list: paragraphs (26) and pictures (28) ---------------------------------
    vantu::ChildList Parlike() { return vantu::ChildList(*this, m_parlike, "LLCell", vantu::kLogical); }
    // Appends a child that a merge moves into this cell; the table sets the child's parent.
    void AddLParalikeId(uint32_t localId);
    CLLocalIdList& ParlikeList() { return m_parlike; }

    void RemoveChild(uint32_t childType, uint32_t childLocalId) override;
    void DeleteChildren() override;
    void ResetLinks() override;
    void Dump(char* buffer, size_t size) override;
    void Write(CLObjData& buffer) override;

private:
    _LS_COUNTRANGE m_rows{};
    _LS_COUNTRANGE m_cols{};
    uint32_t m_background = 0xFF000002u;
    CLLocalIdList m_parlike;
    _LS_MARGIN m_margin{};
    _LE_VERTALIGNMENT m_vertAlignment = L_VALIGN_TOP;
    _LE_LEADINGCHAR m_leftLeader = L_LEADER_NOT;
    _LE_LEADINGCHAR m_rightLeader = L_LEADER_NOT;
    _LE_CELLTYPE m_cellType = L_CELLTYP_TEXT;
    std::u16string m_format;
    _LE_ALIGNMENT m_alignment = L_ALIGN_LEFT;
    _LE_TEXTDIRECTION m_textDirection = L_TD_DEFAULT;
};

namespace vantu {
// Registers the load forms of the logical table and its cell.
void RegisterLogicalTableClasses(ObjectFactory& factory);
} // namespace vantu
