// Keeps the character-format runs of a page in two linked structures at once: a doubly linked list
// in letter order and a binary tree, heap-ordered by random priorities, whose in-order sequence is
// that same list. LinkAfter and Unlink change both together, and LastWhere relies on their
// agreement to find a run by position. Walks keep their state in slots: one of the InitIterator
// calls sets range and start, NextTextRun moves on piece by piece, and GetTextRunRange clips the
// piece to the range. Editing a range goes through SplitRunsAtRange and then NextRunInRange.
// Letter counts and searches come from the physical page, which OnOpen locks and OnClose releases.
#define VANTU_UNIT "LTextRanges"

#include "logical/LTextRanges.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>

#include "VantuDump.h"
#include "blocks/Defaults.h"
#include "blocks/TextFormat.h"
#include "codec/ErrorUtil.h"
#include "codec/LObjData.h"
#include "core/HeldLock.h"
#include "core/LPageHdr.h"
#include "core/LogOnly.h"
#include "core/ObjectFactory.h"
#include "core/VantuMgr.h"
#include "core/VantuObjList.h"
#include "logical/LTextRun.h"
#include "physical/LPPhysicalPage.h"

namespace {

using vantu::StillHeld;

} // namespace

// ---- construction ------------------------------------------------------------------------------------

CLTextRanges::CLTextRanges(CVantuObjList* table, uint32_t parentLocalId)
    : CVantuObject(table, OBJTYP_TEXTRANGES, parentLocalId) {}

// One parser serves loading and checking, so both accept the same records. For each entry it calls
// take, fills the three fields through the reference it got, then calls keep. That reference has
// to stay valid until keep runs.
template <class Take, class Keep>
void CLTextRanges::ReadRuns(CLObjData& record, _LS_OBJID id, Take&& take, Keep&& keep) {
    // Each field of an entry must leave bytes after it: the list ends with a zero range id.
    auto need = [&](bool more) {
        if (!more) V_RAISE(L_FERROR_FILEFORMAT, "Data Length", id);
    };
    uint32_t rangeId = 0;
    bool more = record.ReadRangeId(rangeId);
    while (rangeId != 0) {
        need(more);
        auto& run = take(rangeId);
        need(vantu::LoadCharAttr(record, run.m_format));
        need(record.ReadLocalId(run.m_styleId));
        need(record.ReadLocalId(run.m_fontId));
        keep();
        // The result of this read is tested only at the top of the loop, and so only for a nonzero
        // id. The closing zero may therefore be the last thing in the record, while an id with
        // nothing behind it is refused.
        more = record.ReadRangeId(rangeId);
    }
}

// Ownership moves in two steps: the unique_ptr holds the entry being read, and keep hands it to
// the list. If an entry breaks off halfway, the unique_ptr frees that run and the catch block
// frees the ones already linked.
CLTextRanges::CLTextRanges(CVantuObjList* table, CLObjData& record)
    : CVantuObject(table, OBJTYP_TEXTRANGES, record) {
    try {
        V_GUARD(GetObjId(), {
            std::unique_ptr<CLTextRun> run;
            ReadRuns(
                record, GetObjId(),
                [&](uint32_t rangeId) -> CLTextRun& {
                    run = std::make_unique<CLTextRun>(this, rangeId);
                    return *run;
                },
                [&] { LinkAfter(m_last, run.release()); });
        });
    } catch (...) {
        // No destructor runs for a failed constructor.
        FreeRuns();
        throw;
    }
}

void CLTextRanges::CheckRecord(CVantuObjList& table, CLObjData& record) {
    CheckStored(VANTU_UNIT, __LINE__, table, OBJTYP_TEXTRANGES, record, [&] {
        // The member names have to match those of CLTextRun that ReadRuns fills in, because the
        // template reaches them by name. Each entry overwrites the one before.
        struct {
            _LS_CHARATTR m_format;
            uint32_t m_styleId;
            uint32_t m_fontId;
        } scratch;
        ReadRuns(
            record, RecordObjId(table, record), [&](uint32_t) -> auto& { return scratch; }, [] {});
    });
}

