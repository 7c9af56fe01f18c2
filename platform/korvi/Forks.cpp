// The streams' descriptors noted from their making to their closing, and what a fork leaves the
// child of them (Forks.h).
#include "Forks.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>

#include "korvi/korvi.h"

constinit std::atomic<uint32_t> korvi::forks::g_count{0};

namespace {

// Shared by the makers and closers of descriptors, whole by a fork. A waiting fork goes before new
// holders, so that a run of opens and closes never keeps it waiting for long.
pthread_rwlock_t g_gate = PTHREAD_RWLOCK_WRITER_NONRECURSIVE_INITIALIZER_NP;
constinit thread_local int t_held = 0;

// How often each descriptor number is noted (more than once only for a moment: a number one
// thread has closed and another has made again before the first forgot it). Kept in plain memory
// that is never freed, so that a fork at any time, the process's end included, finds it whole.
struct Registry {
    std::mutex lock; // the makers and closers hold the gate shared, side by side
    uint16_t* counts = nullptr;
    size_t size = 0;
};
constinit Registry g_registry;

// The numbers were closed at a fork that found no placeholder for them: the streams of the
// parent's leave them alone from then on, whoever took them since.
constinit std::atomic<bool> g_closedAtFork{false};

void BeforeFork() { ::pthread_rwlock_wrlock(&g_gate); }

void InParent() { ::pthread_rwlock_unlock(&g_gate); }

// The only thread of the child, right after the fork: the system calls alone, nothing allocated.
// The gate is made anew rather than unlocked (its writer was a thread of the parent's).
void InChild() {
    korvi::forks::g_count.fetch_add(1, std::memory_order_relaxed);
    Registry& r = g_registry;
    size_t noted = 0;
    for (size_t fd = 0; fd < r.size; ++fd) noted += r.counts[fd] != 0;
    if (noted > 0) {
        int placeholder = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (placeholder < 0) placeholder = ::memfd_create("inherited", MFD_CLOEXEC);
        for (size_t fd = 0; fd < r.size; ++fd) {
            if (r.counts[fd] == 0 || static_cast<int>(fd) == placeholder) continue;
            if (placeholder >= 0) {
                while (::dup3(placeholder, static_cast<int>(fd), O_CLOEXEC) < 0 && errno == EINTR) {
                }
            } else {
                ::close(static_cast<int>(fd));
                r.counts[fd] = 0;
                g_closedAtFork.store(true, std::memory_order_relaxed);
            }
        }
        if (placeholder >= 0) ::close(placeholder);
    }
    g_gate = PTHREAD_RWLOCK_WRITER_NONRECURSIVE_INITIALIZER_NP;
}

// Registered when the library is loaded, before any other handler of the streams: a fork then
// takes the gate after every lock their threads hold across it (the prepare handlers run in the
// reverse order of their registration).
[[maybe_unused]] const int g_handlers = ::pthread_atfork(&BeforeFork, &InParent, &InChild);

} // namespace

korvi::forks::Hold::Hold() noexcept {
    if (t_held++ == 0) ::pthread_rwlock_rdlock(&g_gate);
}

korvi::forks::Hold::~Hold() {
    if (--t_held == 0) ::pthread_rwlock_unlock(&g_gate);
}

void korvi::forks::Note(int fd) noexcept {
    if (fd < 0) return;
    Registry& r = g_registry;
    std::lock_guard<std::mutex> lock(r.lock);
    const size_t at = static_cast<size_t>(fd);
    if (at >= r.size) {
        // Descriptor numbers are small and dense: the table grows to the largest one.
        size_t size = r.size ? r.size : 256;
        while (size <= at) size *= 2;
        auto* grown = static_cast<uint16_t*>(std::realloc(r.counts, size * sizeof(uint16_t)));
        // Without room the descriptor goes unnoted: a child made by fork would keep it.
        if (!grown) return;
        for (size_t i = r.size; i < size; ++i) grown[i] = 0;
        r.counts = grown;
        r.size = size;
    }
    ++r.counts[at];
}

void korvi::forks::Forget(int fd) noexcept {
    if (fd < 0) return;
    Registry& r = g_registry;
    std::lock_guard<std::mutex> lock(r.lock);
    const size_t at = static_cast<size_t>(fd);
    if (at < r.size && r.counts[at] > 0) --r.counts[at];
}

void korvi::forks::Adopt(int fd) noexcept {
    Hold hold;
    Note(fd);
}

int korvi::forks::Close(int fd) noexcept {
    if (fd < 0) return 0;
    int result = 0, error = 0;
    {
        Hold hold;
        Forget(fd);
        result = ::close(fd);
        error = errno;
    }
    errno = error;
    return result;
}

void korvi::forks::LetGo(int fd) noexcept {
    if (fd < 0 || g_closedAtFork.load(std::memory_order_relaxed)) return;
    Close(fd);
}

uint32_t korvi::ForkCount() noexcept { return korvi::forks::Count(); }

int korvi::OpenReadDescriptor(const char* path8) noexcept {
    return forks::Made([&] { return ::open(path8, O_RDONLY | O_CLOEXEC | O_NONBLOCK); });
}

void korvi::CloseReadDescriptor(int fd) noexcept {
    if (fd >= 0) (void)forks::Close(fd);
}
