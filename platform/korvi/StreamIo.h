// The stream's system-call helpers that its own files and its safe replacement share (FMStream.cpp,
// FMStream_ReadWrite.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "korvi/FMStream.h"

namespace korvi::io {

// The write-behind buffer of a stream: the largest run of writes that reaches the file with one
// system call (a copy's run excepted: it holds only the bytes written or read).
constexpr size_t kPendingCapacity = size_t{64} << 20;

// Throws the StreamError of `op` for the system's error number, its text after `what`.
[[noreturn]] void Throw(StreamError::Op op, int error, const std::string& what);

// The path in UTF-8; empty for a null one.
std::string ToUtf8(const char16_t* path);

// The largest file whose copy leaves out the stretches that DropContent gives up: a larger one
// keeps every byte, stale ones too (as the file layer's compaction rule expects of it).
constexpr uint64_t kCopyDropsStale = kPendingCapacity / 2;

// The largest file whose copy into a temporary is made lazily (see CopyContentFrom): its run holds
// only what is written or read, the rest is copied from file to file when it is flushed.
constexpr uint64_t kLazyCopyLimit = uint64_t{1} << 30;

// Makes the name `path8` durable: the sync of the folder that holds it, at once or, inside the
// thread's FolderSyncBatch, at the batch's end. `fd` is the file's open descriptor: where the folder
// cannot be opened, the sync goes through it to the file's whole file system. Throws StreamError
// (Op::Sync) when a sync made at once fails.
void SyncNameOf(const std::string& path8, int fd);

// Copies the first `size` bytes of `from` into `to` (cut to what it copied), from file to file
// inside the system where it can, else through memory, in 1 MiB chunks for the failure hooks.
void CopyFd(int from, int to, uint64_t size, StreamError::Op op);

// Copies up to `count` bytes at `at` of `from` to the same place in `to` inside the system
// (copy_file_range), without passing them through this process's memory. Returns the bytes
// copied: fewer when the source ends first, or when the system cannot copy between these files,
// which also clears `kernel` (the rest is then the caller's to copy). Other failures throw.
uint64_t KernelCopy(int from, int to, uint64_t at, uint64_t count, StreamError::Op op, bool& kernel);

// Reads `count` bytes at `at` of `fd` into `to` in pieces side by side, each on a thread of its
// own, when there are enough of them to be worth it: one processor's copy from the system's cache
// is bound by what it moves alone. `reads` comes back as the system calls made. False when the
// bytes were not read this way, or not all of them (an error, or the file ends first): the caller
// then reads them itself, as it would have, and meets whatever there is to meet.
bool ReadSideBySide(int fd, char* to, size_t count, uint64_t at, uint64_t& reads) noexcept;

} // namespace korvi::io
