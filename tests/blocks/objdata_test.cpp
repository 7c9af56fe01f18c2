// The object data buffer: growth, bounded reads with the data-remains flag, strings, the stored
// list forms, every typed field, and damaged input (each a clean error, never a read past the end).
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "VantuError.h"
#include "codec/LObjData.h"
#include "korvi/korvi.h"
#include "support/Failures.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Runs f and expects a CLError with this code and message.
template <class F> void ExpectError(F&& f, RECERR code, const char* message) {
    vtest::ExpectError(std::forward<F>(f), code, message, "LObjData");
}

// Copies GetLength() bytes, not the whole capacity, so a comparison against it checks the length
// and the content at once. The result is a copy and stays valid when the buffer later moves or
// goes away.
Bytes DataOf(const CLObjData& buf) { return Bytes(buf.GetData(), buf.GetData() + buf.GetLength()); }

// Goes through SetData, so whatever the buffer held is replaced and reading starts at the front
// again. Tests use it to place hand-made records, damaged ones included, that the typed writers
// would not produce.
void Fill(CLObjData& buf, const Bytes& bytes) {
    buf.SetData(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

// Spells a value out low byte first, independent of the host's own byte order: 0xA1B2C3D4 becomes
// D4 C3 B2 A1. Expected bytes are built here rather than with WriteU32, so the writers are checked
// against something other than themselves.
Bytes U32(uint32_t v) { return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; }

// Joins the parts in order. Since a part may be a U32 result, a braced byte list or a run such as
// Bytes(24, 0), a test can lay out a record field by field.
Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Looks at the bytes between length and capacity, which belong to the block but hold no data. When
// the buffer is exactly full the range is empty and the answer is true.
bool TailIsZero(const CLObjData& buf) {
    for (uint32_t i = buf.GetLength(); i < buf.GetCapacity(); ++i)
        if (buf.GetData()[i] != 0) return false;
    return true;
}

// ---- buffer -------------------------------------------------------------------------------------

TEST(ObjDataBuffer, FreshBufferIsEmptyWithAZeroedBlock) {
    // The constructor already provides the first block of 256 bytes, which is why the capacity is
    // not zero while the length is.
    CLObjData buf;
    EXPECT_EQ(buf.GetType(), 0u);
    EXPECT_EQ(buf.GetLocalId(), 0u);
    EXPECT_EQ(buf.GetParentId(), 0u);
    EXPECT_EQ(buf.GetLength(), 0u);
    EXPECT_EQ(buf.GetReadPos(), 0u);
    EXPECT_EQ(buf.GetCapacity(), 256u);
    EXPECT_EQ(buf.GetVersion(), L_VANTU_VERSION);
    EXPECT_TRUE(TailIsZero(buf));
}

// The rule behind the table: while length plus n fits, the capacity stays. Otherwise it grows by
// 256, and if that still cannot hold the new length, it becomes the old capacity plus 256 plus n.
// For {1, 700}, 701 exceeds 256 and also 512, so the result is 256 + 256 + 700 = 1212.
TEST(ObjDataBuffer, GrowthSteps) {
    struct Case {
        std::vector<uint32_t> appends;
        uint32_t capacity;
    } cases[] = {
        {{256}, 256},      // exactly what is left: no resize
        {{256, 1}, 512},   // one byte more grows by 256
        {{1000}, 1512},    // more than one step: 256 + 256 + n
        {{200, 100}, 512}, // growth holds the new length
        {{300, 300}, 768}, // 512 after the first, 768 holds 600
        {{1, 700}, 1212},  // 256 + 256 < 701: 256 + 256 + 700
    };
    for (const Case& c : cases) {
        CLObjData buf;
        uint32_t total = 0;
        for (uint32_t n : c.appends) {
            // A nonzero fill byte makes data distinguishable from the zeroed tail, so a misplaced
            // copy shows up in one of the two checks below.
            Bytes bytes(n, 0xAB);
            buf.Append(bytes.data(), n);
            total += n;
        }
        EXPECT_EQ(buf.GetCapacity(), c.capacity);
        EXPECT_EQ(buf.GetLength(), total);
        EXPECT_TRUE(TailIsZero(buf));
        // ASSERT rather than EXPECT stops at the first wrong byte instead of reporting up to a
        // thousand of them.
        for (uint32_t i = 0; i < total; ++i) ASSERT_EQ(buf.GetData()[i], 0xAB);
    }
}

TEST(ObjDataBuffer, ReadReportsWhetherDataRemains) {
    CLObjData buf;
    Fill(buf, {1, 2, 3, 4, 5});
    uint8_t out[4] = {};
    EXPECT_TRUE(buf.Read(out, 2));
    EXPECT_EQ(out[1], 2);
    EXPECT_FALSE(buf.Read(out, 3)); // ends exactly at the end
    EXPECT_EQ(out[2], 5);
    EXPECT_EQ(buf.GetReadPos(), 5u);
    // The false returned above was the sign to stop. Reading even one byte from the end is an
    // error, not a short read.
    ExpectError([&] { buf.Read(out, 1); }, L_FERROR_INTERNAL, "Object Data Length");
}

TEST(ObjDataBuffer, FailedReadCopiesNothingAndKeepsThePosition) {
    CLObjData buf;
    Fill(buf, {1, 2, 3, 4, 5, 6});
    uint8_t out[8] = {9, 9, 9, 9, 9, 9, 9, 9};
    // Moves the position to 2 and overwrites out[0] and out[1], leaving out[2] at its marker value
    // of 9 for the check below.
    buf.Read(out, 2);
    ExpectError([&] { buf.Read(out, 5); }, L_FERROR_INTERNAL, "Object Data Length");
    // From position 2, adding 0xFFFFFFFF wraps to 1 in 32 bits, which would look like it fits in 6
    // bytes. The bound therefore has to be tested in a way that does not overflow.
    ExpectError([&] { buf.Read(out, 0xFFFFFFFFu); }, L_FERROR_INTERNAL, "Object Data Length");
    EXPECT_EQ(buf.GetReadPos(), 2u);
    EXPECT_EQ(out[2], 9);
    // Passing over bytes checks the same way and gives the same data-remains flag.
    ExpectError([&] { buf.Skip(5); }, L_FERROR_INTERNAL, "Object Data Length");
    ExpectError([&] { buf.Skip(0xFFFFFFFFu); }, L_FERROR_INTERNAL, "Object Data Length");
    EXPECT_EQ(buf.GetReadPos(), 2u);
    // Position 2 plus 3 gives 5 of 6, so one byte remains and the answer is true. The last Skip
    // lands exactly on the end and gives false without an error.
    EXPECT_TRUE(buf.Skip(3));
    EXPECT_EQ(buf.GetReadPos(), 5u);
    EXPECT_FALSE(buf.Skip(1));
}

TEST(ObjDataBuffer, ResetKeepsTheParentWordAndTheVersion) {
    CLObjData buf;
    buf.SetType(OBJTYP_PZONE);
    buf.SetLocalId(7);
    buf.SetParentId(3);
    buf.SetVersion(0x1010);
    Bytes big(600, 1);
    // These 600 bytes force the block past its first size, so the check for a capacity of 256
    // after Reset shows that the block shrinks again and is not merely emptied.
    buf.Append(big.data(), 600);
    buf.Reset();
    EXPECT_EQ(buf.GetType(), 0u);
    EXPECT_EQ(buf.GetLocalId(), 0u);
    EXPECT_EQ(buf.GetParentId(), 3u);
    EXPECT_EQ(buf.GetVersion(), 0x1010u);
    EXPECT_EQ(buf.GetLength(), 0u);
    EXPECT_EQ(buf.GetCapacity(), 256u);
    EXPECT_TRUE(TailIsZero(buf));
}

TEST(ObjDataBuffer, SetDataReplacesTheBytesAndRewinds) {
    CLObjData buf;
    buf.SetType(9);
    // Writing and then reading one word leaves both the length and the read position at 4. Without
    // this the rewind checked below would hold trivially.
    buf.WriteU32(1);
    uint32_t v = 0;
    buf.ReadU32(v);
    Bytes record(700, 0x5A);
    Fill(buf, record);
    EXPECT_EQ(buf.GetType(), 9u);
    EXPECT_EQ(buf.GetReadPos(), 0u);
    EXPECT_EQ(DataOf(buf), record);
    // A lower bound is enough here. How much room SetData takes beyond the record is not fixed by
    // this test, though whatever is left over must be zero.
    EXPECT_GE(buf.GetCapacity(), 700u);
    EXPECT_TRUE(TailIsZero(buf));
}

// Each change of a buffer that reads bytes not its own, by name ("destroyed": none, the buffer goes).
const std::vector<std::pair<const char*, std::function<void(CLObjData&)>>>& Changes() {
    // Built once and shared by the tests that loop over it. The names matter beyond the trace
    // output: those tests compare against "append" to decide whether to check the resulting
    // content, so renaming that entry would silently drop the checks.
    static const std::vector<std::pair<const char*, std::function<void(CLObjData&)>>> changes = {
        {"append", [](CLObjData& b) { b.WriteU32(5); }},
        {"reset", [](CLObjData& b) { b.Reset(); }},
        {"set data", [](CLObjData& b) { Fill(b, U32(1)); }},
        {"destroyed", [](CLObjData&) {}},
    };
    return changes;
}

TEST(ObjDataBuffer, ABorrowedBufferReadsInPlaceAndNeverWritesThere) {
    const Bytes stored = Cat({U32(7), U32(0xA1B2C3D4), U32(9)});
    const Bytes before = stored;
    // Each change of a buffer that reads borrowed bytes: the bytes stay as they were.
    for (const auto& [name, change] : Changes()) {
        SCOPED_TRACE(name);
        auto buf = std::make_unique<CLObjData>();
        // The buffer points into stored from here on, so stored has to outlive its use. Making it
        // const documents the rule under test, that no change of the buffer may write through that
        // pointer.
        buf->Borrow(stored.data(), static_cast<uint32_t>(stored.size()));
        EXPECT_EQ(buf->GetData(), stored.data()) << "no copy";
        uint32_t v = 0;
        EXPECT_TRUE(buf->ReadU32(v));
        EXPECT_EQ(v, 7u);
        EXPECT_TRUE(buf->ReadU32(v));
        EXPECT_EQ(v, 0xA1B2C3D4u);
        // At this point 8 of the 12 bytes have been read, so the change meets a buffer in
        // mid-read, not a fresh one.
        change(*buf);
        if (std::string(name) == "append") {
            // An append has to move to a block of the buffer's own, carrying all 12 borrowed bytes
            // along and not just the unread ones, before it adds the new word.
            EXPECT_EQ(DataOf(*buf), Cat({stored, U32(5)}));
            EXPECT_TRUE(TailIsZero(*buf));
        }
        // This is the unique_ptr's reset, which destroys the buffer, not CLObjData::Reset. It
        // comes before the comparison so that the destructor's effect on the borrowed bytes is
        // covered too.
        buf.reset();
        EXPECT_EQ(stored, before);
    }
    // Nothing to borrow: an empty buffer of its own.
    CLObjData empty;
    empty.Borrow(nullptr, 0);
    EXPECT_EQ(empty.GetLength(), 0u);
    // After borrowing nothing the buffer must still be usable for writing, with no null block left
    // behind.
    empty.WriteU32(3);
    EXPECT_EQ(DataOf(empty), U32(3));
}

TEST(ObjDataBuffer, FillDataWritesStraightIntoTheBlock) {
    // A record of the first block size and a larger one, each read over a longer one before it.
    for (uint32_t n : {40u, 1000u}) {
        SCOPED_TRACE(n);
        CLObjData buf;
        buf.SetType(4);
        // The old content is nonzero throughout. For n = 40 it reaches 560 bytes past the new
        // record, so anything not cleared is caught by TailIsZero.
        Fill(buf, Bytes(600, 0xEE));
        uint32_t v = 0;
        buf.ReadU32(v);
        buf.FillData(n, [&](uint8_t* to) {
            // Checked inside the callback because the room must exist before the callback writes.
            // FillData hands out a pointer to the block itself and cannot enlarge it afterwards.
            EXPECT_GE(buf.GetCapacity(), n);
            // The cast wraps the pattern every 256 bytes, so index 256 holds 0 again. The check
            // below uses the same cast.
            for (uint32_t i = 0; i < n; ++i) to[i] = static_cast<uint8_t>(i);
        });
        EXPECT_EQ(buf.GetType(), 4u);
        EXPECT_EQ(buf.GetReadPos(), 0u);
        ASSERT_EQ(buf.GetLength(), n);
        for (uint32_t i = 0; i < n; ++i) ASSERT_EQ(buf.GetData()[i], static_cast<uint8_t>(i));
        EXPECT_TRUE(TailIsZero(buf));
        // A fill that fails leaves an empty buffer, zero throughout, and the failure passes on.
        EXPECT_THROW(buf.FillData(n, [](uint8_t* to) {
            // One byte is written before the throw so that the block is dirty. The zero check
            // afterwards would otherwise not show that a half-finished fill is wiped.
            to[0] = 1;
            throw std::runtime_error("short read");
        }),
                     std::runtime_error);
        EXPECT_EQ(buf.GetLength(), 0u);
        EXPECT_TRUE(TailIsZero(buf));
    }
    // SetData from the buffer's own bytes copies them before the block changes.
    CLObjData self;
    Fill(self, Cat({U32(1), U32(2), U32(3)}));
    // The source is bytes 4 to 11 of the very block being replaced. Clearing or freeing that block
    // first would lose them, so the expected result is the second and third words intact.
    self.SetData(self.GetData() + 4, 8);
    EXPECT_EQ(DataOf(self), Cat({U32(2), U32(3)}));
    EXPECT_TRUE(TailIsZero(self));
}

TEST(ObjDataBuffer, ASharedBlockOutlivesTheBufferAndIsNeverWrittenAgain) {
    // The record is 4 + 500 + 4 = 508 bytes, more than the first block size, with distinct words
    // at both ends to show where reading stands.
    const Bytes record = Cat({U32(7), Bytes(500, 0x33), U32(9)});
    for (const auto& [name, change] : Changes()) {
        SCOPED_TRACE(name);
        auto buf = std::make_unique<CLObjData>();
        Fill(*buf, record);
        uint32_t v = 0;
        buf->ReadU32(v);
        // Kept as a plain address to compare identity later: sharing must hand out this same block
        // and not a copy, and a later append must leave it.
        const uint8_t* block = buf->GetData();
        std::shared_ptr<uint8_t> share = buf->ShareData();
        ASSERT_EQ(share.get(), block);
        // Giving out a share turns the buffer into a borrower of its former block. That is what
        // makes a later append take a new block instead of writing where the share's holder can
        // see it.
        EXPECT_TRUE(buf->IsBorrowed());
        EXPECT_EQ(buf->ShareData(), nullptr) << "borrowed bytes are not the buffer's to share";
        // The buffer reads on where it stood, in the shared block.
        EXPECT_EQ(buf->GetReadPos(), 4u);
        // Position 4 plus 500 is 504, so the last word is still ahead and the answer is true.
        // Reading it reaches 508 and gives false.
        EXPECT_TRUE(buf->Skip(500));
        EXPECT_FALSE(buf->ReadU32(v));
        EXPECT_EQ(v, 9u);
        change(*buf);
        if (std::string(name) == "append") {
            EXPECT_NE(buf->GetData(), block) << "an append takes a block of its own";
            EXPECT_EQ(DataOf(*buf), Cat({record, U32(5)}));
            EXPECT_TRUE(TailIsZero(*buf));
        }
        buf.reset();
        // The buffer is destroyed by now, so the read goes through the share alone, which has to
        // keep the block alive by itself.
        EXPECT_EQ(Bytes(share.get(), share.get() + record.size()), record);
        // Index 508 is the first byte after the record. An append made in the shared block would
        // have put the low byte of its word there, a 5.
        EXPECT_EQ(share.get()[record.size()], 0) << "nothing written after the data";
    }
    // Nothing to share in an empty buffer.
    CLObjData empty;
    // A caller has to expect a null share for an empty buffer, as well as for one whose bytes are
    // already borrowed.
    EXPECT_EQ(empty.ShareData(), nullptr);
}

TEST(ObjDataBuffer, VersionRule) {
    EXPECT_TRUE(VersionAtLeast(0x2005, 0x2005));
    EXPECT_TRUE(VersionAtLeast(0x2005, 0x1001));
    EXPECT_FALSE(VersionAtLeast(0x2004, 0x2005));
    // 0xFFFFFFFF does not count as a very high version: it is below every version asked for here,
    // even 0. A plain unsigned comparison would answer true for both lines.
    EXPECT_FALSE(VersionAtLeast(0xFFFFFFFFu, 0x1001));
    EXPECT_FALSE(VersionAtLeast(0xFFFFFFFFu, 0));
}

// ---- allocation failures ------------------------------------------------------------------------

struct AllocationFailures : ::testing::Test {
    // The armed failure is state outside the test object. gtest runs TearDown even when an
    // assertion ends the test early, so a failure that was never used up cannot hit the next test.
    void TearDown() override { korvi::test::ClearAllocationFailure(); }
};

// Errors are thrown as pointers, hence the catch by CLError*. Erase comes last because the id and
// text are read from the same object first. An f that returns normally is reported as a test
// failure.
void ExpectNoMemory(const std::function<void()>& f) {
    try {
        f();
        ADD_FAILURE() << "no error";
    } catch (CLError* e) {
        EXPECT_EQ(e->GetErrorId(), L_FERROR_MEMORY);
        EXPECT_STREQ(e->GetErrorString(), "Not Enough Memory");
        e->Erase();
    }
}

TEST_F(AllocationFailures, FirstBlock) {
    korvi::test::FailAllocationAfter(1);
    // Declaring the buffer is the whole test: the first block is allocated in the constructor, so
    // the error comes out of the declaration itself.
    ExpectNoMemory([] { CLObjData buf; });
}

TEST_F(AllocationFailures, GrowthLeavesTheBufferAsItWas) {
    CLObjData buf;
    Bytes bytes(200, 7);
    buf.Append(bytes.data(), 200);
    korvi::test::FailAllocationAfter(1);
    // 200 + 200 exceeds 256, so this append must grow and meets the failure. Length and capacity
    // may change only once the new block is in hand.
    ExpectNoMemory([&] { buf.Append(bytes.data(), 200); });
    EXPECT_EQ(buf.GetLength(), 200u);
    EXPECT_EQ(buf.GetCapacity(), 256u);
    // Also through a typed writer, which passes the error on.
    Bytes fill(56, 1);
    // 200 + 56 fills the block to exactly 256 without growing, so the next write of any size needs
    // an allocation.
    buf.Append(fill.data(), 56);
    korvi::test::FailAllocationAfter(1);
    ExpectNoMemory([&] { buf.WriteU32(5); });
    EXPECT_EQ(buf.GetLength(), 256u);
    korvi::test::ClearAllocationFailure();
    // The same write succeeds once memory is available, which shows that the failed one left the
    // buffer usable: 256 + 4 = 260.
    buf.WriteU32(5);
    EXPECT_EQ(buf.GetLength(), 260u);
}

TEST_F(AllocationFailures, ResetAndSetDataKeepTheOldBlock) {
    // A grown block: Reset and SetData need a fresh block of the first size.
    CLObjData buf;
    // A recognisable first word, read back at the end to prove that the old data and the read
    // position survived both failures.
    buf.WriteU32(42);
    Bytes tail(300, 9);
    buf.Append(tail.data(), static_cast<uint32_t>(tail.size()));
    korvi::test::FailAllocationAfter(1);
    // The new block has to be obtained before the old one is released or the fields are cleared.
    // In the other order a failure would leave the buffer without its data.
    ExpectNoMemory([&] { buf.Reset(); });
    korvi::test::FailAllocationAfter(1);
    ExpectNoMemory([&] { Fill(buf, {1, 2}); });
    uint32_t v = 0;
    EXPECT_TRUE(buf.ReadU32(v));
    EXPECT_EQ(v, 42u);
    EXPECT_EQ(buf.GetLength(), 304u);
}

TEST_F(AllocationFailures, ABlockOfTheFirstSizeIsReusedAndZeroed) {
    // Loading reads record after record into one buffer: no allocation, and the bytes a shorter
    // record leaves behind are zero again, as in a fresh block.
    CLObjData buf;
    Fill(buf, {1, 2, 3, 4, 5, 6, 7, 8});
    // The failure is armed but must not be met: the next SetData fits in a block of the first size
    // and has to reuse it. If it allocated, the CLError would escape and fail the test.
    korvi::test::FailAllocationAfter(1);
    Fill(buf, {9, 9});
    EXPECT_EQ(buf.GetLength(), 2u);
    EXPECT_EQ(buf.GetCapacity(), 256u);
    // Bytes 2 to 7 held 3 to 8 from the longer record and must have been cleared by the shorter
    // one.
    for (uint32_t i = 2; i < 8; ++i) EXPECT_EQ(buf.GetData()[i], 0) << i;
    buf.Reset();
    EXPECT_EQ(buf.GetLength(), 0u);
    EXPECT_EQ(buf.GetData()[0], 0);
    EXPECT_EQ(buf.GetData()[1], 0);
    korvi::test::ClearAllocationFailure();
}

// ---- strings ------------------------------------------------------------------------------------

TEST(ObjDataStrings, StoredBytes) {
    CLObjData buf;
    buf.WriteWString(u"ab");
    buf.WriteString("ab");
    buf.WriteWString(std::u16string(u"x\0y", 3)); // up to the first zero unit
    buf.WriteWString(static_cast<const VWCHAR*>(nullptr));
    EXPECT_EQ(DataOf(buf),
              (Bytes{2, 0, 0, 0, 'a', 0, 'b', 0, 2, 0, 0, 0, 'a', 'b', 1, 0, 0, 0, 'x', 0, 0, 0, 0, 0}));
}

TEST(ObjDataStrings, ReadCases) {
    struct Case {
        const char* what;
        Bytes data;
        std::u16string wide; // what ReadWString gives
        bool more;
    } cases[] = {
        {"count 0 in the middle", Cat({U32(0), U32(9)}), u"", true},
        {"count 0 at the end", U32(0), u"", false},
        {"cut at the first zero unit", Cat({U32(4), {'a', 0, 'b', 0, 0, 0, 'c', 0}}), u"ab", false},
        {"first unit zero", Cat({U32(2), {0, 0, 'c', 0}, U32(1)}), u"", true},
        {"plain", Cat({U32(3), {'x', 0, 'y', 0, 'z', 0}}), u"xyz", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CLObjData buf;
        Fill(buf, c.data);
        // Starts with old text so that a count of 0 is seen to clear the string and not just leave
        // it alone.
        std::u16string text = u"old";
        // The read consumes all counted units even when the text ends sooner. In "first unit zero"
        // the count is 2, so 4 bytes are passed over and the following word is still ahead, which
        // gives an empty text and true.
        EXPECT_EQ(buf.ReadWString(text), c.more);
        EXPECT_EQ(text, c.wide);
    }
    struct NarrowCase {
        Bytes data;
        std::string text;
        bool more;
    } narrow[] = {
        {Cat({U32(0), U32(9)}), "", true},
        {U32(0), "", false},
        {Cat({U32(4), {'a', 'b', 0, 'c'}}), "ab", false},
        {Cat({U32(2), {'h', 'i'}, U32(0)}), "hi", true},
    };
    // Narrow strings follow the same rules with one byte per unit: count 4 with a, b, 0, c gives
    // "ab" and uses up all four bytes.
    for (const NarrowCase& c : narrow) {
        CLObjData buf;
        Fill(buf, c.data);
        std::string text = "old";
        EXPECT_EQ(buf.ReadString(text), c.more);
        EXPECT_EQ(text, c.text);
    }
}

// A count with no data behind it is a file format error, while a count larger than the data that
// does follow is a length error. For 0x80000001 wide units the byte size wraps to 2 in 32 bits,
// exactly what is present, so a check done on the wrapped size would accept it.
TEST(ObjDataStrings, DamagedCounts) {
    struct Case {
        const char* what;
        Bytes data;
        RECERR code;
        const char* wideMessage;
        const char* narrowMessage;
    } cases[] = {
        {"count with nothing after it", U32(3), L_FERROR_FILEFORMAT, "Data Length Error", "Data Length"},
        {"count past the end", Cat({U32(5), {'a', 0, 'b', 0}}), L_FERROR_INTERNAL, "Object Data Length",
         "Object Data Length"},
        // Counts that no record can hold must fail before anything is allocated for them.
        {"huge count", Cat({U32(0xFFFFFFFFu), {1}}), L_FERROR_INTERNAL, "Object Data Length",
         "Object Data Length"},
        {"count that overflows 32 bits", Cat({U32(0x80000001u), {1, 2}}), L_FERROR_INTERNAL,
         "Object Data Length", "Object Data Length"},
        {"truncated count", {1, 0}, L_FERROR_INTERNAL, "Object Data Length", "Object Data Length"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CLObjData wide;
        Fill(wide, c.data);
        // Unlike a valid empty string, a failed read must leave the caller's text as it was.
        std::u16string w = u"kept";
        ExpectError([&] { wide.ReadWString(w); }, c.code, c.wideMessage);
        EXPECT_EQ(w, u"kept");
        CLObjData narrow;
        Fill(narrow, c.data);
        std::string n = "kept";
        ExpectError([&] { narrow.ReadString(n); }, c.code, c.narrowMessage);
        EXPECT_EQ(n, "kept");
    }
}

// ---- spare-entry lists --------------------------------------------------------------------------

// A stand-in list: the entries and the spare count, as the stored lists keep them.
template <class Entry> struct FakeList {
    std::vector<Entry> entries;
    // Matches the two spare entries that a fresh list is stored with. Reading normally replaces it
    // by the number of zero entries found.
    uint32_t spare = 2;

    // The stored count covers entries and spare ones together. The walk must call emit once for
    // each entry announced, and the codec decides how an entry becomes bytes.
    template <class Codec> void Write(CLObjData& buf, const Codec& codec) const {
        buf.WriteSpareList(codec, static_cast<uint32_t>(entries.size()), spare, [&](auto emit) {
            for (const Entry& e : entries) emit(e);
        });
    }
    template <class Codec>
    bool Read(CLObjData& buf, const Codec& codec, SpareOrder order = SpareOrder::Anywhere) {
        // Entries are added to the vector without clearing it first, so each read in these tests
        // starts from a new list. The spare count is updated through the same call.
        return buf.ReadSpareList(
            codec, spare, [&](const Entry& e) { entries.push_back(e); }, order);
    }
};

TEST(ObjDataLists, ObjectIdListKeepsItsSpareEntriesAndTakesTheOwnersSlot) {
    const _LS_OBJID a = VantuMakeId(5, 1, 7), b = VantuMakeId(5, 2, 9);
    // Count 5 stands for two identifiers and three spare entries, 24 zero bytes at 8 bytes each.
    // VantuMakeId(5, 1, 7) is stored as two 16-bit values and one 32-bit value, low byte first.
    Bytes stored = Cat({U32(5), {5, 0, 1, 0, 7, 0, 0, 0}, {5, 0, 2, 0, 9, 0, 0, 0}, Bytes(24, 0)});
    CLObjData in;
    Fill(in, stored);
    FakeList<_LS_OBJID> list;
    EXPECT_FALSE(list.Read(in, ObjIdCodec{}));
    ASSERT_EQ(list.entries.size(), 2u);
    EXPECT_EQ(list.entries[0], a);
    EXPECT_EQ(list.entries[1], b);
    EXPECT_EQ(list.spare, 3u);

    CLObjData out;
    // The codec's 12 takes the place of the 5 in each identifier on writing. The entries held in
    // the list keep their own value.
    list.Write(out, ObjIdCodec{12});
    Bytes expected = stored;
    // Byte 4 follows the count and starts the first entry, and byte 12 starts the second. The
    // spare entries must remain all zero, so the owner's slot is not put into them.
    expected[4] = 12;
    expected[12] = 12;
    EXPECT_EQ(DataOf(out), expected);
}

TEST(ObjDataLists, ZeroEntriesAnywhereInIdentifierLists) {
    CLObjData in;
    Fill(in, Cat({U32(4), U32(3), U32(0), U32(8), U32(0), U32(77)}));
    FakeList<uint32_t> list;
    // Four entries are counted: 3, 0, 8, 0. The zeros are taken as spare wherever they stand, and
    // the word 77 after the list makes the result true.
    EXPECT_TRUE(list.Read(in, LocalIdCodec{}));
    EXPECT_EQ(list.entries, (std::vector<uint32_t>{3, 8}));
    EXPECT_EQ(list.spare, 2u);
}

// A count of 0 is treated differently by place: as the last thing in the data it leaves the spare
// count at its initial 2, but with more data behind it the spare count becomes 0.
TEST(ObjDataLists, EmptyListAtTheEndKeepsTheSpareCount) {
    FakeList<uint32_t> atEnd;
    CLObjData end;
    Fill(end, U32(0));
    EXPECT_FALSE(atEnd.Read(end, LocalIdCodec{}));
    EXPECT_EQ(atEnd.spare, 2u);

    FakeList<uint32_t> inMiddle;
    CLObjData middle;
    Fill(middle, Cat({U32(0), U32(1)}));
    EXPECT_TRUE(inMiddle.Read(middle, LocalIdCodec{}));
    EXPECT_EQ(inMiddle.spare, 0u);
}

// Two empty lists still store their spare entries: 4 + 2 × 4 bytes for the local ids and 4 + 2 × 8
// for the object ids, 32 in all. The owner's slot 3 appears nowhere because there is no real entry
// to carry it.
TEST(ObjDataLists, FreshBasePartIs32Bytes) {
    CLObjData buf;
    FakeList<uint32_t> userDefined;
    FakeList<_LS_OBJID> references;
    userDefined.Write(buf, LocalIdCodec{});
    references.Write(buf, ObjIdCodec{3});
    EXPECT_EQ(DataOf(buf), Cat({U32(2), Bytes(8, 0), U32(2), Bytes(16, 0)}));
}

// Data that ends on an entry boundary before the count is reached is a format error, and a last
// entry cut in the middle is a length error. This holds for huge counts too: 0xFFFFFFFF with one
// whole entry gives the first, 0x80000000 with one entry and a stray byte the second.
TEST(ObjDataLists, DamagedLists) {
    struct Case {
        const char* what;
        Bytes data;
        SpareOrder order;
        RECERR code;
        const char* message;
    } cases[] = {
        {"count with nothing after it", U32(2), SpareOrder::Anywhere, L_FERROR_FILEFORMAT, "Data Length"},
        {"fewer whole entries than counted", Cat({U32(3), U32(1), U32(2)}), SpareOrder::Anywhere,
         L_FERROR_FILEFORMAT, "Data Length"},
        {"last entry cut short", Cat({U32(2), U32(1), {2, 0}}), SpareOrder::Anywhere, L_FERROR_INTERNAL,
         "Object Data Length"},
        {"huge count", Cat({U32(0xFFFFFFFFu), U32(1)}), SpareOrder::Anywhere, L_FERROR_FILEFORMAT,
         "Data Length"},
        {"negative count", Cat({U32(0x80000000u), U32(1), {1}}), SpareOrder::Anywhere, L_FERROR_INTERNAL,
         "Object Data Length"},
        {"entry after a spare one", Cat({U32(3), U32(4), U32(0), U32(5)}), SpareOrder::Last,
         L_FERROR_FILEFORMAT, "Empty Item is in the list."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CLObjData buf;
        Fill(buf, c.data);
        FakeList<uint32_t> list;
        ExpectError([&] { list.Read(buf, LocalIdCodec{}, c.order); }, c.code, c.message);
    }
    // Spare entries at the end are fine where they must be last.
    CLObjData ok;
    // The same shape of list as the rejected one above, except that nothing follows the zeros: one
    // entry and two spare ones.
    Fill(ok, Cat({U32(3), U32(4), U32(0), U32(0)}));
    FakeList<uint32_t> list;
    EXPECT_FALSE(list.Read(ok, LocalIdCodec{}, SpareOrder::Last));
    EXPECT_EQ(list.spare, 2u);
}

// The count is given apart from the walk, so the two can disagree. Here 3 entries are announced
// and 1 emitted, then 2 strings and 1 emitted. Accepting that would store a count that misleads
// the reader.
TEST(ObjDataLists, WalkThatDisagreesWithTheCount) {
    CLObjData buf;
    ExpectError([&] { buf.WriteSpareList(LocalIdCodec{}, 3, 2, [](auto emit) { emit(1u); }); },
                L_FERROR_INTERNAL, "objectId list");
    ExpectError([&] { buf.WriteStringList(2, [](auto emit) { emit(u"one"); }); }, L_FERROR_INTERNAL,
                "String list");
}

TEST(ObjDataLists, StringListRoundTrip) {
    std::vector<std::u16string> strings = {u"first", u"", u"third"};
    CLObjData buf;
    buf.WriteStringList(3, [&](auto emit) {
        for (const auto& s : strings) emit(s);
    });
    buf.WriteU32(99);
    // The list count, then a count and 10 bytes for "first", a bare count for the empty string, a
    // count and 10 bytes for "third", and the trailing 99: 40 bytes. String lists add no spare
    // entries, and an empty string is a real entry.
    EXPECT_EQ(buf.GetLength(), 4u + 4 + 10 + 4 + 4 + 10 + 4);
    std::vector<std::u16string> read;
    EXPECT_TRUE(buf.ReadStringList([&](std::u16string&& s) { read.push_back(std::move(s)); }));
    EXPECT_EQ(read, strings);

    CLObjData empty;
    Fill(empty, U32(0));
    // The callback reports a failure if it is ever run, since an empty list has nothing to hand
    // over.
    EXPECT_FALSE(empty.ReadStringList([&](std::u16string&&) { ADD_FAILURE(); }));

    CLObjData cut;
    Fill(cut, Cat({U32(3), U32(1), {'a', 0}}));
    ExpectError([&] { cut.ReadStringList([](std::u16string&&) {}); }, L_FERROR_FILEFORMAT, "Data Length");
    CLObjData huge;
    // Two empty strings are read and then the data ends, so the huge count fails on the missing
    // data and not on an attempt to make room for it.
    Fill(huge, Cat({U32(0xFFFFFFFFu), U32(0), U32(0)}));
    ExpectError([&] { huge.ReadStringList([](std::u16string&&) {}); }, L_FERROR_FILEFORMAT, "Data Length");
}

// ---- typed fields -------------------------------------------------------------------------------

// Every 4-byte typed pair stores its value as a u32 and reads it back.
TEST(ObjDataFields, FourByteFieldsRoundTrip) {
    // Holds both directions behind a plain uint32_t, so fields of different enum types can go
    // through one loop.
    struct Pair {
        const char* name;
        std::function<void(CLObjData&, uint32_t)> write;
        std::function<uint32_t(CLObjData&)> read;
    };
// Pastes the name into Write and Read calls and casts to the field's own type and back. To cover a
// new 4-byte field, add a line to the table with the name and the type its reader takes by
// reference.
#define PAIR(Name, Type)                                                                                     \
    Pair {                                                                                                   \
#Name, [](CLObjData& b, uint32_t v) { b.Write##Name(static_cast<Type>(v)); },                      \
            [](CLObjData& b) {                                                                               \
                Type t{};                                                                                    \
                b.Read##Name(t);                                                                             \
                return static_cast<uint32_t>(t);                                                             \
            }         \
    }
    const Pair pairs[] = {
        PAIR(ZoneType, _LE_ZONETYPE),
        PAIR(ZoneOrigin, _LE_ZONEORIGIN),
        PAIR(OldFilter, uint32_t),
        PAIR(Direction, _LE_DIRECTION),
        PAIR(Color, uint32_t),
        PAIR(OffsetId, uint32_t),
        PAIR(LocalId, uint32_t),
        PAIR(RangeId, uint32_t),
        PAIR(Language, LANGUAGES),
        PAIR(AreaType, _LE_AREATYPE),
        PAIR(CollectionType, _LE_COLLECTIONTYPE),
        PAIR(FieldCodeType, _LE_FIELDCODETYPE),
        PAIR(GroupType, _LE_GROUPTYPE),
        PAIR(PicType, _LE_PICTYPE),
        PAIR(HdrFooterType, _LE_HDRFOOTERTYPE),
        PAIR(RenderTableType, _LE_RENDERTABLETYPE),
        PAIR(WrappingMode, _LE_WRAPPINGMODE),
        PAIR(SectionStart, _LE_SECTIONSTART),
        PAIR(VertAlignment, _LE_VERTALIGNMENT),
        PAIR(Alignment, _LE_ALIGNMENT),
        PAIR(LeadingChar, _LE_LEADINGCHAR),
        PAIR(CellType, _LE_CELLTYPE),
        PAIR(TableType, _LE_TABLETYPE),
        PAIR(CodePage, _LE_CODEPAGE),
        PAIR(AppId, uint32_t),
        PAIR(FrameType, _LE_FRAMETYPE),
        PAIR(Rotation, _LE_ROTATION),
        PAIR(FormType, _LE_FORMTYPE),
        PAIR(TextDirection, _LE_TEXTDIRECTION),
        PAIR(FillingMethod, uint32_t),
        PAIR(RecognitionModule, uint32_t),
        PAIR(U32, uint32_t),
    };
#undef PAIR
    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.name);
        CLObjData buf;
        // 0xFFFFFFFE has its top bit set and is no ordinary enum value, so it must pass through
        // without range checks or sign changes. 0x01020304 has four different bytes and shows up a
        // wrong byte order.
        p.write(buf, 0xFFFFFFFEu);
        p.write(buf, 0x01020304u);
        EXPECT_EQ(DataOf(buf), Cat({U32(0xFFFFFFFEu), U32(0x01020304u)}));
        EXPECT_EQ(p.read(buf), 0xFFFFFFFEu);
        // Exactly four bytes are used by the first read, whatever the size of the field's type in
        // memory.
        EXPECT_EQ(buf.GetReadPos(), 4u);
        EXPECT_EQ(p.read(buf), 0x01020304u);
        ExpectError([&] { p.read(buf); }, L_FERROR_INTERNAL, "Object Data Length");
    }
}

TEST(ObjDataFields, Booleans) {
    CLObjData buf;
    buf.WriteBool(true);
    buf.WriteBool(false);
    Bytes stored = DataOf(buf);
    EXPECT_EQ(stored, Cat({U32(1), U32(0)}));
    // A stored 2 reads as true, so a reader may not compare with 1. Writing always gives 1 or 0,
    // as checked above.
    Fill(buf, Cat({U32(2), U32(0)}));
    bool v = false;
    EXPECT_TRUE(buf.ReadBool(v));
    EXPECT_TRUE(v);
    EXPECT_FALSE(buf.ReadBool(v));
    EXPECT_FALSE(v);
}

// Each record pair writes exactly the layout's bytes and reads back the same value; a record one
// byte short fails cleanly and leaves the read position where it was.
template <class T>
void CheckRecord(const char* name, void (CLObjData::*write)(const T&), bool (CLObjData::*read)(T&),
                 const T& value, const Bytes& expected) {
    SCOPED_TRACE(name);
    CLObjData buf;
    (buf.*write)(value);
    EXPECT_EQ(DataOf(buf), expected);
    T back{};
    // The record fills the buffer exactly, so a correct read ends at the end and reports that
    // nothing remains.
    EXPECT_FALSE((buf.*read)(back));
    // Compares the objects byte for byte, padding included. A type holding a pointer to its own
    // data would not suit this helper, which is why shapes and font attributes have tests of their
    // own.
    EXPECT_EQ(std::memcmp(&back, &value, sizeof(T)), 0);

    // Needs expected to hold at least one byte. With only the last byte gone, the earlier fields
    // are all still present, so a reader that took them one by one would move the position before
    // failing.
    Bytes shorter(expected.begin(), expected.end() - 1);
    CLObjData cut;
    Fill(cut, shorter);
    ExpectError([&] { (cut.*read)(back); }, L_FERROR_INTERNAL, "Object Data Length");
    EXPECT_EQ(cut.GetReadPos(), 0u);
}

TEST(ObjDataFields, PlainRecordsMatchTheirLayouts) {
    // The -4 checks that signed fields are stored in two's complement, as 0xFFFFFFFC.
    CheckRecord<tagRECT>("rect", &CLObjData::WriteRect, &CLObjData::ReadRect, {1, 2, 3, -4},
                         Cat({U32(1), U32(2), U32(3), U32(0xFFFFFFFCu)}));
    CheckRecord<tagSIZE>("size", &CLObjData::WriteSize, &CLObjData::ReadSize, {10, 20},
                         Cat({U32(10), U32(20)}));
    CheckRecord<_LS_PAGESIZE>("page size", &CLObjData::WritePageSize, &CLObjData::ReadPageSize,
                              {12240, 15840}, Cat({U32(12240), U32(15840)}));
    CheckRecord<_LS_MARGIN>("margin", &CLObjData::WriteMargin, &CLObjData::ReadMargin, {1, 2, 3, 4},
                            Cat({U32(1), U32(2), U32(3), U32(4)}));
    CheckRecord<_LS_POSITION>("position", &CLObjData::WritePosition, &CLObjData::ReadPosition, {5, 6},
                              Cat({U32(5), U32(6)}));
    CheckRecord<_LS_COUNTRANGE>("count range", &CLObjData::WriteCountRange, &CLObjData::ReadCountRange,
                                {7, 9}, Cat({U32(7), U32(9)}));
    CheckRecord<_LS_COLUMNSIZE>("column size", &CLObjData::WriteColumnSize, &CLObjData::ReadColumnSize,
                                {3000, 144}, Cat({U32(3000), U32(144)}));
    CheckRecord<_LS_RELATIVETO>("relative to", &CLObjData::WriteRelativeTo, &CLObjData::ReadRelativeTo,
                                {static_cast<_LE_RELATIVE>(1), static_cast<_LE_RELATIVE>(2)},
                                Cat({U32(1), U32(2)}));
    CheckRecord<_LS_ANCHOR>("anchor", &CLObjData::WriteAnchor, &CLObjData::ReadAnchor,
                            {static_cast<_LE_FLOWTYPE>(2), VantuMakeId(5, 1, 7)},
                            Cat({U32(2), {5, 0, 1, 0, 7, 0, 0, 0}}));
    // An anchor with no object still stores all 8 identifier bytes as zeros, so the record keeps
    // its fixed size of 12.
    CheckRecord<_LS_ANCHOR>("null anchor", &CLObjData::WriteAnchor, &CLObjData::ReadAnchor,
                            {static_cast<_LE_FLOWTYPE>(3), 0}, Cat({U32(3), Bytes(8, 0)}));
    CheckRecord<_LS_LINEATTR>("line attr", &CLObjData::WriteLineAttr, &CLObjData::ReadLineAttr,
                              {L_LS_DOUBLE, 20, 0x80000000u}, Cat({U32(4), U32(20), U32(0x80000000u)}));
    CheckRecord<_LS_SHADOW>("shadow", &CLObjData::WriteShadow, &CLObjData::ReadShadow,
                            {static_cast<_LE_RECTCORNER>(2), 30}, Cat({U32(2), U32(30)}));
    CheckRecord<_LS_PATTERN>("pattern", &CLObjData::WritePattern, &CLObjData::ReadPattern,
                             {static_cast<_LE_PATTERNTYPE>(4), 0xFF000002u}, Cat({U32(4), U32(0xFF000002u)}));
    CheckRecord<_LS_ROUNDCORNER>("round corner", &CLObjData::WriteRoundCorner, &CLObjData::ReadRoundCorner,
                                 {static_cast<_LE_RECTCORNER>(0xF), 50}, Cat({U32(0xF), U32(50)}));
    CheckRecord<_LS_TAB>("tab", &CLObjData::WriteTab, &CLObjData::ReadTab,
                         {1440, static_cast<_LE_ALIGNMENT>(2), static_cast<_LE_LEADINGCHAR>(1)},
                         Cat({U32(1440), U32(2), U32(1)}));
    CheckRecord<_LS_DROPCAP>("drop cap", &CLObjData::WriteDropCap, &CLObjData::ReadDropCap,
                             {static_cast<_LE_DROPCAPTYPE>(1), 2, 144, 1, 1000},
                             Cat({U32(1), U32(2), U32(144), U32(1), U32(1000)}));
    CheckRecord<_LS_LINENUMBERINGATTR>("line numbering", &CLObjData::WriteLineNumberingAttr,
                                       &CLObjData::ReadLineNumberingAttr, {-1, 5, 1},
                                       Cat({U32(0xFFFFFFFFu), U32(5), U32(1)}));
    // Starts from all zeros, so the fields not set below appear as zero runs in the expected
    // bytes.
    _LS_OLINENUMBERINGATTR oln{};
    oln.value1 = 3;
    oln.flag = 1;
    oln.charAttr.set = 0x2FF;
    oln.charAttr.scale = 900;
    oln.charAttr.variant = 7;
    oln.objectId = VantuMakeId(1, 2, 3);
    // The character attributes are stored in the middle of the record: 0x2FF, 36 zero bytes, 900,
    // a zero word and 7, followed by the object id. The whole record is 68 bytes.
    Bytes olnBytes =
        Cat({U32(3), U32(1), U32(0x2FF), Bytes(36, 0), U32(900), U32(0), U32(7), {1, 0, 2, 0, 3, 0, 0, 0}});
    CheckRecord<_LS_OLINENUMBERINGATTR>("output line numbering", &CLObjData::WriteOLineNumberingAttr,
                                        &CLObjData::ReadOLineNumberingAttr, oln, olnBytes);
}

TEST(ObjDataFields, DropCap16LeavesFontSizeOut) {
    CLObjData buf;
    _LS_DROPCAP d{static_cast<_LE_DROPCAPTYPE>(1), 2, 3, 4, 5};
    buf.WriteDropCap16(d);
    EXPECT_EQ(DataOf(buf), Cat({U32(1), U32(2), U32(3), U32(4)}));
    // The 77 is a marker. The short form stores four words and no font size, so reading must leave
    // the caller's value alone and a caller has to set it beforehand.
    _LS_DROPCAP back{static_cast<_LE_DROPCAPTYPE>(0), 0, 0, 0, 77};
    EXPECT_FALSE(buf.ReadDropCap16(back));
    EXPECT_EQ(back.CharNumber, 4);
    EXPECT_EQ(back.FontSize, 77);
}

// A shape is 16 bytes of bounds, 4 of count and 16 for each rectangle, so three rectangles give 20
// + 48 = 68. Without an array the count is stored as 0, even if the caller's count says 2.
TEST(ObjDataFields, Shapes) {
    tagRECT rects[3] = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}};
    struct Case {
        _LS_SHAPE shape;
        uint32_t bytes;
        int32_t readCount;
    } cases[] = {
        {{{0, 0, 100, 50}, 0, nullptr}, 20, 0},
        {{{0, 0, 100, 50}, 3, rects}, 68, 3},
        {{{0, 0, 100, 50}, -2, rects}, 20, -2}, // a count below 1: kept, no rectangles
        {{{0, 0, 100, 50}, 2, nullptr}, 20, 0}, // no array: nothing to store
    };
    for (const Case& c : cases) {
        CLObjData buf;
        buf.WriteShape(c.shape);
        EXPECT_EQ(buf.GetLength(), c.bytes);
        // Filled with stale values that the read has to replace. The pointer refers to a local
        // array, so ReadShape must overwrite it and not free it.
        _LS_SHAPE back{{9, 9, 9, 9}, 77, rects};
        EXPECT_FALSE(buf.ReadShape(back));
        EXPECT_EQ(back.bound.right, 100);
        EXPECT_EQ(back.count, c.readCount);
        if (c.readCount < 1) {
            EXPECT_EQ(back.rects, nullptr);
        } else {
            ASSERT_NE(back.rects, nullptr);
            EXPECT_EQ(std::memcmp(back.rects, rects, sizeof(rects)), 0);
            // A read with rectangles allocates an array that passes to the caller, who must
            // release it with delete[]. For a count below 1 the pointer is null and there is
            // nothing to release.
            delete[] back.rects;
        }
    }
}

// In the second case 0x10000001 × 16 wraps to 16 in 32 bits, exactly the number of bytes that
// follow. The size must be checked without that wrap, before an array is allocated.
TEST(ObjDataFields, DamagedShapes) {
    const Bytes bound(16, 1);
    const Bytes cases[] = {
        Cat({bound, U32(2), Bytes(20, 0)}),           // second rectangle cut short
        Cat({bound, U32(0x10000001u), Bytes(16, 0)}), // count whose bytes overflow 32 bits
        Cat({bound, {1, 0}}),                         // count cut short
    };
    for (const Bytes& data : cases) {
        CLObjData buf;
        Fill(buf, data);
        _LS_SHAPE back{};
        ExpectError([&] { buf.ReadShape(back); }, L_FERROR_INTERNAL, "Object Data Length");
        // The pointer stays null after a failure, so the caller has nothing to free on the error
        // path.
        EXPECT_EQ(back.rects, nullptr);
    }
}

TEST(ObjDataFields, FontAttrIsFamilyAndPitchOnly) {
    CLObjData buf;
    // The name is a pointer in memory and has no place in the stored record, which is just the two
    // words checked below.
    _LS_FONTATTR f{u"Arial", static_cast<_LE_FONTFAMILY>(2), static_cast<_LE_FONTPITCH>(1)};
    buf.WriteFontAttr(f);
    EXPECT_EQ(DataOf(buf), Cat({U32(2), U32(1)}));
    _LS_FONTATTR back{nullptr, static_cast<_LE_FONTFAMILY>(0), static_cast<_LE_FONTPITCH>(0)};
    EXPECT_FALSE(buf.ReadFontAttr(back));
    EXPECT_EQ(back.family, f.family);
    EXPECT_EQ(back.pitch, f.pitch);
    // Reading does not touch the name, so a caller has to fill it from elsewhere.
    EXPECT_EQ(back.name, nullptr);
}

TEST(ObjDataFields, ObjectIdsAndSmallIntegers) {
    CLObjData buf;
    buf.WriteObjId(VantuMakeId(5, 1, 7));
    buf.WriteI32(-2);
    buf.WriteU16(0xBEEF);
    // The fields follow each other without alignment gaps: 8 bytes of id, 4 for -2 and 2 for
    // 0xBEEF, each value low byte first, 14 in all.
    EXPECT_EQ(DataOf(buf), (Bytes{5, 0, 1, 0, 7, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF, 0xEF, 0xBE}));
    _LS_OBJID id = 0;
    int32_t i = 0;
    uint16_t s = 0;
    EXPECT_TRUE(buf.ReadObjId(id));
    EXPECT_TRUE(buf.ReadI32(i));
    EXPECT_FALSE(buf.ReadU16(s));
    EXPECT_EQ(id, VantuMakeId(5, 1, 7));
    EXPECT_EQ(i, -2);
    EXPECT_EQ(s, 0xBEEF);
}

} // namespace
