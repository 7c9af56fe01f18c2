// Kernel stand-in: session ids, settings collections, code-page recommendation and its hooks,
// language information.
#include "tesmo/tesmo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

class Tesmo : public ::testing::Test {
protected:
    void SetUp() override { tesmo::test::Reset(); }
    void TearDown() override { tesmo::test::Reset(); }

    static uint32_t IdOf(const char* name) {
        for (uint32_t id = 0; id < CHR_LANGUAGE_COUNT; ++id) {
            CHR_LANGINFO info{};
            if (ChrGetLanguageInfo(id, &info) == 0 && info.name && std::strcmp(info.name, name) == 0)
                return id;
        }
        ADD_FAILURE() << "no language " << name;
        return 0;
    }

    // The bracket the store wraps around a recommendation: a collection made from the
    // defaults is current while the languages are set and the page is named.
    static std::string Recommend(const std::vector<const char*>& languages, int* rc = nullptr) {
        KSID saved = kGetSID();
        KSID sid = 0;
        EXPECT_EQ(kRecCreateSettingsCollection(KSID_DEFAULTS, &sid), 0);
        kSetSID(sid);
        ChrSetActCP(19);
        uint32_t flags[CHR_LANGUAGE_COUNT] = {};
        for (const char* name : languages) flags[IdOf(name)] = 1;
        ChrSetLanguages(flags);
        int code = 0;
        char name[32];
        std::memset(name, 'x', sizeof name);
        int result = ChrRecommend8bitCP(3, &code);
        if (result == 0) result = ChrGetCPInfo(code, name, 32, 0, 0, 0, 0, 0);
        kSetSID(saved);
        kRecDeleteSettingsCollection(sid);
        if (rc) *rc = result;
        if (result != 0) return "";
        EXPECT_NE(std::memchr(name, 0, sizeof name), nullptr);
        return name;
    }
};

TEST_F(Tesmo, SettingsCollectionsAreFreshAndTracked) {
    int before = tesmo::test::LiveSettingsCollections();
    std::set<KSID> ids;
    std::vector<KSID> made;
    for (int i = 0; i < 5; ++i) {
        KSID sid = 0;
        ASSERT_EQ(kRecCreateSettingsCollection(i == 0 ? KSID_DEFAULTS : kGetSID(), &sid), 0);
        EXPECT_NE(sid, 0u);
        EXPECT_NE(sid, KSID_DEFAULTS);
        made.push_back(sid);
        ids.insert(sid);
    }
    EXPECT_EQ(ids.size(), 5u);
    EXPECT_EQ(tesmo::test::LiveSettingsCollections(), before + 5);

    EXPECT_EQ(kRecDeleteSettingsCollection(made[2]), 0);
    EXPECT_NE(kRecDeleteSettingsCollection(made[2]), 0); // already freed
    EXPECT_NE(kRecDeleteSettingsCollection(KSID_DEFAULTS), 0);
    EXPECT_EQ(tesmo::test::LiveSettingsCollections(), before + 4);
    KSID again = 0;
    ASSERT_EQ(kRecCreateSettingsCollection(KSID_DEFAULTS, &again), 0);
    EXPECT_EQ(ids.count(again), 0u); // a freed id is not handed out again
    made.push_back(again);
    for (KSID sid : made) {
        if (sid != made[2]) {
            EXPECT_EQ(kRecDeleteSettingsCollection(sid), 0);
        }
    }
    EXPECT_EQ(tesmo::test::LiveSettingsCollections(), before);
    EXPECT_NE(kRecCreateSettingsCollection(0, nullptr), 0);
}

