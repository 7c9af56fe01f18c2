// Saves in a folder that allows no new file, where no copy can be made beside the file, or that
// refuses to rename the copy over the file: the save is made in a scratch file elsewhere (or in the
// copy) and moved into the file itself so that a crash at any point leaves the file opening at its
// last confirmed state or at the new one, and a save or close that answers L_OK has synced it.
// Also: a save or close that fails part way never leaves a file stuck, and one that finds no room
// says why.
#include <sys/mount.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <set>

#include "StorageTest.h"
#include "VantuPhysPage.h"
#include "core/LogCapture.h"
#include "core/VantuFile.h"

using namespace storagetest;

namespace {

// What a page file holds that these tests change: its header's colour and its letters' codes.
struct PageState {
    uint32_t colour = 0;
    std::u16string codes;
    bool operator==(const PageState&) const = default;
};

std::ostream& operator<<(std::ostream& out, const PageState& s) {
    return out << "colour " << s.colour << ", " << s.codes.size() << " letters";
}

std::vector<_LS_LETTER> Letters(size_t count, char16_t first) {
    std::vector<_LS_LETTER> letters(count);
    for (size_t i = 0; i < count; ++i) {
        letters[i] = _LS_LETTER{};
        letters[i].code = static_cast<uint16_t>(first + i % 26);
        letters[i].rect = tagRECT{int32_t(10 * i), 0, int32_t(10 * i + 8), 20};
    }
    return letters;
}

std::u16string Codes(size_t count, char16_t first) {
    std::u16string codes;
    for (const _LS_LETTER& l : Letters(count, first)) codes.push_back(char16_t(l.code));
    return codes;
}

// The page's letters replaced by `count` letters from `first` on.
void SetLetters(_LS_OBJID page, size_t count, char16_t first) {
    _LS_OBJID physical = 0;
    ASSERT_EQ(L_PGGetPhysicalPage(page, &physical), L_OK);
    const std::vector<_LS_LETTER> letters = Letters(count, first);
    ASSERT_EQ(L_PPGSetLetters(physical, letters.data(), int32_t(count)), L_OK) << Last().message;
}

// The state of the page `page` (a page header, of a page file or a storage).
PageState StateOf(_LS_OBJID page) {
    PageState s;
    if (L_PGGetBackgroundColor(page, &s.colour) != L_OK) return PageState{kUnreadable, u""};
    _LS_OBJID physical = 0;
    const _LS_LETTER* letters = nullptr;
    uint32_t count = 0;
    if (L_PGGetPhysicalPage(page, &physical) != L_OK || L_PPGGetLetters(physical, &letters, &count) != L_OK)
        return PageState{kUnreadable, u""};
    for (uint32_t i = 0; i < count; ++i) s.codes.push_back(char16_t(letters[i].code));
    return s;
}

// The state of the page file at `path`, opened read-only; colour kUnreadable when it does not open.
PageState ReadPageFile(const std::u16string& path) {
    const _LS_OBJID page = L_OpenVantuPage(path.c_str(), 1);
    if (!page) return PageState{kUnreadable, u""};
    PageState s = StateOf(page);
    EXPECT_EQ(L_CloseVantuPage(page), L_OK);
    return s;
}

uint32_t ObjectsStart(const std::string& bytes) {
    uint32_t v = 0;
    for (int i = 0; i < 4 && 16 + i < int(bytes.size()); ++i) v |= uint32_t(uint8_t(bytes[16 + i])) << (8 * i);
    return v;
}

// Every state that a power cut during the recorded operations can leave a file in: after any
// number of them, each write since the file's last sync reached the disk or not (in every
// combination while there are few of them, else all or none), and what a sync covered is there.
// A size change counts as a write.
std::vector<std::string> CrashStates(const std::string& before, const std::vector<korvi::test::FileOp>& all,
                                     const std::string& path8) {
    std::vector<korvi::test::FileOp> ops;
    for (const korvi::test::FileOp& op : all)
        if (op.path8 == path8) ops.push_back(op);
    const auto apply = [](std::string& bytes, const korvi::test::FileOp& op) {
        using Kind = korvi::test::FileOp::Kind;
        if (op.kind == Kind::Size) {
            bytes.resize(static_cast<size_t>(op.offset));
        } else if (op.kind == Kind::Write) {
            if (bytes.size() < op.offset + op.bytes.size()) bytes.resize(op.offset + op.bytes.size());
            bytes.replace(static_cast<size_t>(op.offset), op.bytes.size(), op.bytes);
        }
    };
    std::set<std::string> states;
    std::string durable = before;
    std::vector<const korvi::test::FileOp*> open; // since the last sync
    for (size_t k = 0; k <= ops.size(); ++k) {
        const size_t n = open.size();
        if (n <= 10) {
            for (uint32_t mask = 0; mask < (1u << n); ++mask) {
                std::string bytes = durable;
                for (size_t i = 0; i < n; ++i)
                    if (mask & (1u << i)) apply(bytes, *open[i]);
                states.insert(bytes);
            }
        } else {
            std::string bytes = durable;
            states.insert(bytes);
            for (const korvi::test::FileOp* op : open) apply(bytes, *op);
            states.insert(bytes);
        }
        if (k == ops.size()) break;
        if (ops[k].kind == korvi::test::FileOp::Kind::Sync) {
            for (const korvi::test::FileOp* op : open) apply(durable, *op);
            open.clear();
        } else {
            open.push_back(&ops[k]);
        }
    }
    return {states.begin(), states.end()};
}

// Whether every write and size change to `path8` is followed by a sync of it.
bool EndsSynced(const std::vector<korvi::test::FileOp>& ops, const std::string& path8) {
    bool synced = true;
    for (const korvi::test::FileOp& op : ops)
        if (op.path8 == path8) synced = op.kind == korvi::test::FileOp::Kind::Sync;
    return synced;
}

class InPlace : public Storage {
protected:
    void TearDown() override {
        korvi::test::RecordFileOps(false);
        Storage::TearDown();
    }
    // A page file with `count` letters from 'a' on and colour 1, saved through a copy.
    void MakePage(size_t count) {
        const _LS_OBJID page = L_NewVantuPage(path.c_str(), 0);
        ASSERT_NE(page, 0u);
        const std::vector<_LS_LETTER> letters = Letters(count, u'a');
        const _LS_OBJID physical = L_PGAddPhysicalPage(page, int32_t(count), letters.data());
        ASSERT_NE(physical, 0u);
        ASSERT_EQ(L_PPGCloseLPhysicalPage(physical), L_OK);
        ASSERT_EQ(L_PGSetBackgroundColor(page, 1), L_OK);
        ASSERT_EQ(L_CloseVantuPage(page), L_OK);
    }
    // Only the file itself is in the folder: no copy, no scratch file was left there.
    void ExpectOnlyTheFile() {
        size_t files = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
            ++files;
            EXPECT_EQ(entry.path().filename().string(), "page.qzt");
        }
        EXPECT_EQ(files, 1u);
    }

