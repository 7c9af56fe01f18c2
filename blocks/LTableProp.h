// The grid of a table: rows and columns with their sizes, one slot per row and column holding the
// local id of the cell object that starts there, and every segment of the grid lines.
//
// The physical, logical and output tables embed one and own the cell objects; the grid records only
// which cell starts in which slot. Every segment is stored once:
//   top of (r, c)    = bottom line of slot (r - 1, c), or column entry c's top line for r = 0
//   bottom of (r, c) = bottom line of slot (r, c)
//   left of (r, c)   = right line of slot (r, c - 1), or row entry r's left line for c = 0
//   right of (r, c)  = right line of slot (r, c)
// Style 0 (L_LS_INSIDE_CELL) marks a segment inside a merged cell; a merged cell is a rectangle whose
// top-left slot holds its id, whose other slots hold 0 and whose inner segments have style 0. New
// segments are {L_LS_NO, 0, 0}. Row and column ranges are inclusive at both ends.
//
// Every operation that takes a slot or a rectangle requires it inside the grid, else
// L_ERROR_PARAMETER "wrong range" before any other test; a failed operation changes nothing. The
// grid never marks its holder modified: that is the holder's task. Sizes are the holder's values and
// are only stored, added and copied. Not thread-safe: reached only inside the manager's critical
// section; the one cell iterator is shared by every walk over the grid, merging included.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "VantuRecords.h"
#include "VantuTypes.h"
#include "codec/LObjData.h"

class CLObjData;
class CVantuObjList;

class CLTableProp {
public:
    // One slot; also its 44-byte stored form.
    struct Cell {
        uint32_t id;
        _LS_COUNTRANGE rows;
        _LS_COUNTRANGE cols;
        _LS_LINEATTR right;
        _LS_LINEATTR bottom;
    };
    struct ColumnEntry {
        _LS_LINEATTR top;
        int32_t size;
    };
    struct RowEntry {
        _LS_LINEATTR left;
        int32_t size;
        std::vector<Cell> cells; // empty until both counts are set
    };

    explicit CLTableProp(CVantuObjList* table);
    ~CLTableProp();
    CLTableProp(const CLTableProp&) = delete;
    CLTableProp& operator=(const CLTableProp&) = delete;

    // ---- setup -----------------------------------------------------------------------------------
    // The first call sets the count and the sizes and, once both counts are set, makes the slots; a
    // later call with the same count replaces the sizes; another count fails with L_FERROR_INTERNAL
    // "Only ones may call this command". A count below 1: "negative row number" ("... column ...").
    void SetRows(int32_t count, const int32_t* sizes);
    void SetCols(int32_t count, const int32_t* sizes);
    // The count and a copy of the sizes in the calling thread's result buffer (reset first); the
    // sizes pointer is null when there are none. Null outputs are skipped.
    void GetRows(int32_t* count, const int32_t** sizes) const;
    void GetCols(int32_t* count, const int32_t** sizes) const;
    void GetRowColNumber(int32_t* rows, int32_t* cols) const;

    // ---- line segments ---------------------------------------------------------------------------
    // Applies the six lines (top, bottom, left, right, inner vertical, inner horizontal) of a style
    // to a rectangle; a line below L_LS_NO changes nothing and a segment of style 0 never changes.
    void SetBorderStyle(_LS_COUNTRANGE rows, _LS_COUNTRANGE cols, const _LS_BORDERSTYLE& style);
    // The four segments of a slot: top, bottom, left, right.
    void GetBorderStyle(int32_t row, int32_t col, _LS_BORDER* border) const;
    _LS_LINEATTR GetTopLine(int32_t row, int32_t col) const;
    _LS_LINEATTR GetBottomLine(int32_t row, int32_t col) const;
    _LS_LINEATTR GetLeftLine(int32_t row, int32_t col) const;
    _LS_LINEATTR GetRightLine(int32_t row, int32_t col) const;
    // Store the segment unless the line's style is L_LS_NOSET.
    void SetTopLine(int32_t row, int32_t col, const _LS_LINEATTR& line);
    void SetBottomLine(int32_t row, int32_t col, const _LS_LINEATTR& line);
    void SetLeftLine(int32_t row, int32_t col, const _LS_LINEATTR& line);
    void SetRightLine(int32_t row, int32_t col, const _LS_LINEATTR& line);

