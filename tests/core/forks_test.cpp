// A child made by fork, as a server's pool of workers or a scripting language's pool of processes
// makes them: it keeps none of its parent's files locked once the parent has closed them, writes
// none of them and saves none of the parent's changes whatever it calls, and makes and saves files
// of its own as any program does.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "OtherProgram.h"
#include "StorageTest.h"
#include "support/Failures.h"

using namespace storagetest;

namespace {

namespace fs = std::filesystem;

using vtest::LastCode;
using vtest::LastMessage;
using vtest::U8;

// A child made by fork that runs `work` at once and reports what went wrong there (nothing: an
// empty text), then lives on, holding whatever it holds, until it is released; it ends with _exit.
class Child {
public:
    explicit Child(const std::function<std::string()>& work) {
        int toChild[2], toParent[2];
        if (::pipe(toChild) != 0 || ::pipe(toParent) != 0) return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(toChild[1]);
            ::close(toParent[0]);
            const std::string report = work();
            if (::write(toParent[1], report.data(), report.size()) != static_cast<ssize_t>(report.size()))
                ::_exit(1);
            ::close(toParent[1]);
            char c;
            (void)!::read(toChild[0], &c, 1);
            ::_exit(0);
        }
        ::close(toChild[0]);
        ::close(toParent[1]);
        m_to = toChild[1];
        m_from = toParent[0];
    }
    ~Child() { Release(); }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool Started() const { return m_pid > 0; }
    // What the child reported, once its work is done.
    std::string Report() {
        std::string report;
        char buffer[256];
        for (ssize_t n; m_from >= 0 && (n = ::read(m_from, buffer, sizeof buffer)) > 0;)
            report.append(buffer, n);
        return report;
    }
    // Lets it end, and waits until it has. It is told so, rather than left to see the pipe close: a
    // child made later holds the pipe's end as well.
    void Release() {
        if (m_to >= 0) {
            const char go = 'g';
            (void)!::write(m_to, &go, 1);
            ::close(std::exchange(m_to, -1));
        }
        if (m_from >= 0) ::close(std::exchange(m_from, -1));
        if (m_pid <= 0) return;
        int status = -1;
        ::waitpid(std::exchange(m_pid, -1), &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }

private:
    pid_t m_pid = -1;
    int m_to = -1, m_from = -1;
};

// Notes in `report` a call whose answer was not the one expected: a code, and for a failure the
// last error's message.
void Expect(std::string& report, const char* call, RECERR got, RECERR expected,
            const std::string& message = "") {
    if (got != expected) {
        report += std::string(call) + ": " + std::to_string(got) + " (" + LastMessage() + ")\n";
    } else if (!message.empty() && LastMessage() != message) {
        report += std::string(call) + ": \"" + LastMessage() + "\"\n";
    }
}

// The files of ProgramsFiles, without an output document.
class Forks : public ProgramsFiles {
protected:
    void SetUp() override {
        ProgramsFiles::SetUp();
        MakeFiles(false);
    }
    // Every file of the folder with its bytes.
    std::map<std::string, std::string> Files() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(dir.path()))
            files[entry.path().filename()] = Slurp(entry.path());
        return files;
    }
    // The names of the files made, changed or gone since `before`.
    std::vector<std::string> ChangedSince(const std::map<std::string, std::string>& before) const {
        std::map<std::string, std::string> now = Files();
        std::vector<std::string> changed;
        for (const auto& [name, bytes] : before) {
            const auto it = now.find(name);
            if (it == now.end() || it->second != bytes) changed.push_back(name);
            if (it != now.end()) now.erase(it);
        }
        for (const auto& [name, bytes] : now) changed.push_back(name);
        return changed;
    }

};

// The page file opened for writing by itself, or the storage with its first page; either coloured
// `colour` and left unsaved. 0 when that fails.
struct Writer {
    const char* what;
    std::function<_LS_OBJID(uint32_t colour)> open;
    RECERR (*close)(_LS_OBJID);
    std::u16string coloured; // the page file the colour goes to
};

