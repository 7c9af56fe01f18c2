// The textlike list of output paragraphs: its identifiers (order, lazy purge, errors, spare count),
// its iterator entries (indexes, registry growth, unknown indexes), the text walk over real page
// files of a storage (held pages and objects, running text offsets, runs, failures, release at
// destruction) and its stored form.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "VantuStorage.h"
#include "blocks/LTextlikeList.h"
#include "codec/LObjData.h"
#include "core/LPageHdr.h"
#include "core/LogCapture.h"
#include "core/VantuMgr.h"
#include "core/VantuObjList.h"
#include "core/VantuObject.h"
#include "support/Failures.h"
#include "support/TestSupport.h"

namespace {

using Failure = vtest::Caught;
using vtest::Catch;

// A text-like object of any type; its letters are what the range service reports for it.
class Textlike : public CVantuObject {
public:
    // The default range is empty, for tests that only care about identifiers and never ask for
    // letters.
    Textlike(CVantuObjList* table, uint32_t type, _LS_COUNTRANGE letters = {0, 0})
        : CVantuObject(table, type, 0), range(letters) {}
    // Only the base part goes into the buffer; `range` is test data and isn't stored with the
    // object.
    void Write(CLObjData& buffer) override { WriteBase(buffer); }
    _LS_COUNTRANGE range;
};

// Both constants have slot 0. The slot is the low 16 bits of an identifier, so `kTab | 5` is the
// same tab in slot 5.
const _LS_OBJID kTab = VantuMakeId(0, 0, L_LOCALID_TAB);
const _LS_OBJID kNewLine = VantuMakeId(0, 0, L_LOCALID_NEWLINE);

// Reads the list through an iterator entry of its own. The walk drops vanished objects from the
// list as it goes, so tests that want the list as stored use ForEach instead.
std::vector<_LS_OBJID> Walk(CLTextlikeList& list) {
    std::vector<_LS_OBJID> out;
    int32_t entry = -1;
    list.CreateIterator(entry);
    _LS_OBJID id = 0;
    while (list.Next(id, entry)) out.push_back(id);
    // At the end Next returns false and leaves 0 in the identifier, not the last one found.
    EXPECT_EQ(id, 0u);
    list.DeleteIterator(entry);
    return out;
}

// ---- identifiers, in a table without a file -----------------------------------------------------

class Identifiers : public ::testing::Test {
protected:
    // Slot 5 differs from the slots the tests pass in (0, 1 and 9), so a result in slot 5 shows
    // that the list put it there.
    Identifiers() {
        table.AddUse();
        table.SetSlot(5);
    }
    // A new object of `type`; its identifier in another slot than the table's.
    _LS_OBJID Make(uint32_t type = OBJTYP_LPARA) {
        // NewId gives only the local part; slot 9 is put around it on purpose, and the list has to
        // find the object by its local part all the same.
        const uint32_t local = table.NewId(new Textlike(&table, type));
        return VantuMakeId(9, 0, local);
    }
    // Replaces the low 16 bits and keeps the rest: local id and page stay, and slot 9 becomes slot
    // 5.
    static _LS_OBJID InSlot5(_LS_OBJID id) { return (id & ~_LS_OBJID{0xFFFF}) | 5; }

