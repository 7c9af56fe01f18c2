// The word-info list: the walk over the page's word infos with and without a letter filter, entries
// whose word info has gone, the cursor shared with Remove and SetRange, the page lock held by the
// walk, the stored form with its damaged variants, and the dump.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "VantuError.h"
#include "VantuStorage.h"
#include "blocks/LOffsetList.h"
#include "blocks/LWordInfoList.h"
#include "codec/LObjData.h"
#include "core/VantuMgr.h"
#include "core/VantuObjList.h"
#include "support/Failures.h"
#include "support/RecordSupport.h"

namespace {

using R = _LS_COUNTRANGE;

using vtest::ExpectError;
using vtest::Rewind;

// A stand-in for the objects the list names (word infos).
class Thing : public CVantuObject {
public:
    Thing(CVantuObjList* table, uint32_t type, uint32_t parent) : CVantuObject(table, type, parent) {}
    void Write(CLObjData& buf) override { WriteBase(buf); }
};

// A stand-in for the physical page: it owns the offset list the walk looks the anchors up in.
class Page : public Thing, public IOffsetListOwner {
public:
    explicit Page(CVantuObjList* table) : Thing(table, OBJTYP_PPHYSICALPAGE, 0) {}
    CLOffsetList* GetOffsetList() override { return offsets; }
    CLOffsetList* offsets = nullptr;
};

class WordInfoListTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(L_InitVantu(nullptr), L_OK);
        t = new CVantuObjList();
        page = new Page(t);
        t->NewId(page);
        page->offsets = new CLOffsetList(t, page->GetLocalId());
        t->NewId(page->offsets);
        list = new CLWordInfoList(t, page->GetLocalId());
        t->NewId(list);
    }
    void TearDown() override {
        delete t;
        while (g_pVantuManager) L_QuitVantu();
    }
    // A word info covering the letters [first, last), listed with its two anchors.
    uint32_t Word(int32_t first, int32_t last) {
        uint32_t id = NewWord();
        uint32_t begin = page->offsets->Add(first);
        uint32_t end = page->offsets->Add(last);
        list->SetRange(id, begin, end);
        return id;
    }
    uint32_t NewWord() {
        auto* w = new Thing(t, OBJTYP_PWORDINFO, page->GetLocalId());
        uint32_t id = t->NewId(w);
        list->Add(id);
        return id;
    }
    std::vector<uint32_t> Walk() {
        std::vector<uint32_t> out;
        uint32_t id = 0;
        while (list->Next(&id)) out.push_back(id);
        EXPECT_EQ(id, 0u);
        return out;
    }

    CVantuObjList* t = nullptr;
    Page* page = nullptr;
    CLWordInfoList* list = nullptr;
};

