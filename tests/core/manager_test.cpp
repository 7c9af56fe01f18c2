// Session slots, result buffers and the per-thread copies of the last error.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

#include "VantuStorage.h"
#include "core/VantuMgr.h"
#include "core/VantuObjList.h"

namespace {

// Each test gets a new manager, so slot numbers start at 1 again.
class Manager : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(L_InitVantu(nullptr), L_OK); }
    void TearDown() override {
        while (g_pVantuManager) L_QuitVantu();
    }
    CVantuManager& m() { return *g_pVantuManager; }
};

// A table that only notes that it was destroyed.
struct NotedTable : CVantuObjList {
    // The counter belongs to the test, because the table itself is gone by the time the count is
    // read.
    explicit NotedTable(int* destroyed) : destroyed(destroyed) {}
    ~NotedTable() override { ++*destroyed; }
    int* destroyed;
};

// These tables live on the stack. Every slot has to be released before the test ends, because a
// shut-down deletes the tables it still finds in slots.
TEST_F(Manager, SlotsAreTakenLowestFirstAndReused) {
    int destroyed = 0;
    NotedTable a(&destroyed), b(&destroyed), c(&destroyed);
    EXPECT_EQ(m().AllocSlot(&a), 1);
    EXPECT_EQ(m().AllocSlot(&b), 2);
    EXPECT_NE(m().GetSlotMutex(1), nullptr);
    m().ReleaseSlot(1);
    EXPECT_EQ(m().GetSlotTable(1), nullptr);
    EXPECT_EQ(m().GetSlotMutex(1), nullptr);
    // Slot 1 is free again and is taken before the unused slot 3.
    EXPECT_EQ(m().AllocSlot(&c), 1);
    EXPECT_EQ(m().GetSlotTable(2), &b);
    // FreeSlot takes an object id and finds slot 1 in it, while ReleaseSlot takes the slot number.
    m().FreeSlot(VantuMakeId(1, 0, 5));
    m().ReleaseSlot(2);
    EXPECT_EQ(destroyed, 0) << "freeing a slot does not destroy its table";
}

TEST_F(Manager, SlotMutexesAreNamedByProcessAndSlot) {
    int destroyed = 0;
    NotedTable a(&destroyed);
    ASSERT_EQ(m().AllocSlot(&a), 1);
    std::string expected = "VantuSessionMutex_" + std::to_string(nsW32_GetCurrentProcessId()) + "_1";
    EXPECT_STREQ(nsW32_GetMutexName(m().GetSlotMutex(1)), expected.c_str());
    // Slot 0 has a mutex without any AllocSlot call, since it is never handed out for a table.
    EXPECT_STREQ(nsW32_GetMutexName(m().GetSlotMutex(0)),
                 ("VantuSessionMutex_" + std::to_string(nsW32_GetCurrentProcessId()) + "_0").c_str());
    m().ReleaseSlot(1);
}

// Slots 1 to 239 can be given out, and 0 is the answer when none is left. Slot numbers beyond the
// range give a null table and no access outside the array.
TEST_F(Manager, The240thFileFindsNoSlot) {
    int destroyed = 0;
    NotedTable t(&destroyed);
    for (int i = 1; i < 240; ++i) ASSERT_EQ(m().AllocSlot(&t), i);
    EXPECT_EQ(m().AllocSlot(&t), 0);
    EXPECT_EQ(m().GetSlotTable(240), nullptr);
    EXPECT_EQ(m().GetSlotTable(0xFFFF), nullptr);
    // One stack table sits in 239 slots, so each must be emptied before the shut-down would delete
    // it.
    for (uint16_t i = 1; i < 240; ++i) m().ReleaseSlot(i);
}

TEST_F(Manager, ShutDownDestroysTablesStillInSlots) {
    int destroyed = 0;
    // Allocated with new, because the manager owns a table left in a slot and deletes it on
    // shut-down.
    ASSERT_EQ(m().AllocSlot(new NotedTable(&destroyed)), 1);
    ASSERT_EQ(m().AllocSlot(new NotedTable(&destroyed)), 2);
    int before = korvi::test::OpenMutexCount();
    ASSERT_EQ(L_QuitVantu(), L_OK);
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(korvi::test::OpenMutexCount(), before - 3) << "slot 0, 1 and 2 mutexes closed";
}

// The capacity grows to the needed length, 10 + 4 = 14, and is not rounded up. A reset sets the
// length to 0 but keeps the memory, so 12 bytes then fit without growing.
TEST_F(Manager, ResultBufferGrowsByExactlyWhatIsMissing) {
    const char bytes[16] = "0123456789abcde";
    m().ResetResultBuffer();
    m().AppendToResultBuffer(bytes, 10);
    EXPECT_EQ(m().ResultCapacity(), 10u);
    m().AppendToResultBuffer(bytes, 4);
    EXPECT_EQ(m().ResultCapacity(), 14u);
    EXPECT_EQ(std::memcmp(m().ResultData(), "01234567890123", 14), 0);
    m().ResetResultBuffer();
    m().AppendToResultBuffer(bytes, 12);
    EXPECT_EQ(m().ResultCapacity(), 14u);
    EXPECT_EQ(m().ResultLength(), 12u);
}

