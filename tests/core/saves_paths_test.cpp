// Every way a save writes a file, crossed with the state of the records it meets and with every step
// that may come next: each call answers L_OK and the files reopened at the end hold the last state.
// A record that nobody built is read from the file as it was stored, also after a save that packed
// the file, moved it in place or left the page waiting in the storage to be saved. And every step
// in every folder that lets the files be written: one that refuses new names, or the rename of a
// copy over a file, from the start or once the copy is made.
#include <fcntl.h>
#include <grp.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>

#include "StorageTest.h"
#include "VantuPhysPage.h"
#include "VantuPhysZones.h"

using namespace storagetest;

namespace {

// What the test page holds: its colour, its letters' codes and its word's flags and alternative.
struct Model {
    uint32_t colour = 0;
    std::u16string codes;
    uint32_t flags = 0;
    std::u16string word;
    bool operator==(const Model&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Model& m) {
    return out << "colour " << m.colour << ", " << m.codes.size() << " letters from "
               << (m.codes.empty() ? '-' : char(m.codes[0])) << ", flags " << m.flags << ", word of "
               << m.word.size();
}

// Letters whose boxes differ from one to the next, so that a letter takes its full room in the
// file: 3,000 of them make a record of many kilobytes.
std::vector<_LS_LETTER> Letters(size_t count, char16_t first) {
    std::vector<_LS_LETTER> letters(count);
    uint32_t x = 12345;
    for (size_t i = 0; i < count; ++i) {
        x = x * 1103515245u + 12345u;
        letters[i] = _LS_LETTER{};
        letters[i].code = static_cast<uint16_t>(first + i % 26);
        const int32_t left = int32_t(x >> 8 & 0xFFFF), top = int32_t(x >> 4 & 0x7FFF);
        letters[i].rect = tagRECT{left, top, left + int32_t(x & 0xFF) + 1, top + int32_t(x >> 24) + 1};
    }
    return letters;
}

std::u16string Codes(size_t count, char16_t first) {
    std::u16string codes;
    for (size_t i = 0; i < count; ++i) codes.push_back(char16_t(first + i % 26));
    return codes;
}

// The page under test, as a page file of its own or as the first of seven pages of a storage.
class Page {
public:
    Page(const vtest::TempDir& dir, bool inStorage) : m_dir(dir), m_inStorage(inStorage) {}

    void Make() {
        if (!m_inStorage) {
            m_page = L_NewVantuPage(File(1).c_str(), 0);
            ASSERT_NE(m_page, 0u);
            Fill(m_page);
            ASSERT_EQ(L_CloseVantuPage(m_page), L_OK);
        } else {
            const _LS_OBJID s = L_NewVantuStorage(Storage().c_str(), 0);
            ASSERT_NE(s, 0u);
            const _LS_OBJID document = L_SAddNewLogicalDocument(s);
            for (uint32_t k = 1; k <= kPages; ++k) {
                const _LS_OBJID header = L_DDAddNewPage(document, File(k).c_str());
                ASSERT_NE(header, 0u);
                if (k == 1) Fill(header);
                if (k != 1) Crowd(header);
                ASSERT_EQ(L_PGSetBackgroundColor(header, 10 + k), L_OK);
                ASSERT_EQ(L_PGClosePage(header), L_OK);
            }
            ASSERT_EQ(L_DDCloseDLogicalDocument(document), L_OK);
            ASSERT_EQ(L_CloseVantuStorage(s), L_OK);
        }
        m_model = Model{m_inStorage ? 11u : 1u, Codes(200, u'a'), 5, u"first"};
    }
    void Open() {
        if (!m_inStorage) {
            m_page = L_OpenVantuPage(File(1).c_str(), 0);
            ASSERT_NE(m_page, 0u) << Last().message;
            return;
        }
        m_storage = L_OpenVantuStorage(Storage().c_str(), 0);
        ASSERT_NE(m_storage, 0u) << Last().message;
        m_page = HeaderOf(m_storage, 1);
    }
    void Save() { ASSERT_EQ(L_SaveVantuSession(m_inStorage ? m_storage : m_page), L_OK) << Last().message; }
    void Close() {
        if (m_inStorage) {
            ASSERT_EQ(L_CloseVantuStorage(m_storage), L_OK) << Last().message;
            m_storage = 0;
        } else {
            ASSERT_EQ(L_CloseVantuPage(m_page), L_OK) << Last().message;
        }
        m_page = 0;
    }
    bool IsOpen() const { return m_page != 0; }
    bool InStorage() const { return m_inStorage; }

