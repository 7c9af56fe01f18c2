// Files saved after every change stay near the size one save at the end gives: a storage saved
// after each added page, a page file whose records grow, shrink and go away save after save, the
// free blocks that lie side by side joined and reused, and a save that compacts its file
// interrupted at every step without harm to the last good file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "VantuDocument.h"
#include "VantuObjects.h"
#include "VantuPage.h"
#include "VantuStorage.h"
#include "core/VantuFile.h"
#include "core/VantuMgr.h"
#include "core/VantuObjList.h"
#include "core/VantuObject.h"
#include "korvi/FMStream.h"
#include "support/Failures.h"
#include "support/StreamFailures.h"
#include "support/TestSupport.h"

namespace {

using vtest::LastMessage;

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Le32(uint32_t v) {
    std::string s;
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>(v >> (8 * i)));
    return s;
}

CVantuObjList& TableOf(_LS_OBJID id) { return *g_pVantuManager->GetSlotTable(VantuIdSlot(id)); }

// The size of the file that holds the table's live records and nothing else: what one save of
// the same content, or a rewrite, gives.
uint64_t CompactSize(CVantuObjList& t) {
    std::vector<VantuIndexEntry> entries;
    t.GetIndexEntries(entries);
    uint64_t size = CVantuFile::kHeaderSize + CVantuFile::kIndexHeaderSize;
    for (const VantuIndexEntry& e : entries) size += CVantuFile::kBlockHeadSize + e.size + CVantuFile::kIndexEntrySize;
    return size;
}

// What a save may leave: twice the compact size, or the few kilobytes of free space that a small
// file keeps.
uint64_t Bound(CVantuObjList& t) {
    const uint64_t compact = CompactSize(t);
    return std::max(2 * compact, compact + CVantuFile::kCompactSlack);
}

class Growth : public ::testing::Test {
protected:
    void SetUp() override {
        korvi::test::ClearStreamFailures();
        ASSERT_EQ(L_InitVantu(nullptr), L_OK);
    }
    void TearDown() override {
        korvi::test::ClearStreamFailures();
        while (g_pVantuManager) L_QuitVantu();
    }

    // ---- storages of many pages ----
    // A storage of `pages` pages in `folder`, page k coloured 10 + k, saved after each page or once
    // at the end; with `saveEach`, no save leaves the file above twice its compact size. Hands
    // back the file's size after the last save.
    uint64_t StorageOfPages(const std::string& folder, uint32_t pages, bool saveEach) {
        std::filesystem::create_directory(dir.file(folder));
        const std::string path = dir.file(folder + "/s.qzt");
        const _LS_OBJID s = L_NewVantuStorage(vtest::U16(path).c_str(), 0);
        EXPECT_NE(s, 0u) << LastMessage();
        const _LS_OBJID document = L_SAddNewLogicalDocument(s);
        EXPECT_EQ(L_DDCloseDLogicalDocument(document), L_OK);
        uint64_t worst = 0;
        for (uint32_t k = 1; k <= pages; ++k) {
            const std::string page = dir.file(folder + "/p" + std::to_string(k) + ".qzt");
            const _LS_OBJID header = L_DDAddNewPage(document, vtest::U16(page).c_str());
            EXPECT_NE(header, 0u) << LastMessage();
            EXPECT_EQ(L_PGSetBackgroundColor(header, 10u + k), L_OK);
            EXPECT_EQ(L_PGClosePage(header), L_OK);
            if (!saveEach && k < pages) continue;
            EXPECT_EQ(L_SaveVantuSession(s), L_OK) << LastMessage();
            const uint64_t size = std::filesystem::file_size(path);
            worst = std::max(worst, size);
            if (saveEach) { EXPECT_LE(size, Bound(TableOf(s))) << "after page " << k; }
        }
        const uint64_t last = std::filesystem::file_size(path);
        EXPECT_EQ(L_CloseVantuStorage(s), L_OK) << LastMessage();
        return last;
    }
    // The pages of the storage in `folder` in document order: the name of each page file and the
    // background colour of its header.
    std::vector<std::pair<std::string, uint32_t>> PagesOf(const std::string& folder) {
        std::vector<std::pair<std::string, uint32_t>> out;
        const _LS_OBJID s = L_OpenVantuStorage(vtest::U16(dir.file(folder + "/s.qzt")).c_str(), 1);
        EXPECT_NE(s, 0u) << LastMessage();
        if (!s) return out;
        _LS_OBJID document = 0;
        EXPECT_EQ(L_SGetLogicalDocument(s, &document), L_OK);
        EXPECT_EQ(L_DDOpenDLogicalDocument(document), L_OK);
        EXPECT_EQ(L_DDInitPageIterator(document), L_OK);
        for (;;) {
            _LS_OBJID page = 0;
            const VWCHAR* path = nullptr;
            EXPECT_EQ(L_DDNextPage(document, &page, &path), L_OK);
            if (page == 0) break;
            uint32_t colour = 0;
            EXPECT_EQ(L_PGGetBackgroundColor(page, &colour), L_OK);
            out.emplace_back(std::filesystem::path(vtest::U8(path)).filename().string(), colour);
        }
        EXPECT_EQ(L_DDCloseDLogicalDocument(document), L_OK);
        EXPECT_EQ(L_CloseVantuStorage(s), L_OK);
        return out;
    }

