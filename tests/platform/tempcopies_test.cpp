// The temporary copies that saves write beside a file: the ones of saves that never finished (a
// killed process) go when the file is next opened for writing, saved or closed after writing; the
// ones that a running save still writes, in this process or another, stay, and so does every name
// that is not exactly such a copy of that file.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "VantuStorage.h"
#include "core/VantuMgr.h"
#include "korvi/FMStream.h"
#include "support/Failures.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

bool Exists(const std::string& path) {
    std::error_code ignored;
    return fs::exists(fs::symlink_status(path, ignored));
}

void Plant(const std::string& path, const std::string& bytes = "stale") {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Names beside "a.qzt" and whether they are the copy of a save of it that never finished.
struct Neighbour {
    const char* name;
    bool stale;
    enum Kind { File, Link, Folder, HardLink } kind = File;
};
const Neighbour kNeighbours[] = {
    {".a.qzt.tmp-Ab3xYz", true},
    {".a.qzt.tmp-000000", true},
    {".a.qzt.tmp-Ab3xY", false},                      // five characters
    {".a.qzt.tmp-Ab3xYz7", false},                    // seven
    {".a.qzt.tmp-Ab_xYz", false},                     // not a letter or digit
    {".a.qzt.tmp-", false},
    {".b.qzt.tmp-Ab3xYz", false},                     // another file's copy
    {"a.qzt.tmp-Ab3xYz", false},                      // no leading dot
    {".a.qzt.tmp-Linked", false, Neighbour::Link},    // a link to a file elsewhere
    {".a.qzt.tmp-Folder", false, Neighbour::Folder},
    {".a.qzt.tmp-Linkd2", false, Neighbour::HardLink}, // a second name of another file
};

class TempCopies : public ::testing::Test {
protected:
    void SetUp() override {
        korvi::test::ClearStreamFailures();
        fs::create_directories(dir.file("elsewhere"));
        Plant(target, "content");
    }
    void TearDown() override { korvi::test::OnCopyMade(nullptr); }

    void PlantNeighbours() {
        for (const Neighbour& n : kNeighbours) {
            const std::string path = dir.file(n.name);
            switch (n.kind) {
            case Neighbour::File:
                Plant(path);
                break;
            case Neighbour::Link:
                Plant(dir.file("elsewhere/victim"));
                fs::create_symlink(dir.file("elsewhere/victim"), path);
                break;
            case Neighbour::Folder:
                fs::create_directory(path);
                break;
            case Neighbour::HardLink:
                Plant(dir.file("elsewhere/kept"));
                fs::create_hard_link(dir.file("elsewhere/kept"), path);
                break;
            }
        }
    }

    vtest::TempDir dir;
    const std::string target = dir.file("a.qzt");
};

TEST_F(TempCopies, OnlyTheUnheldCopiesOfThatFileGoAndOnlyWhenItIsWritten) {
    const std::u16string target16 = vtest::U16(target);
    // Each way a file is written, and a read-only open; `plant` leaves the neighbours where the
    // way looks for them.
    const struct {
        const char* way;
        bool removes;
        std::function<void(CFMStreamExcp&, const std::function<void()>& plant)> run;
    } kWays[] = {
        {"read-only open and close", false,
         [&](CFMStreamExcp& s, const auto& plant) {
             plant();
             s.Open(target16.c_str(), CFMStreamExcp::kModeRead, 0);
             s.Close();
         }},
        {"writable open", true,
         [&](CFMStreamExcp& s, const auto& plant) {
             plant();
             s.Open(target16.c_str(), CFMStreamExcp::kModeReadWrite, 0);
         }},
        {"new file", true,
         [&](CFMStreamExcp& s, const auto& plant) {
             plant();
             s.Open(target16.c_str(), CFMStreamExcp::kModeCreate, 0);
         }},
        {"save", true,
         [&](CFMStreamExcp& s, const auto& plant) {
             plant();
             s.CreateTempBeside(target16.c_str());
             s.Write("new", 3);
             s.Commit();
             s.ReplaceFile(target16.c_str());
         }},
        {"close after writing", true,
         [&](CFMStreamExcp& s, const auto& plant) {
             s.Open(target16.c_str(), CFMStreamExcp::kModeReadWrite, 0);
             plant();
             s.Close();
         }},
    };
    for (const auto& way : kWays) {
        SCOPED_TRACE(way.way);
        for (const auto& entry : fs::directory_iterator(dir.path())) fs::remove_all(entry.path());
        fs::create_directories(dir.file("elsewhere"));
        Plant(target, "content");
        // A save that runs in this process all along: its copy is held through a descriptor of
        // its own.
        CFMStreamExcp running;
        std::string runningCopy;
        CFMStreamExcp s;
        way.run(s, [&] {
            running.CreateTempBeside(target16.c_str());
            runningCopy = vtest::U8(running.GetStreamName());
            PlantNeighbours();
        });
        for (const Neighbour& n : kNeighbours)
            EXPECT_EQ(Exists(dir.file(n.name)), !(way.removes && n.stale)) << n.name;
        EXPECT_TRUE(Exists(dir.file("elsewhere/victim")));
        EXPECT_TRUE(Exists(dir.file("elsewhere/kept")));
        // The running save still finishes.
        ASSERT_TRUE(Exists(runningCopy));
        running.Write("done", 4);
        running.Commit();
        running.ReplaceFile(target16.c_str());
        EXPECT_FALSE(Exists(runningCopy));
        std::string content;
        std::getline(std::ifstream(target), content);
        EXPECT_EQ(content, "done");
    }
}

// A folder already read is not read again for each later open, save or close: the copies that come
// to lie there after it was read are found all the same, however they came.
TEST_F(TempCopies, ACopyThatArrivesAfterTheFolderWasReadIsStillFound) {
    const std::string sub = dir.file("sub");
    const std::string file = sub + "/a.qzt";
    const std::string copy = sub + "/.a.qzt.tmp-Late00";
    const std::u16string file16 = vtest::U16(file);
    const auto writeAndClose = [&] {
        CFMStreamExcp s;
        s.Open(file16.c_str(), CFMStreamExcp::kModeReadWrite, 0);
        s.Close();
    };
    const auto freshFolder = [&](const std::string& folder) {
        fs::create_directory(folder);
        Plant(folder + "/a.qzt", "content");
        Plant(folder + "/.a.qzt.tmp-Late00");
    };
    const struct {
        const char* how;
        std::function<void()> before, arrive;
    } kWays[] = {
        {"made", nullptr, [&] { Plant(copy); }},
        {"renamed in from another folder", nullptr,
         [&] {
             Plant(dir.file("elsewhere/moved"));
             fs::rename(dir.file("elsewhere/moved"), copy);
         }},
        {"its folder made again under the same name", nullptr,
         [&] {
             fs::remove_all(sub);
             freshFolder(sub);
         }},
        {"another folder renamed into its folder's place", nullptr,
         [&] {
             freshFolder(dir.file("next"));
             fs::rename(sub, dir.file("before"));
             fs::rename(dir.file("next"), sub);
         }},
        {"its other name removed", // there already, but not removable while another name links it
         [&] {
             Plant(dir.file("elsewhere/second"));
             fs::create_hard_link(dir.file("elsewhere/second"), copy);
         },
         [&] { fs::remove(dir.file("elsewhere/second")); }},
        {"made by a child process that then wrote another file there", nullptr,
         [&] {
             const pid_t child = ::fork();
             ASSERT_GE(child, 0);
             if (child == 0) {
                 Plant(copy);
                 CFMStreamExcp s;
                 s.Open(vtest::U16(sub + "/b.qzt").c_str(), CFMStreamExcp::kModeCreate, 0);
                 s.Close();
                 ::_exit(0);
             }
             int status = -1;
             ASSERT_EQ(::waitpid(child, &status, 0), child);
             ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
         }},
        {"after more changes than the system's notices hold", nullptr,
         [&] {
             // Each rename is two notices.
             int notices = 16384;
             std::ifstream("/proc/sys/fs/inotify/max_queued_events") >> notices;
             Plant(sub + "/other0");
             for (int i = 0; i <= notices / 2; ++i)
                 fs::rename(sub + "/other" + std::to_string(i % 2), sub + "/other" + std::to_string((i + 1) % 2));
             Plant(copy);
         }},
    };
    for (const auto& way : kWays) {
        SCOPED_TRACE(way.how);
        fs::remove_all(sub);
        fs::remove_all(dir.file("before"));
        fs::create_directory(sub);
        Plant(file, "content");
        if (way.before) way.before();
        writeAndClose();
        if (way.before) {
            EXPECT_TRUE(Exists(copy));
        }
        way.arrive();
        ASSERT_TRUE(Exists(copy));
        writeAndClose();
        EXPECT_FALSE(Exists(copy));
        EXPECT_TRUE(Exists(file));
    }
}

// A save stopped where its copy is made: the path goes to the test through a pipe, and the process
// waits there to be killed.
int g_toParent = -1;
void StopInSave(const std::string& copy) {
    const std::string line = copy + "\n";
    if (::write(g_toParent, line.data(), line.size()) != static_cast<ssize_t>(line.size())) ::_exit(3);
    for (;;) ::pause();
}

TEST_F(TempCopies, ASaveKilledMidwayLeavesItsCopyOnlyUntilTheFileIsNextOpenedForWriting) {
    ASSERT_EQ(L_InitVantu(nullptr), L_OK);
    const std::u16string path = vtest::U16(dir.file("s.qzt"));
    const _LS_OBJID made = L_NewVantuStorage(path.c_str(), 0);
    ASSERT_NE(made, 0u);
    ASSERT_EQ(L_CloseVantuStorage(made), L_OK);

    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipeFds[0]);
        g_toParent = pipeFds[1];
        const _LS_OBJID storage = L_OpenVantuStorage(path.c_str(), 0);
        if (!storage || !L_SAddNewLogicalDocument(storage)) ::_exit(1);
        korvi::test::OnCopyMade(StopInSave);
        L_SaveVantuSession(storage);
        ::_exit(2); // the save never reached its copy
    }
    ::close(pipeFds[1]);
    std::string copy;
    for (char c; ::read(pipeFds[0], &c, 1) == 1 && c != '\n';) copy += c;
    ::close(pipeFds[0]);
    ASSERT_FALSE(copy.empty()) << "the child's save made no copy";
    ASSERT_EQ(fs::path(copy).parent_path(), fs::canonical(dir.path()));
    ASSERT_TRUE(Exists(copy));

    const auto openAndClose = [&](uint32_t flags) {
        const _LS_OBJID storage = L_OpenVantuStorage(path.c_str(), flags);
        ASSERT_NE(storage, 0u);
        EXPECT_EQ(L_CloseVantuStorage(storage), L_OK);
    };
    // While the save runs its copy stays, whoever opens the file: a read-only open, and an open for
    // writing, which its writer's lock refuses before it looks for copies.
    openAndClose(1);
    EXPECT_EQ(L_OpenVantuStorage(path.c_str(), 0), 0u);
    EXPECT_EQ(vtest::LastCode(), L_ERROR_FILE_OPEN);
    EXPECT_TRUE(Exists(copy)) << "the copy of a running save was removed";

    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    openAndClose(1);
    EXPECT_TRUE(Exists(copy)) << "a read-only open removed a copy";
    openAndClose(0);
    EXPECT_FALSE(Exists(copy)) << "the killed save's copy stayed";
    while (g_pVantuManager) L_QuitVantu();
}

} // namespace