    const std::u16string path = dir.wfile("page.qzt");
    const std::string path8 = dir.file("page.qzt");
};

// The changes that a save or close in place writes, each from a page file as MakePage(400) left it.
struct Change {
    const char* what;
    bool close;                        // closed (the file written anew), else saved
    std::function<void(_LS_OBJID)> on; // the change made to the open page
    PageState after;
};

std::vector<Change> Changes() {
    const PageState first{1, Codes(400, u'a')};
    return {
        {"a session save of a changed colour, the letters never built", false,
         [](_LS_OBJID page) { ASSERT_EQ(L_PGSetBackgroundColor(page, 7), L_OK); }, {7, first.codes}},
        {"a session save of letters that shrink", false, [](_LS_OBJID page) { SetLetters(page, 50, u'A'); },
         {1, Codes(50, u'A')}},
        {"a session save of letters that grow", false, [](_LS_OBJID page) { SetLetters(page, 3000, u'A'); },
         {1, Codes(3000, u'A')}},
        {"a close of a changed colour, the letters never built", true,
         [](_LS_OBJID page) { ASSERT_EQ(L_PGSetBackgroundColor(page, 7), L_OK); }, {7, first.codes}},
        {"a close of changed letters and colour", true,
         [](_LS_OBJID page) {
             SetLetters(page, 120, u'A');
             ASSERT_EQ(L_PGSetBackgroundColor(page, 9), L_OK);
         },
         {9, Codes(120, u'A')}},
        {"a close of letters that grow", true, [](_LS_OBJID page) { SetLetters(page, 3000, u'A'); },
         {1, Codes(3000, u'A')}},
    };
}

// How a folder keeps a save from going through a copy renamed over the file: it allows no copy
// beside the file (the save is made in a scratch file elsewhere), or it refuses the rename of the
// copy it let the save make (a sticky folder where the file is another user's, a folder that
// stopped allowing names). Either way the save's end moves the new content into the file itself.
struct Refusal {
    const char* what;
    void (*set)(bool on);
    bool triesRename; // the save makes its copy and tries to rename it first
};

// Every change under every refusal.
std::vector<std::pair<Refusal, Change>> RefusedChanges() {
    const Refusal refusals[] = {
        {"no copy beside the file", korvi::test::RefuseTempsBeside, false},
        {"the copy's rename refused", korvi::test::RefuseRenames, true},
    };
    std::vector<std::pair<Refusal, Change>> all;
    for (const Refusal& r : refusals)
        for (const Change& c : Changes()) all.emplace_back(r, c);
    return all;
}