    // ---- page files of user-defined data ----
    // A new page file with one user-defined data object per size, data byte i of object k being
    // 'a' + k; hands back the page header and fills `ids`.
    _LS_OBJID NewPage(const std::string& name, const std::vector<uint32_t>& sizes, std::vector<_LS_OBJID>& ids) {
        const _LS_OBJID header = L_NewVantuPage(dir.wfile(name).c_str(), 0);
        EXPECT_NE(header, 0u) << LastMessage();
        ids.clear();
        for (uint32_t n : sizes) {
            const _LS_OBJID id = L_LOAddUserDefined(header);
            EXPECT_NE(id, 0u) << LastMessage();
            SetData(id, n, static_cast<char>('a' + ids.size()));
            EXPECT_EQ(L_LUDCloseUserDefined(id), L_OK);
            ids.push_back(id);
        }
        return header;
    }
    static void SetData(_LS_OBJID id, uint32_t n, char fill) {
        const std::string bytes(n, fill);
        EXPECT_EQ(L_LUDSetBinData(id, bytes.data(), n), L_OK) << LastMessage();
    }
    // The data of every user-defined data object of the page, in list order.
    static std::vector<std::string> DataOf(_LS_OBJID header) {
        std::vector<std::string> out;
        L_ITERATOR it = nullptr;
        EXPECT_EQ(L_LOCreateUserDefinedIterator(header, &it), L_OK);
        EXPECT_EQ(L_LOInitUserDefinedIterator(header, it, 0), L_OK);
        for (_LS_OBJID id = 0; L_LONextUserDefinedId(header, &id, it) == L_OK && id != 0;) {
            void* bytes = nullptr;
            uint32_t n = 0;
            EXPECT_EQ(L_LUDGetBinData(id, &bytes, &n), L_OK);
            out.emplace_back(static_cast<const char*>(bytes), n);
        }
        EXPECT_EQ(L_LODeleteUserDefinedIterator(header, it), L_OK);
        return out;
    }
    std::vector<std::string> Reopened(const std::string& name) {
        const _LS_OBJID header = L_OpenVantuPage(dir.wfile(name).c_str(), 1);
        EXPECT_NE(header, 0u) << LastMessage();
        if (!header) return {};
        std::vector<std::string> data = DataOf(header);
        EXPECT_EQ(L_CloseVantuPage(header), L_OK);
        return data;
    }
    static VantuIndexEntry Place(_LS_OBJID id) {
        VantuIndexEntry e;
        EXPECT_TRUE(TableOf(id).GetIndexEntry(VantuIdLocal(id), e));
        return e;
    }
    static void Delete(_LS_OBJID id) { TableOf(id).Resident(VantuIdLocal(id))->Delete(); }

    vtest::TempDir dir;
};

// ---- a storage saved after every page -------------------------------------------------------------

TEST_F(Growth, AStorageSavedAfterEveryPageStaysWithinTwiceTheSizeOfOneSave) {
    constexpr uint32_t kPages = 256;
    const uint64_t each = StorageOfPages("each", kPages, true);
    const uint64_t once = StorageOfPages("once", kPages, false);
    EXPECT_LE(each, 2 * once) << "saved after every page: " << each << " bytes, saved once: " << once;
    // Both read back alike, every page in its place with its colour.
    const std::vector<std::pair<std::string, uint32_t>> pages = PagesOf("each");
    ASSERT_EQ(pages.size(), kPages);
    for (uint32_t k = 1; k <= kPages; ++k) {
        EXPECT_EQ(pages[k - 1].first, "p" + std::to_string(k) + ".qzt");
        EXPECT_EQ(pages[k - 1].second, 10u + k);
    }
    EXPECT_EQ(PagesOf("once"), pages);
}

// ---- free blocks side by side ---------------------------------------------------------------------

