// One writer of a file at a time: a second open for writing of a storage or page file that is open
// for writing, in this program or another, is refused with L_ERROR_FILE_OPEN and nothing of the
// first writer's work is touched; read-only opens are never refused and read the last saved state;
// the file is free again once its writer closes it or dies, and stays locked across its saves.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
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
using vtest::U16;
using vtest::U8;

// The code and message a refused call left as the last error.
using Refusal = std::pair<RECERR, std::string>;
Refusal Refused() { return {LastCode(), LastMessage()}; }
Refusal HeldElsewhere(const std::u16string& path) {
    return {L_ERROR_FILE_OPEN, U8(path) + korvi::kHeldElsewhere};
}

// The background colours of the pages of the storage at `path` as a read-only open finds them, in
// the document's order; empty when it does not open.
std::vector<uint32_t> SavedColours(const std::u16string& path) {
    std::vector<uint32_t> colours;
    const _LS_OBJID storage = L_OpenVantuStorage(path.c_str(), 1);
    if (!storage) return colours;
    for (_LS_OBJID page : PagesOf(storage)) {
        uint32_t colour = 0;
        colours.push_back(L_PGGetBackgroundColor(page, &colour) == L_OK ? colour : kUnreadable);
    }
    L_CloseVantuStorage(storage);
    return colours;
}

// The files of ProgramsFiles, with the output document.
class Writers : public ProgramsFiles {
protected:
    void MakeFiles() { ProgramsFiles::MakeFiles(true); }
};

TEST_F(Writers, TheSameProgramCannotOpenAFileForWritingTwice) {
    // The first writer opens the storage or the page file by itself and colours one page 100
    // (unsaved); the second attempt is refused while it writes, and admitted once it has closed.
    const auto openStorage = [&]() -> _LS_OBJID {
        const _LS_OBJID s = L_OpenVantuStorage(storage.c_str(), 0);
        const std::vector<_LS_OBJID> pages = PagesOf(s);
        if (pages.empty() || L_PGSetBackgroundColor(pages[0], 100) != L_OK) return 0;
        return s;
    };
    const auto openSingle = [&]() -> _LS_OBJID {
        const _LS_OBJID q = L_OpenVantuPage(single.c_str(), 0);
        if (!q || L_PGSetBackgroundColor(q, 100) != L_OK) return 0;
        return q;
    };
    // An identifier call: refused when it gives 0, else what it opened is closed again.
    const auto opens = [](_LS_OBJID id, RECERR (*close)(_LS_OBJID)) -> std::optional<Refusal> {
        if (!id) return Refused();
        EXPECT_EQ(close(id), L_OK);
        return std::nullopt;
    };
    // The page file added to a new storage of its own (which is then closed without saving).
    const std::u16string another = dir.wfile("t.qzt");
    const auto addedToAnother = [&](const std::u16string& file) -> std::optional<Refusal> {
        const _LS_OBJID s = L_NewVantuStorage(another.c_str(), 0);
        const _LS_OBJID doc = L_SAddNewLogicalDocument(s);
        const _LS_OBJID page = L_DDAddPage(doc, file.c_str());
        std::optional<Refusal> refusal;
        if (page)
            EXPECT_EQ(L_PGClosePage(page), L_OK);
        else
            refusal = Refused();
        EXPECT_EQ(L_CloseVantuStorageNoSave(s), L_OK);
        return refusal;
    };
    // A page of a storage opened read-only copied over the file.
    const auto copiedOver = [&](const std::u16string& file) -> std::optional<Refusal> {
        const _LS_OBJID from = L_OpenVantuPage(dir.wfile("copied.qzt").c_str(), 1);
        const RECERR copied = L_PGCopyStream(from, file.c_str());
        std::optional<Refusal> refusal;
        if (copied != L_OK) refusal = Refused();
        EXPECT_EQ(L_CloseVantuPage(from), L_OK);
        return refusal;
    };
    const std::u16string viaLink = dir.wfile("via/p2.qzt");
    const struct {
        const char* second;
        bool storageFirst;
        std::u16string touched; // the page the first writer coloured
        std::u16string named;   // the file the refusal names
        std::function<std::optional<Refusal>()> attempt;
    } kCases[] = {
        {"the storage opened again", true, Page(1), storage,
         [&] { return opens(L_OpenVantuStorage(storage.c_str(), 0), L_CloseVantuStorage); }},
        {"the storage made again", true, Page(1), storage,
         [&] { return opens(L_NewVantuStorage(storage.c_str(), 0), L_CloseVantuStorageNoSave); }},
        {"a page file opened again", false, single, single,
         [&] { return opens(L_OpenVantuPage(single.c_str(), 0), L_CloseVantuPage); }},
        {"a page file made again", false, single, single,
         [&] { return opens(L_NewVantuPage(single.c_str(), 0), L_CloseVantuPage); }},
        {"a page of the storage that it holds open", true, Page(1), Page(1),
         [&] { return opens(L_OpenVantuPage(Page(1).c_str(), 0), L_CloseVantuPage); }},
        {"a page of the storage that it has not opened", true, Page(1), Page(2),
         [&] { return opens(L_OpenVantuPage(Page(2).c_str(), 0), L_CloseVantuPage); }},
        {"a page of the storage made again", true, Page(1), Page(2),
         [&] { return opens(L_NewVantuPage(Page(2).c_str(), 0), L_CloseVantuPage); }},
        {"a page of the storage through a link to its folder", true, Page(1), viaLink,
         [&] { return opens(L_OpenVantuPage(viaLink.c_str(), 0), L_CloseVantuPage); }},
        {"a storage made over a page of the storage", true, Page(1), Page(2),
         [&] { return opens(L_NewVantuStorage(Page(2).c_str(), 0), L_CloseVantuStorageNoSave); }},
        {"a page made over the storage's output document", true, Page(1), output,
         [&] { return opens(L_NewVantuPage(output.c_str(), 0), L_CloseVantuPage); }},
        {"a page of the storage added to another storage", true, Page(1), Page(2),
         [&] { return addedToAnother(Page(2)); }},
        {"a page copied over a page of the storage", true, Page(1), Page(2),
         [&] { return copiedOver(Page(2)); }},
        {"the page file added to a storage", false, single, single, [&] { return addedToAnother(single); }},
        {"a page copied over the page file", false, single, single, [&] { return copiedOver(single); }},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.second);
        MakeFiles();
        fs::create_directory_symlink(dir.path(), dir.file("via"));
        fs::copy_file(U8(single), dir.file("copied.qzt"));
        const std::string outputBytes = Slurp(U8(output));
        const _LS_OBJID first = c.storageFirst ? openStorage() : openSingle();
        ASSERT_NE(first, 0u) << Last().message;

        EXPECT_EQ(c.attempt(), HeldElsewhere(c.named));
        // Meanwhile a reader finds what was saved last, the first writer's change not yet.
        EXPECT_EQ(SavedColours(storage), (std::vector<uint32_t>{1, 2}));
        EXPECT_EQ(SavedColour(single), 7u);

        EXPECT_EQ(c.storageFirst ? L_CloseVantuStorage(first) : L_CloseVantuPage(first), L_OK);
        // Nothing of the first writer's files was emptied or written over, and its change is saved.
        EXPECT_EQ(SavedColour(Page(1)), c.touched == Page(1) ? 100u : 1u);
        EXPECT_EQ(SavedColour(Page(2)), 2u);
        EXPECT_EQ(SavedColour(single), c.touched == single ? 100u : 7u);
        EXPECT_EQ(Slurp(U8(output)), outputBytes);
        EXPECT_EQ(c.attempt(), std::nullopt) << "the file is free once its writer has closed it";
    }
}