TEST_F(InPlace, EveryStateACrashCanLeaveOpensAtTheConfirmedOrTheNewContent) {
    const PageState first{1, Codes(400, u'a')};
    const std::u16string crashed = dir.wfile("crashed.qzt");
    for (const auto& [r, c] : RefusedChanges()) {
        SCOPED_TRACE(std::string(r.what) + ", " + c.what);
        std::filesystem::remove(path8);
        MakePage(400);
        const std::string before = Slurp(path8);
        r.set(true);
        const _LS_OBJID page = L_OpenVantuPage(path.c_str(), 0);
        ASSERT_NE(page, 0u);
        c.on(page);
        korvi::test::RecordFileOps(true);
        ASSERT_EQ(c.close ? L_CloseVantuPage(page) : L_SaveVantuSession(page), L_OK) << Last().message;
        korvi::test::RecordFileOps(false);
        const std::vector<korvi::test::FileOp> ops = korvi::test::FileOps();
        EXPECT_TRUE(EndsSynced(ops, path8)) << "confirmed only once synced";
        if (!c.close) {
            ASSERT_EQ(L_CloseVantuPage(page), L_OK);
        }
        r.set(false);
        const std::string after = Slurp(path8);
        EXPECT_EQ(ObjectsStart(after), 24u);
        EXPECT_EQ(ReadPageFile(path), c.after);

        const std::vector<std::string> states = CrashStates(before, ops, path8);
        EXPECT_GT(states.size(), 4u);
        for (const std::string& bytes : states) {
            Spit(dir.file("crashed.qzt"), bytes);
            const PageState s = ReadPageFile(crashed);
            EXPECT_TRUE(s == first || s == c.after) << s << " in a state of " << bytes.size() << " bytes";
        }
        std::filesystem::remove(dir.file("crashed.qzt"));
        ExpectOnlyTheFile();
    }
}

TEST_F(InPlace, ASaveOrCloseStoppedAtAnyStepKeepsAFileThatOpensAndTheNextOneCompletesIt) {
    const PageState first{1, Codes(400, u'a')};
    for (const auto& [r, c] : RefusedChanges()) {
        SCOPED_TRACE(std::string(r.what) + ", " + c.what);
        // The steps of the save or close uninterrupted.
        std::filesystem::remove(path8);
        MakePage(400);
        r.set(true);
        _LS_OBJID page = L_OpenVantuPage(path.c_str(), 0);
        ASSERT_NE(page, 0u);
        c.on(page);
        korvi::test::ResetStreamCounters();
        ASSERT_EQ(c.close ? L_CloseVantuPage(page) : L_SaveVantuSession(page), L_OK);
        const korvi::test::StreamCounters counted = korvi::test::GetStreamCounters();
        if (!c.close) {
            ASSERT_EQ(L_CloseVantuPage(page), L_OK);
        }
        EXPECT_EQ(counted.renames != 0, r.triesRename);
        ASSERT_GE(counted.syncs, 4);

        for (const vtest::StreamFailure& step : vtest::EveryStreamFailure(counted)) {
            SCOPED_TRACE(std::string(step.kind) + " " + std::to_string(step.n));
            std::filesystem::remove(path8);
            r.set(false);
            MakePage(400);
            r.set(true);
            page = L_OpenVantuPage(path.c_str(), 0);
            ASSERT_NE(page, 0u);
            c.on(page);
            step.arm();
            const RECERR stopped = c.close ? L_CloseVantuPage(page) : L_SaveVantuSession(page);
            korvi::test::ClearStreamFailures();
            r.set(true);
            const PageState now = ReadPageFile(path);
            EXPECT_TRUE(now == first || now == c.after) << now;
            if (stopped != L_OK) {
                // A failed sync cannot say whether what it should have made durable is.
                EXPECT_TRUE(now == first || std::string(step.kind) == "sync") << "a failed save leaves the confirmed state";
                EXPECT_EQ(L_GetLastError(nullptr, nullptr, nullptr, nullptr, nullptr), stopped);
            }
            // The same save or close again, nothing failing now, and then the close: the file holds
            // the change, with the usual layout.
            if (stopped != L_OK || !c.close) {
                ASSERT_EQ(L_SaveVantuSession(page), L_OK) << Last().message;
                ASSERT_EQ(L_CloseVantuPage(page), L_OK) << Last().message;
            }
            r.set(false);
            EXPECT_EQ(ReadPageFile(path), c.after);
            EXPECT_EQ(ObjectsStart(Slurp(path8)), 24u);
            ExpectOnlyTheFile();
        }
    }
}

