// The stream's system-call helpers that its safe replacement shares (FMStream.cpp).
#pragma once

#include <cstddef>
#include <string>

#include "korvi/FMStream.h"

namespace korvi::io {

// The write-behind buffer of a stream: the largest run of writes that reaches the file with one
// system call, and the largest file whose copy is made in memory.
constexpr size_t kPendingCapacity = size_t{64} << 20;

// Throws the StreamError of `op` for the system's error number, its text after `what`.
[[noreturn]] void Throw(StreamError::Op op, int error, const std::string& what);

// The path in UTF-8; empty for a null one.
std::string ToUtf8(const char16_t* path);

// Copies the whole content of `from` into `to` from offset 0 with positioned I/O.
void CopyFd(int from, int to, StreamError::Op op);

} // namespace korvi::io
