// The document interface: handed out by L_DDGetIDoc, every operation driven through it, the page
// entries and images, interfaces held past their entry's removal, the page-state routing of the
// pages, and the document info's record at every file version that has it.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "DocTest.h"
#include "VantuDocument.h"
#include "VantuIDocument.h"
#include "VantuPage.h"
#include "document/LDLogicalDocument.h"
#include "document/LDocument.h"
#include "korvi/korvi.h"

namespace {

using dtest::Bytes;
using dtest::Caught;
using dtest::Le16s;
using dtest::Le32;
using dtest::Le64;
using Vantu::IImageInfo;
using Vantu::IPage;
using Vantu::IPages;
using Vantu::IVantuDocument;

std::u16string Str(const VWCHAR* s) { return s ? std::u16string(s) : std::u16string(); }

// What a call through the interface threw: its code, and the last error it left.
struct Thrown {
    RECERR code = 0;
    RECERR last = 0;
};
template <class F> Thrown ThrowOf(F&& f) {
    Thrown t;
    try {
        f();
    } catch (CLError* e) {
        t.code = e->GetErrorId();
        e->Erase();
    }
    t.last = dtest::LastCode();
    return t;
}

class IDoc : public dtest::DocTest {
protected:
    void TearDown() override {
        Release();
        dtest::DocTest::TearDown();
    }
    // The document's interface and its pages, held for the test.
    void Hold() {
        ASSERT_EQ(L_DDGetIDoc(doc, &idoc), L_OK) << dtest::LastMessage();
        ASSERT_NE(idoc, nullptr);
        pages = idoc->GetPages();
        ASSERT_NE(pages, nullptr);
    }
    void Release() {
        if (pages) pages->Unlock();
        if (idoc) idoc->Unlock();
        pages = nullptr;
        idoc = nullptr;
    }
    int32_t DocLocks() const { return g_pVantuManager->GetLockCount(doc); }
    std::string File(int n) const { return "p" + std::to_string(n) + ".qzt"; }
    // n new pages at the end, each entry released again.
    void AddPages(int n) {
        for (int i = 0; i < n; ++i) {
            IPage* page = pages->AddNewPage(dir.wfile(File(++made)).c_str());
            ASSERT_NE(page, nullptr) << dtest::LastMessage();
            page->Unlock();
        }
    }
    std::vector<int32_t> Indexes() {
        std::vector<int32_t> out;
        for (uint32_t i = 0; i < pages->GetCount(); ++i) {
            IPage* p = pages->GetPage(static_cast<int>(i));
            out.push_back(p->GetIndex());
            p->Unlock();
        }
        return out;
    }
    // The page files' names in entry order.
    std::vector<std::string> Order() {
        std::vector<std::string> out;
        for (uint32_t i = 0; i < pages->GetCount(); ++i) {
            IPage* p = pages->GetPage(static_cast<int>(i));
            const VWCHAR* path = nullptr;
            p->GetStreamName(&path);
            out.push_back(std::filesystem::path(Str(path)).filename().string());
            p->Unlock();
        }
        return out;
    }
    // Holds an entry and an image, removes every entry, and uses and lets go of what is held.
    void HeldEntriesOutliveTheirRemoval();
    CLDLogicalDocument& Doc() {
        auto* d = dynamic_cast<CLDLogicalDocument*>(Table()->Resident(VantuIdLocal(doc)));
        EXPECT_NE(d, nullptr);
        return *d;
    }

