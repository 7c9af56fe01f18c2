// What the framed box, the column and the multi-column share: a container of the logical page with
// two shapes of its own (the shape and the original shape, set and read apart) and one ordered list
// of children that it owns.
//
// The list is a vantu::ChildList (blocks/ChildList.h) under the logical rule: a refused insert makes
// nothing, insert-this is type-blind and parks the identifier again when it refuses, and no
// container ever becomes its own ancestor. Deleting the container deletes its children first,
// depth first; a child's own Delete or Save takes it out of the list (RemoveChild, whatever its
// type). The link reset is passed to every child.
//
// Shapes: the setters keep the bound and the count as given and a copy of the rectangles for a
// count of 1 or more (a null array with rectangles to copy is L_ERROR_PARAMETER). GetShape gives a
// null rectangle pointer for a shape without rectangles and leaves the result buffer alone;
// GetOriginalShape always empties the calling thread's result buffer and points into it. No count of
// 0 or less ever copies a rectangle.
//
// Every failure is stamped with the unit of the concrete class ("LLFramed", "LLColumn",
// "LLMultiColumn"); anything that is not a CLError becomes L_FERROR_INTERNAL with the container's
// identifier.
#pragma once

#include <cstdint>

#include "VantuRecords.h"
#include "blocks/ChildList.h"
#include "blocks/Fields.h"
#include "codec/ErrorUtil.h"
#include "core/LLocalIdList.h"
#include "core/VantuObject.h"

namespace vantu {
class ObjectFactory;
}

class CLLShapedBox : public CVantuObject {
public:
    // ---- the object itself --------------------------------------------------------------------------
    // One lock more / less; the new lock count.
    int32_t Open();
    int32_t Close();
    // Deletes the children, takes the container out of its parent's list and out of the table.
    void DeleteBox();
    // Takes the container out of its parent's list (its children stay with it) and parks its
    // identifier for an insert-this or L_GetFromScratch.
    void Save();

    void SetShape(_LS_SHAPE shape);
    void GetShape(_LS_SHAPE* shape);
    void SetOriginalShape(_LS_SHAPE shape);
    void GetOriginalShape(_LS_SHAPE* shape);

    // The owned children; every operation of the list is one call on it.
    vantu::ChildList Children() { return vantu::ChildList(*this, m_children, m_unit, vantu::kLogical); }

    void RemoveChild(uint32_t childType, uint32_t childLocalId) override;
    void DeleteChildren() override;
    void ResetLinks() override;

    // For the debugging aids and tests.
    _LS_SHAPE ShapeView() const { return m_shape.View(); }
    _LS_SHAPE OriginalShapeView() const { return m_originalShape.View(); }
    CLLocalIdList& ChildIds() { return m_children; }

protected:
    CLLShapedBox(CVantuObjList* table, uint32_t type, uint32_t parentLocalId, const char* unit);
    CLLShapedBox(CVantuObjList* table, uint32_t type, CLObjData& record, const char* unit);

    // The two shapes in their stored form, one after the other.
    void WriteShapes(CLObjData& buffer) const;
    void ReadShapes(CLObjData& buffer);

    // Runs `body` under the concrete class's unit (see the header comment).
    template <class F> decltype(auto) Guarded(int line, F&& body) {
        return vantu::Guard(m_unit, line, GetObjId(), "", static_cast<F&&>(body));
    }

    const char* const m_unit;
    vantu::OwnedShape m_shape;
    vantu::OwnedShape m_originalShape;
    CLLocalIdList m_children;
};

namespace vantu {

// The anchor of a layout object (framed box, rule line): the flow type as given and the object kept
// relative to the holder's page (StorePageRelative / ReadPageRelative, blocks/Fields.h). Reading an
// anchor whose object is gone gives, and leaves, the null identifier with the flow type kept.
void SetAnchorField(CVantuObject& holder, _LS_ANCHOR& stored, const _LS_ANCHOR& given);
void GetAnchorField(const CVantuObject& holder, _LS_ANCHOR& stored, _LS_ANCHOR* out);

} // namespace vantu

// Registers the load forms of the framed box, column, multi-column and logical rule line (types 22,
// 18, 25 and 29).
void RegisterLayoutClasses(vantu::ObjectFactory& factory);
