// Threads working side by side, each on pages of its own, for a bounded time: every thread checks
// that it reads back exactly what it wrote, whatever the others do meanwhile. Once with a page file
// for each thread, once with the threads on their own pages of one shared storage while another
// thread saves the session again and again (a save keeps every object where it was, walks
// included), and once with threads that open the pages of a storage from their files again and
// again (a call that opens a page file reads it with the section given up while others use it)
// while another thread changes and saves those pages: no reader may see a value older than one
// already set. And once with large letter records that grow by thousands of letters and lose them
// again, so that saves pack their files: threads on page files of their own, threads on their own
// pages of one storage, one thread saving the storage and walking its pages, in rounds between
// which every file is closed and opened again; each read-back is compared with what was written,
// and at the end every page, opened for reading, holds its last state. Built also under
// ThreadSanitizer (the tsan preset), which must report nothing.
//
// Each test runs its threads for 1.5 seconds, or for VANTU_STRESS_SECONDS seconds when set; the
// large records' test names the seed of its writers' choices (VANTU_STRESS_SEED sets it).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "VantuDocument.h"
#include "VantuNames.h"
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

std::chrono::milliseconds RunTimeFromEnvironment() {
    const char* seconds = std::getenv("VANTU_STRESS_SECONDS");
    if (!seconds || !*seconds) return std::chrono::milliseconds(1500);
    return std::chrono::milliseconds(std::max(1L, std::strtol(seconds, nullptr, 10)) * 1000);
}
const std::chrono::milliseconds kRunTime = RunTimeFromEnvironment();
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

// ---- letter records that grow and shrink ---------------------------------------------------------

// A record this much larger than the page's usual letters leaves the file mostly free once the
// letters go again: the next save packs the file.
constexpr uint32_t kGrowth = 2000;

// A letter that tells which writer wrote it, at which of its changes, and where among the letters
// of that change.
_LS_LETTER Stamped(uint32_t writer, uint32_t change, uint32_t i) {
    _LS_LETTER l{};
    l.code = static_cast<uint16_t>(u'a' + (change + i) % 26);
    l.rect = tagRECT{static_cast<int32_t>(i), static_cast<int32_t>(change), static_cast<int32_t>(i + 8),
                     static_cast<int32_t>(change + 9)};
    l.aux32a = writer << 24 | (change & 0xFFFFFF);
    l.aux32b = i;
    return l;
}

std::vector<_LS_LETTER> StampedLetters(uint32_t writer, uint32_t change, size_t n) {
    std::vector<_LS_LETTER> letters(n);
    for (size_t i = 0; i < n; ++i) letters[i] = Stamped(writer, change, static_cast<uint32_t>(i));
    return letters;
}

// How `count` letters differ from `expected`; "" when they are the same.
std::string Differs(const _LS_LETTER* letters, uint32_t count, const std::vector<_LS_LETTER>& expected) {
    if (count != expected.size())
        return std::to_string(count) + " letters read back, not " + std::to_string(expected.size());
    for (uint32_t i = 0; i < count; ++i) {
        const _LS_LETTER& a = letters[i];
        const _LS_LETTER& b = expected[i];
        if (a.code != b.code || a.rect.left != b.rect.left || a.rect.top != b.rect.top ||
            a.aux32a != b.aux32a || a.aux32b != b.aux32b)
            return "letter " + std::to_string(i) + " of " + std::to_string(count) + " read back differs";
    }
    return "";
}

// What a call answered, with the last error recorded (by this thread or, meanwhile, another).
std::string Answer(const char* what, RECERR rc) {
    const char* message = nullptr;
    L_GetLastError(&message, nullptr, nullptr, nullptr, nullptr);
    const char* name = L_GetErrorName(rc);
    return std::string(what) + " answered " + (name ? name : std::to_string(rc)) + " (last error \"" +
           (message ? message : "") + "\")";
}

// The letters of the page whose header is given, compared with `expected`: "" when they match.
std::string ReadBack(_LS_OBJID header, const std::vector<_LS_LETTER>& expected) {
    _LS_OBJID physical = 0;
    RECERR rc = L_PGGetPhysicalPage(header, &physical);
    if (rc != L_OK) return Answer("L_PGGetPhysicalPage", rc);
    if ((rc = L_PPGOpenLPhysicalPage(physical)) != L_OK) return Answer("L_PPGOpenLPhysicalPage", rc);
    const _LS_LETTER* letters = nullptr;
    uint32_t count = 0;
    rc = L_PPGGetLetters(physical, &letters, &count);
    std::string wrong = rc != L_OK ? Answer("L_PPGGetLetters", rc) : Differs(letters, count, expected);
    rc = L_PPGCloseLPhysicalPage(physical);
    if (rc != L_OK && wrong.empty()) wrong = Answer("L_PPGCloseLPhysicalPage", rc);
    return wrong;
}

