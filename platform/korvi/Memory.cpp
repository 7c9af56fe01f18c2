// The data-block allocator, with a failure injection point so that every caller's out-of-memory
// path can be exercised.
#include "korvi/korvi.h"

#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace {

// Calls left until the injected failure; 0 when none is armed.
std::atomic<int> g_failCountdown{0};

bool InjectedFailure() {
    int v = g_failCountdown.load();
    while (v > 0 && !g_failCountdown.compare_exchange_weak(v, v - 1)) {
    }
    return v == 1;
}

std::atomic<size_t> g_largest{0};

void NoteSize(size_t size) {
    size_t seen = g_largest.load(std::memory_order_relaxed);
    while (size > seen && !g_largest.compare_exchange_weak(seen, size, std::memory_order_relaxed)) {
    }
}

} // namespace

// A zero size still gives a distinct block: malloc(0) and realloc(p, 0) may return null, which
// the caller would take for a failure (and realloc(p, 0) would have freed p behind its back).
void* D_RmAlloc(size_t size) {
    NoteSize(size);
    if (InjectedFailure()) return nullptr;
    return std::malloc(size ? size : 1);
}

void* D_RmReAlloc(void* block, size_t size) {
    NoteSize(size);
    if (InjectedFailure()) return nullptr;
    return std::realloc(block, size ? size : 1);
}

void D_RmFree(void* block) { std::free(block); }

void korvi::AdviseLargeBlock(void* block, size_t bytes) noexcept {
#ifdef MADV_HUGEPAGE
    // A block this large is always mapped for itself by the allocator (its threshold for that
    // grows to 32 MiB at most), so advice about its pages concerns it alone.
    if (!block || bytes < kLargeBlock) return;
    constexpr uintptr_t kHuge = uintptr_t{2} << 20;
    const uintptr_t start = reinterpret_cast<uintptr_t>(block);
    const uintptr_t from = (start + kHuge - 1) & ~(kHuge - 1);
    const uintptr_t to = (start + bytes) & ~(kHuge - 1);
    if (to > from) (void)::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#else
    (void)block;
    (void)bytes;
#endif
}

namespace {

// Gives the whole pages inside `block` back to the system lazily; false when it cannot.
bool ReleaseLazily(void* block, size_t bytes) noexcept {
#ifdef MADV_FREE
    static const uintptr_t page = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
    const uintptr_t start = reinterpret_cast<uintptr_t>(block);
    const uintptr_t from = (start + page - 1) & ~(page - 1);
    const uintptr_t to = (start + bytes) & ~(page - 1);
    return to > from && ::madvise(reinterpret_cast<void*>(from), to - from, MADV_FREE) == 0;
#else
    (void)block;
    (void)bytes;
    return false;
#endif
}

// The thread's kept large block.
struct KeptLarge {
    void* block = nullptr;
    size_t size = 0;
    KeptLarge() noexcept { Gone() = false; }
    KeptLarge(const KeptLarge&) = delete;
    KeptLarge& operator=(const KeptLarge&) = delete;
    ~KeptLarge() {
        std::free(block);
        // A block given after this went (by an object of the thread that outlives it) is freed.
        Gone() = true;
    }
    // Of thread storage without a destructor, so that it stays readable until the thread ends.
    static bool& Gone() noexcept {
        static thread_local bool gone = false;
        return gone;
    }
};
thread_local KeptLarge t_kept;

} // namespace

void* korvi::TakeLargeBlock(size_t need, size_t& capacity) noexcept {
    if (KeptLarge::Gone() || need < kLargeBlock || !t_kept.block || t_kept.size < need) return nullptr;
    capacity = std::exchange(t_kept.size, 0);
    return std::exchange(t_kept.block, nullptr);
}

void korvi::GiveLargeBlock(void* block, size_t capacity) noexcept {
    if (!block) return;
    if (KeptLarge::Gone() || capacity < kLargeBlock || capacity > kLargeBlockKept ||
        capacity <= t_kept.size || !ReleaseLazily(block, capacity)) {
        std::free(block);
        return;
    }
    std::free(std::exchange(t_kept.block, block));
    t_kept.size = capacity;
}

namespace korvi::test {

void FailAllocationAfter(int n) { g_failCountdown.store(n > 0 ? n : 0); }

void ClearAllocationFailure() { g_failCountdown.store(0); }

size_t TakeLargestAllocation() { return g_largest.exchange(0); }

} // namespace korvi::test
