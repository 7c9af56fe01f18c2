// The error object, its recording as the last error, and the log's error texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VantuStorage.h"
#include "codec/ErrorUtil.h"
#include "core/LogCapture.h"
#include "core/VantuMgr.h"

namespace {

// Raises errors through CLError, the codec's Raise and Guard, and the manager itself, then
// compares three views of them: the thrown object, the manager's last error and the captured log
// lines. The fixture starts the library before its tests and quits it after them, so the global
// manager is the state the helpers share. An error travels as a thrown pointer, which a test
// catches, inspects and frees with Erase. The log tests collect lines through a callback and clear
// the vector between steps, so that a count of lines belongs to one call.
class Errors : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(L_InitVantu(nullptr), L_OK); }
    void TearDown() override {
        // The capture goes first: the tests' callbacks write to a vector local to the test body,
        // which is gone by now, so a line logged while quitting must not reach them.
        vantu::test::SetLogCapture(nullptr);
        while (g_pVantuManager) L_QuitVantu();
    }

    // Creates an error through the given call and hands back the thrown pointer.
    template <class F>
    static CLError* Catch(F&& raise) {
        // Only a CLError pointer is caught; an exception of another kind passes through to the
        // test framework. The result is null when the call returned normally, so tests assert on
        // it before using it. The caller has to Erase what it gets.
        try {
            raise();
        } catch (CLError* e) {
            return e;
        }
        return nullptr;
    }

    // Reads the last error without removing it. The texts are copied into strings, so they stay
    // comparable after a later error is recorded. Ask for a text only when an error has been
    // recorded, since a string cannot be built from a null pointer.
    static RECERR LastCode(std::string* message = nullptr, std::string* file = nullptr, _LS_OBJID* id = nullptr) {
        const char* m = nullptr;
        const char* f = nullptr;
        RECERR code = g_pVantuManager->GetLastError(&m, id, &f, nullptr, nullptr);
        if (message) *message = m;
        if (file) *file = f;
        return code;
    }
};

TEST_F(Errors, BareLocalIdGoesIntoTheHighWord) {
    // The uint32_t type of the argument selects the bare-id form: 5 becomes 0x0000000500000000,
    // with the low word zero.
    CLError* e = Catch([] { CLError::Create(L_ERROR_OBJID, "x", uint32_t{5}, "Unit", 1, g_pVantuManager); });
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetObjId(), uint64_t{5} << 32);
    e->Erase();
}

TEST_F(Errors, WideMessageIsKeptAsUtf8) {
    CLError* e = Catch([] { CLError::Create(L_ERRORS, u"Zo\u00eb \U0001F600", _LS_OBJID{1}, "U", 2, g_pVantuManager); });
    ASSERT_NE(e, nullptr);
    EXPECT_STREQ(e->GetErrorString(), "Zo\xc3\xab \xf0\x9f\x98\x80");
    e->Erase();
}

TEST_F(Errors, PassErrorRestampsAndKeepsOrReplacesTheId) {
    // Zero means different things in the two forms: as a full id it keeps the id the error already
    // has, as a bare id it overwrites it with 0. Unit and line are restamped in both.
    struct Case {
        const char* what;
        bool bare;
        uint64_t passId;
        uint64_t expectedId;
    } cases[] = {
        {"null id keeps the first", false, 0, VantuMakeId(1, 2, 3)},
        {"other id replaces", false, VantuMakeId(4, 0, 9), VantuMakeId(4, 0, 9)},
        {"bare id always replaces", true, 0, 0},
        {"bare id 6", true, 6, uint64_t{6} << 32},
    };
    for (const Case& c : cases) {
        CLError* e = Catch([] { CLError::Create(L_ERROR_RANGE, "m", VantuMakeId(1, 2, 3), "First", 10, g_pVantuManager); });
        ASSERT_NE(e, nullptr);
        CLError* passed = Catch([&] {
            // The casts pick the overload, as passId is 64 bits wide in the table for both forms.
            if (c.bare)
                e->PassError(static_cast<uint32_t>(c.passId), "Second", 20, g_pVantuManager);
            else
                e->PassError(static_cast<_LS_OBJID>(c.passId), "Second", 20, g_pVantuManager);
        });
        EXPECT_EQ(passed, e) << c.what;
        EXPECT_EQ(e->GetObjId(), c.expectedId) << c.what;
        EXPECT_STREQ(e->GetSourceFile(), "Second") << c.what;
        EXPECT_EQ(e->GetLineNumber(), 20) << c.what;
        std::string file;
        EXPECT_EQ(LastCode(nullptr, &file), L_ERROR_RANGE);
        EXPECT_EQ(file, "Second") << "the last error shows the last pass";
        e->Erase();
    }
}

