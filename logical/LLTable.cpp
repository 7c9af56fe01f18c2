// Loads and writes a logical table, edits its grid and cells, and gives access to its references
// and values. A cell's place is kept twice, as its local id in the top-left slot of the grid and
// as the row and column ranges in the cell itself, so an edit has to bring both into line.
// Unmerging, cropping and removing lines do this under a Change that holds the cells, and finish
// with Commit and then MarkModified. The load constructor and Write have to agree field by field,
// including the version checks.
#define VANTU_UNIT "LLTable"

#include "logical/LLTable.h"

#include <set>

#include "VantuDump.h"
#include "VantuNames.h"
#include "blocks/SpaceFields.h"
#include "codec/ErrorUtil.h"
#include "codec/LObjData.h"
#include "core/HeldLock.h"
#include "core/LogOnly.h"
#include "core/ObjectFactory.h"
#include "core/VantuMgr.h"
#include "core/VantuObjList.h"
#include "logical/LLCell.h"

namespace {

// Both the load constructor and Write test these versions. A field added to one side only would
// shift everything read after it.
constexpr uint32_t kVersionLayout = 0x1001;
constexpr uint32_t kVersionTabs = 0x1010;

// An inside segment separates two slots of the same merged cell. The walks in UnMergeLCells cross
// such segments and stop at any other style.
bool IsInside(const _LS_LINEATTR& line) { return static_cast<uint32_t>(line.style) == L_LS_INSIDE_CELL; }

// Both ends belong to the range: {2, 4} holds 2, 3 and 4.
bool InRange(int32_t v, _LS_COUNTRANGE range) { return v >= range.first && v <= range.last; }

_LS_COUNTRANGE Shifted(_LS_COUNTRANGE range, int32_t by) { return {range.first - by, range.last - by}; }

// A range after the grid line at `at` went: every end at or beyond it moves back by one.
_LS_COUNTRANGE Joined(_LS_COUNTRANGE range, int32_t at) {
    // With at = 3, columns 2 and 3 become column 2: {2, 3} gives {2, 2}, {4, 6} gives {3, 5}, and
    // {0, 2} stays as it is.
    return {range.first >= at ? range.first - 1 : range.first,
            range.last >= at ? range.last - 1 : range.last};
}

} // namespace

// ---- construction -------------------------------------------------------------------------------------

const CLCellTable::CellClass CLLTable::kCells{OBJTYP_LCELL, CLCellTable::MakeCell<CLLCell>, true};

CLLTable::CLLTable(CVantuObjList* table, uint32_t parentLocalId)
    : CLCellTable(table, OBJTYP_LTABLE, parentLocalId, VANTU_UNIT, kCells), m_ptables(table) {}

CLLTable::CLLTable(CVantuObjList* table, CLObjData& record)
    : CLCellTable(table, OBJTYP_LTABLE, record, VANTU_UNIT, kCells), m_ptables(table) {
    // The base constructor has already consumed the base part of the record, so reading starts at
    // the grid. The order is the one Write uses.
    V_GUARD(GetObjId(), {
        m_grid.Read(record);
        record.ReadObjId(m_prevTable);
        record.ReadObjId(m_nextTable);
        ReadLocalIdList(record, m_ptables);
        record.ReadRenderTableType(m_render);
        record.ReadAlignment(m_alignment);
        record.ReadU32(m_crossRefs);
        record.ReadTableType(m_tableType);
        m_shape.Read(record);
        if (record.AtLeast(kVersionLayout)) {
            // For an older record these reads are skipped and the members keep the 720 from their
            // initialisers.
            record.ReadI32(m_leftIndent);
            record.ReadI32(m_rightIndent);
            record.ReadI32(m_spaceBefore);
            record.ReadI32(m_spaceAfter);
        }
        if (record.AtLeast(kVersionTabs)) {
            // The next tab comes before the previous one, the reverse of the table references
            // above.
            record.ReadObjId(m_nextTab);
            record.ReadObjId(m_prevTab);
        }
    });
}

CLLTable::~CLLTable() = default;

