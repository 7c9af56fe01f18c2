// The output rule line (object type 46): a straight line drawn on an output page, with its line
// attribute, direction, start position and the two references that position is measured from, its
// length and an absolute position.
//
// A rule line lives in the box list of a section or an output header/footer, which creates it and
// stays its parent. The paragraph it is placed relative to is not one of its fields: the parent keeps
// it in the rule line's box-list entry, and the rule line reads and sets it through its parent (the
// container base, LOContainer.h). Setting it refuses a read-only file and marks the parent modified,
// so the change is saved with the parent's record. A rule line that is not in its parent's box list
// (cut and not inserted again) has no paragraph; setting one fails "Can't find obj in boxList".
//
// A new rule line: line {L_LS_NOSET, 20, 0x80000000}, direction L_D_VERTICAL, position (0, 0)
// relative to (L_RELTO_MARGIN, L_RELTO_MARGIN), length 0, absolute position (0, 0). Values are stored
// as given, except that a line attribute with style L_LS_NOSET is no change at all (the call succeeds
// at once, even on a read-only file).
//
// Stored record after the base part, little-endian: line attribute (u32 style, i32 width, u32
// colour); u32 direction; position (i32 x, y); u32 length; from 0x1001 (not 0xFFFFFFFF) relative to
// (two u32 in stored order) and absolute position (i32 x, y). A record without the later fields gets
// 0 for them, and a file of such a version is written without them.
//
// Changes refuse a read-only file first (L_ERROR_READONLY "Can't Modify object"); a null out-pointer
// is L_ERROR_PARAMETER. Failures pass on stamped with this unit; anything else is L_FERROR_INTERNAL.
#pragma once

#include <cstdint>

#include "VantuEnums.h"
#include "VantuRecords.h"
#include "blocks/Defaults.h"
#include "core/VantuObject.h"

namespace vantu {
class ObjectFactory;
}

class CLOContainer;

class CLORuleLine : public CVantuObject {
public:
    static constexpr uint32_t kObjType = 46;

    // A new rule line under `parentLocalId`; the parent gives it its id, locks it and lists it.
    CLORuleLine(CVantuObjList* table, uint32_t parentLocalId);
    // The load form used by the object factory.
    CLORuleLine(CVantuObjList* table, CLObjData& record);
    ~CLORuleLine() override;

    int32_t OpenRuleLine();
    int32_t CloseRuleLine();
    // Takes the rule line out of its parent's box list and out of the table.
    void DeleteRuleLine();
    // Takes the rule line out of its parent's box list and parks its identifier.
    void Save();

    void SetLineAttr(_LS_LINEATTR line);
    void GetLineAttr(_LS_LINEATTR* line);
    void SetDirection(_LE_DIRECTION direction);
    void GetDirection(_LE_DIRECTION* direction);
    void SetPosition(_LS_POSITION position, _LS_RELATIVETO relativeTo);
    void GetPosition(_LS_POSITION* position, _LS_RELATIVETO* relativeTo);
    void SetLength(uint32_t length);
    void GetLength(uint32_t* length);
    void SetAbsPosition(_LS_POSITION position);
    void GetAbsPosition(_LS_POSITION* position);
    // The paragraph of the rule line's entry in its parent's box list: null for none (or no entry),
    // else that local id in the rule line's file.
    void GetRelativeToParId(_LS_OBJID* paragraph);
    // Only the local id of `paragraph` is kept (not tested); the null id removes it.
    void SetRelativeToParId(_LS_OBJID paragraph);

    void Dump(char* buffer, size_t size) override;
    void Write(CLObjData& buffer) override;

private:
    // Runs `step` on the parent container, held for the step; "Bad localId" without one.
    template <class F> void WithParent(F&& step);

    _LS_LINEATTR m_line = vantu::DefaultLineAttr();
    _LE_DIRECTION m_direction = L_D_VERTICAL;
    _LS_POSITION m_position{0, 0};
    uint32_t m_length = 0;
    _LS_RELATIVETO m_relativeTo{L_RELTO_MARGIN, L_RELTO_MARGIN};
    _LS_POSITION m_absPosition{0, 0};
};

namespace vantu {
// Registers the output rule line's load form with the object factory.
void RegisterOutputRuleLineClasses(ObjectFactory& factory);
} // namespace vantu
