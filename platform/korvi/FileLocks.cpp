// The locks of the files that streams open and of the copies their saves make.
#include "FileLocks.h"

#include <fcntl.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>

#include "StreamHooks.h"
#include "korvi/FMStream.h"
#include "korvi/korvi.h"

using namespace korvi::hooks;
using korvi::locks::kReadersAt;

namespace {

constexpr off_t kDoorAt = kReadersAt + 1;

std::atomic<int> g_moverWaitMs{korvi::locks::kMoverWaitMs};
std::atomic<int> g_readerWaitMs{korvi::locks::kReaderWaitMs};

bool SetRange(int fd, short type, off_t start, off_t length, bool wait) noexcept {
    if (type != F_UNLCK && g_refuseLocks.load()) {
        errno = ENOLCK;
        return false;
    }
    struct flock lock = {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = start;
    lock.l_len = length;
    while (::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &lock) != 0) {
        if (errno != EINTR) return false;
    }
    return true;
}

// A held lock is EAGAIN (EACCES on some systems). Anything else (ENOLCK where the server keeps no
// locks, EINVAL or EOPNOTSUPP where the file system has none of this kind) leaves the file as it
// was without locks.
bool HeldElsewhere(int error) { return error == EAGAIN || error == EACCES; }

// What keeps a reader out, looked at in one probe of the readers' byte and the door: a move (its
// write lock on the door, or on the readers' byte while it writes), or a writer of an earlier
// release, which locks the whole file and so both bytes. Such a writer never keeps its readers out
// of a move, so a reader opens beside it without a share, as its own readers did.
enum class Keeper { None, Move, WholeFileWriter };
Keeper KeeperOf(int fd) noexcept {
    struct flock probe = {};
    probe.l_type = F_RDLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = kReadersAt;
    probe.l_len = 2;
    while (::fcntl(fd, F_OFD_GETLK, &probe) != 0) {
        if (errno != EINTR) return Keeper::None;
    }
    if (probe.l_type == F_UNLCK) return Keeper::None;
    return probe.l_start == 0 && probe.l_len == 0 ? Keeper::WholeFileWriter : Keeper::Move;
}

// Retries `attempt` (true: done; false with errno: not yet, or not at all) with short sleeps until
// it is done, it fails for another reason than a held lock, or `waitMs` have passed.
template <class Attempt> korvi::locks::Share Retry(int waitMs, bool& waited, Attempt&& attempt) noexcept {
    using korvi::locks::Share;
    waited = false;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    long pauseUs = 200;
    for (;;) {
        if (attempt()) return Share::Held;
        if (!HeldElsewhere(errno)) return Share::Unsupported;
        if (std::chrono::steady_clock::now() >= until) return Share::Busy;
        waited = true;
        const timespec pause{0, pauseUs * 1000};
        ::nanosleep(&pause, nullptr);
        pauseUs = std::min(pauseUs * 2, 10000L);
    }
}

} // namespace

bool korvi::locks::Set(int fd, short type, bool wait) noexcept {
    return SetRange(fd, type, 0, kReadersAt, wait);
}

korvi::locks::Writer korvi::locks::TakeWriter(int fd) noexcept {
    if (Set(fd, F_WRLCK, false)) return Writer::Held;
    return HeldElsewhere(errno) ? Writer::Elsewhere : Writer::Unsupported;
}

korvi::locks::Share korvi::locks::TakeReader(int fd, bool wait, bool& waited) noexcept {
    return Retry(wait ? ReaderWaitMs() : 0, waited, [fd] {
        if (g_refuseLocks.load()) {
            errno = ENOLCK;
            return false;
        }
        // A move waiting for the readers to go is let in first; the door is only looked at, so
        // readers never keep each other out.
        switch (KeeperOf(fd)) {
        case Keeper::WholeFileWriter:
            errno = ENOLCK;
            return false;
        case Keeper::Move:
            errno = EAGAIN;
            return false;
        case Keeper::None:
            break;
        }
        return SetRange(fd, F_RDLCK, kReadersAt, 1, false);
    });
}

korvi::locks::Share korvi::locks::TakeMover(int fd) noexcept {
    // Only the file's writer moves into it, so nothing else closes the door: it is had at once.
    if (!SetRange(fd, F_WRLCK, kDoorAt, 1, false))
        return HeldElsewhere(errno) ? Share::Busy : Share::Unsupported;
    bool waited = false;
    const Share held =
        Retry(MoverWaitMs(), waited, [fd] { return SetRange(fd, F_WRLCK, kReadersAt, 1, false); });
    (void)SetRange(fd, F_UNLCK, kDoorAt, 1, false);
    return held;
}

void korvi::locks::ReleaseReaders(int fd) noexcept { (void)SetRange(fd, F_UNLCK, kReadersAt, 1, false); }

bool korvi::TakeReadersShare(int fd) noexcept {
    bool waited = false;
    return korvi::locks::TakeReader(fd, false, waited) != korvi::locks::Share::Busy;
}

int korvi::locks::MoverWaitMs() noexcept { return g_moverWaitMs.load(); }
int korvi::locks::ReaderWaitMs() noexcept { return g_readerWaitMs.load(); }

void korvi::test::SetLockWaits(int moverMs, int readerMs) {
    g_moverWaitMs.store(moverMs > 0 ? moverMs : korvi::locks::kMoverWaitMs);
    g_readerWaitMs.store(readerMs > 0 ? readerMs : korvi::locks::kReaderWaitMs);
}
