// The offset list: keys that are never reused, how anchors move when letters are inserted and
// deleted (table-driven), the walk, the stored form with its damaged variants, and the dump.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "VantuError.h"
#include "VantuStorage.h"
#include "blocks/LOffsetList.h"
#include "codec/LObjData.h"
#include "core/VantuMgr.h"
#include "core/VantuObjList.h"
#include "support/Failures.h"
#include "support/RecordSupport.h"

namespace {

using R = _LS_COUNTRANGE;
using Anchors = std::vector<std::pair<uint32_t, int32_t>>;

using vtest::ExpectError;
using vtest::Rewind;

// A record: the base part of a fresh object, then the given words.
void Record(CLObjData& buf, const std::vector<uint32_t>& words) {
    vtest::FreshRecord(buf, OBJTYP_OFFSETLIST, 6, words);
}

using vtest::Words;

// Each test gets its own manager and object table. Lists from NewList live as long as the table,
// so a test must not delete them. Copies built from a record are not entered through NewId and
// belong to the test that made them.
class OffsetListTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here makes gtest skip the test body, but TearDown still runs. m_table is
        // then null and deleting it does nothing.
        ASSERT_EQ(L_InitVantu(nullptr), L_OK);
        m_table = new CVantuObjList();
    }
    void TearDown() override {
        // The table goes first, while the manager still exists. The loop then quits until the
        // global pointer is null, so that no initialisation carries over into the next test.
        delete m_table;
        while (g_pVantuManager) L_QuitVantu();
    }
    CLOffsetList& NewList() {
        auto* list = new CLOffsetList(m_table, 0);
        m_table->NewId(list);
        return *list;
    }
    // A copy loaded from the list's record.
    std::unique_ptr<CLOffsetList> Loaded(CLOffsetList& list) {
        CLObjData buf;
        list.Write(buf);
        Rewind(buf);
        return std::make_unique<CLOffsetList>(m_table, OBJTYP_OFFSETLIST, buf);
    }
    // Every anchor in key order, walked on a copy loaded from the list's record.
    Anchors All(CLOffsetList& list) {
        // Next moves a cursor kept in the list itself, so walking a copy leaves a walk that is
        // under way on the original undisturbed.
        std::unique_ptr<CLOffsetList> copy = Loaded(list);
        Anchors out;
        uint32_t key = 0;
        int32_t p = 0;
        while (copy->Next(&key, &p)) out.push_back({key, p});
        return out;
    }
    CVantuObjList* m_table = nullptr;
};

TEST_F(OffsetListTest, KeysAreNeverReused) {
    CLOffsetList& list = NewList();
    EXPECT_EQ(list.Add(5), 1u);
    EXPECT_EQ(list.Add(9), 2u);
    list.Remove(2);
    // Removing the highest key does not lower the counter: 2 was handed out and removed, and the
    // next key is still 3.
    EXPECT_EQ(list.Add(0), 3u);
    EXPECT_EQ(list.Get(1), 5);
    EXPECT_EQ(list.Get(3), 0);
    ExpectError([&] { list.Get(2); }, L_ERROR_RANGE, "Not found");
    ExpectError([&] { list.Remove(2); }, L_ERROR_RANGE, "Not found");
    // Key 0 raises like an unknown key, whereas position 0 is an ordinary value, as Get(3) above
    // shows.
    ExpectError([&] { list.Get(0); }, L_ERROR_RANGE, "Not found");
    EXPECT_EQ(All(list), (Anchors{{1, 5}, {3, 0}}));
}

