// The object table: its entries, what each holds and the locks on it, the objects it builds and
// the index of the records of its file.
#define VANTU_UNIT "VantuObjList"

#include "core/VantuObjList.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "codec/ErrorUtil.h"
#include "core/AbsentIdSets.h"
#include "core/LLocalIdList.h"
#include "core/LPageTable.h"
#include "core/ObjectFactory.h"
#include "core/VantuMgr.h"
#include "core/VantuObjList_Internal.h"
#include "core/VantuObject.h"

void VantuDestroyTable(CVantuObjList* table) { delete table; }

namespace {

// The load form of a record's type; the types that name no object and those without a class here
// (unknown ones among them) are refused alike. Inline: the opening asks it for every record.
[[gnu::always_inline]] inline const vantu::ObjectClass& ClassOf(uint32_t type, uint32_t local) {
    if (type == OBJTYP_NOOBJ) V_RAISE(L_ERROR_OBJTYPE, "OBJTYP_NOOBJ", LocalErr(local));
    if (type == OBJTYP_CONST_TAB || type == OBJTYP_CONST_NEWLINE) V_RAISE(L_ERROR_OBJTYPE, "Impossible!!", 0);
    // The factory is asked once: the opening looks up the class of every record of a page.
    static const vantu::ObjectFactory& factory = vantu::ObjectFactory::Get();
    const vantu::ObjectClass& cls = factory.Class(type);
    if (!cls.load) V_RAISE(L_ERROR_OBJTYPE, "", LocalErr(local));
    return cls;
}

// Runs the build of a record, or its check, as the table builds: a failure of the record passes on
// stamped with this unit, anything else is a memory failure of the record.
template <class F> decltype(auto) AsBuild(uint32_t local, F&& build) {
    return vantu::GuardMemory(
        VANTU_UNIT, __LINE__, [&] { return LocalErr(local); }, std::forward<F>(build));
}

} // namespace

// ---- construction -------------------------------------------------------------------------------

CVantuObjList::CVantuObjList() : m_file(std::u16string()) { Init(nullptr, 1); }

CVantuObjList::CVantuObjList(const VWCHAR* path, int32_t cache) : m_file(std::u16string(path ? path : u"")) {
    Init(nullptr, cache);
}

CVantuObjList::CVantuObjList(const VWCHAR* path, CVantuObjList* parent, int32_t cache)
    : m_file(std::u16string(path ? path : u"")) {
    Init(parent, cache);
}

CVantuObjList::CVantuObjList(const std::u16string& path, CVantuObjList* parent, int32_t cache)
    : m_file(path) {
    Init(parent, cache);
}

void CVantuObjList::Init(CVantuObjList* parent, int32_t cache) {
    m_parent = parent;
    m_cache = cache != 0 ? 1 : 0;
    m_cursor = m_index.end();
}

CVantuObjList::~CVantuObjList() {
    {
        Failures failures;
        RunClosing(failures);
        failures.LogAll();
    }
    // What a failed step left behind is freed without being written.
    for (ChildRecord* record : {&m_virtualPage, &m_outputDoc}) {
        try {
            CloseChild(*record, true);
        } catch (CLError* e) {
            LogAndErase(e);
        } catch (...) {
        }
    }
    m_pageTable.reset();
    DropIndex();
    m_raw.reset();
}

// ---- identifiers and properties -------------------------------------------------------------------

