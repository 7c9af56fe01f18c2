// Keeps a logical area: its type, two shapes, list of child objects, anchor, colours, border and
// other decoration, with storing, editing and dumping. An area starts either from default values
// or from a stored record, whose fields are read in the order Write puts them out, later groups
// only from a given format version on. Setters change the member and mark the object as modified;
// reaching the file is a separate step through Save and Write. Most bodies run inside a guard
// macro that is given the object's identifier. Work on the child list is handed to the list
// itself.
#define VANTU_UNIT "LLArea"

#include "logical/LLArea.h"

#include "VantuDump.h"
#include "VantuNames.h"
#include "blocks/Defaults.h"
#include "blocks/TextFormat.h"
#include "codec/ErrorUtil.h"
#include "codec/LObjData.h"
#include "core/VantuObjList.h"

namespace {

// Each value is the first record version that holds a group of fields. A record of version 0x1002
// has the distance but no flags or border; one of 0x1004 has these but no shadow, pattern, round
// corner or text direction. Version 0x2005, used for new files, passes all four tests. Changing a
// value would misread stored records, since the fields simply follow one another.
constexpr uint32_t kVersionDistance = 0x1001;
constexpr uint32_t kVersionBorder = 0x1004;
constexpr uint32_t kVersionDecoration = 0x1010;
constexpr uint32_t kVersionLineNumbering = 0x1020;

// Takes the default line attributes and replaces only the style, so the four sides start out
// identical.
_LS_BORDER AllSides(_LE_LINESTYLE style) {
    _LS_LINEATTR side = vantu::DefaultLineAttr();
    side.style = style;
    return _LS_BORDER{side, side, side, side};
}

} // namespace

// ---- construction -----------------------------------------------------------------------------------

CLLArea::CLLArea(CVantuObjList* table, uint32_t parentLocalId)
    : CVantuObject(table, OBJTYP_LAREA, parentLocalId), m_parlike(table) {
    m_anchor = _LS_ANCHOR{L_FLOW_NONE, 0};
    // A new area states that it has no border line, unlike a record without border data, which
    // gets L_LS_NOSET.
    m_border = AllSides(L_LS_NO);
    m_shadow = _LS_SHADOW{L_RC_NONE, 0};
    m_pattern = _LS_PATTERN{L_P_NONE, vantu::kColorDefaultBack};
    m_roundCorner = _LS_ROUNDCORNER{L_RC_NONE, 0};
    m_lineNumbering = vantu::DefaultLineNumberingAttr();
}

CLLArea::CLLArea(CVantuObjList* table, CLObjData& record)
    : CVantuObject(table, OBJTYP_LAREA, record), m_parlike(table) {
    // Absent fields: the new-area values, but a border from before borders were stored is unset.
    m_anchor = _LS_ANCHOR{L_FLOW_NONE, 0};
    m_border = AllSides(L_LS_NOSET);
    m_shadow = _LS_SHADOW{L_RC_NONE, 0};
    m_pattern = _LS_PATTERN{L_P_NONE, vantu::kColorDefaultBack};
    m_roundCorner = _LS_ROUNDCORNER{L_RC_NONE, 0};
    m_lineNumbering = vantu::DefaultLineNumberingAttr();
    // The defaults above must be set before this block, because a version test that fails leaves
    // its members untouched. The reads must match Write step by step: one field too many or too
    // few would shift all that follow.
    V_GUARD(GetObjId(), {
        record.ReadU32(m_areaType);
        m_shape.Read(record);
        m_originalShape.Read(record);
        ReadLocalIdList(record, m_parlike);
        record.ReadAnchor(m_anchor);
        record.ReadColor(m_backgroundColor);
        if (record.AtLeast(kVersionDistance)) record.ReadMargin(m_distance);
        if (record.AtLeast(kVersionBorder)) {
            record.ReadU32(m_flags);
            vantu::LoadBorder(record, m_border);
        }
        if (record.AtLeast(kVersionDecoration)) {
            record.ReadShadow(m_shadow);
            record.ReadPattern(m_pattern);
            record.ReadRoundCorner(m_roundCorner);
            record.ReadU32(m_textDirection);
        }
        if (record.AtLeast(kVersionLineNumbering)) record.ReadLineNumberingAttr(m_lineNumbering);
    });
}

