// The two identifier lists: order, cursors and their registry, lazy purge of vanished objects,
// spare counts and the stored forms, with and without an object table.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "VantuStorage.h"
#include "codec/LObjData.h"
#include "core/LLocalIdList.h"
#include "core/LObjIdList.h"
#include "core/LogCapture.h"
#include "core/VantuMgr.h"
#include "core/VantuObjList.h"
#include "core/VantuObject.h"
#include "support/Failures.h"
#include "support/StandIns.h"

namespace {

using vtest::Failure;

// A stored object that only exists to be named by the lists.
using Thing = vtest::BareObject<OBJTYP_PZONE>;

// What the shared tests need to know of each list: how a small number becomes an entry.
struct LocalList {
    using List = CLLocalIdList;
    using Entry = uint32_t;
    static Entry Id(uint32_t n) { return n; }
};
// The slot is fixed at 0 here. The lists of the typed tests have no table, so the identifiers come
// back with the slot they were built with and can be compared directly.
struct ObjList {
    using List = CLObjIdList;
    using Entry = _LS_OBJID;
    static Entry Id(uint32_t n) { return VantuMakeId(0, 0, n); }
};

// Runs each typed test once per list kind through the traits above. The lists are built with a
// null table, so no entry can count as vanished, and what the tests see is the plain list
// behaviour. Purging is tested with the Purge fixture further down.
template <class L> class IdLists : public ::testing::Test {
protected:
    using List = typename L::List;
    using Entry = typename L::Entry;
    static Entry Id(uint32_t n) { return L::Id(n); }

    // The entries as a forward walk with the list's own cursor hands them out.
    static std::vector<Entry> Walk(List& list) {
        // A null handle selects the list's own cursor and false puts it on the first entry. The
        // walk therefore moves that cursor to the end, so a test that has placed the own cursor
        // must not call this in between.
        std::vector<Entry> out;
        list.InitIterator(nullptr, false);
        Entry e{};
        while (list.NextId(e)) out.push_back(e);
        return out;
    }
    // Expected values go through Id() as well, so one line of small numbers serves both entry
    // types.
    static std::vector<Entry> Ids(std::initializer_list<uint32_t> ns) {
        std::vector<Entry> out;
        for (uint32_t n : ns) out.push_back(Id(n));
        return out;
    }
    // The stored count word of the list.
    static uint32_t StoredCount(List& list) {
        // Goes through the real writer, because the count word holds entries plus spare and not
        // the entries alone. A list with 3 entries and 2 spare gives 5. Reading starts at the
        // front of the buffer although it has just been written.
        CLObjData buffer;
        Write(buffer, list);
        uint32_t count = 0;
        buffer.ReadU32(count);
        return count;
    }
    // The writers and readers have a different name for each list. These overloads pick the right
    // one by the list type, so that the typed tests can use one name.
    static void Write(CLObjData& b, CLLocalIdList& l) { WriteLocalIdList(b, l); }
    static void Write(CLObjData& b, CLObjIdList& l) { WriteObjIdList(b, l); }
    static bool Read(CLObjData& b, CLLocalIdList& l) { return ReadLocalIdList(b, l); }
    static bool Read(CLObjData& b, CLObjIdList& l) { return ReadObjIdList(b, l); }
};

using ListKinds = ::testing::Types<LocalList, ObjList>;
TYPED_TEST_SUITE(IdLists, ListKinds);

// A new list has 2 spare entries and no real ones, so it stores 2. The first two adds use these up
// and the count stays 2. The third add finds none left and the count goes to 5, which is 3 entries
// and 2 spare. Removing turns an entry back into a spare one (2 + 3) and the insert takes it again
// (3 + 2), so the count stays at 5.
TYPED_TEST(IdLists, SpareCountFollowsAddsAndRemoves) {
    typename TestFixture::List list(nullptr);
    // After each step: the stored count (entries + spare).
    std::vector<uint32_t> counts{TestFixture::StoredCount(list)};
    for (uint32_t n : {1u, 2u, 3u}) {
        list.Add(TestFixture::Id(n));
        counts.push_back(TestFixture::StoredCount(list));
    }
    list.Remove(TestFixture::Id(2));
    counts.push_back(TestFixture::StoredCount(list));
    // A null first argument puts the new entry at the front, hence 9 before 1 and 3.
    list.Insert(0, TestFixture::Id(9));
    counts.push_back(TestFixture::StoredCount(list));
    EXPECT_EQ(counts, (std::vector<uint32_t>{2, 2, 2, 5, 5, 5}));
    EXPECT_EQ(TestFixture::Walk(list), TestFixture::Ids({9, 1, 3}));
}

// Each step works on the order left by the one before, so the expected sequences have to be read
// from top to bottom.
TYPED_TEST(IdLists, OrderInsertMoveAndSwap) {
    typename TestFixture::List list(nullptr);
    auto id = [](uint32_t n) { return TestFixture::Id(n); };
    for (uint32_t n : {1u, 2u, 3u, 4u}) list.Add(id(n));
    list.Insert(id(2), id(7));
    EXPECT_EQ(TestFixture::Walk(list), TestFixture::Ids({1, 2, 7, 3, 4}));
    // A null second argument of MoveAfter means the front, as it does for Insert.
    list.MoveAfter(id(4), 0);
    EXPECT_EQ(TestFixture::Walk(list), TestFixture::Ids({4, 1, 2, 7, 3}));
    list.MoveAfter(id(4), 0); // already first
    list.MoveAfter(id(1), id(3));
    EXPECT_EQ(TestFixture::Walk(list), TestFixture::Ids({4, 2, 7, 3, 1}));
    // ChangeOrder exchanges two entries and leaves those between them alone: 4 2 7 3 1 becomes 4 1
    // 7 3 2. Swapping 7 with itself on the next line must change nothing and must not fail.
    list.ChangeOrder(id(2), id(1));
    list.ChangeOrder(id(7), id(7));
    EXPECT_EQ(TestFixture::Walk(list), TestFixture::Ids({4, 1, 7, 3, 2}));
    EXPECT_EQ(list.GetNumberOfIds(), 5u);
}

// An identifier that is not an entry gives L_ERROR_OBJID. This differs from an entry whose object
// has vanished, which gives L_ERROR_PARAMETER in the Purge tests below.
TYPED_TEST(IdLists, IdentifiersNotInTheListAreRefused) {
    typename TestFixture::List list(nullptr);
    auto id = [](uint32_t n) { return TestFixture::Id(n); };
    // Into an empty list after a non-null identifier.
    auto [code, message] = Failure([&] { list.Insert(id(5), id(6)); });
    EXPECT_EQ(code, L_ERROR_OBJID);
    EXPECT_EQ(message, "Id not Search");
    list.Add(id(1));
    list.Add(id(2));
    // Identifier 9 is missing from the list and is tried in either argument position of the
    // two-argument calls. Both arguments must be looked up before anything is moved, or the final
    // walk would no longer give 1 2.
    const std::vector<std::function<void()>> calls = {
        [&] { list.Insert(id(9), id(3)); },      [&] { list.Remove(id(9)); },
        [&] { list.MoveAfter(id(9), id(1)); },   [&] { list.MoveAfter(id(1), id(9)); },
        [&] { list.ChangeOrder(id(9), id(1)); }, [&] { list.ChangeOrder(id(1), id(9)); },
    };
    for (size_t i = 0; i < calls.size(); ++i) {
        auto [c, m] = Failure(calls[i]);
        EXPECT_EQ(c, L_ERROR_OBJID) << i;
        EXPECT_EQ(m, "Id not Search") << i;
    }
    EXPECT_EQ(TestFixture::Walk(list), TestFixture::Ids({1, 2}));
    // The two entries have used up both fresh spare entries. An insert that took its room before
    // looking up the position would have made the list grow, and the count would show it.
    EXPECT_EQ(TestFixture::StoredCount(list), 2u) << "a refused insert takes no spare entry";
}

// Follows two cursors through the end, an empty list and changes to the entry they stand on.
// NextId yields the entry under the cursor and then steps, so "on 2" means that 2 is what comes
// next.
TYPED_TEST(IdLists, CursorsShareOneEndAndSurviveRemovals) {
    typename TestFixture::List list(nullptr);
    using Entry = typename TestFixture::Entry;
    auto id = [](uint32_t n) { return TestFixture::Id(n); };
    // A value that is never added, so the zero expected after a failed step must have been written
    // by NextId itself.
    Entry e = id(99);
    L_ITERATOR h = nullptr;
    list.CreateIterator(&h);
    ASSERT_NE(h, nullptr);
    EXPECT_FALSE(list.NextId(e, h)) << "a cursor never initialised stands at the end";
    list.InitIterator(h, false);
    EXPECT_FALSE(list.NextId(e, h));
    EXPECT_EQ(e, Entry{0});

    for (uint32_t n : {1u, 2u, 3u}) list.Add(id(n));
    // True places the cursor on the last entry. NextId still yields that entry and only then
    // reaches the end.
    list.InitIterator(h, true);
    ASSERT_TRUE(list.NextId(e, h));
    EXPECT_EQ(e, id(3));
    EXPECT_FALSE(list.NextId(e, h));

    // Back from the first entry: it is yielded, then the end holds in both directions.
    list.InitIterator(h, false);
    // PrevId also yields the entry under the cursor before it steps. Once past the first entry the
    // cursor does not turn round: NextId fails too, until InitIterator places it again.
    ASSERT_TRUE(list.PrevId(e, h));
    EXPECT_EQ(e, id(1));
    EXPECT_FALSE(list.PrevId(e, h));
    EXPECT_FALSE(list.NextId(e, h));

    // Removing, moving or swapping the entry under cursors.
    L_ITERATOR g = nullptr;
    list.CreateIterator(&g);
    list.InitIterator(h, false);
    list.InitIterator(g, false);
    // Both cursors stand on 1 when it goes, and both must be moved to its follower 2 so that
    // neither is left on a removed entry.
    list.Remove(id(1));
    ASSERT_TRUE(list.NextId(e, h));
    EXPECT_EQ(e, id(2)) << "the removed entry's follower";
    list.MoveAfter(id(2), id(3)); // g stood on 1, then on 2; 2 moves behind 3
    list.InitIterator(g, false);  // on 3
    // The order is 3 2 with g on the first place. After the swap it is 2 3 and g still stands on
    // the first place, so it yields 2.
    list.ChangeOrder(id(3), id(2));
    ASSERT_TRUE(list.NextId(e, g));
    EXPECT_EQ(e, id(2)) << "a swap changes what the cursor yields, not where it stands";
    // Cursors have to be given back before the list goes, because a list destroyed with cursors
    // left over writes a log entry for them.
    list.DeleteIterator(h);
    list.DeleteIterator(g);
}

// A handle is checked against the registry of the list it is passed to. Four kinds must fail
// alike: one of another list, one already deleted, the address of some variable, and a number that
// is no address at all.
TYPED_TEST(IdLists, UnknownHandlesAreRefusedAndTouchNothing) {
    typename TestFixture::List list(nullptr), other(nullptr);
    using Entry = typename TestFixture::Entry;
    list.Add(TestFixture::Id(1));
    list.Add(TestFixture::Id(2));
    list.InitIterator(nullptr, false);
    L_ITERATOR foreign = nullptr, stale = nullptr;
    other.CreateIterator(&foreign);
    list.CreateIterator(&stale);
    list.DeleteIterator(stale);
    int local = 0;
    // The value 1 does not point to readable memory, so a lookup that followed the handle in place
    // of comparing it would crash here.
    const L_ITERATOR handles[] = {foreign, stale, &local, reinterpret_cast<L_ITERATOR>(uintptr_t{1})};
    for (L_ITERATOR bad : handles) {
        Entry e = TestFixture::Id(77);
        EXPECT_EQ(list.FindIterator(bad), -1);
        EXPECT_EQ(Failure([&] { list.InitIterator(bad, false); }).first, L_ERROR_PARAMETER);
        EXPECT_EQ(Failure([&] { list.NextId(e, bad); }).first, L_ERROR_PARAMETER);
        EXPECT_EQ(Failure([&] { list.PrevIdNoCheck(e, bad); }).first, L_ERROR_PARAMETER);
        // The entry passed in must keep its 77. This is unlike running into the end of the list,
        // which sets it to zero.
        EXPECT_EQ(e, TestFixture::Id(77));
        EXPECT_EQ(Failure([&] { list.DeleteIterator(bad); }).first, L_ERROR_PARAMETER);
    }
    Entry e{};
    ASSERT_TRUE(list.NextId(e)) << "the own cursor was not moved";
    EXPECT_EQ(e, TestFixture::Id(1));
    // Asking the wrong list to delete this cursor has failed above, so it must still be registered
    // at index 0 of its own list.
    EXPECT_EQ(other.FindIterator(foreign), 0);
    other.DeleteIterator(foreign);
}

// FindIterator gives the index of a cursor in the registry. Seventeen cursors go one past the
// sixteen of the test's name, so the registry has to grow while the earlier handles keep their
// indexes.
TYPED_TEST(IdLists, RegistryGrowsBySixteenAndNeverReusesHandles) {
    typename TestFixture::List list(nullptr);
    std::vector<L_ITERATOR> handles(17);
    for (auto& h : handles) list.CreateIterator(&h);
    for (size_t i = 0; i < handles.size(); ++i)
        EXPECT_EQ(list.FindIterator(handles[i]), static_cast<int32_t>(i));
    // Deleting leaves a hole at index 3 and the later cursors do not move up. The next cursor
    // created takes that hole.
    list.DeleteIterator(handles[3]);
    L_ITERATOR again = nullptr;
    list.CreateIterator(&again);
    EXPECT_EQ(list.FindIterator(again), 3) << "the first empty slot";
    EXPECT_NE(again, handles[3]) << "a new handle, so the stale one stays unknown";
    EXPECT_EQ(list.FindIterator(handles[3]), -1);
    list.CreateIterator(nullptr); // nowhere to put it: nothing is created
    for (size_t i = 0; i < handles.size(); ++i)
        if (i != 3) list.DeleteIterator(handles[i]);
    list.DeleteIterator(again);
}

// ---- with a table: lazy purge -----------------------------------------------------------------------

class Purge : public ::testing::Test {
protected:
    // A use of its own keeps the table from closing itself when the objects' locks come and go.
    Purge() { table.AddUse(); }
    // Objects entered in an empty table under local ids 1..n.
    void Make(int n) {
        // The table hands out local ids in order from 1 and keeps the object, so the tests can
        // name objects by number without holding pointers.
        for (int i = 0; i < n; ++i) table.NewId(new Thing(&table));
    }
    // These objects have no parent that would take them out of a list, so the list is not told.
    // Its entry stays until some list call notices that the object is missing.
    void Gone(uint32_t local) { table.DeleteObject(local); }
    // Walking purges vanished entries, so a test that wants to see the count left by an earlier
    // call must read GetCount before it walks.
    static std::vector<uint32_t> Walk(CLLocalIdList& list) {
        std::vector<uint32_t> out;
        uint32_t e = 0;
        list.InitIterator(nullptr, false);
        while (list.NextId(e)) out.push_back(e);
        return out;
    }

