// One "QZT" file: its header, its blocks of object records and free space, and its index.
//
// CVantuFile is the only code that touches the bytes of a file (docs/file-format.md gives the
// layout). It belongs to one owner, the object table of the file, which it calls back through
// IVantuFileOwner while it reads, scans, indexes and rewrites the file. It has no threads or locks
// of its own: every call comes from its owner under the manager's critical section.
//
// Files are outside input. Every count, length and offset read from a file is checked in 64-bit
// arithmetic against the file before anything is read or allocated from it; a damaged file gives
// a CLError (L_FERROR_FILEFORMAT for a structure that cannot be, or the code named at the
// operation), never a crash, a hang or a giant allocation.
//
// One writer at a time: a file opened or made to be written holds its stream's writer lock
// ("korvi/FMStream.h") until it is closed, and another open of it for writing, in this process or
// another, is refused with L_ERROR_FILE_OPEN ("PATH: open for writing elsewhere") before anything of
// it changes. The copies below are locked from the moment they are made and keep the lock once
// renamed over the file, and a save in place writes through the locked stream itself, so the file
// stays locked across all its saves. Read-only opens are never refused.
//
// Readers beside a save in place: a read-only open holds its stream's readers' share (FMStream.h)
// from before it reads the header; it gives it back once the opening's scan has read everything
// the file will give (a block area kept whole, kKeptAreaLimit), else it keeps it until the file
// closes, since its records are read when first used. A move into the file (MoveInPlace) keeps
// readers out while it writes: it waits a bounded time for those that hold the file, and where
// they stay the save fails with L_ERROR_FILE_WRITE ("PATH: open for reading elsewhere") before
// anything is written, its changes kept for the next save. So a read-only open reads the state a
// save left, never one half moved, and an open file goes on reading the state it opened. Such
// locks hold between two opens of one program as well: a file this program has open read-only and
// reads on use keeps its own saves in place out too, which then fail so.
//
// Saving never destroys the last good file:
//   - A save works on a copy. The first change after opening (or after the last save) copies the
//     file to a temporary file beside it, and every record, free block and index write goes to
//     that copy. The header write ends the save: the copy is synced and renamed over the
//     original in one step, and the file goes on with it. Commit and Flush end a save as well.
//     A save that fails at any point leaves the original as the last completed save left it;
//     the copy stays the working file so that the owner's state and the file still agree, and
//     the next save that completes publishes it. An unfinished copy is removed when the file is
//     closed.
//   - Rewrite writes the compacted image to a fresh temporary file beside the original, syncs it
//     and renames it over the original, and only then reports the records' new places to the
//     owner; a failure leaves the file and the owner's places as they were.
//   - When no temporary file can be made in the file's folder, the copy or the image is a scratch
//     file elsewhere (CFMStreamExcp::CreateScratch), and the end of the save moves it into the
//     file itself (MoveInPlace), never writing a byte the file's last state reads before the new
//     one is durable. Such a save does not compact. A copy or image beside the file that the
//     folder refuses to rename over it (EPERM, EACCES: a sticky folder where the file is another
//     user's, a folder that stopped allowing names) is moved into the file the same way, and then
//     removed where the folder allows it.
//   - Inside a CVantuSaveBatch the end of a save, and a rewritten image, wait for the batch's end
//     (see there): the image is then the file's save copy, and the owner's places are its places.
// The bytes of the resulting file are exactly those the in-place algorithms give, but for the stale
// bytes behind the heads of large free blocks: a copy leaves them out, and the file reads them as
// zeros (nothing reads them: a free block's head is all that counts), and for a save that compacts.
//
// Free space is reused, so that a file saved after every change stays near the size that one save
// at the end gives (a storage saved after each added page rewrites its growing page table and page
// list every time):
//   - a record that grows while it is the last block of the block area grows where it lies (the
//     index behind it is written anew at the end of the save anyway), and so does one followed by
//     a listed free block that holds the growth (a large record that gains and loses a few bytes
//     at every save stays where it is instead of moving and leaving its old block free);
//   - a record that fits no free block goes into a free block at the end of the block area, when
//     there is one, instead of behind it;
//   - every index write first joins free blocks that lie side by side into one;
//   - a save whose file holds more free space than its live content (more than a quarter of it,
//     kCompactShare, for a file whose copy is made on disk; and more than kCompactSlack bytes of
//     it) writes the live records packed into a fresh copy, which the save then completes and
//     publishes like any other: the last good file is untouched until then. A save that cannot
//     make a copy, or whose compaction fails, goes on uncompacted. A session save that could
//     leave the file sparse (MayPack: only the records it keeps are known, so this is a bound)
//     builds all its changed records first (WriteChanges): when they make the file sparse it is
//     packed at once, with them, and never copied as well. Any other save builds and writes its
//     records one at a time, so it holds one record (and a kept large one) at a time.
// The format is unchanged: a joined free block is an ordinary free block, and a compacted file is
// one that a rewrite could have written.
//
// Errors carry the codes of the file layer: stream failures become L_ERROR_FILE_READ,
// L_ERROR_FILE_WRITE, L_ERROR_FILE_OPEN or L_ERROR_FILE as named at each operation; a CLError of a
// called part passes on unchanged.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "VantuError.h"
#include "VantuTypes.h"
#include "korvi/FMStream.h"
#include "korvi/SpareBlocks.h"

