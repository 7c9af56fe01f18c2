// A multi-column of a logical page (object type 25): a region of the page, with its two shapes
// (CLLShapedBox), that groups columns and logical rule lines in reading order and owns them, with
// one text direction for the whole group. Its parent (the logical page or a framed box) makes it.
//
// A new multi-column: empty shapes, no children, L_TD_DEFAULT. The text direction is stored as
// given, whatever its value.
//
// Stored record after the base part, little-endian: shape; original shape (bound, i32 count, the
// rectangles); the column list (local-id list); from 0x1010: u32 text direction. A record without the
// direction reads L_TD_DEFAULT; an old file is written back without it.
//
// Changes refuse a read-only file first (L_ERROR_READONLY "Can't Modify object"); a null out-pointer
// is L_ERROR_PARAMETER. Failures pass on stamped with this unit; anything else is L_FERROR_INTERNAL.
#pragma once

#include <cstdint>

#include "VantuEnums.h"
#include "VantuRecords.h"
#include "logical/LLShapedBox.h"

class CLLMultiColumn : public CLLShapedBox {
public:
    static constexpr uint32_t kObjType = OBJTYP_LMULTICOLUMN;

    // A new multi-column under `parentLocalId`; the parent gives it its id, locks it and lists it.
    CLLMultiColumn(CVantuObjList* table, uint32_t parentLocalId);
    // The load form used by the object factory.
    CLLMultiColumn(CVantuObjList* table, CLObjData& record);
    ~CLLMultiColumn() override;

    void SetTextDirection(_LE_TEXTDIRECTION direction);
    void GetTextDirection(_LE_TEXTDIRECTION* direction);

    void Dump(char* buffer, size_t size) override;
    void Write(CLObjData& buffer) override;

private:
    _LE_TEXTDIRECTION m_textDirection = L_TD_DEFAULT;
};
