// The QZT file layer: exact bytes of the documented layouts, placement of records in free blocks,
// the index and the scan, and damaged files. Saves and rewrites interrupted by I/O failures are in
// vantufile_interrupted_test.
#include <gtest/gtest.h>

#include "VantuFileTest.h"

using namespace vantufiletest;

namespace {

// ---- byte-exact layouts -------------------------------------------------------------------------

TEST_F(VantuFileTest, EmptyFileBytes) {
    FakeTable t;
    CVantuFile f(WPath());
    f.Create(&t, 0);
    // Before the header object exists the header names none and the index offset is 24.
    EXPECT_EQ(Slurp(Path()), Bytes().header(0, 0, 24).s);
    f.SetHeaderObject(1, 2);
    f.Flush();
    EXPECT_EQ(Slurp(Path()), Bytes().header(1, 2, 24).indexHeader(0, 0, 0).s);
    f.Close();
    // An empty file opens both ways.
    EXPECT_EQ(Reopen().code, L_OK);
    CVantuFile g(WPath());
    FakeTable t2;
    EXPECT_EQ(g.OpenWithIndex(&t2, 1), 1u);
}

TEST_F(VantuFileTest, NewStorageRecordBytes) {
    // A storage header record of 130 data bytes: length word 138, index at 170, file of 198.
    FakeTable t;
    CVantuFile f(WPath());
    f.Create(&t, 0);
    std::string data(130, '\0');
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i);
    t.Add(2, data);
    f.SetHeaderObject(1, 2);
    t.Save(f);
    EXPECT_EQ(f.GetIndexOffset(), 170u);
    EXPECT_EQ(Slurp(Path()),
              Bytes().header(1, 2, 170).record(2, 1, 0, data).indexHeader(1, 0, 1).entry(1, 2, 24, 138).s);
    EXPECT_EQ(std::filesystem::file_size(Path()), 198u);
}

TEST_F(VantuFileTest, FewRecordsSplitFreeBlockAndRewriteBytes) {
    FakeTable t;
    auto f = NewFile(t); // id 1: "header object", 13 bytes
    t.Add(5, std::string(24, 'a'), 1);
    t.Add(5, "bbbb", 1);
    t.Save(*f);
    // 1 at 24 (length 21), 2 at 53 (32), 3 at 93 (12); index at 113.
    EXPECT_EQ(Slurp(Path()), Bytes()
                                 .header(1, 2, 113)
                                 .record(2, 1, 0, "header object")
                                 .record(5, 2, 1, std::string(24, 'a'))
                                 .record(5, 3, 1, "bbbb")
                                 .indexHeader(3, 0, 3)
                                 .entry(1, 2, 24, 21)
                                 .entry(2, 5, 53, 32)
                                 .entry(3, 5, 93, 12)
                                 .s);

    // 2 grows: its old block (length 32) is freed and the record goes to the end. The new record 4
    // (length 16) then splits that block: 16 bytes taken, a free block of 32 - 8 - 16 = 8 left.
    t.Change(2, std::string(40, 'A'));
    t.Add(5, "cccccccc", 2);
    t.Save(*f);
    ASSERT_EQ(f->GetFreeBlocks().size(), 1u);
    EXPECT_EQ(f->GetFreeBlocks()[0].offset, 77u);
    EXPECT_EQ(f->GetFreeBlocks()[0].size, 8u);
    EXPECT_EQ(Slurp(Path()), Bytes()
                                 .header(1, 2, 169)
                                 .record(2, 1, 0, "header object")
                                 .record(5, 4, 2, "cccccccc")
                                 .freeHead(8)
                                 .raw(std::string(8, 'a')) // the stale end of the old record 2
                                 .record(5, 3, 1, "bbbb")
                                 .record(5, 2, 1, std::string(40, 'A'))
                                 .indexHeader(4, 1, 4)
                                 .entry(1, 2, 24, 21)
                                 .entry(2, 5, 113, 48)
                                 .entry(3, 5, 93, 12)
                                 .entry(4, 5, 53, 16)
                                 .freeEntry(77, 8)
                                 .s);

    // A rewrite packs the records in ascending id from 24, leaves no free block and shortens
    // the file to the end of the new index.
    t.Delete(3);
    t.DropDeleted();
    f->Rewrite();
    EXPECT_TRUE(f->GetFreeBlocks().empty());
    EXPECT_EQ(Slurp(Path()), Bytes()
                                 .header(1, 2, 133)
                                 .record(2, 1, 0, "header object")
                                 .record(5, 2, 1, std::string(40, 'A'))
                                 .record(5, 4, 2, "cccccccc")
                                 .indexHeader(3, 0, 4)
                                 .entry(1, 2, 24, 21)
                                 .entry(2, 5, 53, 48)
                                 .entry(4, 5, 109, 16)
                                 .s);
    EXPECT_EQ(t.objects.at(2).offset, 53u);
    EXPECT_EQ(t.objects.at(4).offset, 109u);
    EXPECT_EQ(FilesIn(dir.path()), 1u);
}

