// Readers beside a move into the file: a read-only stream holds its share of the file from its open
// until it gives it back or closes; a move keeps readers out while it writes, waiting a bounded time
// for those that hold the file, with new ones kept out meanwhile; a stream that gave its share back
// reads on only while the file is as it was. None of it meets the writer lock.
#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <string>
#include <thread>

#include "korvi/FMStream.h"
#include "support/TestSupport.h"

namespace {

using korvi::StreamError;
using Op = korvi::StreamError::Op;

constexpr uint32_t kRead = CFMStreamExcp::kModeRead, kWrite = CFMStreamExcp::kModeReadWrite;

class StreamReaders : public ::testing::Test {
protected:
    void SetUp() override {
        std::ofstream(path8, std::ios::binary) << "old content";
        korvi::test::SetLockWaits(50, 50);
    }
    void TearDown() override {
        korvi::test::SetLockWaits(0, 0);
        korvi::test::ClearStreamFailures();
    }
    // The failure of `f`, or none.
    template <class F> static std::pair<Op, std::string> FailureOf(F&& f) {
        try {
            f();
        } catch (const StreamError& e) {
            return {e.GetOp(), e.what()};
        }
        return {Op::Open, "none"};
    }
    static std::string ReadAll(CFMStreamExcp& s) {
        std::string bytes(s.GetStreamSize(), '\0');
        s.Seek(0, 0);
        s.Read(bytes.data(), bytes.size());
        return bytes;
    }

    vtest::TempDir dir;
    const std::string path8 = dir.file("f.qzt");
    const std::u16string path = dir.wfile("f.qzt");
};

TEST_F(StreamReaders, AReaderKeepsAMoveOutUntilItGivesItsShareBackAndThenReadsOnlyTheStateItHad) {
    CFMStreamExcp writer, reader, kept;
    writer.Open(path.c_str(), kWrite, 0);
    reader.Open(path.c_str(), kRead, 0);
    kept.Open(path.c_str(), kRead, 0);
    EXPECT_FALSE(writer.HoldReadersOut()) << "two readers hold the file";
    reader.GiveBackShare();
    EXPECT_FALSE(writer.HoldReadersOut()) << "one reader holds it";
    kept.GiveBackShare();
    ASSERT_TRUE(writer.HoldReadersOut());

    // While the move holds the file: no reader opens or reads, a second writer is still refused.
    CFMStreamExcp other;
    EXPECT_EQ(FailureOf([&] { other.Open(path.c_str(), kRead, 0); }),
              std::make_pair(Op::Lock, path8 + korvi::kMovedInto));
    EXPECT_FALSE(other.IsOpen());
    EXPECT_EQ(FailureOf([&] { ReadAll(reader); }), std::make_pair(Op::Lock, path8 + korvi::kMovedInto));
    EXPECT_EQ(FailureOf([&] { other.Open(path.c_str(), kWrite, 0); }),
              std::make_pair(Op::Lock, path8 + korvi::kHeldElsewhere));
    writer.Seek(0, 0);
    writer.Write("new", 3);
    writer.Commit();
    writer.LetReadersIn();

    // The reader that gave its share back meets a changed file and says so; a new one reads it.
    const auto changed = FailureOf([&] { ReadAll(reader); });
    EXPECT_EQ(changed.first, Op::Read);
    EXPECT_EQ(changed.second, "read " + path8 + korvi::kChangedSinceOpened);
    other.Open(path.c_str(), kRead, 0);
    EXPECT_EQ(ReadAll(other), "new content");
    other.GiveBackShare();
    // One whose file did not change reads on, and holds its share again.
    EXPECT_EQ(ReadAll(other), "new content");
    EXPECT_FALSE(writer.HoldReadersOut());
    other.Close();
    EXPECT_TRUE(writer.HoldReadersOut());
    writer.LetReadersIn();
}

TEST_F(StreamReaders, AMoveThatWaitsForItsReadersKeepsNewOnesOutSoThatOpeningsDoNotStarveIt) {
    korvi::test::SetLockWaits(10000, 20);
    CFMStreamExcp writer, reader;
    writer.Open(path.c_str(), kWrite, 0);
    reader.Open(path.c_str(), kRead, 0);
    bool held = false;
    std::thread move([&] { held = writer.HoldReadersOut(); });
    // Openings go on until one is kept out: the move waits for the reader that holds the file.
    bool keptOut = false;
    for (int i = 0; i < 2000 && !keptOut; ++i) {
        CFMStreamExcp next;
        keptOut = FailureOf([&] { next.Open(path.c_str(), kRead, 0); }).second == path8 + korvi::kMovedInto;
    }
    EXPECT_TRUE(keptOut);
    reader.Close();
    move.join();
    EXPECT_TRUE(held);
    writer.LetReadersIn();
    reader.Open(path.c_str(), kRead, 0);
    EXPECT_EQ(ReadAll(reader), "old content");
}

TEST_F(StreamReaders, WhereTheFileSystemHasNoLocksNothingWaits) {
    korvi::test::RefuseLocks(true);
    CFMStreamExcp writer, reader, other;
    writer.Open(path.c_str(), kWrite, 0);
    reader.Open(path.c_str(), kRead, 0);
    EXPECT_TRUE(writer.HoldReadersOut());
    other.Open(path.c_str(), kRead, 0);
    EXPECT_EQ(ReadAll(other), "old content");
    writer.LetReadersIn();
}

} // namespace
