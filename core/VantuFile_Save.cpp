#define VANTU_UNIT "VantuFile"

// The saves: the copy a change is written to and published from, the batches that make many
// files' saves durable together, and the rewrite of a whole file.
#include "core/VantuFile.h"
#include "core/LogOnly.h"

#include <algorithm>
#include <memory>
#include <type_traits>
#include <utility>

#include "codec/ErrorUtil.h"
#include "codec/LObjData.h"
#include "core/VantuFile_Internal.h"

using korvi::StreamError;
using namespace vantu::vfile;

namespace {

// The saves that wait for the end of this thread's save batch, in the order they ended: a file
// still open, or the copy and the original stream that a closed file handed over.
struct HandedOver {
    CFMStreamExcp work;
    CFMStreamExcp original;
    std::u16string target;
};
struct BatchEntry {
    CVantuFile* file = nullptr;
    std::unique_ptr<HandedOver> closed;
};
struct SaveBatchState {
    int depth = 0;
    std::vector<BatchEntry> entries;
};
thread_local SaveBatchState t_saveBatch;
} // namespace

// ---- the save copy ------------------------------------------------------------------------------

CFMStreamExcp& CVantuFile::BeginChange() {
    if (m_work.IsOpen()) return m_work;
    // Writes through a closed or read-only stream fail on their own with the caller's code.
    if (m_inPlace || !m_stream.IsOpen() || m_stream.IsReadOnly()) return m_stream;
    try {
        m_work.CreateTempBeside(TargetName().c_str());
    } catch (const StreamError& e) {
        if (e.GetOp() != StreamError::Op::Temp) throw;
        // No file can be made beside this one: this save has to write the file itself.
        m_inPlace = true;
        return m_stream;
    }
    try {
        m_work.CopyContentFrom(m_stream);
    } catch (...) {
        m_work.Discard();
        throw;
    }
    // The free blocks' bytes past their heads are stale: the copy leaves them out.
    for (const VantuFreeBlock& fb : m_freeBlocks) DropStale(m_work, fb.offset, fb.size);
    return m_work;
}

void CVantuFile::Publish() {
    if (!m_work.IsOpen()) {
        m_inPlace = false;
        return;
    }
    if (t_saveBatch.depth > 0) {
        if (!m_inBatch) {
            t_saveBatch.entries.push_back(BatchEntry{this, nullptr});
            m_inBatch = true;
        }
        return;
    }
    m_work.Commit();
    PublishSynced();
}

void CVantuFile::PublishSynced() {
    m_work.ReplaceFile(TargetName().c_str());
    // From here on the new content is the file: the old descriptor only names the replaced one.
    m_stream.DiscardReplaced();
    m_stream = std::move(m_work);
    m_streamName = m_stream.GetFullName();
    m_inPlace = false;
}

void CVantuFile::LeaveBatch(bool handOver) {
    if (!m_inBatch) return;
    m_inBatch = false;
    for (BatchEntry& e : t_saveBatch.entries) {
        if (e.file != this) continue;
        e.file = nullptr;
        if (handOver && m_work.IsOpen()) {
            e.closed = std::make_unique<HandedOver>();
            e.closed->target = TargetName();
            e.closed->work = std::move(m_work);
            e.closed->original = std::move(m_stream);
        }
        return;
    }
}

// ---- a save's changes ---------------------------------------------------------------------------

void CVantuFile::WriteChange(SaveChange& c) {
    if (c.freed)
        FreeBlock(c.offset, c.size);
    else
        WriteRecord(*c.record, &c.offset, &c.size);
    c.done = true;
}

void CVantuFile::WriteChanges(std::vector<SaveChange>& changes, uint64_t keptLive, size_t listed) {
    std::vector<VantuIndexEntry> entries;
    std::vector<const CLObjData*> records;
    uint64_t live = 0;
    bool pack = false;
    if (!changes.empty() && !m_work.IsOpen() && m_owner) {
        // The changes played without writing: where each record would go, and what the file's
        // block area and free list would be. Both are put back whatever happens.
        const std::vector<VantuFreeBlock> free = m_freeBlocks;
        const uint32_t indexOffset = m_indexOffset;
        std::vector<SaveChange> played = changes;
        m_planning = true;
        try {
            for (SaveChange& c : played) WriteChange(c);
            live = keptLive;
            for (const SaveChange& c : played)
                if (!c.freed) live += kBlockHeadSize + c.size;
            pack = IsSparse(live, listed);
            if (pack) {
                // The index the save would write, with the places the changed records would take.
                m_owner->GetIndexEntries(entries);
                records.assign(entries.size(), nullptr);
                size_t at = 0;
                for (const SaveChange& c : played) {
                    if (c.freed) continue;
                    while (at < entries.size() && entries[at].localId < c.localId) ++at;
                    // Every changed record must have its entry.
                    if (at == entries.size() || entries[at].localId != c.localId) {
                        pack = false;
                        break;
                    }
                    entries[at].offset = c.offset;
                    entries[at].size = static_cast<uint32_t>(c.size);
                    records[at] = c.record;
                }
                pack = pack && IsSparse(entries, live);
            }
        } catch (CLError* e) {
            e->Erase();
        } catch (const std::exception&) {
        }
        m_planning = false;
        m_freeBlocks = free;
        m_indexOffset = indexOffset;
    }
    // A file that the changes would leave sparse is written packed, with them in it: one file
    // written, not a copy and then a packed one.
    if (pack && Pack(entries, records, live)) {
        size_t at = 0;
        for (SaveChange& c : changes) {
            c.done = true;
            if (c.freed) continue;
            while (entries[at].localId != c.localId) ++at;
            c.offset = entries[at].offset;
            c.size = entries[at].size;
        }
        return;
    }
    for (SaveChange& c : changes) WriteChange(c);
}

