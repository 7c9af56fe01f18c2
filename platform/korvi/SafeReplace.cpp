// The safe replacement of a file: a temporary copy made beside it, filled (its content copied
// from the file's own stream first) and renamed over it, and the folder syncs of those renames,
// made at once or once for a whole batch.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <new>
#include <set>
#include <string>
#include <utility>

#include "FileThreads.h"
#include "StreamHooks.h"
#include "StreamIo.h"
#include "TempCopies.h"
#include "korvi/FMStream.h"

using korvi::StreamError;
using Op = korvi::StreamError::Op;
using korvi::threads::Closer;
using namespace korvi::hooks;
using namespace korvi::io;

namespace {

// The folder syncs that the thread's open FolderSyncBatch will make, and how deep it is nested.
struct FolderBatch {
    int depth = 0;
    std::set<std::string> folders;
};
thread_local FolderBatch t_folderBatch;

std::string FolderOf(const std::string& path8) {
    size_t slash = path8.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path8.substr(0, slash);
}

// Best effort: the rename is already done, so a folder that cannot be synced does not undo it.
void SyncFolderNow(const std::string& folder) {
    ++g_folderSyncs;
    int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) return;
    (void)::fsync(dfd);
    ::close(dfd);
}

// The folder of a renamed file: synced now, or at the end of the thread's batch.
void SyncFolder(const std::string& path8) {
    if (t_folderBatch.depth > 0) {
        t_folderBatch.folders.insert(FolderOf(path8));
        return;
    }
    SyncFolderNow(FolderOf(path8));
}

} // namespace

// ---- safe replacement ---------------------------------------------------------------------------

void CFMStreamExcp::CreateTempBeside(const char16_t* target) {
    if (IsOpen()) Close();
    std::string target8 = ToUtf8(target);
    if (target8.empty()) throw StreamError(Op::Temp, ENOENT, "temporary: empty target");
    ++g_temps;
    if (g_failTemp.Hit() || g_refuseTemps.load()) throw StreamError(Op::Temp, EACCES, "temporary (injected)");
    // The copies of earlier saves that never finished go before this one makes its own.
    korvi::copies::RemoveStale(target8);
    std::string path8;
    int fd = korvi::copies::Make(target8, path8);
    if (fd < 0) {
        const int error = errno;
        // The look for stale copies may have followed the folder for the streams to come.
        if (g_openStreams == 0) korvi::copies::ForgetFolders();
        Throw(Op::Temp, error, "temporary beside " + target8);
    }
    struct stat st;
    if (::stat(target8.c_str(), &st) == 0) (void)::fchmod(fd, st.st_mode & 07777);
    TakeOpened(fd, std::move(path8), false, kNoSize);
    m_temporary = true;
}

void CFMStreamExcp::CreateScratch() {
    if (IsOpen()) Close();
    if (g_failScratch.Hit()) throw StreamError(Op::Temp, ENOSPC, "scratch (injected)");
    // No name ever: nobody else can open it, and it goes with its last descriptor, however the
    // process ends.
    const char* dir = std::getenv("TMPDIR");
    int fd = -1;
    if (dir && *dir) fd = ::open(dir, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0) fd = ::open("/tmp", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0) fd = ::memfd_create("scratch", MFD_CLOEXEC);
    if (fd < 0) Throw(Op::Temp, errno, "scratch");
    TakeOpened(fd, std::string(), false, kNoSize);
    m_temporary = true;
}

void CFMStreamExcp::Settle() {
    CheckOpen(Op::Write);
    Flush();
}

