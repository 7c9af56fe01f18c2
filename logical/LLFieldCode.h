// A field code of a logical paragraph (object type 20): a stretch of the paragraph's letters that
// stands for a field of a kind (L_FC_NONE, L_FC_PAGENUMBER, L_FC_REFERENCED, or any other value,
// stored unchecked) with one integer parameter, and that counts the cross references pointing at it.
//
// Only its paragraph makes it (CLLPara::AddLFieldCode) and lists it. Its range is a half-open range
// of physical page letters kept as LLetterSpan.h says, whose first letter carries make-up bit 0x800
// and whose last letter carries 0x1000.
//
// The cross-reference counter changes only as cross references take the field code as their target
// or let it go; it never goes below 0 (a release at 0 is logged as L_FERROR_INTERNAL and changes
// nothing), and every change is marked for saving when the file can take it.
//
// Deleting it (DeleteLFieldCode, or the deletion of its paragraph) takes the marks off and gives the
// range back to the page; cross references that point at it keep their target.
//
// Stored record after the base part: u32 type; from 0x1010 u32 range id, else u32 begin and u32 end
// anchor key; i32 cross-reference counter; from 0x1006 i32 IntParam1 (0 when the record has none).
#pragma once

#include <cstddef>
#include <cstdint>

#include "VantuRecords.h"
#include "core/VantuObject.h"
#include "logical/LLetterSpan.h"

namespace vantu {
// One cross reference more / less on a target's stored counter: the counter never goes below 0 (a
// release at 0 is logged with `unit` and changes nothing), and a change is marked for saving unless
// the target's file is read-only.
void CountCrossRef(CVantuObject& target, int32_t& counter, bool add, const char* unit);
} // namespace vantu

class CLLFieldCode : public CVantuObject {
public:
    static constexpr uint32_t kObjType = OBJTYP_LFIELDCODE;
    static constexpr vantu::SpanMarks kMarks{0x800u, 0x1000u};

    // A new field code of kind 0, parameter 0, counter 0 and no range under the paragraph.
    CLLFieldCode(CVantuObjList* table, uint32_t parentLocalId);
    // The load form used by the object factory.
    CLLFieldCode(CVantuObjList* table, CLObjData& record);
    ~CLLFieldCode() override;

    // Takes the marks off and gives the range back quietly, then deletes the field code.
    void Delete() override;
    void AddCrossRef() override;
    void ReleaseCrossRef() override;
    void Dump(char* buffer, size_t size) override;
    void Write(CLObjData& buffer) override;

    int32_t OpenLFieldCode();
    int32_t CloseLFieldCode();
    void DeleteLFieldCode();
    void SetType(uint32_t type);
    void GetType(uint32_t* type);
    void SetIntParam1(int32_t value);
    void GetIntParam1(int32_t* value);
    void GetCrossRefCounter(int32_t* counter);
    // Page letter positions; see LLetterSpan.h.
    void SetRange(_LS_COUNTRANGE range);
    void GetRange(_LS_COUNTRANGE* range);

private:
    uint32_t m_fieldType = 0;
    int32_t m_intParam1 = 0;
    vantu::LetterSpan m_span;
    int32_t m_crossRefCounter = 0;
};
