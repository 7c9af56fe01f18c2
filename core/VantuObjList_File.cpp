// The table's file: making and opening it, saving, rewriting and unloading the objects, and
// closing the table.
#define VANTU_UNIT "VantuObjList"

#include "core/VantuObjList_Internal.h"

#include "core/LPageTable.h"

// ---- making and opening the file ----------------------------------------------------------------

// A file of a storage that the parent process opened is neither made nor opened in its child: it is
// the parent's to write, and the storage's own file is (see CVantuManager).
static void RefuseParentsFile(CVantuObjList& table) {
    if (!table.IsInherited()) return;
    CVantuObjList* root = &table;
    while (root->GetParent()) root = root->GetParent();
    V_RAISE(L_ERROR_FILE, (korvi::Utf16ToUtf8(root->GetFile().GetPath()) + korvi::kOpenedByParent).c_str(),
            0);
}

uint32_t CVantuObjList::CreateWithHeader(uint32_t flags, uint32_t type, uint32_t& headerField) {
    return V_GUARD(0, {
        RefuseParentsFile(*this);
        m_openFlags = flags;
        // Refused before anything is made: a file without its header object is no file at all.
        vantu::ObjectMaker make = vantu::ObjectFactory::Get().Maker(type);
        if (!make) V_RAISE(L_ERROR_OBJTYPE, "", 0);
        m_file.Create(this, flags);
        m_path = m_file.GetFullName();
        std::unique_ptr<CVantuObject> header(make(*this));
        uint32_t id = NewId(header.get());
        header.release();
        headerField = id;
        Lock(id);
        m_file.SetHeaderObject(id, type);
        return id;
    });
}

uint32_t CVantuObjList::CreateStorageFile(uint32_t flags) {
    return CreateWithHeader(flags, OBJTYP_STORAGEHDR, m_storageHeaderId);
}

uint32_t CVantuObjList::CreatePageFile(uint32_t flags) {
    return CreateWithHeader(flags, OBJTYP_PAGEHDR, m_pageHeaderId);
}

uint32_t CVantuObjList::CreateOutputDocFile(uint32_t flags) {
    return CreateWithHeader(flags, OBJTYP_OUTPUTDOCUMENT, m_outputDocId);
}

uint32_t CVantuObjList::OpenWithHeader(uint32_t flags, uint32_t type, uint32_t& headerField) {
    return V_GUARD(0, {
        RefuseParentsFile(*this);
        m_openFlags = flags;
        // A file that does not open as this kind keeps nothing of the table and is closed quietly.
        const auto letGo = [this] {
            DropIndex();
            m_maxId = 0;
            try {
                m_file.Close();
            } catch (CLError* e) {
                e->Erase();
            }
        };
        uint32_t header = 0;
        try {
            header = m_cache ? m_file.OpenAndRebuild(this, flags) : m_file.OpenWithIndex(this, flags);
        } catch (...) {
            letGo();
            throw;
        }
        if (m_file.GetStoredHeaderType() != type) {
            // A file of another kind is left exactly as it was: nothing is written back.
            headerField = 0;
            letGo();
            m_path.clear();
            return 0u;
        }
        // The object the file header names is of the kind the file is: a header that names any other
        // object (or none) is a damaged file, refused before any of its objects opens.
        const Entry* named = FindEntry(header);
        if (!named || named->status == kDeleted || named->type != type) {
            letGo();
            V_RAISE(L_FERROR_FILEFORMAT, "", LocalErr(header));
        }
        headerField = header;
        m_path = m_file.GetFullName();
        return header;
    });
}

uint32_t CVantuObjList::OpenStorageFile(uint32_t flags) {
    return OpenWithHeader(flags, OBJTYP_STORAGEHDR, m_storageHeaderId);
}

uint32_t CVantuObjList::OpenPageFile(uint32_t flags) {
    return OpenWithHeader(flags, OBJTYP_PAGEHDR, m_pageHeaderId);
}