// The system calls of saving and opening a file follow its bytes, not its records: a file of 2,000
// records is saved, changed in every other record and saved again, and opened, with no more
// system calls than a file of 20 records of the same total size.
TEST_F(VantuFileTest, SavingAndOpeningMakeSystemCallsPerBufferNotPerRecord) {
    struct Calls {
        korvi::test::StreamCounters first, second, open;
    };
    auto measure = [&](int records) {
        std::filesystem::remove(Path());
        const size_t length = 200000 / records;
        FakeTable t;
        Calls c;
        auto f = NewFile(t);
        for (int i = 0; i < records; ++i) t.Add(5, std::string(length, static_cast<char>('a' + i % 26)), 1);
        korvi::test::ResetStreamCounters();
        t.Save(*f);
        c.first = korvi::test::GetStreamCounters();
        // Every other record changes in place, and one grows to the end: the writes land all over
        // the copy.
        for (int i = 2; i <= records + 1; i += 2) t.Change(static_cast<uint32_t>(i), std::string(length, 'Z'));
        t.Change(3, std::string(length + 40, 'Y'));
        korvi::test::ResetStreamCounters();
        t.Save(*f);
        c.second = korvi::test::GetStreamCounters();
        const std::map<uint32_t, std::tuple<uint32_t, uint32_t, std::string>> saved = t.Content();
        f->Close();
        std::map<uint32_t, std::tuple<uint32_t, uint32_t, std::string>> content;
        korvi::test::ResetStreamCounters();
        EXPECT_EQ(Reopen(&content).code, L_OK);
        c.open = korvi::test::GetStreamCounters();
        EXPECT_EQ(content, saved);
        return c;
    };
    const Calls few = measure(20), many = measure(2000);
    for (const auto& [name, a, b] : {std::tuple{"first save", few.first, many.first},
                                     std::tuple{"second save", few.second, many.second},
                                     std::tuple{"open", few.open, many.open}}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(b.systemWrites, a.systemWrites);
        EXPECT_EQ(b.systemReads, a.systemReads);
        EXPECT_EQ(b.systemSizes, a.systemSizes);
        EXPECT_LE(b.systemWrites + b.systemReads + b.systemSizes, 8);
    }
    // Saving still counts each of its record writes, where a failure can be injected.
    EXPECT_GT(many.first.writes, 2000);
}

TEST_F(VantuFileTest, SavesGiveTheSameBytesWithOrWithoutACopy) {
    // The copy-based save must not change a byte of what the in-place algorithm writes.
    auto build = [&](bool inPlace) {
        FakeTable t;
        auto f = NewFile(t);
        for (int i = 0; i < 6; ++i) t.Add(5, std::string(10 + i * 7, static_cast<char>('a' + i)));
        t.Save(*f);
        t.Change(3, "x");
        t.Change(5, std::string(200, 'y'));
        t.Delete(4);
        t.Add(6, "new one");
        if (inPlace) korvi::test::FailTempAt(1);
        t.Save(*f);
        korvi::test::ClearStreamFailures();
        return Slurp(Path());
    };
    std::string viaCopy = build(false);
    std::string inPlace = build(true);
    EXPECT_EQ(viaCopy, inPlace);
    EXPECT_EQ(FilesIn(dir.path()), 1u);
}