class CLObjData;
class CLAbsentIdSets;
namespace vantu::readahead {
class PreparedIndex;
}

// One entry of the stored index: the record of `localId` lies at `offset` and its length word is
// `size` (the record takes 8 + size bytes).
struct VantuIndexEntry {
    uint32_t localId = 0;
    uint32_t type = 0;
    uint32_t offset = 0;
    uint32_t size = 0;
};

// One free block: at `offset`, with length word `size` (it takes 8 + size bytes).
struct VantuFreeBlock {
    uint32_t offset = 0;
    uint32_t size = 0;
};

// What a file needs of its owner (the object table). The file calls these, and only these, during
// ReadIndex, RebuildIndex, WriteIndex and Rewrite; a CLError thrown by the owner passes through
// the file unchanged.
class IVantuFileOwner {
public:
    // Empties the index, freeing the objects still in memory. Called once before the stored index
    // is entered or the blocks are scanned, after the stored counts were checked.
    virtual void ClearIndex() = 0;
    // Enters an entry read from the stored index: {localId, type, no object, offset, status 2
    // (live, not in memory), size, lock count 0}. Offsets and sizes are already checked to lie
    // inside the block area; the owner checks, when it loads the record, that the record is the
    // one named (ReadIndexedRecord does that).
    virtual void InsertIndexRecord(uint32_t localId, uint32_t type, uint32_t offset, uint32_t size) = 0;
    // Takes a record found by the scan: the buffer holds its three header words and its data;
    // the owner builds the object and enters it with status 6 at `offset` / `size`.
    virtual void AddLoadedObject(CLObjData& record, uint32_t offset, uint32_t size) = 0;
    // An owner that builds its objects on first use takes the records found by the scan through
    // AddScannedRecord instead: the buffer holds the three header words and the record's data,
    // borrowed where the scan holds it (valid during the call only), and the file keeps the block
    // area it read (see ReadStoredRecord) for the owner to build from later. The area is kept
    // from before the first record on: an object the owner builds during the scan may share it
    // (ShareStored) as one built later does. `checked`: the record passed its class's own check
    // while the calling thread read the file ahead (core/ReadAhead.h), on these same bytes.
    virtual bool BuildsOnFirstUse() { return false; }
    virtual void AddScannedRecord(CLObjData& record, uint32_t offset, uint32_t size, bool checked) {
        (void)record;
        (void)offset;
        (void)size;
        (void)checked;
    }
    // Instead of AddScannedRecord for every record of the block area, when the calling thread read
    // the area ahead and entered all its records there (core/ReadAhead.h): takes that index whole,
    // with the records' local ids in file order into `found` and the offsets of the blocks whose
    // records are still to be checked, ascending, into `unchecked`, and returns true. The file then
    // passes each of those to CheckScannedRecord in turn, and the index is what the calls of
    // AddScannedRecord would have made of the same bytes. False, with nothing changed, when the
    // owner must see every record itself.
    virtual bool AdoptScanned(vantu::readahead::PreparedIndex& index, std::vector<uint32_t>& found,
                              std::vector<uint32_t>& unchecked) {
        (void)index;
        (void)found;
        (void)unchecked;
        return false;
    }
    // The check AddScannedRecord makes of a record not checked ahead, for a record AdoptScanned
    // entered already.
    virtual void CheckScannedRecord(CLObjData& record) { (void)record; }
    virtual uint32_t GetMaxId() = 0;
    virtual void SetMaxId(uint32_t maxId) = 0;
    // Every live entry (not deleted), in ascending local id: what the stored index lists.
    virtual void GetIndexEntries(std::vector<VantuIndexEntry>& entries) = 0;
    // The rewrite's walk: ResetRecordCursor, then NextRecord until it returns false. NextRecord
    // resets the buffer and lets the next live object that is in memory (ascending local id) write
    // itself into it; entries that are deleted or not in memory are skipped.
    virtual void ResetRecordCursor() = 0;
    virtual bool NextRecord(CLObjData& record) = 0;
    // The rewritten record of `localId` now lies at `offset` with length word `size`. Called for
    // every record of a rewrite once the new file is in place.
    virtual void SetRecordPlace(uint32_t localId, uint32_t offset, uint32_t size) = 0;
    // The absent-identifier sets of the owner's session slot (null when there are none) and the
    // owner's page number, under which the file records the ids it knows to be absent.
    virtual CLAbsentIdSets* GetAbsentIdSets() = 0;
    virtual uint16_t GetPage() = 0;

protected:
    ~IVantuFileOwner() = default;
};

