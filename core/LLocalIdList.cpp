// Keeps ordered lists of object ids whose objects may be deleted while their entries remain, and
// drops such entries when a checking call meets them. Callers walk a list with the built-in cursor
// (null handle) or with registered ones: CreateIterator, InitIterator, NextId or PrevId, then
// DeleteIterator. Built-in cursor, registered cursors and running DeleteAll walks all point into
// the same linked list, so removals first move them off the entry. The local-id list can also
// delete the objects it names and be written to or read from a buffer with its spare count.
#define VANTU_UNIT "LLocalIdList"

#include "core/LLocalIdList.h"

#include <atomic>

#include "codec/ErrorUtil.h"
#include "codec/LObjData.h"
#include "core/HeldLock.h"
#include "core/LObjIdList.h"
#include "core/LogOnly.h"
#include "core/VantuMgr.h"
#include "core/VantuObjList.h"
#include "core/VantuObject.h"

// The template bodies of both identifier lists live here; the two instantiations are at the end,
// so every error carries the source unit of the list it comes from (Traits::kUnit).
#define LIST_GUARD(...)                                                                                      \
    ::vantu::Guard(Traits::kUnit, __LINE__, static_cast<_LS_OBJID>(0), ::vantu::kListFailure,                \
                   [&]() { __VA_ARGS__ })
#define LIST_RAISE(code, message, id) ::vantu::Raise((code), (message), (id), Traits::kUnit, __LINE__)

namespace vantu {

namespace {

// These two reserved values stand in a list like ids but name no object of the table. Exists
// answers true for them without asking the table; otherwise the first checking call would purge
// them.
constexpr uint32_t kTab = 0xFFFFFFFFu;
constexpr uint32_t kNewLine = 0xFFFFFFFEu;

// A handle is serial << kIndexBits | registry index. Serials come from one process-wide counter, so
// a handle is never handed out twice, by this list or any other, and a stale handle never names a
// newer cursor. The index makes the lookup a single comparison.
constexpr unsigned kIndexBits = 20;
// The low 20 bits hold the index, so serial 5 at index 3 gives the handle 0x500003.
constexpr uint64_t kIndexMask = (uint64_t{1} << kIndexBits) - 1;
constexpr size_t kRegistryStep = 16;
// Starts at 1, so no handle is 0: that value marks a free registry slot and the null handle.
std::atomic<uint64_t> g_nextSerial{1};

// The handle is a number in pointer form and is never dereferenced.
uint64_t TokenOf(L_ITERATOR handle) { return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(handle)); }

} // namespace

// ---- traits -------------------------------------------------------------------------------------

bool LocalIdTraits::Exists(CVantuObjList& table, Entry id) {
    if (id == kTab || id == kNewLine) return true;
    return table.Exists(id);
}

ObjIdTraits::Entry ObjIdTraits::Output(CVantuObjList* table, Entry stored) {
    // The low 16 bits give way to the table's own slot: an id stored with 0x0003 there comes out
    // with 0x0005 when the table has slot 5, the higher bits unchanged. Id 0 stays 0, so it does
    // not turn into a bare slot number.
    if (stored == 0 || !table) return stored;
    return (stored & ~static_cast<_LS_OBJID>(0xFFFF)) | table->GetSlot();
}

bool ObjIdTraits::Exists(CVantuObjList& table, Entry id) {
    // Compared by the local part, since the slot bits would make the full id differ from the
    // reserved values.
    uint32_t local = VantuIdLocal(id);
    if (local == kTab || local == kNewLine) return true;
    return table.Exists(id);
}

// ---- construction -------------------------------------------------------------------------------

template <class Traits> CIdList<Traits>::CIdList(CVantuObjList* table) : m_table(table) {
    // The cursor starts at the end, so NextId gives nothing before InitIterator. A null table is
    // only logged: the list still works, and its entries then count as live.
    m_own.pos = m_entries.end();
    if (!table)
        LogOnly(Traits::kUnit, __LINE__, "May be Error: NULL pointer to Vantu Document", L_FERROR_INTERNAL,
                0);
}