CLTextRanges::~CLTextRanges() { FreeRuns(); }

// Deletes along the list without Unlink, since keeping the tree in order is wasted work when all
// of it goes. The pointers and the count are reset afterwards, so the object is left as a valid
// empty one.
void CLTextRanges::FreeRuns() noexcept {
    for (CLTextRun* run = m_first; run;) {
        // Read before the delete, as the link lives in the run being freed.
        CLTextRun* next = run->m_next;
        delete run;
        run = next;
    }
    m_first = m_last = m_root = nullptr;
    m_runCount = 0;
    for (Slot& s : m_slots) s.run = nullptr;
}

// The seed must never be 0: the shifts and XORs would then give 0 for good. From a nonzero seed
// they never reach 0. As each object starts from the same seed, the same sequence of changes
// builds the same tree.
uint32_t CLTextRanges::NextPriority() {
    // xorshift: priorities only have to look random to keep the tree shallow.
    m_seed ^= m_seed << 13;
    m_seed ^= m_seed >> 17;
    m_seed ^= m_seed << 5;
    return m_seed;
}

// ---- the physical page -------------------------------------------------------------------------------

void CLTextRanges::OnOpen() {
    // The page id is looked up through the header once and then kept; the pointer is looked up
    // again at each open. If that gives another object than before, the old count is dropped
    // first: two locks on the former page become 0 and then 1 on the new one, not 3.
    V_GUARD_SELF({
        if (!m_owner) return;
        CVantuObjList& table = *m_owner;
        if (m_physicalPageId == 0) {
            const uint32_t headerId = table.GetHeaderLocalId();
            if (headerId == 0) {
                vantu::LogOnly(VANTU_UNIT, __LINE__, "Parent PhysicalPage not exist", L_ERROR_OBJID, 0);
            } else {
                CVantuObject* header = table.GetObject(headerId);
                if (!header) V_RAISE(L_ERROR_OBJID, "Parent PhysicalPage not exist", 0);
                // The type is tested before the cast, and the id is copied out before the header
                // is unlocked.
                if (header->GetType() == OBJTYP_PAGEHDR)
                    m_physicalPageId = VantuIdLocal(static_cast<CLPageHeader*>(header)->GetPhysicalPage());
                table.Unlock(headerId);
                // A page that has no physical page yet has no letters: nothing to hold until it has.
                if (m_physicalPageId == 0) return;
            }
        }
        // A physical page deleted (or replaced by its header) since it was last held is not held:
        // the runs still open and close, and every use of the letters is refused.
        bool live = false;
        CVantuObject* page = vantu::OpenIfLive(table, m_physicalPageId, OBJTYP_PPHYSICALPAGE,
                                               m_pageLocks > 0 ? m_physicalPage : nullptr, live);
        if (!live) return;
        if (!page) V_RAISE(L_ERROR_OBJID, "Bad localId", table.MakeObjId(m_physicalPageId));
        // Locks held on a page object that has gone meanwhile went with it.
        if (m_physicalPage != page) m_pageLocks = 0;
        m_physicalPage = static_cast<CLPPhysicalPage*>(page);
        ++m_pageLocks;
    });
}

// The order of the tests matters: the stored pointer is followed only after StillHeld has
// confirmed that it is still the table's object for this id.
bool CLTextRanges::HoldsStill() const {
    return m_owner && m_physicalPageId != 0 && m_pageLocks > 0 && m_physicalPage &&
           vantu::StillHeld(m_owner, m_physicalPageId, m_physicalPage) && m_physicalPage->HoldsStill();
}

void CLTextRanges::OnClose() {
    V_GUARD_SELF({
        if (m_pageLocks <= 0 || !m_physicalPage) return;
        // The entry is found once: the check that it is still held and the unlock use it.
        CVantuObjList::Entry* page = vantu::HeldEntry(m_owner, m_pageLocks, m_physicalPageId, m_physicalPage);
        if (!page) {
            // The page has gone and its locks with it, so there is nothing to unlock; only the
            // stale pointer and count are cleared.
            m_physicalPage = nullptr;
            m_pageLocks = 0;
            return;
        }
        --m_pageLocks;
        if (m_pageLocks == 0) m_physicalPage = nullptr;
        m_owner->UnlockEntry(*page);
    });
}

