// Readers beside saves that move into the file itself (a folder that allows no copy): a read-only
// open never fails or mixes two states because another open saves in place, and a file open
// read-only goes on reading the state it opened. A reader that reads its records on first use keeps
// such saves out while it is open: they fail cleanly, keep their changes, and the next one after
// the reader closed completes them. A reader that opens while a move runs waits for its end.
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "OtherProgram.h"
#include "StorageTest.h"
#include "VantuPhysPage.h"
#include "core/LogCapture.h"
#include "core/VantuFile.h"
#include "support/Failures.h"

using namespace storagetest;

namespace {

namespace fs = std::filesystem;
using vtest::U8;

// The state round `r` of a page file holds: colour r, and letters whose count and code follow from
// r, so that a page whose colour and letters come from two states shows it.
size_t CountOf(uint32_t r) { return 150 + 40 * (r % 4); }
char16_t CodeOf(uint32_t r) { return char16_t(u'A' + r % 26); }

std::vector<_LS_LETTER> Letters(uint32_t r) {
    std::vector<_LS_LETTER> letters(CountOf(r));
    for (size_t i = 0; i < letters.size(); ++i) {
        letters[i] = _LS_LETTER{};
        letters[i].code = CodeOf(r);
        letters[i].rect = tagRECT{int32_t(10 * i), 0, int32_t(10 * i + 8), 20};
    }
    return letters;
}

bool SetRound(_LS_OBJID page, uint32_t r) {
    _LS_OBJID physical = 0;
    const std::vector<_LS_LETTER> letters = Letters(r);
    return L_PGGetPhysicalPage(page, &physical) == L_OK &&
           L_PPGSetLetters(physical, letters.data(), int32_t(letters.size())) == L_OK &&
           L_PGSetBackgroundColor(page, r) == L_OK;
}

// The round the open page holds: "round R", or what is wrong with it.
std::string RoundOf(_LS_OBJID page) {
    uint32_t colour = 0;
    if (L_PGGetBackgroundColor(page, &colour) != L_OK) return "no colour: " + Last().message;
    _LS_OBJID physical = 0;
    const _LS_LETTER* letters = nullptr;
    uint32_t count = 0;
    if (L_PGGetPhysicalPage(page, &physical) != L_OK || L_PPGGetLetters(physical, &letters, &count) != L_OK)
        return "no letters: " + Last().message;
    if (count != CountOf(colour))
        return "colour " + std::to_string(colour) + ", " + std::to_string(count) + " letters";
    for (uint32_t i = 0; i < count; ++i)
        if (letters[i].code != CodeOf(colour))
            return "colour " + std::to_string(colour) + ", letter " + std::to_string(i) + " of another round";
    return "round " + std::to_string(colour);
}

std::string Round(uint32_t r) { return "round " + std::to_string(r); }

// The round of the page file at `path`, opened read-only.
std::string ReadRound(const std::u16string& path) {
    const _LS_OBJID page = L_OpenVantuPage(path.c_str(), 1);
    if (!page) return "not opened: " + Last().message;
    std::string round = RoundOf(page);
    if (L_CloseVantuPage(page) != L_OK) round += ", not closed";
    return round;
}

class Readers : public Storage {
protected:
    void TearDown() override {
        vantu::test::SetKeptAreaLimit(0);
        vantu::test::OnMoveInPlace(nullptr);
        korvi::test::SetLockWaits(0, 0);
        korvi::test::RefuseTempsBeside(false);
        Storage::TearDown();
    }
    // The page file at round `r`, saved through a copy; nothing of it stays open.
    void MakePage(uint32_t r) {
        const _LS_OBJID page = L_NewVantuPage(path.c_str(), 0);
        ASSERT_NE(page, 0u) << Last().message;
        const std::vector<_LS_LETTER> letters = Letters(r);
        const _LS_OBJID physical = L_PGAddPhysicalPage(page, int32_t(letters.size()), letters.data());
        ASSERT_NE(physical, 0u);
        ASSERT_EQ(L_PPGCloseLPhysicalPage(physical), L_OK);
        ASSERT_EQ(L_PGSetBackgroundColor(page, r), L_OK);
        ASSERT_EQ(L_CloseVantuPage(page), L_OK);
    }
    // Only the file itself is in the folder.
    void ExpectOnlyTheFile() {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir.path())) names.push_back(entry.path().filename());
        EXPECT_EQ(names, std::vector<std::string>{"page.qzt"});
    }
    // A page whose block area is larger than an opening keeps reads its records on first use.
    static constexpr uint64_t kSmallKeptArea = 1024;

    const std::u16string path = dir.wfile("page.qzt");
    const std::string path8 = dir.file("page.qzt");
    const std::u16string copy = dir.wfile("elsewhere/copy.qzt");
};

