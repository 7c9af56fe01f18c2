#define VANTU_UNIT "LLTable"

#include "logical/LLTable.h"

#include <map>
#include <memory>
#include <set>
#include <utility>

#include "VantuDump.h"
#include "VantuNames.h"
#include "codec/ErrorUtil.h"
#include "codec/LObjData.h"
#include "core/HeldLock.h"
#include "core/LogOnly.h"
#include "core/ObjectFactory.h"
#include "core/VantuMgr.h"
#include "core/VantuObjList.h"
#include "logical/LLCell.h"

namespace {

constexpr uint32_t kVersionLayout = 0x1001;
constexpr uint32_t kVersionTabs = 0x1010;

bool IsInside(const _LS_LINEATTR& line) { return static_cast<uint32_t>(line.style) == L_LS_INSIDE_CELL; }

bool InRange(int32_t v, _LS_COUNTRANGE range) { return v >= range.first && v <= range.last; }

_LS_COUNTRANGE Shifted(_LS_COUNTRANGE range, int32_t by) { return {range.first - by, range.last - by}; }

// A range after the grid line at `at` went: every end at or beyond it moves back by one.
_LS_COUNTRANGE Joined(_LS_COUNTRANGE range, int32_t at) {
    return {range.first >= at ? range.first - 1 : range.first,
            range.last >= at ? range.last - 1 : range.last};
}

} // namespace

// ---- one grid operation ------------------------------------------------------------------------------
//
// What a grid operation touches, held for its length: the grid as it was, the cells it resolved
// (opened once each, with their ranges as they were) and the cells it made. Unless the operation
// commits, the made cells leave the file, the resolved cells get their ranges back and the grid is
// put back as it was; on every way out the resolved cells are given back.
class CLLTable::Change {
public:
    explicit Change(CLLTable& table) : m_table(table), m_objects(*table.m_owner) {
        m_table.m_grid.Write(m_saved);
        // The grid reader wants data after the grid, as a table's record always has.
        m_saved.WriteU32(0);
    }
    ~Change() {
        if (!m_committed) Undo();
        for (const Held& held : m_held)
            if (held.cell) vantu::UnlockQuietly(m_objects, held.id);
    }
    Change(const Change&) = delete;
    Change& operator=(const Change&) = delete;

    // The cell of a slot, held for the operation: a slot whose object is gone, is no cell or is a
    // cell of another table is "Cell doesn't exist".
    CLLCell& Hold(uint32_t localId) {
        CVantuObject* object = vantu::OpenTyped(m_objects, localId, OBJTYP_LCELL);
        auto* cell = dynamic_cast<CLLCell*>(object);
        if (!cell || cell->GetParentId() != m_table.m_localId) {
            if (object) m_objects.Unlock(localId);
            V_RAISE(L_ERROR_OBJID, "Cell doesn't exist", 0);
        }
        try {
            m_heldAt.emplace(localId, m_held.size());
            m_held.push_back(Held{localId, cell, cell->RowRange(), cell->ColRange()});
        } catch (...) {
            m_heldAt.erase(localId);
            m_objects.Unlock(localId);
            throw;
        }
        return *cell;
    }
    // True once the operation holds the cell: a damaged grid may name one cell in several slots,
    // and each cell is visited once.
    bool IsHeld(uint32_t localId) const { return m_heldAt.count(localId) != 0; }
    // A held cell that the operation took out of the file: nothing to give back.
    void Gone(uint32_t localId) {
        const auto at = m_heldAt.find(localId);
        if (at != m_heldAt.end()) m_held[at->second].cell = nullptr;
    }
    // A new cell of the table, registered; it stays open once when `keepOpen`.
    CLLCell& NewCell(_LS_COUNTRANGE rows, _LS_COUNTRANGE cols, bool keepOpen) {
        m_created.reserve(m_created.size() + 1);
        auto made = std::make_unique<CLLCell>(&m_objects, m_table.m_localId, rows, cols);
        CLLCell& cell = *made;
        const uint32_t id = m_objects.NewId(made.get());
        made.release(); // the table holds it now
        m_created.push_back(id);
        if (keepOpen) m_objects.Lock(id);
        return cell;
    }
    void Commit() { m_committed = true; }

private:
    struct Held {
        uint32_t id;
        CLLCell* cell; // null once the operation deleted it
        _LS_COUNTRANGE rows;
        _LS_COUNTRANGE cols;
    };

