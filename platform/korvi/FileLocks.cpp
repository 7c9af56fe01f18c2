// The whole-file locks of the files that streams write and of the copies their saves make.
#include "FileLocks.h"

#include <fcntl.h>

#include <cerrno>

#include "StreamHooks.h"

using namespace korvi::hooks;

bool korvi::locks::Set(int fd, short type, bool wait) noexcept {
    if (type != F_UNLCK && g_refuseLocks.load()) {
        errno = ENOLCK;
        return false;
    }
    struct flock lock = {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;
    while (::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &lock) != 0) {
        if (errno != EINTR) return false;
    }
    return true;
}

korvi::locks::Writer korvi::locks::TakeWriter(int fd) noexcept {
    if (Set(fd, F_WRLCK, false)) return Writer::Held;
    // A held lock is EAGAIN (EACCES on some systems). Anything else (ENOLCK where the server keeps no
    // locks, EINVAL or EOPNOTSUPP where the file system has none of this kind) leaves the file as
    // it was without locks.
    return errno == EAGAIN || errno == EACCES ? Writer::Elsewhere : Writer::Unsupported;
}
