// The index of an object table: its entries by local id, in ascending order.
//
// Every table hands out its local ids densely (1, 2, 3, ...), so nearly every id of a file falls in
// one dense range from 0 up. That range has a direct table, one pointer per id (null where the id
// has no entry): finding an entry costs one array access, and walking the range in order a scan
// along the table. An entry entered in the range is a single node of the index's pool, so it needs
// no tree node and no rebalancing, and the pool frees all of them at once. An id above the range
// (a stray large id a damaged or odd file may bring) goes to a tree instead, so it costs a node and
// not a table up to its value.
//
// The range grows only while it stays in proportion to the entries (a few slots per entry and a
// small floor), so memory follows the entries, not the largest id. When it grows over ids of the
// tree, those entries stay in the tree and the direct table points to them as well; the ordered
// walk takes the direct table first, then the tree from the end of the range on.
//
// Entries are never moved: an entry keeps its address from its insertion to its erasure, whatever is
// entered meanwhile (a caller building an entry's object may enter other entries). An iterator stays
// valid as long as its entry lives; end() stays end().
//
// The entry type has no destructor to run: clear() gives the pool's nodes back wholesale.
// Not thread-safe: the owning table is reached under the manager's critical section.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <map>
#include <new>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/NodePool.h"

namespace vantu {

template <class T> class EntryIndex {
    static_assert(std::is_trivially_destructible_v<T>, "entries are released without destructors");

public:
    using value_type = std::pair<const uint32_t, T>;

private:
    // Entries of the range are single pool nodes, which clear() drops with the pool's chunks.
    static_assert(sizeof(value_type) <= NodePool::kLargestNode && alignof(value_type) <= NodePool::kGrain,
                  "an entry fits a pool node");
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
        Iter(const Iter<false>& other) noexcept
            : m_owner(other.m_owner), m_at(other.m_at), m_tree(other.m_tree) {}

        reference operator*() const noexcept { return *m_at; }
        pointer operator->() const noexcept { return m_at; }
        Iter& operator++() noexcept {
            if (m_at->first < m_owner->m_dense) {
                if (value_type* next = m_owner->NextDense(m_at->first + 1)) {
                    m_at = next;
                    return *this;
                }
                m_tree = m_owner->TreeAfterDense();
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
        Iter(Owner* owner, pointer at, MapIt tree = MapIt()) noexcept
            : m_owner(owner), m_at(at), m_tree(tree) {}

        Owner* m_owner = nullptr;
        pointer m_at = nullptr; // null at end()
        MapIt m_tree{};         // the entry's place in the tree while its id is above the dense range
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
            return TreeAt<iterator>(this, TreeAfterDense());
        }
        return TreeAt<iterator>(this, m_map.lower_bound(id));
    }

    // The entry of `id` made from `args` when there is none; the existing one (untouched) and false
    // otherwise.
    // Inline: the opening enters every record of a page through it.
    template <class... Args> [[gnu::always_inline]] std::pair<iterator, bool> try_emplace(uint32_t id, Args&&... args) {
        if (id >= m_dense && !Widen(id)) return TreeEmplace(id, std::forward<Args>(args)...);
        if (value_type* at = m_direct[id]) return {iterator(this, at), false};
        void* node = m_pool.Take(sizeof(value_type));
        value_type* at;
        try {
            at = ::new (node) value_type(std::piecewise_construct, std::forward_as_tuple(id),
                                         std::forward_as_tuple(std::forward<Args>(args)...));
        } catch (...) {
            m_pool.Give(node, sizeof(value_type));
            throw;
        }
        m_direct[id] = at;
        ++m_denseCount;
        return {iterator(this, at), true};
    }

    // Removes the entry; returns the one after it.
    iterator erase(iterator it) noexcept {
        iterator next = std::next(it);
        const uint32_t id = it->first;
        if (id >= m_dense) {
            m_map.erase(it.m_tree);
            return next;
        }
        value_type* at = m_direct[id];
        m_direct[id] = nullptr;
        if (!m_map.empty() && m_map.begin()->first <= id) {
            // The range may have grown over this id after the tree took it.
            auto inTree = m_map.find(id);
            if (inTree != m_map.end() && &*inTree == at) {
                m_map.erase(inTree);
                return next;
            }
        }
        m_pool.Give(at, sizeof(value_type));
        --m_denseCount;
        return next;
    }

    // Takes over every entry of `other`, whose entries all lie in its dense range, when this index
    // is empty: the entries keep their addresses, and `other` is left empty. False, with nothing
    // changed, otherwise.
    bool AdoptDense(EntryIndex& other) noexcept {
        if (!empty() || !m_map.empty() || !other.m_map.empty()) return false;
        m_pool.Swap(other.m_pool);
        m_direct.swap(other.m_direct);
        std::swap(m_dense, other.m_dense);
        std::swap(m_denseCount, other.m_denseCount);
        other.clear();
        return true;
    }

    void clear() noexcept {
        m_map.clear();
        m_direct.clear();
        m_dense = 0;
        m_denseCount = 0;
        m_pool.Clear();
    }

private:
    static constexpr size_t kDenseFloor = 64;

    // The first entry of the direct table whose id is `from` or above, null when there is none.
    value_type* NextDense(uint32_t from) const noexcept {
        for (size_t id = from; id < m_direct.size(); ++id)
            if (m_direct[id]) return m_direct[id];
        return nullptr;
    }
    // Where the tree goes on after the dense range.
    typename Map::iterator TreeAfterDense() noexcept { return m_map.lower_bound(m_dense); }
    typename Map::const_iterator TreeAfterDense() const noexcept { return m_map.lower_bound(m_dense); }

    // Takes `id` into the dense range when the range may grow so far, that is while it keeps to a
    // few slots per entry; false when it may not. The range grows at least twofold, within the same
    // bound.
    bool Widen(uint32_t id) {
        const size_t limit = 4 * size() + kDenseFloor;
        if (id >= limit) return false;
        const size_t old = m_dense;
        const size_t wanted = std::min(limit, std::max({size_t{id} + 1, 2 * old, kDenseFloor}));
        m_direct.resize(wanted, nullptr);
        m_dense = static_cast<uint32_t>(wanted);
        for (auto at = m_map.lower_bound(static_cast<uint32_t>(old)); at != m_map.end() && at->first < wanted;
             ++at)
            m_direct[at->first] = &*at;
        return true;
    }

    template <class... Args> std::pair<iterator, bool> TreeEmplace(uint32_t id, Args&&... args) {
        // Tree ids mostly come in ascending order too: such an id goes straight to the end.
        if (m_map.empty() || std::prev(m_map.end())->first < id) {
            auto it = m_map.emplace_hint(m_map.end(), std::piecewise_construct, std::forward_as_tuple(id),
                                         std::forward_as_tuple(std::forward<Args>(args)...));
            return {TreeAt<iterator>(this, it), true};
        }
        auto [it, inserted] = m_map.try_emplace(id, std::forward<Args>(args)...);
        return {TreeAt<iterator>(this, it), inserted};
    }

    template <class It, class Owner, class MapIt> static It TreeAt(Owner* owner, MapIt it) noexcept {
        return It(owner, it == owner->m_map.end() ? nullptr : &*it, it);
    }
    template <class It, class Owner> static It First(Owner* owner) noexcept {
        if (value_type* at = owner->NextDense(0)) return It(owner, at);
        return TreeAt<It>(owner, owner->TreeAfterDense());
    }
    template <class It, class Owner> static It Find(Owner* owner, uint32_t id) noexcept {
        if (id < owner->m_dense) return It(owner, owner->m_direct[id]);
        if (owner->m_map.empty()) return owner->end();
        return TreeAt<It>(owner, owner->m_map.find(id));
    }

    NodePool m_pool; // the entries of the range and the tree's nodes; before the tree, which gives them back
    Map m_map;       // the entries entered above the range at the time
    std::vector<value_type*> m_direct; // by id, below m_dense; null where the id has no entry
    uint32_t m_dense = 0;
    size_t m_denseCount = 0; // the entries of the range that are not in the tree
};

} // namespace vantu
