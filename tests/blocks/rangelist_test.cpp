// The range list: ids that are never reused, split and merge, how ranges move when letters are
// inserted and deleted (table-driven), the stored form with its damaged variants, and a randomised
// run of page edits that checks ranges and offset anchors against a model that follows the letters
// themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "VantuError.h"
#include "VantuStorage.h"
#include "blocks/LLetterArray.h"
#include "blocks/LOffsetList.h"
#include "blocks/LRangeList.h"
#include "codec/LObjData.h"
#include "core/LogCapture.h"
#include "core/VantuMgr.h"
#include "core/VantuObjList.h"
#include "support/Failures.h"
#include "support/RecordSupport.h"

// Found by argument lookup from inside the test macros, so they live beside the record's type.
static bool operator==(const _LS_COUNTRANGE& a, const _LS_COUNTRANGE& b) {
    return a.first == b.first && a.last == b.last;
}
// gtest uses this operator to print ranges in failure messages. The round bracket marks last as
// one past the final letter, so [4,4) is an empty range at 4.
static std::ostream& operator<<(std::ostream& os, const _LS_COUNTRANGE& r) {
    return os << "[" << r.first << "," << r.last << ")";
}

namespace {

using R = _LS_COUNTRANGE;
using Ranges = std::vector<std::pair<uint32_t, R>>;

using vtest::ExpectError;
using vtest::Rewind;

// Holds the manager and a table for the lists of one test. Unlike the manager, the table is made
// on first use through table(), and the delete in TearDown does nothing if no test line asked for
// it.
class RangeListTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(L_InitVantu(nullptr), L_OK); }
    void TearDown() override {
        // Lists from NewList go with the table, before the manager is shut down.
        delete m_table;
        while (g_pVantuManager) L_QuitVantu();
    }
    CVantuObjList& table() {
        if (!m_table) m_table = new CVantuObjList();
        return *m_table;
    }
    // A new list entered in the table (which owns it).
    CLRangeList& NewList() {
        auto* list = new CLRangeList(&table(), 0);
        table().NewId(list);
        return *list;
    }
    R Get(CLRangeList& list, uint32_t id) {
        // The start value -9 shows up in the result if Get returns without writing the range, so
        // that case cannot pass for a real {0,0}.
        R r{-9, -9};
        list.Get(id, &r);
        return r;
    }
    // A copy loaded from the list's record.
    std::unique_ptr<CLRangeList> Loaded(CLRangeList& list) {
        CLObjData buf;
        list.Write(buf);
        Rewind(buf);
        return std::make_unique<CLRangeList>(&table(), OBJTYP_RANGELIST, buf);
    }
    // Every range in id order, walked on a copy loaded from the list's record.
    Ranges All(CLRangeList& list) {
        // The walk moves a cursor inside the list, so it runs on a copy and a test may call this
        // in the middle of its own walk.
        std::unique_ptr<CLRangeList> copy = Loaded(list);
        Ranges out;
        uint32_t id = 0;
        R r{};
        while (copy->Next(&id, &r)) out.push_back({id, r});
        return out;
    }

    CVantuObjList* m_table = nullptr;
};

TEST_F(RangeListTest, IdsAreNeverReused) {
    CLRangeList& list = NewList();
    EXPECT_EQ(list.Add(R{3, 7}), 1u);
    EXPECT_EQ(list.Add(R{0, 1}), 2u);
    list.Delete(2);
    // Id 2 was the highest and is gone, yet the next id is 3. An empty range such as [4,4) is a
    // live entry with its own id.
    EXPECT_EQ(list.Add(R{4, 4}), 3u);
    EXPECT_EQ(list.GetLastId(), 3u);
    EXPECT_EQ(Get(list, 1), (R{3, 7}));
    EXPECT_EQ(Get(list, 3), (R{4, 4}));
    list.Set(3, R{5, 9});
    EXPECT_EQ(Get(list, 3), (R{5, 9}));
}

TEST_F(RangeListTest, SplitAndMerge) {
    CLRangeList& list = NewList();
    uint32_t id = list.Add(R{3, 7});
    // Split shortens the old range to end at the position and gives the rest a new id: [3,7) at 5
    // becomes [3,5) and [5,7). Merge keeps the first id, takes the end of the second range and
    // erases the second, which restores [3,7).
    uint32_t added = list.Split(id, 5);
    EXPECT_EQ(added, 2u);
    EXPECT_EQ(Get(list, id), (R{3, 5}));
    EXPECT_EQ(Get(list, added), (R{5, 7}));
    EXPECT_EQ(list.Merge(id, added), id);
    EXPECT_EQ(Get(list, id), (R{3, 7}));
    ExpectError([&] { Get(list, added); }, L_ERROR_RANGE, "Not found");
    // A position outside the range is taken as it is.
    uint32_t odd = list.Split(id, 10);
    // Split writes the position into both ranges without comparing it to their bounds. Cutting
    // [3,7) at 10 gives [3,10) and a new range [10,7) whose end lies before its start.
    EXPECT_EQ(Get(list, id), (R{3, 10}));
    EXPECT_EQ(Get(list, odd), (R{10, 7}));
}