TEST_F(Manager, StringsAreAppendedWithTheirTerminator) {
    m().ResetResultBuffer();
    const VWCHAR* w = m().AppendWStringToResultBuffer(u"ab");
    // Three two-byte units, the terminator included. The narrow string adds 3 + 1 bytes, which
    // makes 10.
    EXPECT_EQ(m().ResultLength(), 6u);
    EXPECT_EQ(std::u16string(w), u"ab");
    EXPECT_EQ(reinterpret_cast<uintptr_t>(w) % 2, 0u);
    m().AppendStringToResultBuffer("xyz");
    EXPECT_EQ(m().ResultLength(), 10u);
    // Several appends: the buffer's start is the getter's answer, valid after every growth.
    const VWCHAR* start = static_cast<const VWCHAR*>(m().ResultData());
    EXPECT_EQ(std::u16string(start), u"ab");
    // The narrow string starts right behind the 6 bytes of the wide one, with no padding between.
    EXPECT_STREQ(reinterpret_cast<const char*>(start) + 6, "xyz");
}

TEST_F(Manager, LettersAreAppendedAsFortyByteRecords) {
    m().ResetResultBuffer();
    _LS_LETTER letters[3] = {};
    letters[1].code = u'b';
    // A count of zero or less gives null and leaves the buffer unchanged.
    EXPECT_EQ(m().AppendLettersToResultBuffer(letters, 0), nullptr);
    EXPECT_EQ(m().AppendLettersToResultBuffer(letters, -1), nullptr);
    EXPECT_EQ(m().ResultLength(), 0u);
    const _LS_LETTER* copy = m().AppendLettersToResultBuffer(letters, 3);
    ASSERT_NE(copy, nullptr);
    // 3 records of 40 bytes.
    EXPECT_EQ(m().ResultLength(), 120u);
    EXPECT_EQ(copy[1].code, u'b');
}

TEST_F(Manager, EachThreadHasItsOwnBufferAndErrorCopy) {
    m().ResetResultBuffer();
    m().AppendStringToResultBuffer("main");
    void* mine = m().ResultData();
    void* theirs = nullptr;
    m().SetLastError(L_ERRORS, "shared", 0, "U", 1);
    const char* mineMessage = nullptr;
    // The pointer leads to this thread's own copy of the message, which is why it still reads
    // "shared" after the other thread sets a new error.
    m().GetLastError(&mineMessage, nullptr, nullptr, nullptr, nullptr);
    std::thread other([&] {
        m().ResetResultBuffer();
        m().AppendStringToResultBuffer("other");
        theirs = m().ResultData();
        m().SetLastError(L_ERROR_RANGE, "changed by the other thread", 0, "U", 2);
        const char* message = nullptr;
        m().GetLastError(&message, nullptr, nullptr, nullptr, nullptr);
        // The thread frees its own buffer before it ends. The buffer of the main thread must not
        // be touched by this.
        m().FreeResultBuffer();
    });
    other.join();
    // The main thread's buffer existed the whole time, so the other one cannot have been given the
    // same address.
    EXPECT_NE(mine, theirs);
    EXPECT_STREQ(static_cast<const char*>(m().ResultData()), "main");
    EXPECT_STREQ(mineMessage, "shared") << "another thread's error leaves this thread's copy alone";
}

// The section is entered three times on this thread, so it takes three leaves before another
// thread gets in.
TEST_F(Manager, TheSectionEnteredAgainKeepsOtherThreadsOutUntilItsLastLeave) {
    // Atomic, because this thread reads it while the other may be writing it.
    std::atomic<bool> inside{false};
    m().Enter();
    m().Enter();
    // Entries of the section directly and through the manager mix on one thread.
    nsW32_EnterCriticalSection(m().GetCriticalSection());
    std::thread other([&] {
        m().Enter();
        inside = true;
        m().Leave();
    });
    for (int leaves = 0; leaves < 3; ++leaves) {
        // Gives the other thread time to get in if the section were already free. The check runs
        // before each leave, so the last one is made with a single entry still open.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_FALSE(inside) << "after " << leaves << " of 3 leaves";
        if (leaves == 0)
            nsW32_LeaveCriticalSection(m().GetCriticalSection());
        else
            m().Leave();
    }
    // Returns only once the other thread has got through the section, so after this the flag must
    // be set.
    other.join();
    EXPECT_TRUE(inside);
    // Left as often as entered: the section is free again for this thread's next entry.
    EXPECT_FALSE(nsW32_IsCriticalSectionHeld(m().GetCriticalSection()));
}

} // namespace