    CVantuObjList table;
};

TEST_F(Identifiers, WalksYieldTheTablesSlotAndDropVanishedObjects) {
    const _LS_OBJID a = Make(), b = Make(), c = Make();
    CLTextlikeList list(&table);
    // The tab has no object in the table, yet it must survive the purge that removes `b`.
    for (_LS_OBJID id : {a, b, kTab, c}) list.Add(id);
    table.DeleteObject(VantuIdLocal(b));
    // Taken after the four Adds, so that the later comparisons show the effect of dropping alone.
    const uint32_t spare = list.GetSpareCount();
    EXPECT_EQ(Walk(list), (std::vector<_LS_OBJID>{InSlot5(a), kTab | 5, InSlot5(c)}));
    EXPECT_EQ(list.GetCount(), 3u) << "the vanished one is gone from the list";
    EXPECT_EQ(list.GetSpareCount(), spare) << "dropping takes no spare entry";

    // Counting drops them too, without touching the spare count.
    table.DeleteObject(VantuIdLocal(c));
    // No walk comes between the deletion of `c` and this call, so GetCount itself must do the
    // purge: three entries become two, `a` and the tab.
    EXPECT_EQ(list.GetCount(), 2u);
    EXPECT_EQ(list.GetSpareCount(), spare);
}

TEST_F(Identifiers, InsertAndSwapFindIdentifiersWhateverTheirSlot) {
    const _LS_OBJID a = Make(), b = Make(), c = Make();
    CLTextlikeList list(&table);
    list.Add(a);
    list.InsertAfter(0, b);                                  // first
    // The list grows from (a) to (b, a) to (b, a, c). The identifier searched for has slot 1 here,
    // while `a` was added with slot 9.
    list.InsertAfter(VantuMakeId(1, 0, VantuIdLocal(a)), c); // after a, found in another slot
    EXPECT_EQ(Walk(list), (std::vector<_LS_OBJID>{InSlot5(b), InSlot5(a), InSlot5(c)}));
    list.ChangeOrder(c, b);
    // Swapping an identifier with itself is allowed and changes nothing, so only the swap of `c`
    // and `b` shows in the next walk.
    list.ChangeOrder(a, a);
    EXPECT_EQ(Walk(list), (std::vector<_LS_OBJID>{InSlot5(c), InSlot5(a), InSlot5(b)}));
    // The list starts with two spare entries and each Add or insertion takes one. When none is
    // left, the next one brings the count back to 2.
    EXPECT_EQ(list.GetSpareCount(), 2u) << "2, 1, 0, then 2 again";
}

// Tells two kinds of bad argument apart: an absent identifier, which the list doesn't hold, and a
// vanished one, which it holds but whose object was deleted. They give different codes and
// messages, and a vanished one may be dropped by the call that reports it.
TEST_F(Identifiers, ArgumentsThatAreMissingOrVanishedAreRefused) {
    const Failure notFound{L_ERROR_OBJID, "Id not found"};
    struct Case {
        const char* name;
        std::function<void(CLTextlikeList&, _LS_OBJID live, _LS_OBJID gone, _LS_OBJID absent)> call;
        RECERR code;
        int argument; // which identifier the error carries: 0 live, 1 gone, 2 absent
        bool goneStays;
    } cases[] = {
        {"insert after an absent id", [](auto& l, auto, auto, auto x) { l.InsertAfter(x, 77); },
         L_ERROR_OBJID, 2, true},
        {"insert after a vanished id", [](auto& l, auto, auto g, auto) { l.InsertAfter(g, 77); },
         L_ERROR_PARAMETER, 1, false},
        {"swap an absent first id", [](auto& l, auto v, auto, auto x) { l.ChangeOrder(x, v); }, L_ERROR_OBJID,
         2, true},
        {"swap a vanished first id", [](auto& l, auto v, auto g, auto) { l.ChangeOrder(g, v); },
         L_ERROR_PARAMETER, 1, false},
        {"swap an absent second id", [](auto& l, auto v, auto, auto x) { l.ChangeOrder(v, x); },
         L_ERROR_OBJID, 2, true},
        // The second identifier of a swap is reported but left in the list.
        {"swap a vanished second id", [](auto& l, auto v, auto g, auto) { l.ChangeOrder(v, g); },
         L_ERROR_PARAMETER, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // `absent` has a live object in the table but is never added to the list, so its refusal
        // depends on the list and not on the table.
        const _LS_OBJID live = Make(), gone = Make(), absent = Make();
        CLTextlikeList list(&table);
        list.Add(live);
        list.Add(gone);
        table.DeleteObject(VantuIdLocal(gone));
        const uint32_t spare = list.GetSpareCount();
        const _LS_OBJID ids[] = {live, gone, absent};
        const Failure f = Catch([&] { c.call(list, live, gone, absent); });
        EXPECT_EQ(f.code, c.code);
        EXPECT_EQ(f.message, c.code == L_ERROR_OBJID ? notFound.message : "Object was deleted");
        // The error carries the identifier just as the caller passed it, still in slot 9, not the
        // slot 5 form that the list hands out.
        EXPECT_EQ(f.id, ids[c.argument]);
        EXPECT_EQ(list.GetSpareCount(), spare);
        // What stays, as stored (no purge): the live id, and the vanished one unless it was dropped.
        std::vector<_LS_OBJID> stored;
        // ForEach doesn't purge, so it shows whether the failed call itself dropped the vanished
        // identifier. The 77 that the insert cases pass must not turn up here either.
        list.ForEach([&](_LS_OBJID id) { stored.push_back(id); });
        std::vector<_LS_OBJID> expected{InSlot5(live)};
        if (c.goneStays) expected.push_back(InSlot5(gone));
        EXPECT_EQ(stored, expected);
    }
}

TEST_F(Identifiers, FirstLogicalParagraph) {
    const _LS_OBJID line = Make(OBJTYP_LTEXTLINE), para = Make(OBJTYP_LPARA), gone = Make(OBJTYP_LPARA);
    CLTextlikeList list(&table);
    // Starts at 1 so that the 0 expected for an empty list must have been written by the call.
    _LS_OBJID found = 1;
    list.GetFirstLParaId(found);
    EXPECT_EQ(found, 0u);
    // The tab, the vanished paragraph and the text line all come before `para`, so the search has
    // to pass over each of them to find a live object of type OBJTYP_LPARA.
    for (_LS_OBJID id : {kTab, gone, line, para}) list.Add(id);
    table.DeleteObject(VantuIdLocal(gone));
    list.GetFirstLParaId(found);
    EXPECT_EQ(found, InSlot5(para));
    std::vector<_LS_OBJID> stored;
    list.ForEach([&](_LS_OBJID id) { stored.push_back(id); });
    // The vanished paragraph still counts among the four: unlike Next and GetCount, this search
    // leaves the list as it is.
    EXPECT_EQ(stored.size(), 4u) << "nothing is dropped on the way";
}

// Dropping an identifier must adjust the cursor of each entry that stands on it and leave the
// others alone. Otherwise an entry would go on from an element that is no longer in the list.
TEST_F(Identifiers, CursorsOfEveryEntryMoveOffDroppedIdentifiers) {
    const _LS_OBJID a = Make(), b = Make(), c = Make();
    CLTextlikeList list(&table);
    for (_LS_OBJID id : {a, b, c}) list.Add(id);
    int32_t one = -1, two = -1;
    list.CreateIterator(one);
    list.CreateIterator(two);
    _LS_OBJID id = 0;
    ASSERT_TRUE(list.Next(id, one)); // one stands on b
    table.DeleteObject(VantuIdLocal(b));
    // Inserting after b drops it: the cursor standing on it moves on to c.
    EXPECT_EQ(Catch([&] { list.InsertAfter(b, a); }).code, L_ERROR_PARAMETER);
    ASSERT_TRUE(list.Next(id, one));
    EXPECT_EQ(id, InSlot5(c));
    // `two` hasn't moved since it was created, so it still stands at the start and gives `a`.
    ASSERT_TRUE(list.Next(id, two));
    EXPECT_EQ(id, InSlot5(a)) << "the other entry's cursor kept its place";
    list.DeleteIterator(one);
    list.DeleteIterator(two);
}

// ---- iterator entries -------------------------------------------------------------------------------

TEST(TextlikeEntries, IndexesAreReusedAndTheArrayGrowsBySixteen) {
    // Entries can be created and deleted without an object table; only the handling of identifiers
    // needs one.
    CLTextlikeList list(nullptr);
    // Seventeen is one more than the first block of sixteen, so the last CreateIterator forces the
    // array to grow while the indexes handed out before must stay valid.
    std::vector<int32_t> indexes(17);
    for (int32_t& i : indexes) list.CreateIterator(i);
    for (int32_t i = 0; i < 17; ++i) EXPECT_EQ(indexes[i], i);
    list.DeleteIterator(5);
    int32_t again = -1;
    list.CreateIterator(again);
    EXPECT_EQ(again, 5);
    // `again` has the same index as `indexes[5]`, so this loop frees that entry too and none is
    // left when the list is destroyed.
    for (int32_t i : indexes) list.DeleteIterator(i);
}

TEST(TextlikeEntries, IndexesThatNameNoEntryAreRefused) {
    CLTextlikeList list(nullptr);
    // Gives the live entry something to find in the last Next. Without a table, the list still
    // hands out the identifier.
    list.Add(VantuMakeId(0, 1, 2));
    int32_t live = -1, freed = -1;
    list.CreateIterator(live);
    list.CreateIterator(freed);
    list.DeleteIterator(freed);
    list.DeleteIterator(freed); // twice: nothing
    // DeleteIterator ignores indexes that name no entry, be they negative, too large or already
    // freed. The calls in the table below answer the same indexes with an error.
    list.DeleteIterator(-1);
    list.DeleteIterator(1000);
    // These start values must still be there after the refused calls: a call with a bad index may
    // not write to its output arguments.
    _LS_OBJID id = 7;
    _LS_COUNTRANGE range{3, 4};
    uint32_t found = 9;
    const std::vector<std::pair<const char*, std::function<void(int32_t)>>> calls = {
        {"InitIterator", [&](int32_t i) { list.InitIterator(i); }},
        {"Next", [&](int32_t i) { list.Next(id, i); }},
        {"ResetTextIterator", [&](int32_t i) { list.ResetTextIterator(i); }},
        {"OpenNextTextlike", [&](int32_t i) { list.OpenNextTextlike(i); }},
        {"NextTextRun", [&](int32_t i) { list.NextTextRun(range, found, i); }},
        {"IsConstTab", [&](int32_t i) { list.IsConstTab(i); }},
        {"GetObjType", [&](int32_t i) { list.GetObjType(i); }},
        {"GetLogicalPage", [&](int32_t i) { list.GetLogicalPage(i); }},
        {"GetRange", [&](int32_t i) { list.GetRange(range, i); }},
        {"IsLastTextlike", [&](int32_t i) { list.IsLastTextlike(i); }},
        {"IsAtTextlikeEnd", [&](int32_t i) { list.IsAtTextlikeEnd(i); }},
    };
    for (const auto& entry : calls) {
        // The four indexes cover a freed entry inside the array, a negative one, the first one
        // past the sixteen entries (0 to 15), and the largest value.
        for (int32_t index : {freed, int32_t{-1}, int32_t{16}, INT32_MAX}) {
            SCOPED_TRACE(std::string(entry.first) + " " + std::to_string(index));
            EXPECT_EQ(Catch([&] { entry.second(index); }).code, L_ERROR_PARAMETER);
        }
    }
    EXPECT_EQ(id, 7u);
    EXPECT_EQ(found, 9u);
    EXPECT_EQ(range.first, 3);
    // The live entry kept its state: a fresh entry before the walk.
    EXPECT_EQ(list.GetTextRunIterator(live), -1);
    // An entry with no open object reports -1 as its range and has no text-run iterator. This
    // replaces the 3 that the refused calls left in `range`.
    list.GetRange(range, live);
    EXPECT_EQ(range.first, -1);
    ASSERT_TRUE(list.Next(id, live));
    list.DeleteIterator(live);
}

// ---- the text walk over the pages of a storage ------------------------------------------------------

// The logical page's text-run iterators as the walk sees them: each hands out its range in pieces
// of at most three letters.
struct RunRecorder {
    struct Iterator {
        // The page that created the iterator. Later calls must come with the same page, which the
        // fake services check.
        CVantuObject* page;
        _LS_COUNTRANGE range;
        // The next letter to hand out; it runs from `range.first` up to `range.last`, which is not
        // included.
        int32_t at;
    };
    // Iterators not yet released, by handle. It must be empty once a walk has given everything
    // back.
    std::map<int32_t, Iterator> live;
    // Handles start far above the entry indexes, which count from 0, so the two can't be taken for
    // each other in a check.
    int32_t nextHandle = 100;
    std::map<CVantuObject*, std::vector<uint32_t>> rules; // make-up bits, at-tab, before-make-up bits
} g_recorder;

// Builds the services around the global recorder. An unknown handle makes `at` throw, so using an
// iterator after its release can't go unnoticed.
vantu::TextRunServices FakeRuns() {
    vantu::TextRunServices s;
    s.create = [](CVantuObject& page) {
        const int32_t h = g_recorder.nextHandle++;
        // The range is empty at first, so `next` gives nothing until initInRange has set the
        // letters.
        g_recorder.live[h] = {&page, {0, 0}, 0};
        return h;
    };
    s.initInRange = [](CVantuObject& page, int32_t it, _LS_COUNTRANGE range) {
        RunRecorder::Iterator& i = g_recorder.live.at(it);
        EXPECT_EQ(i.page, &page);
        i.range = range;
        i.at = range.first;
    };
    // Replaces all the rules of the page and sets the third one to 0, so it has to run before
    // setEndOfTextRunBeforeMakeUp. For a page without rules, that one's `at(2)` would throw on an
    // empty vector.
    s.setEndOfTextRun = [](CVantuObject& page, uint32_t bits, uint32_t atTab) {
        g_recorder.rules[&page] = {bits, atTab, 0};
    };
    s.setEndOfTextRunBeforeMakeUp = [](CVantuObject& page, uint32_t bits) {
        g_recorder.rules[&page].at(2) = bits;
    };
    s.next = [](CVantuObject& page, int32_t it, _LS_COUNTRANGE& piece) {
        RunRecorder::Iterator& i = g_recorder.live.at(it);
        EXPECT_EQ(i.page, &page);
        if (i.at >= i.range.last) return false;
        // For letters 10 to 15 the pieces are 10-13 and 13-15, and the third call returns false.
        piece = {i.at, std::min(i.at + 3, i.range.last)};
        i.at = piece.last;
        return true;
    };
    // Erasing must remove exactly one iterator; releasing a handle twice fails the test.
    s.release = [](CVantuObject&, int32_t it) { EXPECT_EQ(g_recorder.live.erase(it), 1u); };
    return s;
}

// The types for which the fixture installs a range service. OBJTYP_LFILLGRAPHICS isn't among them;
// the first walk test expects no run from such an object.
constexpr uint32_t kRangeTypes[] = {OBJTYP_LPARA,     OBJTYP_LTEXTLINE,   OBJTYP_LFORMGROUP,
                                    OBJTYP_LCHECKBOX, OBJTYP_LCIRCLETEXT, OBJTYP_LINPUTLINE};

// Sets up a storage with two page files, each with a physical and a logical page, and puts fake
// text services in place of the real ones. The services are global, so TearDown must put the
// former ones back for the tests that follow.
class TextWalk : public ::testing::Test {
protected:
    struct Page {
        uint16_t number = 0;
        CVantuObjList* table = nullptr;
        uint32_t physical = 0, logical = 0; // local ids in the page's file
    };
    // Lock counts of a page's physical and logical page, relative to what they had when made.
    int32_t Held(const Page& page, uint32_t local) {
        // The key joins page number and local id, so local id 3 on page 2 is 2003. It is unique as
        // long as local ids stay below 1000.
        return page.table->GetLockCount(local) - base[local + 1000 * page.number];
    }

    void SetUp() override {
        ASSERT_EQ(L_InitVantu(nullptr), L_OK);
        storage = L_NewVantuStorage(dir.wfile("s.qzt").c_str(), 0);
        ASSERT_NE(storage, 0u);
        // The manager exists only after L_InitVantu, and the storage's identifier tells which slot
        // holds its table.
        owner = g_pVantuManager->GetSlotTable(VantuIdSlot(storage));
        // Clears iterators, handles and rules left over from an earlier test, since the recorder
        // is global.
        g_recorder = RunRecorder{};
        savedRuns = vantu::SetTextRunServices(FakeRuns());
        for (uint32_t type : kRangeTypes)
            savedRanges[type] = vantu::SetTextlikeRange(
                type, [](CVantuObject& o) { return dynamic_cast<Textlike&>(o).range; });
        pages[0] = NewPage("p1.qzt", true);
        pages[1] = NewPage("p2.qzt", true);
    }
    void TearDown() override {
        // Comes first because a capture set by a test may refer to that test's local variables,
        // which are gone by now.
        vantu::test::SetLogCapture(nullptr);
        vantu::SetTextRunServices(savedRuns);
        for (auto [type, range] : savedRanges) vantu::SetTextlikeRange(type, range);
        // The storage is closed while the manager still exists; then L_QuitVantu is called until
        // the manager pointer is null.
        L_CloseVantuStorageNoSave(storage);
        while (g_pVantuManager) L_QuitVantu();
    }

    // A page file of the storage with its header kept locked (so the page stays open), and with a
    // physical and a logical page when `withPages`.
    Page NewPage(const std::string& name, bool withPages) {
        Page p;
        const std::u16string path = dir.wfile(name);
        p.number = owner->AddPage(path, 0);
        p.table = new CVantuObjList(path, owner, 1);
        // The page's table takes the owner's slot and its own page number, so the identifiers it
        // makes lead from the storage's table to this page.
        p.table->SetSlot(owner->GetSlot());
        p.table->SetPage(p.number);
        const uint32_t header = p.table->CreatePageFile(owner->GetFlags());
        owner->SetPageHeaderId(p.number, header);
        owner->AttachPageList(p.number, p.table);
        if (withPages) {
            auto* h = static_cast<CLPageHeader*>(p.table->Resident(header));
            p.physical = VantuIdLocal(h->AddEmptyPhysicalPage());
            p.logical = VantuIdLocal(h->AddLogicalPage());
            // The new pages already have locks of their own. Recording the counts here lets Held
            // show only what a walk adds.
            for (uint32_t local : {p.physical, p.logical})
                base[local + 1000 * p.number] = p.table->GetLockCount(local);
        }
        return p;
    }
    // A text-like object on a page; its identifier as the paragraph would keep it.
    _LS_OBJID Put(const Page& page, uint32_t type, _LS_COUNTRANGE letters = {0, 0}) {
        return page.table->MakeObjId(page.table->NewId(new Textlike(page.table, type, letters)));
    }
    // The plain lock count, for objects whose count is 0 when nobody holds them. For the physical
    // and logical pages use Held.
    int32_t Locks(const Page& page, uint32_t local) { return page.table->GetLockCount(local); }

    // Every run of a fresh text walk: (first, last), with "T" after a tab or new line.
    static std::vector<std::string> Runs(CLTextlikeList& list) {
        std::vector<std::string> out;
        int32_t entry = -1;
        list.CreateIterator(entry);
        list.ResetTextIterator(entry);
        _LS_COUNTRANGE range{0, 0};
        uint32_t found = 0;
        // The limit of 100 makes a walk that never reports its end fail on the comparison instead
        // of running forever.
        for (int guard = 0; guard < 100; ++guard) {
            list.NextTextRun(range, found, entry);
            if (!found) break;
            out.push_back(std::to_string(range.first) + "-" + std::to_string(range.last) +
                          (list.IsConstTab(entry) || list.IsConstNewLine(entry) ? "T" : ""));
        }
        // Has to be asked before DeleteIterator, since GetLogicalPage refuses an index that names
        // no entry.
        EXPECT_EQ(list.GetLogicalPage(entry), nullptr) << "the end of the walk holds nothing";
        list.DeleteIterator(entry);
        return out;
    }

    vtest::TempDir dir;
    _LS_OBJID storage = 0;
    CVantuObjList* owner = nullptr;
    Page pages[2];
    vantu::TextRunServices savedRuns;
    std::map<uint32_t, vantu::TextlikeRangeFn> savedRanges;
    std::map<uint32_t, int32_t> base;
};

TEST_F(TextWalk, RunsComeInRunningOffsetsAcrossTheParagraph) {
    const Page& p = pages[0];
    // Letters 10 to 15, a tab, fill graphics (no text), letters 20 to 30, a new line.
    CLTextlikeList list(owner);
    for (_LS_OBJID id : {Put(p, OBJTYP_LPARA, {10, 15}), kTab, Put(p, OBJTYP_LFILLGRAPHICS),
                         Put(p, OBJTYP_LTEXTLINE, {20, 30}), kNewLine})
        list.Add(id);
    // The rules are given to the list before any page is open; the walk has to pass them on to the
    // logical page when it opens one.
    list.SetEndOfTextRun(0x30, 1);
    list.SetEndOfTextRunBeforeMakeUp(0x4);
    // Offsets run on across objects and don't follow the letters' own numbers. Five letters give
    // 0-5, in pieces of three and two. The tab takes one place, so the ten letters of the text
    // line run from 6 to 16, where the new line stands.
    EXPECT_EQ(Runs(list),
              (std::vector<std::string>{"0-3", "3-5", "5-5T", "6-9", "9-12", "12-15", "15-16", "16-16T"}));
    EXPECT_TRUE(g_recorder.live.empty()) << "every text-run iterator was given back";
    // The run rules went to the page's logical page.
    CVantuObject* logical = p.table->Resident(p.logical);
    EXPECT_EQ(g_recorder.rules[logical], (std::vector<uint32_t>{0x30, 1, 0x4}));
    EXPECT_EQ(Held(p, p.logical), 0) << "every lock of the walk was given back";
    EXPECT_EQ(Held(p, p.physical), 0);
}

TEST_F(TextWalk, PagesAreHeldPerPageAndObjectsOneByOne) {
    const Page &p1 = pages[0], &p2 = pages[1];
    // Two objects share the first page and the third is on the second page, so the walk passes
    // both a change of object within a page and a change of page.
    const _LS_OBJID a = Put(p1, OBJTYP_LPARA, {0, 4}), b = Put(p1, OBJTYP_LCHECKBOX, {4, 6}),
                    c = Put(p2, OBJTYP_LINPUTLINE, {1, 2});
    CLTextlikeList list(owner);
    for (_LS_OBJID id : {a, b, c}) list.Add(id);
    int32_t e = -1;
    list.CreateIterator(e);
    list.ResetTextIterator(e);
    _LS_COUNTRANGE range{0, 0};

    ASSERT_TRUE(list.OpenNextTextlike(e));
    CVantuObject* logical1 = list.GetLogicalPage(e);
    ASSERT_NE(logical1, nullptr);
    EXPECT_EQ(list.GetTextlike(e), p1.table->Resident(VantuIdLocal(a)));
    // An open object carries two locks, and so does the logical page. Both must fall back when the
    // entry moves on.
    EXPECT_EQ(Locks(p1, VantuIdLocal(a)), 2);
    EXPECT_EQ(Held(p1, p1.logical), 2);
    EXPECT_GE(Held(p1, p1.physical), 2) << "the physical page may take locks of its own on opening";
    EXPECT_FALSE(list.IsAtTextlikeEnd(e));

    ASSERT_TRUE(list.OpenNextTextlike(e));
    EXPECT_EQ(list.GetLogicalPage(e), logical1) << "the same page keeps its held pages";
    EXPECT_EQ(Held(p1, p1.logical), 2);
    EXPECT_EQ(Locks(p1, VantuIdLocal(a)), 0) << "the object before was given back";
    EXPECT_EQ(list.GetObjType(e), uint32_t{OBJTYP_LCHECKBOX});
    list.GetRange(range, e);
    EXPECT_EQ(range.first, 4);
    EXPECT_FALSE(list.IsLastTextlike(e));

    ASSERT_TRUE(list.OpenNextTextlike(e));
    EXPECT_EQ(list.GetLogicalPage(e), p2.table->Resident(p2.logical));
    EXPECT_EQ(list.GetPhysicalPage(e), p2.table->Resident(p2.physical));
    EXPECT_EQ(Held(p1, p1.logical), 0) << "another page gives the first page's pages back";
    EXPECT_EQ(Held(p1, p1.physical), 0);
    EXPECT_GE(Held(p2, p2.physical), 2);
    EXPECT_EQ(Held(p2, p2.logical), 2);
    EXPECT_TRUE(list.IsLastTextlike(e));
    // The iterator of the first page was released on the change of page, so only the one for the
    // second page is left.
    EXPECT_EQ(g_recorder.live.size(), 1u) << "one text-run iterator per entry";
    EXPECT_EQ(g_recorder.live.begin()->first, list.GetTextRunIterator(e));

    // Running past the last object releases everything but keeps the entry itself. It can still be
    // asked, and answers with -1, null or 0 instead of an error.
    EXPECT_FALSE(list.OpenNextTextlike(e));
    list.GetRange(range, e);
    EXPECT_EQ(range.first, -1);
    EXPECT_EQ(range.last, -1);
    EXPECT_EQ(list.GetTextlike(e), nullptr);
    EXPECT_EQ(list.GetPhysicalPage(e), nullptr);
    EXPECT_EQ(list.GetObjType(e), 0u);
    EXPECT_EQ(Held(p2, p2.logical), 0);
    EXPECT_EQ(Held(p2, p2.physical), 0);
    EXPECT_EQ(Locks(p2, VantuIdLocal(c)), 0);
    EXPECT_TRUE(g_recorder.live.empty());
    list.DeleteIterator(e);
}

TEST_F(TextWalk, VanishedObjectsAreDroppedOnTheWay) {
    const Page& p = pages[0];
    const _LS_OBJID a = Put(p, OBJTYP_LPARA, {0, 2}), gone = Put(p, OBJTYP_LPARA, {2, 4}),
                    b = Put(p, OBJTYP_LPARA, {4, 5}), last = Put(p, OBJTYP_LPARA, {5, 9});
    CLTextlikeList list(owner);
    for (_LS_OBJID id : {a, gone, b, last}) list.Add(id);
    p.table->DeleteObject(VantuIdLocal(gone));
    p.table->DeleteObject(VantuIdLocal(last));
    // The vanished object takes no offsets: `b` has one letter and follows directly at 2-3. The
    // vanished one at the end must not produce a run or stop the walk with an error.
    EXPECT_EQ(Runs(list), (std::vector<std::string>{"0-2", "2-3"}));
    EXPECT_EQ(list.GetCount(), 2u);
}

TEST_F(TextWalk, DestroyingTheListGivesBackWhatItsEntriesHold) {
    const Page& p = pages[0];
    const _LS_OBJID a = Put(p, OBJTYP_LPARA, {0, 4});
    std::vector<std::string> lines;
    // Collects the log lines while the list is destroyed. The capture refers to `lines`, which
    // lives until the test ends.
    vantu::test::SetLogCapture([&](const char* line) { lines.emplace_back(line); });
    {
        CLTextlikeList list(owner);
        list.Add(a);
        int32_t e1 = -1, e2 = -1;
        list.CreateIterator(e1);
        // This entry is never used for a walk and holds nothing, but it is still reported as left
        // over.
        list.CreateIterator(e2);
        list.ResetTextIterator(e1);
        ASSERT_TRUE(list.OpenNextTextlike(e1));
        EXPECT_EQ(Locks(p, VantuIdLocal(a)), 2);
    }
    EXPECT_EQ(Locks(p, VantuIdLocal(a)), 0);
    EXPECT_EQ(Held(p, p.logical), 0);
    EXPECT_EQ(Held(p, p.physical), 0);
    EXPECT_TRUE(g_recorder.live.empty());
    // One message for each entry that wasn't deleted: one for `e1`, which held an object and its
    // pages, and one for `e2`.
    EXPECT_EQ(std::count_if(
                  lines.begin(), lines.end(),
                  [](const std::string& l) { return l.find("Don't delete Iterator") != std::string::npos; }),
              2);
}

TEST_F(TextWalk, ObjectsThatCannotBeOpenedStopTheWalk) {
    const Page noPages = NewPage("bare.qzt", false);
    // This object is in the storage's own table and not in a page file, so there is no page header
    // to lead to a physical page.
    const _LS_OBJID onStorage = owner->MakeObjId(owner->NewId(new Textlike(owner, OBJTYP_LPARA)));
    const _LS_OBJID onBare = Put(noPages, OBJTYP_LPARA);
    const _LS_OBJID unknownType = Put(pages[0], OBJTYP_LTEXTLINE, {0, 1});
    struct Case {
        const char* name;
        CVantuObjList* table;
        _LS_OBJID id;
        Failure expected;
        // Takes the range service of OBJTYP_LTEXTLINE away for this one case. The first case uses
        // the same object but fails earlier, for want of a table.
        bool removeRange = false;
    } cases[] = {
        {"a list without table", nullptr, unknownType, {L_FERROR_INTERNAL, "No object list", unknownType}},
        {"a page without page header",
         owner,
         onStorage,
         {L_ERROR_OBJID, "Parent PhysicalPage not exist", onStorage}},
        {"a page without physical page", owner, onBare, {L_ERROR_OBJID, "Bad localId", 0}},
        {"a type without range service",
         owner,
         unknownType,
         {L_FERROR_INTERNAL, "No text services", unknownType},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetTextlikeRange returns the function it replaces; it is kept here and put back at the
        // end of the case, so that later cases find the service again.
        const vantu::TextlikeRangeFn range =
            c.removeRange ? vantu::SetTextlikeRange(OBJTYP_LTEXTLINE, nullptr) : nullptr;
        {
            CLTextlikeList list(c.table);
            list.Add(c.id);
            int32_t e = -1;
            list.CreateIterator(e);
            list.ResetTextIterator(e);
            EXPECT_EQ(Catch([&] { list.OpenNextTextlike(e); }), c.expected);
            EXPECT_TRUE(list.IsLastTextlike(e)) << "the cursor moved past the identifier concerned";
            list.DeleteIterator(e);
        }
        if (c.removeRange) vantu::SetTextlikeRange(OBJTYP_LTEXTLINE, range);
        // Checked after the entry and the list are gone, so a lock left over from the failed
        // opening would show here.
        EXPECT_EQ(Held(pages[0], pages[0].logical), 0) << "nothing stays held";
        EXPECT_EQ(Held(pages[0], pages[0].physical), 0);
        EXPECT_EQ(Locks(noPages, 1), 1) << "the header went back to its own lock";
    }
}

// ---- stored form ------------------------------------------------------------------------------------

TEST(TextlikeForm, IdentifiersAreStoredInTheTablesSlotWithoutVanishedOnes) {
    CVantuObjList table;
    table.AddUse();
    table.SetSlot(5);
    const uint32_t a = table.NewId(new Textlike(&table, OBJTYP_LPARA));
    const uint32_t gone = table.NewId(new Textlike(&table, OBJTYP_LPARA));
    CLTextlikeList list(&table);
    // Added with slot 3 but expected in the record with slot 5, the slot of the table.
    list.Add(VantuMakeId(3, 0, a));
    list.Add(VantuMakeId(3, 0, gone));
    list.Add(kTab);
    table.DeleteObject(gone);
    CLObjData out;
    WriteTextlikeList(out, list);
    CLObjData expected;
    // The two identifiers left, then the two spare entries of the third Add (2, 1, 0, 2).
    expected.WriteU32(4);
    expected.WriteObjId(VantuMakeId(5, 0, a));
    expected.WriteObjId(VantuMakeId(5, 0, L_LOCALID_TAB));
    expected.WriteObjId(0);
    expected.WriteObjId(0);
    // The lengths must agree before the bytes are compared, or memcmp could read past the shorter
    // buffer.
    ASSERT_EQ(out.GetLength(), expected.GetLength());
    EXPECT_EQ(std::memcmp(out.GetData(), expected.GetData(), out.GetLength()), 0);

    // The list keeps duplicates, so `a` must come back twice. This Add takes one of the two spare
    // entries.
    list.Add(VantuMakeId(5, 0, a)); // a duplicate
    CLObjData twice;
    WriteTextlikeList(twice, list);
    CLTextlikeList back(&table);
    // The result tells whether data follows the list in the record; false means the list was the
    // last thing in it.
    EXPECT_FALSE(ReadTextlikeList(twice, back));
    EXPECT_EQ(Walk(back), (std::vector<_LS_OBJID>{VantuMakeId(5, 0, a), VantuMakeId(5, 0, L_LOCALID_TAB),
                                                  VantuMakeId(5, 0, a)}));
    // The record holds four entries, three identifiers and one 0. Zeros at the end are read back
    // as spare entries, not as identifiers.
    EXPECT_EQ(back.GetSpareCount(), 1u);
}

TEST(TextlikeForm, DamagedRecordsAreRefused) {
    const _LS_OBJID id = VantuMakeId(0, 1, 2);
    struct Case {
        const char* name;
        std::vector<_LS_OBJID> entries;
        // Written as it stands in front of the entries, so it can disagree with their real number.
        uint32_t count;
        Failure expected;
    } cases[] = {
        {"a spare entry before a live one",
         {id, 0, id},
         3,
         {L_FERROR_FILEFORMAT, "Empty Item is in the list."}},
        {"fewer entries than counted", {id}, 2, {L_FERROR_FILEFORMAT, "Data Length"}},
        {"a count far beyond the data", {id}, 0xFFFFFFFFu, {L_FERROR_FILEFORMAT, "Data Length"}},
        {"a count without entries", {}, 1, {L_FERROR_FILEFORMAT, "Data Length"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLObjData in;
        in.WriteU32(c.count);
        for (_LS_OBJID e : c.entries) in.WriteObjId(e);
        CLTextlikeList list(nullptr);
        // The comparison covers the whole failure, so the kind of damage must be told by its
        // message: a 0 between two identifiers is reported differently from a record that is too
        // short.
        EXPECT_EQ(Catch([&] { ReadTextlikeList(in, list); }), c.expected);
    }

    // Counts of 0: at the end the list keeps its spare count; followed by data it has none.
    CLTextlikeList list(nullptr);
    CLObjData end;
    end.WriteU32(0);
    EXPECT_FALSE(ReadTextlikeList(end, list));
    EXPECT_EQ(list.GetSpareCount(), 2u);
    CLObjData more;
    more.WriteU32(0);
    more.WriteU32(0xABCD);
    // The same list is read into again, so its spare count goes from 2 to 0, and the result is
    // true because data follows the count.
    EXPECT_TRUE(ReadTextlikeList(more, list));
    EXPECT_EQ(list.GetSpareCount(), 0u);
}

} // namespace