TEST_F(Tesmo, CurrentSidAndItsRestoreHook) {
    KSID start = kGetSID();
    EXPECT_TRUE(tesmo::test::SIDRestored());
    kSetSID(start + 17);
    EXPECT_EQ(kGetSID(), start + 17);
    EXPECT_FALSE(tesmo::test::SIDRestored());
    kSetSID(start);
    EXPECT_TRUE(tesmo::test::SIDRestored());
    EXPECT_EQ(tesmo::test::SetSIDCalls(), 2);

    Recommend({"Polish"});
    EXPECT_TRUE(tesmo::test::SIDRestored());
    EXPECT_EQ(tesmo::test::SetSIDCalls(), 4);
    EXPECT_EQ(tesmo::test::LastActiveCodePage(), 19);
    EXPECT_EQ(tesmo::test::LastLanguageFlag(IdOf("Polish")), 1u);
    EXPECT_EQ(tesmo::test::LastLanguageFlag(IdOf("German")), 0u);
    EXPECT_EQ(tesmo::test::CodePageCalls(), 4);

    tesmo::test::Reset();
    EXPECT_EQ(tesmo::test::KernelCalls(), 0);
    EXPECT_EQ(tesmo::test::CodePageCalls(), 0);
    EXPECT_EQ(tesmo::test::LastActiveCodePage(), -1);
}

TEST_F(Tesmo, CodePageFollowsTheLanguageSet) {
    struct Case {
        std::vector<const char*> languages;
        const char* name;
    };
    const Case cases[] = {
        {{}, "Windows ANSI"},
        {{"English"}, "Windows ANSI"},
        {{"German", "French"}, "Windows ANSI"},
        {{"Polish"}, "Windows Eastern"},
        {{"English", "Czech"}, "Windows Eastern"}, // plain-ASCII languages count for no page
        {{"Russian", "Bulgarian", "German"}, "Windows Cyrillic"},
        {{"Greek"}, "Windows Greek"},
        {{"Turkish"}, "Windows Turkish"},
        {{"Latvian", "Lithuanian", "Polish"}, "Windows Baltic"},
        {{"Polish", "German"}, "Windows ANSI"},   // a tie goes to the earlier page
        {{"Turkish", "Greek"}, "Windows Greek"},  // likewise
        {{"Japanese", "Arabic"}, "Windows ANSI"}, // no 8-bit page: nothing counts
    };
    for (const Case& c : cases) {
        std::string label;
        for (const char* l : c.languages) label += std::string(l) + " ";
        SCOPED_TRACE(label);
        int rc = -1;
        EXPECT_EQ(Recommend(c.languages, &rc), c.name);
        EXPECT_EQ(rc, 0);
    }
}

TEST_F(Tesmo, SettingsBelongToTheCurrentCollection) {
    KSID saved = kGetSID();
    KSID a = 0, b = 0, c = 0;
    ASSERT_EQ(kRecCreateSettingsCollection(KSID_DEFAULTS, &a), 0);
    kSetSID(a);
    uint32_t flags[CHR_LANGUAGE_COUNT] = {};
    flags[IdOf("Russian")] = 1;
    ChrSetLanguages(flags);
    ASSERT_EQ(kRecCreateSettingsCollection(KSID_DEFAULTS, &b), 0);
    ASSERT_EQ(kRecCreateSettingsCollection(a, &c), 0); // starts from a's settings

    auto named = [](KSID sid) {
        kSetSID(sid);
        int code = 0;
        char name[32] = {};
        EXPECT_EQ(ChrRecommend8bitCP(3, &code), 0);
        EXPECT_EQ(ChrGetCPInfo(code, name, 32, 0, 0, 0, 0, 0), 0);
        return std::string(name);
    };
    EXPECT_EQ(named(b), "Windows ANSI");
    EXPECT_EQ(named(a), "Windows Cyrillic");
    EXPECT_EQ(named(c), "Windows Cyrillic");
    kSetSID(saved);
    for (KSID sid : {a, b, c}) EXPECT_EQ(kRecDeleteSettingsCollection(sid), 0);
}