// Tests the stored pointer at each call, because the page can go while this object stays open. On
// failure pointer and count are cleared before raising, so a later OnClose finds nothing to
// unlock. The page id is kept, so the next OnOpen tries it again.
CLPPhysicalPage& CLTextRanges::Page() {
    if (StillHeld(m_owner, m_physicalPageId, m_physicalPage)) return *m_physicalPage;
    m_physicalPage = nullptr;
    m_pageLocks = 0;
    V_RAISE(L_ERROR_OBJID, "Bad localId", m_owner ? m_owner->MakeObjId(m_physicalPageId) : 0);
}

// Tells two cases apart: with no page id known the answer is 0, but with a known id whose page is
// not held Page() raises. A lost page is thus not mistaken for an empty one.
int32_t CLTextRanges::GetLetterCount() {
    // A page header without a physical page (yet): a page without letters.
    if (!m_physicalPage && m_physicalPageId == 0) return 0;
    return static_cast<int32_t>(Page().GetNumberOfLetters(nullptr));
}

// Answers false for a bad handle, where SlotOf raises.
bool CLTextRanges::IsIteratorInUse(int32_t handle) const {
    return handle >= 0 && handle < static_cast<int32_t>(m_slots.size()) &&
           m_slots[static_cast<size_t>(handle)].inUse;
}

// ---- the run list and its search tree -------------------------------------------------------------------

void CLTextRanges::LinkAfter(CLTextRun* after, CLTextRun* run) {
    // The links are set from scratch, so whatever the run held before does not matter. A null
    // `after` puts it in front: its next run is then the old first one.
    run->m_left = run->m_right = run->m_up = nullptr;
    run->m_priority = NextPriority();
    run->m_prev = after;
    run->m_next = after ? after->m_next : m_first;
    if (run->m_next)
        run->m_next->m_prev = run;
    else
        m_last = run;
    if (after)
        after->m_next = run;
    else
        m_first = run;
    ++m_runCount;

    // In the tree the run becomes the in-order successor of `after`.
    if (!m_root) {
        // The only run is the root; there is nothing to rotate.
        m_root = run;
        return;
    }
    // The successor's place is the right child of `after` if that is free, otherwise the far left
    // end of its right subtree. Say `after` is A, its right child is C and C's left child is B:
    // the run becomes B's left child and sits between A and B. With a null `after` it goes to the
    // far left of the whole tree.
    CLTextRun* parent = nullptr;
    if (after && !after->m_right) {
        after->m_right = run;
        parent = after;
    } else {
        parent = after ? after->m_right : m_root;
        while (parent->m_left) parent = parent->m_left;
        parent->m_left = run;
    }
    run->m_up = parent;
    // Rotations keep the in-order sequence; they lift the run while its priority is the higher.
    while (run->m_up && run->m_up->m_priority < run->m_priority) RotateUp(run);
}

// Needs a run that has a parent. The subtree between the two changes sides: if `run` is the left
// child of p with right subtree T, the order run, T, p holds before and after, with T now the left
// subtree of p.
void CLTextRanges::RotateUp(CLTextRun* run) {
    CLTextRun* p = run->m_up;
    CLTextRun* g = p->m_up;
    if (p->m_left == run) {
        p->m_left = run->m_right;
        if (run->m_right) run->m_right->m_up = p;
        run->m_right = p;
    } else {
        p->m_right = run->m_left;
        if (run->m_left) run->m_left->m_up = p;
        run->m_left = p;
    }
    p->m_up = run;
    run->m_up = g;
    // Without a grandparent p was the root, so the root pointer has to follow.
    if (!g)
        m_root = run;
    else if (g->m_left == p)
        g->m_left = run;
    else
        g->m_right = run;
}