template <class Traits> CIdList<Traits>::~CIdList() {
    // Cursors still registered are the callers' leak: they go with the list.
    for (Slot& slot : m_registry) {
        if (slot.token == 0) continue;
        slot.token = 0;
        LogOnly(Traits::kUnit, __LINE__, "Don't delete Iterator", L_ERROR_CALL, 0);
    }
}

// ---- positions and the removal rule -------------------------------------------------------------

template <class Traits> typename CIdList<Traits>::Pos CIdList<Traits>::Find(Entry id) {
    // Gives the first match. With duplicates, the calls that search by id therefore act on the
    // entry nearest the front.
    for (Pos p = m_entries.begin(); p != m_entries.end(); ++p)
        if (Traits::Matches(*p, id)) return p;
    return m_entries.end();
}

template <class Traits> bool CIdList<Traits>::IsLive(const Entry& stored) {
    // The stored id goes through Output first, so the table is asked with the id that callers
    // would receive.
    return !m_table || Traits::Exists(*m_table, Traits::Output(m_table, stored));
}

// A cursor stands on the entry it will give next. With 10, 20, 30 and a cursor on 20, taking 20
// out leaves it on 30; taking 30 out as well leaves it at the end.
template <class Traits> void CIdList<Traits>::MoveCursorsOff(Pos at) {
    Pos next = std::next(at);
    if (m_own.pos == at) m_own.pos = next;
    for (Slot& slot : m_registry)
        if (slot.token != 0 && slot.cell.pos == at) slot.cell.pos = next;
    for (Cell* walk : m_walks)
        if (walk->pos == at) walk->pos = next;
}

template <class Traits> void CIdList<Traits>::Erase(Pos at) {
    // Must come before the erase, which invalidates the iterators that still point at the entry.
    MoveCursorsOff(at);
    m_entries.erase(at);
}

// Returns how many entries went, dead ones included, and leaves the spare count alone.
template <class Traits> uint32_t CIdList<Traits>::EraseAll() {
    uint32_t count = static_cast<uint32_t>(m_entries.size());
    m_entries.clear();
    m_own.pos = m_entries.end();
    for (Slot& slot : m_registry) slot.cell.pos = m_entries.end();
    for (Cell* walk : m_walks) walk->pos = m_entries.end();
    return count;
}

// ---- changes ------------------------------------------------------------------------------------

template <class Traits> void CIdList<Traits>::Add(Entry id) {
    // The body runs as a lambda, so a `return` inside it ends only the lambda; functions with a
    // result write `return LIST_GUARD(...)`. Neither existence nor duplicates are checked before
    // the id is appended.
    LIST_GUARD({
        m_entries.push_back(id);
        AfterAdd();
    });
}

template <class Traits> void CIdList<Traits>::Insert(Entry afterId, Entry id) {
    LIST_GUARD({
        if (Traits::IsNull(afterId)) {
            // A null afterId means the front; otherwise the id goes right behind the first match,
            // so 15 after 10 turns 10, 20 into 10, 15, 20.
            m_entries.push_front(id);
            AfterAdd();
            return;
        }
        Pos after = Find(afterId);
        if (after == m_entries.end()) LIST_RAISE(L_ERROR_OBJID, "Id not Search", Traits::ErrorId(afterId));
        if (m_table && !Traits::Exists(*m_table, afterId)) {
            // The dead entry goes before the error is raised, so the failed call still changes the
            // list and a repeat reports "Id not Search", unless a duplicate remains.
            Erase(after);
            LIST_RAISE(L_ERROR_PARAMETER, "Object was deleted", Traits::ErrorId(afterId));
        }
        m_entries.insert(std::next(after), id);
        AfterAdd();
    });
}

// Makes the same tests as Insert without inserting, so a caller can learn beforehand whether the
// place is good. It is no pure query: a dead entry found at the place is erased.
template <class Traits> void CIdList<Traits>::CheckPlace(Entry afterId) {
    LIST_GUARD({
        if (Traits::IsNull(afterId)) return;
        Pos after = Find(afterId);
        if (after == m_entries.end()) LIST_RAISE(L_ERROR_OBJID, "Id not Search", Traits::ErrorId(afterId));
        if (m_table && !Traits::Exists(*m_table, afterId)) {
            Erase(after);
            LIST_RAISE(L_ERROR_PARAMETER, "Object was deleted", Traits::ErrorId(afterId));
        }
    });
}