    IVantuDocument* idoc = nullptr;
    IPages* pages = nullptr;
    int made = 0;
};

// ---- handing out ----------------------------------------------------------------------------------------

TEST_F(IDoc, TheInterfaceLocksTheDocumentUntilItsUnlock) {
    NewStorage();
    const int32_t before = DocLocks();
    ASSERT_EQ(L_DDGetIDoc(doc, &idoc), L_OK);
    EXPECT_EQ(DocLocks(), before + 1) << "the lock outlives the call";
    EXPECT_EQ(idoc->Lock(), static_cast<uint32_t>(before + 2));
    EXPECT_EQ(idoc->Unlock(), static_cast<uint32_t>(before + 1));
    _LS_OBJID id = 0, parent = 0;
    idoc->GetDocumentId(&id);
    idoc->GetParentId(&parent);
    EXPECT_EQ(id, doc);
    EXPECT_EQ(parent, storage);
    EXPECT_EQ(idoc->GetFileVersion(), 0x2005u);
    pages = idoc->GetPages();
    EXPECT_EQ(DocLocks(), before + 2);
    Release();
    EXPECT_EQ(DocLocks(), before);
    EXPECT_EQ(L_CloseVantuStorage(storage), L_OK) << "every lock went back";
    storage = 0;
}

TEST_F(IDoc, OldFilesHaveNoDocumentInfoAndBadArgumentsAreRefused) {
    for (uint32_t version : {0x1002u, 0xFFFFFFFFu}) {
        NewStorage(version, "old" + std::to_string(version) + ".qzt");
        IVantuDocument* got = reinterpret_cast<IVantuDocument*>(this);
        EXPECT_EQ(L_DDGetIDoc(doc, &got), L_FERROR_NOSET);
        EXPECT_EQ(got, nullptr);
        EXPECT_EQ(dtest::LastMessage(), "No documentInfo");
        EXPECT_EQ(L_CloseVantuStorage(storage), L_OK);
    }
    NewStorage();
    EXPECT_EQ(L_DDGetIDoc(doc, nullptr), L_ERROR_PARAMETER);
    EXPECT_EQ(L_DDGetIDoc(storage, &idoc), L_ERROR_OBJTYPE);
    EXPECT_EQ(L_DDGetIDoc(0, &idoc), L_ERROR_OBJID);
    EXPECT_EQ(idoc, nullptr);
    L_QuitVantu();
    EXPECT_EQ(L_DDGetIDoc(doc, &idoc), L_ERROR_MUSTINIT);
}

// ---- the document
// ------------------------------------------------------------------------------------------

TEST_F(IDoc, LanguagesStaySortedAsSignedValuesAndDistinct) {
    NewStorage();
    Hold();
    struct Step {
        bool set;
        std::vector<LANGUAGES> given;
        std::vector<LANGUAGES> after;
    };
    const std::vector<Step> steps = {
        {false, {3, 1, 3}, {1, 3}},
        {false, {2, 1}, {1, 2, 3}},
        {false, {LANG_NO}, {LANG_NO, 1, 2, 3}},
        {false, {LANG_AUTO, 7}, {LANG_AUTO, LANG_NO, 1, 2, 3, 7}},
        {true, {5, 5, 5}, {5}},
        {true, {}, {}},
        {true, {9, 4}, {4, 9}},
        {false, {}, {4, 9}},
    };
    for (const Step& s : steps) {
        if (s.set)
            idoc->SetLanguages(s.given.data(), static_cast<int>(s.given.size()));
        else
            idoc->AddLanguages(s.given.data(), static_cast<int>(s.given.size()));
        const LANGUAGES* list = nullptr;
        int count = -1;
        idoc->GetLanguages(&list, &count);
        ASSERT_EQ(count, static_cast<int>(s.after.size()));
        EXPECT_EQ(std::vector<LANGUAGES>(list, list + count), s.after);
    }
    idoc->ClearLanguages();
    const LANGUAGES* list = nullptr;
    int count = -1;
    idoc->GetLanguages(&list, &count);
    EXPECT_EQ(count, 0);

    // A null list with entries and a negative count are refused before anything changes.
    static const LANGUAGES two[] = {2, 1};
    idoc->SetLanguages(two, 2);
    for (auto call : {+[](IVantuDocument* d) { d->SetLanguages(nullptr, 2); },
                      +[](IVantuDocument* d) { d->AddLanguages(nullptr, 1); },
                      +[](IVantuDocument* d) { d->AddLanguages(two, -1); },
                      +[](IVantuDocument* d) { d->SetLanguages(two, -3); }}) {
        EXPECT_EQ(ThrowOf([&] { call(idoc); }).code, L_FERROR_INTERNAL);
        idoc->GetLanguages(&list, &count);
        EXPECT_EQ(std::vector<LANGUAGES>(list, list + count), (std::vector<LANGUAGES>{1, 2}));
    }
    idoc->SetLanguages(nullptr, 0);
    idoc->GetLanguages(&list, &count);
    EXPECT_EQ(count, 0) << "no entries need no list";
}

TEST_F(IDoc, NameAndNullArguments) {
    NewStorage();
    Hold();
    const VWCHAR* name = nullptr;
    idoc->GetName(&name);
    EXPECT_EQ(Str(name), u"");
    idoc->SetName(u"Report");
    idoc->GetName(&name);
    EXPECT_EQ(Str(name), u"Report");
    const Thrown t = ThrowOf([&] { idoc->SetName(nullptr); });
    EXPECT_EQ(t.code, L_FERROR_INTERNAL);
    EXPECT_EQ(t.last, L_FERROR_INTERNAL) << "the thrown error replaces the recorded one";
    idoc->GetName(&name);
    EXPECT_EQ(Str(name), u"Report");
    EXPECT_EQ(ThrowOf([&] { idoc->GetName(nullptr); }).code, L_FERROR_INTERNAL);
    EXPECT_EQ(ThrowOf([&] { idoc->GetDocumentId(nullptr); }).code, L_FERROR_INTERNAL);
    EXPECT_EQ(ThrowOf([&] { idoc->GetLanguages(nullptr, nullptr); }).code, L_FERROR_INTERNAL);
}

TEST_F(IDoc, AReadOnlyStorageThrowsOnEveryChangeAndKeepsWhatItHas) {
    NewStorage();
    Hold();
    idoc->SetName(u"kept");
    AddPages(1);
    Release();
    Reopen(1);
    Hold();
    IPage* page = pages->GetPage(0);
    ASSERT_NE(page, nullptr);
    IImageInfo* image = page->GetImageInfo(0);
    const LANGUAGES one[] = {1};
    const std::vector<std::function<void()>> changes = {
        [&] { idoc->SetName(u"x"); },
        [&] { idoc->SetLanguages(one, 1); },
        [&] { idoc->AddLanguages(one, 1); },
        [&] { idoc->ClearLanguages(); },
        [&] { pages->MovePage(0, 0); },
        [&] { pages->DeleteAllPages(); },
        [&] { pages->SetValue(3); },
        [&] { page->SetNumber(1); },
        [&] { page->SetName(u"x"); },
        [&] { page->SetPageState(0x20); },
        [&] { page->SetNameAndIndex(u"x", 1); },
        [&] { page->SetStatistics(0, 1); },
        [&] { image->SetName(u"x"); },
        [&] { image->SetInfo(IMG_INFO{}); },
        [&] { pages->InsertNewPage(0, dir.wfile("ro.qzt").c_str()); },
    };
    for (size_t i = 0; i < changes.size(); ++i) EXPECT_EQ(ThrowOf(changes[i]).code, L_FERROR_INTERNAL) << i;
    // The page operations that keep their failures give null or do nothing.
    EXPECT_EQ(pages->AddNewPage(dir.wfile("ro2.qzt").c_str()), nullptr);
    EXPECT_EQ(dtest::LastCode(), L_ERROR_READONLY);
    EXPECT_EQ(pages->InsertPage(0, dir.wfile("p1.qzt").c_str()), nullptr);
    pages->DeletePage(0);
    EXPECT_EQ(pages->GetCount(), 1u);
    EXPECT_FALSE(std::filesystem::exists(dir.file("ro.qzt")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("ro2.qzt")));
    const VWCHAR* name = nullptr;
    idoc->GetName(&name);
    EXPECT_EQ(Str(name), u"kept");
    image->Unlock();
    page->Unlock();
}

// ---- the page entries ------------------------------------------------------------------------------------

TEST_F(IDoc, PagesAreMadeInsertedMovedAndNumbered) {
    NewStorage();
    Hold();
    EXPECT_EQ(pages->GetCount(), 0u);
    EXPECT_EQ(pages->GetPage(0), nullptr);
    AddPages(3);
    EXPECT_EQ(Order(), (std::vector<std::string>{"p1.qzt", "p2.qzt", "p3.qzt"}));
    EXPECT_EQ(Table()->GetPageCount(), 3u) << "each page is entered in the storage";
    EXPECT_EQ(pages->GetPage(-1), nullptr);
    EXPECT_EQ(pages->GetPage(3), nullptr);

    // Insertions: before entry i, at the end for i equal to the count; beyond it nothing is made.
    IPage* front = pages->InsertNewPage(0, dir.wfile("front.qzt").c_str());
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(front->GetIndex(), 0);
    front->Unlock();
    IPage* last = pages->InsertNewPage(4, dir.wfile("last.qzt").c_str());
    ASSERT_NE(last, nullptr);
    last->Unlock();
    EXPECT_EQ(pages->InsertNewPage(6, dir.wfile("beyond.qzt").c_str()), nullptr);
    EXPECT_EQ(pages->InsertNewPage(-1, dir.wfile("negative.qzt").c_str()), nullptr);
    EXPECT_FALSE(std::filesystem::exists(dir.file("beyond.qzt")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("negative.qzt")));
    EXPECT_EQ(Order(), (std::vector<std::string>{"front.qzt", "p1.qzt", "p2.qzt", "p3.qzt", "last.qzt"}));
    EXPECT_EQ(Indexes(), (std::vector<int32_t>{0, 1, 2, 3, 4}));

    // The same name twice: nothing made, the reason left as the last error.
    EXPECT_EQ(pages->AddNewPage(dir.wfile("p1.qzt").c_str()), nullptr);
    EXPECT_EQ(dtest::LastCode(), L_ERROR_CALL);
    EXPECT_EQ(dtest::LastMessage(), "The stream name is already exist.");
    EXPECT_EQ(pages->AddNewPage(nullptr), nullptr);
    EXPECT_EQ(pages->GetCount(), 5u);

    pages->MovePage(0, 4);
    EXPECT_EQ(Order(), (std::vector<std::string>{"p1.qzt", "p2.qzt", "p3.qzt", "last.qzt", "front.qzt"}));
    EXPECT_EQ(Indexes(), (std::vector<int32_t>{0, 1, 2, 3, 4}));
    pages->MovePage(3, 1);
    EXPECT_EQ(Order(), (std::vector<std::string>{"p1.qzt", "last.qzt", "p2.qzt", "p3.qzt", "front.qzt"}));
    Settle();
    pages->MovePage(0, 5);
    pages->MovePage(-1, 0);
    EXPECT_EQ(Order(), (std::vector<std::string>{"p1.qzt", "last.qzt", "p2.qzt", "p3.qzt", "front.qzt"}));
    EXPECT_TRUE(Modified(doc)) << "a refused move still marks the document";

    // Numbers: GetNumbers writes at most max of them and skips 0xFFFFFFFF.
    const uint32_t numbers[] = {10, 0xFFFFFFFFu, 30, 40, 50};
    for (int i = 0; i < 5; ++i) {
        IPage* p = pages->GetPage(i);
        p->SetNumber(numbers[i]);
        p->Unlock();
    }
    uint32_t out[5] = {1, 2, 3, 4, 5};
    pages->GetNumbers(out, 2);
    EXPECT_EQ(std::vector<uint32_t>(out, out + 5), (std::vector<uint32_t>{10, 2, 3, 4, 5}));
    pages->GetNumbers(out, 9);
    EXPECT_EQ(std::vector<uint32_t>(out, out + 5), (std::vector<uint32_t>{10, 2, 30, 40, 50}));
    pages->GetNumbers(nullptr, 0);
    IPage* found = pages->FindPageByNumber(40);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->GetIndex(), 3);
    found->Unlock();
    EXPECT_EQ(pages->FindPageByNumber(41), nullptr);

