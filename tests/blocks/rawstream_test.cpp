// Raw stream inspection: walks over files built byte by byte and over a file made by the object
// table, damaged files that must end the walk with a clean error, every small buffer size of the
// object dump and body bytes, the protocol of the ten functions and the stream slots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "VantuStorage.h"
#include "VantuStream.h"
#include "codec/LObjData.h"
#include "core/LUserDefined.h"
#include "core/ObjectFactory.h"
#include "core/VantuMgr.h"
#include "core/VantuObjList.h"
#include "core/VantuObject.h"
#include "support/StandIns.h"
#include "support/TestSupport.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Stores the low byte first, so 0x01020304 becomes 04 03 02 01. It only overwrites bytes that are
// already there: at() throws std::out_of_range when any of the four lies past the end.
void PutU32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.at(at + i) = static_cast<uint8_t>(v >> (8 * i));
}
// Grows the vector before calling PutU32, which cannot extend it.
void AddU32(Bytes& b, uint32_t v) {
    b.resize(b.size() + 4);
    PutU32(b, b.size() - 4, v);
}

// A "QZT" file put together block by block.
class FileBuilder {
public:
    // Writes the 24-byte header. The word at offset 16 is where the blocks start; the one at
    // offset 20 is the index offset, which holds 24 only until Index() overwrites it.
    FileBuilder(uint32_t headerLocalId, uint32_t headerType) {
        m_bytes = {'Q', 'Z', 'T', 0};
        AddU32(m_bytes, headerLocalId);
        AddU32(m_bytes, headerType);
        AddU32(m_bytes, L_VANTU_VERSION);
        AddU32(m_bytes, 24);
        AddU32(m_bytes, 24);
    }
    // Each returns the block's offset.
    uint32_t Record(uint32_t type, uint32_t localId, uint32_t parentId, const Bytes& body) {
        // The offset is taken before anything is appended. The stored length counts the two ids
        // but not the type and length words, so a 32-byte body gives length 40 and takes 48 bytes
        // of the file.
        const uint32_t at = Size();
        AddU32(m_bytes, type);
        AddU32(m_bytes, static_cast<uint32_t>(body.size() + 8));
        AddU32(m_bytes, localId);
        AddU32(m_bytes, parentId);
        m_bytes.insert(m_bytes.end(), body.begin(), body.end());
        return at;
    }
    // A free block has type 0 and no ids, so its length is that of the content alone: 24 bytes
    // give length 24 and take 32 bytes. For both kinds of block the next one starts 8 + length
    // further on.
    uint32_t Free(const Bytes& content) {
        const uint32_t at = Size();
        AddU32(m_bytes, 0);
        AddU32(m_bytes, static_cast<uint32_t>(content.size()));
        m_bytes.insert(m_bytes.end(), content.begin(), content.end());
        return at;
    }
    // Ends the blocks: the index follows and the header points at it.
    void Index(uint32_t maxId, const std::vector<VantuIndexEntry>& entries,
               const std::vector<VantuFreeBlock>& frees) {
        // Must run before the appends below, while Size() is still the offset at which the index
        // begins. The entries and counts are written as given and not compared with the blocks, so
        // a test may pass empty lists for a file that has records.
        PutU32(m_bytes, 20, Size());
        AddU32(m_bytes, static_cast<uint32_t>(entries.size()));
        AddU32(m_bytes, static_cast<uint32_t>(frees.size()));
        AddU32(m_bytes, maxId);
        for (const auto& e : entries) {
            AddU32(m_bytes, e.localId);
            AddU32(m_bytes, e.type);
            AddU32(m_bytes, e.offset);
            AddU32(m_bytes, e.size);
        }
        for (const auto& f : frees) {
            AddU32(m_bytes, f.offset);
            AddU32(m_bytes, f.size);
        }
    }
    uint32_t Size() const { return static_cast<uint32_t>(m_bytes.size()); }
    const Bytes& bytes() const { return m_bytes; }

private:
    Bytes m_bytes;
};

// The record body of user-defined data: empty base lists, then the size and the bytes.
Bytes UserDefinedBody(uint32_t n, uint8_t first) {
    // The three leading words make the body 12 + n bytes, so n = 20 gives 32 bytes and a record
    // length of 40. The byte values count up from `first` and wrap at 256.
    Bytes b;
    AddU32(b, 0);
    AddU32(b, 0);
    AddU32(b, n);
    for (uint32_t i = 0; i < n; ++i) b.push_back(static_cast<uint8_t>(first + i));
    return b;
}

// The text that L_ObjStrData is expected to give for such a record, newline at the end included.
// For id 5 and size 20 it has 60 characters, which the buffer size test builds on.
std::string UserDefinedDump(uint32_t localId, uint32_t size) {
    return "********** CLUserDefined **********\nLocalId: " + std::to_string(localId) +
           "\nDataSize: " + std::to_string(size) + "\n";
}

// One block as L_NextObj reports it, with the place of its body in the file.
struct Block {
    // Type 0 marks a free block; its two ids are then expected to be 0.
    uint32_t type;
    // The length as stored in the file: for a record it includes the 8 bytes of ids, for a free
    // block it is the content only.
    size_t length;
    uint32_t localId;
    uint32_t parentId;
    // Offset of the first byte that L_ObjBinData should point at: 16 past the start of a record, 8
    // past the start of a free block.
    uint32_t bodyAt;
};

