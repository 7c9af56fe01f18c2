// The ordered list of the boxes and rule lines of an output section or output header/footer, with
// the paragraph each one is placed relative to.
//
// Every entry is keyed by the local id of its box or rule line and the list walks them in ascending
// key order. An entry has five words: box id (the key for a box, 0 for a rule line), two reserved
// words (always 0 here), relative-to paragraph id (0 for none) and rule-line id (the key for a rule
// line, 0 for a box). Local id 0 names no object and is refused as a key: its entry would be all
// zeros and read back as a spare entry.
//
// Cursors are those of the identifier lists (LLocalIdList.h): opaque handles looked up in the
// list's registry before use (an unknown handle is L_ERROR_PARAMETER and touches nothing; deleting
// one does nothing), a null handle selects the list's own cursor, a cursor that was never set
// stands at the end, and an entry that leaves the list first moves every cursor standing on it to
// the next entry. Cursors still registered when the list goes are logged "Don't delete Iterator".
//
// The spare count (the zero entries written after the live ones) is 2 for a new list; an add takes
// one, or makes it 2 when none is left; a removal gives one back.
//
// Walks relative to a paragraph. The next and previous operations start from the entry of a given
// key (the cursor is put on it; a key without entry yields 0 and leaves the cursor at the end),
// take that entry's relative-to paragraph, and step until an entry of the wanted kind relative to
// the same paragraph, or the end (stepping back from the first entry reaches the end). The cursor
// stays on the entry found, so a walk that passes back the key it got goes on from there.
//
// Failures are thrown as CLError: L_ERROR_OBJID "Can't find obj in boxList" for a relative-to
// paragraph of a key that is not in the list, "Can't find this object" for the removal or the
// exchange of such a key; a null out pointer where a result must be written is L_ERROR_PARAMETER;
// anything else the list's storage meets becomes L_FERROR_INTERNAL with the list container message.
// None of the operations marks the holder modified.
//
// No locking: reached only under the manager's critical section.
#pragma once

#include <cstdint>
#include <map>

#include "VantuTypes.h"
#include "core/LLocalIdList.h"

class CVantuObjList;
class CLObjData;

class CLBoxList : private vantu::CIdList<vantu::LocalIdTraits> {
public:
    struct BoxEntry {
        uint32_t boxId = 0;
        uint32_t reserved1 = 0;
        uint32_t reserved2 = 0;
        uint32_t relParId = 0;
        uint32_t ruleLineId = 0;
    };

    // An empty list of the holder's table; without one the log gets "May be Error: NULL pointer
    // to Vantu Document" and DeleteBoxListObjects does nothing.
    explicit CLBoxList(CVantuObjList* table);

    // The kind of an entry as the walks report it: a box entry has a box id.
    static constexpr uint32_t kBoxType = 40;
    static constexpr uint32_t kRuleLineType = 46;

    // Enters the box (or rule line) `id` with no relative-to paragraph. An id already in the list
    // keeps its entry as it was (kind and relative-to paragraph). The spare count follows the add
    // rule in either case. Id 0: L_ERROR_PARAMETER "L_NULL_ID", nothing changes.
    void AddBox(uint32_t id);
    void AddRuleLine(uint32_t id);
    // The same: the order is that of the keys, so `after` cannot change where the entry goes.
    void InsertBox(uint32_t after, uint32_t id);
    void InsertRuleLine(uint32_t after, uint32_t id);
    // Takes the entry of `id` out (cursors on it move on); spare count + 1.
    void Remove(uint32_t id);
    // Both keys must have entries; the order is that of the keys, so nothing moves.
    void ChangeBoxRuleLineOrder(uint32_t id1, uint32_t id2);
    void SetRelativeToParId(uint32_t id, uint32_t parId);
    // 0 when `id` is not in the list.
    void GetRelativeToParId(uint32_t id, uint32_t& parId) const;

    uint32_t GetCount() const { return static_cast<uint32_t>(m_index.size()); }
    uint32_t GetSpareCount() const { return m_spareCount; }
    void SetSpareCount(uint32_t spare) { m_spareCount = spare; }
    CVantuObjList* GetTable() const { return m_table; }