TEST_F(InPlace, WithoutAScratchFileTheSaveFailsAndKeepsTheChangeForTheNextOne) {
    MakePage(400);
    const std::string before = Slurp(path8);
    korvi::test::RefuseTempsBeside(true);
    const _LS_OBJID page = L_OpenVantuPage(path.c_str(), 0);
    ASSERT_NE(page, 0u);
    SetLetters(page, 30, u'Q');
    for (const bool close : {false, true}) {
        SCOPED_TRACE(close ? "close" : "save");
        korvi::test::FailScratchAt(1);
        const RECERR failed = close ? L_CloseVantuPage(page) : L_SaveVantuSession(page);
        EXPECT_EQ(failed, close ? L_ERROR_FILE : L_ERROR_FILE_WRITE) << std::hex << failed;
        EXPECT_EQ(Slurp(path8), before);
    }
    EXPECT_EQ(StateOf(page), (PageState{1, Codes(30, u'Q')})) << "the change stays in memory";
    ASSERT_EQ(L_CloseVantuPage(page), L_OK);
    korvi::test::RefuseTempsBeside(false);
    EXPECT_EQ(ReadPageFile(path), (PageState{1, Codes(30, u'Q')}));
}

TEST_F(InPlace, AFileLeftWithItsContentBesideTheOldBytesOpensAndIsSavedBackIntoItsLayout) {
    // A save in place cut off right after its first header write: the content lies behind the
    // old bytes, the header points there.
    MakePage(400);
    const std::string before = Slurp(path8);
    korvi::test::RefuseTempsBeside(true);
    _LS_OBJID page = L_OpenVantuPage(path.c_str(), 0);
    ASSERT_NE(page, 0u);
    SetLetters(page, 60, u'M');
    korvi::test::RecordFileOps(true);
    ASSERT_EQ(L_SaveVantuSession(page), L_OK);
    korvi::test::RecordFileOps(false);
    ASSERT_EQ(L_CloseVantuPage(page), L_OK);
    korvi::test::RefuseTempsBeside(false);
    std::string cut = before;
    int syncs = 0;
    for (const korvi::test::FileOp& op : korvi::test::FileOps()) {
        if (op.path8 != path8) continue;
        if (op.kind == korvi::test::FileOp::Kind::Sync && ++syncs == 2) break;
        if (op.kind != korvi::test::FileOp::Kind::Write) continue;
        if (cut.size() < op.offset + op.bytes.size()) cut.resize(op.offset + op.bytes.size());
        cut.replace(op.offset, op.bytes.size(), op.bytes);
    }
    Spit(path8, cut);
    ASSERT_GT(ObjectsStart(cut), 24u);
    const PageState moved{1, Codes(60, u'M')};
    EXPECT_EQ(ReadPageFile(path), moved);

    // Opened for writing and saved, through a copy and without one: the file gets its layout back.
    for (const bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "in place" : "through a copy");
        Spit(path8, cut);
        korvi::test::RefuseTempsBeside(inPlace);
        page = L_OpenVantuPage(path.c_str(), 0);
        ASSERT_NE(page, 0u);
        ASSERT_EQ(L_PGSetBackgroundColor(page, 5), L_OK);
        ASSERT_EQ(L_SaveVantuSession(page), L_OK) << Last().message;
        EXPECT_EQ(ObjectsStart(Slurp(path8)), 24u);
        ASSERT_EQ(L_PGSetBackgroundColor(page, 6), L_OK);
        ASSERT_EQ(L_SaveVantuSession(page), L_OK) << Last().message;
        ASSERT_EQ(L_CloseVantuPage(page), L_OK) << Last().message;
        korvi::test::RefuseTempsBeside(false);
        EXPECT_EQ(ReadPageFile(path), (PageState{6, moved.codes}));
        EXPECT_EQ(ObjectsStart(Slurp(path8)), 24u);
        ExpectOnlyTheFile();
    }
}

