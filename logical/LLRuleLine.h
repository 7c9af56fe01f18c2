// A logical rule line (object type 29): a line of the logical page's layout, with its own line
// attribute, start and end points, an anchor and a status word, and a list that names the physical
// rule lines of the same page it stands for. It has no children: the physical rule lines belong to
// the physical page, and the logical rule line never deletes, resets or re-parents them (deleting it
// leaves them where they are). Its parent (the logical page, a framed box, a column, a multi-column
// or a form group) makes and owns it.
//
// A new rule line: line {L_LS_NOSET, 20, 0x80000000}, start and end (0, 0), anchor (L_FLOW_NONE,
// null), status 0, no physical rule lines. Values are stored as given, except: a line attribute
// given with style L_LS_NOSET is no change at all (the call succeeds at once, even on a read-only
// file), and the anchor keeps its page part as 0 for the rule line's own page. Reading an anchor
// whose object is gone gives the null identifier (the rule line forgets it; its flow type stays).
// The physical rule line list takes the local id of any identifier it is given, also twice; walks and
// counts drop the entries whose objects are gone.
//
// Stored record after the base part, the same in every file version, little-endian: the physical
// rule line list (local-id list); line attribute (u32 style, i32 width, u32 colour); start (i32 x,
// y); end (i32 x, y); anchor (u32 flow type, 8-byte identifier as held); u32 status.
//
// Changes refuse a read-only file first (L_ERROR_READONLY "Can't Modify object"); a null out-pointer
// is L_ERROR_PARAMETER. Failures pass on stamped with this unit; anything else is L_FERROR_INTERNAL.
#pragma once

#include <cstdint>

#include "VantuEnums.h"
#include "VantuRecords.h"
#include "blocks/ChildList.h"
#include "blocks/Defaults.h"
#include "core/LLocalIdList.h"
#include "core/VantuObject.h"

class CLLRuleLine : public CVantuObject {
public:
    static constexpr uint32_t kObjType = OBJTYP_LRULELINE;

    // A new rule line under `parentLocalId`; the parent gives it its id, locks it and lists it.
    CLLRuleLine(CVantuObjList* table, uint32_t parentLocalId);
    // The load form used by the object factory.
    CLLRuleLine(CVantuObjList* table, CLObjData& record);
    ~CLLRuleLine() override;

    int32_t OpenLRuleLine();
    int32_t CloseLRuleLine();
    // Takes the rule line out of its parent's list and out of the table.
    void DeleteLRuleLine();
    // Takes the rule line out of its parent's list and parks its identifier.
    void Save();

    // The physical rule lines it names; AddPRuleLine and the walk are calls on it.
    vantu::RefList PRuleLines() { return vantu::RefList(*this, m_pRuleLines, "LLRuleLine"); }

    void SetLineAttr(_LS_LINEATTR line);
    void GetLineAttr(_LS_LINEATTR* line);
    void SetPosition(_LS_POSITION start, _LS_POSITION end);
    void GetPosition(_LS_POSITION* start, _LS_POSITION* end);
    void SetAnchor(_LS_ANCHOR anchor);
    void GetAnchor(_LS_ANCHOR* anchor);
    void SetStatus(uint32_t status);
    void GetStatus(uint32_t* status);

    void Dump(char* buffer, size_t size) override;
    void Write(CLObjData& buffer) override;

    // For the debugging aids and tests.
    CLLocalIdList& PRuleLineIds() { return m_pRuleLines; }

private:
    CLLocalIdList m_pRuleLines;
    _LS_LINEATTR m_line = vantu::DefaultLineAttr();
    _LS_POSITION m_start{0, 0};
    _LS_POSITION m_end{0, 0};
    _LS_ANCHOR m_anchor{L_FLOW_NONE, 0};
    uint32_t m_status = 0;
};