// While a batch lives on a thread, a save that ends on that thread (a header write or a Commit)
// leaves its copy's sync and rename to the batch's end: there every copy is synced, the syncs side
// by side, and each copy is renamed over its file once its own sync succeeded, so the files of a
// session save or a storage close become durable together instead of one sync after the other.
// Until then a file goes on with its copy, as after a save that failed; a file closed meanwhile
// hands its copy to the batch. A copy whose sync or rename fails leaves its file as its last good
// save: a file still open keeps the copy as its working file (its next save publishes it), the
// copy of a closed file is removed. Batches nest; the outermost one does the work.
class CVantuSaveBatch {
public:
    class Flight;

    CVantuSaveBatch();
    // Ends the batch as Finish does, reporting nothing (a failure is logged).
    ~CVantuSaveBatch();
    CVantuSaveBatch(const CVantuSaveBatch&) = delete;
    CVantuSaveBatch& operator=(const CVantuSaveBatch&) = delete;
    // Syncs and publishes the saves of the batch; L_ERROR_FILE_WRITE when one of them failed.
    void Finish();
    // Ends the batch with its syncs left running on the file layer's threads, for a caller that has
    // other work meanwhile: the copies are published when the flight lands. Until then nothing may
    // use, save or close a file of the batch. Null (and the batch ended as Finish ends it) when
    // this is not the outermost batch or nothing waits to be synced.
    std::unique_ptr<Flight> Launch() { return Launch(false); }

private:
    // `landedAtOnce`: Finish lands the flight right away.
    std::unique_ptr<Flight> Launch(bool landedAtOnce);
    bool m_finished = false;
};