// A save through a copy writes each live byte once: a large free block keeps its head, and its
// stale bytes are left out of the file (it reads them as zeros) instead of being copied. Apart
// from them the bytes are the in-place algorithm's, through every kind of change, and a save that
// fails at any step keeps the last good file and is completed by the next one.
TEST_F(VantuFileTest, ASaveCopyLeavesOutLargeFreeBlocksAndKeepsTheLastGoodFile) {
    const size_t big = 300000; // past the sizes that a copy leaves out and writes at once
    struct Result {
        std::string first, second, third;
        std::vector<VantuFreeBlock> freeAfterSecond;
        uint32_t deletedAt = 0;
        korvi::test::StreamCounters counted;
    };
    // Saves 1..3: a file with two large records; the first one grows (to the end, its block
    // freed) and a small one changes; then a new large record fills part of the freed block (the
    // rest stays free) and the second large one is deleted. `fail` arms a failure of save 2.
    auto run = [&](bool inPlace, const std::function<void()>& fail, Failure* failed) {
        std::filesystem::remove(Path());
        Result r;
        FakeTable t;
        CVantuFile f(WPath());
        f.Create(&t, 0);
        t.Add(2, "header object");
        f.SetHeaderObject(1, 2);
        t.Add(5, std::string(big, 'a'), 1);
        t.Add(5, "small", 1);
        t.Add(5, std::string(big, 'c'), 1);
        t.Save(f);
        r.first = Slurp(Path());
        t.Change(2, std::string(big + 100, 'A'));
        t.Change(3, "SMALL");
        if (inPlace) korvi::test::FailTempAt(1);
        korvi::test::ResetStreamCounters();
        if (fail) fail();
        Failure e = Catch([&] { t.Save(f); });
        korvi::test::ClearStreamFailures();
        if (failed) {
            *failed = e;
            return r;
        }
        EXPECT_EQ(e.code, L_OK);
        r.counted = korvi::test::GetStreamCounters();
        r.second = Slurp(Path());
        r.freeAfterSecond = f.GetFreeBlocks();
        std::map<uint32_t, std::tuple<uint32_t, uint32_t, std::string>> content;
        EXPECT_EQ(Reopen(&content).code, L_OK);
        EXPECT_EQ(content, t.Content());
        t.Add(5, std::string(big / 2, 'n'), 3);
        r.deletedAt = t.objects.at(4).offset;
        t.Delete(4);
        if (inPlace) korvi::test::FailTempAt(1);
        t.Save(f);
        korvi::test::ClearStreamFailures();
        r.third = Slurp(Path());
        EXPECT_EQ(Reopen(&content).code, L_OK);
        EXPECT_EQ(content, t.Content());
        return r;
    };
    const Result copy = run(false, nullptr, nullptr), inPlace = run(true, nullptr, nullptr);
    ASSERT_EQ(copy.freeAfterSecond.size(), 1u);
    const VantuFreeBlock freed = copy.freeAfterSecond[0];
    EXPECT_EQ(freed.size, big + 8);
    // The copy has zeros where the free block's stale bytes were. A save in place is made in a
    // copy too (a scratch file elsewhere) and gives the same bytes.
    const auto zeros = [](const std::string& bytes, uint64_t from, uint64_t to) {
        EXPECT_LE(to, bytes.size());
        return bytes.substr(from, to - from) == std::string(to - from, '\0');
    };
    const uint64_t staleTo = uint64_t{freed.offset} + 8 + freed.size;
    EXPECT_TRUE(zeros(copy.second, freed.offset + 8, staleTo));
    EXPECT_TRUE(copy.second == inPlace.second);
    // Save 3 put the new record at the free block's front, left the rest of it free, and freed the
    // second large record: both stale stretches are left out.
    const uint64_t restFrom = uint64_t{freed.offset} + 16 + big / 2 + 8; // behind the rest's head
    EXPECT_TRUE(zeros(copy.third, restFrom, staleTo));
    EXPECT_TRUE(zeros(copy.third, copy.deletedAt + 8, copy.deletedAt + 8 + big + 8));
    EXPECT_TRUE(copy.third == inPlace.third);
    // The copy costs a few system calls for its bytes.
    EXPECT_LE(copy.counted.systemWrites + copy.counted.systemReads, 6);

    ASSERT_GT(copy.counted.writes, 3);
    for (const vtest::StreamFailure& step : vtest::EveryStreamFailure(copy.counted)) {
        SCOPED_TRACE(std::string(step.kind) + " " + std::to_string(step.n));
        Failure e;
        run(false, step.arm, &e);
        EXPECT_NE(e.code, L_OK);
        const std::string now = Slurp(Path());
        EXPECT_TRUE(now == copy.first || (now == copy.second && std::string(step.kind) == "sync"));
        EXPECT_EQ(Reopen().code, L_OK);
        EXPECT_EQ(FilesIn(dir.path()), 1u);
    }
}

// ---- placement ----------------------------------------------------------------------------------