// Detaches the run without deleting it. Moving slots back suits NextTextRun, which goes on from
// the successor of the slot's run: after the removal that is the run that followed the removed
// one. All slots are covered, including those not in use, which keep their run pointer after
// DeleteIterator.
void CLTextRanges::Unlink(CLTextRun* run) {
    // No slot is left on a freed run: it moves to the run before, as the walking slot itself does.
    for (Slot& s : m_slots)
        if (s.run == run) s.run = run->m_prev;

    if (run->m_prev)
        run->m_prev->m_next = run->m_next;
    else
        m_first = run->m_next;
    if (run->m_next)
        run->m_next->m_prev = run->m_prev;
    else
        m_last = run->m_prev;
    --m_runCount;

    // Rotate the run down to a leaf, always lifting the child of higher priority, then cut it off.
    while (run->m_left || run->m_right) {
        // The lifted child becomes the parent of the other one, so it must be the one with the
        // higher priority; otherwise the heap order that LinkAfter set up would break.
        CLTextRun* child = !run->m_left                                         ? run->m_right
                           : !run->m_right                                      ? run->m_left
                           : run->m_left->m_priority > run->m_right->m_priority ? run->m_left
                                                                                : run->m_right;
        RotateUp(child);
    }
    // A leaf without a parent was the only run left.
    if (!run->m_up)
        m_root = nullptr;
    else if (run->m_up->m_left == run)
        run->m_up->m_left = nullptr;
    else
        run->m_up->m_right = nullptr;
    run->m_up = run->m_prev = run->m_next = nullptr;
}

// Goes right after a match to look for a later one, and left otherwise. With runs beginning at 0,
// 10 and 25 and the test "begins at or before 12" it returns the run at 10. A test that held again
// after failing would make the search miss runs. Null means that not even the first run matches.
template <class Pred> CLTextRun* CLTextRanges::LastWhere(Pred&& pred) const {
    CLTextRun* found = nullptr;
    for (CLTextRun* n = m_root; n;) {
        if (pred(*n)) {
            found = n;
            n = n->m_right;
        } else {
            n = n->m_left;
        }
    }
    return found;
}

// The run must not be used after this call; walks take their next pointer beforehand or start
// again from the slot.
void CLTextRanges::RemoveRun(CLTextRun* run) {
    run->Remove();
    MarkModified();
}

// Null has several meanings: runs exist already, or there are no letters. Callers that need to
// know whether there is a run test m_first. The end of a range is exclusive, so 12 letters give
// {0, 12}.
CLTextRun* CLTextRanges::MakeFirstRunIfNeeded() {
    if (m_first) return nullptr;
    const int32_t c = GetLetterCount();
    if (c <= 0) return nullptr;
    auto run = std::make_unique<CLTextRun>(this, _LS_COUNTRANGE{0, c});
    LinkAfter(nullptr, run.release());
    MarkModified();
    return m_first;
}

// `found` matches the returned run because the last run that passes the test is also the one
// returned. With runs 0-10 and 10-25, position 12 finds the second, while position 10 finds the
// first, at whose end it lies. Position 0 finds none and nothing happens.
void CLTextRanges::CutAt(int32_t position) {
    // Runs are in letter order, so the run holding the position is the last one that begins before it.
    // The range of the run found is kept from the search, so the split does not read it again.
    _LS_COUNTRANGE found{0, 0};
    CLTextRun* run = LastWhere([&](const CLTextRun& r) {
        const _LS_COUNTRANGE range = r.Range();
        if (range.first >= position) return false;
        found = range;
        return true;
    });
    if (run) run->SplitKnown(found, position);
}

// ---- iterator slots ------------------------------------------------------------------------------------

CLTextRanges::Slot& CLTextRanges::SlotOf(int32_t handle) {
    if (handle < 0 || handle >= static_cast<int32_t>(m_slots.size()) ||
        !m_slots[static_cast<size_t>(handle)].inUse)
        V_RAISE(L_ERROR_PARAMETER, "Unknown iterator", GetObjId());
    // The reference points into the vector, so it holds only until CreateIterator next enlarges
    // the array.
    return m_slots[static_cast<size_t>(handle)];
}