void CLLTable::Write(CLObjData& buffer) {
    V_GUARD_SELF({
        WriteBase(buffer);
        m_grid.Write(buffer);
        buffer.WriteObjId(m_prevTable);
        buffer.WriteObjId(m_nextTable);
        WriteLocalIdList(buffer, m_ptables);
        buffer.WriteRenderTableType(m_render);
        buffer.WriteAlignment(m_alignment);
        buffer.WriteU32(m_crossRefs);
        buffer.WriteTableType(m_tableType);
        m_shape.Write(buffer);
        if (buffer.AtLeast(kVersionLayout)) {
            // The buffer's version decides, not the values: for an older layout the indents and
            // spaces are left out even when they were changed in memory.
            buffer.WriteI32(m_leftIndent);
            buffer.WriteI32(m_rightIndent);
            buffer.WriteI32(m_spaceBefore);
            buffer.WriteI32(m_spaceAfter);
        }
        if (buffer.AtLeast(kVersionTabs)) {
            buffer.WriteObjId(m_nextTab);
            buffer.WriteObjId(m_prevTab);
        }
    });
}

// ---- the table itself ---------------------------------------------------------------------------------

int32_t CLLTable::OpenLTable() {
    return V_GUARD(GetObjId(), { return vantu::OpenObject(*this); });
}

int32_t CLLTable::CloseLTable() {
    return V_GUARD(GetObjId(), { return vantu::CloseObject(*this); });
}

void CLLTable::DeleteLTable() {
    // The table is destroyed by its Delete: nothing of it is touched afterwards.
    V_GUARD(GetObjId(), { Delete(); });
}

void CLLTable::Save() {
    V_GUARD(GetObjId(), { vantu::SaveObject(*this); });
}

// ---- merging and splitting ------------------------------------------------------------------------------

_LS_OBJID CLLTable::MergeLCells(_LS_COUNTRANGE rows, _LS_COUNTRANGE cols) {
    // The writable check has to precede MergeCells, which makes a new cell and changes the grid.
    return V_GUARD(GetObjId(), {
        CheckWritable();
        return MergeCells(rows, cols);
    });
}

