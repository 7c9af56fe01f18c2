// A file stream over a POSIX file descriptor that throws on every failure.
//
// Every operation either completes in full or throws korvi::StreamError: a read that cannot
// deliver every requested byte and a write that cannot store every byte both throw, so callers
// never see a partial result. Paths are 16-bit text, converted to UTF-8 for the system calls.
//
// Open modes (the first word of Open; the second word is accepted and ignored):
//   0x10102  an existing file, read-only; nothing is ever written through the stream
//   0x106    an existing file, read and write
//   0x126    a new empty file, read and write (an existing file is emptied)
//   0x107    the same as 0x126; used to make an existing file empty
//   +0x200   accepted on any of them; it selects a sharing mode that means nothing here
// Only regular files are opened: a folder, a device or a pipe is refused (so a read can never
// block on a pipe).
//
// One writer at a time: a stream open to write a file holds the file's writer lock (a lock of its
// open file description; see FileLocks.h) until it is closed, and an open to write a file that
// another stream holds so, of this process or another, is refused (Op::Lock) before anything of
// the file changes. A read-only open is never refused. A dying process lets go of its locks. Where
// the file system has no such locks, files open unlocked.
//
// A child made by fork keeps none of its parent's files: at the fork its copies of the streams'
// descriptors are let go (Forks.h), so the parent's locks last only as long as the parent holds
// them, and a stream the child has of the parent's refuses every operation (Op::Inherited, what()
// "PATH: opened by the parent process"). Closing or destroying such a stream writes, renames and
// removes nothing. The child's own streams work as any.
// Readers beside a save that writes over the file itself (MoveInPlace in the file layer): a
// read-only open holds the file's readers' share (a read lock of its own, which never meets the
// writer lock) from before its first read until GiveBackShare or its close, and waits while such a
// save holds the file (HoldReadersOut), up to a bound (korvi::locks::kReaderWaitMs; then Op::Lock,
// "PATH: a save is moving into it"). A stream that gave its share back and reads again takes it
// again and reads on only while the file is as it was when the share went (else Op::Read, ESTALE,
// "...: changed since it was opened"): it never reads another state's bytes in silence.
//
// Safe replacement of a file: CreateTempBeside makes a fresh file in the folder of the file to
// replace, the caller fills and commits it, and ReplaceFile renames it over the original in one
// step, so the original name always names either the old or the new complete file. The fresh file
// (".NAME.tmp-XXXXXX") is marked with a lock while it is written; the ones of saves that never
// finished (a killed process) are removed when the file is next opened for writing, saved or closed
// after writing, whichever process does it. A read-only open removes nothing.
//
// The position is the stream's own and reads and writes are positioned, so a seek costs no system
// call. Writes to a temporary file (one made by CreateTempBeside, until it is moved into place) go
// through a write-behind buffer: a run of writes that follow one another (or land inside the
// bytes already pending) is kept in memory and reaches the file with one system call when the run
// breaks, the buffer is full (64 MiB), or anything else needs the file (a size change, a sync, a
// copy, a rename, a close). A write of 256 KiB or more goes to the file at once (after the run). CopyContentFrom into a temporary (of a file of up to 1 GiB) makes the
// whole content the run, so every later write and read of the copy stays in memory until it is
// synced. The run takes the source's bytes when they are needed: a read fetches the bytes it asks
// for, and the flush copies the rest, except the bytes that writes replaced and the bytes that
// DropContent gave up (left out of the file, which reads them as zeros): stretches of 1 MiB and
// more from file to file inside the system (copy_file_range, nothing of them in this process's
// memory), smaller ones in large reads. No one reads such a file before it is synced and renamed,
// so saving a file costs a few system calls for its bytes instead of a seek and a write per
// record, and each of its bytes is copied once. A
// failure of a pending write surfaces at the operation that flushes it, and the bytes stay
// pending, so a later flush writes them again; a sync covers every byte written before it.
// Writes to any other file reach it at once.
//
// A name lasts once its folder is synced: a rename (ReplaceFile), a copy made by Copy and a file
// made by an open that creates are followed by a sync of the folder that holds the name, before
// the call that made it returns (ReplaceFile and Copy), or at the file's first Commit (an open
// that creates: a new file is meant to last from its first save on, which mostly renames over it
// and syncs the folder then). A folder that cannot be opened for its sync (one that may be written
// and searched but not read) is made durable through the file's own descriptor (syncfs, the whole
// file system); a sync that fails is the failure of the call.
//
// A stream is used by one thread at a time. The test hooks count and fail operations of every
// stream of the process: a Write call is one write whether or not it reached the file yet.
#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