TEST_F(WordInfoListTest, FilterTakesWordsWithAnAnchorInTheSpan) {
    uint32_t a = Word(0, 4), b = Word(5, 9), c = Word(10, 12);
    struct Case {
        const char* name;
        bool filtered;
        R filter;
        std::vector<uint32_t> yields;
    } cases[] = {
        {"no filter", false, {}, {a, b, c}},
        // The end anchor of the first word is at 4, inside [4, 6).
        {"4 to 6", true, {4, 6}, {a, b}},
        {"3 to 11", true, {3, 11}, {a, b, c}},
        {"a word covering the whole span is not taken", true, {6, 8}, {}},
        {"an empty span takes nothing", true, {5, 5}, {}},
        {"a negative first means no filter", true, {-1, 0}, {a, b, c}},
        {"an end anchor on the span's first letter", true, {12, 20}, {c}},
        {"past every anchor", true, {13, 20}, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        if (k.filtered)
            list->InitIteratorInRange(k.filter);
        else
            list->InitIterator();
        EXPECT_EQ(Walk(), k.yields);
    }
    list->InitIterator();
    uint32_t id = 0;
    R r{-1, -1};
    ASSERT_EQ(list->Next(&id, &r), 1);
    EXPECT_EQ(r.first, 0);
    EXPECT_EQ(r.last, 4);
    // The letters move with the anchors.
    page->offsets->ShiftAfterInsert(2, 3);
    ASSERT_EQ(list->Next(&id, &r), 1);
    EXPECT_EQ(id, b);
    EXPECT_EQ(r.first, 8);
    EXPECT_EQ(r.last, 12);
}

TEST_F(WordInfoListTest, AWordWithoutAnchorsEndsTheWalk) {
    uint32_t a = Word(0, 1);
    NewWord();
    Word(2, 3);
    list->InitIterator();
    EXPECT_EQ(Walk(), (std::vector<uint32_t>{a}));
}

TEST_F(WordInfoListTest, VanishedWordInfosAreDropped) {
    uint32_t a = Word(0, 4), b = Word(5, 9), c = Word(10, 12);
    uint32_t spare = list->GetSpareCount();
    t->DeleteObject(b);
    EXPECT_EQ(list->GetCount(), 2u);
    EXPECT_EQ(list->GetSpareCount(), spare);
    list->InitIterator();
    EXPECT_EQ(Walk(), (std::vector<uint32_t>{a, c}));

    // Dropped on the way by the walk itself, too.
    t->DeleteObject(a);
    list->InitIterator();
    EXPECT_EQ(Walk(), (std::vector<uint32_t>{c}));
    list->InitIterator();
    CLWordInfoList::Entry e{};
    ASSERT_EQ(list->NextEntry(&e), 1);
    EXPECT_EQ(e.id, c);
    EXPECT_EQ(list->NextEntry(&e), 0);
}

TEST_F(WordInfoListTest, RemoveAndSetRangeMoveTheCursor) {
    uint32_t a = Word(0, 1), b = Word(1, 2), c = Word(2, 3);
    list->InitIterator();
    uint32_t id = 0;
    ASSERT_EQ(list->Next(&id), 1);
    ASSERT_EQ(list->Next(&id), 1);
    EXPECT_EQ(id, b);
    // SetRange leaves the walk on the entry it changed: the next step yields it again.
    uint32_t k7 = page->offsets->Add(7);
    uint32_t k8 = page->offsets->Add(8);
    list->SetRange(b, k7, k8);
    R r{};
    ASSERT_EQ(list->Next(&id, &r), 1);
    EXPECT_EQ(id, b);
    EXPECT_EQ(r.first, 7);
    // Remove moves the walk past the removed entry.
    list->Remove(a);
    ASSERT_EQ(list->Next(&id), 1);
    EXPECT_EQ(id, b);
    EXPECT_EQ(Walk(), (std::vector<uint32_t>{c}));
    EXPECT_EQ(list->GetCount(), 2u);
}

TEST_F(WordInfoListTest, RemoveFailures) {
    uint32_t a = Word(0, 1), b = Word(1, 2);
    uint32_t spare = list->GetSpareCount();
    ExpectError([&] { list->Remove(999); }, L_ERROR_OBJID, "Id not found");
    ExpectError([&] { list->SetRange(999, 1, 2); }, L_ERROR_OBJID, "Id not found");
    EXPECT_EQ(list->GetCount(), 2u);
    EXPECT_EQ(list->GetSpareCount(), spare);

    // A word info that has gone: the entry leaves, but the call reports it and nothing else moves.
    t->DeleteObject(a);
    ExpectError([&] { list->Remove(a); }, L_ERROR_PARAMETER, "Object was deleted");
    EXPECT_EQ(list->GetSpareCount(), spare);
    list->Remove(b);
    EXPECT_EQ(list->GetSpareCount(), spare + 1);
    EXPECT_EQ(list->GetCount(), 0u);

    ExpectError([&] { list->Add(0); }, L_ERROR_PARAMETER, "");
}

TEST_F(WordInfoListTest, TheWalkNeedsItsPageAndReleasesIt) {
    Word(0, 1);
    uint32_t pageId = page->GetLocalId();
    int32_t locks = t->GetLockCount(pageId);
    list->InitIterator();
    uint32_t id = 0;
    EXPECT_EQ(list->Next(&id), 1);
    EXPECT_EQ(t->GetLockCount(pageId), locks);

    // A key that the offset list does not hold.
    uint32_t bad = NewWord();
    list->SetRange(bad, 9999, 9998);
    ExpectError([&] { list->Next(&id); }, L_ERROR_RANGE, "Not found");
    EXPECT_EQ(t->GetLockCount(pageId), locks);

    CLWordInfoList orphan(t, 0);
    ExpectError([&] { orphan.Next(&id); }, L_ERROR_OBJID, "Parent PhysicalPage not exist");
    CLWordInfoList lost(t, 12345);
    ExpectError([&] { lost.Next(&id); }, L_ERROR_OBJID, "Parent PhysicalPage not exist");
    EXPECT_EQ(lost.GetParentId(), 0u);
}

TEST_F(WordInfoListTest, StoredFormAndRoundTrip) {
    uint32_t a = Word(0, 4);
    uint32_t b = NewWord();
    t->DeleteObject(NewWord());           // dropped by the save
    ASSERT_EQ(list->GetSpareCount(), 2u); // 2 -> 1 -> 0 -> 2 after three adds
    list->InitIteratorInRange(R{0, 1});
    CLObjData buf;
    list->Write(buf);
    EXPECT_TRUE(list->HasFilter()); // a save leaves the walk as it was, filter and all
    std::vector<uint32_t> words((buf.GetLength() - 32) / 4);
    memcpy(words.data(), buf.GetData() + 32, words.size() * 4);
    EXPECT_EQ(words, (std::vector<uint32_t>{4, a, 1, 2, b, 0, 0, 0, 0, 0, 0, 0, 0}));

    Rewind(buf);
    CLWordInfoList back(t, OBJTYP_WORDINFOLIST, buf);
    EXPECT_EQ(back.GetSpareCount(), 2u);
    EXPECT_EQ(back.GetCount(), 2u);
    CLObjData again;
    back.Write(again);
    ASSERT_EQ(again.GetLength(), buf.GetLength());
    EXPECT_EQ(0, memcmp(again.GetData(), buf.GetData(), buf.GetLength()));
}

TEST_F(WordInfoListTest, DamagedRecords) {
    struct Bad {
        const char* name;
        std::vector<uint32_t> words;
        RECERR code;
        const char* message;
    } bad[] = {
        {"count without entries", {1}, L_FERROR_FILEFORMAT, "Data Length"},
        {"spare before an entry", {2, 0, 0, 0, 5, 1, 2}, L_FERROR_FILEFORMAT, "Empty Item is in the list."},
        {"entry cut short", {1, 5, 1}, L_FERROR_INTERNAL, "Object Data Length"},
        {"huge count", {0x40000000, 5, 1, 2, 3}, L_FERROR_INTERNAL, "Object Data Length"},
    };
    for (const Bad& c : bad) {
        SCOPED_TRACE(c.name);
        CLObjData buf;
        vtest::FreshRecord(buf, OBJTYP_WORDINFOLIST, 0, c.words);
        ExpectError([&] { CLWordInfoList l(t, OBJTYP_WORDINFOLIST, buf); }, c.code, c.message);
    }
}

TEST_F(WordInfoListTest, Dump) {
    uint32_t a = Word(0, 4);
    uint32_t b = NewWord();
    char text[256] = "";
    list->Dump(text, sizeof text);
    EXPECT_EQ(std::string(text),
              "********** CLWordInfoList **********\nLocalId: " + std::to_string(list->GetLocalId()) +
                  "\nWordInfo List: \n{(" + std::to_string(a) + ",1,2),(" + std::to_string(b) + ",0,0),}\n");
}

} // namespace