// A save in place that finds no room: for its scratch copy, in a folder or in memory, or for the
// new content beside the old under the format's 32-bit offsets. It keeps the code and message of
// the step that met it, its log line names the file and the reason, the file keeps its confirmed
// bytes, and once there is room the next save completes it.
class NoRoomInPlace : public InPlace {
protected:
    void TearDown() override {
        vantu::test::SetLogCapture(nullptr);
        vantu::test::SetLargestOffset(0);
        SetTmpdir(m_tmpdir);
        if (!tmpfs.empty()) {
            // Detached at once, whatever still holds a file in it.
            ::umount2(tmpfs.c_str(), MNT_DETACH);
            std::error_code ec;
            std::filesystem::remove(tmpfs, ec);
        }
        InPlace::TearDown();
    }
    static void SetTmpdir(const std::optional<std::string>& value) {
        if (value)
            ::setenv("TMPDIR", value->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }
    // A tmpfs of `kib` KiB as TMPDIR, mounted at the first call; false where none can be mounted.
    bool MountTmpdir(int kib) {
        if (!tmpfs.empty()) {
            SizeTmpdir(kib);
            ::setenv("TMPDIR", tmpfs.c_str(), 1);
            return true;
        }
        if (::geteuid() != 0) return false;
        tmpfs = dir.path() + "-tmpfs";
        std::filesystem::create_directory(tmpfs);
        const std::string options = "size=" + std::to_string(kib) + "k";
        if (::mount("tmpfs", tmpfs.c_str(), "tmpfs", 0, options.c_str()) != 0) {
            std::filesystem::remove(tmpfs);
            tmpfs.clear();
            return false;
        }
        ::setenv("TMPDIR", tmpfs.c_str(), 1);
        return true;
    }
    void SizeTmpdir(int kib) {
        const std::string options = "size=" + std::to_string(kib) + "k";
        ASSERT_EQ(::mount("tmpfs", tmpfs.c_str(), "tmpfs", MS_REMOUNT, options.c_str()), 0)
            << std::strerror(errno);
    }

    const std::optional<std::string> m_tmpdir = [] {
        const char* v = std::getenv("TMPDIR");
        return v ? std::optional<std::string>(v) : std::nullopt;
    }();
    std::string tmpfs;
};

// What a failed step answers: its code, its message ("" stands for the log's reason, which is then
// the message too), and the reason the log line gives after the file's name.
struct Answer {
    RECERR code;
    std::string message;
    std::string logged;
};

struct Shortage {
    const char* what;
    std::function<bool()> arm;  // false: not to be had here
    std::function<void()> room; // makes room
    Answer save, close;
};

TEST_F(NoRoomInPlace, AFailureSaysWhyAndTheNextSaveCompletesOnceThereIsRoom) {
    // The page file as made holds about 17 KiB; the change makes it about 120 KiB.
    const std::string kNoRoomInTmp = "no room for the scratch copy in /tmp: No space left on device";
    const auto inMemory = [](uint64_t bytes) {
        return [bytes] {
            korvi::test::ScratchInMemory(true);
            korvi::test::SetScratchRoom(bytes);
            return true;
        };
    };
    const auto roomAgain = [] { korvi::test::SetScratchRoom(0); };
    const auto offsetsUpTo = [](uint64_t bytes) {
        return [bytes] {
            vantu::test::SetLargestOffset(bytes);
            return true;
        };
    };
    const auto offsetsAgain = [] { vantu::test::SetLargestOffset(0); };
    const std::string kPastOffsets = "too large to save in place: its new content of ";
    const std::vector<Shortage> cases = {
        {"a scratch in a TMPDIR that fills up (a tmpfs of 64 KiB)",
         [this] { return MountTmpdir(64); }, [this] { SizeTmpdir(4096); },
         {L_ERROR_FILE_WRITE, "", "no room for the scratch copy in TMPFS (TMPDIR): No space left on device"},
         {L_ERROR_FILE_WRITE, "", "no room for the scratch copy in TMPFS (TMPDIR): No space left on device"}},
        {"a scratch in /tmp with room for less than the file",
         [] {
             ::unsetenv("TMPDIR");
             korvi::test::SetScratchRoom(8 << 10);
             return true;
         },
         roomAgain, {L_ERROR_FILE_WRITE, "Objects Stream", kNoRoomInTmp},
         {L_ERROR_FILE_WRITE, "Objects Stream", kNoRoomInTmp}},
        {"a scratch in memory, less of it than the file", inMemory(8 << 10), roomAgain,
         {L_ERROR_FILE_WRITE, "Objects Stream", "no room for the scratch copy in memory: SIZE bytes, 8192 available"},
         {L_ERROR_FILE_WRITE, "Objects Stream", "no room for the scratch copy in memory: "}},
        {"a scratch in memory that the change outgrows", inMemory(48 << 10), roomAgain,
         {L_ERROR_FILE_WRITE, "Objects Stream", "no room for the scratch copy in memory: "},
         {L_ERROR_FILE_WRITE, "Objects Stream", "no room for the scratch copy in memory: "}},
        {"the new content beside the old past the offsets", offsetsUpTo(160 << 10), offsetsAgain,
         {L_ERROR_FILE_WRITE, "Objects Stream", kPastOffsets}, {L_ERROR_FILE_WRITE, "Objects Stream", kPastOffsets}},
        {"the whole image past the offsets", offsetsUpTo(64 << 10), offsetsAgain,
         {L_ERROR_FILE_WRITE, "Objects Stream", kPastOffsets},
         {L_ERROR_FILE_WRITE, "Objects Stream", "too large: its records pass the format's 32-bit offsets"}},
    };
    const PageState changed{1, Codes(3000, u'Q')};
    for (const Shortage& c : cases) {
        for (const bool close : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (close ? ", a close" : ", a session save"));
            std::filesystem::remove(path8);
            MakePage(400);
            const std::string before = Slurp(path8);
            if (!c.arm()) {
                std::cout << "[  SKIPPED ] " << c.what << ": needs root to mount a tmpfs\n";
                continue;
            }
            korvi::test::RefuseTempsBeside(true);
            const _LS_OBJID page = L_OpenVantuPage(path.c_str(), 0);
            ASSERT_NE(page, 0u);
            SetLetters(page, 3000, u'Q');
            std::vector<std::string> logged;
            vantu::test::SetLogCapture([&](const char* line) { logged.emplace_back(line); });
            const RECERR failed = close ? L_CloseVantuPage(page) : L_SaveVantuSession(page);
            vantu::test::SetLogCapture(nullptr);
            const LastError error = Last();

            const Answer& want = close ? c.close : c.save;
            std::string reason = want.logged;
            for (const auto& [from, to] : {std::pair<std::string, std::string>{"TMPFS", tmpfs},
                                           {"SIZE", std::to_string(before.size())}})
                if (const size_t at = reason.find(from); at != std::string::npos)
                    reason.replace(at, from.size(), to);
            EXPECT_EQ(failed, want.code) << std::hex << failed << " " << error.message;
            EXPECT_EQ(error.code, want.code);
            if (want.message.empty())
                EXPECT_EQ(error.message.rfind(path8 + ": " + reason, 0), 0u) << error.message;
            else
                EXPECT_EQ(error.message, want.message);
            const bool said = std::any_of(logged.begin(), logged.end(), [&](const std::string& line) {
                return line.find(" - " + path8 + ": " + reason) != std::string::npos;
            });
            EXPECT_TRUE(said) << "no log line names the file and says: " << reason;
            EXPECT_EQ(Slurp(path8), before) << "the confirmed state";
            ExpectOnlyTheFile();

            c.room();
            if (!close) {
                ASSERT_EQ(L_SaveVantuSession(page), L_OK) << Last().message;
            }
            ASSERT_EQ(L_CloseVantuPage(page), L_OK) << Last().message;
            korvi::test::ClearStreamFailures();
            EXPECT_EQ(ReadPageFile(path), changed);
            EXPECT_EQ(ObjectsStart(Slurp(path8)), 24u);
            ExpectOnlyTheFile();
            SetTmpdir(m_tmpdir);
        }
    }
}