CLLArea::~CLLArea() = default;

// Any new field has to be added here and in the record constructor at the same place and under the
// same version test. A buffer of an older version gets no later groups: at 0x1004 the output ends
// with the border.
void CLLArea::Write(CLObjData& buffer) {
    V_GUARD_SELF({
        WriteBase(buffer);
        buffer.WriteU32(m_areaType);
        m_shape.Write(buffer);
        m_originalShape.Write(buffer);
        WriteLocalIdList(buffer, m_parlike);
        buffer.WriteAnchor(m_anchor);
        buffer.WriteColor(m_backgroundColor);
        if (buffer.AtLeast(kVersionDistance)) buffer.WriteMargin(m_distance);
        if (buffer.AtLeast(kVersionBorder)) {
            buffer.WriteU32(m_flags);
            vantu::StoreBorder(buffer, m_border);
        }
        if (buffer.AtLeast(kVersionDecoration)) {
            buffer.WriteShadow(m_shadow);
            buffer.WritePattern(m_pattern);
            buffer.WriteRoundCorner(m_roundCorner);
            buffer.WriteU32(m_textDirection);
        }
        if (buffer.AtLeast(kVersionLineNumbering)) buffer.WriteLineNumberingAttr(m_lineNumbering);
    });
}

// ---- the area itself --------------------------------------------------------------------------------

int32_t CLLArea::OpenLArea() {
    return V_GUARD(GetObjId(), { return vantu::OpenObject(*this); });
}

int32_t CLLArea::CloseLArea() {
    return V_GUARD(GetObjId(), { return vantu::CloseObject(*this); });
}

void CLLArea::DeleteLArea() {
    // The area is destroyed by its Delete: nothing of it is touched afterwards.
    V_GUARD(GetObjId(), { Delete(); });
}

void CLLArea::Save() {
    V_GUARD(GetObjId(), { vantu::SaveObject(*this); });
}

// Fields that need no step of their own go through V_FIELD. Distance, border, anchor and the
// shapes have written-out accessors because they are checked, merged, converted or held in shape
// objects.
V_FIELD(CLLArea, Type, uint32_t, m_areaType)
V_FIELD(CLLArea, BackgroundColor, uint32_t, m_backgroundColor)
V_FIELD(CLLArea, Flags, uint32_t, m_flags)
V_FIELD(CLLArea, Shadow, _LS_SHADOW, m_shadow)
V_FIELD(CLLArea, Pattern, _LS_PATTERN, m_pattern)
V_FIELD(CLLArea, RoundCorner, _LS_ROUNDCORNER, m_roundCorner)
V_FIELD(CLLArea, TextDirection, uint32_t, m_textDirection)
V_FIELD(CLLArea, LineNumbering, _LS_LINENUMBERINGATTR, m_lineNumbering)

void CLLArea::SetDistanceFromText(_LS_MARGIN distance) {
    // Both checks come before the store, so the member is assigned only once they have passed.
    V_GUARD(GetObjId(), {
        CheckWritable();
        vantu::CheckDistance(distance, GetObjId());
        vantu::SetField(*this, m_distance, distance);
    });
}

void CLLArea::GetDistanceFromText(_LS_MARGIN* distance) {
    V_GUARD(GetObjId(), { vantu::GetField(*this, m_distance, distance); });
}

// The argument is merged into the stored border rather than assigned, so GetBorder need not return
// exactly what was passed in. As SetField is not used, the change is marked explicitly.
void CLLArea::SetBorder(_LS_BORDER border) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        vantu::MergeBorder(m_border, border);
        MarkModified();
    });
}

void CLLArea::GetBorder(_LS_BORDER* border) {
    V_GUARD(GetObjId(), { vantu::GetField(*this, m_border, border); });
}