// A page file open read-only, by another program or this one: one that reads its records on first
// use keeps a save in place out (the save and the close fail, nothing written, and the next save
// after the reader closed completes the change); one whose opening read everything leaves it in,
// and still reads the state it opened, but no longer copies its file, which holds another state
// now. Where the file system has no locks, nothing waits.
TEST_F(Readers, AReaderThatReadsOnFirstUseKeepsASaveInPlaceOutUntilItClosesAndReadsTheStateItOpened) {
    struct Case {
        const char* what;
        bool otherProgram;
        bool readsOnUse;
        bool locks;
    };
    const Case cases[] = {
        {"another program reads on first use", true, true, true},
        {"this program reads on first use", false, true, true},
        {"another program read everything at its opening", true, false, true},
        {"this program reads on first use, on a file system without locks", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& entry : fs::directory_iterator(dir.path())) fs::remove_all(entry.path());
        MakePage(1);
        const std::string before = Slurp(path8);
        fs::create_directories(dir.file("elsewhere"));
        _LS_OBJID mine = 0;
        // The reader's steps: open, read, close; in this program they run at once.
        std::vector<OtherProgram::Step> steps = {
            [&] {
                korvi::test::RefuseLocks(!c.locks);
                vantu::test::SetKeptAreaLimit(c.readsOnUse ? kSmallKeptArea : 0);
                mine = L_OpenVantuPage(path.c_str(), 1);
                return mine ? std::string("opened") : "not opened: " + Last().message;
            },
            [&] { return RoundOf(mine); },
            [&] {
                const RECERR copied = L_PGCopyStream(mine, copy.c_str());
                return copied == L_OK ? "copied " + ReadRound(copy) : "not copied";
            },
            [&] { return L_CloseVantuPage(mine) == L_OK ? std::string("closed") : Last().message; },
        };
        std::optional<OtherProgram> other;
        size_t step = 0;
        const auto reader = [&] { return c.otherProgram ? other->Next() : steps[step++](); };
        if (c.otherProgram) {
            other.emplace(steps);
            ASSERT_TRUE(other->Started());
        }
        ASSERT_EQ(reader(), "opened");
        vantu::test::SetKeptAreaLimit(0);

        korvi::test::RefuseLocks(!c.locks);
        korvi::test::RefuseTempsBeside(true);
        korvi::test::SetLockWaits(100, 0);
        const _LS_OBJID page = L_OpenVantuPage(path.c_str(), 0);
        ASSERT_NE(page, 0u) << "a reader never keeps a writer out: " << Last().message;
        const _LS_OBJID second = L_OpenVantuPage(path.c_str(), 0);
        if (c.locks) {
            EXPECT_EQ(second, 0u) << "nor lets a second one in";
        } else {
            EXPECT_NE(second, 0u) << "files open unguarded";
            EXPECT_EQ(L_CloseVantuPage(second), L_OK);
        }
        ASSERT_TRUE(SetRound(page, 2));
        const bool keptOut = c.readsOnUse && c.locks;
        if (keptOut) {
            const std::string readElsewhere =
                U8(TableOf(page).GetFile().GetFullName().Get()) + korvi::kReadElsewhere;
            std::vector<std::string> logged;
            vantu::test::SetLogCapture([&](const char* line) { logged.emplace_back(line); });
            EXPECT_EQ(L_SaveVantuSession(page), L_ERROR_FILE_WRITE);
            vantu::test::SetLogCapture(nullptr);
            EXPECT_EQ(Last().message, readElsewhere);
            EXPECT_TRUE(std::any_of(logged.begin(), logged.end(), [&](const std::string& line) {
                return line.find(readElsewhere) != std::string::npos;
            })) << "the log names the file and its reader";
            EXPECT_NE(L_CloseVantuPage(page), L_OK) << "the page stays open with its change";
            EXPECT_TRUE(Slurp(path8) == before) << "nothing written";
            EXPECT_EQ(RoundOf(page), Round(2));
        } else {
            EXPECT_EQ(L_SaveVantuSession(page), L_OK) << Last().message;
        }
        // Without locks the reader may meet the new state: it is not asked.
        const std::string read = reader();
        const std::string copied = reader();
        if (c.locks) {
            EXPECT_EQ(read, Round(1)) << "the reader reads the state it opened";
            EXPECT_EQ(copied, keptOut ? "copied " + Round(1) : "not copied");
        }
        EXPECT_EQ(reader(), "closed");

        EXPECT_EQ(L_SaveVantuSession(page), L_OK) << Last().message;
        EXPECT_EQ(L_CloseVantuPage(page), L_OK) << Last().message;
        korvi::test::RefuseTempsBeside(false);
        korvi::test::RefuseLocks(false);
        EXPECT_EQ(ReadRound(path), Round(2));
        fs::remove_all(dir.file("elsewhere"));
        ExpectOnlyTheFile();
    }
}

