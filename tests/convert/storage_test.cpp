// Converting whole storages: the virtual page, the logical document with its lists, headers and
// footers and document information, every page placed where it lay; and the refusals of paths.
#include <filesystem>
#include <map>

#include "ConvertTest.h"
#include "VantuIDocument.h"

namespace cvtest {
namespace {

// The fixture's tests work on one folder, "st", which holds the old storage. Write fills it, a
// test converts it to another place or has the conversion refused, and Files, taken before and
// after, shows whether anything in the old folder changed.
class ConvertStorageTest : public ConvertTest {
protected:
    // A storage "st/old.qzt" of `version` with a virtual page and one page in "st/pages/p1.qzt";
    // the document's font, character style and article list name objects of that page, a header
    // names its logical page, and the document is named when it keeps document information.
    void Write(uint32_t version) {
        // Makes "st" too, since create_directories makes missing parents. The storage file goes
        // into "st" and the page file one level deeper, so a conversion has a relative path to
        // keep.
        std::filesystem::create_directories(F("st/pages"));
        vtest::WriteStorage(W("st/old.qzt"), version);
        const _LS_OBJID storage = L_OpenVantuStorage(W("st/old.qzt").c_str(), 0);
        ASSERT_NE(storage, 0u) << LastMessage();
        _LS_OBJID doc = 0;
        CK(L_SGetLogicalDocument(storage, &doc));
        const _LS_OBJID page = L_DDAddNewPage(doc, W("st/pages/p1.qzt").c_str());
        ASSERT_NE(page, 0u) << LastMessage();
        vtest::FillRichPage(page, u"first page");
        _LS_OBJID logical = 0;
        CK(L_PGGetLogicalPage(page, &logical));
        // The page's objects come first because the document's font, style, article list and
        // header below are linked to them by identifier.
        const _LS_OBJID pageFont = L_LPGAddLFont(logical);
        ASSERT_NE(pageFont, 0u);
        CK(L_LFSetFontName(pageFont, u"Mono"));
        const _LS_OBJID pageStyle = L_LPGAddLCharStyle(logical);
        ASSERT_NE(pageStyle, 0u);
        const _LS_OBJID pageArticle = L_LPGAddLArticle(logical);
        ASSERT_NE(pageArticle, 0u);
        // The conversion test expects this bit again in the new page's state, next to the other
        // bits it lists there.
        CK(L_PGSetPageState(page, 0x1));

        const _LS_OBJID font = L_DDAddDFont(doc);
        ASSERT_NE(font, 0u);
        CK(L_DFSetFontName(font, u"Mono"));
        CK(L_DFAddLFont(font, pageFont));
        const _LS_OBJID style = L_DDAddDCharStyle(doc);
        ASSERT_NE(style, 0u);
        CK(L_DCSSetFontId(style, font));
        CK(L_DCSAddLCharStyle(style, pageStyle));
        CK(L_DDAddLArticle(doc, pageArticle));
        // The header is added before the footer, and the conversion test relies on that order when
        // it reads the first part as the header and the second as the footer.
        const _LS_OBJID header = L_DDAddHdr(doc);
        ASSERT_NE(header, 0u);
        CK(L_DHFAddLLogicalPage(header, logical));
        CK(L_DHFSetWhereVisible(header, 3));
        ASSERT_NE(L_DDAddFooter(doc), 0u);
        // 0xFFFFFFFF has to be excluded by name: as an unsigned number it is greater than 0x1003
        // and would pass the first comparison. 0x1002 fails that comparison, so its document stays
        // unnamed.
        if (version >= 0x1003 && version != 0xFFFFFFFFu) {
            Vantu::IVantuDocument* idoc = nullptr;
            CK(L_DDGetIDoc(doc, &idoc));
            ASSERT_NE(idoc, nullptr);
            idoc->SetName(u"Report");
            idoc->Unlock();
        }
        // The tests open the storage again by its path, so this handle has to be closed before
        // Write returns.
        L_CloseVantuStorage(storage);
    }