TEST_F(Growth, FreeBlocksSideBySideAreJoinedAndTheJoinedBlockIsReused) {
    // Objects 0..3 lie one behind the other, and 4 behind them keeps the block area from ending
    // in free space. Each step deletes some of 0..2 and saves; after the last one their three
    // blocks are one free block.
    struct Case {
        const char* name;
        std::vector<std::vector<size_t>> steps;
    } cases[] = {
        {"all three in one save", {{0, 1, 2}}},
        {"one after the other", {{0}, {1}, {2}}},
        {"the middle one last, joining both sides", {{0, 2}, {1}}},
        {"the first one last", {{2, 1}, {0}}},
    };
    const std::vector<uint32_t> sizes = {40, 300, 7, 64, 20};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = std::string("join") + std::to_string(&c - cases) + ".qzt";
        std::vector<_LS_OBJID> ids;
        const _LS_OBJID header = NewPage(name, sizes, ids);
        ASSERT_EQ(L_SaveVantuSession(header), L_OK);
        CVantuFile& file = TableOf(header).GetFile();
        std::vector<VantuIndexEntry> at;
        for (_LS_OBJID id : ids) at.push_back(Place(id));
        ASSERT_EQ(at[1].offset, at[0].offset + 8 + at[0].size);
        ASSERT_EQ(at[2].offset, at[1].offset + 8 + at[1].size);
        for (const std::vector<size_t>& step : c.steps) {
            for (size_t k : step) Delete(ids[k]);
            ASSERT_EQ(L_SaveVantuSession(header), L_OK) << LastMessage();
        }
        const uint32_t joined = at[0].size + 8 + at[1].size + 8 + at[2].size;
        ASSERT_EQ(file.GetFreeBlocks().size(), 1u);
        EXPECT_EQ(file.GetFreeBlocks()[0].offset, at[0].offset);
        EXPECT_EQ(file.GetFreeBlocks()[0].size, joined);
        // The scan of the saved file meets the one free block where the three were.
        const std::string bytes = Slurp(dir.file(name));
        ASSERT_GE(bytes.size(), at[0].offset + 8u);
        EXPECT_EQ(bytes.substr(at[0].offset, 8), Le32(0) + Le32(joined));
        // Object 3 grows to need the whole joined block and takes it, leaving its old block free;
        // the file does not grow.
        const uint32_t end = file.GetIndexOffset();
        SetData(ids[3], joined - (at[3].size - sizes[3]), 'z');
        ASSERT_EQ(L_SaveVantuSession(header), L_OK);
        EXPECT_EQ(Place(ids[3]).offset, at[0].offset);
        EXPECT_EQ(Place(ids[3]).size, joined);
        ASSERT_EQ(file.GetFreeBlocks().size(), 1u);
        EXPECT_EQ(file.GetFreeBlocks()[0].offset, at[3].offset);
        EXPECT_EQ(file.GetFreeBlocks()[0].size, at[3].size);
        EXPECT_EQ(file.GetIndexOffset(), end);
        const std::vector<std::string> saved = DataOf(header);
        ASSERT_EQ(L_CloseVantuPage(header), L_OK);
        EXPECT_EQ(Reopened(name), saved);
        EXPECT_EQ(saved.size(), 2u);
    }
}

// ---- a page file edited and saved many times --------------------------------------------------------

