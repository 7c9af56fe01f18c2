// Saving and closing on a disk that cannot take the bytes: a file-size limit hit for real
// (RLIMIT_FSIZE with SIGXFSZ ignored) and a full disk injected at every write and sync of a close.
// A save or close that cannot write reports it, naming the file and the system's reason; what it
// could not write stays in memory, and once there is room again the next save or close writes
// every page and every change, so that the storage names every page file there is.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include "VantuDocument.h"
#include "VantuPage.h"
#include "VantuStorage.h"
#include "core/VantuMgr.h"
#include "korvi/FMStream.h"
#include "support/Failures.h"
#include "support/StreamFailures.h"
#include "support/TestSupport.h"

namespace {

using vtest::LastMessage;

// Files of the process may grow to `bytes` at most, while the object lives; the signal the limit
// raises is ignored, so a write beyond it fails with EFBIG.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_before);
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_before;
        limit.rlim_cur = bytes;
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    }
    ~FileSizeLimit() { Lift(); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    void Lift() {
        if (m_lifted) return;
        m_lifted = true;
        setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, m_signal);
    }

private:
    rlimit m_before{};
    void (*m_signal)(int) = SIG_DFL;
    bool m_lifted = false;
};

// The message a failed write gives: the record writer's own text, or the file and the reason.
void ExpectNamesFileAndReason(const std::string& message, const char* reason) {
    if (message == "Objects Stream") return;
    EXPECT_NE(message.find(".qzt: "), std::string::npos) << message;
    EXPECT_NE(message.find(reason), std::string::npos) << message;
}

class FullDisk : public vtest::StreamFailureTest {
protected:
    std::u16string File(uint32_t k) const { return dir->wfile("p" + std::to_string(k) + ".qzt"); }
    std::u16string StoragePath() const { return dir->wfile("s.qzt"); }

    void Begin() {
        dir = std::make_unique<vtest::TempDir>();
        storage = L_NewVantuStorage(StoragePath().c_str(), 0);
        ASSERT_NE(storage, 0u) << LastMessage();
        document = L_SAddNewLogicalDocument(storage);
        ASSERT_NE(document, 0u) << LastMessage();
        ASSERT_EQ(L_DDCloseDLogicalDocument(document), L_OK);
    }
    // A new page k with its colour; 0 when it could not be made.
    _LS_OBJID AddPage(uint32_t k) {
        const _LS_OBJID header = L_DDAddNewPage(document, File(k).c_str());
        if (!header) return 0;
        EXPECT_EQ(L_PGSetBackgroundColor(header, Colour(k)), L_OK);
        EXPECT_EQ(L_PGClosePage(header), L_OK);
        colours[k] = Colour(k);
        return header;
    }
    static uint32_t Colour(uint32_t k) { return 10u + k; }

    // The storage on disk names exactly the page files of the folder, in the order they were added,
    // each with its latest colour.
    void ExpectEveryPage() {
        const _LS_OBJID s = L_OpenVantuStorage(StoragePath().c_str(), 1);
        ASSERT_NE(s, 0u) << LastMessage();
        _LS_OBJID doc = 0;
        ASSERT_EQ(L_SGetLogicalDocument(s, &doc), L_OK);
        ASSERT_EQ(L_DDInitPageIterator(doc), L_OK);
        std::map<uint32_t, uint32_t> found;
        _LS_OBJID page = 0;
        const VWCHAR* path = nullptr;
        uint32_t k = 0;
        while (L_DDNextPage(doc, &page, &path) == L_OK && page) {
            ++k;
            EXPECT_EQ(std::u16string(path), File(k));
            uint32_t colour = 0;
            EXPECT_EQ(L_PGGetBackgroundColor(page, &colour), L_OK) << k;
            found[k] = colour;
        }
        EXPECT_EQ(L_CloseVantuStorage(s), L_OK) << LastMessage();
        EXPECT_EQ(found, colours);
        size_t files = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dir->path()))
            if (entry.path().filename().string()[0] == 'p') ++files;
        EXPECT_EQ(files, colours.size()) << "no page file that the storage does not name";
    }

    std::unique_ptr<vtest::TempDir> dir;
    _LS_OBJID storage = 0;
    _LS_OBJID document = 0;
    std::map<uint32_t, uint32_t> colours; // page -> colour, as the caller left them
};

// Pages are added and the session saved after each until the storage file cannot grow; what
// happens then, and what the storage holds once the limit is gone.
TEST_F(FullDisk, ASaveOrCloseBeyondTheFileSizeLimitReportsItAndLosesNoPage) {
    enum Then { kCloseThenAgain, kSaveOnceLifted, kCloseOnceLifted };
    const std::pair<Then, const char*> cases[] = {
        {kCloseThenAgain, "closed at the limit, then again once it is lifted"},
        {kSaveOnceLifted, "saved again once the limit is lifted"},
        {kCloseOnceLifted, "closed once the limit is lifted"},
    };
    for (const auto& [then, what] : cases) {
        SCOPED_TRACE(what);
        colours.clear();
        Begin();
        FileSizeLimit limit(64 << 10);
        RECERR failed = L_OK;
        for (uint32_t k = 1; k <= 400 && failed == L_OK; ++k) {
            ASSERT_NE(AddPage(k), 0u) << k << ": " << LastMessage();
            failed = L_SaveVantuSession(storage);
        }
        ASSERT_EQ(failed, L_ERROR_FILE_WRITE) << "the storage file reaches the limit";
        ExpectNamesFileAndReason(LastMessage(), std::strerror(EFBIG));
        EXPECT_NE(LastMessage().find("s.qzt"), std::string::npos) << LastMessage();

        if (then == kCloseThenAgain) {
            const RECERR closed = L_CloseVantuStorage(storage);
            if (closed != L_OK) {
                EXPECT_EQ(closed, L_ERROR_FILE_WRITE);
                EXPECT_EQ(vtest::LastCode(), L_ERROR_FILE_WRITE);
                ExpectNamesFileAndReason(LastMessage(), std::strerror(EFBIG));
                limit.Lift();
                EXPECT_EQ(L_CloseVantuStorage(storage), L_OK) << LastMessage();
            }
        } else {
            limit.Lift();
            if (then == kSaveOnceLifted) { EXPECT_EQ(L_SaveVantuSession(storage), L_OK) << LastMessage(); }
            EXPECT_EQ(L_CloseVantuStorage(storage), L_OK) << LastMessage();
        }
        ExpectEveryPage();
    }
}