void CLLArea::SetAnchor(_LS_ANCHOR anchor) {
    // The identifier is converted to its page-relative form before storing; `anchor` is a by-value
    // copy, so the caller's structure keeps its own identifier.
    V_GUARD(GetObjId(), {
        anchor.object = vantu::StorePageRelative(*this, anchor.object);
        vantu::SetField(*this, m_anchor, anchor);
    });
}

void CLLArea::GetAnchor(_LS_ANCHOR* anchor) {
    // The output pointer is checked before the member is touched. The caller gets the converted
    // identifier, while the member keeps the stored form.
    V_GUARD(GetObjId(), {
        vantu::RequireArg(anchor, GetObjId());
        // The anchor record is packed: its identifier is read and written back by value.
        _LS_OBJID stored = m_anchor.object;
        const _LS_OBJID id = vantu::ReadPageRelative(*this, stored);
        m_anchor.object = stored;
        *anchor = _LS_ANCHOR{m_anchor.type, id};
    });
}

void CLLArea::SetShape(_LS_SHAPE shape) {
    // MarkModified comes last, after the shape object has taken the new shape.
    V_GUARD(GetObjId(), {
        CheckWritable();
        m_shape.Set(shape, GetObjId());
        MarkModified();
    });
}

void CLLArea::GetShape(_LS_SHAPE* shape) {
    V_GUARD(GetObjId(), { m_shape.Get(shape, GetObjId(), vantu::ShapeOut::kNullWhenEmpty); });
}

void CLLArea::SetOriginalShape(_LS_SHAPE shape) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        m_originalShape.Set(shape, GetObjId());
        MarkModified();
    });
}

void CLLArea::GetOriginalShape(_LS_SHAPE* shape) {
    // An empty original shape is reported differently from an empty shape: this getter asks for
    // kBufferAlways, GetShape for kNullWhenEmpty.
    V_GUARD(GetObjId(), { m_originalShape.Get(shape, GetObjId(), vantu::ShapeOut::kBufferAlways); });
}

// ---- the list's slots -------------------------------------------------------------------------------

void CLLArea::RemoveChild(uint32_t, uint32_t childLocalId) { Parlike().RemoveChild(childLocalId); }

void CLLArea::DeleteChildren() { Parlike().DeleteOwned(); }

void CLLArea::ResetLinks() { Parlike().ResetLinks(); }

void CLLArea::Dump(char* buffer, size_t size) {
    vantu::DumpOut out(buffer, size);
    if (!out.Ok()) return;
    out.Banner("CLLArea")
        .UInt("LocalId: ", m_localId)
        .Name("AreaType: ", L_GetAreaTypeName(m_areaType))
        .Shape("Shape: ", m_shape.View())
        .Shape("Original Sahpe: ", m_originalShape.View())
        .IdList("Paragraphlike List: ", m_parlike)
        .Anchor("Anchor: ", m_anchor)
        .Color("Background Color: ", m_backgroundColor)
        .Margin("Distance From Text: ", m_distance)
        .UInt("Flags: ", m_flags)
        .BorderOpen("Border: (", m_border)
        .Shadow("Shadow: ", m_shadow)
        .Pattern("Pattern: ", m_pattern)
        .RoundCorner("RoundCorner: ", m_roundCorner)
        .Name("Text Direction: ", L_GetTextDirectionName(m_textDirection));
    // A negative value1 means no line numbering and prints "None"; 0 already counts as numbering.
    // With value1 1 and value2 5 the line begins "Line Numbering: 1, 5, " and ends with the flag.
    // Remaining() is asked again for each piece because every append uses up space.
    if (m_lineNumbering.value1 >= 0) {
        out.Text("Line Numbering: ");
        L_AddIntStr(out.Buffer(), m_lineNumbering.value1, out.Remaining());
        L_AddStr(out.Buffer(), ", ", out.Remaining());
        L_AddIntStr(out.Buffer(), m_lineNumbering.value2, out.Remaining());
        L_AddStr(out.Buffer(), ", ", out.Remaining());
        L_AddBoolStr(out.Buffer(), static_cast<int>(m_lineNumbering.flag), out.Remaining());
        out.Text("\n");
    } else {
        out.Name("Line Numbering: ", "None");
    }
}