struct stat;

namespace korvi {

// What follows the path in the text of a refused open for writing.
inline constexpr char kHeldElsewhere[] = ": open for writing elsewhere";
// What follows the path in the text of an operation refused on a stream of the parent process's.
inline constexpr char kOpenedByParent[] = ": opened by the parent process";
// What follows the path in the text of a move that readers of the file kept out.
inline constexpr char kReadElsewhere[] = ": open for reading elsewhere";
// ... of a read-only open that a move kept out for longer than the readers wait.
inline constexpr char kMovedInto[] = ": a save is moving into it";
// ... of a read of a file that changed after its stream gave back its share.
inline constexpr char kChangedSinceOpened[] = ": changed since it was opened";

// The failure of one stream operation. `Errno` is the system's error number (EIO for an injected
// failure and for a short read at the end of the file). Op::Lock: the file to be written is open
// for writing through another stream (what() reads "PATH: open for writing elsewhere", the path as
// the stream was given it), or a read-only open waited for a save moving into the file for longer
// than readers wait (what() reads "PATH: a save is moving into it"). Op::Inherited: the stream was
// opened by the parent of this process, made by fork since (what() reads "PATH: opened by the parent
// process"). OfScratch: the failure of a scratch file (see CreateScratch) that has no room, or of
// the making of one; what() then says why and where the scratch lies ("no room for the scratch copy
// in /tmp: No space left on device"), fit to follow the name of the file whose save it holds.
class StreamError : public std::runtime_error {
public:
    enum class Op { Open, Close, Read, Write, Seek, Size, Sync, Rename, Copy, Temp, Lock, Inherited };
    StreamError(Op op, int error, const std::string& what, bool ofScratch = false)
        : std::runtime_error(what), m_op(op), m_errno(error), m_ofScratch(ofScratch) {}
    Op GetOp() const { return m_op; }
    int Errno() const { return m_errno; }
    bool OfScratch() const { return m_ofScratch; }

private:
    Op m_op;
    int m_errno;
    bool m_ofScratch;
};

// The full name of a file: symbolic links resolved, "." and ".." gone, of any length. It is found
// the first time it is asked for, since most files that are opened are never asked their name:
// an absolute path is kept until then, a relative one is resolved at once (it is relative to the
// folder that is current now). The answer is the one that resolving the path gives when it is
// first asked for; empty when there is no path or it cannot be resolved. Copies share the path and
// the answer: the name is resolved once for all of them.
class FullName {
public:
    FullName() = default;
    // The name of the file at `path8` (UTF-8).
    explicit FullName(const std::string& path8);
    const std::u16string& Get() const;
    void clear() noexcept { m_state.reset(); }

private:
    struct State {
        std::string path8;   // the absolute path still to resolve (empty once resolved)
        std::u16string name; // the answer, once resolved
    };
    std::shared_ptr<State> m_state;
};

} // namespace korvi

class CFMStreamExcp {
public:
    static constexpr uint32_t kModeRead = 0x10102;
    static constexpr uint32_t kModeReadWrite = 0x106;
    static constexpr uint32_t kModeCreate = 0x126;
    static constexpr uint32_t kModeMakeEmpty = 0x107;
    static constexpr uint32_t kModeShareFlag = 0x200;
    static constexpr uint32_t kOpenDefault = 0x2000000;

    CFMStreamExcp() = default;
    // Closes the file without throwing; a temporary file that was never moved into place is
    // removed.
    ~CFMStreamExcp();
    CFMStreamExcp(const CFMStreamExcp&) = delete;
    CFMStreamExcp& operator=(const CFMStreamExcp&) = delete;
    // Moving hands the open file over; the source is left closed.
    CFMStreamExcp(CFMStreamExcp&& other) noexcept;
    CFMStreamExcp& operator=(CFMStreamExcp&& other) noexcept;

    // Opens `path` with one of the mode words above. A stream that is open is closed first. A mode
    // that writes takes the file's writer lock first (Op::Lock when another stream holds it; the
    // file is not emptied then).
    void Open(const char16_t* path, uint32_t mode, uint32_t options);
    // Opens `path` for reading as Open with kModeRead does, on `fd`: a descriptor of that path
    // made by korvi::OpenReadDescriptor, of a regular file of `size` bytes, which the stream owns
    // from now on (it is closed even when this throws).
    void OpenReadOn(const char16_t* path, int fd, uint64_t size);
    // Closes the file; a stream that is not open is left alone. Throws when the system reports a
    // failure (the descriptor is released all the same).
    void Close();
    bool IsOpen() const { return m_fd >= 0; }
    bool IsReadOnly() const { return m_readOnly; }
    // Open, and opened by a parent of this process (made by fork since): see the top.
    bool IsInherited() const;

