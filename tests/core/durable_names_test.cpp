// A name that a call makes or renames lasts before the call answers L_OK: every rename over a file,
// copy, folder made for new files and file made by a create (by its first save or close) is
// followed by a sync of the folder that holds the name, or, where that folder cannot be opened (a
// folder that may be written and searched but not read), by a sync of the file's whole file system
// through the file. A sync that fails is the call's failure, and the files are then what the disk
// holds.
#include <gtest/gtest.h>

#include <dirent.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "StorageTest.h"
#include "VantuOutput.h"
#include "support/SeedFiles.h"

using namespace storagetest;

namespace {

std::u16string W(const std::string& path8) { return korvi::Utf8ToUtf16(path8); }

std::string FolderOf(const std::string& path8) { return std::filesystem::path(path8).parent_path().string(); }

std::string Canonical(const std::string& path8) {
    std::error_code ec;
    const std::filesystem::path p = std::filesystem::weakly_canonical(path8, ec);
    return ec ? std::filesystem::path(path8).lexically_normal().string() : p.string();
}

std::string LastText() {
    const LastError e = Last();
    return std::to_string(e.code) + " " + e.message;
}

// The calls of a row and what the stream layer noted during each, with what went wrong as text: a
// row may run in another process, which can only tell its parent.
class Calls {
public:
    // Runs `call` with the record on. The names it makes or renames must last before it answers;
    // with `later` (a call that makes a file for the saves to come), the files it makes must
    // last before the row's last call answers.
    void Run(const std::string& what, bool later, const std::function<RECERR()>& call) {
        korvi::test::RecordStreamEvents(true);
        const RECERR rc = call();
        korvi::test::RecordStreamEvents(false);
        if (rc != L_OK) Fail(what + " answered " + LastText());
        for (const std::string& e : korvi::test::StreamEvents()) m_events.push_back({m_calls.size(), e});
        m_calls.push_back({what, later});
    }
    // The same for a call that answers an identifier.
    _LS_OBJID Make(const std::string& what, bool later, const std::function<_LS_OBJID()>& call) {
        _LS_OBJID id = 0;
        Run(what, later, [&] { return (id = call()) != 0 ? L_OK : Last().code; });
        return id;
    }
    // A step of the row's setup, not recorded.
    void Must(const std::string& what, RECERR rc) {
        if (rc != L_OK) Fail(what + " answered " + LastText());
    }
    void Fail(const std::string& problem) { m_problems += problem + "\n"; }