    void Undo() noexcept {
        for (uint32_t id : m_created) {
            try {
                m_objects.DeleteObject(id);
            } catch (CLError* e) {
                e->Erase();
            } catch (...) {
            }
        }
        for (const Held& held : m_held) {
            if (!held.cell) continue;
            try {
                held.cell->SetRowRange(held.rows);
                held.cell->SetColRange(held.cols);
            } catch (CLError* e) {
                e->Erase();
            } catch (...) {
            }
        }
        try {
            CLObjData copy;
            copy.SetData(m_saved.GetData(), m_saved.GetLength());
            m_table.m_grid.Read(copy);
        } catch (CLError* e) {
            e->Erase();
        } catch (...) {
        }
    }

    CLLTable& m_table;
    CVantuObjList& m_objects;
    CLObjData m_saved;
    std::vector<Held> m_held;
    std::map<uint32_t, size_t> m_heldAt; // local id -> its place in m_held
    std::vector<uint32_t> m_created;
    bool m_committed = false;
};

// ---- construction -------------------------------------------------------------------------------------

CLLTable::CLLTable(CVantuObjList* table, uint32_t parentLocalId)
    : CVantuObject(table, OBJTYP_LTABLE, parentLocalId), m_grid(table), m_ptables(table) {}

CLLTable::CLLTable(CVantuObjList* table, CLObjData& record)
    : CVantuObject(table, OBJTYP_LTABLE, record), m_grid(table), m_ptables(table) {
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
            record.ReadI32(m_leftIndent);
            record.ReadI32(m_rightIndent);
            record.ReadI32(m_spaceBefore);
            record.ReadI32(m_spaceAfter);
        }
        if (record.AtLeast(kVersionTabs)) {
            record.ReadObjId(m_nextTab);
            record.ReadObjId(m_prevTab);
        }
    });
}

CLLTable::~CLLTable() = default;

void CLLTable::Write(CLObjData& buffer) {
    V_GUARD(GetObjId(), {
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

std::vector<uint32_t> CLLTable::SlotIds() const {
    std::vector<uint32_t> ids;
    for (const CLTableProp::RowEntry& row : m_grid.Rows())
        for (const CLTableProp::Cell& slot : row.cells) ids.push_back(slot.id);
    return ids;
}

// ---- sizing -------------------------------------------------------------------------------------------

void CLLTable::Grow(bool rows, bool add, uint32_t count, const uint32_t* sizes) {
    CheckWritable();
    const size_t oldRows = m_grid.Rows().size(), oldCols = m_grid.Columns().size();
    const bool wasComplete = IsComplete();
    Change change(*this);
    // Sizes are the caller's values, stored bit for bit; a count beyond i32 reads as negative.
    const auto n = static_cast<int32_t>(count);
    const auto* s = reinterpret_cast<const int32_t*>(sizes);
    if (rows)
        add ? m_grid.AddRows(n, s) : m_grid.SetRows(n, s);
    else
        add ? m_grid.AddCols(n, s) : m_grid.SetCols(n, s);
    if (IsComplete()) {
        // The new slots get their cells, row by row: all of them when this call completed the grid.
        const auto nRows = static_cast<int32_t>(m_grid.Rows().size());
        const auto nCols = static_cast<int32_t>(m_grid.Columns().size());
        for (int32_t r = 0; r < nRows; ++r) {
            for (int32_t c = 0; c < nCols; ++c) {
                const bool isNew =
                    !wasComplete || static_cast<size_t>(r) >= oldRows || static_cast<size_t>(c) >= oldCols;
                if (!isNew || m_grid.Rows()[r].cells[c].id != 0) continue;
                CLLCell& cell = change.NewCell({r, r}, {c, c}, false);
                m_grid.SetCellInGrid(r, c, cell.GetLocalId());
            }
        }
    }
    change.Commit();
    MarkModified();
}

void CLLTable::SetRows(uint32_t count, const uint32_t* sizes) {
    V_GUARD(GetObjId(), { Grow(true, false, count, sizes); });
}

void CLLTable::SetCols(uint32_t count, const uint32_t* sizes) {
    V_GUARD(GetObjId(), { Grow(false, false, count, sizes); });
}

void CLLTable::AddRows(uint32_t count, const uint32_t* sizes) {
    V_GUARD(GetObjId(), { Grow(true, true, count, sizes); });
}

void CLLTable::AddCols(uint32_t count, const uint32_t* sizes) {
    V_GUARD(GetObjId(), { Grow(false, true, count, sizes); });
}

void CLLTable::GetRows(uint32_t* count, const uint32_t** sizes) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(count, GetObjId());
        vantu::RequireArg(sizes, GetObjId());
        m_grid.GetRows(reinterpret_cast<int32_t*>(count), reinterpret_cast<const int32_t**>(sizes));
    });
}

