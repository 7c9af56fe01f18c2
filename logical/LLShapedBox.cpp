// Gives the logical page's containers their shared behaviour, and holds the anchor helpers and the
// registration of the layout classes. The object and shape calls run inside Guarded, so a failure
// in this shared code carries the unit name the concrete class passed to the constructor. The
// three child overrides go straight to the ChildList that Children() builds over m_children with
// the same unit. Setters keep one order: check for a writable file, change the member, mark the
// object modified.
#define VANTU_UNIT "LLShapedBox"

#include "logical/LLShapedBox.h"

#include "codec/ErrorUtil.h"
#include "codec/LObjData.h"
#include "core/ObjectFactory.h"
#include "logical/LLColumn.h"
#include "logical/LLFramed.h"
#include "logical/LLMultiColumn.h"
#include "logical/LLRuleLine.h"

CLLShapedBox::CLLShapedBox(CVantuObjList* table, uint32_t type, uint32_t parentLocalId, const char* unit)
    : CVantuObject(table, type, parentLocalId), m_unit(unit), m_children(table) {}

CLLShapedBox::CLLShapedBox(CVantuObjList* table, uint32_t type, CLObjData& record, const char* unit)
    : CVantuObject(table, type, record), m_unit(unit), m_children(table) {}

int32_t CLLShapedBox::Open() {
    return Guarded(__LINE__, [&] { return vantu::OpenObject(*this); });
}

int32_t CLLShapedBox::Close() {
    return Guarded(__LINE__, [&] { return vantu::CloseObject(*this); });
}

void CLLShapedBox::DeleteBox() {
    // The container is destroyed by its Delete: nothing of it is touched afterwards.
    Guarded(__LINE__, [&] { Delete(); });
}

void CLLShapedBox::Save() {
    Guarded(__LINE__, [&] { vantu::SaveObject(*this); });
}

void CLLShapedBox::SetShape(_LS_SHAPE shape) {
    Guarded(__LINE__, [&] {
        // Comes first so that a read-only file leaves the shape as it was; MarkModified comes
        // last, so a shape that Set refuses does not mark the container.
        CheckWritable();
        m_shape.Set(shape, GetObjId());
        MarkModified();
    });
}

void CLLShapedBox::GetShape(_LS_SHAPE* shape) {
    Guarded(__LINE__, [&] { m_shape.Get(shape, GetObjId(), vantu::ShapeOut::kNullWhenEmpty); });
}

void CLLShapedBox::SetOriginalShape(_LS_SHAPE shape) {
    Guarded(__LINE__, [&] {
        CheckWritable();
        m_originalShape.Set(shape, GetObjId());
        MarkModified();
    });
}

void CLLShapedBox::GetOriginalShape(_LS_SHAPE* shape) {
    Guarded(__LINE__, [&] { m_originalShape.Get(shape, GetObjId(), vantu::ShapeOut::kBufferAlways); });
}

void CLLShapedBox::RemoveChild(uint32_t, uint32_t childLocalId) { Children().RemoveChild(childLocalId); }

void CLLShapedBox::DeleteChildren() { Children().DeleteOwned(); }

void CLLShapedBox::ResetLinks() { Children().ResetLinks(); }

// Nothing in the record tells the two shapes apart except their order, so ReadShapes must read
// them in this same order.
void CLLShapedBox::WriteShapes(CLObjData& buffer) const {
    m_shape.Write(buffer);
    m_originalShape.Write(buffer);
}

void CLLShapedBox::ReadShapes(CLObjData& buffer) {
    m_shape.Read(buffer);
    m_originalShape.Read(buffer);
}

// ---- anchors ----------------------------------------------------------------------------------------

namespace vantu {

void SetAnchorField(CVantuObject& holder, _LS_ANCHOR& stored, const _LS_ANCHOR& given) {
    holder.CheckWritable();
    stored.type = given.type;
    stored.object = StorePageRelative(holder, given.object);
    holder.MarkModified();
}

void GetAnchorField(const CVantuObject& holder, _LS_ANCHOR& stored, _LS_ANCHOR* out) {
    // A null out-pointer is refused before the lookup, so a failing call cannot make the holder
    // forget its object.
    RequireArg(out, holder.GetObjId());
    // The lookup works on a copy. Two values come out of it: the identifier for the caller, and
    // the form that stays stored, which can differ in the page part.
    _LS_OBJID object = stored.object;
    const _LS_OBJID given = ReadPageRelative(holder, object);
    // A vanished object is forgotten in memory only: the record changes when the holder is written
    // for another reason.
    stored.object = object;
    out->type = stored.type;
    out->object = given;
}

} // namespace vantu

void RegisterLayoutClasses(vantu::ObjectFactory& factory) {
    factory.Register(OBJTYP_LFRAMED, {vantu::LoadObject<CLLFramed>, nullptr});
    factory.Register(OBJTYP_LCOLUMN, {vantu::LoadObject<CLLColumn>, nullptr});
    factory.Register(OBJTYP_LMULTICOLUMN, {vantu::LoadObject<CLLMultiColumn>, nullptr});
    factory.Register(OBJTYP_LRULELINE, {vantu::LoadObject<CLLRuleLine>, nullptr});
}