    // ---- cells -------------------------------------------------------------------------------------
    // The id of the cell covering the slot: its own id, or for a covered slot the id of the merged
    // cell's top-left slot; a covered slot that leads to no id fails with L_FERROR_INTERNAL.
    void GetCell(int32_t row, int32_t col, uint32_t* id) const;
    void GetCellInGrid(int32_t row, int32_t col, uint32_t* id) const;
    void SetCellInGrid(int32_t row, int32_t col, uint32_t id);

    // The iterator walks a rectangle row by row and yields the non-zero ids. Before any
    // initialisation, and once the rectangle is used up, NextCell gives 0.
    void InitCellIterator();
    void InitCellIteratorInRange(_LS_COUNTRANGE rows, _LS_COUNTRANGE cols);
    void NextCell(uint32_t* id);

    // ---- shape editing -------------------------------------------------------------------------------
    // A rectangle is crossed when one of its outer segments has style 0 (a merged cell reaches
    // across its boundary).
    bool IsRangeCrossed(_LS_COUNTRANGE rows, _LS_COUNTRANGE cols) const;
    bool CanMerge(_LS_COUNTRANGE rows, _LS_COUNTRANGE cols) const;
    // Makes the rectangle one cell: "It can't merge" when crossed. Moves the cell iterator's position
    // after the rectangle's top-right slot (to column 0 of the next row after the last column).
    void MergeCells(uint32_t id, _LS_COUNTRANGE rows, _LS_COUNTRANGE cols);
    // The grid part of MergeCells without the crossing check and without moving the iterator.
    void MarkMerged(uint32_t id, _LS_COUNTRANGE rows, _LS_COUNTRANGE cols);
    // The slots of a rectangle inside the grid, row by row, and the same slots put back (nothing is
    // allocated, nothing fails): what an operation that changes no slot outside a rectangle, nor a
    // count, keeps to undo itself in the time of the rectangle rather than of the grid.
    std::vector<Cell> CopyBlock(_LS_COUNTRANGE rows, _LS_COUNTRANGE cols) const;
    // Drops the rows from `keptRows` on, as an AddRows that must be undone: the rows before it are
    // those the grid had, which adding rows does not change.
    void DropRowsFrom(int32_t keptRows) noexcept;
    void RestoreBlock(_LS_COUNTRANGE rows, _LS_COUNTRANGE cols, const std::vector<Cell>& slots) noexcept;
    // Draws every inner segment again as {L_LS_NO, 0, 0x80000000}; ids stay. "It can't unmerge"
    // when crossed.
    void UnmergeCells(_LS_COUNTRANGE rows, _LS_COUNTRANGE cols);
    // Append rows (columns) of default slots; on a grid without rows they are SetRows (SetCols).
    void AddRows(int32_t count, const int32_t* sizes);
    void AddCols(int32_t count, const int32_t* sizes);
    // Remove the grid line between columns col - 1 and col (rows row - 1 and row) when every cell is
    // merged across it; false, with nothing changed, when it cannot go.
    bool DeleteVerticalGrid(int32_t col);
    bool DeleteHorizontalGrid(int32_t row);
    // Crops the grid to the rectangle: "It can't unmerge" when crossed, "negative column number"
    // when first > last in either range.
    void DeleteOutsideGrids(_LS_COUNTRANGE rows, _LS_COUNTRANGE cols);

