// Node storage for the node-based containers of one owner (an object table's index, a word info
// list): the nodes come out of a few large chunks instead of one heap block each, and go back to a
// free list of their size. Loading a page builds hundreds of entries in a row and frees them all
// together when the page goes; with the pool that is a handful of allocations per page instead of
// one per entry.
//
// The pool belongs to its owner and must outlive every container that uses it (declare it first).
// Only single nodes of up to kLargestNode bytes come from the chunks; arrays (a hash table's
// buckets) and larger objects go to the heap as usual. The chunks are given back when the pool
// is destroyed. Not thread-safe: every owner is reached under the manager's critical section.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <iterator>
#include <new>
#include <utility>
#include <vector>

namespace vantu {

class NodePool {
public:
    static constexpr size_t kGrain = 16;
    static constexpr size_t kLargestNode = 256;

    NodePool() = default;
    ~NodePool() {
        for (void* chunk : m_chunks) ::operator delete(chunk);
    }
    NodePool(const NodePool&) = delete;
    NodePool& operator=(const NodePool&) = delete;

    void* Take(size_t size) {
        const size_t grains = Grains(size);
        if (grains > kClasses) return ::operator new(size);
        if (FreeNode* node = m_free[grains - 1]) {
            m_free[grains - 1] = node->next;
            return node;
        }
        const size_t bytes = grains * kGrain;
        if (m_left < bytes) NewChunk();
        void* at = m_next;
        m_next += bytes;
        m_left -= bytes;
        return at;
    }

    // Takes every node back at once and frees the chunks: for an owner whose containers hold no
    // node any more, or whose nodes need no destructor and are all dropped together.
    void Clear() noexcept {
        for (void* chunk : m_chunks) ::operator delete(chunk);
        m_chunks.clear();
        std::fill(std::begin(m_free), std::end(m_free), nullptr);
        m_chunkBytes = 0;
        m_next = nullptr;
        m_left = 0;
    }

    // Exchanges every node and chunk with `other`: each pool then holds the nodes the other held.
    void Swap(NodePool& other) noexcept {
        std::swap(m_free, other.m_free);
        m_chunks.swap(other.m_chunks);
        std::swap(m_chunkBytes, other.m_chunkBytes);
        std::swap(m_next, other.m_next);
        std::swap(m_left, other.m_left);
    }

    // Room for up to `most` nodes of `size` bytes in a row in the current chunk (a new one, as
    // Take makes it, when that has no room for one): the first of them; *count says how many fit.
    // The nodes are made there one after another (each Rounded(size) bytes past the last) and
    // taken with Took; until then they are the pool's. Only for sizes up to kLargestNode.
    void* Room(size_t size, size_t most, size_t* count) {
        const size_t bytes = Rounded(size);
        if (m_left < bytes) NewChunk();
        *count = std::min(most, m_left / bytes);
        return m_next;
    }
    // Takes the first `count` nodes of the room Room made, which nothing else took meanwhile.
    void Took(size_t size, size_t count) noexcept {
        const size_t bytes = Rounded(size) * count;
        m_next += bytes;
        m_left -= bytes;
    }
    // The bytes a node of `size` takes in a chunk.
    static constexpr size_t Rounded(size_t size) { return Grains(size) * kGrain; }

    void Give(void* node, size_t size) noexcept {
        const size_t grains = Grains(size);
        if (grains > kClasses) return ::operator delete(node);
        auto* free = static_cast<FreeNode*>(node);
        free->next = m_free[grains - 1];
        m_free[grains - 1] = free;
    }

private:
    struct FreeNode {
        FreeNode* next;
    };
    static constexpr size_t kClasses = kLargestNode / kGrain;
    static constexpr size_t kFirstChunk = 4096;
    static constexpr size_t kLargestChunk = 64 * 1024;

    static constexpr size_t Grains(size_t size) { return size == 0 ? 1 : (size + kGrain - 1) / kGrain; }

    void NewChunk() {
        // Chunks grow with the owner: a small table takes one small chunk, a large one few large ones.
        const size_t bytes = m_chunks.empty() ? kFirstChunk : std::min(kLargestChunk, m_chunkBytes * 2);
        m_chunks.reserve(m_chunks.size() + 1);
        auto* chunk = static_cast<uint8_t*>(::operator new(bytes));
        m_chunks.push_back(chunk);
        m_chunkBytes = bytes;
        m_next = chunk;
        m_left = bytes;
    }

    FreeNode* m_free[kClasses] = {};
    std::vector<void*> m_chunks;
    size_t m_chunkBytes = 0;
    uint8_t* m_next = nullptr;
    size_t m_left = 0;
};

// The allocator that standard containers take for a pool. Single objects come from the pool, arrays
// from the heap.
template <class T> class PoolAllocator {
public:
    using value_type = T;
    static_assert(alignof(T) <= NodePool::kGrain, "pool nodes are aligned to the grain only");

    explicit PoolAllocator(NodePool& pool) noexcept : m_pool(&pool) {}
    template <class U> PoolAllocator(const PoolAllocator<U>& other) noexcept : m_pool(other.Pool()) {}

    T* allocate(size_t n) {
        if (n == 1) return static_cast<T*>(m_pool->Take(sizeof(T)));
        return std::allocator<T>().allocate(n);
    }
    void deallocate(T* p, size_t n) noexcept {
        if (n == 1) return m_pool->Give(p, sizeof(T));
        std::allocator<T>().deallocate(p, n);
    }
    NodePool* Pool() const noexcept { return m_pool; }

    template <class U> bool operator==(const PoolAllocator<U>& other) const noexcept {
        return m_pool == other.Pool();
    }

private:
    NodePool* m_pool;
};

} // namespace vantu
