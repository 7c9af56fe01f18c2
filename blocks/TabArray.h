// The tab stops of one paragraph-format holder: a paragraph, a page or document paragraph style, a
// document paragraph attribute, an output paragraph.
//
// Order: ascending by position, compared as signed 32-bit values; tabs of equal position keep the
// order in which they were given or added (a new tab goes after those already at its position).
// Alignment and leader play no part in the order. Only Adopt takes tabs as they come, because a
// load must give back the stored order so that a file is written back as it was read.
//
// Cursor: every holder has one cursor over its tabs, shared by all its callers. InitCursor and
// Clear put it on the first tab; Next hands out the tab under it and moves it on. Set, Add and
// Delete leave its index alone, so after them it may stand past the end (Next then finds nothing).
// Whether the caller opened the holder is the holder's test, not this class's.
//
// Copies for callers go into the calling thread's result buffer (the manager must exist). Failures
// are thrown as CLError carrying the holder's identifier that each call is given; a refused call
// changes nothing. Not thread-safe: holders are reached under the manager's critical section.
#pragma once

#include <cstdint>
#include <vector>

#include "VantuRecords.h"
#include "codec/LObjData.h"

class CLTabArray {
public:
    CLTabArray() = default;

    int32_t Count() const { return static_cast<int32_t>(m_tabs.size()); }
    bool Empty() const { return m_tabs.empty(); }
    // The tabs in order; null when there are none. Valid until the array changes.
    const _LS_TAB* Data() const { return m_tabs.empty() ? nullptr : m_tabs.data(); }
    const _LS_TAB& operator[](int32_t i) const { return m_tabs[static_cast<size_t>(i)]; }

    // Tabs are stored in their holder's paragraph format: its fields before the tabs (100 bytes in
    // the smallest layout, TextFormat.h, the tab count included), then 12 bytes a tab; beside the
    // object's part a record holds no more than kMaxTabs of them.
    static constexpr uint64_t kMaxTabs =
        vantu::RecordEntriesMax(vantu::kRecordBaseBytes + 100, sizeof(_LS_TAB));
    // What Set refuses, with L_ERROR_PARAMETER and `holder`: a negative count ("negative number of
    // tab"), a null array with a positive count ("Null pointer argument") and more than kMaxTabs
    // ("too many tabs for one record ..."). A holder that changes several fields in one call runs
    // this before it changes any of them.
    static void CheckSet(const _LS_TAB* tabs, int32_t count, _LS_OBJID holder);
    // Replaces the tabs by a sorted copy of `count` tabs (none for 0).
    void Set(const _LS_TAB* tabs, int32_t count, _LS_OBJID holder);
    // Inserts the tab after every tab whose position is not greater; no check of its values.
    void Add(const _LS_TAB& tab);
    // Removes the first tab, in order, whose position equals tab.position (alignment and leader are
    // not compared) and returns true. When no tab has that position nothing changes, the warning
    // L_WARNING_NOTFOUND "Tab Not Found" is recorded as the last error with `holder` and logged,
    // and false is returned.
    bool Delete(const _LS_TAB& tab, _LS_OBJID holder);
    // Removes every tab and puts the cursor on the first tab.
    void Clear();
    // Takes over an array of `count` tabs as it is, unsorted, and frees it (delete[]): the form in
    // which a record's reader hands out the tabs it read. A null array or a count below 1 leaves
    // no tabs. The cursor goes to the first tab.
    void Adopt(_LS_TAB* loaded, int32_t count);

    void InitCursor() { m_cursor = 0; }
    // The tab under the cursor: written to *tab with true, and the cursor moves on; past the last
    // tab false, *tab untouched. A null tab is L_ERROR_PARAMETER with `holder`.
    bool Next(_LS_TAB* tab, _LS_OBJID holder);
    int32_t CursorIndex() const { return m_cursor; }

    // A copy of the tabs in the calling thread's result buffer, which is emptied first; with no
    // tabs the buffer is left alone and null is returned.
    _LS_TAB* ToResultBuffer() const;
    // The form of the getters: the count, and the copy (ToResultBuffer) or null. Null out
    // pointers are L_ERROR_PARAMETER with `holder`, before anything is written. Count is i32 or
    // u32, as the holder's interface has it.
    void CopyOut(_LS_TAB** tabs, int32_t* count, _LS_OBJID holder) const;
    void CopyOut(_LS_TAB** tabs, uint32_t* count, _LS_OBJID holder) const;

private:
    std::vector<_LS_TAB> m_tabs;
    int32_t m_cursor = 0;
};