// A storage of ten pages in a folder that stops allowing new files: closes and saves in place
// answer L_OK only once synced, a second close in place still reads, and a power cut during a close
// leaves every file at its last or its new state.
class InPlaceStorage : public InPlace {
protected:
    static constexpr uint32_t kPages = 10;
    std::u16string File(uint32_t k) { return dir.wfile("p" + std::to_string(k) + ".qzt"); }

    void MakeStorage() {
        const _LS_OBJID s = L_NewVantuStorage(storage.c_str(), 0);
        ASSERT_NE(s, 0u);
        const _LS_OBJID document = L_SAddNewLogicalDocument(s);
        for (uint32_t k = 1; k <= kPages; ++k) {
            const _LS_OBJID header = L_DDAddNewPage(document, File(k).c_str());
            ASSERT_NE(header, 0u) << Last().message;
            const std::vector<_LS_LETTER> letters = Letters(100 + 10 * k, u'a');
            const _LS_OBJID physical = L_PGAddPhysicalPage(header, int32_t(letters.size()), letters.data());
            ASSERT_EQ(L_PPGCloseLPhysicalPage(physical), L_OK);
            ASSERT_EQ(L_PGSetBackgroundColor(header, k), L_OK);
            ASSERT_EQ(L_PGClosePage(header), L_OK);
        }
        ASSERT_EQ(L_DDCloseDLogicalDocument(document), L_OK);
        ASSERT_EQ(L_CloseVantuStorage(s), L_OK);
    }
    // Every page's state, in the document's order, read through the storage at `at` read-only.
    std::vector<PageState> ReadStorage(const std::u16string& at) {
        const _LS_OBJID s = L_OpenVantuStorage(at.c_str(), 1);
        if (!s) return {};
        std::vector<PageState> pages;
        ForEachPage(s, [&](uint32_t, _LS_OBJID page) { pages.push_back(StateOf(page)); });
        EXPECT_EQ(L_CloseVantuStorage(s), L_OK);
        return pages;
    }
    // Calls `f` with the number (from 1) and the header of every page of the storage, in order.
    static void ForEachPage(_LS_OBJID s, const std::function<void(uint32_t, _LS_OBJID)>& f) {
        _LS_OBJID document = 0;
        EXPECT_EQ(L_SGetLogicalDocument(s, &document), L_OK);
        EXPECT_EQ(L_DDInitPageIterator(document), L_OK);
        _LS_OBJID page = 0;
        const VWCHAR* name = nullptr;
        for (uint32_t k = 1; L_DDNextPage(document, &page, &name) == L_OK && page; ++k) f(k, page);
    }
    // Changes page k (1-based) of the open storage: colour 100 * round + k, and its letters.
    std::vector<PageState> ChangePages(_LS_OBJID s, std::vector<PageState> pages, uint32_t round,
                                       const std::set<uint32_t>& which) {
        ForEachPage(s, [&](uint32_t k, _LS_OBJID page) {
            if (!which.count(k)) return;
            const char16_t first = char16_t(u'A' + round);
            EXPECT_EQ(L_PGSetBackgroundColor(page, 100 * round + k), L_OK);
            SetLetters(page, 20 * k, first);
            pages[k - 1] = PageState{100 * round + k, Codes(20 * k, first)};
        });
        return pages;
    }

