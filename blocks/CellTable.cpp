#define VANTU_UNIT "CellTable"

#include "blocks/CellTable.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

#include "core/HeldLock.h"
#include "codec/ErrorUtil.h"
#include "core/VantuObjList.h"

// Every operation runs under the table's unit: the last-error record names the table's own file.
#define TABLE_OP(...) ::vantu::Guard(m_unit, __LINE__, GetObjId(), "", [&]() { __VA_ARGS__ })

namespace {

bool IsInside(const _LS_LINEATTR& line) { return static_cast<uint32_t>(line.style) == L_LS_INSIDE_CELL; }

} // namespace

// ---- one grid operation ------------------------------------------------------------------------------

CLCellTable::Change::Change(CLCellTable& table) : m_table(table), m_objects(*table.m_owner) {
    m_table.m_grid.Write(m_saved);
    // The grid reader wants data after the grid, as a table's record always has.
    m_saved.WriteU32(0);
}

CLCellTable::Change::Change(CLCellTable& table, _LS_COUNTRANGE rows, _LS_COUNTRANGE cols)
    : m_table(table), m_objects(*table.m_owner), m_keepsBlock(true), m_blockRows(rows), m_blockCols(cols),
      m_savedBlock(table.m_grid.CopyBlock(rows, cols)) {}

CLCellTable::Change::Change(CLCellTable& table, KeepRowCount)
    : m_table(table), m_objects(*table.m_owner),
      m_keptRows(static_cast<int32_t>(table.m_grid.Rows().size())) {}

CLCellTable::Change::~Change() {
    if (!m_committed) Undo();
    for (const Held& held : m_held)
        if (held.cell) vantu::UnlockQuietly(m_objects, held.id);
}