    // ---- readers beside a move into the file (see the top) -----------------------------------
    // A read-only stream that has read all it will read of its file until it next reads gives
    // back its readers' share: a move into the file may run from now on. A later read takes the
    // share again and refuses a file changed meanwhile.
    void GiveBackShare() noexcept;
    // For a move into this stream's file (open for writing): keeps readers out, waiting up to
    // korvi::locks::kMoverWaitMs for those that hold the file to go. False, nothing held, when
    // they did not; true when they are out (or the file system has no locks) until LetReadersIn.
    bool HoldReadersOut();
    void LetReadersIn() noexcept;

    // The full name of the open file (symbolic links resolved), of any length; empty when the
    // stream is not open. It is resolved when first asked for (see korvi::FullName): the name
    // that the file was opened, made or renamed under.
    std::u16string GetStreamName() const { return m_name.Get(); }
    // The same name, unresolved until it is asked for; empty when the stream is not open.
    const korvi::FullName& GetFullName() const { return m_name; }

    uint64_t GetStreamSize();
    // Cuts or extends the file to `size` bytes; the position is left where it was.
    void SetStreamSize(uint64_t size);
    // origin 0: from the start; 1: from the current position. Returns the new position.
    uint64_t Seek(int64_t offset, int origin);
    uint64_t Tell();
    // Reads exactly `count` bytes at the position, or throws.
    void Read(void* buffer, size_t count);
    // Writes exactly `count` bytes at the position, or throws.
    void Write(const void* buffer, size_t count);
    // Makes everything written so far durable (fsync), and, for a file made by this stream's open,
    // its name (the folder's sync, inside a FolderSyncBatch at the batch's end).
    void Commit();
    // Commit for several streams at once: the syncs are issued side by side from the calling
    // thread and a few helper threads (kept for the next call), so that the disk can make them
    // durable together. The failure hooks count and fail the syncs in the order of `streams`, on
    // the calling thread. Never throws for a stream's failure: the result holds, for each stream,
    // 0 or the error number of its write or sync (EBADF for one that is not open).
    static std::vector<int> CommitAll(const std::vector<CFMStreamExcp*>& streams);
    // CommitAll in two steps: the writes and syncs are handed to the helper threads at once, and
    // Wait (on any one thread, once) does what no helper has started, waits for the rest and gives
    // the results as CommitAll does. Until Wait returns the streams are the helpers': nothing else
    // may use or destroy them. The failure hooks decide at the start, in order. Without helpers to
    // be had (another caller's work holds them, or no thread can be made) everything waits for
    // Wait. The destructor waits, dropping the results.
    class PendingCommit {
    public:
        ~PendingCommit();
        PendingCommit(const PendingCommit&) = delete;
        PendingCommit& operator=(const PendingCommit&) = delete;
        std::vector<int> Wait();

    private:
        friend class CFMStreamExcp;
        class Work;
        PendingCommit(const std::vector<CFMStreamExcp*>& streams, size_t helpers);
        std::unique_ptr<Work> m_work;
        int m_started = 0; // the process that started the commit
        bool m_waited = false;
    };
    // `waitedAtOnce`: the caller waits right after the start (as CommitAll does), so fewer helpers
    // are woken and none for a single stream.
    static std::unique_ptr<PendingCommit> StartCommitAll(const std::vector<CFMStreamExcp*>& streams,
                                                         bool waitedAtOnce = false);
    // Copies the whole file to `destination`, creating or emptying it (failIfExists refuses an
    // existing destination instead); a destination that another stream writes is refused as an
    // open for writing is (Op::Lock). `flags` is accepted and ignored. The position is kept. The
    // copy is synced, and its name too (its folder, at once or at the end of a FolderSyncBatch).
    void Copy(const char16_t* destination, uint32_t flags, bool failIfExists);

