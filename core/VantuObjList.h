// The object table of one open file: a storage, a page, an output document or a file opened for
// raw inspection.
//
// The table owns its file (CVantuFile), an index from every local id of the file to an entry
// (type, object in memory, place of the record, status, lock count) and the objects loaded from
// the file. It hands out local ids (never twice), builds objects from their records through the
// object factory, counts locks, records changes and deletions, and routes an identifier that names
// another page of the same storage to the table that owns it.
//
// Two ways to keep objects:
//   - cached (every table the library opens): opening scans every record of the file and keeps
//     the file's block area; each object is built from its record when it is first asked for (or
//     marked modified, or written by a rewrite) and stays in memory until the table is rewritten
//     or closed. An entry not built yet looks like a built one from outside (status 6);
//   - uncached (after a rewrite, or made so by a caller): the stored index is read at opening and
//     each object is read from its record when it is first locked, written back when modified and
//     dropped when its last lock goes. Opening reads no record at all.
//
// Closing: a root table in a manager slot closes itself when its last lock goes (ReleaseUse);
// a table outside the slots belongs to its creator, who deletes it. A writable cached
// table with changes rewrites its whole file, an unchanged one writes nothing. Close() runs the
// closing steps and reports the first failure; the destructor runs them too when Close() was not
// called, and only logs what fails. A caller never touches a root table after releasing its last
// lock.
//
// A storage's table reaches the tables of its pages through its page table (IVantuPageTable,
// installed by the storage header), and those of its virtual page and output document through
// the two child records below. Child tables share the storage's slot and carry their page number.
//
// No locking of its own: every call comes under the manager's critical section.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "VantuError.h"
#include "VantuTypes.h"
#include "codec/LObjData.h"
#include "core/EntryIndex.h"
#include "core/ObjectFactory.h"
#include "core/ReadAhead.h"
#include "core/VantuFile.h"

class CVantuObject;
class CVantuObjList;
class CLAbsentIdSets;
class CLLocalIdList;
class CLPageTable;

// What a storage's table needs of its page table. The page table (with its stored form) comes with
// the storage header, which installs it with SetPageTable; a table without one has no pages. Each
// operation may throw a CLError, which the table passes on (or remembers while closing).
// Re-entrancy: a page's table calls ForgetPageList while it is destroyed, also from inside
// CloseOpenPages and CloseCachedPages, and ClosePage when its last use goes.
class IVantuPageTable {
public:
    virtual ~IVantuPageTable() = default;
    // SaveAll of every open page table and of every table in the closed-page cache.
    virtual void SaveAll() = 0;
    // The same operation on every open page table.
    virtual void SaveAndUnloadAll() = 0;
    virtual void RewriteAll() = 0;
    virtual void UnloadAll() = 0;
    virtual void CloseUnused() = 0;
    // Closes (destroys) the tables of the closed-page cache / the open page tables; with `noSave`
    // their no-save flags are set first, so nothing is written.
    virtual void CloseCachedPages(bool noSave) = 0;
    virtual void CloseOpenPages(bool noSave) = 0;
    // The open table of `page`, opened when needed; null when the page is not in the page table.
    virtual CVantuObjList* GetPageList(uint16_t page) = 0;
    // The table of `page` when it is open already, else null; nothing is opened or moved, and
    // nothing can fail (the common case of GetPageList, for the lookups of every call).
    virtual CVantuObjList* FindOpenPageList(uint16_t page) noexcept {
        (void)page;
        return nullptr;
    }
    // The path of the file that GetPageList(page) would open now: the page has an entry and its
    // table is neither open nor kept (cached, pending or in a save in flight). Else false; nothing
    // is opened or moved, and nothing can fail.
    virtual bool FileToOpen(uint16_t page, std::u16string& path) noexcept {
        (void)page;
        (void)path;
        return false;
    }
    // The table of `page` is going away: its entry forgets it. L_ERROR_OBJID "Id not found" when
    // the page has no entry.
    virtual void ForgetPageList(uint16_t page) = 0;
    // The same for one table of the page: nothing is forgotten when the page holds another table
    // (a page table that tells its tables apart overrides it).
    virtual void ForgetPageList(uint16_t page, CVantuObjList* table) {
        (void)table;
        ForgetPageList(page);
    }
    // The last use of the page's table went: the page table moves it to its closed-page cache and
    // may close it there. False when the page has no entry (nothing is done then).
    virtual bool ClosePage(uint16_t page) = 0;
    // SaveBeforeClose of every table the page table holds: open, cached and waiting to be saved.
    // Every table is tried; the first failure is passed on.
    virtual void SaveBeforeClose() {}
    // Whether one of its pages is kept in the file at `path` (CFMUtil::NameOneFile), its table open
    // or not. Nothing is opened; nothing can fail.
    virtual bool KeepsPageFile(const std::u16string& path) const noexcept {
        (void)path;
        return false;
    }
};