// The syncs of a launched batch, under way.
class CVantuSaveBatch::Flight {
public:
    struct State;
    explicit Flight(std::unique_ptr<State> state);
    // Lands the flight as Land does, reporting nothing (a failure is logged).
    ~Flight();
    Flight(const Flight&) = delete;
    Flight& operator=(const Flight&) = delete;
    // Waits for the syncs, then publishes each copy whose sync succeeded, as Finish does;
    // L_ERROR_FILE_WRITE when one of them failed. Once: a second call does nothing.
    void Land();

private:
    std::unique_ptr<State> m_state;
};

class CVantuFile {
public:
    // A block of bytes from std::malloc.
    using Block = std::unique_ptr<uint8_t[], korvi::BlockFree>;
    static constexpr uint32_t kHeaderSize = 24;
    static constexpr uint32_t kObjectsStart = 24;
    static constexpr uint32_t kBlockHeadSize = 8;
    static constexpr uint32_t kRecordHeadSize = 16; // block head + local id + parent local id
    static constexpr uint32_t kIndexHeaderSize = 12;
    static constexpr uint32_t kIndexEntrySize = 16;
    static constexpr uint32_t kFreeEntrySize = 8;
    // A save compacts its file only when the free space would be more than this many bytes.
    static constexpr uint64_t kCompactSlack = 4096;
    // ... and more than its live content (its records and their index), or more than this share
    // of it for a file larger than kCopiedInMemory: the save copy of such a file is made on disk,
    // free bytes too, so free space costs every save its bytes, and such a file stays within
    // 1 + 1/4 of its compact size. A smaller file's copy is made in memory and leaves the free
    // blocks' bytes out: packing it sooner would be work with nothing saved by it.
    static constexpr uint64_t kCompactShare = 4;
    // The largest file whose save copy is made in memory (the streams' copy limit, half their
    // write-behind buffer); tests lower it with vantu::test::SetCopiedInMemory.
    static constexpr uint64_t kCopiedInMemory = uint64_t{32} << 20;
    // The largest block area that an owner building on first use has read whole and kept; a larger
    // one is scanned through a window and its records read one by one. KeptAreaLimit is the one in
    // force (tests lower it with vantu::test::SetKeptAreaLimit).
    static constexpr uint64_t kKeptAreaLimit = uint64_t{256} << 20;
    static uint64_t KeptAreaLimit() noexcept;
    // ReadIndex refuses a stored max id from here on.
    static constexpr uint32_t kIndexMaxId = 0xFFF0;
    // Local ids from here on are never handed out.
    static constexpr uint32_t kIdLimit = 0xFFFFFFF0u;
    // Open flags.
    static constexpr uint32_t kFlagReadOnly = 0x1;
    static constexpr uint32_t kFlagShare = 0x2;

    // The stream is not opened yet; open flags 1, version 0x2005, header fields 0.
    explicit CVantuFile(const VWCHAR* path);
    explicit CVantuFile(std::u16string path);
    // Closes the file without throwing; an unfinished save copy is removed.
    virtual ~CVantuFile();
    CVantuFile(const CVantuFile&) = delete;
    CVantuFile& operator=(const CVantuFile&) = delete;

    // ---- making and opening --------------------------------------------------------------------
    // Makes a new file (an existing one is emptied) and writes its header with the header object
    // set so far. Open flags with bit 0 set fail with L_FERROR_INTERNAL.
    RECERR Create(IVantuFileOwner* owner, uint32_t flags);
    // Open an existing file (read-only when flags bit 0 is set) and read its header; then read the
    // stored index into the owner and set its max id / scan the blocks into the owner (the stream
    // is closed again when that fails) / nothing more. Each returns the header local id.
    uint32_t OpenWithIndex(IVantuFileOwner* owner, uint32_t flags);
    uint32_t OpenAndRebuild(IVantuFileOwner* owner, uint32_t flags);
    uint32_t OpenHeaderOnly(IVantuFileOwner* owner, uint32_t flags);
    // Without an owner: open the file when needed and read its header; then the stored values.
    uint32_t GetHeaderType();
    uint32_t GetVersion();
    // Closes the stream; an unfinished save copy is removed. L_ERROR_FILE_CLOSE when the system
    // reports a failure.
    void Close();
    bool IsOpen() const { return m_stream.IsOpen(); }
    // Something was written since the last completed save (a copy or an in-place save is open).
    bool HasUnpublishedChange() const { return m_work.IsOpen() || m_inPlace; }
    // The file's blocks do not start at 24 (a move in place was cut short, or a file made so):
    // only a rewrite can save it, which gives it the usual layout.
    bool SavesByRewrite() const { return m_objectsStart != 0 && m_objectsStart != kObjectsStart; }