void CLTextRanges::CreateIterator(int32_t* handle) {
    V_GUARD(GetObjId(), {
        if (!handle) V_RAISE(L_ERROR_PARAMETER, "Null pointer argument", GetObjId());
        size_t index = 0;
        while (index < m_slots.size() && m_slots[index].inUse) ++index;
        if (index == m_slots.size()) {
            // Keeps the enlarged array within int32_t, since a handle is an index of that type.
            if (m_slots.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max() - kSlotStep))
                V_RAISE(L_FERROR_INTERNAL, "", GetObjId());
            // The old size is the first new index: with 16 slots all in use, the handle is 16 and
            // the array has 32.
            m_slots.resize(m_slots.size() + kSlotStep);
        }
        Slot& s = m_slots[index];
        s.inUse = 1;
        s.run = m_first;
        *handle = static_cast<int32_t>(index);
    });
}

// Clears only the in-use mark. Run, range and piece stay in the slot and are still there when it
// is next handed out.
void CLTextRanges::DeleteIterator(int32_t handle) {
    V_GUARD(GetObjId(), {
        if (handle < 0) return;
        SlotOf(handle).inUse = 0;
    });
}

// A piece of -1 to -1 means that nothing has been given yet. It also lies below any letter count,
// so the first NextTextRun is not taken for one past the end.
void CLTextRanges::InitIterator(int32_t handle) {
    V_GUARD(GetObjId(), {
        Slot& s = SlotOf(handle);
        s.rangeBegin = 0;
        s.rangeEnd = GetLetterCount();
        MakeFirstRunIfNeeded();
        s.pieceBegin = s.pieceEnd = -1;
        s.run = nullptr;
    });
}

// The slot stands before the range because NextTextRun steps first and gives afterwards. With runs
// 0-10, 10-25 and 25-40 and the range 12-30, it stands on 0-10; the walk then gives 10-25 and
// 25-40, which GetTextRunRange clips to 12-25 and 25-30.
void CLTextRanges::InitIteratorInRange(_LS_COUNTRANGE range, int32_t handle) {
    V_GUARD(GetObjId(), {
        Slot& s = SlotOf(handle);
        MakeFirstRunIfNeeded();
        s.pieceBegin = s.pieceEnd = -1;
        s.rangeBegin = range.first;
        s.rangeEnd = range.last;
        s.run = nullptr;
        if (range.last <= range.first || !m_first) return;
        // The last run that ends at or before the range's begin (ends grow with the list).
        s.run = LastWhere([&](const CLTextRun& r) { return r.Range().last <= range.first; });
    });
}

void CLTextRanges::SetEndOfTextRun(uint32_t afterMakeUp, uint32_t stopAfterTab) {
    m_afterMakeUp = afterMakeUp;
    m_stopAfterTab = stopAfterTab;
}

void CLTextRanges::SetEndOfTextRunBeforeMakeUp(uint32_t beforeMakeUp) { m_beforeMakeUp = beforeMakeUp; }

// Gives the exclusive end that the rules allow a piece going on at `from`. A letter found by the
// "before" rule is left out of the piece; one found by the "after" or tab rule is included, hence
// the + 1. With `from` 12, a "before" letter at 18, an "after" letter at 15 and a tab at 20, the
// limits are 18, 16 and 21, and the answer is 16. It can lie beyond the run's end, so callers take
// the minimum with that.
int32_t CLTextRanges::CutLimit(int32_t from, int32_t runEnd) {
    // The searches stop at the run's end: the piece ends there anyway, and a search that finds nothing
    // before it answers the letter count, as one to the end of the page would for this piece.
    const CLPPhysicalPage& page = Page();
    // 64 bits wide, so that adding 1 to a found position cannot overflow.
    int64_t limit = std::numeric_limits<int64_t>::max();
    int32_t found = 0;
    if (m_beforeMakeUp != 0) {
        // Starting one letter later keeps a matching first letter from ending its own piece at
        // once, which would leave the walk standing still. At the largest position there is no
        // later one to start from.
        const int32_t start = from == std::numeric_limits<int32_t>::max() ? from : from + 1;
        page.FindNextMakeUp(start, m_beforeMakeUp, &found, runEnd);
        limit = found;
    }
    if (m_afterMakeUp != 0) {
        page.FindNextMakeUp(from, m_afterMakeUp, &found, runEnd);
        limit = std::min<int64_t>(limit, int64_t{found} + 1);
    }
    if (m_stopAfterTab != 0) {
        page.FindNextTab(from, &found, runEnd);
        limit = std::min<int64_t>(limit, int64_t{found} + 1);
    }
    return static_cast<int32_t>(std::min<int64_t>(limit, std::numeric_limits<int32_t>::max()));
}