class CVantuObjList : public IVantuFileOwner {
public:
    // Entry status bits.
    static constexpr uint32_t kModified = 0x1;
    static constexpr uint32_t kLive = 0x2;
    static constexpr uint32_t kInMemory = 0x4;
    // The whole status of a deleted entry (kept by a cached table until its next save or rewrite).
    static constexpr uint32_t kDeleted = 0x8;
    // Local ids from here on are never handed out.
    static constexpr uint32_t kIdLimit = 0xFFFFFFF0u;

    struct Entry {
        uint32_t localId = 0;
        uint32_t type = 0;
        CVantuObject* object = nullptr; // owned; null while not in memory
        uint32_t offset = 0;            // place of the record; 0 with size 0: no place yet
        uint32_t status = 0;
        uint32_t size = 0; // the record's length word
        int32_t lockCount = 0;
        // The record at `offset` is the one the opening scan found and kept (see BuildsOnFirstUse).
        bool stored = false;
        // Not built from the kept block area yet: the area is dropped once no entry waits for it.
        bool waiting = false;
        // Its object is being built or opened (OnOpen) right now: a lookup that comes back to it
        // before that is done is refused (see Opening).
        bool opening = false;
    };

    // The virtual page or the output document of a storage.
    struct ChildRecord {
        uint16_t page = 0;
        uint32_t headerLocalId = 0;
        std::u16string streamName;
        CVantuObjList* table = nullptr; // owned while open
    };

    // State kept for the raw inspection functions (a record buffer and three positions).
    struct RawState {
        CLObjData record;
        uint32_t position[3] = {0, 0, 0};
    };

    // An empty root table without a path (for tables that never open a file).
    CVantuObjList();
    // Root form: a storage, a page opened by itself, a file opened for raw inspection.
    CVantuObjList(const VWCHAR* path, int32_t cache);
    // Child forms: a file reached through the storage's table `parent`.
    CVantuObjList(const VWCHAR* path, CVantuObjList* parent, int32_t cache);
    CVantuObjList(const std::u16string& path, CVantuObjList* parent, int32_t cache);
    // Closes the table as Close() does when that was not called, logging any failure.
    virtual ~CVantuObjList();
    CVantuObjList(const CVantuObjList&) = delete;
    CVantuObjList& operator=(const CVantuObjList&) = delete;

    // ---- making and opening the file -----------------------------------------------------------
    // Each stores `flags` as the open flags first. The create forms make the file and its header
    // object (through the object factory: a type without a class is refused before any file is
    // made), give it a new id, lock it once and name it in the file header; they return its local
    // id. The open forms return the header's local id, or 0 (nothing written, stream closed, path
    // cleared) when the file's header names another kind of file.
    uint32_t CreateStorageFile(uint32_t flags);
    uint32_t CreatePageFile(uint32_t flags);
    uint32_t CreateOutputDocFile(uint32_t flags);
    uint32_t OpenStorageFile(uint32_t flags);
    uint32_t OpenPageFile(uint32_t flags);
    uint32_t OpenOutputDocFile(uint32_t flags);
    // Opens the file and reads its header only; no object is built, no header id kept.
    void OpenRawFile(uint32_t flags);
    void Commit();