// A read-only open that meets a move into the file waits until it ends and reads the new state;
// one that would wait longer than readers wait answers why it did not open.
namespace moving {
OtherProgram* g_reader = nullptr;
int g_answerWithinMs = 0;
bool g_answered = false;
void OpenBesideTheMove(const std::u16string&) {
    g_reader->Start();
    g_answered = g_reader->Answers(g_answerWithinMs);
}
} // namespace moving

TEST_F(Readers, AReadOnlyOpenThatMeetsAMoveIntoTheFileWaitsForItsEndOrSaysWhyItDidNotOpen) {
    struct Case {
        const char* what;
        int readerWaitMs; // 0: the usual bound
        bool answersDuringTheMove;
        std::string answer;
    };
    const Case cases[] = {
        {"the reader waits", 0, false, Round(2)},
        {"the reader's bound runs out", 100, true, "not opened"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& entry : fs::directory_iterator(dir.path())) fs::remove_all(entry.path());
        MakePage(1);
        OtherProgram reader({[&] {
            korvi::test::SetLockWaits(0, c.readerWaitMs);
            const _LS_OBJID page = L_OpenVantuPage(path.c_str(), 1);
            if (!page) {
                const LastError e = Last();
                return std::string(e.code == L_ERROR_FILE_OPEN && e.message == path8 + korvi::kMovedInto
                                       ? "not opened"
                                       : "not opened: " + e.message);
            }
            std::string round = RoundOf(page);
            L_CloseVantuPage(page);
            return round;
        }});
        ASSERT_TRUE(reader.Started());
        korvi::test::RefuseTempsBeside(true);
        const _LS_OBJID page = L_OpenVantuPage(path.c_str(), 0);
        ASSERT_NE(page, 0u);
        ASSERT_TRUE(SetRound(page, 2));
        moving::g_reader = &reader;
        moving::g_answerWithinMs = c.answersDuringTheMove ? 10000 : 300;
        moving::g_answered = false;
        vantu::test::OnMoveInPlace(&moving::OpenBesideTheMove);
        EXPECT_EQ(L_SaveVantuSession(page), L_OK) << Last().message;
        vantu::test::OnMoveInPlace(nullptr);
        EXPECT_EQ(moving::g_answered, c.answersDuringTheMove);
        EXPECT_EQ(reader.Answer(), c.answer);
        EXPECT_EQ(L_CloseVantuPage(page), L_OK);
        korvi::test::RefuseTempsBeside(false);
        EXPECT_EQ(ReadRound(path), Round(2));
    }
}

