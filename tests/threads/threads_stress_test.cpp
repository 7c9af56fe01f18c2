// Threads working side by side, each on pages of its own, for a bounded time: every thread checks
// that it reads back exactly what it wrote, whatever the others do meanwhile. Once with a page file
// for each thread, once with the threads on their own pages of one shared storage while another
// thread saves the session again and again (a save keeps every object where it was, walks
// included), and once with threads that open the pages of a storage from their files again and
// again (a call that opens a page file reads it with the section given up while others use it)
// while another thread changes and saves those pages: no reader may see a value older than one
// already set. Built also under ThreadSanitizer (the tsan preset), which must report nothing.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "VantuDocument.h"
#include "VantuPage.h"
#include "VantuPhysPage.h"
#include "VantuPhysZones.h"
#include "VantuStorage.h"
#include "core/LPageTable.h"
#include "core/ReadAhead.h"
#include "core/VantuMgr.h"
#include "support/TestSupport.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kLetters = 32;
constexpr auto kRunTime = std::chrono::milliseconds(1500);
// Bounds the words of one page: a thread that has made so many deletes them and starts again.
constexpr size_t kMaxWords = 200;

std::vector<_LS_LETTER> Letters() {
    std::vector<_LS_LETTER> letters(kLetters);
    for (int i = 0; i < kLetters; ++i) {
        letters[i] = _LS_LETTER{};
        letters[i].code = static_cast<uint16_t>(u'a' + i % 26);
        letters[i].rect = tagRECT{100 * i, 0, 100 * i + 90, 100};
    }
    return letters;
}

std::u16string Text(const VWCHAR* text) { return text ? std::u16string(text) : std::u16string(u"(null)"); }

// What one thread wrote on its physical page and found again.
struct Work {
    _LS_OBJID header = 0;
    _LS_OBJID physical = 0;
    _LS_OBJID saveWith = 0; // a file of its own to save now and then (0: somebody else saves)
    int seed = 0;
    int steps = 0;
    std::vector<std::string> wrong; // each value read back that differs from the one written

    void Note(const std::string& what) {
        if (wrong.size() < 20) wrong.push_back(what);
    }

    // Adds a word with flags and two alternatives, reads them back, and now and then walks all
    // the page's words.
    void Step(std::vector<_LS_OBJID>& words) {
        const int i = steps++;
        if (L_PPGOpenLPhysicalPage(physical) != L_OK) return Note("page open");
        const _LS_OBJID word = L_PPGAddPWordInfo(physical);
        if (!word) return Note("word add");
        const uint32_t flags = static_cast<uint32_t>(seed * 100000 + i);
        const std::u16string one = vtest::U16("w" + std::to_string(seed) + "." + std::to_string(i));
        const std::u16string two = one + u"+";
        if (L_PWISetRange(word, _LS_COUNTRANGE{i % kLetters, i % kLetters + 1}) != L_OK ||
            L_PWISetFlags(word, flags) != L_OK || L_PWIAddAlternativeWord(word, one.c_str()) != L_OK ||
            L_PWIAddAlternativeWord(word, two.c_str()) != L_OK)
            Note("word set");
        words.push_back(word);

        uint32_t back = 0;
        if (L_PWIGetFlags(word, &back) != L_OK || back != flags) Note("flags " + std::to_string(i));
        // The alternatives one by one: a save of another thread may come between the steps.
        if (L_PWIInitAlternativeWordIterator(word) != L_OK) Note("alternatives init");
        for (const std::u16string& expected : {one, two}) {
            const VWCHAR* text = nullptr;
            if (L_PWINextAlternativeWord(word, &text) != L_OK || Text(text) != expected)
                Note("alternative " + std::to_string(i) + ": " + vtest::U8(Text(text)));
        }
        if (L_PWIClosePWordInfo(word) != L_OK) Note("word close");

        if (i % 16 == 15) {
            // Every word of the page, in the order they were added.
            if (L_PPGInitPWordInfoIterator(physical, nullptr) != L_OK) Note("words init");
            size_t n = 0;
            for (; n <= words.size(); ++n) {
                _LS_OBJID id = 0;
                _LS_COUNTRANGE range{};
                if (L_PPGNextPWordInfoId(physical, &id, &range) != L_OK) {
                    Note("words step");
                    break;
                }
                if (id == 0) break;
                if (n >= words.size() || id != words[n]) {
                    Note("word " + std::to_string(n) + " of " + std::to_string(words.size()));
                    break;
                }
            }
            if (n != words.size()) Note("words walked " + std::to_string(n) + " of " + std::to_string(words.size()));
        }
        if (L_PPGCloseLPhysicalPage(physical) != L_OK) Note("page close");
        if (saveWith && i % 32 == 31 && L_SaveVantuSession(saveWith) != L_OK) Note("own save");
    }