void CLLTable::UnMergeLCells(_LS_COUNTRANGE rows, _LS_COUNTRANGE cols) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        if (!m_grid.CanMerge(rows, cols)) V_RAISE(L_ERROR_PARAMETER, "Can't unmerge it", GetObjId());
        // A reversed range holds no slot: no cell splits, and the grid answers it as it always did.
        if (rows.first > rows.last || cols.first > cols.last) {
            // Returning here also protects the upEnds vector below: columns {3, 1} would give it a
            // length of -1, which becomes a huge size_t.
            m_grid.UnmergeCells(rows, cols);
            MarkModified();
            return;
        }
        const auto nRows = static_cast<int32_t>(m_grid.Rows().size());
        const auto nCols = static_cast<int32_t>(m_grid.Columns().size());
        auto slot = [&](int32_t r, int32_t c) { return m_grid.Rows()[r].cells[c].id; };
        // Every slot that changes lies in the block: the merged cells split are those inside it.
        Change change(*this, rows, cols);
        // The merged cells inside the block, each with its rectangle as the grid draws it.
        struct Split {
            // The rectangle's ends are inclusive. The pointer is used again after the search,
            // while the Change still holds the cell.
            CLTableCell* cell;
            int32_t r0, c0, r1, c1;
        };
        std::vector<Split> splits;
        std::set<uint32_t> seen;
        // A covered slot leads up its column, then left along that row, to its merged cell's
        // top-left slot. The walk up from a slot goes on where the one from the slot above ended, and
        // the walk left where the one from the slot on its left ended when it left from the same row:
        // each slot costs a step, not the height and width of its merged cell.
        std::vector<int32_t> upEnds(static_cast<size_t>(cols.last - cols.first + 1));
        for (int32_t r = rows.first; r <= rows.last; ++r) {
            // These belong to one row of the scan and start at -1, so the first covered slot of a
            // row walks left for itself.
            int32_t leftRow = -1, leftCol = -1, leftEnd = 0; // the last walk left in this row
            for (int32_t c = cols.first; c <= cols.last; ++c) {
                int32_t& upEnd = upEnds[static_cast<size_t>(c - cols.first)];
                // Above the first row of the block there is no earlier result to continue, so this
                // row really walks up. In later rows an inside top segment keeps the end found for
                // the row above, and any other segment starts a new run at r.
                if (r == rows.first) {
                    upEnd = r;
                    while (upEnd > 0 && IsInside(m_grid.GetTopLine(upEnd, c))) --upEnd;
                } else if (!IsInside(m_grid.GetTopLine(r, c))) {
                    upEnd = r;
                }
                // A slot with an id is the top-left slot of its cell. Cells of a single slot are
                // therefore never collected, and merged ones are found through their covered
                // slots.
                if (slot(r, c) != 0) continue;
                const int32_t r0 = upEnd;
                int32_t c0 = c;
                // The slot to the left has already walked along the same row r0. If the segment
                // between the two is inside, both end at the same column; if not, this slot is
                // itself the left end. A slot skipped above leaves leftCol behind, which forces a
                // fresh walk.
                if (leftRow == r0 && leftCol == c - 1) {
                    if (IsInside(m_grid.GetLeftLine(r0, c))) c0 = leftEnd;
                } else {
                    while (c0 > 0 && IsInside(m_grid.GetLeftLine(r0, c0))) --c0;
                }
                leftRow = r0, leftCol = c, leftEnd = c0;
                const uint32_t id = slot(r0, c0);
                // An end without an id means that lines and slots disagree; an end beyond the
                // block means that the merged cell sticks out of it. Both are refused during the
                // search, before a cell is made or the grid is altered.
                if (id == 0 || !InRange(r0, rows) || !InRange(c0, cols))
                    V_RAISE(L_ERROR_PARAMETER, "Can't Unmerge it", GetObjId());
                // Each covered slot of a merged cell leads to the same id. A cell of 3 by 2 slots
                // has five covered slots but is recorded once.
                if (!seen.insert(id).second) continue;
                // A merged cell is a rectangle, so its first column gives the height and its top
                // row the width. For a 2 by 2 cell at (1, 1) both walks take one step and give r1
                // = 2 and c1 = 2.
                int32_t r1 = r0, c1 = c0;
                while (r1 + 1 < nRows && IsInside(m_grid.GetBottomLine(r1, c0))) ++r1;
                while (c1 + 1 < nCols && IsInside(m_grid.GetRightLine(r0, c1))) ++c1;
                if (!InRange(r1, rows) || !InRange(c1, cols))
                    V_RAISE(L_ERROR_PARAMETER, "Can't Unmerge it", GetObjId());
                splits.push_back(Split{&change.Hold(id), r0, c0, r1, c1});
            }
        }
        for (const Split& s : splits) {
            // Splitting waits until the search is over, because the search depends on the inside
            // segments and the zero slots that are about to change.
            const CLTableCell::Formats formats = s.cell->GetFormats();
            for (int32_t r = s.r0; r <= s.r1; ++r) {
                for (int32_t c = s.c0; c <= s.c1; ++c) {
                    // The lambda reads the grid anew each time. The top-left slot still holds the
                    // old cell's id and is skipped, so a 2 by 2 cell gets three new cells.
                    if (slot(r, c) != 0) continue;
                    CLTableCell& made = change.NewCell({r, r}, {c, c}, false);
                    made.SetFormats(formats);
                    m_grid.SetCellInGrid(r, c, made.GetLocalId());
                }
            }
        }
        for (const Split& s : splits) {
            // The old cell shrinks to its top-left slot. Its children are not touched, so all of
            // them stay there and the new cells only share its formats.
            s.cell->SetRowRange({s.r0, s.r0});
            s.cell->SetColRange({s.c0, s.c0});
        }
        m_grid.UnmergeCells(rows, cols);
        change.Commit();
        MarkModified();
    });
}

// ---- cropping and removing lines ------------------------------------------------------------------------

