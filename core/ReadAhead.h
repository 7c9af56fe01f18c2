// A page file's block area read by the calling thread while it does not hold the manager's
// section, for the opening that follows under the section.
//
// A page's first use opens its file and scans its blocks, all inside the exported call that needs
// the page. When other threads wait for the section, the call reads the file's bytes first, with
// the section given up (before the call has done anything else, so no other call sees it half
// done), and takes the section again; the opening then finds the bytes already read, provided the
// file is still the same file, unchanged, and nothing in this process changed any file meanwhile.
// Otherwise it reads them itself, as it always did. Each thread keeps one read-ahead at most.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/VantuFile.h"

namespace vantu::readahead {

// Without the section: reads the block area of the page file at `path` (from its header's objects
// start up to its index, or to its end) and notes the file's identity. `changes` is
// korvi::FileChanges() taken under the section before it was given up. Whatever the thread read
// ahead before goes; a failure leaves nothing read ahead and raises nothing.
void Read(const std::u16string& path, uint64_t changes) noexcept;

// Under the section: the bytes [at, at + count) of the file at `path`, when this thread read
// exactly these ahead and the file is unchanged since; else null. The read-ahead is gone in both
// cases. `capacity` is the size of the returned block.
CVantuFile::Block Take(const std::u16string& path, uint64_t at, uint64_t count, size_t& capacity) noexcept;

// Lets go of what this thread read ahead and did not use.
void Drop() noexcept;

namespace test {
// The read-aheads that an opening used, in the whole process.
uint64_t UsedCount() noexcept;
} // namespace test

} // namespace vantu::readahead