    // ---- header --------------------------------------------------------------------------------
    void SetHeaderObject(uint32_t localId, uint32_t type);
    // The file's full name (of any length); empty when the stream reports none.
    void GetFullPath(std::u16string& fullPath);
    // The same name, resolved only when it is asked for (what GetFullPath gives after an open, a
    // create or a save).
    const korvi::FullName& GetFullName() const { return m_streamName; }
    void GetStreamHdr(uint32_t* objectsStart, uint32_t* indexOffset, uint32_t* headerLocalId) const;
    // Returns the file's size, as the reading measured it.
    uint64_t ReadHeader();
    // Writes the header and ends the save in progress (see the top of this file).
    RECERR WriteHeader();

    // ---- index ---------------------------------------------------------------------------------
    // Reads the stored index into the owner and the free-block list; returns the max id.
    uint32_t ReadIndex();
    // Scans the blocks into the owner, sets its max id and records absent ids; `size` is the file's
    // size as the header's reading just measured it.
    void RebuildIndex(uint64_t size);
    // Joins side-by-side free blocks, or compacts a file that is mostly free space, first.
    RECERR WriteIndex();
    // A writable file: WriteIndex, then WriteHeader. A read-only file is left alone.
    void Flush();

    // ---- records -------------------------------------------------------------------------------
    // Reads the block at *offset into the buffer (header words and data; the buffer takes the
    // file's version) and hands out its length word. A free block gives header words 0.
    void ReadRecord(CLObjData& buffer, uint32_t* offset, uint64_t* size);
    // Reads the record that the index names for `localId` at `offset` and checks that it is
    // that record (L_FERROR_FILEFORMAT otherwise); hands out its length word.
    void ReadIndexedRecord(CLObjData& buffer, uint32_t offset, uint32_t localId, uint64_t* size);
    // The same for a record that has not been written since the scan that opened the file: it
    // comes from the block area the scan kept, without a read, when there is one.
    void ReadStoredRecord(CLObjData& buffer, uint32_t offset, uint32_t localId, uint64_t* size);
    // The scan kept the block area (an owner that builds on first use, an area of up to
    // kKeptAreaLimit).
    bool HasStoredImage() const { return m_image != nullptr; }
    // Forgets the kept block area (the owner has built everything it needs from it). Bytes of it
    // handed out through ShareStored stay valid for as long as their holders keep them.
    void DropStoredImage() noexcept;
    // A share of the `n` bytes at `bytes` when they lie inside the kept block area and are at least
    // a `part`-th of it (a quarter unless said): the area then stays in memory for as long as the
    // share lives, whatever the file does (for a smaller part that would keep too much). Null
    // otherwise.
    std::shared_ptr<uint8_t> ShareStored(const void* bytes, size_t n, size_t part = 4) const noexcept;
    // Writes the buffer as a record: in place when *size equals its length word or when the record
    // grows as the last block of the block area, else into the first free block that fits (or at
    // the end: over the free block that ends the block area, or behind it); *offset and *size
    // come back as the new place. *size 0 means the record has no place yet.
    void WriteRecord(CLObjData& buffer, uint32_t* offset, uint64_t* size);
    // Makes the block at `offset` a free block of length word `size`.
    RECERR FreeBlock(uint32_t offset, uint64_t size);

