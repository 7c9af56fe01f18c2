// The object table's index on its own, against a std::map of the same ids: dense ids, sparse and
// huge ones, ids in any order, a stray large id that the dense range grows over later, erasing and
// entering again. Whatever the mix, the walk is ascending, every id is found, lower_bound agrees
// with the map, and an entry keeps its address while others come and go.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <map>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "core/EntryIndex.h"

namespace {

struct Value {
    uint32_t id = 0;
    uint32_t stamp = 0;
};

using Index = vantu::EntryIndex<Value>;

struct Case {
    const char* name;
    std::vector<uint32_t> ids; // in the order they are entered
};

std::vector<uint32_t> Range(uint32_t first, uint32_t last, uint32_t step = 1) {
    std::vector<uint32_t> ids;
    for (uint64_t id = first; id <= last; id += step) ids.push_back(static_cast<uint32_t>(id));
    return ids;
}

std::vector<uint32_t> Join(std::vector<std::vector<uint32_t>> parts) {
    std::vector<uint32_t> ids;
    for (auto& part : parts) ids.insert(ids.end(), part.begin(), part.end());
    return ids;
}

std::vector<uint32_t> Shuffled(std::vector<uint32_t> ids) {
    std::mt19937 random(7);
    std::shuffle(ids.begin(), ids.end(), random);
    return ids;
}

std::vector<uint32_t> Descending(std::vector<uint32_t> ids) {
    std::reverse(ids.begin(), ids.end());
    return ids;
}

const Case kCases[] = {
    {"dense", Range(1, 2000)},
    {"dense from the top down", Descending(Range(1, 700))},
    {"dense in any order", Shuffled(Range(1, 1500))},
    {"sparse", Range(1000, 400000, 1000)},
    {"huge ids", {0xFFFFFFEFu, 1, 0xFFFFFFEEu, 2, 3, 0x80000000u, 4}},
    // A large id comes first and goes to the tree; the dense ids after it grow the range over it.
    {"stray ids grown over", Join({{1101, 5000}, Range(1, 1100), Range(1102, 1500)})},
    {"dense with gaps and strays",
     Join({Range(1, 300, 3), {1000000, 77777}, Range(2, 900, 3), {0xFFFFFFEFu}})},
};

class EntryIndexCases : public ::testing::TestWithParam<Case> {};

// The index agrees with the model in every respect the table relies on.
void ExpectSame(Index& index, const std::map<uint32_t, const Value*>& model, const std::string& when) {
    SCOPED_TRACE(when);
    ASSERT_EQ(index.size(), model.size());
    EXPECT_EQ(index.empty(), model.empty());
    // The walk: ascending, every entry once, each at the address it got when it was entered.
    std::vector<uint32_t> walked;
    for (auto& [id, value] : index) {
        walked.push_back(id);
        EXPECT_EQ(value.id, id);
        auto known = model.find(id);
        ASSERT_NE(known, model.end()) << id;
        EXPECT_EQ(&value, known->second) << id;
    }
    std::vector<uint32_t> expected;
    for (const auto& item : model) expected.push_back(item.first);
    EXPECT_EQ(walked, expected);
    const Index& constant = index;
    EXPECT_EQ(static_cast<size_t>(std::distance(constant.begin(), constant.end())), model.size());
    // Lookups of every entered id and of the ids around it, and lower_bound at the same places.
    for (const auto& [id, address] : model) {
        for (uint32_t probe : {id - 1, id, id + 1}) {
            auto it = index.find(probe);
            auto known = model.find(probe);
            ASSERT_EQ(it != index.end(), known != model.end()) << probe;
            EXPECT_EQ(constant.count(probe), known != model.end() ? 1u : 0u) << probe;
            if (it != index.end()) {
                EXPECT_EQ(&it->second, known->second) << probe;
            }
            auto low = index.lower_bound(probe);
            auto lowKnown = model.lower_bound(probe);
            ASSERT_EQ(low != index.end(), lowKnown != model.end()) << probe;
            if (low != index.end()) {
                EXPECT_EQ(low->first, lowKnown->first) << probe;
            }
        }
    }
    EXPECT_TRUE(index.find(0) == index.end() || model.count(0));
}

TEST_P(EntryIndexCases, KeepsOrderAddressesAndLookupsThroughInsertEraseAndReinsert) {
    const Case& c = GetParam();
    Index index;
    std::map<uint32_t, const Value*> model;
    uint32_t stamp = 0;
    for (uint32_t id : c.ids) {
        auto [it, inserted] = index.try_emplace(id, Value{id, ++stamp});
        ASSERT_TRUE(inserted) << id;
        EXPECT_EQ(it->first, id);
        model[id] = &it->second;
        // A second entry of the id is refused and the first one stays as it was.
        auto [again, twice] = index.try_emplace(id, Value{id, 0});
        EXPECT_FALSE(twice) << id;
        EXPECT_EQ(&again->second, model[id]) << id;
        EXPECT_EQ(again->second.stamp, stamp) << id;
    }
    ExpectSame(index, model, "entered");

    // Every other entry erased during the walk; erase hands out the entry after the erased one.
    bool drop = false;
    for (auto it = index.begin(); it != index.end();) {
        drop = !drop;
        if (!drop) {
            ++it;
            continue;
        }
        const uint32_t id = it->first;
        auto after = model.erase(model.find(id));
        it = index.erase(it);
        ASSERT_EQ(it != index.end(), after != model.end()) << id;
        if (it != index.end()) {
            EXPECT_EQ(it->first, after->first) << id;
        }
    }
    ExpectSame(index, model, "every other erased");

    // The erased ids come again, in the order they first came.
    for (uint32_t id : c.ids) {
        if (model.count(id)) continue;
        auto [it, inserted] = index.try_emplace(id, Value{id, ++stamp});
        ASSERT_TRUE(inserted) << id;
        model[id] = &it->second;
    }
    ExpectSame(index, model, "entered again");

    // Emptied, the index takes the same ids once more.
    index.clear();
    model.clear();
    ExpectSame(index, model, "cleared");
    for (uint32_t id : c.ids) model[id] = &index.try_emplace(id, Value{id, ++stamp}).first->second;
    ExpectSame(index, model, "entered after clearing");
}

INSTANTIATE_TEST_SUITE_P(Ids, EntryIndexCases, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string name = info.param.name;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
});

