// The routing of identifiers between tables: a storage's table reaching the tables of its pages,
// of its virtual page and of its output document, and the calls by identifier that go through it.
#define VANTU_UNIT "VantuObjList"

#include "core/VantuObjList_Internal.h"

#include <atomic>

#include "core/LPageTable.h"

// ---- routing ------------------------------------------------------------------------------------------

// The walk of Route and RouteOpen, inline in every lookup by identifier (the routing is the first
// step of nearly every call): the table that answers for `id` among those open, else null with
// `root` set to the root table whose page list opens it.
[[gnu::always_inline]] inline CVantuObjList* CVantuObjList::FindRoute(_LS_OBJID id, CVantuObjList*& root,
                                                                      bool* viaPage) noexcept {
    const uint16_t page = VantuIdPage(id);
    // The slot is not compared: the manager chose this table by it.
    if (page == 0) return m_parent ? m_parent : this;
    // The page's own table on the way up to the root; else the root's pages answer.
    CVantuObjList* table = this;
    while (page != table->m_page) {
        if (!table->m_parent) {
            if (viaPage) *viaPage = true;
            // A page of the page table that is open already: the lookup of nearly every call.
            if (table->m_pageTable && page != table->m_outputDoc.page && page != table->m_virtualPage.page)
                if (CVantuObjList* open = table->m_pageTable->FindOpenPageList(page)) return open;
            root = table;
            return nullptr;
        }
        table = table->m_parent;
    }
    return table;
}

[[gnu::always_inline]] inline CVantuObjList* CVantuObjList::Route(_LS_OBJID id, bool* viaPage) {
    CVantuObjList* root = nullptr;
    if (CVantuObjList* table = FindRoute(id, root, viaPage)) return table;
    return root->GetPageList(VantuIdPage(id));
}

CVantuObjList* CVantuObjList::RouteOpen(_LS_OBJID id) noexcept {
    CVantuObjList* root = nullptr;
    return FindRoute(id, root, nullptr);
}

CVantuObjList::Entry* CVantuObjList::HeldForRead(_LS_OBJID id) noexcept {
    const uint32_t local = VantuIdLocal(id);
    if (IsConstant(local)) return nullptr;
    CVantuObjList* table = RouteOpen(id);
    if (!table) return nullptr;
    auto it = table->m_index.find(local);
    if (it == table->m_index.end()) return nullptr;
    Entry& e = it->second;
    if (e.status == kDeleted || !e.object || e.lockCount < 1) return nullptr;
    return &e;
}

namespace {
std::atomic<bool> g_readLocks{true};
} // namespace

void vantu::test::SetReadLocks(bool on) noexcept { g_readLocks.store(on, std::memory_order_relaxed); }

// The two light locks' common steps: the held entry of `id` of `type`, counted one lock more;
// for a reading call also only when the object holds what its OnOpen would.
[[gnu::always_inline]] inline CVantuObjList::Entry* CVantuObjList::CountHeld(_LS_OBJID id, uint32_t type,
                                                                             bool holdsStill) noexcept {
    if (!g_readLocks.load(std::memory_order_relaxed)) return nullptr;
    Entry* e = HeldForRead(id);
    if (!e || e->object->GetType() != type || (holdsStill && !e->object->HoldsStill())) return nullptr;
    ++e->lockCount;
    return e;
}

CVantuObject* CVantuObjList::LockHeldForRead(_LS_OBJID id, uint32_t type, Entry*& entry) noexcept {
    Entry* e = CountHeld(id, type, true);
    if (!e) return nullptr;
    entry = e;
    return e->object;
}

CVantuObject* CVantuObjList::LockHeldAgain(_LS_OBJID id, uint32_t type) noexcept {
    Entry* e = CountHeld(id, type, false);
    return e ? e->object : nullptr;
}

CVantuObjList& CVantuObjList::RouteOrFail(_LS_OBJID id) {
    CVantuObjList* table = Route(id);
    if (!table) V_RAISE(L_ERROR_OBJID, "Can't find the page", id);
    return *table;
}

bool CVantuObjList::IsAbsent(_LS_OBJID id) {
    CLAbsentIdSets* sets = GetAbsentIdSets();
    return sets && sets->IsAbsent(id);
}

CLAbsentIdSets* CVantuObjList::GetAbsentIdSets() {
    return g_pVantuManager && m_slot != 0 ? g_pVantuManager->GetAbsentIdSets(m_slot) : nullptr;
}

// ---- objects by identifier ------------------------------------------------------------------------------