    // ---- identifiers and properties --------------------------------------------------------------
    // Enters the new object under a new local id (calls its SetId) and returns the id.
    uint32_t NewId(CVantuObject* object);
    // slot | page << 16 | local << 32; local ids 0, 0xFFFFFFFE and 0xFFFFFFFF get slot and page 0.
    _LS_OBJID MakeObjId(uint32_t localId) const;
    // The identifier re-based on the slot and page of the table that owns it.
    _LS_OBJID NormalizeObjId(_LS_OBJID id);
    uint16_t GetSlot() const { return m_slot; }
    void SetSlot(uint16_t slot) { m_slot = slot; }
    uint16_t GetPage() override { return m_page; }
    // Sets the page number and records the ids below the max id that name nothing as absent.
    void SetPage(uint16_t page);
    uint32_t GetFlags() const { return m_openFlags; }
    bool IsReadOnly() const { return (m_openFlags & 0x1u) != 0; }
    // The table, or the storage it belongs to, was opened by a parent of this process, made by fork
    // since: its files are the parent's, which this process neither writes nor opens (a child
    // table made here of such a storage counts as the storage's).
    bool IsInherited() const;
    bool HasParent() const { return m_parent != nullptr; }
    CVantuObjList* GetParent() const { return m_parent; }
    // Page header id, else storage header id, else output document id; 0 (logged) when none.
    uint32_t GetHeaderLocalId();
    // L_FERROR_INTERNAL when the table has no header.
    _LS_OBJID GetHeaderObjId();
    // The parent's header identifier; 0 for a root table.
    _LS_OBJID GetParentHeaderObjId();
    uint32_t GetStorageHeaderId() const { return m_storageHeaderId; }
    uint32_t GetPageHeaderId() const { return m_pageHeaderId; }
    uint32_t GetOutputDocId() const { return m_outputDocId; }
    // The file-format version every record of the file is read and written at.
    uint32_t GetVersion() const;
    // The file's name as the stream gave it; empty before opening and after a rewrite or close.
    const std::u16string& GetPath() const { return m_path.Get(); }
    // The same name as the object that holds it: a copy shares it (and the path it gives), and
    // every new name of the file is a new object.
    const korvi::FullName& GetPathName() const { return m_path; }
    // A path relative to this table's file made full, and the reverse; empty when it cannot be done.
    std::u16string GetFullPath(const std::u16string& relative) const;
    std::u16string GetRelativePath(const std::u16string& full) const;

    // ---- objects: local id of this table, and identifiers routed to the owning table ----------------
    // The object with one more lock, built from its record when not in memory; null (warning
    // logged) for a missing or deleted id and for the two text constants.
    CVantuObject* GetObject(uint32_t localId);
    CVantuObject* GetObject(_LS_OBJID id);
    int32_t Lock(uint32_t localId);
    // One more lock on `held` when it is still the live object of `localId` (as GetObject gives
    // it); null, and nothing done, otherwise. A holder that keeps a pointer takes its further
    // locks this way without asking type and place again.
    CVantuObject* Relock(uint32_t localId, CVantuObject* held);
    // Relock along a row of ids whose objects a holder keeps: ids[i] with held[i] in order, up to the
    // first id that is 0 or whose object is no longer the held one; returns how many were locked.
    int RelockEach(const uint32_t* ids, CVantuObject* const* held, int count);
    // RelockEach for a holder that also counts locks on entries not built yet (LockUnbuilt): an id
    // with no held object takes one counted lock when its entry is a cached one of types[i] not
    // built yet, and its bit (1 << i) is added to `counted`. An id of 0 with nothing held is passed
    // over. Stops at the first id that can be locked neither way; returns how many were done.
    int RelockRow(const uint32_t* ids, CVantuObject* const* held, const uint32_t* types, int count,
                  uint8_t& counted);
    // RelockRow's counterpart, for the holder's unlock: one lock less on each ids[i] that has a held
    // object (as Unlock gives it back) or whose bit (1 << i) is in `counted` (as UnlockUnbuilt gives it
    // back). The set of bits of the ids left without locks, and of those whose unlock failed (the
    // failure is dropped). Never throws.
    uint8_t UnlockRow(const uint32_t* ids, CVantuObject* const* held, uint8_t counted, int count) noexcept;
    int32_t Lock(_LS_OBJID id);
    int32_t Unlock(uint32_t localId);
    int32_t Unlock(_LS_OBJID id);
    // Gives back the lock an object pointer took on `id` when `held` (it got the object), after the
    // status check GetStatus would make, with one lookup of the owning table. False when the
    // identifier names a live object that is not in memory (nothing is given back then).
    bool GiveBack(_LS_OBJID id, bool held);
    void SetModified(uint32_t localId);
    void SetModified(_LS_OBJID id);
    bool CanModify(uint32_t localId);
    bool CanModify(_LS_OBJID id);
    void DeleteObject(uint32_t localId);
    void DeleteById(_LS_OBJID id);
    bool Exists(uint32_t localId);
    bool Exists(_LS_OBJID id);
    uint32_t GetStatus(uint32_t localId);
    uint32_t GetStatus(_LS_OBJID id);
    int32_t GetLockCount(uint32_t localId);
    int32_t GetLockCount(_LS_OBJID id);
    L_OBJTYPE GetObjType(uint32_t localId);
    L_OBJTYPE GetObjType(_LS_OBJID id);
    // One use of the table more / less. When the last use goes, a root table that the manager
    // holds in a slot closes and frees itself; a child table goes back to its parent's page table.
    // A table outside the slots is closed by whoever made it.
    void AddUse() { ++m_useCount; }
    void ReleaseUse();

