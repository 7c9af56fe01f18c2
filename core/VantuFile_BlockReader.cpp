#define VANTU_UNIT "VantuFile"

// The blocks that block areas are read into, kept on each thread for the next (BlockFor, GiveSpare).
#include "core/VantuFile_BlockReader.h"

#include <cstdlib>

#include "korvi/SpareBlocks.h"

using namespace vantu::vfile;

namespace {

// The blocks of kept block areas that went away, for the next scans on this thread: opening page
// after page (and the few pages the closed-page cache keeps) then costs no fresh memory from the
// system each time. Each is kept up to this size; a large page's goes to the thread's kept large
// block (korvi::GiveLargeBlock), which the next large page reads into.
constexpr size_t kSpareLimit = size_t{4} << 20;
thread_local korvi::SpareBlocks<8, kSpareLimit, (size_t{16} << 20)> t_spare;
// The size of a block for `n` bytes: an eighth more, in whole pages of memory.
constexpr size_t RoomFor(size_t n) {
    constexpr size_t kPage = 4096;
    const size_t wanted = n + n / 8;
    return wanted < n ? n : (wanted + kPage - 1) / kPage * kPage;
}

} // namespace

void vantu::vfile::GiveSpare(uint8_t* block, size_t capacity) noexcept {
    if (capacity >= korvi::kLargeBlock) {
        korvi::GiveLargeBlock(block, capacity);
        return;
    }
    t_spare.Give(block, capacity);
}

CVantuFile::Block vantu::vfile::BlockFor(size_t n, size_t& capacity) noexcept {
    CVantuFile::Block block(static_cast<uint8_t*>(
        n >= korvi::kLargeBlock ? korvi::TakeLargeBlock(n, capacity) : t_spare.Take(n, n + n / 2, capacity)));
    if (block) return block;
    // A little room to spare, so that the next page's area, a little larger or smaller, still
    // fits in this block.
    capacity = RoomFor(n);
    block.reset(static_cast<uint8_t*>(std::malloc(capacity)));
    if (!block) capacity = 0;
    // The area is read into it whole, from its start on.
    korvi::AdviseLargeBlock(block.get(), capacity);
    return block;
}
