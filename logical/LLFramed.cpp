// Loads, changes, writes and dumps a framed box on top of the shapes and child list of its base
// class. The load constructor and Write go through the same fields in the same order under the
// same version tests, so a field added to one needs the same place in the other. Border, anchor
// and distance have handwritten setters because each follows a rule of its own.
#define VANTU_UNIT "LLFramed"

#include "logical/LLFramed.h"

#include "VantuDump.h"
#include "VantuNames.h"
#include "blocks/TextFormat.h"
#include "codec/ErrorUtil.h"
#include "codec/LObjData.h"

namespace {

// The fields that files of these versions and later hold.
constexpr uint32_t kVersionDistance = 0x1001;
// A 0x1008 record passes the distance test and fails this one: it holds the distance but none of
// the five decoration fields.
constexpr uint32_t kVersionDecoration = 0x1010;

} // namespace

CLLFramed::CLLFramed(CVantuObjList* table, uint32_t parentLocalId)
    : CLLShapedBox(table, OBJTYP_LFRAMED, parentLocalId, VANTU_UNIT) {}

CLLFramed::CLLFramed(CVantuObjList* table, CLObjData& record)
    : CLLShapedBox(table, OBJTYP_LFRAMED, record, VANTU_UNIT) {
    // The member initialisers have run before this body, so a field that an older record lacks
    // keeps its new-box value. The reads take the record in sequence; swapping two would misread
    // what follows.
    V_GUARD(GetObjId(), {
        ReadShapes(record);
        vantu::LoadBorder(record, m_border);
        record.ReadColor(m_backgroundColor);
        ReadLocalIdList(record, m_children);
        _LS_ANCHOR anchor{};
        record.ReadAnchor(anchor);
        m_anchor = anchor;
        if (record.AtLeast(kVersionDistance)) record.ReadMargin(m_distance);
        if (record.AtLeast(kVersionDecoration)) {
            record.ReadShadow(m_shadow);
            record.ReadPattern(m_pattern);
            record.ReadRoundCorner(m_roundCorner);
            record.ReadFrameType(m_frameType);
            record.ReadTextDirection(m_textDirection);
        }
    });
}

CLLFramed::~CLLFramed() = default;

// A border with only its top styled and the other sides L_LS_NOSET changes the top and keeps the
// other three.
void CLLFramed::SetBorder(_LS_BORDER border) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        vantu::MergeBorder(m_border, border);
        MarkModified();
    });
}

void CLLFramed::GetBorder(_LS_BORDER* border) {
    V_GUARD(GetObjId(), { vantu::GetField(*this, m_border, border); });
}

void CLLFramed::SetAnchor(_LS_ANCHOR anchor) {
    V_GUARD(GetObjId(), { vantu::SetAnchorField(*this, m_anchor, anchor); });
}

// Not a pure read: when the anchor's object is gone, the identifier held in m_anchor is cleared.
void CLLFramed::GetAnchor(_LS_ANCHOR* anchor) {
    V_GUARD(GetObjId(), { vantu::GetAnchorField(*this, m_anchor, anchor); });
}

// The test stands before the store, so one bad side refuses all four: top 5, bottom 5, right -1,
// left 5 leaves the old distance whole.
void CLLFramed::SetDistanceFromText(_LS_MARGIN distance) {
    V_GUARD(GetObjId(), {
        // The read-only refusal comes first, whatever the value.
        CheckWritable();
        vantu::CheckDistance(distance, GetObjId());
        vantu::SetField(*this, m_distance, distance);
    });
}

void CLLFramed::GetDistanceFromText(_LS_MARGIN* distance) {
    V_GUARD(GetObjId(), { vantu::GetField(*this, m_distance, distance); });
}

V_FIELD(CLLFramed, BackgroundColor, uint32_t, m_backgroundColor)
V_FIELD(CLLFramed, Shadow, _LS_SHADOW, m_shadow)
V_FIELD(CLLFramed, Pattern, _LS_PATTERN, m_pattern)
V_FIELD(CLLFramed, RoundCorner, _LS_ROUNDCORNER, m_roundCorner)
V_FIELD(CLLFramed, FrameType, _LE_FRAMETYPE, m_frameType)
V_FIELD(CLLFramed, TextDirection, _LE_TEXTDIRECTION, m_textDirection)

void CLLFramed::Write(CLObjData& buffer) {
    // The buffer's version decides what is written, not what the box holds: a shadow set on a box
    // that goes into a 0x1001 record is left out.
    V_GUARD_SELF({
        WriteBase(buffer);
        WriteShapes(buffer);
        vantu::StoreBorder(buffer, m_border);
        buffer.WriteColor(m_backgroundColor);
        WriteLocalIdList(buffer, m_children);
        buffer.WriteAnchor(m_anchor);
        if (buffer.AtLeast(kVersionDistance)) buffer.WriteMargin(m_distance);
        if (buffer.AtLeast(kVersionDecoration)) {
            buffer.WriteShadow(m_shadow);
            buffer.WritePattern(m_pattern);
            buffer.WriteRoundCorner(m_roundCorner);
            buffer.WriteFrameType(m_frameType);
            buffer.WriteTextDirection(m_textDirection);
        }
    });
}

void CLLFramed::Dump(char* buffer, size_t size) {
    vantu::DumpOut out(buffer, size);
    if (!out.Ok()) return;
    out.Banner("CLLFramed")
        .UInt("LocalId: ", m_localId)
        .Shape("Shape: ", m_shape.View())
        .Shape("Original Shape: ", m_originalShape.View());
    // The sides between parentheses, joined as the area joins them.
    out.Text("Border(top,bottom,left,right): (");
    bool first = true;
    // The order must match the label printed above. Remaining() is asked again for each side
    // because every append leaves less room.
    for (const _LS_LINEATTR& side : {m_border.top, m_border.bottom, m_border.left, m_border.right}) {
        if (!first) out.Text(" , ");
        first = false;
        L_AddLineAttrStr(out.Buffer(), side, out.Remaining());
    }
    out.Text(")\n")
        .Color("Background Color: ", m_backgroundColor)
        .IdList("Arealike List: ", m_children)
        .Anchor("Anchor: ", m_anchor)
        .Margin("Distance From Text: ", m_distance)
        .Shadow("Shadow: ", m_shadow)
        .Pattern("Pattern: ", m_pattern)
        .RoundCorner("RoundCorner: ", m_roundCorner)
        .Name("Frame Type: ", L_GetFrameTypeName(m_frameType))
        .Name("Text Direction: ", L_GetTextDirectionName(m_textDirection));
}