    // ---- safe replacement ------------------------------------------------------------------
    // Opens a new, empty, uniquely named file in the folder of `target` for reading and writing,
    // with the permission bits of `target` when it exists, and locked as a file being written is.
    // Fails with Op::Temp when no file can be made there.
    void CreateTempBeside(const char16_t* target);
    // Opens a new, empty file of no name for reading and writing, away from every folder of the
    // caller's: in the system's temporary folder ($TMPDIR, else /tmp), or in memory where that
    // takes none. It is a temporary (its writes are kept behind, a copy into it is lazy) that can
    // never be renamed into place; it goes when it is closed. A save whose file's folder allows no
    // copy prepares the file's new content here, `size` bytes to begin with (the file it copies).
    // One in memory is bounded by the memory there is when it is made: it is refused when `size`
    // bytes would not fit, and a write or size change that would take it past that memory fails
    // with ENOSPC, as a full folder's does. Fails with Op::Temp when none can be had. A failure
    // for want of room, here or at a later write, size change or copy into it, is OfScratch.
    void CreateScratch(uint64_t size);
    // Writes what is pending to the file: from here on the stream's content no longer takes bytes
    // from the source of a copy, which may then change.
    void Settle();
    // Makes this stream's content an exact copy of `source`'s whole content; positions of both
    // streams end at 0 (this one) and unchanged (source). A temporary takes the source's bytes
    // as they are needed (see the top): nothing may write the source while the copy is pending.
    void CopyContentFrom(CFMStreamExcp& source);
    // The bytes [offset, offset + count) of this temporary's copied content are stale: they are
    // never read before they are written again. A flush leaves out the ones still pending (the
    // file reads them as zeros) instead of fetching and writing them; a read of them gives
    // zeros. Only a stretch of the copy of at least kDropMinimum bytes is worth the hole, and only
    // a copy of a file of up to 32 MiB leaves anything out (a larger one keeps its stale bytes,
    // as the file layer's compaction rule expects); any other call changes nothing.
    void DropContent(uint64_t offset, uint64_t count);
    static constexpr uint64_t kDropMinimum = uint64_t{64} << 10;
    // Renames this stream's file over `target` (atomically replacing it) and syncs the folder, at
    // once or, inside a FolderSyncBatch, at the batch's end.
    // The stream stays open, now on the file named `target`, whose writer lock it holds: the copy
    // was locked before it took the name, so a writer's file stays locked across its saves. A
    // failure of the folder's sync throws (Op::Sync) after the rename: the stream is then on the
    // file named `target` as after a rename that succeeded (IsTemporary() tells the two apart).
    void ReplaceFile(const char16_t* target);
    // Closes the stream and removes its file when it is a temporary that was never moved into
    // place. Never throws.
    void Discard() noexcept;
    // Closes the stream of a file that a rename replaced (ReplaceFile of another stream over its
    // name): nothing pending is written, and the descriptor is closed on a thread of the streams'
    // own, since the close of a replaced file's last descriptor is where the system frees its
    // content. A temporary is discarded as by Discard. Never throws.
    void DiscardReplaced() noexcept;
    bool IsTemporary() const { return m_temporary; }

private:
    void CheckOpen(korvi::StreamError::Op op) const;
    // Called inside the handler of `e`: a scratch file that has no room fails saying so and
    // where it lies (OfScratch); anything else is thrown on as it is.
    [[noreturn]] void Rethrow(const korvi::StreamError& e) const;
    // Fails for a scratch file that has no room for `end` bytes, looking again at the room there
    // is before it does.
    void CheckRoom(korvi::StreamError::Op op, uint64_t end);
    void CopyContent(CFMStreamExcp& source);
    [[noreturn]] void RefuseInherited() const;
    // A stream of the parent's (IsInherited) is closed without a write, a rename or a removal, and
    // true returned; any other is left as it is.
    bool LetGoInherited() noexcept;
    // Removes the temporary copies that saves of this stream's file left behind (see the top).
    void RemoveStaleCopies() noexcept;
    void Reset() noexcept;
    // Takes `fd`, an open regular file at `path8` (none for a scratch file), as the stream's (an
    // open's last step).
    // `openedSize`: its size for the first question, or kNoSize.
    void TakeOpened(int fd, std::string path8, bool readOnly, uint64_t openedSize);
    // Puts `count` bytes at the position into the pending run (or straight into the file when
    // they do not fit in the buffer, or are kDirectWrite bytes or more) and moves the position
    // past them.
    void Put(const char* bytes, size_t count);
    // Writes the pending run to the file. On failure the run stays pending and the call throws.
    void Flush();
    // Best effort for a closing stream whose file stays, and before a sync failed on purpose: the
    // pending run is written; a failure is swallowed and leaves it pending.
    void FlushQuietly() noexcept;
    void CloseFd() noexcept;
    // A copy's run: fetches from the source every byte of [from, to) that is not held, dropped or
    // in the file (with `zeroDropped`, dropped bytes that are not held become zeros and held).
    void FetchCopied(uint64_t from, uint64_t to, bool zeroDropped);
    // Writes the run of a copy to the file: every byte but the dropped ones.
    void FlushCopy();
    void EndCopy() noexcept;

