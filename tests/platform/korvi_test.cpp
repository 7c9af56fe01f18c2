// Runtime support stand-in: conversions, paths, synchronisation, limits, allocation and the
// bounded string helpers.
#include "korvi/korvi.h"
#include "korvi/SpareBlocks.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

// ---- UTF conversion --------------------------------------------------------------------------

TEST(KorviUtf, ValidTextRoundTrips) {
    struct Case {
        const char* utf8;
        std::u16string utf16;
    };
    const Case cases[] = {
        {"", u""},
        {"plain ascii", u"plain ascii"},
        {"\xC3\xA9t\xC3\xA9", u"\u00E9t\u00E9"},                            // 2-byte forms
        {"\xE2\x82\xAC\xEF\xBF\xBF", u"\u20AC\uFFFF"},                      // 3-byte forms
        {"\xF0\x9F\x98\x80", std::u16string{0xD83D, 0xDE00}},               // U+1F600, a pair
        {"\xF0\x90\x80\x80", std::u16string{0xD800, 0xDC00}},               // U+10000, first pair
        {"\xF4\x8F\xBF\xBF", std::u16string{0xDBFF, 0xDFFF}},               // U+10FFFF, last pair
        {"a\xF0\x9F\x98\x80z", std::u16string{u'a', 0xD83D, 0xDE00, u'z'}}, // pair inside text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        Utf8toUtf16 wide(c.utf8);
        EXPECT_EQ(std::u16string(wide.c_str()), c.utf16);
        EXPECT_EQ(wide.length(), c.utf16.size());
        EXPECT_EQ(korvi::Utf8ToUtf16(c.utf8), c.utf16);
        Utf8Str narrow = Utf8Str::ctorwide(c.utf16.c_str());
        EXPECT_STREQ(narrow.c_str(), c.utf8);
        EXPECT_EQ(korvi::Utf16ToUtf8(c.utf16), c.utf8);
    }
}