    // Deleting one entry takes its page out of the storage; deleting all leaves the storage's pages.
    pages->DeletePage(7);
    pages->DeletePage(-1);
    EXPECT_EQ(pages->GetCount(), 5u);
    pages->DeletePage(0);
    EXPECT_EQ(Order(), (std::vector<std::string>{"last.qzt", "p2.qzt", "p3.qzt", "front.qzt"}));
    EXPECT_EQ(Indexes(), (std::vector<int32_t>{0, 1, 2, 3}));
    EXPECT_EQ(Table()->GetPageCount(), 4u);
    pages->DeleteAllPages();
    EXPECT_EQ(pages->GetCount(), 0u);
    EXPECT_EQ(Table()->GetPageCount(), 4u);
}

TEST_F(IDoc, ValueChangedFlagAndTheLock) {
    NewStorage();
    Hold();
    EXPECT_FALSE(pages->IsChanged());
    pages->SetValue(77);
    EXPECT_EQ(pages->GetValue(), 77u);
    EXPECT_FALSE(pages->IsChanged()) << "the value is no change of the entries";
    AddPages(1);
    EXPECT_TRUE(pages->IsChanged());
    Settle();
    pages->SetChanged(false);
    EXPECT_FALSE(pages->IsChanged());
    EXPECT_FALSE(Modified(doc)) << "the flag is no change of the document";
    pages->SetChanged(true);
    EXPECT_TRUE(pages->IsChanged());
    EXPECT_EQ(pages->GetLock(), g_pVantuManager->GetCriticalSection());
    EXPECT_EQ(pages->GetLock(), pages->GetLock());
    Release();
    Reopen();
    Hold();
    EXPECT_EQ(pages->GetValue(), 77u);
    EXPECT_FALSE(pages->IsChanged()) << "the flag is not stored";
}

TEST_F(IDoc, AnEntrysFieldsStatisticsAndImages) {
    NewStorage();
    Hold();
    IPage* page = pages->AddNewPage(dir.wfile("p.qzt").c_str());
    ASSERT_NE(page, nullptr);
    _LS_OBJID id = 0;
    page->GetPageId(&id);
    EXPECT_EQ(VantuIdSlot(id), VantuIdSlot(storage));
    EXPECT_EQ(L_GetObjType(id), OBJTYP_PAGEHDR);
    const VWCHAR* path = nullptr;
    page->GetStreamName(&path);
    EXPECT_EQ(Str(path), dir.wfile("p.qzt"));
    EXPECT_EQ(page->GetNumber(), 0u);

    page->SetName(u"first");
    page->SetNameAndIndex(u"second", 9);
    const VWCHAR* name = nullptr;
    uint32_t value = 0;
    page->GetName(&name);
    EXPECT_EQ(Str(name), u"first");
    page->GetNameAndIndex(&name, &value);
    EXPECT_EQ(Str(name), u"second");
    EXPECT_EQ(value, 9u);

    struct StateCase {
        uint32_t state;
        bool blank, completed;
    };
    for (const StateCase& c : {StateCase{0, false, false}, StateCase{0x20, true, true},
                               StateCase{0x8020, false, true}, StateCase{0x8000, false, false}}) {
        page->SetPageState(c.state);
        uint32_t got = 1;
        page->GetPageState(&got);
        EXPECT_EQ(got, c.state);
        EXPECT_EQ(page->IsBlankPage(), c.blank) << c.state;
        EXPECT_EQ(page->IsCompletedPage(), c.completed) << c.state;
    }

    for (int i = 0; i < 12; ++i) EXPECT_EQ(page->GetStatistics(i), 0u) << i;
    for (int i = 0; i < 12; ++i) page->SetStatistics(i, 100u + static_cast<uint32_t>(i));
    Settle();
    page->SetStatistics(12, 5);
    page->SetStatistics(-1, 5);
    EXPECT_TRUE(Modified(doc)) << "marked whatever the index";
    EXPECT_EQ(page->GetStatistics(12), 0u);
    EXPECT_EQ(page->GetStatistics(-1), 0u);
    EXPECT_EQ(page->GetStatistics(11), 111u);

    for (int i = 0; i < 3; ++i) {
        IImageInfo* image = page->GetImageInfo(i);
        ASSERT_NE(image, nullptr) << i;
        image->Unlock();
    }
    EXPECT_EQ(page->GetImageInfo(3), nullptr);
    EXPECT_EQ(page->GetImageInfo(-1), nullptr);

    // The image description: all 34 bytes in and out, the padding after them never touched.
    IImageInfo* image = page->GetImageInfo(1);
    IMG_INFO info;
    std::memset(&info, 0, sizeof info);
    info.Size = {640, 480};
    info.DPI = {300, 301};
    info.BytesPerLine = 80;
    info.IsPalette = 1;
    info.BitsPerPixel = 8;
    std::memcpy(info.Reserved, "ABCDEFGH", 8);
    image->SetInfo(info);
    image->SetName(u"scan.tif");
    IMG_INFO back;
    std::memset(&back, 0xEE, sizeof back);
    image->GetInfo(&back);
    EXPECT_EQ(std::memcmp(&back, &info, 34), 0);
    const auto* tail = reinterpret_cast<const uint8_t*>(&back) + 34;
    EXPECT_EQ(tail[0], 0xEE);
    EXPECT_EQ(tail[1], 0xEE);
    image->GetName(&name);
    EXPECT_EQ(Str(name), u"scan.tif");
    EXPECT_EQ(ThrowOf([&] { image->GetInfo(nullptr); }).code, L_FERROR_INTERNAL);
    EXPECT_EQ(ThrowOf([&] { image->SetName(nullptr); }).code, L_FERROR_INTERNAL);
    image->Unlock();
    page->Unlock();
}

