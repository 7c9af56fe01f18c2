// The document interface as a caller compiled elsewhere sees it: through the shared library alone,
// every operation called by its slot number in the raw vtable, with the documented argument types.
// This pins the slot order independently of the header's declarations.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "VantuDocument.h"
#include "VantuError.h"
#include "VantuPage.h"
#include "VantuStorage.h"

namespace {

// Calls slot n of the object's vtable as a function of the object and the arguments.
template <class R, class... A> R Slot(void* object, int n, A... args) {
    using Fn = R (*)(void*, A...);
    void** vtable = *static_cast<void***>(object);
    return reinterpret_cast<Fn>(vtable[n])(object, args...);
}

std::u16string U16(const std::filesystem::path& p) { return p.u16string(); }
std::u16string Str(const char16_t* s) { return s ? s : u""; }

class RawVtable : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("vantu-vtable-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        ASSERT_EQ(L_InitVantu(nullptr), L_OK);
    }
    void TearDown() override {
        while (L_QuitVantu() == L_OK) {
        }
        std::filesystem::remove_all(dir);
    }
    void NewStorage() {
        storage = L_NewVantuStorage(U16(dir / "s.qzt").c_str(), 0);
        ASSERT_NE(storage, 0u);
        doc = L_SAddNewLogicalDocument(storage);
        ASSERT_NE(doc, 0u);
    }
    void* Document() {
        Vantu::IVantuDocument* idoc = nullptr;
        EXPECT_EQ(L_DDGetIDoc(doc, &idoc), L_OK);
        return idoc;
    }

    std::filesystem::path dir;
    _LS_OBJID storage = 0;
    _LS_OBJID doc = 0;
};