// The pages a storage's document walks, by path; `wrong` gets what went wrong.
std::map<std::u16string, _LS_OBJID> WalkPages(_LS_OBJID document, std::vector<std::string>& wrong) {
    std::map<std::u16string, _LS_OBJID> pages;
    RECERR rc = L_DDOpenDLogicalDocument(document);
    if (rc != L_OK) {
        wrong.push_back(Answer("L_DDOpenDLogicalDocument", rc));
        return pages;
    }
    if ((rc = L_DDInitPageIterator(document)) != L_OK) wrong.push_back(Answer("L_DDInitPageIterator", rc));
    for (size_t n = 0; rc == L_OK && n < 1000; ++n) {
        _LS_OBJID header = 0;
        const VWCHAR* path = nullptr;
        if ((rc = L_DDNextPage(document, &header, &path)) != L_OK)
            wrong.push_back(Answer("L_DDNextPage", rc));
        if (rc != L_OK || header == 0) break;
        pages[path ? path : u""] = header;
    }
    if ((rc = L_DDCloseDLogicalDocument(document)) != L_OK)
        wrong.push_back(Answer("L_DDCloseDLogicalDocument", rc));
    return pages;
}

// One thread's page, a page file of its own or a page of the shared storage, which that thread
// alone changes: it keeps what the page must hold. Its work stops at the first call that fails or
// the first read-back that differs.
struct LetterWriter {
    uint32_t id = 0;
    std::u16string path;
    bool ownFile = false;
    _LS_OBJID header = 0; // a storage page's header, as the storage names it this round
    std::vector<_LS_LETTER> expected;
    uint64_t random = 0;
    uint32_t changes = 0;
    int reopens = 0;
    std::vector<std::string> wrong;

