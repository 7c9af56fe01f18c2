// Initialisation and shut-down of the library, and the last-error record they leave behind.
#include <gtest/gtest.h>

#include "VantuStorage.h"
#include "core/VantuMgr.h"
#include "korvi/korvi.h"

namespace {

// Inits are counted, so one quit may not be enough. The loop also cleans up when a failed
// assertion ends a test between init and quit, which would otherwise leave a manager for the next
// test.
class LifeCycle : public ::testing::Test {
protected:
    void TearDown() override {
        while (g_pVantuManager) L_QuitVantu();
    }
};

// Refused quits must not lower the init count. If they did, the later init and quit would no
// longer match.
TEST_F(LifeCycle, QuitBeforeInitIsRefusedAndInitStillWorks) {
    EXPECT_EQ(L_QuitVantu(), L_ERROR_MUSTINIT);
    EXPECT_EQ(L_QuitVantu(), L_ERROR_MUSTINIT);
    ASSERT_EQ(L_InitVantu(nullptr), L_OK);
    EXPECT_NE(g_pVantuManager, nullptr);
    EXPECT_EQ(L_QuitVantu(), L_OK);
    EXPECT_EQ(g_pVantuManager, nullptr);
}

// The second init only raises the count. It keeps the manager and the defaults location of the
// first, so &q is ignored, and the first of the two quits destroys nothing.
TEST_F(LifeCycle, InitsAreCountedAndTheLastQuitDestroys) {
    int p = 0, q = 0;
    ASSERT_EQ(L_InitVantu(&p), L_OK);
    CVantuManager* first = g_pVantuManager;
    ASSERT_EQ(L_InitVantu(&q), L_OK);
    EXPECT_EQ(g_pVantuManager, first);
    EXPECT_EQ(L_GetDefaultsLocation(), &p);
    EXPECT_EQ(L_QuitVantu(), L_OK);
    EXPECT_NE(g_pVantuManager, nullptr);
    EXPECT_EQ(L_QuitVantu(), L_OK);
    EXPECT_EQ(g_pVantuManager, nullptr);
    EXPECT_EQ(L_QuitVantu(), L_ERROR_MUSTINIT);
}

TEST_F(LifeCycle, VersionNeedsNoInitialisation) {
    uint32_t version = 0;
    L_GetVantuVersion(&version);
    EXPECT_EQ(version, 8197u);
    L_GetVantuVersion(nullptr); // a null out-pointer is ignored
    ASSERT_EQ(L_InitVantu(nullptr), L_OK);
    // Cleared so that the second answer cannot be left over from the first.
    version = 0;
    L_GetVantuVersion(&version);
    EXPECT_EQ(version, 8197u);
}

// The limit is adjusted during init, so each case sets it beforehand and runs a full init and
// quit. 1011 and 1012 sit on either side of the comparison, and 2048 shows that a higher limit is
// not lowered.
TEST_F(LifeCycle, OpenFileLimitIsRaisedTo1012OnlyWhenLower) {
    struct Case {
        int before;
        int after;
    } cases[] = {{256, 1012}, {1011, 1012}, {1012, 1012}, {2048, 2048}};
    for (const Case& c : cases) {
        korvi::test::SetMaxStdio(c.before);
        ASSERT_EQ(L_InitVantu(nullptr), L_OK);
        EXPECT_EQ(_getmaxstdio(), c.after) << "limit before: " << c.before;
        ASSERT_EQ(L_QuitVantu(), L_OK);
    }
}

// The last-error record lives in the manager and goes with it, so even reading it needs an
// initialised library.
TEST_F(LifeCycle, StoreFunctionsAnswerNotInitialisedAfterTheLastQuit) {
    ASSERT_EQ(L_InitVantu(nullptr), L_OK);
    ASSERT_EQ(L_QuitVantu(), L_OK);
    EXPECT_EQ(L_GetLastError(nullptr, nullptr, nullptr, nullptr, nullptr), L_ERROR_MUSTINIT);
    EXPECT_EQ(L_DeleteLastError(), L_ERROR_MUSTINIT);
}

TEST_F(LifeCycle, LastErrorAfterDeleteIsEmpty) {
    ASSERT_EQ(L_InitVantu(nullptr), L_OK);
    g_pVantuManager->SetLastError(L_ERROR_OBJID, "Not found", 7, "VantuPtr", 12);
    const char* message = nullptr;
    const char* file = nullptr;
    _LS_OBJID id = 0;
    uint32_t line = 0;
    _LS_TIME time{};
    // The return value is the recorded error code itself, not a report on whether the call worked.
    EXPECT_EQ(L_GetLastError(&message, &id, &file, &line, &time), L_ERROR_OBJID);
    EXPECT_STREQ(message, "Not found");
    EXPECT_STREQ(file, "VantuPtr");
    EXPECT_EQ(id, 7u);
    EXPECT_EQ(line, 12u);

    EXPECT_EQ(L_DeleteLastError(), L_OK);
    // Filled with nines, so the zero sum below shows that the call wrote the time.
    time = _LS_TIME{9, 9, 9};
    // L_OK now means that no error is recorded. The strings come back empty but not null, so
    // callers can read them without a check.
    EXPECT_EQ(L_GetLastError(&message, &id, &file, &line, &time), L_OK);
    EXPECT_STREQ(message, "");
    EXPECT_STREQ(file, "");
    EXPECT_EQ(id, 0u);
    EXPECT_EQ(line, 0u);
    EXPECT_EQ(time.hour + time.minute + time.second, 0u);
}

} // namespace
