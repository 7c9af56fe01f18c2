// The streams' threads: the closing thread, the crew that syncs a batch's files, and the commits
// of several streams at once (CFMStreamExcp::CommitAll, StartCommitAll) that the crew runs.
#include "FileThreads.h"

#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <new>
#include <thread>

#include "Forks.h"
#include "StreamHooks.h"
#include "korvi/FMStream.h"

using korvi::StreamError;
using korvi::threads::Closer;
using korvi::threads::t_keepsNoBlocks;
using namespace korvi::hooks;

constinit thread_local bool korvi::threads::t_keepsNoBlocks = false;

// ---- the closing thread ------------------------------------------------------------------------

void Closer::Hand(int fd) noexcept {
    Closer& closer = Get();
    {
        std::unique_lock<std::mutex> lock(closer.m_lock);
        if (closer.m_waiting.size() < kMostWaiting && closer.Start()) {
            closer.m_waiting.push_back(fd);
            lock.unlock();
            closer.m_wake.notify_one();
            return;
        }
    }
    korvi::forks::Close(fd);
}

void Closer::Wait() {
    Closer& closer = Get();
    std::unique_lock<std::mutex> lock(closer.m_lock);
    if (closer.m_owner != ::getpid()) {
        // No thread of this process took them.
        for (int fd : closer.m_waiting) korvi::forks::Close(fd);
        closer.m_waiting.clear();
        return;
    }
    closer.m_idle.wait(lock, [&] { return closer.m_waiting.empty() && closer.m_closing == 0; });
}

namespace {

// Holds the lock of one of the threads' states (one for each `Owner`, made once and never
// destroyed) across every fork from now on. Its thread takes the lock now and then: a fork at
// such a moment would leave it taken for good in the child, where no thread gives it back. The
// child's conditions are made anew as well: the parent's threads wait on them, and a condition
// that counts a waiter who is not there may never let a signal through.
template <class Owner>
void HoldAcrossForks(std::mutex& lock, std::condition_variable& first, std::condition_variable& second) {
    static std::mutex* held;
    static std::condition_variable* conditions[2];
    held = &lock;
    conditions[0] = &first;
    conditions[1] = &second;
    ::pthread_atfork([] { held->lock(); }, [] { held->unlock(); },
                     [] {
                         for (std::condition_variable* c : conditions) new (c) std::condition_variable;
                         held->unlock();
                     });
}

} // namespace

Closer& Closer::Get() {
    static Closer* const closer = [] {
        auto* made = new Closer;
        HoldAcrossForks<Closer>(made->m_lock, made->m_wake, made->m_idle);
        return made;
    }();
    return *closer;
}

bool Closer::Start() noexcept {
    const pid_t self = ::getpid();
    if (m_owner == self) return true;
    if (m_owner != 0) {
        // A copy of the parent made by fork: its thread is not here.
        for (int fd : m_waiting) korvi::forks::Close(fd);
        m_waiting.clear();
        m_closing = 0;
    }
    try {
        std::thread(&Closer::Run, this, self).detach();
    } catch (...) {
        return false;
    }
    m_owner = self;
    return true;
}

void Closer::Run(pid_t self) {
    std::unique_lock<std::mutex> lock(m_lock);
    for (;;) {
        m_wake.wait(lock, [&] { return !m_waiting.empty(); });
        if (m_owner != self) return;
        std::vector<int> batch;
        batch.swap(m_waiting);
        m_closing = batch.size();
        lock.unlock();
        for (int fd : batch) korvi::forks::Close(fd);
        lock.lock();
        m_closing = 0;
        if (m_waiting.empty()) m_idle.notify_all();
    }
}

// ---- the sync crew -----------------------------------------------------------------------------

namespace {

// The threads that sync a batch's files, kept from batch to batch: a storage's save makes a batch
// every few dozen pages, and threads made anew for each cost more than a good part of the work they
// share. Made once and never destroyed, like the closing thread; a process made by fork starts its
// own, and a job engaged by its parent means nothing there. The crew serves one job at a time and
// is free for the next as soon as its helpers have run out of work, whether or not the job's owner
// has come back for it yet.
class SyncCrew {
public:
    static constexpr size_t kMostHelpers = 7;

