#define VANTU_UNIT "VantuFile"

// The records of the block area: read one at a time, from the file or from the area the scan kept,
// and written, in place or into free space, or freed.
#include "core/VantuFile.h"

#include <cstddef>
#include <cstring>

#include "codec/ErrorUtil.h"
#include "codec/LObjData.h"
#include "core/VantuFile_BlockReader.h"
#include "core/VantuFile_Internal.h"
#include "core/VantuFile_Layout.h"

using namespace vantu::vfile;

// ---- records ------------------------------------------------------------------------------------

uint64_t CVantuFile::ReadLimit(CFMStreamExcp& s) {
    return std::min<uint64_t>(s.GetStreamSize(), m_indexOffset);
}

void CVantuFile::ReadRecordAt(BlockReader& in, CLObjData& buffer, uint64_t offset, uint64_t limit,
                              uint64_t* size, bool withData) {
    // The block is taken as a walk over the chain would take it; whatever it refuses is the one
    // answer of a record read.
    BlockChain chain(offset, limit);
    if (!chain.HeadInside()) FAIL(L_ERROR_FILE_READ, "Bad File Format");
    uint32_t head[2];
    STREAM_STEP(L_ERROR_FILE_READ, "Objects Stream", { in.Words(offset, head, 2); });
    // Without its data the buffer only takes the header words.
    if (withData) buffer.Reset();
    const uint32_t type = head[0], length = head[1];
    if (chain.Take(type, length) != BlockFault::kNone) FAIL(L_ERROR_FILE_READ, "Bad File Format");
    uint32_t localId = 0, parentId = 0, dataLength = length;
    if (type != 0) {
        uint32_t ids[2];
        STREAM_STEP(L_ERROR_FILE_READ, "Objects Stream", { in.Words(offset + kBlockHeadSize, ids, 2); });
        localId = ids[0];
        parentId = ids[1];
        dataLength = length - 8;
    }
    const uint64_t dataAt = offset + (type != 0 ? kRecordHeadSize : kBlockHeadSize);
    if (withData) {
        // The data goes straight from the file (or the bytes the reader holds) into the buffer.
        buffer.FillData(dataLength, [&](uint8_t* to) {
            if (dataLength) STREAM_STEP(L_ERROR_FILE_READ, "Objects Stream", { in.ReadInto(dataAt, to, dataLength); });
        });
    }
    buffer.SetType(type);
    buffer.SetLocalId(localId);
    buffer.SetParentId(parentId);
    buffer.SetVersion(m_version);
    *size = length;
}

void CVantuFile::ReadRecord(CLObjData& buffer, uint32_t* offset, uint64_t* size) {
    FILE_GUARD(L_ERROR_FILE_READ, "Objects Stream", {
        CFMStreamExcp& s = Io();
        BlockReader in(s);
        ReadRecordAt(in, buffer, *offset, ReadLimit(s), size);
    });
}

void CVantuFile::ReadIndexedRecord(CLObjData& buffer, uint32_t offset, uint32_t localId, uint64_t* size) {
    FILE_GUARD(L_ERROR_FILE_READ, "Objects Stream", {
        CFMStreamExcp& s = Io();
        BlockReader in(s);
        ReadRecordAt(in, buffer, offset, ReadLimit(s), size);
        // The index named another record or a free block: the index and the blocks disagree.
        if (buffer.GetType() == 0 || buffer.GetLocalId() != localId) FAIL(L_FERROR_FILEFORMAT, "");
    });
}

void CVantuFile::ReadStoredRecord(CLObjData& buffer, uint32_t offset, uint32_t localId, uint64_t* size) {
    if (!m_image || offset < m_imageAt || offset - m_imageAt >= m_imageSize) {
        ReadIndexedRecord(buffer, offset, localId, size);
        return;
    }
    FILE_GUARD(L_ERROR_FILE_READ, "Objects Stream", {
        BlockReader in(Io(), m_image.get(), m_imageAt, m_imageSize);
        // The checks of a read from the file; the data is read in place, where the scan left it.
        ReadRecordAt(in, buffer, offset, m_imageAt + m_imageSize, size, false);
        if (buffer.GetType() == 0 || buffer.GetLocalId() != localId) FAIL(L_FERROR_FILEFORMAT, "");
        const uint64_t dataAt = uint64_t{offset} + kRecordHeadSize;
        buffer.Borrow(m_image.get() + (dataAt - m_imageAt), static_cast<uint32_t>(*size - 8));
        buffer.SetVersion(m_version);
    });
}

