// Builds a table's grid from its row and column counts and keeps the grid's slots in step with the
// cell objects in the object list. Setting either count goes through Size, which fills the grid by
// way of CreateCells and NewCell once both counts are there. MergeCells then swaps the cells of a
// block for one through DropCell and NewCell. Cells are reached by the ids held in m_grid, whose
// single iterator serves both callers and merging.
#define VANTU_UNIT "LPTable"

#include "physical/LPTable.h"

#include <cstring>
#include <memory>
#include <vector>

#include "VantuDump.h"
#include "VantuNames.h"
#include "blocks/Fields.h"
#include "codec/ErrorUtil.h"
#include "codec/LObjData.h"
#include "core/VantuObjList.h"
#include "physical/LPCell.h"

CLPTable::CLPTable(CVantuObjList* table, uint32_t parentLocalId)
    : CVantuObject(table, OBJTYP_PTABLE, parentLocalId), m_grid(table) {}

// Reads in the order Write uses: shape, grid, type. The type behind the grid is the trailing data
// that the grid reader needs.
CLPTable::CLPTable(CVantuObjList* table, CLObjData& record)
    : CVantuObject(table, OBJTYP_PTABLE, record), m_grid(table) {
    V_GUARD(GetObjId(), {
        m_shape.Read(record);
        m_grid.Read(record);
        record.ReadTableType(m_tableType);
    });
}

CLPTable::~CLPTable() = default;

int32_t CLPTable::OpenPTable() {
    return V_GUARD(GetObjId(), { return vantu::OpenObject(*this); });
}

int32_t CLPTable::ClosePTable() {
    return V_GUARD(GetObjId(), { return vantu::CloseObject(*this); });
}

void CLPTable::DeletePTable() {
    V_GUARD(GetObjId(), { Delete(); });
}

void CLPTable::Save() {
    V_GUARD(GetObjId(), { vantu::SaveObject(*this); });
}

// ---- the grid's dimensions --------------------------------------------------------------------------

void CLPTable::Size(bool rows, uint32_t count, const uint32_t* sizes) {
    CheckWritable();
    // Tells the call that completes the grid from the others. SetRows(2) on an empty table leaves
    // it incomplete and makes no cells; SetCols(3) then completes it and makes 2 x 3 = 6. On a
    // grid already complete, neither the copy nor the cell creation below runs.
    const bool wasComplete = IsComplete();
    CLObjData saved;
    if (!wasComplete) {
        m_grid.Write(saved);
        // The grid reader wants data after the grid, as the table's record always has.
        saved.WriteU32(0);
    }
    // Sizes are the caller's values, stored bit for bit; a count beyond i32 reads as negative.
    const auto n = static_cast<int32_t>(count);
    // Signed and unsigned forms of one integer type may alias, so the caller's array is read in
    // place without a converted copy.
    const auto* given = reinterpret_cast<const int32_t*>(sizes);
    // Stands outside the try: if the grid refuses the count, no cells have been made yet and there
    // are none to take back.
    rows ? m_grid.SetRows(n, given) : m_grid.SetCols(n, given);
    if (!wasComplete && IsComplete()) {
        try {
            CreateCells();
        } catch (...) {
            // Every slot's cell is one this call made: they go, and the grid is put back.
            for (const CLTableProp::RowEntry& row : m_grid.Rows()) {
                for (const CLTableProp::Cell& slot : row.cells) {
                    // CreateCells stops at its first failure, so later slots still hold 0. If the
                    // fourth of six cells cannot be made, three ids are found here and deleted.
                    if (slot.id == 0) continue;
                    try {
                        m_owner->DeleteObject(slot.id);
                    } catch (CLError* e) {
                        // An error in the clean-up is dropped, so that the remaining cells are
                        // still tried and the caller gets the error that started it.
                        e->Erase();
                    } catch (...) {
                    }
                }
            }
            // Comes after the deletions, because reading the old grid back discards the slots
            // whose ids the loop above needs.
            try {
                CLObjData copy;
                copy.SetData(saved.GetData(), saved.GetLength());
                m_grid.Read(copy);
            } catch (CLError* e) {
                e->Erase();
            } catch (...) {
            }
            // Rethrows the failure from CreateCells; the errors caught inside this handler are
            // already finished with.
            throw;
        }
    }
    MarkModified();
}

void CLPTable::SetRows(uint32_t count, const uint32_t* sizes) {
    V_GUARD(GetObjId(), { Size(true, count, sizes); });
}