TEST(KorviUtf, InvalidUtf8BecomesReplacementCharacters) {
    const char16_t R = 0xFFFD;
    struct Case {
        const char* name;
        std::string utf8;
        std::u16string utf16;
    };
    const Case cases[] = {
        {"lone continuation", "a\x80z", {u'a', R, u'z'}},
        {"invalid lead byte", "\xFF\xFE", {R, R}},
        {"overlong slash", "\xC0\xAF", {R, R}},
        {"overlong 3-byte", "\xE0\x80\xAF", {R, R, R}},
        {"encoded surrogate", "\xED\xA0\x80", {R, R, R}},
        {"above U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
        {"truncated at end", "ab\xE2\x82", {u'a', u'b', R}},
        {"truncated pair before ascii", "\xF0\x9F\x98x", {R, u'x'}},
        {"truncated then valid", "\xE2\x82\xC3\xA9", {R, 0xE9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(korvi::Utf8ToUtf16(c.utf8), c.utf16);
        EXPECT_EQ(std::u16string(Utf8toUtf16(c.utf8.c_str()).c_str()), c.utf16);
    }
}

TEST(KorviUtf, UnpairedSurrogatesBecomeReplacementCharacters) {
    const std::string R = "\xEF\xBF\xBD";
    struct Case {
        const char* name;
        std::u16string utf16;
        std::string utf8;
    };
    const Case cases[] = {
        {"lone high at end", {u'a', 0xD800}, "a" + R},
        {"lone low", {0xDC00, u'a'}, R + "a"},
        {"reversed pair", {0xDE00, 0xD83D}, R + R},
        {"high before pair", {0xD83D, 0xD83D, 0xDE00}, R + "\xF0\x9F\x98\x80"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(korvi::Utf16ToUtf8(c.utf16), c.utf8);
        EXPECT_EQ(std::string(Utf8Str::ctorwide(c.utf16.c_str()).c_str()), c.utf8);
    }
}

TEST(KorviUtf, NullInputGivesEmptyText) {
    EXPECT_STREQ(Utf8Str::ctorwide(nullptr).c_str(), "");
    Utf8toUtf16 wide(nullptr);
    ASSERT_NE(wide.c_str(), nullptr);
    EXPECT_EQ(wide.c_str()[0], 0);
}

// ---- paths -------------------------------------------------------------------------------------

TEST(KorviPaths, FullPathFromRelative) {
    struct Case {
        const char* base;
        const char* relative;
        const char* full; // "" = failure
    };
    const Case cases[] = {
        {"/a/b/file.qzt", "img.tif", "/a/b/img.tif"},
        {"/a/b/file.qzt", "../c/img.tif", "/a/c/img.tif"},
        {"/a/b/file.qzt", "./x/./y/../z", "/a/b/x/z"},
        {"/a/b/file.qzt", ".", "/a/b"},
        {"/a/b/file.qzt", "..", "/a"},
        {"/a/b/file.qzt", "../../../..", "/"},
        {"/a/b/", "x", "/a/b/x"},
        {"/file.qzt", ".", "/"},
        {"/a//b/./file.qzt", "x//y/", "/a/b/x/y"},
        {"/a/b/file.qzt", "/p//q/../r/", "/p/r"}, // absolute: only normalised
        {"/a/b/file.qzt", "/", "/"},
        {"/t/\xC3\xA9/f.qzt", "\xF0\x9F\x98\x80.tif", "/t/\xC3\xA9/\xF0\x9F\x98\x80.tif"},
        {"/a/b/file.qzt", "", ""},
        {"", "x", ""},
        // Plain names beside plain folders, and the forms next to them that need normalising.
        {"/file.qzt", "x", "/x"},
        {"/a/b/file.qzt", "p/q.qzt", "/a/b/p/q.qzt"},
        {"/a/b/file.qzt", "x/", "/a/b/x"},
        {"/a/b/file.qzt", "x/..", "/a/b"},
        {"/a/../b/file.qzt", "x", "/b/x"},
        {"/a/./file.qzt", "x", "/a/x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.base) + " + " + c.relative);
        const std::u16string base = korvi::Utf8ToUtf16(c.base), relative = korvi::Utf8ToUtf16(c.relative);
        std::u16string full = CFMUtil::FullPathFromRelative(base, relative);
        EXPECT_EQ(korvi::Utf16ToUtf8(full), c.full);
        // Where the folder and the name are plain, joining them as they are gives the same path.
        std::u16string folder;
        if (CFMUtil::IsPlainName(relative) && CFMUtil::PlainFolderOf(base, folder)) {
            EXPECT_EQ(folder + u'/' + relative, full);
        }
    }
    // What the plain forms accept.
    std::u16string folder;
    EXPECT_TRUE(CFMUtil::PlainFolderOf(u"/a/b/file.qzt", folder));
    EXPECT_EQ(folder, u"/a/b");
    EXPECT_TRUE(CFMUtil::PlainFolderOf(u"/file.qzt", folder));
    EXPECT_EQ(folder, u"");
    for (const char16_t* base : {u"", u"a/file.qzt", u"/a//file.qzt", u"/a/./file.qzt", u"/a/../file.qzt"})
        EXPECT_FALSE(CFMUtil::PlainFolderOf(base, folder)) << korvi::Utf16ToUtf8(base);
    EXPECT_TRUE(CFMUtil::IsPlainName(u"p/q.qzt"));
    EXPECT_TRUE(CFMUtil::IsPlainName(u"...x"));
    for (const char16_t* name : {u"", u"/x", u"x/", u".", u"..", u"a/./b", u"a/../b", u"a//b"})
        EXPECT_FALSE(CFMUtil::IsPlainName(name)) << korvi::Utf16ToUtf8(name);
    EXPECT_FALSE(CFMUtil::IsPlainName(std::u16string(u"a\0b", 3)));
    EXPECT_FALSE(CFMUtil::IsPlainName(std::u16string(1, char16_t{0xD800})));
}

// Names of every length up to twenty with one unit exchanged at every place: a zero unit or a
// surrogate half anywhere spoils a name, a '/' does only at either end; the units beside them do not.
TEST(KorviPaths, PlainNamesAreJudgedUnitByUnitAtEveryLengthAndPlace) {
    struct Case {
        char16_t unit;
        bool plainInside; // a name with the unit neither first nor last
        bool plainAtEnds;
    };
    const Case cases[] = {
        {0, false, false},          {0xD800, false, false}, {0xDBFF, false, false}, {0xDC00, false, false},
        {0xDFFF, false, false},     {u'/', true, false},    {0xD7FF, true, true},   {0xE000, true, true},
        {u'.', true, true},         {u'0', true, true},     {0xFFFF, true, true},   {u'\x7F', true, true},
    };
    for (const Case& c : cases)
        for (size_t length = 1; length <= 20; ++length)
            for (size_t at = 0; at < length; ++at) {
                std::u16string name(length, u'a');
                name[at] = c.unit;
                const bool end = at == 0 || at + 1 == length;
                const bool plain = (end ? c.plainAtEnds : c.plainInside) && name != u"." && name != u"..";
                EXPECT_EQ(CFMUtil::IsPlainName(name), plain)
                    << "unit " << static_cast<unsigned>(c.unit) << ", length " << length << ", at " << at;
            }
}

TEST(KorviPaths, RelativePathAndBack) {
    struct Case {
        const char* base;
        const char* full;
        const char* relative; // "" = failure
        const char* back;     // the normalised full path
    };
    const Case cases[] = {
        {"/a/b/file.qzt", "/a/b/img.tif", "img.tif", "/a/b/img.tif"},
        {"/a/b/file.qzt", "/a/b/file.qzt", "file.qzt", "/a/b/file.qzt"},
        {"/a/b/file.qzt", "/a/c/img.tif", "../c/img.tif", "/a/c/img.tif"},
        {"/a/b/file.qzt", "/a/b", ".", "/a/b"},
        {"/a/b/file.qzt", "/a", "..", "/a"},
        {"/a/b/file.qzt", "/x/y", "../../x/y", "/x/y"},
        {"/a/b/file.qzt", "/a/b/c/../d//e", "d/e", "/a/b/d/e"},
        {"/a/bc/file.qzt", "/a/b/x", "../b/x", "/a/b/x"}, // components, not string prefixes
        {"/file.qzt", "/y", "y", "/y"},
        {"/a/b/file.qzt", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.base) + " -> " + c.full);
        std::u16string base = korvi::Utf8ToUtf16(c.base);
        std::u16string rel = CFMUtil::RelativePath(base, korvi::Utf8ToUtf16(c.full));
        EXPECT_EQ(korvi::Utf16ToUtf8(rel), c.relative);
        if (!rel.empty()) {
            EXPECT_EQ(korvi::Utf16ToUtf8(CFMUtil::FullPathFromRelative(base, rel)), c.back);
        }
    }
}

TEST(KorviPaths, RelativeInputIsTakenFromTheWorkingFolder) {
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    EXPECT_EQ(korvi::Utf16ToUtf8(CFMUtil::FullPathFromRelative(u"file.qzt", u".")), cwd);
    EXPECT_EQ(korvi::Utf16ToUtf8(CFMUtil::FullPathFromRelative(u"sub/file.qzt", u"x")),
              std::string(cwd) + "/sub/x");
    EXPECT_EQ(
        korvi::Utf16ToUtf8(CFMUtil::RelativePath(korvi::Utf8ToUtf16(std::string(cwd) + "/f.qzt"), u"sub/x")),
        "sub/x");
}

TEST(KorviPaths, BufferFormsCountUnitsAndFailEmpty) {
    char16_t buffer[8];
    // "/a/b/cd" is 7 units: fits in 8 with its terminator, not in 7.
    EXPECT_TRUE(CFMUtil::GetFullPathFromRelative(u"/a/b/f", u"cd", buffer, 8));
    EXPECT_EQ(std::u16string(buffer), u"/a/b/cd");
    std::fill(std::begin(buffer), std::end(buffer), u'x');
    EXPECT_FALSE(CFMUtil::GetFullPathFromRelative(u"/a/b/f", u"cd", buffer, 7));
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(buffer[7], u'x'); // nothing written past the given size

    EXPECT_TRUE(CFMUtil::GetRelativePath(u"/a/b/f", u"/a/c", buffer, 8));
    EXPECT_EQ(std::u16string(buffer), u"../c");
    std::fill(std::begin(buffer), std::end(buffer), u'x');
    EXPECT_FALSE(CFMUtil::GetRelativePath(u"/a/b/f", u"/a/c", buffer, 4));
    EXPECT_EQ(buffer[0], 0);

    std::fill(std::begin(buffer), std::end(buffer), u'x');
    EXPECT_FALSE(CFMUtil::GetRelativePath(nullptr, u"/a", buffer, 8));
    EXPECT_EQ(buffer[0], 0);
    EXPECT_FALSE(CFMUtil::GetFullPathFromRelative(u"/a/f", nullptr, buffer, 8));
    EXPECT_EQ(buffer[0], 0);
    EXPECT_FALSE(CFMUtil::GetFullPathFromRelative(u"/a/f", u"x", nullptr, 8));
}

// ---- synchronisation ------------------------------------------------------------------------

class KorviSection : public ::testing::Test {
protected:
    void SetUp() override { nsW32_InitializeCriticalSection(&cs); }
    void TearDown() override { nsW32_DeleteCriticalSection(&cs); }

    bool HeldOnOtherThread() {
        bool held = true;
        std::thread([&] { held = nsW32_IsCriticalSectionHeld(&cs); }).join();
        return held;
    }

    // A thread that enters the section once, sets `entered` inside and leaves; returned once the
    // holder (the calling thread) sees it waiting.
    std::thread WaiterSeenWaiting(std::atomic<bool>& entered) {
        std::thread waiter([&] {
            nsW32_EnterCriticalSection(&cs);
            entered = true;
            nsW32_LeaveCriticalSection(&cs);
        });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!nsW32_IsCriticalSectionWanted(&cs) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        return waiter;
    }

    CRITICAL_SECTION cs;
};

TEST_F(KorviSection, RecursionKeepsItHeldUntilTheLastLeave) {
    EXPECT_FALSE(nsW32_IsCriticalSectionHeld(&cs));
    nsW32_EnterCriticalSection(&cs);
    nsW32_EnterCriticalSection(&cs);
    EXPECT_TRUE(nsW32_IsCriticalSectionHeld(&cs));
    EXPECT_FALSE(HeldOnOtherThread());
    nsW32_LeaveCriticalSection(&cs);
    EXPECT_TRUE(nsW32_IsCriticalSectionHeld(&cs));
    nsW32_LeaveCriticalSection(&cs);
    EXPECT_FALSE(nsW32_IsCriticalSectionHeld(&cs));

    // Released for real: another thread can take it now.
    bool entered = false;
    std::thread([&] {
        nsW32_EnterCriticalSection(&cs);
        entered = nsW32_IsCriticalSectionHeld(&cs);
        nsW32_LeaveCriticalSection(&cs);
    }).join();
    EXPECT_TRUE(entered);
}

TEST_F(KorviSection, LeaveByANonOwnerIsIgnored) {
    nsW32_EnterCriticalSection(&cs);
    std::thread([&] { nsW32_LeaveCriticalSection(&cs); }).join();
    EXPECT_TRUE(nsW32_IsCriticalSectionHeld(&cs));
    nsW32_LeaveCriticalSection(&cs);
    nsW32_LeaveCriticalSection(&cs); // one too many: ignored as well
    EXPECT_FALSE(nsW32_IsCriticalSectionHeld(&cs));
}

TEST_F(KorviSection, ExcludesOtherThreads) {
    long counter = 0; // deliberately not atomic: only the section protects it
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 20000; ++i) {
                nsW32_EnterCriticalSection(&cs);
                nsW32_EnterCriticalSection(&cs);
                ++counter;
                nsW32_LeaveCriticalSection(&cs);
                nsW32_LeaveCriticalSection(&cs);
            }
        });
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(counter, 4 * 20000);
}

// "Wanted" is true only for a holder that holds the section once while another thread waits: the
// one moment a call may give it up to do work that needs nothing it guards.
TEST_F(KorviSection, IsWantedOnlyByAWaiterWhileHeldOnce) {
    EXPECT_FALSE(nsW32_IsCriticalSectionWanted(&cs)); // not held
    nsW32_EnterCriticalSection(&cs);
    EXPECT_FALSE(nsW32_IsCriticalSectionWanted(&cs)); // nobody waits
    std::atomic<bool> entered{false};
    std::thread waiter = WaiterSeenWaiting(entered);
    EXPECT_TRUE(nsW32_IsCriticalSectionWanted(&cs));
    nsW32_EnterCriticalSection(&cs);
    EXPECT_FALSE(nsW32_IsCriticalSectionWanted(&cs)); // held twice
    nsW32_LeaveCriticalSection(&cs);
    EXPECT_FALSE(entered.load());
    nsW32_LeaveCriticalSection(&cs);
    waiter.join();
    EXPECT_TRUE(entered.load());
}

// "Used since" tells a holder that another thread waits now or waited since the count it kept.
TEST_F(KorviSection, IsUsedSinceByAWaiterNowOrSinceTheCountKept) {
    uint64_t waits = 99;
    EXPECT_FALSE(nsW32_IsCriticalSectionUsedSince(&cs, 0, &waits)); // never entered
    for (int i = 0; i < 3; ++i) {
        nsW32_EnterCriticalSection(&cs);
        nsW32_LeaveCriticalSection(&cs);
    }
    nsW32_EnterCriticalSection(&cs);
    EXPECT_FALSE(nsW32_IsCriticalSectionUsedSince(&cs, 0, &waits)) << "a thread alone";
    EXPECT_EQ(waits, 99u) << "left as it was";
    std::atomic<bool> entered{false};
    std::thread waiter = WaiterSeenWaiting(entered);
    EXPECT_TRUE(nsW32_IsCriticalSectionUsedSince(&cs, 0, &waits));
    EXPECT_EQ(waits, 1u);
    EXPECT_TRUE(nsW32_IsCriticalSectionUsedSince(&cs, waits, &waits)) << "the waiter still waits";
    nsW32_LeaveCriticalSection(&cs);
    waiter.join();
    nsW32_EnterCriticalSection(&cs);
    EXPECT_TRUE(nsW32_IsCriticalSectionUsedSince(&cs, 0, &waits)) << "waited since";
    EXPECT_FALSE(nsW32_IsCriticalSectionUsedSince(&cs, waits, &waits)) << "not since the count kept";
    nsW32_LeaveCriticalSection(&cs);
}

// A hand-over is a leave of a section held once, with a waiter let in; held twice it is ignored.
TEST_F(KorviSection, HandOverLeavesASectionHeldOnceOnly) {
    nsW32_EnterCriticalSection(&cs);
    nsW32_EnterCriticalSection(&cs);
    nsW32_HandOverCriticalSection(&cs);
    EXPECT_TRUE(nsW32_IsCriticalSectionHeld(&cs));
    nsW32_LeaveCriticalSection(&cs);
    std::atomic<bool> entered{false};
    std::thread waiter = WaiterSeenWaiting(entered);
    nsW32_HandOverCriticalSection(&cs);
    EXPECT_FALSE(nsW32_IsCriticalSectionHeld(&cs));
    waiter.join();
    EXPECT_TRUE(entered.load());
    // Handed over for good: the section works on as before.
    nsW32_EnterCriticalSection(&cs);
    EXPECT_TRUE(nsW32_IsCriticalSectionHeld(&cs));
    nsW32_LeaveCriticalSection(&cs);
}

// The section is not fair to a thread that keeps giving it back and taking it again at once (it
// keeps it, with its data in its own cache), but a waiter must still get in: with the holder
// looping for ever, each waiter's one entry decides when the loop ends. The holder works a little
// inside (the section is free only between its turns) and some of its turns are long, so that
// waiters sleep as well as spin.
TEST_F(KorviSection, AThreadThatKeepsTakingItDoesNotKeepWaitersOut) {
    constexpr int kWaiters = 3;
    std::atomic<int> entered{0};
    std::atomic<bool> started{false};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::thread holder([&] {
        for (long i = 0; entered.load() < kWaiters && std::chrono::steady_clock::now() < deadline; ++i) {
            nsW32_EnterCriticalSection(&cs);
            started = true;
            if (i % 1000 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
            for (const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(2);
                 std::chrono::steady_clock::now() < until;) {
            }
            nsW32_LeaveCriticalSection(&cs);
        }
    });
    while (!started) std::this_thread::yield();
    std::vector<std::thread> waiters;
    for (int t = 0; t < kWaiters; ++t)
        waiters.emplace_back([&] {
            nsW32_EnterCriticalSection(&cs);
            ++entered;
            nsW32_LeaveCriticalSection(&cs);
        });
    for (std::thread& t : waiters) t.join();
    holder.join();
    EXPECT_EQ(entered.load(), kWaiters);
    EXPECT_LT(std::chrono::steady_clock::now(), deadline) << "the waiters got in only once the holder stopped";
}

TEST(KorviSync, ZeroInitialisedSectionWorks) {
    CRITICAL_SECTION cs{};
    nsW32_EnterCriticalSection(&cs);
    EXPECT_TRUE(nsW32_IsCriticalSectionHeld(&cs));
    nsW32_LeaveCriticalSection(&cs);
    EXPECT_FALSE(nsW32_IsCriticalSectionHeld(&cs));
    nsW32_DeleteCriticalSection(&cs);
}

TEST(KorviSync, MutexHandlesRememberTheirNames) {
    int before = korvi::test::OpenMutexCount();
    HANDLE a = nsW32_CreateMutexA(nullptr, 0, "VantuSessionMutex_12_3");
    HANDLE b = nsW32_CreateMutexA(nullptr, 0, "VantuSessionMutex_12_3"); // same name, own handle
    HANDLE unnamed = nsW32_CreateMutexA(nullptr, 0, nullptr);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(unnamed, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(korvi::test::OpenMutexCount(), before + 3);
    EXPECT_STREQ(nsW32_GetMutexName(a), "VantuSessionMutex_12_3");
    EXPECT_STREQ(nsW32_GetMutexName(unnamed), "");

    EXPECT_NE(nsW32_CloseHandle(a), 0);
    EXPECT_EQ(nsW32_GetMutexName(a), nullptr);
    EXPECT_EQ(nsW32_CloseHandle(a), 0); // a second close is refused, not a double free
    EXPECT_STREQ(nsW32_GetMutexName(b), "VantuSessionMutex_12_3");
    EXPECT_NE(nsW32_CloseHandle(b), 0);
    EXPECT_NE(nsW32_CloseHandle(unnamed), 0);
    EXPECT_EQ(nsW32_CloseHandle(nullptr), 0);
    int unknown = 0;
    EXPECT_EQ(nsW32_CloseHandle(&unknown), 0);
    EXPECT_EQ(korvi::test::OpenMutexCount(), before);
}

TEST(KorviSync, ProcessAndThreadIds) {
    EXPECT_EQ(nsW32_GetCurrentProcessId(), static_cast<uint32_t>(getpid()));
    uint32_t mine = nsW32_GetCurrentThreadId();
    EXPECT_EQ(nsW32_GetCurrentThreadId(), mine);
    uint32_t other = 0;
    std::thread([&] { other = nsW32_GetCurrentThreadId(); }).join();
    EXPECT_NE(other, 0u);
    EXPECT_NE(other, mine);
}

// ---- open-file limit and time -------------------------------------------------------------------

class KorviMaxStdio : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0); }
    void TearDown() override {
        setrlimit(RLIMIT_NOFILE, &saved);
        korvi::test::SetMaxStdio(-1);
    }
    struct rlimit saved {};
};