uint32_t CVantuObjList::NewId(CVantuObject* object) {
    return V_GUARD(0, {
        if (IsReadOnly()) V_RAISE(L_ERROR_READONLY, "Cant Create New Id, readonly stream", 0);
        if (!object) V_RAISE(L_FERROR_INTERNAL, "", 0);
        // The highest id ever given is kIdLimit - 1; the max id stays there, so every later
        // request is refused as well and the counter can never wrap round to 0.
        if (m_maxId >= kIdLimit - 1) V_RAISE(L_ERROR_OBJID, "Too Big Id, there isn't free ObjId", 0);
        uint32_t id = ++m_maxId;
        Note("%s%u", "New ObjId: ", id);
        Note("ObjId: (%d,%d,%u) Lock: 0", static_cast<int>(m_slot), static_cast<int>(m_page), id);
        auto [it, inserted] = m_index.try_emplace(id);
        if (!inserted) V_RAISE(L_ERROR_OBJID, "Duplicated Object Id", LocalErr(id));
        it->second = Entry{id, object->GetType(), object, 0, kModified | kLive | kInMemory, 0, 0};
        try {
            object->SetId(id);
        } catch (...) {
            // The caller keeps the object.
            m_index.erase(it);
            throw;
        }
        ++m_dirtyCount;
        return id;
    });
}

_LS_OBJID CVantuObjList::MakeObjId(uint32_t localId) const {
    if (localId == 0 || IsConstant(localId)) return LocalErr(localId);
    return VantuMakeId(m_slot, m_page, localId);
}

_LS_OBJID CVantuObjList::NormalizeObjId(_LS_OBJID id) {
    return V_GUARD(id, {
        uint32_t local = VantuIdLocal(id);
        if (IsConstant(local)) return LocalErr(local);
        return RouteOrFail(id).MakeObjId(local);
    });
}

void CVantuObjList::SetPage(uint16_t page) {
    V_GUARD_LIST({
        m_page = page;
        CLAbsentIdSets* sets = GetAbsentIdSets();
        if (!sets || sets->HasPage(page) || m_maxId < 2) return;
        // Every id from 1 to max id - 1 that names no live entry, gathered as runs.
        const uint32_t last = m_maxId - 1;
        uint32_t next = 1;
        for (const auto& [id, entry] : m_index) {
            if (id > last) break;
            if (id < next) continue;
            if (id > next) sets->AddRange(page, next, id - 1);
            if (!(entry.status & kLive)) sets->AddRange(page, id, id);
            next = id + 1;
        }
        if (next <= last) sets->AddRange(page, next, last);
    });
}

uint32_t CVantuObjList::GetHeaderLocalId() {
    if (m_pageHeaderId) return m_pageHeaderId;
    if (m_storageHeaderId) return m_storageHeaderId;
    if (m_outputDocId) return m_outputDocId;
    LogError(__LINE__, "There isn't Header Id", L_FERROR_INTERNAL, MakeObjId(0));
    return 0;
}

_LS_OBJID CVantuObjList::GetHeaderObjId() {
    uint32_t header = m_pageHeaderId ? m_pageHeaderId : m_storageHeaderId ? m_storageHeaderId : m_outputDocId;
    if (!header) V_RAISE(L_FERROR_INTERNAL, "", 0);
    return MakeObjId(header);
}

_LS_OBJID CVantuObjList::GetParentHeaderObjId() { return m_parent ? m_parent->GetHeaderObjId() : 0; }

uint32_t CVantuObjList::GetVersion() const { return m_file.GetStoredVersion(); }

std::u16string CVantuObjList::GetFullPath(const std::u16string& relative) const {
    return CFMUtil::FullPathFromRelative(m_path.Get().empty() ? m_file.GetPath() : m_path.Get(), relative);
}

std::u16string CVantuObjList::GetRelativePath(const std::u16string& full) const {
    return CFMUtil::RelativePath(m_path.Get().empty() ? m_file.GetPath() : m_path.Get(), full);
}

// ---- objects by local id ----------------------------------------------------------------------------

class CVantuObjList::Opening {
public:
    explicit Opening(Entry& e) : m_entry(e) {
        if (e.opening) V_RAISE(L_ERROR_OBJID, "Bad localId", LocalErr(e.localId));
        e.opening = true;
    }
    ~Opening() { m_entry.opening = false; }
    Opening(const Opening&) = delete;
    Opening& operator=(const Opening&) = delete;

private:
    Entry& m_entry;
};

