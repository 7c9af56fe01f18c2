// The file stream over POSIX descriptors: its names, its life, opening and closing, its commit and
// its copy onto another file. Its reads, writes, size and position (the pending run, a copy's run
// and the copies from file to file) are in FMStream_ReadWrite.cpp, its safe replacement in
// SafeReplace.cpp, its threads and the commits of several streams in FileThreads.cpp, and the
// failure injection that lets the file layer's error paths be tested at every step in
// StreamHooks.cpp.
#include "korvi/FMStream.h"
#include "korvi/SpareBlocks.h"
#include "FileLocks.h"
#include "FileThreads.h"
#include "Forks.h"
#include "StreamHooks.h"
#include "StreamIo.h"
#include "TempCopies.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "korvi/korvi.h"

using korvi::StreamError;
using Op = korvi::StreamError::Op;
using korvi::threads::t_keepsNoBlocks;
using namespace korvi::hooks;
using namespace korvi::io;

[[noreturn]] void korvi::io::Throw(Op op, int error, const std::string& what) {
    throw StreamError(op, error, what + ": " + std::strerror(error));
}

std::string korvi::io::ToUtf8(const char16_t* path) {
    if (!path) return std::string();
    return korvi::Utf16ToUtf8(std::u16string(path));
}

namespace {

std::u16string Resolve(const std::string& path8) {
    char* resolved = ::realpath(path8.c_str(), nullptr);
    if (!resolved) return std::u16string();
    std::u16string name = korvi::Utf8ToUtf16(resolved);
    std::free(resolved);
    return name;
}

void SyncFd(int fd, Op op, const char* what) {
    ++g_syncs;
    if (g_failSync.Hit()) Throw(op, g_injectedError.load(), std::string(what) + " (injected)");
    if (::fsync(fd) != 0) Throw(op, errno, what);
}

} // namespace

// ---- names --------------------------------------------------------------------------------------

korvi::FullName::FullName(const std::string& path8) : m_state(std::make_shared<State>()) {
    if (!path8.empty() && path8[0] == '/')
        m_state->path8 = path8;
    else
        m_state->name = Resolve(path8);
}

const std::u16string& korvi::FullName::Get() const {
    static const std::u16string none;
    if (!m_state) return none;
    if (!m_state->path8.empty()) {
        m_state->name = Resolve(m_state->path8);
        m_state->path8.clear();
    }
    return m_state->name;
}

// ---- life --------------------------------------------------------------------------------------

namespace {

// The blocks of pending runs that went, kept for the next files on this thread: a save writes file
// after file (a batch of them side by side), and a fresh block costs the system's pages anew every
// time its bytes are first written. A save batch holds the runs of up to 32 page files and of the
// storage's own files at once, so that many are kept: a batch after the first then finds a block in
// memory for each of its files.
thread_local korvi::SpareBlocks<40, (size_t{8} << 20), (size_t{24} << 20)> t_spareBlocks;
// The first block of a run that finds none kept: room for the save of a page file, so that a save
// seldom grows its block (a grown block is copied and its new pages taken afresh). The system
// gives a block's pages only where bytes are written.
constexpr size_t kFirstBlock = size_t{512} << 10;

} // namespace

CFMStreamExcp::Buffer::Buffer(Buffer&& other) noexcept : data(other.data), capacity(other.capacity) {
    other.data = nullptr;
    other.capacity = 0;
}

CFMStreamExcp::Buffer& CFMStreamExcp::Buffer::operator=(Buffer&& other) noexcept {
    if (this != &other) {
        Release();
        data = other.data;
        capacity = other.capacity;
        other.data = nullptr;
        other.capacity = 0;
    }
    return *this;
}

CFMStreamExcp::Buffer::~Buffer() { Release(); }

void CFMStreamExcp::Buffer::Reserve(size_t size) {
    if (size <= capacity) return;
    if (!data) {
        // The largest kept block that holds `size`: growing a smaller one would copy it into
        // fresh pages, which cost as much as a fresh block's.
        data = static_cast<char*>(t_spareBlocks.Take(size, SIZE_MAX, capacity));
        if (data) return;
        const size_t first = std::max(size, kFirstBlock);
        data = static_cast<char*>(std::malloc(first));
        if (data) {
            capacity = first;
            return;
        }
    }
    size_t grown = std::max(size, capacity + capacity / 2);
    void* block = std::realloc(data, grown);
    if (!block) {
        grown = size;
        block = std::realloc(data, grown);
        if (!block) throw std::bad_alloc();
    }
    data = static_cast<char*>(block);
    capacity = grown;
}