    const std::u16string storage = dir.wfile("s.qzt");
};

TEST_F(InPlaceStorage, ClosesAndSavesInPlaceKeepEveryPageAndAnswerOnlyOnceSynced) {
    MakeStorage();
    std::vector<PageState> pages = ReadStorage(storage);
    ASSERT_EQ(pages.size(), kPages);
    korvi::test::RefuseTempsBeside(true);
    const std::set<std::string> before = [&] {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) names.insert(entry.path().string());
        return names;
    }();
    // Three rounds: a close, a session save and a close, and a close of pages never read.
    for (uint32_t round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        const _LS_OBJID s = L_OpenVantuStorage(storage.c_str(), 0);
        ASSERT_NE(s, 0u) << Last().message;
        korvi::test::RecordFileOps(true);
        if (round == 2) {
            pages = ChangePages(s, pages, round, {1, 2, 3, 4, 5});
            ASSERT_EQ(L_SaveVantuSession(s), L_OK) << Last().message;
            EXPECT_EQ(ReadStorage(storage), pages);
        }
        if (round != 3) pages = ChangePages(s, pages, round * 10, {2, 4, 6, 8, 10});
        ASSERT_EQ(L_CloseVantuStorage(s), L_OK) << Last().message;
        korvi::test::RecordFileOps(false);
        const std::vector<korvi::test::FileOp> ops = korvi::test::FileOps();
        for (const std::string& name : before) EXPECT_TRUE(EndsSynced(ops, name)) << name;
        EXPECT_EQ(ReadStorage(storage), pages);
    }
    korvi::test::RefuseTempsBeside(false);
    EXPECT_EQ(ReadStorage(storage), pages);
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) ++files;
    EXPECT_EQ(files, kPages + 1) << "no copy or scratch file left in the folder";
}

TEST_F(InPlaceStorage, EveryStateACrashDuringACloseCanLeaveOpens) {
    MakeStorage();
    const std::vector<PageState> first = ReadStorage(storage);
    ASSERT_EQ(first.size(), kPages);
    std::map<std::string, std::string> before;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        before[entry.path().string()] = Slurp(entry.path().string());
    korvi::test::RefuseTempsBeside(true);
    const _LS_OBJID s = L_OpenVantuStorage(storage.c_str(), 0);
    ASSERT_NE(s, 0u);
    const std::vector<PageState> changed = ChangePages(s, first, 1, {1, 3, 4, 7});
    korvi::test::RecordFileOps(true);
    ASSERT_EQ(L_CloseVantuStorage(s), L_OK) << Last().message;
    korvi::test::RecordFileOps(false);
    korvi::test::RefuseTempsBeside(false);
    const std::vector<korvi::test::FileOp> ops = korvi::test::FileOps();

    // Each file in turn in each of its crash states, the others as the close left them, in a
    // folder of its own: the storage opens and every page is at its last or its new state.
    const std::string crashed = dir.path() + "/crashed";
    std::filesystem::create_directory(crashed);
    size_t checked = 0;
    for (const auto& [name, bytes] : before) {
        const std::string file = std::filesystem::path(name).filename().string();
        for (const std::string& state : CrashStates(bytes, ops, name)) {
            for (const auto& [other, unused] : before)
                Spit(crashed + "/" + std::filesystem::path(other).filename().string(),
                     other == name ? state : Slurp(other));
            const std::vector<PageState> now = ReadStorage(vtest::U16(crashed + "/s.qzt"));
            ASSERT_EQ(now.size(), kPages) << file;
            for (uint32_t k = 0; k < kPages; ++k)
                EXPECT_TRUE(now[k] == first[k] || now[k] == changed[k]) << file << ": page " << k + 1 << " " << now[k];
            ++checked;
        }
    }
    EXPECT_GT(checked, 2 * before.size());
    EXPECT_EQ(ReadStorage(storage), changed);
}