    CVantuObjList table;
};

// A step with NextId first removes the vanished entries it meets. Other cursors may stand on those
// same entries and must be moved on with them, or they would point at removed entries.
TEST_F(Purge, SteppingDropsVanishedEntriesAndMovesOtherCursorsOn) {
    Make(4);
    CLLocalIdList list(&table);
    for (uint32_t n : {1u, 2u, 3u, 4u, L_LOCALID_TAB}) list.Add(n);
    Gone(2);
    Gone(3);
    L_ITERATOR a = nullptr, b = nullptr;
    list.CreateIterator(&a);
    list.CreateIterator(&b);
    list.InitIterator(a, false);
    uint32_t e = 0;
    ASSERT_TRUE(list.NextId(e, a)); // a now on 2
    list.InitIterator(b, false);
    ASSERT_TRUE(list.NextId(e, b)); // b on 2 as well
    // Cursor a stands on 2, which is gone. The step drops 2 and 3 and yields 4. Cursor b stood on
    // 2 as well and is now on 4, although nobody has stepped it.
    ASSERT_TRUE(list.NextId(e, a));
    EXPECT_EQ(e, 4u) << "2 and 3 are skipped";
    ASSERT_TRUE(list.NextId(e, b));
    EXPECT_EQ(e, 4u) << "b was moved off the purged entries";
    ASSERT_TRUE(list.NextId(e, b));
    EXPECT_EQ(e, L_LOCALID_TAB) << "tab always exists";
    // What is left is 1, 4 and the tab. The tab names no object in the table, yet it passes the
    // existence test.
    EXPECT_EQ(list.GetCount(), 3u);
    list.DeleteIterator(a);
    list.DeleteIterator(b);

    // Without the existence test the writer's walk yields entries as they stand.
    Gone(4);
    list.InitIterator(nullptr, true);
    // Object 4 is gone by now, but the unchecked step still hands it out and leaves the entry in
    // place.
    ASSERT_TRUE(list.PrevIdNoCheck(e));
    EXPECT_EQ(e, L_LOCALID_TAB);
    ASSERT_TRUE(list.PrevIdNoCheck(e));
    EXPECT_EQ(e, 4u);
}

// The walk starts at the last entry and goes backwards, so each step lands on another vanished
// entry until the list is empty.
TEST_F(Purge, AllVanishedLeavesAnEmptyListAndTheSpareCount) {
    Make(3);
    CLLocalIdList list(&table);
    for (uint32_t n : {1u, 2u, 3u}) list.Add(n);
    const uint32_t spare = list.GetSpareCount();
    for (uint32_t n : {1u, 2u, 3u}) Gone(n);
    uint32_t e = 7;
    list.InitIterator(nullptr, true);
    EXPECT_FALSE(list.PrevId(e));
    EXPECT_EQ(e, 0u);
    EXPECT_TRUE(list.IsEmpty());
    // Entries purged from a local-id list are not turned into spare ones. The list had 3 entries
    // and 2 spare, so its stored count drops from 5 to 2.
    EXPECT_EQ(list.GetSpareCount(), spare);
}

// Object 2 is gone but its entry is still in the list. Each call must notice this, drop the entry
// and then fail, without the change it was asked for: 9 is not inserted and the order of 1, 3 and
// 4 stays.
TEST_F(Purge, ArgumentsNamingVanishedObjectsFailAfterThePurge) {
    Make(4);
    struct Case {
        const char* what;
        std::function<void(CLLocalIdList&)> call;
        std::vector<uint32_t> after;
    } cases[] = {
        {"insert after", [](CLLocalIdList& l) { l.Insert(2, 9); }, {1, 3, 4}},
        {"move", [](CLLocalIdList& l) { l.MoveAfter(2, 0); }, {1, 3, 4}},
        {"move after", [](CLLocalIdList& l) { l.MoveAfter(4, 2); }, {1, 3, 4}},
        {"swap first", [](CLLocalIdList& l) { l.ChangeOrder(2, 3); }, {1, 3, 4}},
        {"swap second", [](CLLocalIdList& l) { l.ChangeOrder(1, 2); }, {1, 3, 4}},
    };
    Gone(2);
    for (const Case& c : cases) {
        CLLocalIdList list(&table);
        // Every case needs a new list, since the failing call removes entry 2. Add takes 2
        // although its object is already gone, so adding does not test for existence.
        for (uint32_t n : {1u, 2u, 3u, 4u}) list.Add(n);
        auto [code, message] = Failure([&] { c.call(list); });
        EXPECT_EQ(code, L_ERROR_PARAMETER) << c.what;
        EXPECT_EQ(message, "Object was deleted") << c.what;
        EXPECT_EQ(list.GetCount(), 3u) << c.what;
        EXPECT_EQ(Walk(list), c.after) << c.what;
    }
}

// Contains walks from the front and purges what it passes. Looking for 2 drops entry 2 itself and
// stops there, so the vanished 4 stays and the count is 3. Looking for 8 goes through the whole
// list and drops 4 as well.
TEST_F(Purge, ContainsAndCountPurgeOnTheWay) {
    Make(4);
    CLLocalIdList list(&table);
    for (uint32_t n : {1u, 2u, 3u, 4u}) list.Add(n);
    Gone(2);
    Gone(4);
    EXPECT_TRUE(list.Contains(2)) << "a vanished entry still counts as found";
    EXPECT_EQ(list.GetCount(), 3u) << "entries after the match are not examined";
    EXPECT_FALSE(list.Contains(8));
    EXPECT_EQ(list.GetCount(), 2u);
    const uint32_t spare = list.GetSpareCount();
    EXPECT_EQ(list.GetNumberOfIds(), 2u);
    EXPECT_EQ(list.GetSpareCount(), spare) << "local-id purges give no spare entries";
}

// The object-id list treats a purge in two ways. Counting turns the dropped entry into a spare
// one, so 4 + 1 becomes 3 + 2 and the sum stays 5. Stepping just drops it, so 3 + 2 becomes 2 + 2.
TEST_F(Purge, ObjectIdListKeepsItsStoredCountWhenCounting) {
    Make(4);
    CLObjIdList list(&table);
    for (uint32_t n : {1u, 2u, 3u, 4u}) list.Add(table.MakeObjId(n));
    auto stored = [&] { return list.GetCount() + list.GetSpareCount(); };
    const uint32_t before = stored();
    Gone(3);
    EXPECT_EQ(list.GetNumberOfIds(), 3u);
    EXPECT_EQ(stored(), before);
    // The same purge met while stepping shrinks the stored count.
    Gone(1);
    _LS_OBJID e = 0;
    list.InitIterator(nullptr, false);
    ASSERT_TRUE(list.NextId(e));
    EXPECT_EQ(e, table.MakeObjId(2));
    EXPECT_EQ(stored(), before - 1);
}

// Identifiers are compared without their slot, and the cursor replaces the slot with that of the
// table. Entries added in slot 3 therefore come out in slot 5.
TEST_F(Purge, ObjectIdsMatchWhateverTheirSlotAndComeOutInTheTablesSlot) {
    Make(3);
    table.SetSlot(5);
    CLObjIdList list(&table);
    const _LS_OBJID inSlot3[] = {VantuMakeId(3, 0, 1), VantuMakeId(3, 0, 2), VantuMakeId(3, 0, 3)};
    for (_LS_OBJID id : inSlot3) list.Add(id);
    std::vector<_LS_OBJID> out;
    _LS_OBJID e = 0;
    list.InitIterator(nullptr, false);
    while (list.NextId(e)) out.push_back(e);
    EXPECT_EQ(out,
              (std::vector<_LS_OBJID>{VantuMakeId(5, 0, 1), VantuMakeId(5, 0, 2), VantuMakeId(5, 0, 3)}));
    // Found with any slot; the entries then hold the identifiers as passed.
    list.ChangeOrder(VantuMakeId(9, 0, 1), VantuMakeId(7, 0, 3));
    list.MoveAfter(VantuMakeId(8, 0, 2), VantuMakeId(1, 0, 1));
    list.Insert(VantuMakeId(2, 0, 2), VantuMakeId(0, 0, 9));
    list.Remove(VantuMakeId(4, 0, 9));
    out.clear();
    list.InitIterator(nullptr, false);
    while (list.NextIdNoCheck(e)) out.push_back(e);
    EXPECT_EQ(out,
              (std::vector<_LS_OBJID>{VantuMakeId(5, 0, 3), VantuMakeId(5, 0, 1), VantuMakeId(5, 0, 2)}));
}

// The table holds no objects here, yet all three entries go back to the spare count: 2 + 3 gives
// 5. The cursor stood on the first entry and must be put at the end.
TEST_F(Purge, ClearGivesEveryEntryBackToTheSpareCount) {
    CLObjIdList list(&table);
    for (uint32_t n : {1u, 2u, 3u}) list.Add(VantuMakeId(0, 0, n));
    ASSERT_EQ(list.GetSpareCount(), 2u);
    L_ITERATOR h = nullptr;
    list.CreateIterator(&h);
    list.InitIterator(h, false);
    list.Clear();
    EXPECT_EQ(list.GetSpareCount(), 5u);
    _LS_OBJID e = 1;
    EXPECT_FALSE(list.NextId(e, h));
    EXPECT_EQ(e, 0u);
    list.DeleteIterator(h);
}

// Children that take themselves out of their parent's list when deleted.
class Parent : public CVantuObject {
public:
    static constexpr uint32_t kObjType = OBJTYP_PZONE;
    explicit Parent(CVantuObjList* table) : CVantuObject(table, kObjType, 0), children(table) {}
    void Write(CLObjData& buffer) override { WriteBase(buffer); }
    // Deleting a child calls this on its parent, so the list loses the entry while its own
    // DeleteAll is still running. DeleteAll has to cope with a list that shrinks under it.
    void RemoveChild(uint32_t, uint32_t local) override { children.Remove(local); }
    void DeleteChildren() override { children.DeleteAll(); }
    CLLocalIdList children;
};

// Each child is created with the parent's id, which is what leads its deletion back to RemoveChild
// above.
TEST_F(Purge, DeleteAllDeletesEveryChildObject) {
    auto* parent = new Parent(&table);
    const uint32_t p = table.NewId(parent);
    std::vector<uint32_t> kids;
    for (int i = 0; i < 3; ++i) {
        uint32_t k = table.NewId(new Thing(&table, p));
        parent->children.Add(k);
        kids.push_back(k);
    }
    parent->children.Add(77); // names nothing: skipped
    const uint32_t spare = parent->children.GetSpareCount();
    parent->children.DeleteAll();
    EXPECT_TRUE(parent->children.IsEmpty());
    // The list starts with 4 entries and 1 spare. The three children remove themselves and give
    // three spare entries back. The entry 77 is dropped without giving one, hence 3 and not 4.
    EXPECT_EQ(parent->children.GetSpareCount(), spare + 3) << "each child's own removal gave one back";
    for (uint32_t k : kids) EXPECT_FALSE(table.Exists(k));
    EXPECT_EQ(table.GetLockCount(p), 0) << "every parent lock was given back";

    // The entry names an object that does exist in a table. This list does not know that table, so
    // DeleteAll leaves both the entry and the object alone.
    CLLocalIdList loose(nullptr);
    loose.Add(p);
    loose.DeleteAll();
    EXPECT_EQ(loose.GetCount(), 1u) << "without a table nothing is deleted";
    EXPECT_TRUE(table.Exists(p));
}

// ---- log entries --------------------------------------------------------------------------------------

TEST(IdListLog, MissingTableAndLeakedCursorsAreLogged) {
    ASSERT_EQ(L_InitVantu(nullptr), L_OK);
    std::vector<std::string> lines;
    // The callback holds a reference to lines, so it must be taken off again before this function
    // returns.
    vantu::test::SetLogCapture([&](const char* line) { lines.emplace_back(line); });
    auto count = [&](const std::string& text) {
        int n = 0;
        for (const std::string& l : lines) n += l.find(text) != std::string::npos;
        return n;
    };
    {
        // The inner block matters, as the leaked cursors are logged when the list is destroyed at
        // its end. Three cursors are created and one is deleted, which leaves two entries in the
        // log.
        CLObjIdList list(nullptr);
        EXPECT_EQ(count("May be Error: NULL pointer to Vantu Document"), 1);
        L_ITERATOR a = nullptr, b = nullptr, c = nullptr;
        list.CreateIterator(&a);
        list.CreateIterator(&b);
        list.CreateIterator(&c);
        list.DeleteIterator(b);
    }
    EXPECT_EQ(count("Don't delete Iterator"), 2);
    vantu::test::SetLogCapture(nullptr);
    L_QuitVantu();
}

// ---- stored forms -------------------------------------------------------------------------------------

std::vector<uint8_t> Data(const CLObjData& b) { return {b.GetData(), b.GetData() + b.GetLength()}; }

CLObjData& Fill(CLObjData& b, const std::vector<uint32_t>& words) {
    for (uint32_t w : words) b.WriteU32(w);
    return b;
}

// The table is empty, so neither of the two identifiers names an existing object. Reading and
// writing keep them all the same. In the first word of each identifier the low half is the slot,
// so 0x00020003 is written back as 0x00020005 while page 2 stays.
TEST(IdListForm, ObjectIdsRoundTripWithTheCurrentSlot) {
    CVantuObjList table;
    table.SetSlot(5);
    CLObjData in;
    // Count 5: two identifiers stored in slot 3 (page 2), then three zero entries.
    Fill(in, {5, 0x00020003, 7, 0x00020003, 8, 0, 0, 0, 0, 0, 0});
    CLObjIdList list(&table);
    // The reader returns whether data is left after the list. Here 1 + 5 * 2 words are exactly
    // used up, so it is false.
    EXPECT_FALSE(ReadObjIdList(in, list));
    EXPECT_EQ(list.GetCount(), 2u);
    EXPECT_EQ(list.GetSpareCount(), 3u);
    CLObjData out;
    WriteObjIdList(out, list);
    CLObjData expected;
    Fill(expected, {5, 0x00020005, 7, 0x00020005, 8, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(Data(out), Data(expected));
}

TEST(IdListForm, LocalIdsRoundTripWithVanishedEntriesAsTheyStand) {
    CVantuObjList table;
    for (int i = 0; i < 3; ++i) table.NewId(new Thing(&table));
    CLLocalIdList list(&table);
    for (uint32_t n : {3u, 1u, 2u}) list.Add(n);
    table.DeleteObject(1u);
    CLObjData out;
    WriteLocalIdList(out, list);
    CLObjData expected;
    // The count word covers the two spare entries too, and they are written as zeros after the
    // real ones. Entry 1 is written although its object is deleted.
    Fill(expected, {5, 3, 1, 2, 0, 0});
    EXPECT_EQ(Data(out), Data(expected));

    // Zero entries anywhere are spare.
    CLObjData in;
    // The five entries are 0, 4, 0, 6 and 0, which makes 2 real and 3 spare. The word 99 lies
    // behind the list, so the reader reports that data is left.
    Fill(in, {5, 0, 4, 0, 6, 0, 99});
    CLLocalIdList back(nullptr);
    EXPECT_TRUE(ReadLocalIdList(in, back));
    EXPECT_EQ(back.GetCount(), 2u);
    EXPECT_EQ(back.GetSpareCount(), 3u);
}

// A count of zero is read in two ways. As the last word of the data it leaves the 2 spare entries
// of a new list. With more data behind it, it is taken literally and the list has no spare
// entries.
TEST(IdListForm, AnEmptyListAtTheEndKeepsTheFreshSpareCount) {
    {
        CLObjData in;
        Fill(in, {0});
        CLLocalIdList list(nullptr);
        EXPECT_FALSE(ReadLocalIdList(in, list));
        EXPECT_EQ(list.GetSpareCount(), 2u);
    }
    {
        CLObjData in;
        Fill(in, {0, 42});
        CLLocalIdList list(nullptr);
        EXPECT_TRUE(ReadLocalIdList(in, list));
        EXPECT_EQ(list.GetSpareCount(), 0u);
    }
}

// The error code tells where the data ends. If it stops between two entries before the count is
// reached, that is L_FERROR_FILEFORMAT. If it stops inside an entry or inside the count word, it
// is L_FERROR_INTERNAL.
TEST(IdListForm, DamagedFormsFailCleanly) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool objIds;
        RECERR code;
    } cases[] = {
        {"count without entries", {3, 0, 0, 0}, false, L_FERROR_FILEFORMAT},
        {"one entry short", {3, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0}, false, L_FERROR_FILEFORMAT},
        {"entry cut in the middle", {2, 0, 0, 0, 1, 0, 0, 0, 2, 0}, false, L_FERROR_INTERNAL},
        {"huge count", {0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 2, 0, 0, 0}, false, L_FERROR_FILEFORMAT},
        {"huge object-id count", {0xFF, 0xFF, 0xFF, 0x7F, 1, 0, 0, 0, 0, 0, 0, 0}, true, L_FERROR_FILEFORMAT},
        {"object id cut", {1, 0, 0, 0, 1, 0, 0, 0, 2, 0}, true, L_FERROR_INTERNAL},
        {"count cut", {1, 0}, true, L_FERROR_INTERNAL},
    };
    for (const Case& c : cases) {
        CLObjData in;
        in.SetData(c.bytes.data(), static_cast<uint32_t>(c.bytes.size()));
        // Both lists are made anew for each case, and objIds decides which reader gets the bytes.
        // The typed fixture is no help here, as the cases differ between the lists.
        CLLocalIdList local(nullptr);
        CLObjIdList obj(nullptr);
        auto [code, message] =
            Failure([&] { c.objIds ? ReadObjIdList(in, obj) : ReadLocalIdList(in, local); });
        EXPECT_EQ(code, c.code) << c.what << ": " << message;
    }
}

} // namespace
