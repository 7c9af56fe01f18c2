// The character-format runs of a logical page (object type 53).
//
// The logical page creates it together with itself and is its parent. It holds the page's runs
// (CLTextRun) in letter order: each run begins where the one before it ends, and once the first run
// exists the runs cover the letters [0, letter count) of the physical page as long as letters are
// appended through the logical page. Letters inserted inside the page join a run through its text
// range; letters appended get a run of their own (ExtendToLetterCount); runs emptied by deletions
// go (RemoveEmptyRuns, and on the way in NextTextRun and MergeWithNext). The first run is made on
// demand, over all letters, by the first iteration, split or extension on a page with letters.
//
// Iterator slots: callers take a slot (CreateIterator, a handle that is its index), walk a range of
// the page piece by piece (InitIteratorInRange, NextTextRun) and give the slot back
// (DeleteIterator). Slots live in memory only; the array grows 16 at a time and never shrinks. A
// handle below 0, beyond the array or of a slot not in use is L_ERROR_PARAMETER "Unknown iterator"
// (DeleteIterator ignores a negative handle). The three end-of-run rules belong to the object,
// not to a slot: every walk uses the values set last. When a run is freed (merged away or removed),
// every slot standing on it moves to the run before it (or to none), so no slot ever points at a
// freed run.
//
// While the object is locked it holds one lock on the page's physical page per lock of its own
// (OnOpen / OnClose); every operation that reaches the letters needs that page and fails with
// L_ERROR_OBJID "Bad localId" without it. A page whose header has no physical page (yet) counts as a
// page without letters; the physical page is looked for again at the next lock.
//
// Cost: a position finds its run through a search tree over the runs (logarithmic in the number of
// runs); splits, merges and removals touch only neighbours; a walk step looks at the current run,
// its successor and the letters of the piece it gives.
//
// Stored record after the base part: one entry per run in list order (u32 range id, not 0; the
// character format in the layout of the file version, see TextFormat.h; u32 character style; u32
// font), then a u32 0. A record cut inside an entry fails with L_FERROR_FILEFORMAT "Data Length".
//
// Failures of the physical page and of the table pass on stamped with this unit; anything else
// becomes L_FERROR_INTERNAL with an empty message.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "VantuRecords.h"
#include "core/VantuObject.h"

class CLPPhysicalPage;
class CLTextRun;

namespace vantu {
class ObjectFactory;
}

class CLTextRanges : public CVantuObject {
public:
    static constexpr uint32_t kObjType = OBJTYP_TEXTRANGES;
    // Slots are added this many at a time.
    static constexpr int32_t kSlotStep = 16;

    // A new object under `parentLocalId`: no runs, no slots, rules off.
    CLTextRanges(CVantuObjList* table, uint32_t parentLocalId);
    // The load form: the runs in record order.
    CLTextRanges(CVantuObjList* table, CLObjData& record);
    // Reads a record as the load form does and keeps nothing (the factory's record check).
    static void CheckRecord(CVantuObjList& table, CLObjData& record);
    // Frees the runs and the slots; their ranges stay in the range list.
    ~CLTextRanges() override;

    // Take / give back one lock on the physical page (found through the page header the first time).
    void OnOpen() override;
    // The physical page is known and held still, as it was, and holds what it holds still.
    bool HoldsStill() const override;
    // The physical page these runs hold (null while they hold none).
    const CLPPhysicalPage* HeldPhysicalPage() const { return m_pageLocks > 0 ? m_physicalPage : nullptr; }
    void OnClose() override;
    void Dump(char* buffer, size_t size) override;
    void Write(CLObjData& buffer) override;
    // A slot after Write that does nothing.
    virtual void ReservedAfterWrite() {}

    // ---- iterator slots ------------------------------------------------------------------------------
    // Takes the first free slot (growing the array when every slot is in use); its current run is
    // the first run, its range and piece are those of its last use.
    void CreateIterator(int32_t* handle);
    void DeleteIterator(int32_t handle);
    // Whether the handle names a slot in use.
    bool IsIteratorInUse(int32_t handle) const;
    // The slot covers [0, letter count) / the range (not tested); no piece, no current run, except
    // that InitIteratorInRange stands on the last run that ends at or before the range's begin.
    void InitIterator(int32_t handle);
    void InitIteratorInRange(_LS_COUNTRANGE range, int32_t handle);
    // The end-of-run rules: a piece ends after a letter with any of `afterMakeUp`, after each tab when
    // `stopAfterTab` is not 0, before a letter with any of `beforeMakeUp` (never before the piece's
    // first letter). 0 switches a rule off.
    void SetEndOfTextRun(uint32_t afterMakeUp, uint32_t stopAfterTab);
    void SetEndOfTextRunBeforeMakeUp(uint32_t beforeMakeUp);
    // The next piece of the slot's walk: 1 and its run, or 0 at the end. Empty runs met on the way are
    // removed when the file may be changed.
    int32_t NextTextRun(CLTextRun** run, int32_t handle);
    // The slot's last piece clipped to its range; (-1, -1) without a current run or outside the range.
    void GetTextRunRange(_LS_COUNTRANGE* range, int32_t handle);
    // The slot's current run (null when none); 1 when there is one.
    int32_t GetCurrentRun(CLTextRun** run, int32_t handle);