    // ---- a save's changes, all known before the file is touched ---------------------------------
    // One change of a save: a record written anew (`record` its bytes; `offset` and `size` its
    // place, *size 0 for none, as WriteRecord takes and gives them) or a block freed (`freed`).
    // `done` comes back true once the change is in the save's file.
    struct SaveChange {
        uint32_t localId = 0;
        CLObjData* record = nullptr;
        uint32_t offset = 0;
        uint64_t size = 0;
        bool freed = false;
        bool done = false;
    };
    // Makes one change with WriteRecord or FreeBlock.
    void WriteChange(SaveChange& change);
    // Whether a save could leave the file sparse enough to pack (IsSparse), whatever its changed
    // records turn out to be: `keptLive` is the bytes (heads included) of the records the save
    // leaves as they are, `entries` the objects the save's index lists, `changes` the records it
    // writes or frees. False means the changes can be made one by one, each record built when it
    // is written; true that WriteChanges should see them all first.
    bool MayPack(uint64_t keptLive, size_t entries, size_t changes) const;
    // Makes a save's changes, in their order (ascending local id, as the owner lists its entries),
    // with WriteChange. A save through a copy first plays them without writing:
    // when their result is a file the save's index would compact, the file is written packed at
    // once, the changed records taken from their buffers, instead of being copied, changed and
    // then packed into a second file; the records' places then follow the packing. On failure
    // the changes made so far are those marked done.
    // `keptLive` and `entries` are as for MayPack.
    void WriteChanges(std::vector<SaveChange>& changes, uint64_t keptLive, size_t entries);

    // ---- whole file ----------------------------------------------------------------------------
    // Writes the file anew from the owner's objects: records packed from offset 24 in ascending
    // local id, no free block, the index behind them.
    RECERR Rewrite();
    RECERR CopyTo(const VWCHAR* destination);
    // Makes the file durable; ends the save in progress.
    RECERR Commit();
    // A save copy that is not published yet: a save that failed, or one waiting for its batch.
    bool HasUnpublishedSave() const { return m_work.IsOpen(); }

    // ---- raw inspection -------------------------------------------------------------------------
    // `position` is the byte offset of the structure in the file.
    void ReadIndexHeader(uint32_t* recordCount, uint32_t* freeCount, uint32_t* maxId);
    void ReadIndexEntry(uint32_t position, uint32_t* localId, uint32_t* type, uint32_t* offset,
                        uint64_t* size);
    void ReadFreeEntry(uint32_t position, uint32_t* offset, uint64_t* size);

    // ---- state ----------------------------------------------------------------------------------
    uint32_t GetOpenFlags() const { return m_openFlags; }
    bool IsReadOnly() const { return (m_openFlags & kFlagReadOnly) != 0; }
    uint32_t GetObjectsStart() const { return m_objectsStart; }
    uint32_t GetIndexOffset() const { return m_indexOffset; }
    uint32_t GetHeaderLocalId() const { return m_headerLocalId; }
    uint32_t GetStoredHeaderType() const { return m_headerType; }
    uint32_t GetStoredVersion() const { return m_version; }
    const std::vector<VantuFreeBlock>& GetFreeBlocks() const { return m_freeBlocks; }
    const std::u16string& GetPath() const { return m_path; }
    // The version written at the next header write. New files are 0x2005; this is the seam that
    // makes files of older versions (tests, conversion).
    void SetVersion(uint32_t version) { m_version = version; }

private:
    CFMStreamExcp& Io() { return m_work.IsOpen() ? m_work : m_stream; }
    // A file that the parent of this process opened (made by fork since) is neither changed nor
    // replaced here: L_ERROR_FILE, "PATH: opened by the parent process". Its streams refuse every
    // operation on their own; a copy or a rewrite made here would not ask them.
    void RefuseInherited() const;
    // The stream that changes go to: starts a save copy when none is open.
    CFMStreamExcp& BeginChange();
    // Ends the save in progress: syncs the copy and renames it over the original, at once or, in
    // a save batch, at the batch's end.
    void Publish();
    // Renames the synced copy over the original; the file goes on with it. Where the folder refuses
    // the rename, the copy is moved into the file itself (MoveInPlace) instead.
    void PublishSynced();
    // The copy of this file leaves the batch: handed to it for a closing file, else forgotten.
    void LeaveBatch(bool handOver);
    friend class CVantuSaveBatch;
    friend class CVantuSaveBatch::Flight;
    void OpenStream(IVantuFileOwner* owner, uint32_t flags);
    std::u16string TargetName() const;

