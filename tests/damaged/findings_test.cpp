// Files the fuzzers found that once took the process down, kept in data/ and opened through every
// way in a caller has: by themselves read-only and for writing, as a storage, as a raw stream, as
// the virtual page, output document or page of a sound storage, and as an old file to convert. Each
// way gives a clear answer: a refusal with its code, the file left as it was, no file left open.
// The same files seed the fuzzers (fuzz/run.sh).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "VantuDocument.h"
#include "VantuOutput.h"
#include "VantuPage.h"
#include "VantuStorage.h"
#include "VantuStream.h"
#include "core/VantuMgr.h"
#include "core/VantuObjList.h"
#include "support/ApiWalk.h"
#include "support/Failures.h"
#include "support/TestSupport.h"

namespace {

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Spit(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

RECERR LastCode() { return L_GetLastError(nullptr, nullptr, nullptr, nullptr, nullptr); }

std::string Finding(const char* name) { return Slurp(std::string(VANTU_TEST_DATA) + "/" + name); }

class Findings : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(L_InitVantu(nullptr), L_OK); }
    void TearDown() override {
        while (L_QuitVantu() == L_OK) {
        }
    }

    // A sound storage with a logical document, an output document and a virtual page, each in a file
    // of its own beside it ("s-out.qzt", "s-vp.qzt") and one page of its document ("s-page.qzt").
    void WriteStorage() {
        const _LS_OBJID storage = L_NewVantuStorage(dir.wfile("s.qzt").c_str(), 0);
        ASSERT_NE(storage, 0u);
        const _LS_OBJID document = L_SAddNewLogicalDocument(storage);
        ASSERT_NE(document, 0u);
        ASSERT_NE(L_SAddNewOutputDocument(storage, dir.wfile("s-out.qzt").c_str()), 0u);
        ASSERT_NE(L_SAddNewVirtualPage(storage, dir.wfile("s-vp.qzt").c_str()), 0u);
        const _LS_OBJID page = L_DDAddNewPage(document, dir.wfile("s-page.qzt").c_str());
        ASSERT_NE(page, 0u);
        ASSERT_EQ(L_PGClosePage(page), L_OK);
        g_pVantuManager->GetSlotTable(VantuIdSlot(storage))->Unlock(VantuIdLocal(document));
        ASSERT_EQ(L_CloseVantuStorage(storage), L_OK);
    }

    // Opens the storage (read-only or not), hands its identifier to `use` and closes it again.
    RECERR WithStorage(uint32_t flags, const std::function<RECERR(_LS_OBJID)>& use) {
        const _LS_OBJID storage = L_OpenVantuStorage(dir.wfile("s.qzt").c_str(), flags);
        EXPECT_NE(storage, 0u);
        if (!storage) return L_OK;
        L_DeleteLastError();
        const RECERR got = use(storage);
        L_CloseVantuStorageNoSave(storage);
        return got;
    }

    vtest::TempDir dir;
};

// The code of a call that answers an identifier: L_OK when it gave one (which is closed again).
RECERR Opened(_LS_OBJID id, RECERR (*close)(_LS_OBJID)) {
    if (!id) return LastCode();
    close(id);
    return L_OK;
}