CVantuObject* CVantuObjList::GetObject(_LS_OBJID id) {
    return V_GUARD(id, {
        uint32_t local = VantuIdLocal(id);
        if (IsConstant(local) || IsAbsent(id)) return static_cast<CVantuObject*>(nullptr);
        return RouteOrFail(id).GetObject(local);
    });
}

int32_t CVantuObjList::Lock(_LS_OBJID id) {
    return V_GUARD(id, {
        uint32_t local = VantuIdLocal(id);
        if (IsConstant(local)) return 0;
        return RouteOrFail(id).Lock(local);
    });
}

int32_t CVantuObjList::Unlock(_LS_OBJID id) {
    return V_GUARD(id, {
        uint32_t local = VantuIdLocal(id);
        if (IsConstant(local)) return 0;
        return RouteOrFail(id).Unlock(local);
    });
}

bool CVantuObjList::GiveBack(_LS_OBJID id, bool held) {
    return V_GUARD(id, {
        const uint32_t local = VantuIdLocal(id);
        // A text constant is live and never in memory.
        if (IsConstant(local)) return false;
        CVantuObjList* table = Route(id);
        if (!table) return true;
        // The checks of GetStatus and Unlock on the entry found once: a missing or deleted entry is
        // not live (nothing to give back), a live one counts as in memory while it has a lock.
        Entry* e = table->FindLive(local);
        if (!e) return true;
        if (!(e->status & kInMemory) && e->lockCount < 1) return false;
        if (held) V_GUARD(LocalErr(local), { table->UnlockLive(*e, local); });
        return true;
    });
}

void CVantuObjList::SetModified(_LS_OBJID id) {
    V_GUARD(id, {
        uint32_t local = VantuIdLocal(id);
        if (IsConstant(local)) return;
        RouteOrFail(id).SetModified(local);
    });
}

bool CVantuObjList::CanModify(_LS_OBJID id) {
    return V_GUARD(id, {
        uint32_t local = VantuIdLocal(id);
        if (IsConstant(local)) return false;
        return RouteOrFail(id).CanModify(local);
    });
}

void CVantuObjList::DeleteById(_LS_OBJID id) {
    V_GUARD(id, {
        uint32_t local = VantuIdLocal(id);
        if (IsConstant(local)) return;
        RouteOrFail(id).DeleteObject(local);
    });
}

bool CVantuObjList::Exists(_LS_OBJID id) {
    return V_GUARD(id, {
        uint32_t local = VantuIdLocal(id);
        if (IsConstant(local)) return true;
        // The absent sets are only ever sure of absence; everything else is the owner's to answer.
        if (IsAbsent(id)) return false;
        bool viaPage = false;
        CVantuObjList* table = Route(id, &viaPage);
        if (!table) return false;
        if (!viaPage) return table->Exists(local);
        // A page opened for the question alone is handed back at once.
        table->AddUse();
        bool exists = table->Exists(local);
        table->ReleaseUse();
        return exists;
    });
}

uint32_t CVantuObjList::GetStatus(_LS_OBJID id) {
    return V_GUARD(id, {
        uint32_t local = VantuIdLocal(id);
        if (IsConstant(local)) return kLive;
        CVantuObjList* table = Route(id);
        return table ? table->GetStatus(local) : 0u;
    });
}

int32_t CVantuObjList::GetLockCount(_LS_OBJID id) {
    return V_GUARD(id, {
        uint32_t local = VantuIdLocal(id);
        if (IsConstant(local) || IsAbsent(id)) return 0;
        return RouteOrFail(id).GetLockCount(local);
    });
}

L_OBJTYPE CVantuObjList::GetObjType(_LS_OBJID id) {
    return V_GUARD(id, {
        uint32_t local = VantuIdLocal(id);
        if (IsConstant(local)) return GetObjType(local);
        if (IsAbsent(id)) return OBJTYP_NOOBJ;
        bool viaPage = false;
        CVantuObjList* table = Route(id, &viaPage);
        if (!table) return OBJTYP_NOOBJ;
        if (!viaPage) return table->GetObjType(local);
        table->AddUse();
        L_OBJTYPE type = table->GetObjType(local);
        table->ReleaseUse();
        return type;
    });
}

void CVantuObjList::ReleaseUse() {
    if (m_useCount <= 0) {
        m_useCount = 0;
        return;
    }
    if (--m_useCount != 0 || m_closing) return;
    if (CVantuObjList* parent = m_parent) {
        // The virtual page and the output document are no pages of the page table: they stay open.
        bool record = parent->m_virtualPage.table == this || parent->m_outputDoc.table == this;
        if (record || !parent->m_pageTable || !parent->m_pageTable->ClosePage(m_page))
            Note("%s%u", "Object Not found: ", static_cast<unsigned>(m_page));
        return;
    }
    // Only a table that the manager holds in a slot belongs to nobody else; a table that its
    // creator owns (one not in a slot) is closed by that owner.
    if (!g_pVantuManager || m_slot == 0 || g_pVantuManager->GetSlotTable(m_slot) != this) return;
    delete this;
}