void CLPTable::SetCols(uint32_t count, const uint32_t* sizes) {
    V_GUARD(GetObjId(), { Size(false, count, sizes); });
}

void CLPTable::GetRows(uint32_t* count, const uint32_t** sizes) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(count, GetObjId());
        vantu::RequireArg(sizes, GetObjId());
        m_grid.GetRows(reinterpret_cast<int32_t*>(count), reinterpret_cast<const int32_t**>(sizes));
    });
}

void CLPTable::GetCols(uint32_t* count, const uint32_t** sizes) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(count, GetObjId());
        vantu::RequireArg(sizes, GetObjId());
        m_grid.GetCols(reinterpret_cast<int32_t*>(count), reinterpret_cast<const int32_t**>(sizes));
    });
}

void CLPTable::GetRowColNumber(uint32_t* rows, uint32_t* cols) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(rows, GetObjId());
        vantu::RequireArg(cols, GetObjId());
        m_grid.GetRowColNumber(reinterpret_cast<int32_t*>(rows), reinterpret_cast<int32_t*>(cols));
    });
}

// ---- cells ------------------------------------------------------------------------------------------

uint32_t CLPTable::NewCell(_LS_COUNTRANGE rows, _LS_COUNTRANGE cols) {
    // The cell comes back locked, and the caller settles that lock: CreateCells gives it back at
    // once, while MergeCells leaves it to its own caller. Until NewId succeeds the unique_ptr owns
    // the cell and frees it on a throw; afterwards the table owns it, so a failed Lock has to be
    // undone with DeleteObject.
    CVantuObjList& table = *m_owner;
    auto made = std::make_unique<CLPCell>(m_owner, m_localId, rows, cols);
    const uint32_t id = table.NewId(made.get());
    made.release(); // the table holds it now
    try {
        table.Lock(id);
    } catch (...) {
        try {
            table.DeleteObject(id);
        } catch (CLError* e) {
            e->Erase();
        } catch (...) {
        }
        throw;
    }
    return id;
}

void CLPTable::CreateCells() {
    V_GUARD(GetObjId(), {
        const int32_t nRows = static_cast<int32_t>(m_grid.Rows().size());
        const int32_t nCols = static_cast<int32_t>(m_grid.Columns().size());
        for (int32_t r = 0; r < nRows; ++r) {
            for (int32_t c = 0; c < nCols; ++c) {
                uint32_t held = 0;
                m_grid.GetCellInGrid(r, c, &held);
                if (held != 0) continue;
                const uint32_t id = NewCell({r, r}, {c, c});
                // The id enters the slot before the lock is given back, so if Unlock fails, the
                // clean-up in Size still finds this cell through the grid.
                m_grid.SetCellInGrid(r, c, id);
                m_owner->Unlock(id);
            }
        }
    });
}

// GetObject takes a lock, which is given back before the deletion. The anchors must go first,
// while the cell object still exists. An id that yields no object skips both steps and goes
// straight to DeleteObject.
void CLPTable::DropCell(uint32_t cellLocalId) {
    if (CVantuObject* object = m_owner->GetObject(cellLocalId)) {
        // Anchors of a cell that goes would otherwise stay in the page and move with every edit.
        if (auto* cell = dynamic_cast<CLPCell*>(object)) cell->DiscardAnchors();
        m_owner->Unlock(cellLocalId);
    }
    m_owner->DeleteObject(cellLocalId);
}

