// The diagnostic and utility functions: validity test, debugging entries, closing unused tables,
// the caller's log entries and the code-page recommendation through the kernel stand-in.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "VantuDiagnostics.h"
#include "VantuStorage.h"
#include "core/LogCapture.h"
#include "core/VantuMgr.h"
#include "core/VantuObjList.h"
#include "core/VantuObject.h"
#include "tesmo/tesmo.h"

namespace {

// The smallest object a table can hold: its Write passes on to WriteBase and adds nothing of its
// own.
class Thing : public CVantuObject {
public:
    explicit Thing(CVantuObjList* table) : CVantuObject(table, OBJTYP_PZONE, 0) {}
    void Write(CLObjData& buffer) override { WriteBase(buffer); }
};

// A table without a file that notes its destruction.
struct NotedTable : CVantuObjList {
    explicit NotedTable(int* destroyed) : destroyed(destroyed) {}
    ~NotedTable() override { ++*destroyed; }
    // Points at a counter local to a test body, so a table must be gone before that body returns.
    // This is why tests that call HeldObject end by giving the lock back.
    int* destroyed;
};

class Diagnostics : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(L_InitVantu(nullptr), L_OK);
        // Reset comes after the initialisation, so the call counts a test reads start from zero
        // whatever the initialisation did.
        tesmo::test::Reset();
    }
    void TearDown() override {
        // The capture callback holds a pointer to this fixture, so it is removed before the
        // fixture goes away. The quit loop then runs until no manager is left, and does nothing
        // for a test that has already quit the library.
        vantu::test::SetLogCapture(nullptr);
        while (g_pVantuManager) L_QuitVantu();
        tesmo::test::Reset();
    }
    // Only usable while the library is initialised, because it dereferences the global manager
    // without a check.
    CVantuManager& m() { return *g_pVantuManager; }

    // A table in its own slot holding one object, kept open by one lock on that object.
    _LS_OBJID HeldObject(int* destroyed) {
        auto* t = new NotedTable(destroyed);
        // The manager hands out the slot number, but the table has to be told it: GetSlot below
        // builds the identifier from it.
        t->SetSlot(m().AllocSlot(t));
        uint32_t local = t->NewId(new Thing(t));
        // GetObject is called for its lock, not its pointer: it raises the lock count to 1, and
        // that lock stays until Unhold.
        EXPECT_NE(t->GetObject(local), nullptr);
        return VantuMakeId(t->GetSlot(), 0, local);
    }
    // Gives back the lock from HeldObject. When it is the last one the table closes and is
    // destroyed, so the identifier names nothing afterwards.
    void Unhold(_LS_OBJID id) { m().GetSlotTable(VantuIdSlot(id))->Unlock(VantuIdLocal(id)); }

    std::string LastMessage() {
        const char* message = nullptr;
        L_GetLastError(&message, nullptr, nullptr, nullptr, nullptr);
        // A null message becomes an empty string, since building a std::string from a null pointer
        // is undefined.
        return message ? message : "";
    }
    void Capture() {
        lines.clear();
        vantu::test::SetLogCapture([this](const char* line) { lines.emplace_back(line); });
    }
    std::vector<std::string> lines;
};