    // One caller's work for the crew. `work` shares itself out (each run takes what is left), never
    // throws and returns only when nothing is left to take; it must outlive the job. The fields
    // are the crew's, under its lock.
    struct Job {
        explicit Job(const std::function<void()>& w) : work(&w) {}
        const std::function<void()>* work;
        pid_t process = 0;  // the process that engaged it; 0 while not engaged
        size_t wanted = 0;  // helpers still to start on it
        size_t active = 0;  // helpers running it
    };

    // Puts up to `helpers` threads of the crew on the job and returns at once; false when the crew
    // serves another job or no thread could be had, and then no thread runs it.
    static bool Engage(Job& job, size_t helpers) {
        SyncCrew& crew = Get();
        {
            std::lock_guard<std::mutex> lock(crew.m_lock);
            crew.Adopt();
            if (crew.m_job || helpers == 0) return false;
            crew.Grow(std::min(helpers, kMostHelpers));
            if (crew.m_threads == 0) return false;
            job.process = crew.m_owner;
            job.wanted = std::min(helpers, crew.m_threads);
            job.active = 0;
            crew.m_job = &job;
        }
        crew.m_wake.notify_all();
        return true;
    }

    // Ends an engaged job, once its owner has run the work itself (so nothing is left to take):
    // returns when every helper running it has returned. A job engaged before a fork is left alone:
    // its helpers are not of this process.
    static void Release(Job& job) {
        if (job.process == 0 || job.process != ::getpid()) return;
        SyncCrew& crew = Get();
        std::unique_lock<std::mutex> lock(crew.m_lock);
        job.wanted = 0;
        crew.m_done.wait(lock, [&] { return job.active == 0; });
        if (crew.m_job == &job) crew.m_job = nullptr;
        job.process = 0;
    }

private:
    static SyncCrew& Get() {
        static SyncCrew* const crew = [] {
            auto* made = new SyncCrew;
            // The child's crew starts empty (Adopt).
            HoldAcrossForks<SyncCrew>(made->m_lock, made->m_wake, made->m_done);
            return made;
        }();
        return *crew;
    }

    // Under m_lock: in a process made by fork since the last call, the crew starts empty.
    void Adopt() noexcept {
        const pid_t self = ::getpid();
        if (m_owner == self) return;
        m_owner = self;
        m_threads = 0;
        m_job = nullptr;
    }

    // Under m_lock: at least `count` threads of this process serve, as far as they can be had.
    void Grow(size_t count) noexcept {
        while (m_threads < count) {
            try {
                std::thread(&SyncCrew::Serve, this, m_owner).detach();
            } catch (...) {
                return;
            }
            ++m_threads;
        }
    }

    void Serve(pid_t self) {
        t_keepsNoBlocks = true;
        std::unique_lock<std::mutex> lock(m_lock);
        for (;;) {
            m_wake.wait(lock, [&] { return (m_job && m_job->wanted > 0) || m_owner != self; });
            if (m_owner != self) return;
            Job& job = *m_job;
            --job.wanted;
            ++job.active;
            lock.unlock();
            (*job.work)();
            lock.lock();
            // The run came back with nothing left: no other helper need start, and the crew is free
            // once the last one running is back.
            job.wanted = 0;
            if (--job.active == 0) {
                if (m_job == &job) m_job = nullptr;
                m_done.notify_all();
            }
        }
    }

    std::mutex m_lock;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    Job* m_job = nullptr;  // the job served
    size_t m_threads = 0;  // threads serving
    pid_t m_owner = 0;     // the process the threads belong to
};

} // namespace

// ---- commits of several streams ----------------------------------------------------------------