void CLLTable::GetCols(uint32_t* count, const uint32_t** sizes) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(count, GetObjId());
        vantu::RequireArg(sizes, GetObjId());
        m_grid.GetCols(reinterpret_cast<int32_t*>(count), reinterpret_cast<const int32_t**>(sizes));
    });
}

void CLLTable::GetRowColNumber(uint32_t* rows, uint32_t* cols) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(rows, GetObjId());
        vantu::RequireArg(cols, GetObjId());
        m_grid.GetRowColNumber(reinterpret_cast<int32_t*>(rows), reinterpret_cast<int32_t*>(cols));
    });
}

// ---- lines and cells ------------------------------------------------------------------------------------

void CLLTable::SetBorderStyle(_LS_COUNTRANGE rows, _LS_COUNTRANGE cols, _LS_BORDERSTYLE style) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        m_grid.SetBorderStyle(rows, cols, style);
        MarkModified();
    });
}

void CLLTable::GetBorderStyle(uint32_t row, uint32_t col, _LS_BORDER* border) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(border, GetObjId());
        m_grid.GetBorderStyle(static_cast<int32_t>(row), static_cast<int32_t>(col), border);
    });
}

_LS_OBJID CLLTable::GetLCell(uint32_t row, uint32_t col, _LS_OBJID* cell) {
    return V_GUARD(GetObjId(), {
        vantu::RequireArg(cell, GetObjId());
        uint32_t id = 0;
        m_grid.GetCell(static_cast<int32_t>(row), static_cast<int32_t>(col), &id);
        return *cell = m_owner->MakeObjId(id);
    });
}

_LS_OBJID CLLTable::GetLCellInGrid(uint32_t row, uint32_t col, _LS_OBJID* cell) {
    return V_GUARD(GetObjId(), {
        vantu::RequireArg(cell, GetObjId());
        uint32_t id = 0;
        m_grid.GetCellInGrid(static_cast<int32_t>(row), static_cast<int32_t>(col), &id);
        return *cell = m_owner->MakeObjId(id);
    });
}

void CLLTable::InitLCellIterator() {
    V_GUARD(GetObjId(), { m_grid.InitCellIterator(); });
}

_LS_OBJID CLLTable::NextLCell(_LS_OBJID* cell) {
    return V_GUARD(GetObjId(), {
        vantu::RequireArg(cell, GetObjId());
        uint32_t id = 0;
        m_grid.NextCell(&id);
        return *cell = m_owner->MakeObjId(id);
    });
}

// ---- merging and splitting ------------------------------------------------------------------------------

_LS_OBJID CLLTable::MergeLCells(_LS_COUNTRANGE rows, _LS_COUNTRANGE cols) {
    return V_GUARD(GetObjId(), {
        CheckWritable();
        if (rows.first > rows.last || cols.first > cols.last)
            V_RAISE(L_ERROR_PARAMETER, "Wrong cell range", GetObjId());
        if (!m_grid.CanMerge(rows, cols)) V_RAISE(L_ERROR_PARAMETER, "Can't merge it", GetObjId());
        CVantuObjList& table = *m_owner;
        Change change(*this);
        // Everything the merge touches is resolved before anything changes: the block's cells, row
        // by row, and their children in order (children whose object is gone are left behind).
        std::vector<CLLCell*> merged;
        for (int32_t r = rows.first; r <= rows.last; ++r)
            for (int32_t c = cols.first; c <= cols.last; ++c)
                if (const uint32_t id = m_grid.Rows()[r].cells[c].id; id != 0 && !change.IsHeld(id))
                    merged.push_back(&change.Hold(id));
        std::vector<uint32_t> children;
        for (CLLCell* cell : merged)
            cell->ParlikeList().ForEach([&](uint32_t id) {
                if (id != 0 && table.Exists(id)) children.push_back(id);
            });
        // The children are held open until the merge is done.
        struct Children {
            CVantuObjList& table;
            std::vector<std::pair<uint32_t, CVantuObject*>> held;
            ~Children() {
                for (const auto& [id, object] : held) vantu::UnlockQuietly(table, id);
            }
        } childObjects{table, {}};
        childObjects.held.reserve(children.size());
        for (uint32_t id : children) {
            CVantuObject* child = table.GetObject(id);
            if (!child) V_RAISE(L_FERROR_INTERNAL, "", table.MakeObjId(id));
            childObjects.held.emplace_back(id, child);
        }

        CLLCell& cell = change.NewCell(rows, cols, true);
        if (!merged.empty()) cell.SetFormats(merged.front()->GetFormats());
        for (uint32_t id : children) cell.AddLParalikeId(id);
        // Nothing below can fail: the children change their parent, the old cells leave the file
        // (their own Delete does not run: it would delete the children) and the grid names the new
        // cell.
        for (const auto& [id, child] : childObjects.held) {
            child->SetParentId(cell.GetLocalId());
            child->MarkModified();
        }
        for (CLLCell* old : merged) {
            const uint32_t id = old->GetLocalId();
            change.Gone(id);
            table.DeleteObject(id);
        }
        m_grid.MergeCells(cell.GetLocalId(), rows, cols);
        change.Commit();
        MarkModified();
        return table.MakeObjId(cell.GetLocalId());
    });
}

