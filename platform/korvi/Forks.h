// What a child made by fork keeps of the streams' descriptors: nothing that holds a file.
//
// A descriptor of a child made by fork shares its open file description with the parent's, and
// with it the description's locks (FileLocks.h): the file stays locked until both have closed it,
// and whatever the child writes through it lands in the parent's file. So every descriptor that the
// streams make (their files, the copies of their saves, scratch files, a copy's source, those
// waiting for the closing thread, the short-lived ones of a copy or a look at a copy) is noted from
// the moment it is made until it is closed, and at a fork the child's copy of each noted number is
// replaced by a descriptor of /dev/null: the child lets go of the parent's files at once, and the
// number stays taken, so a stream of the parent's that the child still has never reaches a file
// opened there since. Such a stream refuses every operation (FMStream.h, Op::Inherited) and is let
// go without a write, a rename or a removal. A child that execs drops them all the same (they are
// close-on-exec).
//
// A descriptor is made and noted, and forgotten and closed, with no fork in between: those steps
// hold the gate that a fork waits for (shared; a fork takes it whole, after every other lock of the
// streams, so a holder of the gate never waits for one of those).
#pragma once

#include <atomic>
#include <cerrno>
#include <cstdint>

namespace korvi::forks {

// The forks between the process that loaded the library and this one.
extern std::atomic<uint32_t> g_count;
inline uint32_t Count() noexcept { return g_count.load(std::memory_order_relaxed); }

// Keeps forks out while it lives; holds nest on a thread.
class Hold {
public:
    Hold() noexcept;
    ~Hold();
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
};

// Under a Hold: `fd` is a descriptor of the streams' from now on / no longer.
void Note(int fd) noexcept;
void Forget(int fd) noexcept;

// Makes a descriptor with `make` (which returns it, or -1 with errno set) and notes it; errno is
// left as `make` set it.
template <class Make> int Made(Make&& make) {
    int fd = -1, error = 0;
    {
        Hold hold;
        fd = make();
        error = errno;
        if (fd >= 0) Note(fd);
    }
    errno = error;
    return fd;
}
// Notes a descriptor made elsewhere, which the streams own from now on.
void Adopt(int fd) noexcept;
// Forgets and closes a noted descriptor; the result of close, errno set as it left it.
int Close(int fd) noexcept;
// Lets go of a descriptor that a stream of the parent's holds in this child: closes the number,
// unless the fork could not give it a placeholder and closed it already.
void LetGo(int fd) noexcept;

} // namespace korvi::forks
