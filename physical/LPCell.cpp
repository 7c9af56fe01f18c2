#define VANTU_UNIT "LPCell"

#include "physical/LPCell.h"

#include <cstring>

#include "VantuDump.h"
#include "VantuNames.h"
#include "blocks/LObjData.h"
#include "core/ErrorUtil.h"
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
    return V_GUARD(GetObjId(), { return m_owner->Lock(m_localId); });
}

int32_t CLPCell::ClosePCell() {
    return V_GUARD(GetObjId(), { return m_owner->Unlock(m_localId); });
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

void CLPCell::GetRowRange(_LS_COUNTRANGE* rows) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(rows, GetObjId());
        *rows = m_rows;
    });
}

void CLPCell::GetColRange(_LS_COUNTRANGE* cols) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(cols, GetObjId());
        *cols = m_cols;
    });
}

void CLPCell::SetRowRange(_LS_COUNTRANGE rows) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        m_rows = rows;
        MarkModified();
    });
}

void CLPCell::SetColRange(_LS_COUNTRANGE cols) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        m_cols = cols;
        MarkModified();
    });
}

void CLPCell::IsMerged(uint32_t* merged) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(merged, GetObjId());
        *merged = (m_rows.first < m_rows.last || m_cols.first < m_cols.last) ? 1u : 0u;
    });
}

void CLPCell::SetBackgroundColor(uint32_t color) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        m_backgroundColor = color;
        MarkModified();
    });
}

void CLPCell::GetBackgroundColor(uint32_t* color) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(color, GetObjId());
        *color = m_backgroundColor;
    });
}

void CLPCell::SetTextDirection(_LE_TEXTDIRECTION direction) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        m_textDirection = direction;
        MarkModified();
    });
}

void CLPCell::GetTextDirection(_LE_TEXTDIRECTION* direction) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(direction, GetObjId());
        *direction = m_textDirection;
    });
}

void CLPCell::SetRange(_LS_COUNTRANGE range) {
    V_GUARD(GetObjId(), {
        vantu::PageHold page;
        page.OpenAbove(*this);
        m_anchors.Replace(*page, range);
        MarkModified();
        page.Release();
    });
}

void CLPCell::GetRange(_LS_COUNTRANGE* range) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(range, GetObjId());
        vantu::PageHold page;
        page.OpenAbove(*this);
        m_anchors.Read(*page, range);
        page.Release();
    });
}

void CLPCell::DeleteChildren() {
    V_GUARD(GetObjId(), {
        vantu::PageHold page;
        page.OpenAbove(*this);
        m_anchors.Remove(*page);
        MarkModified();
        page.Release();
    });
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
    V_GUARD(GetObjId(), {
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
    if (!buffer || size == 0) return;
    size_t remaining = size - strnlen(buffer, size);
    size_t* r = &remaining;
    L_AddStr(buffer, "********** CLPCell **********\n", r);
    L_AddStr(buffer, "LocalId: ", r);
    L_AddUIntStr(buffer, m_localId, r);
    L_AddStr(buffer, "\n", r);
    L_AddStr(buffer, "Shape ((top,left,bottom,right),numberOfRect[{(top,left,bottom,right)}],): \n", r);
    L_AddShapeStr(buffer, r, m_shape.View());
    L_AddStr(buffer, "\n", r);
    L_AddStr(buffer, "Row Range: ", r);
    L_AddCountRangeStr(buffer, m_rows, r);
    L_AddStr(buffer, "\n", r);
    L_AddStr(buffer, "Column Range: ", r);
    L_AddCountRangeStr(buffer, m_cols, r);
    L_AddStr(buffer, "\n", r);
    L_AddStr(buffer, "Background color: ", r);
    L_AddColorStr(buffer, m_backgroundColor, r);
    L_AddStr(buffer, "\n", r);
    L_AddStr(buffer, "Text Direction: ", r);
    L_AddStr(buffer, L_GetTextDirectionName(m_textDirection), r);
    L_AddStr(buffer, "\n", r);
    L_AddStr(buffer, "beginOffsetId: ", r);
    L_AddUIntStr(buffer, m_anchors.begin, r);
    L_AddStr(buffer, "\n", r);
    L_AddStr(buffer, "endOffsetId: ", r);
    L_AddUIntStr(buffer, m_anchors.end, r);
    L_AddStr(buffer, "\n", r);
}
