// A rule line of a physical page (object type 9): a line with its line attribute (style, width,
// colour), an original pair of start and end points, a current pair and a word of status bits.
//
// Rule lines are children of the physical page, which creates them and lists them. The object
// only keeps values: it stores what it is given, unchecked (points may be negative or equal, any
// style but L_LS_NOSET is taken), and never derives one pair of points from the other. A line
// attribute given with style L_LS_NOSET leaves the stored one as it is and is no change at all
// (no read-only refusal, nothing marked).
//
// A new rule line: line attribute {L_LS_NOSET, 20, 0x80000000}, all four points (0, 0), status 0.
//
// Stored record after the base part, the same in every file version (48 bytes): line attribute
// (u32 style, i32 width, u32 colour), original start, original end, start, end (i32 x, i32 y
// each), u32 status.
//
// Changes refuse a read-only file with L_ERROR_READONLY "Can't Modify object" first; a null pointer
// where a result must be written is L_ERROR_PARAMETER. Failures pass on stamped with this unit;
// anything else becomes L_FERROR_INTERNAL.
#pragma once

#include <cstddef>
#include <cstdint>

#include "VantuRecords.h"
#include "core/VantuObject.h"

class CLPRuleLine : public CVantuObject {
public:
    static constexpr uint32_t kObjType = OBJTYP_PRULELINE;

    // A new rule line under the page `parentLocalId`; the caller gives it its id, locks it and
    // lists it.
    CLPRuleLine(CVantuObjList* table, uint32_t parentLocalId);
    // The load form used by the object factory.
    CLPRuleLine(CVantuObjList* table, CLObjData& record);
    ~CLPRuleLine() override;

    int32_t OpenPRuleLine();
    int32_t ClosePRuleLine();
    // Takes the rule line out of its page's list and out of the table.
    void DeletePRuleLine();
    // Takes the rule line out of its page's list and parks its identifier for an insert-this call
    // or L_GetFromScratch.
    void Save();

    void SetLineAttr(_LS_LINEATTR line);
    void GetLineAttr(_LS_LINEATTR* line);
    void SetOrigPosition(_LS_POSITION start, _LS_POSITION end);
    void GetOrigPosition(_LS_POSITION* start, _LS_POSITION* end);
    void SetPosition(_LS_POSITION start, _LS_POSITION end);
    void GetPosition(_LS_POSITION* start, _LS_POSITION* end);
    void SetStatus(uint32_t status);
    void GetStatus(uint32_t* status);

    void Dump(char* buffer, size_t size) override;
    void Write(CLObjData& buffer) override;

    // For the debugging aids and tests.
    const _LS_LINEATTR& LineAttr() const { return m_line; }
    _LS_POSITION Start() const { return m_start; }
    _LS_POSITION End() const { return m_end; }

private:
    void StorePair(_LS_POSITION& start, _LS_POSITION& end, _LS_POSITION newStart, _LS_POSITION newEnd);
    void FetchPair(const _LS_POSITION& start, const _LS_POSITION& end, _LS_POSITION* outStart,
                   _LS_POSITION* outEnd);

    _LS_LINEATTR m_line{};
    _LS_POSITION m_origStart{};
    _LS_POSITION m_origEnd{};
    _LS_POSITION m_start{};
    _LS_POSITION m_end{};
    uint32_t m_status = 0;
};
