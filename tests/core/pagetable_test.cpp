// The page table of a storage: numbering, order, paths, its stored form (exact bytes, damaged
// records), the closed-page cache and the pages' tables it holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "VantuStorage.h"
#include "codec/LObjData.h"
#include "core/LPageTable.h"
#include "core/LUserDefined.h"
#include "core/VantuMgr.h"
#include "core/VantuObjList.h"
#include "korvi/FMStream.h"
#include "support/Failures.h"
#include "support/TestSupport.h"

namespace {

using Failure = vtest::Caught;
using vtest::Catch;

std::vector<uint16_t> Order(CLPageTable& t) {
    std::vector<uint16_t> pages;
    CLPageTable::Entry e;
    t.ResetIterator();
    while (t.NextEntry(e)) pages.push_back(e.page);
    return pages;
}

class PageTable : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(L_InitVantu(nullptr), L_OK);
        storage = L_NewVantuStorage(dir.wfile("s.qzt").c_str(), 0);
        ASSERT_NE(storage, 0u);
        owner = g_pVantuManager->GetSlotTable(VantuIdSlot(storage));
    }
    void TearDown() override {
        korvi::test::ClearStreamFailures();
        if (g_pVantuManager && g_pVantuManager->GetSlotTable(VantuIdSlot(storage))) {
            EXPECT_EQ(L_CloseVantuStorage(storage), L_OK);
        }
        while (g_pVantuManager) L_QuitVantu();
        EXPECT_EQ(korvi::test::OpenStreamCount(), 0);
    }

    CLPageTable& Pages() { return owner->EnsurePageTable(); }

    // A page file with `objects` user-defined objects besides its header, entered as a page of the
    // storage. Its table is left without uses, so it goes to the closed-page cache at once.
    uint16_t AddPageFile(const std::string& name, int objects) {
        const std::u16string path = dir.wfile(name);
        const uint16_t page = owner->AddPage(path, 0);
        auto* table = new CVantuObjList(path, owner, 1);
        table->SetSlot(owner->GetSlot());
        table->SetPage(page);
        const uint32_t header = table->CreatePageFile(owner->GetFlags());
        for (int i = 0; i < objects; ++i) table->NewId(new CLUserDefined(table, header));
        owner->SetPageHeaderId(page, header);
        owner->AttachPageList(page, table);
        table->Unlock(header);
        return page;
    }
    std::vector<uint16_t> Cached() {
        std::vector<uint16_t> pages;
        for (CVantuObjList* t : Pages().GetClosedPages()) pages.push_back(t->GetPage());
        return pages;
    }
    // Objects in the file of `name`, read afresh.
    size_t ObjectsInFile(const std::string& name) {
        CVantuObjList check(dir.wfile(name).c_str(), 1);
        EXPECT_NE(check.OpenPageFile(1), 0u);
        return check.GetEntryCount();
    }

    vtest::TempDir dir;
    _LS_OBJID storage = 0;
    CVantuObjList* owner = nullptr;
};

// ---- entries ------------------------------------------------------------------------------------------

TEST_F(PageTable, NumbersSpareCountsAndOrder) {
    CLPageTable t(owner);
    EXPECT_EQ(t.GetSpareCount(), 2u);
    std::vector<uint32_t> spares;
    for (const char* name : {"a.qzt", "b.qzt", "c.qzt"}) {
        t.AddPage(dir.wfile(name), 0);
        spares.push_back(t.GetSpareCount());
    }
    EXPECT_EQ(Order(t), (std::vector<uint16_t>{1, 2, 3}));
    EXPECT_EQ(spares, (std::vector<uint32_t>{1, 0, 2}));
    EXPECT_EQ(t.GetCount(), 3u);

    // Exchanging places: each page keeps its number and path.
    t.ChangePageOrder(1, 3);
    EXPECT_EQ(Order(t), (std::vector<uint16_t>{3, 2, 1}));
    std::u16string path;
    t.GetPagePath(1, path);
    EXPECT_EQ(path, dir.wfile("a.qzt"));
    t.ChangePageOrder(3, 1);

    EXPECT_EQ(t.InsertPage(0, dir.wfile("first.qzt"), 0), 4);
    EXPECT_EQ(Order(t), (std::vector<uint16_t>{4, 1, 2, 3}));
    EXPECT_EQ(t.InsertPage(1, dir.wfile("mid.qzt"), 9), 5);
    CLPageTable::Entry e;
    ASSERT_TRUE(t.NextEntry(e)) << "the cursor stays on the entry after the new one";
    EXPECT_EQ(e.page, 2);
    EXPECT_EQ(Order(t), (std::vector<uint16_t>{4, 1, 5, 2, 3}));
    t.RemovePage(5);
    t.RemovePage(4);
    EXPECT_EQ(Order(t), (std::vector<uint16_t>{1, 2, 3}));
    const uint32_t spare = t.GetSpareCount();

    // A page that is not there: "Id not found" with the page number as the error's local id; the
    // insertion's number stays taken.
    for (const auto& call : std::vector<std::function<void()>>{
             [&] { t.InsertPage(9, dir.wfile("x.qzt"), 0); }, [&] { t.RemovePage(9); },
             [&] { t.SetPageHeaderId(9, 1); }, [&] { t.GetPagePath(9, path); },
             [&] { t.ChangePageOrder(1, 9); }, [&] { t.ChangePageOrder(9, 1); },
             [&] { t.SetPageList(9, nullptr); }, [&] { t.ResetPageList(9); }}) {
        const Failure f = Catch(call);
        EXPECT_EQ(f.code, L_ERROR_OBJID);
        EXPECT_EQ(f.message, "Id not found");
        EXPECT_EQ(f.id, VantuMakeId(0, 0, 9));
    }
    EXPECT_EQ(t.GetSpareCount(), spare);
    EXPECT_EQ(t.AddPage(dir.wfile("y.qzt"), 0), 7);
    EXPECT_EQ(Catch([&] { EXPECT_EQ(t.OpenPage(9), nullptr); }).code, 0) << "opening only logs";
    EXPECT_FALSE(t.ClosePage(9));

    // The walks end with cleared outputs.
    t.ResetIterator();
    while (t.NextEntry(e)) {
    }
    EXPECT_EQ(e.page, 0);
    EXPECT_EQ(e.headerId, 0u);
    EXPECT_EQ(e.path, u"");
    EXPECT_EQ(e.table, nullptr);
    uint16_t page = 1;
    uint32_t header = 1;
    const VWCHAR* text = u"x";
    EXPECT_FALSE(t.NextPage(&page, &header, &text));
    EXPECT_EQ(page, 0);
    EXPECT_EQ(header, 0u);
    EXPECT_EQ(text, nullptr);
}