TEST_F(VantuFileTest, FirstFitThresholds) {
    // One free block of length word `free` and a new record of length word 20 (12 data bytes).
    struct Case {
        uint32_t free;
        bool reused;
        uint32_t restSize; // 0: no free block remains at the old place
    } cases[] = {{20, true, 0}, {28, false, 0}, {29, true, 1}, {19, false, 0}, {100, true, 72}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.free);
        std::filesystem::remove(Path());
        FakeTable t;
        auto f = NewFile(t);
        uint32_t victim = t.Add(5, std::string(c.free - 8, 'v'));
        t.Add(5, "tail");
        t.Save(*f);
        uint32_t victimAt = t.objects.at(victim).offset;
        uint32_t end = f->GetIndexOffset();
        t.Delete(victim);
        t.Save(*f);
        uint32_t id = t.Add(5, std::string(12, 'n'));
        t.Save(*f);
        const auto& o = t.objects.at(id);
        EXPECT_EQ(o.size, 20u);
        EXPECT_EQ(o.offset, c.reused ? victimAt : end);
        if (c.reused && c.restSize) {
            ASSERT_EQ(f->GetFreeBlocks().size(), 1u);
            EXPECT_EQ(f->GetFreeBlocks()[0].offset, victimAt + 28);
            EXPECT_EQ(f->GetFreeBlocks()[0].size, c.restSize);
        } else {
            EXPECT_EQ(f->GetFreeBlocks().size(), c.reused ? 0u : 1u);
        }
        EXPECT_EQ(f->GetIndexOffset(), c.reused ? end : end + 28);
        f->Close();
        std::map<uint32_t, std::tuple<uint32_t, uint32_t, std::string>> content;
        ASSERT_EQ(Reopen(&content).code, L_OK);
        EXPECT_EQ(content, t.Content());
    }
}

TEST_F(VantuFileTest, SameLengthStaysOtherLengthsMove) {
    FakeTable t;
    auto f = NewFile(t);
    uint32_t a = t.Add(5, "0123456789");
    t.Add(5, "after");
    t.Save(*f);
    uint32_t at = t.objects.at(a).offset;
    t.Change(a, "abcdefghij");
    t.Save(*f);
    EXPECT_EQ(t.objects.at(a).offset, at);
    EXPECT_TRUE(f->GetFreeBlocks().empty());
    for (std::string grownOrShrunk : {std::string("0123456789ABCDEF"), std::string("0")}) {
        uint32_t before = t.objects.at(a).offset;
        uint64_t oldSize = t.objects.at(a).size;
        t.Change(a, grownOrShrunk);
        t.Save(*f);
        EXPECT_NE(t.objects.at(a).offset, before);
        // The old block is free with its old length.
        ASSERT_FALSE(f->GetFreeBlocks().empty());
        EXPECT_EQ(f->GetFreeBlocks().back().offset, before);
        EXPECT_EQ(f->GetFreeBlocks().back().size, oldSize);
    }
}

// ---- header, flags and read-only files ----------------------------------------------------------

TEST_F(VantuFileTest, ReadOnlyAndFlagRules) {
    FakeTable t;
    {
        auto f = NewFile(t);
        t.Save(*f);
    }
    std::string before = Slurp(Path());
    FakeTable r;
    CVantuFile f(WPath());
    EXPECT_EQ(f.OpenAndRebuild(&r, 1), 1u);
    f.Flush(); // silently nothing
    struct {
        const char* name;
        std::function<void()> call;
    } refused[] = {
        {"WriteHeader", [&] { f.WriteHeader(); }},
        {"WriteIndex", [&] { f.WriteIndex(); }},
        {"Rewrite", [&] { f.Rewrite(); }},
    };
    for (auto& c : refused) {
        SCOPED_TRACE(c.name);
        Failure e = Catch(c.call);
        EXPECT_EQ(e.code, L_FERROR_INTERNAL);
        EXPECT_EQ(e.message, "ReadOnly");
    }
    EXPECT_EQ(Slurp(Path()), before);
    EXPECT_EQ(FilesIn(dir.path()), 1u);

    CVantuFile g(dir.wfile("ro.qzt"));
    EXPECT_EQ(Catch([&] { g.Create(&r, 1); }).code, L_FERROR_INTERNAL);
    EXPECT_FALSE(std::filesystem::exists(dir.file("ro.qzt")));

    CVantuFile missing(dir.wfile("missing.qzt"));
    Failure e = Catch([&] { missing.OpenAndRebuild(&r, 1); });
    EXPECT_EQ(e.code, L_ERROR_FILE_OPEN);
    EXPECT_EQ(e.message, dir.file("missing.qzt"));
}

TEST_F(VantuFileTest, QueriesOfAClosedFile) {
    FakeTable t;
    {
        auto f = NewFile(t);
        f->SetVersion(0x1021); // the seam for files of older versions
        t.Save(*f);
    }
    CVantuFile q(WPath());
    EXPECT_EQ(q.GetHeaderType(), 2u);
    EXPECT_EQ(q.GetVersion(), 0x1021u);
    std::u16string full;
    q.GetFullPath(full);
    EXPECT_EQ(vtest::U8(full), std::filesystem::canonical(Path()).string());
    uint32_t start, index, header;
    q.GetStreamHdr(&start, &index, &header);
    EXPECT_EQ(start, 24u);
    EXPECT_EQ(header, 1u);
    EXPECT_EQ(index, 24u + 8 + 21);

    CVantuFile none(dir.wfile("none.qzt"));
    Failure e = Catch([&] { none.GetHeaderType(); });
    EXPECT_EQ(e.code, L_ERROR_FILE);
    EXPECT_EQ(e.message, dir.file("none.qzt"));

    // A copy is the whole file.
    q.CopyTo(dir.wfile("copy.qzt").c_str());
    EXPECT_EQ(Slurp(dir.file("copy.qzt")), Slurp(Path()));
    EXPECT_EQ(Catch([&] { q.CopyTo(dir.wfile("no/such/dir.qzt").c_str()); }).code, L_ERROR_FILE);
}