    // ---- changing a range -------------------------------------------------------------------------
    // Splits the runs at the range's two bounds and sets the slot on the last run that begins at or
    // before the range's first position. A negative bound is L_FERROR_INTERNAL with nothing changed.
    void SplitRunsAtRange(_LS_COUNTRANGE range, int32_t handle);
    // The slot's current run and a step to the next one; 1 when that run lies wholly inside the
    // slot's range.
    int32_t NextRunInRange(CLTextRun** run, int32_t handle);

    // ---- following letter edits -------------------------------------------------------------------------
    // Covers letters appended after the last run with a new run of the default format (with no run
    // yet: one run over all letters).
    void ExtendToLetterCount();
    // Removes every run whose range is empty; the argument is not used.
    void RemoveEmptyRuns(_LS_COUNTRANGE range);
    // Deletes every run together with its range (the logical page's deletion).
    void DeleteAllRuns();

    // ---- seldom used -------------------------------------------------------------------------------
    void RewindIterator(int32_t handle);
    // The slot's current run (null for none), and a step to the next run.
    CLTextRun* StepIterator(int32_t handle);
    // The first run's range id, 0 without runs.
    uint32_t GetFirstRangeId() const;
    // Links a new run over `range` after the last run; nothing happens while there is no run.
    void AppendRun(_LS_COUNTRANGE range);

    // ---- for the runs, the logical page and tests -------------------------------------------------
    // The physical page held open for this object; L_ERROR_OBJID "Bad localId" when none is held.
    CLPPhysicalPage& Page();
    // The physical page's letter count; 0 while the page header has no physical page.
    int32_t GetLetterCount();
    CLTextRun* GetFirstRun() const { return m_first; }
    CLTextRun* GetLastRun() const { return m_last; }
    size_t GetRunCount() const { return m_runCount; }
    int32_t GetSlotCount() const { return static_cast<int32_t>(m_slots.size()); }
    uint32_t GetAfterMakeUpRule() const { return m_afterMakeUp; }
    uint32_t GetStopAfterTabRule() const { return m_stopAfterTab; }
    uint32_t GetBeforeMakeUpRule() const { return m_beforeMakeUp; }

private:
    friend class CLTextRun;

    struct Slot {
        CLTextRun* run = nullptr;
        int32_t rangeBegin = -1;
        int32_t rangeEnd = -1;
        int32_t pieceBegin = -1;
        int32_t pieceEnd = -1;
        uint8_t inUse = 0;
    };

    Slot& SlotOf(int32_t handle);
    // A new first run over all letters when there is none and the page has letters; returns it (or
    // null).
    CLTextRun* MakeFirstRunIfNeeded();
    // Links `run` right after `after` (first when null) in the list and the tree.
    void LinkAfter(CLTextRun* after, CLTextRun* run);
    // Takes `run` out of the list and the tree; slots on it move to the run before it.
    void Unlink(CLTextRun* run);
    // Lifts `run` above its parent in the tree; the in-order sequence stays.
    void RotateUp(CLTextRun* run);
    // Removes an empty run met by a walk.
    void RemoveRun(CLTextRun* run);
    // The last run (in list order) for which `pred` holds, given that it holds for a prefix.
    template <class Pred> CLTextRun* LastWhere(Pred&& pred) const;
    // Splits the run that holds `position` strictly inside.
    void CutAt(int32_t position);
    // The cut limit of the end-of-run rules for a piece that ends at `from` and is taken from a run
    // that ends at `runEnd`: only the letters up to the run's end are searched, which gives the same
    // piece as a search to the end of the page.
    int32_t CutLimit(int32_t from, int32_t runEnd);
    bool RulesOn() const { return m_afterMakeUp != 0 || m_stopAfterTab != 0 || m_beforeMakeUp != 0; }
    void FreeRuns() noexcept;
    // The stored runs in their order, read by the load form into new runs and by the check into one
    // scratch run kept nowhere: `take(rangeId)` gives the run whose fields are read next, `keep()`
    // takes it once they are read.
    template <class Take, class Keep>
    static void ReadRuns(CLObjData& record, _LS_OBJID id, Take&& take, Keep&& keep);
    uint32_t NextPriority();

    CLTextRun* m_first = nullptr;
    CLTextRun* m_last = nullptr;
    CLTextRun* m_root = nullptr;
    size_t m_runCount = 0;
    uint32_t m_physicalPageId = 0;
    CLPPhysicalPage* m_physicalPage = nullptr;
    // Locks this object holds on the physical page.
    int32_t m_pageLocks = 0;
    uint32_t m_afterMakeUp = 0;
    uint32_t m_stopAfterTab = 0;
    uint32_t m_beforeMakeUp = 0;
    std::vector<Slot> m_slots;
    uint32_t m_seed = 0x9E3779B9u;
};

// Registers the load form of type 53 with the object factory.
void RegisterTextRangesClasses(vantu::ObjectFactory& factory);