TEST_F(Writers, WhereTheFileSystemHasNoLocksFilesOpenAsWithoutThem) {
    MakeFiles();
    korvi::test::RefuseLocks(true);
    const _LS_OBJID a = L_OpenVantuStorage(storage.c_str(), 0), b = L_OpenVantuStorage(storage.c_str(), 0);
    const _LS_OBJID p = L_OpenVantuPage(single.c_str(), 0), q = L_OpenVantuPage(single.c_str(), 0);
    EXPECT_NE(a, 0u);
    EXPECT_NE(b, 0u) << Last().message;
    EXPECT_NE(p, 0u);
    EXPECT_NE(q, 0u) << Last().message;
    for (_LS_OBJID id : {a, b}) EXPECT_EQ(L_CloseVantuStorage(id), L_OK);
    for (_LS_OBJID id : {p, q}) EXPECT_EQ(L_CloseVantuPage(id), L_OK);
}

// A step of another program that answers whether it did what it should.
OtherProgram::Step Did(std::function<bool()> step) {
    return [step = std::move(step)] { return step() ? std::string("done") : std::string("failed"); };
}

TEST_F(Writers, AnotherProgramIsRefusedWhileTheFirstWritesAndSavesAndAdmittedOnceItCloses) {
    MakeFiles();
    const std::u16string third = dir.wfile("p3.qzt");
    // Both programs start from here: nothing is open in this one.
    _LS_OBJID s = 0, doc = 0;
    std::vector<_LS_OBJID> pages;
    OtherProgram other({
        // Opens the storage and colours its first page 11: the page is open in it now.
        Did([&] {
            s = L_OpenVantuStorage(storage.c_str(), 0);
            pages = PagesOf(s);
            return s && L_SGetLogicalDocument(s, &doc) == L_OK && pages.size() == 2 &&
                   L_PGSetBackgroundColor(pages[0], 11) == L_OK;
        }),
        // Adds a page and saves the session: the files are replaced by their saved copies.
        Did([&] {
            const _LS_OBJID page = L_DDAddNewPage(doc, third.c_str());
            korvi::test::ResetStreamCounters();
            return page && L_PGSetBackgroundColor(page, 3) == L_OK && L_PGClosePage(page) == L_OK &&
                   L_SaveVantuSession(s) == L_OK && korvi::test::GetStreamCounters().renames == 3;
        }),
        // Saves a change of the storage file alone where no copy can be made: in place.
        Did([&] {
            korvi::test::FailTempAt(1);
            korvi::test::ResetStreamCounters();
            const bool saved = L_DDChangePageOrder(doc, pages[0], pages[1]) == L_OK &&
                               L_SaveVantuSession(s) == L_OK && korvi::test::GetStreamCounters().renames == 0;
            korvi::test::ClearStreamFailures();
            return saved;
        }),
        // A close that rewrites the changed storage but fails on its changed page: the storage
        // stays open, its file rewritten.
        Did([&] {
            const std::vector<_LS_OBJID> now = PagesOf(s);
            if (now.size() != 3 || L_DDChangePageOrder(doc, now[0], now[1]) != L_OK ||
                L_PGSetBackgroundColor(now[2], 33) != L_OK)
                return false;
            korvi::test::FailWriteAt(1);
            const RECERR closed = L_CloseVantuStorage(s);
            korvi::test::ClearStreamFailures();
            return closed != L_OK && g_pVantuManager->GetSlotTable(VantuIdSlot(s)) != nullptr;
        }),
        Did([&] { return L_CloseVantuStorage(s) == L_OK; }),
    });
    ASSERT_TRUE(other.Started());
    const auto refusedThroughout = [&](const std::vector<std::u16string>& held) {
        EXPECT_EQ(L_OpenVantuStorage(storage.c_str(), 0), 0u);
        EXPECT_EQ(Refused(), HeldElsewhere(storage));
        EXPECT_EQ(L_NewVantuStorage(storage.c_str(), 0), 0u);
        EXPECT_EQ(Refused(), HeldElsewhere(storage));
        for (const std::u16string& page : held) {
            EXPECT_EQ(L_OpenVantuPage(page.c_str(), 0), 0u);
            EXPECT_EQ(Refused(), HeldElsewhere(page));
        }
    };

    ASSERT_EQ(other.Next(), "done");
    refusedThroughout({Page(1)});
    EXPECT_EQ(SavedColours(storage), (std::vector<uint32_t>{1, 2}));

    ASSERT_EQ(other.Next(), "done") << "session save";
    refusedThroughout({Page(1), third});
    EXPECT_EQ(SavedColours(storage), (std::vector<uint32_t>{11, 2, 3}));

    ASSERT_EQ(other.Next(), "done") << "save in place";
    refusedThroughout({Page(1), third});
    EXPECT_EQ(SavedColours(storage), (std::vector<uint32_t>{2, 11, 3}));

    ASSERT_EQ(other.Next(), "done") << "a close that rewrote the storage and failed";
    refusedThroughout({Page(1), third});
    EXPECT_EQ(SavedColours(storage), (std::vector<uint32_t>{11, 2, 3}));

    ASSERT_EQ(other.Next(), "done") << "close";
    const _LS_OBJID mine = L_OpenVantuStorage(storage.c_str(), 0);
    ASSERT_NE(mine, 0u) << Last().message;
    EXPECT_EQ(L_CloseVantuStorage(mine), L_OK);
    EXPECT_EQ(SavedColours(storage), (std::vector<uint32_t>{11, 2, 33}));
}