TEST_F(KorviMaxStdio, StartsFromTheSoftLimit) {
    korvi::test::SetMaxStdio(-1);
    int expected = saved.rlim_cur == RLIM_INFINITY || saved.rlim_cur > INT_MAX
                       ? INT_MAX
                       : static_cast<int>(saved.rlim_cur);
    EXPECT_EQ(_getmaxstdio(), expected);
    korvi::test::SetMaxStdio(256);
    EXPECT_EQ(_getmaxstdio(), 256);
}

TEST_F(KorviMaxStdio, SetRaisesTheSoftLimitWithinTheHardLimit) {
    struct rlimit low = saved;
    low.rlim_cur = 256;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
    korvi::test::SetMaxStdio(-1);
    EXPECT_EQ(_getmaxstdio(), 256);

    EXPECT_EQ(_setmaxstdio(1012), 1012);
    EXPECT_EQ(_getmaxstdio(), 1012);
    struct rlimit now {};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &now), 0);
    rlim_t expected = saved.rlim_max == RLIM_INFINITY || saved.rlim_max >= 1012 ? 1012 : 256;
    EXPECT_EQ(now.rlim_cur, expected);

    // A smaller stream limit never lowers the descriptor limit.
    EXPECT_EQ(_setmaxstdio(100), 100);
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &now), 0);
    EXPECT_GE(now.rlim_cur, 256u);
}