// The sample file: records A (length 40), a free block (24), B (60), C (20), a free block (8),
// then an index of three entries and two free entries.
struct Sample {
    FileBuilder file{5, OBJTYP_STORAGEHDR};
    std::vector<Block> blocks;
    std::vector<VantuIndexEntry> entries;
    std::vector<VantuFreeBlock> frees;

    Sample() {
        // The calls must stay in this order, because each one returns the current end of the file
        // as its block's offset. Ids 7 and 9 have record 5 as their parent.
        const uint32_t a = file.Record(OBJTYP_USERDEFINED, 5, 0, UserDefinedBody(20, 0xA0));
        const uint32_t f1 = file.Free(Bytes(24, 0xEE));
        const uint32_t b = file.Record(OBJTYP_USERDEFINED, 7, 5, UserDefinedBody(40, 0x10));
        const uint32_t c = file.Record(OBJTYP_USERDEFINED, 9, 5, UserDefinedBody(0, 0));
        const uint32_t f2 = file.Free(Bytes(8, 0x77));
        // The expected values are written out as numbers instead of being read back from the
        // builder. C shows the smallest user-defined record: no data, a 12-byte body and length
        // 20.
        blocks = {{3, 40, 5, 0, a + 16},
                  {0, 24, 0, 0, f1 + 8},
                  {3, 60, 7, 5, b + 16},
                  {3, 20, 9, 5, c + 16},
                  {0, 8, 0, 0, f2 + 8}};
        entries = {{5, 3, a, 40}, {7, 3, b, 60}, {9, 3, c, 20}};
        frees = {{f1, 24}, {f2, 8}};
        // Last step, since it fixes the index offset at the current end of the file. The index
        // takes 12 + 3 * 16 + 2 * 8 = 76 bytes, which makes the whole file 292 bytes long.
        file.Index(9, entries, frees);
    }
};

// Offsets of the sample's blocks and index, for damaging it.
constexpr uint32_t kA = 24, kB = 104, kC = 172, kF2 = 200, kIndex = 216;

struct NextResult {
    RECERR rc;
    Block block;
    uint32_t found;
};

NextResult Next(_LS_OBJID s) {
    // The outputs start as 0xDEAD so that a test can tell a value the call wrote from one it left
    // alone. This includes `found`: a 0 there proves that the flag was really set. bodyAt is not
    // reported by L_NextObj and stays 0.
    NextResult r{0, {0xDEAD, 0xDEAD, 0xDEAD, 0xDEAD, 0}, 0xDEAD};
    r.rc = L_NextObj(s, &r.block.type, &r.block.length, &r.block.localId, &r.block.parentId, &r.found);
    return r;
}

std::string LastMessage() {
    const char* message = nullptr;
    L_GetLastError(&message, nullptr, nullptr, nullptr, nullptr);
    // A null message becomes an empty string. The text is copied, so the result does not depend on
    // what later library calls do to the pointer.
    return message ? message : "";
}

class RawStream : public ::testing::Test {
protected:
    // Every test starts with the library initialised and, as the expected ids show, with slot 1
    // free.
    void SetUp() override { ASSERT_EQ(L_InitVantu(nullptr), L_OK); }
    void TearDown() override {
        while (g_pVantuManager) L_QuitVantu();
    }