TEST_F(Errors, WarningsNeverReplaceAnError) {
    CVantuManager& m = *g_pVantuManager;
    m.SetLastError(L_ERROR_OBJID, "first", 0, "A", 1);
    // The sequence matters: error, warning, error. The warning in the middle leaves "first" in
    // place, while the second error does replace it.
    m.SetLastError(L_WARNING_NOTOPENED, "Object Not Opend", 0, "B", 2);
    std::string message;
    EXPECT_EQ(LastCode(&message), L_ERROR_OBJID);
    EXPECT_EQ(message, "first");
    m.SetLastError(L_ERROR_RANGE, "second", 0, "C", 3);
    EXPECT_EQ(LastCode(&message), L_ERROR_RANGE);
    // With the error deleted there is nothing to protect, so a warning is recorded, and a later
    // warning replaces an earlier one.
    m.DeleteLastError();
    m.SetLastError(L_WARNING_NOTOPENED, "w1", 0, "D", 4);
    EXPECT_EQ(LastCode(&message), L_WARNING_NOTOPENED);
    m.SetLastError(L_WARNING_NOTFOUND, "w2", 0, "E", 5);
    EXPECT_EQ(LastCode(&message), L_WARNING_NOTFOUND);
    EXPECT_EQ(message, "w2");
    // Each output pointer may be null; the code alone is then returned.
    EXPECT_EQ(m.GetLastError(nullptr, nullptr, nullptr, nullptr, nullptr), L_WARNING_NOTFOUND);
}

TEST_F(Errors, ErrorWithoutAManagerIsStillThrown) {
    CVantuManager* saved = g_pVantuManager;
    // The last error is emptied first, so that L_OK at the end proves the throw recorded nothing
    // in the manager that still exists.
    g_pVantuManager->DeleteLastError();
    CLError* e = Catch([] { CLError::Create(L_ERRORS, "alone", _LS_OBJID{0}, "U", 1, nullptr); });
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetErrorId(), L_ERRORS);
    e->Erase();
    EXPECT_EQ(saved->GetLastError(nullptr, nullptr, nullptr, nullptr, nullptr), L_OK);
}

// Class code raises through the codec, which names no manager: what the core installs there must
// record the error exactly as an error created with the manager is recorded, and log it.
TEST_F(Errors, ClassCodeErrorsAreRecordedAndLoggedWithTheManager) {
    std::vector<std::string> lines;
    vantu::test::SetLogCapture([&](const char* line) { lines.push_back(line); });
    CLError* e = Catch([] {
        vantu::Raise(L_FERROR_FILEFORMAT, "Object Data Length", VantuMakeId(1, 2, 3), "LObjData", 42);
    });
    ASSERT_NE(e, nullptr);
    const char* message = nullptr;
    const char* file = nullptr;
    _LS_OBJID id = 0;
    uint32_t line = 0;
    EXPECT_EQ(g_pVantuManager->GetLastError(&message, &id, &file, &line, nullptr), L_FERROR_FILEFORMAT);
    EXPECT_STREQ(message, "Object Data Length");
    EXPECT_EQ(id, VantuMakeId(1, 2, 3));
    EXPECT_STREQ(file, "LObjData");
    EXPECT_EQ(line, 42u);
    // One error gives two log lines: the code with its name and signed decimal value, then the id
    // and the message.
    EXPECT_EQ(lines, (std::vector<std::string>{" L_FERROR_FILEFORMAT (-2147165436) - ",
                                               " (1:2:3) - Object Data Length"}));

    // Passed on by a guard: restamped and recorded again, the same pointer thrown.
    lines.clear();
    // The guard gets a null id, so the id 1:2:3 from the first raise must survive while unit and
    // line change to the guard's own. The two new lines show that passing on is logged like a
    // raise.
    CLError* passed = Catch([&] { vantu::Guard("LPageHdr", 7, _LS_OBJID{0}, "", [&] { throw e; }); });
    EXPECT_EQ(passed, e);
    EXPECT_EQ(g_pVantuManager->GetLastError(&message, &id, &file, &line, nullptr), L_FERROR_FILEFORMAT);
    EXPECT_STREQ(file, "LPageHdr");
    EXPECT_EQ(line, 7u);
    EXPECT_EQ(id, VantuMakeId(1, 2, 3));
    EXPECT_EQ(lines.size(), 2u);
    e->Erase();

    // Without a manager an error is only thrown.
    while (g_pVantuManager) L_QuitVantu();
    e = Catch([] { vantu::Raise(L_ERROR_RANGE, "Index", _LS_OBJID{0}, "LObjData", 1); });
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetErrorId(), L_ERROR_RANGE);
    e->Erase();
}