TEST_F(VantuFileTest, SavesGoToTheFileTheNameResolvesToHoweverItWasGiven) {
    // real/ holds the files; via/ is a link to it, other/ the folder that is current during the
    // saves, where nothing may be made.
    const vtest::LinkedFolders folders(dir, "h.qzt", "");
    const std::string &real = folders.real, &via = folders.via, &other = folders.other;
    struct Case {
        const char* name;
        std::string given;  // the path the file is made under
        std::string folder; // the working folder when it is made
        std::string file;   // the file that must hold the saves
    } cases[] = {
        {"a relative path", "f.qzt", via, real + "/f.qzt"},
        {"a path through a linked folder", via + "/g.qzt", dir.path(), real + "/g.qzt"},
        {"a link to the file", dir.file("link.qzt"), dir.path(), real + "/h.qzt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string full = std::filesystem::weakly_canonical(c.file).string();
        FakeTable t;
        vtest::WorkingFolder cwd(c.folder);
        CVantuFile f(vtest::U16(c.given));
        f.Create(&t, 0);
        cwd.Change(other);
        t.Add(2, "header object");
        f.SetHeaderObject(1, 2);
        t.Save(f);
        t.Add(5, "second");
        t.Change(1, "header object, longer now");
        t.Save(f);
        std::u16string name;
        f.GetFullPath(name);
        EXPECT_EQ(vtest::U8(name), full);
        f.Close();
        // The name stays known after the file is closed.
        f.GetFullPath(name);
        EXPECT_EQ(vtest::U8(name), full);

        FakeTable back;
        CVantuFile g(vtest::U16(full));
        EXPECT_EQ(Catch([&] { g.OpenAndRebuild(&back, 1); }).code, L_OK);
        EXPECT_EQ(back.Content(), t.Content());
        g.Close();
    }
    EXPECT_EQ(FilesIn(other), 0u);
    EXPECT_EQ(FilesIn(real), 3u);
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("link.qzt")));
}

TEST_F(VantuFileTest, RawReadersOfIndexAndFreeEntries) {
    FakeTable t;
    auto f = NewFile(t);
    t.Add(5, std::string(30, 'x'));
    t.Add(5, "y");
    t.Save(*f);
    t.Delete(2);
    t.Save(*f);
    f->Close();
    CVantuFile raw(WPath());
    FakeTable r;
    EXPECT_EQ(raw.OpenHeaderOnly(&r, 1), 1u);
    EXPECT_TRUE(r.objects.empty());
    uint32_t records, frees, maxId;
    raw.ReadIndexHeader(&records, &frees, &maxId);
    EXPECT_EQ(records, 2u);
    EXPECT_EQ(frees, 1u);
    EXPECT_EQ(maxId, 3u);
    uint32_t pos = raw.GetIndexOffset() + 12;
    uint32_t id, type, offset;
    uint64_t size;
    raw.ReadIndexEntry(pos, &id, &type, &offset, &size);
    EXPECT_EQ(id, 1u);
    EXPECT_EQ(type, 2u);
    EXPECT_EQ(offset, 24u);
    EXPECT_EQ(size, 21u);
    raw.ReadIndexEntry(pos + 16, &id, &type, &offset, &size);
    EXPECT_EQ(id, 3u);
    raw.ReadFreeEntry(pos + 32, &offset, &size);
    EXPECT_EQ(offset, 53u);
    EXPECT_EQ(size, 38u);
    // Reading a free block hands out its length and header words of 0.
    CLObjData buf;
    raw.ReadRecord(buf, &offset, &size);
    EXPECT_EQ(buf.GetType(), 0u);
    EXPECT_EQ(buf.GetLocalId(), 0u);
    EXPECT_EQ(size, 38u);
    EXPECT_EQ(buf.GetLength(), 38u);
    // Entries past the end of the file are refused, not read.
    const uint32_t fileSize = static_cast<uint32_t>(std::filesystem::file_size(Path()));
    Failure e = Catch([&] { raw.ReadFreeEntry(fileSize - 4, &offset, &size); });
    EXPECT_EQ(e.code, L_ERROR_FILE_READ);
    EXPECT_EQ(e.message, "Index stream");
    EXPECT_EQ(Catch([&] { raw.ReadIndexEntry(0xFFFFFFF8u, &id, &type, &offset, &size); }).code,
              L_ERROR_FILE_READ);
}