uint32_t CVantuObjList::OpenOutputDocFile(uint32_t flags) {
    return OpenWithHeader(flags, OBJTYP_OUTPUTDOCUMENT, m_outputDocId);
}

void CVantuObjList::OpenRawFile(uint32_t flags) {
    V_GUARD(0, {
        m_openFlags = flags;
        m_file.OpenHeaderOnly(this, flags);
        m_path = m_file.GetFullName();
    });
}

void CVantuObjList::Commit() {
    V_GUARD(0, { m_file.Commit(); });
}

// ---- saving
// -------------------------------------------------------------------------------------------------

bool CVantuObjList::CanWriteFile() const { return m_file.IsOpen() && !IsReadOnly(); }

// The object's record, written into `buffer`; its block is kept for the next record.
static void WriteObjectRecord(CVantuObject& object, uint32_t version, CLObjData& buffer) {
    buffer.ResetKeepingRoom();
    buffer.SetVersion(version);
    object.Write(buffer);
}

void CVantuObjList::WriteEntry(Entry& e, CLObjData& buffer) {
    WriteObjectRecord(*e.object, GetVersion(), buffer);
    uint32_t offset = e.offset;
    uint64_t size = e.size;
    m_file.WriteRecord(buffer, &offset, &size);
    e.offset = offset;
    e.size = static_cast<uint32_t>(size);
    e.stored = false;
    e.status &= ~kModified;
}

void CVantuObjList::SaveOwn() {
    if (m_cache && m_file.SavesByRewrite()) {
        // The file's blocks do not start where a save writes them (a move into the file itself was
        // cut short): it is written anew.
        RewriteOwn();
        return;
    }
    std::vector<CVantuFile::SaveChange> changes;
    uint64_t keptLive = 0; // the bytes of the records this save leaves as they are
    size_t listed = 0;     // the objects the save's index lists
    bool unplaced = false; // a deleted object without a block
    for (auto& [id, e] : m_index) {
        if (e.status == kDeleted) {
            if (e.size != 0)
                changes.push_back(CVantuFile::SaveChange{id, nullptr, e.offset, e.size, true});
            else
                unplaced = true;
            continue;
        }
        ++listed;
        if (e.status & kModified) {
            if (!e.object) V_RAISE(L_FERROR_INTERNAL, "Null Pointer", LocalErr(id));
            if (IsReadOnly()) V_RAISE(L_ERROR_READONLY, "Cant Modify object", LocalErr(id));
            changes.push_back(CVantuFile::SaveChange{id, nullptr, e.offset, e.size});
        } else if (e.size != 0) {
            keptLive += CVantuFile::kBlockHeadSize + e.size;
        }
    }
    // The changes made are the entries' whatever follows: a deleted object whose block is free
    // leaves the index, a written record has its new place.
    const auto settle = [&](const CVantuFile::SaveChange& c) {
        if (!c.done) return;
        auto it = m_index.find(c.localId);
        if (it == m_index.end()) return;
        if (c.freed) {
            m_index.erase(it);
            return;
        }
        Entry& e = it->second;
        e.offset = c.offset;
        e.size = static_cast<uint32_t>(c.size);
        e.stored = false;
        e.status &= ~kModified;
    };
    if (m_file.MayPack(keptLive, listed, changes.size())) {
        // The save may pack the file: every record is built before the file is touched, so that
        // from their sizes the file knows whether it packs, and then writes one file, packed or
        // copied.
        std::vector<std::unique_ptr<CLObjData>> buffers;
        for (CVantuFile::SaveChange& c : changes) {
            if (c.freed) continue;
            buffers.push_back(std::make_unique<CLObjData>());
            c.record = buffers.back().get();
            WriteObjectRecord(*m_index.find(c.localId)->second.object, GetVersion(), *c.record);
        }
        const auto settleAll = [&] {
            for (const CVantuFile::SaveChange& c : changes) settle(c);
        };
        try {
            m_file.WriteChanges(changes, keptLive, listed);
        } catch (...) {
            settleAll();
            throw;
        }
        settleAll();
    } else {
        // It does not: each record is built when it is written, in one buffer whose memory serves
        // the save's records one after another, so a save holds one record at a time.
        CLObjData buffer;
        for (CVantuFile::SaveChange& c : changes) {
            if (!c.freed) {
                c.record = &buffer;
                WriteObjectRecord(*m_index.find(c.localId)->second.object, GetVersion(), buffer);
            }
            m_file.WriteChange(c);
            settle(c);
        }
    }
    // Deleted objects without a block leave the index too.
    if (unplaced)
        for (auto it = m_index.begin(); it != m_index.end();)
            it = it->second.status == kDeleted ? m_index.erase(it) : std::next(it);
    m_cursor = m_index.end();
    m_file.WriteIndex();
    m_file.WriteHeader();
    m_file.Commit();
    m_dirtyCount = 0;
}