TEST_F(Findings, AnOpeningThatReachesItselfIsRefusedByEveryWayIn) {
    // The header names local id 1 as its page header, and record 1 is a text ranges object, whose
    // opening looks up the page header: the opening used to reach itself without end.
    const std::string bytes = Finding("opening-reaches-itself.qzt");
    ASSERT_EQ(bytes.size(), 3767u);
    const std::string path = dir.file("finding.qzt");
    const std::u16string path16 = dir.wfile("finding.qzt");
    WriteStorage();
    const std::string storageBytes = Slurp(dir.file("s.qzt"));

    // Each way in is taken with the open flags it lists (1 read-only, 0 for writing).
    struct Way {
        const char* name;
        std::function<RECERR(uint32_t flags)> open;
        RECERR expected;
        // The file the finding is written to before the way is taken.
        const char* target;
        std::vector<uint32_t> flags{1, 0};
    };
    // The storage's page, once its storage gives it: its physical page is asked for.
    const auto physicalOf = [](RECERR rc, _LS_OBJID page) {
        _LS_OBJID physical = 0;
        return rc != L_OK ? rc : L_PGGetPhysicalPage(page, &physical);
    };
    const RECERR kDamaged = L_FERROR_FILEFORMAT;
    const Way ways[] = {
        {"a page", [&](uint32_t f) { return Opened(L_OpenVantuPage(path16.c_str(), f), L_CloseVantuPage); },
         kDamaged, "finding.qzt"},
        {"a storage",
         [&](uint32_t f) { return Opened(L_OpenVantuStorage(path16.c_str(), f), L_CloseVantuStorage); },
         L_ERROR_OBJID, "finding.qzt"},
        {"an old page to convert",
         [&](uint32_t) {
             uint32_t state = 0;
             return Opened(L_ConvertOldVantuPage(path16.c_str(), dir.wfile("new-page.qzt").c_str(), &state),
                           L_CloseVantuPage);
         },
         kDamaged,
         "finding.qzt",
         {1}},
        {"an old storage to convert",
         [&](uint32_t) {
             return Opened(L_ConvertOldVantu(path16.c_str(), dir.wfile("new.qzt").c_str()),
                           L_CloseVantuStorage);
         },
         L_ERROR_OBJID,
         "finding.qzt",
         {1}},
        {"a storage's virtual page",
         [&](uint32_t f) {
             return WithStorage(f, [&](_LS_OBJID storage) {
                 _LS_OBJID page = 0;
                 const VWCHAR* name = nullptr;
                 const RECERR rc = L_SGetVirtualPage(storage, &page, &name);
                 return physicalOf(rc, page);
             });
         },
         kDamaged, "s-vp.qzt"},
        {"a storage's output document",
         [&](uint32_t f) {
             return WithStorage(f, [](_LS_OBJID storage) {
                 _LS_OBJID out = 0;
                 const VWCHAR* name = nullptr;
                 const RECERR rc = L_SGetOutputDocument(storage, &out, &name);
                 return rc != L_OK ? rc : L_ODOpenOutputDoc(out);
             });
         },
         L_ERROR_OBJID, "s-out.qzt"},
        {"a page of a storage's document",
         [&](uint32_t f) {
             return WithStorage(f, [&](_LS_OBJID storage) {
                 _LS_OBJID document = 0, page = 0;
                 const VWCHAR* name = nullptr;
                 if (RECERR rc = L_SGetLogicalDocument(storage, &document); rc != L_OK) return rc;
                 if (RECERR rc = L_DDInitPageIterator(document); rc != L_OK) return rc;
                 const RECERR rc = L_DDNextPage(document, &page, &name);
                 return physicalOf(rc, page);
             });
         },
         kDamaged, "s-page.qzt"},
        {"an existing page added to a storage's document",
         [&](uint32_t f) {
             return WithStorage(f, [&](_LS_OBJID storage) {
                 _LS_OBJID document = 0;
                 if (RECERR rc = L_SGetLogicalDocument(storage, &document); rc != L_OK) return rc;
                 const _LS_OBJID page = L_DDAddPage(document, path16.c_str());
                 return page ? L_OK : LastCode();
             });
         },
         kDamaged,
         "finding.qzt",
         {0}},
    };
    for (const Way& way : ways) {
        for (const uint32_t flags : way.flags) {
            SCOPED_TRACE(std::string(way.name) + (flags ? ", read-only" : ", for writing"));
            Spit(dir.file("s.qzt"), storageBytes);
            const std::string target = dir.file(way.target);
            const std::string before = Slurp(target);
            Spit(target, bytes);
            L_DeleteLastError();
            EXPECT_EQ(way.open(flags), way.expected);
            EXPECT_EQ(vtest::OpenFileCount(), 0);
            // A refused file is left exactly as it was.
            EXPECT_EQ(Slurp(target), bytes);
            Spit(target, before);
        }
    }

    // Read record by record, the file is what it is: every record and the index answer cleanly.
    Spit(path, bytes);
    const _LS_OBJID stream = L_OpenVantuStream(path16.c_str());
    ASSERT_NE(stream, 0u);
    EXPECT_EQ(L_CloseVantuStream(stream), L_OK);
    vtest::WalkStream(path16);
    EXPECT_EQ(L_GetStreamType(path16.c_str(), nullptr), static_cast<uint32_t>(OBJTYP_PAGEHDR));
}

TEST_F(Findings, ADeletionKeepsTheParentItHoldsWhenTheFileMakesThatParentItsChild) {
    // A storage whose header names the logical document as its parent, and whose document lists the
    // header among its children: deleting the document used to free the header that the deletion
    // holds as the document's parent, and then use it.
    const std::string bytes = Finding("deletion-frees-its-own-parent.qzt");
    Spit(dir.file("finding.qzt"), bytes);
    const _LS_OBJID storage = L_OpenVantuStorage(dir.wfile("finding.qzt").c_str(), 0);
    ASSERT_NE(storage, 0u) << LastCode();
    _LS_OBJID document = 0;
    ASSERT_EQ(L_SGetLogicalDocument(storage, &document), L_OK);
    ASSERT_NE(document, 0u);
    // Its lists also name an object the file does not hold: the deletion is refused there.
    EXPECT_EQ(L_DDDeleteDLogicalDocument(document), L_ERROR_OBJID);
    EXPECT_EQ(vtest::LastMessage(), "Not found");
    EXPECT_EQ(L_GetObjType(storage), OBJTYP_STORAGEHDR) << "the header is still there";
    EXPECT_EQ(L_CloseVantuStorage(storage), L_OK);
    EXPECT_EQ(vtest::OpenFileCount(), 0);
}

TEST_F(Findings, EveryKeptFindingGivesACleanAnswerToEveryRoundOfTheFuzzers) {
    // Each file as the interface fuzzer takes it, by every way in at once: the raw stream, a page
    // and a storage read-only, for writing and for writing with every object deleted, the output
    // document of a sound storage, and an old file to convert.
    vtest::Rounds every;
    every.asOutputDocument = every.convert = true;
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(VANTU_TEST_DATA)) {
        SCOPED_TRACE(entry.path().filename().string());
        const std::string bytes = Slurp(entry.path().string());
        ASSERT_FALSE(bytes.empty());
        EXPECT_TRUE(vtest::WalkUntrustedBytes(bytes, dir.path(), every)) << "a saved file was lost";
        EXPECT_EQ(vtest::OpenFileCount(), 0);
        ++files;
    }
    EXPECT_GE(files, 2);
}

} // namespace
