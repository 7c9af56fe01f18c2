// Locks that objects take on one another: opening an object of a known type, holding it for the
// length of a step, giving it back.
#pragma once

#include <cstdint>

#include "VantuError.h"
#include "core/VantuObjList.h"
#include "core/VantuObject.h"

namespace vantu {

// Gives back a lock where a failing unlock must not hide what the caller reports. `Id` is a local id
// or a full object id, as the caller holds it.
template <class Id> void UnlockQuietly(CVantuObjList& table, Id id) noexcept {
    try {
        table.Unlock(id);
    } catch (CLError* e) {
        e->Erase();
    } catch (...) {
    }
}

// Gives back a lock taken on an object for the length of one step, on every way out.
template <class Id> class HeldLock {
public:
    HeldLock(CVantuObjList& table, Id id) : m_table(table), m_id(id) {}
    ~HeldLock() { UnlockQuietly(m_table, m_id); }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;

private:
    CVantuObjList& m_table;
    Id m_id;
};

// True while `object` is still the live object of `localId` in `table`: a held object can go away
// under its holder (a page header replaces its physical page), and a stale pointer is never used.
inline bool StillHeld(CVantuObjList* table, uint32_t localId, const CVantuObject* object) {
    return table && table->HeldEntry(localId, object) != nullptr;
}

// The entry of `localId` while a holder that took `locks` locks on it still holds `object` there
// (StillHeld); null otherwise. The holder gives a lock back through the table's UnlockEntry.
inline CVantuObjList::Entry* HeldEntry(CVantuObjList* table, int32_t locks, uint32_t localId,
                                       const CVantuObject* object) {
    return table && locks > 0 ? table->HeldEntry(localId, object) : nullptr;
}

// True while `localId` names an object of `table` that was not deleted (loaded or not).
inline bool NamesLive(const CVantuObjList& table, uint32_t localId) {
    const CVantuObjList::Entry* e = localId != 0 ? table.FindEntry(localId) : nullptr;
    return e && e->status != CVantuObjList::kDeleted;
}

// The object of a local id with one more lock when it is of `type`; null (and no lock) otherwise.
// The type is asked first: a damaged file may name an object whose opening comes back to the caller.
inline CVantuObject* OpenTyped(CVantuObjList& table, uint32_t localId, uint32_t type) {
    if (localId == 0 || static_cast<uint32_t>(table.GetObjType(localId)) != type) return nullptr;
    CVantuObject* object = table.GetObject(localId);
    if (object && object->GetType() != type) {
        table.Unlock(localId);
        return nullptr;
    }
    return object;
}

// OpenTyped for a holder that may still hold `held` for `localId`: a further lock on it then costs
// no type question.
inline CVantuObject* OpenTyped(CVantuObjList& table, uint32_t localId, uint32_t type, CVantuObject* held) {
    if (CVantuObject* again = table.Relock(localId, held)) return again;
    return OpenTyped(table, localId, type);
}

// For a holder that holds `localId` only while it names an object that was not deleted: `live` tells
// whether it does (NamesLive), and then the object comes as OpenTyped gives it for the holder that
// may still hold `held`. A held object that is locked again answers both at once.
inline CVantuObject* OpenIfLive(CVantuObjList& table, uint32_t localId, uint32_t type, CVantuObject* held,
                                bool& live) {
    if (CVantuObject* again = held ? table.Relock(localId, held) : nullptr) {
        live = true;
        return again;
    }
    live = NamesLive(table, localId);
    return live ? OpenTyped(table, localId, type) : nullptr;
}

} // namespace vantu