TEST_F(Forks, TheParentsFilesAreFreeOnceItHasClosedThemWhileItsChildLives) {
    const Writer kWriters[] = {
        {"a page file",
         [&](uint32_t colour) -> _LS_OBJID {
             const _LS_OBJID q = L_OpenVantuPage(single.c_str(), 0);
             return q && L_PGSetBackgroundColor(q, colour) == L_OK ? q : 0;
         },
         L_CloseVantuPage, single},
        {"a storage with its page",
         [&](uint32_t colour) -> _LS_OBJID {
             const _LS_OBJID s = L_OpenVantuStorage(storage.c_str(), 0);
             const std::vector<_LS_OBJID> pages = PagesOf(s);
             return s && pages.size() == 2 && L_PGSetBackgroundColor(pages[0], colour) == L_OK ? s : 0;
         },
         L_CloseVantuStorage, Page(1)},
        {"a storage saved where no copy can be made",
         [&](uint32_t colour) -> _LS_OBJID {
             const _LS_OBJID s = L_OpenVantuStorage(storage.c_str(), 0);
             const std::vector<_LS_OBJID> pages = PagesOf(s);
             if (!s || pages.size() != 2 || L_PGSetBackgroundColor(pages[0], colour) != L_OK) return 0;
             // The session's save copies its files into scratch files and moves them in place; the
             // next change's copy is made again.
             korvi::test::RefuseTempsBeside(true);
             const RECERR saved = L_SaveVantuSession(s);
             korvi::test::RefuseTempsBeside(false);
             return saved == L_OK && L_PGSetBackgroundColor(pages[0], colour) == L_OK ? s : 0;
         },
         L_CloseVantuStorage, Page(1)},
    };
    for (const Writer& w : kWriters) {
        SCOPED_TRACE(w.what);
        const _LS_OBJID first = w.open(8);
        ASSERT_NE(first, 0u) << Last().message;
        Child sleeper([] { return std::string(); });
        ASSERT_TRUE(sleeper.Started());
        EXPECT_EQ(sleeper.Report(), "");

        // While the child sleeps, the parent closes, opens the file for writing again and closes it.
        EXPECT_EQ(w.close(first), L_OK) << Last().message;
        const _LS_OBJID again = w.open(9);
        EXPECT_NE(again, 0u) << "reopened for writing: " << Last().message;
        if (again) {
            EXPECT_EQ(w.close(again), L_OK) << Last().message;
        }
        EXPECT_EQ(SavedColour(w.coloured), again ? 9u : 8u);

        // Another program opens it for writing then.
        Child other([&] {
            std::string report;
            const _LS_OBJID id = w.open(10);
            if (!id) return "opened for writing: " + LastMessage();
            Expect(report, "close", w.close(id), L_OK);
            return report;
        });
        EXPECT_EQ(other.Report(), "");
        other.Release();
        EXPECT_EQ(SavedColour(w.coloured), 10u);
    }
}