// ---- save batches -------------------------------------------------------------------------------

CVantuSaveBatch::CVantuSaveBatch() { ++t_saveBatch.depth; }

CVantuSaveBatch::~CVantuSaveBatch() {
    if (m_finished) return;
    try {
        Finish();
    } catch (CLError* e) {
        vantu::LogAndErase(e, VANTU_UNIT, __LINE__);
    } catch (...) {
    }
}

struct CVantuSaveBatch::Flight::State {
    std::vector<BatchEntry> entries;
    std::vector<BatchEntry*> live; // those with a copy to sync, in the order of the commit's streams
    std::unique_ptr<CFMStreamExcp::PendingCommit> commit;
};

void CVantuSaveBatch::Finish() {
    if (std::unique_ptr<Flight> flight = Launch(true)) flight->Land();
}

std::unique_ptr<CVantuSaveBatch::Flight> CVantuSaveBatch::Launch(bool landedAtOnce) {
    if (m_finished) return nullptr;
    m_finished = true;
    if (--t_saveBatch.depth > 0) return nullptr;
    auto state = std::make_unique<Flight::State>();
    state->entries.swap(t_saveBatch.entries);
    std::vector<CFMStreamExcp*> copies;
    for (BatchEntry& e : state->entries) {
        if (e.file) {
            e.file->m_inBatch = false;
            if (!e.file->m_work.IsOpen()) continue;
            copies.push_back(&e.file->m_work);
        } else if (e.closed) {
            copies.push_back(&e.closed->work);
        } else {
            continue;
        }
        state->live.push_back(&e);
    }
    if (state->live.empty()) return nullptr;
    state->commit = CFMStreamExcp::StartCommitAll(copies, landedAtOnce);
    return std::make_unique<Flight>(std::move(state));
}

CVantuSaveBatch::Flight::Flight(std::unique_ptr<State> state) : m_state(std::move(state)) {}

CVantuSaveBatch::Flight::~Flight() {
    try {
        Land();
    } catch (CLError* e) {
        vantu::LogAndErase(e, VANTU_UNIT, __LINE__);
    } catch (...) {
    }
}

void CVantuSaveBatch::Flight::Land() {
    const std::unique_ptr<State> state = std::move(m_state);
    if (!state) return;
    const std::vector<int> errors = state->commit->Wait();
    // The renames are made durable together too, one sync per folder.
    korvi::FolderSyncBatch folders;
    bool failed = false;
    // The first file that failed and the system's reason, for the message.
    std::u16string failedFile;
    int failedError = 0;
    for (size_t i = 0; i < state->live.size(); ++i) {
        BatchEntry& e = *state->live[i];
        bool published = false;
        int error = errors[i];
        if (error == 0) {
            try {
                if (e.file)
                    e.file->PublishSynced();
                else
                    e.closed->work.ReplaceFile(e.closed->target.c_str());
                published = true;
            } catch (const StreamError& x) {
                error = x.Errno();
            } catch (const std::exception&) {
                error = EIO;
            }
        }
        if (!published && !failed) {
            failedFile = e.file ? e.file->GetPath() : e.closed->target;
            failedError = error;
        }
        failed = failed || !published;
        // A closed file's copy goes either way: renamed into place, or removed with its failure.
        if (e.closed) {
            e.closed->work.Discard();
            if (published)
                e.closed->original.DiscardReplaced();
            else
                e.closed->original.Discard();
        }
    }
    if (failed) RaiseFileFailure(__LINE__, L_ERROR_FILE_WRITE, "", failedFile, failedError);
}

// ---- whole file ---------------------------------------------------------------------------------