TEST_F(IDoc, PagesTakenInFromExistingFiles) {
    // A page file made by itself, then taken into a storage.
    const _LS_OBJID single = L_NewVantuPage(dir.wfile("lone.qzt").c_str(), 0);
    ASSERT_NE(single, 0u);
    ASSERT_EQ(L_CloseVantuPage(single), L_OK);
    const _LS_OBJID other = L_NewVantuStorage(dir.wfile("other.qzt").c_str(), 0);
    ASSERT_NE(other, 0u);
    ASSERT_EQ(L_CloseVantuStorage(other), L_OK);
    NewStorage();
    Hold();
    IPage* page = pages->AddPage(dir.wfile("lone.qzt").c_str());
    ASSERT_NE(page, nullptr) << dtest::LastMessage();
    _LS_OBJID id = 0;
    page->GetPageId(&id);
    EXPECT_EQ(L_GetObjType(id), OBJTYP_PAGEHDR);
    page->Unlock();
    EXPECT_EQ(pages->AddPage(dir.wfile("lone.qzt").c_str()), nullptr) << "already in the storage";
    EXPECT_EQ(pages->AddPage(dir.wfile("missing.qzt").c_str()), nullptr);
    EXPECT_NE(dtest::LastCode(), L_OK);
    // A file that is not a page file is refused and leaves no page-table entry.
    EXPECT_EQ(pages->InsertPage(0, dir.wfile("other.qzt").c_str()), nullptr);
    EXPECT_EQ(dtest::LastCode(), L_ERROR_OBJTYPE);
    EXPECT_EQ(pages->InsertPage(5, dir.wfile("lone.qzt").c_str()), nullptr);
    EXPECT_EQ(pages->GetCount(), 1u);
    EXPECT_EQ(Table()->GetPageCount(), 1u);
}

// ---- held past their entry
// ---------------------------------------------------------------------------------

TEST_F(IDoc, APageOrImageHeldAfterItsEntryWentStaysSafeToUseAndUnlock) {
    // Entries made in this session, and entries loaded from the file (made when first asked for).
    for (bool loaded : {false, true}) {
        SCOPED_TRACE(loaded);
        made = 0;
        NewStorage(L_VANTU_VERSION, loaded ? "loaded.qzt" : "made.qzt");
        Hold();
        AddPages(3);
        if (loaded) {
            Release();
            Reopen();
            Hold();
        }
        HeldEntriesOutliveTheirRemoval();
        Release();
        ASSERT_EQ(L_CloseVantuStorage(storage), L_OK);
    }
}

void IDoc::HeldEntriesOutliveTheirRemoval() {
    const int32_t base = DocLocks();
    IPage* held = pages->GetPage(0);
    IImageInfo* heldImage = pages->GetPage(1)->GetImageInfo(2);
    IPage* second = pages->GetPage(1);
    second->Unlock();
    second->Unlock(); // the GetPage above, whose interface only the image keeps alive now
    EXPECT_EQ(DocLocks(), base + 2);

    pages->DeletePage(0);
    pages->DeleteAllPages();
    EXPECT_EQ(pages->GetCount(), 0u);
    auto& list = Doc().Info()->Pages();
    EXPECT_EQ(list.GraveyardSize(), 2u) << "the held entries wait for their last unlock";

    held->SetName(u"still here");
    const VWCHAR* name = nullptr;
    held->GetName(&name);
    EXPECT_EQ(Str(name), u"still here");
    held->SetStatistics(3, 4);
    EXPECT_EQ(held->GetStatistics(3), 4u);
    IImageInfo* fromHeld = held->GetImageInfo(0);
    ASSERT_NE(fromHeld, nullptr);
    heldImage->SetName(u"orphan");
    fromHeld->Unlock();
    EXPECT_EQ(held->Unlock(), static_cast<uint32_t>(base + 1));
    EXPECT_EQ(list.GraveyardSize(), 1u);
    EXPECT_EQ(heldImage->Unlock(), static_cast<uint32_t>(base));
    EXPECT_EQ(list.GraveyardSize(), 0u);
    EXPECT_EQ(DocLocks(), base) << "each unlock gave back the document's lock";
}

// ---- the pages' state lives in their entries
// -------------------------------------------------------------------

TEST_F(IDoc, APagesStateAndCountersAreKeptInItsEntry) {
    NewStorage();
    Hold();
    IPage* entry = pages->AddNewPage(dir.wfile("p.qzt").c_str());
    _LS_OBJID header = 0;
    entry->GetPageId(&header);
    EXPECT_EQ(L_PGSetPageState(header, 0x8020), L_OK);
    EXPECT_EQ(L_PGSetStatistics(header, 2, 17), L_OK);
    uint32_t state = 0;
    entry->GetPageState(&state);
    EXPECT_EQ(state, 0x8020u);
    EXPECT_EQ(entry->GetStatistics(2), 17u);
    entry->SetPageState(0x20);
    bool blank = false;
    EXPECT_EQ(L_PGIsBlankPage(header, &blank), L_OK);
    EXPECT_TRUE(blank);
    entry->Unlock();

    // A page that the document has no entry for keeps nothing and reads 0.
    pages->DeleteAllPages();
    EXPECT_EQ(L_PGSetPageState(header, 0x20), L_OK);
    state = 7;
    EXPECT_EQ(L_PGGetPageState(header, &state), L_OK);
    EXPECT_EQ(state, 0u);
}

