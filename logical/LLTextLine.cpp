// Loads, stores, edits and dumps one line of text whose letters stay in the page and are reached
// through a range. Range calls open the page for their own duration and hand the work to m_span,
// while the rectangle and decoration are plain members. Opening the object climbs to its paragraph
// and keeps that locked until the object closes. Each walk needs its Init call before its Next
// calls; both reach the paragraph through Para, and NextWithin turns the results into positions on
// the line.
#define VANTU_UNIT "LLTextLine"

#include "logical/LLTextLine.h"

#include <set>

#include "VantuDump.h"
#include "VantuEnums.h"
#include "blocks/Defaults.h"
#include "blocks/Fields.h"
#include "codec/ErrorUtil.h"
#include "codec/LObjData.h"
#include "core/HeldLock.h"
#include "core/VantuObjList.h"
#include "logical/LLFormField.h"
#include "logical/LLPara.h"
#include "physical/LPPhysicalPage.h"
#include "physical/LPZone.h"

namespace {} // namespace

_LS_BORDER CLLTextLine::NewBorder() {
    _LS_LINEATTR line = vantu::DefaultLineAttr();
    line.style = L_LS_NO;
    return _LS_BORDER{line, line, line, line};
}

CLLTextLine::CLLTextLine(CVantuObjList* table, uint32_t parentLocalId)
    : CVantuObject(table, OBJTYP_LTEXTLINE, parentLocalId) {}

CLLTextLine::CLLTextLine(CVantuObjList* table, CLObjData& record)
    : CVantuObject(table, OBJTYP_LTEXTLINE, record) {
    // The reads follow the order of the writes in Write, and both sides test the same version, so
    // a field added to one must be added to the other at the same place.
    V_GUARD(GetObjId(), {
        m_span.Read(record);
        const bool decorated = record.AtLeast(vantu::kVersionTextRange);
        if (decorated) {
            // Read just to step over the word; without it the rectangle would be read four bytes
            // too early.
            uint32_t reserved = 0;
            record.ReadU32(reserved);
        }
        record.ReadRect(m_rect);
        if (decorated) {
            record.ReadLineAttr(m_border.top);
            record.ReadLineAttr(m_border.bottom);
            record.ReadLineAttr(m_border.left);
            record.ReadLineAttr(m_border.right);
            record.ReadShadow(m_shadow);
            record.ReadPattern(m_pattern);
            record.ReadColor(m_backgroundColor);
            record.ReadRoundCorner(m_roundCorner);
        }
    });
}

CLLTextLine::~CLLTextLine() = default;

void CLLTextLine::Write(CLObjData& buffer) {
    V_GUARD_SELF({
        WriteBase(buffer);
        m_span.Write(buffer);
        const bool decorated = buffer.AtLeast(vantu::kVersionTextRange);
        if (decorated) buffer.WriteU32(0);
        buffer.WriteRect(m_rect);
        if (decorated) {
            buffer.WriteLineAttr(m_border.top);
            buffer.WriteLineAttr(m_border.bottom);
            buffer.WriteLineAttr(m_border.left);
            buffer.WriteLineAttr(m_border.right);
            buffer.WriteShadow(m_shadow);
            buffer.WritePattern(m_pattern);
            buffer.WriteColor(m_backgroundColor);
            buffer.WriteRoundCorner(m_roundCorner);
        }
    });
}

// ---- the paragraph held while locked ------------------------------------------------------------------

void CLLTextLine::Climb() {
    // The climb has to report a depth, but a line has no use for it.
    int depth = 0;
    vantu::ClimbToParagraph(*this, m_climbing, m_paraId, m_para, depth);
}

void CLLTextLine::OnOpen() {
    // A paragraph that is still held is kept as it is, so locking the line again takes no second
    // lock on it. The pointer is cleared before the climb, so a climb that raises leaves no old
    // pointer behind.
    V_GUARD(GetObjId(), {
        if (vantu::StillHeld(m_owner, m_paraId, m_para)) return;
        m_para = nullptr;
        Climb();
    });
}

void CLLTextLine::OnClose() {
    // The fields are emptied before Unlock, so whatever the unlocking sets off already finds the
    // line holding nothing. StillHeld is asked with the copies for the same reason.
    V_GUARD(GetObjId(), {
        CVantuObject* held = m_para;
        const uint32_t id = m_paraId;
        m_para = nullptr;
        m_paraId = 0;
        if (vantu::StillHeld(m_owner, id, held)) m_owner->Unlock(id);
    });
}

CLLPara& CLLTextLine::Para() {
    if (!vantu::StillHeld(m_owner, m_paraId, m_para)) {
        m_para = nullptr;
        Climb();
    }
    // The cast holds because ClimbToParagraph stores a pointer only after opening the object as
    // OBJTYP_LPARA, and it raises instead of returning without one.
    return *static_cast<CLLPara*>(m_para);
}