// An entry that is held (as the table holds one while it builds its object) keeps its address and
// value while many others are entered around it, and an iterator to it stays good: the walk from it
// goes on in order, over the entries entered meanwhile.
TEST(EntryIndex, AHeldEntryAndItsIteratorSurviveInsertsAroundThem) {
    Index index;
    auto [held, inserted] = index.try_emplace(40, Value{40, 1});
    ASSERT_TRUE(inserted);
    Value* address = &held->second;
    // Below and above it, a stray far out, then enough dense ids to grow the range several times.
    for (uint32_t id : Join({Range(1, 39), {0xFFFFFFEFu}, Range(41, 5000)}))
        index.try_emplace(id, Value{id, 2});
    EXPECT_EQ(&held->second, address);
    EXPECT_EQ(held->second.stamp, 1u);
    EXPECT_EQ(&index.find(40)->second, address);
    uint32_t expected = 40;
    for (auto it = held; it != index.end(); ++it) {
        if (expected == 5001) expected = 0xFFFFFFEFu;
        ASSERT_EQ(it->first, expected);
        ++expected;
    }
    // end() taken before the inserts is still the end.
    Index other;
    auto end = other.end();
    other.try_emplace(7, Value{7, 3});
    EXPECT_TRUE(other.end() == end);
    EXPECT_EQ(std::next(other.begin()), end);
}

} // namespace