// Tries the rest of the current run first, then moves to the next run. With rules on, a run 10-25
// in the range 12-30 with a tab at 15 gives the pieces 10-16 and 16-25, the first clipped to 12-16
// by GetTextRunRange. A return of 0 leaves `*run` null.
int32_t CLTextRanges::NextTextRun(CLTextRun** run, int32_t handle) {
    return V_GUARD(GetObjId(), {
        Slot& s = SlotOf(handle);
        if (run) *run = nullptr;
        if (s.rangeEnd <= s.pieceEnd) return int32_t{0};
        const bool rules = RulesOn();
        if (rules) {
            // Moves the start from -1 or from before the range to its begin, so a rule match ahead
            // of the range does not cut the first piece.
            if (s.pieceEnd <= s.rangeBegin) s.pieceEnd = s.rangeBegin;
            // The tab search refuses a start beyond the letters; the page's own search reports it.
            if (m_stopAfterTab != 0 && s.pieceEnd > GetLetterCount()) {
                int32_t found = 0;
                Page().FindNextTab(s.pieceEnd, &found);
            }
        }
        const int32_t from = s.pieceEnd;

        // The rest of the current run, when the rules cut it into pieces.
        if (rules && s.run) {
            // The current run has a rest only if it reaches beyond the last piece and that piece
            // began inside it. A slot just set before its range fails this test and goes on to the
            // next run.
            const _LS_COUNTRANGE r = s.run->Range();
            if (r.last > s.pieceEnd && r.first <= s.pieceBegin) {
                if (s.pieceEnd >= s.rangeEnd) return int32_t{0};
                const int32_t end = std::min({r.last, CutLimit(from, r.last), s.rangeEnd});
                s.pieceBegin = s.pieceEnd;
                s.pieceEnd = end;
                if (run) *run = s.run;
                return int32_t{1};
            }
        }

        // The next run; empty ones are removed on the way when the file may change.
        CLTextRun* next = nullptr;
        _LS_COUNTRANGE r{0, 0};
        for (;;) {
            // No current run means the walk starts at the first run, provided the range is not
            // empty.
            next = s.run ? s.run->m_next : (s.rangeBegin < s.rangeEnd ? m_first : nullptr);
            s.run = next;
            if (!next) return int32_t{0};
            r = next->Range();
            // Stops at a run with letters, or at any run when the file may not change. An empty
            // run can then be given as an empty piece.
            if (r.last > r.first || !m_owner || !m_owner->CanModify(m_localId)) break;
            // The slot steps back before the run goes, and the next round takes the successor from
            // there. If the first run was removed, the slot holds null and the new first run is
            // taken.
            s.run = next->m_prev;
            RemoveRun(next);
        }
        if (r.first >= s.rangeEnd) return int32_t{0};
        s.pieceBegin = r.first;
        s.pieceEnd = rules ? std::min(r.last, CutLimit(from, r.last)) : r.last;
        const int32_t b = std::max(s.pieceBegin, s.rangeBegin);
        const int32_t e = std::min(s.pieceEnd, s.rangeEnd);
        if (e >= s.rangeBegin && b >= 0 && b < s.rangeEnd && e >= 0) {
            if (run) *run = next;
            return int32_t{1};
        }
        return int32_t{0};
    });
}

