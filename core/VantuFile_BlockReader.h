// The reader of a file's block area, which the scan, the record reads and the compaction share
// (CVantuFile::BlockReader), and the blocks it reads into. Only the file's own sources include this.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include "core/VantuFile.h"
#include "core/VantuFile_Internal.h"

namespace vantu::vfile {

// The scan reads the block area through a window of at most this many bytes: a page's blocks
// usually come in with one read, and a large file costs no more memory than this. (An owner that
// builds its objects on first use has the whole area read at once and kept instead, up to
// CVantuFile::kKeptAreaLimit.)
constexpr size_t kScanWindow = size_t{1} << 20;

// Gives a block of `capacity` bytes from BlockFor back: to the thread's kept blocks, or a large one
// to its kept large block.
void GiveSpare(uint8_t* block, size_t capacity) noexcept;
// Hands a kept block area's block to the kept blocks of the thread that lets go of it last.
struct SpareGive {
    size_t capacity;
    void operator()(uint8_t* block) const noexcept { GiveSpare(block, capacity); }
};

} // namespace vantu::vfile

// Reads bytes of the block area for ReadRecordAt and the scan. Without a window, every request is
// a read of its own (with a seek unless it goes on from the previous one), as reading one record
// needs. With a window, the bytes come in sequential chunks of up to the window's size, and a block
// head or a record inside a chunk costs a copy instead of system calls. A chunk is an ordinary
// stream read, counted and failed by the stream's test hooks like any other. A request that does
// not fit in a chunk (larger than the window, or reaching beyond the bytes the window may hold) is
// read on its own, so it fails exactly where it would without the window.
class CVantuFile::BlockReader {
public:
    explicit BlockReader(CFMStreamExcp& s) : m_s(s) {}
    // `available`: the window holds bytes before this offset only (the end of the block area, and
    // of the file).
    BlockReader(CFMStreamExcp& s, uint64_t available, size_t window)
        : m_s(s), m_available(available), m_window(window) {}
    // Serves the bytes [at, at + held) from `data` (owned elsewhere); other requests are reads.
    BlockReader(CFMStreamExcp& s, const uint8_t* data, uint64_t at, size_t held)
        : m_s(s), m_data(data), m_at(at), m_held(held) {}
    BlockReader(const BlockReader&) = delete;
    BlockReader& operator=(const BlockReader&) = delete;
    ~BlockReader() { GiveBack(); }

    // `count` bytes at `offset`, valid until the next call. Stream failures pass on.
    const uint8_t* Get(uint64_t offset, size_t count) {
        if (Holds(offset, count)) return m_data + (offset - m_at);
        return Fetch(offset, count);
    }
    // Copies `count` bytes at `offset` to `to`: from the bytes held, or read straight into `to`.
    void ReadInto(uint64_t offset, uint8_t* to, size_t count) {
        if (Holds(offset, count) || InWindow(offset, count)) {
            std::memcpy(to, Get(offset, count), count);
            return;
        }
        ReadAt(offset, to, count);
    }
    void Words(uint64_t offset, uint32_t* words, size_t count) {
        const uint8_t* p = Get(offset, count * 4);
        for (size_t i = 0; i < count; ++i) words[i] = vantu::vfile::GetU32(p + 4 * i);
    }
    // Others may have moved the stream's position: the next read on its own seeks.
    void Forget() { m_next = kNowhere; }
    // `block` (of `capacity` bytes) holds the bytes [at, at + count), read already: the chunk.
    void Adopt(Block block, size_t capacity, uint64_t at, size_t count) {
        GiveBack();
        m_chunk = std::move(block);
        m_capacity = capacity;
        m_data = m_chunk.get();
        m_at = at;
        m_held = count;
        m_next = kNowhere;
    }
    // The chunk when it holds exactly the bytes [at, at + count), else null; `capacity` comes back
    // as the size of its block.
    Block TakeChunk(uint64_t at, uint64_t count, size_t& capacity) {
        if (!m_chunk || m_data != m_chunk.get() || m_at != at || m_held != count) return nullptr;
        m_data = nullptr;
        m_held = 0;
        capacity = std::exchange(m_capacity, 0);
        return std::move(m_chunk);
    }

private:
    bool Holds(uint64_t offset, size_t count) const {
        return offset >= m_at && offset - m_at <= m_held && count <= m_held - (offset - m_at);
    }
    // Bytes that a chunk of the window can hold.
    bool InWindow(uint64_t offset, size_t count) const {
        return count <= m_window && offset < m_available && count <= m_available - offset;
    }
    // A read of its own, with a seek unless it goes on from the previous one.
    void ReadAt(uint64_t offset, uint8_t* to, size_t count) {
        // Unknown until the read is done: a failed seek or read leaves the position anywhere.
        const bool seek = offset != m_next;
        m_next = kNowhere;
        if (seek) m_s.Seek(static_cast<int64_t>(offset), 0);
        if (count) m_s.Read(to, count);
        m_next = offset + count;
    }
    // Get of bytes the reader does not hold: read into the window's chunk, or on their own.
    [[gnu::noinline]] const uint8_t* Fetch(uint64_t offset, size_t count) {
        if (InWindow(offset, count)) {
            const size_t n = static_cast<size_t>(std::min<uint64_t>(m_window, m_available - offset));
            if (n > m_capacity) {
                m_data = nullptr;
                // The chunk's block goes back first, so that it never stands beside the new one; a
                // kept block serves when it fits without much to spare.
                GiveBack();
                size_t room = 0;
                m_chunk = vantu::vfile::BlockFor(n, room);
                if (!m_chunk) throw std::bad_alloc();
                m_capacity = room;
            }
            m_data = m_chunk.get();
            m_held = 0;
            m_next = kNowhere;
            m_s.Seek(static_cast<int64_t>(offset), 0);
            m_s.Read(m_chunk.get(), n);
            m_at = offset;
            m_held = n;
            m_next = offset + n;
            return m_chunk.get();
        }
        // The bytes are read over at once: the block is not zeroed before.
        if (count > m_singleSize) {
            m_single.reset(new uint8_t[count]);
            m_singleSize = count;
        }
        ReadAt(offset, m_single.get(), count);
        return m_single.get();
    }
    // The chunk's block goes to the kept blocks. A reader that read no chunk (one that reads a
    // single record) has nothing to give, and no call to make for it.
    void GiveBack() noexcept {
        if (m_data == m_chunk.get()) m_data = nullptr;
        const size_t capacity = std::exchange(m_capacity, 0);
        if (m_chunk) vantu::vfile::GiveSpare(m_chunk.release(), capacity);
    }

    static constexpr uint64_t kNowhere = ~uint64_t{0};
    CFMStreamExcp& m_s;
    uint64_t m_available = 0;
    size_t m_window = 0;
    Block m_chunk;
    const uint8_t* m_data = nullptr; // the bytes held: the chunk, or memory owned elsewhere
    size_t m_capacity = 0;
    uint64_t m_at = 0;          // the file offset of the chunk's first byte
    size_t m_held = 0;          // the bytes of the chunk that hold file content
    uint64_t m_next = kNowhere; // the stream's position after the last read, when known
    std::unique_ptr<uint8_t[]> m_single; // a read of its own lands here
    size_t m_singleSize = 0;
};