    void Run(Clock::time_point end) {
        std::vector<_LS_OBJID> words;
        while (Clock::now() < end) {
            Step(words);
            if (words.size() < kMaxWords) continue;
            for (_LS_OBJID word : words)
                if (L_PWIDeletePWordInfo(word) != L_OK) Note("word delete");
            words.clear();
        }
    }
};

class ThreadsStress : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(L_InitVantu(nullptr), L_OK); }
    void TearDown() override {
        while (g_pVantuManager) L_QuitVantu();
    }

    // Runs every work on a thread of its own (and `beside`, when given, on one more until they end).
    template <class Beside> static void RunSideBySide(std::vector<Work>& works, Beside beside) {
        const Clock::time_point end = Clock::now() + kRunTime;
        std::atomic<bool> running{true};
        std::vector<std::thread> threads;
        for (Work& w : works) threads.emplace_back([&w, end] { w.Run(end); });
        std::thread other([&] {
            while (running.load()) beside();
        });
        for (std::thread& t : threads) t.join();
        running = false;
        other.join();
    }

    // Each thread's findings; the pages' open objects are closed again.
    static void ExpectAllReadBack(const std::vector<Work>& works) {
        for (const Work& w : works) {
            EXPECT_GT(w.steps, 0);
            for (const std::string& what : w.wrong) ADD_FAILURE() << "thread " << w.seed << ": " << what;
            EXPECT_EQ(L_PPGCloseLPhysicalPage(w.physical), L_OK);
        }
    }

    vtest::TempDir m_dir;
};

TEST_F(ThreadsStress, EachThreadOnAPageFileOfItsOwn) {
    const std::vector<_LS_LETTER> letters = Letters();
    std::vector<Work> works(4);
    for (int i = 0; i < 4; ++i) {
        const _LS_OBJID header = L_NewVantuPage(m_dir.wfile("page" + std::to_string(i) + ".qzp").c_str(), 0);
        ASSERT_NE(header, 0u);
        works[i].header = header;
        works[i].physical = L_PGAddPhysicalPage(header, kLetters, letters.data());
        ASSERT_NE(works[i].physical, 0u);
        works[i].saveWith = header;
        works[i].seed = i + 1;
    }
    RunSideBySide(works, [] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); });
    ExpectAllReadBack(works);
    for (const Work& w : works) EXPECT_EQ(L_CloseVantuPage(w.header), L_OK);
}

TEST_F(ThreadsStress, ThreadsOnTheirOwnPagesOfOneStorageWhileAnotherSaves) {
    const std::vector<_LS_LETTER> letters = Letters();
    const _LS_OBJID storage = L_NewVantuStorage(m_dir.wfile("book.qzt").c_str(), 0);
    ASSERT_NE(storage, 0u);
    const _LS_OBJID document = L_SAddNewLogicalDocument(storage);
    ASSERT_NE(document, 0u);
    std::vector<Work> works(3);
    for (int i = 0; i < 3; ++i) {
        const _LS_OBJID header = L_DDAddNewPage(document, m_dir.wfile("page" + std::to_string(i) + ".qzp").c_str());
        ASSERT_NE(header, 0u);
        works[i].header = header;
        works[i].physical = L_PGAddPhysicalPage(header, kLetters, letters.data());
        ASSERT_NE(works[i].physical, 0u);
        works[i].seed = i + 1;
    }
    ASSERT_EQ(L_DDCloseDLogicalDocument(document), L_OK);
    std::atomic<int> saves{0}, failedSaves{0};
    RunSideBySide(works, [&] {
        ++saves;
        if (L_SaveVantuSession(storage) != L_OK) ++failedSaves;
    });
    ExpectAllReadBack(works);
    EXPECT_GT(saves.load(), 1);
    EXPECT_EQ(failedSaves.load(), 0);
    for (const Work& w : works) EXPECT_EQ(L_PGClosePage(w.header), L_OK);
    EXPECT_EQ(L_CloseVantuStorage(storage), L_OK);
}