    // The object factory: a new object of the record's class, built by its load form. The caller
    // owns it; it has no lock, no index entry and no OnOpen call yet.
    CVantuObject* CreateObject(CLObjData& record);

    // ---- saving and closing --------------------------------------------------------------------------
    // Saves the child tables, then (when this table has changes) writes its modified records, frees
    // the blocks of its deleted ones, writes index and header and commits. Objects stay loaded.
    void SaveAll();
    // The session save: every child table saves its own changes, this table its own when it has any.
    void SaveIfDirty();
    RECERR SaveAndCopy(const VWCHAR* target);
    void SaveAndUnloadAll();
    // Rewrites the open page tables and then this table's file. When the file cannot be written it
    // is left as it was, and so is the table: every object and every change stays in memory for
    // the next save or close to write.
    void RewriteAll();
    void UnloadAll();
    // Writes now what closing this table and its child tables would write (the parked object is
    // deleted first, as closing does), so that a close can report a failure before anything is let
    // go: a cached table with changes rewrites its file whole and stays cached, clean and loaded.
    // Every table is tried and the first failure thrown; a table that could not be written keeps
    // its objects and changes for a later save or close. Afterwards closing writes nothing (until
    // something changes again).
    void SaveBeforeClose();
    // The closing steps (parked object, cached pages, detaching, saving, child tables), each on its
    // own; the first failure is thrown once all of them ran. Afterwards the table only waits to be
    // destroyed. Calling it again does nothing.
    void Close();
    void SetNoSave(bool noSave) { m_noSave = noSave ? 1 : 0; }
    bool GetNoSave() const { return m_noSave != 0; }
    // Closes open page tables without locked objects, and this table when none of its objects is
    // locked.
    void CloseUnused();

    // ---- child tables ----------------------------------------------------------------------------------
    // The table of `page`, opened when needed: the table itself, its output document, its virtual
    // page, or a page of the page table; null when there is none.
    CVantuObjList* GetPageList(uint16_t page);
    // The path of the page file that a call on `id` would open first: the id names an object of a
    // page of this storage's page table whose table is not open (IVantuPageTable::FileToOpen).
    // False otherwise; nothing is opened, and nothing can fail.
    bool PageFileToOpen(_LS_OBJID id, std::u16string& path) noexcept;
    // The child's header identifier, its stream name and its open table (which takes this table's
    // slot and the page, and whose page leaves the absent-identifier sets).
    void SetVirtualPageList(_LS_OBJID headerId, const VWCHAR* streamName, CVantuObjList* table);
    void SetOutputDocList(_LS_OBJID headerId, const VWCHAR* streamName, CVantuObjList* table);
    // Fills a record from a stored storage header; no table is opened.
    void SetVirtualPageRecord(_LS_OBJID headerId, const VWCHAR* streamName);
    void SetOutputDocRecord(_LS_OBJID headerId, const VWCHAR* streamName);
    const ChildRecord& GetVirtualPageRecord() const { return m_virtualPage; }
    const ChildRecord& GetOutputDocRecord() const { return m_outputDoc; }
    // Closes the virtual page's table with saving / the output document's without, and clears the
    // record.
    void CloseVirtualPageList();
    void CloseOutputDocList();
    // The detaching step of closing on its own: the parent (or the manager) forgets this table.
    void ForgetPageList();
    void SetPageTable(std::unique_ptr<IVantuPageTable> pageTable);
    IVantuPageTable* GetPageTable() const { return m_pageTable.get(); }
    // The storage's page table, made when the table has none yet; L_FERROR_INTERNAL when another
    // kind of page table is installed.
    CLPageTable& EnsurePageTable();