// ---- index and scan -----------------------------------------------------------------------------

// A file with records 1, 2, 5 and 9, written byte by byte, with a chosen stored max id and free
// count (the free entries themselves are not read by the scan).
std::string GappedFile(uint32_t maxId, uint32_t freeCount) {
    Bytes b;
    b.header(1, 2, 24 + 4 * 20);
    for (uint32_t id : {1u, 2u, 5u, 9u}) b.record(5, id, 0, "data");
    b.indexHeader(0, freeCount, maxId);
    return b.s;
}

TEST_F(VantuFileTest, ScanRecordsAbsentIdsAsWholeGaps) {
    struct Case {
        const char* name;
        uint32_t storedMax;
        uint32_t freeCount;
        bool preRegistered;
        uint32_t expectMax;
        std::vector<std::pair<uint32_t, uint32_t>> expectGaps; // empty + registered: empty set
        bool expectRegistered;
    } cases[] = {
        {"gaps when the index lists free blocks", 12, 1, false, 12, {{3, 4}, {6, 8}, {10, 12}}, true},
        {"no free blocks: registered, nothing absent", 12, 0, false, 12, {}, true},
        {"already registered: left alone", 12, 1, true, 12, {}, true},
        {"stored max below the ids found is raised", 3, 1, false, 9, {{3, 4}, {6, 8}}, true},
        {"a gap up to the id limit is one interval",
         0xFFFFFFEFu,
         1,
         false,
         0xFFFFFFEFu,
         {{3, 4}, {6, 8}, {10, 0xFFFFFFEFu}},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Spit(Path(), GappedFile(c.storedMax, c.freeCount));
        CLAbsentIdSets sets;
        if (c.preRegistered) sets.AddPage(3);
        FakeTable t;
        t.sets = &sets;
        t.page = 3;
        CVantuFile f(WPath());
        ASSERT_EQ(Catch([&] { f.OpenAndRebuild(&t, 1); }).code, L_OK);
        EXPECT_EQ(t.maxId, c.expectMax);
        EXPECT_EQ(t.objects.size(), 4u);
        EXPECT_TRUE(f.GetFreeBlocks().empty());
        EXPECT_EQ(sets.HasPage(3), c.expectRegistered);
        const CLIdIntervalSet* s = sets.GetPageSet(3);
        ASSERT_NE(s, nullptr);
        std::vector<std::pair<uint32_t, uint32_t>> gaps(s->Intervals().begin(), s->Intervals().end());
        EXPECT_EQ(gaps, c.expectGaps);
    }
}

TEST_F(VantuFileTest, MaxIdBounds) {
    // The stored index refuses 0xFFF0 and more; the scan only the id limit.
    FakeTable t;
    {
        auto f = NewFile(t);
        t.Save(*f);
    }
    std::string bytes = Slurp(Path());
    uint32_t indexAt = 24 + 8 + 21;
    PokeU32(bytes, indexAt + 8, 0xFFF0);
    Spit(Path(), bytes);
    {
        FakeTable r;
        CVantuFile f(WPath());
        Failure e = Catch([&] { f.OpenWithIndex(&r, 1); });
        EXPECT_EQ(e.code, L_FERROR_INDEX);
        EXPECT_EQ(e.message, "Too many Index");
    }
    EXPECT_EQ(Reopen().code, L_OK);
    PokeU32(bytes, indexAt + 8, 0xFFFFFFF0u);
    Spit(Path(), bytes);
    EXPECT_EQ(Reopen().code, L_FERROR_INDEX);

    // The stored index hands out a max id that covers every id it lists.
    PokeU32(bytes, indexAt + 8, 0);
    Spit(Path(), bytes);
    FakeTable r;
    CVantuFile f(WPath());
    f.OpenWithIndex(&r, 1);
    EXPECT_EQ(r.maxId, 1u);
}

TEST_F(VantuFileTest, ARewriteIndexesRecordsWrittenInAnyOrder) {
    ReversedTable t;
    auto f = NewFile(t);
    for (int i = 0; i < 6; ++i)
        t.Add(5, std::string(static_cast<size_t>(3 + 5 * i), static_cast<char>('a' + i)), 1);
    t.Save(*f);
    f->Rewrite();
    // The records stand from the highest id down; the stored index names each one's own place.
    FakeTable r;
    CVantuFile g(WPath());
    g.OpenWithIndex(&r, 1);
    ASSERT_EQ(r.objects.size(), t.objects.size());
    uint32_t expected = 24;
    for (auto it = t.objects.rbegin(); it != t.objects.rend(); ++it) {
        SCOPED_TRACE(it->first);
        const FakeTable::Object& stored = r.objects.at(it->first);
        EXPECT_EQ(stored.offset, expected);
        EXPECT_EQ(stored.size, it->second.data.size() + 8);
        EXPECT_EQ(it->second.offset, expected);
        expected += static_cast<uint32_t>(8 + stored.size);
    }
    std::map<uint32_t, std::tuple<uint32_t, uint32_t, std::string>> content;
    EXPECT_EQ(Reopen(&content).code, L_OK);
    EXPECT_EQ(content, t.Content());
}

TEST_F(VantuFileTest, ScanDropsTheFreeListStoredIndexKeepsIt) {
    FakeTable t;
    {
        auto f = NewFile(t);
        t.Add(5, std::string(50, 'z'));
        t.Add(5, "k");
        t.Save(*f);
        t.Delete(2);
        t.Save(*f);
    }
    {
        FakeTable r;
        CVantuFile f(WPath());
        f.OpenWithIndex(&r, 1);
        EXPECT_EQ(f.GetFreeBlocks().size(), 1u);
        EXPECT_EQ(r.objects.size(), 2u);
        EXPECT_FALSE(r.objects.at(3).inMemory);
        // Loading by the index checks that the record is the one named.
        CLObjData buf;
        uint64_t size;
        f.ReadIndexedRecord(buf, r.objects.at(3).offset, 3, &size);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(buf.GetData()), buf.GetLength()), "k");
        EXPECT_EQ(Catch([&] { f.ReadIndexedRecord(buf, r.objects.at(3).offset, 1, &size); }).code,
                  L_FERROR_FILEFORMAT);
        EXPECT_EQ(Catch([&] { f.ReadIndexedRecord(buf, 53, 2, &size); }).code, L_FERROR_FILEFORMAT);
    }
    // After a scan and a save, the index lists no free block although one remains in the blocks.
    FakeTable r;
    CVantuFile f(dir.wfile("f.qzt"));
    f.OpenAndRebuild(&r, 0);
    EXPECT_TRUE(f.GetFreeBlocks().empty());
    r.Save(f);
    uint32_t records, frees, maxId;
    f.ReadIndexHeader(&records, &frees, &maxId);
    EXPECT_EQ(records, 2u);
    EXPECT_EQ(frees, 0u);
    EXPECT_EQ(maxId, 3u);
}