TEST_F(Tesmo, CodePageNameBufferIsAlwaysTerminated) {
    int code = 0;
    ASSERT_EQ(ChrRecommend8bitCP(3, &code), 0);
    char name[32];
    std::memset(name, 'x', sizeof name);
    ASSERT_EQ(ChrGetCPInfo(code, name, 8, 0, 0, 0, 0, 0), 0);
    EXPECT_STREQ(name, "Windows");
    EXPECT_EQ(name[8], 'x'); // nothing written past the given size

    tesmo::test::ForceCodePageName("A name much longer than the thirty-two bytes of the buffer");
    std::memset(name, 'x', sizeof name);
    ASSERT_EQ(ChrGetCPInfo(code, name, 32, 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(name[31], 0);
    EXPECT_EQ(std::strlen(name), 31u);

    EXPECT_NE(ChrGetCPInfo(code, name, 0, 0, 0, 0, 0, 0), 0);
    EXPECT_NE(ChrGetCPInfo(code, nullptr, 32, 0, 0, 0, 0, 0), 0);
    tesmo::test::ForceCodePageName(nullptr);
    std::memset(name, 'x', sizeof name);
    EXPECT_NE(ChrGetCPInfo(424242, name, 32, 0, 0, 0, 0, 0), 0); // unknown code
    EXPECT_EQ(name[0], 0);
}

TEST_F(Tesmo, HooksForceNamesAndFailures) {
    tesmo::test::ForceCodePageName("UTF-8");
    EXPECT_EQ(Recommend({"Polish"}), "UTF-8");
    tesmo::test::ForceCodePageName("");
    EXPECT_EQ(Recommend({"Polish"}), "");

    int rc = 0;
    tesmo::test::ForceCodePageName(nullptr);
    tesmo::test::ForceRecommendResult(5);
    Recommend({"Polish"}, &rc);
    EXPECT_EQ(rc, 5);
    tesmo::test::ForceRecommendResult(0);
    tesmo::test::ForceCPInfoResult(7);
    Recommend({"Polish"}, &rc);
    EXPECT_EQ(rc, 7);
    EXPECT_TRUE(tesmo::test::SIDRestored());

    // A collection that cannot be made: nothing is made and nothing is left to delete.
    const int live = tesmo::test::LiveSettingsCollections();
    tesmo::test::ForceCreateSettingsResult(9);
    KSID sid = 0;
    EXPECT_EQ(kRecCreateSettingsCollection(kGetSID(), &sid), 9);
    EXPECT_EQ(tesmo::test::LiveSettingsCollections(), live);

    tesmo::test::Reset(); // clears every hook
    EXPECT_EQ(kRecCreateSettingsCollection(kGetSID(), &sid), 0);
    EXPECT_EQ(kRecDeleteSettingsCollection(sid), 0);
    EXPECT_EQ(Recommend({"Polish"}, &rc), "Windows Eastern");
    EXPECT_EQ(rc, 0);
}

TEST_F(Tesmo, LanguageNames) {
    std::set<std::string> names;
    int unnamed = 0;
    for (uint32_t id = 0; id < CHR_LANGUAGE_COUNT; ++id) {
        SCOPED_TRACE(id);
        CHR_LANGINFO info{};
        ASSERT_EQ(ChrGetLanguageInfo(id, &info), 0);
        if (!info.name) {
            ++unnamed;
            continue;
        }
        std::string name = info.name;
        EXPECT_FALSE(name.empty());
        for (char ch : name) EXPECT_TRUE(ch >= 0x20 && ch < 0x7F) << name; // 8-bit, printable
        EXPECT_TRUE(names.insert(name).second) << "duplicate " << name;
    }
    EXPECT_GT(names.size(), 40u);
    EXPECT_GT(unnamed, 0); // some ids have no language: callers must cope with a null name

    CHR_LANGINFO info{};
    EXPECT_EQ(ChrGetLanguageInfo(IdOf("English"), &info), 0);
    EXPECT_STREQ(info.name, "English");
    for (uint32_t bad : {127u, 0xFFFFFFFEu, 0xFFFFFFFFu}) {
        CHR_LANGINFO untouched{};
        EXPECT_NE(ChrGetLanguageInfo(bad, &untouched), 0);
        EXPECT_EQ(untouched.name, nullptr);
    }
    EXPECT_NE(ChrGetLanguageInfo(0, nullptr), 0);
}

TEST_F(Tesmo, RejectedCharacterIsAPlainCharacter) {
    char16_t rejected = ChrGetRejected();
    EXPECT_NE(rejected, 0);
    EXPECT_NE(rejected, 0xFFFD); // it replaces U+FFFD, so it must differ from it
}

} // namespace
