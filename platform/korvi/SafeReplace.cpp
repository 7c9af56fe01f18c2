// The safe replacement of a file: a temporary copy made beside it, filled (its content copied
// from the file's own stream first) and renamed over it; and the syncs that make a name durable
// (the folder that holds it), made at once or once a folder for a whole batch.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/sysinfo.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <new>
#include <string>
#include <utility>

#include "FileThreads.h"
#include "Forks.h"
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

// The place of a scratch file made in memory.
constexpr char kScratchInMemory[] = "memory";

// Why a scratch file at `place` cannot hold its content: for one in memory, the `need` bytes
// against the memory there is (`room`), when known; else the system's reason (`error`).
std::string NoRoomText(const std::string& place, uint64_t need, uint64_t room, int error = ENOSPC) {
    std::string text = "no room for the scratch copy in " + place + ": ";
    if (place == kScratchInMemory && room != 0)
        return text + std::to_string(need) + " bytes, " + std::to_string(room) + " available";
    return text + std::strerror(error);
}

// A number of bytes given in KiB after `key` in the text of /proc/meminfo.
uint64_t MemInfoBytes(const std::string& text, const char* key) {
    const size_t at = text.find(key);
    if (at == std::string::npos) return 0;
    return std::strtoull(text.c_str() + at + std::strlen(key), nullptr, 10) << 10;
}

// The first number in the file at `path8`; `none` when it holds none ("max").
uint64_t NumberIn(const char* path8, uint64_t none) {
    std::FILE* f = std::fopen(path8, "re");
    if (!f) return none;
    unsigned long long v = 0;
    const bool read = std::fscanf(f, "%llu", &v) == 1;
    std::fclose(f);
    return read ? v : none;
}

// The memory a scratch file may take: what the system can give without swapping (what it has
// free and what it can take back from its caches), within what this process's control group
// still allows. Memory files have no size limit of their own.
uint64_t ScratchMemory() {
    uint64_t available = 0;
    if (std::FILE* f = std::fopen("/proc/meminfo", "re")) {
        char buffer[4096];
        const size_t n = std::fread(buffer, 1, sizeof buffer - 1, f);
        std::fclose(f);
        available = MemInfoBytes(std::string(buffer, n), "MemAvailable:");
    }
    struct sysinfo info;
    if (available == 0 && ::sysinfo(&info) == 0)
        available = (uint64_t{info.freeram} + info.bufferram) * info.mem_unit;
    if (available == 0) return ~uint64_t{0};
    // A group of cgroup v2, where this process is in one of its own ("0::/path").
    if (std::FILE* f = std::fopen("/proc/self/cgroup", "re")) {
        char line[4096];
        std::string group;
        while (std::fgets(line, sizeof line, f))
            if (std::strncmp(line, "0::", 3) == 0) group.assign(line + 3, std::strcspn(line + 3, "\n"));
        std::fclose(f);
        if (!group.empty() && group != "/") {
            const std::string base = "/sys/fs/cgroup" + group;
            const uint64_t most = NumberIn((base + "/memory.max").c_str(), ~uint64_t{0});
            const uint64_t used = NumberIn((base + "/memory.current").c_str(), 0);
            if (most != ~uint64_t{0}) available = std::min(available, most > used ? most - used : 0);
        }
    }
    return available;
}

// The bytes a scratch file may hold, of which it holds `held`: in memory, those and the memory
// there is besides; in a folder, as many as the folder takes. A test's room stands for either.
uint64_t RoomOf(bool inMemory, uint64_t held) {
    if (const uint64_t room = g_scratchRoom.load()) return room;
    if (!inMemory) return ~uint64_t{0};
    const uint64_t more = ScratchMemory();
    return more > ~uint64_t{0} - held ? ~uint64_t{0} : held + more;
}

std::string FolderOf(const std::string& path8) {
    size_t slash = path8.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path8.substr(0, slash);
}

// What a folder's sync goes through: the folder itself, or, where it cannot be opened (one that may
// be written and searched but not read), a file in it, whose file system's sync covers the folder.
struct SyncTarget {
    int fd = -1;
    bool folder = false;
    std::string file; // the name made there
    SyncTarget() = default;
    SyncTarget(SyncTarget&& other) noexcept
        : fd(std::exchange(other.fd, -1)), folder(other.folder), file(std::move(other.file)) {}
    SyncTarget& operator=(SyncTarget&&) = delete;
    ~SyncTarget() { korvi::forks::Close(fd); }
};

