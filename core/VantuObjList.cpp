// The object table: its entries and what each holds, the objects it builds from them and hands out,
// their changes and deletion, and the parked identifier. The locks on the entries are in
// VantuObjList_Locks.cpp, the records of its file (their builds, their way into the index, the
// index and the records the file writes) in VantuObjList_Records.cpp.
#define VANTU_UNIT "VantuObjList"

#include "core/VantuObjList.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdio>
#include <memory>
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
    m_forks = parent ? parent->m_forks : korvi::ForkCount();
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

bool CVantuObjList::IsInherited() const { return m_forks != korvi::ForkCount(); }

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
        Entry* const found = FindLive(localId);
        if (!found) return static_cast<CVantuObject*>(nullptr);
        Entry& e = *found;
        if (!e.object) return Load(e);
        OpenEntry(e);
        CountLock(e);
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
    const Entry* e = FindLive(localId);
    return e && (e->status & kLive) != 0;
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
    const Entry* e = FindLive(localId);
    return e ? static_cast<L_OBJTYPE>(e->type) : OBJTYP_NOOBJ;
}

// ---- parked identifier ------------------------------------------------------------------------------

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