void CVantuObjList::SaveAll() {
    V_GUARD_LIST({
        if (m_pageTable) m_pageTable->SaveAll();
        if (m_virtualPage.table) m_virtualPage.table->SaveAll();
        if (m_outputDoc.table) m_outputDoc.table->SaveAll();
        // A save whose copy never reached its file (its sync failed) is saved again.
        if (m_dirtyCount == 0 && !m_file.HasUnpublishedSave()) return;
        SaveOwn();
    });
}

// Every child table is asked in any case and saves what it changed; this table's own records are
// written only when it has changes of its own. (SaveAll already behaves so.)
void CVantuObjList::SaveIfDirty() { SaveAll(); }

RECERR CVantuObjList::SaveAndCopy(const VWCHAR* target) {
    return V_GUARD(0, {
        // A file of a storage open for writing is not written over, opened by it or not.
        if (g_pVantuManager) g_pVantuManager->RefuseFileOfWritingStorage(target);
        SaveAll();
        return m_file.CopyTo(target);
    });
}

void CVantuObjList::SaveAndUnloadAll() {
    V_GUARD_LIST({
        if (m_cache && CanWriteFile() && m_dirtyCount != 0) {
            RewriteAll();
            return;
        }
        if (m_pageTable) m_pageTable->SaveAndUnloadAll();
        // A single entry never stops the walk; a failed write is reported once everything is unloaded.
        Failures failures;
        CLObjData buffer;
        for (auto& item : m_index) {
            Entry& e = item.second;
            const _LS_OBJID full = VantuMakeId(m_slot, m_page, item.first);
            if (e.status != kDeleted && (e.status & kModified)) {
                if (!e.object) {
                    Note("%s", "May be Error ");
                    NoteId("Null Pointer ObjId: ", full, " status: %u", e.status);
                } else if (!CanWriteFile()) {
                    Note("%s", "May be Error ");
                    NoteId("Cant Modify object ObjId: ", full, " status: %u", e.status);
                } else {
                    Note("%s", "May be Error");
                    NoteId("no explicit close ObjId: ", full, " Status: %u", e.status);
                    failures.Run([&] { WriteEntry(e, buffer); });
                }
            }
            if (e.lockCount > 0) {
                Note("%s", "May be Error");
                NoteId("Destructor UnLock ObjId: ", full, " lock: %d Status: %u", e.lockCount, e.status);
                e.lockCount = 0;
            }
            if (e.object) {
                delete e.object;
                e.object = nullptr;
                e.status &= ~kInMemory;
            }
        }
        m_useCount = 0;
        m_dirtyCount = 0;
        failures.Rethrow(__LINE__, L_FERROR_INTERNAL, ::vantu::kListFailure);
    });
}

