// The locks on the files that streams write: each file open for writing, and each copy a save
// writes beside it, carries a write lock on its open file description (fcntl F_OFD_SETLK, the
// whole file) for as long as its stream holds it.
//
// Such a lock goes with the descriptor, not the process: a second open of the same file conflicts
// with it in the same process too, and the system drops it when its holder dies, however it dies,
// so a killed writer never leaves a file locked. A child made by fork, which would share it, lets
// go of its copies of the descriptors at the fork (Forks.h). A save's copy is locked from the
// moment it is made (the mark TempCopies.h tests) and keeps the lock when it is renamed over the
// file: the name never names an unlocked file while its writer lives. The locks are advisory: they keep out the
// streams of this library and whatever else asks for them.
//
// On a file system that refuses such locks (the system answers ENOLCK, EINVAL or EOPNOTSUPP)
// nothing is locked and files open as they would without locks.
#pragma once

namespace korvi::locks {

// Takes (F_WRLCK, F_RDLCK) or gives back (F_UNLCK) the whole-file lock of the descriptor's open
// file description; waits for a conflicting lock to go only when `wait` is set. False, with errno
// set, when it cannot be done.
bool Set(int fd, short type, bool wait) noexcept;

// What taking a file's writer lock came to.
enum class Writer {
    Held,        // this descriptor holds it now
    Elsewhere,   // another open of the file holds it
    Unsupported, // the file system has no such locks: the file goes on unlocked
};
Writer TakeWriter(int fd) noexcept;

} // namespace korvi::locks
