// Storages, pages and sessions as callers drive them: create, fill, save, close, reopen; the
// storage header's entries; read-only storages; files of the wrong kind; slots; damaged files. The
// saves of many pages and the failures injected while saving and closing are in storage_saves_test.
#include <gtest/gtest.h>

#include "StorageTest.h"

using namespace storagetest;

namespace {

// ---- life cycle --------------------------------------------------------------------------------------

TEST_F(Storage, EveryHeaderFieldAndThePageTableSurviveCloseAndReopen) {
    // The folder has to exist before files are made in it, since creating a storage in a missing
    // folder is answered with L_ERROR_FILE_OPEN. Below it takes the virtual page and page 1, while
    // page 2 sits beside the storage, so both forms of relative name are stored.
    std::filesystem::create_directory(dir.file("pages"));
    const std::u16string path = dir.wfile("s.qzt");
    const _LS_OBJID s = L_NewVantuStorage(path.c_str(), 0);
    ASSERT_NE(s, 0u) << Last().message;
    // Later lines build expected identifiers with a literal slot 1, so this also checks that no
    // file was left open before the test began.
    EXPECT_EQ(VantuIdSlot(s), 1);
    EXPECT_EQ(L_GetObjType(s), OBJTYP_STORAGEHDR);
    Content empty = Read(s);
    EXPECT_EQ(empty, Content{}) << "a new header names nothing";

    const _LS_OBJID doc = L_SAddNewLogicalDocument(s);
    ASSERT_NE(doc, 0u);
    EXPECT_EQ(L_GetObjType(doc), OBJTYP_DLOGICALDOCUMENT);
    // The document comes back open. Left that way, it would make the L_CloseVantuStorage below
    // answer L_ERROR_OBJID instead of L_OK, although the file would still be written.
    CloseDocument(s, doc);
    // An output document named relative to the working folder is opened under that very name.
    const std::u16string outName = dir.wfile("Ausgabe \u00e9t\u00e9.qzt");
    const _LS_OBJID out = L_SAddNewOutputDocument(s, outName.c_str());
    ASSERT_NE(out, 0u) << Last().message;
    // An output document has no number in the page table. It is addressed through the reserved
    // page L_PAGE_OUTPUTDOC, and its own header has local id 1 there; the virtual page works the
    // same way with L_PAGE_VIRTUAL.
    EXPECT_EQ(out, VantuMakeId(1, L_PAGE_OUTPUTDOC, 1));
    const _LS_OBJID virt = L_SAddNewVirtualPage(s, dir.wfile("pages/virtual.qzt").c_str());
    ASSERT_NE(virt, 0u) << Last().message;
    EXPECT_EQ(virt, VantuMakeId(1, L_PAGE_VIRTUAL, 1));
    EXPECT_EQ(TableOf(s).GetVirtualPageRecord().streamName, u"pages/virtual.qzt") << "kept relative";
    EXPECT_EQ(AddPageFile(s, dir.wfile("pages/p1.qzt")), 1);
    EXPECT_EQ(AddPageFile(s, dir.wfile("p2.qzt")), 2);
    EXPECT_EQ(L_PGSetBackgroundColor(PageHeaderId(s, 1), 0x00112233), L_OK);
    EXPECT_EQ(L_PGSetBackgroundColor(virt, 0x00445566), L_OK);
    // The header carries object references like any object.
    EXPECT_EQ(L_LOAddObjRef(s, doc), L_OK);
    const Content before = Read(s);
    EXPECT_EQ(before.logicalDocument, VantuIdLocal(doc));
    EXPECT_EQ(before.outputName, outName);
    EXPECT_EQ(before.virtualPath, dir.wfile("pages/virtual.qzt"));
    // Each entry is a tuple with the page number at index 0, the full path at index 2 and the
    // background colour at index 3. The path is resolved against the storage's folder, so it
    // equals the name given to AddPageFile.
    ASSERT_EQ(before.pages.size(), 2u);
    EXPECT_EQ(std::get<2>(before.pages[0]), dir.wfile("pages/p1.qzt"));
    EXPECT_EQ(std::get<3>(before.pages[0]), 0x00112233u);
    EXPECT_EQ(L_CloseVantuStorage(s), L_OK) << Last().message;
    EXPECT_FALSE(SlotTaken(1));

    // Reopened in another slot: the same local ids, every id handed out with the new slot.
    const _LS_OBJID other = L_NewVantuStorage(dir.wfile("other.qzt").c_str(), 0);
    // This storage takes the slot just freed, which pushes the reopened one to slot 2. Without it
    // the old and new identifiers would be equal, and a stale slot number kept in the file would
    // go unnoticed.
    ASSERT_EQ(VantuIdSlot(other), 1);
    const _LS_OBJID again = L_OpenVantuStorage(path.c_str(), 0);
    ASSERT_EQ(again, VantuMakeId(2, 0, VantuIdLocal(s)));
    Content after = Read(again);
    EXPECT_EQ(after.outputDocument, VantuMakeId(2, L_PAGE_OUTPUTDOC, 1));
    EXPECT_EQ(after.virtualPage, VantuMakeId(2, L_PAGE_VIRTUAL, 1));
    // These two identifiers carry the slot, so they differ by design: slot 1 before, slot 2 after.
    // They were checked above and are set back here so that one comparison covers the remaining
    // fields. The logical document needs no such step, because Content keeps its local id.
    after.outputDocument = before.outputDocument;
    after.virtualPage = before.virtualPage;
    EXPECT_EQ(after, before);
    uint32_t refs = 0;
    EXPECT_EQ(L_LOGetNumberOfObjRef(again, &refs), L_OK);
    EXPECT_EQ(refs, 1u);
    uint32_t colour = 0;
    EXPECT_EQ(L_PGGetBackgroundColor(VantuMakeId(2, L_PAGE_VIRTUAL, 1), &colour), L_OK);
    EXPECT_EQ(colour, 0x00445566u) << "the virtual page opens on demand";
    uint32_t version = 0;
    EXPECT_EQ(L_SGetVersion(again, &version), L_OK);
    EXPECT_EQ(version, 0x2005u);
    EXPECT_EQ(L_CloseVantuStorage(again), L_OK);
    EXPECT_EQ(L_CloseVantuStorage(other), L_OK);
}

// Two versions on either side of 0x2000 are written and then searched as raw bytes. 0x1030 must
// hold the output document's name in UTF-8 and not in UTF-16; 0x2005 must hold it the other way
// round. Reading through the interface has to give the same names for both.
TEST_F(Storage, NamesKeepTheFormOfTheFilesVersion) {
    const std::u16string name = dir.wfile("\u00d6l.qzt");
    const std::string utf8 = vtest::U8(name);
    const std::u16string relative = u"Dr\u00fcck.qzt";
    for (uint32_t version : {0x1030u, 0x2005u}) {
        SCOPED_TRACE(version);
        const std::u16string path = dir.wfile("v" + std::to_string(version) + ".qzt");
        {
            // Files of older versions come from the table's version seam.
            auto* t = new CVantuObjList(path.c_str(), 1);
            // The slot and the version are set before the storage header is created, so that the
            // header and the names added after it belong to a file of the wanted version from the
            // start.
            t->SetSlot(g_pVantuManager->AllocSlot(t));
            t->GetFile().SetVersion(version);
            const uint32_t header = t->CreateStorageFile(0);
            auto* h = static_cast<CLStorageHeader*>(t->Resident(header));
            h->AddNewOutputDocument(name.c_str());
            t->SetVirtualPageRecord(0, nullptr);
            t->AddPage(dir.wfile(vtest::U8(relative)), 7);
            // This is the last step before the file's bytes are read from disk, so the names have
            // to be written by the time it returns. The table pointer is not used after it.
            t->Unlock(header);
        }
        const std::string bytes = Slurp(vtest::U8(path));
        // The UTF-16 form is looked for as plain bytes, two for each code unit in the machine's
        // own order. The first letter of the file name shows the difference: U+00D6 is C3 96 in
        // UTF-8 but the single unit 00D6 in UTF-16.
        const std::string wide(reinterpret_cast<const char*>(name.data()), name.size() * 2);
        const bool old = version < 0x2000;
        EXPECT_EQ(bytes.find(utf8) != std::string::npos, old);
        EXPECT_EQ(bytes.find(wide) != std::string::npos, !old);
        // Opened read-only, so neither the open nor the close can rewrite the file in another
        // version.
        const _LS_OBJID s = L_OpenVantuStorage(path.c_str(), 1);
        ASSERT_NE(s, 0u) << Last().message;
        uint32_t stored = 0;
        EXPECT_EQ(L_SGetVersion(s, &stored), L_OK);
        EXPECT_EQ(stored, version);
        _LS_OBJID out = 0;
        const VWCHAR* text = nullptr;
        EXPECT_EQ(L_SGetOutputDocument(s, &out, &text), L_OK);
        EXPECT_EQ(std::u16string(text), name);
        std::u16string pagePath;
        // The first page added gets number 1. Its name holds a letter outside ASCII, so the
        // comparison fails if the page table's names are decoded in the wrong form for the
        // version.
        TableOf(s).GetPagePath(1, pagePath);
        EXPECT_EQ(pagePath, dir.wfile(vtest::U8(relative)));
        EXPECT_EQ(L_CloseVantuStorage(s), L_OK);
    }
}

TEST_F(Storage, PagesByThemselves) {
    const std::u16string path = dir.wfile("page.qzt");
    const _LS_OBJID p = L_NewVantuPage(path.c_str(), 0);
    ASSERT_NE(p, 0u) << Last().message;
    EXPECT_EQ(L_GetObjType(p), OBJTYP_PAGEHDR);
    EXPECT_EQ(L_PGSetBackgroundColor(p, 0x00ABCDEF), L_OK);
    EXPECT_EQ(L_CloseVantuPage(p), L_OK);
    uint32_t version = 0;
    // The stream type tells what a file is without opening it as a session: 1 for a page and 2 for
    // a storage, with 0 when the file cannot be recognised. The version is filled in at the same
    // time.
    EXPECT_EQ(L_GetStreamType(path.c_str(), &version), 1u);
    EXPECT_EQ(version, 0x2005u);
    const _LS_OBJID again = L_OpenVantuPage(path.c_str(), 0);
    // The whole identifier repeats, not just its local part: the close gave the slot back, the
    // lowest free slot is handed out again, and the page header keeps its local id in the file.
    ASSERT_EQ(again, p);
    uint32_t colour = 0;
    EXPECT_EQ(L_PGGetBackgroundColor(again, &colour), L_OK);
    EXPECT_EQ(colour, 0x00ABCDEFu);
    // The page header's open and close pair does not close the file.
    EXPECT_EQ(L_PGOpenPage(again), L_OK);
    EXPECT_EQ(L_PGClosePage(again), L_OK);
    EXPECT_TRUE(SlotTaken(VantuIdSlot(again)));
    EXPECT_EQ(L_CloseVantuPage(again), L_OK);
    EXPECT_FALSE(SlotTaken(VantuIdSlot(again)));
}

TEST_F(Storage, TwoStoragesAtOnceAndTheLowestFreeSlot) {
    const _LS_OBJID a = L_NewVantuStorage(dir.wfile("a.qzt").c_str(), 0);
    const _LS_OBJID b = L_NewVantuStorage(dir.wfile("b.qzt").c_str(), 0);
    ASSERT_EQ(VantuIdSlot(a), 1);
    ASSERT_EQ(VantuIdSlot(b), 2);
    // The two storages get opposite content, a page in the first and a logical document in the
    // second. If their tables were mixed up, one of the four checks below would see an entry that
    // belongs to the other.
    EXPECT_EQ(AddPageFile(a, dir.wfile("a1.qzt")), 1);
    const _LS_OBJID docB = L_SAddNewLogicalDocument(b);
    CloseDocument(b, docB);
    EXPECT_EQ(L_CloseVantuStorage(a), L_OK);
    const _LS_OBJID c = L_OpenVantuStorage(dir.wfile("a.qzt").c_str(), 0);
    EXPECT_EQ(VantuIdSlot(c), 1) << "the freed slot comes first";
    EXPECT_EQ(Read(c).pages.size(), 1u);
    EXPECT_EQ(Read(c).logicalDocument, 0u);
    EXPECT_EQ(Read(b).logicalDocument, VantuIdLocal(docB));
    EXPECT_EQ(Read(b).pages.size(), 0u);
    const VWCHAR* folder = nullptr;
    EXPECT_EQ(L_GetVantuStoragePath(b, &folder), L_OK);
    // The folder is compared in canonical form because a temporary folder may be reached through a
    // symbolic link. The answer has the links resolved and no file name.
    EXPECT_EQ(std::u16string(folder), vtest::U16(std::filesystem::canonical(dir.path()).string()));
    EXPECT_EQ(L_CloseVantuStorage(b), L_OK);
    EXPECT_EQ(L_CloseVantuStorage(c), L_OK);
}

// Slots run from 1 to 239, so the loop fills them in order and the next request has nowhere to go.
// Creating and opening must then both fail with the same code, and one freed slot must be enough
// to go on.
TEST_F(Storage, TheLastFreeSlotIsTheTwoHundredThirtyNinth) {
    std::vector<_LS_OBJID> open;
    for (int i = 1; i <= 239; ++i) {
        const _LS_OBJID s = L_NewVantuStorage(dir.wfile("s" + std::to_string(i) + ".qzt").c_str(), 0);
        ASSERT_EQ(VantuIdSlot(s), i);
        open.push_back(s);
    }
    const std::u16string extra = dir.wfile("extra.qzt");
    EXPECT_EQ(L_NewVantuStorage(extra.c_str(), 0), 0u);
    EXPECT_EQ(Last().code, L_FERROR_MEMORY);
    EXPECT_EQ(Last().message, "No free session slot");
    EXPECT_FALSE(std::filesystem::exists(vtest::U8(extra))) << "nothing is made without a slot";
    // A storage opened as a page would otherwise be refused with L_ERROR_OBJID. Getting the memory
    // code here shows that a slot is asked for before the kind of the file is judged.
    EXPECT_EQ(L_OpenVantuPage(dir.wfile("s1.qzt").c_str(), 0), 0u);
    EXPECT_EQ(Last().code, L_FERROR_MEMORY);
    // The vector counts from 0 and the slots from 1, so element 100 is the storage in slot 101.
    // That is now the one free slot, and the next storage must get it.
    EXPECT_EQ(L_CloseVantuStorageNoSave(open[100]), L_OK);
    const _LS_OBJID late = L_NewVantuStorage(extra.c_str(), 0);
    EXPECT_EQ(VantuIdSlot(late), 101);
    // The new identifier replaces the closed one, so the loop below closes each of the 239 slots
    // exactly once.
    open[100] = late;
    for (_LS_OBJID s : open) EXPECT_EQ(L_CloseVantuStorageNoSave(s), L_OK);
}

// ---- wrong files ----------------------------------------------------------------------------------------

TEST_F(Storage, FilesOfTheWrongKindMissingFilesAndStreamTypes) {
    const std::u16string storage = dir.wfile("s.qzt"), page = dir.wfile("p.qzt"),
                         garbage = dir.wfile("g.qzt");
    // Both files are closed straight away, which completes them on disk and leaves slot 1 free.
    // The loop below relies on that: with nothing open, a refused open that forgot its slot would
    // show as slot 1 taken.
    ASSERT_EQ(L_CloseVantuStorage(L_NewVantuStorage(storage.c_str(), 0)), L_OK);
    ASSERT_EQ(L_CloseVantuPage(L_NewVantuPage(page.c_str(), 0)), L_OK);
    std::ofstream(vtest::U8(garbage)) << "not a store file at all, just some text";
    const std::string storageBytes = Slurp(vtest::U8(storage)), pageBytes = Slurp(vtest::U8(page));

    // Each case names a way of opening that must return 0 and the code it must leave behind. A
    // file of the other kind gives L_ERROR_OBJID, a file or folder that is not there gives
    // L_ERROR_FILE_OPEN, and creating in read-only mode gives L_FERROR_INTERNAL.
    struct Case {
        const char* what;
        std::function<_LS_OBJID()> open;
        RECERR code;
    } cases[] = {
        {"page as storage", [&] { return L_OpenVantuStorage(page.c_str(), 0); }, L_ERROR_OBJID},
        {"storage as page", [&] { return L_OpenVantuPage(storage.c_str(), 0); }, L_ERROR_OBJID},
        {"missing storage", [&] { return L_OpenVantuStorage(dir.wfile("none.qzt").c_str(), 0); },
         L_ERROR_FILE_OPEN},
        {"missing page", [&] { return L_OpenVantuPage(dir.wfile("none.qzt").c_str(), 1); },
         L_ERROR_FILE_OPEN},
        {"in a missing folder", [&] { return L_NewVantuStorage(dir.wfile("no/s.qzt").c_str(), 0); },
         L_ERROR_FILE_OPEN},
        {"read-only create", [&] { return L_NewVantuStorage(dir.wfile("ro.qzt").c_str(), 1); },
         L_FERROR_INTERNAL},
        {"read-only page create", [&] { return L_NewVantuPage(dir.wfile("ro.qzt").c_str(), 0x41); },
         L_FERROR_INTERNAL},
        {"null path", [&] { return L_OpenVantuStorage(nullptr, 0); }, L_ERROR_FILE_OPEN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Neighbouring cases expect the same code, so an error left over from the case before
        // could hide one that reports nothing.
        L_DeleteLastError();
        EXPECT_EQ(c.open(), 0u);
        EXPECT_EQ(Last().code, c.code) << std::hex << Last().code << " " << Last().message;
        EXPECT_FALSE(SlotTaken(1)) << "no slot stays taken";
    }
    L_DeleteLastError();
    EXPECT_EQ(L_OpenVantuStorage(garbage.c_str(), 0), 0u);
    // Text that is no store file can fail at different points of reading, so only a negative code
    // is asked for, not a particular one.
    EXPECT_LT(Last().code, 0);
    EXPECT_EQ(Slurp(vtest::U8(storage)), storageBytes) << "a refused open writes nothing";
    EXPECT_EQ(Slurp(vtest::U8(page)), pageBytes);

    // The variable starts with a value that is not a version. A success must overwrite it; after
    // it is set to 7 again, a failure must leave the 7 in place. A null pointer is also accepted
    // when the caller wants the type alone.
    uint32_t version = 7;
    EXPECT_EQ(L_GetStreamType(storage.c_str(), &version), 2u);
    EXPECT_EQ(version, 0x2005u);
    EXPECT_EQ(L_GetStreamType(page.c_str(), nullptr), 1u);
    version = 7;
    EXPECT_EQ(L_GetStreamType(dir.wfile("none.qzt").c_str(), &version), 0u);
    EXPECT_EQ(version, 7u) << "nothing written on failure";
    EXPECT_EQ(L_GetStreamType(garbage.c_str(), &version), 0u);
    EXPECT_EQ(L_GetStreamType(nullptr, nullptr), 0u);
}

TEST_F(Storage, IdentifiersWithoutAnOpenFileAndNullOutArguments) {
    const _LS_OBJID s = L_NewVantuStorage(dir.wfile("s.qzt").c_str(), 0);
    // This storage gets slot 2 and is closed at once, which leaves an identifier that was valid
    // but whose slot is now empty. The first storage stays open for the null-pointer checks
    // further down.
    const _LS_OBJID closed = L_NewVantuStorage(dir.wfile("c.qzt").c_str(), 0);
    ASSERT_EQ(L_CloseVantuStorage(closed), L_OK);
    const VWCHAR* text = nullptr;
    _LS_OBJID id = 0;
    const std::vector<std::pair<const char*, std::function<RECERR(_LS_OBJID)>>> calls = {
        {"close", [](_LS_OBJID i) { return L_CloseVantuStorage(i); }},
        {"close page", [](_LS_OBJID i) { return L_CloseVantuPage(i); }},
        {"close no save", [](_LS_OBJID i) { return L_CloseVantuStorageNoSave(i); }},
        {"save", [](_LS_OBJID i) { return L_SaveVantuSession(i); }},
        {"path", [&](_LS_OBJID i) { return L_GetVantuStoragePath(i, &text); }},
        {"scratch", [&](_LS_OBJID i) { return L_GetFromScratch(i, &id); }},
    };
    for (const auto& [what, call] : calls) {
        SCOPED_TRACE(what);
        // A zero identifier and one that finds no open file share the code L_ERROR_OBJID, so the
        // message is what tells them apart. The second kind also records the identifier it was
        // asked for.
        EXPECT_EQ(call(0), L_ERROR_OBJID);
        EXPECT_EQ(Last().message, "L_NULL_ID");
        // Three ways for a slot to hold nothing: one that has been freed, 240, which is just past
        // the last valid slot 239, and 0xFFFF, far outside the range. The last two must be turned
        // away by a range check before the slot is looked up.
        for (_LS_OBJID none : {closed, VantuMakeId(240, 0, 1), VantuMakeId(0xFFFF, 0, 1)}) {
            EXPECT_EQ(call(none), L_ERROR_OBJID);
            EXPECT_EQ(Last().message, "Id not Found");
            EXPECT_EQ(Last().id, none);
        }
    }
    // The storage is open and its identifier valid, so the null pointer is the sole reason to
    // refuse. Functions with two results are tried with each pointer null in turn.
    EXPECT_EQ(L_GetVantuStoragePath(s, nullptr), L_ERROR_PARAMETER);
    EXPECT_EQ(L_GetFromScratch(s, nullptr), L_ERROR_PARAMETER);
    EXPECT_EQ(L_SGetLogicalDocument(s, nullptr), L_ERROR_PARAMETER);
    EXPECT_EQ(L_SGetOutputDocument(s, &id, nullptr), L_ERROR_PARAMETER);
    EXPECT_EQ(L_SGetOutputDocument(s, nullptr, &text), L_ERROR_PARAMETER);
    EXPECT_EQ(L_SGetVirtualPage(s, nullptr, &text), L_ERROR_PARAMETER);
    EXPECT_EQ(L_SGetVersion(s, nullptr), L_ERROR_PARAMETER);
    // The storage functions hold a storage header only.
    EXPECT_EQ(L_SGetVersion(0, nullptr), L_ERROR_OBJID);
    const _LS_OBJID page = L_NewVantuPage(dir.wfile("p.qzt").c_str(), 0);
    uint32_t version = 0;
    // The identifier finds an open file, but the object is a page header, so the code is
    // L_ERROR_OBJTYPE and not L_ERROR_OBJID. A function that returns an identifier has no room for
    // a code and answers 0.
    EXPECT_EQ(L_SGetVersion(page, &version), L_ERROR_OBJTYPE);
    EXPECT_EQ(L_SAddNewLogicalDocument(page), 0u);
    EXPECT_EQ(L_GetObjType(0), OBJTYP_NOOBJ);
    EXPECT_EQ(L_GetObjType(VantuMakeId(200, 0, 1)), OBJTYP_NOOBJ);
    // Slot 200 holds no file, yet this local id has a type: it belongs to a constant object that
    // exists without a table. An ordinary local id in the same slot gives OBJTYP_NOOBJ, as the
    // line above shows.
    EXPECT_EQ(L_GetObjType(VantuMakeId(200, 0, 0xFFFFFFFEu)), OBJTYP_CONST_NEWLINE);
    EXPECT_EQ(L_LockVantuSession(s, 3), L_OK);
    EXPECT_EQ(L_UnLockVantuSession(s), L_OK);
    EXPECT_EQ(L_CloseVantuPage(page), L_OK);
    EXPECT_EQ(L_CloseVantuStorage(s), L_OK);
    EXPECT_EQ(L_CloseVantuStorage(s), L_ERROR_OBJID) << "closed twice";
    EXPECT_EQ(Last().message, "Id not Found");
}

TEST_F(Storage, NothingWorksBeforeInitialisation) {
    // Quitting removes the manager. From here a function with an error code must answer
    // L_ERROR_MUSTINIT, and one that returns an identifier or a type must answer its empty value,
    // without touching the manager pointer.
    L_QuitVantu();
    ASSERT_EQ(g_pVantuManager, nullptr);
    const VWCHAR* text = nullptr;
    _LS_OBJID id = 0;
    EXPECT_EQ(L_NewVantuStorage(dir.wfile("s.qzt").c_str(), 0), 0u);
    EXPECT_EQ(L_OpenVantuPage(dir.wfile("s.qzt").c_str(), 0), 0u);
    EXPECT_EQ(L_CloseVantuStorage(1), L_ERROR_MUSTINIT);
    EXPECT_EQ(L_SaveVantuSession(1), L_ERROR_MUSTINIT);
    EXPECT_EQ(L_GetVantuStoragePath(1, &text), L_ERROR_MUSTINIT);
    EXPECT_EQ(L_GetFromScratch(1, &id), L_ERROR_MUSTINIT);
    EXPECT_EQ(L_LockVantuSession(1, 0), L_ERROR_MUSTINIT);
    EXPECT_EQ(L_UnLockVantuSession(1), L_ERROR_MUSTINIT);
    // The null out pointer is passed on purpose: the missing initialisation is reported ahead of
    // the bad argument.
    EXPECT_EQ(L_SGetVersion(1, nullptr), L_ERROR_MUSTINIT);
    EXPECT_EQ(L_SAddNewVirtualPage(1, u"v.qzt"), 0u);
    // The same local id has the type OBJTYP_CONST_NEWLINE while the manager exists, even in an
    // empty slot. Without a manager the constants are not known either.
    EXPECT_EQ(L_GetObjType(VantuMakeId(1, 0, 0xFFFFFFFEu)), OBJTYP_NOOBJ);
    EXPECT_EQ(L_GetStreamType(dir.wfile("s.qzt").c_str(), nullptr), 0u);
    EXPECT_FALSE(std::filesystem::exists(dir.file("s.qzt")));
}

// ---- read-only storages --------------------------------------------------------------------------------

TEST_F(Storage, AReadOnlyStorageRefusesEveryChangeAndWritesNothing) {
    const std::u16string path = dir.wfile("s.qzt");
    {
        const _LS_OBJID s = L_NewVantuStorage(path.c_str(), 0);
        CloseDocument(s, L_SAddNewLogicalDocument(s));
        ASSERT_NE(L_SAddNewOutputDocument(s, dir.wfile("o.qzt").c_str()), 0u);
        ASSERT_NE(L_SAddNewVirtualPage(s, dir.wfile("v.qzt").c_str()), 0u);
        AddPageFile(s, dir.wfile("p1.qzt"));
        ASSERT_EQ(L_CloseVantuStorage(s), L_OK);
    }
    // The raw bytes of the four files are kept, so the comparison at the end also catches a
    // rewrite that leaves the content equal.
    std::map<std::string, std::string> bytes;
    for (const char* f : {"s.qzt", "o.qzt", "v.qzt", "p1.qzt"}) bytes[f] = Slurp(dir.file(f));
    const _LS_OBJID s = L_OpenVantuStorage(path.c_str(), 0x41);
    ASSERT_NE(s, 0u);
    const Content before = Read(s);
    CVantuObjList& table = TableOf(s);
    auto* header = static_cast<CLStorageHeader*>(table.Resident(VantuIdLocal(s)));

    // Each change is wrapped to give an error code. Functions that return an identifier give L_OK
    // if they succeed, which fails the check, and otherwise the last error's code. The message is
    // compared letter by letter, so the spelling without an apostrophe for the added page is part
    // of what is tested.
    const std::vector<std::tuple<const char*, std::function<RECERR()>, const char*>> changes = {
        {"logical document", [&] { return L_SAddNewLogicalDocument(s) ? L_OK : Last().code; },
         "Can't Modify object"},
        {"output document",
         [&] { return L_SAddNewOutputDocument(s, dir.wfile("o2.qzt").c_str()) ? L_OK : Last().code; },
         "Can't Modify object"},
        {"virtual page",
         [&] { return L_SAddNewVirtualPage(s, dir.wfile("v2.qzt").c_str()) ? L_OK : Last().code; },
         "Can't Modify object"},
        {"delete output document", [&] { return L_SDeleteOutputDocumentEntry(s); }, "Can't Modify object"},
        {"delete virtual page", [&] { return L_SDeleteVirtualPageEntry(s); }, "Can't Modify object"},
        {"page of the page", [&] { return L_PGSetBackgroundColor(PageHeaderId(s, 1), 1); },
         "Can't Modify object"},
        {"virtual page's page", [&] { return L_PGSetBackgroundColor(before.virtualPage, 1); },
         "Can't Modify object"},
        {"remove child",
         [&] {
             // These methods are called below the public interface, so the error arrives as a
             // thrown CLError pointer that the catcher must release with Erase. The code is then
             // read from the last error, which was cleared before the call, so a change that
             // throws nothing yields L_OK and fails.
             try {
                 header->RemoveChild(OBJTYP_DLOGICALDOCUMENT, 0);
             } catch (CLError* e) {
                 e->Erase();
             }
             return Last().code;
         },
         "Can't Modify object"},
        {"add page",
         [&] {
             try {
                 table.AddPage(dir.wfile("p9.qzt"), 0);
             } catch (CLError* e) {
                 e->Erase();
             }
             return Last().code;
         },
         "Cant Modify object"},
    };
    for (const auto& [what, change, message] : changes) {
        SCOPED_TRACE(what);
        L_DeleteLastError();
        EXPECT_EQ(change(), L_ERROR_READONLY);
        EXPECT_EQ(Last().code, L_ERROR_READONLY);
        EXPECT_EQ(Last().message, message);
    }
    EXPECT_EQ(Read(s), before) << "nothing changed";
    // Saving and closing a read-only session is not an error; both answer L_OK and leave the files
    // alone.
    EXPECT_EQ(L_SaveVantuSession(s), L_OK);
    EXPECT_EQ(L_CloseVantuStorage(s), L_OK);
    for (const auto& [f, b] : bytes) EXPECT_EQ(Slurp(dir.file(f)), b) << f;
    EXPECT_FALSE(std::filesystem::exists(dir.file("o2.qzt")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("v2.qzt")));
}

// ---- closing -------------------------------------------------------------------------------------------

TEST_F(Storage, ClosingWithAnObjectStillOpenSavesAndReportsIt) {
    const std::u16string path = dir.wfile("s.qzt");
    const _LS_OBJID s = L_NewVantuStorage(path.c_str(), 0);
    const _LS_OBJID doc = L_SAddNewLogicalDocument(s); // returned open, never closed
    ASSERT_NE(doc, 0u);
    // Here an error code does not mean that the storage is still open. The close writes the file
    // and frees the slot, and answers L_ERROR_OBJID because an object was still held. That differs
    // from a failed write, after which the storage stays open for another try.
    EXPECT_EQ(L_CloseVantuStorage(s), L_ERROR_OBJID);
    const LastError e = Last();
    EXPECT_EQ(e.code, L_ERROR_OBJID);
    EXPECT_EQ(e.message, "");
    EXPECT_EQ(e.id, 0u);
    EXPECT_FALSE(SlotTaken(VantuIdSlot(s)));
    EXPECT_EQ(ReadFile(path).logicalDocument, VantuIdLocal(doc)) << "saved anyway";
}

TEST_F(Storage, CloseGivesBackTheHeadersLocksWhateverIdentifierItIsGiven) {
    const std::u16string path = dir.wfile("s.qzt");
    const _LS_OBJID s = L_NewVantuStorage(path.c_str(), 0);
    const _LS_OBJID doc = L_SAddNewLogicalDocument(s);
    CloseDocument(s, doc);
    // The identifier of another object of the storage: its locks are not the ones given back.
    EXPECT_EQ(L_CloseVantuStorage(doc), L_OK) << Last().message;
    EXPECT_FALSE(SlotTaken(VantuIdSlot(s)));
    EXPECT_EQ(ReadFile(path).logicalDocument, VantuIdLocal(doc));
    const _LS_OBJID p = L_NewVantuPage(dir.wfile("p.qzt").c_str(), 0);
    // Local id 77 was not handed out by this page file, yet the close succeeds, since the slot is
    // right.
    EXPECT_EQ(L_CloseVantuPage(VantuMakeId(VantuIdSlot(p), 0, 77)), L_OK);
    EXPECT_FALSE(SlotTaken(VantuIdSlot(p)));
}

TEST_F(Storage, CloseWithoutSavingKeepsTheFilesAsTheyWere) {
    const std::u16string path = dir.wfile("s.qzt");
    {
        const _LS_OBJID s = L_NewVantuStorage(path.c_str(), 0);
        AddPageFile(s, dir.wfile("p1.qzt"));
        L_SAddNewVirtualPage(s, dir.wfile("v.qzt").c_str());
        ASSERT_EQ(L_CloseVantuStorage(s), L_OK);
    }
    std::map<std::string, std::string> bytes;
    for (const char* f : {"s.qzt", "v.qzt", "p1.qzt"}) bytes[f] = Slurp(dir.file(f));
    const _LS_OBJID s = L_OpenVantuStorage(path.c_str(), 0);
    const Content before = Read(s);
    const _LS_OBJID doc = L_SAddNewLogicalDocument(s); // left open: no-save closes anyway
    ASSERT_NE(doc, 0u);
    // The changed page stays in memory, as one page does not fill the closed-page cache. That
    // matters here: a page pushed out of the cache is saved even when the storage is closed
    // without saving.
    EXPECT_EQ(L_PGSetBackgroundColor(PageHeaderId(s, 1), 5), L_OK);
    EXPECT_EQ(L_PGSetBackgroundColor(before.virtualPage, 6), L_OK);
    AddPageFile(s, dir.wfile("p2.qzt"));
    EXPECT_EQ(L_CloseVantuStorageNoSave(s), L_OK);
    EXPECT_FALSE(SlotTaken(VantuIdSlot(s)));
    for (const auto& [f, b] : bytes) EXPECT_EQ(Slurp(dir.file(f)), b) << f;
    EXPECT_EQ(ReadFile(path), before);
}

TEST_F(Storage, SavingAndClosingSyncTheFolderOnceForAllTheFilesInIt) {
    const std::u16string path = dir.wfile("s.qzt");
    const _LS_OBJID s = L_NewVantuStorage(path.c_str(), 0);
    for (uint16_t page = 1; page <= 4; ++page) {
        AddPageFile(s, dir.wfile("p" + std::to_string(page) + ".qzt"));
        EXPECT_EQ(L_PGSetBackgroundColor(PageHeaderId(s, page), 10u + page), L_OK);
    }
    // Making the storage and its pages has already written and synced files, so the counters start
    // from zero just before the save that is measured.
    korvi::test::ResetStreamCounters();
    ASSERT_EQ(L_SaveVantuSession(s), L_OK);
    korvi::test::StreamCounters saved = korvi::test::GetStreamCounters();
    EXPECT_EQ(saved.renames, 5) << "the storage file and its four pages";
    EXPECT_GE(saved.syncs, saved.renames) << "every file is synced before it is renamed";
    EXPECT_EQ(saved.folderSyncs, 1);
    // New colours make the pages dirty again and differ from those the session save wrote, 21
    // instead of 11 for page 1. The content read at the end therefore proves that the close wrote
    // them.
    for (uint16_t page = 1; page <= 4; ++page)
        EXPECT_EQ(L_PGSetBackgroundColor(PageHeaderId(s, page), 20u + page), L_OK);
    korvi::test::ResetStreamCounters();
    ASSERT_EQ(L_CloseVantuStorage(s), L_OK);
    EXPECT_EQ(korvi::test::GetStreamCounters().folderSyncs, 1);
    const Content after = ReadFile(path);
    ASSERT_EQ(after.pages.size(), 4u);
    for (const auto& page : after.pages) EXPECT_EQ(std::get<3>(page), 20u + std::get<0>(page));
}

TEST_F(Storage, ClosingWritesEveryChangedFileOnce) {
    // The close rewrites the storage and its open pages; a page is not saved a second time when its
    // table is closed right after.
    const std::u16string path = dir.wfile("s.qzt");
    const _LS_OBJID s = L_NewVantuStorage(path.c_str(), 0);
    const _LS_OBJID document = L_SAddNewLogicalDocument(s);
    ASSERT_NE(document, 0u);
    ASSERT_EQ(L_DDCloseDLogicalDocument(document), L_OK);
    // Each page is closed as soon as it is coloured, so it waits unsaved in the closed-page cache.
    // Four pages stay within the cache's limit, so none is written before the counters are reset.
    for (uint16_t page = 1; page <= 4; ++page) {
        const std::u16string file = dir.wfile("p" + std::to_string(page) + ".qzt");
        const _LS_OBJID header = L_DDAddNewPage(document, file.c_str());
        ASSERT_NE(header, 0u);
        EXPECT_EQ(L_PGSetBackgroundColor(header, 10u + page), L_OK);
        ASSERT_EQ(L_PGClosePage(header), L_OK);
    }
    korvi::test::ResetStreamCounters();
    ASSERT_EQ(L_CloseVantuStorage(s), L_OK);
    const korvi::test::StreamCounters closed = korvi::test::GetStreamCounters();
    // One rename for the storage and one for each page makes 5. If the pages were saved again when
    // their tables close, the count would rise to 9.
    EXPECT_EQ(closed.renames, 5) << "the storage file and its four pages, each once";
    EXPECT_GE(closed.syncs, closed.renames) << "every file is synced before it is renamed";
    const Content after = ReadFile(path);
    ASSERT_EQ(after.pages.size(), 4u);
    for (const auto& page : after.pages) EXPECT_EQ(std::get<3>(page), 10u + std::get<0>(page));
}

TEST_F(Storage, APageMadeThroughTheDocumentIsLetGoOnceItsCallerClosesIt) {
    const _LS_OBJID s = L_NewVantuStorage(dir.wfile("s.qzt").c_str(), 0);
    const _LS_OBJID document = L_SAddNewLogicalDocument(s);
    ASSERT_EQ(L_DDCloseDLogicalDocument(document), L_OK);
    const _LS_OBJID header = L_DDAddNewPage(document, dir.wfile("p1.qzt").c_str());
    ASSERT_NE(header, 0u);
    EXPECT_EQ(g_pVantuManager->GetLockCount(header), 1) << "left open once for the caller";
    CLPageTable& pages = TableOf(s).EnsurePageTable();
    const uint16_t page = VantuIdPage(header);
    // While the caller holds the page, its entry in the page table points to the open table.
    // Giving back the last lock clears that pointer and moves the table to the closed pages, so a
    // page is found in one place or the other.
    EXPECT_NE(pages.FindEntry(page)->table, nullptr);
    ASSERT_EQ(L_PGClosePage(header), L_OK);
    // Nothing holds the page now: it waits in the closed-page cache, as a page its table opened.
    EXPECT_EQ(pages.FindEntry(page)->table, nullptr);
    ASSERT_EQ(pages.GetClosedPages().size(), 1u);
    EXPECT_EQ(pages.GetClosedPages()[0]->GetPage(), page);
    EXPECT_EQ(L_PGSetBackgroundColor(header, 0x0506), L_OK) << "and comes back when used";
    ASSERT_EQ(L_CloseVantuStorage(s), L_OK);
    const Content after = ReadFile(dir.wfile("s.qzt"));
    ASSERT_EQ(after.pages.size(), 1u);
    EXPECT_EQ(std::get<3>(after.pages[0]), 0x0506u);
}

TEST_F(Storage, SavingTheSessionSavesChangedPagesOfAnUnchangedStorage) {
    const std::u16string path = dir.wfile("s.qzt");
    const _LS_OBJID s = L_NewVantuStorage(path.c_str(), 0);
    AddPageFile(s, dir.wfile("p1.qzt"));
    const _LS_OBJID virt = L_SAddNewVirtualPage(s, dir.wfile("v.qzt").c_str());
    // This first save brings the storage's own dirty count to zero, so what follows tests a
    // storage that has nothing of its own to write.
    ASSERT_EQ(L_SaveVantuSession(s), L_OK);
    EXPECT_EQ(TableOf(s).GetDirtyCount(), 0u);
    // Only the pages change now.
    EXPECT_EQ(L_PGSetBackgroundColor(PageHeaderId(s, 1), 0x0102), L_OK);
    EXPECT_EQ(L_PGSetBackgroundColor(virt, 0x0304), L_OK);
    // A page's objects belong to the page's own table, so changing them does not raise the
    // storage's count. A session save that returned early on a zero count here would lose both
    // colours.
    EXPECT_EQ(TableOf(s).GetDirtyCount(), 0u);
    ASSERT_EQ(L_SaveVantuSession(s), L_OK);
    // The storage is still open, but the content is read from the files by a fresh open, so it
    // shows what the save wrote and not what is in memory.
    const Content saved = ReadFile(path);
    ASSERT_EQ(saved.pages.size(), 1u);
    EXPECT_EQ(std::get<3>(saved.pages[0]), 0x0102u);
    uint32_t colour = 0;
    const _LS_OBJID v = L_OpenVantuPage(dir.wfile("v.qzt").c_str(), 1);
    EXPECT_EQ(L_PGGetBackgroundColor(v, &colour), L_OK);
    EXPECT_EQ(colour, 0x0304u);
    EXPECT_EQ(L_CloseVantuPage(v), L_OK);
    EXPECT_EQ(L_CloseVantuStorage(s), L_OK);
}

TEST_F(Storage, TheEntriesOfTheHeaderAreReplacedAndForgotten) {
    const std::u16string path = dir.wfile("s.qzt");
    const _LS_OBJID s = L_NewVantuStorage(path.c_str(), 0);
    const _LS_OBJID first = L_SAddNewLogicalDocument(s);
    // The header has room for one logical document. Adding another replaces the entry, but the
    // earlier object remains in the file and can still be reached by its identifier.
    const _LS_OBJID second = L_SAddNewLogicalDocument(s);
    EXPECT_NE(first, second);
    CloseDocument(s, first);
    CloseDocument(s, second);
    EXPECT_EQ(Read(s).logicalDocument, VantuIdLocal(second));
    EXPECT_EQ(L_GetObjType(first), OBJTYP_DLOGICALDOCUMENT) << "the first stays in the file";

    const _LS_OBJID out1 = L_SAddNewOutputDocument(s, dir.wfile("o1.qzt").c_str());
    const _LS_OBJID out2 = L_SAddNewOutputDocument(s, dir.wfile("o2.qzt").c_str());
    EXPECT_EQ(Read(s).outputName, dir.wfile("o2.qzt"));
    EXPECT_EQ(L_GetStreamType(dir.wfile("o1.qzt").c_str(), nullptr), 43u) << "the earlier one was closed";
    EXPECT_EQ(L_GetObjType(out2), OBJTYP_OUTPUTDOCUMENT);
    (void)out1;
    const _LS_OBJID virt = L_SAddNewVirtualPage(s, dir.wfile("v1.qzt").c_str());
    EXPECT_EQ(L_PGSetBackgroundColor(virt, 9), L_OK);
    // Forgetting: the output document without saving, the virtual page with; the files stay.
    EXPECT_EQ(L_SDeleteOutputDocumentEntry(s), L_OK);
    EXPECT_EQ(L_SDeleteVirtualPageEntry(s), L_OK);
    Content c = Read(s);
    EXPECT_EQ(c.outputDocument, 0u);
    EXPECT_EQ(c.outputName, u"");
    EXPECT_EQ(c.virtualPage, 0u);
    EXPECT_EQ(c.virtualPath, u"");
    // With the entry gone the output document's table is closed as well, so an identifier handed
    // out earlier finds nothing, although the file is still on disk.
    EXPECT_EQ(L_GetObjType(out2), OBJTYP_NOOBJ);
    EXPECT_TRUE(std::filesystem::exists(dir.file("o2.qzt")));
    const _LS_OBJID v = L_OpenVantuPage(dir.wfile("v1.qzt").c_str(), 1);
    uint32_t colour = 0;
    EXPECT_EQ(L_PGGetBackgroundColor(v, &colour), L_OK);
    EXPECT_EQ(colour, 9u) << "saved when forgotten";
    EXPECT_EQ(L_CloseVantuPage(v), L_OK);
    // Removing a child by its type.
    auto* header = static_cast<CLStorageHeader*>(TableOf(s).Resident(VantuIdLocal(s)));
    // The identifier 12345 belongs to no child of this header. The entry is cleared all the same,
    // because the type alone decides which one is meant.
    header->RemoveChild(OBJTYP_DLOGICALDOCUMENT, 12345);
    EXPECT_EQ(Read(s).logicalDocument, 0u);
    EXPECT_EQ(L_CloseVantuStorage(s), L_OK);
    EXPECT_EQ(ReadFile(path), Content{});
}

TEST_F(Storage, APagesStateNeedsTheStoragesLogicalDocument) {
    const _LS_OBJID s = L_NewVantuStorage(dir.wfile("s.qzt").c_str(), 0);
    const _LS_OBJID page = PageHeaderId(s, AddPageFile(s, dir.wfile("p1.qzt")));
    // Setting a page's state involves the logical document of the storage, so a storage without
    // one refuses it, even though the page itself is open and can be changed.
    EXPECT_EQ(L_PGSetPageState(page, 0x20), L_ERROR_OBJID);
    EXPECT_EQ(Last().message, "Logical Doc not exist");
    // A document without document info (a file older than 0x1003) leaves the state to the header.
    TableOf(s).GetFile().SetVersion(0x1002);
    // The document is added after the file's version was lowered, because the version decides
    // whether it is made with document info.
    CloseDocument(s, L_SAddNewLogicalDocument(s));
    EXPECT_EQ(L_PGSetPageState(page, 0x20), L_OK) << Last().message;
    uint32_t state = 0;
    EXPECT_EQ(L_PGGetPageState(page, &state), L_OK);
    EXPECT_EQ(state, 0x20u);
    EXPECT_EQ(L_CloseVantuStorage(s), L_OK);
}

TEST_F(Storage, TheParkedObjectIsTakenOnce) {
    const _LS_OBJID s = L_NewVantuStorage(dir.wfile("s.qzt").c_str(), 0);
    const uint16_t page = AddPageFile(s, dir.wfile("p1.qzt"));
    CVantuObjList* pageTable = TableOf(s).GetPageList(page);
    ASSERT_NE(pageTable, nullptr);
    // The object is parked in the page's table but fetched with the storage's identifier. The
    // answer has to name the page as well as local id 1, or the caller would look for the object
    // in the storage file.
    pageTable->PutToScratch(1);
    _LS_OBJID parked = 5;
    EXPECT_EQ(L_GetFromScratch(s, &parked), L_OK);
    EXPECT_EQ(parked, VantuMakeId(VantuIdSlot(s), page, 1));
    // Taking the object empties the place it was parked in. A second call is not an error: it
    // answers L_OK and writes 0 over the earlier identifier.
    EXPECT_EQ(L_GetFromScratch(s, &parked), L_OK);
    EXPECT_EQ(parked, 0u);
    EXPECT_EQ(L_CloseVantuStorage(s), L_OK);
}

TEST_F(Storage, TheLastErrorIsReadAndCleared) {
    EXPECT_EQ(L_OpenVantuStorage(dir.wfile("none.qzt").c_str(), 0), 0u);
    const char *message = nullptr, *file = nullptr;
    _LS_OBJID id = 1;
    uint32_t line = 0;
    _LS_TIME time{};
    EXPECT_EQ(L_GetLastError(&message, &id, &file, &line, &time), L_ERROR_FILE_OPEN);
    EXPECT_GT(std::strlen(file), 0u);
    EXPECT_GT(line, 0u);
    // Each out pointer may be null when the caller wants the code alone. The same code comes back
    // a second time, so reading the error does not clear it; L_DeleteLastError does.
    EXPECT_EQ(L_GetLastError(nullptr, nullptr, nullptr, nullptr, nullptr), L_ERROR_FILE_OPEN);
    EXPECT_EQ(L_DeleteLastError(), L_OK);
    EXPECT_EQ(L_GetLastError(&message, &id, &file, &line, &time), L_OK);
    EXPECT_STREQ(message, "");
    EXPECT_STREQ(file, "");
    EXPECT_EQ(id, 0u);
    EXPECT_EQ(line, 0u);
    EXPECT_EQ(time.hour + time.minute + time.second, 0u);
}

TEST_F(Storage, TheHeadersDumpListsItsEntriesAndPages) {
    const _LS_OBJID s = L_NewVantuStorage(dir.wfile("s.qzt").c_str(), 0);
    const _LS_OBJID doc = L_SAddNewLogicalDocument(s);
    CloseDocument(s, doc);
    ASSERT_EQ(L_SAddNewVirtualPage(s, dir.wfile("v.qzt").c_str()), VantuMakeId(1, L_PAGE_VIRTUAL, 1));
    AddPageFile(s, dir.wfile("p1.qzt"));
    auto* header = static_cast<CLStorageHeader*>(TableOf(s).Resident(VantuIdLocal(s)));
    // Identifiers are printed as slot, page and local id, so the virtual page reads (1,65534,1)
    // and the absent output document (0,0,0). The header was created first and the document
    // second, which gives local ids 1 and 2. File names appear as they are stored, relative to the
    // storage.
    const std::string expected = "********** CLStorageHeader **********\n"
                                 "LocalId: 1\n"
                                 "Logical Document Id: 2\n"
                                 "Output Document Id: (0,0,0)\n"
                                 "Output Document Stream Name: \n"
                                 "Virtual Page Id: (1,65534,1)\n"
                                 "Virtual Page Path: v.qzt\n"
                                 "Page Table: \n"
                                 "{ 1: 1\"p1.qzt\" }; NULL VantuObjListPtr\n"
                                 "\n";
    char text[1024] = "";
    header->Dump(text, sizeof text);
    EXPECT_EQ(std::string(text), expected);
    // A short buffer gets a prefix of the same text.
    char small[120] = "";
    // The buffer is shorter than the full text, and its size includes the closing zero, so at most
    // 119 characters may be written.
    header->Dump(small, sizeof small);
    EXPECT_EQ(expected.rfind(small, 0), 0u);
    EXPECT_LT(std::strlen(small), sizeof small);
    EXPECT_EQ(L_CloseVantuStorage(s), L_OK);
}

// ---- damaged files ----------------------------------------------------------------------------------------

TEST_F(Storage, DamagedStorageHeaderRecordsAreRefusedCleanly) {
    const _LS_OBJID s = L_NewVantuStorage(dir.wfile("s.qzt").c_str(), 0);
    CVantuObjList& table = TableOf(s);
    auto* header = static_cast<CLStorageHeader*>(table.Resident(VantuIdLocal(s)));
    ASSERT_NE(L_SAddNewOutputDocument(s, dir.wfile("o.qzt").c_str()), 0u);
    table.AddPage(dir.wfile("p.qzt"), 3);
    CLObjData record;
    // The header writes itself into a record in memory, which gives a valid sample to damage
    // without going through a file.
    header->Write(record);
    const std::string sound(reinterpret_cast<const char*>(record.GetData()), record.GetLength());
    CVantuObjList scratch; // a table that takes nothing over from what it reads
    // Rebuilds a header from the given bytes and returns the error code, or 0 if it loads. The
    // constructor does the reading and reports bad data by throwing; a header that loads is
    // deleted at once, and a caught error is released.
    auto load = [&](const std::string& bytes) {
        CLObjData in;
        in.SetType(OBJTYP_STORAGEHDR);
        in.SetLocalId(1);
        in.SetData(bytes.data(), static_cast<uint32_t>(bytes.size()));
        RECERR code = 0;
        try {
            delete new CLStorageHeader(&scratch, in);
        } catch (CLError* e) {
            code = e->GetErrorId();
            e->Erase();
        }
        return code;
    };
    EXPECT_EQ(load(sound), L_OK);
    // Each shorter prefix is tried, from no bytes at all up to one byte less than the whole. None
    // of them may load, so no field at the end of the record can be left out unnoticed.
    for (size_t cut = 0; cut < sound.size(); ++cut) {
        SCOPED_TRACE(cut);
        const RECERR code = load(sound.substr(0, cut));
        EXPECT_TRUE(code == L_FERROR_FILEFORMAT || code == L_FERROR_INTERNAL) << std::hex << code;
    }
    // An output document named on another page than its own would take that page's identifiers.
    const _LS_OBJID kept = header->GetKeptOutputDocumentId();
    const size_t at = sound.find(std::string(reinterpret_cast<const char*>(&kept), 8));
    ASSERT_NE(at, std::string::npos);
    std::string moved = sound;
    // The page number takes bytes 2 and 3 of the eight-byte identifier, after the slot, with the
    // low byte first. Writing 3 and 0 turns the reserved output page into page 3 and leaves the
    // slot and local id as they were.
    moved[at + 2] = 3;
    moved[at + 3] = 0;
    EXPECT_EQ(load(moved), L_FERROR_FILEFORMAT);
    EXPECT_EQ(L_CloseVantuStorage(s), L_OK);
}

TEST_F(Storage, EveryDamagedByteOfAStorageFileGivesACleanAnswer) {
    const std::u16string path = dir.wfile("s.qzt");
    {
        const _LS_OBJID s = L_NewVantuStorage(path.c_str(), 0);
        CloseDocument(s, L_SAddNewLogicalDocument(s));
        ASSERT_NE(L_SAddNewVirtualPage(s, dir.wfile("v.qzt").c_str()), 0u);
        AddPageFile(s, dir.wfile("p1.qzt"));
        ASSERT_EQ(L_CloseVantuStorage(s), L_OK);
    }
    const std::string sound = Slurp(vtest::U8(path));
    const std::u16string copy = dir.wfile("damaged.qzt");
    int opened = 0;
    for (size_t i = 0; i < sound.size(); ++i) {
        std::string bytes = sound;
        // Exclusive or with a value other than zero changes whatever byte is there, 0x00 into 0x5A
        // for example, so each turn really tests a damaged file with exactly one wrong byte.
        bytes[i] = static_cast<char>(bytes[i] ^ 0x5A);
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the copy is opened.
        std::ofstream(vtest::U8(copy), std::ios::binary | std::ios::trunc) << bytes;
        L_DeleteLastError();
        // Read-only, so a damaged file that does open is not written back when it is closed.
        const _LS_OBJID s = L_OpenVantuStorage(copy.c_str(), 1);
        if (s == 0) {
            EXPECT_LT(Last().code, 0) << "byte " << i;
            continue;
        }
        ++opened;
        // Whatever it names is looked at without harm.
        _LS_OBJID id = 0;
        const VWCHAR* text = nullptr;
        // The results are ignored because damaged names and identifiers may lead anywhere. What
        // counts is that each call returns and that the storage can still be closed with L_OK.
        L_SGetVirtualPage(s, &id, &text);
        L_SGetOutputDocument(s, &id, &text);
        L_GetObjType(VantuMakeId(VantuIdSlot(s), 1, 1));
        L_GetObjType(VantuMakeId(VantuIdSlot(s), L_PAGE_VIRTUAL, 1));
        EXPECT_EQ(L_CloseVantuStorage(s), L_OK) << "byte " << i;
    }
    EXPECT_GT(opened, 0) << "some bytes (names, counts of spare entries) do not matter";
}

} // namespace