void CFMStreamExcp::Buffer::Release() noexcept {
    if (t_keepsNoBlocks)
        std::free(data);
    else
        t_spareBlocks.Give(data, capacity);
    data = nullptr;
    capacity = 0;
}

CFMStreamExcp::~CFMStreamExcp() {
    if (LetGoInherited()) return;
    if (m_temporary) {
        Discard();
    } else if (m_fd >= 0) {
        FlushQuietly();
        CloseFd();
    }
}

CFMStreamExcp::CFMStreamExcp(CFMStreamExcp&& other) noexcept
    : m_fd(other.m_fd), m_pos(other.m_pos), m_pending(std::move(other.m_pending)),
      m_pendingAt(other.m_pendingAt), m_pendingLength(other.m_pendingLength), m_copyFd(other.m_copyFd),
      m_copySize(other.m_copySize), m_held(std::move(other.m_held)), m_dropped(std::move(other.m_dropped)),
      m_onFile(std::move(other.m_onFile)), m_readOnly(other.m_readOnly), m_temporary(other.m_temporary),
      m_nameUnsynced(other.m_nameUnsynced), m_forks(other.m_forks), m_shared(other.m_shared),
      m_shareGiven(other.m_shareGiven), m_stamp(other.m_stamp), m_openedSize(other.m_openedSize),
      m_scratchPlace(std::move(other.m_scratchPlace)), m_room(other.m_room), m_path8(std::move(other.m_path8)),
      m_name(std::move(other.m_name)) {
    other.m_copyFd = -1;
    other.Reset();
}

CFMStreamExcp& CFMStreamExcp::operator=(CFMStreamExcp&& other) noexcept {
    if (this != &other) {
        if (LetGoInherited()) {
        } else if (m_temporary) {
            Discard();
        } else if (m_fd >= 0) {
            FlushQuietly();
            CloseFd();
        }
        m_fd = other.m_fd;
        m_pos = other.m_pos;
        m_pending = std::move(other.m_pending);
        m_pendingAt = other.m_pendingAt;
        m_pendingLength = other.m_pendingLength;
        m_copyFd = other.m_copyFd;
        m_copySize = other.m_copySize;
        m_held = std::move(other.m_held);
        m_dropped = std::move(other.m_dropped);
        m_onFile = std::move(other.m_onFile);
        other.m_copyFd = -1;
        m_readOnly = other.m_readOnly;
        m_openedSize = other.m_openedSize;
        m_temporary = other.m_temporary;
        m_nameUnsynced = other.m_nameUnsynced;
        m_scratchPlace = std::move(other.m_scratchPlace);
        m_room = other.m_room;
        m_forks = other.m_forks;
        m_shared = other.m_shared;
        m_shareGiven = other.m_shareGiven;
        m_stamp = other.m_stamp;
        m_path8 = std::move(other.m_path8);
        m_name = std::move(other.m_name);
        other.Reset();
    }
    return *this;
}

void CFMStreamExcp::Reset() noexcept {
    EndCopy();
    m_fd = -1;
    m_pos = 0;
    m_pendingAt = 0;
    m_pendingLength = 0;
    m_readOnly = false;
    m_openedSize = kNoSize;
    m_temporary = false;
    m_nameUnsynced = false;
    m_scratchPlace.clear();
    m_room = kNoSize;
    m_shared = m_shareGiven = false;
    m_path8.clear();
    m_name.clear();
}

void CFMStreamExcp::CloseFd() noexcept {
    EndCopy();
    if (m_fd < 0) return;
    korvi::forks::Close(m_fd);
    if (--g_openStreams == 0) korvi::copies::ForgetFolders();
    m_fd = -1;
}

// ---- a parent's streams ------------------------------------------------------------------------

bool CFMStreamExcp::IsInherited() const { return m_fd >= 0 && m_forks != korvi::forks::Count(); }

void CFMStreamExcp::RefuseInherited() const {
    throw StreamError(Op::Inherited, EBADF,
                      (m_path8.empty() ? std::string("scratch") : m_path8) + korvi::kOpenedByParent);
}