template <class Traits> void CIdList<Traits>::Remove(Entry id) {
    // No liveness test here, so the entry of an object already deleted can be removed like any
    // other. Each removal counts one spare, which the purges in Insert, MoveAfter and ChangeOrder
    // do not.
    LIST_GUARD({
        Pos at = Find(id);
        if (at == m_entries.end()) LIST_RAISE(L_ERROR_OBJID, "Id not Search", Traits::ErrorId(id));
        Erase(at);
        ++m_spareCount;
    });
}

// Moves the list node itself. Iterators survive a splice, so cursors on the entry are first moved
// to its old neighbour; otherwise they would travel along. With 10, 20, 30, moving 10 after 30
// gives 20, 30, 10, and a cursor on 10 then stands on 20.
template <class Traits> void CIdList<Traits>::MoveAfter(Entry id, Entry afterId) {
    LIST_GUARD({
        Pos at = Find(id);
        if (at == m_entries.end()) LIST_RAISE(L_ERROR_OBJID, "Id not Search", Traits::ErrorId(id));
        if (!IsLive(*at)) {
            Erase(at);
            LIST_RAISE(L_ERROR_PARAMETER, "Object was deleted", Traits::ErrorId(id));
        }
        Pos dest = m_entries.begin();
        if (!Traits::IsNull(afterId)) {
            Pos after = Find(afterId);
            if (after == m_entries.end())
                LIST_RAISE(L_ERROR_OBJID, "Id not Search", Traits::ErrorId(afterId));
            if (!IsLive(*after)) {
                Erase(after);
                LIST_RAISE(L_ERROR_PARAMETER, "Object was deleted", Traits::ErrorId(afterId));
            }
            // When afterId is the id itself, this is the place right behind it, which counts below
            // as not moving.
            dest = std::next(after);
        }
        *at = id;
        // An entry that already stands in its place does not move, and neither do its cursors.
        if (dest == at || dest == std::next(at)) return;
        MoveCursorsOff(at);
        m_entries.splice(dest, m_entries, at);
    });
}

// Swaps the values and leaves the nodes in place, so cursors keep their positions: with 10, 20,
// 30, exchanging 10 and 30 gives 30, 20, 10, and a cursor on the first entry now yields 30.
template <class Traits> void CIdList<Traits>::ChangeOrder(Entry id1, Entry id2) {
    LIST_GUARD({
        Pos first = Find(id1);
        if (first == m_entries.end()) LIST_RAISE(L_ERROR_OBJID, "Id not Search", Traits::ErrorId(id1));
        Pos second = Find(id2);
        if (second == m_entries.end()) LIST_RAISE(L_ERROR_OBJID, "Id not Search", Traits::ErrorId(id2));
        if (!IsLive(*first)) {
            // Both ids were found before this point, so an unknown second id fails the call
            // without purging a dead first one.
            Erase(first);
            LIST_RAISE(L_ERROR_PARAMETER, "Object was deleted", Traits::ErrorId(id1));
        }
        if (!IsLive(*second)) {
            Erase(second);
            LIST_RAISE(L_ERROR_PARAMETER, "Object was deleted", Traits::ErrorId(id2));
        }
        *first = id2;
        *second = id1;
    });
}

// Counting purges: each dead entry is taken out on the way, so the call changes the list and may
// move cursors.
template <class Traits> uint32_t CIdList<Traits>::GetNumberOfIds() {
    return LIST_GUARD({
        for (Pos p = m_entries.begin(); p != m_entries.end();) {
            if (IsLive(*p)) {
                ++p;
                continue;
            }
            // Taken before Erase, which invalidates p.
            Pos next = std::next(p);
            Erase(p);
            // Whether a purged entry counts as a spare depends on the kind of list.
            if (Traits::kCountPurgeGivesSpare) ++m_spareCount;
            p = next;
        }
        return static_cast<uint32_t>(m_entries.size());
    });
}

// ---- cursors ------------------------------------------------------------------------------------

template <class Traits> typename CIdList<Traits>::Slot& CIdList<Traits>::Registered(L_ITERATOR handle) {
    // The reference returned points into the registry, so it must not be kept across
    // CreateIterator, which may resize it.
    int32_t index = FindIterator(handle);
    if (index < 0) LIST_RAISE(L_ERROR_PARAMETER, "Unknown iterator", 0);
    return m_registry[static_cast<size_t>(index)];
}