TEST_F(Growth, APageFileEditedAndSavedManyTimesStaysWithinTwiceItsCompactSize) {
    // Eight objects; every round one grows at the end, one is rewritten at another length, and
    // every tenth round one is deleted and a new one added; the page is saved after each round.
    std::vector<_LS_OBJID> ids;
    const _LS_OBJID header = NewPage("edited.qzt", std::vector<uint32_t>(8, 100), ids);
    ASSERT_EQ(L_SaveVantuSession(header), L_OK);
    std::map<_LS_OBJID, uint32_t> length;
    for (_LS_OBJID id : ids) length[id] = 100;
    uint64_t seed = 12345;
    auto draw = [&](uint64_t n) {
        seed = seed * 6364136223846793005u + 1442695040888963407u;
        return (seed >> 33) % n;
    };
    for (int round = 1; round <= 300; ++round) {
        SCOPED_TRACE(round);
        const _LS_OBJID grows = ids[draw(ids.size())];
        const std::string more(40, 'g');
        ASSERT_EQ(L_LUDAppendBinData(grows, more.data(), 40), L_OK);
        length[grows] += 40;
        const _LS_OBJID other = ids[draw(ids.size())];
        length[other] = 20 + static_cast<uint32_t>(draw(4000));
        SetData(other, length[other], 'r');
        if (round % 10 == 0) {
            const size_t gone = draw(ids.size());
            Delete(ids[gone]);
            length.erase(ids[gone]);
            ids.erase(ids.begin() + static_cast<long>(gone));
            const _LS_OBJID added = L_LOAddUserDefined(header);
            ASSERT_NE(added, 0u);
            SetData(added, 100, 'n');
            ASSERT_EQ(L_LUDCloseUserDefined(added), L_OK);
            ids.push_back(added);
            length[added] = 100;
        }
        ASSERT_EQ(L_SaveVantuSession(header), L_OK) << LastMessage();
        EXPECT_LE(std::filesystem::file_size(dir.file("edited.qzt")), Bound(TableOf(header)));
    }
    const std::vector<std::string> saved = DataOf(header);
    ASSERT_EQ(saved.size(), ids.size());
    for (size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(saved[i].size(), length[ids[i]]);
    // A session saved again without a change leaves the file as it is, and so does the close.
    const std::string last = Slurp(dir.file("edited.qzt"));
    ASSERT_EQ(L_SaveVantuSession(header), L_OK);
    ASSERT_EQ(L_CloseVantuPage(header), L_OK);
    EXPECT_EQ(Slurp(dir.file("edited.qzt")), last);
    EXPECT_EQ(Reopened("edited.qzt"), saved);
}

// ---- a large record that gains and loses a few bytes at every save ----------------------------------

// Makes the compaction rule take files above `bytes` for ones whose save copy is made on disk.
class CopiedInMemory {
public:
    explicit CopiedInMemory(uint64_t bytes) { vantu::test::SetCopiedInMemory(bytes); }
    ~CopiedInMemory() { vantu::test::SetCopiedInMemory(0); }
    CopiedInMemory(const CopiedInMemory&) = delete;
    CopiedInMemory& operator=(const CopiedInMemory&) = delete;
};

TEST_F(Growth, ALargeRecordThatGrowsAndShrinksStaysWhereItLiesAndTheFileStaysCompact) {
    // The large object lies between others. Its first growth finds no room: it moves to the end,
    // and its old block leaves the file almost half free. A file whose save copy is made in memory
    // (which leaves free blocks out) keeps that block: packing it would be work with nothing gained.
    // One whose copy is made on disk (the limit lowered below the file's size, as for a file of
    // more than 32 MiB) is past the quarter that packs it, so that save writes it packed. From then
    // on the record stays where it lies: a shrink leaves the bytes it gave up free behind it, and a
    // growth takes them back (the whole free block, or its front with the rest left free). The
    // model: the free bytes behind the record (head included, 0 for none), and the file's size.
    const std::vector<uint32_t> sizes = {100, 200000, 300, 50};
    for (const bool onDisk : {false, true}) {
        SCOPED_TRACE(onDisk ? "copied on disk" : "copied in memory");
        const CopiedInMemory limit(onDisk ? 64 << 10 : 0);
        const std::string name = onDisk ? "disk.qzt" : "memory.qzt";
        std::vector<_LS_OBJID> ids;
        const _LS_OBJID header = NewPage(name, sizes, ids);
        ASSERT_EQ(L_SaveVantuSession(header), L_OK);
        CVantuFile& file = TableOf(header).GetFile();
        const _LS_OBJID large = ids[1];
        const VantuIndexEntry before = Place(large);
        uint32_t length = sizes[1];
        SetData(large, length += 40, 'g');
        korvi::test::ResetStreamCounters();
        ASSERT_EQ(L_SaveVantuSession(header), L_OK) << LastMessage();
        // One file written: the copy, or (the save knew from the record's size that it packs) the
        // packed file only, no copy of the file before it.
        EXPECT_EQ(korvi::test::GetStreamCounters().temps, 1);
        const uint32_t at = Place(large).offset;
        EXPECT_GT(at, Place(ids[3]).offset) << "the grown record went to the end, and a packed file kept the order";
        if (!onDisk) {
            ASSERT_EQ(file.GetFreeBlocks().size(), 1u);
            EXPECT_EQ(file.GetFreeBlocks()[0].offset, before.offset);
            EXPECT_EQ(file.GetFreeBlocks()[0].size, before.size);
            EXPECT_GT(std::filesystem::file_size(dir.file(name)), CompactSize(TableOf(header)) + before.size);
            const std::vector<std::string> saved = DataOf(header);
            ASSERT_EQ(L_CloseVantuPage(header), L_OK);
            EXPECT_TRUE(Reopened(name) == saved);
            continue;
        }
        EXPECT_TRUE(file.GetFreeBlocks().empty());
        EXPECT_EQ(std::filesystem::file_size(dir.file(name)), CompactSize(TableOf(header)));
        const uint64_t compactArea = file.GetIndexOffset();
        const uint32_t packedLength = length;

        const int32_t steps[] = {-40, +40, -40, -400, +40, +40, -80, +440};
        uint32_t freeBehind = 0;
        for (size_t k = 0; k < std::size(steps); ++k) {
            const int32_t step = steps[k];
            SCOPED_TRACE(step);
            length = static_cast<uint32_t>(static_cast<int64_t>(length) + step);
            SetData(large, length, static_cast<char>('h' + k));
            ASSERT_EQ(L_SaveVantuSession(header), L_OK) << LastMessage();
            freeBehind = static_cast<uint32_t>(static_cast<int64_t>(freeBehind) - step);
            const VantuIndexEntry place = Place(large);
            EXPECT_EQ(place.offset, at);
            const std::vector<VantuFreeBlock>& free = file.GetFreeBlocks();
            if (freeBehind == 0) {
                EXPECT_TRUE(free.empty());
            } else {
                ASSERT_EQ(free.size(), 1u);
                EXPECT_EQ(free[0].offset, at + 8 + place.size);
                EXPECT_EQ(free[0].size, freeBehind - 8);
            }
            // The block area is the compact one and the free bytes behind the record; the index follows.
            EXPECT_EQ(file.GetIndexOffset(), compactArea + length - packedLength + freeBehind);
            EXPECT_LE(std::filesystem::file_size(dir.file(name)),
                      CompactSize(TableOf(header)) + freeBehind + CVantuFile::kFreeEntrySize);
        }
        const std::vector<std::string> saved = DataOf(header);
        EXPECT_TRUE(saved[1] == std::string(length, static_cast<char>('h' + std::size(steps) - 1)));
        ASSERT_EQ(L_CloseVantuPage(header), L_OK);
        EXPECT_TRUE(Reopened(name) == saved);
    }
}

// ---- a save that compacts, interrupted --------------------------------------------------------------

TEST_F(Growth, ASaveThatCompactsKeepsTheLastGoodFileWhereverItFails) {
    // A large object shrinks to a few bytes: the file is then mostly free space, and the save
    // writes it packed.
    const std::vector<uint32_t> sizes = {30, 100000, 50, 10};
    auto prepare = [&](std::vector<_LS_OBJID>& ids) {
        std::filesystem::remove(dir.file("c.qzt"));
        const _LS_OBJID header = NewPage("c.qzt", sizes, ids);
        EXPECT_EQ(L_SaveVantuSession(header), L_OK);
        SetData(ids[1], 5, 'S');
        SetData(ids[3], 12, 'T');
        return header;
    };
    std::vector<_LS_OBJID> ids;
    _LS_OBJID header = prepare(ids);
    const std::string before = Slurp(dir.file("c.qzt"));
    korvi::test::ResetStreamCounters();
    ASSERT_EQ(L_SaveVantuSession(header), L_OK);
    const korvi::test::StreamCounters counted = korvi::test::GetStreamCounters();
    const std::string compacted = Slurp(dir.file("c.qzt"));
    EXPECT_EQ(compacted.size(), CompactSize(TableOf(header)));
    EXPECT_TRUE(TableOf(header).GetFile().GetFreeBlocks().empty());
    const std::vector<std::string> saved = DataOf(header);
    EXPECT_EQ(saved[1], "SSSSS");
    ASSERT_EQ(L_CloseVantuPage(header), L_OK);
    EXPECT_EQ(Reopened("c.qzt"), saved);

    for (const vtest::StreamFailure& step : vtest::EveryStreamFailure(counted)) {
        SCOPED_TRACE(std::string(step.kind) + " " + std::to_string(step.n));
        header = prepare(ids);
        step.arm();
        const RECERR rc = L_SaveVantuSession(header);
        korvi::test::ClearStreamFailures();
        const std::string now = Slurp(dir.file("c.qzt"));
        if (rc == L_OK) {
            // A failure the compaction met leaves the save to go on without it.
            EXPECT_EQ(DataOf(header), saved);
        } else {
            EXPECT_TRUE(now == before || (now == compacted && std::string(step.kind) == "sync"));
        }
        // The next save completes what the failed one began.
        ASSERT_EQ(L_SaveVantuSession(header), L_OK) << LastMessage();
        ASSERT_EQ(L_CloseVantuPage(header), L_OK);
        EXPECT_EQ(Reopened("c.qzt"), saved);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
    }
}

} // namespace
