#define VANTU_UNIT "Fields"

#include "blocks/Fields.h"

#include <cstring>
#include <memory>

#include "VantuDump.h"
#include "VantuNames.h"
#include "codec/ErrorUtil.h"
#include "core/VantuMgr.h"
#include "core/VantuObjList.h"

namespace vantu {

namespace {

CVantuManager& Manager(_LS_OBJID owner) {
    if (!g_pVantuManager) V_RAISE(L_FERROR_INTERNAL, "", owner);
    return *g_pVantuManager;
}

} // namespace

void AssignName(std::u16string& name, const VWCHAR* text, _LS_OBJID owner) {
    RequireArg(text, owner);
    const size_t length = std::char_traits<VWCHAR>::length(text);
    V_REQUIRE_RECORD_ROOM(length, kMaxNameUnits, "name units", owner);
    name.assign(text, length);
}

void NameToResultBuffer(const std::u16string& text, const VWCHAR** out, _LS_OBJID owner) {
    RequireArg(out, owner);
    *out = Manager(owner).SetResultWString(text.c_str());
}

void PlainTextToResultBuffer(const std::u16string& text, const VWCHAR** out, _LS_OBJID owner) {
    RequireArg(out, owner);
    *out = Manager(owner).SetResultWString(text.data(), text.size());
}

// ---- owned shapes -----------------------------------------------------------------------------------

void OwnedShape::Set(const _LS_SHAPE& shape, _LS_OBJID owner) {
    std::vector<tagRECT> rects;
    if (shape.count >= 1) {
        RequireArg(shape.rects, owner);
        V_REQUIRE_RECORD_ROOM(uint64_t(shape.count), kMaxRects, "shape rectangles", owner);
        rects.assign(shape.rects, shape.rects + shape.count);
    }
    m_bound = shape.bound;
    m_count = shape.count;
    m_rects.swap(rects);
}

void OwnedShape::Get(_LS_SHAPE* out, _LS_OBJID owner, ShapeOut how) const {
    RequireArg(out, owner);
    tagRECT* rects = nullptr;
    if (m_count >= 1 || how == ShapeOut::kBufferAlways) {
        CVantuManager& m = Manager(owner);
        m.ResetResultBuffer();
        // A count of 0 or less copies nothing: the pointer is then the emptied buffer's position.
        const size_t n = m_count >= 1 ? m_rects.size() : 0;
        rects = static_cast<tagRECT*>(m.AppendToResultBuffer(m_rects.data(), n * sizeof(tagRECT)));
    }
    out->bound = m_bound;
    out->count = m_count;
    out->rects = rects;
}

_LS_SHAPE OwnedShape::View() const {
    _LS_SHAPE v{};
    v.bound = m_bound;
    v.count = m_count;
    v.rects = m_count >= 1 ? const_cast<tagRECT*>(m_rects.data()) : nullptr;
    return v;
}

void OwnedShape::Write(CLObjData& buffer) const { buffer.WriteShape(View()); }

bool OwnedShape::Read(CLObjData& buffer) {
    _LS_SHAPE read{};
    bool more = buffer.ReadShape(read);
    std::unique_ptr<tagRECT[]> owned(read.rects);
    std::vector<tagRECT> rects;
    if (read.count >= 1) rects.assign(owned.get(), owned.get() + read.count);
    m_bound = read.bound;
    m_count = read.count;
    m_rects.swap(rects);
    return more;
}

// ---- stored references ------------------------------------------------------------------------------

_LS_OBJID StorePageRelative(const CVantuObject& holder, _LS_OBJID id) {
    CVantuObjList* table = holder.GetOwner();
    if (id != 0 && table && VantuIdPage(id) == table->GetPage())
        return VantuMakeId(VantuIdSlot(id), 0, VantuIdLocal(id));
    return id;
}

_LS_OBJID ReadPageRelative(const CVantuObject& holder, _LS_OBJID& stored) {
    CVantuObjList* table = holder.GetOwner();
    if (stored == 0 || !table) return 0;
    const uint16_t page = VantuIdPage(stored) != 0 ? VantuIdPage(stored) : table->GetPage();
    const _LS_OBJID id = VantuMakeId(table->GetSlot(), page, VantuIdLocal(stored));
    if (!table->Exists(id)) {
        // Gone: forgotten in memory; the record changes only when the holder is written anyway.
        stored = 0;
        return 0;
    }
    return id;
}

_LS_OBJID ReadWhole(const CVantuObject& holder, _LS_OBJID stored) {
    CVantuObjList* table = holder.GetOwner();
    if (stored == 0 || !table) return stored;
    return VantuMakeId(table->GetSlot(), VantuIdPage(stored), VantuIdLocal(stored));
}

// ---- decoration -------------------------------------------------------------------------------------

void MergeBorder(_LS_BORDER& stored, const _LS_BORDER& given) {
    _LS_LINEATTR* sides[] = {&stored.top, &stored.bottom, &stored.left, &stored.right};
    const _LS_LINEATTR in[] = {given.top, given.bottom, given.left, given.right};
    for (int i = 0; i < 4; ++i)
        if (in[i].style != L_LS_NOSET) *sides[i] = in[i];
}

void CheckDistance(const _LS_MARGIN& d, _LS_OBJID owner) {
    if (d.top < 0 || d.bottom < 0 || d.right < 0 || d.left < 0)
        V_RAISE(L_ERROR_PARAMETER, "negative margins", owner);
}

// ---- dumps ------------------------------------------------------------------------------------------

DumpOut::DumpOut(char* buffer, size_t size) : m_buffer(buffer), m_remaining(0) {
    if (!buffer || size == 0) {
        m_buffer = nullptr;
        return;
    }
    m_remaining = size - strnlen(buffer, size);
}

#define DUMP_LINE(body)                                                                                      \
    if (!m_buffer) return *this;                                                                             \
    L_AddStr(m_buffer, label, &m_remaining);                                                                 \
    body;                                                                                                    \
    L_AddStr(m_buffer, "\n", &m_remaining);                                                                  \
    return *this

DumpOut& DumpOut::Banner(const char* className) {
    if (!m_buffer) return *this;
    L_AddStr(m_buffer, "********** ", &m_remaining);
    L_AddStr(m_buffer, className, &m_remaining);
    L_AddStr(m_buffer, " **********\n", &m_remaining);
    return *this;
}

DumpOut& DumpOut::Text(const char* text) {
    if (m_buffer) L_AddStr(m_buffer, text, &m_remaining);
    return *this;
}

DumpOut& DumpOut::UInt(const char* label, uint32_t value) {
    DUMP_LINE(L_AddUIntStr(m_buffer, value, &m_remaining));
}
DumpOut& DumpOut::Int(const char* label, int32_t value) {
    DUMP_LINE(L_AddIntStr(m_buffer, value, &m_remaining));
}
DumpOut& DumpOut::Name(const char* label, const char* name) {
    DUMP_LINE(L_AddStr(m_buffer, name, &m_remaining));
}
DumpOut& DumpOut::Color(const char* label, uint32_t color) {
    DUMP_LINE(L_AddColorStr(m_buffer, color, &m_remaining));
}
DumpOut& DumpOut::Bool(const char* label, uint32_t value) {
    DUMP_LINE(L_AddBoolStr(m_buffer, static_cast<int>(value), &m_remaining));
}
DumpOut& DumpOut::Margin(const char* label, const _LS_MARGIN& margin) {
    DUMP_LINE(L_AddMarginStr(m_buffer, margin, &m_remaining));
}
DumpOut& DumpOut::Shape(const char* label, const _LS_SHAPE& shape) {
    DUMP_LINE(L_AddShapeStr(m_buffer, &m_remaining, shape));
}
DumpOut& DumpOut::Anchor(const char* label, const _LS_ANCHOR& anchor) {
    DUMP_LINE(L_AddAnchorStr(m_buffer, anchor, &m_remaining));
}
DumpOut& DumpOut::IdList(const char* label, const CLLocalIdList& list) {
    DUMP_LINE(L_AddLocalIdListStr(m_buffer, list, &m_remaining));
}
DumpOut& DumpOut::ObjId(const char* label, _LS_OBJID id) {
    DUMP_LINE(L_AddObjIdStr(m_buffer, id, &m_remaining));
}

DumpOut& DumpOut::BorderOpen(const char* label, const _LS_BORDER& border) {
    DUMP_LINE({
        L_AddLineAttrStr(m_buffer, border.top, &m_remaining);
        L_AddStr(m_buffer, " , ", &m_remaining);
        L_AddLineAttrStr(m_buffer, border.bottom, &m_remaining);
        L_AddStr(m_buffer, " , ", &m_remaining);
        L_AddLineAttrStr(m_buffer, border.left, &m_remaining);
        L_AddStr(m_buffer, " , ", &m_remaining);
        L_AddLineAttrStr(m_buffer, border.right, &m_remaining);
    });
}

DumpOut& DumpOut::RoundCorner(const char* label, const _LS_ROUNDCORNER& corner) {
    DUMP_LINE({
        const uint32_t bits = static_cast<uint32_t>(corner.corners);
        bool any = false;
        for (uint32_t bit : {1u, 2u, 4u, 8u}) {
            if (!(bits & bit)) continue;
            any = true;
            L_AddStr(m_buffer, "|", &m_remaining);
            L_AddStr(m_buffer, L_GetRectCornerName(bit), &m_remaining);
        }
        if (!any) L_AddStr(m_buffer, L_GetRectCornerName(0), &m_remaining);
        L_AddStr(m_buffer, ", ", &m_remaining);
        L_AddIntStr(m_buffer, corner.radius, &m_remaining);
    });
}

DumpOut& DumpOut::Shadow(const char* label, const _LS_SHADOW& shadow) {
    DUMP_LINE({
        L_AddStr(m_buffer, L_GetRectCornerName(static_cast<uint32_t>(shadow.corner)), &m_remaining);
        L_AddStr(m_buffer, ", ", &m_remaining);
        L_AddIntStr(m_buffer, shadow.size, &m_remaining);
    });
}

DumpOut& DumpOut::Pattern(const char* label, const _LS_PATTERN& pattern) {
    DUMP_LINE({
        L_AddStr(m_buffer, L_GetPatternTypeName(static_cast<uint32_t>(pattern.type)), &m_remaining);
        L_AddStr(m_buffer, ", ", &m_remaining);
        L_AddColorStr(m_buffer, pattern.color, &m_remaining);
    });
}

#undef DUMP_LINE

// ---- object life ------------------------------------------------------------------------------------

namespace {
CVantuObjList& OwnerOf(const CVantuObject& object) {
    CVantuObjList* table = object.GetOwner();
    if (!table) V_RAISE(L_FERROR_INTERNAL, "", object.GetObjId());
    return *table;
}
} // namespace

int32_t OpenObject(CVantuObject& object) { return OwnerOf(object).Lock(object.GetLocalId()); }

int32_t CloseObject(CVantuObject& object) { return OwnerOf(object).Unlock(object.GetLocalId()); }

void SaveObject(CVantuObject& object) {
    CVantuObjList& table = OwnerOf(object);
    // Refused before anything moves, also where the parent's list would not refuse it itself.
    object.CheckWritable();
    object.Detach();
    table.PutToScratch(object.GetLocalId());
}

} // namespace vantu
