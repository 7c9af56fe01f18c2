// Ordered identifier lists through which an object names other objects: CLLocalIdList holds the
// 32-bit local ids of objects in the holder's own file (child lists, the user-defined list), and
// CLObjIdList (LObjIdList.h) the full identifiers of objects anywhere in the holder's storage. Both
// are one template, CIdList, over the entry type; the few differences live in the traits.
//
// Contract shared by both lists:
//   - Entries keep the holder's order; the same identifier may stand more than once. Searches run
//     from the front and take the first match.
//   - Lazy purge: the list is never told when an object goes away. With a table it asks
//     CVantuObjList::Exists and drops the entry of a vanished object wherever it meets one (steps,
//     counts, the arguments of Insert, MoveAfter and ChangeOrder). Without a table every entry
//     counts as live.
//   - Cursors: callers create cursors, step them and delete them again; a null handle selects the
//     list's own cursor. A handle is an opaque, pointer-sized token: it is never an address, is
//     never reused (a stale handle cannot name a newer cursor) and is looked up in the list's
//     registry before use, so an unknown handle fails with L_ERROR_PARAMETER and touches nothing;
//     deleting is a use like any other (a handle deleted already is unknown). A cursor that was
//     never initialised stands at the end.
//   - There is one end position for both directions. Before an entry leaves the list (removal,
//     purge, move, emptying) every cursor standing on it moves to the entry that follows it, or
//     to the end; so no cursor ever stands on a removed entry.
//   - The spare count is the number of zero entries written after the real ones when the list is
//     stored (2 for a new list; Add and Insert take one, or reset it to 2 when none is left;
//     Remove gives one back). The stored forms are WriteLocalIdList / ReadLocalIdList here and
//     WriteObjIdList / ReadObjIdList in LObjIdList.h.
//   - None of the operations marks the holder modified: that is the holder's task.
//
// Failures are thrown as CLError: L_ERROR_OBJID "Id not Search" for an identifier that is not in
// the list, L_ERROR_PARAMETER "Object was deleted" for an argument that names a vanished object
// (its entry is already purged), L_FERROR_INTERNAL with the list container message when the
// list's own storage fails. A failed operation keeps what it purged before the failure.
//
// No locking: lists are reached only under the manager's critical section.
#pragma once

#include <cstdint>
#include <list>
#include <vector>

#include "VantuTypes.h"

class CVantuObjList;
class CLObjData;