void CVantuFile::DropStale(CFMStreamExcp& s, uint32_t offset, uint32_t size) {
    if (m_planning) return;
    s.DropContent(uint64_t{offset} + kBlockHeadSize, size);
}

void CVantuFile::WriteFreeHead(CFMStreamExcp& s, uint32_t offset, uint32_t size) {
    if (m_planning) return;
    uint8_t head[kBlockHeadSize];
    PutU32(head, 0);
    PutU32(head + 4, size);
    STREAM_STEP(L_ERROR_FILE_WRITE, "", {
        s.Seek(offset, 0);
        s.Write(head, sizeof head);
    });
}

void CVantuFile::WriteRecordAt(CFMStreamExcp& s, const CLObjData& buffer, uint32_t offset, uint32_t need) {
    if (m_planning) return;
    // A record of up to this many data bytes goes to the stream with its head in one write (most
    // records are a few dozen bytes, and a write costs more than the copy); a larger one is written
    // as head and data.
    constexpr uint32_t kJoinedData = 1024;
    uint8_t record[kRecordHeadSize + kJoinedData];
    PutU32(record, buffer.GetType());
    PutU32(record + 4, need);
    PutU32(record + 8, buffer.GetLocalId());
    PutU32(record + 12, buffer.GetParentId());
    const uint32_t length = buffer.GetLength();
    const bool joined = length <= kJoinedData;
    if (joined && length) std::memcpy(record + kRecordHeadSize, buffer.GetData(), length);
    STREAM_STEP(L_ERROR_FILE_WRITE, "Objects Stream", {
        s.Seek(offset, 0);
        if (joined) {
            s.Write(record, kRecordHeadSize + length);
        } else {
            s.Write(record, kRecordHeadSize);
            s.Write(buffer.GetData(), length);
        }
    });
}

uint32_t CVantuFile::PlaceRecord(CFMStreamExcp& s, const CLObjData& buffer, uint32_t need) {
    // First fit from the front of the list. The list changes only after the writes succeeded,
    // so a failed placement leaves it as it was.
    size_t last = m_freeBlocks.size(); // the free block that ends the block area, if listed
    for (size_t i = 0; i < m_freeBlocks.size(); ++i) {
        const VantuFreeBlock fb = m_freeBlocks[i];
        if (uint64_t{fb.offset} + kBlockHeadSize + fb.size == m_indexOffset) last = i;
        if (fb.size == need) {
            WriteRecordAt(s, buffer, fb.offset, need);
            m_freeBlocks.erase(m_freeBlocks.begin() + static_cast<ptrdiff_t>(i));
            return fb.offset;
        }
        if (uint64_t{fb.size} > uint64_t{need} + kBlockHeadSize) {
            const uint32_t rest = fb.size - kBlockHeadSize - need;
            const uint32_t restOffset = fb.offset + kBlockHeadSize + need;
            // The rest's head first: at every step the chain of blocks stays whole.
            WriteFreeHead(s, restOffset, rest);
            WriteFreeHead(s, fb.offset, need);
            WriteRecordAt(s, buffer, fb.offset, need);
            m_freeBlocks[i] = VantuFreeBlock{restOffset, rest};
            return fb.offset;
        }
    }
    // Nothing fits: the record goes to the end of the block area, over the free block that ends it
    // when there is one (what lies behind it is the index, written anew behind the blocks).
    const uint32_t offset = last < m_freeBlocks.size() ? m_freeBlocks[last].offset : m_indexOffset;
    // Offsets are 32-bit words: a record that would end beyond them cannot be stored.
    if (uint64_t{offset} + kBlockHeadSize + need > kU32Max) FAIL(L_ERROR_FILE_WRITE, "Objects Stream");
    WriteRecordAt(s, buffer, offset, need);
    if (last < m_freeBlocks.size()) {
        m_freeBlocks.erase(m_freeBlocks.begin() + static_cast<ptrdiff_t>(last));
        // The record may be shorter than the block it took: the block area ends behind it.
        m_indexOffset = offset + kBlockHeadSize + need;
    }
    return offset;
}

