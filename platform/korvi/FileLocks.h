// The locks on the files that streams open: each file open for writing, and each copy a save
// writes beside it, carries a write lock on its open file description (fcntl F_OFD_SETLK) for as
// long as its stream holds it; each file open for reading holds a read lock on a byte of its own
// while it reads, which a save that writes over the file itself (a move in place) takes for
// writing while it writes.
//
// The ranges: the writer lock (and a copy's mark, TempCopies.h) covers [0, kReadersAt), the
// readers' byte is kReadersAt, and kReadersAt + 1 is the door a move closes while it waits for the
// readers to go. The file's bytes never reach there (offsets of the format are 32-bit); the ranges
// are only names. A reader's lock never meets the writer lock, so a read-only open is never
// refused because a writer has the file open.
//
// Such a lock goes with the descriptor, not the process: a second open of the same file conflicts
// with it in the same process too, and the system drops it when its holder dies, however it dies,
// so a killed writer or reader never leaves a file locked. A child made by fork, which would share
// it, lets go of its copies of the descriptors at the fork (Forks.h). A save's copy is locked from
// the moment it is made (the mark TempCopies.h tests) and keeps the lock when it is renamed over the
// file: the name never names an unlocked file while its writer lives. The locks are advisory: they
// keep out the streams of this library and whatever else asks for them.
//
// A move waits for the readers a bounded time (kMoverWait): the readers of the file may hold it for
// as long as they are open. While it waits, the door keeps new readers out, so a steady stream of
// openings cannot starve it. A reader waits for a move longer (kReaderWait): a move of a large file
// takes a while, and its end is near.
//
// On a file system that refuses such locks (the system answers ENOLCK, EINVAL or EOPNOTSUPP)
// nothing is locked and files open as they would without locks.
#pragma once

#include <sys/types.h>

namespace korvi::locks {

inline constexpr off_t kReadersAt = off_t{1} << 62;
// How long a move waits for the readers of a file, and a reader for a move, at most.
inline constexpr int kMoverWaitMs = 2000;
inline constexpr int kReaderWaitMs = 120000;

// Takes (F_WRLCK, F_RDLCK) or gives back (F_UNLCK) the writer range of the descriptor's open file
// description; waits for a conflicting lock to go only when `wait` is set. False, with errno set,
// when it cannot be done.
bool Set(int fd, short type, bool wait) noexcept;

// What taking a file's writer lock came to.
enum class Writer {
    Held,        // this descriptor holds it now
    Elsewhere,   // another open of the file holds it
    Unsupported, // the file system has no such locks: the file goes on unlocked
};
Writer TakeWriter(int fd) noexcept;

// What taking the readers' byte came to.
enum class Share {
    Held,        // this descriptor holds it now (at once, or after a wait)
    Busy,        // the wait ran out: a move holds it (for a reader), readers hold it (for a move)
    Unsupported, // the file system has no such locks: nothing is held
};
// A reader's share of the file: a read lock on the readers' byte, waiting while a move holds it or
// waits for it, for up to the readers' bound (ReaderWaitMs) when `wait` is set. `waited` comes
// back true when the lock was not had at the first try (the file may have changed meanwhile).
Share TakeReader(int fd, bool wait, bool& waited) noexcept;
// A move's hold of the file: the readers' byte for writing, waiting up to MoverWaitMs for the
// readers holding it to go, with the door closed to new ones meanwhile.
Share TakeMover(int fd) noexcept;
// Gives back the readers' byte (a reader's share or a move's hold).
void ReleaseReaders(int fd) noexcept;

// The bounds in force (kMoverWaitMs, kReaderWaitMs unless a test set others).
int MoverWaitMs() noexcept;
int ReaderWaitMs() noexcept;

} // namespace korvi::locks