// The writes and syncs of one CommitAll: each run of `m_work` takes the next stream left, on the
// crew's threads and on the thread that waits.
class CFMStreamExcp::PendingCommit::Work {
public:
    explicit Work(const std::vector<CFMStreamExcp*>& streams) : m_streams(streams), m_errors(streams.size(), 0) {
        // The hooks decide first, in order, so that an injected failure hits the same stream however
        // the threads are scheduled.
        m_chosen.reserve(streams.size());
        for (size_t i = 0; i < streams.size(); ++i) {
            // A stream of the parent's (this process was made by fork since) is not this one's to
            // write.
            if (!streams[i] || streams[i]->m_fd < 0 || streams[i]->IsInherited()) {
                m_errors[i] = EBADF;
                continue;
            }
            ++g_syncs;
            if (g_failSync.Hit()) {
                // As in Commit, the bytes written so far reach the file before the sync fails.
                streams[i]->FlushQuietly();
                m_errors[i] = g_injectedError.load();
                continue;
            }
            m_chosen.push_back(i);
        }
        m_done = std::make_unique<std::atomic<bool>[]>(m_chosen.size());
        for (size_t k = 0; k < m_chosen.size(); ++k) m_done[k] = false;
    }

    size_t Count() const { return m_chosen.size(); }
    const std::function<void()>& Runner() const { return m_runner; }

    // The results, once every run has returned. In a process made by fork since the start, a stream
    // that a helper of the parent had taken and not finished counts as failed: nobody knows whether
    // its bytes reached the disk.
    std::vector<int> Results(pid_t started) {
        if (::getpid() != started)
            for (size_t k = 0; k < m_chosen.size(); ++k)
                if (!m_done[k]) m_errors[m_chosen[k]] = EIO;
        return m_errors;
    }

private:
    void One(size_t i) noexcept {
        CFMStreamExcp& s = *m_streams[i];
        // Taken before a fork, run in the child: the parent's helpers may have synced it or not,
        // and the child writes nothing of the parent's.
        if (s.IsInherited()) {
            m_errors[i] = EIO;
            return;
        }
        try {
            s.Flush();
        } catch (const StreamError& e) {
            m_errors[i] = e.Errno();
            return;
        }
        while (::fsync(s.m_fd) != 0) {
            if (errno == EINTR) continue;
            m_errors[i] = errno;
            return;
        }
        NoteSync(s.m_path8);
    }

    std::vector<CFMStreamExcp*> m_streams;
    std::vector<int> m_errors;
    std::vector<size_t> m_chosen;
    std::unique_ptr<std::atomic<bool>[]> m_done; // by place in m_chosen
    std::atomic<size_t> m_next{0};
    const std::function<void()> m_runner = [this] {
        for (size_t k = m_next++; k < m_chosen.size(); k = m_next++) {
            One(m_chosen[k]);
            m_done[k] = true;
        }
    };

public:
    SyncCrew::Job job{m_runner};
};

CFMStreamExcp::PendingCommit::PendingCommit(const std::vector<CFMStreamExcp*>& streams, size_t helpers)
    : m_work(std::make_unique<Work>(streams)), m_started(::getpid()) {
    if (m_work->Count() > 0) SyncCrew::Engage(m_work->job, std::min(helpers, m_work->Count()));
}

CFMStreamExcp::PendingCommit::~PendingCommit() { Wait(); }

std::vector<int> CFMStreamExcp::PendingCommit::Wait() {
    if (!m_waited) {
        m_waited = true;
        // What no helper has started is done here, then the helpers still running are waited for.
        m_work->Runner()();
        SyncCrew::Release(m_work->job);
    }
    return m_work->Results(m_started);
}

std::unique_ptr<CFMStreamExcp::PendingCommit> CFMStreamExcp::StartCommitAll(
    const std::vector<CFMStreamExcp*>& streams, bool waitedAtOnce) {
    // A thread that waits at once takes its share then: a few threads beside it keep the disk's
    // queue full, and a single stream wakes none.
    const size_t helpers = !waitedAtOnce       ? SyncCrew::kMostHelpers
                           : streams.empty() ? 0
                                             : std::min(SyncCrew::kMostHelpers, streams.size() - 1);
    return std::unique_ptr<PendingCommit>(new PendingCommit(streams, helpers));
}

std::vector<int> CFMStreamExcp::CommitAll(const std::vector<CFMStreamExcp*>& streams) {
    return StartCommitAll(streams, true)->Wait();
}
