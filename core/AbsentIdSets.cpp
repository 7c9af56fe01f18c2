#define VANTU_UNIT "AbsentIdSets"

#include "core/AbsentIdSets.h"

#include <iterator>

void CLIdIntervalSet::AddRange(uint32_t first, uint32_t last) {
    if (first > last) return;
    // 64-bit bounds so that ids 0 and 0xFFFFFFFF need no special case: an interval touches the
    // new range when it starts at or before last + 1 and ends at or after first - 1.
    uint64_t lo = first, hi = last;
    auto it = m_intervals.upper_bound(last);
    if (last != UINT32_MAX && it != m_intervals.end() && it->first == last + 1) ++it;
    // Walk back over every interval that overlaps or touches [first, last] and swallow it.
    while (it != m_intervals.begin()) {
        auto prev = std::prev(it);
        if (static_cast<uint64_t>(prev->second) + 1 < lo) break;
        if (prev->first < lo) lo = prev->first;
        if (prev->second > hi) hi = prev->second;
        it = m_intervals.erase(prev);
    }
    m_intervals.emplace(static_cast<uint32_t>(lo), static_cast<uint32_t>(hi));
}

bool CLIdIntervalSet::Contains(uint32_t localId) const {
    auto it = m_intervals.upper_bound(localId);
    if (it == m_intervals.begin()) return false;
    return std::prev(it)->second >= localId;
}

CLIdIntervalSet& CLAbsentIdSets::Registered(uint16_t page) {
    if (page < kFirstHigh && page >= m_pages.size()) m_pages.resize(size_t{page} + 1);
    Set& set = *Find(page);
    if (!set) set = std::make_unique<CLIdIntervalSet>();
    return *set;
}

void CLAbsentIdSets::AddId(_LS_OBJID id) {
    if (id == 0) return;
    Registered(VantuIdPage(id)).Add(VantuIdLocal(id));
}

void CLAbsentIdSets::AddRange(uint16_t page, uint32_t first, uint32_t last) {
    Registered(page).AddRange(first, last);
}

bool CLAbsentIdSets::IsAbsent(_LS_OBJID id) const {
    if (id == 0) return true;
    const CLIdIntervalSet* set = GetPageSet(VantuIdPage(id));
    return set && !set->IsEmpty() && set->Contains(VantuIdLocal(id));
}