CLTableCell& CLCellTable::Change::Hold(uint32_t localId) {
    CVantuObject* object = vantu::OpenTyped(m_objects, localId, m_table.m_cells.type);
    auto* cell = dynamic_cast<CLTableCell*>(object);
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

void CLCellTable::Change::Gone(uint32_t localId) {
    const auto at = m_heldAt.find(localId);
    if (at != m_heldAt.end()) m_held[at->second].cell = nullptr;
}

CLTableCell& CLCellTable::Change::NewCell(_LS_COUNTRANGE rows, _LS_COUNTRANGE cols, bool keepOpen) {
    // Room for the id before the cell exists, so that a registered cell is always noted for the undo;
    // the room grows by doubling, as a grid's fill makes cells by the million.
    if (m_created.size() == m_created.capacity())
        m_created.reserve(std::max<size_t>(16, 2 * m_created.size()));
    std::unique_ptr<CLTableCell> made(m_table.m_cells.make(&m_objects, m_table.m_localId, rows, cols));
    CLTableCell& cell = *made;
    const uint32_t id = m_objects.NewId(made.get());
    made.release(); // the table holds it now
    m_created.push_back(id);
    if (keepOpen) m_objects.Lock(id);
    return cell;
}

void CLCellTable::Change::Undo() noexcept {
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
    if (m_keepsBlock) {
        m_table.m_grid.RestoreBlock(m_blockRows, m_blockCols, m_savedBlock);
        return;
    }
    if (m_keptRows >= 0) {
        m_table.m_grid.DropRowsFrom(m_keptRows);
        return;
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

// ---- construction -------------------------------------------------------------------------------------

CLCellTable::CLCellTable(CVantuObjList* table, uint32_t type, uint32_t parentLocalId, const char* unit,
                         const CellClass& cells)
    : CVantuObject(table, type, parentLocalId), m_grid(table), m_unit(unit), m_cells(cells) {}

CLCellTable::CLCellTable(CVantuObjList* table, uint32_t type, CLObjData& record, const char* unit,
                         const CellClass& cells)
    : CVantuObject(table, type, record), m_grid(table), m_unit(unit), m_cells(cells) {}

CLCellTable::~CLCellTable() = default;

std::vector<uint32_t> CLCellTable::SlotIds() const {
    std::vector<uint32_t> ids;
    for (const CLTableProp::RowEntry& row : m_grid.Rows())
        for (const CLTableProp::Cell& slot : row.cells) ids.push_back(slot.id);
    return ids;
}

// ---- sizing -------------------------------------------------------------------------------------------

void CLCellTable::Size(bool rows, bool add, int32_t count, const int32_t* sizes) {
    CheckWritable();
    // A grid no record could hold is refused before the change keeps a copy of this one; a missing
    // size array is the sizing's own refusal, and comes first.
    if (sizes != nullptr) m_grid.CheckRoom(rows, add, count);
    // Rows added to a complete grid leave every slot before them as it is, and every one of those
    // slots already belongs to a cell: the change keeps the row count alone and the fill starts at
    // the first new row, so that rows added a few at a time cost what they add.
    const bool appendsRows = rows && add && IsComplete();
    const auto firstRow = appendsRows ? static_cast<int32_t>(m_grid.Rows().size()) : 0;
    std::optional<Change> change;
    if (appendsRows)
        change.emplace(*this, Change::KeepRowCount{});
    else
        change.emplace(*this);
    if (rows)
        add ? m_grid.AddRows(count, sizes) : m_grid.SetRows(count, sizes);
    else
        add ? m_grid.AddCols(count, sizes) : m_grid.SetCols(count, sizes);
    if (IsComplete()) {
        // Every slot without a cell gets one, row by row; the slots a merged cell covers hold 0 too
        // but belong to that cell, and a cell there would overlap it.
        const auto nRows = static_cast<int32_t>(m_grid.Rows().size());
        const auto nCols = static_cast<int32_t>(m_grid.Columns().size());
        for (int32_t r = firstRow; r < nRows; ++r) {
            for (int32_t c = 0; c < nCols; ++c) {
                if (m_grid.Rows()[r].cells[c].id != 0) continue;
                if ((r > 0 && IsInside(m_grid.GetTopLine(r, c))) ||
                    (c > 0 && IsInside(m_grid.GetLeftLine(r, c))))
                    continue;
                CLTableCell& cell = change->NewCell({r, r}, {c, c}, false);
                m_grid.SetCellInGrid(r, c, cell.GetLocalId());
            }
        }
    }
    change->Commit();
    MarkModified();
}

void CLCellTable::SetRows(int32_t count, const int32_t* sizes) {
    TABLE_OP({ Size(true, false, count, sizes); });
}

void CLCellTable::SetCols(int32_t count, const int32_t* sizes) {
    TABLE_OP({ Size(false, false, count, sizes); });
}

void CLCellTable::AddRows(int32_t count, const int32_t* sizes) {
    TABLE_OP({ Size(true, true, count, sizes); });
}

void CLCellTable::AddCols(int32_t count, const int32_t* sizes) {
    TABLE_OP({ Size(false, true, count, sizes); });
}

void CLCellTable::GetRows(int32_t* count, const int32_t** sizes) {
    TABLE_OP({
        vantu::RequireArg(count, GetObjId());
        vantu::RequireArg(sizes, GetObjId());
        m_grid.GetRows(count, sizes);
    });
}

void CLCellTable::GetCols(int32_t* count, const int32_t** sizes) {
    TABLE_OP({
        vantu::RequireArg(count, GetObjId());
        vantu::RequireArg(sizes, GetObjId());
        m_grid.GetCols(count, sizes);
    });
}

void CLCellTable::GetRowColNumber(int32_t* rows, int32_t* cols) {
    TABLE_OP({
        vantu::RequireArg(rows, GetObjId());
        vantu::RequireArg(cols, GetObjId());
        m_grid.GetRowColNumber(rows, cols);
    });
}

// ---- lines and cells ------------------------------------------------------------------------------------

void CLCellTable::SetBorderStyle(_LS_COUNTRANGE rows, _LS_COUNTRANGE cols, _LS_BORDERSTYLE style) {
    TABLE_OP({
        CheckWritable();
        m_grid.SetBorderStyle(rows, cols, style);
        MarkModified();
    });
}

void CLCellTable::GetBorderStyle(int32_t row, int32_t col, _LS_BORDER* border) {
    TABLE_OP({
        vantu::RequireArg(border, GetObjId());
        m_grid.GetBorderStyle(row, col, border);
    });
}

_LS_OBJID CLCellTable::GetCell(int32_t row, int32_t col, _LS_OBJID* cell) {
    return TABLE_OP({
        vantu::RequireArg(cell, GetObjId());
        uint32_t id = 0;
        m_grid.GetCell(row, col, &id);
        return *cell = m_owner->MakeObjId(id);
    });
}

_LS_OBJID CLCellTable::GetCellInGrid(int32_t row, int32_t col, _LS_OBJID* cell) {
    return TABLE_OP({
        vantu::RequireArg(cell, GetObjId());
        uint32_t id = 0;
        m_grid.GetCellInGrid(row, col, &id);
        return *cell = m_owner->MakeObjId(id);
    });
}

void CLCellTable::InitCellIterator() {
    TABLE_OP({ m_grid.InitCellIterator(); });
}

_LS_OBJID CLCellTable::NextCell(_LS_OBJID* cell) {
    return TABLE_OP({
        vantu::RequireArg(cell, GetObjId());
        uint32_t id = 0;
        m_grid.NextCell(&id);
        return *cell = m_owner->MakeObjId(id);
    });
}

// ---- merging --------------------------------------------------------------------------------------------

_LS_OBJID CLCellTable::MergeCells(_LS_COUNTRANGE rows, _LS_COUNTRANGE cols) {
    return TABLE_OP({
        if (rows.first > rows.last || cols.first > cols.last)
            V_RAISE(L_ERROR_PARAMETER, "Wrong cell range", GetObjId());
        if (!m_grid.CanMerge(rows, cols)) V_RAISE(L_ERROR_PARAMETER, "Can't merge it", GetObjId());
        CVantuObjList& table = *m_owner;
        // The grid changes inside the block only.
        Change change(*this, rows, cols);
        // Everything the merge touches is resolved before anything changes: the block's cells, row
        // by row, and their content in order (entries whose object is gone are left behind).
        std::vector<CLTableCell*> merged;
        for (int32_t r = rows.first; r <= rows.last; ++r)
            for (int32_t c = cols.first; c <= cols.last; ++c)
                if (const uint32_t id = m_grid.Rows()[r].cells[c].id; id != 0 && !change.IsHeld(id))
                    merged.push_back(&change.Hold(id));
        std::vector<uint32_t> children;
        for (CLTableCell* cell : merged)
            cell->ContentList().ForEach([&](uint32_t id) {
                if (id != 0 && table.Exists(id)) children.push_back(id);
            });
        // The content is held open until the merge is done.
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

        CLTableCell& cell = change.NewCell(rows, cols, true);
        if (m_cells.mergeTakesFormats && !merged.empty()) cell.SetFormats(merged.front()->GetFormats());
        for (uint32_t id : children) cell.AddContentId(id);
        // Nothing below can fail: the content changes its parent, the old cells leave the file
        // (their own Delete does not run: it would delete the content) and the grid names the new
        // cell.
        for (const auto& [id, child] : childObjects.held) {
            child->SetParentId(cell.GetLocalId());
            child->MarkModified();
        }
        for (CLTableCell* old : merged) {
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

// ---- slots ----------------------------------------------------------------------------------------------

void CLCellTable::DeleteChildren() {
    TABLE_OP({
        CheckWritable();
        CVantuObjList& table = *m_owner;
        // Only cells of this table go; a slot naming anything else (a damaged file) is passed over.
        for (uint32_t id : SlotIds()) {
            if (id == 0) continue;
            CVantuObject* cell = vantu::OpenTyped(table, id, m_cells.type);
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

void CLCellTable::DumpGrid(vantu::DumpOut& out) const {
    try {
        // The row and column sizes go through the result buffer, which may be unavailable.
        m_grid.DumpGrid(out.Buffer(), out.Remaining(), "Border: \n");
    } catch (CLError* e) {
        e->Erase();
    } catch (...) {
    }
}