void CVantuObjList::RewriteAll() {
    V_GUARD_LIST({
        if (!m_cache) {
            LogError(__LINE__, "There isn't lock", L_FERROR_INTERNAL, 0);
            return;
        }
        Failures failures;
        failures.Run([&] {
            if (m_pageTable) m_pageTable->RewriteAll();
        });
        bool written = false;
        failures.Run([&] {
            m_file.Rewrite();
            written = true;
        });
        // The file is as it was: the objects and their changes are all that holds them now, so
        // they stay, and so does the cached form that keeps them.
        if (!written) failures.Rethrow(__LINE__, L_FERROR_INTERNAL, ::vantu::kListFailure);
        m_path.clear();
        for (auto it = m_index.begin(); it != m_index.end();) {
            Entry& e = it->second;
            // The new file holds no record of a deleted object.
            if (e.status == kDeleted) {
                it = m_index.erase(it);
                continue;
            }
            if (e.lockCount > 0) {
                Note("%s", "May be Error");
                NoteId("Destructor UnLock ObjId: ", VantuMakeId(m_slot, m_page, e.localId),
                       " lock: %d Status: %u", e.lockCount, e.status);
                e.lockCount = 0;
            }
            if (e.object) {
                delete e.object;
                e.object = nullptr;
            }
            e.status &= ~(kModified | kInMemory);
            ++it;
        }
        m_cursor = m_index.end();
        m_cache = 0;
        m_dirtyCount = 0;
        m_useCount = 0;
        m_rewritten = !failures.Any();
        failures.Rethrow(__LINE__, L_FERROR_INTERNAL, ::vantu::kListFailure);
    });
}

void CVantuObjList::SaveBeforeClose() {
    V_GUARD_LIST({
        Failures failures;
        // Closing deletes the parked object; it goes now, so that closing has nothing left to change.
        if (!m_parent && m_scratchId && !m_noSave)
            failures.Run([&] {
                const _LS_OBJID parked = m_scratchId;
                if (Exists(parked)) DeleteById(parked);
                m_scratchId = 0;
            });
        // In the order closing writes them: the output document, the pages, this file, the
        // virtual page.
        if (CVantuObjList* child = m_outputDoc.table) failures.Run([&] { child->SaveBeforeClose(); });
        failures.Run([&] {
            if (m_pageTable) m_pageTable->SaveBeforeClose();
        });
        failures.Run([&] { SaveOwnBeforeClose(); });
        if (CVantuObjList* child = m_virtualPage.table) failures.Run([&] { child->SaveBeforeClose(); });
        failures.Rethrow(__LINE__, L_FERROR_INTERNAL, ::vantu::kListFailure);
    });
}

void CVantuObjList::RewriteOwn() {
    // The whole file anew, as closing writes it; the table stays as it is, now clean. A failed
    // rewrite leaves both the file and the table as they were.
    m_file.Rewrite();
    for (auto it = m_index.begin(); it != m_index.end();) {
        if (it->second.status == kDeleted) {
            it = m_index.erase(it);
            continue;
        }
        it->second.status &= ~kModified;
        ++it;
    }
    m_cursor = m_index.end();
    m_dirtyCount = 0;
}

void CVantuObjList::SaveOwnBeforeClose() {
    if (m_noSave || !CanWriteFile()) return;
    if (m_cache) {
        if (m_dirtyCount == 0) {
            // A save whose copy never reached the file (its sync failed) is completed.
            if (m_file.HasUnpublishedChange()) SaveOwn();
            return;
        }
        RewriteOwn();
        return;
    }
    // An uncached table writes what closing would: its changed objects, then index and header
    // unless the file holds them already.
    const bool onDisk = m_rewritten && m_dirtyCount == 0 && !m_file.HasUnpublishedChange();
    CLObjData buffer;
    for (auto& item : m_index) {
        Entry& e = item.second;
        if (e.status != kDeleted && (e.status & kModified) && e.object) WriteEntry(e, buffer);
    }
    if (!onDisk) {
        m_file.WriteIndex();
        m_file.WriteHeader();
    }
    m_dirtyCount = 0;
    m_rewritten = true;
}

