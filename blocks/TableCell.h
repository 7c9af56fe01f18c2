// What a cell of a logical or an output table is: the rows and columns of its table's grid it
// covers, its formats (background colour, inner margins, vertical and horizontal alignment, left
// and right leader, a content type with its format text, a text direction) and the ordered list of
// the objects that fill it (its content: paragraphs and pictures, for an output cell also tables).
//
// The logical cell (logical/LLCell.h) and the output cell (output/LOCell.h) are this class with
// their own object type, source unit and paste rule (CLTableCell::Kind); the table that owns them
// is blocks/CellTable.h.
//
// Only its table makes a cell, gives it its place and changes that place; the table deletes it when
// the cell is merged away (its content is moved first) or when the table itself goes. The cell owns
// its content: deleting the cell deletes it, each object through its own Delete. The list's
// operations are those of vantu::ChildList (blocks/ChildList.h): a refused insert makes nothing and
// an object never becomes its own ancestor.
//
// A new cell: the ranges its table gives, background 0xFF000002, margins 0, L_VALIGN_TOP, both
// leaders L_LEADER_NOT, L_CELLTYP_TEXT with an empty format, L_ALIGN_LEFT, L_TD_DEFAULT. Values are
// stored as given except: a negative margin side is refused ("negative margins", nothing stored),
// and the format is kept up to its first zero unit (a null format is an empty one).
//
// Stored record after the base part, little-endian, the same for both kinds:
//   row range (i32 first, last); column range; u32 background colour; the content list (local-id
//   list); margins (i32 top, bottom, right, left); u32 vertical alignment, left leader, right
//   leader, cell type; the format (u32 count of 16-bit units, the units); u32 alignment;
//   from 0x1010 (not 0xFFFFFFFF): u32 text direction.
// A record without the text direction gets L_TD_DEFAULT; an old file is written in its own layout.
//
// Changes refuse a read-only file first (L_ERROR_READONLY "Can't Modify object"); a null out-pointer
// is L_ERROR_PARAMETER. Failures pass on stamped with the kind's unit; anything else is
// L_FERROR_INTERNAL.
#pragma once

#include <cstdint>
#include <string>

#include "VantuEnums.h"
#include "VantuRecords.h"
#include "blocks/ChildList.h"
#include "core/LLocalIdList.h"
#include "core/VantuObject.h"

class CLTableCell : public CVantuObject {
public:
    // What tells the kinds of cell apart.
    struct Kind {
        uint32_t type;         // the object type
        const char* unit;      // the source unit failures are stamped with
        const char* banner;    // the class name the dump opens with
        vantu::PasteRule rule; // what a refused insert-this does with the parked identifier
        uint64_t pasteTypes;   // the object types an insert-this takes (ListCore::TypeBit set)
    };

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

    ~CLTableCell() override;

    int32_t OpenCell();
    int32_t CloseCell();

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

    // ---- the content list ---------------------------------------------------------------------------
    vantu::ChildList Content() { return vantu::ChildList(*this, m_content, m_kind.unit, m_kind.rule); }
    // The parked object right after `after` (first for a null one), when it is a kind the cell takes.
    void InsertThisContent(_LS_OBJID after);
    // Appends an object that a merge moves into this cell; the table sets the object's parent.
    void AddContentId(uint32_t localId);
    CLLocalIdList& ContentList() { return m_content; }

    // Takes the local id out of the content list whatever the child's type.
    void RemoveChild(uint32_t childType, uint32_t childLocalId) override;
    void DeleteChildren() override;
    void Dump(char* buffer, size_t size) override;
    void Write(CLObjData& buffer) override;

protected:
    CLTableCell(CVantuObjList* table, const Kind& kind, uint32_t parentLocalId, _LS_COUNTRANGE rows,
                _LS_COUNTRANGE cols);
    CLTableCell(CVantuObjList* table, const Kind& kind, CLObjData& record);

    const Kind& m_kind;

private:
    _LS_COUNTRANGE m_rows{};
    _LS_COUNTRANGE m_cols{};
    uint32_t m_background = 0xFF000002u;
    CLLocalIdList m_content;
    _LS_MARGIN m_margin{};
    _LE_VERTALIGNMENT m_vertAlignment = L_VALIGN_TOP;
    _LE_LEADINGCHAR m_leftLeader = L_LEADER_NOT;
    _LE_LEADINGCHAR m_rightLeader = L_LEADER_NOT;
    _LE_CELLTYPE m_cellType = L_CELLTYP_TEXT;
    std::u16string m_format;
    _LE_ALIGNMENT m_alignment = L_ALIGN_LEFT;
    _LE_TEXTDIRECTION m_textDirection = L_TD_DEFAULT;
};