    bool Note(const std::string& what) {
        wrong.push_back("change " + std::to_string(changes) + ", " + std::to_string(expected.size()) +
                        " letters: " + what);
        return false;
    }
    bool Check(RECERR rc, const char* what) { return rc == L_OK || Note(Answer(what, rc)); }
    uint32_t Below(uint32_t n) {
        uint64_t z = (random += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return n ? static_cast<uint32_t>((z ^ (z >> 31)) % n) : 0;
    }

    // The page file (or the page's header) and its physical page opened.
    bool Open(_LS_OBJID& physical) {
        if (ownFile) {
            header = L_OpenVantuPage(path.c_str(), 0);
            if (!header)
                return Note(
                    Answer("L_OpenVantuPage", L_GetLastError(nullptr, nullptr, nullptr, nullptr, nullptr)));
        } else if (!Check(L_PGOpenPage(header), "L_PGOpenPage")) {
            return false;
        }
        return Check(L_PGGetPhysicalPage(header, &physical), "L_PGGetPhysicalPage") &&
               Check(L_PPGOpenLPhysicalPage(physical), "L_PPGOpenLPhysicalPage");
    }
    bool Close(_LS_OBJID physical) {
        if (!Check(L_PPGCloseLPhysicalPage(physical), "L_PPGCloseLPhysicalPage")) return false;
        return ownFile ? Check(L_CloseVantuPage(header), "L_CloseVantuPage")
                       : Check(L_PGClosePage(header), "L_PGClosePage");
    }
    bool ReadBack(_LS_OBJID physical) {
        const _LS_LETTER* letters = nullptr;
        uint32_t count = 0;
        if (!Check(L_PPGGetLetters(physical, &letters, &count), "L_PPGGetLetters")) return false;
        const std::string differs = Differs(letters, count, expected);
        return differs.empty() || Note(differs);
    }

    // One change: thousands of letters more while the page is small, all but a few deleted while it
    // is large, else letters changed in place, a few inserted or deleted, or all replaced by a few.
    bool Change(_LS_OBJID physical) {
        const uint32_t change = ++changes;
        const uint32_t count = static_cast<uint32_t>(expected.size());
        const uint32_t roll = Below(100);
        const auto at32 = [](uint32_t v) { return static_cast<int32_t>(v); };
        if ((count < 500 && roll < 40) || (roll >= 75 && roll < 85) || count == 0) {
            const uint32_t n = roll < 40 ? kGrowth + Below(1000) : 1 + Below(20), at = Below(count + 1);
            const std::vector<_LS_LETTER> letters = StampedLetters(id, change, n);
            const RECERR rc = at == count
                                  ? L_PPGAddLetters(physical, letters.data(), at32(n))
                                  : L_PPGInsertBeforeLetters(physical, at32(at), letters.data(), at32(n));
            expected.insert(expected.begin() + at, letters.begin(), letters.end());
            return Check(rc, at == count ? "L_PPGAddLetters" : "L_PPGInsertBeforeLetters");
        }
        if ((count >= 500 && roll < 60) || (roll >= 85 && roll < 95)) {
            const uint32_t keep =
                roll < 60 ? std::min(count - 1, 8 + Below(64)) : count - std::min(count, 1 + Below(8));
            const uint32_t first = Below(keep + 1), last = first + (count - keep);
            expected.erase(expected.begin() + first, expected.begin() + last);
            return Check(L_PPGDeleteLetters(physical, _LS_COUNTRANGE{at32(first), at32(last)}),
                         "L_PPGDeleteLetters");
        }
        if (roll < 75) {
            // In place, the count unchanged: to the end, or over a stretch.
            const uint32_t at = Below(count), n = Below(2) ? count - at : 1 + Below(count - at);
            const std::vector<_LS_LETTER> letters = StampedLetters(id, change, n);
            std::copy(letters.begin(), letters.end(), expected.begin() + at);
            return Check(L_PPGModifyLetters(physical, at32(at), letters.data(), at32(n)),
                         "L_PPGModifyLetters");
        }
        expected = StampedLetters(id, change, 1 + Below(64));
        return Check(L_PPGSetLetters(physical, expected.data(), at32(static_cast<uint32_t>(expected.size()))),
                     "L_PPGSetLetters");
    }

    // Until `end`: a change and its read-back, now and then a save of the page's own file, and now
    // and then a close and an open again, read back at once. A page of the storage is also left
    // closed for a while: each change then opens its physical page for itself and closes it
    // again, and the page goes back to the closed-page cache with that change unsaved.
    void Run(Clock::time_point end) {
        _LS_OBJID physical = 0;
        bool held = ownFile || Below(4) == 0;
        if (held && !Open(physical)) return;
        while (Clock::now() < end) {
            if (!held && (!Check(L_PGGetPhysicalPage(header, &physical), "L_PGGetPhysicalPage") ||
                          !Check(L_PPGOpenLPhysicalPage(physical), "L_PPGOpenLPhysicalPage")))
                return;
            bool done = Change(physical) && ReadBack(physical);
            if (!held) done = Check(L_PPGCloseLPhysicalPage(physical), "L_PPGCloseLPhysicalPage") && done;
            if (!done) return;
            // The saver, which works through many calls, gets its turn between two changes.
            std::this_thread::yield();
            if (ownFile && Below(2) == 0 && !Check(L_SaveVantuSession(header), "L_SaveVantuSession")) return;
            if (Below(3) != 0) continue;
            ++reopens;
            if (held && !Close(physical)) return;
            held = ownFile || Below(4) == 0;
            if (held && (!Open(physical) || !ReadBack(physical))) return;
        }
        if (held) Close(physical);
    }
};

// Saves the shared storage again and again and walks its pages: the idle pages, which nobody
// changes, are read back, and so send the writers' closed pages out of the closed-page cache.
struct StorageSaver {
    _LS_OBJID storage = 0, document = 0;
    const std::map<std::u16string, std::vector<_LS_LETTER>>* idle = nullptr;
    size_t pages = 0; // the storage's pages: the writers' and the idle ones
    int saves = 0, failedSaves = 0, walks = 0;
    std::vector<std::string> wrong;