TEST_F(PageTable, PathsAreKeptRelativeToTheStorageAndHandedOutFull) {
    std::filesystem::create_directory(dir.file("sub"));
    CLPageTable t(owner);
    t.AddPage(dir.wfile("sub/p.qzt"), 4);
    t.AddPage(dir.wfile("../outside.qzt"), 5);
    CLPageTable::Entry e;
    t.ResetIterator();
    ASSERT_TRUE(t.NextEntry(e));
    EXPECT_EQ(e.path, u"sub/p.qzt");
    ASSERT_TRUE(t.NextEntry(e));
    EXPECT_EQ(e.path, u"../outside.qzt") << "pages may live outside the storage's folder";
    std::u16string full;
    t.GetPagePath(1, full);
    EXPECT_EQ(full, dir.wfile("sub/p.qzt"));
    t.ResetIterator();
    uint16_t page = 0;
    uint32_t header = 0;
    const VWCHAR* text = nullptr;
    ASSERT_TRUE(t.NextPage(&page, &header, &text));
    EXPECT_EQ(page, 1);
    EXPECT_EQ(header, 4u);
    EXPECT_EQ(std::u16string(text), dir.wfile("sub/p.qzt"));
    EXPECT_TRUE(t.PageNameExists(dir.wfile("sub/p.qzt")));
    EXPECT_TRUE(t.PageNameExists(dir.wfile("sub/../sub/p.qzt")));
    EXPECT_FALSE(t.PageNameExists(dir.wfile("sub/P.qzt"))) << "unit by unit";
    EXPECT_FALSE(t.PageNameExists(dir.wfile("p.qzt")));
}

TEST_F(PageTable, NumbersNeverClashWithTheReservedPagesOrEachOther) {
    CLPageTable t(owner);
    t.AddEntry(7, 1, u"a");
    EXPECT_EQ(t.GetNextPage(), 8);
    t.AddEntry(3, 1, u"b");
    EXPECT_EQ(t.GetNextPage(), 8);
    for (uint16_t bad : {uint16_t{0}, uint16_t{3}, uint16_t{7}, L_PAGE_VIRTUAL, L_PAGE_OUTPUTDOC}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(Catch([&] { t.AddEntry(bad, 1, u"c"); }).code, L_FERROR_FILEFORMAT);
    }
    EXPECT_EQ(t.GetCount(), 2u);
    t.SetNextPage(0);
    EXPECT_EQ(t.GetNextPage(), 1) << "page 0 is the storage's own";
    t.SetNextPage(0xFFFD);
    EXPECT_EQ(t.AddPage(dir.wfile("last.qzt"), 0), 0xFFFD);
    EXPECT_EQ(Catch([&] { t.AddPage(dir.wfile("more.qzt"), 0); }).code, L_ERROR_RANGE);
    EXPECT_EQ(Catch([&] { t.InsertPage(0, dir.wfile("more.qzt"), 0); }).code, L_ERROR_RANGE);
    EXPECT_EQ(t.GetCount(), 3u);
}

// ---- stored form ------------------------------------------------------------------------------------------