_LS_OBJID CLLTextLine::HeldParaId() const {
    // Reports without climbing, so asking takes no lock; 0 means that no paragraph is held now.
    return vantu::StillHeld(m_owner, m_paraId, m_para) ? m_owner->MakeObjId(m_paraId) : 0;
}

// ---- object life --------------------------------------------------------------------------------------

int32_t CLLTextLine::OpenLTextLine() {
    return V_GUARD(GetObjId(), { return vantu::OpenObject(*this); });
}

int32_t CLLTextLine::CloseLTextLine() {
    return V_GUARD(GetObjId(), { return vantu::CloseObject(*this); });
}

void CLLTextLine::DeleteLTextLine() {
    // Clear runs without quiet here, so a failure on the page stops the call while the line still
    // exists. Once it succeeds the span is unset, and Delete skips its own clean-up. The inner
    // block ends the page hold before the object is deleted.
    V_GUARD(GetObjId(), {
        CheckWritable();
        {
            vantu::PageHold page;
            page.OpenOfFile(*this);
            m_span.Clear(*this, *page);
            MarkModified();
        }
        Delete();
    });
}

void CLLTextLine::Delete() {
    // The page is opened inside the clean-up step, so a CLError from opening it is logged as well
    // and the line is still deleted. The writable check stands outside the step and can stop the
    // deletion.
    V_GUARD(GetObjId(), {
        CheckWritable();
        if (m_span.IsSet()) {
            // The range entry would otherwise stay in the page's list and move with every edit.
            vantu::CleanUpStep(true, VANTU_UNIT, GetObjId(), [&] {
                vantu::PageHold page;
                page.OpenOfFile(*this);
                m_span.Clear(*this, *page, {}, true);
            });
        }
        CVantuObject::Delete();
    });
}

// ---- range and rectangle ------------------------------------------------------------------------------

void CLLTextLine::SetRange(_LS_COUNTRANGE range) {
    // No marks are passed, so a line's range leaves the letters' make-up bits alone. Set marks the
    // object modified itself.
    V_GUARD(GetObjId(), {
        CheckWritable();
        vantu::PageHold page;
        page.OpenOfFile(*this);
        m_span.Set(*this, *page, range);
    });
}

void CLLTextLine::GetRange(_LS_COUNTRANGE* range) {
    // The result is set to (-1, -1) before the page is opened, so that is what the caller finds if
    // the opening fails.
    V_GUARD(GetObjId(), {
        vantu::RequireArg(range, GetObjId());
        *range = _LS_COUNTRANGE{-1, -1};
        vantu::PageHold page;
        page.OpenOfFile(*this);
        m_span.Get(*this, *page, range);
    });
}

V_FIELD(CLLTextLine, BoundingRect, tagRECT, m_rect)
V_FIELD(CLLTextLine, Shadow, _LS_SHADOW, m_shadow)
V_FIELD(CLLTextLine, Pattern, _LS_PATTERN, m_pattern)
V_FIELD(CLLTextLine, RoundCorner, _LS_ROUNDCORNER, m_roundCorner)
V_FIELD(CLLTextLine, BackgroundColor, uint32_t, m_backgroundColor)

void CLLTextLine::SetBorder(_LS_BORDER border) {
    // Merging lets a caller change one side: a border with a style on top and L_LS_NOSET on the
    // other three replaces the top alone.
    V_GUARD(GetObjId(), {
        CheckWritable();
        vantu::MergeBorder(m_border, border);
        MarkModified();
    });
}

void CLLTextLine::GetBorder(_LS_BORDER* border) {
    V_GUARD(GetObjId(), { vantu::GetField(*this, m_border, border); });
}

void CLLTextLine::GetText(std::u16string& text) {
    // The text is emptied first, so an empty range, a null result from the page or an error leaves
    // an empty string. The codes are copied while the page is still held.
    V_GUARD(GetObjId(), {
        text.clear();
        _LS_COUNTRANGE range{-1, -1};
        GetRange(&range);
        if (vantu::SpanLength(range) == 0) return;
        vantu::PageHold page;
        page.OpenOfFile(*this);
        const VWCHAR* codes = page->GetText(range);
        if (codes) text = codes;
    });
}

void CLLTextLine::GetTextLength(uint32_t* length) {
    // The length is 0 until the range has been read. SpanLength gives no negative value, so the
    // cast is exact: (12, 20) gives 8.
    V_GUARD(GetObjId(), {
        vantu::RequireArg(length, GetObjId());
        *length = 0;
        _LS_COUNTRANGE range{-1, -1};
        GetRange(&range);
        *length = static_cast<uint32_t>(vantu::SpanLength(range));
    });
}

