// The offset anchors of one physical page (object type 51): letter positions under stable keys that
// move with the page's letter edits.
//
// Zones, cells, word infos and text lines keep the keys of their begin and end anchors and ask for
// the anchors' current positions. Keys start at 1 and are never reused; key 0 means "no anchor". A
// key that names no anchor is L_ERROR_RANGE "Not found".
//
// Every change marks the object modified in its table first, so a read-only file refuses the call
// (L_ERROR_READONLY "Cant Modify object") before anything changes. The shifts run in time linear in the
// number of anchors.
//
// Stored record after the base part: u32 count (anchors + spare entries); per anchor u32 key and the
// position as a u32, in ascending key order; the spare entries as eight zero bytes. The next key is
// not stored: loading makes it one above the highest key read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "VantuRecords.h"
#include "blocks/AscendingKeyTable.h"
#include "core/VantuObject.h"

class CLOffsetList;

// Implemented by the object that owns a page's offset list (the physical page), so that the other
// lists of the page (the word-info list) can look its anchors up.
class IOffsetListOwner {
public:
    // The page's offset list, null when it has none.
    virtual CLOffsetList* GetOffsetList() = 0;

protected:
    ~IOffsetListOwner() = default;
};

class CLOffsetList : public CVantuObject {
public:
    // A new list: no anchors, next key 1, two spare entries.
    CLOffsetList(CVantuObjList* table, uint32_t parentLocalId);
    // The load form for a record of `expectedType` (51).
    CLOffsetList(CVantuObjList* table, uint32_t expectedType, CLObjData& record);
    // Reads a record as the load form does and keeps nothing (the factory's record check).
    static void CheckRecord(CVantuObjList& table, CLObjData& record);
    ~CLOffsetList() override;

    // Stores the position under a new key and returns the key.
    uint32_t Add(int32_t position);
    void Remove(uint32_t key);
    int32_t Get(uint32_t key);
    // The anchor at the walk cursor and a step forward: 1, or 0 at the end. The cursor stands on the
    // first anchor after loading and stays where it is when the list is saved; an anchor that is
    // removed moves it to the next one.
    int32_t Next(uint32_t* key, int32_t* position);

    // n letters were inserted at `pos`: every position at pos or beyond grows by n.
    void ShiftAfterInsert(int32_t pos, uint32_t n);
    // The letters [first, last) were deleted: positions inside move to first, positions at or after
    // last move back by the number deleted.
    void AdjustAfterDelete(_LS_COUNTRANGE deleted);

    void Dump(char* buffer, size_t size) override;
    void Write(CLObjData& buffer) override;
    // A slot after Write that does nothing.
    virtual void ReservedAfterWrite() {}

    // For tests and dumps.
    uint64_t GetNextKey() const { return m_nextKey; }
    uint32_t GetSpareCount() const { return m_spare; }
    size_t GetCount() const { return m_anchors.Size(); }

private:
    using Table = vantu::AscendingKeyTable<int32_t>;
    // The position of `key`'s anchor; L_ERROR_RANGE "Not found" when it has none.
    size_t Find(uint32_t key);

    // The anchors in ascending key (keys are handed out in ascending order), each found by its key
    // in constant time.
    Table m_anchors;
    size_t m_cursor = Table::End();
    // Kept in 64 bits: after key 0xFFFFFFFF it reaches 2^32, which means no key is left.
    uint64_t m_nextKey = 1;
    uint32_t m_spare = 2;
};