    uint64_t ReadHeaderFrom(CFMStreamExcp& s);
    void WriteHeaderTo(CFMStreamExcp& s);
    // The 24 header bytes with the header fields kept and `indexOffset` (and `objectsStart`).
    void HeaderBytes(uint8_t* h, uint32_t indexOffset, uint32_t objectsStart = kObjectsStart) const;
    // The index of `entries` and the free blocks `free`, at `at`.
    void WriteIndexTo(CFMStreamExcp& s, const std::vector<VantuIndexEntry>& entries, uint32_t at,
                      const std::vector<VantuFreeBlock>& free);
    // The reads of the block area (VantuFile_BlockReader.h): block by block for a single record, in
    // large sequential chunks for the scan.
    class BlockReader;
    void ReadRecordAt(BlockReader& in, CLObjData& buffer, uint64_t offset, uint64_t limit, uint64_t* size,
                      bool withData = true);
    uint32_t PlaceRecord(CFMStreamExcp& s, const CLObjData& buffer, uint32_t need);
    // A record of `size` at `offset` that grows to `need` takes the front of the listed free block
    // right behind it, when that holds the growth; false (nothing written) otherwise.
    bool GrowIntoFreeBehind(CFMStreamExcp& s, const CLObjData& buffer, uint32_t offset, uint32_t size,
                            uint32_t need);
    void WriteRecordAt(CFMStreamExcp& s, const CLObjData& buffer, uint32_t offset, uint32_t need);
    void WriteFreeHead(CFMStreamExcp& s, uint32_t offset, uint32_t size);
    // Joins the listed free blocks that lie side by side: each run becomes one block, listed where
    // the first freed of them was.
    void JoinFreeBlocks(CFMStreamExcp& s);
    // When the file is sparse (IsSparse, kCompactShare): the live records of `entries` are
    // copied packed into a fresh save copy, `entries` and the owner get their new places, and the
    // free-block list is emptied. False when nothing was done (the file stays as it is).
    bool CompactIfSparse(std::vector<VantuIndexEntry>& entries);
    // Whether a save whose index lists `entries` compacts (CompactIfSparse's test); `live` comes
    // back as the bytes of their records.
    bool IsSparse(const std::vector<VantuIndexEntry>& entries, uint64_t& live) const;
    // The same for a save whose index lists `entries` objects with `live` bytes of records.
    bool IsSparse(uint64_t live, size_t entries) const;
    // Whether this save may compact at all: it works on a copy.
    bool CanPack() const;
    // The rule: a file of `now` bytes whose packed form is `compact` bytes is packed (kCompactSlack,
    // kCompactShare).
    static bool Sparse(uint64_t now, uint64_t compact);
    // CompactIfSparse's packing: the records of `entries` in the order of their offsets, each from
    // `records[i]` when that is set (a record written by this save, `entries[i].size` its length
    // word), else from the file; `live` their bytes.
    bool Pack(std::vector<VantuIndexEntry>& entries, const std::vector<const CLObjData*>& records, uint64_t live);
    // The bytes of the free block at `offset` behind its head are never read again: a save copy
    // need not copy or write them.
    void DropStale(CFMStreamExcp& s, uint32_t offset, uint32_t size);
    // Writes the header, every record and the index to `s`; hands out the records' places and the
    // image's index offset. The file's own fields are left as they are: until the image is
    // complete they describe the file that the records nobody built are read from.
    void WriteImage(CFMStreamExcp& s, std::vector<VantuIndexEntry>& places, uint32_t& indexOffset);
    // Moves `scratch`'s whole content, a file whose index lies at `indexOffset`, into this file's
    // own stream, so that at every step the file opens at its last state or at the new one: the
    // content goes beside everything the file holds, with its index's offsets moved along, is
    // synced and made the file's by one header write, synced; then the same goes where it belongs
    // (offset 24 on, over what no state reads any more), is synced and made the file's by a second
    // header write, synced, and the file is cut behind it. Throws, with the file at its last
    // state, when the first part fails. False when only the first part completed: the file then
    // holds the new content beside the old bytes, which the next move sets right.
    bool MoveInPlace(CFMStreamExcp& scratch, uint32_t indexOffset);
    void ReadWords(CFMStreamExcp& s, uint64_t offset, uint32_t* words, size_t count);
    uint64_t ReadLimit(CFMStreamExcp& s);