TEST_F(ThreadsStress, PagesOpenedFromTheirFilesWhileAnotherThreadChangesAndSavesThem) {
    // More pages than the closed-page cache keeps, so that pages are opened from their files again
    // and again; each holds one word whose flags count the writer's rounds.
    constexpr size_t kPages = CLPageTable::kClosedPageLimit + 4;
    const std::vector<_LS_LETTER> letters = Letters();
    const _LS_OBJID storage = L_NewVantuStorage(m_dir.wfile("book.qzt").c_str(), 0);
    ASSERT_NE(storage, 0u);
    const _LS_OBJID document = L_SAddNewLogicalDocument(storage);
    ASSERT_NE(document, 0u);
    std::array<_LS_OBJID, kPages> words{};
    for (size_t i = 0; i < kPages; ++i) {
        const _LS_OBJID header = L_DDAddNewPage(document, m_dir.wfile("page" + std::to_string(i) + ".qzp").c_str());
        ASSERT_NE(header, 0u);
        const _LS_OBJID physical = L_PGAddPhysicalPage(header, kLetters, letters.data());
        ASSERT_NE(physical, 0u);
        words[i] = L_PPGAddPWordInfo(physical);
        ASSERT_NE(words[i], 0u);
        ASSERT_EQ(L_PWIClosePWordInfo(words[i]), L_OK);
        ASSERT_EQ(L_PPGCloseLPhysicalPage(physical), L_OK);
        ASSERT_EQ(L_PGClosePage(header), L_OK);
    }
    ASSERT_EQ(L_DDCloseDLogicalDocument(document), L_OK);
    ASSERT_EQ(L_SaveVantuSession(storage), L_OK);
    const uint64_t usedBefore = vantu::readahead::test::UsedCount();

    // The round each word's flags were set to by a call that has returned.
    std::array<std::atomic<uint32_t>, kPages> set{};
    std::atomic<bool> writing{true};
    std::atomic<int> writerFailures{0};
    std::thread writer([&] {
        for (uint32_t round = 1; writing.load(); ++round)
            for (size_t i = 0; i < kPages && writing.load(); ++i) {
                if (L_PWISetFlags(words[i], round) != L_OK || L_SaveVantuSession(storage) != L_OK) ++writerFailures;
                set[i].store(round);
                if (L_ClearVantuSection(storage) != L_OK) ++writerFailures;
            }
    });
    // Readers for the whole run; the writer stops half-way, so that the second half reads pages
    // that nobody changes any more.
    std::vector<std::vector<std::string>> wrong(3);
    std::vector<std::thread> readers;
    const Clock::time_point end = Clock::now() + kRunTime;
    for (size_t r = 0; r < wrong.size(); ++r)
        readers.emplace_back([&, r] {
            std::array<uint32_t, kPages> seen{};
            for (size_t step = r; Clock::now() < end; ++step) {
                const size_t i = step % kPages;
                const uint32_t before = set[i].load();
                uint32_t flags = 0;
                if (L_PWIGetFlags(words[i], &flags) != L_OK) {
                    if (wrong[r].size() < 20) wrong[r].push_back("read of page " + std::to_string(i));
                } else if (flags < before || flags < seen[i]) {
                    if (wrong[r].size() < 20)
                        wrong[r].push_back("page " + std::to_string(i) + ": " + std::to_string(flags) + " after " +
                                           std::to_string(std::max(before, seen[i])));
                }
                seen[i] = std::max(seen[i], flags);
                if (step % 3 == 0) L_ClearVantuSection(storage);
            }
        });
    std::this_thread::sleep_for(kRunTime / 2);
    writing = false;
    writer.join();
    for (std::thread& t : readers) t.join();

    for (size_t r = 0; r < wrong.size(); ++r)
        for (const std::string& what : wrong[r]) ADD_FAILURE() << "reader " << r << ": " << what;
    EXPECT_EQ(writerFailures.load(), 0);
    // The readers did open pages with what they had read outside the section.
    EXPECT_GT(vantu::readahead::test::UsedCount(), usedBefore);
    for (size_t i = 0; i < kPages; ++i) {
        uint32_t flags = 0;
        EXPECT_EQ(L_PWIGetFlags(words[i], &flags), L_OK);
        EXPECT_EQ(flags, set[i].load()) << "page " << i;
    }
    EXPECT_EQ(L_CloseVantuStorage(storage), L_OK);
}