void CLLTable::UnMergeLCells(_LS_COUNTRANGE rows, _LS_COUNTRANGE cols) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        if (!m_grid.CanMerge(rows, cols)) V_RAISE(L_ERROR_PARAMETER, "Can't unmerge it", GetObjId());
        const auto nRows = static_cast<int32_t>(m_grid.Rows().size());
        const auto nCols = static_cast<int32_t>(m_grid.Columns().size());
        auto slot = [&](int32_t r, int32_t c) { return m_grid.Rows()[r].cells[c].id; };
        Change change(*this);
        // The merged cells inside the block, each with its rectangle as the grid draws it.
        struct Split {
            CLLCell* cell;
            int32_t r0, c0, r1, c1;
        };
        std::vector<Split> splits;
        std::set<uint32_t> seen;
        for (int32_t r = rows.first; r <= rows.last; ++r) {
            for (int32_t c = cols.first; c <= cols.last; ++c) {
                if (slot(r, c) != 0) continue;
                int32_t r0 = r, c0 = c;
                while (r0 > 0 && IsInside(m_grid.GetTopLine(r0, c))) --r0;
                while (c0 > 0 && IsInside(m_grid.GetLeftLine(r0, c0))) --c0;
                const uint32_t id = slot(r0, c0);
                if (id == 0 || !InRange(r0, rows) || !InRange(c0, cols))
                    V_RAISE(L_ERROR_PARAMETER, "Can't Unmerge it", GetObjId());
                if (!seen.insert(id).second) continue;
                int32_t r1 = r0, c1 = c0;
                while (r1 + 1 < nRows && IsInside(m_grid.GetBottomLine(r1, c0))) ++r1;
                while (c1 + 1 < nCols && IsInside(m_grid.GetRightLine(r0, c1))) ++c1;
                if (!InRange(r1, rows) || !InRange(c1, cols))
                    V_RAISE(L_ERROR_PARAMETER, "Can't Unmerge it", GetObjId());
                splits.push_back(Split{&change.Hold(id), r0, c0, r1, c1});
            }
        }
        for (const Split& s : splits) {
            const CLLCell::Formats formats = s.cell->GetFormats();
            for (int32_t r = s.r0; r <= s.r1; ++r) {
                for (int32_t c = s.c0; c <= s.c1; ++c) {
                    if (slot(r, c) != 0) continue;
                    CLLCell& made = change.NewCell({r, r}, {c, c}, false);
                    made.SetFormats(formats);
                    m_grid.SetCellInGrid(r, c, made.GetLocalId());
                }
            }
        }
        for (const Split& s : splits) {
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
    V_GUARD(GetObjId(), {
        CheckWritable();
        if (rows.first > rows.last || cols.first > cols.last)
            V_RAISE(L_ERROR_PARAMETER, "negative column number", GetObjId());
        if (!m_grid.CanMerge(rows, cols)) V_RAISE(L_ERROR_PARAMETER, "Can't merge it", GetObjId());
        CVantuObjList& table = *m_owner;
        Change change(*this);
        std::vector<CLLCell*> kept, dropped;
        const auto nRows = static_cast<int32_t>(m_grid.Rows().size());
        const auto nCols = static_cast<int32_t>(m_grid.Columns().size());
        for (int32_t r = 0; r < nRows; ++r) {
            for (int32_t c = 0; c < nCols; ++c) {
                const uint32_t id = m_grid.Rows()[r].cells[c].id;
                if (id == 0 || change.IsHeld(id)) continue;
                CLLCell& cell = change.Hold(id);
                (InRange(r, rows) && InRange(c, cols) ? kept : dropped).push_back(&cell);
            }
        }
        // The cells outside lose their children first: should a child refuse to go, the grid and
        // every cell are still where they were.
        for (CLLCell* cell : dropped) cell->DeleteChildren();
        for (CLLCell* cell : dropped) {
            const uint32_t id = cell->GetLocalId();
            change.Gone(id);
            table.DeleteObject(id);
        }
        m_grid.DeleteOutsideGrids(rows, cols);
        for (CLLCell* cell : kept) {
            cell->SetRowRange(Shifted(cell->RowRange(), rows.first));
            cell->SetColRange(Shifted(cell->ColRange(), cols.first));
        }
        change.Commit();
        MarkModified();
    });
}