void CVantuFile::WriteImage(CFMStreamExcp& s, std::vector<VantuIndexEntry>& places) {
    m_freeBlocks.clear();
    m_objectsStart = 0;
    m_indexOffset = 0;
    WriteHeaderTo(s);
    CLObjData buffer;
    buffer.SetVersion(m_version);
    places.clear();
    FILE_GUARD2(L_ERROR_FILE_WRITE, "Objects Stream", L_FERROR_INTERNAL, {
        m_owner->ResetRecordCursor();
        while (m_owner->NextRecord(buffer)) {
            const uint64_t need64 = uint64_t{buffer.GetLength()} + 8;
            if (need64 > kU32Max) FAIL(L_ERROR_FILE_WRITE, "Objects Stream");
            const uint32_t need = static_cast<uint32_t>(need64);
            const uint32_t offset = PlaceRecord(s, buffer, need);
            m_indexOffset = offset + kBlockHeadSize + need;
            places.push_back(VantuIndexEntry{buffer.GetLocalId(), buffer.GetType(), offset, need});
        }
    });
    // The index lists the owner's live entries with the places they have in the new image.
    std::vector<VantuIndexEntry> entries;
    m_owner->GetIndexEntries(entries);
    // A table writes its records and lists its entries in ascending local id: the places are then
    // used as they are and walked once along the entries. Any other order is sorted and searched.
    const auto byId = [](const VantuIndexEntry& a, const VantuIndexEntry& b) { return a.localId < b.localId; };
    std::vector<VantuIndexEntry> sortedCopy;
    const std::vector<VantuIndexEntry>* sorted = &places;
    if (!std::is_sorted(places.begin(), places.end(), byId)) {
        sortedCopy = places;
        std::sort(sortedCopy.begin(), sortedCopy.end(), byId);
        sorted = &sortedCopy;
    }
    auto at = sorted->begin();
    uint32_t previous = 0;
    for (VantuIndexEntry& e : entries) {
        // The first place whose id is not below the entry's.
        if (e.localId < previous) {
            at = std::lower_bound(sorted->begin(), sorted->end(), e.localId,
                                  [](const VantuIndexEntry& a, uint32_t id) { return a.localId < id; });
        } else {
            while (at != sorted->end() && at->localId < e.localId) ++at;
        }
        previous = e.localId;
        if (at != sorted->end() && at->localId == e.localId) {
            e.offset = at->offset;
            e.size = at->size;
        }
    }
    WriteIndexTo(s, entries);
    WriteHeaderTo(s);
}

RECERR CVantuFile::Rewrite() {
    PATH_GUARD(L_ERROR_FILE, L_FERROR_INTERNAL, {
        if (IsReadOnly()) FAIL(L_FERROR_INTERNAL, "ReadOnly");
        if (!m_owner) FAIL(L_FERROR_INTERNAL, "");
        const std::u16string target = TargetName();
        std::vector<VantuIndexEntry> places;
        CFMStreamExcp fresh;
        bool inPlace = false;
        try {
            fresh.CreateTempBeside(target.c_str());
        } catch (const StreamError& e) {
            if (e.GetOp() != StreamError::Op::Temp) throw;
            inPlace = true;
        }
        if (!inPlace) {
            const std::vector<VantuFreeBlock> oldFree = m_freeBlocks;
            const uint32_t oldStart = m_objectsStart, oldIndex = m_indexOffset;
            const bool batched = t_saveBatch.depth > 0;
            try {
                WriteImage(fresh, places);
                if (!batched) {
                    fresh.Commit();
                    fresh.ReplaceFile(target.c_str());
                }
            } catch (...) {
                // The original was not touched: the file goes on as it was.
                fresh.Discard();
                m_freeBlocks = oldFree;
                m_objectsStart = oldStart;
                m_indexOffset = oldIndex;
                throw;
            }
            if (batched) {
                // The image becomes the save copy, made durable and renamed with the batch.
                m_work = std::move(fresh);
                Publish();
            } else {
                LeaveBatch(false);
                m_work.Discard();
                m_stream.DiscardReplaced();
                m_stream = std::move(fresh);
            }
            m_inPlace = false;
        } else {
            // No temporary file can be made beside it: the file is emptied and written again.
            DropStoredImage();
            CFMStreamExcp& s = Io();
            if (s.IsOpen())
                s.SetStreamSize(0);
            else
                s.Open(m_path.c_str(), CFMStreamExcp::kModeMakeEmpty, CFMStreamExcp::kOpenDefault);
            WriteImage(s, places);
            Publish();
        }
        // Every record has a new place: none is read from the scan's bytes again.
        DropStoredImage();
        m_streamName = m_stream.GetFullName();
        for (const VantuIndexEntry& p : places) m_owner->SetRecordPlace(p.localId, p.offset, p.size);
    });
    return L_OK;
}

RECERR CVantuFile::CopyTo(const VWCHAR* destination) {
    PATH_GUARD(L_ERROR_FILE, L_ERROR_FILE, { Io().Copy(destination, 0, false); });
    return L_OK;
}

RECERR CVantuFile::Commit() {
    FILE_GUARD(L_ERROR_FILE_WRITE, "", {
        if (m_work.IsOpen())
            Publish();
        else
            m_stream.Commit();
    });
    return L_OK;
}
