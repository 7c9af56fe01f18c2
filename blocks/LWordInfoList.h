// The word infos of one physical page in page order, each with the keys of the two offset anchors
// that mark where its word begins and ends among the letters (object type 52).
//
// The list's parent is the physical page, which must implement IOffsetListOwner (LOffsetList.h):
// the walk looks the anchor keys up in the page's offset list and can be limited to the words that
// touch a span of letters. Entries whose word info no longer exists in the object table are dropped
// as the walk, the count and the save meet them.
//
// One walk per list: InitIterator / InitIteratorInRange start it, Next advances it, and Remove and
// SetRange move its cursor. Writing (a save) leaves the walk where it was, with its filter; only
// a vanished entry under the cursor is stepped over. An id that is not listed is L_ERROR_OBJID "Id not found",
// naming the id. Every change is refused on a read-only file (L_ERROR_READONLY "Cant Modify
// object") before anything changes. Finding an entry by id does not walk the list.
//
// Stored record after the base part: u32 count (entries + spare entries); per entry u32 word-info
// local id, u32 begin key, u32 end key; the spare entries as twelve zero bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <unordered_map>
#include <vector>

#include "VantuRecords.h"
#include "core/NodePool.h"
#include "core/VantuObject.h"

class CLWordInfoList : public CVantuObject {
public:
    struct Entry {
        uint32_t id;
        uint32_t beginKey; // 0 until set
        uint32_t endKey;   // 0 until set
    };

    // A new list: no entries, two spare entries, no filter.
    CLWordInfoList(CVantuObjList* table, uint32_t parentLocalId);
    // The load form for a record of `expectedType` (52).
    CLWordInfoList(CVantuObjList* table, uint32_t expectedType, CLObjData& record);
    // Reads a record as the load form does and keeps nothing (the factory's record check).
    static void CheckRecord(CVantuObjList& table, CLObjData& record);
    ~CLWordInfoList() override;

    // Appends an entry without anchors. Id 0 is refused with L_ERROR_PARAMETER: it would be stored
    // as a spare entry and make the record unreadable.
    void Add(uint32_t id);
    // Removes the entry of `id`; the cursor moves to the entry after it. When the word info no
    // longer exists the entry is still removed, but the call fails with L_ERROR_PARAMETER "Object
    // was deleted" and neither the spare count nor the modified mark change.
    void Remove(uint32_t id);
    // Stores both keys in the entry of `id`; the cursor stands on that entry afterwards.
    void SetRange(uint32_t id, uint32_t beginKey, uint32_t endKey);

    // The walk from the first entry, unfiltered / limited to words with an anchor in [first, last).
    void InitIterator();
    void InitIteratorInRange(_LS_COUNTRANGE letters);
    // The next entry that passes the filter: 1 and its id, with its letters (begin, end) in `range`
    // when given; 0 and id 0 at the end and at an entry whose anchors are not set, which ends the
    // walk. The parent page is locked for the length of the call: L_ERROR_OBJID "Parent
    // PhysicalPage not exist" when there is none.
    int32_t Next(uint32_t* id, _LS_COUNTRANGE* range = nullptr);
    // The number of entries after dropping the vanished ones.
    uint32_t GetCount();
    // The entry at the cursor and a step forward (vanished entries dropped, no filter, no letter
    // lookup): 1, or 0 at the end.
    int32_t NextEntry(Entry* entry);

    void Dump(char* buffer, size_t size) override;
    void Write(CLObjData& buffer) override;

    // For tests and dumps.
    uint32_t GetSpareCount() const { return m_spare; }
    bool HasFilter() const { return m_filterFirst >= 0; }

private:
    using List = std::list<Entry, vantu::PoolAllocator<Entry>>;
    using Iter = List::iterator;

    void Append(const Entry& entry);
    // The first entry of `id`, or end().
    Iter Find(uint32_t id);
    Iter FindOrFail(uint32_t id);
    // Unlinks and frees an entry; a cursor standing on it moves to the next entry.
    void Unlink(Iter at);
    bool Vanished(uint32_t id);
    void DropVanished();

    vantu::NodePool m_pool; // the nodes of the list and of its index; before both
    List m_entries{List::allocator_type(m_pool)};
    // The first entry of every id and how often the id is listed, so that finding an entry does
    // not walk the list.
    struct Slot {
        Iter first;
        uint32_t count;
    };
    using IndexMap = std::unordered_map<uint32_t, Slot, std::hash<uint32_t>, std::equal_to<uint32_t>,
                                        vantu::PoolAllocator<std::pair<const uint32_t, Slot>>>;
    IndexMap m_index{0, std::hash<uint32_t>(), std::equal_to<uint32_t>(), IndexMap::allocator_type(m_pool)};
    Iter m_cursor;
    uint32_t m_spare = 2;
    int32_t m_filterFirst = -1;
    int32_t m_filterLast = 0;
};
