#define VANTU_UNIT "VantuFile"

// The saves: the copy a change is written to and published from, the batches that make many
// files' saves durable together, and the rewrite of a whole file.
#include "core/VantuFile.h"
#include "core/LogOnly.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "codec/ErrorUtil.h"
#include "codec/LObjData.h"
#include "core/VantuFile_Internal.h"

using korvi::StreamError;
using namespace vantu::vfile;

namespace {

// The largest offset a whole image or a move in place may reach: the format's, or a test's.
std::atomic<uint64_t> g_largestOffset{kU32Max};
uint64_t LargestOffset() { return g_largestOffset.load(std::memory_order_relaxed); }

// The log line of a failure whose message is the format's own: the file and the reason.
void LogWhy(const std::u16string& file, const std::string& why, int line) {
    const std::string text = korvi::Utf16ToUtf8(file) + ": " + why;
    vantu::LogOnly(VANTU_UNIT, line, text.c_str(), L_ERROR_FILE_WRITE, 0);
}

// The saves that wait for the end of this thread's save batch, in the order they ended: a file
// still open, or what a closed file handed over (its stream, its copy and its header's fields, in a
// file of their own).
struct BatchEntry {
    CVantuFile* file = nullptr;
    std::unique_ptr<CVantuFile> closed;
};
struct SaveBatchState {
    int depth = 0;
    std::vector<BatchEntry> entries;
};
thread_local SaveBatchState t_saveBatch;

// The folder refused the rename of a save's copy over its file, though the file itself may be
// written: a sticky folder where the file is another user's, a folder that stopped allowing names
// (made immutable) or writes (its mode changed) after the copy was made.
bool RenameRefused(const StreamError& e) {
    return e.GetOp() == StreamError::Op::Rename && (e.Errno() == EPERM || e.Errno() == EACCES);
}
} // namespace

// ---- the save copy ------------------------------------------------------------------------------

CFMStreamExcp& CVantuFile::BeginChange() {
    RefuseInherited();
    if (m_work.IsOpen()) return m_work;
    // Writes through a closed or read-only stream fail on their own with the caller's code.
    if (!m_stream.IsOpen() || m_stream.IsReadOnly()) return m_stream;
    bool inPlace = false;
    try {
        m_work.CreateTempBeside(TargetName().c_str());
    } catch (const StreamError& e) {
        if (e.GetOp() != StreamError::Op::Temp) throw;
        // No file can be made beside this one: the save is made in a scratch file elsewhere, and
        // its end moves the result into the file itself, which never stops opening on the way.
        m_work.CreateScratch(m_stream.GetStreamSize());
        inPlace = true;
    }
    try {
        m_work.CopyContentFrom(m_stream);
    } catch (...) {
        m_work.Discard();
        throw;
    }
    m_inPlace = inPlace;
    // The free blocks' bytes past their heads are stale: the copy leaves them out.
    for (const VantuFreeBlock& fb : m_freeBlocks) DropStale(m_work, fb.offset, fb.size);
    return m_work;
}