bool CVantuFile::GrowIntoFreeBehind(CFMStreamExcp& s, const CLObjData& buffer, uint32_t offset, uint32_t size,
                                    uint32_t need) {
    if (offset < kObjectsStart) return false;
    const uint64_t behind = uint64_t{offset} + kBlockHeadSize + size;
    const uint64_t grow = need - size;
    for (size_t i = 0; i < m_freeBlocks.size(); ++i) {
        const VantuFreeBlock fb = m_freeBlocks[i];
        if (fb.offset != behind) continue;
        if (kBlockHeadSize + uint64_t{fb.size} == grow) {
            // The record takes the whole free block.
            WriteRecordAt(s, buffer, offset, need);
            m_freeBlocks.erase(m_freeBlocks.begin() + static_cast<ptrdiff_t>(i));
            return true;
        }
        // What is left of the free block must keep a head and some bytes, as a split does.
        if (uint64_t{fb.size} <= grow) return false;
        const uint32_t restOffset = static_cast<uint32_t>(fb.offset + grow);
        const uint32_t rest = static_cast<uint32_t>(fb.size - grow);
        // The rest's head first: at every step the chain of blocks stays whole.
        WriteFreeHead(s, restOffset, rest);
        WriteRecordAt(s, buffer, offset, need);
        m_freeBlocks[i] = VantuFreeBlock{restOffset, rest};
        return true;
    }
    return false;
}

void CVantuFile::WriteRecord(CLObjData& buffer, uint32_t* offset, uint64_t* size) {
    FILE_GUARD2(L_ERROR_FILE_WRITE, "Objects Stream", L_FERROR_INTERNAL, {
        const uint64_t need64 = uint64_t{buffer.GetLength()} + 8;
        if (need64 > kU32Max) FAIL(L_ERROR_FILE_WRITE, "Objects Stream");
        const uint32_t need = static_cast<uint32_t>(need64);
        CFMStreamExcp& s = m_planning ? m_stream : BeginChange();
        uint32_t placed;
        if (*size == need) {
            if (*offset < kObjectsStart || uint64_t{*offset} + kBlockHeadSize + need > m_indexOffset)
                FAIL(L_FERROR_INTERNAL, "");
            WriteRecordAt(s, buffer, *offset, need);
            placed = *offset;
        } else if (*size == 0) {
            placed = PlaceRecord(s, buffer, need);
        } else if (need > *size && *offset >= kObjectsStart &&
                   uint64_t{*offset} + kBlockHeadSize + *size == m_indexOffset) {
            // The last record of the block area grows where it lies, over the index behind it (a
            // record rewritten at every save, as a storage's page list, keeps its place).
            if (uint64_t{*offset} + kBlockHeadSize + need > kU32Max) FAIL(L_ERROR_FILE_WRITE, "Objects Stream");
            WriteRecordAt(s, buffer, *offset, need);
            placed = *offset;
        } else if (need > *size && GrowIntoFreeBehind(s, buffer, *offset, static_cast<uint32_t>(*size), need)) {
            placed = *offset;
        } else {
            // The old block becomes the last candidate of the free list.
            FreeBlock(*offset, *size);
            try {
                placed = PlaceRecord(s, buffer, need);
            } catch (...) {
                if (!m_freeBlocks.empty() && m_freeBlocks.back().offset == *offset) m_freeBlocks.pop_back();
                throw;
            }
        }
        *offset = placed;
        *size = need;
        if (uint64_t{placed} + kBlockHeadSize + need > m_indexOffset)
            m_indexOffset = placed + kBlockHeadSize + need;
    });
}

RECERR CVantuFile::FreeBlock(uint32_t offset, uint64_t size) {
    FILE_GUARD(L_ERROR_FILE_WRITE, "", {
        // Only a block of the block area can be freed; anything else would overwrite the header,
        // the index or bytes beyond the file.
        if (offset < kObjectsStart || size > kU32Max ||
            uint64_t{offset} + kBlockHeadSize + size > m_indexOffset)
            FAIL(L_FERROR_INTERNAL, "");
        CFMStreamExcp& s = m_planning ? m_stream : BeginChange();
        WriteFreeHead(s, offset, static_cast<uint32_t>(size));
        m_freeBlocks.push_back(VantuFreeBlock{offset, static_cast<uint32_t>(size)});
        DropStale(s, offset, static_cast<uint32_t>(size));
    });
    return L_OK;
}
