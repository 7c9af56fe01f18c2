// The text ranges of one physical page, each under a stable identifier (object type 50).
//
// A range is the half-open letter span [first, last). Paragraphs, text lines, cross references,
// field codes, form fields and character-format runs refer to their letters through a range id, and
// the page forwards every letter insertion and deletion here, so their text follows the letters.
// Ids start at 1 and are never reused: each new range gets the highest id issued so far plus 1; id 0
// means "no range".
//
// Every change marks the object modified in its table first, so a read-only file refuses the call
// (L_ERROR_READONLY "Cant Modify object") before anything changes. An id that names no range is
// L_ERROR_RANGE "Not found". A range is found by its id in constant time, however many the page
// holds (its runs look their ranges up at every step of their searches); the shifts run in time
// linear in the number of ranges.
//
// Stored record after the base part: u32 count (ranges + spare entries); per range u32 id, i32
// first, i32 last, in ascending id order; the spare entries as twelve zero bytes; u32 last id.
#pragma once

#include <cstddef>
#include <cstdint>

#include "VantuRecords.h"
#include "blocks/AscendingKeyTable.h"
#include "core/VantuObject.h"

class CLRangeList : public CVantuObject {
public:
    // A new list: no ranges, no id issued, two spare entries.
    CLRangeList(CVantuObjList* table, uint32_t parentLocalId);
    // The load form for a record of `expectedType` (50).
    CLRangeList(CVantuObjList* table, uint32_t expectedType, CLObjData& record);
    // Reads a record as the load form does and keeps nothing (the factory's record check).
    static void CheckRecord(CVantuObjList& table, CLObjData& record);
    ~CLRangeList() override;

    // Stores the range under a new id and returns it.
    uint32_t Add(_LS_COUNTRANGE range);
    // [first, last) of `id` becomes [first, pos) and [pos, last) is stored under a new id, which is
    // returned. `pos` is not checked against the range.
    uint32_t Split(uint32_t id, int32_t pos);
    // id1's range takes id2's last and id2 goes; returns id1. Merging a range with itself changes
    // nothing.
    uint32_t Merge(uint32_t id1, uint32_t id2);
    // Id 0 gives (0, 0), records the last error "Null Range Id" and logs it; nothing is thrown.
    void Get(uint32_t id, _LS_COUNTRANGE* range);
    void Set(uint32_t id, _LS_COUNTRANGE range);
    // Deletes one range; Delete() without an id deletes the list as an object.
    void Delete(uint32_t id);
    using CVantuObject::Delete;
    // The range at the walk cursor and a step forward: 1, or 0 at the end. The cursor stands on the
    // first range after loading and stays where it is when the list is saved; erasing the range it
    // stands on moves it to the next one.
    int32_t Next(uint32_t* id, _LS_COUNTRANGE* range);

    // n letters were inserted after letter `pos` (-1: in front of the first letter). A bound b above
    // pos (and not 0) grows by n; for -1, a range starting at 0 keeps starting there and takes the
    // new letters in.
    void ShiftAfterInsert(int32_t pos, uint32_t n);
    // The letters [first, last) were deleted: bounds inside move to first, bounds at or after last
    // move back by the number deleted (never below 0).
    void AdjustAfterDelete(_LS_COUNTRANGE deleted);

    void Dump(char* buffer, size_t size) override;
    void Write(CLObjData& buffer) override;
    // A slot after Write that does nothing.
    virtual void ReservedAfterWrite() {}

    // For the holders' dumps and for tests.
    uint32_t GetLastId() const { return m_lastId; }
    uint32_t GetSpareCount() const { return m_spare; }
    size_t GetCount() const { return m_ranges.Size(); }
    // Calls f(id, range) for every range in id order; f must not change the list.
    template <class F> void ForEachRange(F&& f) const { m_ranges.ForEach(f); }

private:
    using Table = vantu::AscendingKeyTable<_LS_COUNTRANGE>;

    // The position of `id`'s range; L_ERROR_RANGE "Not found" when it has none.
    size_t Find(uint32_t id);
    // Erases a range; a walk cursor standing on it moves to the next range.
    void Erase(size_t at);
    uint32_t NextId() const;
    void SpareAfterAdd() { m_spare = m_spare == 0 ? 2 : m_spare - 1; }

    Table m_ranges;
    size_t m_cursor = Table::End();
    uint32_t m_lastId = 0;
    uint32_t m_spare = 2;
};