    // ---- the storage's pages ---------------------------------------------------------------------
    // The changes mark the storage header modified first, so a read-only storage refuses them
    // (L_ERROR_READONLY "Cant Modify object"). A page without an entry: L_ERROR_OBJID "Id not found".
    // Makes the open `table` the page's table; it takes this table's slot and the page number.
    void AttachPageList(uint16_t page, CVantuObjList* table);
    // True when a page's stored path equals `path` made relative to the storage file.
    bool PageNameExists(const std::u16string& path);
    // Whether one of this storage's files is the file at `path` (CFMUtil::NameOneFile): a page of
    // its page table (IVantuPageTable::KeepsPageFile), its virtual page or its output document,
    // open or not. Nothing is opened; nothing can fail.
    bool KeepsFile(const std::u16string& path) const noexcept;
    void SetPageHeaderId(uint16_t page, uint32_t headerId);
    // A new page for `path` (kept relative to the storage file); returns its number.
    uint16_t AddPage(const std::u16string& path, uint32_t headerId);
    // The same after page `previous` (first for 0).
    uint16_t InsertPage(uint16_t previous, const std::u16string& path, uint32_t headerId);
    void ChangePageOrder(uint16_t a, uint16_t b);
    // Records the page's ids as absent, then removes the page (closing its table with saving).
    void RemovePage(uint16_t page);
    // The full path of the page's file.
    void GetPagePath(uint16_t page, std::u16string& path);
    // The same path, handed out in the calling thread's result buffer.
    const VWCHAR* PagePathToResultBuffer(uint16_t page);
    uint32_t GetPageCount();

    // ---- parked identifier -----------------------------------------------------------------------------
    // The root table keeps slot, page and local id of this table's object, replacing the last one.
    void PutToScratch(uint32_t localId);
    // Parks a whole identifier as it was taken (a refused insert-this gives it back this way).
    void PutIdToScratch(_LS_OBJID id);
    // Takes the parked identifier out of the root table; 0 when nothing is parked.
    _LS_OBJID GetFromScratch();
    // DeleteObject for every id of the list, from its start, that names a child of the holder;
    // an entry naming any other object is passed over.
    void DeleteAll(CLLocalIdList& list, uint32_t holderLocalId);

    // ---- the file layer's side ---------------------------------------------------------------------------
    void ClearIndex() override;
    void InsertIndexRecord(uint32_t localId, uint32_t type, uint32_t offset, uint32_t size) override;
    void AddLoadedObject(CLObjData& record, uint32_t offset, uint32_t size) override;
    bool BuildsOnFirstUse() override { return m_cache != 0; }
    void AddScannedRecord(CLObjData& record, uint32_t offset, uint32_t size, bool checked) override;
    // The opening's check of a record whose class has a check of its own, run by a thread that
    // read the page file ahead without the manager's section (core/ReadAhead.h): the same check
    // over the same bytes, its failure not kept (the read-ahead runs it under vantu::QuietErrors,
    // so it is not recorded either). PrepareAheadChecks, under the section, comes first on every
    // thread that reads ahead.
    static void PrepareAheadChecks();
    static vantu::readahead::Outcome CheckAhead(CLObjData& record) noexcept;
    // Enters a record that passed CheckAhead as AddScannedRecord enters a page file's record (the
    // read-ahead's RecordIndex, also without the section); AdoptScanned takes the whole of them.
    static bool IndexAhead(std::unique_ptr<vantu::readahead::PreparedIndex>& index, const CLObjData& record,
                           uint32_t offset, uint32_t size, bool passed) noexcept;
    bool AdoptScanned(vantu::readahead::PreparedIndex& index, std::vector<uint32_t>& found,
                      std::vector<uint32_t>& unchecked) override;
    void CheckScannedRecord(CLObjData& record) override;
    uint32_t GetMaxId() override { return m_maxId; }
    void SetMaxId(uint32_t maxId) override { m_maxId = maxId; }
    void GetIndexEntries(std::vector<VantuIndexEntry>& entries) override;
    void ResetRecordCursor() override;
    bool NextRecord(CLObjData& record) override;
    void SetRecordPlace(uint32_t localId, uint32_t offset, uint32_t size) override;
    CLAbsentIdSets* GetAbsentIdSets() override;
    // The four stored values of a live entry; false (and zeros) for a deleted or missing id.
    bool GetIndexEntry(uint32_t localId, VantuIndexEntry& entry);

