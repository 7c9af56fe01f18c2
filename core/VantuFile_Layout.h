// The file's layout as every reader of it reads it: the header's fields with their checks, and the
// chain of blocks from the objects start to the index. The opening (ReadHeaderFrom, the scan of
// RebuildIndex, the single record reads) and the read-ahead (VantuFile_ReadAhead) both read a file
// through these, so that they follow it, and refuse it, by one rule. Only the file's own sources
// include this.
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>

#include "codec/LObjData.h"
#include "core/VantuFile.h"
#include "core/VantuFile_Internal.h"

namespace vantu::vfile {

// ---- header -------------------------------------------------------------------------------------

constexpr uint8_t kMagic[3] = {'Q', 'Z', 'T'};

// The header's fields, in the order the file stores them behind the magic and its 0 byte.
struct StoredHeader {
    uint32_t localId;      // of the header object
    uint32_t type;         // of the header object
    uint32_t version;      // of the records' layout
    uint32_t objectsStart; // the first block
    uint32_t indexOffset;  // the index, which the last block ends at
};

// Whether a file of `size` bytes is long enough to hold a header at all: a shorter one is refused
// before anything of it is read.
constexpr bool HoldsHeader(uint64_t size) { return size >= CVantuFile::kHeaderSize; }

// The header of a file of `size` bytes from its first bytes `h`. None for a header that cannot be:
// no magic, an index or an objects start at or beyond the end of the file (so a file of nothing but
// a header is refused too), or no header object.
inline std::optional<StoredHeader> DecodeHeader(const uint8_t (&h)[CVantuFile::kHeaderSize], uint64_t size) {
    if (std::memcmp(h, kMagic, sizeof kMagic) != 0) return std::nullopt;
    const StoredHeader header{GetU32(h + 4), GetU32(h + 8), GetU32(h + 12), GetU32(h + 16), GetU32(h + 20)};
    if (header.indexOffset >= size || header.objectsStart >= size) return std::nullopt;
    if (header.localId == 0) return std::nullopt;
    return header;
}

// ---- the chain of blocks ------------------------------------------------------------------------

// What is wrong with a block of a chain, if anything.
enum class BlockFault {
    kNone,
    kOutside,     // it ends beyond the block area
    kShortRecord, // it is a record whose length word leaves no room for its ids (below 8)
};

// The chain of blocks of the block area [start, end) of a file: each block begins where the one
// before it ends, and the last ends exactly at `end`. A walk steps through it block by block:
// HeadInside, then Take with the head's words read from wherever the walk reads the file, then
// Next. Positions are 64-bit: every block moves the walk on by at least its 8-byte head, and one
// that does not end inside the area is refused, so the walk always ends.
class BlockChain {
public:
    BlockChain(uint64_t start, uint64_t end) : m_at(start), m_end(end), m_room(Room(end)) {}

    // The chain goes on: a block begins at At().
    bool More() const { return m_at < m_end; }
    uint64_t At() const { return m_at; }
    // The block at At() has room for its head inside the area; before the objects start's least
    // place no block can begin. (One comparison for both bounds: below kFirst the difference
    // wraps around past every room.)
    bool HeadInside() const { return m_at - kFirst < m_room; }
    // Takes the block at At() by its head's words: what is wrong with it (kOutside is checked
    // first). Next goes on behind it.
    BlockFault Take(uint32_t type, uint32_t length) {
        m_next = m_at + CVantuFile::kBlockHeadSize + length;
        if (m_next > m_end) return BlockFault::kOutside;
        if (type != 0 && length < 8) return BlockFault::kShortRecord;
        return BlockFault::kNone;
    }
    void Next() { m_at = m_next; }

private:
    static constexpr uint64_t kFirst = CVantuFile::kObjectsStart;
    // The places a head fits at in an area that ends at `end`: kFirst and the Room - 1 behind it.
    static constexpr uint64_t Room(uint64_t end) {
        constexpr uint64_t kHead = CVantuFile::kBlockHeadSize;
        return end >= kFirst + kHead ? end - kFirst - kHead + 1 : 0;
    }

    uint64_t m_at;
    uint64_t m_end;
    uint64_t m_room;
    uint64_t m_next = 0;
};

// A block of a chain held in memory, as a walk hands it out.
struct HeldBlock {
    const uint8_t* bytes; // its head, then its content
    uint64_t at;          // its offset in the file
    uint32_t type;        // 0 for a free block
    uint32_t length;      // its length word
};

// The walk over `chain` whose bytes are held in memory: `held` holds the file's bytes from offset
// `heldAt` on, up to the chain's end at least. Hands each block that the chain takes to `visit`,
// in file order, until `visit` returns false or a block is refused; gives what refused it
// (kOutside as well for a head that does not fit). chain.More() tells afterwards whether the walk
// went to the chain's very end.
template <class Visit>
BlockFault WalkHeldBlocks(BlockChain& chain, const uint8_t* held, uint64_t heldAt, Visit&& visit) {
    // A head that fits means the chain goes on: More is asked only where the walk stops.
    for (; chain.HeadInside(); chain.Next()) {
        const uint8_t* const block = held + (chain.At() - heldAt);
        const HeldBlock b{block, chain.At(), GetU32(block), GetU32(block + 4)};
        if (const BlockFault fault = chain.Take(b.type, b.length); fault != BlockFault::kNone) return fault;
        if (!visit(b)) return BlockFault::kNone;
    }
    return chain.More() ? BlockFault::kOutside : BlockFault::kNone;
}

// Lends `record` the record of the block at `block`, whose length word is 8 or more, of a file at
// `version`: its type and ids from the block's head, its data where the block holds it.
inline void LendBlockRecord(CLObjData& record, const uint8_t* block, uint32_t version) {
    record.Borrow(block + CVantuFile::kRecordHeadSize, GetU32(block + 4) - 8);
    record.SetType(GetU32(block));
    record.SetLocalId(GetU32(block + CVantuFile::kBlockHeadSize));
    record.SetParentId(GetU32(block + CVantuFile::kBlockHeadSize + 4));
    record.SetVersion(version);
}

} // namespace vantu::vfile