// 0, or the error number of the sync.
int SyncThrough(const std::string& folder, int fd, bool isFolder, const std::string& file) {
    ++g_folderSyncs;
    if (g_failFolderSync.Hit()) return g_injectedError.load();
    if ((isFolder ? ::fsync(fd) : ::syncfs(fd)) != 0) return errno;
    if (g_recording.load()) Note(isFolder ? "syncdir " + folder : "syncfs " + file);
    return 0;
}

// The folder syncs that the thread's open FolderSyncBatch will make, by folder, and how deep it is
// nested.
struct FolderBatch {
    int depth = 0;
    std::map<std::string, SyncTarget> folders;
};
thread_local FolderBatch t_folderBatch;

// The folders whose sync failed, each with a file whose name was made there: the names are not
// durable yet, and every batch's end syncs them again until it succeeds.
std::mutex g_owedLock;
std::map<std::string, std::string> g_owed;

void Owe(const std::string& folder, const std::string& file) {
    std::lock_guard<std::mutex> lock(g_owedLock);
    g_owed.emplace(folder, file);
}

} // namespace

void korvi::io::SyncNameOf(const std::string& path8, int fd) {
    const std::string folder = FolderOf(path8);
    if (t_folderBatch.depth > 0) {
        if (t_folderBatch.folders.count(folder)) return;
        SyncTarget target;
        target.file = path8;
        target.fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        target.folder = target.fd >= 0;
        // The file's descriptor may be closed before the batch ends: the batch keeps its own, which
        // shares the file's locks and so is noted for the forks to come (Forks.h).
        if (!target.folder) target.fd = korvi::forks::Made([fd] { return ::fcntl(fd, F_DUPFD_CLOEXEC, 0); });
        if (target.fd >= 0) {
            t_folderBatch.folders.emplace(folder, std::move(target));
            return;
        }
        // Without a descriptor to keep, the name is made durable now.
    }
    const int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const int error =
        dfd >= 0 ? SyncThrough(folder, dfd, true, path8) : SyncThrough(folder, fd, false, path8);
    if (dfd >= 0) ::close(dfd);
    if (error != 0) {
        Owe(folder, path8);
        Throw(Op::Sync, error, "sync of the folder of " + path8);
    }
}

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

void CFMStreamExcp::CreateScratch(uint64_t size) {
    if (IsOpen()) Close();
    if (g_failScratch.Hit()) throw StreamError(Op::Temp, ENOSPC, "scratch (injected)");
    // No name ever: nobody else can open it, and it goes with its last descriptor, however the
    // process ends.
    const char* dir = std::getenv("TMPDIR");
    int fd = -1;
    std::string place;
    if (!g_scratchInMemory.load()) {
        if (dir && *dir) {
            fd = korvi::forks::Made([dir] { return ::open(dir, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600); });
            place = std::string(dir) + " (TMPDIR)";
        }
        if (fd < 0) {
            fd = korvi::forks::Made([] { return ::open("/tmp", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600); });
            place = "/tmp";
        }
    }
    const bool inMemory = fd < 0;
    const uint64_t room = RoomOf(inMemory, 0);
    if (inMemory) {
        // In memory the content takes the system's memory, of which it may have only what is
        // there: one that would not fit is no scratch at all, before anything is copied.
        place = kScratchInMemory;
        if (size > room) throw StreamError(Op::Temp, ENOSPC, NoRoomText(place, size, room), true);
        fd = korvi::forks::Made([] { return ::memfd_create("scratch", MFD_CLOEXEC); });
        if (fd < 0) {
            const int error = errno;
            throw StreamError(Op::Temp, error,
                              std::string("no scratch copy can be made in ") +
                                  (dir && *dir ? "$TMPDIR, " : "") +
                                  "/tmp or memory: " + std::strerror(error),
                              true);
        }
    }
    // Each is made noted for the forks to come (Forks.h): a child made by fork holds none, however
    // large it grows.
    TakeOpened(fd, std::string(), false, kNoSize);
    m_temporary = true;
    m_scratchPlace = std::move(place);
    m_room = room;
}

void CFMStreamExcp::Rethrow(const StreamError& e) const {
    const int error = e.Errno();
    if (m_scratchPlace.empty() || e.OfScratch() || (error != ENOSPC && error != EDQUOT && error != EFBIG))
        throw;
    throw StreamError(e.GetOp(), error, NoRoomText(m_scratchPlace, 0, 0, error), true);
}