// Two programs and more: one saves in place in a loop, two open the file read-only in a loop, and
// one holds it open while saves are tried, its records read on first use. Every open reads one
// whole state, the holder the state it opened; no save fails but those the holder kept out. The
// run lasts VANTU_READERS_SECONDS seconds (3 unless set).
TEST_F(Readers, EveryOpenBesideSavesInPlaceReadsOneWholeStateAndAHolderTheStateItOpened) {
    const char* set = std::getenv("VANTU_READERS_SECONDS");
    const double seconds = set ? std::atof(set) : 3.0;
    MakePage(1);
    using Clock = std::chrono::steady_clock;
    // Each program answers with its tally: "ok N", or the first thing that went wrong.
    const auto until = [&] { return Clock::now() + std::chrono::duration<double>(seconds); };
    const OtherProgram::Step saver = [&] {
        korvi::test::RefuseTempsBeside(true);
        korvi::test::SetLockWaits(20, 0);
        const _LS_OBJID page = L_OpenVantuPage(path.c_str(), 0);
        if (!page) return "not opened: " + Last().message;
        uint32_t saved = 0, keptOut = 0;
        const std::string readElsewhere =
            U8(TableOf(page).GetFile().GetFullName().Get()) + korvi::kReadElsewhere;
        for (const auto end = until(); Clock::now() < end;) {
            if (!SetRound(page, 2 + saved)) return "not changed: " + Last().message;
            if (L_SaveVantuSession(page) == L_OK) {
                ++saved;
                continue;
            }
            const LastError e = Last();
            if (e.code != L_ERROR_FILE_WRITE || e.message != readElsewhere)
                return "save " + std::to_string(saved + 1) + ": " + e.message;
            ++keptOut;
        }
        // The close waits for a holder as long as a move usually does.
        korvi::test::SetLockWaits(0, 0);
        if (L_CloseVantuPage(page) != L_OK) return "not closed: " + Last().message;
        return "ok " + std::to_string(saved) + " saved, " + std::to_string(keptOut) + " kept out";
    };
    const OtherProgram::Step opener = [&] {
        uint32_t opens = 0;
        for (const auto end = until(); Clock::now() < end; ++opens) {
            const std::string round = ReadRound(path);
            if (round.rfind("round ", 0) != 0) return "open " + std::to_string(opens + 1) + ": " + round;
        }
        return "ok " + std::to_string(opens) + " opens";
    };
    const OtherProgram::Step holder = [&] {
        vantu::test::SetKeptAreaLimit(kSmallKeptArea);
        uint32_t holds = 0;
        for (const auto end = until(); Clock::now() < end; ++holds) {
            const _LS_OBJID page = L_OpenVantuPage(path.c_str(), 1);
            if (!page) return "hold " + std::to_string(holds + 1) + ": not opened: " + Last().message;
            uint32_t colour = 0;
            if (L_PGGetBackgroundColor(page, &colour) != L_OK) return "no colour: " + Last().message;
            // Saves are tried meanwhile; the letters are read only now.
            std::this_thread::sleep_for(std::chrono::milliseconds(60));
            const std::string round = RoundOf(page);
            L_CloseVantuPage(page);
            if (round != Round(colour)) return "hold " + std::to_string(holds + 1) + ": " + round;
            std::this_thread::sleep_for(std::chrono::milliseconds(60));
        }
        return "ok " + std::to_string(holds) + " holds";
    };
    std::vector<std::unique_ptr<OtherProgram>> programs;
    for (const OtherProgram::Step& step : {saver, opener, opener, holder}) {
        programs.push_back(std::make_unique<OtherProgram>(std::vector<OtherProgram::Step>{step}));
        ASSERT_TRUE(programs.back()->Started());
    }
    for (auto& program : programs) program->Start();
    for (auto& program : programs) {
        const std::string tally = program->Answer();
        EXPECT_EQ(tally.rfind("ok ", 0), 0u) << tally;
        std::printf("%s\n", tally.c_str());
    }
    const std::string last = ReadRound(path);
    EXPECT_EQ(last.rfind("round ", 0), 0u) << last;
    EXPECT_NE(last, Round(1)) << "saves were made";
    ExpectOnlyTheFile();
}

