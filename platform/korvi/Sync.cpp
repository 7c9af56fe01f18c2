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
// The lock is one word: a locked bit, a woken bit, a reserved bit and the number of sleeping
// waiters above them. Exported calls are short and follow each other closely on every thread, so
// a thread that is busy in the library gives the lock back and takes it again within nanoseconds.
// What costs is a change of holder (the manager's tables move to another core's cache) and a
// system call at a release, so the lock is built to have few of either:
// - taking a free lock is one compare-exchange, giving it back one atomic add when nobody waits;
// - a thread that finds it taken spins briefly (reading only); then it is the awake waiter when
//   none is, else it sleeps;
// - a release wakes a sleeper only when no waiter is awake already (the woken bit): at most one
//   waiter is awake at a time, and while it is, releases make no system call;
// - the lock is not handed to the awake waiter: a holder that comes straight back keeps it and its
//   data in its own cache. The awake waiter dozes in short timed sleeps between looks at the lock
//   (touching nothing the holder writes), so it takes the lock within a doze of the holder
//   leaving for good;
// - a waiter passed over for kPassOver reserves the lock: no one else may take it, the holder's
//   next release wakes it and it takes the lock. The awake waiter is the only one that can be
//   passed over, and sleepers are woken one by one as the holder changes, so no thread waits for
//   ever behind others.
// Sleepers wait on a count of wake tokens of their own, so a wake-up given before its sleeper is
// asleep is never lost; the awake waiter dozes on a count of reservations granted.
//
// A holder may also give the lock up for a while on purpose, to do work that needs nothing the
// lock guards (HandOver): it counts that in a word of its own line, which the holder writes at
// nothing else. While holders hand over (one did within kHandOversLately), the awake waiter
// watches that word between its looks at the lock instead of dozing, so it takes the lock within a
// fraction of a microsecond of the next hand-over while the one who handed it over works on beside
// it; and no waiter spins on the lock's word, which the holder writes at every entry and leave.
struct alignas(64) Section {
    static constexpr uint32_t kLocked = 1, kWoken = 2, kReserved = 4, kWaiterShift = 3;
    std::atomic<uint32_t> state{0};
    std::atomic<uint32_t> tokens{0}; // wake-ups given and not yet taken
    std::atomic<uint32_t> granted{0}; // releases of a reserved lock, which end the awake waiter's doze
    std::atomic<std::thread::id> owner{};
    int depth = 0;
    alignas(64) std::atomic<uint32_t> handOvers{0}; // hand-overs by holders
    std::atomic<int64_t> handedAt{INT64_MIN / 2};     // the steady clock's count at the last one
    std::atomic<uint64_t> waits{0};                   // entries that could not take the lock at once

    void Lock() {
        uint32_t expected = 0;
        if (state.compare_exchange_strong(expected, kLocked, std::memory_order_acquire, std::memory_order_relaxed))
            return;
        LockSlow();
    }
    void Unlock() {
        const uint32_t left = state.fetch_sub(kLocked, std::memory_order_release) - kLocked;
        if (left != 0) UnlockSlow(left);
    }
    // Unlock, with the awake waiter told to take the lock now.
    void HandOver() {
        Unlock();
        handedAt.store(std::chrono::steady_clock::now().time_since_epoch().count(), std::memory_order_relaxed);
        handOvers.fetch_add(1, std::memory_order_release);
    }

private:
    void LockSlow();
    void UnlockSlow(uint32_t state);
    void Watch(std::chrono::steady_clock::time_point since);
    void WakeSleeper(uint32_t state);
    void Sleep();
    void Grant();
    // A holder handed the lock over within kHandOversLately of `now`.
    bool HandedOverLately(std::chrono::steady_clock::time_point now) const;
};

constexpr int kSpinRounds = 6;                            // a newcomer's rounds of spinning before it sleeps
constexpr int kPausesPerRound = 64;                       // about 0.5 to 2 microseconds a round
constexpr auto kDoze = std::chrono::microseconds(50);     // the awake waiter's sleep between looks
constexpr auto kPassOver = std::chrono::milliseconds(10); // the awake waiter's longest wait
// How long after a hand-over the awake waiter watches for the next one instead of dozing.
constexpr auto kHandOversLately = std::chrono::milliseconds(1);

inline void Pause() { __builtin_ia32_pause(); }

