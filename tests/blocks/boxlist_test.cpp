// The box list of output sections: key order, relative-to paragraphs, cursors and their registry,
// the stored form at every version (checked word by word), damaged records, and the deletion of the
// boxes' objects through their holder.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "blocks/LBoxList.h"
#include "codec/LObjData.h"
#include "core/VantuObjList.h"
#include "core/VantuObject.h"
#include "support/Failures.h"

namespace {

using vtest::Failure;

using Pair = std::pair<RECERR, std::string>;

// The entries as (key, box, relative-to, rule line), walked with the own cursor.
struct Row {
    uint32_t key, box, rel, rule;
    bool operator==(const Row&) const = default;
};
std::vector<Row> Rows(CLBoxList& list, L_ITERATOR cursor = nullptr) {
    std::vector<Row> out;
    list.InitIterator(cursor);
    uint32_t key = 0;
    CLBoxList::BoxEntry e;
    while (list.Next(key, e, cursor)) {
        EXPECT_EQ(e.reserved1, 0u);
        EXPECT_EQ(e.reserved2, 0u);
        out.push_back({key, e.boxId, e.relParId, e.ruleLineId});
    }
    return out;
}

std::vector<uint32_t> Words(const CLObjData& b) {
    std::vector<uint32_t> out(b.GetLength() / 4);
    for (size_t i = 0; i < out.size(); ++i)
        for (int k = 3; k >= 0; --k) out[i] = (out[i] << 8) | b.GetData()[4 * i + k];
    return out;
}

CLObjData& Fill(CLObjData& b, const std::vector<uint32_t>& words) {
    for (uint32_t w : words) b.WriteU32(w);
    return b;
}

// Box 12 relative to paragraph 4 and rule line 15 relative to nothing, added out of order, with
// two spare entries.
void Sample(CLBoxList& list) {
    list.AddRuleLine(15);
    list.AddBox(12);
    list.SetRelativeToParId(12, 4);
    list.SetSpareCount(2);
}

TEST(BoxList, EntriesKeepKeyOrderAndTheirRelativeParagraph) {
    CLBoxList list(nullptr);
    list.AddBox(30);
    list.AddRuleLine(7);
    list.AddBox(19);
    list.SetRelativeToParId(7, 2);
    list.SetRelativeToParId(30, 5);
    EXPECT_EQ(Rows(list), (std::vector<Row>{{7, 0, 2, 7}, {19, 19, 0, 0}, {30, 30, 5, 0}}));
    uint32_t par = 99;
    list.GetRelativeToParId(30, par);
    EXPECT_EQ(par, 5u);
    list.GetRelativeToParId(8, par);
    EXPECT_EQ(par, 0u) << "an absent key has no paragraph";

    // A key added again keeps its one entry as it was: kind and relative-to paragraph.
    list.AddRuleLine(30);
    EXPECT_EQ(list.GetCount(), 3u);
    EXPECT_EQ(Rows(list)[2], (Row{30, 30, 5, 0}));

    list.Remove(19);
    EXPECT_EQ(Rows(list), (std::vector<Row>{{7, 0, 2, 7}, {30, 30, 5, 0}}));
}

TEST(BoxList, RefusedCallsChangeNothing) {
    CLBoxList list(nullptr);
    Sample(list);
    const std::vector<Row> before = Rows(list);
    const uint32_t spare = list.GetSpareCount();
    const Pair notThere{L_ERROR_OBJID, "Can't find obj in boxList"};
    const Pair nullId{L_ERROR_PARAMETER, "L_NULL_ID"};
    struct Case {
        const char* name;
        std::function<void()> call;
        Pair expected;
    } cases[] = {
        {"relative-to of an absent key", [&] { list.SetRelativeToParId(13, 1); }, notThere},
        {"removal of an absent key", [&] { list.Remove(14); }, Pair{L_ERROR_OBJID, "Can't find this object"}},
        // Its entry would be all zeros: stored as a spare entry ahead of the live ones, the list
        // could not be read back.
        {"box 0", [&] { list.AddBox(0); }, nullId},
        {"rule line 0", [&] { list.AddRuleLine(0); }, nullId},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Failure(c.call), c.expected);
        EXPECT_EQ(Rows(list), before);
        EXPECT_EQ(list.GetSpareCount(), spare);
    }
}

