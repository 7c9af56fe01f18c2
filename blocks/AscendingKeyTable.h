// Values under 32-bit keys that are handed out in ascending order and never reused: the text ranges
// and the offset anchors of a page.
//
// The values lie in ascending key in one array, and a hash of the keys (made at the first search)
// finds any of them in constant time, however many there are: a page's letter edits and its runs' searches look ranges up by the
// thousand. A new key is above every key held, so it goes at the end. An erased value leaves a hole
// that walks pass over; once the holes outnumber the values they are squeezed out, so that every
// change costs a constant on average and a walk costs the values it passes.
//
// Positions (size_t) name slots of the array and stay valid until the next erase; End() means
// none, and stays none when values are appended (as a cursor at the end of a map stays there). Loading takes values in stored order (LoadAppend) and puts them in key order once
// (LoadDone): of a key stored twice the later value holds.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vantu {

template <class V> class AscendingKeyTable {
public:
    struct Slot {
        uint32_t key;
        bool live;
        V value;
    };

    static constexpr size_t kEnd = static_cast<size_t>(-1);

    size_t Size() const { return m_live; }
    static constexpr size_t End() { return kEnd; }
    uint32_t KeyAt(size_t at) const { return m_slots[at].key; }
    V& ValueAt(size_t at) { return m_slots[at].value; }
    const V& ValueAt(size_t at) const { return m_slots[at].value; }

    // The position of `key`'s value, or End().
    size_t Find(uint32_t key) const {
        if (m_buckets.empty()) {
            if (m_slots.empty()) return End();
            Rehash(m_slots.size());
        }
        for (size_t b = Bucket(key);; b = (b + 1) & (m_buckets.size() - 1)) {
            const uint32_t held = m_buckets[b];
            if (held == 0) return End();
            const Slot& s = m_slots[held - 1];
            if (s.key == key) return s.live ? held - 1 : End();
        }
    }
    // The first value at or after `at`, or End().
    size_t NextLive(size_t at) const {
        while (at < m_slots.size() && !m_slots[at].live) ++at;
        return at < m_slots.size() ? at : kEnd;
    }

    // Stores `value` under `key`, which must be above every key held; returns its position.
    size_t Append(uint32_t key, const V& value) {
        // Room first (growing by half at least, as the vector itself would): a failure leaves the
        // table as it was.
        if (m_slots.size() == m_slots.capacity())
            m_slots.reserve(std::max<size_t>(kLeastRoom, m_slots.size() + m_slots.size() / 2));
        const bool hashed = !m_buckets.empty();
        if (hashed && (m_slots.size() + 1) * 2 > m_buckets.size()) Rehash(m_slots.size() + 1);
        m_slots.push_back(Slot{key, true, value});
        ++m_live;
        if (hashed) Place(m_slots.size() - 1);
        return m_slots.size() - 1;
    }

    // Erases the value at `at`. A cursor (a position, or End()) standing on it moves to the next
    // value; every cursor passed stays on its value when the holes are squeezed out.
    template <class... Cursors> void Erase(size_t at, Cursors&... cursors) {
        ((cursors = cursors == at ? NextLive(at + 1) : cursors), ...);
        m_slots[at].live = false;
        --m_live;
        const size_t holes = m_slots.size() - m_live;
        if (holes > m_live && holes >= kLeastSqueeze) Squeeze(cursors...);
    }

    // Calls f(key, value) for every value in key order.
    template <class F> void ForEach(F&& f) const {
        for (const Slot& s : m_slots)
            if (s.live) f(s.key, s.value);
    }
    // Calls f(value) for every value, in no promised order, to change it in place.
    template <class F> void ForEachValue(F&& f) {
        for (Slot& s : m_slots)
            if (s.live) f(s.value);
    }

    // Loading: room for `n` values.
    void Reserve(size_t n) { m_slots.reserve(n); }
    void LoadAppend(uint32_t key, const V& value) {
        m_slots.push_back(Slot{key, true, value});
        ++m_live;
    }
    void LoadDone() {
        // Stored lists come in ascending key; any other order is put right, and of a key stored
        // twice the later value holds.
        const auto byKey = [](const Slot& a, const Slot& b) { return a.key < b.key; };
        const auto notAbove = [](const Slot& a, const Slot& b) { return a.key >= b.key; };
        if (std::adjacent_find(m_slots.begin(), m_slots.end(), notAbove) != m_slots.end()) {
            std::stable_sort(m_slots.begin(), m_slots.end(), byKey);
            std::vector<Slot> kept;
            kept.reserve(m_slots.size());
            for (size_t i = 0; i < m_slots.size(); ++i)
                if (i + 1 == m_slots.size() || m_slots[i + 1].key != m_slots[i].key) kept.push_back(m_slots[i]);
            m_slots.swap(kept);
            m_live = m_slots.size();
        }
    }

private:
    // Holes are left alone while there are fewer than this many: small tables squeeze rarely.
    static constexpr size_t kLeastSqueeze = 32;
    static constexpr size_t kLeastRoom = 8;

    // Fibonacci hashing: consecutive keys land far apart, so linear probing stays short.
    size_t Bucket(uint32_t key) const { return static_cast<uint32_t>(key * 0x9E3779B1u) >> m_shift; }

    void Place(size_t at) const {
        size_t b = Bucket(m_slots[at].key);
        while (m_buckets[b] != 0) b = (b + 1) & (m_buckets.size() - 1);
        m_buckets[b] = static_cast<uint32_t>(at + 1);
    }

    // Buckets for `n` slots, at most half of them used, and every slot placed again.
    void Rehash(size_t n) const {
        unsigned bits = 4;
        while ((size_t{1} << bits) < n * 2) ++bits;
        std::vector<uint32_t> buckets(size_t{1} << bits, 0);
        m_buckets.swap(buckets);
        m_shift = 32 - bits;
        for (size_t i = 0; i < m_slots.size(); ++i) Place(i);
    }

    template <class... Cursors> void Squeeze(Cursors&... cursors) {
        size_t to = 0;
        for (size_t from = 0; from < m_slots.size(); ++from) {
            ((cursors = cursors == from ? to : cursors), ...);
            if (m_slots[from].live) m_slots[to++] = m_slots[from];
        }
        m_slots.resize(to);
        // The next search hashes the keys that are left.
        std::vector<uint32_t>().swap(m_buckets);
    }

    std::vector<Slot> m_slots;
    // A slot's position + 1; 0 is an empty bucket. Made by the first search, so that a table that is
    // loaded, walked and written is never hashed.
    mutable std::vector<uint32_t> m_buckets;
    mutable unsigned m_shift = 32;
    size_t m_live = 0;
};

} // namespace vantu