    void Note(const std::string& what) {
        if (wrong.size() < 10) wrong.push_back("save " + std::to_string(saves) + ": " + what);
    }
    void Run(Clock::time_point end) {
        while (Clock::now() < end) {
            ++saves;
            const RECERR rc = L_SaveVantuSession(storage);
            if (rc != L_OK) {
                ++failedSaves;
                Note(Answer("L_SaveVantuSession", rc));
            }
            ++walks;
            std::vector<std::string> walkWrong;
            const std::map<std::u16string, _LS_OBJID> walked = WalkPages(document, walkWrong);
            for (const std::string& what : walkWrong) Note(what);
            if (walked.size() != pages)
                Note("the walk gives " + std::to_string(walked.size()) + " pages of " +
                     std::to_string(pages));
            for (const auto& [path, letters] : *idle) {
                const auto it = walked.find(path);
                if (it == walked.end()) continue;
                const std::string differs = ReadBack(it->second, letters);
                if (!differs.empty()) Note("idle page " + vtest::U8(path) + ": " + differs);
            }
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

TEST_F(ThreadsStress, LargeRecordsGrowAndShrinkOnPageFilesAndStoragePagesWhileAnotherThreadSavesAndWalks) {
    // Two threads on page files of their own, three on their own pages of one storage, one saving
    // the storage and walking its pages; six idle pages of the storage make more pages than the
    // closed-page cache keeps.
    constexpr uint32_t kOwnFiles = 2, kStorageWriters = 3, kIdle = 6;
    const std::u16string book = m_dir.wfile("book.qzt");
    std::vector<LetterWriter> writers(kOwnFiles + kStorageWriters);
    std::map<std::u16string, std::vector<_LS_LETTER>> idle;
    // The writers' choices come from a seed (VANTU_STRESS_SEED fixes it); the threads' timing does not.
    const char* fixedSeed = std::getenv("VANTU_STRESS_SEED");
    const uint64_t seed =
        fixedSeed && *fixedSeed ? std::strtoull(fixedSeed, nullptr, 10) : uint64_t{std::random_device{}()};
    for (uint32_t i = 0; i < writers.size(); ++i) {
        LetterWriter& w = writers[i];
        w.id = i + 1;
        w.ownFile = i < kOwnFiles;
        w.path = m_dir.wfile((w.ownFile ? "own" : "page") + std::to_string(i) + ".qzp");
        w.expected = StampedLetters(w.id, 0, 64);
        w.random = seed * 31 + i;
    }
    // Every file made and closed: the first round opens them again, their records not built.
    for (LetterWriter& w : writers) {
        if (!w.ownFile) continue;
        const _LS_OBJID header = L_NewVantuPage(w.path.c_str(), 0);
        ASSERT_NE(header, 0u);
        const _LS_OBJID physical = L_PGAddPhysicalPage(header, 64, w.expected.data());
        ASSERT_NE(physical, 0u);
        ASSERT_EQ(L_PPGCloseLPhysicalPage(physical), L_OK);
        ASSERT_EQ(L_CloseVantuPage(header), L_OK);
    }
    {
        const _LS_OBJID storage = L_NewVantuStorage(book.c_str(), 0);
        ASSERT_NE(storage, 0u);
        const _LS_OBJID document = L_SAddNewLogicalDocument(storage);
        ASSERT_NE(document, 0u);
        std::vector<std::pair<std::u16string, const std::vector<_LS_LETTER>*>> pages;
        for (const LetterWriter& w : writers)
            if (!w.ownFile) pages.emplace_back(w.path, &w.expected);
        for (uint32_t k = 0; k < kIdle; ++k) {
            const std::u16string path = m_dir.wfile("idle" + std::to_string(k) + ".qzp");
            idle[path] = StampedLetters(100 + k, 0, 100 * (k + 1));
            pages.emplace_back(path, &idle[path]);
        }
        for (const auto& [path, letters] : pages) {
            const _LS_OBJID header = L_DDAddNewPage(document, path.c_str());
            ASSERT_NE(header, 0u);
            const _LS_OBJID physical =
                L_PGAddPhysicalPage(header, static_cast<int32_t>(letters->size()), letters->data());
            ASSERT_NE(physical, 0u);
            ASSERT_EQ(L_PPGCloseLPhysicalPage(physical), L_OK);
            ASSERT_EQ(L_PGClosePage(header), L_OK);
        }
        ASSERT_EQ(L_DDCloseDLogicalDocument(document), L_OK);
        ASSERT_EQ(L_CloseVantuStorage(storage), L_OK);
    }

    // Rounds of at most two seconds, at least three; between them every file is closed and the
    // storage opened again, every other time with each page read back at once (the others leave
    // the pages' records unbuilt until their writers change them).
    const Clock::time_point deadline = Clock::now() + kRunTime;
    const auto roundTime = std::min<std::chrono::milliseconds>(kRunTime / 3, std::chrono::seconds(2));
    StorageSaver saver;
    saver.idle = &idle;
    saver.pages = kStorageWriters + kIdle;
    int rounds = 0;
    bool stopped = false;
    while (!stopped && (rounds == 0 || Clock::now() < deadline)) {
        ++rounds;
        const _LS_OBJID storage = L_OpenVantuStorage(book.c_str(), 0);
        ASSERT_NE(storage, 0u) << "round " << rounds;
        _LS_OBJID document = 0;
        ASSERT_EQ(L_SGetLogicalDocument(storage, &document), L_OK);
        std::vector<std::string> walkWrong;
        const std::map<std::u16string, _LS_OBJID> headers = WalkPages(document, walkWrong);
        for (const std::string& what : walkWrong) ADD_FAILURE() << "round " << rounds << ": " << what;
        ASSERT_EQ(headers.size(), saver.pages) << "round " << rounds;
        for (LetterWriter& w : writers) {
            if (w.ownFile) continue;
            const auto it = headers.find(w.path);
            ASSERT_NE(it, headers.end()) << vtest::U8(w.path);
            w.header = it->second;
            if (rounds % 2 == 1) {
                EXPECT_EQ(ReadBack(w.header, w.expected), "") << "writer " << w.id << ", round " << rounds;
            }
        }
        saver.storage = storage;
        saver.document = document;

        const Clock::time_point end = std::min(deadline, Clock::now() + roundTime);
        std::vector<std::thread> threads;
        for (LetterWriter& w : writers) threads.emplace_back([&w, end] { w.Run(end); });
        threads.emplace_back([&saver, end] { saver.Run(end); });
        for (std::thread& t : threads) t.join();

        stopped = !saver.wrong.empty() || std::any_of(writers.begin(), writers.end(),
                                                      [](const LetterWriter& w) { return !w.wrong.empty(); });
        // What a failed round leaves open goes with the library at the test's end.
        if (stopped) break;
        const RECERR closed = L_CloseVantuStorage(storage);
        if (closed != L_OK) {
            ADD_FAILURE() << "round " << rounds << ": " << Answer("L_CloseVantuStorage", closed);
            stopped = true;
        }
    }
    int changes = 0, reopens = 0;
    for (const LetterWriter& w : writers) {
        changes += static_cast<int>(w.changes);
        reopens += w.reopens;
        for (const std::string& what : w.wrong)
            ADD_FAILURE() << "writer " << w.id << (w.ownFile ? " (page file)" : " (storage page)")
                          << ", round " << rounds << ": " << what;
    }
    for (const std::string& what : saver.wrong) ADD_FAILURE() << "saver, round " << rounds << ": " << what;
    EXPECT_EQ(saver.failedSaves, 0) << "of " << saver.saves << " saves";
    std::printf("seed %llu: %d rounds, %d changes, %d closes and opens, %d saves (%d failed), %d walks\n",
                static_cast<unsigned long long>(seed), rounds, changes, reopens, saver.saves,
                saver.failedSaves, saver.walks);
    if (stopped) return;

    // Every page, opened for reading, holds its last state.
    for (const LetterWriter& w : writers) {
        if (!w.ownFile) continue;
        const _LS_OBJID header = L_OpenVantuPage(w.path.c_str(), 1);
        ASSERT_NE(header, 0u);
        EXPECT_EQ(ReadBack(header, w.expected), "") << "writer " << w.id;
        EXPECT_EQ(L_CloseVantuPage(header), L_OK);
    }
    const _LS_OBJID storage = L_OpenVantuStorage(book.c_str(), 1);
    ASSERT_NE(storage, 0u);
    _LS_OBJID document = 0;
    ASSERT_EQ(L_SGetLogicalDocument(storage, &document), L_OK);
    std::vector<std::string> walkWrong;
    const std::map<std::u16string, _LS_OBJID> headers = WalkPages(document, walkWrong);
    for (const std::string& what : walkWrong) ADD_FAILURE() << "opened for reading: " << what;
    ASSERT_EQ(headers.size(), saver.pages);
    for (const LetterWriter& w : writers) {
        if (w.ownFile) continue;
        ASSERT_TRUE(headers.count(w.path)) << vtest::U8(w.path);
        EXPECT_EQ(ReadBack(headers.at(w.path), w.expected), "") << "writer " << w.id;
    }
    for (const auto& [path, letters] : idle) {
        ASSERT_TRUE(headers.count(path)) << vtest::U8(path);
        EXPECT_EQ(ReadBack(headers.at(path), letters), "") << vtest::U8(path);
    }
    EXPECT_EQ(L_CloseVantuStorage(storage), L_OK);
}

} // namespace