TEST_F(KorviMaxStdio, OutOfRangeIsRefusedAndChangesNothing) {
    korvi::test::SetMaxStdio(2048);
    for (int bad : {-1, 0, 19, 8193, INT_MAX}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(_setmaxstdio(bad), -1);
        EXPECT_EQ(_getmaxstdio(), 2048);
    }
    EXPECT_EQ(_setmaxstdio(20), 20);
}

TEST(KorviTime, LocaltimeMatchesTheCLibrary) {
    time_t t = 1700000000;
    struct tm expected {};
    ASSERT_NE(localtime_r(&t, &expected), nullptr);
    struct tm got {};
    EXPECT_EQ(localtime_s(&got, &t), 0);
    EXPECT_EQ(got.tm_hour, expected.tm_hour);
    EXPECT_EQ(got.tm_min, expected.tm_min);
    EXPECT_EQ(got.tm_sec, expected.tm_sec);
    EXPECT_EQ(got.tm_yday, expected.tm_yday);
    EXPECT_EQ(localtime_s(nullptr, &t), EINVAL);
    EXPECT_EQ(localtime_s(&got, nullptr), EINVAL);
}

// ---- memory ------------------------------------------------------------------------------------

class KorviAlloc : public ::testing::Test {
protected:
    void TearDown() override { korvi::test::ClearAllocationFailure(); }
};