TEST_F(Diagnostics, NothingAnswersBeforeInitialisation) {
    ASSERT_EQ(L_QuitVantu(), L_OK);
    // Wrapping each call in a lambda lets functions with different parameters share one table, and
    // the name tells which one failed.
    const std::vector<std::pair<const char*, std::function<RECERR()>>> calls = {
        {"L_ClearVantuSection", [] { return L_ClearVantuSection(0); }},
        {"L_NewLog", [] { return L_NewLog("M", "f", 1, "t", 2); }},
        {"L_NewLog2 int", [] { return L_NewLog2("M", "f", 1, "t", 5, 2); }},
        {"L_NewLog2 text", [] { return L_NewLog2("M", "f", 1, "t", u"w", 2); }},
        {"L_NewError", [] { return L_NewError("M", "f", 1, "t", L_ERRORS, 0, 2); }},
        {"L_Dump", [] { return L_Dump(VantuMakeId(1, 0, 1)); }},
        {"L_DrawWinMan", [] { return L_DrawWinMan(VantuMakeId(1, 0, 1)); }},
    };
    for (const auto& [name, call] : calls) EXPECT_EQ(call(), L_ERROR_MUSTINIT) << name;
    // Checked apart from the table because it answers true or false, not an error code.
    EXPECT_FALSE(L_IsValidObj(VantuMakeId(1, 0, 1)));

    // The recommendation is a free function: it works without the library.
    const LANGUAGES english[] = {0};
    // Starts at a value other than the expected one, so the check on cp proves that the function
    // wrote it.
    _LE_CODEPAGE cp = L_CP_437;
    EXPECT_EQ(L_Recommend8bitCodePage(english, 1, &cp), L_OK);
    EXPECT_EQ(cp, L_CP_1252);
}

TEST_F(Diagnostics, ValidityAndDumpFindTheObjectAndLeaveItsLocks) {
    int destroyed = 0;
    const _LS_OBJID id = HeldObject(&destroyed);
    const uint16_t slot = VantuIdSlot(id);
    EXPECT_TRUE(L_IsValidObj(id));
    // Each identifier misses in its own way: the null one, an unused local number in a real slot,
    // the slot after it, and two far higher slot numbers.
    for (_LS_OBJID other : {_LS_OBJID{0}, VantuMakeId(slot, 0, 77), VantuMakeId(slot + 1, 0, 1),
                            VantuMakeId(240, 0, 1), VantuMakeId(0xFFFF, 0, 1)})
        EXPECT_FALSE(L_IsValidObj(other)) << std::hex << other;

    EXPECT_EQ(L_Dump(id), L_OK);
    EXPECT_EQ(m().GetLockCount(id), 1) << "the dump gives back the lock it took";
    EXPECT_EQ(L_DrawWinMan(id), L_OK);
    EXPECT_EQ(L_DrawWinMan(VantuMakeId(9, 9, 9)), L_OK) << "draws nothing, looks at nothing";
    EXPECT_EQ(m().GetLockCount(id), 1);

    // Both failing dumps answer the same code, so only the message tells a null identifier from
    // one that finds no object.
    EXPECT_EQ(L_Dump(0), L_ERROR_OBJID);
    EXPECT_EQ(LastMessage(), "L_NULL_ID");
    // Clears the first failure, so the message read next can only come from the second dump.
    L_DeleteLastError();
    EXPECT_EQ(L_Dump(VantuMakeId(slot, 0, 77)), L_ERROR_OBJID);
    EXPECT_EQ(LastMessage(), "Not found");

    Unhold(id);
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(L_IsValidObj(id)) << "its table closed with the last lock";
}

TEST_F(Diagnostics, ClearVantuSectionClosesTheTablesThatHoldNothing) {
    int destroyed = 0;
    const _LS_OBJID held = HeldObject(&destroyed);
    // Shares the counter with the held table. A count of 0 therefore means neither has closed, and
    // a count of 1 needs the slot checks to show which one did.
    auto* idle = new NotedTable(&destroyed);
    const uint16_t idleSlot = m().AllocSlot(idle);
    idle->SetSlot(idleSlot);

    // Only the identifier's slot: another idle table stays.
    EXPECT_EQ(L_ClearVantuSection(held), L_OK);
    EXPECT_EQ(destroyed, 0);
    EXPECT_NE(m().GetSlotTable(VantuIdSlot(held)), nullptr) << "a table with a locked object stays open";

    EXPECT_EQ(L_ClearVantuSection(0), L_OK);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(m().GetSlotTable(idleSlot), nullptr) << "the idle table closed and left its slot";
    EXPECT_NE(m().GetSlotTable(VantuIdSlot(held)), nullptr);
    EXPECT_EQ(m().GetLockCount(held), 1);

    EXPECT_EQ(L_ClearVantuSection(VantuMakeId(200, 0, 0)), L_OK) << "a slot without a table";
    Unhold(held);
}