    // ---- state ------------------------------------------------------------------------------------------
    bool IsCached() const { return m_cache != 0; }
    int32_t GetUseCount() const { return m_useCount; }
    uint32_t GetDirtyCount() const { return m_dirtyCount; }
    size_t GetEntryCount() const { return m_index.size(); }
    // The entries not built from the kept block area yet (Entry::waiting).
    uint32_t GetWaitingCount() const { return m_waiting; }
    // The entry of a local id, null when there is none. Its object may not be built yet.
    const Entry* FindEntry(uint32_t localId) const {
        auto it = m_index.find(localId);
        return it == m_index.end() ? nullptr : &it->second;
    }
    // A reading call's lock (CVantuReadPtr), routed from this table as every lookup is: the
    // object of `id` when its live entry is in memory and locked already, the object is of `type`
    // and it holds what its OnOpen would hold (CVantuObject::HoldsStill). The entry counts one lock
    // more and OnOpen does not run. Null, with nothing changed, otherwise (a page that is not open,
    // an object nobody holds, another type): the call then takes the object the usual way.
    // `entry` is the entry counted, for UnlockHeldForRead.
    CVantuObject* LockHeldForRead(_LS_OBJID id, uint32_t type, Entry*& entry) noexcept;
    // An exported call's lock of an object of a class without lock hooks (vantu::kPlainLocks):
    // the object of `id` when its live entry is in memory and locked already and the object is of
    // `type`, counted one lock more; null, with nothing changed, otherwise. It is the lock the full
    // lookup would take, whose OnOpen does nothing for such an object. The lock goes back the usual
    // way (GiveBack), which finds the entry anew: a call that closed or deleted the object leaves
    // it as after the full lookup.
    CVantuObject* LockHeldAgain(_LS_OBJID id, uint32_t type) noexcept;
    // Gives such a lock back: one lock less on the entry, without OnClose. The caller's own lock
    // is left, so the object stays as it was (and so does the entry, which a reading call neither
    // moves nor takes out).
    static void UnlockHeldForRead(Entry& entry) noexcept {
        if (entry.lockCount > 1) --entry.lockCount;
    }
    // The live entry whose object is `held` (a holder's check that it still holds it, as
    // vantu::StillHeld makes it); null for a null `held` and when the entry is missing, deleted or
    // holds another object. The holder gives its lock back through UnlockEntry.
    Entry* HeldEntry(uint32_t localId, const CVantuObject* held) {
        if (!held) return nullptr;
        auto it = m_index.find(localId);
        if (it == m_index.end() || it->second.status == kDeleted || it->second.object != held) return nullptr;
        return &it->second;
    }
    // Unlock of a live entry that HeldEntry found, without looking it up again: the same steps,
    // result and failures.
    int32_t UnlockEntry(Entry& entry);
    // The object of a live entry without a lock, built when a cached table has not built it yet;
    // null for a missing or deleted id and for an object an uncached table does not hold.
    CVantuObject* Resident(uint32_t localId);
    // One more lock on a cached table's entry whose object is not built yet, counted without
    // building it: the holder builds the object through Resident when it first needs it, and the
    // lock count, the status and the table's use are those a built object would show. False, and
    // nothing done, for an uncached table and for a missing, deleted or built entry and one of
    // another type than `type`. Meant for objects without lock hooks of their own (OnOpen and
    // OnClose do nothing).
    bool LockUnbuilt(uint32_t localId, uint32_t type);
    // Gives back a lock that LockUnbuilt took: as Unlock does once the object has been built
    // meanwhile; otherwise one lock less, and the table's use goes with the last one. The lock count
    // left; the errors of Unlock for a missing or deleted entry.
    int32_t UnlockUnbuilt(uint32_t localId);
    CVantuFile& GetFile() { return m_file; }
    // Made on first use.
    RawState& GetRawState();

private:
    // The entries in ascending local id: the dense range every table hands out (1, 2, 3, ...)
    // through a direct table, the stray ids of a damaged or odd file in a tree (see EntryIndex).
    using Index = vantu::EntryIndex<Entry>;
    struct Failures;
    struct ScannedAhead;
    // How a record read from the file comes in, and so what its entry holds: named by the stored
    // index (live, not in memory: read when first locked), built by the scan (in memory), or found
    // by the scan that keeps the block area, or by a read-ahead's (its record there: built by the
    // scan, or waiting to be built from the area).
    enum class Admission : uint8_t { kIndexed, kBuilt, kScanned };
    // The one way in to an index (the table's, or the one a read-ahead fills) for a record read
    // from the file, of local id `localId` and type `type`, at `offset` with length word `size`:
    // its local id must be one that a table hands out and not be in `index` yet; then `make` makes
    // of the record what it is to make (the object built, or null where the record is only
    // checked; it may fail, and nothing is entered then), and the index takes the entry, which is
    // returned. With nothing to make (`make` null) nothing runs between the two, and a local id
    // entered already is found as the entry is entered. A refusal raises what the opening reports
    // of it; with `kQuiet` (a read-ahead, where the opening then meets the record itself) it
    // returns null instead.
    template <bool kQuiet, class Make>
    static Entry* Admit(Index& index, Admission admission, uint32_t localId, uint32_t type, uint32_t offset,
                        uint32_t size, Make&& make);