    std::u16string m_path;
    korvi::FullName m_streamName; // the stream's full name as of its last open, save or rewrite
    uint32_t m_openFlags = 1;
    CFMStreamExcp m_stream; // the file under its own name
    CFMStreamExcp m_work;   // the copy a save in progress writes to (closed between saves)
    IVantuFileOwner* m_owner = nullptr;
    uint32_t m_objectsStart = 0;
    uint32_t m_indexOffset = 0;
    uint32_t m_headerLocalId = 0;
    uint32_t m_headerType = 0;
    uint32_t m_version = L_VANTU_VERSION;
    std::vector<VantuFreeBlock> m_freeBlocks;
    // The block area as the scan that opened the file read it, for an owner that builds on first
    // use: bytes [m_imageAt, m_imageAt + m_imageSize). Records the owner writes later lie
    // elsewhere or are never read from here again; a rewrite, a new file and closing drop it.
    // Its block goes back to the thread's kept blocks with its last holder.
    std::shared_ptr<uint8_t> m_image;
    uint64_t m_imageAt = 0;
    size_t m_imageSize = 0;
    // No copy can be made beside the file: m_work is a scratch file elsewhere, whose content the
    // end of the save moves into the file itself (MoveInPlace).
    bool m_inPlace = false;
    bool m_inBatch = false; // the copy waits for the end of this thread's save batch
    // The stream is on the descriptor this thread read the file ahead through (ReadAhead.h), until
    // the scan takes the bytes read ahead; the header as read then, until it is read from here.
    bool m_onAheadFile = false;
    bool m_haveAheadHeader = false;
    uint8_t m_aheadHeader[kHeaderSize] = {};
    // WriteChanges plays a save's changes without writing: placements and frees change the list
    // and the block area's end only (both put back afterwards), no stream is touched.
    bool m_planning = false;
    // The opening's scan left records to be read from the file when first used (an owner that
    // builds on first use, a block area that was not kept whole).
    bool m_readsOnUse = false;
};

namespace vantu::test {
// Makes the compaction rule take every file larger than `bytes` for one whose save copy is made on
// disk (see CVantuFile::kCompactShare), so that a test needs no file of that size; the copies
// themselves are made as before. 0 puts back kCopiedInMemory.
void SetCopiedInMemory(uint64_t bytes);
// Makes a rewrite's image and a save's move into the file itself refuse whatever would reach past
// offset `bytes`, as the format's 32-bit offsets refuse what passes 4 GiB, so that a test needs no
// file of that size. 0 puts back the format's limit.
void SetLargestOffset(uint64_t bytes);
// Makes `bytes` the largest block area an opening keeps whole (CVantuFile::kKeptAreaLimit), so that
// a test of the reads on first use needs no file of that size. 0 puts back kKeptAreaLimit.
void SetKeptAreaLimit(uint64_t bytes);
// Called with the file's path by every move into a file (CVantuFile::MoveInPlace) once it keeps the
// readers out, before it writes anything (null: no call). A test reads the file there.
void OnMoveInPlace(void (*hook)(const std::u16string& path));
} // namespace vantu::test