void CVantuObjList::UnloadAll() {
    V_GUARD_LIST({
        if (m_pageTable) m_pageTable->UnloadAll();
        for (auto& [id, e] : m_index) {
            if (e.object) {
                delete e.object;
                e.object = nullptr;
                e.status &= ~kInMemory;
            }
            e.lockCount = 0;
        }
        m_useCount = 0;
    });
}

// ---- closing
// ---------------------------------------------------------------------------------------------------

void CVantuObjList::RunClosing(Failures& failures) {
    if (m_closing) return;
    m_closing = true;
    // An object cut and never inserted again does not survive the closing.
    if (!m_parent && m_scratchId)
        failures.Run([&] {
            _LS_OBJID parked = std::exchange(m_scratchId, static_cast<_LS_OBJID>(0));
            if (Exists(parked)) DeleteById(parked);
        });
    // The output document goes first: its objects name and hold objects of every other file of the
    // storage (pages, the virtual page, the logical document), while nothing names them.
    failures.Run([&] { CloseChild(m_outputDoc, m_noSave != 0); });
    failures.Run([&] {
        if (m_pageTable) m_pageTable->CloseCachedPages(m_noSave != 0);
    });
    // Whatever else fails, nobody may keep a pointer to this table.
    failures.Run([&] { Detach(); });
    if (m_noSave) {
        failures.Run([&] { CloseChild(m_virtualPage, true); });
        failures.Run([&] { UnloadAll(); });
        failures.Run([&] {
            if (m_pageTable) m_pageTable->CloseOpenPages(true);
        });
    } else {
        if (m_cache) {
            // A save whose copy never reached the file (its sync failed) is completed: the
            // closing's own walk writes changes only, and the copy would go with the file.
            failures.Run([&] {
                if (CanWriteFile() && m_dirtyCount == 0 && m_file.HasUnpublishedChange()) SaveOwn();
            });
            failures.Run([&] { SaveAndUnloadAll(); });
        } else {
            // A file rewritten whole and left unchanged since has its index and header on disk
            // already: a storage's close rewrites its open pages just before it closes them, and
            // would else save each of them a second time.
            const bool rewritten = m_rewritten && m_dirtyCount == 0;
            failures.Run([&] { SaveAndUnloadAll(); });
            failures.Run([&] {
                if (!CanWriteFile()) return;
                if (!rewritten || m_file.HasUnpublishedChange()) {
                    m_file.WriteIndex();
                    m_file.WriteHeader();
                }
                m_path.clear();
            });
        }
        failures.Run([&] { CloseChild(m_virtualPage, false); });
        failures.Run([&] {
            if (m_pageTable) m_pageTable->CloseOpenPages(false);
        });
    }
    m_closed = true;
}

void CVantuObjList::Close() {
    Failures failures;
    RunClosing(failures);
    failures.Rethrow(__LINE__, L_FERROR_INTERNAL, "");
}

void CVantuObjList::Detach() {
    if (CVantuObjList* parent = m_parent) {
        if (parent->m_outputDoc.table == this) {
            parent->m_outputDoc.table = nullptr;
            return;
        }
        if (parent->m_virtualPage.table == this) {
            parent->m_virtualPage.table = nullptr;
            return;
        }
        // A child of a record that never took it (its opening failed) has nothing to forget.
        if (m_page != 0 && (m_page == parent->m_outputDoc.page || m_page == parent->m_virtualPage.page))
            return;
        // A parent whose page table is gone already has nothing left to forget.
        if (!parent->m_pageTable) return;
        parent->m_pageTable->ForgetPageList(m_page, this);
        return;
    }
    if (g_pVantuManager && m_slot != 0 && g_pVantuManager->GetSlotTable(m_slot) == this)
        g_pVantuManager->ReleaseSlot(m_slot);
}

void CVantuObjList::ForgetPageList() {
    V_GUARD(0, { Detach(); });
}

void CVantuObjList::CloseUnused() {
    V_GUARD_LIST({
        if (m_pageTable) m_pageTable->CloseUnused();
        ++m_useCount;
        // May close and free this table.
        ReleaseUse();
    });
}