    // ---- cursors --------------------------------------------------------------------------------
    using CIdList::CreateIterator;
    using CIdList::DeleteIterator;
    using CIdList::FindIterator;
    // Sets the cursor on the first entry (the end for an empty list).
    void InitIterator(L_ITERATOR handle = nullptr);
    // With fromEnd on the last entry instead.
    void InitIterator(L_ITERATOR handle, bool fromEnd);
    // The key and entry at the cursor and one step on; false (key 0, empty entry) at the end.
    bool Next(uint32_t& id, BoxEntry& entry, L_ITERATOR handle = nullptr);
    // The same one step back; stepping back from the first entry reaches the end.
    bool Prev(uint32_t& id, BoxEntry& entry, L_ITERATOR handle = nullptr);
    // True when `id` has an entry; its kind through `isBox`.
    bool Find(uint32_t id, bool* isBox = nullptr) const;

    // ---- walks relative to a paragraph ---------------------------------------------------------------
    // The cursor on the first entry of either kind relative to `parId`; its key, 0 when none.
    void InitRelativeIterator(uint32_t parId, uint32_t* id, L_ITERATOR handle = nullptr);
    void NextBoxId(uint32_t id, uint32_t* next, L_ITERATOR handle = nullptr);
    void PrevBoxId(uint32_t id, uint32_t* prev, L_ITERATOR handle = nullptr);
    void NextRuleLineId(uint32_t id, uint32_t* next, L_ITERATOR handle = nullptr);
    void PrevRuleLineId(uint32_t id, uint32_t* prev, L_ITERATOR handle = nullptr);
    // Either kind; the kind found is written to `type` (may be null; left alone at the end).
    void NextBoxRuleLineId(uint32_t id, uint32_t* next, uint32_t* type, L_ITERATOR handle = nullptr);
    void PrevBoxRuleLineId(uint32_t id, uint32_t* prev, uint32_t* type, L_ITERATOR handle = nullptr);
    // The next box entry from the cursor, whatever its paragraph: true with its key, the cursor
    // past it; false with 0 at the end.
    bool NextHeadBoxId(uint32_t* id, L_ITERATOR handle = nullptr);
    // The entries relative to `parId`.
    void GetNumberOfRelative(uint32_t parId, uint32_t* count) const;

    // Calls f(key, entry) for every entry in ascending key order.
    template <class F> void ForEach(F&& f) const {
        for (uint32_t key : m_entries) f(key, m_index.at(key).entry);
    }

    // Deletes the object of every box entry (rule lines are left alone), in key order. The own
    // cursor steps past each entry before its object is deleted, since the deletion takes the entry
    // out of this list through the holder. Objects that cannot be opened are skipped.
    void DeleteBoxListObjects();

private:
    // Where the key stands in the walk order, and its entry.
    struct Item {
        Pos pos;
        BoxEntry entry;
    };
    using Index = std::map<uint32_t, Item>;

    enum class Kind { kBox, kRuleLine, kEither };
    bool Step(uint32_t& id, BoxEntry& entry, L_ITERATOR handle, bool forward);
    void Enter(uint32_t id, const BoxEntry& entry);
    // The relative walk step; 0 at the end.
    uint32_t StepRelative(uint32_t id, Kind kind, bool forward, uint32_t* type, L_ITERATOR handle);

    Index m_index;
};

// The stored form in a record of a file of `version`: u32 count = entries + spare count, the
// entries in ascending key order, then the spare entries (all zero). From version 0x1001 on
// (0xFFFFFFFF included) an entry is three u32: box id, relative-to paragraph id, rule-line id; up to
// 0x1000 it is five: box id, two reserved words (written 0, never read), relative-to paragraph id,
// rule-line id.
//
// The reader adds every entry with a box or rule-line id (a box when both are set) and sets the
// spare count to the number of zero entries. A record that ends inside the list fails with
// L_FERROR_FILEFORMAT "Data Length", a live entry after a spare one with "Empty Item is in the
// list.". A count of 0 that ends the record leaves the list as it was and returns false; otherwise
// the data-remains flag of the last read is returned.
void WriteBoxList(CLObjData& buffer, const CLBoxList& list, uint32_t version);
bool ReadBoxList(CLObjData& buffer, CLBoxList& list, uint32_t version);