TEST_F(Diagnostics, LogEntriesWriteTheCallersTextAsItIs) {
    Capture();
    // The per cent signs would be taken as conversions if the text were used as a format; %n would
    // even write to memory.
    EXPECT_EQ(L_NewLog("APP", "app.c", 10, "100%s %n%d", 2), L_OK);
    EXPECT_EQ(L_NewLog2("APP", "app.c", 11, "count: ", 42, 2), L_OK);
    EXPECT_EQ(L_NewLog2("APP", "app.c", 12, "name: ", u"Gr\u00fc\u00dfe %s", 2), L_OK);
    // The cast gives the null the type of wide text. Both null texts come out as empty lines
    // rather than being skipped.
    EXPECT_EQ(L_NewLog2("APP", "app.c", 13, nullptr, static_cast<const char16_t*>(nullptr), 2), L_OK);
    EXPECT_EQ(L_NewError("APP", "app.c", 14, "bad %s thing", L_ERROR_PARAMETER, VantuMakeId(1, 2, 3), 2),
              L_OK);
    // One line from L_NewLog and two from each of the four other calls: 1 + 4 * 2 = 9. The last
    // two, at 7 and 8, belong to L_NewError.
    ASSERT_EQ(lines.size(), 9u);
    const std::vector<std::string> written(lines.begin(), lines.begin() + 7);
    // The wide text is expected as UTF-8. The literal is split before the "e" because that letter
    // is a hex digit and would otherwise become part of the \x9f escape.
    EXPECT_EQ(written, (std::vector<std::string>{"100%s %n%d", "count: ", "42", "name: ",
                                                 "Gr\xc3\xbc\xc3\x9f"
                                                 "e %s",
                                                 "", ""}));
    EXPECT_EQ(lines[7].rfind(" L_ERROR_PARAMETER (", 0), 0u) << lines[7];
    EXPECT_EQ(lines[8], " (1:2:3) - bad %s thing");
    EXPECT_EQ(L_GetLastError(nullptr, nullptr, nullptr, nullptr, nullptr), L_OK)
        << "log entries record nothing";
}

// The id of a language of the stand-in, looked up by name.
LANGUAGES Language(const char* name) {
    // The loop index is itself the language id, so the first entry whose name matches gives the
    // answer.
    for (uint32_t id = 0; id < CHR_LANGUAGE_COUNT; ++id) {
        CHR_LANGINFO info{};
        if (ChrGetLanguageInfo(id, &info) == 0 && info.name && std::string(info.name) == name) return id;
    }
    // Marks the test as failed but lets it run on, as a fatal assertion cannot be used in a
    // function that returns a value.
    ADD_FAILURE() << "no language " << name;
    return LANG_NO;
}

TEST_F(Diagnostics, TheRecommendedCodePageIsLookedUpByItsName) {
    struct Case {
        const char* forcedName;
        // Where 0 is expected the call still answers L_OK: an unknown name is not an error, it
        // just gives no code page.
        uint32_t codePage;
    } cases[] = {
        {"Windows Eastern", 1250},  {"UTF-8", 3},        {"ASCII", 0},
        {"Mac Primus CEu", 5007},   {"Windows E13B", 0}, {"Turkish", 5014},
        {"Windows Esperant", 5008}, {"Unknown page", 0},
    };
    const LANGUAGES english[] = {Language("English")};
    for (const Case& c : cases) {
        tesmo::test::Reset();
        tesmo::test::ForceCodePageName(c.forcedName);
        _LE_CODEPAGE cp = L_CP_437;
        EXPECT_EQ(L_Recommend8bitCodePage(english, 1, &cp), L_OK) << c.forcedName;
        EXPECT_EQ(static_cast<uint32_t>(cp), c.codePage) << c.forcedName;
        EXPECT_TRUE(tesmo::test::SIDRestored());
        EXPECT_EQ(tesmo::test::LiveSettingsCollections(), 0);
    }

    // The stand-in's own choice for the languages passed.
    tesmo::test::Reset();
    const LANGUAGES czech[] = {Language("Czech"), Language("Polish"), Language("English")};
    _LE_CODEPAGE cp = L_CP_NO_CODEPAGE;
    EXPECT_EQ(L_Recommend8bitCodePage(czech, 3, &cp), L_OK);
    EXPECT_EQ(cp, L_CP_1250);
    EXPECT_EQ(tesmo::test::LastActiveCodePage(), 19);
    // Czech was in the list passed and has its flag set; German was not and stays at 0.
    EXPECT_EQ(tesmo::test::LastLanguageFlag(Language("Czech")), 1u);
    EXPECT_EQ(tesmo::test::LastLanguageFlag(Language("German")), 0u);
    EXPECT_TRUE(tesmo::test::SIDRestored());
}