TEST_F(KorviAlloc, InjectedFailureHitsExactlyTheNthCall) {
    korvi::test::FailAllocationAfter(3);
    void* a = D_RmAlloc(16);
    void* b = D_RmReAlloc(nullptr, 16);
    void* c = D_RmAlloc(16);
    void* d = D_RmAlloc(16);
    EXPECT_NE(a, nullptr);
    EXPECT_NE(b, nullptr);
    EXPECT_EQ(c, nullptr);
    EXPECT_NE(d, nullptr); // one failure only
    D_RmFree(a);
    D_RmFree(b);
    D_RmFree(d);
}

TEST_F(KorviAlloc, FailedReallocKeepsTheBlock) {
    char* block = static_cast<char*>(D_RmAlloc(8));
    ASSERT_NE(block, nullptr);
    std::memcpy(block, "payload", 8);
    korvi::test::FailAllocationAfter(1);
    EXPECT_EQ(D_RmReAlloc(block, 1 << 20), nullptr);
    EXPECT_STREQ(block, "payload");
    char* grown = static_cast<char*>(D_RmReAlloc(block, 1 << 20));
    ASSERT_NE(grown, nullptr);
    EXPECT_STREQ(grown, "payload");
    D_RmFree(grown);
}

TEST_F(KorviAlloc, ClearDisarmsAndZeroSizesGiveBlocks) {
    korvi::test::FailAllocationAfter(1);
    korvi::test::ClearAllocationFailure();
    void* p = D_RmAlloc(0);
    EXPECT_NE(p, nullptr);
    p = D_RmReAlloc(p, 0); // must not free behind the caller's back and report failure
    EXPECT_NE(p, nullptr);
    D_RmFree(p);
    D_RmFree(nullptr);
}