TEST(BoxList, SpareCountFollowsAddsAndRemovals) {
    CLBoxList list(nullptr);
    std::vector<uint32_t> spares{list.GetSpareCount()};
    for (uint32_t id : {1u, 2u, 3u, 3u}) {
        list.AddBox(id);
        spares.push_back(list.GetSpareCount());
    }
    list.Remove(2);
    spares.push_back(list.GetSpareCount());
    EXPECT_EQ(spares, (std::vector<uint32_t>{2, 1, 0, 2, 1, 2}))
        << "adding a key again adds no entry but takes a spare one all the same";
}

// ---- cursors --------------------------------------------------------------------------------------

TEST(BoxListCursors, CursorsWalkInKeyOrderAndMoveOffRemovedEntries) {
    CLBoxList list(nullptr);
    for (uint32_t id : {5u, 1u, 3u}) list.AddBox(id);
    L_ITERATOR a = nullptr, b = nullptr;
    list.CreateIterator(&a);
    list.CreateIterator(&b);
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, b);
    uint32_t key = 77;
    CLBoxList::BoxEntry e;
    EXPECT_FALSE(list.Next(key, e, a)) << "a cursor never set stands at the end";
    EXPECT_EQ(key, 0u);

    list.InitIterator(a);
    list.InitIterator(b);
    ASSERT_TRUE(list.Next(key, e, b));
    EXPECT_EQ(key, 1u);
    // b stands on 3: a new key before it leaves it there, the removal of 3 moves it on to 5.
    list.AddBox(2);
    list.Remove(3);
    ASSERT_TRUE(list.Next(key, e, b));
    EXPECT_EQ(key, 5u);
    EXPECT_FALSE(list.Next(key, e, b));
    EXPECT_EQ(Rows(list, a), (std::vector<Row>{{1, 1, 0, 0}, {2, 2, 0, 0}, {5, 5, 0, 0}}));
    list.DeleteIterator(a);
    list.DeleteIterator(b);
}

TEST(BoxListCursors, UnknownHandlesAreRefusedAndTouchNothing) {
    CLBoxList list(nullptr), other(nullptr);
    list.AddBox(1);
    list.AddBox(2);
    L_ITERATOR mine = nullptr, foreign = nullptr, stale = nullptr;
    list.CreateIterator(&mine);
    other.CreateIterator(&foreign);
    list.CreateIterator(&stale);
    list.DeleteIterator(stale);
    list.InitIterator(mine);
    int dummy = 0;
    for (L_ITERATOR h : {foreign, stale, static_cast<L_ITERATOR>(&dummy)}) {
        uint32_t key = 9;
        CLBoxList::BoxEntry e;
        EXPECT_EQ(Failure([&] { list.InitIterator(h); }).first, L_ERROR_PARAMETER);
        EXPECT_EQ(Failure([&] { list.Next(key, e, h); }).first, L_ERROR_PARAMETER);
        EXPECT_EQ(key, 9u);
        EXPECT_EQ(Failure([&] { list.DeleteIterator(h); }).first, L_ERROR_PARAMETER);
    }
    EXPECT_EQ(list.FindIterator(stale), -1);
    uint32_t key = 0;
    CLBoxList::BoxEntry e;
    ASSERT_TRUE(list.Next(key, e, mine));
    EXPECT_EQ(key, 1u) << "the registered cursor kept its place";
    EXPECT_FALSE(other.Next(key, e, foreign)) << "the other list's cursor was never set";
    list.DeleteIterator(mine);
    other.DeleteIterator(foreign);
}

// ---- stored form ----------------------------------------------------------------------------------

