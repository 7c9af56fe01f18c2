// Holds a table cell's place in the grid, its formats and its list of child ids, and moves them to
// and from the stored record. The range setters store what they are given, so the table must keep
// the grid consistent. Formats travel between cells as one value through GetFormats and
// SetFormats, while AddLParalikeId takes in children that move. Format setters that can refuse or
// allocate do so before the first assignment, so a failed change leaves the old formats whole.
#define VANTU_UNIT "LLCell"

#include "logical/LLCell.h"

#include "VantuDump.h"
#include "VantuNames.h"
#include "blocks/Fields.h"
#include "codec/ErrorUtil.h"
#include "codec/LObjData.h"
#include "core/VantuMgr.h"
#include "core/VantuObjList.h"

namespace {

// The load form and Write must test the same version. A record below it ends with the alignment,
// and reading a text direction there would run past the cell's last field.
constexpr uint32_t kVersionTextDirection = 0x1010;

// The units of a format up to its first zero one; a null format is empty.
std::u16string FormatOf(const VWCHAR* format) {
    // The units 'A', 'B', 0, 'C' give a text of two units. No length is passed, so a format that
    // is not null must end in a zero unit.
    std::u16string text;
    if (format)
        for (const VWCHAR* p = format; *p != 0; ++p) text.push_back(*p);
    return text;
}

} // namespace

// ---- construction -----------------------------------------------------------------------------------

CLLCell::CLLCell(CVantuObjList* table, uint32_t parentLocalId, _LS_COUNTRANGE rows, _LS_COUNTRANGE cols)
    : CVantuObject(table, OBJTYP_LCELL, parentLocalId), m_rows(rows), m_cols(cols), m_parlike(table) {}

CLLCell::CLLCell(CVantuObjList* table, CLObjData& record)
    : CVantuObject(table, OBJTYP_LCELL, record), m_parlike(table) {
    // The member initialisers have run by now, so a record older than 0x1010 leaves
    // m_textDirection at L_TD_DEFAULT. The reads must keep the order used in Write, because only
    // position identifies a field.
    V_GUARD(GetObjId(), {
        record.ReadCountRange(m_rows);
        record.ReadCountRange(m_cols);
        record.ReadColor(m_background);
        ReadLocalIdList(record, m_parlike);
        record.ReadMargin(m_margin);
        record.ReadVertAlignment(m_vertAlignment);
        record.ReadLeadingChar(m_leftLeader);
        record.ReadLeadingChar(m_rightLeader);
        record.ReadCellType(m_cellType);
        record.ReadWString(m_format);
        record.ReadAlignment(m_alignment);
        if (record.AtLeast(kVersionTextDirection)) record.ReadTextDirection(m_textDirection);
    });
}

CLLCell::~CLLCell() = default;

void CLLCell::Write(CLObjData& buffer) {
    // The version asked is that of the target buffer. Below 0x1010 the text direction is left out
    // of the record, though the cell in memory keeps it.
    V_GUARD(GetObjId(), {
        WriteBase(buffer);
        buffer.WriteCountRange(m_rows);
        buffer.WriteCountRange(m_cols);
        buffer.WriteColor(m_background);
        WriteLocalIdList(buffer, m_parlike);
        buffer.WriteMargin(m_margin);
        buffer.WriteVertAlignment(m_vertAlignment);
        buffer.WriteLeadingChar(m_leftLeader);
        buffer.WriteLeadingChar(m_rightLeader);
        buffer.WriteCellType(m_cellType);
        buffer.WriteWString(m_format);
        buffer.WriteAlignment(m_alignment);
        if (buffer.AtLeast(kVersionTextDirection)) buffer.WriteTextDirection(m_textDirection);
    });
}

// ---- the cell itself ----------------------------------------------------------------------------------

int32_t CLLCell::OpenLCell() {
    return V_GUARD(GetObjId(), { return vantu::OpenObject(*this); });
}

int32_t CLLCell::CloseLCell() {
    return V_GUARD(GetObjId(), { return vantu::CloseObject(*this); });
}

void CLLCell::GetRowRange(_LS_COUNTRANGE* rows) {
    V_GUARD(GetObjId(), { vantu::GetField(*this, m_rows, rows); });
}

void CLLCell::GetColRange(_LS_COUNTRANGE* cols) {
    V_GUARD(GetObjId(), { vantu::GetField(*this, m_cols, cols); });
}

void CLLCell::SetRowRange(_LS_COUNTRANGE rows) {
    // Neither the order of first and last nor an overlap with other cells is tested here.
    V_GUARD(GetObjId(), { vantu::SetField(*this, m_rows, rows); });
}

void CLLCell::SetColRange(_LS_COUNTRANGE cols) {
    V_GUARD(GetObjId(), { vantu::SetField(*this, m_cols, cols); });
}

void CLLCell::IsMerged(uint32_t* merged) {
    // Rows 2 to 2 with columns 1 to 3 give 1, because 1 < 3. A range whose last lies below its
    // first, such as 3 to 1, does not count as a span.
    V_GUARD(GetObjId(), {
        vantu::RequireArg(merged, GetObjId());
        *merged = (m_rows.first < m_rows.last || m_cols.first < m_cols.last) ? 1u : 0u;
    });
}

// ---- formats ------------------------------------------------------------------------------------------

