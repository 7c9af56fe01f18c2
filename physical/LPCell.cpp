#define VANTU_UNIT "LPCell"

#include "physical/LPCell.h"

#include <cstring>

#include "VantuDump.h"
#include "VantuNames.h"
#include "blocks/Fields.h"
#include "codec/ErrorUtil.h"
#include "codec/LObjData.h"
#include "core/VantuObjList.h"

namespace {

constexpr uint32_t kVersionTextDirection = 0x1010;
constexpr uint32_t kVersionAnchors = 0x1030;

} // namespace

CLPCell::CLPCell(CVantuObjList* table, uint32_t parentLocalId, _LS_COUNTRANGE rows, _LS_COUNTRANGE cols)
    : CVantuObject(table, OBJTYP_PCELL, parentLocalId), m_rows(rows), m_cols(cols) {}

CLPCell::CLPCell(CVantuObjList* table, CLObjData& record) : CVantuObject(table, OBJTYP_PCELL, record) {
    V_GUARD(GetObjId(), {
        m_shape.Read(record);
        record.ReadCountRange(m_rows);
        record.ReadCountRange(m_cols);
        record.ReadColor(m_backgroundColor);
        if (record.AtLeast(kVersionTextDirection)) record.ReadTextDirection(m_textDirection);
        if (record.AtLeast(kVersionAnchors)) {
            record.ReadOffsetId(m_anchors.begin);
            record.ReadOffsetId(m_anchors.end);
        }
    });
}

CLPCell::~CLPCell() = default;

int32_t CLPCell::OpenPCell() {
    return V_GUARD(GetObjId(), { return vantu::OpenObject(*this); });
}

int32_t CLPCell::ClosePCell() {
    return V_GUARD(GetObjId(), { return vantu::CloseObject(*this); });
}

void CLPCell::SetShape(_LS_SHAPE shape) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        m_shape.Set(shape, GetObjId());
        MarkModified();
    });
}

void CLPCell::GetShape(_LS_SHAPE* shape) {
    V_GUARD(GetObjId(), { m_shape.Get(shape, GetObjId()); });
}

V_FIELD(CLPCell, RowRange, _LS_COUNTRANGE, m_rows)
V_FIELD(CLPCell, ColRange, _LS_COUNTRANGE, m_cols)

void CLPCell::IsMerged(uint32_t* merged) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(merged, GetObjId());
        *merged = (m_rows.first < m_rows.last || m_cols.first < m_cols.last) ? 1u : 0u;
    });
}

V_FIELD(CLPCell, BackgroundColor, uint32_t, m_backgroundColor)
V_FIELD(CLPCell, TextDirection, _LE_TEXTDIRECTION, m_textDirection)

void CLPCell::SetRange(_LS_COUNTRANGE range) {
    V_GUARD(GetObjId(), { m_anchors.ReplaceOn(*this, vantu::AnchorPair::kAbove, range); });
}

void CLPCell::GetRange(_LS_COUNTRANGE* range) {
    V_GUARD(GetObjId(), { m_anchors.ReadOn(*this, vantu::AnchorPair::kAbove, range); });
}

void CLPCell::DeleteChildren() {
    V_GUARD(GetObjId(), { m_anchors.RemoveOn(*this, vantu::AnchorPair::kAbove); });
}

void CLPCell::DiscardAnchors() noexcept {
    if (!m_anchors.IsSet()) return;
    try {
        vantu::PageHold page;
        page.OpenAbove(*this);
        m_anchors.Discard(*page);
    } catch (CLError* e) {
        e->Erase();
    } catch (...) {
    }
    m_anchors = vantu::AnchorPair{};
}

void CLPCell::Write(CLObjData& buffer) {
    V_GUARD_SELF({
        WriteBase(buffer);
        m_shape.Write(buffer);
        buffer.WriteCountRange(m_rows);
        buffer.WriteCountRange(m_cols);
        buffer.WriteColor(m_backgroundColor);
        if (buffer.AtLeast(kVersionTextDirection)) buffer.WriteTextDirection(m_textDirection);
        if (buffer.AtLeast(kVersionAnchors)) {
            buffer.WriteOffsetId(m_anchors.begin);
            buffer.WriteOffsetId(m_anchors.end);
        }
    });
}

void CLPCell::Dump(char* buffer, size_t size) {
    vantu::DumpOut out(buffer, size);
    if (!out.Ok()) return;
    auto range = [&](const char* label, const _LS_COUNTRANGE& value) {
        out.Text(label);
        L_AddCountRangeStr(out.Buffer(), value, out.Remaining());
        out.Text("\n");
    };
    out.Banner("CLPCell").UInt("LocalId: ", m_localId);
    out.Shape(vantu::kShapeDumpLabel, m_shape.View());
    range("Row Range: ", m_rows);
    range("Column Range: ", m_cols);
    out.Color("Background color: ", m_backgroundColor)
        .Name("Text Direction: ", L_GetTextDirectionName(m_textDirection))
        .UInt("beginOffsetId: ", m_anchors.begin)
        .UInt("endOffsetId: ", m_anchors.end);
}
