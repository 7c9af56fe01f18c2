// Critical sections, the session mutex handles, process and thread ids, the open-file limit and
// local time.
#include "korvi/korvi.h"

#include <linux/futex.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_set>

namespace {

// The section itself plus who holds it and how often, so a caller can assert that it runs under
// the lock. Only the owner changes `depth`; `owner` is read by any thread.
//
// The lock is one word: a locked bit, a woken bit and the number of sleeping waiters above them.
// Exported calls are short and follow each other closely on every thread, so the lock is taken
// and given back very often, and a wait on it is usually short:
// - taking a free lock is one compare-exchange, giving it back one atomic add when nobody sleeps;
// - a thread that finds it taken spins a while before it sleeps (reading only, so the holder
//   keeps the line), and a spinning thread sets the woken bit, which tells the holder that it
//   need not wake a sleeper: the handover then costs no system call;
// - at most one sleeper is woken at a time (the woken bit stays set until it runs), so a busy lock
//   makes no storm of wake-ups that each find the lock taken again;
// - the lock is not handed to the woken thread: a thread that comes back for it at once takes it
//   again, which keeps its data in its own cache. A waiter passed over for longer than kPassOver
//   sets the starving bit: from then on the lock goes to the waiters in turn, until one of them
//   finds the wait short again, so that no thread waits for ever behind others.
// Sleepers wait on a count of wake tokens of their own, so a wake-up given before its sleeper is
// asleep is never lost.
struct alignas(64) Section {
    static constexpr uint32_t kLocked = 1, kWoken = 2, kStarving = 4, kWaiterShift = 3;
    std::atomic<uint32_t> state{0};
    std::atomic<uint32_t> tokens{0}; // wake-ups given and not yet taken
    std::atomic<std::thread::id> owner{};
    int depth = 0;

    void Lock() {
        uint32_t expected = 0;
        if (state.compare_exchange_strong(expected, kLocked, std::memory_order_acquire)) return;
        LockSlow();
    }
    void Unlock() {
        const uint32_t left = state.fetch_sub(kLocked, std::memory_order_release) - kLocked;
        if (left != 0) UnlockSlow(left);
    }

private:
    void LockSlow();
    void UnlockSlow(uint32_t state);
    void Sleep();
    void WakeOne();
};

constexpr int kSpinRounds = 6;                              // rounds of spinning before a sleep
constexpr int kPausesPerRound = 64;                         // about 0.5 to 2 microseconds a round
constexpr auto kPassOver = std::chrono::milliseconds(1); // a waiter's longest wait before its turn

inline void Pause() { __builtin_ia32_pause(); }

long Futex(std::atomic<uint32_t>* word, int op, uint32_t value) {
    return syscall(SYS_futex, reinterpret_cast<uint32_t*>(word), op | FUTEX_PRIVATE_FLAG, value, nullptr, nullptr,
                   0);
}

void Section::Sleep() {
    for (;;) {
        uint32_t t = tokens.load(std::memory_order_relaxed);
        while (t != 0)
            if (tokens.compare_exchange_weak(t, t - 1, std::memory_order_acquire)) return;
        Futex(&tokens, FUTEX_WAIT, 0);
    }
}

void Section::WakeOne() {
    tokens.fetch_add(1, std::memory_order_release);
    Futex(&tokens, FUTEX_WAKE, 1);
}

void Section::LockSlow() {
    using Clock = std::chrono::steady_clock;
    Clock::time_point since{};
    bool starving = false, awoke = false;
    int round = 0;
    uint32_t old = state.load(std::memory_order_relaxed);
    for (;;) {
        // Spin while the lock is taken and not being handed over in turn.
        if ((old & (kLocked | kStarving)) == kLocked && round < kSpinRounds) {
            // Tell the holder that someone is awake and will take it: no need to wake a sleeper.
            if (!awoke && !(old & kWoken) && (old >> kWaiterShift) != 0 &&
                state.compare_exchange_weak(old, old | kWoken, std::memory_order_relaxed))
                awoke = true;
            for (int i = 0; i < kPausesPerRound; ++i) Pause();
            ++round;
            old = state.load(std::memory_order_relaxed);
            continue;
        }
        uint32_t next = old;
        // A starving lock goes to the waiters in turn: a newcomer queues instead of taking it.
        if (!(old & kStarving)) next |= kLocked;
        if (old & (kLocked | kStarving)) next += 1u << kWaiterShift;
        if (starving && (old & kLocked)) next |= kStarving;
        if (awoke) next &= ~kWoken;
        if (!state.compare_exchange_weak(old, next, std::memory_order_acquire, std::memory_order_relaxed)) continue;
        if (!(old & (kLocked | kStarving))) return; // taken
        // Queued: sleep until a release wakes this thread.
        if (since == Clock::time_point{}) since = Clock::now();
        Sleep();
        starving = starving || Clock::now() - since > kPassOver;
        old = state.load(std::memory_order_relaxed);
        if (old & kStarving) {
            // Handed over in turn: the lock is this thread's (the releaser left it unlocked for it),
            // and this thread is no longer a waiter.
            uint32_t delta = kLocked - (1u << kWaiterShift);
            if (!starving || (old >> kWaiterShift) == 1) delta -= kStarving;
            state.fetch_add(delta, std::memory_order_acquire);
            return;
        }
        awoke = true;
        round = 0;
    }
}

void Section::UnlockSlow(uint32_t s) {
    if (s & kStarving) {
        // In turn: the first sleeper gets the lock; it is left unlocked and no one else may take it.
        WakeOne();
        return;
    }
    uint32_t old = s;
    for (;;) {
        // Nobody sleeps, or someone has the lock again, or a waiter is awake already.
        if ((old >> kWaiterShift) == 0 || (old & (kLocked | kWoken | kStarving))) return;
        const uint32_t next = (old - (1u << kWaiterShift)) | kWoken;
        if (state.compare_exchange_weak(old, next, std::memory_order_release, std::memory_order_relaxed)) {
            WakeOne();
            return;
        }
    }
}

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
    s->Lock();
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
    s->Unlock();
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