void CVantuObjList::OpenEntry(Entry& e) {
    Opening opening(e);
    e.object->OnOpen();
}

CVantuObject* CVantuObjList::GetObject(uint32_t localId) {
    return V_GUARD(LocalErr(localId), {
        if (IsConstant(localId)) return static_cast<CVantuObject*>(nullptr);
        auto it = m_index.find(localId);
        if (it == m_index.end()) {
            Note("%s%u", "Object Not found: ", localId);
            return static_cast<CVantuObject*>(nullptr);
        }
        Entry& e = it->second;
        if (e.status == kDeleted) {
            Note("%s%u", "Object was deleted: ", localId);
            return static_cast<CVantuObject*>(nullptr);
        }
        if (!e.object) return Load(e);
        OpenEntry(e);
        if (e.lockCount <= 0) {
            e.lockCount = 0;
            ++m_useCount;
        }
        ++e.lockCount;
        return e.object;
    });
}

void CVantuObjList::ReadEntryRecord(const Entry& e, CLObjData& record, uint64_t* size) {
    record.SetVersion(GetVersion());
    if (e.stored)
        m_file.ReadStoredRecord(record, e.offset, e.localId, size);
    else
        m_file.ReadIndexedRecord(record, e.offset, e.localId, size);
    if (record.GetType() != e.type) V_RAISE(L_ERROR_OBJID, "Wrong Object Type", LocalErr(e.localId));
}

void CVantuObjList::StopWaiting(Entry& e) noexcept {
    if (!e.waiting) return;
    e.waiting = false;
    // The last one built: the block area's memory goes.
    if (m_waiting != 0 && --m_waiting == 0) m_file.DropStoredImage();
}

CVantuObject* CVantuObjList::Build(Entry& e) {
    Opening opening(e);
    CLObjData record;
    uint64_t size = 0;
    ReadEntryRecord(e, record, &size);
    e.object = CreateObject(record);
    e.status |= kInMemory;
    e.size = static_cast<uint32_t>(size);
    StopWaiting(e);
    return e.object;
}

CVantuObject* CVantuObjList::Resident(uint32_t localId) {
    return V_GUARD(LocalErr(localId), {
        auto it = IsConstant(localId) ? m_index.end() : m_index.find(localId);
        if (it == m_index.end() || it->second.status == kDeleted) return static_cast<CVantuObject*>(nullptr);
        Entry& e = it->second;
        if (!e.object && m_cache) Build(e);
        return e.object;
    });
}

CVantuObject* CVantuObjList::Load(Entry& e) {
    // From the record's read to the end of OnOpen: a build or hook that comes back here is refused.
    Opening opening(e);
    CLObjData record;
    uint64_t size = 0;
    ReadEntryRecord(e, record, &size);
    std::unique_ptr<CVantuObject> object(CreateObject(record));
    const Entry before = e;
    e.object = object.release();
    e.status = (e.status & kModified) | kLive | kInMemory;
    e.size = static_cast<uint32_t>(size);
    // An entry not built yet has no locks, unless LockUnbuilt counted some: they stay.
    const bool firstLock = e.lockCount <= 0;
    e.lockCount = firstLock ? 1 : e.lockCount + 1;
    if (firstLock) ++m_useCount;
    try {
        e.object->OnOpen();
    } catch (...) {
        delete e.object;
        e = before;
        if (firstLock) --m_useCount;
        throw;
    }
    StopWaiting(e);
    return e.object;
}