    void Init(CVantuObjList* parent, int32_t cache);
    uint32_t CreateWithHeader(uint32_t flags, uint32_t type, uint32_t& headerField);
    uint32_t OpenWithHeader(uint32_t flags, uint32_t type, uint32_t& headerField);
    // Empties the index without the log entries of ClearIndex.
    void DropIndex() noexcept;
    // The table that answers for `id`, null when no table is there for its page. `viaPage` is set
    // when the table was reached as another page of the storage.
    CVantuObjList* Route(_LS_OBJID id, bool* viaPage = nullptr);
    CVantuObjList& RouteOrFail(_LS_OBJID id);
    // Route without opening anything: null for a page whose table is not open.
    CVantuObjList* RouteOpen(_LS_OBJID id) noexcept;
    CVantuObjList* FindRoute(_LS_OBJID id, CVantuObjList*& root, bool* viaPage) noexcept;
    // The entry of a reading call's lock: live, in memory, locked already.
    Entry* HeldForRead(_LS_OBJID id) noexcept;
    Entry* CountHeld(_LS_OBJID id, uint32_t type, bool holdsStill) noexcept;
    bool IsAbsent(_LS_OBJID id);
    // The entry of a local id that is not deleted; null (noted on the log) for a missing or deleted
    // one, as the status questions answer them.
    Entry* FindLive(uint32_t localId);
    // Relock's steps.
    CVantuObject* RelockHeld(uint32_t localId, CVantuObject* held);
    // LockUnbuilt's steps.
    bool CountUnbuilt(uint32_t localId, uint32_t type);
    // One lock more on the entry: its first counts a use of the table. Returns the entry's locks.
    int32_t CountLock(Entry& entry) noexcept;
    // Unlock's steps once the entry is known to be live; runs under the caller's guard.
    int32_t UnlockLive(Entry& entry, uint32_t localId);
    // The entry's last lock went: an uncached table writes the object back and drops it, and the
    // table loses one use (which may close and free it).
    void ReleaseLastLock(Entry& entry, uint32_t localId);
    // The entry of `localId`, which must be there and live: L_ERROR_OBJID "Not found" or "Object is
    // deleted" otherwise.
    Entry& LiveEntry(uint32_t localId);
    CVantuObject* Load(Entry& entry);
    // Marks the entry as opening for the length of its object's build or OnOpen. A damaged file can
    // name objects whose opening leads back to one still being opened (a header that is not one,
    // a parent that is its own child): that lookup is refused with L_ERROR_OBJID "Bad localId"
    // instead of going round without end, and the opening it came from fails with it.
    class Opening;
    // The lock hook of a built entry's object, run as one opening.
    void OpenEntry(Entry& entry);
    // The opening's check of a scanned record (its data at hand): the failures of its build.
    void CheckRecord(const vantu::ObjectClass& cls, CLObjData& record);
    // Builds the entry's object from its record without locking it (a cached table's entry).
    CVantuObject* Build(Entry& entry);
    // SetModified of an entry whose object must be built first, or of a read-only table (e null).
    [[gnu::noinline]] void SetModifiedSlow(uint32_t localId, Entry* e);
    // The entry counts as modified (once in the dirty count).
    void MarkEntryModified(Entry& e) {
        if (!(e.status & kModified)) {
            e.status |= kModified;
            ++m_dirtyCount;
        }
    }
    // The entry's record read into `record`; hands out its length word.
    void ReadEntryRecord(const Entry& entry, CLObjData& record, uint64_t* size);
    // The entry no longer waits for the kept block area (built or deleted).
    void StopWaiting(Entry& entry) noexcept;
    void WriteEntry(Entry& entry, CLObjData& buffer);
    void SaveOwn();
    // A cached table's file written anew from its objects (Rewrite), the table clean after it.
    void RewriteOwn();
    // SaveBeforeClose for this table's own file.
    void SaveOwnBeforeClose();
    void CloseChild(ChildRecord& record, bool noSave);
    void SetChildList(ChildRecord& record, _LS_OBJID headerId, const VWCHAR* streamName,
                      CVantuObjList* table);
    CVantuObjList* OpenChild(ChildRecord& record, bool outputDoc);
    void Detach();
    // Runs every step of the closing, collecting their failures; only a cancellation of the
    // thread goes on at once.
    void RunClosing(Failures& failures);
    bool CanWriteFile() const;

