// An ordered list of 16-bit strings with one built-in cursor (a word info's alternative words).
//
// Every string that enters the list is cut at its first zero unit; duplicates are allowed and two
// strings are equal when they hold the same units. The cursor stands on an entry or at the end; a
// list that was never walked counts as standing at the end.
//
// Stored form: u32 count, then each string as a 16-bit string. Writing leaves the cursor where it
// was (a save may come between two steps of a walk); reading appends the strings and puts the
// cursor on the first.
//
// Failures: Remove of a missing string is L_ERROR_OBJID "String not found"; a failure of the list's
// own storage is L_FERROR_INTERNAL with the container-failure message. Not thread-safe: reached
// only inside the manager's critical section.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "VantuTypes.h"
#include "codec/LObjData.h"

class CLObjData;

class CLStrList {
public:
    CLStrList();
    ~CLStrList();
    CLStrList(const CLStrList&) = delete;
    CLStrList& operator=(const CLStrList&) = delete;

    // Frees every string; the cursor stands at the end.
    void Clear();
    // The stored form mirrors the entries: the u32 count, then per string its u32 length and its
    // units, so beside its holder's object part a record holds no more than kMaxUnits of them.
    static constexpr uint64_t kMaxUnits =
        vantu::RecordEntriesMax(vantu::kRecordBaseBytes + 4, sizeof(char16_t));
    // Appends a copy of the units before the first zero unit; the cursor does not move. A null
    // text is refused with L_ERROR_PARAMETER, one that would take the list past kMaxUnits (each
    // entry's length takes two) with L_ERROR_PARAMETER "too many string units for one record ...".
    void Add(const VWCHAR* text);
    void Add(std::u16string_view text);
    // Removes one equal string: the one under the cursor when it is equal, else the first equal one
    // from the start. The cursor then stands on the entry after the removed one. A missing string
    // fails with "String not found" and leaves the cursor at the end.
    void Remove(const VWCHAR* text);
    void Remove(std::u16string_view text);
    // Puts the cursor on the first entry (the end for an empty list).
    void InitIterator();
    // At the end: 0 and `out` untouched. Otherwise copies the string at the cursor into `out`,
    // steps the cursor and returns 1.
    int32_t Next(std::u16string& out);
    uint32_t GetCount() const { return m_count; }

    // The stored form (see above). Read appends to the list and returns the data-remains flag.
    void Write(CLObjData& buffer);
    bool Read(CLObjData& buffer);

private:
    // The cursor at the end stays there when strings are added, as a list's end would.
    static constexpr size_t kEnd = static_cast<size_t>(-1);
    // Each entry stands in m_units as its unit count (two units, the low half first) followed by
    // its units; an entry is known by the place of its count.
    static constexpr size_t kCountUnits = 2;
    size_t LengthAt(size_t at) const {
        return static_cast<size_t>(m_units[at]) | (static_cast<size_t>(m_units[at + 1]) << 16);
    }
    std::u16string_view EntryAt(size_t at) const {
        return std::u16string_view(m_units.data() + at + kCountUnits, LengthAt(at));
    }
    // The place of the entry after the one at `at`; m_units.size() after the last one.
    size_t NextAt(size_t at) const { return at + kCountUnits + LengthAt(at); }
    // `at`, or kEnd when no entry stands there.
    size_t At(size_t at) const { return at < m_units.size() ? at : kEnd; }
    // Appends an entry of `cut`, which holds no zero unit; on failure the list is unchanged.
    void Append(std::u16string_view cut);

    // Every string in one block: a word's few alternatives cost one allocation at most, and a
    // short one none.
    std::u16string m_units;
    uint32_t m_count = 0;
    size_t m_cursor = kEnd;
};