// ---- the record
// ---------------------------------------------------------------------------------------------

// What the test puts into a document through the interface and expects back.
void Fill(IVantuDocument* idoc, IPages* pages) {
    const LANGUAGES langs[] = {12, LANG_AUTO, 3};
    idoc->SetLanguages(langs, 3);
    idoc->SetName(u"Doc \u00e9");
    pages->SetValue(0xABCD);
    for (int i = 0; i < 2; ++i) {
        IPage* p = pages->GetPage(i);
        p->SetName(i ? u"two" : u"one");
        p->SetNumber(100u + static_cast<uint32_t>(i));
        p->SetPageState(0x20u + static_cast<uint32_t>(i));
        p->SetNameAndIndex(u"\u00fcber \U0001F600", 5u + static_cast<uint32_t>(i));
        for (int k = 0; k < 12; ++k) p->SetStatistics(k, static_cast<uint32_t>(k * 10 + i));
        IImageInfo* image = p->GetImageInfo(2);
        IMG_INFO info{};
        info.Size = {1000, 2000};
        info.DPI = {300, 300};
        info.BytesPerLine = 128;
        info.IsPalette = 1;
        info.BitsPerPixel = 24;
        std::memcpy(info.Reserved, "reserved", 8);
        image->SetInfo(info);
        image->SetName(u"img \u00e4");
        image->Unlock();
        p->Unlock();
    }
}

TEST_F(IDoc, TheDocumentInfoRoundTripsAtEveryVersionThatHasIt) {
    for (uint32_t version : {0x2005u, 0x2000u, 0x1FFFu, 0x1011u, 0x1010u, 0x1005u, 0x1004u, 0x1003u}) {
        SCOPED_TRACE(version);
        made = 0;
        NewStorage(version, "v" + std::to_string(version) + ".qzt");
        Hold();
        AddPages(2);
        Fill(idoc, pages);
        Release();
        const Bytes before = Stored(Doc(), version);
        Reopen();
        // Entries not asked for yet are written as they were read, at the file's version and at
        // another one.
        EXPECT_EQ(Stored(Doc(), version), before);
        Reopen();
        const uint32_t other = version >= 0x2000 ? 0x1011u : 0x2005u;
        const Bytes otherLayout = Stored(Doc(), other);
        Reopen();
        Hold();
        for (int i = 0; i < 2; ++i) {
            IPage* p = pages->GetPage(i);
            p->GetNumber();
            p->Unlock();
        }
        EXPECT_EQ(Stored(Doc(), other), otherLayout) << "decoded entries are written the same way";
        Release();
        Reopen();
        Hold();
        EXPECT_EQ(idoc->GetFileVersion(), version);
        const LANGUAGES* langs = nullptr;
        int n = 0;
        idoc->GetLanguages(&langs, &n);
        EXPECT_EQ(std::vector<LANGUAGES>(langs, langs + n), (std::vector<LANGUAGES>{LANG_AUTO, 3, 12}));
        const VWCHAR* text = nullptr;
        idoc->GetName(&text);
        EXPECT_EQ(Str(text), u"Doc \u00e9");
        EXPECT_EQ(pages->GetValue(), 0xABCDu);
        ASSERT_EQ(pages->GetCount(), 2u);
        EXPECT_EQ(Order(), (std::vector<std::string>{"p1.qzt", "p2.qzt"}));
        for (int i = 0; i < 2; ++i) {
            IPage* p = pages->GetPage(i);
            EXPECT_EQ(p->GetIndex(), i);
            p->GetName(&text);
            EXPECT_EQ(Str(text), i ? u"two" : u"one");
            EXPECT_EQ(p->GetNumber(), version >= 0x1005 ? 100u + static_cast<uint32_t>(i) : 0u);
            uint32_t state = 0, value = 0;
            p->GetPageState(&state);
            EXPECT_EQ(state, 0x20u + static_cast<uint32_t>(i));
            p->GetNameAndIndex(&text, &value);
            EXPECT_EQ(Str(text), u"\u00fcber \U0001F600");
            EXPECT_EQ(value, 5u + static_cast<uint32_t>(i));
            for (int k = 0; k < 12; ++k) EXPECT_EQ(p->GetStatistics(k), static_cast<uint32_t>(k * 10 + i));
            IImageInfo* image = p->GetImageInfo(2);
            IMG_INFO info{};
            image->GetInfo(&info);
            EXPECT_EQ(info.Size.cx, 1000);
            EXPECT_EQ(info.DPI.cy, 300);
            EXPECT_EQ(info.BytesPerLine, 128u);
            EXPECT_EQ(info.BitsPerPixel, 24);
            EXPECT_EQ(info.IsPalette, version >= 0x1011 ? 1u : 0u) << "lost before 0x1011";
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(info.Reserved), 8), std::string(8, '\0'));
            image->GetName(&text);
            EXPECT_EQ(Str(text), u"img \u00e4");
            image->Unlock();
            p->Unlock();
        }
        EXPECT_FALSE(pages->IsChanged());
        Release();
        ASSERT_EQ(L_CloseVantuStorage(storage), L_OK);
    }
}

// The nine lists of a new document as stored: two identifier lists and seven local-id lists, each
// empty with its two spare entries.
Bytes EmptyLists() {
    Bytes b;
    for (int i = 0; i < 2; ++i) dtest::IdList(b, {}, 2);
    for (int i = 0; i < 7; ++i) {
        Le32(b, 2);
        Le32(b, 0);
        Le32(b, 0);
    }
    return b;
}
constexpr size_t kLists = 2 * 20 + 7 * 12;

// The record after the nine lists of a new document at `version`, built by hand.
Bytes ExpectedInfo(uint32_t version, _LS_OBJID page) {
    Bytes b;
    Le32(b, 2);
    Le32(b, 0xFFFFFFFEu);
    Le32(b, 7);
    Le16s(b, u"N");
    Le32(b, 9);
    Le32(b, 1);
    Le64(b, page);
    Le16s(b, u"");
    Le32(b, 0x20);
    if (version >= 0x2000)
        Le16s(b, u"\u00e9");
    else {
        Le32(b, 2);
        b.push_back(0xC3);
        b.push_back(0xA9);
    }
    Le32(b, 4);
    Le32(b, 3);
    for (int i = 0; i < 3; ++i) {
        if (version >= 0x2000)
            Le16s(b, i == 0 ? u"i" : u"");
        else {
            Le32(b, i == 0 ? 1 : 0);
            if (i == 0) b.push_back('i');
        }
        const uint32_t w = i == 0 ? 5 : 0;
        Le32(b, w);
        Le32(b, w);
        Le32(b, w);
        Le32(b, w);
        Le32(b, w);
        if (version >= 0x1011) Le32(b, i == 0 ? 1 : 0);
        b.push_back(static_cast<uint8_t>(w));
        b.push_back(0);
        if (version >= 0x1011) Le32(b, 0);
    }
    Le32(b, 12);
    for (int k = 0; k < 12; ++k) Le32(b, k == 1 ? 6 : 0);
    if (version >= 0x1005) Le32(b, 3);
    return b;
}