V_FIELD(CLLCell, BackgroundColor, uint32_t, m_background)
V_FIELD(CLLCell, VertAlignment, _LE_VERTALIGNMENT, m_vertAlignment)
V_FIELD(CLLCell, LeftLeader, _LE_LEADINGCHAR, m_leftLeader)
V_FIELD(CLLCell, RightLeader, _LE_LEADINGCHAR, m_rightLeader)
V_FIELD(CLLCell, Alignment, _LE_ALIGNMENT, m_alignment)
V_FIELD(CLLCell, TextDirection, _LE_TEXTDIRECTION, m_textDirection)

void CLLCell::SetInnerMargin(_LS_MARGIN margin) {
    // The writable check comes first so that a read-only file is reported ahead of a bad margin.
    // One negative side refuses the whole record: with top 100 and left -1, the top is not stored
    // either.
    V_GUARD(GetObjId(), {
        CheckWritable();
        vantu::CheckDistance(margin, GetObjId());
        vantu::SetField(*this, m_margin, margin);
    });
}

void CLLCell::GetInnerMargin(_LS_MARGIN* margin) {
    V_GUARD(GetObjId(), { vantu::GetField(*this, m_margin, margin); });
}

void CLLCell::SetType(_LE_CELLTYPE type, const VWCHAR* format) {
    // The text is built before any member changes, because that step can run out of memory. The
    // swap cannot fail, so type and format change together or not at all.
    V_GUARD(GetObjId(), {
        CheckWritable();
        std::u16string text = FormatOf(format);
        m_cellType = type;
        m_format.swap(text);
        MarkModified();
    });
}

void CLLCell::GetType(_LE_CELLTYPE* type, const VWCHAR** format) {
    // Both pointers are checked before the buffer is reset, so a refused call does not disturb an
    // earlier result. The reset then ends the life of text handed out before, so callers must copy
    // what they want to keep. The outputs are written last and stay untouched if the copy fails.
    V_GUARD(GetObjId(), {
        vantu::RequireArg(type, GetObjId());
        vantu::RequireArg(format, GetObjId());
        if (!g_pVantuManager) V_RAISE(L_FERROR_INTERNAL, "", GetObjId());
        g_pVantuManager->ResetResultBuffer();
        const VWCHAR* copy = g_pVantuManager->AppendWStringToResultBuffer(m_format.c_str());
        *type = m_cellType;
        *format = copy;
    });
}

// The values are matched to the members of Formats by position. Swapping the two leaders would
// still compile, so a change in the struct's order has to be repeated here.
CLLCell::Formats CLLCell::GetFormats() const {
    return Formats{m_background,  m_margin,   m_vertAlignment, m_leftLeader,
                   m_rightLeader, m_cellType, m_format,        m_alignment};
}

void CLLCell::SetFormats(const Formats& formats) {
    // The string is copied first, as the only step among the formats that allocates. The margins
    // skip the test made in SetInnerMargin, and the text direction is not part of Formats, so the
    // cell keeps its own. The casts turn the plain numbers back into enum types without a range
    // test.
    V_GUARD(GetObjId(), {
        CheckWritable();
        std::u16string text = formats.format;
        m_background = formats.background;
        m_margin = formats.margin;
        m_vertAlignment = static_cast<_LE_VERTALIGNMENT>(formats.vertAlignment);
        m_leftLeader = static_cast<_LE_LEADINGCHAR>(formats.leftLeader);
        m_rightLeader = static_cast<_LE_LEADINGCHAR>(formats.rightLeader);
        m_cellType = static_cast<_LE_CELLTYPE>(formats.cellType);
        m_format.swap(text);
        m_alignment = static_cast<_LE_ALIGNMENT>(formats.alignment);
        MarkModified();
    });
}

// ---- the list's slots ---------------------------------------------------------------------------------

void CLLCell::AddLParalikeId(uint32_t localId) {
    // Only the id is listed. The child still names its former parent until the table changes that,
    // so the two steps belong together.
    V_GUARD(GetObjId(), {
        CheckWritable();
        m_parlike.Add(localId);
        MarkModified();
    });
}

void CLLCell::RemoveChild(uint32_t, uint32_t childLocalId) { Parlike().RemoveChild(childLocalId); }

void CLLCell::DeleteChildren() { Parlike().DeleteOwned(); }

void CLLCell::ResetLinks() { Parlike().ResetLinks(); }

void CLLCell::Dump(char* buffer, size_t size) {
    // The L_Add helpers write into the same buffer as the chained calls, so position and remaining
    // room are asked for again at each call; values saved earlier would be out of date.
    vantu::DumpOut out(buffer, size);
    if (!out.Ok()) return;
    out.Banner("CLLCell").UInt("LocalId: ", m_localId);
    out.Text("Row Range: ");
    L_AddCountRangeStr(out.Buffer(), m_rows, out.Remaining());
    out.Text("\nColumn Range: ");
    L_AddCountRangeStr(out.Buffer(), m_cols, out.Remaining());
    out.Text("\n")
        .Color("Backgound Color: ", m_background)
        .IdList("Paragraphlike List: ", m_parlike)
        .Margin("Inner Margins: ", m_margin)
        .Name("Vertical Alignment: ", L_GetVertAlignmentName(m_vertAlignment))
        .Name("Left leader Char: ", L_GetLeadingCharName(m_leftLeader))
        .Name("Right leader Char: ", L_GetLeadingCharName(m_rightLeader));
    out.Text("Type of Cell: ").Text(L_GetCellTypeName(m_cellType)).Text(" format: ");
    L_AddWString(out.Buffer(), m_format, out.Remaining());
    out.Text("\n")
        .Name("Alignment: ", L_GetAlignmentName(m_alignment))
        .Name("Text Direction: ", L_GetTextDirectionName(m_textDirection));
}