void CVantuFile::Publish() {
    if (!m_work.IsOpen()) {
        m_inPlace = false;
        return;
    }
    if (m_inPlace) {
        // Not left to a batch: the move syncs as it goes, and the file is the file's own.
        if (MoveInPlace(m_work, m_indexOffset)) {
            m_work.Discard();
            m_inPlace = false;
        }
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
    const auto adopt = [this] {
        // From here on the new content is the file: the old descriptor only names the replaced one.
        m_stream.DiscardReplaced();
        m_stream = std::move(m_work);
        m_streamName = m_stream.GetFullName();
        m_inPlace = false;
    };
    try {
        m_work.ReplaceFile(TargetName().c_str());
    } catch (const StreamError& e) {
        if (m_work.IsTemporary() && RenameRefused(e)) {
            // The copy holds the whole new content: it is moved into the file itself, as a scratch
            // file is where no copy can be made, and goes where the folder lets it (a stale copy
            // that stays is removed by a later open of the file for writing). A move cut short is
            // made again from the same copy by the next save.
            m_inPlace = true;
            if (MoveInPlace(m_work, m_indexOffset)) {
                m_work.Discard();
                m_inPlace = false;
            }
            return;
        }
        // Renamed, but its folder's sync failed: the file is the new content all the same.
        if (!m_work.IsTemporary()) adopt();
        throw;
    }
    adopt();
}

void CVantuFile::LeaveBatch(bool handOver) {
    if (!m_inBatch) return;
    m_inBatch = false;
    for (BatchEntry& e : t_saveBatch.entries) {
        if (e.file != this) continue;
        e.file = nullptr;
        if (handOver && m_work.IsOpen()) {
            auto closed = std::make_unique<CVantuFile>(m_path);
            closed->m_streamName = m_streamName;
            closed->m_openFlags = m_openFlags;
            closed->m_headerLocalId = m_headerLocalId;
            closed->m_headerType = m_headerType;
            closed->m_version = m_version;
            closed->m_indexOffset = m_indexOffset;
            closed->m_work = std::move(m_work);
            closed->m_stream = std::move(m_stream);
            e.closed = std::move(closed);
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
            copies.push_back(&e.closed->m_work);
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
    // The first file that failed and the system's reason, for the message; or the failure of its
    // move into the file itself, which says its own.
    std::u16string failedFile;
    int failedError = 0;
    CLError* failedMove = nullptr;
    for (size_t i = 0; i < state->live.size(); ++i) {
        BatchEntry& e = *state->live[i];
        CVantuFile& file = e.file ? *e.file : *e.closed;
        bool published = false;
        int error = errors[i];
        CLError* moveError = nullptr;
        if (error == 0) {
            try {
                file.PublishSynced();
                published = true;
            } catch (const StreamError& x) {
                error = x.Errno();
            } catch (CLError* x) {
                moveError = x;
            } catch (const std::exception&) {
                error = EIO;
            }
        }
        if (!published && !failed) {
            failedFile = e.file ? file.GetPath() : file.TargetName();
            failedError = error;
            failedMove = std::exchange(moveError, nullptr);
        }
        if (moveError) moveError->Erase();
        failed = failed || !published;
        // A closed file's copy goes either way: published, or removed with its failure. Its stream
        // is the new file once the copy took its name.
        if (e.closed) {
            file.m_work.Discard();
            file.m_stream.Discard();
        }
    }
    std::string unsynced;
    const int unsyncedError = folders.Finish(unsynced);
    if (failedMove) throw failedMove;
    if (unsyncedError != 0 && !failed)
        RaiseFileFailure(__LINE__, L_ERROR_FILE_WRITE, "", korvi::Utf8ToUtf16(unsynced), unsyncedError);
    if (failed) RaiseFileFailure(__LINE__, L_ERROR_FILE_WRITE, "", failedFile, failedError);
}

// ---- whole file ---------------------------------------------------------------------------------

void CVantuFile::WriteImage(CFMStreamExcp& s, std::vector<VantuIndexEntry>& places, uint32_t& indexOffset) {
    uint8_t h[kHeaderSize];
    HeaderBytes(h, kObjectsStart);
    STREAM_STEP(L_ERROR_FILE_WRITE, "", {
        s.Seek(0, 0);
        s.Write(h, sizeof h);
    });
    CLObjData buffer;
    buffer.SetVersion(m_version);
    places.clear();
    // The image's records lie one behind the other from 24 on; `end` is where the next one goes.
    uint64_t end = kObjectsStart;
    FILE_GUARD2(L_ERROR_FILE_WRITE, "Objects Stream", L_FERROR_INTERNAL, {
        m_owner->ResetRecordCursor();
        while (m_owner->NextRecord(buffer)) {
            const uint64_t need = uint64_t{buffer.GetLength()} + 8;
            // Offsets are 32-bit words: a record that would end beyond them cannot be stored.
            if (end + kBlockHeadSize + need > LargestOffset()) {
                LogWhy(m_path,
                       "too large: its records pass the format's 32-bit offsets, which end at " +
                           std::to_string(LargestOffset()),
                       __LINE__);
                FAIL(L_ERROR_FILE_WRITE, "Objects Stream");
            }
            WriteRecordAt(s, buffer, static_cast<uint32_t>(end), static_cast<uint32_t>(need));
            places.push_back(VantuIndexEntry{buffer.GetLocalId(), buffer.GetType(), static_cast<uint32_t>(end),
                                             static_cast<uint32_t>(need)});
            end += kBlockHeadSize + need;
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
    indexOffset = static_cast<uint32_t>(end);
    WriteIndexTo(s, entries, indexOffset, {});
    HeaderBytes(h, indexOffset);
    STREAM_STEP(L_ERROR_FILE_WRITE, "", {
        s.Seek(0, 0);
        s.Write(h, sizeof h);
    });
}

RECERR CVantuFile::Rewrite() {
    PATH_GUARD(L_ERROR_FILE, L_FERROR_INTERNAL, {
        if (IsReadOnly()) FAIL(L_FERROR_INTERNAL, "ReadOnly");
        if (!m_owner) FAIL(L_FERROR_INTERNAL, "");
        RefuseInherited();
        const std::u16string target = TargetName();
        std::vector<VantuIndexEntry> places;
        uint32_t indexOffset = 0;
        CFMStreamExcp fresh;
        bool inPlace = false;
        try {
            fresh.CreateTempBeside(target.c_str());
        } catch (const StreamError& e) {
            if (e.GetOp() != StreamError::Op::Temp) throw;
            // No file can be made beside it: the image is made in a scratch file elsewhere and
            // moved into the file itself. Its size is known only once written: the scratch's
            // room is checked as it grows.
            fresh.CreateScratch(0);
            inPlace = true;
        }
        const bool batched = !inPlace && t_saveBatch.depth > 0;
        bool moved = false;
        // A rename whose folder's sync failed: the new image is the file, and the failure is
        // answered once the file is on it.
        std::exception_ptr unsynced;
        try {
            WriteImage(fresh, places, indexOffset);
            if (inPlace) {
                moved = MoveInPlace(fresh, indexOffset);
            } else if (!batched) {
                fresh.Commit();
                try {
                    fresh.ReplaceFile(target.c_str());
                } catch (const StreamError& e) {
                    if (!fresh.IsTemporary() || !RenameRefused(e)) throw;
                    // The image goes into the file itself, as a scratch file's would.
                    inPlace = true;
                    moved = MoveInPlace(fresh, indexOffset);
                }
            }
        } catch (const StreamError&) {
            if (inPlace || batched || fresh.IsTemporary()) {
                fresh.Discard();
                throw;
            }
            unsynced = std::current_exception();
        } catch (...) {
            // The original was not touched: the file goes on as it was.
            fresh.Discard();
            throw;
        }
        if (batched || (inPlace && !moved)) {
            // The image becomes the save copy: made durable and renamed with the batch, or, in
            // place, moved where it belongs by the next save.
            if (inPlace) LeaveBatch(false);
            m_work = std::move(fresh);
            m_inPlace = inPlace;
            if (batched) Publish();
        } else {
            LeaveBatch(false);
            m_work.Discard();
            m_inPlace = false;
            if (!inPlace) {
                m_stream.DiscardReplaced();
                m_stream = std::move(fresh);
            }
        }
        m_freeBlocks.clear();
        m_objectsStart = kObjectsStart;
        m_indexOffset = indexOffset;
        // Every record has a new place: none is read from the scan's bytes again.
        DropStoredImage();
        m_streamName = m_stream.GetFullName();
        for (const VantuIndexEntry& p : places) m_owner->SetRecordPlace(p.localId, p.offset, p.size);
        if (unsynced) std::rethrow_exception(unsynced);
    });
    return L_OK;
}

// ---- a save moved into the file itself ------------------------------------------------------------

namespace {
std::atomic<void (*)(const std::u16string&)> g_onMoveInPlace{nullptr};

// The bytes a move in place carries from the scratch file to the file at a time.
constexpr size_t kMoveChunk = size_t{1} << 20;

// Copies `count` bytes at `from` of `source` to `to` of `target`.
void CopyRange(CFMStreamExcp& source, uint64_t from, CFMStreamExcp& target, uint64_t to, uint64_t count,
               std::vector<uint8_t>& chunk) {
    chunk.resize(static_cast<size_t>(std::min<uint64_t>(count, kMoveChunk)));
    while (count > 0) {
        const size_t n = static_cast<size_t>(std::min<uint64_t>(count, chunk.size()));
        source.Seek(static_cast<int64_t>(from), 0);
        source.Read(chunk.data(), n);
        target.Seek(static_cast<int64_t>(to), 0);
        target.Write(chunk.data(), n);
        from += n;
        to += n;
        count -= n;
    }
}
} // namespace

bool CVantuFile::MoveInPlace(CFMStreamExcp& scratch, uint32_t indexOffset) {
    CFMStreamExcp& file = m_stream;
    std::vector<uint8_t> chunk;
    uint8_t h[kHeaderSize];
    // Readers of the file are kept out while it changes under them, and let in again however the
    // move ends.
    struct ReadersOut {
        CFMStreamExcp* file = nullptr;
        ~ReadersOut() {
            if (file) file->LetReadersIn();
        }
    } readersOut;
    STREAM_STEP(L_ERROR_FILE_WRITE, "", {
        if (!file.IsOpen()) file.Open(m_path.c_str(), CFMStreamExcp::kModeReadWrite, CFMStreamExcp::kOpenDefault);
        // Nothing is written while another open reads the file: the save fails as it is, its
        // changes kept for the next one.
        if (!file.HoldReadersOut()) {
            const std::u16string text = TargetName() + korvi::Utf8ToUtf16(korvi::kReadElsewhere);
            V_RAISEW(L_ERROR_FILE_WRITE, text.c_str(), 0);
        }
        readersOut.file = &file;
        if (auto hook = g_onMoveInPlace.load()) hook(m_path);
        // The scratch's content is copied from the file: from here on it holds every byte itself.
        scratch.Settle();
        const uint64_t size = scratch.GetStreamSize();
        if (size < uint64_t{indexOffset} + kIndexHeaderSize || indexOffset < kObjectsStart)
            FAIL(L_FERROR_INTERNAL, "");
        const uint64_t body = size - kObjectsStart;
        // Beside every byte the file holds, at a boundary of the system's pages; far enough that the
        // content's place from 24 on does not reach it.
        constexpr uint64_t kPage = 4096;
        const uint64_t held = file.GetStreamSize();
        const uint64_t beside = (std::max(held, size) + kPage - 1) / kPage * kPage;
        if (beside + body > LargestOffset()) {
            // A file of about half the offsets' reach, or more, never fits twice.
            LogWhy(m_path,
                   "too large to save in place: its new content of " + std::to_string(size) +
                       " bytes is written beside the " + std::to_string(held) +
                       " bytes it holds before it moves, past the format's 32-bit offsets, which end at " +
                       std::to_string(LargestOffset()),
                   __LINE__);
            FAIL(L_ERROR_FILE_WRITE, "Objects Stream");
        }
        const uint32_t shift = static_cast<uint32_t>(beside - kObjectsStart);
        CopyRange(scratch, kObjectsStart, file, beside, body, chunk);
        // The index there names the blocks where they lie there.
        uint32_t counts[2];
        ReadWords(scratch, indexOffset, counts, 2);
        const uint64_t listed = uint64_t{kIndexEntrySize} * counts[0] + uint64_t{kFreeEntrySize} * counts[1];
        if (uint64_t{indexOffset} + kIndexHeaderSize + listed > size) FAIL(L_FERROR_INTERNAL, "");
        std::vector<uint8_t> index(static_cast<size_t>(listed));
        if (!index.empty()) {
            scratch.Seek(static_cast<int64_t>(indexOffset) + kIndexHeaderSize, 0);
            scratch.Read(index.data(), index.size());
            uint8_t* p = index.data();
            for (uint32_t i = 0; i < counts[0]; ++i, p += kIndexEntrySize) PutU32(p + 8, GetU32(p + 8) + shift);
            for (uint32_t i = 0; i < counts[1]; ++i, p += kFreeEntrySize) PutU32(p, GetU32(p) + shift);
            file.Seek(static_cast<int64_t>(beside) + (indexOffset - kObjectsStart) + kIndexHeaderSize, 0);
            file.Write(index.data(), index.size());
        }
        file.Commit();
        HeaderBytes(h, indexOffset + shift, static_cast<uint32_t>(beside));
        file.Seek(0, 0);
        file.Write(h, sizeof h);
        file.Commit();
    });
    // The new content is the file's now. What follows only puts it where it belongs: a failure
    // leaves it where it is, which opens as well, and the next save's move tries again.
    try {
        const uint64_t size = scratch.GetStreamSize();
        CopyRange(scratch, kObjectsStart, file, kObjectsStart, size - kObjectsStart, chunk);
        file.Commit();
        HeaderBytes(h, indexOffset);
        file.Seek(0, 0);
        file.Write(h, sizeof h);
        file.Commit();
        // Behind the index nothing is read; the cut only gives the room back.
        try {
            file.SetStreamSize(size);
            file.Commit();
        } catch (const StreamError&) {
        }
    } catch (const std::exception& e) {
        vantu::LogOnly(VANTU_UNIT, __LINE__, e.what(), L_ERROR_FILE_WRITE, 0);
        return false;
    }
    return true;
}

void vantu::test::OnMoveInPlace(void (*hook)(const std::u16string& path)) { g_onMoveInPlace.store(hook); }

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

void vantu::test::SetLargestOffset(uint64_t bytes) {
    g_largestOffset.store(bytes != 0 ? bytes : kU32Max, std::memory_order_relaxed);
}