// ---- damaged files ------------------------------------------------------------------------------

// The real file the corruption tests damage: records, a split free block, an index with a free
// entry (the layout of FewRecordsSplitFreeBlockAndRewriteBytes after its second save).
std::string RealFile() {
    return Bytes()
        .header(1, 2, 169)
        .record(2, 1, 0, "header object")
        .record(5, 4, 2, "cccccccc")
        .freeHead(8)
        .raw(std::string(8, 'a'))
        .record(5, 3, 1, "bbbb")
        .record(5, 2, 1, std::string(40, 'A'))
        .indexHeader(4, 1, 4)
        .entry(1, 2, 24, 21)
        .entry(2, 5, 113, 48)
        .entry(3, 5, 93, 12)
        .entry(4, 5, 53, 16)
        .freeEntry(77, 8)
        .s;
}

// Opens the bytes both ways and walks every record the index names. Returns the codes.
std::pair<RECERR, RECERR> OpenBothWays(const std::u16string& path) {
    RECERR scan, indexed;
    {
        FakeTable t;
        CVantuFile f(path);
        scan = Catch([&] { f.OpenAndRebuild(&t, 1); }).code;
    }
    {
        FakeTable t;
        CVantuFile f(path);
        indexed = Catch([&] {
                      f.OpenWithIndex(&t, 1);
                      CLObjData buf;
                      for (const auto& [id, o] : t.objects) {
                          uint64_t size;
                          f.ReadIndexedRecord(buf, o.offset, id, &size);
                      }
                  }).code;
    }
    return {scan, indexed};
}

bool CleanCode(RECERR c) {
    return c == L_OK || c == L_FERROR_FILEFORMAT || c == L_ERROR_FILE_READ || c == L_FERROR_INDEX ||
           c == L_ERROR_OBJID;
}

