// The converter's refusals: bad arguments, missing, wrong and damaged files, a new path that names
// the old file or a file open for writing, nesting deeper than the walks follow. Each gives 0 with
// a clear last error, changes no old file and leaves no file open and no new file behind.
#include <cstdio>

#include "ConvertTest.h"
#include "convert/LConverter.h"

namespace cvtest {
namespace {

class ConvertErrorTest : public ConvertTest {
protected:
    void ExpectNothingLeft(const std::string& made) {
        EXPECT_EQ(vtest::OpenFileCount(), 0);
        EXPECT_FALSE(Exists(F(made)));
    }
};

TEST_F(ConvertErrorTest, NullArgumentsGiveZeroAndMakeNothing) {
    vtest::WriteRichPage(W("old.qzt"), L_VANTU_VERSION, u"page");
    uint32_t state = 0;
    EXPECT_EQ(L_ConvertOldVantuPage(nullptr, W("new.qzt").c_str(), &state), 0u);
    EXPECT_EQ(LastCode(), L_ERROR_PARAMETER);
    EXPECT_EQ(L_ConvertOldVantuPage(W("old.qzt").c_str(), nullptr, &state), 0u);
    EXPECT_EQ(L_ConvertOldVantuPage(W("old.qzt").c_str(), W("new.qzt").c_str(), nullptr), 0u);
    EXPECT_EQ(L_ConvertOldVantu(nullptr, W("new.qzt").c_str()), 0u);
    ExpectNothingLeft("new.qzt");
}

TEST_F(ConvertErrorTest, WithoutTheLibraryNothingIsTouched) {
    vtest::WriteRichPage(W("old.qzt"), L_VANTU_VERSION, u"page");
    L_QuitVantu();
    uint32_t state = 7;
    EXPECT_EQ(L_ConvertOldVantuPage(W("old.qzt").c_str(), W("new.qzt").c_str(), &state), 0u);
    EXPECT_EQ(L_ConvertOldVantu(W("old.qzt").c_str(), W("new.qzt").c_str()), 0u);
    EXPECT_EQ(state, 7u);
    EXPECT_FALSE(Exists(F("new.qzt")));
}

TEST_F(ConvertErrorTest, MissingAndWrongKindsOfFilesAreRefused) {
    vtest::WriteRichPage(W("page.qzt"), L_VANTU_VERSION, u"page");
    vtest::WriteStorage(W("storage.qzt"), L_VANTU_VERSION);
    struct Case {
        const char* what;
        std::string old;
        bool storage;
    };
    for (const Case& c :
         {Case{"missing page", "none.qzt", false}, Case{"missing storage", "none.qzt", true},
          Case{"storage as page", "storage.qzt", false}, Case{"page as storage", "page.qzt", true}}) {
        SCOPED_TRACE(c.what);
        uint32_t state = 0;
        const _LS_OBJID made = c.storage
                                   ? L_ConvertOldVantu(W(c.old).c_str(), W("new.qzt").c_str())
                                   : L_ConvertOldVantuPage(W(c.old).c_str(), W("new.qzt").c_str(), &state);
        EXPECT_EQ(made, 0u);
        EXPECT_LT(LastCode(), 0);
        ExpectNothingLeft("new.qzt");
    }
}

TEST_F(ConvertErrorTest, TheOldFileAsTheNewOneIsRefusedAndKept) {
    vtest::WriteRichPage(W("old.qzt"), L_VANTU_VERSION, u"keep me");
    const std::string before = Bytes(F("old.qzt"));
    // The same file, named another way.
    const std::u16string other = W("sub/../old.qzt");
    uint32_t state = 0;
    EXPECT_EQ(L_ConvertOldVantuPage(W("old.qzt").c_str(), other.c_str(), &state), 0u);
    EXPECT_EQ(LastCode(), L_ERROR_PARAMETER);
    EXPECT_EQ(L_ConvertOldVantu(W("old.qzt").c_str(), W("old.qzt").c_str()), 0u);
    EXPECT_EQ(LastCode(), L_ERROR_PARAMETER);
    EXPECT_EQ(Bytes(F("old.qzt")), before);
    EXPECT_EQ(vtest::OpenFileCount(), 0);
}

TEST_F(ConvertErrorTest, ANewFileThatAnotherOpenWritesIsRefusedAndKept) {
    vtest::WriteRichPage(W("old.qzt"), L_VANTU_VERSION, u"page");
    vtest::WriteStorage(W("storage.qzt"), L_VANTU_VERSION);
    vtest::WriteRichPage(W("held.qzt"), L_VANTU_VERSION, u"held");
    const std::string before = Bytes(F("held.qzt"));
    const _LS_OBJID held = L_OpenVantuPage(W("held.qzt").c_str(), 0);
    ASSERT_NE(held, 0u);
    uint32_t state = 0;
    EXPECT_EQ(L_ConvertOldVantuPage(W("old.qzt").c_str(), W("held.qzt").c_str(), &state), 0u);
    EXPECT_EQ(LastCode(), L_ERROR_FILE_OPEN);
    EXPECT_EQ(L_ConvertOldVantu(W("storage.qzt").c_str(), W("held.qzt").c_str()), 0u);
    EXPECT_EQ(LastCode(), L_ERROR_FILE_OPEN);
    EXPECT_EQ(Bytes(F("held.qzt")), before) << "neither emptied nor removed";
    EXPECT_EQ(L_CloseVantuPage(held), L_OK);
    EXPECT_EQ(vtest::OpenFileCount(), 0);
}

TEST_F(ConvertErrorTest, ADamagedFileFailsCleanly) {
    vtest::WriteRichPage(W("old.qzt"), 0x1000, u"damaged page");
    std::string bytes = Bytes(F("old.qzt"));
    ASSERT_GT(bytes.size(), 200u);
    for (const size_t keep : {bytes.size() / 2, size_t(30)}) {
        SCOPED_TRACE(keep);
        {
            std::ofstream out(F("cut.qzt"), std::ios::binary | std::ios::trunc);
            out.write(bytes.data(), static_cast<std::streamsize>(keep));
        }
        const std::string before = Bytes(F("cut.qzt"));
        uint32_t state = 0;
        EXPECT_EQ(ConvertPage("cut.qzt", "new.qzt", &state), 0u);
        EXPECT_LT(LastCode(), 0);
        EXPECT_EQ(Bytes(F("cut.qzt")), before);
        ExpectNothingLeft("new.qzt");
    }
}

// Whatever a changed byte does to an old page, its conversion gives a page or a clean refusal, and
// a refusal leaves nothing behind.
TEST_F(ConvertErrorTest, EveryChangedByteGivesACleanAnswer) {
    vtest::WriteRichPage(W("old.qzt"), 0x1000, u"flip");
    const std::string bytes = Bytes(F("old.qzt"));
    for (size_t at = 0; at < bytes.size(); at += 11) {
        SCOPED_TRACE(at);
        std::string changed = bytes;
        changed[at] = static_cast<char>(changed[at] ^ 0x5A);
        {
            std::ofstream out(F("bad.qzt"), std::ios::binary | std::ios::trunc);
            out.write(changed.data(), static_cast<std::streamsize>(changed.size()));
        }
        std::remove(F("new.qzt").c_str());
        uint32_t state = 0;
        const _LS_OBJID made = ConvertPage("bad.qzt", "new.qzt", &state);
        if (made) {
            L_CloseVantuPage(made);
        } else {
            EXPECT_LT(LastCode(), 0);
            EXPECT_FALSE(Exists(F("new.qzt")));
        }
        ASSERT_EQ(vtest::OpenFileCount(), 0);
        ASSERT_EQ(Bytes(F("bad.qzt")), changed);
    }
}

TEST_F(ConvertErrorTest, NestingDeeperThanTheWalksFollowIsRefused) {
    const _LS_OBJID h = L_NewVantuPage(W("old.qzt").c_str(), 0);
    const _LS_OBJID page = L_PGAddEmptyPhysicalPage(h);
    ASSERT_NE(page, 0u);
    _LS_OBJID frame = L_PPGAddPFrame(page);
    for (int i = 0; i < vantu::convert::CLOldFormatConverter::kMaxDepth + 5; ++i) {
        frame = L_PFRAddPFrame(frame);
        ASSERT_NE(frame, 0u);
    }
    L_CloseVantuPage(h);
    EXPECT_EQ(ConvertPage("old.qzt", "new.qzt"), 0u);
    EXPECT_EQ(LastCode(), L_FERROR_FILEFORMAT);
    ExpectNothingLeft("new.qzt");
}

TEST_F(ConvertErrorTest, AFailureKeepsItsReasonAsTheLastError) {
    // A page without a physical page cannot be copied.
    const _LS_OBJID h = L_NewVantuPage(W("old.qzt").c_str(), 0);
    ASSERT_NE(h, 0u);
    L_CloseVantuPage(h);
    EXPECT_EQ(ConvertPage("old.qzt", "new.qzt"), 0u);
    EXPECT_EQ(LastCode(), L_ERROR_OBJID);
    EXPECT_EQ(LastMessage(), "L_NULL_ID");
    ExpectNothingLeft("new.qzt");
}

// ---- the identifier map --------------------------------------------------------------------------------

TEST_F(ConvertErrorTest, TheIdentifierMapKeepsTheFirstPairAndKnowsNothingElse) {
    vtest::WriteRichPage(W("old.qzt"), L_VANTU_VERSION, u"map");
    g_pVantuManager->Enter();
    {
        vantu::convert::CLOldFormatConverter c(W("old.qzt").c_str(), W("new.qzt").c_str(), false);
        const _LS_OBJID a = VantuMakeId(3, 1, 10);
        c.MapId(a, 100);
        c.MapId(a, 200);
        EXPECT_EQ(c.GetNewId(a), 100u);
        EXPECT_EQ(c.GetNewId(0), 0u);
        EXPECT_EQ(c.GetNewId(VantuMakeId(3, 0, 10)), 0u);
        // Ordered by slot, then page, then local id.
        c.MapId(VantuMakeId(2, 9, 99), 1);
        c.MapId(VantuMakeId(3, 0, 50), 2);
        std::vector<_LS_OBJID> keys;
        for (const auto& entry : c.Map()) keys.push_back(entry.first);
        EXPECT_EQ(keys, (std::vector<_LS_OBJID>{VantuMakeId(2, 9, 99), VantuMakeId(3, 0, 50), a}));
        uint32_t state = 0;
        EXPECT_NE(c.Convert(&state), 0u);
    }
    g_pVantuManager->Leave();
}

} // namespace
} // namespace cvtest