TEST_F(Errors, LogTextsOfCodes) {
    std::vector<std::string> lines;
    vantu::test::SetLogCapture([&](const char* line) { lines.push_back(line); });
    CLLog& log = *g_pVantuManager->GetLog();
    // A code is printed as a signed 32-bit number, so 0x8004DB08 reads -2147165432. The first
    // three cases come out under the plain word Error; the others show their name, with or without
    // a description after the dash.
    struct Case {
        RECERR code;
        const char* text;
    } cases[] = {
        {L_ERROR_FILE_FORMAT, " Error (-2147165680) - "},
        {L_CANCELED, " Error (-2147171323) - "},
        {(RECERR)0x8004DB08, " Error (-2147165432) - "},
        {L_ERROR_MUSTINIT, " L_ERROR_MUSTINIT (-2147171317) - User have to initialize Vantu: "},
        {L_ERROR_YETINIT, " L_ERROR_YETINIT (312324) - User initializes yet Vantu: "},
        {L_OK, " L_OK (0) - "},
    };
    for (const Case& c : cases) {
        lines.clear();
        log.WriteError(c.code);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0], c.text);
    }

    lines.clear();
    // The last part of the id is printed in hexadecimal without padding: 0x2A appears as 2a.
    log.NewError("TRV", "VantuPtr", 1, "Not found", L_ERROR_OBJID, VantuMakeId(1, 0, 0x2A), 2);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], " L_ERROR_OBJID (-2147165688) - Bad Object Id: ");
    EXPECT_EQ(lines[1], " (1:0:2a) - Not found");

    lines.clear();
    // A fatal error is a single line that holds the number without its name, and a null id is
    // printed as 0:0:0.
    log.NewFatalError("TRV", "VantuMgr", 1, "Error in CVantuManager Constructor", L_FERROR_MEMORY, 0, 2);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], " -2147165438 - (0:0:0) - Error in CVantuManager Constructor");
}

TEST_F(Errors, LongLinesAreCutAtTheLineBuffer) {
    std::vector<std::string> lines;
    vantu::test::SetLogCapture([&](const char* line) { lines.push_back(line); });
    std::string huge(5000, 'x');
    // Of 5000 characters 511 arrive, and as one line: the rest is dropped, not carried over to a
    // second one.
    g_pVantuManager->GetLog()->Write("%s", huge.c_str());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].size(), 511u);
}

TEST_F(Errors, DummyLogFormatsNothing) {
    std::vector<std::string> lines;
    vantu::test::SetLogCapture([&](const char* line) { lines.push_back(line); });
    g_pVantuManager->GetDummyLog()->Write("%s", "BEGIN L_Something: ");
    EXPECT_TRUE(lines.empty());
}

TEST(LogType, LettersOfLevels) {
    // Levels are compared as whole values, not as bits: 2, 4 and 8 have letters of their own, but
    // 6, which is 2 and 4 together, falls back to i like every other level listed.
    const std::pair<uint32_t, char> cases[] = {{0, 'i'}, {1, 'i'}, {2, 'f'}, {3, 'i'}, {4, 'e'},
                                               {5, 'i'}, {6, 'i'}, {7, 'i'}, {8, 'd'}, {9, 'i'}};
    for (auto [level, letter] : cases) EXPECT_EQ(CLLog::GetLogType(level), static_cast<uint32_t>(letter)) << level;
}

} // namespace