    // The pending run's bytes; only bytes that were written (or fetched) are ever read.
    struct Buffer {
        char* data = nullptr;
        size_t capacity = 0;
        Buffer() = default;
        Buffer(Buffer&& other) noexcept;
        Buffer& operator=(Buffer&& other) noexcept;
        ~Buffer();
        // Room for at least `size` bytes, the ones held kept (std::bad_alloc when there is none).
        void Reserve(size_t size);
        void Release() noexcept;
    };
    // Byte ranges [first, second) of a copy's run, disjoint and not touching.
    using Spans = std::map<uint64_t, uint64_t>;

    int m_fd = -1;
    uint64_t m_pos = 0;         // the position of the next read or write
    Buffer m_pending;           // the buffer of the pending run (at least its length)
    uint64_t m_pendingAt = 0;   // the file offset of the run's first byte
    size_t m_pendingLength = 0; // the run's bytes (0: nothing pending)
    // A copy whose source bytes are fetched when needed: the source's own descriptor, its
    // length, the bytes of the run that the buffer holds, the stale bytes given up, and the bytes
    // that the file holds already.
    int m_copyFd = -1;
    uint64_t m_copySize = 0;
    Spans m_held;
    Spans m_dropped;
    Spans m_onFile; // written straight to the file (writes of at least kDirectWrite bytes)
    static constexpr size_t kDirectWrite = size_t{256} << 10;
    bool m_readOnly = false;
    bool m_temporary = false;
    // The file's name was made by this stream's open and its folder not synced since.
    bool m_nameUnsynced = false;
    uint32_t m_forks = 0; // korvi::ForkCount() when the file was opened
    // The readers' share: held (a read-only stream since its open, until given back), or given
    // back. `m_stamp` is the file as the share first found it, the state this stream reads.
    bool m_shared = false;
    bool m_shareGiven = false;
    struct Stamp {
        uint64_t size = 0;
        int64_t modified[2] = {}, changed[2] = {};
        bool operator==(const Stamp&) const = default;
        static Stamp Of(const struct stat& st);
    };
    Stamp m_stamp;
    // A stream that gave back its share takes it again before it reads (see the top).
    void TakeShareAgain();
    // A read-only stream's size as its open found it, for the first size asked right after (an
    // opening's first step): no second look at the file. kNoSize once used or never known.
    static constexpr uint64_t kNoSize = ~uint64_t{0};
    uint64_t m_openedSize = kNoSize;
    // A scratch file's place ("/tmp", "memory"; empty for any other file), and the bytes it could
    // hold when last looked at (kNoSize: as many as its folder takes).
    std::string m_scratchPlace;
    uint64_t m_room = kNoSize;
    std::string m_path8;   // the path the file was opened or made under (UTF-8)
    korvi::FullName m_name; // its full name
};

namespace korvi {

// While a batch lives on a thread, the names that thread's streams make (ReplaceFile, Copy, the
// first Commit of a file its open made) leave the sync of their folders to the batch's end, which
// syncs each folder once: a save of many files beside one another then costs one folder sync
// instead of one per file. Each file is still renamed only after its own sync, so a crash leaves
// every file whole, old or new, and the batch's end makes every name durable before the call that
// made the batch returns. Batches nest; the outermost one syncs: at Finish, whose failure the
// call answers, or, on a way out that did not reach it, when it ends (quietly).
class FolderSyncBatch {
public:
    FolderSyncBatch();
    ~FolderSyncBatch();
    FolderSyncBatch(const FolderSyncBatch&) = delete;
    FolderSyncBatch& operator=(const FolderSyncBatch&) = delete;
    // Syncs the folders now (the outermost batch; an inner one leaves them to it). Every folder is
    // tried; returns 0, or the error number of the first that failed, `file` (UTF-8) then naming a
    // file whose name was made there. The batch goes on, empty, for the names still to come.
    int Finish(std::string& file) noexcept;
};

// Makes the folder `folder8` (UTF-8) and those above it that are missing, each new one's name
// made durable (the sync of the folder that holds it) before the call returns, so that the files
// made in it can last. Throws StreamError (Op::Open for a folder that cannot be made, Op::Sync for
// a sync that failed); a folder that exists already is left as it is.
void MakeFolders(const std::string& folder8);

} // namespace korvi