    uint8_t m_noSave = 0;
    // korvi::ForkCount() when the table, or the storage it belongs to, was made.
    uint32_t m_forks = 0;
    korvi::FullName m_path; // resolved when first asked for
    uint32_t m_openFlags = 0x40;
    uint16_t m_slot = 0;
    uint16_t m_page = 0;
    std::unique_ptr<IVantuPageTable> m_pageTable;
    CVantuObjList* m_parent = nullptr;
    ChildRecord m_virtualPage;
    ChildRecord m_outputDoc;
    uint32_t m_storageHeaderId = 0;
    uint32_t m_pageHeaderId = 0;
    uint32_t m_outputDocId = 0;
    int32_t m_cache = 1;
    int32_t m_useCount = 0;
    Index m_index;
    uint32_t m_maxId = 0;
    CVantuFile m_file;
    _LS_OBJID m_scratchId = 0;
    std::unique_ptr<RawState> m_raw;
    uint32_t m_dirtyCount = 0;
    uint32_t m_waiting = 0; // entries that wait for the kept block area
    Index::iterator m_cursor;
    bool m_closing = false;   // the closing steps run (or ran): no self-closing from inside them
    // The file holds the whole table as of the last RewriteAll or SaveBeforeClose of an uncached
    // table: closing it unchanged writes no index and header again.
    bool m_rewritten = false;
    bool m_closed = false;
};

// Destroys an object table that a slot still holds when the manager goes away.
void VantuDestroyTable(CVantuObjList* table);

namespace vantu::test {
// Whether calls may take a held object without the full lookup (CVantuObjList::LockHeldForRead
// and LockHeldAgain); on unless a test turns it off, to compare a call's every outcome with the
// full locks'.
void SetReadLocks(bool on) noexcept;
} // namespace vantu::test