template <class Traits> typename CIdList<Traits>::Cell& CIdList<Traits>::Resolve(L_ITERATOR handle) {
    return handle ? Registered(handle).cell : m_own;
}

template <class Traits> int32_t CIdList<Traits>::FindIterator(L_ITERATOR handle) const {
    uint64_t token = TokenOf(handle);
    // Free slots hold token 0, so without this test a null handle would match a free slot 0.
    if (token == 0) return -1;
    uint64_t index = token & kIndexMask;
    // The whole token is compared: 0x500003 leads to slot 3, but if that slot was freed and given
    // out again as 0x900003, the old handle is unknown.
    if (index >= m_registry.size() || m_registry[index].token != token) return -1;
    return static_cast<int32_t>(index);
}

template <class Traits> void CIdList<Traits>::CreateIterator(L_ITERATOR* handle) {
    LIST_GUARD({
        if (!handle) return;
        size_t index = 0;
        while (index < m_registry.size() && m_registry[index].token != 0) ++index;
        if (index == m_registry.size()) {
            // Indexes must fit the 20 bits of the handle, which caps the registry at 1,048,576
            // slots. The search above takes the first free slot, so growth comes only when none is
            // free.
            if (m_registry.size() + kRegistryStep > kIndexMask + 1)
                LIST_RAISE(L_FERROR_INTERNAL, ::vantu::kListFailure, 0);
            m_registry.resize(m_registry.size() + kRegistryStep);
        }
        uint64_t token = (g_nextSerial.fetch_add(1, std::memory_order_relaxed) << kIndexBits) | index;
        Slot& slot = m_registry[index];
        slot.token = token;
        slot.cell.pos = m_entries.end();
        *handle = reinterpret_cast<L_ITERATOR>(static_cast<uintptr_t>(token));
    });
}

template <class Traits> void CIdList<Traits>::DeleteIterator(L_ITERATOR handle) {
    // Null names the list's own cursor, which cannot be deleted, so the call does nothing. A
    // handle deleted twice raises "Unknown iterator".
    if (!handle) return;
    Slot& slot = Registered(handle);
    slot.token = 0;
    slot.cell.pos = m_entries.end();
}

template <class Traits> void CIdList<Traits>::InitIterator(L_ITERATOR handle, bool fromEnd) {
    // An empty list has no last entry for std::prev to reach, so begin() is taken, which equals
    // the end there.
    LIST_GUARD({
        Cell& cell = Resolve(handle);
        cell.pos = fromEnd && !m_entries.empty() ? std::prev(m_entries.end()) : m_entries.begin();
    });
}

template <class Traits> bool CIdList<Traits>::Step(Entry& id, L_ITERATOR handle, bool forward, bool check) {
    return LIST_GUARD({
        Cell& cell = Resolve(handle);
        const Pos end = m_entries.end();
        for (;;) {
            // The end is where both directions stop. A cursor there keeps answering false with id
            // 0, even after later additions, until InitIterator places it again.
            if (cell.pos == end) {
                id = 0;
                return false;
            }
            Pos at = cell.pos;
            // Going back from the first entry leads to the end: from the last of 10, 20, 30,
            // PrevId gives 30, 20, 10, then false.
            Pos target = forward ? std::next(at) : (at == m_entries.begin() ? end : std::prev(at));
            Entry out = Traits::Output(m_table, *at);
            if (!check || !m_table || Traits::Exists(*m_table, out)) {
                id = out;
                cell.pos = target;
                return true;
            }
            // A vanished entry: other cursors on it move forward, the stepping one in its direction.
            MoveCursorsOff(at);
            // Set after MoveCursorsOff, which has just pushed this cursor forward too; in the
            // other order a backward step could lose its direction.
            cell.pos = target;
            m_entries.erase(at);
        }
    });
}