void CLLTable::DeleteVerticalGrid(uint32_t col) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        Change change(*this);
        const auto at = static_cast<int32_t>(col);
        if (!m_grid.DeleteVerticalGrid(at)) V_RAISE(L_FERROR_INTERNAL, "", GetObjId());
        std::vector<CLLCell*> cells;
        for (uint32_t id : SlotIds())
            if (id != 0 && !change.IsHeld(id)) cells.push_back(&change.Hold(id));
        for (CLLCell* cell : cells) cell->SetColRange(Joined(cell->ColRange(), at));
        change.Commit();
        MarkModified();
    });
}

void CLLTable::DeleteHorizontalGrid(uint32_t row) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        Change change(*this);
        const auto at = static_cast<int32_t>(row);
        if (!m_grid.DeleteHorizontalGrid(at)) V_RAISE(L_FERROR_INTERNAL, "", GetObjId());
        std::vector<CLLCell*> cells;
        for (uint32_t id : SlotIds())
            if (id != 0 && !change.IsHeld(id)) cells.push_back(&change.Hold(id));
        for (CLLCell* cell : cells) cell->SetRowRange(Joined(cell->RowRange(), at));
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

void CLLTable::SetSpaceBefore(int32_t space) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        if (space < 0) V_RAISE(L_ERROR_PARAMETER, "negative space befor", GetObjId());
        vantu::SetField(*this, m_spaceBefore, space);
    });
}

void CLLTable::GetSpaceBefore(int32_t* space) {
    V_GUARD(GetObjId(), { vantu::GetField(*this, m_spaceBefore, space); });
}

void CLLTable::SetSpaceAfter(int32_t space) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        if (space < 0) V_RAISE(L_ERROR_PARAMETER, "negative space after", GetObjId());
        vantu::SetField(*this, m_spaceAfter, space);
    });
}

void CLLTable::GetSpaceAfter(int32_t* space) {
    V_GUARD(GetObjId(), { vantu::GetField(*this, m_spaceAfter, space); });
}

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
            if (id == 0) continue;
            CVantuObject* cell = vantu::OpenTyped(table, id, OBJTYP_LCELL);
            if (!cell) {
                vantu::LogOnly(VANTU_UNIT, __LINE__, "", L_FERROR_INTERNAL, table.MakeObjId(id));
                continue;
            }
            vantu::HeldLock<uint32_t> unlock(table, id);
            cell->ResetLinks();
        }
        MarkModified();
    });
}

void CLLTable::DeleteChildren() {
    V_GUARD(GetObjId(), {
        CheckWritable();
        CVantuObjList& table = *m_owner;
        // Only cells of this table go; a slot naming anything else (a damaged file) is passed over.
        for (uint32_t id : SlotIds()) {
            if (id == 0) continue;
            CVantuObject* cell = vantu::OpenTyped(table, id, OBJTYP_LCELL);
            if (!cell) continue;
            if (cell->GetParentId() != m_localId) {
                table.Unlock(id);
                continue;
            }
            cell->Delete();
        }
        MarkModified();
    });
}

void CLLTable::Dump(char* buffer, size_t size) {
    vantu::DumpOut out(buffer, size);
    if (!out.Ok()) return;
    out.Banner("CLLTable").UInt("LocalId: ", m_localId);
    try {
        // The row and column sizes go through the result buffer, which may be unavailable.
        out.Text("Row: ");
        m_grid.DumpRows(out.Buffer(), out.Remaining());
        out.Text("\nColumn: ");
        m_grid.DumpCols(out.Buffer(), out.Remaining());
        out.Text("\nCell: \n");
        m_grid.DumpCells(out.Buffer(), out.Remaining());
        out.Text("Border: \n");
        m_grid.DumpBorders(out.Buffer(), out.Remaining());
    } catch (CLError* e) {
        e->Erase();
    } catch (...) {
    }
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

void RegisterLogicalTableClasses(ObjectFactory& factory) {
    factory.Register(OBJTYP_LTABLE, {LoadObject<CLLTable>, nullptr});
    factory.Register(OBJTYP_LCELL, {LoadObject<CLLCell>, nullptr});
}

} // namespace vantu