// ---- child tables
// ------------------------------------------------------------------------------------------------

void CVantuObjList::CloseChild(ChildRecord& record, bool noSave) {
    CVantuObjList* child = std::exchange(record.table, nullptr);
    if (!child) return;
    std::unique_ptr<CVantuObjList> owned(child);
    if (noSave) child->m_noSave = 1;
    child->Close();
}

CVantuObjList* CVantuObjList::OpenChild(ChildRecord& record, bool outputDoc) {
    if (record.streamName.empty()) return nullptr;
    // The output document's name is used as stored; the virtual page's is kept relative to the storage.
    std::u16string path = outputDoc ? record.streamName : GetFullPath(record.streamName);
    auto child = std::make_unique<CVantuObjList>(path, this, 1);
    child->m_slot = m_slot;
    child->SetPage(record.page);
    uint32_t header = outputDoc ? child->OpenOutputDocFile(m_openFlags) : child->OpenPageFile(m_openFlags);
    if (header == 0) return nullptr;
    record.headerLocalId = header;
    record.table = child.release();
    return record.table;
}

bool CVantuObjList::PageFileToOpen(_LS_OBJID id, std::u16string& path) noexcept {
    const uint16_t page = VantuIdPage(id);
    if (page == 0 || m_parent || !m_pageTable || page == m_page || page == m_outputDoc.page ||
        page == m_virtualPage.page)
        return false;
    try {
        const uint32_t local = VantuIdLocal(id);
        if (IsConstant(local) || IsAbsent(id)) return false;
        return m_pageTable->FileToOpen(page, path);
    } catch (...) {
        return false;
    }
}

CVantuObjList* CVantuObjList::GetPageList(uint16_t page) {
    return V_GUARD(VantuMakeId(m_slot, page, 0), {
        if (page == m_page) return this;
        if (page != 0 && page == m_outputDoc.page)
            return m_outputDoc.table ? m_outputDoc.table : OpenChild(m_outputDoc, true);
        if (page != 0 && page == m_virtualPage.page)
            return m_virtualPage.table ? m_virtualPage.table : OpenChild(m_virtualPage, false);
        if (m_parent) return m_parent->GetPageList(page);
        return m_pageTable ? m_pageTable->GetPageList(page) : static_cast<CVantuObjList*>(nullptr);
    });
}

void CVantuObjList::SetChildList(ChildRecord& record, _LS_OBJID headerId, const VWCHAR* streamName,
                                 CVantuObjList* table) {
    if (record.table && record.table != table) CloseChild(record, false);
    record.page = VantuIdPage(headerId);
    record.headerLocalId = VantuIdLocal(headerId);
    record.streamName = streamName ? streamName : u"";
    record.table = table;
    if (!table) return;
    table->m_parent = this;
    table->m_slot = m_slot;
    table->SetPage(record.page);
    if (g_pVantuManager)
        if (CLAbsentIdSets* sets = g_pVantuManager->GetAbsentIdSets(VantuIdSlot(headerId)))
            sets->RemovePage(record.page);
}

void CVantuObjList::SetVirtualPageList(_LS_OBJID headerId, const VWCHAR* streamName, CVantuObjList* table) {
    V_GUARD(headerId, { SetChildList(m_virtualPage, headerId, streamName, table); });
}

void CVantuObjList::SetOutputDocList(_LS_OBJID headerId, const VWCHAR* streamName, CVantuObjList* table) {
    V_GUARD(headerId, { SetChildList(m_outputDoc, headerId, streamName, table); });
}

void CVantuObjList::SetVirtualPageRecord(_LS_OBJID headerId, const VWCHAR* streamName) {
    V_GUARD(headerId, {
        m_virtualPage.page = VantuIdPage(headerId);
        m_virtualPage.headerLocalId = VantuIdLocal(headerId);
        m_virtualPage.streamName = streamName ? streamName : u"";
    });
}

void CVantuObjList::SetOutputDocRecord(_LS_OBJID headerId, const VWCHAR* streamName) {
    V_GUARD(headerId, {
        m_outputDoc.page = VantuIdPage(headerId);
        m_outputDoc.headerLocalId = VantuIdLocal(headerId);
        m_outputDoc.streamName = streamName ? streamName : u"";
    });
}