TEST_F(OffsetListTest, AnchorsMoveWithLetterEdits) {
    // The insert cases use pos and n, the delete cases use deleted. An insert moves anchors at or
    // past pos: with 3 letters at 5, 2 stays, 5 becomes 8 and 8 becomes 11. Deleting [2,6) sends 3
    // and 5 to 2 and lowers 9 by four to 5. An anchor at -1 lies before the deletion and stays.
    struct Case {
        const char* name;
        bool insert;
        int32_t pos;
        uint32_t n;
        R deleted;
        std::vector<int32_t> before, after;
    } cases[] = {
        {"insert at 5", true, 5, 3, {}, {2, 5, 8}, {2, 8, 11}},
        {"insert in front", true, -1, 2, {}, {0, 3}, {2, 5}},
        {"insert at 0", true, 0, 1, {}, {0, 1}, {1, 2}},
        {"delete 2 to 6", false, 0, 0, {2, 6}, {1, 3, 5, 9}, {1, 2, 2, 5}},
        {"delete edges", false, 0, 0, {2, 6}, {2, 6, 7}, {2, 2, 3}},
        {"delete nothing", false, 0, 0, {4, 4}, {3, 4, 5}, {3, 4, 5}},
        {"no floor", false, 0, 0, {2, 6}, {-1}, {-1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLOffsetList& list = NewList();
        std::vector<uint32_t> keys;
        for (int32_t p : c.before) keys.push_back(list.Add(p));
        if (c.insert)
            list.ShiftAfterInsert(c.pos, c.n);
        else
            list.AdjustAfterDelete(c.deleted);
        for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(list.Get(keys[i]), c.after[i]) << i;
    }
}

TEST_F(OffsetListTest, WalkStepsOverRemovedAnchors) {
    CLOffsetList& list = NewList();
    for (int32_t p : {10, 20, 30}) list.Add(p);
    CLObjData buf;
    list.Write(buf);
    uint32_t key = 0;
    int32_t p = 0;
    Rewind(buf);
    CLOffsetList loaded(m_table, OBJTYP_OFFSETLIST, buf);
    ASSERT_EQ(loaded.Next(&key, &p), 1);
    EXPECT_EQ(p, 10);
    CLObjData again;
    loaded.Write(again); // a save between two steps leaves the walk where it was
    // The cursor stands on the entry that the next call will return, here key 2. Removing that
    // entry has to push the cursor on to key 3, or the following step would return a removed
    // anchor.
    loaded.Remove(2);
    ASSERT_EQ(loaded.Next(&key, &p), 1);
    EXPECT_EQ(key, 3u);
    EXPECT_EQ(loaded.Next(&key, &p), 0);
}

TEST_F(OffsetListTest, TheWalkKeepsItsAnchorWhileOthersComeAndGo) {
    CLOffsetList& list = NewList();
    for (int32_t p : {10, 20, 30, 40}) list.Add(p);
    CLObjData buf;
    list.Write(buf);
    Rewind(buf);
    CLOffsetList loaded(m_table, OBJTYP_OFFSETLIST, buf);
    uint32_t key = 0;
    int32_t p = 0;
    ASSERT_EQ(loaded.Next(&key, &p), 1);
    ASSERT_EQ(loaded.Next(&key, &p), 1); // the walk stands on key 3
    // One removal lies before the cursor and one behind it, and neither may move it off key 3.
    // With key 4 gone, the step after key 3 finds the end.
    loaded.Remove(1);
    loaded.Remove(4);
    ASSERT_EQ(loaded.Next(&key, &p), 1);
    EXPECT_EQ(key, 3u);
    EXPECT_EQ(p, 30);
    EXPECT_EQ(loaded.Next(&key, &p), 0);
    // At the end the walk stays there when an anchor is added.
    EXPECT_EQ(loaded.Add(50), 5u);
    EXPECT_EQ(loaded.Next(&key, &p), 0);
    EXPECT_EQ(loaded.Get(5), 50);
    // The copy starts a walk of its own at the first anchor, so it does reach key 5, which the
    // finished walk above did not.
    EXPECT_EQ(All(loaded), (Anchors{{2, 20}, {3, 30}, {5, 50}}));
}

// Thousands of anchors made and removed in random order, so that the holes the removed ones leave
// are squeezed out again and again: every key is found or not found as a map of the same anchors
// says, the walk stays on its anchor meanwhile, and a saved copy holds the same anchors.
TEST_F(OffsetListTest, ManyAnchorsComeAndGoAgainstAModel) {
    CLOffsetList& made = NewList();
    std::map<uint32_t, int32_t> model;
    for (int32_t i = 0; i < 3000; ++i) model[made.Add(i)] = i;
    std::unique_ptr<CLOffsetList> loaded = Loaded(made);
    CLOffsetList& list = *loaded;
    uint32_t key = 0;
    int32_t p = 0;
    ASSERT_EQ(list.Next(&key, &p), 1); // the walk stands on key 2, which stays
    // The fixed seed repeats the same sequence in each run. About a third of the steps add and the
    // rest try to remove, so the list tends to shrink from 3000 anchors to a handful.
    std::mt19937 rng(5);
    for (int step = 0; step < 20000; ++step) {
        if (rng() % 3 == 0) {
            model[list.Add(step)] = step;
            continue;
        }
        auto it = model.begin();
        std::advance(it, static_cast<long>(rng() % model.size()));
        // Key 2 lies under the cursor and must stay. That also keeps the model from running empty,
        // so the modulo above cannot divide by zero.
        if (it->first == 2 || model.size() < 2) continue;
        list.Remove(it->first);
        model.erase(it);
    }
    ASSERT_EQ(list.GetCount(), model.size());
    // GetNextKey is one past the highest key handed out, so the loop also asks for the removed
    // keys, which must raise.
    for (uint32_t k = 1; k < list.GetNextKey(); ++k) {
        const auto it = model.find(k);
        if (it != model.end())
            ASSERT_EQ(list.Get(k), it->second) << "key " << k;
        else
            ExpectError([&] { list.Get(k); }, L_ERROR_RANGE, "Not found");
    }
    ASSERT_EQ(list.Next(&key, &p), 1);
    EXPECT_EQ(key, 2u);
    EXPECT_EQ(All(list), (Anchors(model.begin(), model.end())));
}

TEST_F(OffsetListTest, StoredFormAndRoundTrip) {
    CLObjData buf;
    // Count 4, then four pairs of key and position: (4,11), (7,22) and two spares with key 0. The
    // highest key is 7, so Add gives 8 and fills the first spare, and the count written back is
    // still 4.
    Record(buf, {4, 4, 11, 7, 22, 0, 0, 0, 0});
    CLOffsetList list(m_table, OBJTYP_OFFSETLIST, buf);
    EXPECT_EQ(list.GetSpareCount(), 2u);
    EXPECT_EQ(All(list), (Anchors{{4, 11}, {7, 22}}));
    EXPECT_EQ(list.Add(1), 8u);
    EXPECT_EQ(list.GetSpareCount(), 1u);

    CLObjData out;
    list.Write(out);
    EXPECT_EQ(Words(out, 32), (std::vector<uint32_t>{4, 4, 11, 7, 22, 8, 1, 0, 0}));
    EXPECT_EQ(out.GetType(), static_cast<uint32_t>(OBJTYP_OFFSETLIST));

    // Negative positions travel as their 32-bit pattern.
    CLOffsetList& neg = NewList();
    neg.Add(-3);
    CLObjData n;
    neg.Write(n);
    // A list with one anchor stores count 2, because a spare goes with it. 0xFFFFFFFD is 2^32 - 3,
    // the pattern of -3.
    EXPECT_EQ(Words(n, 32), (std::vector<uint32_t>{2, 1, 0xFFFFFFFDu, 0, 0}));
    EXPECT_EQ(All(neg), (Anchors{{1, -3}}));
}

TEST_F(OffsetListTest, LoadingOddAndDamagedRecords) {
    // nextKey is one above the highest stored key, whatever the order of the entries: keys 9 and 2
    // are walked as 2, 9 and the next key is 10. An empty list starts at 1.
    struct Good {
        const char* name;
        std::vector<uint32_t> words;
        Anchors anchors;
        uint64_t nextKey;
        uint32_t spare;
    } good[] = {
        {"count 0 ending the record", {0}, {}, 1, 0},
        {"count 0 with data after it", {0, 77}, {}, 1, 0},
        {"last entry ending the record", {1, 3, 5}, {{3, 5}}, 4, 0},
        {"keys out of order", {2, 9, 1, 2, 2}, {{2, 2}, {9, 1}}, 10, 0},
        {"a key stored twice: the later entry holds", {3, 4, 1, 2, 2, 4, 9}, {{2, 2}, {4, 9}}, 5, 0},
    };
    for (const Good& c : good) {
        SCOPED_TRACE(c.name);
        CLObjData buf;
        Record(buf, c.words);
        CLOffsetList list(m_table, OBJTYP_OFFSETLIST, buf);
        EXPECT_EQ(All(list), c.anchors);
        EXPECT_EQ(list.GetNextKey(), c.nextKey);
        EXPECT_EQ(list.GetSpareCount(), c.spare);
    }

    // The expected error depends on where the data ends: nothing at all after the count is a file
    // format error, running out within the entries an internal one. Spares may follow the last
    // anchor but not precede one, so key 0 followed by key 2 is refused.
    struct Bad {
        const char* name;
        std::vector<uint32_t> words;
        RECERR code;
        const char* message;
    } bad[] = {
        {"count without entries", {3}, L_FERROR_FILEFORMAT, "Data Length"},
        {"spare between anchors", {3, 1, 5, 0, 0, 2, 6}, L_FERROR_FILEFORMAT, "Empty Item is in the list."},
        {"entry cut short", {2, 1, 5, 2}, L_FERROR_INTERNAL, "Object Data Length"},
        {"huge count", {0xFFFFFFFFu, 1, 2, 3}, L_FERROR_INTERNAL, "Object Data Length"},
    };
    for (const Bad& c : bad) {
        SCOPED_TRACE(c.name);
        CLObjData buf;
        Record(buf, c.words);
        ExpectError([&] { CLOffsetList list(m_table, OBJTYP_OFFSETLIST, buf); }, c.code, c.message);
    }
}

TEST_F(OffsetListTest, ExhaustedKeysAreRefused) {
    CLObjData buf;
    // The highest 32-bit key is live, so the next one would wrap to 0. Add has to raise instead,
    // and the checks after it show that the list is unchanged.
    Record(buf, {1, 0xFFFFFFFFu, 4});
    CLOffsetList list(m_table, OBJTYP_OFFSETLIST, buf);
    ExpectError([&] { list.Add(0); }, L_FERROR_INTERNAL, "offset list");
    EXPECT_EQ(list.Get(0xFFFFFFFFu), 4);
    EXPECT_EQ(list.GetCount(), 1u);
}

TEST_F(OffsetListTest, Dump) {
    CLOffsetList& list = NewList();
    list.Add(3);
    list.Add(-2);
    char text[256] = "";
    list.Dump(text, sizeof text);
    EXPECT_EQ(std::string(text),
              "********** CLOffsetList **********\nLocalId: " + std::to_string(list.GetLocalId()) +
                  "\nOffset List: \n{(1,3),(2,-2),}\n");
    // A short buffer keeps the text and its terminator inside.
    char small[100];
    memset(small, 'x', sizeof small);
    // Dump appends to the text already in the buffer, so it needs a terminated string to start
    // from. The 'x' fill shows whether it writes beyond the 90 bytes it was told of.
    small[0] = 0;
    list.Dump(small, 90);
    EXPECT_LT(strlen(small), 90u);
    EXPECT_EQ(small[99], 'x');
}

} // namespace
