// The index of an object table: its entries by local id, in ascending order.
//
// Every table hands out its local ids densely (1, 2, 3, ...), so nearly every id of a file falls in
// one dense range from 0 up. The entries of that range live in fixed-size chunks, one slot per id
// with a presence bit: finding, entering and walking them costs an array access and a bit scan, and
// the chunks are freed wholesale, without a walk over the entries. An id above the dense range (a
// stray large id a damaged or odd file may bring) goes to a tree instead, so it costs a node and not
// an allocation up to its value.
//
// The dense range grows only while it stays in proportion to the entries (a few slots per entry
// and a small floor), and never past the smallest id of the tree: every tree id lies above every
// chunk id, so the walk in ascending order takes the chunks first and the tree after them. Entries
// are never moved: an entry keeps its address from its insertion to its erasure, whatever is
// entered meanwhile (a caller building an entry's object may enter other entries). An iterator
// stays valid as long as its entry lives; end() stays end().
//
// The entry type has no destructor to run (the chunks are released without calling one).
// Not thread-safe: the owning table is reached under the manager's critical section.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <new>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/NodePool.h"

namespace vantu {

template <class T> class EntryIndex {
    static_assert(std::is_trivially_destructible_v<T>, "chunk slots are released without destructors");

public:
    using value_type = std::pair<const uint32_t, T>;

private:
    using Map = std::map<uint32_t, T, std::less<uint32_t>, PoolAllocator<value_type>>;

    template <bool Const> class Iter {
        using Owner = std::conditional_t<Const, const EntryIndex, EntryIndex>;
        using MapIt = std::conditional_t<Const, typename Map::const_iterator, typename Map::iterator>;

    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = EntryIndex::value_type;
        using difference_type = std::ptrdiff_t;
        using pointer = std::conditional_t<Const, const value_type*, value_type*>;
        using reference = std::conditional_t<Const, const value_type&, value_type&>;

        Iter() = default;
        template <bool C = Const, std::enable_if_t<C, int> = 0>
        Iter(const Iter<false>& other) noexcept : m_owner(other.m_owner), m_at(other.m_at), m_tree(other.m_tree) {}

        reference operator*() const noexcept { return *m_at; }
        pointer operator->() const noexcept { return m_at; }
        Iter& operator++() noexcept {
            if (m_at->first < m_owner->m_dense) {
                if (value_type* next = m_owner->NextDense(m_at->first + 1)) {
                    m_at = next;
                    return *this;
                }
                m_tree = m_owner->m_map.begin();
            } else {
                ++m_tree;
            }
            m_at = m_tree == m_owner->m_map.end() ? nullptr : &*m_tree;
            return *this;
        }
        Iter operator++(int) noexcept {
            Iter before = *this;
            ++*this;
            return before;
        }
        // Every live entry has its own address; end() has none.
        bool operator==(const Iter& other) const noexcept { return m_at == other.m_at; }
        bool operator!=(const Iter& other) const noexcept { return m_at != other.m_at; }

    private:
        friend class EntryIndex;
        friend class Iter<true>;
        Iter(Owner* owner, pointer at, MapIt tree = MapIt()) noexcept : m_owner(owner), m_at(at), m_tree(tree) {}

        Owner* m_owner = nullptr;
        pointer m_at = nullptr; // null at end()
        MapIt m_tree{};         // the entry's place in the tree when it is a tree entry
    };

public:
    using iterator = Iter<false>;
    using const_iterator = Iter<true>;

    EntryIndex() : m_map(typename Map::allocator_type(m_pool)) {}
    EntryIndex(const EntryIndex&) = delete;
    EntryIndex& operator=(const EntryIndex&) = delete;

    iterator begin() noexcept { return First<iterator>(this); }
    const_iterator begin() const noexcept { return First<const_iterator>(this); }
    iterator end() noexcept { return iterator(this, nullptr, m_map.end()); }
    const_iterator end() const noexcept { return const_iterator(this, nullptr, m_map.end()); }
    size_t size() const noexcept { return m_denseCount + m_map.size(); }
    bool empty() const noexcept { return size() == 0; }
    size_t count(uint32_t id) const noexcept { return find(id) == end() ? 0 : 1; }

    iterator find(uint32_t id) noexcept { return Find<iterator>(this, id); }
    const_iterator find(uint32_t id) const noexcept { return Find<const_iterator>(this, id); }

    // The first entry whose id is not below `id`.
    iterator lower_bound(uint32_t id) noexcept {
        if (id < m_dense) {
            if (value_type* at = NextDense(id)) return iterator(this, at);
            return TreeAt<iterator>(this, m_map.begin());
        }
        return TreeAt<iterator>(this, m_map.lower_bound(id));
    }

    // The entry of `id` made from `args` when there is none; the existing one (untouched) and false
    // otherwise.
    template <class... Args> std::pair<iterator, bool> try_emplace(uint32_t id, Args&&... args) {
        if (id >= m_dense) Widen(id);
        if (id < m_dense) {
            std::unique_ptr<Chunk>& chunk = m_chunks[id / kChunkSlots];
            if (!chunk) chunk = std::make_unique<Chunk>();
            const uint64_t bit = uint64_t{1} << (id % kChunkSlots);
            if (chunk->present & bit) return {iterator(this, chunk->At(id % kChunkSlots)), false};
            value_type* at = ::new (static_cast<void*>(chunk->slots[id % kChunkSlots]))
                value_type(std::piecewise_construct, std::forward_as_tuple(id),
                           std::forward_as_tuple(std::forward<Args>(args)...));
            chunk->present |= bit;
            ++m_denseCount;
            return {iterator(this, at), true};
        }
        // Tree ids mostly come in ascending order too: such an id goes straight to the end.
        if (m_map.empty() || std::prev(m_map.end())->first < id) {
            auto it = m_map.emplace_hint(m_map.end(), std::piecewise_construct, std::forward_as_tuple(id),
                                         std::forward_as_tuple(std::forward<Args>(args)...));
            return {TreeAt<iterator>(this, it), true};
        }
        auto [it, inserted] = m_map.try_emplace(id, std::forward<Args>(args)...);
        return {TreeAt<iterator>(this, it), inserted};
    }

    // Removes the entry; returns the one after it.
    iterator erase(iterator it) noexcept {
        iterator next = std::next(it);
        const uint32_t id = it->first;
        if (id < m_dense) {
            m_chunks[id / kChunkSlots]->present &= ~(uint64_t{1} << (id % kChunkSlots));
            --m_denseCount;
        } else {
            m_map.erase(it.m_tree);
        }
        return next;
    }

    void clear() noexcept {
        m_map.clear();
        m_chunks.clear();
        m_dense = 0;
        m_denseCount = 0;
    }

private:
    static constexpr uint32_t kChunkSlots = 64; // one presence word per chunk
    static constexpr uint32_t kDenseFloor = 64;

    struct Chunk {
        uint64_t present = 0; // bit i: slot i holds an entry
        alignas(value_type) unsigned char slots[kChunkSlots][sizeof(value_type)];

        value_type* At(uint32_t slot) noexcept {
            return std::launder(reinterpret_cast<value_type*>(slots[slot]));
        }
    };

    // The first chunk entry whose id is `from` or above, null when there is none.
    value_type* NextDense(uint32_t from) const noexcept {
        size_t chunk = from / kChunkSlots;
        if (chunk >= m_chunks.size()) return nullptr;
        uint64_t bits = m_chunks[chunk] ? m_chunks[chunk]->present & (~uint64_t{0} << (from % kChunkSlots)) : 0;
        while (bits == 0) {
            if (++chunk == m_chunks.size()) return nullptr;
            if (m_chunks[chunk]) bits = m_chunks[chunk]->present;
        }
        return m_chunks[chunk]->At(static_cast<uint32_t>(__builtin_ctzll(bits)));
    }

    // Takes `id` into the dense range when the range may grow so far: `id` stays within a few slots
    // per entry and below every tree id. The range grows at least twofold, within the same bounds.
    void Widen(uint32_t id) {
        const size_t limit = 4 * size() + kDenseFloor;
        if (id >= limit) return;
        const size_t treeFirst = m_map.empty() ? limit : size_t{m_map.begin()->first};
        if (id >= treeFirst) return;
        size_t wanted = std::max({size_t{id} + 1, 2 * size_t{m_dense}, size_t{kDenseFloor}});
        wanted = std::min({wanted, limit, treeFirst});
        m_chunks.resize((wanted + kChunkSlots - 1) / kChunkSlots);
        m_dense = static_cast<uint32_t>(wanted);
    }

    template <class It, class Owner, class MapIt> static It TreeAt(Owner* owner, MapIt it) noexcept {
        return It(owner, it == owner->m_map.end() ? nullptr : &*it, it);
    }
    template <class It, class Owner> static It First(Owner* owner) noexcept {
        if (value_type* at = owner->NextDense(0)) return It(owner, at);
        return TreeAt<It>(owner, owner->m_map.begin());
    }
    template <class It, class Owner> static It Find(Owner* owner, uint32_t id) noexcept {
        if (id < owner->m_dense) {
            const Chunk* chunk = owner->m_chunks[id / kChunkSlots].get();
            if (chunk && (chunk->present >> (id % kChunkSlots) & 1))
                return It(owner, owner->m_chunks[id / kChunkSlots]->At(id % kChunkSlots));
            return owner->end();
        }
        if (owner->m_map.empty()) return owner->end();
        return TreeAt<It>(owner, owner->m_map.find(id));
    }

    NodePool m_pool; // the tree's nodes; before the tree, which gives them back
    Map m_map;       // the ids from m_dense up
    std::vector<std::unique_ptr<Chunk>> m_chunks; // chunk k: the ids k * kChunkSlots on; null when empty
    uint32_t m_dense = 0;                          // the ids below are held in the chunks
    size_t m_denseCount = 0;
};

} // namespace vantu