namespace korvi::test {
// Failure injection for every stream of the process. `n` counts the operations of the kind from
// the call on (1 = the next one); 0 clears the hook. An injected write fails before it writes
// anything, unless `partial` is set: then it writes the first half of its bytes and fails.
void FailWriteAt(int n, bool partial = false);
void FailReadAt(int n);
void FailSyncAt(int n);
void FailRenameAt(int n);
// Makes the n-th CreateTempBeside fail as if the folder did not allow a new file.
void FailTempAt(int n);
// While on, every file lock the streams take fails as on a file system without locks (ENOLCK):
// files open for writing unlocked and copies are not marked.
void RefuseLocks(bool on);
// While on, every CreateTempBeside fails so: the folders allow no new file at all.
void RefuseTempsBeside(bool on);
// While on, every ReplaceFile's rename fails with EPERM, as in a sticky folder where the file is
// another user's or a folder that stopped allowing names after the copy was made: copies are made
// (and removed) beside their files but never take their names.
void RefuseRenames(bool on);
// Makes the n-th CreateScratch fail as if no scratch file could be had anywhere.
void FailScratchAt(int n);
// Makes the n-th sync of a folder (or its syncfs) fail with the injected error number.
void FailFolderSyncAt(int n);
// While on, CreateScratch tries no folder: every scratch file is made in memory.
void ScratchInMemory(bool on);
// The room of every scratch file made from now on: in memory, the memory there is; in a folder, a
// write past it fails as on a full disk (ENOSPC). 0 leaves it to the system again.
void SetScratchRoom(uint64_t bytes);
// The system's error number that the injected write and sync failures report: EIO until set
// (ENOSPC stands in for a full disk); ClearStreamFailures sets EIO again.
void InjectErrorNumber(int error);
// Called with the path of every temporary copy CreateTempBeside makes, once it is made and marked
// (null: no call). A test stops a save there.
void OnCopyMade(void (*hook)(const std::string& path8));
// The longest a move into a file waits for its readers, and a reader for a move, in milliseconds;
// 0 puts back the usual bound (korvi::locks::kMoverWaitMs, kReaderWaitMs).
void SetLockWaits(int moverMs, int readerMs);
void ClearStreamFailures();

// Operation counters since the last ResetStreamCounters: every Write call and every chunk that a
// copy writes counts as one write; every Commit and every sync inside Copy as one sync. The
// system* counters count the system calls that the streams made: reads and writes of file
// content, and queries of a file's size.
struct StreamCounters {
    int writes = 0;
    int reads = 0;
    int syncs = 0;
    int renames = 0;
    int temps = 0;
    int opens = 0;
    int systemWrites = 0;
    int systemReads = 0;
    int systemSizes = 0;
    int folderSyncs = 0; // folders synced after renames, copies and new files
};
StreamCounters GetStreamCounters();
void ResetStreamCounters();
// Number of streams of the process that hold an open file.
int OpenStreamCount();
// Returns once every descriptor that DiscardReplaced handed on is closed.
void WaitForClosing();
// While recording, every sync that succeeded ("sync PATH"), every rename ("rename PATH TARGET"),
// every name made to last ("create PATH": a file by an open that creates or by Copy, a folder by
// MakeFolders) and every sync of a folder that succeeded ("syncdir FOLDER", or, where the folder
// could not be opened, "syncfs PATH" through the file at PATH) is noted in the order it was made;
// starting a recording forgets the last one. Folders are named as the paths they come from give
// them (the part before the last slash).
void RecordStreamEvents(bool on);
std::vector<std::string> StreamEvents();

// While recording, every write, sync and size change that reached a file which is not a temporary
// (a file under its own name) is kept with its bytes, in the order it was made, so that a test can
// rebuild every state a crash could leave; starting a recording forgets the last one.
struct FileOp {
    enum class Kind { Write, Sync, Size };
    Kind kind = Kind::Write;
    std::string path8;
    uint64_t offset = 0; // a write's place, a size change's new size
    std::string bytes;   // a write's bytes
};
void RecordFileOps(bool on);
std::vector<FileOp> FileOps();
} // namespace korvi::test