void CLLTable::DeleteOutsideGrids(_LS_COUNTRANGE rows, _LS_COUNTRANGE cols) {
    // The reversed range is refused before CanMerge is asked. CanMerge then rules out a block that
    // cuts through a merged cell, so each cell lies wholly inside or wholly outside.
    V_GUARD(GetObjId(), {
        CheckWritable();
        if (rows.first > rows.last || cols.first > cols.last)
            V_RAISE(L_ERROR_PARAMETER, "negative column number", GetObjId());
        if (!m_grid.CanMerge(rows, cols)) V_RAISE(L_ERROR_PARAMETER, "Can't merge it", GetObjId());
        CVantuObjList& table = *m_owner;
        Change change(*this);
        std::vector<CLTableCell*> kept, dropped;
        const auto nRows = static_cast<int32_t>(m_grid.Rows().size());
        const auto nCols = static_cast<int32_t>(m_grid.Columns().size());
        for (int32_t r = 0; r < nRows; ++r) {
            for (int32_t c = 0; c < nCols; ++c) {
                const uint32_t id = m_grid.Rows()[r].cells[c].id;
                // Covered slots hold 0, so a merged cell is met at its top-left slot only. That
                // slot alone decides between kept and dropped, since no cell straddles the edge of
                // the block.
                if (id == 0 || change.IsHeld(id)) continue;
                CLTableCell& cell = change.Hold(id);
                (InRange(r, rows) && InRange(c, cols) ? kept : dropped).push_back(&cell);
            }
        }
        // The cells outside lose their children first: should a child refuse to go, the grid and
        // every cell are still where they were.
        for (CLTableCell* cell : dropped) cell->DeleteChildren();
        for (CLTableCell* cell : dropped) {
            // The id is read while the cell still exists; the Change is told that the cell is gone
            // before the table deletes it.
            const uint32_t id = cell->GetLocalId();
            change.Gone(id);
            table.DeleteObject(id);
        }
        m_grid.DeleteOutsideGrids(rows, cols);
        for (CLTableCell* cell : kept) {
            // The grid now counts from the block's first row and column, so the kept cells are
            // renumbered by the same amounts.
            cell->SetRowRange(Shifted(cell->RowRange(), rows.first));
            cell->SetColRange(Shifted(cell->ColRange(), cols.first));
        }
        change.Commit();
        MarkModified();
    });
}

void CLLTable::DeleteVerticalGrid(uint32_t col) {
    // The grid refuses a line that is not inside a merged cell in every row, and then no range has
    // been touched. After the cut, the ids are collected from the smaller grid, and cells that
    // reach column col or lie beyond it move back by one.
    V_GUARD(GetObjId(), {
        CheckWritable();
        Change change(*this);
        const auto at = static_cast<int32_t>(col);
        if (!m_grid.DeleteVerticalGrid(at)) V_RAISE(L_FERROR_INTERNAL, "", GetObjId());
        std::vector<CLTableCell*> cells;
        for (uint32_t id : SlotIds())
            if (id != 0 && !change.IsHeld(id)) cells.push_back(&change.Hold(id));
        for (CLTableCell* cell : cells) cell->SetColRange(Joined(cell->ColRange(), at));
        change.Commit();
        MarkModified();
    });
}

void CLLTable::DeleteHorizontalGrid(uint32_t row) {
    // The same steps as DeleteVerticalGrid, applied to row ranges. Removing the line above row 2
    // turns a cell at rows {1, 2} into {1, 1} and one at {3, 3} into {2, 2}.
    V_GUARD(GetObjId(), {
        CheckWritable();
        Change change(*this);
        const auto at = static_cast<int32_t>(row);
        if (!m_grid.DeleteHorizontalGrid(at)) V_RAISE(L_FERROR_INTERNAL, "", GetObjId());
        std::vector<CLTableCell*> cells;
        for (uint32_t id : SlotIds())
            if (id != 0 && !change.IsHeld(id)) cells.push_back(&change.Hold(id));
        for (CLTableCell* cell : cells) cell->SetRowRange(Joined(cell->RowRange(), at));
        change.Commit();
        MarkModified();
    });
}

// ---- references and values ------------------------------------------------------------------------------

#define V_REFERENCE(Name, member)                                                                            \
    void CLLTable::Set##Name(_LS_OBJID id) {                                                                 \
        V_GUARD(GetObjId(), { vantu::SetField(*this, member, id); });                                        \
    }                                                                                                        \
    void CLLTable::Get##Name(_LS_OBJID* id) {                                                                \
        V_GUARD(GetObjId(), {                                                                                \
            vantu::RequireArg(id, GetObjId());                                                               \
            *id = vantu::ReadWhole(*this, member);                                                           \
        });                                                                                                  \
    }

// Each setter writes a member of this table only. Linking two tables or tabs in both directions
// takes a call on each of them.
V_REFERENCE(PrevLTable, m_prevTable)
V_REFERENCE(NextLTable, m_nextTable)
V_REFERENCE(PrevTab, m_prevTab)
V_REFERENCE(NextTab, m_nextTab)

#undef V_REFERENCE

V_FIELD(CLLTable, RenderTable, _LE_RENDERTABLETYPE, m_render)
V_FIELD(CLLTable, Alignment, _LE_ALIGNMENT, m_alignment)
V_FIELD(CLLTable, TableType, _LE_TABLETYPE, m_tableType)
V_FIELD(CLLTable, LeftIndent, int32_t, m_leftIndent)
V_FIELD(CLLTable, RightIndent, int32_t, m_rightIndent)