void CFMStreamExcp::CopyContentFrom(CFMStreamExcp& source) {
    CheckOpen(Op::Copy);
    source.CheckOpen(Op::Copy);
    if (m_readOnly) throw StreamError(Op::Copy, EBADF, "copy: read-only stream");
    source.Flush();
    // The whole content is replaced: what was pending here is stale.
    EndCopy();
    m_pendingLength = 0;
    m_pos = 0;
    struct stat st;
    ++g_systemSizes;
    if (::fstat(source.m_fd, &st) != 0) Throw(Op::Copy, errno, "copy size");
    const uint64_t size = static_cast<uint64_t>(st.st_size);
    // A temporary's copy is made lazily: room for the whole content (and for records that move to
    // the end), of which the buffer's pages are taken only where bytes are written or read. Its
    // flush copies the rest from file to file.
    bool lazy = m_temporary && size <= kLazyCopyLimit;
    if (lazy) {
        try {
            m_pending.Reserve(static_cast<size_t>(size + size / 2));
        } catch (const std::bad_alloc&) {
            lazy = false;
        }
    }
    if (!lazy) {
        CopyFd(source.m_fd, m_fd, size, Op::Copy);
        return;
    }
    // The reads, writes and failures of the chunks that a copy made at once makes; its bytes come
    // from the source as they are needed and reach the file with the rest of the save.
    if (::ftruncate(m_fd, 0) != 0) Throw(Op::Copy, errno, "copy size");
    constexpr uint64_t kChunk = 1 << 20;
    for (uint64_t at = 0;;) {
        ++g_reads;
        if (g_failRead.Hit()) Throw(Op::Copy, EIO, "copy read (injected)");
        if (at >= size) break;
        ++g_writes;
        if (g_failWrite.Hit()) Throw(Op::Copy, g_injectedError.load(), "copy write (injected)");
        at += std::min(kChunk, size - at);
    }
    const int fd = ::fcntl(source.m_fd, F_DUPFD_CLOEXEC, 0);
    if (fd < 0) Throw(Op::Copy, errno, "copy");
    m_copyFd = fd;
    m_copySize = size;
    m_pendingAt = 0;
    m_pendingLength = static_cast<size_t>(size);
}

void CFMStreamExcp::ReplaceFile(const char16_t* target) {
    CheckOpen(Op::Rename);
    std::string target8 = ToUtf8(target);
    if (target8.empty()) throw StreamError(Op::Rename, ENOENT, "rename: empty target");
    if (m_path8.empty()) throw StreamError(Op::Rename, EINVAL, "rename: a scratch file has no name");
    Flush();
    ++g_renames;
    if (g_failRename.Hit()) throw StreamError(Op::Rename, EIO, "rename (injected)");
    if (g_refuseRenames.load()) throw StreamError(Op::Rename, EPERM, "rename to " + target8 + " (refused)");
    if (::rename(m_path8.c_str(), target8.c_str()) != 0) Throw(Op::Rename, errno, "rename to " + target8);
    if (g_recording.load()) Note("rename " + m_path8 + " " + target8);
    // The copy's mark stays: it is the file's writer lock from here on, taken before the name
    // named it, so that the file is never unlocked while its writer works on it.
    SyncFolder(target8);
    m_temporary = false;
    m_pending.Release();
    m_path8 = target8;
    m_name = korvi::FullName(m_path8);
}

void CFMStreamExcp::DiscardReplaced() noexcept {
    if (m_temporary) {
        Discard();
        return;
    }
    EndCopy();
    if (m_fd >= 0) {
        // Nothing is flushed: the file's name is the new file's now, so nothing written to this one
        // could be read again. A failure of the close is ignored, as for every discarded stream.
        Closer::Hand(m_fd);
        if (--g_openStreams == 0) korvi::copies::ForgetFolders();
        m_fd = -1;
    }
    Reset();
}

void CFMStreamExcp::Discard() noexcept {
    // A file that stays gets what was written to it; a temporary one goes with its pending bytes.
    // The name goes before the descriptor, which marks the file as written until it is closed.
    if (!m_temporary) FlushQuietly();
    if (m_temporary && m_fd >= 0 && !m_path8.empty()) ::unlink(m_path8.c_str());
    CloseFd();
    Reset();
}

// ---- folder sync batches ------------------------------------------------------------------------

korvi::FolderSyncBatch::FolderSyncBatch() { ++t_folderBatch.depth; }

korvi::FolderSyncBatch::~FolderSyncBatch() {
    if (--t_folderBatch.depth > 0) return;
    const std::set<std::string> folders = std::exchange(t_folderBatch.folders, {});
    for (const std::string& folder : folders) SyncFolderNow(folder);
}