// Ranges include their last index: in a grid of 2 rows and 3 columns, rows {0, 1} with columns {1,
// 2} pass, while columns {1, 3} are refused because 3 >= 3. An incomplete grid counts as having 0
// columns, so every range fails there. The new cell is returned still locked.
_LS_OBJID CLPTable::MergeCells(_LS_COUNTRANGE rows, _LS_COUNTRANGE cols) {
    return V_GUARD(GetObjId(), {
        const int32_t nRows = static_cast<int32_t>(m_grid.Rows().size());
        const int32_t nCols = IsComplete() ? static_cast<int32_t>(m_grid.Columns().size()) : 0;
        if (rows.first > rows.last || cols.first > cols.last || rows.first < 0 || cols.first < 0 ||
            rows.last >= nRows || cols.last >= nCols)
            V_RAISE(L_ERROR_PARAMETER, "Wrong cell range", GetObjId());
        if (!m_grid.CanMerge(rows, cols)) V_RAISE(L_ERROR_PARAMETER, "Can't merge it", GetObjId());
        // Refused before the first cell goes, so that the grid and its cells stay as they were.
        if (m_owner->IsReadOnly()) V_RAISE(L_ERROR_READONLY, "Can't Delete object", GetObjId());

        std::vector<uint32_t> replaced;
        m_grid.InitCellIteratorInRange(rows, cols);
        for (uint32_t id = 0;;) {
            // The ids are gathered first and the cells dropped afterwards, so the walk does not
            // run over a grid whose cells are disappearing. It uses the table's only iterator: a
            // caller in the middle of NextPCell has to start again with InitCellIterator after a
            // merge.
            m_grid.NextCell(&id);
            if (id == 0) break;
            replaced.push_back(id);
        }
        for (uint32_t id : replaced) DropCell(id);

        const uint32_t id = NewCell(rows, cols);
        m_grid.MergeCells(id, rows, cols);
        MarkModified();
        return m_owner->MakeObjId(id);
    });
}

void CLPTable::GetPCell(int32_t row, int32_t col, _LS_OBJID* cell) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(cell, GetObjId());
        uint32_t id = 0;
        m_grid.GetCell(row, col, &id);
        *cell = m_owner->MakeObjId(id);
    });
}

// Differs from GetPCell only on covered slots. After rows {0, 1} and columns {0, 1} are merged,
// GetPCell(1, 1) gives the spanning cell and this gives the null id. A refused index leaves *cell
// unwritten, since the grid is asked first.
void CLPTable::GetPCellInGrid(int32_t row, int32_t col, _LS_OBJID* cell) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(cell, GetObjId());
        uint32_t id = 0;
        m_grid.GetCellInGrid(row, col, &id);
        *cell = m_owner->MakeObjId(id);
    });
}

void CLPTable::InitCellIterator() {
    V_GUARD(GetObjId(), { m_grid.InitCellIterator(); });
}

// At the end of the walk the id stays 0 and the caller receives the null id, which is the sign to
// stop.
void CLPTable::NextPCell(_LS_OBJID* cell) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(cell, GetObjId());
        uint32_t id = 0;
        m_grid.NextCell(&id);
        *cell = m_owner->MakeObjId(id);
    });
}

// ---- lines, shape, type -------------------------------------------------------------------------------

void CLPTable::SetBorderStyle(_LS_COUNTRANGE rows, _LS_COUNTRANGE cols, _LS_BORDERSTYLE style) {
    // The table is marked only after the grid has taken the style, so a refused range does not
    // count as a change.
    V_GUARD(GetObjId(), {
        CheckWritable();
        m_grid.SetBorderStyle(rows, cols, style);
        MarkModified();
    });
}

void CLPTable::GetBorderStyle(int32_t row, int32_t col, _LS_BORDER* border) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(border, GetObjId());
        m_grid.GetBorderStyle(row, col, border);
    });
}

void CLPTable::SetShape(_LS_SHAPE shape) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        m_shape.Set(shape, GetObjId());
        MarkModified();
    });
}

void CLPTable::GetShape(_LS_SHAPE* shape) {
    V_GUARD(GetObjId(), { m_shape.Get(shape, GetObjId()); });
}

// Defines SetTableType and GetTableType over m_tableType.
V_FIELD(CLPTable, TableType, _LE_TABLETYPE, m_tableType)

// ---- stored form and dump -------------------------------------------------------------------------------

void CLPTable::Write(CLObjData& buffer) {
    V_GUARD_SELF({
        WriteBase(buffer);
        m_shape.Write(buffer);
        m_grid.Write(buffer);
        buffer.WriteTableType(m_tableType);
    });
}

// An error on the way ends the dump quietly and keeps the text written so far: if the grid part
// fails, the banner and shape remain and the type line is left out.
void CLPTable::Dump(char* buffer, size_t size) {
    vantu::DumpOut out(buffer, size);
    if (!out.Ok()) return;
    try {
        out.Banner("CLPTable").UInt("LocalId: ", m_localId);
        out.Shape(vantu::kShapeDumpLabel, m_shape.View());
        m_grid.DumpGrid(out.Buffer(), out.Remaining(), "\nBorder: \n");
        out.Text("\n").Name("Type: ", L_GetTableTypeName(m_tableType));
    } catch (CLError* e) {
        // The row and column sizes go through the result buffer, which may be unavailable.
        e->Erase();
    } catch (...) {
    }
}
