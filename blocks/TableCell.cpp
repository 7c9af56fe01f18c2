#define VANTU_UNIT "TableCell"

#include "blocks/TableCell.h"

#include "VantuDump.h"
#include "VantuNames.h"
#include "blocks/Fields.h"
#include "codec/LObjData.h"
#include "codec/ErrorUtil.h"
#include "core/VantuMgr.h"
#include "core/VantuObjList.h"

// Every operation runs under the kind's unit: the last-error record names the cell's own file.
#define CELL_OP(...) ::vantu::Guard(m_kind.unit, __LINE__, GetObjId(), "", [&]() { __VA_ARGS__ })

#define CELL_FIELD(Name, Type, member)                                                                       \
    void CLTableCell::Set##Name(Type value) {                                                                \
        CELL_OP({ ::vantu::SetField(*this, member, value); });                                               \
    }                                                                                                        \
    void CLTableCell::Get##Name(Type* out) {                                                                 \
        CELL_OP({ ::vantu::GetField(*this, member, out); });                                                 \
    }

namespace {

constexpr uint32_t kVersionTextDirection = 0x1010;

// The units of a format up to its first zero one; a null format is empty. It is stored as a name is,
// and bounded as one.
std::u16string FormatOf(const VWCHAR* format, _LS_OBJID owner) {
    std::u16string text;
    if (format) vantu::AssignName(text, format, owner);
    return text;
}

} // namespace

// ---- construction -----------------------------------------------------------------------------------

CLTableCell::CLTableCell(CVantuObjList* table, const Kind& kind, uint32_t parentLocalId, _LS_COUNTRANGE rows,
                         _LS_COUNTRANGE cols)
    : CVantuObject(table, kind.type, parentLocalId), m_kind(kind), m_rows(rows), m_cols(cols),
      m_content(table) {}

CLTableCell::CLTableCell(CVantuObjList* table, const Kind& kind, CLObjData& record)
    : CVantuObject(table, kind.type, record), m_kind(kind), m_content(table) {
    CELL_OP({
        record.ReadCountRange(m_rows);
        record.ReadCountRange(m_cols);
        record.ReadColor(m_background);
        ReadLocalIdList(record, m_content);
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

CLTableCell::~CLTableCell() = default;

void CLTableCell::Write(CLObjData& buffer) {
    CELL_OP({
        WriteBase(buffer);
        buffer.WriteCountRange(m_rows);
        buffer.WriteCountRange(m_cols);
        buffer.WriteColor(m_background);
        WriteLocalIdList(buffer, m_content);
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

int32_t CLTableCell::OpenCell() {
    return CELL_OP({ return vantu::OpenObject(*this); });
}

int32_t CLTableCell::CloseCell() {
    return CELL_OP({ return vantu::CloseObject(*this); });
}

void CLTableCell::GetRowRange(_LS_COUNTRANGE* rows) {
    CELL_OP({ vantu::GetField(*this, m_rows, rows); });
}

void CLTableCell::GetColRange(_LS_COUNTRANGE* cols) {
    CELL_OP({ vantu::GetField(*this, m_cols, cols); });
}

void CLTableCell::SetRowRange(_LS_COUNTRANGE rows) {
    CELL_OP({ vantu::SetField(*this, m_rows, rows); });
}

void CLTableCell::SetColRange(_LS_COUNTRANGE cols) {
    CELL_OP({ vantu::SetField(*this, m_cols, cols); });
}

void CLTableCell::IsMerged(uint32_t* merged) {
    CELL_OP({
        vantu::RequireArg(merged, GetObjId());
        *merged = (m_rows.first < m_rows.last || m_cols.first < m_cols.last) ? 1u : 0u;
    });
}

// ---- formats ------------------------------------------------------------------------------------------

CELL_FIELD(BackgroundColor, uint32_t, m_background)
CELL_FIELD(VertAlignment, _LE_VERTALIGNMENT, m_vertAlignment)
CELL_FIELD(LeftLeader, _LE_LEADINGCHAR, m_leftLeader)
CELL_FIELD(RightLeader, _LE_LEADINGCHAR, m_rightLeader)
CELL_FIELD(Alignment, _LE_ALIGNMENT, m_alignment)
CELL_FIELD(TextDirection, _LE_TEXTDIRECTION, m_textDirection)

void CLTableCell::SetInnerMargin(_LS_MARGIN margin) {
    CELL_OP({
        CheckWritable();
        vantu::CheckDistance(margin, GetObjId());
        vantu::SetField(*this, m_margin, margin);
    });
}

void CLTableCell::GetInnerMargin(_LS_MARGIN* margin) {
    CELL_OP({ vantu::GetField(*this, m_margin, margin); });
}

void CLTableCell::SetType(_LE_CELLTYPE type, const VWCHAR* format) {
    CELL_OP({
        CheckWritable();
        std::u16string text = FormatOf(format, GetObjId());
        m_cellType = type;
        m_format.swap(text);
        MarkModified();
    });
}

void CLTableCell::GetType(_LE_CELLTYPE* type, const VWCHAR** format) {
    CELL_OP({
        vantu::RequireArg(type, GetObjId());
        vantu::RequireArg(format, GetObjId());
        if (!g_pVantuManager) V_RAISE(L_FERROR_INTERNAL, "", GetObjId());
        g_pVantuManager->ResetResultBuffer();
        const VWCHAR* copy = g_pVantuManager->AppendWStringToResultBuffer(m_format.c_str());
        *type = m_cellType;
        *format = copy;
    });
}

CLTableCell::Formats CLTableCell::GetFormats() const {
    return Formats{m_background,  m_margin,   m_vertAlignment, m_leftLeader,
                   m_rightLeader, m_cellType, m_format,        m_alignment};
}

void CLTableCell::SetFormats(const Formats& formats) {
    CELL_OP({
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

// ---- the content list ---------------------------------------------------------------------------------

void CLTableCell::InsertThisContent(_LS_OBJID after) { Content().InsertParkedOf(after, m_kind.pasteTypes); }

void CLTableCell::AddContentId(uint32_t localId) {
    CELL_OP({
        CheckWritable();
        m_content.Add(localId);
        MarkModified();
    });
}

void CLTableCell::RemoveChild(uint32_t, uint32_t childLocalId) { Content().RemoveChild(childLocalId); }

void CLTableCell::DeleteChildren() { Content().DeleteOwned(); }

void CLTableCell::Dump(char* buffer, size_t size) {
    vantu::DumpOut out(buffer, size);
    if (!out.Ok()) return;
    out.Banner(m_kind.banner).UInt("LocalId: ", m_localId);
    out.Text("Row Range: ");
    L_AddCountRangeStr(out.Buffer(), m_rows, out.Remaining());
    out.Text("\nColumn Range: ");
    L_AddCountRangeStr(out.Buffer(), m_cols, out.Remaining());
    out.Text("\n")
        .Color("Backgound Color: ", m_background)
        .IdList("Paragraphlike List: ", m_content)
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