    void SetLetters(size_t count, char16_t first) {
        const std::vector<_LS_LETTER> letters = Letters(count, first);
        ASSERT_EQ(L_PPGSetLetters(Physical(), letters.data(), int32_t(count)), L_OK) << Last().message;
        m_model.codes = Codes(count, first);
    }
    // Every letter changes, their number stays.
    void ModifyLetters(char16_t first) {
        const std::vector<_LS_LETTER> letters = Letters(m_model.codes.size(), first);
        ASSERT_EQ(L_PPGModifyLetters(Physical(), 0, letters.data(), int32_t(letters.size())), L_OK) << Last().message;
        m_model.codes = Codes(letters.size(), first);
    }
    void SetColour(uint32_t colour) {
        ASSERT_EQ(L_PGSetBackgroundColor(m_page, colour), L_OK);
        m_model.colour = colour;
    }
    void SetFlags(uint32_t flags) {
        ASSERT_EQ(L_PWISetFlags(Word(), flags), L_OK) << Last().message;
        m_model.flags = flags;
    }
    void ReadFlags() {
        uint32_t flags = 0;
        ASSERT_EQ(L_PWIGetFlags(Word(), &flags), L_OK);
        EXPECT_EQ(flags, m_model.flags);
    }
    // A second word: its record goes into a free block when there is one that fits.
    void AddWord() {
        const _LS_OBJID word = L_PPGAddPWordInfo(Physical());
        ASSERT_NE(word, 0u);
        ASSERT_EQ(L_PWISetRange(word, _LS_COUNTRANGE{1, 2}), L_OK);
        ASSERT_EQ(L_PWIClosePWordInfo(word), L_OK);
    }
    // Every other page of the storage is read: the test page leaves the cache of closed pages and
    // waits to be saved with the next batch.
    void MakeWaiting() {
        ASSERT_TRUE(m_inStorage);
        for (uint32_t k = 2; k <= kPages; ++k) {
            uint32_t colour = 0;
            EXPECT_EQ(L_PGGetBackgroundColor(HeaderOf(m_storage, k), &colour), L_OK);
            EXPECT_EQ(colour, 10 + k);
        }
        CLPageTable& pages = g_pVantuManager->GetSlotTable(VantuIdSlot(m_storage))->EnsurePageTable();
        bool waiting = false;
        for (CVantuObjList* t : pages.GetPendingPages()) waiting = waiting || t->GetPage() == VantuIdPage(m_page);
        EXPECT_TRUE(waiting) << "the page waits to be saved";
    }
    // The size of the test page's file.
    uint64_t FileSize() { return std::filesystem::file_size(m_dir.file("p1.qzt")); }

    // A storage closed without saving: a page that waits to be saved is written all the same (the
    // cache saved what it gave up), nothing else is.
    void CloseWithoutSaving() {
        ASSERT_TRUE(m_inStorage);
        ASSERT_EQ(L_CloseVantuStorageNoSave(m_storage), L_OK) << Last().message;
        m_storage = 0;
        m_page = 0;
    }
    // Page k (from 2 on) of the storage takes `colour`, which the test page's expectation leaves out.
    void SetOtherColour(uint32_t k, uint32_t colour) {
        ASSERT_TRUE(m_inStorage);
        ASSERT_EQ(L_PGSetBackgroundColor(HeaderOf(m_storage, k), colour), L_OK);
    }
    // The test page copied to the file `name` beside it (L_PGCopyStream).
    RECERR CopyTo(const std::string& name) { return L_PGCopyStream(m_page, m_dir.wfile(name).c_str()); }