// ---- 16-bit strings and bounded formatting -----------------------------------------------------

TEST(KorviStrings, SwprintfBounds) {
    struct Case {
        size_t count;
        int value;
        int result;
        std::u16string text;
    };
    const Case cases[] = {
        {32, 12345, 5, u"12345"}, {6, 12345, 5, u"12345"}, // exactly fits with its terminator
        {5, 12345, -1, u"1234"},                           // does not fit: what fits, terminated
        {1, 7, -1, u""},          {32, -42, 3, u"-42"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        char16_t buffer[33];
        std::fill(std::begin(buffer), std::end(buffer), u'#');
        EXPECT_EQ(nsWCrt_swprintf(buffer, c.count, "%d", c.value), c.result);
        EXPECT_EQ(std::u16string(buffer), c.text);
        EXPECT_EQ(buffer[c.count], u'#');
    }
    char16_t buffer[4] = {u'#', u'#', u'#', u'#'};
    EXPECT_EQ(nsWCrt_swprintf(buffer, 0, "%d", 1), -1);
    EXPECT_EQ(buffer[0], u'#');
    EXPECT_EQ(nsWCrt_swprintf(buffer, 4, "%s", "\xC3\xA9t\xC3\xA9"), 3); // UTF-8 widened to units
    EXPECT_EQ(std::u16string(buffer), u"\u00E9t\u00E9");
}

TEST(KorviStrings, CopyBounds) {
    char16_t buffer[6];
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    nsWCrt_wcsncpy(buffer, u"ab", 4); // shorter: padded with 0 up to count
    EXPECT_EQ(std::u16string(buffer, 5), (std::u16string{u'a', u'b', 0, 0, u'#'}));
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    nsWCrt_wcsncpy(buffer, u"abcdef", 4); // longer: count units, no terminator
    EXPECT_EQ(std::u16string(buffer, 5), u"abcd#");

    std::fill(std::begin(buffer), std::end(buffer), u'#');
    EXPECT_EQ(wcscpy_r(buffer, 4, u"abcdef"), buffer);
    EXPECT_EQ(std::u16string(buffer), u"abc");
    EXPECT_EQ(buffer[4], u'#');
    wcscpy_r(buffer, 6, nullptr);
    EXPECT_EQ(buffer[0], 0);
    buffer[0] = u'#';
    wcscpy_r(buffer, 0, u"x");
    EXPECT_EQ(buffer[0], u'#');

    EXPECT_EQ(nsWCrt_wcslen(u"abc"), 3u);
    EXPECT_EQ(nsWCrt_wcslen(u""), 0u);
    EXPECT_EQ(nsWCrt_wcslen(nullptr), 0u);
}

int FormatNarrow(char* buffer, size_t count, const char* format, ...) {
    va_list args;
    va_start(args, format);
    int n = vsprintf_r(buffer, count, format, args);
    va_end(args);
    return n;
}

TEST(KorviStrings, VsprintfIsBoundedAndTerminated) {
    char buffer[8];
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(FormatNarrow(buffer, 6, "%s-%d", "abc", 12345), 5);
    EXPECT_STREQ(buffer, "abc-1");
    EXPECT_EQ(buffer[6], '#');
    EXPECT_EQ(FormatNarrow(buffer, 8, "%d", 42), 2);
    EXPECT_STREQ(buffer, "42");
    buffer[0] = '#';
    EXPECT_EQ(FormatNarrow(buffer, 0, "%d", 42), 0);
    EXPECT_EQ(buffer[0], '#');
}

// ---- diagnostics -------------------------------------------------------------------------------

TEST(KorviDiagnostics, ModulesStayNullSoNothingIsFormatted) {
    EXPECT_EQ(KorviCreateModule(7), 0);
    EXPECT_EQ(g_RecLogModules[7], nullptr);
    EXPECT_EQ(g_ILogManager, nullptr);
}

} // namespace