void PutU16(std::string& s, uint16_t v) { s.append(reinterpret_cast<const char*>(&v), 2); }
void PutU32(std::string& s, uint32_t v) { s.append(reinterpret_cast<const char*>(&v), 4); }
void PutName(std::string& s, const std::u16string& name, uint32_t version) {
    if (version >= 0x2000) {
        PutU32(s, static_cast<uint32_t>(name.size()));
        s.append(reinterpret_cast<const char*>(name.data()), name.size() * 2);
    } else {
        const std::string utf8 = vtest::U8(name);
        PutU32(s, static_cast<uint32_t>(utf8.size()));
        s += utf8;
    }
}

std::string Bytes(const CLObjData& b) {
    return std::string(reinterpret_cast<const char*>(b.GetData()), b.GetLength());
}

// A buffer at `version` holding `bytes`, read from its start.
void Fill(CLObjData& b, const std::string& bytes, uint32_t version) {
    b.SetVersion(version);
    b.SetData(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

// The stored table `bytes` (version 0x2005) is refused with `code` and `message`.
void ExpectRefused(CVantuObjList* owner, const std::string& bytes, RECERR code, const std::string& message) {
    CLPageTable t(owner);
    CLObjData in;
    Fill(in, bytes, 0x2005);
    const Failure f = Catch([&] { ReadPageTable(in, t); });
    EXPECT_EQ(f.code, code) << std::hex << f.code;
    EXPECT_EQ(f.message, message);
}

// A stored table (current version) of pages 1, 2, ... named `names`, each with header id 5, read
// into `t`.
void ReadNames(CLPageTable& t, const std::u16string* names, size_t count) {
    std::string stored;
    PutU32(stored, static_cast<uint32_t>(count));
    PutU16(stored, static_cast<uint16_t>(count + 1));
    for (size_t i = 0; i < count; ++i) {
        PutU16(stored, static_cast<uint16_t>(i + 1));
        PutU32(stored, 5);
        PutName(stored, names[i], 0x2005);
    }
    CLObjData in;
    Fill(in, stored, 0x2005);
    ReadPageTable(in, t);
}

TEST_F(PageTable, TheStoredFormByteForByteInBothStringForms) {
    // Plain names and one that needs normalising.
    const std::u16string a = u"a.qzt", b = u"sub/\u00e9t\u00e9.qzt", c = u"../up.qzt";
    for (uint32_t version : {0x2005u, 0x1030u}) {
        SCOPED_TRACE(version);
        CLPageTable t(owner);
        t.AddEntry(1, 5, a);
        t.AddEntry(2, 6, b);
        t.AddEntry(3, 7, c);
        t.SetSpareCount(2);
        CLObjData buffer;
        buffer.SetVersion(version);
        WritePageTable(buffer, t);

        std::string expected;
        PutU32(expected, 5);
        PutU16(expected, 4);
        PutU16(expected, 1);
        PutU32(expected, 5);
        PutName(expected, a, version);
        PutU16(expected, 2);
        PutU32(expected, 6);
        PutName(expected, b, version);
        PutU16(expected, 3);
        PutU32(expected, 7);
        PutName(expected, c, version);
        for (int i = 0; i < 2; ++i) {
            PutU16(expected, 0);
            PutU32(expected, 0);
            PutName(expected, u"           ", version);
        }
        EXPECT_EQ(Bytes(buffer), expected);

        CLPageTable back(owner);
        CLObjData in;
        Fill(in, expected, version);
        EXPECT_FALSE(ReadPageTable(in, back)) << "the data is used up";
        // Full paths asked for first (made from the stored form where it is plain), then the
        // table written again as it was read.
        std::u16string full;
        for (const auto& [page, name] : {std::pair{uint16_t{1}, a}, {uint16_t{2}, b}, {uint16_t{3}, c}}) {
            back.GetPagePath(page, full);
            EXPECT_EQ(full, owner->GetFullPath(name));
        }
        CLObjData again;
        again.SetVersion(version);
        WritePageTable(again, back);
        EXPECT_EQ(Bytes(again), expected);
        EXPECT_EQ(back.GetNextPage(), 4);
        EXPECT_EQ(back.GetSpareCount(), 2u);
        ASSERT_NE(back.FindEntry(2), nullptr);
        EXPECT_EQ(back.FindEntry(2)->path, b);
        EXPECT_EQ(back.FindEntry(2)->headerId, 6u);
        EXPECT_EQ(Order(back), (std::vector<uint16_t>{1, 2, 3}));
    }
    // A stored path ends at a zero unit, whether it is joined to the folder or decoded.
    std::string zero;
    PutU32(zero, 2);
    PutU16(zero, 3);
    for (uint16_t page : {1, 2}) {
        PutU16(zero, page);
        PutU32(zero, 5);
        PutName(zero, std::u16string(u"z\0w", 3), 0x2005);
    }
    CLPageTable z(owner);
    CLObjData in;
    Fill(in, zero, 0x2005);
    ReadPageTable(in, z);
    std::u16string full;
    z.GetPagePath(1, full);
    EXPECT_EQ(full, owner->GetFullPath(u"z"));
    EXPECT_EQ(z.FindEntry(2)->path, u"z");
    z.GetPagePath(2, full);
    EXPECT_EQ(full, owner->GetFullPath(u"z"));
}

TEST_F(PageTable, StoredTablesAreCheckedAsTheyAreRead) {
    auto entry = [](std::string& s, uint16_t page, uint32_t header, const std::u16string& name) {
        PutU16(s, page);
        PutU32(s, header);
        PutName(s, name, 0x2005);
    };
    std::string highNumbers;
    PutU32(highNumbers, 2);
    PutU16(highNumbers, 5);
    entry(highNumbers, 3, 1, u"p3");
    entry(highNumbers, 7, 1, u"p7");
    std::string spareBetween;
    PutU32(spareBetween, 3);
    PutU16(spareBetween, 1);
    entry(spareBetween, 1, 1, u"p1");
    entry(spareBetween, 0, 0, u"           ");
    entry(spareBetween, 2, 1, u"p2");
    std::string clash = highNumbers;
    clash.replace(6 + 10 + 2 * 2, 2, std::string("\xFF\xFF", 2)); // page 7 becomes 0xFFFF
    std::string twice;
    PutU32(twice, 2);
    PutU16(twice, 1);
    entry(twice, 4, 1, u"a");
    entry(twice, 4, 2, u"b");
    std::string hugeCount;
    PutU32(hugeCount, 0xFFFFFFFFu);
    PutU16(hugeCount, 1);
    entry(hugeCount, 1, 1, u"p1");

    {
        CLPageTable t(owner);
        CLObjData in;
        Fill(in, highNumbers, 0x2005);
        ReadPageTable(in, t);
        EXPECT_EQ(t.GetNextPage(), 8);
        EXPECT_EQ(t.GetSpareCount(), 0u);
    }
    struct Case {
        const char* what;
        const std::string& bytes;
        RECERR code;
        const char* message;
    } cases[] = {
        {"spare between live entries", spareBetween, L_FERROR_FILEFORMAT, "Empty Item is in the list."},
        {"a reserved number", clash, L_FERROR_FILEFORMAT, "Bad page number"},
        {"a number twice", twice, L_FERROR_FILEFORMAT, "Bad page number"},
        {"a count beyond the data", hugeCount, L_FERROR_FILEFORMAT, "Data Length"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectRefused(owner, c.bytes, c.code, c.message);
    }

    // Count 0: with nothing after the next number the spare count stays; with data it becomes 0.
    std::string none;
    PutU32(none, 0);
    PutU16(none, 4);
    CLPageTable t(owner);
    CLObjData in;
    Fill(in, none, 0x2005);
    EXPECT_FALSE(ReadPageTable(in, t));
    EXPECT_EQ(t.GetSpareCount(), 2u);
    EXPECT_EQ(t.GetNextPage(), 4);
    Fill(in, none + "more", 0x2005);
    EXPECT_TRUE(ReadPageTable(in, t));
    EXPECT_EQ(t.GetSpareCount(), 0u);

    // Every cut of a sound table fails cleanly.
    CLPageTable full(owner);
    full.AddEntry(1, 5, u"a.qzt");
    full.AddEntry(2, 6, u"b.qzt");
    CLObjData out;
    WritePageTable(out, full);
    const std::string sound = Bytes(out);
    for (size_t cut = 0; cut < sound.size(); ++cut) {
        SCOPED_TRACE(cut);
        CLPageTable damaged(owner);
        CLObjData part;
        Fill(part, sound.substr(0, cut), 0x2005);
        const Failure f = Catch([&] { ReadPageTable(part, damaged); });
        EXPECT_TRUE(f.code == L_FERROR_FILEFORMAT || f.code == L_FERROR_INTERNAL) << std::hex << f.code;
    }
}

// A stored table (current version) of `count` entries numbered 1, 2, ... named p<number>.qzt; the
// entry at `at` (0 for none) gets page number `page` and a name of `units` units instead, and the
// record ends after the entry at `cut` (0: it is whole).
std::string ManyEntries(uint32_t count, uint32_t at = 0, uint16_t page = 0, uint32_t units = 1, uint32_t cut = 0) {
    std::string s;
    PutU32(s, count);
    PutU16(s, static_cast<uint16_t>(count + 1));
    for (uint32_t i = 1; i <= count; ++i) {
        PutU16(s, i == at ? page : static_cast<uint16_t>(i));
        PutU32(s, 100 + i);
        const std::u16string name = i == at ? std::u16string(units, u'x') : vtest::U16("p" + std::to_string(i) + ".qzt");
        PutName(s, name, 0x2005);
        if (i == cut) break;
    }
    return s;
}

TEST_F(PageTable, AStoredTableOfManyEntriesIsReadWholeAndRefusedAtTheSameDamage) {
    constexpr uint32_t kCount = 600;
    {
        CLPageTable t(owner);
        CLObjData in;
        Fill(in, ManyEntries(kCount), 0x2005);
        EXPECT_FALSE(ReadPageTable(in, t));
        EXPECT_EQ(t.GetCount(), kCount);
        EXPECT_EQ(t.GetNextPage(), kCount + 1);
        EXPECT_EQ(t.GetSpareCount(), 0u);
        std::vector<uint16_t> expected;
        for (uint32_t i = 1; i <= kCount; ++i) expected.push_back(static_cast<uint16_t>(i));
        EXPECT_EQ(Order(t), expected);
        for (uint16_t page : {uint16_t{1}, uint16_t{299}, uint16_t{kCount}}) {
            SCOPED_TRACE(page);
            ASSERT_NE(t.FindEntry(page), nullptr);
            EXPECT_EQ(t.FindEntry(page)->headerId, 100u + page);
            EXPECT_EQ(t.FindEntry(page)->path, vtest::U16("p" + std::to_string(page) + ".qzt"));
        }
        EXPECT_EQ(t.FindEntry(kCount + 1), nullptr);
    }
    // An entry the common way does not take (an empty name) is read in the middle of the others.
    {
        CLPageTable t(owner);
        CLObjData in;
        Fill(in, ManyEntries(kCount, 300, 300, 0), 0x2005);
        ReadPageTable(in, t);
        EXPECT_EQ(t.GetCount(), kCount);
        ASSERT_NE(t.FindEntry(300), nullptr);
        EXPECT_EQ(t.FindEntry(300)->path, u"");
        EXPECT_EQ(t.FindEntry(301)->path, u"p301.qzt");
    }
    // The record ends with entry 400, whose name claims more units than are left.
    std::string pastTheEnd = ManyEntries(kCount, 0, 0, 1, 400);
    const uint32_t units = 0x10000;
    pastTheEnd.replace(pastTheEnd.size() - 2 * std::string("p400.qzt").size() - 4, 4,
                       reinterpret_cast<const char*>(&units), 4);
    struct Case {
        const char* what;
        std::string bytes;
        RECERR code;
        const char* message;
    } cases[] = {
        {"a number given twice", ManyEntries(kCount, 400, 17), L_FERROR_FILEFORMAT, "Bad page number"},
        {"a reserved number", ManyEntries(kCount, 400, L_PAGE_VIRTUAL), L_FERROR_FILEFORMAT, "Bad page number"},
        {"a spare entry before live ones", ManyEntries(kCount, 400, 0), L_FERROR_FILEFORMAT, "Empty Item is in the list."},
        {"a name past the record's end", pastTheEnd, L_FERROR_INTERNAL, "Object Data Length"},
        {"the record ends after an entry", ManyEntries(kCount, 0, 0, 1, 400), L_FERROR_FILEFORMAT, "Data Length"},
        {"a part of an entry after the last whole one", ManyEntries(kCount, 0, 0, 1, 400) + "abcde",
         L_FERROR_INTERNAL, "Object Data Length"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectRefused(owner, c.bytes, c.code, c.message);
    }
}

TEST_F(PageTable, EntriesStayInPlaceWhileOthersComeAndGoPastThePoolsFirstChunk) {
    CLPageTable t(owner);
    CLObjData in;
    Fill(in, ManyEntries(300), 0x2005);
    ReadPageTable(in, t);
    const CLPageTable::Entry* kept = t.FindEntry(150);
    ASSERT_NE(kept, nullptr);
    std::vector<uint16_t> expected;
    for (uint16_t page = 1; page <= 300; ++page) expected.push_back(page);
    auto remove = [&](uint16_t page) {
        t.RemovePage(page);
        expected.erase(std::find(expected.begin(), expected.end(), page));
    };
    // Removed and added again a few times over: the nodes given back are taken again.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        for (uint16_t page = 1; page <= 300; page += 2)
            if (page != 150 && std::find(expected.begin(), expected.end(), page) != expected.end()) remove(page);
        for (int i = 0; i < 200; ++i)
            expected.push_back(t.AddPage(dir.wfile("n" + std::to_string(round) + "_" + std::to_string(i) + ".qzt"), 7));
        const uint16_t first = t.InsertPage(0, dir.wfile("first.qzt"), 8);
        expected.insert(expected.begin(), first);
        ASSERT_EQ(Order(t), expected);
        EXPECT_EQ(t.FindEntry(150), kept) << "the entry never moved";
        EXPECT_EQ(kept->headerId, 250u);
        EXPECT_EQ(kept->path, u"p150.qzt");
        for (uint16_t page = 2; page <= 300; page += 2) {
            if (page == 150) continue;
            const CLPageTable::Entry* e = t.FindEntry(page);
            ASSERT_NE(e, nullptr) << page;
            EXPECT_EQ(e->headerId, 100u + page);
        }
    }
}

// Tables of many entries let go of everything as they go (the sanitizer build finds a leak or a
// second free): entries whose paths stayed stored, some decoded, others given.
TEST_F(PageTable, ATableOfManyEntriesGoesWithEverythingItHolds) {
    for (int variant = 0; variant < 4; ++variant) {
        SCOPED_TRACE(variant);
        auto t = std::make_unique<CLPageTable>(owner);
        CLObjData in;
        Fill(in, ManyEntries(500), 0x2005);
        ReadPageTable(in, *t);
        std::u16string path;
        t->GetPagePath(250, path);
        EXPECT_EQ(path, dir.wfile("p250.qzt"));
        if (variant == 1) { EXPECT_EQ(t->FindEntry(77)->path, u"p77.qzt"); }
        if (variant == 2) { EXPECT_EQ(Order(*t).size(), 500u) << "every path decoded"; }
        if (variant == 3) {
            t->AddEntry(900, 1, std::u16string(300, u'z'));
            t->RemovePage(3);
            t->AddPage(dir.wfile(std::string(200, 'q') + ".qzt"), 2);
        }
        t.reset();
    }
}

// ---- the pages' tables
// -------------------------------------------------------------------------------------

TEST_F(PageTable, TheClosedPageCacheKeepsFiveAndGivesUpTheSmallestFirst) {
    // Pages 1 to 5 with 3 to 7 objects besides the header, page 6 with 1.
    for (int k = 1; k <= 5; ++k) AddPageFile("p" + std::to_string(k) + ".qzt", k + 2);
    EXPECT_EQ(Cached(), (std::vector<uint16_t>{1, 2, 3, 4, 5}));
    AddPageFile("p6.qzt", 1);
    // Room is made before the newcomer goes in, even though it is the smallest.
    EXPECT_EQ(Cached(), (std::vector<uint16_t>{6, 2, 3, 4, 5}));
    // The table given up has changes that are not on disk yet: it waits to be saved with others.
    ASSERT_EQ(Pages().GetPendingPages().size(), 1u);
    EXPECT_EQ(Pages().GetPendingPages()[0]->GetPage(), 1);
    Pages().SavePendingPages();
    EXPECT_TRUE(Pages().GetPendingPages().empty()) << "saved and closed";
    EXPECT_EQ(ObjectsInFile("p1.qzt"), 4u) << "the table given up was saved";

    // A cached page comes back without its file being read.
    CVantuObjList* three = Pages().GetClosedPages()[2];
    korvi::test::ResetStreamCounters();
    EXPECT_EQ(Pages().OpenPage(3), three);
    EXPECT_EQ(korvi::test::GetStreamCounters().opens, 0);
    EXPECT_EQ(korvi::test::GetStreamCounters().reads, 0);
    EXPECT_EQ(Pages().FindEntry(3)->table, three);
    EXPECT_EQ(Cached(), (std::vector<uint16_t>{6, 2, 4, 5})) << "never in two places";
    EXPECT_EQ(Pages().OpenPage(3), three);
    // The page given up is read from its file again.
    CVantuObjList* one = Pages().OpenPage(1);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->GetEntryCount(), 4u);
    EXPECT_EQ(Pages().FindEntry(1)->headerId, 1u);

    // The page's last use sends it back; a missing page is only logged.
    ASSERT_EQ(one->Lock(1u), 1);
    EXPECT_EQ(Pages().FindEntry(1)->table, one);
    one->Unlock(1u);
    EXPECT_EQ(Pages().FindEntry(1)->table, nullptr);
    EXPECT_EQ(Cached(), (std::vector<uint16_t>{6, 1, 2, 4, 5})) << "in the order of their object counts";

    char text[512] = "";
    size_t remaining = sizeof text;
    CLPageTable small(owner);
    small.AddEntry(1, 1, u"p1.qzt");
    small.AddEntry(2, 7, u"sub/p\u00e92.qzt");
    auto* open = new CVantuObjList(dir.wfile("p1.qzt").c_str(), owner, 1);
    open->SetSlot(owner->GetSlot());
    open->SetPage(1);
    ASSERT_EQ(open->OpenPageFile(1), 1u);
    small.SetPageList(1, open);
    small.Dump(text, &remaining);
    EXPECT_STREQ(text, "{ 1: 1\"p1.qzt\" }; Not NULL VantuObjListPtr\n"
                       "{ 2: 7\"sub/p\xe9"
                       "2.qzt\" }; NULL VantuObjListPtr\n");
    EXPECT_EQ(remaining, sizeof text - std::strlen(text));
    small.DiscardPages();
    EXPECT_EQ(small.FindEntry(1)->table, nullptr);
}

TEST_F(PageTable, RemovingAPageRecordsItsIdsAbsentAndSavesItsTable) {
    const uint16_t page = AddPageFile("p1.qzt", 9); // ids 1 to 10
    const uint16_t other = AddPageFile("p2.qzt", 0);
    CVantuObjList* table = Pages().OpenPage(page);
    ASSERT_EQ(table->GetMaxId(), 10u);
    table->NewId(new CLUserDefined(table, 1)); // id 11, saved when the page goes
    const uint16_t slot = owner->GetSlot();
    owner->RemovePage(page);
    EXPECT_EQ(Pages().FindEntry(page), nullptr);
    EXPECT_EQ(Pages().GetClosedPages().size(), 1u);
    CLAbsentIdSets* sets = g_pVantuManager->GetAbsentIdSets(slot);
    for (uint32_t id = 1; id <= 10; ++id) EXPECT_TRUE(sets->IsAbsent(VantuMakeId(slot, page, id))) << id;
    EXPECT_FALSE(sets->IsAbsent(VantuMakeId(slot, page, 11)))
        << "only ids below the max id when the page opened";
    EXPECT_EQ(ObjectsInFile("p1.qzt"), 11u);
    EXPECT_TRUE(std::filesystem::exists(dir.file("p1.qzt"))) << "the file stays";
    EXPECT_EQ(Catch([&] { owner->RemovePage(page); }).message, "Id not found");
    EXPECT_EQ(Catch([&] { owner->SetPageHeaderId(page, 1); }).message, "Id not found");
    EXPECT_EQ(Catch([&] { owner->AttachPageList(page, table); }).message, "Id not found");
    std::u16string path;
    EXPECT_EQ(Catch([&] { owner->GetPagePath(page, path); }).message, "Id not found");
    EXPECT_EQ(owner->GetPageCount(), 1u);

    // The storage keeps its page table through close and open.
    ASSERT_EQ(L_CloseVantuStorage(storage), L_OK);
    storage = L_OpenVantuStorage(dir.wfile("s.qzt").c_str(), 0);
    owner = g_pVantuManager->GetSlotTable(VantuIdSlot(storage));
    EXPECT_EQ(Order(Pages()), (std::vector<uint16_t>{other}));
    EXPECT_EQ(Pages().GetNextPage(), 3);
    EXPECT_EQ(Pages().GetSpareCount(), 1u) << "two additions and a removal";
    EXPECT_EQ(owner->AddPage(dir.wfile("p3.qzt"), 0), 3) << "numbers are not given twice";
}

// The path handed out in the result buffer is the one GetPagePath makes, for stored names joined
// as they are, stored names that need the long way (or end at a zero unit) and decoded ones; a
// missing page is "Id not found".
TEST_F(PageTable, PathsHandedOutInTheResultBufferAreThoseGetPagePathMakes) {
    const std::u16string names[] = {u"a.qzt", u"sub/b.qzt", u"../up.qzt", u"./c.qzt", u"x//y.qzt",
                                    std::u16string(u"z\0w", 3), u"\u00e9t\u00e9-and-a-longer-name.qzt", u"."};
    CLPageTable t(owner);
    ReadNames(t, names, std::size(names));
    for (bool decoded : {false, true}) {
        for (uint16_t page = 1; page <= std::size(names); ++page) {
            SCOPED_TRACE(testing::Message() << "page " << page << (decoded ? ", decoded" : ", stored"));
            if (decoded) { ASSERT_NE(t.FindEntry(page), nullptr); } // decodes the stored name
            std::u16string full;
            t.GetPagePath(page, full);
            const VWCHAR* out = t.PagePathToResultBuffer(page);
            ASSERT_NE(out, nullptr);
            EXPECT_EQ(std::u16string(out), full);
            EXPECT_EQ(g_pVantuManager->ResultLength(), 2 * full.size() + 2) << "the path and its terminator";
        }
    }
    EXPECT_EQ(Catch([&] { t.PagePathToResultBuffer(99); }).message, "Id not found");
}

TEST_F(PageTable, AStoredNameIsCheckedOnceAndJoinsTheSameWayEveryTime) {
    // Plain names join the folder as they are; the others are made the long way. Whichever way the
    // first join of a stored name found, every later one (a walk, an opening, the path asked again)
    // gives what the owner makes of the name, and so does the entry once its name is decoded.
    const std::u16string names[] = {u"a.qzt", u"../up.qzt", u"sub/./b.qzt", u"..", u"plain-again.qzt"};
    CLPageTable t(owner);
    ReadNames(t, names, std::size(names));
    for (int round = 0; round < 3; ++round) {
        for (uint16_t page = 1; page <= std::size(names); ++page) {
            SCOPED_TRACE(testing::Message() << "round " << round << ", page " << page);
            std::u16string expected = owner->GetFullPath(names[page - 1]);
            expected.resize(std::min(expected.size(), expected.find(u'\0')));
            const VWCHAR* out = t.PagePathToResultBuffer(page);
            ASSERT_NE(out, nullptr);
            EXPECT_EQ(std::u16string(out), expected);
            std::u16string full;
            t.GetPagePath(page, full);
            EXPECT_EQ(full, expected);
            // The last round has every name decoded.
            if (round == 1) { ASSERT_NE(t.FindEntry(page), nullptr); }
        }
    }
}

TEST_F(PageTable, PathsFollowTheOwnersCurrentName) {
    // The folder a plain name joins is the one of the owner's name at the time: another owner
    // (another file) gives its own, and a return to the first gives the first again.
    vtest::TempDir other;
    const _LS_OBJID second = L_NewVantuStorage(other.wfile("t.qzt").c_str(), 0);
    ASSERT_NE(second, 0u);
    CVantuObjList* secondOwner = g_pVantuManager->GetSlotTable(VantuIdSlot(second));
    std::string stored;
    PutU32(stored, 1);
    PutU16(stored, 2);
    PutU16(stored, 1);
    PutU32(stored, 5);
    PutName(stored, u"page.qzt", 0x2005);
    CLPageTable t(owner);
    CLObjData in;
    Fill(in, stored, 0x2005);
    ReadPageTable(in, t);
    for (CVantuObjList* o : {owner, secondOwner, owner}) {
        t.SetOwner(o);
        const std::u16string expected = o->GetFullPath(u"page.qzt");
        ASSERT_FALSE(expected.empty());
        const VWCHAR* out = t.PagePathToResultBuffer(1);
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(std::u16string(out), expected);
    }
    EXPECT_EQ(L_CloseVantuStorage(second), L_OK);
}

TEST_F(PageTable, StoredPathsReadBackWhereverTheTableKeepsThem) {
    // A reopened storage's table keeps its stored paths where its file's opening read them: they
    // read back after the file lets go of those bytes.
    constexpr int kPages = 40;
    for (int k = 1; k <= kPages; ++k) owner->AddPage(dir.wfile("page" + std::to_string(k) + ".qzt"), 0);
    ASSERT_EQ(L_CloseVantuStorage(storage), L_OK);
    storage = L_OpenVantuStorage(dir.wfile("s.qzt").c_str(), 0);
    ASSERT_NE(storage, 0u);
    owner = g_pVantuManager->GetSlotTable(VantuIdSlot(storage));
    owner->GetFile().DropStoredImage();
    for (int k = 1; k <= kPages; ++k) {
        std::u16string path;
        owner->GetPagePath(static_cast<uint16_t>(k), path);
        EXPECT_EQ(path, dir.wfile("page" + std::to_string(k) + ".qzt")) << k;
    }

    // Bytes kept after shared ones: both read back from one copy, and the share is let go.
    std::string first, second;
    PutName(first, u"shared.qzt", 0x2005);
    PutName(second, u"copied.qzt", 0x2005);
    auto block = std::make_shared<std::vector<uint8_t>>(first.begin(), first.end());
    std::weak_ptr<std::vector<uint8_t>> watch = block;
    CLPageTable t(owner);
    EXPECT_EQ(t.KeepStored(block->data(), block->size(), std::shared_ptr<const uint8_t>(block, block->data())), 0u);
    block.reset();
    t.AddStoredEntry(1, 5, 0);
    EXPECT_FALSE(watch.expired()) << "the table holds the shared bytes";
    const size_t at = t.KeepStored(reinterpret_cast<const uint8_t*>(second.data()), second.size());
    EXPECT_EQ(at, first.size());
    EXPECT_TRUE(watch.expired());
    t.AddStoredEntry(2, 5, at);
    for (auto [page, name] : {std::pair<uint16_t, const char16_t*>{1, u"shared.qzt"}, {2, u"copied.qzt"}}) {
        std::u16string path;
        t.GetPagePath(page, path);
        EXPECT_EQ(path, dir.wfile(vtest::U8(name))) << page;
    }
}

TEST_F(PageTable, ReorderedAndInsertedPagesSurviveReopening) {
    for (int k = 1; k <= 3; ++k) AddPageFile("p" + std::to_string(k) + ".qzt", 0);
    owner->ChangePageOrder(1, 3);
    const uint16_t inserted = owner->InsertPage(3, dir.wfile("p4.qzt"), 0);
    EXPECT_EQ(inserted, 4);
    ASSERT_EQ(L_CloseVantuStorage(storage), L_OK);
    storage = L_OpenVantuStorage(dir.wfile("s.qzt").c_str(), 0);
    owner = g_pVantuManager->GetSlotTable(VantuIdSlot(storage));
    EXPECT_EQ(Order(Pages()), (std::vector<uint16_t>{3, 4, 2, 1}));
    std::u16string path;
    owner->GetPagePath(3, path);
    EXPECT_EQ(path, dir.wfile("p3.qzt"));
    EXPECT_EQ(Pages().FindEntry(4)->headerId, 0u);
}

} // namespace