    // What went wrong: the problems met, and every name made or renamed that no sync of its
    // folder followed in time. Empty when all is well.
    std::string Problems() const {
        std::string problems = m_problems;
        size_t names = 0;
        for (size_t i = 0; i < m_events.size(); ++i) {
            const std::string& e = m_events[i].event;
            std::string name;
            if (e.rfind("create ", 0) == 0)
                name = e.substr(7);
            else if (e.rfind("rename ", 0) == 0)
                name = e.substr(e.rfind(' ') + 1);
            else
                continue;
            ++names;
            const Call& made = m_calls[m_events[i].call];
            // A rename and a copy last by their own call's answer; a file made for later by the last.
            const bool later = made.later && e.rfind("create ", 0) == 0;
            const std::string folder = Canonical(FolderOf(name));
            bool synced = false;
            for (size_t j = i + 1; j < m_events.size() && !synced; ++j) {
                if (!later && m_events[j].call != m_events[i].call) break;
                const std::string& s = m_events[j].event;
                if (s.rfind("syncdir ", 0) == 0)
                    synced = Canonical(s.substr(8)) == folder;
                else if (s.rfind("syncfs ", 0) == 0)
                    synced = Canonical(FolderOf(s.substr(7))) == folder;
            }
            if (!synced)
                problems += made.what + ": \"" + e + "\" and no sync of its folder " +
                            (later ? "before the last call answered" : "before the call answered") + "\n";
        }
        if (names == 0) problems += "no name was made or renamed\n";
        return problems;
    }

private:
    struct Call {
        std::string what;
        bool later;
    };
    struct Noted {
        size_t call;
        std::string event;
    };
    std::vector<Call> m_calls;
    std::vector<Noted> m_events;
    std::string m_problems;
};

// A page file at `path` of colour 1, made and closed.
void MakePageFile(Calls& c, const std::string& path) {
    const _LS_OBJID page = L_NewVantuPage(W(path).c_str(), 0);
    if (!page) return c.Fail("L_NewVantuPage answered " + LastText());
    c.Must("L_PGSetBackgroundColor", L_PGSetBackgroundColor(page, 1));
    c.Must("L_CloseVantuPage", L_CloseVantuPage(page));
}

// A storage at `folder`/s.qzt with a page p1.qzt, saved, its page header into `page`.
_LS_OBJID MakeStorage(Calls& c, const std::string& folder, _LS_OBJID& page) {
    const _LS_OBJID s = L_NewVantuStorage(W(folder + "/s.qzt").c_str(), 0);
    if (!s) {
        c.Fail("L_NewVantuStorage answered " + LastText());
        return 0;
    }
    const _LS_OBJID doc = L_SAddNewLogicalDocument(s);
    page = doc ? L_DDAddNewPage(doc, W(folder + "/p1.qzt").c_str()) : 0;
    if (!page) c.Fail("L_DDAddNewPage answered " + LastText());
    c.Must("L_PGSetBackgroundColor", L_PGSetBackgroundColor(page, 1));
    c.Must("L_PGClosePage", L_PGClosePage(page));
    c.Must("L_DDCloseDLogicalDocument", L_DDCloseDLogicalDocument(doc));
    c.Must("L_SaveVantuSession", L_SaveVantuSession(s));
    return s;
}

struct Row {
    const char* what;
    // Runs the row's calls with its files in `folder` (which exists).
    std::function<void(Calls&, const std::string& folder)> run;
};

// Every kind of call that makes or renames a name.
std::vector<Row> Rows() {
    return {
        {"L_PGCopyStream of a page with a change to save",
         [](Calls& c, const std::string& f) {
             MakePageFile(c, f + "/p.qzt");
             const _LS_OBJID page = L_OpenVantuPage(W(f + "/p.qzt").c_str(), 0);
             c.Must("L_PGSetBackgroundColor", L_PGSetBackgroundColor(page, 5));
             c.Run("L_PGCopyStream", false, [&] { return L_PGCopyStream(page, W(f + "/copy.qzt").c_str()); });
             c.Must("L_CloseVantuPage", L_CloseVantuPage(page));
         }},
        {"a session save",
         [](Calls& c, const std::string& f) {
             _LS_OBJID page = 0;
             const _LS_OBJID s = MakeStorage(c, f, page);
             c.Must("L_PGSetBackgroundColor", L_PGSetBackgroundColor(page, 5));
             c.Run("L_SaveVantuSession", false, [&] { return L_SaveVantuSession(s); });
             c.Must("L_CloseVantuStorage", L_CloseVantuStorage(s));
         }},
        {"a storage close",
         [](Calls& c, const std::string& f) {
             _LS_OBJID page = 0;
             const _LS_OBJID s = MakeStorage(c, f, page);
             c.Must("L_PGSetBackgroundColor", L_PGSetBackgroundColor(page, 5));
             c.Run("L_CloseVantuStorage", false, [&] { return L_CloseVantuStorage(s); });
         }},
        {"a page close",
         [](Calls& c, const std::string& f) {
             MakePageFile(c, f + "/p.qzt");
             const _LS_OBJID page = L_OpenVantuPage(W(f + "/p.qzt").c_str(), 0);
             c.Must("L_PGSetBackgroundColor", L_PGSetBackgroundColor(page, 5));
             c.Run("L_CloseVantuPage", false, [&] { return L_CloseVantuPage(page); });
         }},
        {"a new storage",
         [](Calls& c, const std::string& f) {
             const _LS_OBJID s = c.Make("L_NewVantuStorage", true,
                                        [&] { return L_NewVantuStorage(W(f + "/s.qzt").c_str(), 0); });
             c.Run("L_CloseVantuStorage", false, [&] { return L_CloseVantuStorage(s); });
         }},
        {"a new page",
         [](Calls& c, const std::string& f) {
             const _LS_OBJID page =
                 c.Make("L_NewVantuPage", true, [&] { return L_NewVantuPage(W(f + "/p.qzt").c_str(), 0); });
             c.Must("L_PGSetBackgroundColor", L_PGSetBackgroundColor(page, 5));
             c.Run("L_CloseVantuPage", false, [&] { return L_CloseVantuPage(page); });
         }},
        {"a new page saved in place (no copy can be made beside it)",
         [](Calls& c, const std::string& f) {
             korvi::test::RefuseTempsBeside(true);
             const _LS_OBJID page =
                 c.Make("L_NewVantuPage", true, [&] { return L_NewVantuPage(W(f + "/p.qzt").c_str(), 0); });
             c.Must("L_PGSetBackgroundColor", L_PGSetBackgroundColor(page, 5));
             c.Run("L_CloseVantuPage", false, [&] { return L_CloseVantuPage(page); });
             korvi::test::RefuseTempsBeside(false);
         }},
        {"a new page of a storage",
         [](Calls& c, const std::string& f) {
             _LS_OBJID page = 0;
             const _LS_OBJID s = MakeStorage(c, f, page);
             _LS_OBJID doc = 0;
             c.Must("L_SGetLogicalDocument", L_SGetLogicalDocument(s, &doc));
             const _LS_OBJID added = c.Make("L_DDAddNewPage", true,
                                            [&] { return L_DDAddNewPage(doc, W(f + "/p2.qzt").c_str()); });
             c.Must("L_PGClosePage", L_PGClosePage(added));
             c.Run("L_SaveVantuSession", false, [&] { return L_SaveVantuSession(s); });
             c.Must("L_CloseVantuStorage", L_CloseVantuStorage(s));
         }},
        {"a new output document",
         [](Calls& c, const std::string& f) {
             _LS_OBJID page = 0;
             const _LS_OBJID s = MakeStorage(c, f, page);
             const _LS_OBJID output = c.Make("L_SAddNewOutputDocument", true, [&] {
                 return L_SAddNewOutputDocument(s, W(f + "/out.qzt").c_str());
             });
             c.Must("L_ODCloseOutputDoc", L_ODCloseOutputDoc(output));
             c.Run("L_SaveVantuSession", false, [&] { return L_SaveVantuSession(s); });
             c.Must("L_CloseVantuStorage", L_CloseVantuStorage(s));
         }},
        {"a new virtual page",
         [](Calls& c, const std::string& f) {
             _LS_OBJID page = 0;
             const _LS_OBJID s = MakeStorage(c, f, page);
             const _LS_OBJID virtualPage = c.Make("L_SAddNewVirtualPage", true, [&] {
                 return L_SAddNewVirtualPage(s, W(f + "/vp.qzt").c_str());
             });
             c.Must("L_PGClosePage", L_PGClosePage(virtualPage));
             c.Run("L_CloseVantuStorage", false, [&] { return L_CloseVantuStorage(s); });
         }},
        {"the converter's new storage, virtual page, folder and page",
         [](Calls& c, const std::string& f) {
             // An old storage st/old.qzt with its page in st/pages: the new one's page goes to a
             // folder pages/ that the converter makes.
             std::filesystem::create_directories(f + "/st/pages");
             vtest::WriteStorage(W(f + "/st/old.qzt"), L_VANTU_VERSION);
             const _LS_OBJID old = L_OpenVantuStorage(W(f + "/st/old.qzt").c_str(), 0);
             _LS_OBJID doc = 0;
             c.Must("L_SGetLogicalDocument", L_SGetLogicalDocument(old, &doc));
             const _LS_OBJID page = L_DDAddNewPage(doc, W(f + "/st/pages/p1.qzt").c_str());
             vtest::FillRichPage(page, u"page");
             c.Must("L_PGClosePage", L_PGClosePage(page));
             c.Must("L_CloseVantuStorage", L_CloseVantuStorage(old));
             const _LS_OBJID s = c.Make("L_ConvertOldVantu", true, [&] {
                 return L_ConvertOldVantu(W(f + "/st/old.qzt").c_str(), W(f + "/new.qzt").c_str());
             });
             c.Run("L_CloseVantuStorage", false, [&] { return L_CloseVantuStorage(s); });
             if (!std::filesystem::exists(f + "/pages/p1.qzt")) c.Fail("the converted page is not in pages/");
         }},
    };
}

class DurableNames : public Storage {
protected:
    void TearDown() override {
        korvi::test::RecordStreamEvents(false);
        Storage::TearDown();
    }
};

TEST_F(DurableNames, EveryNameMadeOrRenamedIsFollowedByItsFoldersSyncBeforeTheCallAnswers) {
    int n = 0;
    for (const Row& row : Rows()) {
        SCOPED_TRACE(row.what);
        const std::string folder = dir.file("row" + std::to_string(++n));
        std::filesystem::create_directories(folder);
        Calls calls;
        row.run(calls, folder);
        EXPECT_EQ(calls.Problems(), "");
    }
}

// Where the folder may be written and searched but not read (mode 0300), as a user other than
// root (who may read any folder), the names last through the file system's sync.
TEST_F(DurableNames, InAFolderThatCannotBeReadEveryNameLastsBeforeTheCallAnswers) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root, to run as another user in a folder it cannot read";
    constexpr uid_t kUser = 65534;
    constexpr gid_t kGroup = 65534;
    // The user searches the test's folder and owns one of its own there, where each row makes a
    // folder it cannot read.
    ASSERT_EQ(::chmod(dir.path().c_str(), 0711), 0);
    const std::string own = dir.file("own");
    ASSERT_EQ(::mkdir(own.c_str(), 0700), 0);
    ASSERT_EQ(::chown(own.c_str(), kUser, kGroup), 0);
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(out[0]);
        std::string report;
        if (::setgroups(0, nullptr) != 0 || ::setresgid(kGroup, kGroup, kGroup) != 0 ||
            ::setresuid(kUser, kUser, kUser) != 0) {
            report = "cannot become the other user\n";
        } else {
            int n = 0;
            for (const Row& row : Rows()) {
                const std::string folder = own + "/row" + std::to_string(++n);
                if (::mkdir(folder.c_str(), 0300) != 0 || ::chmod(folder.c_str(), 0300) != 0) {
                    report += std::string(row.what) + ": no folder\n";
                    continue;
                }
                Calls calls;
                row.run(calls, folder);
                const std::string problems = calls.Problems();
                if (!problems.empty()) report += std::string("== ") + row.what + ":\n" + problems;
                if (DIR* listing = ::opendir(folder.c_str())) {
                    ::closedir(listing);
                    report += std::string(row.what) + ": the folder reads\n";
                }
            }
        }
        for (size_t at = 0; at < report.size();) {
            const ssize_t n = ::write(out[1], report.data() + at, report.size() - at);
            if (n <= 0) break;
            at += size_t(n);
        }
        ::_exit(0);
    }
    ::close(out[1]);
    std::string report;
    char buffer[4096];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) report.append(buffer, size_t(n));
    ::close(out[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_EQ(report, "");
}

// The colour of the page file at `path`, opened read-only; 0 when it does not open.
uint32_t ColourOf(const std::string& path) {
    const _LS_OBJID page = L_OpenVantuPage(W(path).c_str(), 1);
    uint32_t colour = 0;
    if (page && L_PGGetBackgroundColor(page, &colour) != L_OK) colour = 0;
    if (page) {
        EXPECT_EQ(L_CloseVantuPage(page), L_OK);
    }
    return colour;
}

// A folder's sync that fails (after the rename, the copy, the first commit of a new file) is the
// call's failure, which names the file and the reason; the files are then what the disk holds
// (a reader sees the new content that the name names), and the call tried again completes.
TEST_F(DurableNames, AFolderSyncThatFailsIsTheCallsFailureAndTheCallTriedAgainMakesTheNameLast) {
    const std::string f = dir.path();
    const struct {
        const char* what;
        std::function<_LS_OBJID(Calls&)> open; // the file open with a change to colour 5
        std::function<RECERR(_LS_OBJID)> call;
        RECERR code;
        std::string file;                     // the file that holds colour 5 once the call is done
        bool readAtFailure;                   // it does at the failure already
        bool inPlace;                         // saved where no copy can be made beside the file
        std::function<RECERR(_LS_OBJID)> end; // what closes the file after
    } rows[] = {
        {"a session save",
         [&](Calls& c) {
             _LS_OBJID page = 0;
             const _LS_OBJID s = MakeStorage(c, f, page);
             c.Must("L_PGSetBackgroundColor", L_PGSetBackgroundColor(page, 5));
             return s;
         },
         L_SaveVantuSession, L_ERROR_FILE_WRITE, f + "/p1.qzt", true, false, L_CloseVantuStorage},
        {"a storage close",
         [&](Calls& c) {
             _LS_OBJID page = 0;
             const _LS_OBJID s = MakeStorage(c, f, page);
             c.Must("L_PGSetBackgroundColor", L_PGSetBackgroundColor(page, 5));
             return s;
         },
         L_CloseVantuStorage, L_ERROR_FILE_WRITE, f + "/p1.qzt", true, false, nullptr},
        {"a page close",
         [&](Calls& c) {
             MakePageFile(c, f + "/p.qzt");
             const _LS_OBJID page = L_OpenVantuPage(W(f + "/p.qzt").c_str(), 0);
             c.Must("L_PGSetBackgroundColor", L_PGSetBackgroundColor(page, 5));
             return page;
         },
         L_CloseVantuPage, L_ERROR_FILE_WRITE, f + "/p.qzt", true, false, nullptr},
        {"the close of a new page saved in place",
         [&](Calls& c) {
             const _LS_OBJID page = L_NewVantuPage(W(f + "/p.qzt").c_str(), 0);
             c.Must("L_PGSetBackgroundColor", L_PGSetBackgroundColor(page, 5));
             return page;
         },
         L_CloseVantuPage, L_ERROR_FILE_WRITE, f + "/p.qzt", false, true, nullptr},
        {"L_PGCopyStream",
         [&](Calls& c) {
             MakePageFile(c, f + "/p.qzt");
             const _LS_OBJID page = L_OpenVantuPage(W(f + "/p.qzt").c_str(), 0);
             c.Must("L_PGSetBackgroundColor", L_PGSetBackgroundColor(page, 5));
             c.Must("L_SaveVantuSession", L_SaveVantuSession(page));
             return page;
         },
         [&](_LS_OBJID page) { return L_PGCopyStream(page, W(f + "/copy.qzt").c_str()); }, L_ERROR_FILE,
         f + "/copy.qzt", true, false, L_CloseVantuPage},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        for (const auto& entry : std::filesystem::directory_iterator(f))
            std::filesystem::remove_all(entry.path());
        Calls calls;
        korvi::test::RefuseTempsBeside(row.inPlace);
        const _LS_OBJID id = row.open(calls);
        ASSERT_NE(id, 0u);
        korvi::test::FailFolderSyncAt(1);
        korvi::test::RecordStreamEvents(true);
        EXPECT_EQ(row.call(id), row.code);
        const LastError failed = Last();
        std::vector<std::string> events = korvi::test::StreamEvents();
        korvi::test::RecordStreamEvents(false);
        korvi::test::FailFolderSyncAt(0);
        if (row.code == L_ERROR_FILE_WRITE) {
            EXPECT_NE(failed.message.find(".qzt: Input/output error"), std::string::npos) << failed.message;
        }
        EXPECT_TRUE(SlotTaken(VantuIdSlot(id))) << "the file stays open";
        if (row.readAtFailure) {
            EXPECT_EQ(ColourOf(row.file), 5u);
        }
        // The name whose folder's sync failed is owed one (only syncs that succeed are noted): a
        // later sync in the failing call makes it, or the call tried again does, even where nothing
        // else is left to write.
        korvi::test::RecordStreamEvents(true);
        EXPECT_EQ(row.call(id), L_OK) << Last().message;
        for (const std::string& e : korvi::test::StreamEvents()) events.push_back(e);
        korvi::test::RecordStreamEvents(false);
        bool synced = false;
        std::string noted;
        for (const std::string& e : events) {
            noted += e + "\n";
            synced = synced || e == "syncdir " + f || e.rfind("syncfs " + f + "/", 0) == 0;
        }
        EXPECT_TRUE(synced) << "the events of the failing call and its retry:\n" << noted;
        if (row.end) {
            EXPECT_EQ(row.end(id), L_OK) << Last().message;
        }
        EXPECT_FALSE(SlotTaken(VantuIdSlot(id)));
        EXPECT_EQ(ColourOf(row.file), 5u);
        EXPECT_EQ(calls.Problems().find("answered"), std::string::npos) << calls.Problems();
        korvi::test::RefuseTempsBeside(false);
    }
}

} // namespace