// A close whose rewrite meets a failing read or write, through a copy and in place: it reports the
// failure, and once the cause is gone the next session save and close answer L_OK and the storage
// holds every change. The storage's pages are changed, read and left unread, and one is compacted
// by a save and then changed in place, so that its rewrite reads records nobody built from the
// compacted file.
TEST_F(InPlaceStorage, AFailedCloseNeverLeavesTheStorageStuck) {
    const auto change = [&](_LS_OBJID s, std::vector<PageState> pages) {
        pages = ChangePages(s, pages, 1, {2, 5});
        // Page 7 grows by far and shrinks again: the save compacts its file, and then every letter
        // changes in place, the count unchanged.
        ForEachPage(s, [&](uint32_t k, _LS_OBJID page) {
            if (k == 3) {
                EXPECT_EQ(StateOf(page), pages[2]) << "read, left unchanged";
            }
            if (k != 7) return;
            SetLetters(page, 3000, u'a');
            EXPECT_EQ(L_SaveVantuSession(s), L_OK) << Last().message;
            SetLetters(page, 170, u'a');
            EXPECT_EQ(L_SaveVantuSession(s), L_OK) << Last().message;
            _LS_OBJID physical = 0;
            EXPECT_EQ(L_PGGetPhysicalPage(page, &physical), L_OK);
            const std::vector<_LS_LETTER> letters = Letters(170, u'K');
            EXPECT_EQ(L_PPGModifyLetters(physical, 0, letters.data(), 170), L_OK);
            pages[6].codes = Codes(170, u'K');
        });
        return pages;
    };
    for (const bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "in place" : "through a copy");
        for (uint32_t k = 1; k <= kPages; ++k) std::filesystem::remove(dir.file("p" + std::to_string(k) + ".qzt"));
        std::filesystem::remove(dir.file("s.qzt"));
        MakeStorage();
        const std::vector<PageState> first = ReadStorage(storage);
        korvi::test::RefuseTempsBeside(inPlace);
        _LS_OBJID s = L_OpenVantuStorage(storage.c_str(), 0);
        ASSERT_NE(s, 0u);
        const std::vector<PageState> changed = change(s, first);
        korvi::test::ResetStreamCounters();
        ASSERT_EQ(L_CloseVantuStorage(s), L_OK) << Last().message;
        const korvi::test::StreamCounters counted = korvi::test::GetStreamCounters();
        korvi::test::RefuseTempsBeside(false);
        EXPECT_EQ(ReadStorage(storage), changed);
        ASSERT_GT(counted.reads, 0);
        const auto steps = [&] {
            std::vector<std::pair<std::string, std::function<void()>>> all;
            for (int n = 1; n <= counted.reads; ++n)
                all.emplace_back("read " + std::to_string(n), [n] { korvi::test::FailReadAt(n); });
            for (int n = 1; n <= counted.writes; ++n)
                all.emplace_back("write " + std::to_string(n), [n] { korvi::test::FailWriteAt(n); });
            return all;
        }();
        for (const auto& [what, arm] : steps) {
            SCOPED_TRACE(what);
            for (uint32_t k = 1; k <= kPages; ++k) std::filesystem::remove(dir.file("p" + std::to_string(k) + ".qzt"));
            std::filesystem::remove(dir.file("s.qzt"));
            MakeStorage();
            korvi::test::RefuseTempsBeside(inPlace);
            s = L_OpenVantuStorage(storage.c_str(), 0);
            ASSERT_NE(s, 0u);
            ASSERT_EQ(change(s, first), changed);
            arm();
            const RECERR closed = L_CloseVantuStorage(s);
            korvi::test::ClearStreamFailures();
            korvi::test::RefuseTempsBeside(inPlace);
            if (closed != L_OK) {
                EXPECT_EQ(L_SaveVantuSession(s), L_OK) << Last().message;
                EXPECT_EQ(L_CloseVantuStorage(s), L_OK) << Last().message;
            }
            korvi::test::RefuseTempsBeside(false);
            EXPECT_EQ(ReadStorage(storage), changed);
        }
    }
}

} // namespace
