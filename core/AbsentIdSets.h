// Identifiers known not to name any object, per session slot.
//
// A CLAbsentIdSets belongs to one session slot and maps a page number (the page part of an
// _LS_OBJID) to the CLIdIntervalSet of local ids of that page that are known to be absent: ids of
// deleted objects, ids below a file's max id that have no record, the ids of a removed page.
//
// The sets are a negative cache and nothing more. "Recorded absent" is a sure answer (the id
// names nothing); "not recorded" says nothing at all, even for a registered page whose set is
// empty: the owning table has to be asked. A page is registered when it has an entry, possibly
// empty; registration only tells that the page's absent ids have been gathered once, so they are
// not gathered again.
//
// Runs of absent ids are kept as closed intervals that never touch, so a gap of any length costs
// one interval and one call (AddRange); lookups are logarithmic. Not thread-safe: every use is
// inside the manager's critical section.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "VantuTypes.h"

class CLIdIntervalSet {
public:
    // Adds one id, joining it with the intervals it touches.
    void Add(uint32_t localId) { AddRange(localId, localId); }
    // Adds every id of [first, last]; nothing when first > last.
    void AddRange(uint32_t first, uint32_t last);
    bool Contains(uint32_t localId) const;
    bool IsEmpty() const { return m_intervals.empty(); }
    size_t IntervalCount() const { return m_intervals.size(); }
    // The intervals, first -> last, in ascending order.
    const std::map<uint32_t, uint32_t>& Intervals() const { return m_intervals; }

private:
    std::map<uint32_t, uint32_t> m_intervals;
};

class CLAbsentIdSets {
public:
    bool HasPage(uint16_t page) const { return GetPageSet(page) != nullptr; }
    // Registers the page with an empty set; an existing entry is kept as it is.
    void AddPage(uint16_t page) { Registered(page); }
    void RemovePage(uint16_t page) {
        if (auto* set = Find(page)) set->reset();
    }
    void Clear() {
        m_pages.clear();
        for (auto& set : m_high) set.reset();
    }
    // Records the local part of `id` under its page, registering the page first. The null id is
    // ignored; the slot part is not looked at.
    void AddId(_LS_OBJID id);
    // Records local ids [first, last] of `page` in one step (registering the page first).
    void AddRange(uint16_t page, uint32_t first, uint32_t last);
    // True for the null id and for a recorded id. False means "not known to be absent".
    bool IsAbsent(_LS_OBJID id) const;
    // The set of a page, null when the page is not registered.
    const CLIdIntervalSet* GetPageSet(uint16_t page) const {
        const auto* set = const_cast<CLAbsentIdSets*>(this)->Find(page);
        return set ? set->get() : nullptr;
    }

private:
    using Set = std::unique_ptr<CLIdIntervalSet>;
    // The place of a page's set; null for a page number above those held so far.
    Set* Find(uint16_t page) {
        if (page >= kFirstHigh) return &m_high[page - kFirstHigh];
        return page < m_pages.size() ? &m_pages[page] : nullptr;
    }
    CLIdIntervalSet& Registered(uint16_t page);
    // By page number: every lookup of an identifier asks here, so it costs an array access. The
    // pages are numbered from 1 up; the two numbers at the top (the virtual page and the output
    // document) have places of their own.
    static constexpr uint32_t kFirstHigh = 0xFFFE;
    std::vector<Set> m_pages;
    Set m_high[2];
};