// ---- walks over the line ------------------------------------------------------------------------------

void CLLTextLine::InitLFieldCodeIterator() {
    V_GUARD(GetObjId(), { InitOnLine(Walk::kFieldCode); });
}

void CLLTextLine::InitLCrossRefIterator() {
    V_GUARD(GetObjId(), { InitOnLine(Walk::kCrossRef); });
}

void CLLTextLine::InitPWordInfoIterator() {
    V_GUARD(GetObjId(), { InitOnLine(Walk::kWordInfo); });
}

// The walk's position is kept by the paragraph, not by the line, so starting the same walk on
// another line of that paragraph replaces this one.
void CLLTextLine::InitOnLine(Walk walk) {
    _LS_COUNTRANGE line{-1, -1};
    GetRange(&line);
    vantu::InitWithin(Para(), walk, line);
}

void CLLTextLine::NextOnLine(Walk walk, _LS_COUNTRANGE* range, _LS_OBJID* id) {
    // Both pointers are checked before the walk moves, so a refused call takes no entry off it.
    vantu::RequireArg(range, GetObjId());
    vantu::RequireArg(id, GetObjId());
    CLLPara& para = Para();
    _LS_COUNTRANGE line{-1, -1};
    // The range is read afresh at each step, so the cutting follows letter edits made since the
    // walk was started.
    GetRange(&line);
    vantu::NextWithin(para, walk, line, range, id);
}

namespace vantu {

// Bounds the steps of one climb and the depth it may report; twice this value bounds the climbs
// nested on one thread.
constexpr int kMaxClimbSteps = 64;

namespace {

// The climbs under way on this thread: opening a form group on the way climbs from that group in
// turn, so nested groups nest the climbs. The nesting rule keeps them to one per level; this bound
// only guards the stack against what a damaged file might still lead to.
thread_local int t_climbs = 0;

} // namespace

void ClimbToParagraph(CVantuObject& self, bool& climbing, uint32_t& paraId, CVantuObject*& para, int& depth) {
    CVantuObjList* table = self.GetOwner();
    const _LS_OBJID named = self.GetParentObjId();
    // Tested before the flag and the counter are touched, so a refused inner climb leaves both as
    // the outer climb set them.
    if (!table || climbing || t_climbs >= 2 * kMaxClimbSteps) V_RAISE(L_ERROR_OBJID, "Bad localId", named);
    climbing = true;
    ++t_climbs;
    // Restores both on every way out, including the raise at the end and an error thrown while an
    // ancestor is opened.
    struct Done {
        bool& flag;
        ~Done() {
            flag = false;
            --t_climbs;
        }
    } done{climbing};
    // Starting with the object itself stops a parent chain that leads back to it: from 5 to 7 to
    // 5, the second 5 is not inserted and the loop ends.
    std::set<uint32_t> seen{self.GetLocalId()};
    uint32_t id = self.GetParentId();
    for (int step = 0; step < kMaxClimbSteps && id != 0 && seen.insert(id).second; ++step) {
        const L_OBJTYPE type = table->GetObjType(id);
        // The type is looked up before opening, so an object of another type is not locked.
        if (type != OBJTYP_LPARA && type != OBJTYP_LFORMGROUP) break;
        CVantuObject* ancestor = vantu::OpenTyped(*table, id, type);
        if (!ancestor) break;
        if (type == OBJTYP_LPARA) {
            paraId = id;
            para = ancestor;
            // The steps taken so far are the groups passed, so an object directly under its
            // paragraph gets 0.
            depth = step;
            return;
        }
        // A group that opened holds its paragraph: it is taken from there. Climbing on past the
        // group would make every group above climb again for each level below it.
        uint32_t held = 0;
        int above = 0;
        if (HeldParagraphOf(*ancestor, held, above)) {
            // The group's lock goes back at the end of this block, after the paragraph has been
            // given a lock of its own, so the paragraph is not left without one in between. The
            // breaks below release the group too.
            vantu::HeldLock<uint32_t> release(*table, id);
            // The same bound for making an object and for opening it again: what is made can be read.
            if (above + 1 > kMaxClimbSteps) break;
            CVantuObject* found = vantu::OpenTyped(*table, held, OBJTYP_LPARA);
            if (!found) break;
            paraId = held;
            para = found;
            // The group itself adds one level: a reported 63 becomes 64 and passes, while 64 was
            // refused above.
            depth = above + 1;
            return;
        }
        // The parent's id is copied while the group is still locked, since the object must not be
        // used after Unlock.
        const uint32_t next = ancestor->GetParentId();
        table->Unlock(id);
        id = next;
    }
    // All failures end here: no parent left, a wrong type, an object that did not open, a repeat,
    // or too many levels.
    V_RAISE(L_ERROR_OBJID, "Bad localId", named);
}

void InitWithin(CLLPara& para, ParaWalk walk, _LS_COUNTRANGE within) {
    // Start and step must name the same walk, since each value picks its own pair of paragraph
    // methods.
    switch (walk) {
    case ParaWalk::kFieldCode:
        para.InitLFieldCodeIteratorInRange(within, nullptr);
        break;
    case ParaWalk::kCrossRef:
        para.InitLCrossRefIteratorInRange(within, nullptr);
        break;
    case ParaWalk::kWordInfo:
        para.InitPWordInfoIteratorInRange(within);
        break;
    }
}

// Entries come relative to the paragraph, `within` is in page positions, and the result is
// relative to `within`. With a paragraph starting at 100 and a line (120, 150), an entry (15, 25)
// shifts by -20 to (-5, 5) and is returned as (0, 5).
void NextWithin(CLLPara& para, ParaWalk walk, _LS_COUNTRANGE within, _LS_COUNTRANGE* range, _LS_OBJID* id) {
    auto next = [&] {
        switch (walk) {
        case ParaWalk::kFieldCode:
            para.NextLFieldCode(range, id, nullptr);
            break;
        case ParaWalk::kCrossRef:
            para.NextLCrossRefId(range, id, nullptr);
            break;
        case ParaWalk::kWordInfo:
            para.NextPWordInfoId(id, range);
            break;
        }
    };
    next();
    _LS_COUNTRANGE region{0, 0};
    para.GetTextRegion(&region);
    // Held in 64 bits so that the sums and differences below cannot overflow.
    const int64_t pf = region.first, lf = within.first, ll = within.last;
    // Every step takes an entry off the walk, which ends at the null id: the loop is bounded.
    for (;;) {
        const bool pastEnd = range->last + pf > ll;
        // With the same line, a cross reference (40, 60) covers page positions 140 to 160; it
        // begins before 150, so it goes on and is cut to (20, 30). A field code there ends the
        // walk.
        if (pastEnd && (walk != ParaWalk::kCrossRef || range->first + pf >= ll)) {
            *id = 0;
            return;
        }
        if (*id == 0) return;
        const int64_t d = pf - lf;
        const int64_t first = range->first + d;
        int64_t last = range->last + d;
        // An entry that stops exactly where the line begins has an end of 0 and is still returned,
        // as (0, 0); a negative end moves on to the next entry.
        if (last >= 0) {
            // Only a cross reference can reach past the end here: the others ended the walk above.
            if (last > ll - lf) last = ll - lf;
            range->first = static_cast<int32_t>(first < 0 ? 0 : first);
            range->last = static_cast<int32_t>(last);
            return;
        }
        next();
    }
}

} // namespace vantu