TEST_F(Diagnostics, TheRecommendationWithoutLanguagesAndItsFailures) {
    // No languages: code page 0 and nothing asked of the kernel.
    _LE_CODEPAGE cp = L_CP_437;
    // A null list is accepted here because the count is 0; with a count of 2 it is refused further
    // down.
    EXPECT_EQ(L_Recommend8bitCodePage(nullptr, 0, &cp), L_OK);
    EXPECT_EQ(cp, L_CP_NO_CODEPAGE);
    EXPECT_EQ(tesmo::test::KernelCalls(), 0);
    // A count below 0 is no list either: the same answer, and the languages are not read.
    cp = L_CP_437;
    EXPECT_EQ(L_Recommend8bitCodePage(nullptr, -1, &cp), L_OK);
    EXPECT_EQ(cp, L_CP_NO_CODEPAGE);
    EXPECT_EQ(tesmo::test::KernelCalls(), 0);

    // Ids outside the languages are left out (and logged): the kernel gets an empty set.
    Capture();
    const LANGUAGES unknown[] = {LANG_AUTO, LANG_NO, 127};
    EXPECT_EQ(L_Recommend8bitCodePage(unknown, 3, &cp), L_OK);
    EXPECT_EQ(tesmo::test::CodePageCalls(), 4);
    for (uint32_t id = 0; id < CHR_LANGUAGE_COUNT; ++id)
        ASSERT_EQ(tesmo::test::LastLanguageFlag(id), 0u) << id;
    EXPECT_EQ(cp, L_CP_1252);
    EXPECT_EQ(lines.size(), 6u) << "two lines for each language left out";

    // The two rows fail at different steps, the recommendation itself and the lookup of its name,
    // and both must end in the same answer and the same cleanup.
    struct Failure {
        const char* what;
        std::function<void()> arm;
    } failures[] = {
        {"no recommendation", [] { tesmo::test::ForceRecommendResult(TESMO_ERR_FORCED); }},
        {"no name", [] { tesmo::test::ForceCPInfoResult(TESMO_ERR_CODEPAGE); }},
    };
    const LANGUAGES english[] = {0};
    for (const Failure& f : failures) {
        // Reset has to come before arm, or it would wipe out the failure just set.
        tesmo::test::Reset();
        f.arm();
        // Set again in each round, so that L_CP_NO_CODEPAGE afterwards shows the failing call
        // overwrote the caller's value.
        cp = L_CP_437;
        EXPECT_EQ(L_Recommend8bitCodePage(english, 1, &cp), L_ERRORS) << f.what;
        EXPECT_EQ(cp, L_CP_NO_CODEPAGE) << f.what;
        EXPECT_TRUE(tesmo::test::SIDRestored()) << f.what;
        EXPECT_EQ(tesmo::test::LiveSettingsCollections(), 0) << f.what;
    }

    // Arguments it cannot work with are refused before anything is touched.
    tesmo::test::Reset();
    EXPECT_EQ(L_Recommend8bitCodePage(nullptr, 2, &cp), L_ERROR_PARAMETER);
    EXPECT_EQ(L_Recommend8bitCodePage(english, 1, nullptr), L_ERROR_PARAMETER);
    // Covers both refused calls, as the count was last cleared just before them.
    EXPECT_EQ(tesmo::test::KernelCalls(), 0);
}

} // namespace