    // The test page as its file holds it (or, for a page file, the file `name` beside it), read
    // afresh read-only; the storage's other pages keep their colours.
    Model Reopened(const std::string& name = "p1.qzt") {
        Model m;
        _LS_OBJID page = 0, storage = 0;
        if (m_inStorage) {
            storage = L_OpenVantuStorage(Storage().c_str(), 1);
            EXPECT_NE(storage, 0u) << Last().message;
            if (!storage) return m;
            page = HeaderOf(storage, 1);
            for (uint32_t k = 2; k <= kPages; ++k) {
                uint32_t colour = 0;
                EXPECT_EQ(L_PGGetBackgroundColor(HeaderOf(storage, k), &colour), L_OK);
                EXPECT_EQ(colour, 10 + k);
            }
        } else {
            page = L_OpenVantuPage(m_dir.wfile(name).c_str(), 1);
            EXPECT_NE(page, 0u) << Last().message;
            if (!page) return m;
        }
        EXPECT_EQ(L_PGGetBackgroundColor(page, &m.colour), L_OK);
        _LS_OBJID physical = 0;
        const _LS_LETTER* letters = nullptr;
        uint32_t count = 0;
        EXPECT_EQ(L_PGGetPhysicalPage(page, &physical), L_OK);
        EXPECT_EQ(L_PPGGetLetters(physical, &letters, &count), L_OK);
        for (uint32_t i = 0; i < count; ++i) m.codes.push_back(char16_t(letters[i].code));
        const _LS_OBJID word = FirstWord(physical);
        EXPECT_EQ(L_PWIGetFlags(word, &m.flags), L_OK);
        const VWCHAR* text = nullptr;
        EXPECT_EQ(L_PWIInitAlternativeWordIterator(word), L_OK);
        EXPECT_EQ(L_PWINextAlternativeWord(word, &text), L_OK);
        m.word = text ? text : u"";
        EXPECT_EQ(m_inStorage ? L_CloseVantuStorage(storage) : L_CloseVantuPage(page), L_OK);
        return m;
    }
    const Model& Expected() const { return m_model; }

private:
    static constexpr uint32_t kPages = 1 + CLPageTable::kClosedPageLimit + 1;

    std::u16string File(uint32_t k) const { return m_dir.wfile("p" + std::to_string(k) + ".qzt"); }
    std::u16string Storage() const { return m_dir.wfile("s.qzt"); }
    static _LS_OBJID HeaderOf(_LS_OBJID storage, uint32_t k) {
        _LS_OBJID document = 0, page = 0;
        const VWCHAR* name = nullptr;
        EXPECT_EQ(L_SGetLogicalDocument(storage, &document), L_OK);
        EXPECT_EQ(L_DDInitPageIterator(document), L_OK);
        for (uint32_t i = 0; i < k; ++i) EXPECT_EQ(L_DDNextPage(document, &page, &name), L_OK);
        EXPECT_NE(page, 0u);
        return page;
    }
    static _LS_OBJID FirstWord(_LS_OBJID physical) {
        _LS_OBJID word = 0;
        EXPECT_EQ(L_PPGInitPWordInfoIterator(physical, nullptr), L_OK);
        EXPECT_EQ(L_PPGNextPWordInfoId(physical, &word, nullptr), L_OK);
        EXPECT_NE(word, 0u);
        return word;
    }
    // 200 letters from 'a' on, colour 1 and one word with flags 5 and the alternative "first".
    static void Fill(_LS_OBJID page) {
        const std::vector<_LS_LETTER> letters = Letters(200, u'a');
        const _LS_OBJID physical = L_PGAddPhysicalPage(page, int32_t(letters.size()), letters.data());
        ASSERT_NE(physical, 0u);
        const _LS_OBJID word = L_PPGAddPWordInfo(physical);
        ASSERT_EQ(L_PWISetRange(word, _LS_COUNTRANGE{0, 1}), L_OK);
        ASSERT_EQ(L_PWISetFlags(word, 5), L_OK);
        ASSERT_EQ(L_PWIAddAlternativeWord(word, u"first"), L_OK);
        ASSERT_EQ(L_PWIClosePWordInfo(word), L_OK);
        ASSERT_EQ(L_PPGCloseLPhysicalPage(physical), L_OK);
        ASSERT_EQ(L_PGSetBackgroundColor(page, 1), L_OK);
    }
    // The cache of closed pages lets the pages with the fewest objects go first: the other pages
    // have more than the test page.
    static void Crowd(_LS_OBJID page) {
        const _LS_OBJID physical = L_PGAddEmptyPhysicalPage(page);
        ASSERT_NE(physical, 0u);
        for (int i = 0; i < 20; ++i) ASSERT_EQ(L_PWIClosePWordInfo(L_PPGAddPWordInfo(physical)), L_OK);
        ASSERT_EQ(L_PPGCloseLPhysicalPage(physical), L_OK);
    }
    _LS_OBJID Physical() {
        _LS_OBJID physical = 0;
        EXPECT_EQ(L_PGGetPhysicalPage(m_page, &physical), L_OK);
        return physical;
    }
    _LS_OBJID Word() { return FirstWord(Physical()); }