    // Bytes of every file in the folder tree of `folder`.
    std::map<std::string, std::string> Files(const std::string& folder) {
        // The key is the file's path and the value its content, so comparing two maps finds a
        // changed file as well as an added or a missing one. The map sorts its keys, so the order
        // in which the directory is walked does not matter.
        std::map<std::string, std::string> out;
        for (const auto& e : std::filesystem::recursive_directory_iterator(F(folder)))
            if (e.is_regular_file()) out[e.path().string()] = Bytes(e.path().string());
        return out;
    }
};

// Runs the same conversion for four versions. 0x1002 lies just below the point where Write names
// the document and 0x1003 is that point, so both sides of the limit are covered.
TEST_F(ConvertStorageTest, AStorageConvertsWithItsDocumentAndPagesInTheirPlaces) {
    for (uint32_t version : {0x1002u, 0x1003u, 0x2004u, L_VANTU_VERSION}) {
        SCOPED_TRACE(::testing::Message() << std::hex << version);
        // Each round starts without either folder. Files of the round before would otherwise be
        // found by Write and by the conversion.
        std::filesystem::remove_all(F("st"));
        std::filesystem::remove_all(F("out"));
        Write(version);
        std::string oldPageSummary;
        {
            // The summary of the old page is taken while the old storage is open, then the storage
            // is closed again, so that the conversion opens it by itself.
            const _LS_OBJID old = L_OpenVantuStorage(W("st/old.qzt").c_str(), 1);
            _LS_OBJID oldDoc = 0, oldPage = 0;
            const VWCHAR* oldPath = nullptr;
            CK(L_SGetLogicalDocument(old, &oldDoc));
            CK(L_DDInitPageIterator(oldDoc));
            CK(L_DDNextPage(oldDoc, &oldPage, &oldPath));
            oldPageSummary = PageSummary(oldPage);
            CK(L_CloseVantuStorage(old));
        }
        // Taken after the old storage was opened and closed for its summary, so only the
        // conversion lies between this snapshot and the one it is compared with.
        const auto before = Files("st");
        // Only "out" is made here. The new page is expected in "out/pages", so making that folder
        // is left to the conversion.
        std::filesystem::create_directories(F("out"));
        const _LS_OBJID storage = L_ConvertOldVantu(W("st/old.qzt").c_str(), W("out/new.qzt").c_str());
        ASSERT_NE(storage, 0u) << LastMessage();
        EXPECT_EQ(Files("st"), before) << "the old storage is only read";
        uint32_t fileVersion = 0;
        CK(L_SGetVersion(storage, &fileVersion));
        EXPECT_EQ(fileVersion, L_VANTU_VERSION);

        _LS_OBJID virtualPage = 0;
        const VWCHAR* virtualPath = nullptr;
        CK(L_SGetVirtualPage(storage, &virtualPage, &virtualPath));
        // The virtual page keeps the file name it had beside the old storage: it is "old-vp.qzt"
        // although the new storage is called "new.qzt".
        EXPECT_EQ(Str(virtualPath), F("out/old-vp.qzt"));
        _LS_OBJID doc = 0;
        CK(L_SGetLogicalDocument(storage, &doc));
        CK(L_DDInitPageIterator(doc));
        _LS_OBJID page = 0;
        const VWCHAR* pagePath = nullptr;
        CK(L_DDNextPage(doc, &page, &pagePath));
        ASSERT_NE(page, 0u);
        // The path relative to the storage's folder is kept: "st/pages/p1.qzt" lies at
        // "pages/p1.qzt" as seen from "st", which gives "out/pages/p1.qzt" for a storage in "out".
        EXPECT_EQ(Str(pagePath), F("out/pages/p1.qzt"));
        uint32_t state = 0;
        CK(L_PGGetPageState(page, &state));
        // The sum is 0x0400013F: the 0x1 set by Write and the bits expected beside it. The
        // comparison is exact, so one extra bit fails as well as a missing one.
        EXPECT_EQ(state, 0x1u | 0x0400011Eu | 0x20u);
        _LS_OBJID logical = 0;
        CK(L_PGGetLogicalPage(page, &logical));
        ASSERT_NE(logical, 0u);
        EXPECT_EQ(PageSummary(page), oldPageSummary);

        // The document's lists name the copies of the page's objects, in their old order.
        const std::vector<_LS_OBJID> fonts = Ids(L_DDInitDFontIterator, L_DDNextDFontId, doc);
        ASSERT_EQ(fonts.size(), 1u);
        // Both sides are read from the new storage, so a document font that still named an object
        // of the old page would fail here. Vectors compare element by element, which makes the
        // order count too.
        EXPECT_EQ(Ids(L_DFInitLFontIterator, L_DFNextLFontId, fonts[0]),
                  Ids(L_LPGInitLFontIterator, L_LPGNextLFontId, logical));
        const std::vector<_LS_OBJID> styles = Ids(L_DDInitDCharStyleIterator, L_DDNextDCharStyleId, doc);
        ASSERT_EQ(styles.size(), 1u);
        EXPECT_EQ(Ids(L_DCSInitLCharStyleIterator, L_DCSNextLCharStyleId, styles[0]),
                  Ids(L_LPGInitLCharStyleIterator, L_LPGNextLCharStyleId, logical));
        _LS_OBJID styleFont = 0;
        CK(L_DCSGetFontId(styles[0], &styleFont, nullptr));
        // The style's link inside the document has to follow as well: it must give the identifier
        // of the new document's own font.
        EXPECT_EQ(styleFont, fonts[0]);
        EXPECT_EQ(Ids(L_DDInitLArticleIterator, L_DDNextLArticleId, doc),
                  Ids(L_LPGInitArticleIterator, L_LPGNextArticleId, logical));

        const std::vector<_LS_OBJID> parts = Ids(L_DDInitDHdrFooterIterator, L_DDNextDHdrFooterId, doc);
        ASSERT_EQ(parts.size(), 2u);
        // The start value 9 makes a call that leaves the variable alone fail the check for 0. The
        // second call then starts from that 0, so it too has to write something to pass.
        uint32_t type = 9;
        CK(L_DHFGetType(parts[0], &type));
        EXPECT_EQ(type, 0u);
        CK(L_DHFGetType(parts[1], &type));
        EXPECT_NE(type, 0u);
        uint32_t where = 0;
        CK(L_DHFGetWhereVisible(parts[0], &where));
        EXPECT_EQ(where, 3u);
        EXPECT_EQ(Ids(L_DHFInitLLogicalPageIterator, L_DHFNextLLogicalPageId, parts[0]),
                  std::vector<_LS_OBJID>{logical});

        Vantu::IVantuDocument* idoc = nullptr;
        CK(L_DDGetIDoc(doc, &idoc));
        ASSERT_NE(idoc, nullptr);
        const VWCHAR* name = nullptr;
        idoc->GetName(&name);
        // The plain comparison is enough here because, unlike in Write, 0xFFFFFFFF is not among
        // the versions of this loop.
        if (version >= 0x1003) {
            EXPECT_EQ(Str(name), "Report");
        } else {
            EXPECT_NE(Str(name), "Report") << "no document information below 0x1003";
        }
        Vantu::IPages* pages = idoc->GetPages();
        ASSERT_NE(pages, nullptr);
        // Only the page added by Write counts; the virtual page is not one of the document's
        // pages.
        EXPECT_EQ(pages->GetCount(), 1u);
        // Both interfaces are given back before the storage is closed, the pages ahead of the
        // document they came from.
        pages->Unlock();
        idoc->Unlock();

        CK(L_CloseVantuStorage(storage));
        EXPECT_EQ(vtest::OpenFileCount(), 0);
        // The checks so far ran on the storage as the conversion returned it. This opens the saved
        // file from disk, so that what was written is walked as well.
        const _LS_OBJID reopened = L_OpenVantuStorage(W("out/new.qzt").c_str(), 1);
        ASSERT_NE(reopened, 0u) << LastMessage();
        vtest::WalkOpenFile(reopened);
        CK(L_CloseVantuStorage(reopened));
    }
}

TEST_F(ConvertStorageTest, AStorageWithoutPagesConvertsItsVirtualPageAndDocument) {
    std::filesystem::create_directories(F("st"));
    vtest::WriteStorage(W("st/old.qzt"), L_VANTU_VERSION);
    // The new storage goes straight into the test's own folder, so no target folder has to be made
    // first.
    const _LS_OBJID storage = L_ConvertOldVantu(W("st/old.qzt").c_str(), W("new.qzt").c_str());
    ASSERT_NE(storage, 0u) << LastMessage();
    _LS_OBJID virtualPage = 0, logical = 0;
    const VWCHAR* path = nullptr;
    CK(L_SGetVirtualPage(storage, &virtualPage, &path));
    CK(L_PGGetLogicalPage(virtualPage, &logical));
    EXPECT_NE(logical, 0u);
    // The output document stays behind.
    _LS_OBJID output = 1;
    const VWCHAR* name = nullptr;
    CK(L_SGetOutputDocument(storage, &output, &name));
    // The variable starts at 1, so the 0 must have been written by the call and is not just a
    // value left over.
    EXPECT_EQ(output, 0u);
    CK(L_CloseVantuStorage(storage));
}

TEST_F(ConvertStorageTest, PagesThatWouldOverwriteTheOldStorageAreRefused) {
    Write(L_VANTU_VERSION);
    const auto before = Files("st");
    // A new storage beside the old one would put every page file over the old one.
    EXPECT_EQ(L_ConvertOldVantu(W("st/old.qzt").c_str(), W("st/new.qzt").c_str()), 0u);
    // "st/pages/p1.qzt" would keep its place "pages/p1.qzt" below the same folder "st", so source
    // and target would be one file.
    EXPECT_EQ(LastCode(), L_ERROR_PARAMETER);
    // The other refusals of paths give the same code, so the text of the message has to tell which
    // rule refused.
    EXPECT_NE(LastMessage().find("old storage"), std::string::npos) << LastMessage();
    EXPECT_EQ(Files("st"), before);
    EXPECT_EQ(vtest::OpenFileCount(), 0);
}

TEST_F(ConvertStorageTest, ANewStorageOverAFileOfTheOldOneIsRefused) {
    Write(L_VANTU_VERSION);
    const auto before = Files("st");
    // One old storage serves all three targets because each refusal has to leave it as it was. Had
    // a target been emptied or created before the refusal, the comparison with the snapshot would
    // show it in that round.
    for (const char* target : {"st/pages/p1.qzt", "st/old-vp.qzt", "st/old-out.qzt"}) {
        SCOPED_TRACE(target);
        EXPECT_EQ(L_ConvertOldVantu(W("st/old.qzt").c_str(), W(target).c_str()), 0u);
        EXPECT_EQ(LastCode(), L_ERROR_PARAMETER);
        EXPECT_EQ(Files("st"), before);
        EXPECT_EQ(vtest::OpenFileCount(), 0);
    }
}

TEST_F(ConvertStorageTest, PagesOutsideTheStorageFolderAreRefused) {
    // The page lies beside the storage's folder: its new place would be outside the new one's.
    std::filesystem::create_directories(F("st"));
    std::filesystem::create_directories(F("elsewhere"));
    vtest::WriteStorage(W("st/old.qzt"), L_VANTU_VERSION);
    {
        const _LS_OBJID storage = L_OpenVantuStorage(W("st/old.qzt").c_str(), 0);
        _LS_OBJID doc = 0;
        CK(L_SGetLogicalDocument(storage, &doc));
        // Seen from "st" the page lies at "../elsewhere/p.qzt", a path that climbs out of the
        // storage's folder.
        const _LS_OBJID page = L_DDAddNewPage(doc, W("elsewhere/p.qzt").c_str());
        ASSERT_NE(page, 0u) << LastMessage();
        vtest::FillRichPage(page, u"outside");
        L_CloseVantuStorage(storage);
    }
    // With the new storage in "out/deep", the same relative path would lead to
    // "out/elsewhere/p.qzt". That is still inside the test's folder, so the check below can look
    // for it.
    std::filesystem::create_directories(F("out/deep"));
    EXPECT_EQ(L_ConvertOldVantu(W("st/old.qzt").c_str(), W("out/deep/new.qzt").c_str()), 0u);
    EXPECT_EQ(LastCode(), L_ERROR_PARAMETER);
    EXPECT_NE(LastMessage().find("outside"), std::string::npos) << LastMessage();
    EXPECT_FALSE(std::filesystem::exists(F("out/elsewhere")));
    // Nothing of the attempt stays: no open file, no new file.
    EXPECT_EQ(vtest::OpenFileCount(), 0);
    EXPECT_FALSE(Exists(F("out/deep/new.qzt")));
    EXPECT_FALSE(Exists(F("out/deep/old-vp.qzt")));
}

TEST_F(ConvertStorageTest, AStorageWithoutVirtualPageFailsAndLeavesNothingBehind) {
    std::filesystem::create_directories(F("st"));
    // The storage is built by hand here and gets a logical document but no virtual page, the one
    // part whose absence is tested.
    const _LS_OBJID storage = L_NewVantuStorage(W("st/old.qzt").c_str(), 0);
    ASSERT_NE(storage, 0u);
    ASSERT_NE(L_SAddNewLogicalDocument(storage), 0u);
    L_CloseVantuStorage(storage);
    EXPECT_EQ(L_ConvertOldVantu(W("st/old.qzt").c_str(), W("new.qzt").c_str()), 0u);
    // The paths are in order this time, so the code differs from the L_ERROR_PARAMETER of the
    // refused paths.
    EXPECT_EQ(LastCode(), L_ERROR_OBJID);
    EXPECT_EQ(vtest::OpenFileCount(), 0);
    EXPECT_FALSE(Exists(F("new.qzt")));
    // Nothing is saved later either.
    L_QuitVantu();
    // Looks a second time because a file still held by the library could reach the disk as late as
    // its shutdown.
    EXPECT_FALSE(Exists(F("new.qzt")));
}

// Each page decides the zone rebuild by its own file's version: a current page file inside an old
// storage keeps its zones, an old page file of the same storage has them rebuilt.
TEST_F(ConvertStorageTest, EachPageDecidesTheZoneRebuildByItsOwnVersion) {
    std::filesystem::create_directories(F("st"));
    vtest::WriteStorage(W("st/old.qzt"), 0x1000);
    {
        const _LS_OBJID storage = L_OpenVantuStorage(W("st/old.qzt").c_str(), 0);
        ASSERT_NE(storage, 0u) << LastMessage();
        _LS_OBJID doc = 0;
        CK(L_SGetLogicalDocument(storage, &doc));
        // The order of the names matters: the pages are read back in this order below, the current
        // one first.
        for (const char* name : {"st/current.qzt", "st/old-page.qzt"}) {
            const _LS_OBJID page = L_DDAddNewPage(doc, W(name).c_str());
            ASSERT_NE(page, 0u) << LastMessage();
            // Both pages are added the same way, and only the second is then set back to 0x1000.
            // Its identifier is split into slot and page number to reach the file object that
            // holds the version.
            if (std::string(name) == "st/old-page.qzt")
                g_pVantuManager->GetSlotTable(VantuIdSlot(page))
                    ->GetPageList(VantuIdPage(page))
                    ->GetFile()
                    .SetVersion(0x1000);
            vtest::FillRichPage(page, u"zones");
            // State 0 leaves the page without the 0x1 mark, with which zones are copied at every
            // version and the two pages could not be told apart.
            CK(L_PGSetPageState(page, 0));
        }
        L_CloseVantuStorage(storage);
    }
    std::filesystem::create_directories(F("out"));
    const _LS_OBJID storage = L_ConvertOldVantu(W("st/old.qzt").c_str(), W("out/new.qzt").c_str());
    ASSERT_NE(storage, 0u) << LastMessage();
    _LS_OBJID doc = 0;
    CK(L_SGetLogicalDocument(storage, &doc));
    CK(L_DDInitPageIterator(doc));
    std::vector<size_t> zoneCounts;
    for (int i = 0; i < 2; ++i) {
        _LS_OBJID page = 0, physical = 0;
        const VWCHAR* path = nullptr;
        CK(L_DDNextPage(doc, &page, &path));
        ASSERT_NE(page, 0u);
        CK(L_PGGetPhysicalPage(page, &physical));
        zoneCounts.push_back(Ids(L_PPGInitPZoneIterator, L_PPGNextPZoneId, physical).size());
    }
    // The rich page has two zones and a logical page without areas.
    EXPECT_EQ(zoneCounts, (std::vector<size_t>{2, 0}));
    CK(L_CloseVantuStorage(storage));
}

// A page converted by itself keeps the chains its fields got while it was a page of a storage,
// whose identifiers name the page by its number there.
TEST_F(ConvertStorageTest, FormChainsOfAStoragesPageSurviveItsConversionAlone) {
    std::filesystem::create_directories(F("st"));
    vtest::WriteStorage(W("st/old.qzt"), L_VANTU_VERSION);
    {
        const _LS_OBJID storage = L_OpenVantuStorage(W("st/old.qzt").c_str(), 0);
        _LS_OBJID doc = 0;
        CK(L_SGetLogicalDocument(storage, &doc));
        const _LS_OBJID page = L_DDAddNewPage(doc, W("st/p.qzt").c_str());
        ASSERT_NE(page, 0u);
        // The test rests on this number not being zero: the links set below carry it, while the
        // page file is later converted without its storage.
        ASSERT_NE(VantuIdPage(page), 0u);
        std::vector<_LS_LETTER> letters(4);
        ASSERT_NE(L_PGAddPhysicalPage(page, 4, letters.data()), 0u);
        const _LS_OBJID logical = L_PGAddLogicalPage(page);
        const _LS_OBJID para = L_LAAddLPara(L_LPGAddLArea(logical));
        ASSERT_NE(para, 0u);
        const _LS_OBJID a = L_LPAddLInputLine(para), b = L_LPAddLInputLine(para);
        ASSERT_NE(a, 0u);
        ASSERT_NE(b, 0u);
        // The chain is linked in both directions, a to b and b back to a, because each direction
        // is a link of its own and is checked separately.
        CK(L_LILSetNextTab(a, b));
        CK(L_LILSetPrevTab(b, a));
        L_CloseVantuStorage(storage);
    }
    // Only the page's file is given to the conversion, not the storage it was made in.
    const _LS_OBJID converted = ConvertPage("st/p.qzt", "alone.qzt");
    ASSERT_NE(converted, 0u) << LastMessage();
    _LS_OBJID logical = 0;
    CK(L_PGGetLogicalPage(converted, &logical));
    // The lines are found again by their place in the tree, first area and then first paragraph,
    // because identifiers taken in the storage do not belong to the converted page.
    const _LS_OBJID area = Children(L_LPGInitArealikeIterator, L_LPGNextArealikeId, logical)[0].id;
    const _LS_OBJID para = Children(L_LAInitLParlikeIterator, L_LANextLParlikeId, area)[0].id;
    const std::vector<Typed> lines = Children(L_LPInitTextElementIterator, L_LPNextTextElement, para);
    ASSERT_EQ(lines.size(), 2u);
    _LS_OBJID next = 0, prev = 0;
    CK(L_LILGetNextTab(lines[0].id, &next));
    CK(L_LILGetPrevTab(lines[1].id, &prev));
    // The links must name the lines of the new page, so they are compared with identifiers read
    // from that page.
    EXPECT_EQ(next, lines[1].id);
    EXPECT_EQ(prev, lines[0].id);
    CK(L_CloseVantuPage(converted));
}

} // namespace
} // namespace cvtest