void CLLTable::GetCrossRefCounter(uint32_t* counter) {
    // The counter has no setter; AddCrossRef and ReleaseCrossRef move it.
    V_GUARD(GetObjId(), { vantu::GetField(*this, m_crossRefs, counter); });
}

void CLLTable::SetShape(_LS_SHAPE shape) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        m_shape.Set(shape, GetObjId());
        MarkModified();
    });
}

void CLLTable::GetShape(_LS_SHAPE* shape) {
    V_GUARD(GetObjId(), { m_shape.Get(shape, GetObjId(), vantu::ShapeOut::kNullWhenEmpty); });
}

// The spaces have their own macro because a negative space is refused, while the indents use the
// plain field form.
V_SPACE_FIELDS(CLLTable, m_spaceBefore, m_spaceAfter)

// ---- slots ----------------------------------------------------------------------------------------------

void CLLTable::AddCrossRef() {
    V_GUARD(GetObjId(), {
        ++m_crossRefs;
        if (!m_owner->IsReadOnly()) MarkModified();
    });
}

void CLLTable::ReleaseCrossRef() {
    V_GUARD(GetObjId(), {
        if (m_crossRefs == 0) {
            // Counting down from 0 would wrap the unsigned counter to 4294967295, so the call is
            // logged and the counter stays at 0. The caller sees no failure.
            vantu::LogOnly(VANTU_UNIT, __LINE__, "Cross reference counter below 0", L_FERROR_INTERNAL,
                           GetObjId());
            return;
        }
        --m_crossRefs;
        if (!m_owner->IsReadOnly()) MarkModified();
    });
}

void CLLTable::ResetLinks() {
    V_GUARD(GetObjId(), {
        CheckWritable();
        CVantuObjList& table = *m_owner;
        // A walk of its own: the caller's cell walk is not disturbed.
        for (uint32_t id : SlotIds()) {
            // A covered slot names no cell of its own; its cell is reached through the top-left
            // slot.
            if (id == 0) continue;
            CVantuObject* cell = vantu::OpenTyped(table, id, OBJTYP_LCELL);
            if (!cell) {
                // A slot whose cell cannot be opened is logged and passed over, so the links of
                // the remaining cells are still reset.
                vantu::LogOnly(VANTU_UNIT, __LINE__, "", L_FERROR_INTERNAL, table.MakeObjId(id));
                continue;
            }
            // Made only after the null check, since a failed open leaves no lock to give back. It
            // releases the cell at the end of each turn, also when the reset below throws.
            vantu::HeldLock<uint32_t> unlock(table, id);
            cell->ResetLinks();
        }
        MarkModified();
    });
}

void CLLTable::Dump(char* buffer, size_t size) {
    vantu::DumpOut out(buffer, size);
    if (!out.Ok()) return;
    out.Banner("CLLTable").UInt("LocalId: ", m_localId);
    DumpGrid(out);
    // References are printed as held, without the lookup the getters make. The fields of the later
    // versions are printed for any file, so for a table loaded from an older record they show the
    // defaults unless they were set since.
    out.ObjId("Prev LTable Id: ", m_prevTable)
        .ObjId("Next LTable Id: ", m_nextTable)
        .IdList("PTable List: ", m_ptables)
        .Name("Render Table as (tabbed text or table): ", L_GetRenderTableTypeName(m_render))
        .Name("Alignment: ", L_GetAlignmentName(m_alignment))
        .UInt("Cross Reference Counter: ", m_crossRefs)
        .Name("Type: ", L_GetTableTypeName(m_tableType))
        .Shape("Shape: ", m_shape.View())
        .Text("Version 0x1001\n\n")
        .Int("LeftIndent: ", m_leftIndent)
        .Int("RightIndent: ", m_rightIndent)
        .Int("SpaceBefore: ", m_spaceBefore)
        .Int("SpaceAfter: ", m_spaceAfter)
        .ObjId("Next Tab Id: ", m_nextTab)
        .ObjId("Prev Tab Id: ", m_prevTab);
}

namespace vantu {

// The two types belong together: the grid of a loaded table holds only local ids, and ResetLinks
// opens each of them as an OBJTYP_LCELL object.
void RegisterLogicalTableClasses(ObjectFactory& factory) {
    factory.Register(OBJTYP_LTABLE, {LoadObject<CLLTable>, nullptr});
    factory.Register(OBJTYP_LCELL, {LoadObject<CLLCell>, nullptr});
}

} // namespace vantu