    const vtest::TempDir& m_dir;
    const bool m_inStorage;
    _LS_OBJID m_storage = 0;
    _LS_OBJID m_page = 0;
    Model m_model;
};

// A way the first save writes the file; each starts from the page as Make left it, opened.
struct SavePath {
    const char* what;
    bool inPlace; // the folder allows no copy from here on
    std::function<void(Page&)> save;
};

std::vector<SavePath> SavePaths() {
    return {
        {"session save", false,
         [](Page& p) {
             p.SetColour(21);
             p.SetLetters(230, u'b');
             p.Save();
         }},
        {"last record grown in place", false,
         [](Page& p) {
             // The first save moves the grown letters to the end of the blocks; the second grows
             // them where they lie.
             p.SetLetters(400, u'c');
             p.Save();
             const uint64_t before = p.FileSize();
             p.SetLetters(600, u'd');
             p.Save();
             EXPECT_LE(p.FileSize() - before, 200u * 40) << "grown where it lay";
         }},
        {"free block reused", false,
         [](Page& p) {
             p.SetLetters(20, u'e');
             p.Save();
             p.AddWord();
             p.Save();
         }},
        {"compacting save", false,
         [](Page& p) {
             p.SetLetters(3000, u'f');
             p.Save();
             const uint64_t before = p.FileSize();
             p.SetLetters(60, u'g');
             p.Save();
             EXPECT_LT(p.FileSize() * 4, before) << "the save packs the file";
         }},
        {"lazy copy", false,
         [](Page& p) {
             // A large file of which the save changes a little: the copy takes the file's bytes as
             // it needs them.
             p.SetLetters(60000, u'h');
             p.Save();
             p.SetColour(22);
             p.Save();
         }},
        {"in place without a copy", true,
         [](Page& p) {
             p.SetColour(23);
             p.SetLetters(2500, u'i');
             p.Save();
             p.SetLetters(90, u'j');
             p.Save();
         }},
    };
}

// The state of the page's word when the save is made and in the steps after it.
struct RecordState {
    const char* what;
    std::function<void(Page&)> before;
};

const RecordState kStates[] = {
    {"built and changed", [](Page& p) { p.SetFlags(77); }},
    {"built and unchanged", [](Page& p) { p.ReadFlags(); }},
    {"never built", [](Page&) {}},
};

// What comes next; `storageOnly` steps need the page to be a storage's.
struct NextStep {
    const char* what;
    bool storageOnly;
    std::function<void(Page&)> run;
};

const NextStep kSteps[] = {
    {"save", false,
     [](Page& p) {
         p.ModifyLetters(u'K');
         p.Save();
     }},
    {"close", false,
     [](Page& p) {
         p.ModifyLetters(u'L');
         p.Close();
     }},
    {"a waiting page's save", true,
     [](Page& p) {
         p.ModifyLetters(u'M');
         p.MakeWaiting();
         p.Save();
     }},
    {"a second compaction", false,
     [](Page& p) {
         p.SetLetters(3000, u'N');
         p.Save();
         p.SetLetters(40, u'O');
         p.Save();
     }},
    {"reopen", false,
     [](Page& p) {
         p.Close();
         p.Open();
         p.ModifyLetters(u'P');
         p.SetColour(31);
         p.Save();
         p.Close();
     }},
};

class SavePathsTest : public Storage {};

TEST_F(SavePathsTest, EverySaveThenEveryNextStepKeepsThePagesLastState) {
    for (const bool inStorage : {false, true}) {
        for (const SavePath& path : SavePaths()) {
            for (const RecordState& state : kStates) {
                for (const NextStep& step : kSteps) {
                    if (step.storageOnly && !inStorage) continue;
                    SCOPED_TRACE(std::string(inStorage ? "a storage's page" : "a page file") + ", " + path.what +
                                 ", the word " + state.what + ", then " + step.what);
                    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
                        std::filesystem::remove(entry.path());
                    Page page(dir, inStorage);
                    page.Make();
                    page.Open();
                    korvi::test::RefuseTempsBeside(path.inPlace);
                    state.before(page);
                    path.save(page);
                    step.run(page);
                    if (page.IsOpen()) page.Close();
                    korvi::test::RefuseTempsBeside(false);
                    EXPECT_EQ(page.Reopened(), page.Expected());
                    if (HasFatalFailure()) return;
                }
            }
        }
    }
}

// ---- folders that let a file be written but not be replaced ---------------------------------------

// The folder the files lie in, as the program that saves them meets it.
struct Folder {
    const char* name;
    // Sticky (1777) and the files another user's (0666): the saver, a third user, may write them and
    // make names beside them, but may not replace them.
    bool otherUser;
    bool immutableAtStart; // allows no new name, no rename and no removal from before the files open
    bool immutableAtCopy;  // ... from the moment the first save copy is made in it
    bool AllowsNewNames() const { return !immutableAtStart && !immutableAtCopy; }
};

std::ostream& operator<<(std::ostream& out, const Folder& f) { return out << f.name; }

const Folder kFolders[] = {
    {"Writable", false, false, false},
    {"StickyAnotherUsersFiles", true, false, false},
    {"Immutable", false, true, false},
    {"ImmutableOnceACopyIsMade", false, false, true},
};

// Sets or clears the folder's immutable flag; false where the system refuses it (no root, or a file
// system without the flag).
bool SetImmutable(const std::string& folder, bool on) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done && ((flags & FS_IMMUTABLE_FL) != 0) != on) {
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}

std::atomic<bool> g_copyMade{false};

// The save copy hook of the folder made immutable once a copy is made: the copy's folder stops
// allowing names right behind it.
void ImmutableOnceCopied(const std::string& path8) {
    korvi::test::OnCopyMade(nullptr);
    g_copyMade = SetImmutable(std::filesystem::path(path8).parent_path().string(), true);
}

// Runs `body` in a child process as the user 65533, neither root nor the files' owner, and reports
// the failures it meets there as this test's.
void AsAnotherUser(const std::function<void()>& body) {
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    const testing::TestResult& result = *testing::UnitTest::GetInstance()->current_test_info()->result();
    const int before = result.total_part_count();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(report[0]);
        // The failures are told here, by the test itself.
        const int quiet = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (quiet >= 0) ::dup2(quiet, STDOUT_FILENO);
        constexpr uid_t kUser = 65533;
        if (::setgroups(0, nullptr) != 0 || ::setresgid(kUser, kUser, kUser) != 0 ||
            ::setresuid(kUser, kUser, kUser) != 0)
            ::_exit(2);
        body();
        // Each failure: its file, line and message (without the trace, which the test adds), the
        // fields apart by 0x1F, the failures by 0x1E.
        std::string text;
        for (int i = before; i < result.total_part_count(); ++i) {
            const testing::TestPartResult& part = result.GetTestPartResult(i);
            if (!part.failed()) continue;
            const std::string message = part.message();
            text += std::string(part.file_name() ? part.file_name() : "") + '\x1f' +
                    std::to_string(part.line_number()) + '\x1f' +
                    message.substr(0, message.find("\nGoogle Test trace:")) + '\x1e';
        }
        for (size_t at = 0; at < text.size();) {
            const ssize_t n = ::write(report[1], text.data() + at, text.size() - at);
            if (n <= 0) ::_exit(3);
            at += static_cast<size_t>(n);
        }
        ::_exit(0);
    }
    ::close(report[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(report[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<size_t>(n));
    ::close(report[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the other user's program ended with " << status;
    for (size_t at = 0, end; (end = text.find('\x1e', at)) != std::string::npos; at = end + 1) {
        const std::string failure = text.substr(at, end - at);
        const size_t a = failure.find('\x1f'), b = failure.find('\x1f', a + 1);
        ADD_FAILURE_AT(failure.substr(0, a).c_str(), std::stoi(failure.substr(a + 1, b - a - 1)))
            << "as another user: " << failure.substr(b + 1);
    }
}

// What a program does with the page's files: `change` the changes first, then `finish` the calls
// that must all answer L_OK (`newNames`: the folder allows new files), ending with the files closed.
struct FolderStep {
    const char* what;
    bool inStorage;
    std::function<void(Page&)> change;
    std::function<void(Page&, bool newNames)> finish;
};

const FolderStep kFolderSteps[] = {
    {"a page file's session saves", false,
     [](Page& p) {
         p.SetColour(41);
         p.SetLetters(300, u'k');
     },
     [](Page& p, bool) {
         p.Save();
         p.ModifyLetters(u'l');
         p.Save();
         p.Close();
     }},
    {"a storage's session saves", true,
     [](Page& p) {
         p.SetColour(42);
         p.SetLetters(300, u'k');
     },
     [](Page& p, bool) {
         p.Save();
         p.ModifyLetters(u'l');
         p.Save();
         p.Close();
     }},
    {"a storage's close", true,
     [](Page& p) {
         p.SetColour(43);
         p.SetLetters(250, u'm');
     },
     [](Page& p, bool) { p.Close(); }},
    {"a page file's close", false,
     [](Page& p) {
         p.SetColour(44);
         p.SetLetters(250, u'm');
     },
     [](Page& p, bool) { p.Close(); }},
    {"a waiting page's save", true,
     [](Page& p) {
         p.SetColour(45);
         p.ModifyLetters(u'n');
         p.MakeWaiting();
     },
     [](Page& p, bool) {
         p.Save();
         p.Close();
     }},
    {"a close without saving", true,
     [](Page& p) {
         p.SetColour(46);
         p.SetLetters(150, u'o');
         p.MakeWaiting();
         p.SetOtherColour(2, 99);
     },
     [](Page& p, bool) { p.CloseWithoutSaving(); }},
    {"the library's end closing a page file", false,
     [](Page& p) {
         p.SetColour(47);
         p.SetLetters(270, u'q');
     },
     [](Page&, bool) {
         // The page's file is closed, and saved, with the manager: no save batch waits for it.
         ASSERT_EQ(L_QuitVantu(), L_OK);
         ASSERT_EQ(L_InitVantu(nullptr), L_OK);
     }},
    {"L_PGCopyStream into the folder", false,
     [](Page& p) {
         p.SetColour(48);
         p.SetLetters(220, u'p');
     },
     [](Page& p, bool newNames) {
         const RECERR copied = p.CopyTo("copied.qzt");
         if (newNames) {
             EXPECT_EQ(copied, L_OK) << Last().message;
         } else {
             // The copy has no name to take; the save it makes first completes all the same.
             EXPECT_EQ(copied, L_ERROR_FILE) << std::hex << copied << " " << Last().message;
         }
         p.Close();
         if (newNames) {
             EXPECT_EQ(p.Reopened("copied.qzt"), p.Expected()) << "the copy";
         }
     }},
};

class SavesInFolders : public Storage, public testing::WithParamInterface<Folder> {
protected:
    void SetUp() override {
        Storage::SetUp();
        const Folder& folder = GetParam();
        if ((folder.otherUser || !folder.AllowsNewNames()) && ::geteuid() != 0)
            GTEST_SKIP() << "needs root: to give the files to another user or to make the folder immutable";
        if (!folder.AllowsNewNames() && !(SetImmutable(dir.path(), true) && SetImmutable(dir.path(), false)))
            GTEST_SKIP() << "the system does not make " << dir.path()
                         << " immutable (no CAP_LINUX_IMMUTABLE, or a file system without the flag)";
    }
    void TearDown() override {
        // Undone whatever happened, or the folder and its files outlive the test.
        korvi::test::OnCopyMade(nullptr);
        SetImmutable(dir.path(), false);
        Storage::TearDown();
    }
    // The files the page's Make wrote become user 65534's, writable by everyone, in a sticky folder
    // open to everyone.
    void GiveToAnotherUser() {
        ASSERT_EQ(::chmod(dir.path().c_str(), 01777), 0);
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
            ASSERT_EQ(::chown(entry.path().c_str(), 65534, 65534), 0);
            ASSERT_EQ(::chmod(entry.path().c_str(), 0666), 0);
        }
    }
};

// Wherever the files can be written, every save and close answers L_OK, even where the folder
// refuses the rename of a copy over the file, and the files hold the last state. Only a copy into a
// folder that allows no new file fails, with its own error. No save copy stays where the folder
// allows removing it; where it did not, the next open of its file for writing removes it.
TEST_P(SavesInFolders, EveryStepAnswersOkAndTheFilesHoldTheLastState) {
    const Folder& folder = GetParam();
    for (const FolderStep& step : kFolderSteps) {
        SCOPED_TRACE(std::string(folder.name) + ", " + step.what);
        SetImmutable(dir.path(), false);
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            std::filesystem::remove(entry.path());
        Page page(dir, step.inStorage);
        page.Make();
        if (folder.otherUser) GiveToAnotherUser();
        const auto run = [&] {
            if (folder.immutableAtStart) {
                ASSERT_TRUE(SetImmutable(dir.path(), true));
            }
            g_copyMade = false;
            if (folder.immutableAtCopy) korvi::test::OnCopyMade(ImmutableOnceCopied);
            page.Open();
            step.change(page);
            step.finish(page, folder.AllowsNewNames());
            korvi::test::OnCopyMade(nullptr);
            if (folder.immutableAtCopy) {
                ASSERT_TRUE(g_copyMade) << "no copy was made before the folder stopped allowing names";
            }
            if (!folder.AllowsNewNames()) {
                EXPECT_TRUE(SetImmutable(dir.path(), false));
                for (const std::string& file : SaveCopiesIn(dir.path())) {
                    const std::u16string path = dir.wfile(file);
                    if (file == "s.qzt") {
                        const _LS_OBJID s = L_OpenVantuStorage(path.c_str(), 0);
                        EXPECT_NE(s, 0u) << Last().message;
                        EXPECT_EQ(L_CloseVantuStorage(s), L_OK);
                    } else {
                        const _LS_OBJID p = L_OpenVantuPage(path.c_str(), 0);
                        EXPECT_NE(p, 0u) << Last().message;
                        EXPECT_EQ(L_CloseVantuPage(p), L_OK);
                    }
                }
            }
            EXPECT_EQ(SaveCopiesIn(dir.path()), std::vector<std::string>{}) << "no save copy is left";
            EXPECT_EQ(page.Reopened(), page.Expected());
        };
        if (folder.otherUser)
            AsAnotherUser(run);
        else
            run();
        if (HasFatalFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(Folders, SavesInFolders, testing::ValuesIn(kFolders),
                         [](const testing::TestParamInfo<Folder>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