void CLTextRanges::GetTextRunRange(_LS_COUNTRANGE* range, int32_t handle) {
    // Pieces are stored as cut from the run and clipped only here, so a piece may reach past the
    // range inside the slot. After InitIteratorInRange and before the first step the piece is
    // still -1, which gives (-1, -1) even though the slot may have a run.
    V_GUARD(GetObjId(), {
        if (!range) V_RAISE(L_ERROR_PARAMETER, "Null pointer argument", GetObjId());
        const Slot& s = SlotOf(handle);
        *range = _LS_COUNTRANGE{-1, -1};
        if (!s.run) return;
        const int32_t b = std::max(s.pieceBegin, s.rangeBegin);
        const int32_t e = std::min(s.pieceEnd, s.rangeEnd);
        if (e < s.rangeBegin || b >= s.rangeEnd) return;
        *range = _LS_COUNTRANGE{b, e};
    });
}

// Does not move the slot. Right after InitIteratorInRange this is the run before the range, not
// the first one inside it.
int32_t CLTextRanges::GetCurrentRun(CLTextRun** run, int32_t handle) {
    return V_GUARD(GetObjId(), {
        CLTextRun* current = SlotOf(handle).run;
        if (run) *run = current;
        return current ? int32_t{1} : int32_t{0};
    });
}

// ---- changing a range ------------------------------------------------------------------------------------

void CLTextRanges::SplitRunsAtRange(_LS_COUNTRANGE range, int32_t handle) {
    // The slot is placed after both cuts, because the run that begins at the range's first
    // position may exist only then. With runs 0-10 and 10-25 and the range 4-12, the cuts give
    // 0-4, 4-10, 10-12 and 12-25, and the slot stands on 4-10.
    V_GUARD(GetObjId(), {
        Slot& s = SlotOf(handle);
        if (range.first < 0 || range.last < 0) V_RAISE(L_FERROR_INTERNAL, "", GetObjId());
        if (CLTextRun* made = MakeFirstRunIfNeeded()) s.run = made;
        s.run = m_first;
        s.rangeBegin = range.first;
        s.rangeEnd = range.last;
        // Only the runs holding the two bounds change; the tree finds them without a walk.
        CutAt(range.first);
        CutAt(range.last);
        s.run = LastWhere([&](const CLTextRun& r) { return r.Range().first <= range.first; });
        MarkModified();
    });
}

// The slot moves on even when the answer is 0, and `*run` is then still set to the run outside the
// range, so callers must go by the return value. After a split at 4-12 it answers 1 for 4-10 and
// 10-12, then 0 for 12-25.
int32_t CLTextRanges::NextRunInRange(CLTextRun** run, int32_t handle) {
    return V_GUARD(GetObjId(), {
        Slot& s = SlotOf(handle);
        CLTextRun* current = s.run;
        if (run) *run = current;
        if (!current) return int32_t{0};
        s.run = current->m_next;
        const _LS_COUNTRANGE r = current->Range();
        return s.rangeBegin <= r.first && r.last <= s.rangeEnd ? int32_t{1} : int32_t{0};
    });
}

// ---- following letter edits -----------------------------------------------------------------------------

void CLTextRanges::ExtendToLetterCount() {
    // Only adds: with the last run ending at 25 and 30 letters the new run is 25-30, while a last
    // run that already reaches the count is left as it is.
    V_GUARD(GetObjId(), {
        if (!m_first) {
            MakeFirstRunIfNeeded();
            return;
        }
        const int32_t c = GetLetterCount();
        const int32_t end = m_last->Range().last;
        if (end >= c) return;
        auto run = std::make_unique<CLTextRun>(this, _LS_COUNTRANGE{end, c});
        LinkAfter(m_last, run.release());
        MarkModified();
    });
}

void CLTextRanges::RemoveEmptyRuns(_LS_COUNTRANGE) {
    V_GUARD(GetObjId(), {
        for (CLTextRun* run = m_first; run;) {
            // Taken first, since RemoveRun leaves `run` unusable.
            CLTextRun* next = run->m_next;
            const _LS_COUNTRANGE r = run->Range();
            if (r.last <= r.first) RemoveRun(run);
            run = next;
        }
    });
}

