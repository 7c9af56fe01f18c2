// Large blocks of memory kept for reuse on one thread. A block that comes fresh from the system
// costs a page fault for every page of it when its bytes are first written; work that takes and
// frees a block of about the same size again and again (a file after file read in or written out)
// keeps its blocks here instead and finds them already in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace korvi {

// Frees a block from std::malloc, for std::unique_ptr.
struct BlockFree {
    void operator()(void* block) const noexcept { std::free(block); }
};

// At most `Slots` blocks of at most `Limit` bytes each, `Total` bytes in all. Meant to be an
// object of thread storage, one of each kind on a thread: nothing in it is guarded. Blocks are
// std::malloc's.
template <size_t Slots, size_t Limit, size_t Total> class SpareBlocks {
public:
    SpareBlocks() noexcept { Gone() = false; }
    SpareBlocks(const SpareBlocks&) = delete;
    SpareBlocks& operator=(const SpareBlocks&) = delete;
    ~SpareBlocks() {
        for (size_t i = 0; i < m_count; ++i) std::free(m_data[i]);
        // A block given after the thread's blocks went (by an object that outlives them, such as
        // one a static object frees at the program's end) is freed, and nothing is handed out.
        // The mark lies outside this object, whose own bytes mean nothing once it is gone.
        Gone() = true;
    }

    // The largest kept block of `need` to `most` bytes, else the smallest one larger than `most`
    // (a larger block already in memory serves better than a fresh one), its size in `capacity`;
    // null when every kept block is smaller than `need`.
    void* Take(size_t need, size_t most, size_t& capacity) noexcept {
        if (Gone()) return nullptr;
        size_t best = m_count;
        for (size_t i = 0; i < m_count; ++i) {
            if (m_size[i] < need) continue;
            if (best == m_count) {
                best = i;
                continue;
            }
            const bool fits = m_size[i] <= most, bestFits = m_size[best] <= most;
            if (fits ? !bestFits || m_size[i] > m_size[best] : !bestFits && m_size[i] < m_size[best]) best = i;
        }
        if (best == m_count) return nullptr;
        void* block = m_data[best];
        capacity = m_size[best];
        m_total -= capacity;
        Remove(best);
        return block;
    }

    // Keeps `block` of `capacity` bytes, making room by freeing smaller kept blocks; frees it when
    // it is too large or only larger ones are kept.
    void Give(void* block, size_t capacity) noexcept {
        if (!block) return;
        if (Gone() || capacity > Limit) {
            std::free(block);
            return;
        }
        while (m_count == Slots || m_total + capacity > Total) {
            size_t smallest = 0;
            for (size_t i = 1; i < m_count; ++i)
                if (m_size[i] < m_size[smallest]) smallest = i;
            if (m_count == 0 || m_size[smallest] >= capacity) {
                std::free(block);
                return;
            }
            std::free(m_data[smallest]);
            m_total -= m_size[smallest];
            Remove(smallest);
        }
        m_data[m_count] = block;
        m_size[m_count] = capacity;
        ++m_count;
        m_total += capacity;
    }

private:
    // Whether this thread's object of this kind went; of thread storage without a destructor of its
    // own, so it stays readable until the thread ends.
    static bool& Gone() noexcept {
        static thread_local bool gone = false;
        return gone;
    }
    void Remove(size_t i) noexcept {
        --m_count;
        m_data[i] = m_data[m_count];
        m_size[i] = m_size[m_count];
    }

    void* m_data[Slots] = {};
    size_t m_size[Slots] = {};
    size_t m_count = 0;
    size_t m_total = 0;
};

} // namespace korvi