void CVantuObjList::CloseVirtualPageList() {
    V_GUARD(0, {
        ChildRecord& record = m_virtualPage;
        struct Clear {
            ChildRecord& r;
            ~Clear() { r = ChildRecord{}; }
        } clear{record};
        CloseChild(record, false);
    });
}

void CVantuObjList::CloseOutputDocList() {
    V_GUARD(0, {
        ChildRecord& record = m_outputDoc;
        struct Clear {
            ChildRecord& r;
            ~Clear() { r = ChildRecord{}; }
        } clear{record};
        CloseChild(record, true);
    });
}

void CVantuObjList::SetPageTable(std::unique_ptr<IVantuPageTable> pageTable) {
    m_pageTable = std::move(pageTable);
}

CLPageTable& CVantuObjList::EnsurePageTable() {
    if (!m_pageTable) m_pageTable = std::make_unique<CLPageTable>(this);
    // Nearly always the table made here: its exact type is a cheaper test than a cast's search.
    IVantuPageTable* installed = m_pageTable.get();
    auto* table = typeid(*installed) == typeid(CLPageTable) ? static_cast<CLPageTable*>(installed)
                                                            : dynamic_cast<CLPageTable*>(installed);
    if (!table) V_RAISE(L_FERROR_INTERNAL, "", 0);
    return *table;
}

// ---- the storage's pages
// ------------------------------------------------------------------------------------------

void CVantuObjList::AttachPageList(uint16_t page, CVantuObjList* table) {
    V_GUARD(VantuMakeId(m_slot, page, 0), {
        if (!table) V_RAISE(L_FERROR_INTERNAL, "", 0);
        SetModified(m_storageHeaderId);
        EnsurePageTable().SetPageList(page, table);
        table->m_parent = this;
        table->m_slot = m_slot;
        table->SetPage(page);
    });
}

bool CVantuObjList::PageNameExists(const std::u16string& path) {
    return V_GUARD(0, { return EnsurePageTable().PageNameExists(path); });
}

bool CVantuObjList::KeepsFile(const std::u16string& path) const noexcept {
    if (m_pageTable && m_pageTable->KeepsPageFile(path)) return true;
    try {
        // Named as OpenChild opens them: the virtual page relative to the storage, the output
        // document as stored.
        return (!m_virtualPage.streamName.empty() &&
                CFMUtil::NameOneFile(GetFullPath(m_virtualPage.streamName), path)) ||
               (!m_outputDoc.streamName.empty() && CFMUtil::NameOneFile(m_outputDoc.streamName, path));
    } catch (...) {
        return false;
    }
}

void CVantuObjList::SetPageHeaderId(uint16_t page, uint32_t headerId) {
    V_GUARD(VantuMakeId(m_slot, page, 0), {
        SetModified(m_storageHeaderId);
        EnsurePageTable().SetPageHeaderId(page, headerId);
    });
}

uint16_t CVantuObjList::AddPage(const std::u16string& path, uint32_t headerId) {
    return V_GUARD(0, {
        SetModified(m_storageHeaderId);
        return EnsurePageTable().AddPage(path, headerId);
    });
}

uint16_t CVantuObjList::InsertPage(uint16_t previous, const std::u16string& path, uint32_t headerId) {
    return V_GUARD(0, {
        SetModified(m_storageHeaderId);
        return EnsurePageTable().InsertPage(previous, path, headerId);
    });
}

void CVantuObjList::ChangePageOrder(uint16_t a, uint16_t b) {
    V_GUARD(0, {
        SetModified(m_storageHeaderId);
        EnsurePageTable().ChangePageOrder(a, b);
    });
}

void CVantuObjList::RemovePage(uint16_t page) {
    V_GUARD(VantuMakeId(m_slot, page, 0), {
        SetModified(m_storageHeaderId);
        CLPageTable& pages = EnsurePageTable();
        if (CVantuObjList* table = pages.OpenPage(page)) {
            const uint32_t maxId = table->GetMaxId();
            if (maxId >= 2)
                if (CLAbsentIdSets* sets = GetAbsentIdSets()) sets->AddRange(page, 1, maxId - 1);
        }
        pages.RemovePage(page);
    });
}

void CVantuObjList::GetPagePath(uint16_t page, std::u16string& path) {
    V_GUARD(VantuMakeId(m_slot, page, 0), { EnsurePageTable().GetPagePath(page, path); });
}

const VWCHAR* CVantuObjList::PagePathToResultBuffer(uint16_t page) {
    return V_GUARD(VantuMakeId(m_slot, page, 0), { return EnsurePageTable().PagePathToResultBuffer(page); });
}

uint32_t CVantuObjList::GetPageCount() {
    return V_GUARD(0, { return EnsurePageTable().GetCount(); });
}