void CLTextRanges::DeleteAllRuns() {
    // Write access is checked before the first run goes. The loop ends because each Remove takes
    // the first run out of the list.
    V_GUARD(GetObjId(), {
        CheckWritable();
        while (m_first) m_first->Remove();
        MarkModified();
    });
}

// ---- seldom used -----------------------------------------------------------------------------------------

void CLTextRanges::RewindIterator(int32_t handle) {
    // Resets only the run, not the range or the last piece. It pairs with StepIterator, which
    // gives the current run before moving; NextTextRun would step past the first run.
    V_GUARD(GetObjId(), { SlotOf(handle).run = m_first; });
}

// Goes by the list alone, without regard to the slot's range or the end-of-run rules. At the end
// it keeps giving null.
CLTextRun* CLTextRanges::StepIterator(int32_t handle) {
    return V_GUARD(GetObjId(), {
        Slot& s = SlotOf(handle);
        CLTextRun* current = s.run;
        if (current) s.run = current->m_next;
        return current;
    });
}

uint32_t CLTextRanges::GetFirstRangeId() const { return m_first ? m_first->m_rangeId : 0; }

// The range is taken as given. It has to begin where the last run ends, since the searches by
// position depend on ranges that rise along the list.
void CLTextRanges::AppendRun(_LS_COUNTRANGE range) {
    V_GUARD(GetObjId(), {
        if (!m_first) return;
        auto run = std::make_unique<CLTextRun>(this, range);
        LinkAfter(m_last, run.release());
        MarkModified();
    });
}

// ---- stored form and dump ------------------------------------------------------------------------------

void CLTextRanges::Write(CLObjData& buffer) {
    // The counterpart of ReadRuns: fields and their order must change in both together. The
    // closing 0 is what ends the reading loop, which is why no run may be stored with range id 0.
    V_GUARD_SELF({
        WriteBase(buffer);
        for (const CLTextRun* run = m_first; run; run = run->m_next) {
            buffer.WriteRangeId(run->m_rangeId);
            vantu::StoreCharAttr(buffer, run->m_format);
            buffer.WriteLocalId(run->m_styleId);
            buffer.WriteLocalId(run->m_fontId);
        }
        buffer.WriteRangeId(0);
    });
}

void CLTextRanges::Dump(char* buffer, size_t size) {
    if (!buffer || size == 0) return;
    // Adds to the text already in the buffer: with a size of 64 and 10 characters present, 54
    // remain. strnlen keeps the count inside the buffer even if no terminator is found.
    size_t remaining = size - strnlen(buffer, size);
    L_AddStr(buffer, "********** CLTextRanges **********\n", &remaining);
    L_AddStr(buffer, "LocalId: ", &remaining);
    L_AddUIntStr(buffer, m_localId, &remaining);
    L_AddStr(buffer, "\n", &remaining);
    L_AddStr(buffer,
             "Text Runs (RangeId, (set,size,style,under,strike,subSuper,fColor,bColor,lang,spacing), "
             "CharStyleId):\n",
             &remaining);
    // The font id is stored by Write but not printed here.
    for (const CLTextRun* run = m_first; run; run = run->m_next) {
        L_AddUIntStr(buffer, run->m_rangeId, &remaining);
        L_AddStr(buffer, " , ", &remaining);
        L_AddCharAttrStr(buffer, &remaining, run->m_format);
        L_AddStr(buffer, " , ", &remaining);
        L_AddUIntStr(buffer, run->m_styleId, &remaining);
        L_AddStr(buffer, "\n", &remaining);
    }
}

void RegisterTextRangesClasses(vantu::ObjectFactory& factory) {
    // Loading and checking are registered side by side; both end up in ReadRuns.
    factory.Register(OBJTYP_TEXTRANGES, {vantu::LoadObject<CLTextRanges>, nullptr, CLTextRanges::CheckRecord});
}
