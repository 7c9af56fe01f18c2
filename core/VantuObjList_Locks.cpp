// The locks on the object table's entries: taking and giving them back one by one and along a
// holder's row, the locks counted on entries not built yet, and what the last lock of an entry
// does.
#define VANTU_UNIT "VantuObjList"

#include "core/VantuObjList_Internal.h"

#include "codec/LObjData.h"

// Written once for LockUnbuilt and RelockRow, and inline in both.
[[gnu::always_inline]] inline bool CVantuObjList::CountUnbuilt(uint32_t localId, uint32_t type) {
    if (!m_cache || IsConstant(localId)) return false;
    auto it = m_index.find(localId);
    if (it == m_index.end()) return false;
    Entry& e = it->second;
    if (e.status == kDeleted || e.object || e.type != type || e.opening) return false;
    CountLock(e);
    return true;
}

bool CVantuObjList::LockUnbuilt(uint32_t localId, uint32_t type) { return CountUnbuilt(localId, type); }

int32_t CVantuObjList::UnlockUnbuilt(uint32_t localId) {
    return V_GUARD(LocalErr(localId), {
        auto it = IsConstant(localId) ? m_index.end() : m_index.find(localId);
        if (it == m_index.end() || it->second.status == kDeleted || it->second.object) return Unlock(localId);
        Entry& e = it->second;
        if (e.lockCount <= 0) return 0;
        if (--e.lockCount > 0) return e.lockCount;
        // May close and free this table: nothing of it is used after.
        ReleaseUse();
        return 0;
    });
}

// Written once for Relock and RelockEach, and inline in both.
[[gnu::always_inline]] inline CVantuObject* CVantuObjList::RelockHeld(uint32_t localId, CVantuObject* held) {
    if (!held) return nullptr;
    auto it = m_index.find(localId);
    if (it == m_index.end() || it->second.status == kDeleted || it->second.object != held) return nullptr;
    Entry& e = it->second;
    OpenEntry(e);
    CountLock(e);
    return held;
}

CVantuObject* CVantuObjList::Relock(uint32_t localId, CVantuObject* held) { return RelockHeld(localId, held); }

int CVantuObjList::RelockEach(const uint32_t* ids, CVantuObject* const* held, int count) {
    int locked = 0;
    while (locked < count && ids[locked] != 0 && RelockHeld(ids[locked], held[locked])) ++locked;
    return locked;
}

int CVantuObjList::RelockRow(const uint32_t* ids, CVantuObject* const* held, const uint32_t* types, int count,
                             uint8_t& counted) {
    int locked = 0;
    for (; locked < count; ++locked) {
        const uint32_t id = ids[locked];
        if (held[locked]) {
            if (id == 0 || !RelockHeld(id, held[locked])) break;
        } else if (id != 0) {
            if (!CountUnbuilt(id, types[locked])) break;
            counted = static_cast<uint8_t>(counted | (1u << locked));
        }
    }
    return locked;
}

uint8_t CVantuObjList::UnlockRow(const uint32_t* ids, CVantuObject* const* held, uint8_t counted,
                                 int count) noexcept {
    uint8_t none = 0;
    for (int i = 0; i < count; ++i) {
        const bool built = held[i] != nullptr;
        if (!built && !((counted >> i) & 1)) continue;
        const uint32_t id = ids[i];
        try {
            // The common case without a guard of its own: a live entry that keeps locks after this
            // one, where only the object's hook can fail.
            auto it = IsConstant(id) ? m_index.end() : m_index.find(id);
            if (it != m_index.end()) {
                Entry& e = it->second;
                if (e.status != kDeleted && e.lockCount > 1 && (e.object || !built)) {
                    if (e.object) e.object->OnClose();
                    --e.lockCount;
                    continue;
                }
            }
            if ((built ? Unlock(id) : UnlockUnbuilt(id)) == 0) none = static_cast<uint8_t>(none | (1u << i));
        } catch (CLError* e) {
            e->Erase();
            none = static_cast<uint8_t>(none | (1u << i));
        } catch (...) {
            none = static_cast<uint8_t>(none | (1u << i));
        }
    }
    return none;
}

CVantuObjList::Entry& CVantuObjList::LiveEntry(uint32_t localId) {
    auto it = m_index.find(localId);
    if (it == m_index.end()) V_RAISE(L_ERROR_OBJID, "Not found", LocalErr(localId));
    Entry& e = it->second;
    if (e.status == kDeleted) V_RAISE(L_ERROR_OBJID, "Object is deleted", LocalErr(localId));
    return e;
}

int32_t CVantuObjList::Lock(uint32_t localId) {
    return V_GUARD(LocalErr(localId), {
        if (IsConstant(localId)) return 0;
        Entry& e = LiveEntry(localId);
        if (!e.object) {
            if (!m_cache) V_RAISE(L_FERROR_INTERNAL, "It must not null", LocalErr(localId));
            Load(e);
            return e.lockCount;
        }
        OpenEntry(e);
        return CountLock(e);
    });
}

int32_t CVantuObjList::Unlock(uint32_t localId) {
    return V_GUARD(LocalErr(localId), {
        if (IsConstant(localId)) return 0;
        return UnlockLive(LiveEntry(localId), localId);
    });
}

int32_t CVantuObjList::UnlockEntry(Entry& entry) {
    return V_GUARD(LocalErr(entry.localId), { return UnlockLive(entry, entry.localId); });
}

void CVantuObjList::ReleaseLastLock(Entry& e, uint32_t localId) {
    if (!m_cache) {
        // The last lock of an uncached table: the object goes back to its record.
        if (e.status & kModified) {
            try {
                if (IsReadOnly()) V_RAISE(L_ERROR_READONLY, "Cant Modify object", LocalErr(localId));
                CLObjData buffer;
                WriteEntry(e, buffer);
            } catch (...) {
                // Not written: the object stays loaded and locked as before the call.
                e.lockCount = 1;
                throw;
            }
        }
        CVantuObject* object = e.object;
        e.object = nullptr;
        e.status &= ~kInMemory;
        delete object;
    }
    // May close and free this table: nothing of it is used after.
    ReleaseUse();
}