    // The stream is closed when `out` leaves scope, so the bytes are in the file before a caller
    // opens it. Truncation matters because tests reuse the default name with contents of different
    // lengths.
    std::string Write(const Bytes& bytes, const std::string& name = "raw.qzt") {
        std::ofstream out(dir.file(name), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return name;
    }
    // Returns 0 when the library refuses the file; tests of damaged files depend on that, so
    // nothing is checked here.
    _LS_OBJID Open(const Bytes& bytes, const std::string& name = "raw.qzt") {
        Write(bytes, name);
        return L_OpenVantuStream(dir.wfile(name).c_str());
    }
    // Opens the bytes, walks to the block at `index` (0-based) and leaves it current.
    _LS_OBJID OpenAt(const Bytes& bytes, size_t index) {
        // ASSERT macros need a function that returns void, hence EXPECT here: a failure is
        // recorded and the walk still goes on. Index 0 means one call of Next, index 2 means
        // three.
        _LS_OBJID s = Open(bytes);
        EXPECT_NE(s, 0u);
        EXPECT_EQ(L_InitStreamIterator(s), L_OK);
        for (size_t i = 0; i <= index; ++i) EXPECT_EQ(Next(s).found, 1u);
        return s;
    }

    // A member is destroyed after TearDown has run, so the library has been shut down before the
    // directory object goes away.
    vtest::TempDir dir;
};

TEST_F(RawStream, WalksEveryBlockInFileOrder) {
    Sample sample;
    _LS_OBJID s = Open(sample.file.bytes());
    ASSERT_EQ(s, VantuMakeId(1, 0, 0));

    uint32_t start = 0, index = 0, header = 0;
    ASSERT_EQ(L_GetStreamHdr(s, &start, &index, &header), L_OK);
    EXPECT_EQ(start, 24u);
    EXPECT_EQ(index, kIndex);
    EXPECT_EQ(header, 5u);

    for (int round = 0; round < 2; ++round) { // a second L_InitStreamIterator starts over
        ASSERT_EQ(L_InitStreamIterator(s), L_OK);
        for (const Block& want : sample.blocks) {
            NextResult got = Next(s);
            ASSERT_EQ(got.rc, L_OK);
            ASSERT_EQ(got.found, 1u);
            EXPECT_EQ(got.block.type, want.type);
            EXPECT_EQ(got.block.length, want.length);
            EXPECT_EQ(got.block.localId, want.localId);
            EXPECT_EQ(got.block.parentId, want.parentId);
            const void* body = nullptr;
            ASSERT_EQ(L_ObjBinData(s, &body), L_OK);
            // The body pointer skips a record's ids, so their 8 bytes come off the length: 40
            // gives 32 for A. A free block is compared over its full length.
            const size_t bodySize = want.type ? want.length - 8 : want.length;
            const uint8_t* expected = sample.file.bytes().data() + want.bodyAt;
            ASSERT_NE(body, nullptr);
            EXPECT_EQ(std::memcmp(body, expected, bodySize), 0) << "block of local id " << want.localId;
        }
        // Reaching the end is no error: the return code stays L_OK and only `found` tells it apart
        // from a block. A further call has to give the same answer.
        NextResult end = Next(s);
        EXPECT_EQ(end.rc, L_OK);
        EXPECT_EQ(end.found, 0u);
        EXPECT_EQ(end.block.type, 0xDEADu) << "the end writes nothing but the flag";
        EXPECT_EQ(end.block.length, 0xDEADu);
        EXPECT_EQ(end.block.localId, 0xDEADu);
        EXPECT_EQ(Next(s).found, 0u);
    }
    EXPECT_EQ(L_CloseVantuStream(s), L_OK);
}

TEST_F(RawStream, WalksTheIndexAreaEntryByEntry) {
    Sample sample;
    _LS_OBJID s = Open(sample.file.bytes());
    ASSERT_EQ(L_InitStreamIterator(s), L_OK);
    uint32_t records = 0, frees = 0, maxId = 0;
    // Reading the header leaves the position at the first record entry. The entries have no marker
    // between records and free blocks, so a caller must read exactly `records` entries with
    // L_NextIndex before the first L_NextDeletedObj.
    ASSERT_EQ(L_GetIndexTableHdr(s, &records, &frees, &maxId), L_OK);
    EXPECT_EQ(records, 3u);
    EXPECT_EQ(frees, 2u);
    EXPECT_EQ(maxId, 9u);
    for (int round = 0; round < 2; ++round) {
        for (const VantuIndexEntry& want : sample.entries) {
            uint32_t local = 0, type = 0, offset = 0;
            size_t size = 0;
            ASSERT_EQ(L_NextIndex(s, &local, &type, &offset, &size), L_OK);
            EXPECT_EQ(local, want.localId);
            EXPECT_EQ(type, want.type);
            EXPECT_EQ(offset, want.offset);
            EXPECT_EQ(size, want.size);
        }
        for (const VantuFreeBlock& want : sample.frees) {
            uint32_t offset = 0;
            size_t size = 0;
            ASSERT_EQ(L_NextDeletedObj(s, &offset, &size), L_OK);
            EXPECT_EQ(offset, want.offset);
            EXPECT_EQ(size, want.size);
        }
        // The counts are the caller's to keep; past the end of the file the read fails cleanly.
        uint32_t offset = 0xDEAD;
        size_t size = 0xDEAD;
        EXPECT_EQ(L_NextDeletedObj(s, &offset, &size), L_ERROR_FILE_READ);
        EXPECT_EQ(LastMessage(), "Index stream");
        EXPECT_EQ(offset, 0xDEADu);
        EXPECT_EQ(L_NextIndex(s, nullptr, nullptr, nullptr, nullptr), L_ERROR_FILE_READ);
        // This resets the index position as well: the second round reads the first entry again
        // without another call of L_GetIndexTableHdr.
        ASSERT_EQ(L_InitStreamIterator(s), L_OK);
    }
}

TEST_F(RawStream, DumpsTheObjectOfTheCurrentRecord) {
    Sample sample;
    _LS_OBJID s = Open(sample.file.bytes());
    ASSERT_EQ(L_InitStreamIterator(s), L_OK);
    char text[256];

    // Nothing read yet: there is no object.
    std::memset(text, 'x', sizeof text);
    EXPECT_EQ(L_ObjStrData(s, text, sizeof text), L_ERROR_OBJTYPE);

    ASSERT_EQ(Next(s).found, 1u);
    for (int i = 0; i < 3; ++i) { // every call builds the object from the whole record again
        std::memset(text, 'x', sizeof text);
        ASSERT_EQ(L_ObjStrData(s, text, sizeof text), L_OK);
        EXPECT_EQ(std::string(text), UserDefinedDump(5, 20));
    }

    ASSERT_EQ(Next(s).found, 1u); // the free block
    std::memset(text, 'x', sizeof text);
    EXPECT_EQ(L_ObjStrData(s, text, sizeof text), L_ERROR_OBJTYPE);
    EXPECT_EQ(LastMessage(), "OBJTYP_NOOBJ");
    EXPECT_EQ(text[0], 'x') << "a failed dump leaves the buffer alone";

    ASSERT_EQ(Next(s).found, 1u);
    ASSERT_EQ(L_ObjStrData(s, text, sizeof text), L_OK);
    EXPECT_EQ(std::string(text), UserDefinedDump(7, 40));

    // A record of a type that no class is built for.
    FileBuilder odd(1, OBJTYP_STORAGEHDR);
    // The walk itself accepts type 200, as OpenAt expects the block to be found. Only the dump
    // needs a class for the type, so the error comes from L_ObjStrData.
    odd.Record(200, 1, 0, UserDefinedBody(1, 0));
    odd.Index(1, {}, {});
    _LS_OBJID o = OpenAt(odd.bytes(), 0);
    std::memset(text, 'x', sizeof text);
    EXPECT_EQ(L_ObjStrData(o, text, sizeof text), L_ERROR_OBJTYPE);
    EXPECT_EQ(text[0], 'x');
}

TEST_F(RawStream, ObjectDumpFitsEveryBufferSize) {
    Sample sample;
    _LS_OBJID s = OpenAt(sample.file.bytes(), 0);
    const std::string full = UserDefinedDump(5, 20);
    // Bytes kept behind the size that is passed to the call; any of them that is no longer 'x'
    // shows a write past the buffer.
    constexpr size_t kGuard = 32;

    std::vector<char> canvas(8, 'x');
    EXPECT_EQ(L_ObjStrData(s, canvas.data(), 0), L_ERROR_PARAMETER);
    EXPECT_EQ(canvas[0], 'x') << "nothing is written into a buffer of size 0";
    EXPECT_EQ(L_ObjStrData(s, nullptr, 100), L_ERROR_PARAMETER);

    // With a full text of 60 characters this runs from 1 to 160, which covers the sizes that give
    // no text, those where it may be cut, and those where it must be complete.
    for (size_t size = 1; size <= full.size() + 100; ++size) {
        canvas.assign(size + kGuard, 'x');
        ASSERT_EQ(L_ObjStrData(s, canvas.data(), size), L_OK) << size;
        // The search is limited to `size` and must succeed before the string is built below, since
        // that constructor reads on until it meets a zero.
        const void* end = std::memchr(canvas.data(), 0, size);
        ASSERT_NE(end, nullptr) << "terminated inside the buffer, size " << size;
        const std::string text(canvas.data());
        EXPECT_EQ(full.compare(0, text.size(), text), 0) << "a prefix of the full dump, size " << size;
        for (size_t i = size; i < canvas.size(); ++i) ASSERT_EQ(canvas[i], 'x') << "size " << size;
        // Nothing fits into 80 bytes or fewer; the whole text once its last piece finds more than 80.
        EXPECT_EQ(text.empty(), size <= 80) << size;
        // 60 + 81 = 141: even with the whole text already in the buffer more than 80 bytes remain,
        // so no piece can have been left out. For sizes 81 to 140 the test asks only for a
        // non-empty prefix.
        if (size >= full.size() + 81) {
            EXPECT_EQ(text, full) << size;
        }
    }
}

TEST_F(RawStream, BodyBytesOfEverySmallBlock) {
    FileBuilder file(1, OBJTYP_STORAGEHDR);
    constexpr uint32_t kLargest = 20;
    // Lengths that are not multiples of 4 put later blocks at unaligned offsets: the free block of
    // 1 byte takes 9, so the one after it starts at 24 + 8 + 9 = 41.
    for (uint32_t n = 0; n <= kLargest; ++n) file.Free(Bytes(n, static_cast<uint8_t>(0x40 + n)));
    for (uint32_t n = 0; n <= kLargest; ++n)
        file.Record(OBJTYP_USERDEFINED, n + 1, 0, Bytes(n, static_cast<uint8_t>(n)));
    // The index lists none of the records, yet the walk below must find all of them: it goes by
    // the blocks and not by the entries. These bodies are plain fill bytes, so the test reads them
    // and does not ask for a dump.
    file.Index(kLargest + 1, {}, {});
    _LS_OBJID s = Open(file.bytes());
    ASSERT_EQ(L_InitStreamIterator(s), L_OK);
    // Kind 0 is the run of free blocks and kind 1 the run of records, in the order in which they
    // were written.
    for (int kind = 0; kind < 2; ++kind) {
        for (uint32_t n = 0; n <= kLargest; ++n) {
            NextResult got = Next(s);
            ASSERT_EQ(got.rc, L_OK);
            ASSERT_EQ(got.found, 1u);
            EXPECT_EQ(got.block.length, kind == 0 ? n : n + 8);
            const void* body = nullptr;
            ASSERT_EQ(L_ObjBinData(s, &body), L_OK);
            // Holds for n = 0 too: an empty body still has a non-null pointer.
            ASSERT_NE(body, nullptr);
            const uint8_t fill = static_cast<uint8_t>(kind == 0 ? 0x40 + n : n);
            EXPECT_EQ(Bytes(static_cast<const uint8_t*>(body), static_cast<const uint8_t*>(body) + n),
                      Bytes(n, fill))
                << "kind " << kind << ", " << n << " bytes";
        }
    }
    EXPECT_EQ(Next(s).found, 0u);
}

TEST_F(RawStream, DamagedBlocksEndTheWalkWithAnError) {
    struct Case {
        const char* name;
        uint32_t at;    // offset of the word to change
        uint32_t value; // its new value
        size_t failsAt; // the block whose read fails
    };
    // Every case changes a length word, 4 bytes into its block. A with 200 would end at 24 + 8 +
    // 200 = 232, past the index at 216; the second free block with 9 ends at 217, one byte too
    // far. In 32 bits, 0xFFFFFFFF on B would end at 111, inside the file, and 0xFFFFFFF8 plus the
    // 8 leading bytes gives 0, a step that never advances. Length 4 cannot hold the 8 bytes of
    // ids.
    const Case cases[] = {
        {"record reaching past the index", kA + 4, 200, 0},
        {"record length that wraps", kB + 4, 0xFFFFFFFFu, 2},
        {"record too short for its ids", kC + 4, 4, 3},
        {"free block reaching into the index", kF2 + 4, 9, 4},
        {"free block length that wraps", kF2 + 4, 0xFFFFFFF8u, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sample sample;
        Bytes bytes = sample.file.bytes();
        PutU32(bytes, c.at, c.value);
        _LS_OBJID s = Open(bytes);
        ASSERT_NE(s, 0u);
        ASSERT_EQ(L_InitStreamIterator(s), L_OK);
        // The blocks before the damaged one must still be readable; failsAt counts them in file
        // order, free blocks included.
        for (size_t i = 0; i < c.failsAt; ++i) ASSERT_EQ(Next(s).found, 1u);
        for (int again = 0; again < 2; ++again) { // a failed step does not move on
            NextResult got = Next(s);
            EXPECT_EQ(got.rc, L_ERROR_FILE_READ);
            EXPECT_EQ(LastMessage(), "Bad File Format");
            // On an error the flag is set to 0 while the type keeps its old value, so a loop that
            // tests only `found` stops as well.
            EXPECT_EQ(got.found, 0u);
            EXPECT_EQ(got.block.type, 0xDEADu);
        }
        EXPECT_EQ(L_CloseVantuStream(s), L_OK);
    }
}

TEST_F(RawStream, DamagedHeadersAndIndexesFailCleanly) {
    Sample sample;
    // A file cut inside its index: the walk of the blocks works, the index walk stops at the cut.
    Bytes cut(sample.file.bytes().begin(), sample.file.bytes().begin() + kIndex + 12 + 16 + 8);
    // The cut keeps the 12-byte index header, the first entry of 16 bytes and half of the second.
    // That is why one L_NextIndex succeeds below and the next one fails.
    _LS_OBJID s = Open(cut);
    ASSERT_NE(s, 0u);
    ASSERT_EQ(L_InitStreamIterator(s), L_OK);
    ASSERT_EQ(L_GetIndexTableHdr(s, nullptr, nullptr, nullptr), L_OK);
    EXPECT_EQ(L_NextIndex(s, nullptr, nullptr, nullptr, nullptr), L_OK);
    EXPECT_EQ(L_NextIndex(s, nullptr, nullptr, nullptr, nullptr), L_ERROR_FILE_READ);
    EXPECT_EQ(LastMessage(), "Index stream");
    ASSERT_EQ(L_CloseVantuStream(s), L_OK);

    // A file cut right after its blocks has no index header to read.
    Bytes headless(sample.file.bytes().begin(), sample.file.bytes().begin() + kIndex + 4);
    // Only 4 of the index header's 12 bytes remain. Opening still succeeds; the error comes when
    // the index header is read.
    s = Open(headless);
    ASSERT_NE(s, 0u);
    EXPECT_EQ(L_GetIndexTableHdr(s, nullptr, nullptr, nullptr), L_ERROR_FILE_READ);
    EXPECT_EQ(LastMessage(), "Index stream");
    ASSERT_EQ(L_CloseVantuStream(s), L_OK);

    // Files that are no stream at all are not opened, and leave no slot taken.
    Bytes badMagic = sample.file.bytes();
    badMagic[0] = 'X';
    EXPECT_EQ(Open(badMagic), 0u);
    _LS_OBJID id = 0;
    EXPECT_EQ(L_GetLastError(nullptr, &id, nullptr, nullptr, nullptr), L_FERROR_FILEFORMAT);
    // The header alone, whose index offset still says 216 although the file ends at 24.
    EXPECT_EQ(Open(Bytes(sample.file.bytes().begin(), sample.file.bytes().begin() + 24)), 0u);
    EXPECT_EQ(L_OpenVantuStream(dir.wfile("missing.qzt").c_str()), 0u);
    EXPECT_EQ(L_GetLastError(nullptr, nullptr, nullptr, nullptr, nullptr), L_ERROR_FILE_OPEN);
    EXPECT_EQ(L_OpenVantuStream(nullptr), 0u);
    // The two streams opened earlier in this test were closed, so a slot in use here could only
    // come from one of the refused files. The last line confirms it by getting slot 1 again.
    for (uint16_t slot = 1; slot < 4; ++slot) EXPECT_EQ(g_pVantuManager->GetSlotTable(slot), nullptr);
    EXPECT_EQ(Open(sample.file.bytes()), VantuMakeId(1, 0, 0));
}

// Every byte of the sample changed in turn: each walk ends (an error or the end) within the
// number of blocks the file can hold, and nothing reads outside the file.
TEST_F(RawStream, FlippedBytesNeverBreakTheWalk) {
    Sample sample;
    const Bytes& good = sample.file.bytes();
    // A block takes at least its 8 bytes of type and length, so 292 bytes hold at most 36 blocks.
    // More steps than the bound of 37 mean that the walk no longer moves forward.
    const size_t bound = good.size() / 8 + 1;
    for (size_t at = 0; at < good.size(); ++at) {
        // The masks invert the whole byte, its top bit or its lowest bit, which gives large jumps
        // as well as changes by one. That makes 3 * 292 = 876 files.
        for (uint8_t mask : {uint8_t{0xFF}, uint8_t{0x80}, uint8_t{0x01}}) {
            Bytes bytes = good;
            bytes[at] ^= mask;
            _LS_OBJID s = Open(bytes);
            // Some changes, such as one in the first byte, make the file unopenable; there is
            // nothing to walk or close then.
            if (s == 0) continue;
            ASSERT_EQ(L_InitStreamIterator(s), L_OK);
            size_t steps = 0;
            for (;; ++steps) {
                ASSERT_LE(steps, bound) << "byte " << at;
                NextResult got = Next(s);
                if (got.rc != L_OK || got.found == 0) break;
                const void* body = nullptr;
                EXPECT_EQ(L_ObjBinData(s, &body), L_OK);
                char text[200];
                RECERR rc = L_ObjStrData(s, text, sizeof text);
                // A changed byte may leave a block whose object can't be built, so an error is a
                // valid answer here. Errors are negative codes; a positive one would fail the
                // test.
                EXPECT_TRUE(rc == L_OK || rc < 0);
                if (rc == L_OK) {
                    EXPECT_NE(std::memchr(text, 0, sizeof text), nullptr);
                }
            }
            uint32_t records = 0, frees = 0;
            if (L_GetIndexTableHdr(s, &records, &frees, nullptr) == L_OK) {
                // The counts may be damaged too and can be huge, so at most 8 entries of each kind
                // are read.
                for (uint32_t i = 0; i < records && i < 8; ++i)
                    if (L_NextIndex(s, nullptr, nullptr, nullptr, nullptr) != L_OK) break;
                for (uint32_t i = 0; i < frees && i < 8; ++i)
                    if (L_NextDeletedObj(s, nullptr, nullptr) != L_OK) break;
            }
            // Closed in every round, so that slots do not fill up and the next round rewrites a
            // file that is no longer open.
            ASSERT_EQ(L_CloseVantuStream(s), L_OK);
        }
    }
}

TEST_F(RawStream, RefusedIdentifiersAndTheMissingLibrary) {
    using Call = std::function<RECERR(_LS_OBJID)>;
    char text[100];
    // The eight functions that take a stream's id, brought to one signature so that the same
    // checks run on each. Outputs are null where the call allows it, as only the return code
    // matters.
    const Call readers[] = {
        [](_LS_OBJID s) { return L_GetStreamHdr(s, nullptr, nullptr, nullptr); },
        [](_LS_OBJID s) { return L_InitStreamIterator(s); },
        [](_LS_OBJID s) { return L_NextObj(s, nullptr, nullptr, nullptr, nullptr, nullptr); },
        [](_LS_OBJID s) {
            const void* body;
            return L_ObjBinData(s, &body);
        },
        [&](_LS_OBJID s) { return L_ObjStrData(s, text, sizeof text); },
        [](_LS_OBJID s) { return L_GetIndexTableHdr(s, nullptr, nullptr, nullptr); },
        [](_LS_OBJID s) { return L_NextIndex(s, nullptr, nullptr, nullptr, nullptr); },
        [](_LS_OBJID s) { return L_NextDeletedObj(s, nullptr, nullptr); },
    };
    for (const Call& read : readers) {
        EXPECT_EQ(read(0), L_ERROR_OBJID);
        EXPECT_EQ(LastMessage(), "L_NULL_ID");
        EXPECT_EQ(read(VantuMakeId(17, 0, 0)), L_ERROR_OBJID);
        EXPECT_EQ(LastMessage(), "Bad documentId");
        EXPECT_EQ(read(VantuMakeId(240, 0, 0)), L_ERROR_OBJID);
        EXPECT_EQ(LastMessage(), "Bad documentId");
    }
    EXPECT_EQ(L_CloseVantuStream(0), L_ERROR_OBJID);
    EXPECT_EQ(LastMessage(), "L_NULL_ID");
    for (uint16_t slot : {uint16_t{17}, uint16_t{240}, uint16_t{0xFFFF}}) {
        // For an empty slot closing reports "Id not Found", where the readers above report "Bad
        // documentId".
        EXPECT_EQ(L_CloseVantuStream(VantuMakeId(slot, 0, 0)), L_ERROR_OBJID);
        EXPECT_EQ(LastMessage(), "Id not Found");
    }

    Sample sample;
    // The file is valid and present, so the 0 from L_OpenVantuStream below can only be due to the
    // library having been shut down.
    Write(sample.file.bytes());
    while (g_pVantuManager) L_QuitVantu();
    EXPECT_EQ(L_OpenVantuStream(dir.wfile("raw.qzt").c_str()), 0u);
    EXPECT_EQ(L_CloseVantuStream(VantuMakeId(1, 0, 0)), L_ERROR_MUSTINIT);
    for (const Call& read : readers) {
        EXPECT_EQ(read(VantuMakeId(1, 0, 0)), L_ERROR_MUSTINIT);
        // Id 0 gives L_ERROR_MUSTINIT here and not L_ERROR_OBJID: the check for the library comes
        // before the check of the id.
        EXPECT_EQ(read(0), L_ERROR_MUSTINIT);
    }
}

TEST_F(RawStream, StreamsTakeTheLowestFreeSlot) {
    Sample sample;
    Write(sample.file.bytes());
    const std::u16string path = dir.wfile("raw.qzt");
    _LS_OBJID first = L_OpenVantuStream(path.c_str());
    _LS_OBJID second = L_OpenVantuStream(path.c_str());
    EXPECT_EQ(first, VantuMakeId(1, 0, 0));
    EXPECT_EQ(second, VantuMakeId(2, 0, 0));

    // The walks of two streams of one file are their own.
    ASSERT_EQ(L_InitStreamIterator(first), L_OK);
    ASSERT_EQ(L_InitStreamIterator(second), L_OK);
    // The first stream moves on to the free block of length 24 while the second has not moved, so
    // the second must still start with record 5.
    EXPECT_EQ(Next(first).block.localId, 5u);
    EXPECT_EQ(Next(first).block.length, 24u);
    EXPECT_EQ(Next(second).block.localId, 5u);

    ASSERT_EQ(L_CloseVantuStream(first), L_OK);
    EXPECT_EQ(g_pVantuManager->GetSlotTable(1), nullptr);
    EXPECT_EQ(L_CloseVantuStream(first), L_ERROR_OBJID);
    EXPECT_EQ(LastMessage(), "Id not Found");
    EXPECT_EQ(L_GetStreamHdr(first, nullptr, nullptr, nullptr), L_ERROR_OBJID);
    // The lowest free slot is 1 again, so the new stream has the same id as the closed one. An id
    // kept after closing can therefore come to mean another stream.
    EXPECT_EQ(L_OpenVantuStream(path.c_str()), first);
    // The streams still open are closed with the library.
}

// A file's header object with nothing beyond the base part.
using TestHeader = vtest::BareObject<OBJTYP_STORAGEHDR>;

class RawStreamOfTable : public RawStream {
protected:
    void SetUp() override {
        RawStream::SetUp();
        // The factory is reached through Get() and outlasts the test, so the class registered
        // before is kept for TearDown to put back. Without a class for this type the storage's
        // header record could not be dumped.
        saved = vantu::ObjectFactory::Get().Register(
            OBJTYP_STORAGEHDR, {vantu::LoadObject<TestHeader>, vantu::MakeNewObject<TestHeader>});
    }
    void TearDown() override {
        // The library is shut down first, while the test's header class is still registered; the
        // old class comes back afterwards.
        RawStream::TearDown();
        vantu::ObjectFactory::Get().Register(OBJTYP_STORAGEHDR, saved);
    }

    // A storage with user-defined data 2, 3 and 4 saved, then 3 deleted and saved again: its file
    // holds three records and one free block.
    CVantuObjList* MakeStorage() {
        auto* t = new CVantuObjList(dir.wfile("s.qzt").c_str(), 1);
        t->SetSlot(g_pVantuManager->AllocSlot(t));
        // The header object gets local id 1, so the data objects below become 2, 3 and 4. Both
        // tests end with Unlock(1u) for this object.
        EXPECT_EQ(t->CreateStorageFile(0x40), 1u);
        // Data sizes of ids 2, 3 and 4. The 0 covers an object for which SetBinData is never
        // called.
        const uint32_t sizes[] = {3, 10, 0};
        for (uint32_t n : sizes) {
            auto* data = new CLUserDefined(t, 0);
            t->NewId(data);
            std::vector<uint8_t> bytes(n, static_cast<uint8_t>(n));
            if (n) data->SetBinData(bytes.data(), n);
        }
        // The first save gives object 3 a place in the file, which turns into the free block when
        // the deletion is saved. Deleting it before any save would leave no block to find.
        t->SaveAll();
        t->DeleteObject(3u);
        t->SaveAll();
        return t;
    }

    vantu::ObjectClass saved;
};

TEST_F(RawStreamOfTable, TheWalkShowsWhatTheTableWrote) {
    CVantuObjList* t = MakeStorage();
    const uint16_t storageSlot = t->GetSlot();
    ASSERT_EQ(t->GetFile().GetFreeBlocks().size(), 1u);
    const VantuFreeBlock freed = t->GetFile().GetFreeBlocks()[0];

    _LS_OBJID s = L_OpenVantuStream(dir.wfile("s.qzt").c_str());
    ASSERT_NE(s, 0u);
    // The storage is still open and keeps its slot, so the stream has to get another one for the
    // same file.
    ASSERT_NE(VantuIdSlot(s), storageSlot);
    uint32_t start = 0, index = 0, header = 0;
    ASSERT_EQ(L_GetStreamHdr(s, &start, &index, &header), L_OK);
    EXPECT_EQ(start, 24u);
    EXPECT_EQ(index, t->GetFile().GetIndexOffset());
    EXPECT_EQ(header, 1u);

    // Records and the free block, each where the table put it.
    ASSERT_EQ(L_InitStreamIterator(s), L_OK);
    // Follows the walk independently by adding 8 + length for each block, and so gives the offset
    // that L_NextObj does not report.
    uint64_t offset = start;
    std::vector<uint32_t> locals;
    bool sawFree = false;
    // The loop ends on an error as well as at the end. The comparison of `offset` with the index
    // offset after it catches a walk that stopped early.
    for (NextResult got = Next(s); got.rc == L_OK && got.found; got = Next(s)) {
        if (got.block.type == 0) {
            EXPECT_EQ(offset, freed.offset);
            EXPECT_EQ(got.block.length, freed.size);
            sawFree = true;
        } else {
            locals.push_back(got.block.localId);
            VantuIndexEntry entry;
            ASSERT_TRUE(t->GetIndexEntry(got.block.localId, entry));
            EXPECT_EQ(entry.offset, offset);
            EXPECT_EQ(entry.size, got.block.length);
            EXPECT_EQ(entry.type, got.block.type);
            // The body is exactly what the object writes.
            CVantuObject* object = t->GetObject(got.block.localId);
            ASSERT_NE(object, nullptr);
            CLObjData written;
            object->Write(written);
            // Releases the object as soon as it has been written out, ahead of the checks that
            // could leave the test early.
            t->Unlock(got.block.localId);
            const void* body = nullptr;
            ASSERT_EQ(L_ObjBinData(s, &body), L_OK);
            // The object writes only its body, without the ids, hence the 8 bytes less. The sizes
            // must agree before memcmp uses one of them for both buffers.
            ASSERT_EQ(written.GetLength(), got.block.length - 8);
            EXPECT_EQ(std::memcmp(body, written.GetData(), written.GetLength()), 0);

            char text[300];
            ASSERT_EQ(L_ObjStrData(s, text, sizeof text), L_OK);
            const std::string expected =
                got.block.localId == 1 ? "CVantuObject\n"
                                       : UserDefinedDump(got.block.localId, got.block.localId == 2 ? 3 : 0);
            EXPECT_EQ(std::string(text), expected);
        }
        offset += 8 + got.block.length;
    }
    EXPECT_EQ(offset, index) << "the walk ends exactly at the index";
    EXPECT_TRUE(sawFree);
    // Sorted because the test does not prescribe the order of the records in the file, only which
    // ones are there. Id 3 must be missing.
    std::sort(locals.begin(), locals.end());
    EXPECT_EQ(locals, (std::vector<uint32_t>{1, 2, 4}));

    uint32_t records = 0, frees = 0, maxId = 0;
    // Works right after a finished walk of the blocks, with no second L_InitStreamIterator.
    ASSERT_EQ(L_GetIndexTableHdr(s, &records, &frees, &maxId), L_OK);
    EXPECT_EQ(records, 3u);
    EXPECT_EQ(frees, 1u);
    EXPECT_EQ(maxId, 4u);
    // Unlike the blocks, the index entries are expected in ascending order of local id.
    for (uint32_t want : {1u, 2u, 4u}) {
        uint32_t local = 0, type = 0, at = 0;
        size_t size = 0;
        ASSERT_EQ(L_NextIndex(s, &local, &type, &at, &size), L_OK);
        VantuIndexEntry entry;
        ASSERT_TRUE(t->GetIndexEntry(want, entry));
        EXPECT_EQ(local, want);
        EXPECT_EQ(type, entry.type);
        EXPECT_EQ(at, entry.offset);
        EXPECT_EQ(size, entry.size);
    }
    uint32_t at = 0;
    size_t size = 0;
    ASSERT_EQ(L_NextDeletedObj(s, &at, &size), L_OK);
    EXPECT_EQ(at, freed.offset);
    EXPECT_EQ(size, freed.size);
    EXPECT_EQ(L_CloseVantuStream(s), L_OK);
    t->Unlock(1u);
}

TEST_F(RawStreamOfTable, OnlyStreamsAreClosedAsStreams) {
    // Here the id passed to the functions belongs to an open storage and not to a stream.
    CVantuObjList* t = MakeStorage();
    const _LS_OBJID storage = VantuMakeId(t->GetSlot(), 0, 0);

    // The readers take the storage's slot and only read its file.
    uint32_t index = 0;
    ASSERT_EQ(L_GetStreamHdr(storage, nullptr, &index, nullptr), L_OK);
    EXPECT_EQ(index, t->GetFile().GetIndexOffset());
    ASSERT_EQ(L_InitStreamIterator(storage), L_OK);
    NextResult first = Next(storage);
    EXPECT_EQ(first.rc, L_OK);
    EXPECT_EQ(first.found, 1u);

    // The slot is in use but holds no stream, so the message is "Bad documentId" and not the "Id
    // not Found" of an empty slot.
    EXPECT_EQ(L_CloseVantuStream(storage), L_ERROR_OBJID);
    EXPECT_EQ(LastMessage(), "Bad documentId");
    EXPECT_EQ(g_pVantuManager->GetSlotTable(t->GetSlot()), t) << "the storage stays open";
    EXPECT_TRUE(t->Exists(2u));
    // Reading through the stream functions has not marked any object of the storage as changed.
    EXPECT_EQ(t->GetDirtyCount(), 0u);
    t->Unlock(1u);
}

} // namespace