TEST_F(RangeListTest, MergingARangeWithItselfKeepsIt) {
    CLRangeList& list = NewList();
    uint32_t id = list.Add(R{2, 6});
    // Merge erases its second range, so with equal ids it has to do nothing or it would erase the
    // range it should keep. An erased range would also raise the spare count, hence the
    // comparison.
    uint32_t spare = list.GetSpareCount();
    EXPECT_EQ(list.Merge(id, id), id);
    EXPECT_EQ(Get(list, id), (R{2, 6}));
    EXPECT_EQ(list.GetSpareCount(), spare);
}

TEST_F(RangeListTest, UnknownIdsAreNotFoundAndChangeNothing) {
    CLRangeList& list = NewList();
    uint32_t id = list.Add(R{1, 2});
    // Id 9 was not handed out. Merge is tried with the unknown id in both places, because the
    // second id must be looked up before the first range is changed. The checks in the loop also
    // show that a failed Split uses up no id.
    struct Case {
        const char* name;
        std::function<void()> call;
    } cases[] = {
        {"Split", [&] { list.Split(9, 1); }},         {"Merge first", [&] { list.Merge(9, id); }},
        {"Merge second", [&] { list.Merge(id, 9); }}, {"Get", [&] { Get(list, 9); }},
        {"Set", [&] { list.Set(9, R{0, 0}); }},       {"Delete", [&] { list.Delete(9); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectError(c.call, L_ERROR_RANGE, "Not found");
        EXPECT_EQ(All(list), (Ranges{{id, R{1, 2}}}));
        EXPECT_EQ(list.GetLastId(), 1u);
    }
}

TEST_F(RangeListTest, NullIdGivesAnEmptyRangeAndRecordsTheLastError) {
    CLRangeList& list = NewList();
    std::vector<std::string> lines;
    // The callback refers to a local vector, so the capture has to be taken off again before this
    // test returns.
    vantu::test::SetLogCapture([&](const char* line) { lines.push_back(line); });
    // Id 0 does not raise as other unknown ids do. Get overwrites the -9 start values with an
    // empty range at 0 and leaves the error to be fetched through L_GetLastError.
    EXPECT_EQ(Get(list, 0), (R{0, 0}));
    vantu::test::SetLogCapture(nullptr);
    const char* message = nullptr;
    _LS_OBJID id = 0;
    EXPECT_EQ(L_GetLastError(&message, &id, nullptr, nullptr, nullptr), L_ERROR_RANGE);
    EXPECT_STREQ(message, "Null Range Id");
    EXPECT_EQ(id, list.GetObjId());
    bool logged = false;
    // A search for the message within the line is enough, so other text on the same log line does
    // not matter.
    for (const std::string& l : lines) logged |= l.find("Null Range Id") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(RangeListTest, SpareCountFollowsAddsAndRemovals) {
    CLRangeList& list = NewList();
    EXPECT_EQ(list.GetSpareCount(), 2u);
    uint32_t a = list.Add(R{0, 1});
    EXPECT_EQ(list.GetSpareCount(), 1u);
    list.Add(R{1, 2});
    EXPECT_EQ(list.GetSpareCount(), 0u);
    // No spare is left, so the list has to grow. It gains three places, the new range takes one
    // and two remain.
    list.Split(a, 0);
    EXPECT_EQ(list.GetSpareCount(), 2u);
    // Erased ranges count as spares again: Delete raises the count from 2 to 3, and Merge, which
    // erases range 3, raises it to 4.
    list.Delete(a);
    list.Merge(2, 3);
    EXPECT_EQ(list.GetSpareCount(), 4u);
}

// ---- letter edits -------------------------------------------------------------------------------------

struct ShiftCase {
    const char* name;
    int32_t pos;
    uint32_t n;
    std::vector<R> before, after;
};

// Bounds greater than pos move by n and a bound equal to pos stays. This differs from the offset
// list, where an anchor at pos moves too. A first bound of 0 stays even for pos -1, so that a
// range at the very start takes in letters put in front of it.
TEST_F(RangeListTest, ShiftAfterInsert) {
    // Two letters after letter 3 turn [0,4) into [0,6), because its end 4 is greater than 3, and
    // move [4,9) to [6,11). With pos -1 the empty range [0,0) becomes [0,2): its start stays at 0
    // and its end moves.
    const ShiftCase cases[] = {
        {"after letter 3", 3, 2, {{0, 4}, {4, 9}}, {{0, 6}, {6, 11}}},
        {"in front", -1, 2, {{0, 4}, {4, 9}, {0, 0}}, {{0, 6}, {6, 11}, {0, 2}}},
        {"bound equal to pos stays", 4, 3, {{0, 4}, {4, 9}, {5, 5}}, {{0, 4}, {4, 12}, {8, 8}}},
        {"zero never moves when pos >= 0", 0, 5, {{0, 0}, {0, 1}, {1, 1}}, {{0, 0}, {0, 6}, {6, 6}}},
        {"in front keeps negative bounds", -1, 1, {{-3, -1}, {2, 5}}, {{-3, -1}, {3, 6}}},
        {"after the last letter", 8, 2, {{0, 9}, {9, 9}}, {{0, 11}, {11, 11}}},
    };
    for (const ShiftCase& c : cases) {
        SCOPED_TRACE(c.name);
        CLRangeList& list = NewList();
        std::vector<uint32_t> ids;
        for (const R& r : c.before) ids.push_back(list.Add(r));
        list.ShiftAfterInsert(c.pos, c.n);
        for (size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(Get(list, ids[i]), c.after[i]) << i;
    }
}

struct DeleteCase {
    const char* name;
    R deleted;
    std::vector<R> before, after;
};

// A bound inside the deleted stretch falls back to its start, and a bound at or past its end drops
// by its length. Deleting [2,5) turns [4,9) into [2,6). A range that loses all its letters, such
// as [3,4), stays in the list as the empty range [2,2).
TEST_F(RangeListTest, AdjustAfterDelete) {
    const DeleteCase cases[] = {
        {"letters 2 to 5", {2, 5}, {{0, 4}, {4, 9}, {3, 4}, {6, 8}}, {{0, 2}, {2, 6}, {2, 2}, {3, 5}}},
        {"bounds at the edges", {2, 5}, {{2, 5}, {0, 2}, {5, 6}}, {{2, 2}, {0, 2}, {2, 3}}},
        {"nothing deleted", {3, 3}, {{0, 3}, {3, 7}}, {{0, 3}, {3, 7}}},
        {"from the start", {0, 4}, {{0, 10}, {1, 3}, {4, 4}}, {{0, 6}, {0, 0}, {0, 0}}},
        {"never below zero", {2, 5}, {{-8, 4}}, {{-8, 2}}},
    };
    for (const DeleteCase& c : cases) {
        SCOPED_TRACE(c.name);
        CLRangeList& list = NewList();
        std::vector<uint32_t> ids;
        for (const R& r : c.before) ids.push_back(list.Add(r));
        list.AdjustAfterDelete(c.deleted);
        for (size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(Get(list, ids[i]), c.after[i]) << i;
    }
}

// ---- walk and stored form ---------------------------------------------------------------------------------

TEST_F(RangeListTest, WalkFollowsErasures) {
    CLRangeList& list = NewList();
    for (int i = 0; i < 4; ++i) list.Add(R{i, i + 1});
    CLObjData buf;
    list.Write(buf);
    Rewind(buf);
    CLRangeList loaded(&table(), OBJTYP_RANGELIST, buf);
    // Next returns the range under the cursor and then moves on. After the first call the cursor
    // is on 2, so deleting 2 must move it to 3. After the second call it is on 4, and the merge
    // that erases 4 leaves it at the end.
    uint32_t id = 0;
    R r{};
    ASSERT_EQ(loaded.Next(&id, &r), 1);
    EXPECT_EQ(id, 1u);
    loaded.Delete(2); // the cursor stood on it
    ASSERT_EQ(loaded.Next(&id, &r), 1);
    EXPECT_EQ(id, 3u);
    loaded.Merge(1, 4); // erases the range under the cursor
    EXPECT_EQ(loaded.Next(&id, &r), 0);
    // A save leaves the walk where it was: at the end.
    loaded.Write(buf);
    // Write has put the ranges into the buffer again, but the cursor is where it was, so the walk
    // does not start over.
    EXPECT_EQ(loaded.Next(&id, &r), 0);
}

// Thousands of ranges made and erased in random order, so that the holes the erased ones leave are
// squeezed out again and again: every id is found or not found as a map of the same ranges says,
// the walk stays on its range meanwhile and then gives the rest in id order, and a saved copy holds
// the same ranges.
TEST_F(RangeListTest, ManyRangesComeAndGoAgainstAModel) {
    CLRangeList& made = NewList();
    std::map<uint32_t, R> model;
    for (int32_t i = 0; i < 3000; ++i) model[made.Add(R{i, i + 1})] = R{i, i + 1};
    std::unique_ptr<CLRangeList> loaded = Loaded(made);
    CLRangeList& list = *loaded;
    uint32_t id = 0;
    R r{};
    ASSERT_EQ(list.Next(&id, &r), 1);
    // The first step returns id 1 and the second id 2, which leaves the cursor on id 3.
    ASSERT_EQ(list.Next(&id, &r), 1);
    const uint32_t kept = 3; // the walk stands on it; nothing erases it
    std::mt19937 rng(11);
    // Picks a random live id. The model cannot run empty because the kept range is never erased,
    // so the modulo has no zero divisor.
    auto pick = [&] {
        auto it = model.begin();
        std::advance(it, static_cast<long>(rng() % model.size()));
        return it->first;
    };
    for (int step = 0; step < 20000; ++step) {
        const uint32_t a = pick();
        switch (rng() % 5) {
        case 0: // many more erasures than new ranges: holes pile up and are squeezed out
        case 1:
            if (a != kept && model.size() > 2) {
                list.Delete(a);
                model.erase(a);
            }
            break;
        case 2: {
            const uint32_t b = pick();
            // Merge erases b, so b may not be the range under the cursor. Equal ids are left out
            // too, because the list keeps such a range while the model would erase it.
            if (b != kept && b != a) {
                ASSERT_EQ(list.Merge(a, b), a);
                model[a].last = model[b].last;
                model.erase(b);
            }
            break;
        }
        case 3: {
            // The position may lie past the end. The empty range [5,5) is split at 6 into [5,6)
            // and [6,5), and the model repeats this without correcting it.
            const int32_t at = model[a].first + 1;
            const uint32_t added = list.Split(a, at);
            // The new range needs the old end, so it is filled before the next line overwrites
            // that end.
            model[added] = R{at, model[a].last};
            model[a].last = at;
            break;
        }
        default:
            model[list.Add(R{step, step})] = R{step, step};
            break;
        }
    }
    ASSERT_EQ(list.GetCount(), model.size());
    // Covers the ids from 1 up to the highest handed out, so the erased ones are asked for as well
    // and must raise.
    for (uint32_t i = 1; i <= list.GetLastId(); ++i) {
        const auto it = model.find(i);
        if (it != model.end())
            ASSERT_EQ(Get(list, i), it->second) << "id " << i;
        else
            ExpectError([&] { Get(list, i); }, L_ERROR_RANGE, "Not found");
    }
    Ranges walked, expected;
    while (list.Next(&id, &r)) walked.push_back({id, r});
    // The walk still stands on the kept id, so it must return that range and those with higher
    // ids. Lower ids that are still live belong to the full comparison below, not to this one.
    for (auto it = model.find(kept); it != model.end(); ++it) expected.push_back(*it);
    EXPECT_EQ(walked, expected);
    EXPECT_EQ(All(list), (Ranges(model.begin(), model.end())));
}

using vtest::Words;

TEST_F(RangeListTest, StoredFormAndRoundTrip) {
    CLRangeList& list = NewList();
    list.Add(R{3, 7});
    list.Add(R{1, 1});
    list.Add(R{0, 2});
    list.Delete(2); // ranges 1 and 3; spare count 2 -> 1 -> 0 -> 2 -> 3
    ASSERT_EQ(list.GetSpareCount(), 3u);
    CLObjData buf;
    list.Write(buf);
    const uint32_t base = 32; // the base part of a fresh object
    EXPECT_EQ(buf.GetType(), static_cast<uint32_t>(OBJTYP_RANGELIST));
    EXPECT_EQ(buf.GetLocalId(), list.GetLocalId());
    // Count 5 stands for two ranges and three spares of three words each. The words are id, first
    // and last: (1,3,7), (3,0,2), then nine zeros. The final word is the last id, 3.
    EXPECT_EQ(Words(buf, base), (std::vector<uint32_t>{5, 1, 3, 7, 3, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3}));

    Rewind(buf);
    CLRangeList back(&table(), OBJTYP_RANGELIST, buf);
    EXPECT_EQ(back.GetSpareCount(), 3u);
    // The last id is stored separately, so it also survives when the range with the highest id has
    // been deleted.
    EXPECT_EQ(back.GetLastId(), 3u);
    EXPECT_EQ(All(back), (Ranges{{1, R{3, 7}}, {3, R{0, 2}}}));

    // An empty new list: count 2 (its spares), six zero words, last id 0.
    CLObjData empty;
    NewList().Write(empty);
    EXPECT_EQ(Words(empty, base), (std::vector<uint32_t>{2, 0, 0, 0, 0, 0, 0, 0}));
}

// A record: the base part of a fresh object, then the given words.
void Record(CLObjData& buf, const std::vector<uint32_t>& words, uint32_t type) {
    // The type is a parameter so that a test can also build a record of another object type and
    // see it refused.
    vtest::FreshRecord(buf, type, 5, words);
}

TEST_F(RangeListTest, LoadingOddAndDamagedRecords) {
    // The words are the count, three words for each entry and the last id. The last id may be
    // missing when the count is 0. A stored last id lower than a live id is raised to it: 3 with a
    // live range 7 gives 7.
    struct Good {
        const char* name;
        std::vector<uint32_t> words;
        Ranges ranges;
        uint32_t lastId, spare;
    } good[] = {
        {"count 0 ending the record", {0}, {}, 0, 0},
        {"count 0 with a last id", {0, 9}, {}, 9, 0},
        {"a stored last id below a live id", {1, 7, 1, 2, 3}, {{7, R{1, 2}}}, 7, 0},
        {"two ranges and two spares",
         {4, 1, 3, 7, 3, 0, 2, 0, 0, 0, 0, 0, 0, 3},
         {{1, R{3, 7}}, {3, R{0, 2}}},
         3,
         2},
        {"ids out of order, one stored twice: the later entry holds",
         {3, 5, 1, 2, 2, 3, 4, 5, 6, 7, 5},
         {{2, R{3, 4}}, {5, R{6, 7}}},
         5,
         0},
        {"ids far apart", {2, 1, 0, 1, 0xFFFFFFF0u, 2, 3, 0xFFFFFFF0u}, {{1, R{0, 1}}, {0xFFFFFFF0u, R{2, 3}}}, 0xFFFFFFF0u, 0},
    };
    for (const Good& c : good) {
        SCOPED_TRACE(c.name);
        CLObjData buf;
        Record(buf, c.words, OBJTYP_RANGELIST);
        CLRangeList list(&table(), OBJTYP_RANGELIST, buf);
        EXPECT_EQ(All(list), c.ranges);
        // The walk has shown the order. Looking up each id as well checks the search, including
        // for ids as far apart as 1 and 0xFFFFFFF0.
        for (const auto& [id, r] : c.ranges) EXPECT_EQ(Get(list, id), r);
        EXPECT_EQ(list.GetLastId(), c.lastId);
        EXPECT_EQ(list.GetSpareCount(), c.spare);
    }
    // The next id after a damaged last id is above every live id.
    {
        CLObjData buf;
        Record(buf, {1, 7, 1, 2, 3}, OBJTYP_RANGELIST);
        CLRangeList list(&table(), OBJTYP_RANGELIST, buf);
        // Counting on from the stored 3 would hand out 4 and later reach 7, which is in use.
        EXPECT_EQ(list.Add(R{0, 0}), 8u);
    }

    // Data that stops after a count above 0 is a file format error, while a cut within the entries
    // or before the last id is an internal one. The huge count times 12 bytes for an entry exceeds
    // 32 bits, and the record must still be refused for its length.
    struct Bad {
        const char* name;
        std::vector<uint32_t> words;
        RECERR code;
        const char* message;
    } bad[] = {
        {"count without entries", {2}, L_FERROR_FILEFORMAT, "Data Length"},
        {"entry cut after its id", {1, 4}, L_FERROR_INTERNAL, "Object Data Length"},
        {"missing last id", {1, 4, 0, 1}, L_FERROR_INTERNAL, "Object Data Length"},
        {"spare between ranges",
         {3, 1, 0, 1, 0, 0, 0, 2, 1, 2, 2},
         L_FERROR_FILEFORMAT,
         "Empty Item is in the list."},
        {"huge count", {0x20000000, 1, 2}, L_FERROR_INTERNAL, "Object Data Length"},
        {"missing count", {}, L_FERROR_INTERNAL, "Object Data Length"},
    };
    for (const Bad& c : bad) {
        SCOPED_TRACE(c.name);
        CLObjData buf;
        Record(buf, c.words, OBJTYP_RANGELIST);
        ExpectError([&] { CLRangeList list(&table(), OBJTYP_RANGELIST, buf); }, c.code, c.message);
    }
    CLObjData wrongType;
    // The words alone would load as an empty list, so the refusal can come only from the type.
    Record(wrongType, {0}, OBJTYP_OFFSETLIST);
    ExpectError([&] { CLRangeList list(&table(), OBJTYP_RANGELIST, wrongType); }, L_ERROR_OBJTYPE,
                "Bad object Type");
}

TEST_F(RangeListTest, ExhaustedIdsAreRefused) {
    CLObjData buf;
    Record(buf, {1, 0xFFFFFFFFu, 0, 1, 0xFFFFFFFFu}, OBJTYP_RANGELIST);
    CLRangeList list(&table(), OBJTYP_RANGELIST, buf);
    ExpectError([&] { list.Add(R{0, 0}); }, L_FERROR_INTERNAL, "Range list");
    // Split needs a new id just as Add does. It must refuse before it shortens the old range,
    // which is why [0,1) is expected unchanged afterwards.
    ExpectError([&] { list.Split(0xFFFFFFFFu, 0); }, L_FERROR_INTERNAL, "Range list");
    EXPECT_EQ(Get(list, 0xFFFFFFFFu), (R{0, 1}));
}

TEST_F(RangeListTest, Dump) {
    CLRangeList& list = NewList();
    list.Add(R{3, 7});
    list.Add(R{-1, 2});
    // The text already in the buffer stays in front, because Dump appends to it.
    char text[512] = "x";
    list.Dump(text, sizeof text);
    std::string expected =
        "x********** CLRangeList **********\nLocalId: " + std::to_string(list.GetLocalId()) +
        "\nTextRange List: \n{(1,(3,7)),(2,(-1,2)),}\n";
    EXPECT_EQ(std::string(text), expected);
}

// ---- randomised page edits against a model --------------------------------------------------------------

// What a physical page does with its three lists when letters come and go.
struct PageLists {
    std::unique_ptr<CLLetterArray> letters;
    std::unique_ptr<CLRangeList> ranges;
    std::unique_ptr<CLOffsetList> offsets;

    int32_t Count() const { return letters->GetNumberOfLetters(); }
    // n letters after letter p (-1: in front; the count: appended, nothing shifted).
    void InsertAfter(int32_t p, const std::vector<_LS_LETTER>& added) {
        // The count is read before the letters go in, since the choice between appending and
        // shifting depends on the old length.
        int32_t c = Count(), n = static_cast<int32_t>(added.size());
        int32_t a = p == c ? c - 1 : p;
        letters->InsertLetters(a + 1, added.data(), n);
        // Without a shift, a range that ends at the old count does not take in the appended
        // letters, and an anchor at the old count now stands on the first of them.
        if (p == c) return;
        ranges->ShiftAfterInsert(a, static_cast<uint32_t>(n));
        offsets->ShiftAfterInsert(a, static_cast<uint32_t>(n));
    }
    // n letters before letter p.
    void InsertBefore(int32_t p, const std::vector<_LS_LETTER>& added) {
        int32_t c = Count(), n = static_cast<int32_t>(added.size());
        letters->InsertLetters(p, added.data(), n);
        // Shifting at p leaves a range that starts at p in place, so it takes in the new letters.
        // On an empty page position 0 would leave [0,0) empty, so -1 is passed and the range grows
        // over the letters. The offset list needs no such case, because it moves an anchor at p
        // anyway.
        ranges->ShiftAfterInsert(p == 0 && c == 0 ? -1 : p, static_cast<uint32_t>(n));
        offsets->ShiftAfterInsert(p, static_cast<uint32_t>(n));
    }
    void Delete(R r) {
        letters->DeleteLetters(r);
        ranges->AdjustAfterDelete(r);
        offsets->AdjustAfterDelete(r);
    }
};

// The model follows the letters themselves: a range holds the tags of the letters it covers (or,
// when empty, its position), an anchor the tag of the letter it stands on (kEnd: after the last).
struct PageModel {
    // Tags count up from 1, so -1 cannot be the tag of a letter.
    static constexpr int kEnd = -1;
    struct Range {
        // The tags are those of neighbouring letters in page order; Bounds relies on this when it
        // looks at the first and last tag alone. emptyAt has a meaning only while content is
        // empty.
        std::vector<int> content;
        int emptyAt = 0;
    };
    std::vector<int> letters;
    std::map<uint32_t, Range> ranges;
    std::map<uint32_t, int> anchors;

    int Index(int tag) const {
        if (tag == kEnd) return static_cast<int>(letters.size());
        return static_cast<int>(std::find(letters.begin(), letters.end(), tag) - letters.begin());
    }
    // Positions are worked out from the letters on each call, so a range with content needs no
    // shifting when letters move before it. With letters {5,8,6}, content {8,6} gives [1,3).
    R Bounds(const Range& r) const {
        if (r.content.empty()) return R{r.emptyAt, r.emptyAt};
        return R{Index(r.content.front()), Index(r.content.back()) + 1};
    }
    static void Take(Range& r, size_t at, const std::vector<int>& tags) {
        r.content.insert(r.content.begin() + static_cast<long>(at), tags.begin(), tags.end());
    }

    void InsertAfter(int p, const std::vector<int>& tags) {
        const int c = static_cast<int>(letters.size()), n = static_cast<int>(tags.size());
        if (p == c) {
            // Appended without shifting: an anchor at the end now stands on the first new letter.
            for (auto& [key, tag] : anchors)
                if (tag == kEnd) tag = tags.front();
            letters.insert(letters.end(), tags.begin(), tags.end());
            return;
        }
        // The bounds below are taken from the old letters, so the new tags go into the letter
        // vector last.
        const int g = p + 1; // the gap the letters go into
        for (auto& [id, r] : ranges) {
            R b = Bounds(r);
            if (r.content.empty()) {
                // In front of the page, an empty range at 0 becomes exactly the new letters. Other
                // empty ranges at or past the gap move by n, as they have no letters to follow.
                if (p == -1 && b.first == 0)
                    r.content = tags;
                else if (b.first >= g && (p != -1 || b.first > 0))
                    r.emptyAt += n;
            } else if (p == -1) {
                if (b.first == 0) Take(r, 0, tags); // a range starting at 0 takes them in
            } else if (b.first < g && g <= b.last) {
                // A range that ends at the gap takes the letters in, one that starts there does
                // not. After letter 3 the gap is 4: [0,4) grows at its end, while [4,9) only moves
                // along with its letters.
                Take(r, static_cast<size_t>(g - b.first), tags); // the end of a range takes them in
            }
        }
        // An anchor on letter p moves with the insertion to the last new letter.
        if (p >= 0)
            for (auto& [key, tag] : anchors)
                if (tag == letters[p]) tag = tags.back();
        letters.insert(letters.begin() + g, tags.begin(), tags.end());
    }
    void InsertBefore(int p, const std::vector<int>& tags) {
        const int c = static_cast<int>(letters.size()), n = static_cast<int>(tags.size());
        for (auto& [id, r] : ranges) {
            R b = Bounds(r);
            if (r.content.empty()) {
                if (c == 0 && b.first == 0)
                    r.content = tags;
                else if (b.first > p)
                    r.emptyAt += n;
            } else if (b.first <= p && p < b.last) {
                // Here the range that contains letter p takes the letters in, also when it starts
                // with p. A range that ends at p does not. Anchors need no change, since they hold
                // the tag of a letter that moves by itself.
                Take(r, static_cast<size_t>(p - b.first), tags); // the start of a range takes them in
            }
        }
        letters.insert(letters.begin() + p, tags.begin(), tags.end());
    }
    void Delete(R d) {
        const int c = static_cast<int>(letters.size());
        // The deleted tags are copied out, because ranges and anchors must be adjusted while the
        // letters are still in place.
        std::vector<int> gone(letters.begin() + d.first, letters.begin() + d.last);
        auto isGone = [&](int tag) { return std::find(gone.begin(), gone.end(), tag) != gone.end(); };
        for (auto& [id, r] : ranges) {
            if (r.content.empty()) {
                int e = r.emptyAt;
                // Follows the rule for a single bound. Deleting [2,5) sends an empty range at 4 to
                // 2, one at 7 to 4 and leaves one at 2 alone.
                r.emptyAt = (d.first < e && e < d.last) ? d.first : e >= d.last ? e - (d.last - d.first) : e;
            } else {
                r.content.erase(std::remove_if(r.content.begin(), r.content.end(), isGone), r.content.end());
                if (r.content.empty()) r.emptyAt = d.first;
            }
        }
        // An anchor on a deleted letter goes to the first letter behind the deletion, or to the
        // end if there is none. This has to be looked up before the letters are erased.
        const int after = d.last < c ? letters[d.last] : kEnd;
        for (auto& [key, tag] : anchors)
            if (tag != kEnd && isGone(tag)) tag = after;
        letters.erase(letters.begin() + d.first, letters.begin() + d.last);
    }
    Range Slice(R r) const {
        Range out;
        out.content.assign(letters.begin() + r.first, letters.begin() + r.last);
        // Used only when r is empty; otherwise the position comes from the tags.
        out.emptyAt = r.first;
        return out;
    }
};

_LS_LETTER TagLetter(int tag) {
    _LS_LETTER l;
    memset(&l, 0, sizeof l);
    // The left edge carries the tag, and CheckPage reads it back to tell which letter stands at a
    // position, also after a save and load.
    l.rect = tagRECT{tag, 0, tag + 1, 1};
    l.code = static_cast<uint16_t>(tag % 7 == 0 ? 9 : 'a' + tag % 26);
    l.baseline = static_cast<int16_t>(tag % 100);
    return l;
}

void CheckPage(PageLists& page, const PageModel& m) {
    // The counts must agree first, since the loop below indexes the model with positions of the
    // page.
    ASSERT_EQ(page.Count(), static_cast<int32_t>(m.letters.size()));
    for (int32_t i = 0; i < page.Count(); ++i)
        ASSERT_EQ(page.letters->GetLetters()[i].rect.left, m.letters[i]) << i;
    for (const auto& [id, r] : m.ranges) {
        R actual{};
        page.ranges->Get(id, &actual);
        ASSERT_EQ(actual, m.Bounds(r)) << "range " << id;
        // Besides agreeing with the model, a range must have its bounds in order and within the
        // page after any of these edits.
        ASSERT_TRUE(0 <= actual.first && actual.first <= actual.last && actual.last <= page.Count());
    }
    // The loop above looks only for ranges the model knows, so the count is needed to notice extra
    // ones in the list.
    ASSERT_EQ(page.ranges->GetCount(), m.ranges.size());
    for (const auto& [key, tag] : m.anchors)
        ASSERT_EQ(page.offsets->Get(key), m.Index(tag)) << "anchor " << key;
    ASSERT_EQ(page.offsets->GetCount(), m.anchors.size());
}

TEST_F(RangeListTest, RandomPageEditsKeepRangesAndAnchorsOnTheirLetters) {
    // The seed is fixed, so a failing run and step can be repeated. The standard does not fix how
    // uniform_int_distribution draws its numbers, so another library may give other steps.
    std::mt19937 rng(7321);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const uint32_t versions[] = {0x2005, 0x1030, 0x1020, 0x1005, 0xFFFFFFFFu};
    for (int run = 0; run < 30; ++run) {
        PageLists page{std::make_unique<CLLetterArray>(&table(), 0, 0, nullptr),
                       std::make_unique<CLRangeList>(&table(), 0),
                       std::make_unique<CLOffsetList>(&table(), 0)};
        PageModel m;
        int nextTag = 1;
        uint32_t lastId = 0, lastKey = 0;
        // Fills both vectors with the same new tags, so that the page and the model receive
        // matching letters. Tags are not used twice within a run.
        auto newTags = [&](int n, std::vector<int>& tags, std::vector<_LS_LETTER>& ls) {
            for (int i = 0; i < n; ++i) {
                tags.push_back(nextTag);
                ls.push_back(TagLetter(nextTag++));
            }
        };
        for (int step = 0; step < 150; ++step) {
            SCOPED_TRACE("run " + std::to_string(run) + " step " + std::to_string(step));
            const int c = page.Count();
            auto randomRange = [&] {
                // The range may be empty and may reach the end of the page, c included.
                int f = pick(0, c);
                return R{f, pick(f, c)};
            };
            switch (pick(0, 11)) {
            case 0:
            case 1: {
                std::vector<int> tags;
                std::vector<_LS_LETTER> ls;
                newTags(pick(1, 3), tags, ls);
                int p = pick(-1, c);
                page.InsertAfter(p, ls);
                m.InsertAfter(p, tags);
                break;
            }
            case 2:
            case 3: {
                std::vector<int> tags;
                std::vector<_LS_LETTER> ls;
                newTags(pick(1, 3), tags, ls);
                int p = pick(0, c);
                page.InsertBefore(p, ls);
                m.InsertBefore(p, tags);
                break;
            }
            case 4:
                // On an empty page pick(0, c - 1) would have its bounds the wrong way round. The
                // length may be 0, so deleting nothing is tried as well.
                if (c > 0) {
                    int f = pick(0, c - 1);
                    R d{f, std::min(c, f + pick(0, 4))};
                    page.Delete(d);
                    m.Delete(d);
                }
                break;
            case 5:
            case 6: {
                R r = randomRange();
                uint32_t id = page.ranges->Add(r);
                ASSERT_GT(id, lastId);
                lastId = id;
                m.ranges[id] = m.Slice(r);
                break;
            }
            case 7:
                if (!m.ranges.empty()) {
                    auto it = std::next(m.ranges.begin(), pick(0, static_cast<int>(m.ranges.size()) - 1));
                    R b = m.Bounds(it->second);
                    // Both ends are allowed, so either half of the split may come out empty.
                    int pos = pick(b.first, b.last);
                    uint32_t id = page.ranges->Split(it->first, pos);
                    ASSERT_GT(id, lastId);
                    lastId = id;
                    PageModel::Range tail = m.Slice(R{pos, b.last});
                    it->second = m.Slice(R{b.first, pos});
                    m.ranges[id] = tail;
                }
                break;
            case 8: {
                // Merge two ranges that touch: the text of both.
                for (auto& [id1, r1] : m.ranges) {
                    bool merged = false;
                    for (auto& [id2, r2] : m.ranges) {
                        // Only ranges where the second begins at the end of the first qualify,
                        // since the merged range then covers just their letters. The one in three
                        // chance keeps the first such pair from being merged each time.
                        if (id1 == id2 || m.Bounds(r1).last != m.Bounds(r2).first || pick(0, 2) != 0)
                            continue;
                        R b{m.Bounds(r1).first, m.Bounds(r2).last};
                        ASSERT_EQ(page.ranges->Merge(id1, id2), id1);
                        r1 = m.Slice(b);
                        // Erasing this entry invalidates the inner loop's iterator and the
                        // reference r2, so both loops are left at once.
                        m.ranges.erase(id2);
                        merged = true;
                        break;
                    }
                    if (merged) break;
                }
                break;
            }
            case 9:
                if (!m.ranges.empty() && pick(0, 1)) {
                    auto it = std::next(m.ranges.begin(), pick(0, static_cast<int>(m.ranges.size()) - 1));
                    page.ranges->Delete(it->first);
                    m.ranges.erase(it);
                } else if (!m.anchors.empty()) {
                    auto it = std::next(m.anchors.begin(), pick(0, static_cast<int>(m.anchors.size()) - 1));
                    page.offsets->Remove(it->first);
                    m.anchors.erase(it);
                }
                break;
            case 10: {
                int p = pick(0, c);
                uint32_t key = page.offsets->Add(p);
                // Keys are not stored, so after a reload they count on from the highest live key.
                ASSERT_GT(key, lastKey);
                ASSERT_EQ(m.anchors.count(key), 0u);
                lastKey = key;
                // A position equal to the count has no letter to follow and is held as the end of
                // the page.
                m.anchors[key] = p == c ? PageModel::kEnd : m.letters[p];
                break;
            }
            case 11: {
                // Saved and loaded again, at a version of every letter layout.
                uint32_t v = versions[pick(0, 4)];
                CLObjData a, b, o;
                // The version is set before writing, and the buffers are rewound after it, so that
                // loading starts reading at the beginning.
                for (CLObjData* buf : {&a, &b, &o}) buf->SetVersion(v);
                page.letters->Write(a);
                page.ranges->Write(b);
                page.offsets->Write(o);
                for (CLObjData* buf : {&a, &b, &o}) Rewind(*buf);
                page.letters = std::make_unique<CLLetterArray>(&table(), OBJTYP_LETTERARRAY, a);
                page.ranges = std::make_unique<CLRangeList>(&table(), OBJTYP_RANGELIST, b);
                page.offsets = std::make_unique<CLOffsetList>(&table(), OBJTYP_OFFSETLIST, o);
                EXPECT_EQ(page.ranges->GetLastId(), lastId);
                // The expectation has to be lowered too: with keys 1, 2 and 3 handed out and 3
                // removed, the reloaded list gives 3 again. Range ids differ, as their last id is
                // stored, so lastId stays.
                lastKey = m.anchors.empty() ? 0 : m.anchors.rbegin()->first;
                EXPECT_EQ(page.offsets->GetNextKey(), lastKey + 1);
                break;
            }
            }
            CheckPage(page, m);
            // A fatal assertion in CheckPage leaves only that function. Without this return the
            // remaining steps would go on with a page and a model that already disagree.
            if (HasFailure()) return;
        }
    }
}

} // namespace