template <class Traits> bool CIdList<Traits>::NextId(Entry& id, L_ITERATOR handle) {
    return Step(id, handle, true, true);
}
template <class Traits> bool CIdList<Traits>::PrevId(Entry& id, L_ITERATOR handle) {
    return Step(id, handle, false, true);
}
template <class Traits> bool CIdList<Traits>::NextIdNoCheck(Entry& id, L_ITERATOR handle) {
    // The unchecked steps also give ids of deleted objects and leave their entries in the list.
    return Step(id, handle, true, false);
}
template <class Traits> bool CIdList<Traits>::PrevIdNoCheck(Entry& id, L_ITERATOR handle) {
    return Step(id, handle, false, false);
}

template class CIdList<LocalIdTraits>;
template class CIdList<ObjIdTraits>;

} // namespace vantu

// ---- what only the local-id list has ------------------------------------------------------------

bool CLLocalIdList::Contains(uint32_t id) {
    return V_GUARD_LIST({
        for (Pos p = m_entries.begin(); p != m_entries.end();) {
            // Compared before the purge, since Erase destroys the entry. A dead entry that matches
            // is taken out yet still answers true; entries behind the match are not examined.
            bool match = *p == id;
            if (!IsLive(*p)) {
                Pos next = std::next(p);
                Erase(p);
                if (match) return true;
                p = next;
                continue;
            }
            if (match) return true;
            ++p;
        }
        return false;
    });
}

void CLLocalIdList::DeleteAll() {
    V_GUARD_LIST({
        if (!m_table) return;
        // The walk's next entry is kept as a cursor under the removal rule, so whatever a child's
        // Delete takes out of this list (its own entry as a rule), the walk stays on a live entry.
        Cell walk{m_entries.begin()};
        m_walks.push_back(&walk);
        struct PopWalk {
            // The walk lives on this call's stack, so its address must leave m_walks on every
            // exit, exceptions included. Nested calls end in reverse order, so the last element is
            // the right one.
            std::vector<Cell*>& walks;
            ~PopWalk() { walks.pop_back(); }
        } pop{m_walks};
        while (walk.pos != m_entries.end()) {
            // The id is read and the walk moved on before Delete runs. With 5, 6, 7, if deleting 5
            // also removes 6, the walk passes from 6 to 7.
            uint32_t local = *walk.pos;
            walk.pos = std::next(walk.pos);
            // The type is asked before the object is opened, so a skipped object gets no lock; its
            // entry goes with the final EraseAll.
            if (IsNeverListed(m_table->GetObjType(local))) continue;
            CVantuObject* child = m_table->GetObject(local);
            if (!child) continue;
            try {
                child->Delete();
            } catch (...) {
                // A refused deletion leaves the child where it was: the lock taken for it goes
                // back, or the child and everything it holds stay open and the file cannot close.
                if (vantu::StillHeld(m_table, local, child)) vantu::UnlockQuietly(*m_table, local);
                // Children deleted so far stay deleted, and the rest keep their entries, since
                // EraseAll is not reached.
                throw;
            }
        }
        EraseAll();
    });
}

// DeleteAll neither opens nor deletes objects of these types when an entry names one. A type
// without a case here is deleted as a child.
bool IsNeverListed(uint32_t type) {
    switch (type) {
    case OBJTYP_PAGEHDR:
    case OBJTYP_STORAGEHDR:
    case OBJTYP_OUTPUTDOCUMENT:
    case OBJTYP_LETTERARRAY:
    case OBJTYP_RANGELIST:
    case OBJTYP_OFFSETLIST:
    case OBJTYP_WORDINFOLIST:
    case OBJTYP_TEXTRANGES:
        return true;
    default:
        return false;
    }
}

// ---- stored form --------------------------------------------------------------------------------

void WriteLocalIdList(CLObjData& buffer, const CLLocalIdList& list) {
    // The spare count is written beside the entries, so ReadLocalIdList can restore it.
    buffer.WriteSpareList(LocalIdCodec{}, list.GetCount(), list.GetSpareCount(),
                          [&](auto&& emit) { list.ForEach(emit); });
}

bool ReadLocalIdList(CLObjData& buffer, CLLocalIdList& list) {
    // Kept in a local and set after the reading, so whatever Add does to the list's own count
    // meanwhile is overwritten. The ids read are appended to entries already present.
    uint32_t spare = list.GetSpareCount();
    bool more = buffer.ReadSpareList(LocalIdCodec{}, spare, [&](uint32_t id) { list.Add(id); });
    list.SetSpareCount(spare);
    return more;
}