TEST(BoxListForm, EntriesHaveThreeWordsAbove0x1000AndFiveUpToIt) {
    const std::vector<uint32_t> three{4, 12, 4, 0, 0, 0, 15, 0, 0, 0, 0, 0, 0};
    const std::vector<uint32_t> five{4, 12, 0, 0, 4, 0, 0, 0, 0, 0, 15, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // 0xFFFFFFFF, the oldest version everywhere else, takes the newer form here.
    const std::pair<uint32_t, const std::vector<uint32_t>*> cases[] = {
        {0x2005, &three}, {0x1001, &three}, {0xFFFFFFFFu, &three}, {0x1000, &five}, {0x0100, &five}};
    for (const auto& [version, words] : cases) {
        SCOPED_TRACE(version);
        CLBoxList list(nullptr);
        Sample(list);
        CLObjData out;
        WriteBoxList(out, list, version);
        EXPECT_EQ(Words(out), *words);

        CLBoxList back(nullptr);
        EXPECT_FALSE(ReadBoxList(out, back, version)) << "the list ends the record";
        EXPECT_EQ(Rows(back), (std::vector<Row>{{12, 12, 4, 0}, {15, 0, 0, 15}}));
        EXPECT_EQ(back.GetSpareCount(), 2u);
    }
}

TEST(BoxListForm, ReadingTakesBoxesFirstAndSkipsTheReservedWords) {
    struct Case {
        const char* name;
        uint32_t version;
        std::vector<uint32_t> words;
        std::vector<Row> rows;
        uint32_t spare;
        bool more;
    } cases[] = {
        {"both ids set: a box", 0x2005, {1, 8, 3, 9}, {{8, 8, 3, 0}}, 0, false},
        {"reserved words are not read", 0x1000, {1, 0, 7, 7, 2, 6}, {{6, 0, 2, 6}}, 0, false},
        {"entries in any key order", 0x2005, {2, 9, 0, 0, 5, 1, 0}, {{5, 5, 1, 0}, {9, 9, 0, 0}}, 0, false},
        {"data after the list", 0x2005, {2, 5, 0, 0, 0, 0, 0, 0xABCD}, {{5, 5, 0, 0}}, 1, true},
        {"count 0 followed by data", 0x2005, {0, 0xABCD}, {}, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLObjData in;
        Fill(in, c.words);
        CLBoxList list(nullptr);
        EXPECT_EQ(ReadBoxList(in, list, c.version), c.more);
        EXPECT_EQ(Rows(list), c.rows);
        EXPECT_EQ(list.GetSpareCount(), c.spare);
    }

    // A count of 0 that ends the record leaves the list as it was.
    CLObjData in;
    Fill(in, {0});
    CLBoxList list(nullptr);
    list.AddBox(3);
    EXPECT_FALSE(ReadBoxList(in, list, 0x2005));
    EXPECT_EQ(list.GetCount(), 1u);
    EXPECT_EQ(list.GetSpareCount(), 1u);
}

TEST(BoxListForm, DamagedRecordsAreRefused) {
    const Pair dataLength{L_FERROR_FILEFORMAT, "Data Length"};
    const Pair shortRead{L_FERROR_INTERNAL, "Object Data Length"};
    const Pair emptyItem{L_FERROR_FILEFORMAT, "Empty Item is in the list."};
    struct Case {
        const char* name;
        uint32_t version;
        std::vector<uint32_t> words;
        size_t cut; // bytes taken off the end
        Pair expected;
    } cases[] = {
        {"count without entries", 0x2005, {1}, 0, dataLength},
        {"entry cut after a word", 0x2005, {2, 5, 0, 0, 6}, 0, dataLength},
        {"entry cut after its third word", 0x1000, {1, 5, 0, 0}, 0, dataLength},
        {"last entry cut inside a word", 0x2005, {2, 5, 0, 0, 6, 0, 0}, 2, shortRead},
        {"count far beyond the data", 0x2005, {0xFFFFFFFFu, 5, 0, 0}, 0, dataLength},
        {"spare entry before a box", 0x2005, {2, 0, 0, 0, 5, 0, 0}, 0, emptyItem},
        {"spare entry before a rule line", 0x1000, {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5}, 0, emptyItem},
        {"spare entry with a paragraph before a box", 0x2005, {2, 0, 4, 0, 5, 0, 0}, 0, emptyItem},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLObjData full;
        Fill(full, c.words);
        CLObjData in;
        in.SetData(full.GetData(), full.GetLength() - static_cast<uint32_t>(c.cut));
        CLBoxList list(nullptr);
        EXPECT_EQ(Failure([&] { ReadBoxList(in, list, c.version); }), c.expected);
    }
}

// ---- deleting the boxes' objects ----------------------------------------------------------------

// A section that keeps its boxes in a box list; a box leaving it takes its entry out.
class Section : public CVantuObject {
public:
    explicit Section(CVantuObjList* table) : CVantuObject(table, OBJTYP_OSECTION, 0), boxes(table) {}
    void Write(CLObjData& buffer) override { WriteBase(buffer); }
    void RemoveChild(uint32_t, uint32_t childLocalId) override { boxes.Remove(childLocalId); }
    CLBoxList boxes;
};

// A box that can take another box of the section with it when it goes.
class Box : public CVantuObject {
public:
    Box(CVantuObjList* table, uint32_t parent) : CVantuObject(table, OBJTYP_OBOX, parent) {}
    void Write(CLObjData& buffer) override { WriteBase(buffer); }
    void DeleteChildren() override {
        if (alsoDelete == 0) return;
        if (CVantuObject* other = GetOwner()->GetObject(alsoDelete)) other->Delete();
    }
    uint32_t alsoDelete = 0;
};

TEST(BoxListDelete, EveryBoxObjectGoesAndRuleLinesStay) {
    CVantuObjList table;
    table.AddUse(); // the table's own use keeps it while locks come and go
    auto* section = new Section(&table);
    const uint32_t s = table.NewId(section);
    std::vector<uint32_t> boxes;
    for (int i = 0; i < 4; ++i) boxes.push_back(table.NewId(new Box(&table, s)));
    const uint32_t rule = table.NewId(new Box(&table, s));
    for (uint32_t b : boxes) section->boxes.AddBox(b);
    section->boxes.AddRuleLine(rule);
    // The second box takes the third with it: the walk stands on the third by then and moves on.
    static_cast<Box*>(table.Resident(boxes[1]))->alsoDelete = boxes[2];

    section->boxes.DeleteBoxListObjects();
    for (uint32_t b : boxes) EXPECT_FALSE(table.Exists(b)) << b;
    EXPECT_TRUE(table.Exists(rule));
    EXPECT_EQ(Rows(section->boxes), (std::vector<Row>{{rule, 0, 0, rule}}));
    EXPECT_EQ(table.GetLockCount(s), 0) << "every lock of the section was given back";

    // Without a table nothing is deleted.
    CLBoxList loose(nullptr);
    loose.AddBox(rule);
    loose.DeleteBoxListObjects();
    EXPECT_TRUE(table.Exists(rule));
    EXPECT_EQ(loose.GetCount(), 1u);
}

} // namespace

// ---- walks relative to a paragraph ------------------------------------------------------------------

// Boxes 2, 5, 9 and rule lines 3, 7 relative to paragraph 3; box 4 and rule line 6 relative to
// paragraph 8.
void Anchored(CLBoxList& list) {
    for (uint32_t box : {9u, 2u, 5u, 4u}) list.AddBox(box);
    for (uint32_t rule : {7u, 3u, 6u}) list.AddRuleLine(rule);
    for (uint32_t id : {2u, 3u, 5u, 7u, 9u}) list.SetRelativeToParId(id, 3);
    for (uint32_t id : {4u, 6u}) list.SetRelativeToParId(id, 8);
}

TEST(BoxListWalks, InsertsKeepKeyOrderWhateverTheirPlaceSays) {
    CLBoxList list(nullptr);
    list.AddBox(12);
    list.AddBox(5);
    list.InsertBox(12, 9);
    list.InsertRuleLine(0, 7);
    list.InsertRuleLine(99, 1);
    std::vector<uint32_t> keys;
    for (const Row& r : Rows(list)) keys.push_back(r.key);
    EXPECT_EQ(keys, (std::vector<uint32_t>{1, 5, 7, 9, 12}));
}

TEST(BoxListWalks, NextAndPrevStayWithTheParagraphAndTheKind) {
    CLBoxList list(nullptr);
    Anchored(list);
    using Step = void (CLBoxList::*)(uint32_t, uint32_t*, L_ITERATOR);
    auto walk = [&](uint32_t from, Step step) {
        std::vector<uint32_t> out;
        for (uint32_t id = from; id != 0;) {
            (list.*step)(id, &id, nullptr);
            if (id) out.push_back(id);
        }
        return out;
    };
    const struct {
        const char* name;
        uint32_t from;
        Step step;
        std::vector<uint32_t> expected;
    } cases[] = {
        {"boxes forward", 2, &CLBoxList::NextBoxId, {5, 9}},
        {"boxes backward", 9, &CLBoxList::PrevBoxId, {5, 2}},
        {"rule lines forward from a box", 2, &CLBoxList::NextRuleLineId, {3, 7}},
        {"rule lines backward", 7, &CLBoxList::PrevRuleLineId, {3}},
        {"the other paragraph", 4, &CLBoxList::NextBoxId, {}},
        {"an id without entry", 100, &CLBoxList::NextBoxId, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(walk(c.from, c.step), c.expected);
    }

    // Either kind, with the kind reported; at the end the kind is left alone.
    uint32_t id = 0, type = 0;
    std::vector<std::pair<uint32_t, uint32_t>> both;
    for (uint32_t at = 2;;) {
        list.NextBoxRuleLineId(at, &at, &type, nullptr);
        if (!at) break;
        both.emplace_back(at, type);
    }
    EXPECT_EQ(both, (std::vector<std::pair<uint32_t, uint32_t>>{{3, 46}, {5, 40}, {7, 46}, {9, 40}}));
    EXPECT_EQ(type, 40u);
    list.PrevBoxRuleLineId(2, &id, &type, nullptr);
    EXPECT_EQ(id, 0u) << "stepping back from the first entry reaches the end";
    EXPECT_EQ(type, 40u);
    list.NextBoxRuleLineId(2, &id, nullptr, nullptr);
    EXPECT_EQ(id, 3u) << "the kind may be left out";
    EXPECT_EQ(Failure([&] { list.NextBoxId(2, nullptr, nullptr); }).first, L_ERROR_PARAMETER);
}

TEST(BoxListWalks, TheCursorStaysOnWhatItFoundAndMovesOffRemovedEntries) {
    CLBoxList list(nullptr);
    Anchored(list);
    L_ITERATOR c = nullptr;
    list.CreateIterator(&c);
    uint32_t id = 0;
    list.InitRelativeIterator(8, &id, c);
    EXPECT_EQ(id, 4u);
    list.InitRelativeIterator(42, &id, c);
    EXPECT_EQ(id, 0u) << "nothing relative to that paragraph";
    list.InitRelativeIterator(3, &id, c);
    EXPECT_EQ(id, 2u);
    list.NextBoxId(2, &id, c);
    EXPECT_EQ(id, 5u);
    // The cursor stands on 5: its removal moves it to 6, the next entry, and the walk from a
    // removed key gives nothing.
    list.Remove(5);
    CLBoxList::BoxEntry e;
    uint32_t key = 0;
    ASSERT_TRUE(list.Next(key, e, c));
    EXPECT_EQ(key, 6u);
    list.NextBoxId(5, &id, c);
    EXPECT_EQ(id, 0u);

    // The head walk hands out every box from the cursor, whatever its paragraph.
    list.InitIterator(c);
    std::vector<uint32_t> heads;
    while (list.NextHeadBoxId(&id, c)) heads.push_back(id);
    EXPECT_EQ(heads, (std::vector<uint32_t>{2, 4, 9}));
    EXPECT_EQ(id, 0u);
    list.DeleteIterator(c);

    CLBoxList rules(nullptr);
    rules.AddRuleLine(3);
    rules.InitIterator();
    EXPECT_FALSE(rules.NextHeadBoxId(&id)) << "rule lines are no boxes";

    uint32_t n = 0;
    list.GetNumberOfRelative(3, &n);
    EXPECT_EQ(n, 4u);
    list.GetNumberOfRelative(8, &n);
    EXPECT_EQ(n, 2u);

    // Exchanging two entries changes nothing but needs both.
    const std::vector<Row> before = Rows(list);
    list.ChangeBoxRuleLineOrder(2, 9);
    EXPECT_EQ(Rows(list), before);
    EXPECT_EQ(Failure([&] { list.ChangeBoxRuleLineOrder(2, 5); }),
              (Pair{L_ERROR_OBJID, "Can't find this object"}));
}
