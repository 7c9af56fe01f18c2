// The page table's lookup by page number against a plain list walked from the front, over many
// pages added, inserted, removed and exchanged, also when numbers repeat after the next number
// was set back.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

#include "core/LPageTable.h"

namespace {

// Drives a page table and a plain vector through the same random operations and compares the two
// after each step. The model numbers new pages from its own counter and finds a page by scanning
// from the front, so among repeated numbers the first in page order wins. Walk brings the table's
// entries into the model's pair form, so both sides compare directly.
struct Model {
    std::vector<std::pair<uint16_t, uint32_t>> entries; // page number, header id; in page order
    uint16_t next = 1;

    auto Find(uint16_t page) {
        return std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.first == page; });
    }
};

std::vector<std::pair<uint16_t, uint32_t>> Walk(CLPageTable& t) {
    std::vector<std::pair<uint16_t, uint32_t>> out;
    CLPageTable::Entry e;
    // The cursor belongs to the table, so without the reset the walk could begin partway through.
    t.ResetIterator();
    while (t.NextEntry(e)) out.emplace_back(e.page, e.headerId);
    return out;
}

TEST(PageTableIndex, LookupsAndOrderFollowEveryChangeOfManyPages) {
    CLPageTable t;
    Model m;
    std::mt19937 random(2024);
    // Header ids are never reused, which tells entries with the same page number apart.
    uint32_t nextHeader = 100;
    const struct Phase {
        int steps;
        uint16_t setNext; // 0: leave the next number alone
    } phases[] = {{1500, 0}, {800, 1}, {800, 40}};
    for (const Phase& phase : phases) {
        if (phase.setNext) {
            t.SetNextPage(phase.setNext);
            m.next = phase.setNext;
        }
        for (int step = 0; step < phase.steps; ++step) {
            SCOPED_TRACE(testing::Message() << "next " << phase.setNext << " step " << step);
            const int op = static_cast<int>(random() % 10);
            const bool any = !m.entries.empty();
            const uint16_t some = any ? m.entries[random() % m.entries.size()].first : 0;
            // An empty list always adds, so the branches below can rely on some naming an existing
            // page.
            if (op < 3 || !any) {
                const uint32_t header = nextHeader++;
                ASSERT_EQ(t.AddPage(u"", header), m.next);
                m.entries.emplace_back(m.next++, header);
            } else if (op < 5) {
                const uint32_t header = nextHeader++;
                // About one insertion in four passes 0, which puts the new page at the front.
                const uint16_t previous = random() % 4 == 0 ? 0 : some;
                ASSERT_EQ(t.InsertPage(previous, u"", header), m.next);
                auto at = previous == 0 ? m.entries.begin() : std::next(m.Find(previous));
                m.entries.insert(at, {m.next++, header});
            } else if (op < 7) {
                t.RemovePage(some);
                m.entries.erase(m.Find(some));
            } else if (op < 9) {
                const uint16_t other = m.entries[random() % m.entries.size()].first;
                t.ChangePageOrder(some, other);
                // Whole pairs trade places, so each number keeps its header id; other may equal
                // some, and then nothing changes.
                std::iter_swap(m.Find(some), m.Find(other));
            } else {
                const uint32_t header = nextHeader++;
                t.SetPageHeaderId(some, header);
                m.Find(some)->second = header;
            }
            ASSERT_EQ(Walk(t), m.entries);
            ASSERT_EQ(t.GetCount(), m.entries.size());
            // Every number finds the first entry of that number in page order.
            for (const auto& [page, header] : m.entries) {
                const CLPageTable::Entry* e = t.FindEntry(page);
                ASSERT_NE(e, nullptr) << page;
                ASSERT_EQ(e->headerId, m.Find(page)->second) << page;
            }
            // With next at 40 this draws from 1 to 45, covering removed numbers and ones not yet
            // given; after a set-back the number may still be in use, hence the check.
            const uint16_t absent = static_cast<uint16_t>(1 + random() % (m.next + 5));
            if (m.Find(absent) == m.entries.end()) { ASSERT_EQ(t.FindEntry(absent), nullptr) << absent; }
        }
    }
}

} // namespace
