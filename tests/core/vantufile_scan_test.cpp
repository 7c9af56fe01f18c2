// The scan of a file larger than the scan's read window: records that cross the window's end, a
// record larger than the window and a free block between them come out as they were written, and
// a failure of any read of the scan is a clean error.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "codec/LObjData.h"
#include "core/VantuFile.h"
#include "korvi/FMStream.h"
#include "support/Failures.h"
#include "support/TestSupport.h"

namespace {

// id -> {type, parent, data, offset, size}
using Records = std::map<uint32_t, std::tuple<uint32_t, uint32_t, std::string, uint32_t, uint32_t>>;

class Table : public IVantuFileOwner {
public:
    Records records;
    uint32_t maxId = 0;

    void ClearIndex() override { records.clear(); }
    void InsertIndexRecord(uint32_t localId, uint32_t type, uint32_t offset, uint32_t size) override {
        records[localId] = {type, 0, std::string(), offset, size};
    }
    void AddLoadedObject(CLObjData& record, uint32_t offset, uint32_t size) override {
        records[record.GetLocalId()] = {
            record.GetType(), record.GetParentId(),
            std::string(reinterpret_cast<const char*>(record.GetData()), record.GetLength()), offset, size};
    }
    uint32_t GetMaxId() override { return maxId; }
    void SetMaxId(uint32_t id) override { maxId = id; }
    void GetIndexEntries(std::vector<VantuIndexEntry>& entries) override {
        for (const auto& [id, r] : records)
            entries.push_back({id, std::get<0>(r), std::get<3>(r), std::get<4>(r)});
    }
    void ResetRecordCursor() override {}
    bool NextRecord(CLObjData&) override { return false; }
    void SetRecordPlace(uint32_t, uint32_t, uint32_t) override {}
    CLAbsentIdSets* GetAbsentIdSets() override { return nullptr; }
    uint16_t GetPage() override { return 0; }
};

class LargeScanTest : public ::testing::Test {
protected:
    void SetUp() override {
        korvi::test::ClearStreamFailures();
        // About 3.5 MiB of records of many lengths, one of 1.5 MiB among them, and the block of a
        // deleted record left free: the scan's chunks end inside records and inside the free block.
        CVantuFile f(dir.wfile("big.qzt"));
        f.Create(&written, 0);
        CLObjData buf;
        uint32_t seed = 12345;
        auto put = [&](uint32_t id, uint32_t type, uint32_t length) {
            std::string data(length, '\0');
            for (char& c : data) c = static_cast<char>((seed = seed * 1103515245u + 12345u) >> 16);
            buf.Reset();
            buf.SetType(type);
            buf.SetLocalId(id);
            buf.SetParentId(id / 2);
            buf.Append(data.data(), length);
            uint32_t offset = 0;
            uint64_t size = 0;
            f.WriteRecord(buf, &offset, &size);
            written.records[id] = {type, id / 2, data, offset, static_cast<uint32_t>(size)};
            written.maxId = id;
        };
        put(1, 2, 40);
        for (uint32_t id = 2; id <= 300; ++id) put(id, 5, id == 150 ? 1536 * 1024 : (id * 7919u) % 14000u);
        f.SetHeaderObject(1, 2);
        const auto& gone = written.records.at(77);
        f.FreeBlock(std::get<3>(gone), std::get<4>(gone));
        written.records.erase(77);
        f.WriteIndex();
        f.WriteHeader();
        f.Close();
    }
    void TearDown() override { korvi::test::ClearStreamFailures(); }

    vtest::TempDir dir;
    Table written;
};

TEST_F(LargeScanTest, TheScanAndTheIndexGiveEveryRecordAsItWasWritten) {
    Table scanned;
    CVantuFile f(dir.wfile("big.qzt"));
    ASSERT_EQ(vtest::Catch([&] { f.OpenAndRebuild(&scanned, 1); }).code, L_OK);
    EXPECT_EQ(scanned.records, written.records);
    EXPECT_EQ(scanned.maxId, 300u);
    f.Close();

    Table indexed;
    CVantuFile g(dir.wfile("big.qzt"));
    g.OpenWithIndex(&indexed, 1);
    ASSERT_EQ(indexed.records.size(), written.records.size());
    CLObjData buf;
    for (auto& [id, r] : indexed.records) {
        uint64_t size = 0;
        g.ReadIndexedRecord(buf, std::get<3>(r), id, &size);
        std::get<1>(r) = buf.GetParentId();
        std::get<2>(r).assign(reinterpret_cast<const char*>(buf.GetData()), buf.GetLength());
        EXPECT_EQ(size, std::get<4>(r)) << id;
    }
    EXPECT_EQ(indexed.records, written.records);
}

TEST_F(LargeScanTest, AFailingReadAnywhereInTheScanIsAReadError) {
    korvi::test::ResetStreamCounters();
    {
        Table t;
        CVantuFile f(dir.wfile("big.qzt"));
        f.OpenAndRebuild(&t, 1);
    }
    const int reads = korvi::test::GetStreamCounters().reads;
    // The header, several chunks, the large record on its own and the index header.
    ASSERT_GT(reads, 5);
    const int open = korvi::test::OpenStreamCount();
    for (int n = 1; n <= reads; ++n) {
        SCOPED_TRACE(n);
        Table t;
        CVantuFile f(dir.wfile("big.qzt"));
        korvi::test::FailReadAt(n);
        const vtest::Caught e = vtest::Catch([&] { f.OpenAndRebuild(&t, 1); });
        korvi::test::ClearStreamFailures();
        EXPECT_EQ(e.code, L_ERROR_FILE_READ);
        EXPECT_FALSE(f.IsOpen());
        EXPECT_EQ(korvi::test::OpenStreamCount(), open);
    }
}

} // namespace