TEST_F(Forks, AChildWritesNothingOfItsParentsFilesAndSavesItsOwn) {
    // The parent has the page file and the storage with its first page open, each coloured 100 and
    // unsaved.
    const _LS_OBJID q = L_OpenVantuPage(single.c_str(), 0);
    ASSERT_NE(q, 0u) << Last().message;
    ASSERT_EQ(L_PGSetBackgroundColor(q, 100), L_OK);
    const _LS_OBJID s = L_OpenVantuStorage(storage.c_str(), 0);
    ASSERT_NE(s, 0u) << Last().message;
    _LS_OBJID doc = 0;
    ASSERT_EQ(L_SGetLogicalDocument(s, &doc), L_OK);
    const std::vector<_LS_OBJID> pages = PagesOf(s);
    ASSERT_EQ(pages.size(), 2u);
    ASSERT_EQ(L_PGSetBackgroundColor(pages[0], 100), L_OK);
    const std::map<std::string, std::string> before = Files();

    const std::string refusedPage = U8(single) + korvi::kOpenedByParent;
    const std::string refusedStorage = U8(storage) + korvi::kOpenedByParent;
    const std::u16string added = dir.wfile("p3.qzt"), own = dir.wfile("own.qzt");
    const struct {
        const char* what;
        std::function<void(std::string& report)> calls;
    } kChildren[] = {
        {"quits", [](std::string& report) { Expect(report, "quit", L_QuitVantu(), L_OK); }},
        {"closes the page file",
         [&](std::string& report) {
             Expect(report, "close", L_CloseVantuPage(q), L_ERROR_FILE, refusedPage);
             // It is let go all the same.
             Expect(report, "close again", L_CloseVantuPage(q), L_ERROR_OBJID);
             Expect(report, "quit", L_QuitVantu(), L_OK);
         }},
        {"saves and closes the storage",
         [&](std::string& report) {
             Expect(report, "save the page file", L_SaveVantuSession(q), L_ERROR_FILE, refusedPage);
             Expect(report, "save", L_SaveVantuSession(s), L_ERROR_FILE, refusedStorage);
             Expect(report, "close", L_CloseVantuStorage(s), L_ERROR_FILE, refusedStorage);
             Expect(report, "close again", L_CloseVantuStorage(s), L_ERROR_OBJID);
             Expect(report, "quit", L_QuitVantu(), L_OK);
         }},
        {"adds a page to the storage and closes one",
         [&](std::string& report) {
             if (L_DDAddNewPage(doc, added.c_str()) != 0) report += "a page added\n";
             Expect(report, "add", LastCode(), L_ERROR_FILE, refusedStorage);
             if (fs::exists(U8(added))) report += "the added page's file was made\n";
             // Closing a page of the storage writes nothing yet: the storage keeps it for its close.
             Expect(report, "close a page", L_PGClosePage(pages[0]), L_OK);
             Expect(report, "close without saving", L_CloseVantuStorageNoSave(s), L_OK);
             Expect(report, "quit", L_QuitVantu(), L_OK);
         }},
        {"makes and saves a file of its own",
         [&](std::string& report) {
             const _LS_OBJID mine = L_NewVantuPage(own.c_str(), 0);
             if (!mine) report += "made: " + LastMessage() + "\n";
             Expect(report, "colour", L_PGSetBackgroundColor(mine, 5), L_OK);
             Expect(report, "close", L_CloseVantuPage(mine), L_OK);
             Expect(report, "quit", L_QuitVantu(), L_OK);
         }},
    };
    // Each child lives on until the parent has closed its files and opened them again.
    std::vector<std::unique_ptr<Child>> children;
    for (const auto& c : kChildren) {
        SCOPED_TRACE(c.what);
        children.push_back(std::make_unique<Child>([&] {
            std::string report;
            c.calls(report);
            return report;
        }));
        ASSERT_TRUE(children.back()->Started());
        EXPECT_EQ(children.back()->Report(), "");
        std::vector<std::string> changed = ChangedSince(before);
        if (std::erase(changed, "own.qzt")) {
            EXPECT_EQ(SavedColour(own), 5u) << "the child's own file";
        }
        EXPECT_EQ(changed, std::vector<std::string>()) << "the parent's files are as they were";
    }

    EXPECT_EQ(L_CloseVantuPage(q), L_OK) << Last().message;
    EXPECT_EQ(L_CloseVantuStorage(s), L_OK) << Last().message;
    EXPECT_EQ(SavedColour(single), 100u);
    EXPECT_EQ(SavedColour(Page(1)), 100u);
    EXPECT_EQ(SavedColour(Page(2)), 2u);
    EXPECT_FALSE(fs::exists(U8(added)));
    // Nothing stays locked once the parent has closed.
    const _LS_OBJID q2 = L_OpenVantuPage(single.c_str(), 0), s2 = L_OpenVantuStorage(storage.c_str(), 0);
    EXPECT_NE(q2, 0u) << Last().message;
    EXPECT_NE(s2, 0u) << Last().message;
    if (q2) {
        EXPECT_EQ(L_CloseVantuPage(q2), L_OK);
    }
    if (s2) {
        EXPECT_EQ(L_CloseVantuStorage(s2), L_OK);
    }
    children.clear();
}

} // namespace