// Kept blocks: the largest fitting block is handed out (else the smallest larger one), a full
// keeper makes room by freeing its smallest block, and nothing beyond a block's limit or the total
// is kept.
TEST(KorviSpareBlocks, KeepsTheLargestFittingBlocksWithinTheLimits) {
    korvi::SpareBlocks<3, 1000, 1500> spare;
    auto give = [&](size_t size) { spare.Give(std::malloc(size), size); };
    auto take = [&](size_t need, size_t most) {
        size_t capacity = 0;
        void* block = spare.Take(need, most, capacity);
        std::free(block);
        return block ? capacity : 0;
    };
    give(100);
    give(400);
    give(700);
    EXPECT_EQ(take(50, 500), 400u);  // the largest that fits
    EXPECT_EQ(take(50, 90), 100u);   // none fits: the smallest larger one
    EXPECT_EQ(take(800, 900), 0u);   // all too small
    EXPECT_EQ(take(700, 700), 700u); // a size at both bounds fits
    EXPECT_EQ(take(0, SIZE_MAX), 0u);

    give(2000);                      // beyond a block's limit: freed
    EXPECT_EQ(take(0, SIZE_MAX), 0u);
    give(300);
    give(200);
    give(250);
    give(900);                       // three slots: the smallest, 200, goes for it
    EXPECT_EQ(take(0, SIZE_MAX), 900u);
    EXPECT_EQ(take(0, SIZE_MAX), 300u);
    EXPECT_EQ(take(0, SIZE_MAX), 250u);
    EXPECT_EQ(take(0, SIZE_MAX), 0u);
    give(800);
    give(700);
    give(100);                       // over 1,500 in all, and no smaller block to free: freed
    EXPECT_EQ(take(0, SIZE_MAX), 800u);
    EXPECT_EQ(take(0, SIZE_MAX), 700u);
    EXPECT_EQ(take(0, SIZE_MAX), 0u);
}