TEST_F(Writers, AKilledWriterLeavesNothingLocked) {
    MakeFiles();
    OtherProgram other({Did([&] {
        const _LS_OBJID s = L_OpenVantuStorage(storage.c_str(), 0);
        const std::vector<_LS_OBJID> pages = PagesOf(s);
        const _LS_OBJID q = L_OpenVantuPage(single.c_str(), 0);
        return s && q && pages.size() == 2 && L_PGSetBackgroundColor(pages[0], 11) == L_OK &&
               L_PGSetBackgroundColor(q, 77) == L_OK;
    })});
    ASSERT_TRUE(other.Started());
    ASSERT_EQ(other.Next(), "done");
    for (const std::u16string& held : {storage, Page(1), single}) {
        EXPECT_EQ(held == storage ? L_OpenVantuStorage(held.c_str(), 0) : L_OpenVantuPage(held.c_str(), 0),
                  0u);
        EXPECT_EQ(Refused(), HeldElsewhere(held));
    }
    other.Kill();
    const _LS_OBJID s = L_OpenVantuStorage(storage.c_str(), 0);
    const _LS_OBJID q = L_OpenVantuPage(single.c_str(), 0);
    const _LS_OBJID p = L_OpenVantuPage(Page(2).c_str(), 0);
    EXPECT_NE(s, 0u) << Last().message;
    EXPECT_NE(q, 0u) << Last().message;
    EXPECT_EQ(p, 0u) << "a page of the storage open here";
    EXPECT_EQ(L_CloseVantuStorage(s), L_OK);
    EXPECT_EQ(L_CloseVantuPage(q), L_OK);
    // What the killed writer never saved is not there.
    EXPECT_EQ(SavedColours(storage), (std::vector<uint32_t>{1, 2}));
    EXPECT_EQ(SavedColour(single), 7u);
}

} // namespace
