// A column of a logical page (object type 18): a region of the page, with its two shapes
// (CLLShapedBox), that holds the areas and logical rule lines lying in it, in reading order, and owns
// them. Its parent (the logical page, a framed box or a multi-column) makes it.
//
// A new column: empty shapes, no children.
//
// Stored record after the base part, the same in every file version, little-endian: shape; original
// shape (bound, i32 count, the rectangles); the area list (local-id list).
//
// Changes refuse a read-only file first (L_ERROR_READONLY "Can't Modify object"); a null out-pointer
// is L_ERROR_PARAMETER. Failures pass on stamped with this unit; anything else is L_FERROR_INTERNAL.
#pragma once

#include <cstdint>

#include "VantuRecords.h"
#include "logical/LLShapedBox.h"

class CLLColumn : public CLLShapedBox {
public:
    static constexpr uint32_t kObjType = OBJTYP_LCOLUMN;

    // A new column under `parentLocalId`; the parent gives it its id, locks it and lists it.
    CLLColumn(CVantuObjList* table, uint32_t parentLocalId);
    // The load form used by the object factory.
    CLLColumn(CVantuObjList* table, CLObjData& record);
    ~CLLColumn() override;

    void Dump(char* buffer, size_t size) override;
    void Write(CLObjData& buffer) override;
};
