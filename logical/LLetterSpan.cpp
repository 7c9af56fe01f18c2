// Keeps an object's range on the page and moves the marks on its end letters along with it. Get,
// Set and Clear choose between range entry and anchors by the holder's file, while Read and Write
// go by the version of the data passed in. Set and Clear both read the old range before giving its
// entry back, because the marks can be found only through it.
#define VANTU_UNIT "LLetterSpan"

#include "logical/LLetterSpan.h"

#include "codec/ErrorUtil.h"
#include "codec/LObjData.h"
#include "core/VantuObjList.h"
#include "core/VantuObject.h"
#include "physical/LPPhysicalPage.h"

namespace vantu {

namespace {

int32_t Letters(CLPPhysicalPage& page) { return static_cast<int32_t>(page.GetNumberOfLetters(nullptr)); }

} // namespace

bool LetterSpan::Ranged(const CVantuObject& holder) {
    const CVantuObjList* table = holder.GetOwner();
    // A holder without a table counts as not ranged and so uses the anchors.
    return table && VersionAtLeast(table->GetVersion(), kVersionTextRange);
}

void LetterSpan::Write(CLObjData& buffer) const {
    if (buffer.AtLeast(kVersionTextRange)) {
        buffer.WriteRangeId(rangeId);
    } else {
        buffer.WriteOffsetId(anchors.begin);
        buffer.WriteOffsetId(anchors.end);
    }
}

void LetterSpan::Read(CLObjData& record) {
    if (record.AtLeast(kVersionTextRange)) {
        record.ReadRangeId(rangeId);
    } else {
        record.ReadOffsetId(anchors.begin);
        record.ReadOffsetId(anchors.end);
    }
}

void LetterSpan::Get(CVantuObject& holder, CLPPhysicalPage& page, _LS_COUNTRANGE* out) {
    RequireArg(out, holder.GetObjId());
    *out = _LS_COUNTRANGE{-1, -1};
    if (Ranged(holder))
        page.GetTextRange(rangeId, out);
    else
        anchors.Read(page, out);
}

_LS_COUNTRANGE LetterSpan::Current(CVantuObject& holder, CLPPhysicalPage& page) {
    _LS_COUNTRANGE range{-1, -1};
    if (Ranged(holder)) {
        // An id of 0 leaves (-1, -1), for which Unmark touches no letter.
        if (rangeId != 0) page.GetTextRange(rangeId, &range);
    } else {
        anchors.Read(page, &range);
    }
    return range;
}

void LetterSpan::Unmark(CLPPhysicalPage& page, _LS_COUNTRANGE range, SpanMarks marks) {
    const int32_t count = Letters(page);
    // A half-held range of an old file loses the mark of the end it still has.
    const bool whole = range.first >= 0 && range.last >= 0;
    // An empty range has no marks of its own; going on with (5, 5) would strip letters 5 and 4 of
    // marks belonging to others.
    if (whole && range.first >= range.last) return;
    auto clear = [&](int32_t position, uint32_t bit) {
        if (bit == 0 || position < 0 || position >= count) return;
        uint32_t bits = 0;
        page.GetMakeUpBits(position, &bits);
        // Takes off the one bit and keeps the rest, and writes nothing to a letter that lacks it.
        if (bits & bit) page.SetMakeUpBits(position, bits & ~bit);
    };
    if (range.first >= 0) clear(range.first, marks.first);
    if (range.last >= 0) clear(range.last - 1, marks.last);
}

void LetterSpan::Set(CVantuObject& holder, CLPPhysicalPage& page, _LS_COUNTRANGE range, SpanMarks marks) {
    holder.CheckWritable();
    page.CheckWritable();
    // On a page of 10 letters (10, 10) passes as an empty range at the end, while (3, 11) is
    // refused.
    if (range.first < 0 || range.first > range.last || range.last > Letters(page))
        V_RAISE(L_ERROR_RANGE, "Too small or big value", page.GetObjId());
    const _LS_COUNTRANGE old = Current(holder, page);
    if (Ranged(holder)) {
        // The new entry is made before the old one goes, so a failure here leaves the old range in
        // place.
        const uint32_t made = page.AddTextRange(range);
        if (rangeId != 0) {
            try {
                page.DeleteTextRange(rangeId);
            } catch (CLError* e) {
                // An entry the list no longer holds is gone already; anything else keeps the old one.
                if (e->GetErrorId() != L_ERROR_RANGE) {
                    // Quiet, so that a failure to remove the new entry is logged and the first
                    // error still reaches the caller.
                    CleanUpStep(true, VANTU_UNIT, holder.GetObjId(), [&] { page.DeleteTextRange(made); });
                    throw;
                }
                e->Erase();
            }
        }
        rangeId = made;
    } else {
        anchors.Replace(page, range);
    }
    // The old marks go first because the ranges may share letters: from (4, 9) to (4, 12), letter
    // 4 loses its first mark and gets it back below.
    Unmark(page, old, marks);
    if (range.first < range.last) {
        if (marks.first) page.AddMakeUpBits(range.first, marks.first);
        if (marks.last) page.AddMakeUpBits(range.last - 1, marks.last);
    }
    holder.MarkModified();
}

void LetterSpan::Clear(CVantuObject& holder, CLPPhysicalPage& page, SpanMarks marks, bool quiet) {
    if (!quiet) {
        holder.CheckWritable();
        page.CheckWritable();
    }
    if (!IsSet()) return;
    const _LS_OBJID id = holder.GetObjId();
    CleanUpStep(quiet, VANTU_UNIT, id, [&] { Unmark(page, Current(holder, page), marks); });
    if (Ranged(holder)) {
        if (rangeId != 0) {
            CleanUpStep(quiet, VANTU_UNIT, id, [&] {
                try {
                    page.DeleteTextRange(rangeId);
                } catch (CLError* e) {
                    // An entry that is already gone counts as removed even without quiet; other
                    // errors pass on and leave rangeId set.
                    if (e->GetErrorId() != L_ERROR_RANGE) throw;
                    e->Erase();
                }
            });
        }
        rangeId = 0;
    } else {
        anchors.Discard(page);
    }
    // Makes IsSet false, so a second Clear returns early.
    anchors = AnchorPair{};
}

int32_t SpanLength(_LS_COUNTRANGE range) {
    // Thus (4, 9) gives 5, while (-1, 7) and (9, 4) give 0.
    if (range.first < 0 || range.last < 0 || range.last < range.first) return 0;
    return range.last - range.first;
}

} // namespace vantu