TEST_F(ThreadsStress, APageFileIsReadAheadOnlyOnceAnotherThreadWaitedSinceTheLastOne) {
    // A thread alone opens its page files under the section. Once another thread has waited for
    // the section, the next two page files opened are read with the section given up, whether or
    // not anybody waits at that moment (two threads taking turns each wait about once for every
    // page the other opens); the ones after them only after another wait.
    constexpr size_t kPages = 4;
    const std::vector<_LS_LETTER> letters = Letters();
    const std::u16string path = m_dir.wfile("book.qzt");
    _LS_OBJID storage = L_NewVantuStorage(path.c_str(), 0);
    ASSERT_NE(storage, 0u);
    _LS_OBJID document = L_SAddNewLogicalDocument(storage);
    ASSERT_NE(document, 0u);
    for (size_t i = 0; i < kPages; ++i) {
        const _LS_OBJID header =
            L_DDAddNewPage(document, m_dir.wfile("page" + std::to_string(i) + ".qzp").c_str());
        ASSERT_NE(header, 0u);
        const _LS_OBJID physical = L_PGAddPhysicalPage(header, kLetters, letters.data());
        ASSERT_NE(physical, 0u);
        ASSERT_EQ(L_PPGCloseLPhysicalPage(physical), L_OK);
        ASSERT_EQ(L_PGClosePage(header), L_OK);
    }
    ASSERT_EQ(L_DDCloseDLogicalDocument(document), L_OK);
    ASSERT_EQ(L_CloseVantuStorage(storage), L_OK);

    // Opened again for reading: every page's file is opened by the first call on its header.
    storage = L_OpenVantuStorage(path.c_str(), 1);
    ASSERT_NE(storage, 0u);
    ASSERT_EQ(L_SGetLogicalDocument(storage, &document), L_OK);
    ASSERT_EQ(L_DDOpenDLogicalDocument(document), L_OK);
    ASSERT_EQ(L_DDInitPageIterator(document), L_OK);
    std::vector<_LS_OBJID> headers;
    const VWCHAR* pagePath = nullptr;
    for (_LS_OBJID header = 0; L_DDNextPage(document, &header, &pagePath) == L_OK && header != 0;)
        headers.push_back(header);
    ASSERT_EQ(headers.size(), kPages);
    CRITICAL_SECTION* section = g_pVantuManager->GetCriticalSection();
    const auto readAheads = [] { return vantu::readahead::test::UsedCount(); };
    const auto lettersOf = [&](size_t i) {
        _LS_OBJID physical = 0;
        ASSERT_EQ(L_PGGetPhysicalPage(headers[i], &physical), L_OK);
        ASSERT_EQ(L_PPGOpenLPhysicalPage(physical), L_OK);
        uint32_t count = 0;
        EXPECT_EQ(L_PPGGetNumberOfLetters(physical, &count), L_OK);
        EXPECT_EQ(count, static_cast<uint32_t>(kLetters));
        EXPECT_EQ(L_PPGCloseLPhysicalPage(physical), L_OK);
    };

    uint64_t before = readAheads();
    lettersOf(0);
    EXPECT_EQ(readAheads(), before) << "a thread alone read ahead";

    // Another thread waits for the section, then has it and leaves it before the next call.
    nsW32_EnterCriticalSection(section);
    std::thread waiter([&] {
        nsW32_EnterCriticalSection(section);
        nsW32_LeaveCriticalSection(section);
    });
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(10);
    while (!nsW32_IsCriticalSectionWanted(section) && Clock::now() < deadline) std::this_thread::yield();
    nsW32_LeaveCriticalSection(section);
    waiter.join();

    before = readAheads();
    lettersOf(1);
    lettersOf(2);
    EXPECT_EQ(readAheads(), before + 2) << "the pages opened after another thread waited were not read ahead";
    lettersOf(3);
    EXPECT_EQ(readAheads(), before + 2) << "read ahead with no wait since the last but one";
    EXPECT_EQ(L_DDCloseDLogicalDocument(document), L_OK);
    EXPECT_EQ(L_CloseVantuStorage(storage), L_OK);
}

} // namespace