TEST_F(IDoc, ManyLoadedEntriesReadBackAfterTheFileLetsGoOfWhatItsOpeningRead) {
    // The entries of a storage of many pages are most of its file: loaded, they are read where
    // the opening's scan put the file's records, and must stay readable when the file lets go of
    // those bytes (as it does once everything is built from them).
    constexpr int kPages = 64;
    NewStorage();
    Hold();
    AddPages(kPages);
    for (int i = 0; i < kPages; ++i) {
        IPage* p = pages->GetPage(i);
        p->SetName(vtest::U16("entry " + std::to_string(i)).c_str());
        p->SetNumber(1000u + static_cast<uint32_t>(i));
        p->SetStatistics(3, 7u * static_cast<uint32_t>(i));
        p->Unlock();
    }
    Release();
    Reopen();
    ASSERT_TRUE(Table()->GetFile().HasStoredImage()) << "the opening keeps what it read";
    Hold();
    Table()->GetFile().DropStoredImage();
    ASSERT_EQ(pages->GetCount(), static_cast<uint32_t>(kPages));
    for (int i = 0; i < kPages; ++i) {
        SCOPED_TRACE(i);
        IPage* p = pages->GetPage(i);
        const VWCHAR* name = nullptr;
        p->GetName(&name);
        EXPECT_EQ(Str(name), vtest::U16("entry " + std::to_string(i)));
        EXPECT_EQ(p->GetNumber(), 1000u + static_cast<uint32_t>(i));
        EXPECT_EQ(p->GetStatistics(3), 7u * static_cast<uint32_t>(i));
        p->Unlock();
    }
}

TEST_F(IDoc, LoadedEntriesOfChangingSizesAllReadBack) {
    // The load finds each stored entry after the one before it, and looks for the next ones
    // where entries of the same size would put them: runs of one size, a size that changes at
    // every entry, sizes that come back after others and a size change in the last entries all
    // read back as they were written.
    const std::vector<int> lengths = {4, 4, 4, 4, 4, 6, 6, 4, 6, 4, 4, 9, 9, 9, 1, 1, 12, 4,
                                      4, 4, 6, 4, 4, 4, 4, 1, 6, 6, 6, 6, 6, 6, 2, 3};
    auto name = [&](size_t i, int salt) {
        return vtest::U16(std::string(static_cast<size_t>(lengths[(i + static_cast<size_t>(salt)) % lengths.size()]),
                                      static_cast<char>('a' + (i + static_cast<size_t>(salt)) % 26)));
    };
    NewStorage();
    Hold();
    AddPages(static_cast<int>(lengths.size()));
    for (size_t i = 0; i < lengths.size(); ++i) {
        IPage* p = pages->GetPage(static_cast<int>(i));
        p->SetName(name(i, 0).c_str());
        // The second name and an image's name change size elsewhere than the first name.
        if (i % 3 != 0) p->SetNameAndIndex(name(i, 5).c_str(), static_cast<uint32_t>(i));
        IImageInfo* image = p->GetImageInfo(static_cast<int>(i % 3));
        if (i % 4 == 1) image->SetName(name(i, 11).c_str());
        image->Unlock();
        p->SetNumber(500u + static_cast<uint32_t>(i));
        p->Unlock();
    }
    Release();
    Reopen();
    Hold();
    ASSERT_EQ(pages->GetCount(), static_cast<uint32_t>(lengths.size()));
    for (size_t i = 0; i < lengths.size(); ++i) {
        SCOPED_TRACE(i);
        IPage* p = pages->GetPage(static_cast<int>(i));
        const VWCHAR* got = nullptr;
        p->GetName(&got);
        EXPECT_EQ(Str(got), name(i, 0));
        uint32_t value = 0;
        p->GetNameAndIndex(&got, &value);
        EXPECT_EQ(Str(got), i % 3 != 0 ? name(i, 5) : std::u16string());
        EXPECT_EQ(value, i % 3 != 0 ? static_cast<uint32_t>(i) : 0u);
        IImageInfo* image = p->GetImageInfo(static_cast<int>(i % 3));
        image->GetName(&got);
        EXPECT_EQ(Str(got), i % 4 == 1 ? name(i, 11) : std::u16string());
        image->Unlock();
        EXPECT_EQ(p->GetNumber(), 500u + static_cast<uint32_t>(i));
        p->Unlock();
    }
}

TEST_F(IDoc, TheRecordHasTheLayoutOfItsVersionByteByByte) {
    for (uint32_t version : {0x2005u, 0x1FFFu, 0x1010u, 0x1004u}) {
        SCOPED_TRACE(version);
        NewStorage(version, "b" + std::to_string(version) + ".qzt");
        Hold();
        IPage* p = pages->AddNewPage(dir.wfile("b" + std::to_string(version) + "p.qzt").c_str());
        ASSERT_NE(p, nullptr);
        const LANGUAGES langs[] = {7, LANG_AUTO};
        idoc->SetLanguages(langs, 2);
        idoc->SetName(u"N");
        pages->SetValue(9);
        p->SetPageState(0x20);
        p->SetNameAndIndex(u"\u00e9", 4);
        p->SetStatistics(1, 6);
        p->SetNumber(3);
        IImageInfo* image = p->GetImageInfo(0);
        IMG_INFO info{};
        info.Size = {5, 5};
        info.DPI = {5, 5};
        info.BytesPerLine = 5;
        info.IsPalette = 1;
        info.BitsPerPixel = 5;
        image->SetInfo(info);
        image->SetName(u"i");
        image->Unlock();
        _LS_OBJID page = 0;
        p->GetPageId(&page);
        p->Unlock();

        Bytes whole = Stored(Doc(), version);
        // The nine empty lists come first.
        const auto split = whole.begin() + static_cast<long>(kLists);
        EXPECT_EQ(Bytes(whole.begin(), split), EmptyLists());
        EXPECT_EQ(Bytes(split, whole.end()), ExpectedInfo(version, page));
        Release();
        ASSERT_EQ(L_CloseVantuStorage(storage), L_OK);
    }
}