// A thread keeps one large block for reuse, the larger of those given: a take gets it when it has
// room, writable whole, and only then; a block outside the sizes kept is freed. Each thread keeps
// its own.
TEST(KorviLargeBlocks, AThreadKeepsTheLargerBlockAndHandsItToATakeItServes) {
    constexpr size_t kLarge = korvi::kLargeBlock;
    auto give = [](size_t size) {
        auto* block = static_cast<uint8_t*>(std::malloc(size));
        ASSERT_NE(block, nullptr);
        // Some of its pages in memory, as a used block has them.
        std::memset(block, 0xA5, size_t{1} << 20);
        block[size - 1] = 0xA5;
        korvi::GiveLargeBlock(block, size);
    };
    // The size of the block a take gets (0 for none), after writing every byte of it.
    auto take = [](size_t need) {
        size_t capacity = 0;
        auto* block = static_cast<uint8_t*>(korvi::TakeLargeBlock(need, capacity));
        if (block) {
            std::memset(block, 0x5A, capacity);
            EXPECT_EQ(block[capacity - 1], 0x5A);
        }
        std::free(block);
        return block ? capacity : 0;
    };
    std::thread([&] {
        EXPECT_EQ(take(kLarge), 0u);
        give(kLarge + 8192);
        EXPECT_EQ(take(kLarge - 1), 0u);                          // a smaller take is the allocator's
        EXPECT_EQ(take(kLarge + 8193), 0u);                       // one it has no room for gets nothing
        std::thread([&] { EXPECT_EQ(take(kLarge), 0u); }).join(); // nor does another thread
        EXPECT_EQ(take(kLarge), kLarge + 8192);
        EXPECT_EQ(take(kLarge), 0u); // and it is gone then

        give(kLarge + 4096);
        give(kLarge); // smaller than the one kept: freed
        EXPECT_EQ(take(kLarge), kLarge + 4096);
        give(kLarge);
        give(kLarge + 4096); // larger: kept instead
        EXPECT_EQ(take(kLarge), kLarge + 4096);
        EXPECT_EQ(take(kLarge), 0u);
        give(kLarge - 4096);                 // below the sizes kept: freed
        give(korvi::kLargeBlockKept + 4096); // beyond them: freed
        EXPECT_EQ(take(kLarge - 4096), 0u);
        EXPECT_EQ(take(kLarge), 0u);
        give(kLarge); // kept to the thread's end, and freed then
    }).join();
}

// A block given back after the thread's kept blocks went (by an object of the thread that outlives
// them, or one that a static object frees at the program's end) is freed, once, and nothing more is
// handed out.
TEST(KorviSpareBlocks, ABlockGivenAfterTheThreadsBlocksWentIsFreedOnce) {
    using Spare = korvi::SpareBlocks<2, 1000, 1500>;
    std::thread([] {
        struct Late {
            ~Late() {
                size_t capacity = 0;
                Spare& spare = Blocks();
                spare.Give(std::malloc(100), 100);
                spare.Give(std::malloc(200), 200);
                EXPECT_EQ(spare.Take(0, SIZE_MAX, capacity), nullptr);
            }
            static Spare& Blocks() {
                thread_local Spare blocks;
                return blocks;
            }
        };
        // Made before the kept blocks, so it goes after them.
        thread_local Late late;
        (void)&late;
        Late::Blocks().Give(std::malloc(300), 300);
        Late::Blocks().Give(std::malloc(400), 400);
    }).join();
}