void CFMStreamExcp::CheckRoom(Op op, uint64_t end) {
    if (end <= m_room) return;
    // There may be more room now than when it was last looked at (memory that others gave back):
    // the content that the scratch holds is its own already.
    struct stat st;
    const uint64_t held = ::fstat(m_fd, &st) == 0 ? static_cast<uint64_t>(st.st_size) : 0;
    m_room = RoomOf(m_scratchPlace == kScratchInMemory, held);
    if (end > m_room) throw StreamError(op, ENOSPC, NoRoomText(m_scratchPlace, end, m_room), true);
}

void CFMStreamExcp::Settle() {
    CheckOpen(Op::Write);
    Flush();
}

void CFMStreamExcp::CopyContentFrom(CFMStreamExcp& source) {
    try {
        CopyContent(source);
    } catch (const StreamError& e) {
        Rethrow(e);
    }
}

void CFMStreamExcp::CopyContent(CFMStreamExcp& source) {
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
    CheckRoom(Op::Copy, size);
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
    const int fd = korvi::forks::Made([&] { return ::fcntl(source.m_fd, F_DUPFD_CLOEXEC, 0); });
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
    m_temporary = false;
    m_nameUnsynced = false;
    m_pending.Release();
    m_path8 = target8;
    m_name = korvi::FullName(m_path8);
    // The stream is the file's now, whether or not its name is durable yet: a failed sync of the
    // folder leaves it so, and the caller answers the failure.
    SyncNameOf(m_path8, m_fd);
}

void CFMStreamExcp::DiscardReplaced() noexcept {
    if (LetGoInherited()) return;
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
    if (LetGoInherited()) return;
    if (!m_temporary) FlushQuietly();
    if (m_temporary && m_fd >= 0 && !m_path8.empty()) ::unlink(m_path8.c_str());
    CloseFd();
    Reset();
}

// ---- folder sync batches ------------------------------------------------------------------------

korvi::FolderSyncBatch::FolderSyncBatch() { ++t_folderBatch.depth; }

korvi::FolderSyncBatch::~FolderSyncBatch() {
    if (t_folderBatch.depth == 1) {
        // A way out that did not reach Finish: its call answers a failure already.
        std::string file;
        (void)Finish(file);
    }
    --t_folderBatch.depth;
}

int korvi::FolderSyncBatch::Finish(std::string& file) noexcept {
    if (t_folderBatch.depth != 1) return 0;
    std::map<std::string, SyncTarget> folders = std::exchange(t_folderBatch.folders, {});
    std::map<std::string, std::string> owed;
    {
        std::lock_guard<std::mutex> lock(g_owedLock);
        owed.swap(g_owed);
    }
    for (const auto& [folder, named] : owed) {
        if (folders.count(folder)) continue;
        SyncTarget target;
        target.file = named;
        target.fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        target.folder = target.fd >= 0;
        if (!target.folder)
            target.fd = korvi::forks::Made([&target] {
                return ::open(target.file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
            });
        if (target.fd < 0) continue; // the file is gone: its name needs no sync
        folders.emplace(folder, std::move(target));
    }
    int first = 0;
    for (const auto& [folder, target] : folders) {
        const int error = SyncThrough(folder, target.fd, target.folder, target.file);
        if (error == 0) continue;
        try {
            Owe(folder, target.file);
        } catch (...) {
        }
        if (first == 0) {
            first = error;
            file = target.file;
        }
    }
    return first;
}

void korvi::MakeFolders(const std::string& folder8) {
    if (folder8.empty()) return;
    // Each level from the top: a level that is there already is passed, a new one's name is made
    // durable before the next is made in it.
    for (size_t at = folder8.find('/', 1);; at = folder8.find('/', at + 1)) {
        const std::string level = folder8.substr(0, at);
        if (!level.empty() && level.back() != '/') {
            if (::mkdir(level.c_str(), 0777) == 0) {
                if (g_recording.load()) Note("create " + level);
                const int fd = ::open(level.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
                if (fd < 0) Throw(Op::Open, errno, "open folder " + level);
                try {
                    SyncNameOf(level, fd);
                } catch (...) {
                    ::close(fd);
                    throw;
                }
                ::close(fd);
            } else if (errno != EEXIST) {
                Throw(Op::Open, errno, "make folder " + level);
            }
        }
        if (at == std::string::npos) break;
    }
}