TEST_F(RawVtable, EverySlotOfTheDocumentAndItsPagesDoesWhatItsNumberSays) {
    NewStorage();
    void* d = Document();
    ASSERT_NE(d, nullptr);

    // IVantuDocument.
    const uint32_t locks = Slot<uint32_t>(d, 0);
    EXPECT_EQ(Slot<uint32_t>(d, 1), locks - 1);
    _LS_OBJID id = 0;
    Slot<void, _LS_OBJID*>(d, 2, &id);
    EXPECT_EQ(id, doc);
    Slot<void, _LS_OBJID*>(d, 3, &id);
    EXPECT_EQ(id, storage);
    const LANGUAGES set[] = {3, 1, 3};
    const LANGUAGES add[] = {2};
    Slot<void, const LANGUAGES*, int>(d, 4, set, 3);
    Slot<void, const LANGUAGES*, int>(d, 5, add, 1);
    const LANGUAGES* langs = nullptr;
    int n = 0;
    Slot<void, const LANGUAGES**, int*>(d, 6, &langs, &n);
    EXPECT_EQ(std::vector<LANGUAGES>(langs, langs + n), (std::vector<LANGUAGES>{1, 2, 3}));
    Slot<void>(d, 7);
    Slot<void, const LANGUAGES**, int*>(d, 6, &langs, &n);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(Slot<uint32_t>(d, 8), 0x2005u);
    Slot<void, const VWCHAR*>(d, 9, u"name");
    const VWCHAR* text = nullptr;
    Slot<void, const VWCHAR**>(d, 10, &text);
    EXPECT_EQ(Str(text), u"name");
    void* pages = Slot<void*>(d, 11);
    ASSERT_NE(pages, nullptr);

    // IPages.
    const uint32_t before = Slot<uint32_t>(pages, 0);
    EXPECT_EQ(Slot<uint32_t>(pages, 1), before - 1);
    EXPECT_EQ(Slot<uint32_t>(pages, 2), 0u);
    void* a = Slot<void*, const VWCHAR*>(pages, 5, U16(dir / "a.qzt").c_str());
    ASSERT_NE(a, nullptr);
    void* b = Slot<void*, int, const VWCHAR*>(pages, 6, 0, U16(dir / "b.qzt").c_str());
    ASSERT_NE(b, nullptr);
    const _LS_OBJID lone = L_NewVantuPage(U16(dir / "c.qzt").c_str(), 0);
    ASSERT_EQ(L_CloseVantuPage(lone), L_OK);
    const _LS_OBJID lone2 = L_NewVantuPage(U16(dir / "d.qzt").c_str(), 0);
    ASSERT_EQ(L_CloseVantuPage(lone2), L_OK);
    void* c = Slot<void*, const VWCHAR*>(pages, 7, U16(dir / "c.qzt").c_str());
    ASSERT_NE(c, nullptr);
    void* e = Slot<void*, int, const VWCHAR*>(pages, 8, 0, U16(dir / "d.qzt").c_str());
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(Slot<uint32_t>(pages, 2), 4u); // d, b, a, c

    // IPage, on the entry of a (index 2).
    void* p = a;
    {
        const uint32_t up = Slot<uint32_t>(p, 0);
        EXPECT_EQ(Slot<uint32_t>(p, 1), up - 1);
    }
    _LS_OBJID pageId = 0;
    Slot<void, _LS_OBJID*>(p, 2, &pageId);
    EXPECT_NE(pageId, 0u);
    EXPECT_EQ(Slot<int32_t>(p, 3), 2);
    Slot<void, uint32_t>(p, 4, 44u);
    EXPECT_EQ(Slot<uint32_t>(p, 5), 44u);
    Slot<void, const VWCHAR*>(p, 6, u"page a");
    Slot<void, const VWCHAR**>(p, 7, &text);
    EXPECT_EQ(Str(text), u"page a");
    Slot<void, uint32_t>(p, 8, 0x20u);
    uint32_t state = 0;
    Slot<void, uint32_t*>(p, 9, &state);
    EXPECT_EQ(state, 0x20u);
    EXPECT_TRUE(Slot<bool>(p, 10));
    EXPECT_TRUE(Slot<bool>(p, 11));
    Slot<void, uint32_t>(p, 8, 0x8020u);
    EXPECT_FALSE(Slot<bool>(p, 10));
    EXPECT_TRUE(Slot<bool>(p, 11));
    Slot<void, const VWCHAR**>(p, 12, &text);
    EXPECT_EQ(Str(text), U16(dir / "a.qzt"));
    Slot<void, const VWCHAR*, uint32_t>(p, 13, u"second", 8u);
    uint32_t value = 0;
    Slot<void, const VWCHAR**, uint32_t*>(p, 14, &text, &value);
    EXPECT_EQ(Str(text), u"second");
    EXPECT_EQ(value, 8u);
    Slot<void, int, uint32_t>(p, 15, 11, 99u);
    EXPECT_EQ(Slot<uint32_t>(p, 16, 11), 99u);
    EXPECT_EQ(Slot<uint32_t>(p, 16, 12), 0u);
    void* image = Slot<void*, int>(p, 17, 0);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ((Slot<void*, int>(p, 17, 3)), nullptr);

    // IImageInfo.
    {
        const uint32_t up = Slot<uint32_t>(image, 0);
        EXPECT_EQ(Slot<uint32_t>(image, 1), up - 1);
    }
    Slot<void, const VWCHAR*>(image, 2, u"scan");
    Slot<void, const VWCHAR**>(image, 3, &text);
    EXPECT_EQ(Str(text), u"scan");
    IMG_INFO info{};
    info.Size = {10, 20};
    info.BytesPerLine = 4;
    info.BitsPerPixel = 1;
    Slot<void, IMG_INFO>(image, 4, info);
    IMG_INFO back{};
    Slot<void, IMG_INFO*>(image, 5, &back);
    EXPECT_EQ(std::memcmp(&back, &info, 34), 0);
    Slot<uint32_t>(image, 1);

    // Back to IPages: find, get, move, numbers, value, changed flag, lock, deletions.
    void* found = Slot<void*, uint32_t>(pages, 4, 44u);
    EXPECT_EQ(found, a);
    Slot<uint32_t>(found, 1);
    void* first = Slot<void*, int>(pages, 3, 0);
    EXPECT_EQ(first, e);
    Slot<uint32_t>(first, 1);
    EXPECT_EQ((Slot<void*, int>(pages, 3, 4)), nullptr);
    Slot<void, int, int>(pages, 10, 2, 0); // a first: a, d, b, c
    EXPECT_EQ(Slot<int32_t>(a, 3), 0);
    uint32_t numbers[2] = {7, 7};
    Slot<void, uint32_t*, int>(pages, 16, numbers, 2);
    EXPECT_EQ(numbers[0], 44u);
    EXPECT_EQ(numbers[1], 0u);
    Slot<void, uint32_t>(pages, 12, 5u);
    EXPECT_EQ(Slot<uint32_t>(pages, 13), 5u);
    EXPECT_TRUE(Slot<bool>(pages, 14));
    Slot<void, bool>(pages, 15, false);
    EXPECT_FALSE(Slot<bool>(pages, 14));
    EXPECT_NE(Slot<void*>(pages, 17), nullptr);
    Slot<void, int>(pages, 9, 1); // d goes
    EXPECT_EQ(Slot<uint32_t>(pages, 2), 3u);
    Slot<void>(pages, 11);
    EXPECT_EQ(Slot<uint32_t>(pages, 2), 0u);

    // The held entries outlived their removal and are given back now.
    for (void* held : {a, b, c, e}) Slot<uint32_t>(held, 1);
    Slot<uint32_t>(pages, 1);
    Slot<uint32_t>(d, 1);
    EXPECT_EQ(L_DDCloseDLogicalDocument(doc), L_OK);
    EXPECT_EQ(L_CloseVantuStorage(storage), L_OK) << "every interface went back";
}

TEST_F(RawVtable, AFailureReachesTheCallerAsACLErrorToErase) {
    NewStorage();
    ASSERT_EQ(L_DDCloseDLogicalDocument(doc), L_OK);
    ASSERT_EQ(L_CloseVantuStorage(storage), L_OK);
    storage = L_OpenVantuStorage(U16(dir / "s.qzt").c_str(), 1);
    ASSERT_NE(storage, 0u);
    ASSERT_EQ(L_SGetLogicalDocument(storage, &doc), L_OK);
    void* d = Document();
    ASSERT_NE(d, nullptr);
    RECERR caught = 0;
    try {
        Slot<void, const VWCHAR*>(d, 9, u"refused");
    } catch (CLError* e) {
        caught = e->GetErrorId();
        e->Erase();
    }
    EXPECT_EQ(caught, L_FERROR_INTERNAL);
    const VWCHAR* text = nullptr;
    Slot<void, const VWCHAR**>(d, 10, &text);
    EXPECT_EQ(Str(text), u"");
    Slot<uint32_t>(d, 1);
    EXPECT_EQ(L_CloseVantuStorage(storage), L_OK);
}

} // namespace