    // ---- stored form and dumps ------------------------------------------------------------------------
    // u32 rows, u32 columns; per row u32 size and the left line; per column u32 size and the top
    // line; per slot (row by row) the 44-byte cell record. No dependence on the file version. Read
    // fails with L_ERROR_FILE_FORMAT on a record that ends early and leaves the grid as it was.
    void Write(CLObjData& buffer) const;
    bool Read(CLObjData& buffer);
    // What the stored form takes: the two counts, a row or column entry (its size and line), a
    // slot. Beside its grid every table's record holds the object's part and fields of its own, the
    // logical table's the most: its previous and next tables (16), an empty list of physical tables
    // (4), its render type, alignment, cross references and table type (16), an empty shape (20),
    // its indents and spaces (16) and its tab neighbours (16), 88 bytes (the output table writes 32,
    // the physical one 24). A grid gets at most kStoredMax bytes of its record, so that a grid at
    // the bound fits beside the fields of any table.
    static constexpr uint64_t kCountBytes = 8, kEntryBytes = 16, kSlotBytes = sizeof(Cell);
    static constexpr uint64_t kOwnBytesMax = 88;
    static constexpr uint64_t kStoredMax = vantu::kRecordDataMax - vantu::kRecordBaseBytes - kOwnBytesMax;
    // Refuses, before anything is built, a sizing whose grid no record could hold: the rows and
    // columns that SetRows or AddRows (SetCols, AddCols) of `count` would leave, row and column
    // entries past what the record holds ("too many rows and columns for one record ..."), then
    // slots ("too many table cells ..."). Counts below 1 are left to the sizing's own checks.
    void CheckRoom(bool rows, bool add, int32_t count) const;
    // Text dumps appended under the dump protocol (`remaining` in and out).
    void DumpCells(char* text, size_t* remaining) const;
    void DumpBorders(char* text, size_t* remaining) const;
    void DumpRows(char* text, size_t* remaining) const;
    void DumpCols(char* text, size_t* remaining) const;
    // The four under their labels: "Row: ", "\nColumn: ", "\nCell: \n", then `bordersLabel` and the
    // borders. The sizes go through the result buffer: its failure passes on as thrown.
    void DumpGrid(char* text, size_t* remaining, const char* bordersLabel) const;

    // Walks the whole grid and has every cell object clear its links (the holder's ResetLinks);
    // a cell that cannot be opened is logged and skipped.
    void ResetCellLinks();

    // Read access for the holders and for tests.
    const std::vector<RowEntry>& Rows() const { return m_rows; }
    const std::vector<ColumnEntry>& Columns() const { return m_cols; }
    CVantuObjList* GetTable() const { return m_table; }

private:
    struct Iterator {
        int32_t row = 0, col = 0;
        int32_t firstRow = 0, lastRow = -1; // an empty rectangle until initialised
        int32_t firstCol = 0, lastCol = -1;
    };

    int32_t RowCount() const { return static_cast<int32_t>(m_rows.size()); }
    int32_t ColCount() const { return static_cast<int32_t>(m_cols.size()); }
    bool HasCells() const { return !m_rows.empty() && !m_cols.empty(); }
    bool InGrid(int32_t row, int32_t col) const;
    // "wrong range" unless the slot (the rectangle's four bounds) lies inside the grid.
    void CheckSlot(int32_t row, int32_t col) const;
    void CheckRect(_LS_COUNTRANGE rows, _LS_COUNTRANGE cols) const;
    Cell& At(int32_t row, int32_t col) { return m_rows[row].cells[col]; }
    const Cell& At(int32_t row, int32_t col) const { return m_rows[row].cells[col]; }
    _LS_LINEATTR& Top(int32_t row, int32_t col);
    _LS_LINEATTR& Left(int32_t row, int32_t col);
    const _LS_LINEATTR& Top(int32_t row, int32_t col) const;
    const _LS_LINEATTR& Left(int32_t row, int32_t col) const;
    bool Crossed(_LS_COUNTRANGE rows, _LS_COUNTRANGE cols) const;
    void MakeCells();
    void DumpSizes(bool rows, char* text, size_t* remaining) const;

    std::vector<ColumnEntry> m_cols;
    std::vector<RowEntry> m_rows;
    Iterator m_iter;
    CVantuObjList* m_table;
};