TEST_F(IDoc, OlderFilesAndOldRecordsLoadWithoutDocumentInfo) {
    for (uint32_t version : {0x1002u, 0xFFFFFFFFu}) {
        NewStorage(version, "o" + std::to_string(version) + ".qzt");
        const Bytes body = Stored(Doc(), version);
        EXPECT_EQ(body, EmptyLists()) << "nine empty lists and nothing else";
        Reopen();
        EXPECT_EQ(Doc().Info(), nullptr);
        ASSERT_EQ(L_CloseVantuStorage(storage), L_OK);
    }
    // A document written with nothing after its base part loads as an empty one.
    NewStorage();
    const Bytes whole = Whole(Doc(), 0x2005);
    const Bytes base(whole.begin(), whole.begin() + static_cast<long>(dtest::kBase));
    EXPECT_EQ(Load<CLDLogicalDocument>(OBJTYP_DLOGICALDOCUMENT, base, 0x2005).code, 0);
}

TEST_F(IDoc, DamagedRecordsGiveCleanErrors) {
    NewStorage();
    Hold();
    AddPages(1);
    Release();
    const Bytes whole = Whole(Doc(), 0x2005);
    const Bytes body(whole.begin(), whole.end());
    EXPECT_EQ(Load<CLDLogicalDocument>(OBJTYP_DLOGICALDOCUMENT, body, 0x2005).code, 0);
    // Every cut fails, except the one right after the base part: an old empty document.
    for (size_t n = 0; n < body.size(); ++n) {
        if (n == dtest::kBase) continue;
        const Bytes cut(body.begin(), body.begin() + static_cast<long>(n));
        EXPECT_LT(Load<CLDLogicalDocument>(OBJTYP_DLOGICALDOCUMENT, cut, 0x2005).code, 0) << n;
    }

    // Counts that the record cannot hold are refused before anything is allocated.
    const size_t info = dtest::kBase + kLists;
    struct Damage {
        const char* what;
        size_t offset; // of the count in the record
    };
    const size_t entry = info + 4 + 4 + 4 + 4; // languages, name, value, entry count
    const size_t images = entry + 8 + 4 + 4 + 4 + 4;
    const size_t counters = images + 4 + 3 * (4 + 30);
    for (const Damage& d : {Damage{"languages", info}, Damage{"entries", info + 12}, Damage{"images", images},
                            Damage{"counters", counters}}) {
        for (uint32_t count : {0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu}) {
            Bytes bad = body;
            std::memcpy(&bad[d.offset], &count, 4);
            const dtest::Caught c = Load<CLDLogicalDocument>(OBJTYP_DLOGICALDOCUMENT, bad, 0x2005);
            EXPECT_EQ(c.code, L_FERROR_FILEFORMAT) << d.what << " " << count;
            EXPECT_EQ(c.message, "Data Length Error") << d.what;
        }
    }
}

// ---- loaded entries made on demand ---------------------------------------------------------------------

// The four layouts of a stored page entry: 16-bit names and 30-byte images, 8-bit names and 30-byte
// images, 22-byte images, no number.
constexpr uint32_t kEntryLayouts[] = {0x2005u, 0x1011u, 0x1005u, 0x1003u};

TEST_F(IDoc, ADamagedEntryListIsRefusedAtItsLoadAsTheFullReadingRefusesIt) {
    // The load measures the stored entries and decodes each one when first asked for: it refuses
    // what the full reading refuses, with its error, and what it accepts decodes in full.
    for (uint32_t version : kEntryLayouts) {
        SCOPED_TRACE(version);
        made = 0;
        NewStorage(version, "d" + std::to_string(version) + ".qzt");
        Hold();
        AddPages(3);
        Fill(idoc, pages);
        IPage* third = pages->GetPage(2);
        third->SetName(u"a third name");
        third->Unlock();
        Release();
        const Bytes body = Whole(Doc(), version);
        EXPECT_EQ(Load<CLDLogicalDocument>(OBJTYP_DLOGICALDOCUMENT, body, version).code, 0);
        // Every cut fails, except the one right after the base part: an old empty document.
        for (size_t n = 0; n < body.size(); ++n) {
            if (n == dtest::kBase) continue;
            const Bytes cut(body.begin(), body.begin() + static_cast<long>(n));
            EXPECT_LT(Load<CLDLogicalDocument>(OBJTYP_DLOGICALDOCUMENT, cut, version).code, 0) << n;
        }

        // Every byte of the page list changed, to all ones and one up and down: the list measured
        // at its load refuses it with the error of the full reading (a list that loaded once reads
        // in full), or accepts it and writes what the full reading took in.
        const size_t list = dtest::kBase + kLists + 4 + 3 * 4 + 4 + 2 * 5;
        const Bytes good(body.begin() + static_cast<long>(list), body.end());
        auto record = [&](const Bytes& bytes) {
            auto r = std::make_unique<CLObjData>();
            r->SetVersion(version);
            r->SetData(bytes.data(), static_cast<uint32_t>(bytes.size()));
            return r;
        };
        auto saved = [&](const CLPageInfoList& l) {
            CLObjData out;
            out.SetVersion(version);
            l.Save(out);
            return Bytes(out.GetData(), out.GetData() + out.GetLength());
        };
        CLDLogicalDocument& document = Doc();
        const size_t goodSaved = [&] {
            CLPageInfoList primed(&document, document.Info());
            primed.Load(*record(good));
            return saved(primed).size();
        }();
        int refused = 0;
        for (size_t at = 0; at < good.size(); ++at) {
            for (int change : {0, 1, -1}) {
                SCOPED_TRACE(testing::Message() << "byte " << at << " changed by " << change);
                Bytes bad = good;
                bad[at] = change == 0 ? uint8_t{0xFF} : static_cast<uint8_t>(bad[at] + change);
                CLPageInfoList full(&document, document.Info());
                full.Load(*record(good));
                const Caught expected = vtest::Catch([&] { full.Load(*record(bad)); });
                CLPageInfoList measured(&document, document.Info());
                const Caught got = vtest::Catch([&] { measured.Load(*record(bad)); });
                EXPECT_EQ(got.code, expected.code);
                EXPECT_EQ(got.message, expected.message);
                if (expected.code < 0) {
                    ++refused;
                    continue;
                }
                Bytes fromMeasured;
                EXPECT_EQ(vtest::Catch([&] { fromMeasured = saved(measured); }), Caught{});
                const Bytes fromFull = saved(full);
                ASSERT_GE(fromMeasured.size(), 8u);
                EXPECT_EQ(Bytes(fromMeasured.begin() + 8, fromMeasured.end()),
                          Bytes(fromFull.begin() + static_cast<long>(goodSaved), fromFull.end()));
            }
        }
        EXPECT_GT(refused, 0) << "counts made too large are refused";

        // A count of the last entry that the record cannot hold fails the load with the error of
        // the full reading, whichever count it is.
        Bytes big = body;
        const uint32_t huge = 0xFFFFFFF0u;
        std::memcpy(&big[big.size() - (version >= 0x1005 ? 4u : 0u) - 12 * 4 - 4], &huge, 4);
        const Caught c = Load<CLDLogicalDocument>(OBJTYP_DLOGICALDOCUMENT, big, version);
        EXPECT_EQ(c.code, L_FERROR_FILEFORMAT);
        EXPECT_EQ(c.message, "Data Length Error");
        ASSERT_EQ(L_CloseVantuStorage(storage), L_OK);
    }
}