// A storage with pages open, in the closed-page cache and changed since the last close; its close
// then meets a full disk at each of its writes and syncs in turn (a failed rename too).
class FullDiskAtClose : public FullDisk {
protected:
    static constexpr uint32_t kPages = 8;

    void MakeChanged() {
        Begin();
        for (uint32_t k = 1; k <= kPages; ++k) ASSERT_NE(AddPage(k), 0u) << LastMessage();
        ASSERT_EQ(L_CloseVantuStorage(storage), L_OK) << LastMessage();
        storage = L_OpenVantuStorage(StoragePath().c_str(), 0);
        ASSERT_NE(storage, 0u) << LastMessage();
        ASSERT_EQ(L_SGetLogicalDocument(storage, &document), L_OK);
        ASSERT_EQ(L_DDCloseDLogicalDocument(document), L_OK);
        // A new page, and new colours for an old page that stays open and for others.
        ASSERT_NE(AddPage(kPages + 1), 0u) << LastMessage();
        ASSERT_EQ(L_DDInitPageIterator(document), L_OK);
        _LS_OBJID page = 0;
        const VWCHAR* path = nullptr;
        for (uint32_t k = 1; L_DDNextPage(document, &page, &path) == L_OK && page; ++k) {
            if (k % 3 != 1) continue;
            colours[k] = 100 + k;
            ASSERT_EQ(L_PGSetBackgroundColor(page, colours[k]), L_OK);
            if (k != 1) { ASSERT_EQ(L_PGClosePage(page), L_OK); }
        }
    }
};

TEST_F(FullDiskAtClose, EveryFailingWriteReportsTheFailureAndTheNextCloseWritesEverything) {
    MakeChanged();
    korvi::test::ResetStreamCounters();
    ASSERT_EQ(L_CloseVantuStorage(storage), L_OK) << LastMessage();
    const korvi::test::StreamCounters counted = korvi::test::GetStreamCounters();
    ExpectEveryPage();
    ASSERT_GT(counted.writes, int(kPages));
    for (const vtest::StreamFailure& step : vtest::EveryStreamFailure(counted)) {
        SCOPED_TRACE(std::string(step.kind) + " " + std::to_string(step.n));
        colours.clear();
        MakeChanged();
        korvi::test::ResetStreamCounters();
        korvi::test::InjectErrorNumber(ENOSPC);
        step.arm();
        const RECERR rc = L_CloseVantuStorage(storage);
        korvi::test::ClearStreamFailures();
        ASSERT_NE(rc, L_OK) << "a write that failed is never a success";
        EXPECT_EQ(rc, L_ERROR_FILE_WRITE) << LastMessage();
        const std::string message = LastMessage();
        if (std::string(step.kind) == "rename")
            ExpectNamesFileAndReason(message, std::strerror(EIO));
        else
            ExpectNamesFileAndReason(message, std::strerror(ENOSPC));
        // The storage is still open: the space is there again, and the next close writes it all.
        EXPECT_NE(g_pVantuManager->GetSlotTable(VantuIdSlot(storage)), nullptr);
        EXPECT_EQ(L_CloseVantuStorage(storage), L_OK) << LastMessage();
        ExpectEveryPage();
    }
}

// The same failures at a session save: reported, and the close after it writes everything.
TEST_F(FullDiskAtClose, AfterAFailedSessionSaveTheCloseWritesEverything) {
    MakeChanged();
    korvi::test::ResetStreamCounters();
    ASSERT_EQ(L_SaveVantuSession(storage), L_OK) << LastMessage();
    const korvi::test::StreamCounters counted = korvi::test::GetStreamCounters();
    ASSERT_EQ(L_CloseVantuStorage(storage), L_OK) << LastMessage();
    for (const vtest::StreamFailure& step : vtest::EveryStreamFailure(counted)) {
        SCOPED_TRACE(std::string(step.kind) + " " + std::to_string(step.n));
        colours.clear();
        MakeChanged();
        korvi::test::InjectErrorNumber(ENOSPC);
        step.arm();
        EXPECT_EQ(L_SaveVantuSession(storage), L_ERROR_FILE_WRITE);
        korvi::test::ClearStreamFailures();
        EXPECT_EQ(L_CloseVantuStorage(storage), L_OK) << LastMessage();
        ExpectEveryPage();
    }
}

} // namespace
