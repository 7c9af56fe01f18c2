// An output table (object type 48): a grid of rows and columns whose slots are covered by output
// cells (output/LOCell.h), the lines of the grid, and the table's layout as a block among the
// paragraphs around it (left and right indent, alignment, space before and after, pagination).
//
// A section, box or header/footer makes the table and lists it in its content list; a cell takes a
// table by insert-this. The grid, its cells, the fill and the merge follow blocks/CellTable.h; a
// merged cell starts with the formats of a new cell, only the content of the old cells moves into
// it. Deleting the table deletes its cells, each through its own Delete (their content with them).
//
// A new table: no rows or columns, indents and spaces 720, L_ALIGN_LEFT, pagination
// {L_SP_CONTINUE, 0, 0} not set. Only SetPagination marks the pagination as set; the mark is held in
// memory only, so a table read from its file reports it as not set. Spaces must not be negative
// ("negative space befor" / "negative space after").
//
// The relative walk: the boxes and rule lines of the parent section that are placed relative to the
// table, in box-list order. The position is held in memory only; a table whose parent is not a
// section (a box, a header/footer, a cell) has none. The walk records "Object Not Opend" when the
// caller has not opened the table, and goes on.
//
// Stored record after the base part, little-endian:
//   the grid (blocks/LTableProp.h); i32 left indent; u32 alignment;
//   from 0x1001 (not 0xFFFFFFFF): i32 right indent, space before, space after;
//   from 0x2003 (not 0xFFFFFFFF): the pagination (u32 start, u32 flag, u32 flag).
// A record without the later fields gets 720 and {2, 0, 0}; an old file is written in its own layout.
//
// Changes refuse a read-only file first (L_ERROR_READONLY "Can't Modify object"); a null out-pointer
// is L_ERROR_PARAMETER (the pagination's set flag may be null). Failures pass on stamped with this
// unit; anything else is L_FERROR_INTERNAL.
#pragma once

#include <cstddef>
#include <cstdint>

#include "VantuEnums.h"
#include "VantuRecords.h"
#include "blocks/CellTable.h"

namespace vantu {
class ObjectFactory;
}

class CLOTable : public CLCellTable {
public:
    static constexpr uint32_t kObjType = OBJTYP_OTABLE;
    static const CellClass kCells;

    // A new table under `parentLocalId`.
    CLOTable(CVantuObjList* table, uint32_t parentLocalId);
    // The load form used by the object factory.
    CLOTable(CVantuObjList* table, CLObjData& record);
    ~CLOTable() override;

    // ---- the table itself ------------------------------------------------------------------------
    int32_t OpenTable();
    int32_t CloseTable();
    // Deletes the cells with their content, takes the table out of its parent and out of the file.
    void DeleteTable();
    // Takes the table out of its parent's list (its cells stay with it) and parks its identifier.
    void Save();

    // ---- layout ------------------------------------------------------------------------------------
    void SetLeftIndent(int32_t indent);
    void GetLeftIndent(int32_t* indent);
    void SetRightIndent(int32_t indent);
    void GetRightIndent(int32_t* indent);
    void SetSpaceBefore(int32_t space);
    void GetSpaceBefore(int32_t* space);
    void SetSpaceAfter(int32_t space);
    void GetSpaceAfter(int32_t* space);
    void SetAlignment(_LE_ALIGNMENT alignment);
    void GetAlignment(_LE_ALIGNMENT* alignment);
    void SetPagination(_LS_PAGINATION pagination);
    // `isSet` (may be null): 1 once SetPagination ran on the table in memory, else 0.
    void GetPagination(_LS_PAGINATION* pagination, int32_t* isSet);

    // ---- the relative walk -------------------------------------------------------------------------
    void InitRelativeIterator();
    void NextRelativeId(_LS_OBJID* id);
    void GetNumberOfRelative(uint32_t* count);

    void Dump(char* buffer, size_t size) override;
    void Write(CLObjData& buffer) override;

private:
    static constexpr uint32_t kPaginationSet = 0x100;

    // Runs `use` on the parent section, held for the call; false when the parent is no section.
    template <class F> bool WithSection(F&& use);

    int32_t m_leftIndent = 720;
    _LE_ALIGNMENT m_alignment = L_ALIGN_LEFT;
    int32_t m_rightIndent = 720;
    int32_t m_spaceBefore = 720;
    int32_t m_spaceAfter = 720;
    uint32_t m_setMask = 0;
    _LS_PAGINATION m_pagination{L_SP_CONTINUE, 0, 0};
    uint32_t m_relative = 0;
};

// Registers the load forms of the output table and its cell.
void RegisterOutputTableClasses(vantu::ObjectFactory& factory);
