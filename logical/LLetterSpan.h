// The letters that an object of a paragraph's text stands for (a text line, a cross reference, a
// field code): a half-open range [first, last) of the physical page's letters, kept in the page so
// that it follows every letter edit made there.
//
// From file version 0x1010 on the range is one entry of the page's range list (its id); older files
// (and 0xFFFFFFFF) keep two offset anchors instead, at first and at last. The file's version decides
// once which of the two the object uses; the other stays 0.
//
// Every change checks the writable file and the new range (0 <= first <= last <= letter count, else
// L_ERROR_RANGE "Too small or big value") before anything changes: a refused range leaves the old
// one, its entries and its marks as they were.
//
// Marks: an object with marks sets bit `first` on the make-up bits of its first letter and bit
// `last` on those of its last letter while it holds a non-empty range (an empty range carries no
// marks). Replacing the range takes the old range's marks off before the new ones go on, and
// clearing the range takes them off, so that no letter keeps the mark of a range that moved away.
#pragma once

#include <cstdint>

#include "VantuRecords.h"
#include "core/LogOnly.h"
#include "physical/LPZone.h"

class CVantuObject;
class CLObjData;
class CLPPhysicalPage;

namespace vantu {

inline constexpr uint32_t kVersionTextRange = 0x1010;

// The make-up bits of the two end letters.
struct SpanMarks {
    uint32_t first = 0;
    uint32_t last = 0;
};

class LetterSpan {
public:
    // True when the holder's file keeps a range id (else two anchors).
    static bool Ranged(const CVantuObject& holder);

    // The stored ids: u32 range id from 0x1010, else u32 begin and u32 end anchor key.
    void Write(CLObjData& buffer) const;
    void Read(CLObjData& record);

    // The range on the page: (-1, -1) first; then, ranged, the range list's entry (id 0 gives (0, 0)
    // and records "Null Range Id" as the last error); otherwise the position of each anchor set.
    void Get(CVantuObject& holder, CLPPhysicalPage& page, _LS_COUNTRANGE* out);
    // Replaces the range (see above); `marks` of zero bits set none. Marks the holder modified.
    void Set(CVantuObject& holder, CLPPhysicalPage& page, _LS_COUNTRANGE range, SpanMarks marks = {});
    // Takes the marks off and gives the range entry or anchors back to the page. With `quiet` (the
    // object goes away in a deletion of its parent), what the page no longer holds is passed over.
    void Clear(CVantuObject& holder, CLPPhysicalPage& page, SpanMarks marks = {}, bool quiet = false);

    bool IsSet() const { return rangeId != 0 || anchors.IsSet(); }

    uint32_t rangeId = 0;
    AnchorPair anchors;

private:
    // The range as it stands, without the "Null Range Id" record for an object without one.
    _LS_COUNTRANGE Current(CVantuObject& holder, CLPPhysicalPage& page);
    static void Unmark(CLPPhysicalPage& page, _LS_COUNTRANGE range, SpanMarks marks);
};

// Runs one clean-up step of an object that goes away anyway (in the deletion of its paragraph):
// with `quiet` a CLError is logged with `unit` and the object's identifier instead of stopping the
// deletion; without it the failure passes on.
template <class F> void CleanUpStep(bool quiet, const char* unit, _LS_OBJID id, F&& step) {
    if (!quiet) return step();
    try {
        step();
    } catch (CLError* e) {
        LogOnly(unit, __LINE__, e->GetErrorString(), e->GetErrorId(), id);
        e->Erase();
    }
}

// The length of a range read by LetterSpan::Get: last - first, 0 when a bound is unset (-1) or the
// range is reversed.
int32_t SpanLength(_LS_COUNTRANGE range);

} // namespace vantu