long Futex(std::atomic<uint32_t>* word, int op, uint32_t value, const timespec* timeout = nullptr) {
    return syscall(SYS_futex, reinterpret_cast<uint32_t*>(word), op | FUTEX_PRIVATE_FLAG, value, timeout, nullptr,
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

void Section::WakeSleeper(uint32_t s) {
    // Until someone has the lock again, or a waiter is awake, or nobody sleeps any more.
    while ((s >> kWaiterShift) != 0 && !(s & (kLocked | kWoken))) {
        const uint32_t next = (s - (1u << kWaiterShift)) | kWoken;
        if (state.compare_exchange_weak(s, next, std::memory_order_relaxed)) {
            tokens.fetch_add(1, std::memory_order_release);
            Futex(&tokens, FUTEX_WAKE, 1);
            return;
        }
    }
}

void Section::UnlockSlow(uint32_t left) {
    // Sleepers and nobody awake to see the lock free: wake one. A reservation always belongs to the
    // awake waiter, which may be asleep until granted the lock.
    if (!(left & kWoken)) WakeSleeper(left);
    else if (left & kReserved) Grant();
}

void Section::Grant() {
    granted.fetch_add(1, std::memory_order_release);
    Futex(&granted, FUTEX_WAKE, 1);
}

bool Section::HandedOverLately(std::chrono::steady_clock::time_point now) const {
    const std::chrono::steady_clock::time_point at{
        std::chrono::steady_clock::duration(handedAt.load(std::memory_order_relaxed))};
    return now - at < kHandOversLately;
}

// The awake waiter (this thread holds the woken bit): looks at the lock, dozing between looks,
// until it takes it; reserves it once passed over for too long. Returns when the lock is taken.
void Section::Watch(std::chrono::steady_clock::time_point since) {
    using Clock = std::chrono::steady_clock;
    bool reserved = false;
    uint32_t handed = handOvers.load(std::memory_order_relaxed);
    // While holders hand over, the holder has work for a while: no spinning on the lock's word.
    int round = HandedOverLately(Clock::now()) ? kSpinRounds : 0;
    for (;;) {
        const uint32_t seen = granted.load(std::memory_order_acquire);
        uint32_t old = state.load(std::memory_order_relaxed);
        while (!(old & kLocked) && (reserved || !(old & kReserved))) {
            // Taken: this thread is no longer the awake waiter, and a reservation is used up.
            if (state.compare_exchange_weak(old, (old | kLocked) & ~(kWoken | kReserved), std::memory_order_acquire,
                                            std::memory_order_relaxed))
                return;
        }
        if (round < kSpinRounds) {
            for (int i = 0; i < kPausesPerRound; ++i) Pause();
            ++round;
            continue;
        }
        if (!reserved && Clock::now() - since > kPassOver) {
            // Passed over for too long: the lock is this thread's next.
            while (!(old & kReserved) &&
                   !state.compare_exchange_weak(old, old | kReserved, std::memory_order_relaxed)) {
            }
            reserved = true;
            continue; // the holder may have gone before it saw the reservation
        }
        const Clock::time_point now = Clock::now();
        if (!reserved && HandedOverLately(now)) {
            // Holders hand over: watch for the next one for a doze's time, reading nothing they
            // write at their every entry.
            for (const Clock::time_point until = now + kDoze;;) {
                for (int i = 0; i < kPausesPerRound; ++i) Pause();
                const uint32_t h = handOvers.load(std::memory_order_acquire);
                if (h != handed) {
                    handed = h;
                    break;
                }
                if (Clock::now() >= until) break;
            }
            continue;
        }
        constexpr timespec doze{0, std::chrono::nanoseconds(kDoze).count()};
        Futex(&granted, FUTEX_WAIT, seen, reserved ? nullptr : &doze);
    }
}

void Section::LockSlow() {
    // A holder coming back while others wait takes the lock here, so the clock is read only once
    // this thread has to wait (its spin is short beside kPassOver). While holders hand over, the
    // holder has work for a while and this thread does not spin.
    waits.fetch_add(1, std::memory_order_relaxed);
    uint32_t old = state.load(std::memory_order_relaxed);
    for (int round = 0;;) {
        if (!(old & (kLocked | kReserved))) {
            if (state.compare_exchange_weak(old, old | kLocked, std::memory_order_acquire, std::memory_order_relaxed))
                return;
            continue;
        }
        if (round == 0 && HandedOverLately(std::chrono::steady_clock::now())) round = kSpinRounds;
        if (round < kSpinRounds) {
            for (int i = 0; i < kPausesPerRound; ++i) Pause();
            ++round;
            old = state.load(std::memory_order_relaxed);
            continue;
        }
        const auto since = std::chrono::steady_clock::now();
        if (!(old & kWoken)) {
            // Nobody is awake to see the lock free: this thread is the awake waiter, with no sleep
            // and no wake-up by a release.
            if (!state.compare_exchange_weak(old, old | kWoken, std::memory_order_relaxed)) continue;
            Watch(since);
            return;
        }
        // Sleep until a release wakes this thread as the awake waiter.
        if (!state.compare_exchange_weak(old, old + (1u << kWaiterShift), std::memory_order_relaxed)) continue;
        // The lock may have been given back before this thread was counted: then no release will
        // wake it, so it wakes itself (or another sleeper, which does as well).
        uint32_t now = state.load(std::memory_order_relaxed);
        if (!(now & (kLocked | kWoken))) WakeSleeper(now);
        Sleep();
        Watch(since);
        return;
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

void nsW32_HandOverCriticalSection(CRITICAL_SECTION* cs) {
    if (!cs || !cs->impl) return;
    Section* s = static_cast<Section*>(cs->impl);
    if (s->owner.load(std::memory_order_acquire) != std::this_thread::get_id() || s->depth != 1) return;
    s->depth = 0;
    s->owner.store(std::thread::id(), std::memory_order_release);
    s->HandOver();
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

bool nsW32_IsCriticalSectionWanted(CRITICAL_SECTION* cs) {
    if (!cs || !cs->impl) return false;
    Section* s = static_cast<Section*>(cs->impl);
    // A waiter shows as a sleeper or as the awake waiter: nobody waits on nearly every call of a
    // thread alone, which is answered by this one look. Only the owner reads its depth.
    const uint32_t state = s->state.load(std::memory_order_relaxed);
    if ((state >> Section::kWaiterShift) == 0 && (state & Section::kWoken) == 0) return false;
    return s->owner.load(std::memory_order_relaxed) == std::this_thread::get_id() && s->depth == 1;
}

bool nsW32_IsCriticalSectionUsedSince(CRITICAL_SECTION* cs, uint64_t since, uint64_t* waits) {
    if (!cs || !cs->impl) return false;
    Section* s = static_cast<Section*>(cs->impl);
    // A waiter counts its wait before it shows as a sleeper or as the awake waiter.
    const uint64_t count = s->waits.load(std::memory_order_relaxed);
    const uint32_t state = s->state.load(std::memory_order_relaxed);
    if (count == since && (state >> Section::kWaiterShift) == 0 && (state & Section::kWoken) == 0)
        return false;
    if (waits) *waits = count;
    return true;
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