// A reader beside the writers that do not move a save into its file: another program's save through
// a copy renamed over the file leaves the reader's file as it was, so the reader still copies it; a
// copy of another page over the file it reads waits for it, then fails and writes nothing; a writer
// of the library's earlier release, which locks the whole file, never keeps a read-only open out.
TEST_F(Readers, AReaderBesideOtherWritersReadsTheStateItOpenedAndIsNeverKeptOut) {
    fs::create_directories(dir.file("elsewhere"));
    {
        SCOPED_TRACE("another program saves through a copy");
        MakePage(1);
        const _LS_OBJID mine = L_OpenVantuPage(path.c_str(), 1);
        ASSERT_NE(mine, 0u) << Last().message;
        OtherProgram other({[&] {
            const _LS_OBJID page = L_OpenVantuPage(path.c_str(), 0);
            if (!page || !SetRound(page, 2)) return "not changed: " + Last().message;
            return L_CloseVantuPage(page) == L_OK ? std::string("saved") : Last().message;
        }});
        ASSERT_TRUE(other.Started());
        EXPECT_EQ(other.Next(), "saved");
        EXPECT_EQ(RoundOf(mine), Round(1));
        EXPECT_EQ(L_PGCopyStream(mine, copy.c_str()), L_OK) << Last().message;
        EXPECT_EQ(ReadRound(copy), Round(1));
        EXPECT_EQ(L_CloseVantuPage(mine), L_OK);
        EXPECT_EQ(ReadRound(path), Round(2));
    }
    {
        SCOPED_TRACE("a copy of another page over the file a reader reads on first use");
        MakePage(3);
        const std::u16string other = dir.wfile("elsewhere/other.qzt");
        const _LS_OBJID third = L_OpenVantuPage(path.c_str(), 1);
        ASSERT_NE(third, 0u) << Last().message;
        ASSERT_EQ(L_PGCopyStream(third, other.c_str()), L_OK) << Last().message;
        ASSERT_EQ(L_CloseVantuPage(third), L_OK);
        MakePage(4);
        vantu::test::SetKeptAreaLimit(kSmallKeptArea);
        korvi::test::SetLockWaits(200, 0);
        const _LS_OBJID mine = L_OpenVantuPage(path.c_str(), 1);
        ASSERT_NE(mine, 0u) << Last().message;
        const _LS_OBJID source = L_OpenVantuPage(other.c_str(), 1);
        ASSERT_NE(source, 0u) << Last().message;
        const std::string before = Slurp(path8);
        EXPECT_EQ(L_PGCopyStream(source, path.c_str()), L_ERROR_FILE_OPEN);
        EXPECT_NE(Last().message.find("open for reading elsewhere"), std::string::npos) << Last().message;
        EXPECT_EQ(Slurp(path8), before) << "nothing written";
        EXPECT_EQ(RoundOf(mine), Round(4));
        EXPECT_EQ(L_CloseVantuPage(mine), L_OK);
        EXPECT_EQ(L_PGCopyStream(source, path.c_str()), L_OK) << Last().message;
        EXPECT_EQ(L_CloseVantuPage(source), L_OK);
        EXPECT_EQ(ReadRound(path), Round(3));
        vantu::test::SetKeptAreaLimit(0);
        korvi::test::SetLockWaits(0, 0);
    }
    {
        SCOPED_TRACE("a writer of the earlier release");
        MakePage(5);
        const int fd = ::open(path8.c_str(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        struct flock whole = {};
        whole.l_type = F_WRLCK;
        whole.l_whence = SEEK_SET; // l_start = l_len = 0: the whole file, as that release locked it
        ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &whole), 0);
        korvi::test::SetLockWaits(0, 300);
        EXPECT_EQ(ReadRound(path), Round(5));
        korvi::test::SetLockWaits(0, 0);
        ::close(fd);
    }
}

} // namespace
