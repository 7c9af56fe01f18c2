// Absent-identifier sets: interval joining, ranges of any size, and the negative-cache reading.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "core/AbsentIdSets.h"

namespace {

using Intervals = std::vector<std::pair<uint32_t, uint32_t>>;

Intervals Of(const CLIdIntervalSet& s) { return Intervals(s.Intervals().begin(), s.Intervals().end()); }

TEST(IdIntervalSetTest, AddsJoinTouchingIntervals) {
    struct Case {
        const char* name;
        std::vector<std::pair<uint32_t, uint32_t>> adds; // ranges added in order
        Intervals expect;
    } cases[] = {
        {"3, 5, 4 join", {{3, 3}, {5, 5}, {4, 4}}, {{3, 5}}},
        {"adding again changes nothing", {{3, 5}, {4, 4}}, {{3, 5}}},
        {"extends a following interval", {{8, 9}, {7, 7}}, {{7, 9}}},
        {"extends then appends", {{8, 9}, {7, 7}, {10, 10}}, {{7, 10}}},
        {"apart stays apart", {{1, 1}, {3, 3}}, {{1, 1}, {3, 3}}},
        {"range swallows several", {{2, 2}, {5, 6}, {9, 9}, {12, 12}, {3, 10}}, {{2, 10}, {12, 12}}},
        {"range touching both sides", {{1, 4}, {10, 12}, {5, 9}}, {{1, 12}}},
        {"range inside one", {{1, 100}, {20, 30}}, {{1, 100}}},
        {"empty range ignored", {{5, 4}}, {}},
        {"ends of the id space", {{0xFFFFFFFE, 0xFFFFFFFF}, {0, 1}, {2, 0xFFFFFFFD}}, {{0, 0xFFFFFFFF}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLIdIntervalSet s;
        for (auto [first, last] : c.adds) {
            if (first == last)
                s.Add(first);
            else
                s.AddRange(first, last);
        }
        EXPECT_EQ(Of(s), c.expect);
    }
}

TEST(IdIntervalSetTest, ContainsAgreesWithAPlainSet) {
    // A fixed pseudo-random mix of single ids and ranges checked against std::set.
    CLIdIntervalSet s;
    std::set<uint32_t> plain;
    uint32_t x = 12345;
    for (int i = 0; i < 400; ++i) {
        x = x * 1103515245u + 12345u;
        uint32_t a = (x >> 8) % 500, len = (x >> 20) % 4;
        s.AddRange(a, a + len);
        for (uint32_t k = a; k <= a + len; ++k) plain.insert(k);
    }
    for (uint32_t id = 0; id < 520; ++id) EXPECT_EQ(s.Contains(id), plain.count(id) == 1) << id;
    // Never two touching intervals.
    uint64_t prevLast = 0;
    bool first = true;
    for (auto [lo, hi] : s.Intervals()) {
        EXPECT_LE(lo, hi);
        if (!first) {
            EXPECT_GT(lo, prevLast + 1);
        }
        prevLast = hi;
        first = false;
    }
}

TEST(IdIntervalSetTest, AHugeGapIsOneInterval) {
    CLIdIntervalSet s;
    s.AddRange(1, 0xFFFFFFEF);
    EXPECT_EQ(s.IntervalCount(), 1u);
    EXPECT_TRUE(s.Contains(1));
    EXPECT_TRUE(s.Contains(0xFFFFFFEF));
    EXPECT_FALSE(s.Contains(0));
    EXPECT_FALSE(s.Contains(0xFFFFFFF0));
}

TEST(AbsentIdSetsTest, PagesAndIds) {
    CLAbsentIdSets sets;
    // The null id is absent without anything added, and adding it changes nothing.
    EXPECT_TRUE(sets.IsAbsent(0));
    sets.AddId(0);
    EXPECT_FALSE(sets.HasPage(0));

    // A registered page with an empty set knows of no absent id: "not absent" is no answer.
    sets.AddPage(2);
    EXPECT_TRUE(sets.HasPage(2));
    EXPECT_FALSE(sets.IsAbsent(VantuMakeId(1, 2, 99)));

    // AddId on an unregistered page registers it; the slot part does not matter.
    sets.AddId(VantuMakeId(3, 5, 7));
    EXPECT_TRUE(sets.HasPage(5));
    EXPECT_TRUE(sets.IsAbsent(VantuMakeId(9, 5, 7)));
    EXPECT_FALSE(sets.IsAbsent(VantuMakeId(3, 5, 8)));

    // AddPage keeps an existing entry.
    sets.AddPage(5);
    EXPECT_TRUE(sets.IsAbsent(VantuMakeId(3, 5, 7)));

    sets.AddRange(0xFFFE, 10, 20);
    EXPECT_TRUE(sets.IsAbsent(VantuMakeId(1, 0xFFFE, 15)));
    EXPECT_EQ(sets.GetPageSet(0xFFFE)->IntervalCount(), 1u);
    EXPECT_EQ(sets.GetPageSet(4), nullptr);

    sets.RemovePage(5);
    EXPECT_FALSE(sets.HasPage(5));
    EXPECT_FALSE(sets.IsAbsent(VantuMakeId(3, 5, 7)));
    sets.Clear();
    EXPECT_FALSE(sets.HasPage(2));
    EXPECT_FALSE(sets.HasPage(0xFFFE));
    EXPECT_TRUE(sets.IsAbsent(0));
}

} // namespace
