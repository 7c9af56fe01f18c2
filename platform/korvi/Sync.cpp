// Critical sections, the session mutex handles, process and thread ids, the open-file limit and
// local time.
#include "korvi/korvi.h"

#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_set>

namespace {

// The section itself plus who holds it and how often, so a caller can assert that it runs under
// the lock. Only the owner changes `depth`; `owner` is read by any thread. The mutex is locked once
// by the owner however deep it has entered.
struct Section {
    std::recursive_mutex mutex;
    std::atomic<std::thread::id> owner{};
    int depth = 0;
};

// A zero-initialised section (a global that nobody initialised yet) gets its state on first use;
// two threads racing for it agree through the compare-exchange.
Section* SectionOf(CRITICAL_SECTION* cs) {
    std::atomic_ref<void*> slot(cs->impl);
    void* impl = slot.load(std::memory_order_acquire);
    if (impl) return static_cast<Section*>(impl);
    Section* fresh = new Section;
    void* expected = nullptr;
    if (slot.compare_exchange_strong(expected, fresh, std::memory_order_acq_rel)) return fresh;
    delete fresh;
    return static_cast<Section*>(expected);
}

// Mutex handles are plain heap objects; the registry lets an unknown or closed handle be refused
// instead of dereferenced.
struct MutexHandle {
    std::string name;
};

std::mutex g_mutexLock;
std::unordered_set<MutexHandle*>& MutexRegistry() {
    static std::unordered_set<MutexHandle*> registry;
    return registry;
}

// Limits of the stdio stream count accepted by _setmaxstdio.
constexpr int kMinStdio = 20;
constexpr int kMaxStdio = 8192;

std::mutex g_stdioLock;
int g_maxStdio = -1; // -1: not read from the process limit yet

int SoftFileLimit() {
    struct rlimit rl {};
    if (getrlimit(RLIMIT_NOFILE, &rl) != 0) return 512;
    if (rl.rlim_cur == RLIM_INFINITY || rl.rlim_cur > static_cast<rlim_t>(INT_MAX)) return INT_MAX;
    return static_cast<int>(rl.rlim_cur);
}

} // namespace

void nsW32_InitializeCriticalSection(CRITICAL_SECTION* cs) {
    if (cs) cs->impl = new Section;
}

void nsW32_EnterCriticalSection(CRITICAL_SECTION* cs) {
    if (!cs) return;
    Section* s = SectionOf(cs);
    const std::thread::id self = std::this_thread::get_id();
    // The owner enters again without touching the mutex: only the owner ever sees itself there,
    // and only it changes the depth while it holds the section.
    if (s->owner.load(std::memory_order_relaxed) == self) {
        ++s->depth;
        return;
    }
    s->mutex.lock();
    s->depth = 1;
    s->owner.store(self, std::memory_order_release);
}

void nsW32_LeaveCriticalSection(CRITICAL_SECTION* cs) {
    if (!cs || !cs->impl) return;
    Section* s = static_cast<Section*>(cs->impl);
    // Unlocking a mutex the thread does not hold is undefined; an unbalanced leave is ignored.
    if (s->owner.load(std::memory_order_acquire) != std::this_thread::get_id()) return;
    if (--s->depth > 0) return;
    s->owner.store(std::thread::id(), std::memory_order_release);
    s->mutex.unlock();
}

void nsW32_DeleteCriticalSection(CRITICAL_SECTION* cs) {
    if (!cs) return;
    delete static_cast<Section*>(cs->impl);
    cs->impl = nullptr;
}

bool nsW32_IsCriticalSectionHeld(CRITICAL_SECTION* cs) {
    if (!cs || !cs->impl) return false;
    Section* s = static_cast<Section*>(cs->impl);
    return s->owner.load(std::memory_order_acquire) == std::this_thread::get_id();
}

HANDLE nsW32_CreateMutexA(void* securityAttributes, int initialOwner, const char* name) {
    MutexHandle* h = new (std::nothrow) MutexHandle;
    if (!h) return nullptr;
    try {
        h->name = name ? name : "";
        std::lock_guard<std::mutex> lock(g_mutexLock);
        MutexRegistry().insert(h);
    } catch (...) {
        delete h;
        return nullptr;
    }
    return h;
}

int nsW32_CloseHandle(HANDLE handle) {
    MutexHandle* h = static_cast<MutexHandle*>(handle);
    {
        std::lock_guard<std::mutex> lock(g_mutexLock);
        if (!h || MutexRegistry().erase(h) == 0) return 0;
    }
    delete h;
    return 1;
}

const char* nsW32_GetMutexName(HANDLE handle) {
    MutexHandle* h = static_cast<MutexHandle*>(handle);
    std::lock_guard<std::mutex> lock(g_mutexLock);
    if (!h || MutexRegistry().count(h) == 0) return nullptr;
    return h->name.c_str();
}

uint32_t nsW32_GetCurrentProcessId() { return static_cast<uint32_t>(getpid()); }

// Asked for on every call that hands out a result, so each thread asks the system once.
uint32_t nsW32_GetCurrentThreadId() {
    thread_local const uint32_t id = static_cast<uint32_t>(gettid());
    return id;
}

int _getmaxstdio() {
    std::lock_guard<std::mutex> lock(g_stdioLock);
    if (g_maxStdio < 0) g_maxStdio = SoftFileLimit();
    return g_maxStdio;
}

int _setmaxstdio(int newMax) {
    if (newMax < kMinStdio || newMax > kMaxStdio) return -1;
    std::lock_guard<std::mutex> lock(g_stdioLock);
    // Raise the descriptor limit along with the stream limit when the hard limit leaves room;
    // never lower it, since descriptors above a lowered limit would stay open but unusable.
    struct rlimit rl {};
    if (getrlimit(RLIMIT_NOFILE, &rl) == 0 && rl.rlim_cur != RLIM_INFINITY &&
        rl.rlim_cur < static_cast<rlim_t>(newMax) &&
        (rl.rlim_max == RLIM_INFINITY || rl.rlim_max >= static_cast<rlim_t>(newMax))) {
        rl.rlim_cur = static_cast<rlim_t>(newMax);
        setrlimit(RLIMIT_NOFILE, &rl);
    }
    g_maxStdio = newMax;
    return newMax;
}

int localtime_s(struct tm* result, const time_t* t) {
    if (!result || !t) return EINVAL;
    if (!localtime_r(t, result)) return errno ? errno : EINVAL;
    return 0;
}

namespace korvi::test {

int OpenMutexCount() {
    std::lock_guard<std::mutex> lock(g_mutexLock);
    return static_cast<int>(MutexRegistry().size());
}

void SetMaxStdio(int value) {
    std::lock_guard<std::mutex> lock(g_stdioLock);
    g_maxStdio = value;
}

} // namespace korvi::test