namespace vantu {

template <class Traits> class CIdList {
public:
    using Entry = typename Traits::Entry;

    // An empty list (own cursor at the end, spare count 2). Without a table the log gets the entry
    // "May be Error: NULL pointer to Vantu Document" and the list makes no existence tests.
    explicit CIdList(CVantuObjList* table);
    // Frees every cursor still registered, logging "Don't delete Iterator" for each.
    ~CIdList();
    CIdList(const CIdList&) = delete;
    CIdList& operator=(const CIdList&) = delete;

    // Appends id.
    void Add(Entry id);
    // Places id right after the first entry of afterId; a null afterId puts it first.
    void Insert(Entry afterId, Entry id);
    // Fails as Insert fails on afterId, and changes only what Insert would purge; a null afterId
    // passes. Lets a holder test the place of a new entry before it makes the entry's object.
    void CheckPlace(Entry afterId);
    // Takes the first entry of id out (no existence test).
    void Remove(Entry id);
    // Takes every entry out (cursors end at the end); the spare count is kept.
    void Clear() { EraseAll(); }
    // Moves the first entry of id to just after the first entry of afterId (to the front for a null
    // afterId). Cursors on the moved entry move on to the entry that followed it.
    void MoveAfter(Entry id, Entry afterId);
    // The two entries exchange their identifiers and keep their places.
    void ChangeOrder(Entry id1, Entry id2);
    // Purges every vanished entry, then gives the number of entries left.
    uint32_t GetNumberOfIds();

    // Creates a cursor (unset: at the end) and stores its handle; a null pointer creates nothing.
    void CreateIterator(L_ITERATOR* handle);
    // Unregisters and frees the cursor; a null handle does nothing. A handle this list did not hand
    // out, or has deleted already, is L_ERROR_PARAMETER "Unknown iterator": a caller that deletes
    // the wrong handle hears of it, and the cursor it meant stays registered.
    void DeleteIterator(L_ITERATOR handle);
    // The registry slot of the handle, -1 when it is not registered.
    int32_t FindIterator(L_ITERATOR handle) const;
    // Sets the cursor on the first entry, or with fromEnd on the last; the end for an empty list.
    void InitIterator(L_ITERATOR handle, bool fromEnd);
    // The identifier at the cursor and one step forward / back, skipping and purging vanished
    // entries. At the end: false and a null id.
    bool NextId(Entry& id, L_ITERATOR handle = nullptr);
    bool PrevId(Entry& id, L_ITERATOR handle = nullptr);
    // The same without the existence test: every entry as it stands.
    bool NextIdNoCheck(Entry& id, L_ITERATOR handle = nullptr);
    bool PrevIdNoCheck(Entry& id, L_ITERATOR handle = nullptr);

    // ---- for the stored form and the holders ----------------------------------------------------
    CVantuObjList* GetTable() const { return m_table; }
    // Entries as they stand, vanished ones included.
    uint32_t GetCount() const { return static_cast<uint32_t>(m_entries.size()); }
    bool IsEmpty() const { return m_entries.empty(); }
    uint32_t GetSpareCount() const { return m_spareCount; }
    void SetSpareCount(uint32_t spare) { m_spareCount = spare; }
    // Calls f(entry) for every entry in order, as handed out by the NoCheck steps; no purge.
    template <class F> void ForEach(F&& f) const {
        for (const Entry& e : m_entries) f(Traits::Output(m_table, e));
    }

protected:
    using Entries = std::list<Entry>;
    using Pos = typename Entries::iterator;

    // One cursor position; the end of the list is a valid position at all times.
    struct Cell {
        Pos pos;
    };
    // A registry slot: the handle's token (0 when the slot is empty) and its cursor.
    struct Slot {
        uint64_t token = 0;
        Cell cell;
    };

    // The registry slot of a non-null handle; L_ERROR_PARAMETER "Unknown iterator" when it has none.
    Slot& Registered(L_ITERATOR handle);
    // The cursor of a handle: the own cursor for null, L_ERROR_PARAMETER for an unknown one.
    Cell& Resolve(L_ITERATOR handle);
    bool Step(Entry& id, L_ITERATOR handle, bool forward, bool check);
    // First entry matching id, or end.
    Pos Find(Entry id);
    bool IsLive(const Entry& stored);
    // Moves every cursor standing on `at` to the entry after it, then frees the entry.
    void Erase(Pos at);
    // Moves every cursor standing on `at` to the entry after it.
    void MoveCursorsOff(Pos at);
    void AfterAdd() { m_spareCount = m_spareCount != 0 ? m_spareCount - 1 : 2; }
    // Takes every entry out (cursors end at the end); returns how many there were.
    uint32_t EraseAll();

    Entries m_entries;
    Cell m_own;
    CVantuObjList* m_table;
    uint32_t m_spareCount = 2;
    std::vector<Slot> m_registry;
    // Extra cursors that internal walks keep under the removal rule (DeleteAll's next entry).
    std::vector<Cell*> m_walks;
};

// Local ids of objects in the holder's own file. Tab and new line (0xFFFFFFFF, 0xFFFFFFFE)
// always exist. Errors carry the identifier as a bare local id.
struct LocalIdTraits {
    using Entry = uint32_t;
    static constexpr const char* kUnit = "LLocalIdList";
    static Entry Output(CVantuObjList*, Entry stored) { return stored; }
    static bool Matches(Entry stored, Entry id) { return stored == id; }
    static bool IsNull(Entry id) { return id == 0; }
    static bool Exists(CVantuObjList& table, Entry id);
    static _LS_OBJID ErrorId(Entry id) { return static_cast<_LS_OBJID>(id) << 32; }
    static constexpr bool kCountPurgeGivesSpare = false;
};

// Full identifiers: matched on page and local id (bits 16-63), handed out in the slot of the
// list's table. Errors carry the full identifier.
struct ObjIdTraits {
    using Entry = _LS_OBJID;
    static constexpr const char* kUnit = "LObjIdList";
    static Entry Output(CVantuObjList* table, Entry stored);
    static bool Matches(Entry stored, Entry id) { return (stored >> 16) == (id >> 16); }
    static bool IsNull(Entry id) { return id == 0; }
    static bool Exists(CVantuObjList& table, Entry id);
    static _LS_OBJID ErrorId(Entry id) { return id; }
    static constexpr bool kCountPurgeGivesSpare = true;
};

extern template class CIdList<LocalIdTraits>;
extern template class CIdList<ObjIdTraits>;

} // namespace vantu

class CLLocalIdList : public vantu::CIdList<vantu::LocalIdTraits> {
public:
    explicit CLLocalIdList(CVantuObjList* table) : CIdList(table) {}

    // Walks from the front, purging the vanished entries it meets; true as soon as an entry holds
    // id, also when that entry was purged just now (so Contains then Remove may fail). Entries
    // after the match are not examined.
    bool Contains(uint32_t id);
    // Deletes the object of every entry (through the table; the object's Delete removes the entry
    // through its parent's RemoveChild as a rule), then empties the list. Missing objects are
    // skipped; without a table nothing happens. The spare count is kept.
    // Objects of the types IsNeverListed names are not deleted: their entries only go.
    void DeleteAll();
};

// Types that no child list holds: the headers, and the stored lists an object keeps by id and uses
// through a pointer (letters, ranges, anchors, word infos, runs). A damaged list may name one; its
// entry is then only dropped, since deleting the object would pull it from under its holder.
bool IsNeverListed(uint32_t type);

// The stored form: u32 count = entries + spare count, every entry as 4 bytes (vanished ones as
// they stand), then spare-count zero entries. The reader appends the non-zero entries (zero
// entries may stand anywhere) and sets the spare count to the number of zero entries read; a
// count of 0 that ends the record leaves the list as it was and returns false.
void WriteLocalIdList(CLObjData& buffer, const CLLocalIdList& list);
bool ReadLocalIdList(CLObjData& buffer, CLLocalIdList& list);
