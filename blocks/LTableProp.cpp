// Keeps a table's grid: row and column sizes, a cell id per slot and the border lines between
// slots. A segment between two slots is stored once, as the right or bottom line of the slot
// before it; the outer top and left lines stand with the columns and rows. Slots come into being
// once both axes are sized. Merging marks the inner segments with a special style, and id lookup,
// range checks and grid-line removal find merged cells by that mark. One built-in iterator serves
// NextCell, MergeCells and ResetCellLinks, so a new walk replaces the one before it.
#define VANTU_UNIT "LTableProp"

#include "blocks/LTableProp.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <utility>

#include "VantuDump.h"
#include "codec/ErrorUtil.h"
#include "codec/LObjData.h"
#include "core/VantuMgr.h"
#include "core/VantuObjList.h"
#include "core/VantuObject.h"

// Read counts 44 bytes for a stored slot, the size of Cell itself: 4 for the id, 8 for each of the
// two ranges and 12 for each of the two lines. A field added to Cell stops the build here, as Read
// and the room checks then need the new size too.
static_assert(sizeof(CLTableProp::Cell) == 44);

namespace {

constexpr const char kWrongRange[] = "wrong range";
constexpr const char kNegativeRows[] = "negative row number";
constexpr const char kNegativeCols[] = "negative column number";
// Raised when an axis that is already sized is set again with a different count; the same count
// just replaces the sizes.
constexpr const char kOnlyOnce[] = "Only ones may call this command";

constexpr _LS_LINEATTR kNewLine{L_LS_NO, 0, 0};
// MarkMerged writes this on the segments between the slots of one merged cell.
constexpr _LS_LINEATTR kInsideLine{L_LS_INSIDE_CELL, 0, 0};
// Unmerged segments carry this colour, unlike new ones, so that they can be told apart.
constexpr _LS_LINEATTR kUnmergedLine{L_LS_NO, 0, 0x80000000u};

// A merged cell's extent is read from this style, not from the rows and cols ranges kept in the
// slots, so a segment inside a merge must keep it until the cell is unmerged.
bool IsInside(const _LS_LINEATTR& line) { return static_cast<uint32_t>(line.style) == L_LS_INSIDE_CELL; }

// A new slot spans just itself and has id 0, which stands for no cell: NextCell skips it and
// GetCell fails on it until SetCellInGrid gives it an id.
CLTableProp::Cell DefaultCell(int32_t row, int32_t col) {
    return CLTableProp::Cell{0, {row, row}, {col, col}, kNewLine, kNewLine};
}

// A line of a border style is applied only when it names a line (L_LS_NO and above) and the segment
// does not lie inside a merged cell.
void Apply(_LS_LINEATTR& segment, const _LS_LINEATTR& line) {
    if (static_cast<uint32_t>(line.style) >= L_LS_NO && !IsInside(segment)) segment = line;
}

// Sizes are the holder's values; joining two rows or columns adds them with the wrap of u32.
int32_t AddSizes(int32_t a, int32_t b) {
    // Added as unsigned because overflow of a signed sum is undefined in C++.
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

// Grows a count; a grid can never hold more rows or columns than an i32 counts.
int32_t Grown(size_t have, int32_t more) {
    uint64_t total = static_cast<uint64_t>(have) + static_cast<uint64_t>(more);
    // The sum is taken in 64 bits, so 2147483647 rows and 1 more give 2147483648 and fail here
    // instead of wrapping to a negative count.
    if (total > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) throw std::length_error("grid");
    return static_cast<int32_t>(total);
}

} // namespace

// The table may be null; ResetCellLinks then returns before it looks up a cell.
CLTableProp::CLTableProp(CVantuObjList* table) : m_table(table) {}

CLTableProp::~CLTableProp() = default;

// ---- helpers ---------------------------------------------------------------------------------------------

bool CLTableProp::InGrid(int32_t row, int32_t col) const {
    return HasCells() && row >= 0 && row < RowCount() && col >= 0 && col < ColCount();
}

// Top, Left and the line accessors index without a check of their own, so the public single-slot
// methods call this first.
void CLTableProp::CheckSlot(int32_t row, int32_t col) const {
    if (!InGrid(row, col)) V_RAISE(L_ERROR_PARAMETER, kWrongRange, 0);
}

// Tests the two corners but not their order: rows {3, 1} pass when both lie in the grid. Callers
// for which a reversed range matters must test for it themselves.
void CLTableProp::CheckRect(_LS_COUNTRANGE rows, _LS_COUNTRANGE cols) const {
    if (!InGrid(rows.first, cols.first) || !InGrid(rows.last, cols.last))
        V_RAISE(L_ERROR_PARAMETER, kWrongRange, 0);
}

// The top line of a slot is the bottom line of the slot above, so writing one changes both: Top(2,
// 1) is At(1, 1).bottom. Row 0 has no slot above and uses the column's own line. The slot must be
// in the grid.
_LS_LINEATTR& CLTableProp::Top(int32_t row, int32_t col) {
    return row == 0 ? m_cols[col].top : At(row - 1, col).bottom;
}
const _LS_LINEATTR& CLTableProp::Top(int32_t row, int32_t col) const {
    return row == 0 ? m_cols[col].top : At(row - 1, col).bottom;
}
// The same sharing sideways: Left(1, 2) is At(1, 1).right, and column 0 uses the line kept with
// the row.
_LS_LINEATTR& CLTableProp::Left(int32_t row, int32_t col) {
    return col == 0 ? m_rows[row].left : At(row, col - 1).right;
}
const _LS_LINEATTR& CLTableProp::Left(int32_t row, int32_t col) const {
    return col == 0 ? m_rows[row].left : At(row, col - 1).right;
}

// Needs both axes in place, as it takes its dimensions from them. All allocation happens in
// `made`; after that come plain assignments and swaps, so a failure leaves the rows and columns as
// they were. The outer lines are reset as well, which matters when Read brought in an axis with
// lines but no slots.
void CLTableProp::MakeCells() {
    std::vector<std::vector<Cell>> made(m_rows.size());
    for (int32_t r = 0; r < RowCount(); ++r) {
        made[r].reserve(m_cols.size());
        for (int32_t c = 0; c < ColCount(); ++c) made[r].push_back(DefaultCell(r, c));
    }
    for (ColumnEntry& col : m_cols) col.top = kNewLine;
    for (size_t r = 0; r < m_rows.size(); ++r) {
        m_rows[r].left = kNewLine;
        m_rows[r].cells.swap(made[r]);
    }
}

// ---- setup
// ----------------------------------------------------------------------------------------------------

void CLTableProp::CheckRoom(bool rows, bool add, int32_t count) const {
    // A count below 1 passes here so that the caller can refuse it with its own message.
    if (count < 1) return;
    uint64_t nRows = m_rows.size(), nCols = m_cols.size();
    // As the sizings count: an add on a grid without rows is the first sizing, and a first sizing
    // of an axis already set changes no count (it replaces sizes, or fails).
    uint64_t& axis = rows ? nRows : nCols;
    // With 2 rows and 3 columns, adding 2 rows makes nRows 4, so the checks below see 7 entries
    // and 12 slots.
    if (add && !m_rows.empty())
        axis += static_cast<uint64_t>(count);
    else if (axis == 0)
        axis = static_cast<uint64_t>(count);
    // This limit comes first: it keeps `entries` within kStoredMax, so the unsigned subtraction in
    // the slot check below can't wrap below zero.
    V_REQUIRE_RECORD_ROOM(nRows + nCols, (kStoredMax - kCountBytes) / kEntryBytes, "rows and columns", 0);
    const uint64_t entries = kCountBytes + kEntryBytes * (nRows + nCols);
    V_REQUIRE_RECORD_ROOM(nRows * nCols, (kStoredMax - entries) / kSlotBytes, "table cells", 0);
}

void CLTableProp::SetRows(int32_t count, const int32_t* sizes) {
    // The first call sizes the axis, and creates the slots if the columns are known already. A
    // later call with the same count changes the sizes alone and leaves ids and lines untouched.
    // `sizes` must hold `count` values.
    V_GUARD(0, {
        if (count < 1) V_RAISE(L_ERROR_PARAMETER, kNegativeRows, 0);
        if (sizes == nullptr) V_RAISE(L_ERROR_PARAMETER, "", 0);
        CheckRoom(true, false, count);
        if (m_rows.empty()) {
            std::vector<RowEntry> rows(static_cast<size_t>(count));
            for (int32_t r = 0; r < count; ++r) rows[r] = RowEntry{kNewLine, sizes[r], {}};
            // MakeCells reads m_rows, so the new rows have to be in place before it runs; `rows`
            // now holds the former, empty list.
            m_rows.swap(rows);
            if (!m_cols.empty()) {
                try {
                    MakeCells();
                } catch (...) {
                    // Puts the empty list back, so the axis counts as unset again and a later
                    // SetRows may still size it.
                    m_rows.swap(rows);
                    throw;
                }
            }
        } else if (count == RowCount()) {
            for (int32_t r = 0; r < count; ++r) m_rows[r].size = sizes[r];
        } else {
            V_RAISE(L_FERROR_INTERNAL, kOnlyOnce, 0);
        }
    });
}

void CLTableProp::SetCols(int32_t count, const int32_t* sizes) {
    // The counterpart of SetRows, with the same rules: the first call may create the slots, the
    // same count replaces sizes, and another count fails.
    V_GUARD(0, {
        if (count < 1) V_RAISE(L_ERROR_PARAMETER, kNegativeCols, 0);
        if (sizes == nullptr) V_RAISE(L_ERROR_PARAMETER, "", 0);
        CheckRoom(false, false, count);
        if (m_cols.empty()) {
            std::vector<ColumnEntry> cols(static_cast<size_t>(count));
            for (int32_t c = 0; c < count; ++c) cols[c] = ColumnEntry{kNewLine, sizes[c]};
            m_cols.swap(cols);
            if (!m_rows.empty()) {
                try {
                    MakeCells();
                } catch (...) {
                    // As in SetRows, a failed MakeCells leaves the columns unset.
                    m_cols.swap(cols);
                    throw;
                }
            }
        } else if (count == ColCount()) {
            for (int32_t c = 0; c < count; ++c) m_cols[c].size = sizes[c];
        } else {
            V_RAISE(L_FERROR_INTERNAL, kOnlyOnce, 0);
        }
    });
}

void CLTableProp::GetRows(int32_t* count, const int32_t** sizes) const {
    // The sizes are gathered before the result buffer is reset, so running out of memory in the
    // copy leaves the earlier result alone. The pointer handed out lies in the manager's buffer
    // and must be used before the next reset; an empty axis gives a null pointer and count 0.
    // Either output may be null.
    V_GUARD(0, {
        if (g_pVantuManager == nullptr) V_RAISE(L_FERROR_INTERNAL, "", 0);
        std::vector<int32_t> copy;
        copy.reserve(m_rows.size());
        for (const RowEntry& row : m_rows) copy.push_back(row.size);
        g_pVantuManager->ResetResultBuffer();
        const int32_t* out = nullptr;
        if (!copy.empty())
            out = static_cast<const int32_t*>(
                g_pVantuManager->AppendToResultBuffer(copy.data(), copy.size() * sizeof(int32_t)));
        if (count) *count = RowCount();
        if (sizes) *sizes = out;
    });
}

void CLTableProp::GetCols(int32_t* count, const int32_t** sizes) const {
    // Resets the same result buffer as GetRows, so a caller that needs both lists has to copy the
    // row sizes before asking for the columns.
    V_GUARD(0, {
        if (g_pVantuManager == nullptr) V_RAISE(L_FERROR_INTERNAL, "", 0);
        std::vector<int32_t> copy;
        copy.reserve(m_cols.size());
        for (const ColumnEntry& col : m_cols) copy.push_back(col.size);
        g_pVantuManager->ResetResultBuffer();
        const int32_t* out = nullptr;
        if (!copy.empty())
            out = static_cast<const int32_t*>(
                g_pVantuManager->AppendToResultBuffer(copy.data(), copy.size() * sizeof(int32_t)));
        if (count) *count = ColCount();
        if (sizes) *sizes = out;
    });
}

// Gives the counts without touching the result buffer, so pointers from GetRows or GetCols stay
// usable.
void CLTableProp::GetRowColNumber(int32_t* rows, int32_t* cols) const {
    if (rows) *rows = RowCount();
    if (cols) *cols = ColCount();
}

// ---- line segments ----------------------------------------------------------------------------------------

void CLTableProp::SetBorderStyle(_LS_COUNTRANGE rows, _LS_COUNTRANGE cols, const _LS_BORDERSTYLE& style) {
    // A grid without slots has nc 0, so every column range is refused before any slot is read. All
    // checks come before the first write, so a refused range changes nothing.
    V_GUARD(0, {
        // The checks in their order; each failure is the same "wrong range".
        int32_t nr = RowCount(), nc = HasCells() ? ColCount() : 0;
        if (rows.first < 0 || rows.first >= nr || rows.last < 0 || rows.last >= nr ||
            rows.first > rows.last || cols.first < 0 || cols.first >= nc || cols.last < 0 ||
            cols.last >= nc || cols.first > cols.last)
            V_RAISE(L_ERROR_PARAMETER, kWrongRange, 0);
        // The steps touch disjoint segments, so their order has no effect.
        for (int32_t r = rows.first; r <= rows.last; ++r) {
            Apply(At(r, cols.last).right, style.right);
            // For a rectangle away from the grid's edge this writes the right line of the slot to
            // its left, so the neighbour outside the range sees the new border too.
            Apply(Left(r, cols.first), style.left);
        }
        for (int32_t c = cols.first; c <= cols.last; ++c) {
            Apply(Top(rows.first, c), style.top);
            Apply(At(rows.last, c).bottom, style.bottom);
        }
        for (int32_t r = rows.first; r <= rows.last; ++r)
            for (int32_t c = cols.first; c < cols.last; ++c) Apply(At(r, c).right, style.innerVertical);
        for (int32_t r = rows.first; r < rows.last; ++r)
            for (int32_t c = cols.first; c <= cols.last; ++c) Apply(At(r, c).bottom, style.innerHorizontal);
    });
}

// The slot is checked even when `border` is null, so a bad position fails either way.
void CLTableProp::GetBorderStyle(int32_t row, int32_t col, _LS_BORDER* border) const {
    CheckSlot(row, col);
    if (border == nullptr) return;
    border->top = Top(row, col);
    border->bottom = At(row, col).bottom;
    border->left = Left(row, col);
    border->right = At(row, col).right;
}

_LS_LINEATTR CLTableProp::GetTopLine(int32_t row, int32_t col) const {
    CheckSlot(row, col);
    return Top(row, col);
}
_LS_LINEATTR CLTableProp::GetBottomLine(int32_t row, int32_t col) const {
    CheckSlot(row, col);
    return At(row, col).bottom;
}
_LS_LINEATTR CLTableProp::GetLeftLine(int32_t row, int32_t col) const {
    CheckSlot(row, col);
    return Left(row, col);
}
_LS_LINEATTR CLTableProp::GetRightLine(int32_t row, int32_t col) const {
    CheckSlot(row, col);
    return At(row, col).right;
}

// L_LS_NOSET leaves the segment alone. Unlike SetBorderStyle, this also writes to a segment inside
// a merged cell, and a line set there replaces the mark that GetCell and Crossed go by.
void CLTableProp::SetTopLine(int32_t row, int32_t col, const _LS_LINEATTR& line) {
    CheckSlot(row, col);
    if (static_cast<uint32_t>(line.style) != L_LS_NOSET) Top(row, col) = line;
}
void CLTableProp::SetBottomLine(int32_t row, int32_t col, const _LS_LINEATTR& line) {
    CheckSlot(row, col);
    if (static_cast<uint32_t>(line.style) != L_LS_NOSET) At(row, col).bottom = line;
}
void CLTableProp::SetLeftLine(int32_t row, int32_t col, const _LS_LINEATTR& line) {
    CheckSlot(row, col);
    if (static_cast<uint32_t>(line.style) != L_LS_NOSET) Left(row, col) = line;
}
void CLTableProp::SetRightLine(int32_t row, int32_t col, const _LS_LINEATTR& line) {
    CheckSlot(row, col);
    if (static_cast<uint32_t>(line.style) != L_LS_NOSET) At(row, col).right = line;
}

// ---- cells
// ---------------------------------------------------------------------------------------------------

void CLTableProp::GetCell(int32_t row, int32_t col, uint32_t* id) const {
    CheckSlot(row, col);
    uint32_t found = At(row, col).id;
    // For a cell merged over rows 1-2 and columns 1-2, the id stands at (1, 1). Asked for (2, 2),
    // the walk sees an inside line above and goes to (1, 2), finds an ordinary line above that,
    // then crosses the inside line on its left to (1, 1).
    if (found == 0) {
        // A covered slot: up to the merged cell's first row, then left to its first column.
        while (row > 0 && IsInside(Top(row, col))) --row;
        while (col > 0 && IsInside(Left(row, col))) --col;
        found = At(row, col).id;
    }
    // No id even at the merged cell's first slot means the slot was never given a cell; `id` is
    // then left unwritten.
    if (found == 0) V_RAISE(L_FERROR_INTERNAL, "", 0);
    if (id) *id = found;
}

// Returns the slot's raw id, so a slot covered by a merged cell gives 0 where GetCell finds the
// owner.
void CLTableProp::GetCellInGrid(int32_t row, int32_t col, uint32_t* id) const {
    CheckSlot(row, col);
    if (id) *id = At(row, col).id;
}

// Changes the id alone: the lines, and with them the merge marks, stay as they are.
void CLTableProp::SetCellInGrid(int32_t row, int32_t col, uint32_t id) {
    CheckSlot(row, col);
    At(row, col).id = id;
}

// Without rows the last row is -1, so the first NextCell returns 0 at once.
void CLTableProp::InitCellIterator() { m_iter = Iterator{0, 0, 0, RowCount() - 1, 0, ColCount() - 1}; }

void CLTableProp::InitCellIteratorInRange(_LS_COUNTRANGE rows, _LS_COUNTRANGE cols) {
    // The walk reads the slots of the rectangle, so it must lie inside the grid.
    int32_t nr = RowCount(), nc = HasCells() ? ColCount() : 0;
    if (rows.first < 0 || rows.first >= nr || rows.last < 0 || rows.last >= nr || rows.first > rows.last ||
        cols.first < 0 || cols.first >= nc || cols.last < 0 || cols.last >= nc || cols.first > cols.last)
        V_RAISE(L_ERROR_PARAMETER, kWrongRange, 0);
    // The position starts at the rectangle's first slot; the bounds that follow stay fixed for the
    // walk, and NextCell returns to cols.first after each row.
    m_iter = Iterator{rows.first, cols.first, rows.first, rows.last, cols.first, cols.last};
}

// Yields the nonzero ids row by row, then 0 from there on. A merged cell has its id in its first
// slot alone, so it comes up once: slots 5, 0 over 6, 7 give 5, 6, 7, 0.
void CLTableProp::NextCell(uint32_t* id) {
    uint32_t found = 0;
    while (m_iter.row <= m_iter.lastRow) {
        // The grid may have shrunk since the walk began: slots that are gone yield nothing.
        if (!HasCells() || m_iter.row >= RowCount()) {
            // Parks the walk past its end, so later calls also return 0 even if rows are added
            // meanwhile.
            m_iter.row = m_iter.lastRow + 1;
            break;
        }
        // Columns may have gone too, so a position beyond the grid reads as an empty slot instead
        // of being indexed.
        uint32_t read = InGrid(m_iter.row, m_iter.col) ? At(m_iter.row, m_iter.col).id : 0;
        // The position moves on before the id is returned, so a caller may change the cell it was
        // given; MergeCells relies on this and sets the position anew.
        if (++m_iter.col > m_iter.lastCol) {
            m_iter.col = m_iter.firstCol;
            ++m_iter.row;
        }
        if (read != 0) {
            found = read;
            break;
        }
    }
    if (id) *id = found;
}

// ---- shape editing
// ------------------------------------------------------------------------------------------

bool CLTableProp::Crossed(_LS_COUNTRANGE rows, _LS_COUNTRANGE cols) const {
    // True when the rectangle's outline cuts through a merged cell. With (0, 0) and (0, 1) merged,
    // the range of (0, 0) alone is crossed, as its right line is an inside line; the range of both
    // slots is not. Merged cells wholly within the rectangle don't count.
    for (int32_t r = rows.first; r <= rows.last; ++r)
        if (IsInside(At(r, cols.last).right) || IsInside(Left(r, cols.first))) return true;
    if (cols.first > cols.last) return false;
    for (int32_t c = cols.first; c <= cols.last; ++c)
        if (IsInside(Top(rows.first, c)) || IsInside(At(rows.last, c).bottom)) return true;
    return false;
}

// The checked form of Crossed, which indexes slots directly and needs corners that lie in the
// grid.
bool CLTableProp::IsRangeCrossed(_LS_COUNTRANGE rows, _LS_COUNTRANGE cols) const {
    CheckRect(rows, cols);
    return Crossed(rows, cols);
}

bool CLTableProp::CanMerge(_LS_COUNTRANGE rows, _LS_COUNTRANGE cols) const {
    return !IsRangeCrossed(rows, cols);
}

// Marks the segments between the slots and leaves the outline alone: for 2 rows by 3 columns that
// is 4 right lines and 3 bottom lines. The ids of all the slots are dropped and `id` goes into the
// first one. It doesn't test for crossed cells; MergeCells does that beforehand.
void CLTableProp::MarkMerged(uint32_t id, _LS_COUNTRANGE rows, _LS_COUNTRANGE cols) {
    CheckRect(rows, cols);
    for (int32_t r = rows.first; r <= rows.last; ++r) {
        for (int32_t c = cols.first; c <= cols.last; ++c) {
            Cell& cell = At(r, c);
            cell.id = 0;
            if (c < cols.last) cell.right = kInsideLine;
            if (r < rows.last) cell.bottom = kInsideLine;
        }
    }
    At(rows.first, cols.first).id = id;
}

// Takes the slots with their ids, ranges, right lines and bottom lines. MarkMerged and
// UnmergeCells write nothing outside the slots of their rectangle, so this copy is enough for
// RestoreBlock to undo them. The iterator's position is not part of it.
std::vector<CLTableProp::Cell> CLTableProp::CopyBlock(_LS_COUNTRANGE rows, _LS_COUNTRANGE cols) const {
    CheckRect(rows, cols);
    std::vector<Cell> slots;
    // A reversed range holds no slot.
    if (rows.first > rows.last || cols.first > cols.last) return slots;
    slots.reserve(static_cast<size_t>(rows.last - rows.first + 1) *
                  static_cast<size_t>(cols.last - cols.first + 1));
    for (int32_t r = rows.first; r <= rows.last; ++r)
        slots.insert(slots.end(), m_rows[r].cells.begin() + cols.first,
                     m_rows[r].cells.begin() + cols.last + 1);
    return slots;
}

// Cuts the grid back to its first keptRows rows, which undoes an AddRows when given the former
// count. Erasing at the end of a vector moves no elements; a count that is negative or not below
// the present one does nothing.
void CLTableProp::DropRowsFrom(int32_t keptRows) noexcept {
    if (keptRows < 0 || static_cast<size_t>(keptRows) >= m_rows.size()) return;
    m_rows.erase(m_rows.begin() + keptRows, m_rows.end());
}

void CLTableProp::RestoreBlock(_LS_COUNTRANGE rows, _LS_COUNTRANGE cols,
                               const std::vector<Cell>& slots) noexcept {
    // Only what CopyBlock took from this very rectangle fits.
    if (!InGrid(rows.first, cols.first) || !InGrid(rows.last, cols.last)) return;
    if (rows.first > rows.last || cols.first > cols.last) return;
    const auto width = static_cast<size_t>(cols.last - cols.first + 1);
    // The count has to match the rectangle, or the copy below would read past the end of `slots`:
    // 2 rows by 3 columns need exactly 6.
    if (slots.size() != static_cast<size_t>(rows.last - rows.first + 1) * width) return;
    auto from = slots.begin();
    for (int32_t r = rows.first; r <= rows.last; ++r, from += static_cast<std::ptrdiff_t>(width))
        std::copy(from, from + static_cast<std::ptrdiff_t>(width), m_rows[r].cells.begin() + cols.first);
}

// Merged cells that lie wholly inside the range are absorbed; one that the outline cuts makes the
// call fail before anything changes.
void CLTableProp::MergeCells(uint32_t id, _LS_COUNTRANGE rows, _LS_COUNTRANGE cols) {
    CheckRect(rows, cols);
    if (Crossed(rows, cols)) V_RAISE(L_ERROR_PARAMETER, "It can't merge", 0);
    MarkMerged(id, rows, cols);
    // The walk goes on after the merged cell; its rectangle stays.
    if (cols.last + 1 < ColCount()) {
        m_iter.row = rows.first;
        m_iter.col = cols.last + 1;
    } else {
        m_iter.row = rows.first + 1;
        m_iter.col = 0;
    }
}

// Replaces the inner segments of the range and keeps its outline. The ids stay as they are, so
// slots that were covered still hold 0 and need SetCellInGrid to become cells of their own.
void CLTableProp::UnmergeCells(_LS_COUNTRANGE rows, _LS_COUNTRANGE cols) {
    CheckRect(rows, cols);
    if (Crossed(rows, cols)) V_RAISE(L_ERROR_PARAMETER, "It can't unmerge", 0);
    for (int32_t r = rows.first; r <= rows.last; ++r) {
        for (int32_t c = cols.first; c <= cols.last; ++c) {
            if (c < cols.last) At(r, c).right = kUnmergedLine;
            if (r < rows.last) At(r, c).bottom = kUnmergedLine;
        }
    }
}

void CLTableProp::AddRows(int32_t count, const int32_t* sizes) {
    // With no rows there is nothing to extend, so this is the first sizing and follows the rules
    // of SetRows.
    if (m_rows.empty()) return SetRows(count, sizes);
    V_GUARD(0, {
        if (count < 1) V_RAISE(L_ERROR_PARAMETER, kNegativeRows, 0);
        if (sizes == nullptr) V_RAISE(L_ERROR_PARAMETER, "", 0);
        CheckRoom(true, true, count);
        int32_t old = RowCount();
        int32_t total = Grown(m_rows.size(), count);
        std::vector<RowEntry> added(static_cast<size_t>(count));
        for (int32_t r = old; r < total; ++r) {
            RowEntry& row = added[r - old];
            // With 2 rows present and 2 to add, added[0] becomes row 2 and takes sizes[0]. Its top
            // line is the bottom line of the old last row, which keeps its style.
            row = RowEntry{kNewLine, sizes[r - old], {}};
            row.cells.reserve(m_cols.size());
            for (int32_t c = 0; c < ColCount(); ++c) row.cells.push_back(DefaultCell(r, c));
        }
        // Room for every row before the first moves in, so that nothing below can fail; it grows by
        // doubling, as rows may be added a few at a time to a long table.
        if (m_rows.capacity() < static_cast<size_t>(total))
            m_rows.reserve(std::max(static_cast<size_t>(total), 2 * m_rows.capacity()));
        for (RowEntry& row : added) m_rows.push_back(std::move(row));
    });
}

void CLTableProp::AddCols(int32_t count, const int32_t* sizes) {
    // The test is on the rows, not the columns: without rows, columns that are already set can't
    // grow and SetCols decides what happens.
    if (m_rows.empty()) return SetCols(count, sizes);
    V_GUARD(0, {
        if (count < 1) V_RAISE(L_ERROR_PARAMETER, kNegativeCols, 0);
        if (sizes == nullptr) V_RAISE(L_ERROR_PARAMETER, "", 0);
        CheckRoom(false, true, count);
        int32_t old = ColCount();
        int32_t total = Grown(m_cols.size(), count);
        // Built aside and swapped in, so that a failure leaves the grid as it was.
        std::vector<std::vector<Cell>> cells(m_rows.size());
        for (int32_t r = 0; r < RowCount(); ++r) {
            // Reserving before the copy lets the assignment reuse that room, so the new slots are
            // pushed without another allocation.
            cells[r].reserve(static_cast<size_t>(total));
            cells[r] = m_rows[r].cells;
            for (int32_t c = old; c < total; ++c) cells[r].push_back(DefaultCell(r, c));
        }
        std::vector<ColumnEntry> cols = m_cols;
        cols.reserve(static_cast<size_t>(total));
        for (int32_t c = 0; c < count; ++c) cols.push_back(ColumnEntry{kNewLine, sizes[c]});
        for (int32_t r = 0; r < RowCount(); ++r) m_rows[r].cells.swap(cells[r]);
        m_cols.swap(cols);
    });
}

// Joins column `col` to the one on its left, and does so only if the line between them runs inside
// a merged cell in every row; otherwise it returns false with the grid unchanged. Nothing in the
// edit allocates.
bool CLTableProp::DeleteVerticalGrid(int32_t col) {
    if (!HasCells() || col < 1 || col >= ColCount()) return false;
    for (int32_t r = 0; r < RowCount(); ++r)
        if (!IsInside(At(r, col - 1).right)) return false;
    for (RowEntry& row : m_rows) {
        // The removed slot's right line becomes the right line of the joined slot; without this
        // step the border would vanish with the erase.
        row.cells[col - 1].right = row.cells[col].right;
        row.cells.erase(row.cells.begin() + col);
        for (Cell& cell : row.cells) {
            // Column numbers from `col` on move down by one: with col 1, {2, 2} becomes {1, 1},
            // {1, 1} becomes {0, 0} and {0, 0} stays.
            if (cell.cols.first >= col) --cell.cols.first;
            if (cell.cols.last >= col) --cell.cols.last;
        }
    }
    // The total width is kept: sizes 10, 20, 30 with col 1 become 30, 30.
    m_cols[col - 1].size = AddSizes(m_cols[col - 1].size, m_cols[col].size);
    m_cols.erase(m_cols.begin() + col);
    return true;
}

// The same for row `row` and the one above it: the line between them must run inside merged cells
// across all columns, or the call returns false and changes nothing.
bool CLTableProp::DeleteHorizontalGrid(int32_t row) {
    if (!HasCells() || row < 1 || row >= RowCount()) return false;
    for (int32_t c = 0; c < ColCount(); ++c)
        if (!IsInside(At(row - 1, c).bottom)) return false;
    // The bottom lines have to be saved before the row is erased, since they also serve as the top
    // lines of the row that follows.
    for (int32_t c = 0; c < ColCount(); ++c) At(row - 1, c).bottom = At(row, c).bottom;
    m_rows[row - 1].size = AddSizes(m_rows[row - 1].size, m_rows[row].size);
    m_rows.erase(m_rows.begin() + row);
    for (RowEntry& entry : m_rows) {
        for (Cell& cell : entry.cells) {
            if (cell.rows.first >= row) --cell.rows.first;
            if (cell.rows.last >= row) --cell.rows.last;
        }
    }
    return true;
}

void CLTableProp::DeleteOutsideGrids(_LS_COUNTRANGE rows, _LS_COUNTRANGE cols) {
    // Cuts the grid down to the given rectangle, provided its outline crosses no merged cell. The
    // kept rows and columns are built aside and swapped in at the end, so a failure leaves the
    // grid as it was. Rows 1-2 and column 1 of a 3 by 3 grid leave 2 rows and 1 column.
    V_GUARD(0, {
        CheckRect(rows, cols);
        if (Crossed(rows, cols)) V_RAISE(L_ERROR_PARAMETER, "It can't unmerge", 0);
        if (rows.last < rows.first || cols.last < cols.first) V_RAISE(L_ERROR_PARAMETER, kNegativeCols, 0);
        std::vector<RowEntry> keptRows;
        keptRows.reserve(static_cast<size_t>(rows.last - rows.first + 1));
        for (int32_t r = rows.first; r <= rows.last; ++r) {
            const RowEntry& old = m_rows[r];
            RowEntry row{old.left, old.size, {}};
            row.cells.assign(old.cells.begin() + cols.first, old.cells.begin() + cols.last + 1);
            keptRows.push_back(std::move(row));
        }
        std::vector<ColumnEntry> keptCols(m_cols.begin() + cols.first, m_cols.begin() + cols.last + 1);
        m_rows.swap(keptRows);
        m_cols.swap(keptCols);
    });
}

// ---- stored form -----------------------------------------------------------------------------------------

void CLTableProp::Write(CLObjData& buffer) const {
    // The order is fixed by Read: both counts, the row entries, the column entries, then the slots
    // row by row. A grid with one axis set writes its entries and no slots. The iterator is not
    // stored.
    V_GUARD(0, {
        buffer.WriteU32(static_cast<uint32_t>(RowCount()));
        buffer.WriteU32(static_cast<uint32_t>(ColCount()));
        for (const RowEntry& row : m_rows) {
            buffer.WriteI32(row.size);
            buffer.WriteLineAttr(row.left);
        }
        for (const ColumnEntry& col : m_cols) {
            buffer.WriteI32(col.size);
            buffer.WriteLineAttr(col.top);
        }
        for (const RowEntry& row : m_rows) {
            for (const Cell& cell : row.cells) {
                buffer.WriteLocalId(cell.id);
                buffer.WriteCountRange(cell.rows);
                buffer.WriteCountRange(cell.cols);
                buffer.WriteLineAttr(cell.right);
                buffer.WriteLineAttr(cell.bottom);
            }
        }
    });
}

bool CLTableProp::Read(CLObjData& buffer) {
    // For 2 rows and 3 columns the entries take 16 * 5 = 80 bytes and the slots 6 * 44 = 264. The
    // slot check divides what remains instead of multiplying the slots, as a product of two large
    // counts and 44 could wrap. The new grid replaces the old one at the very end, so a short
    // record changes nothing; the iterator keeps its old position and needs a fresh start.
    return V_GUARD(0, {
        auto shortRecord = [] { V_RAISE(L_ERROR_FILE_FORMAT, "", 0); };
        if (buffer.GetRemaining() < 8) shortRecord();
        uint32_t nRows = 0, nCols = 0;
        buffer.ReadU32(nRows);
        bool more = buffer.ReadU32(nCols);
        if (!more && nRows != 0 && nCols != 0) shortRecord();
        const uint64_t maxCount = static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
        if (nRows > maxCount || nCols > maxCount) shortRecord();
        // Everything the counts promise must be in the record before anything is allocated.
        const uint64_t remaining = buffer.GetRemaining();
        const uint64_t entries = 16u * (static_cast<uint64_t>(nRows) + nCols);
        if (entries > remaining) shortRecord();
        const uint64_t slots = static_cast<uint64_t>(nRows) * nCols;
        if (slots > (remaining - entries) / 44u) shortRecord();

        std::vector<RowEntry> rows(nRows);
        std::vector<ColumnEntry> cols(nCols);
        // Each field must leave data after it, except the bottom line of the last slot (and the
        // column count, checked above).
        auto check = [&](bool flag) {
            more = flag;
            if (!more) shortRecord();
        };
        for (RowEntry& row : rows) {
            check(buffer.ReadI32(row.size));
            check(buffer.ReadLineAttr(row.left));
        }
        for (ColumnEntry& col : cols) {
            check(buffer.ReadI32(col.size));
            check(buffer.ReadLineAttr(col.top));
        }
        if (slots != 0) {
            for (uint32_t r = 0; r < nRows; ++r) {
                rows[r].cells.resize(nCols);
                for (uint32_t c = 0; c < nCols; ++c) {
                    Cell& cell = rows[r].cells[c];
                    check(buffer.ReadLocalId(cell.id));
                    check(buffer.ReadCountRange(cell.rows));
                    check(buffer.ReadCountRange(cell.cols));
                    check(buffer.ReadLineAttr(cell.right));
                    more = buffer.ReadLineAttr(cell.bottom);
                    // In a 2 by 2 grid the data may end after slot (1, 1) and nowhere earlier.
                    // `more` then tells the caller whether the record goes on.
                    if (!more && (r + 1 < nRows || c + 1 < nCols)) shortRecord();
                }
            }
        }
        m_rows.swap(rows);
        m_cols.swap(cols);
        return more;
    });
}

// ---- dumps
// -------------------------------------------------------------------------------------------------

void CLTableProp::DumpCells(char* text, size_t* remaining) const {
    // One text line per row, with the raw ids, so slots covered by a merged cell show as 0.
    for (const RowEntry& row : m_rows) {
        for (const Cell& cell : row.cells) {
            L_AddUIntStr(text, cell.id, remaining);
            L_AddStr(text, " , ", remaining);
        }
        L_AddStr(text, "\n", remaining);
    }
}

void CLTableProp::DumpBorders(char* text, size_t* remaining) const {
    // Each row gives a line of top segments and a line of left segments closed by the last right
    // one; the bottom lines of the last row follow at the end. A grid of 2 rows thus takes 5 text
    // lines.
    for (int32_t r = 0; r < RowCount(); ++r) {
        const RowEntry& row = m_rows[r];
        // Taken from the row's own slots, so a grid without columns gives 0 and no segment is
        // looked up.
        int32_t n = static_cast<int32_t>(row.cells.size());
        L_AddStr(text, "  ", remaining);
        for (int32_t c = 0; c < n; ++c) {
            L_AddLineAttrStr(text, Top(r, c), remaining);
            L_AddStr(text, "   ", remaining);
        }
        L_AddStr(text, "\n", remaining);
        for (int32_t c = 0; c < n; ++c) {
            L_AddLineAttrStr(text, Left(r, c), remaining);
            L_AddStr(text, " : ", remaining);
        }
        if (n > 0) L_AddLineAttrStr(text, row.cells[n - 1].right, remaining);
        L_AddStr(text, "\n", remaining);
    }
    L_AddStr(text, "  ", remaining);
    if (!m_rows.empty()) {
        for (const Cell& cell : m_rows.back().cells) {
            L_AddLineAttrStr(text, cell.bottom, remaining);
            L_AddStr(text, "   ", remaining);
        }
    }
    L_AddStr(text, "\n", remaining);
}

void CLTableProp::DumpSizes(bool rows, char* text, size_t* remaining) const {
    // Through the getters, as the holders see the sizes (this replaces the thread's result buffer).
    int32_t count = 0;
    const int32_t* sizes = nullptr;
    if (rows)
        GetRows(&count, &sizes);
    else
        GetCols(&count, &sizes);
    L_AddUIntStr(text, static_cast<uint32_t>(count), remaining);
    L_AddStr(text, "{ ", remaining);
    // An empty axis has a null `sizes`, but its count of 0 keeps the loop from reading it. Two
    // rows of 10 and 20 come out as "2{ 10, 20 }".
    for (int32_t i = 0; i < count; ++i) {
        if (i > 0) L_AddStr(text, ", ", remaining);
        L_AddIntStr(text, sizes[i], remaining);
    }
    L_AddStr(text, " }", remaining);
}

void CLTableProp::DumpRows(char* text, size_t* remaining) const { DumpSizes(true, text, remaining); }

void CLTableProp::DumpCols(char* text, size_t* remaining) const { DumpSizes(false, text, remaining); }

// The row sizes are fully written out before DumpCols runs, as both go through the same result
// buffer.
void CLTableProp::DumpGrid(char* text, size_t* remaining, const char* bordersLabel) const {
    L_AddStr(text, "Row: ", remaining);
    DumpRows(text, remaining);
    L_AddStr(text, "\nColumn: ", remaining);
    DumpCols(text, remaining);
    L_AddStr(text, "\nCell: \n", remaining);
    DumpCells(text, remaining);
    L_AddStr(text, bordersLabel, remaining);
    DumpBorders(text, remaining);
}

// ---- links of the cells
// ------------------------------------------------------------------------------------

void CLTableProp::ResetCellLinks() {
    // Restarts the grid's own iterator over the whole grid, so a walk the caller had under way is
    // lost, even when there is no table.
    V_GUARD(0, {
        InitCellIterator();
        if (m_table == nullptr) return;
        uint32_t id = 0;
        for (NextCell(&id); id != 0; NextCell(&id)) {
            // A nonnull result has to be given back with Unlock, on the normal path and when
            // ResetLinks throws alike; a null one is not unlocked.
            CVantuObject* cell = m_table->GetObject(id);
            if (cell == nullptr) {
                // A slot whose cell is gone has nothing to reset; the walk goes on.
                if (g_pVantuManager && g_pVantuManager->GetLog())
                    g_pVantuManager->GetLog()->NewError("TRV", VANTU_UNIT, __LINE__, "", L_FERROR_INTERNAL,
                                                        m_table->MakeObjId(id), 2);
                continue;
            }
            try {
                cell->ResetLinks();
            } catch (...) {
                // Unlocks before passing the failure on, or the cell would stay locked. The cells
                // after this one are then not reset.
                m_table->Unlock(id);
                throw;
            }
            m_table->Unlock(id);
        }
    });
}