void CLLTextLine::NextLFieldCode(_LS_COUNTRANGE* range, _LS_OBJID* fieldCode) {
    V_GUARD(GetObjId(), { NextOnLine(Walk::kFieldCode, range, fieldCode); });
}

void CLLTextLine::NextLCrossRefId(_LS_COUNTRANGE* range, _LS_OBJID* crossRef) {
    V_GUARD(GetObjId(), { NextOnLine(Walk::kCrossRef, range, crossRef); });
}

void CLLTextLine::NextPWordInfoId(_LS_OBJID* wordInfo, _LS_COUNTRANGE* range) {
    // The arguments change places because NextOnLine takes the range first.
    V_GUARD(GetObjId(), { NextOnLine(Walk::kWordInfo, range, wordInfo); });
}

// ---- dump ---------------------------------------------------------------------------------------------

void CLLTextLine::Dump(char* buffer, size_t size) {
    vantu::DumpOut out(buffer, size);
    if (!out.Ok()) return;
    out.Banner("CLLTextLine").UInt("LocalId: ", m_localId);
    // The same version test that picks the stored form picks what is printed, so the dump shows
    // the id or anchors in use.
    if (vantu::LetterSpan::Ranged(*this))
        out.UInt("Text Range Id: ", m_span.rangeId);
    else
        out.UInt("Begin Offset: ", m_span.anchors.begin).UInt("End Offset: ", m_span.anchors.end);
    out.Text("Rect: ");
    L_AddRectStr(out.Buffer(), m_rect, out.Remaining());
    out.Text("\n")
        .BorderOpen("Border: (", m_border)
        .Shadow("Shadow: ", m_shadow)
        .Pattern("Pattern: ", m_pattern)
        .Color("Background Color: ", m_backgroundColor)
        .RoundCorner("RoundCorner: ", m_roundCorner);
}