TEST_F(VantuFileTest, TargetedDamageGivesTheNamedCodes) {
    const std::string good = RealFile();
    ASSERT_EQ(good.size(), 169u + 12 + 64 + 8);
    struct Case {
        const char* name;
        size_t at;
        uint32_t value;
        RECERR scan;
        RECERR indexed;
    } cases[] = {
        {"magic", 0, 0x0054FF51, L_FERROR_FILEFORMAT, L_FERROR_FILEFORMAT},
        {"reserved byte is not looked at", 0, 0x7F545A51, L_OK, L_OK},
        {"header local id 0", 4, 0, L_FERROR_FILEFORMAT, L_FERROR_FILEFORMAT},
        {"objects start at the file size", 16, 253, L_FERROR_FILEFORMAT, L_FERROR_FILEFORMAT},
        {"index offset at the file size", 20, 253, L_FERROR_FILEFORMAT, L_FERROR_FILEFORMAT},
        {"index offset inside a block", 20, 97, L_FERROR_FILEFORMAT, L_FERROR_FILEFORMAT},
        {"record length beyond the blocks", 28, 0xFFFFFFF0u, L_FERROR_FILEFORMAT, L_ERROR_FILE_READ},
        {"record length below 8", 28, 4, L_ERROR_FILE_READ, L_ERROR_FILE_READ},
        {"free block length beyond the blocks", 81, 0x7FFFFFFF, L_FERROR_FILEFORMAT, L_OK},
        {"record count beyond the file", 169, 0x10000000, L_OK, L_FERROR_FILEFORMAT},
        {"free count beyond the file", 173, 0xFFFFFFFFu, L_OK, L_FERROR_FILEFORMAT},
        {"max id 0xFFF0", 177, 0xFFF0, L_OK, L_FERROR_INDEX},
        {"max id at the id limit", 177, 0xFFFFFFF0u, L_FERROR_INDEX, L_FERROR_INDEX},
        {"entry offset beyond the blocks", 181 + 8, 0xFFFFFF00u, L_OK, L_FERROR_FILEFORMAT},
        {"entry offset inside the header", 181 + 8, 4, L_OK, L_FERROR_FILEFORMAT},
        {"entry size beyond the blocks", 181 + 12, 0x80000000u, L_OK, L_FERROR_FILEFORMAT},
        {"entry naming another record", 181 + 16 + 8, 24, L_OK, L_FERROR_FILEFORMAT},
        {"entry naming a free block", 181 + 16 + 8, 77, L_OK, L_FERROR_FILEFORMAT},
        {"entry of type 0 is skipped", 181 + 4, 0, L_OK, L_OK},
        {"free entry in the header", 245, 8, L_OK, L_FERROR_FILEFORMAT},
        {"free entry beyond the blocks", 249, 0xFFFFFFFFu, L_OK, L_FERROR_FILEFORMAT},
        {"duplicated record id", 53 + 8, 1, L_ERROR_OBJID, L_FERROR_FILEFORMAT},
        {"duplicated index id", 181 + 16, 1, L_OK, L_ERROR_OBJID},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bad = good;
        PokeU32(bad, c.at, c.value);
        Spit(Path(), bad);
        auto [scan, indexed] = OpenBothWays(WPath());
        EXPECT_EQ(scan, c.scan);
        EXPECT_EQ(indexed, c.indexed);
    }
}

TEST_F(VantuFileTest, EveryDamagedByteAndTruncationIsACleanError) {
    const std::string good = RealFile();
    struct Region {
        const char* name;
        size_t begin, end;
    } regions[] = {
        {"header", 0, 24},           {"block heads", 24, 40},
        {"free block head", 77, 85}, {"later block heads", 93, 129},
        {"index header", 169, 181},  {"index entries", 181, 245},
        {"free entries", 245, 253},
    };
    const uint8_t flips[] = {0x01, 0x80, 0xFF};
    for (const Region& r : regions) {
        SCOPED_TRACE(r.name);
        for (size_t at = r.begin; at < r.end; ++at) {
            for (uint8_t flip : flips) {
                std::string bad = good;
                bad[at] = static_cast<char>(bad[at] ^ flip);
                Spit(Path(), bad);
                auto [scan, indexed] = OpenBothWays(WPath());
                EXPECT_TRUE(CleanCode(scan)) << "byte " << at << " scan " << std::hex << scan;
                EXPECT_TRUE(CleanCode(indexed)) << "byte " << at << " index " << std::hex << indexed;
            }
        }
    }
    for (size_t length = 0; length < good.size(); ++length) {
        Spit(Path(), good.substr(0, length));
        auto [scan, indexed] = OpenBothWays(WPath());
        EXPECT_TRUE(CleanCode(scan)) << "length " << length;
        EXPECT_TRUE(CleanCode(indexed)) << "length " << length;
        // Cut inside the header, the blocks or the index: never a success through the index.
        EXPECT_NE(indexed, L_OK) << "length " << length;
    }
    EXPECT_EQ(korvi::test::OpenStreamCount(), 0);
}

} // namespace