bool CFMStreamExcp::LetGoInherited() noexcept {
    if (!IsInherited()) return false;
    // The descriptors hold /dev/null since the fork: nothing pending is written, a temporary's name
    // stays for its parent to remove or rename, and no copy is looked for.
    korvi::forks::LetGo(std::exchange(m_copyFd, -1));
    korvi::forks::LetGo(m_fd);
    if (--g_openStreams == 0) korvi::copies::ForgetFolders();
    m_pending.Release();
    Reset();
    return true;
}

// ---- open and close -----------------------------------------------------------------------------

namespace {

bool SameInode(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Opens the regular file `path8` with `flags`, its status into `st`; a failure is `op`, its text
// after `verb` and the path. A file opened to be written is locked for its writer (FileLocks.h)
// once `check` (which throws to refuse it) has seen it: a file that another open holds so is
// refused (Op::Lock, "PATH: open for writing elsewhere"). A name that another writer's save renamed
// its copy over between the open and the lock names that copy now, which is opened in its turn.
template <class Check>
int OpenRegular(const std::string& path8, int flags, struct stat& st, Op op, const char* verb,
                Check&& check) {
    constexpr int kTries = 8;
    for (int attempt = 1;; ++attempt) {
        // O_NONBLOCK keeps the open itself from waiting on a pipe; the file type is checked next.
        // The flag stays on: reads, writes, syncs and size changes of a regular file never wait on
        // it.
        const int fd =
            korvi::forks::Made([&] { return ::open(path8.c_str(), flags | O_CLOEXEC | O_NONBLOCK, 0666); });
        if (fd < 0) Throw(op, errno, verb + path8);
        const bool statOk = ::fstat(fd, &st) == 0;
        if (!statOk || !S_ISREG(st.st_mode)) {
            const int error = !statOk ? errno : S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
            korvi::forks::Close(fd);
            Throw(op, error, verb + path8 + ": not a regular file");
        }
        if ((flags & O_ACCMODE) == O_RDONLY) return fd;
        try {
            check(st);
        } catch (...) {
            korvi::forks::Close(fd);
            throw;
        }
        const korvi::locks::Writer lock = korvi::locks::TakeWriter(fd);
        if (lock == korvi::locks::Writer::Unsupported) return fd;
        struct stat named;
        if (lock == korvi::locks::Writer::Held && ::stat(path8.c_str(), &named) == 0 && SameInode(st, named))
            return fd;
        korvi::forks::Close(fd);
        if (lock == korvi::locks::Writer::Elsewhere || attempt == kTries)
            throw StreamError(Op::Lock, EAGAIN, path8 + korvi::kHeldElsewhere);
    }
}

} // namespace

void CFMStreamExcp::Open(const char16_t* path, uint32_t mode, uint32_t /*options*/) {
    if (IsOpen()) Close();
    if (!path || !*path) throw StreamError(Op::Open, ENOENT, "open: empty path");
    int flags = 0;
    switch (mode & ~kModeShareFlag) {
    case kModeRead:
        flags = O_RDONLY;
        break;
    case kModeReadWrite:
        flags = O_RDWR;
        break;
    case kModeCreate:
    case kModeMakeEmpty:
        flags = O_RDWR | O_CREAT;
        break;
    default:
        throw StreamError(Op::Open, EINVAL, "open: unknown mode");
    }
    std::string path8 = ToUtf8(path);
    ++g_opens;
    struct stat st;
    const int fd = OpenRegular(path8, flags, st, Op::Open, "open ", [](const struct stat&) {});
    // The file is emptied only after it is known to be a regular file; a new (or empty) one needs
    // no cut, which would only cost the file system work of its own.
    if ((flags & O_CREAT) && st.st_size != 0 && ::ftruncate(fd, 0) != 0) {
        int error = errno;
        korvi::forks::Close(fd);
        Throw(Op::Open, error, "open " + path8);
    }
    const bool readOnly = flags == O_RDONLY;
    if ((flags & O_CREAT) && g_recording.load()) Note("create " + path8);
    bool shared = false;
    if (readOnly) {
        // The share comes before the first read: a save moving into the file ends first.
        bool waited = false;
        const korvi::locks::Share share = korvi::locks::TakeReader(fd, true, waited);
        if (share == korvi::locks::Share::Busy) {
            korvi::forks::Close(fd);
            throw StreamError(Op::Lock, EAGAIN, path8 + korvi::kMovedInto);
        }
        shared = share == korvi::locks::Share::Held;
        // The state this stream reads is the one under the share: a whole move may have run between
        // the open's look at the file and the share, waited for or not.
        if (::fstat(fd, &st) != 0) {
            const int error = errno;
            korvi::forks::Close(fd);
            Throw(Op::Open, error, "open " + path8);
        }
    }
    TakeOpened(fd, std::move(path8), readOnly, readOnly ? static_cast<uint64_t>(st.st_size) : kNoSize);
    // The name may be new: it is made durable with the file's first commit.
    m_nameUnsynced = (flags & O_CREAT) != 0;
    m_shared = shared;
    if (readOnly) m_stamp = Stamp::Of(st);
    // A file opened to be written is where the copies of its saves that never finished lie, beside
    // the name the saves replace (its full name).
    if (!m_readOnly) RemoveStaleCopies();
}

void CFMStreamExcp::OpenReadOn(const char16_t* path, int fd, uint64_t size) {
    // Made by korvi::OpenReadDescriptor, so noted for the forks to come already (Forks.h).
    struct Owned {
        int fd;
        ~Owned() { korvi::forks::Close(fd); }
    } owned{fd};
    if (IsOpen()) Close();
    if (!path || !*path) throw StreamError(Op::Open, ENOENT, "open: empty path");
    if (fd < 0) throw StreamError(Op::Open, EBADF, "open: no descriptor");
    std::string path8 = ToUtf8(path);
    ++g_opens;
    // The descriptor's reader took the share before it read the size, or found no locks: taken
    // again, it is had at once.
    bool waited = false;
    const korvi::locks::Share share = korvi::locks::TakeReader(owned.fd, true, waited);
    if (share == korvi::locks::Share::Busy) throw StreamError(Op::Lock, EAGAIN, path8 + korvi::kMovedInto);
    struct stat st;
    if (::fstat(owned.fd, &st) != 0) Throw(Op::Open, errno, "open " + path8);
    if (waited) size = static_cast<uint64_t>(st.st_size);
    TakeOpened(std::exchange(owned.fd, -1), std::move(path8), true, size);
    m_shared = share == korvi::locks::Share::Held;
    m_stamp = Stamp::Of(st);
}

void CFMStreamExcp::TakeOpened(int fd, std::string path8, bool readOnly, uint64_t openedSize) {
    m_fd = fd;
    m_pos = 0;
    m_pendingLength = 0;
    ++g_openStreams;
    m_readOnly = readOnly;
    m_openedSize = openedSize;
    m_temporary = false;
    m_nameUnsynced = false;
    m_scratchPlace.clear();
    m_room = kNoSize;
    m_forks = korvi::forks::Count();
    m_path8 = std::move(path8);
    m_name = m_path8.empty() ? korvi::FullName() : korvi::FullName(m_path8);
}

void CFMStreamExcp::RemoveStaleCopies() noexcept {
    try {
        const std::u16string& name = m_name.Get();
        if (!name.empty()) korvi::copies::RemoveStale(korvi::Utf16ToUtf8(name));
    } catch (...) {
    }
}

void CFMStreamExcp::Close() {
    if (m_fd < 0 || LetGoInherited()) return;
    if (m_temporary) {
        Discard();
        return;
    }
    // The pending run reaches the file before it is closed; a failure still releases the file.
    int error = 0;
    try {
        Flush();
    } catch (const StreamError& e) {
        error = e.Errno();
    }
    if (!m_readOnly) RemoveStaleCopies();
    int fd = m_fd;
    Reset();
    if (--g_openStreams == 0) korvi::copies::ForgetFolders();
    if (korvi::forks::Close(fd) != 0 && errno != EINTR && error == 0) error = errno;
    if (error != 0) Throw(Op::Close, error, "close");
}

// ---- readers beside a move ----------------------------------------------------------------------

CFMStreamExcp::Stamp CFMStreamExcp::Stamp::Of(const struct stat& st) {
    Stamp s;
    s.size = static_cast<uint64_t>(st.st_size);
    s.modified[0] = st.st_mtim.tv_sec;
    s.modified[1] = st.st_mtim.tv_nsec;
    s.changed[0] = st.st_ctim.tv_sec;
    s.changed[1] = st.st_ctim.tv_nsec;
    return s;
}

void CFMStreamExcp::GiveBackShare() noexcept {
    if (m_fd < 0 || !m_readOnly || !m_shared) return;
    korvi::locks::ReleaseReaders(m_fd);
    m_shared = false;
    m_shareGiven = true;
}

void CFMStreamExcp::TakeShareAgain() {
    bool waited = false;
    const korvi::locks::Share share = korvi::locks::TakeReader(m_fd, true, waited);
    if (share == korvi::locks::Share::Busy) throw StreamError(Op::Lock, EAGAIN, m_path8 + korvi::kMovedInto);
    struct stat st;
    if (::fstat(m_fd, &st) != 0) {
        const int error = errno;
        if (share == korvi::locks::Share::Held) korvi::locks::ReleaseReaders(m_fd);
        Throw(Op::Read, error, "read " + m_path8);
    }
    Stamp now = Stamp::Of(st);
    // A file whose last name another save's copy took keeps its bytes: only its change time
    // moved, with its link count.
    if (st.st_nlink == 0) std::copy(std::begin(m_stamp.changed), std::end(m_stamp.changed), now.changed);
    if (!(now == m_stamp)) {
        if (share == korvi::locks::Share::Held) korvi::locks::ReleaseReaders(m_fd);
        throw StreamError(Op::Read, ESTALE, "read " + m_path8 + korvi::kChangedSinceOpened);
    }
    // Held from here on until the close: the file stays as this stream read it.
    m_shareGiven = false;
    m_shared = share == korvi::locks::Share::Held;
}

bool CFMStreamExcp::HoldReadersOut() {
    CheckOpen(Op::Lock);
    if (m_readOnly) throw StreamError(Op::Lock, EBADF, "hold readers out: read-only stream");
    return korvi::locks::TakeMover(m_fd) != korvi::locks::Share::Busy;
}

void CFMStreamExcp::LetReadersIn() noexcept {
    if (m_fd >= 0 && !m_readOnly) korvi::locks::ReleaseReaders(m_fd);
}

// ---- commit and copy ----------------------------------------------------------------------------

void CFMStreamExcp::Commit() {
    CheckOpen(Op::Sync);
    Flush();
    SyncFd(m_fd, Op::Sync, "commit");
    NoteSync(m_path8);
    if (m_nameUnsynced) {
        SyncNameOf(m_path8, m_fd);
        m_nameUnsynced = false;
    }
}

void CFMStreamExcp::Copy(const char16_t* destination, uint32_t /*flags*/, bool failIfExists) {
    CheckOpen(Op::Copy);
    if (m_shareGiven) TakeShareAgain();
    std::string dest8 = ToUtf8(destination);
    if (dest8.empty()) throw StreamError(Op::Copy, ENOENT, "copy: empty destination");
    // A file that another stream writes is not written over: the copy is refused as its open is.
    struct stat st;
    const int to = OpenRegular(dest8, O_RDWR | O_CREAT | (failIfExists ? O_EXCL : 0), st, Op::Copy,
                               "copy to ", [&](const struct stat& dest) {
                                   struct stat self;
                                   if (::fstat(m_fd, &self) == 0 && SameInode(self, dest))
                                       throw StreamError(Op::Copy, EINVAL, "copy onto itself");
                               });
    if (g_recording.load()) Note("create " + dest8);
    try {
        // The copy writes over the destination itself: its readers are kept out as from a move.
        if (korvi::locks::TakeMover(to) == korvi::locks::Share::Busy)
            throw StreamError(Op::Lock, EAGAIN, dest8 + korvi::kReadElsewhere);
        struct stat self;
        Flush();
        // The size with what was pending.
        if (::fstat(m_fd, &self) != 0) Throw(Op::Copy, errno, "copy size");
        CopyFd(m_fd, to, static_cast<uint64_t>(self.st_size), Op::Copy);
        SyncFd(to, Op::Copy, "copy sync");
        NoteSync(dest8);
        // The copy lasts once its name does.
        SyncNameOf(dest8, to);
    } catch (...) {
        korvi::forks::Close(to);
        throw;
    }
    if (korvi::forks::Close(to) != 0 && errno != EINTR) Throw(Op::Copy, errno, "copy close");
}