// Written once for LockUnbuilt and RelockRow, and inline in both.
[[gnu::always_inline]] inline bool CVantuObjList::CountUnbuilt(uint32_t localId, uint32_t type) {
    if (!m_cache || IsConstant(localId)) return false;
    auto it = m_index.find(localId);
    if (it == m_index.end()) return false;
    Entry& e = it->second;
    if (e.status == kDeleted || e.object || e.type != type || e.opening) return false;
    if (e.lockCount <= 0) {
        e.lockCount = 0;
        ++m_useCount;
    }
    ++e.lockCount;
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
    if (e.lockCount <= 0) {
        e.lockCount = 0;
        ++m_useCount;
    }
    ++e.lockCount;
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

int32_t CVantuObjList::Lock(uint32_t localId) {
    return V_GUARD(LocalErr(localId), {
        if (IsConstant(localId)) return 0;
        auto it = m_index.find(localId);
        if (it == m_index.end()) V_RAISE(L_ERROR_OBJID, "Not found", LocalErr(localId));
        Entry& e = it->second;
        if (e.status == kDeleted) V_RAISE(L_ERROR_OBJID, "Object is deleted", LocalErr(localId));
        if (!e.object) {
            if (!m_cache) V_RAISE(L_FERROR_INTERNAL, "It must not null", LocalErr(localId));
            Load(e);
            return e.lockCount;
        }
        OpenEntry(e);
        if (e.lockCount <= 0) {
            e.lockCount = 0;
            ++m_useCount;
        }
        return ++e.lockCount;
    });
}

int32_t CVantuObjList::Unlock(uint32_t localId) {
    return V_GUARD(LocalErr(localId), {
        if (IsConstant(localId)) return 0;
        auto it = m_index.find(localId);
        if (it == m_index.end()) V_RAISE(L_ERROR_OBJID, "Not found", LocalErr(localId));
        Entry& e = it->second;
        if (e.status == kDeleted) V_RAISE(L_ERROR_OBJID, "Object is deleted", LocalErr(localId));
        return UnlockLive(e, localId);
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

void CVantuObjList::SetModified(uint32_t localId) {
    if (IsConstant(localId)) return;
    Entry* e = nullptr;
    if (!IsReadOnly()) {
        auto it = m_index.find(localId);
        if (it == m_index.end() || it->second.status == kDeleted) return;
        e = &it->second;
        // The common case: the object is there (every setter of an open object comes here).
        if (e->object || !m_cache) {
            MarkEntryModified(*e);
            return;
        }
    }
    SetModifiedSlow(localId, e);
}

void CVantuObjList::SetModifiedSlow(uint32_t localId, Entry* e) {
    // Only a read-only table and the building of the object can fail; the rest is a status change.
    if (!e || (!e->object && m_cache)) {
        V_GUARD(LocalErr(localId), {
            if (!e) V_RAISE(L_ERROR_READONLY, "Cant Modify object", LocalErr(localId));
            // A modified record is written from its object: a cached table builds it first.
            Build(*e);
        });
    }
    MarkEntryModified(*e);
}

bool CVantuObjList::CanModify(uint32_t localId) {
    if (IsConstant(localId) || IsReadOnly()) return false;
    const Entry* e = FindEntry(localId);
    return e && e->status != kDeleted && (e->status & kLive);
}

void CVantuObjList::DeleteObject(uint32_t localId) {
    V_GUARD(LocalErr(localId), {
        if (IsConstant(localId)) return;
        if (IsReadOnly()) V_RAISE(L_ERROR_READONLY, "Can't Delete object", LocalErr(localId));
        auto it = m_index.find(localId);
        if (it == m_index.end()) V_RAISE(L_ERROR_OBJID, "Not found", LocalErr(localId));
        Entry& e = it->second;
        if (e.object) {
            e.object->OnClose();
            delete e.object;
            e.object = nullptr;
        }
        StopWaiting(e);
        const int32_t locks = e.lockCount;
        NoteId("Remove ObjId: ", VantuMakeId(m_slot, m_page, localId), " Lock: %d", locks);
        CLError* failure = nullptr;
        if (m_cache) {
            e.status = kDeleted;
            e.lockCount = 0;
        } else {
            const uint32_t offset = e.offset, size = e.size;
            m_index.erase(it);
            // A record that was never written has no block to free.
            if (size != 0) {
                try {
                    m_file.FreeBlock(offset, size);
                } catch (CLError* err) {
                    failure = err;
                }
            }
        }
        // A deletion is a change of the file even when nothing else changed.
        ++m_dirtyCount;
        if (CLAbsentIdSets* sets = GetAbsentIdSets()) sets->AddId(MakeObjId(localId));
        // The last step: it may close and free this table.
        if (locks > 0) ReleaseUse();
        if (failure) failure->PassError(static_cast<_LS_OBJID>(0), VANTU_UNIT, __LINE__, g_pVantuManager);
    });
}

bool CVantuObjList::Exists(uint32_t localId) {
    if (IsConstant(localId)) return true;
    const Entry* e = FindEntry(localId);
    if (!e) {
        Note("%s%u", "Object Not found: ", localId);
        return false;
    }
    if (e->status == kDeleted) {
        Note("%s%u", "Object was deleted: ", localId);
        return false;
    }
    return (e->status & kLive) != 0;
}

uint32_t CVantuObjList::GetStatus(uint32_t localId) {
    if (IsConstant(localId)) return kLive;
    const Entry* e = FindLive(localId);
    if (!e) return 0;
    return e->status | kLive | (e->lockCount >= 1 ? kInMemory : 0);
}

int32_t CVantuObjList::GetLockCount(uint32_t localId) {
    if (IsConstant(localId)) return 0;
    const Entry* e = FindLive(localId);
    return e ? e->lockCount : 0;
}

L_OBJTYPE CVantuObjList::GetObjType(uint32_t localId) {
    if (localId == L_LOCALID_TAB) return OBJTYP_CONST_TAB;
    if (localId == L_LOCALID_NEWLINE) return OBJTYP_CONST_NEWLINE;
    const Entry* e = FindEntry(localId);
    if (!e) {
        Note("%s%u", "Object Not found: ", localId);
        return OBJTYP_NOOBJ;
    }
    if (e->status == kDeleted) {
        Note("%s%u", "Object was deleted: ", localId);
        return OBJTYP_NOOBJ;
    }
    return static_cast<L_OBJTYPE>(e->type);
}

// ---- the factory ------------------------------------------------------------------------------------------

CVantuObject* CVantuObjList::CreateObject(CLObjData& record) {
    const uint32_t type = record.GetType();
    const uint32_t local = record.GetLocalId();
    Note("Create ObjId: (%d,%d,%u)", static_cast<int>(m_slot), static_cast<int>(m_page), local);
    const vantu::ObjectLoader load = ClassOf(type, local).load;
    return AsBuild(local, [&] { return load(*this, record); });
}

// ---- parked identifier
// ----------------------------------------------------------------------------------------------

void CVantuObjList::PutToScratch(uint32_t localId) {
    CVantuObjList* root = this;
    while (root->m_parent) root = root->m_parent;
    root->m_scratchId = VantuMakeId(m_slot, m_page, localId);
}

void CVantuObjList::PutIdToScratch(_LS_OBJID id) {
    CVantuObjList* root = this;
    while (root->m_parent) root = root->m_parent;
    root->m_scratchId = id;
}

_LS_OBJID CVantuObjList::GetFromScratch() {
    CVantuObjList* root = this;
    while (root->m_parent) root = root->m_parent;
    return std::exchange(root->m_scratchId, static_cast<_LS_OBJID>(0));
}

void CVantuObjList::DeleteAll(CLLocalIdList& list, uint32_t holderLocalId) {
    V_GUARD_LIST({
        std::vector<uint32_t> ids;
        list.ForEach([&](uint32_t id) { ids.push_back(id); });
        for (uint32_t id : ids) {
            // A damaged list may name an object the holder does not own (its own parent, say):
            // freeing that would pull an object out from under a running deletion. So may a child
            // whose parent id names the holder: the parent that a running deletion holds, when the
            // file makes it the child of its own child.
            if (CVantuObject::HeldByDeletion(this, id)) continue;
            if (!IsConstant(id) && Exists(id)) {
                CVantuObject* child = GetObject(id);
                const bool owned = child && child->GetParentId() == holderLocalId && id != holderLocalId;
                if (child) Unlock(id);
                if (!owned) continue;
            }
            DeleteObject(id);
        }
    });
}

// ---- the file layer's side
// ----------------------------------------------------------------------------------------

void CVantuObjList::DropIndex() noexcept {
    for (auto& [id, e] : m_index) delete e.object;
    m_index.clear();
    m_waiting = 0;
    m_cursor = m_index.end();
    m_useCount = 0;
}

void CVantuObjList::ClearIndex() {
    V_GUARD_LIST({
        for (auto& [id, e] : m_index) {
            Note("May be Error%u Lock: %d", id, e.lockCount);
            delete e.object;
            e.object = nullptr;
        }
        m_index.clear();
        m_waiting = 0;
        m_cursor = m_index.end();
        m_useCount = 0;
    });
}

template <bool kQuiet, class Make>
[[gnu::always_inline]] inline CVantuObjList::Entry*
CVantuObjList::Admit(Index& index, Admission admission, uint32_t localId, uint32_t type, uint32_t offset,
                     uint32_t size, Make&& make) {
    auto refuse = [localId](RECERR code, const char* message) -> Entry* {
        if constexpr (!kQuiet) V_RAISE(code, message, LocalErr(localId));
        return nullptr;
    };
    // Ids that no table ever hands out cannot be in a sound file.
    if (localId == 0 || localId >= kIdLimit) return refuse(L_FERROR_FILEFORMAT, "");
    constexpr bool kMakes = !std::is_null_pointer_v<std::remove_cvref_t<Make>>;
    std::unique_ptr<CVantuObject> object;
    if constexpr (kMakes) {
        // Nothing is made of a record whose id is entered already.
        if (index.count(localId)) return refuse(L_ERROR_OBJID, "Duplicated Object Id");
        object = make();
    }
    const uint32_t status = admission == Admission::kIndexed ? kLive : kLive | kInMemory;
    const bool scanned = admission == Admission::kScanned;
    auto [it, inserted] = index.try_emplace(
        localId, Entry{localId, type, object.get(), offset, status, size, 0, scanned, scanned && !object});
    if (!inserted) return refuse(L_ERROR_OBJID, "Duplicated Object Id");
    object.release();
    return &it->second;
}

void CVantuObjList::InsertIndexRecord(uint32_t localId, uint32_t type, uint32_t offset, uint32_t size) {
    V_GUARD_LIST({
        Note("Insert ObjId: (%d,%d,%u)", static_cast<int>(m_slot), static_cast<int>(m_page), localId);
        Admit<false>(m_index, Admission::kIndexed, localId, type, offset, size, nullptr);
    });
}

void CVantuObjList::AddLoadedObject(CLObjData& record, uint32_t offset, uint32_t size) {
    V_GUARD_LIST({
        const uint32_t localId = record.GetLocalId();
        Admit<false>(m_index, Admission::kBuilt, localId, record.GetType(), offset, size, [&] {
            std::unique_ptr<CVantuObject> object(CreateObject(record));
            Note("Insert ObjId: (%d,%d,%u)", static_cast<int>(m_slot), static_cast<int>(m_page), localId);
            return object;
        });
    });
}

void CVantuObjList::AddScannedRecord(CLObjData& record, uint32_t offset, uint32_t size, bool checked) {
    V_GUARD_LIST({
        const uint32_t localId = record.GetLocalId();
        const uint32_t type = record.GetType();
        const Entry* entry = Admit<false>(m_index, Admission::kScanned, localId, type, offset, size, [&] {
            // Refused at opening as the build would refuse it: a type without a class here, and a
            // record its class cannot read. A storage's header and its logical document are built
            // straight after the opening anyway (every use of a storage starts with them): their
            // build here is their check, and they are kept. Neither needs anything else of the
            // table (each reads its record; the header installs the page table and the child
            // records, the document shares its page entries with the block area the scan holds),
            // so the rest not being indexed yet does not matter.
            std::unique_ptr<CVantuObject> built;
            if (m_file.GetStoredHeaderType() == OBJTYP_STORAGEHDR &&
                ((type == OBJTYP_STORAGEHDR && localId == m_file.GetHeaderLocalId()) ||
                 type == OBJTYP_DLOGICALDOCUMENT))
                built.reset(CreateObject(record));
            else
                CheckRecord(record, checked);
            Note("Insert ObjId: (%d,%d,%u)", static_cast<int>(m_slot), static_cast<int>(m_page), localId);
            return built;
        });
        m_waiting += entry->waiting;
    });
}

void CVantuObjList::CheckRecord(CLObjData& record, bool checked) {
    // Every record of a file that opens can be built: a damaged one refuses the opening with the
    // failure of its build, and nothing is kept of the table. A class with a check of its own runs
    // its reader over the record without building anything; any other object is built from the
    // record's bytes and let go at once (it is built again, from the kept block area, when it is
    // first asked for).
    const vantu::ObjectClass& cls = ClassOf(record.GetType(), record.GetLocalId());
    if (const vantu::ObjectChecker check = cls.check) {
        if (!checked) AsBuild(record.GetLocalId(), [&] { check(*this, record); });
        return;
    }
    std::unique_ptr<CVantuObject> built(CreateObject(record));
}

namespace {
// The table the checks ahead run with. A check uses its table only to name the record in a failure
// (MakeObjId, which reads nothing that changes), and a failure ahead is dropped: one table, made
// under the section and never changed, serves every thread.
CVantuObjList* g_aheadTable = nullptr;
} // namespace

void CVantuObjList::PrepareAheadChecks() {
    if (!g_aheadTable) g_aheadTable = new CVantuObjList();
}

vantu::readahead::Outcome CVantuObjList::CheckAhead(CLObjData& record) noexcept {
    using vantu::readahead::Outcome;
    static const vantu::ObjectFactory& factory = vantu::ObjectFactory::Get();
    const vantu::ObjectClass& cls = factory.Class(record.GetType());
    if (!cls.load || !cls.check || !g_aheadTable) return Outcome::kNotChecked;
    try {
        cls.check(*g_aheadTable, record);
        return Outcome::kPassed;
    } catch (CLError* e) {
        e->Erase();
    } catch (...) {
    }
    return Outcome::kFailed;
}

// The records of a page file's block area, entered ahead as the scan enters them.
struct CVantuObjList::ScannedAhead final : vantu::readahead::PreparedIndex {
    Index index;
    std::vector<uint32_t> found;     // their local ids, in file order
    std::vector<uint32_t> unchecked; // the offsets of the blocks whose records are built to check them
};

bool CVantuObjList::IndexAhead(std::unique_ptr<vantu::readahead::PreparedIndex>& index, const CLObjData& record,
                               uint32_t offset, uint32_t size, bool passed) noexcept {
    try {
        if (!index) index = std::make_unique<ScannedAhead>();
        auto& ahead = static_cast<ScannedAhead&>(*index);
        const uint32_t localId = record.GetLocalId();
        const uint32_t type = record.GetType();
        // What AddScannedRecord refuses of the type (a record that passed its check has a class that
        // loads); its ids are Admit's to refuse.
        if (type == OBJTYP_NOOBJ || type == OBJTYP_CONST_TAB || type == OBJTYP_CONST_NEWLINE) return false;
        // A page header's build, its check, reads nothing but its record: it may run after the
        // records behind it are entered. Any other class's build the scan runs where it meets it.
        if (!passed && type != OBJTYP_PAGEHDR) return false;
        if (!Admit<true>(ahead.index, Admission::kScanned, localId, type, offset, size, nullptr))
            return false;
        ahead.found.push_back(localId);
        if (!passed) ahead.unchecked.push_back(offset);
        return true;
    } catch (...) {
        return false;
    }
}

bool CVantuObjList::AdoptScanned(vantu::readahead::PreparedIndex& index, std::vector<uint32_t>& found,
                                 std::vector<uint32_t>& unchecked) {
    // A storage's scan builds its header and document as it meets them, and a log that formats
    // notes every record entered: those tables enter their records one by one.
    if (m_file.GetStoredHeaderType() == OBJTYP_STORAGEHDR || FormattingLog()) return false;
    auto* ahead = dynamic_cast<ScannedAhead*>(&index);
    if (!ahead || !m_index.AdoptDense(ahead->index)) return false;
    m_waiting = static_cast<uint32_t>(m_index.size());
    m_cursor = m_index.end();
    found = std::move(ahead->found);
    unchecked = std::move(ahead->unchecked);
    return true;
}

void CVantuObjList::CheckScannedRecord(CLObjData& record) {
    V_GUARD_LIST({ CheckRecord(record, false); });
}

void CVantuObjList::GetIndexEntries(std::vector<VantuIndexEntry>& entries) {
    V_GUARD_LIST({
        entries.clear();
        entries.reserve(m_index.size());
        for (const auto& [id, e] : m_index)
            if (e.status != kDeleted) entries.push_back(VantuIndexEntry{id, e.type, e.offset, e.size});
    });
}

bool CVantuObjList::GetIndexEntry(uint32_t localId, VantuIndexEntry& entry) {
    Note("%s%u", "Obj Info Id: ", localId);
    entry = VantuIndexEntry{};
    const Entry* e = FindEntry(localId);
    if (!e) {
        Note("%s%u", "Not Found LocalId: ", localId);
        return false;
    }
    if (e->status == kDeleted) {
        Note("%s%u", "Object is Deleted: ", localId);
        return false;
    }
    entry = VantuIndexEntry{localId, e->type, e->offset, e->size};
    return true;
}

void CVantuObjList::ResetRecordCursor() { m_cursor = m_index.begin(); }

bool CVantuObjList::NextRecord(CLObjData& record) {
    return V_GUARD_LIST({
        while (m_cursor != m_index.end() &&
               (m_cursor->second.status == kDeleted || (!m_cursor->second.object && !m_cache)))
            ++m_cursor;
        if (m_cursor == m_index.end()) return false;
        Entry& e = m_cursor->second;
        ++m_cursor;
        const uint32_t version = record.GetVersion();
        if (!e.object) {
            // A record nobody asked for and nobody changed is written as it was read: a rewrite
            // never stands or falls with an object that was never built.
            record.Reset();
            uint64_t size = 0;
            ReadEntryRecord(e, record, &size);
            return true;
        }
        record.Reset();
        record.SetVersion(version);
        e.object->Write(record);
        return true;
    });
}

void CVantuObjList::SetRecordPlace(uint32_t localId, uint32_t offset, uint32_t size) {
    auto it = m_index.find(localId);
    if (it == m_index.end()) V_RAISE(L_FERROR_INTERNAL, ::vantu::kListFailure, LocalErr(localId));
    if (it->second.status == kDeleted) V_RAISE(L_FERROR_INTERNAL, "It is deleted", LocalErr(localId));
    it->second.offset = offset;
    it->second.size = size;
    it->second.stored = false;
}

CVantuObjList::RawState& CVantuObjList::GetRawState() {
    if (!m_raw) m_raw = std::make_unique<RawState>();
    return *m_raw;
}