TEST_F(IDoc, HeldLoadedEntriesOutliveEditsOfTheListInAnyOrder) {
    // Loaded entries are made as they are asked for, in any order; edits of the list move, free
    // and keep them while callers hold them.
    constexpr int kPages = 8;
    NewStorage();
    Hold();
    AddPages(kPages);
    for (int i = 0; i < kPages; ++i) {
        IPage* p = pages->GetPage(i);
        p->SetName(vtest::U16("e" + std::to_string(i)).c_str());
        p->Unlock();
    }
    Release();
    Reopen();
    Hold();
    const int32_t base = DocLocks();
    // Held: entries 5, 1 and 6, made in that order; 3 is made and let go.
    IPage* five = pages->GetPage(5);
    IPage* one = pages->GetPage(1);
    IPage* six = pages->GetPage(6);
    pages->GetPage(3)->Unlock();
    auto nameOf = [](IPage* p) {
        const VWCHAR* name = nullptr;
        p->GetName(&name);
        return Str(name);
    };
    pages->MovePage(5, 0);
    EXPECT_EQ(five->GetIndex(), 0);
    EXPECT_EQ(one->GetIndex(), 2);
    pages->DeletePage(3); // e2, never made
    pages->DeletePage(3); // e3, made and let go: freed
    EXPECT_EQ(six->GetIndex(), 4);
    pages->DeletePage(2); // e1, held: kept until its unlock
    auto& list = Doc().Info()->Pages();
    EXPECT_EQ(list.GraveyardSize(), 1u);
    EXPECT_EQ(nameOf(one), u"e1");
    one->SetStatistics(2, 9);
    EXPECT_EQ(one->GetStatistics(2), 9u);
    EXPECT_EQ(one->Unlock(), static_cast<uint32_t>(base + 2));
    EXPECT_EQ(list.GraveyardSize(), 0u);

    IPage* front = pages->InsertNewPage(0, dir.wfile("front.qzt").c_str());
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(five->GetIndex(), 1);
    EXPECT_EQ(six->GetIndex(), 4);
    std::vector<std::u16string> names;
    for (uint32_t i = 0; i < pages->GetCount(); ++i) {
        IPage* p = pages->GetPage(static_cast<int>(i));
        EXPECT_EQ(p->GetIndex(), static_cast<int32_t>(i));
        names.push_back(nameOf(p));
        p->Unlock();
    }
    EXPECT_EQ(names, (std::vector<std::u16string>{u"", u"e5", u"e0", u"e4", u"e6", u"e7"}));
    // The walk of the document's pages reads the same identifiers as the entries.
    ASSERT_EQ(L_DDInitPageIterator(doc), L_OK);
    for (uint32_t i = 0; i < pages->GetCount(); ++i) {
        _LS_OBJID id = 0, expected = 0;
        const VWCHAR* path = nullptr;
        ASSERT_EQ(L_DDNextPage(doc, &id, &path), L_OK);
        IPage* p = pages->GetPage(static_cast<int>(i));
        p->GetPageId(&expected);
        p->Unlock();
        EXPECT_EQ(id, expected) << i;
    }
    pages->DeleteAllPages();
    EXPECT_EQ(list.GraveyardSize(), 3u);
    EXPECT_EQ(nameOf(five), u"e5");
    EXPECT_EQ(nameOf(six), u"e6");
    front->Unlock();
    five->Unlock();
    EXPECT_EQ(six->Unlock(), static_cast<uint32_t>(base));
    EXPECT_EQ(list.GraveyardSize(), 0u);
}

TEST_F(IDoc, ALoadedDocumentChangedWritesWhatItsEntriesMadeInFullWrite) {
    // The same edits of a loaded document, once with every entry made and decoded first and once
    // with none asked for, give the same record, at the file's version and at another one.
    constexpr int kPages = 6;
    NewStorage();
    Hold();
    AddPages(kPages);
    Fill(idoc, pages);
    Release();
    ASSERT_EQ(L_CloseVantuStorage(storage), L_OK);
    const std::string original = path;
    std::vector<Bytes> written[2];
    for (int eager = 0; eager < 2; ++eager) {
        SCOPED_TRACE(eager);
        path = "copy" + std::to_string(eager) + ".qzt";
        std::filesystem::copy_file(dir.file(original), dir.file(path));
        storage = L_OpenVantuStorage(dir.wfile(path).c_str(), 0);
        ASSERT_NE(storage, 0u) << dtest::LastMessage();
        ASSERT_EQ(L_SGetLogicalDocument(storage, &doc), L_OK);
        Hold();
        if (eager) {
            for (uint32_t i = 0; i < pages->GetCount(); ++i) {
                IPage* p = pages->GetPage(static_cast<int>(i));
                p->GetNumber();
                p->Unlock();
            }
        }
        pages->MovePage(4, 1);
        pages->DeletePage(2);
        IPage* p = pages->GetPage(3);
        p->SetName(u"changed");
        p->Unlock();
        written[eager].push_back(Stored(Doc(), L_VANTU_VERSION));
        written[eager].push_back(Stored(Doc(), 0x1011));
        Release();
        ASSERT_EQ(L_CloseVantuStorage(storage), L_OK);
    }
    EXPECT_EQ(written[0], written[1]);
}

} // namespace

namespace {

TEST_F(IDoc, AnotherThreadUsesTheInterfaceOutsideAnyExportedCall) {
    NewStorage();
    Hold();
    idoc->SetName(u"shared");
    std::u16string seen;
    uint32_t count = 99;
    std::thread other([&] {
        const VWCHAR* name = nullptr;
        idoc->GetName(&name);
        seen = Str(name);
        count = pages->GetCount();
        // The section handed out is the one every call takes: held here, it is re-entered inside.
        CRITICAL_SECTION* cs = pages->GetLock();
        nsW32_EnterCriticalSection(cs);
        count += pages->GetCount();
        nsW32_LeaveCriticalSection(cs);
    });
    other.join();
    EXPECT_EQ(seen, u"shared");
    EXPECT_EQ(count, 0u);
}

} // namespace
