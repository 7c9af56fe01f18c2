// The file stream over POSIX descriptors, with the failure injection that lets the file layer's
// error paths be tested at every step.
#include "korvi/FMStream.h"
#include "korvi/SpareBlocks.h"
#include "TempCopies.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "korvi/korvi.h"

using korvi::StreamError;
using Op = korvi::StreamError::Op;

namespace {

// ---- test hooks ------------------------------------------------------------------------------

struct Countdown {
    std::atomic<int> left{0};
    // True when this operation is the one chosen to fail.
    bool Hit() {
        int n = left.load();
        while (n > 0) {
            if (left.compare_exchange_weak(n, n - 1)) return n == 1;
        }
        return false;
    }
};

Countdown g_failWrite, g_failRead, g_failSync, g_failRename, g_failTemp;
std::atomic<bool> g_partialWrite{false};
// The error number an injected write or sync failure reports.
std::atomic<int> g_injectedError{EIO};
std::atomic<int> g_writes{0}, g_reads{0}, g_syncs{0}, g_renames{0}, g_temps{0}, g_opens{0};
std::atomic<int> g_systemWrites{0}, g_systemReads{0}, g_systemSizes{0}, g_folderSyncs{0};
std::atomic<bool> g_recording{false};
std::mutex g_eventsLock;
std::vector<std::string> g_events;

void Note(const std::string& event) {
    if (!g_recording.load()) return;
    std::lock_guard<std::mutex> lock(g_eventsLock);
    g_events.push_back(event);
}

// The folder syncs that the thread's open FolderSyncBatch will make, and how deep it is nested.
struct FolderBatch {
    int depth = 0;
    std::set<std::string> folders;
};
thread_local FolderBatch t_folderBatch;

// Set on the threads that help with a batch's syncs: they live on from batch to batch, and a block
// that goes on one of them (a stream that stays, flushed there) is freed rather than kept where no
// save would find it.
thread_local bool t_keepsNoBlocks = false;

// The write-behind buffer of a stream: the largest run of writes that reaches the file with one
// system call, and the largest file whose copy is made in memory.
constexpr size_t kPendingCapacity = size_t{64} << 20;
std::atomic<int> g_openStreams{0};

[[noreturn]] void Throw(Op op, int error, const std::string& what) {
    throw StreamError(op, error, what + ": " + std::strerror(error));
}

std::string ToUtf8(const char16_t* path) {
    if (!path) return std::string();
    return korvi::Utf16ToUtf8(std::u16string(path));
}

std::u16string Resolve(const std::string& path8) {
    char* resolved = ::realpath(path8.c_str(), nullptr);
    if (!resolved) return std::u16string();
    std::u16string name = korvi::Utf8ToUtf16(resolved);
    std::free(resolved);
    return name;
}

// One positioned write system-call loop: stores every byte at `at` or throws.
void PWriteAll(int fd, const void* buffer, size_t count, uint64_t at, Op op, const char* what) {
    const char* p = static_cast<const char*>(buffer);
    while (count > 0) {
        ++g_systemWrites;
        ssize_t n = ::pwrite(fd, p, count, static_cast<off_t>(at));
        if (n < 0) {
            if (errno == EINTR) continue;
            Throw(op, errno, what);
        }
        if (n == 0) Throw(op, EIO, what);
        p += n;
        at += static_cast<uint64_t>(n);
        count -= static_cast<size_t>(n);
    }
}

void SyncFd(int fd, Op op, const char* what) {
    ++g_syncs;
    if (g_failSync.Hit()) Throw(op, g_injectedError.load(), std::string(what) + " (injected)");
    if (::fsync(fd) != 0) Throw(op, errno, what);
}

void NoteSync(const std::string& path8) {
    if (g_recording.load()) Note("sync " + path8);
}

std::string FolderOf(const std::string& path8) {
    size_t slash = path8.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path8.substr(0, slash);
}

// Best effort: the rename is already done, so a folder that cannot be synced does not undo it.
void SyncFolderNow(const std::string& folder) {
    ++g_folderSyncs;
    int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) return;
    (void)::fsync(dfd);
    ::close(dfd);
}

// The folder of a renamed file: synced now, or at the end of the thread's batch.
void SyncFolder(const std::string& path8) {
    if (t_folderBatch.depth > 0) {
        t_folderBatch.folders.insert(FolderOf(path8));
        return;
    }
    SyncFolderNow(FolderOf(path8));
}

// Reads exactly `count` bytes at `at` of a copy's source, or throws.
void PReadAll(int fd, char* buffer, size_t count, uint64_t at) {
    while (count > 0) {
        ++g_systemReads;
        ssize_t n = ::pread(fd, buffer, count, static_cast<off_t>(at));
        if (n < 0) {
            if (errno == EINTR) continue;
            Throw(Op::Copy, errno, "copy read");
        }
        if (n == 0) Throw(Op::Copy, EIO, "copy read: the source ended early");
        buffer += n;
        at += static_cast<uint64_t>(n);
        count -= static_cast<size_t>(n);
    }
}

// Byte ranges [first, second), disjoint and not touching.
using Spans = std::map<uint64_t, uint64_t>;

void AddSpan(Spans& spans, uint64_t from, uint64_t to) {
    if (from >= to) return;
    auto it = spans.upper_bound(from);
    if (it != spans.begin() && std::prev(it)->second >= from) {
        --it;
        from = it->first;
        to = std::max(to, it->second);
        it = spans.erase(it);
    }
    while (it != spans.end() && it->first <= to) {
        to = std::max(to, it->second);
        it = spans.erase(it);
    }
    spans.emplace_hint(it, from, to);
}

void RemoveSpan(Spans& spans, uint64_t from, uint64_t to) {
    if (from >= to || spans.empty()) return;
    auto it = spans.upper_bound(from);
    if (it != spans.begin()) {
        auto before = std::prev(it);
        if (before->second > from) {
            const uint64_t end = before->second;
            if (before->first == from)
                spans.erase(before);
            else
                before->second = from;
            if (end > to) {
                spans.emplace(to, end);
                return;
            }
        }
    }
    while (it != spans.end() && it->first < to) {
        if (it->second > to) {
            const uint64_t end = it->second;
            spans.erase(it);
            spans.emplace(to, end);
            return;
        }
        it = spans.erase(it);
    }
}

// Calls f(from, to) for each stretch of [from, to) that none of the spans of `sets` covers, in
// ascending order.
template <class F>
void ForEachGap(std::initializer_list<const Spans*> sets, uint64_t from, uint64_t to, F&& f) {
    uint64_t pos = from;
    while (pos < to) {
        uint64_t covered = pos;
        uint64_t next = to;
        for (const Spans* spans : sets) {
            auto it = spans->upper_bound(pos);
            if (it != spans->end()) next = std::min(next, it->first);
            if (it != spans->begin() && std::prev(it)->second > pos)
                covered = std::max(covered, std::prev(it)->second);
        }
        if (covered > pos) {
            pos = covered;
            continue;
        }
        f(pos, next);
        pos = next;
    }
}

bool Overlaps(const Spans& spans, uint64_t from, uint64_t to) {
    auto it = spans.lower_bound(to);
    return it != spans.begin() && std::prev(it)->second > from;
}

// Copies the whole content of `from` into `to` from offset 0 with positioned I/O.
void CopyFd(int from, int to, Op op) {
    constexpr size_t kChunk = 1 << 20;
    std::unique_ptr<char[]> chunk(new char[kChunk]);
    uint64_t at = 0;
    for (;;) {
        ++g_reads;
        if (g_failRead.Hit()) Throw(op, EIO, "copy read (injected)");
        ++g_systemReads;
        ssize_t n = ::pread(from, chunk.get(), kChunk, static_cast<off_t>(at));
        if (n < 0) {
            if (errno == EINTR) continue;
            Throw(op, errno, "copy read");
        }
        if (n == 0) break;
        ++g_writes;
        if (g_failWrite.Hit()) {
            // A torn chunk: the first half reaches the file, then the device gives up.
            if (g_partialWrite.load() && n > 1)
                PWriteAll(to, chunk.get(), static_cast<size_t>(n) / 2, at, op, "copy write");
            Throw(op, g_injectedError.load(), "copy write (injected)");
        }
        PWriteAll(to, chunk.get(), static_cast<size_t>(n), at, op, "copy write");
        at += static_cast<uint64_t>(n);
    }
    if (::ftruncate(to, static_cast<off_t>(at)) != 0) Throw(op, errno, "copy size");
}

// The closes of replaced files' descriptors, made on a thread of their own: the close of the last
// descriptor of a file that a rename replaced is where the system frees that file's content, which
// costs about as much as writing it, and nothing waits for it. A few descriptors at most wait. The
// thread starts with the first one and is never stopped: the process's end closes whatever is left,
// as it does every descriptor. A process made by fork has no such thread and closes its own.
class Closer {
public:
    // Closes `fd` soon, or at once when the thread cannot take it.
    static void Hand(int fd) noexcept {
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
        ::close(fd);
    }

    // Returns once every descriptor handed so far is closed.
    static void Wait() {
        Closer& closer = Get();
        std::unique_lock<std::mutex> lock(closer.m_lock);
        if (closer.m_owner != ::getpid()) {
            // No thread of this process took them.
            for (int fd : closer.m_waiting) ::close(fd);
            closer.m_waiting.clear();
            return;
        }
        closer.m_idle.wait(lock, [&] { return closer.m_waiting.empty() && closer.m_closing == 0; });
    }

private:
    // Enough to keep up with a save batch's renames; beyond that the caller closes its own.
    static constexpr size_t kMostWaiting = 64;

    // Made once and never destroyed, so that the thread may outlive every static object.
    static Closer& Get() {
        static Closer* closer = new Closer;
        return *closer;
    }

    // Under m_lock: the thread of this process runs.
    bool Start() noexcept {
        const pid_t self = ::getpid();
        if (m_owner == self) return true;
        if (m_owner != 0) {
            // A copy of the parent made by fork: its thread is not here.
            for (int fd : m_waiting) ::close(fd);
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

    void Run(pid_t self) {
        std::unique_lock<std::mutex> lock(m_lock);
        for (;;) {
            m_wake.wait(lock, [&] { return !m_waiting.empty(); });
            if (m_owner != self) return;
            std::vector<int> batch;
            batch.swap(m_waiting);
            m_closing = batch.size();
            lock.unlock();
            for (int fd : batch) ::close(fd);
            lock.lock();
            m_closing = 0;
            if (m_waiting.empty()) m_idle.notify_all();
        }
    }

    std::mutex m_lock;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::vector<int> m_waiting;
    size_t m_closing = 0;
    pid_t m_owner = 0; // the process whose thread closes the waiting descriptors
};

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
        static SyncCrew* crew = new SyncCrew;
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

// ---- names --------------------------------------------------------------------------------------

korvi::FullName::FullName(const std::string& path8) : m_state(std::make_shared<State>()) {
    if (!path8.empty() && path8[0] == '/')
        m_state->path8 = path8;
    else
        m_state->name = Resolve(path8);
}

const std::u16string& korvi::FullName::Get() const {
    static const std::u16string none;
    if (!m_state) return none;
    if (!m_state->path8.empty()) {
        m_state->name = Resolve(m_state->path8);
        m_state->path8.clear();
    }
    return m_state->name;
}

// ---- life --------------------------------------------------------------------------------------

namespace {

// The blocks of pending runs that went, kept for the next files on this thread: a save writes file
// after file (a batch of them side by side), and a fresh block costs the system's pages anew every
// time its bytes are first written. A save batch holds the runs of up to 32 page files and of the
// storage's own files at once, so that many are kept: a batch after the first then finds a block in
// memory for each of its files.
thread_local korvi::SpareBlocks<40, (size_t{8} << 20), (size_t{24} << 20)> t_spareBlocks;
// The first block of a run that finds none kept: room for the save of a page file, so that a save
// seldom grows its block (a grown block is copied and its new pages taken afresh). The system
// gives a block's pages only where bytes are written.
constexpr size_t kFirstBlock = size_t{512} << 10;

} // namespace

CFMStreamExcp::Buffer::Buffer(Buffer&& other) noexcept : data(other.data), capacity(other.capacity) {
    other.data = nullptr;
    other.capacity = 0;
}

CFMStreamExcp::Buffer& CFMStreamExcp::Buffer::operator=(Buffer&& other) noexcept {
    if (this != &other) {
        Release();
        data = other.data;
        capacity = other.capacity;
        other.data = nullptr;
        other.capacity = 0;
    }
    return *this;
}

CFMStreamExcp::Buffer::~Buffer() { Release(); }

void CFMStreamExcp::Buffer::Reserve(size_t size) {
    if (size <= capacity) return;
    if (!data) {
        // The largest kept block; a smaller one grows as any other.
        data = static_cast<char*>(t_spareBlocks.Take(0, SIZE_MAX, capacity));
        if (size <= capacity) return;
        if (!data) {
            const size_t first = std::max(size, kFirstBlock);
            data = static_cast<char*>(std::malloc(first));
            if (data) {
                capacity = first;
                return;
            }
        }
    }
    size_t grown = std::max(size, capacity + capacity / 2);
    void* block = std::realloc(data, grown);
    if (!block) {
        grown = size;
        block = std::realloc(data, grown);
        if (!block) throw std::bad_alloc();
    }
    data = static_cast<char*>(block);
    capacity = grown;
}

void CFMStreamExcp::Buffer::Release() noexcept {
    if (t_keepsNoBlocks)
        std::free(data);
    else
        t_spareBlocks.Give(data, capacity);
    data = nullptr;
    capacity = 0;
}

CFMStreamExcp::~CFMStreamExcp() {
    if (m_temporary) {
        Discard();
    } else if (m_fd >= 0) {
        FlushQuietly();
        CloseFd();
    }
}

CFMStreamExcp::CFMStreamExcp(CFMStreamExcp&& other) noexcept
    : m_fd(other.m_fd), m_pos(other.m_pos), m_pending(std::move(other.m_pending)),
      m_pendingAt(other.m_pendingAt), m_pendingLength(other.m_pendingLength), m_copyFd(other.m_copyFd),
      m_copySize(other.m_copySize), m_held(std::move(other.m_held)), m_dropped(std::move(other.m_dropped)),
      m_onFile(std::move(other.m_onFile)), m_readOnly(other.m_readOnly), m_temporary(other.m_temporary),
      m_path8(std::move(other.m_path8)), m_name(std::move(other.m_name)) {
    other.m_copyFd = -1;
    other.Reset();
}

CFMStreamExcp& CFMStreamExcp::operator=(CFMStreamExcp&& other) noexcept {
    if (this != &other) {
        if (m_temporary) {
            Discard();
        } else if (m_fd >= 0) {
            FlushQuietly();
            CloseFd();
        }
        m_fd = other.m_fd;
        m_pos = other.m_pos;
        m_pending = std::move(other.m_pending);
        m_pendingAt = other.m_pendingAt;
        m_pendingLength = other.m_pendingLength;
        m_copyFd = other.m_copyFd;
        m_copySize = other.m_copySize;
        m_held = std::move(other.m_held);
        m_dropped = std::move(other.m_dropped);
        m_onFile = std::move(other.m_onFile);
        other.m_copyFd = -1;
        m_readOnly = other.m_readOnly;
        m_temporary = other.m_temporary;
        m_path8 = std::move(other.m_path8);
        m_name = std::move(other.m_name);
        other.Reset();
    }
    return *this;
}

void CFMStreamExcp::Reset() noexcept {
    EndCopy();
    m_fd = -1;
    m_pos = 0;
    m_pendingAt = 0;
    m_pendingLength = 0;
    m_readOnly = false;
    m_temporary = false;
    m_path8.clear();
    m_name.clear();
}

void CFMStreamExcp::CloseFd() noexcept {
    EndCopy();
    if (m_fd < 0) return;
    ::close(m_fd);
    --g_openStreams;
    m_fd = -1;
}

// ---- the pending run ----------------------------------------------------------------------------

void CFMStreamExcp::Flush() {
    if (m_copyFd >= 0)
        FlushCopy();
    else if (m_pendingLength == 0)
        return;
    else
        PWriteAll(m_fd, m_pending.data, m_pendingLength, m_pendingAt, Op::Write, "write");
    EndCopy();
    m_pendingLength = 0;
    // A file that stays keeps no buffer it no longer needs.
    if (!m_temporary) m_pending.Release();
}

void CFMStreamExcp::FlushQuietly() noexcept {
    try {
        if (m_fd >= 0) Flush();
    } catch (...) {
    }
}

void CFMStreamExcp::EndCopy() noexcept {
    if (m_copyFd >= 0) ::close(m_copyFd);
    m_copyFd = -1;
    m_copySize = 0;
    m_held.clear();
    m_dropped.clear();
    m_onFile.clear();
}

void CFMStreamExcp::FetchCopied(uint64_t from, uint64_t to, bool zeroDropped) {
    // A copy's run starts at 0 and ends at m_pendingLength.
    to = std::min<uint64_t>(to, m_pendingLength);
    std::vector<std::pair<uint64_t, uint64_t>> gaps;
    auto note = [&](uint64_t b, uint64_t e) { gaps.emplace_back(b, e); };
    if (zeroDropped) {
        for (const auto& [b, e] : m_dropped) {
            if (e <= from || b >= to) continue;
            ForEachGap({&m_held, &m_onFile}, std::max(b, from), std::min(e, to), note);
        }
        for (const auto& [b, e] : gaps) {
            std::memset(m_pending.data + b, 0, static_cast<size_t>(e - b));
            AddSpan(m_held, b, e);
        }
        gaps.clear();
    }
    // What lies beyond the source was written (the run only grows by writes that go on from it):
    // anything else there reads as zeros, as in a file.
    const uint64_t copied = std::min(to, m_copySize);
    ForEachGap({&m_held, &m_dropped, &m_onFile}, std::max(from, copied), to, note);
    for (const auto& [b, e] : gaps) {
        std::memset(m_pending.data + b, 0, static_cast<size_t>(e - b));
        AddSpan(m_held, b, e);
    }
    gaps.clear();
    ForEachGap({&m_held, &m_dropped, &m_onFile}, from, copied, note);
    // A large stretch comes in with a read of its own. Small stretches that lie close together
    // come in with one read (through a scratch chunk, since the bytes between them are held
    // already), so that the reads follow the size of the content, not the number of writes
    // between its stretches.
    constexpr uint64_t kNear = uint64_t{64} << 10;
    constexpr size_t kChunk = size_t{1} << 20;
    auto small = [&](size_t k) { return gaps[k].second - gaps[k].first < kNear; };
    std::unique_ptr<char[]> scratch;
    for (size_t i = 0; i < gaps.size();) {
        size_t last = i;
        if (small(i))
            while (last + 1 < gaps.size() && small(last + 1) &&
                   gaps[last + 1].first - gaps[last].second < kNear)
                ++last;
        if (last == i) {
            PReadAll(m_copyFd, m_pending.data + gaps[i].first,
                     static_cast<size_t>(gaps[i].second - gaps[i].first), gaps[i].first);
        } else {
            if (!scratch) scratch.reset(new char[kChunk]);
            size_t g = i;
            for (uint64_t at = gaps[i].first; at < gaps[last].second;) {
                const size_t n = static_cast<size_t>(std::min<uint64_t>(kChunk, gaps[last].second - at));
                PReadAll(m_copyFd, scratch.get(), n, at);
                for (size_t k = g; k <= last && gaps[k].first < at + n; ++k) {
                    const uint64_t b = std::max(gaps[k].first, at);
                    const uint64_t e = std::min(gaps[k].second, at + n);
                    if (b < e)
                        std::memcpy(m_pending.data + b, scratch.get() + (b - at), static_cast<size_t>(e - b));
                }
                at += n;
                while (g <= last && gaps[g].second <= at) ++g;
            }
        }
        for (size_t k = i; k <= last; ++k) AddSpan(m_held, gaps[k].first, gaps[k].second);
        i = last + 1;
    }
}

void CFMStreamExcp::FlushCopy() {
    const uint64_t end = m_pendingLength;
    FetchCopied(0, end, false);
    // The dropped stretches are left out: the file gets its length first, so that they read as
    // zeros wherever they lie. The stretches written straight to the file are there already.
    if (!m_dropped.empty() && ::ftruncate(m_fd, static_cast<off_t>(end)) != 0)
        Throw(Op::Write, errno, "write");
    Spans skip = m_dropped;
    for (const auto& [b, e] : m_onFile) AddSpan(skip, b, e);
    ForEachGap({&skip}, 0, end, [&](uint64_t b, uint64_t e) {
        PWriteAll(m_fd, m_pending.data + b, static_cast<size_t>(e - b), b, Op::Write, "write");
    });
}

void CFMStreamExcp::DropContent(uint64_t offset, uint64_t count) {
    if (m_copyFd < 0 || count < kDropMinimum || offset >= m_pendingLength) return;
    AddSpan(m_dropped, offset, std::min<uint64_t>(offset + count, m_pendingLength));
}

void CFMStreamExcp::Put(const char* bytes, size_t count) {
    if (count == 0) return;
    const uint64_t end = m_pendingAt + m_pendingLength;
    // A large write into a copy goes straight to its place in the file: the buffer would only
    // pass it on.
    if (m_copyFd >= 0 && count >= kDirectWrite && m_pos <= end) {
        PWriteAll(m_fd, bytes, count, m_pos, Op::Write, "write");
        AddSpan(m_onFile, m_pos, m_pos + count);
        RemoveSpan(m_held, m_pos, m_pos + count);
        RemoveSpan(m_dropped, m_pos, m_pos + count);
        m_pendingLength = static_cast<size_t>(std::max(end, m_pos + count));
        m_pos += count;
        return;
    }
    // The bytes join the run when they start inside it or right behind it and the run stays
    // within the buffer.
    const bool joins = m_pendingLength > 0 && m_pos >= m_pendingAt && m_pos <= end &&
                       m_pos - m_pendingAt + count <= kPendingCapacity;
    if (!joins) {
        Flush();
        // Only a temporary file keeps writes pending: no one reads it before it is synced.
        if (!m_temporary || count >= kPendingCapacity) {
            PWriteAll(m_fd, bytes, count, m_pos, Op::Write, "write");
            m_pos += count;
            return;
        }
        m_pendingAt = m_pos;
    }
    const size_t at = static_cast<size_t>(m_pos - m_pendingAt);
    m_pending.Reserve(at + count);
    std::memcpy(m_pending.data + at, bytes, count);
    m_pendingLength = std::max(m_pendingLength, at + count);
    if (m_copyFd >= 0) {
        AddSpan(m_held, m_pos, m_pos + count);
        RemoveSpan(m_dropped, m_pos, m_pos + count);
        RemoveSpan(m_onFile, m_pos, m_pos + count);
    }
    m_pos += count;
}

void CFMStreamExcp::CheckOpen(Op op) const {
    if (m_fd < 0) throw StreamError(op, EBADF, "stream not open");
}

// ---- open and close -----------------------------------------------------------------------------

void CFMStreamExcp::Open(const char16_t* path, uint32_t mode, uint32_t /*options*/) {
    if (IsOpen()) Close();
    if (!path || !*path) throw StreamError(Op::Open, ENOENT, "open: empty path");
    int flags = 0;
    switch (mode & ~kModeShareFlag) {
    case kModeRead:
        flags = O_RDONLY;
        break;
    case kModeReadWrite:
        flags = O_RDWR;
        break;
    case kModeCreate:
    case kModeMakeEmpty:
        flags = O_RDWR | O_CREAT;
        break;
    default:
        throw StreamError(Op::Open, EINVAL, "open: unknown mode");
    }
    std::string path8 = ToUtf8(path);
    ++g_opens;
    // O_NONBLOCK keeps the open itself from waiting on a pipe; the file type is checked next. The
    // flag stays on: reads, writes, syncs and size changes of a regular file never wait on it.
    int fd = ::open(path8.c_str(), flags | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0) Throw(Op::Open, errno, "open " + path8);
    struct stat st;
    bool statOk = ::fstat(fd, &st) == 0;
    if (!statOk || !S_ISREG(st.st_mode)) {
        int error = !statOk ? errno : S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        ::close(fd);
        Throw(Op::Open, error, "open " + path8 + ": not a regular file");
    }
    // The file is emptied only after it is known to be a regular file; a new (or empty) one needs
    // no cut, which would only cost the file system work of its own.
    if ((flags & O_CREAT) && st.st_size != 0 && ::ftruncate(fd, 0) != 0) {
        int error = errno;
        ::close(fd);
        Throw(Op::Open, error, "open " + path8);
    }
    m_fd = fd;
    m_pos = 0;
    m_pendingLength = 0;
    ++g_openStreams;
    m_readOnly = (flags == O_RDONLY);
    m_temporary = false;
    m_path8 = path8;
    m_name = korvi::FullName(m_path8);
    // A file opened to be written is where the copies of its saves that never finished lie, beside
    // the name the saves replace (its full name).
    if (!m_readOnly) RemoveStaleCopies();
}

void CFMStreamExcp::RemoveStaleCopies() noexcept {
    try {
        const std::u16string& name = m_name.Get();
        if (!name.empty()) korvi::copies::RemoveStale(korvi::Utf16ToUtf8(name));
    } catch (...) {
    }
}

void CFMStreamExcp::Close() {
    if (m_fd < 0) return;
    if (m_temporary) {
        Discard();
        return;
    }
    // The pending run reaches the file before it is closed; a failure still releases the file.
    int error = 0;
    try {
        Flush();
    } catch (const StreamError& e) {
        error = e.Errno();
    }
    if (!m_readOnly) RemoveStaleCopies();
    int fd = m_fd;
    Reset();
    --g_openStreams;
    if (::close(fd) != 0 && errno != EINTR && error == 0) error = errno;
    if (error != 0) Throw(Op::Close, error, "close");
}

// ---- size and position --------------------------------------------------------------------------

uint64_t CFMStreamExcp::GetStreamSize() {
    CheckOpen(Op::Size);
    struct stat st;
    ++g_systemSizes;
    if (::fstat(m_fd, &st) != 0) Throw(Op::Size, errno, "size");
    // The pending run counts as written.
    return std::max(static_cast<uint64_t>(st.st_size), m_pendingAt + m_pendingLength);
}

void CFMStreamExcp::SetStreamSize(uint64_t size) {
    CheckOpen(Op::Size);
    if (m_readOnly) throw StreamError(Op::Size, EBADF, "set size: read-only stream");
    if (size > static_cast<uint64_t>(INT64_MAX)) throw StreamError(Op::Size, EFBIG, "set size");
    Flush();
    if (::ftruncate(m_fd, static_cast<off_t>(size)) != 0) Throw(Op::Size, errno, "set size");
}

uint64_t CFMStreamExcp::Seek(int64_t offset, int origin) {
    CheckOpen(Op::Seek);
    if (origin != 0 && origin != 1) throw StreamError(Op::Seek, EINVAL, "seek: unknown origin");
    const int64_t base = origin == 0 ? 0 : static_cast<int64_t>(m_pos);
    if ((offset < 0 && base < -offset) || (offset > 0 && offset > INT64_MAX - base))
        throw StreamError(Op::Seek, EINVAL, "seek");
    m_pos = static_cast<uint64_t>(base + offset);
    return m_pos;
}

uint64_t CFMStreamExcp::Tell() { return Seek(0, 1); }

// ---- reading and writing ------------------------------------------------------------------------

void CFMStreamExcp::Read(void* buffer, size_t count) {
    CheckOpen(Op::Read);
    ++g_reads;
    if (g_failRead.Hit()) throw StreamError(Op::Read, EIO, "read (injected)");
    // Bytes that are all pending come from the buffer; bytes partly pending are read from the file
    // once they are in it.
    if (m_pendingLength > 0 && m_pos < m_pendingAt + m_pendingLength && m_pos + count > m_pendingAt) {
        if (m_pos >= m_pendingAt && m_pos + count <= m_pendingAt + m_pendingLength &&
            !(m_copyFd >= 0 && Overlaps(m_onFile, m_pos, m_pos + count))) {
            if (m_copyFd >= 0) FetchCopied(m_pos, m_pos + count, true);
            std::memcpy(buffer, m_pending.data + (m_pos - m_pendingAt), count);
            m_pos += count;
            return;
        }
        Flush();
    }
    char* p = static_cast<char*>(buffer);
    while (count > 0) {
        ++g_systemReads;
        ssize_t n = ::pread(m_fd, p, count, static_cast<off_t>(m_pos));
        if (n < 0) {
            if (errno == EINTR) continue;
            Throw(Op::Read, errno, "read");
        }
        if (n == 0) {
            // Bytes pending beyond the end make the file longer (what lies between reads as 0).
            if (m_pendingLength > 0) {
                Flush();
                continue;
            }
            throw StreamError(Op::Read, EIO, "read: end of file before the requested bytes");
        }
        p += n;
        m_pos += static_cast<uint64_t>(n);
        count -= static_cast<size_t>(n);
    }
}

void CFMStreamExcp::Write(const void* buffer, size_t count) {
    CheckOpen(Op::Write);
    if (m_readOnly) throw StreamError(Op::Write, EBADF, "write: read-only stream");
    ++g_writes;
    if (g_failWrite.Hit()) {
        // A torn write: the first half reaches the file, then the device gives up.
        if (g_partialWrite.load() && count > 1) Put(static_cast<const char*>(buffer), count / 2);
        Throw(Op::Write, g_injectedError.load(), "write (injected)");
    }
    Put(static_cast<const char*>(buffer), count);
}

void CFMStreamExcp::Commit() {
    CheckOpen(Op::Sync);
    Flush();
    SyncFd(m_fd, Op::Sync, "commit");
    NoteSync(m_path8);
}

// The writes and syncs of one CommitAll: each run of `m_work` takes the next stream left, on the
// crew's threads and on the thread that waits.
class CFMStreamExcp::PendingCommit::Work {
public:
    explicit Work(const std::vector<CFMStreamExcp*>& streams) : m_streams(streams), m_errors(streams.size(), 0) {
        // The hooks decide first, in order, so that an injected failure hits the same stream however
        // the threads are scheduled.
        m_chosen.reserve(streams.size());
        for (size_t i = 0; i < streams.size(); ++i) {
            if (!streams[i] || streams[i]->m_fd < 0) {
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

void CFMStreamExcp::Copy(const char16_t* destination, uint32_t /*flags*/, bool failIfExists) {
    CheckOpen(Op::Copy);
    std::string dest8 = ToUtf8(destination);
    if (dest8.empty()) throw StreamError(Op::Copy, ENOENT, "copy: empty destination");
    int flags = O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK | (failIfExists ? O_EXCL : 0);
    int to = ::open(dest8.c_str(), flags, 0666);
    if (to < 0) Throw(Op::Copy, errno, "copy to " + dest8);
    struct stat st;
    if (::fstat(to, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(to);
        Throw(Op::Copy, EINVAL, "copy to " + dest8 + ": not a regular file");
    }
    try {
        struct stat self;
        if (::fstat(m_fd, &self) == 0 && self.st_dev == st.st_dev && self.st_ino == st.st_ino) {
            throw StreamError(Op::Copy, EINVAL, "copy onto itself");
        }
        Flush();
        CopyFd(m_fd, to, Op::Copy);
        SyncFd(to, Op::Copy, "copy sync");
    } catch (...) {
        ::close(to);
        throw;
    }
    if (::close(to) != 0 && errno != EINTR) Throw(Op::Copy, errno, "copy close");
}

// ---- safe replacement ---------------------------------------------------------------------------

void CFMStreamExcp::CreateTempBeside(const char16_t* target) {
    if (IsOpen()) Close();
    std::string target8 = ToUtf8(target);
    if (target8.empty()) throw StreamError(Op::Temp, ENOENT, "temporary: empty target");
    ++g_temps;
    if (g_failTemp.Hit()) throw StreamError(Op::Temp, EACCES, "temporary (injected)");
    // The copies of earlier saves that never finished go before this one makes its own.
    korvi::copies::RemoveStale(target8);
    std::string path8;
    int fd = korvi::copies::Make(target8, path8);
    if (fd < 0) Throw(Op::Temp, errno, "temporary beside " + target8);
    struct stat st;
    if (::stat(target8.c_str(), &st) == 0) (void)::fchmod(fd, st.st_mode & 07777);
    m_fd = fd;
    m_pos = 0;
    m_pendingLength = 0;
    ++g_openStreams;
    m_readOnly = false;
    m_temporary = true;
    m_path8 = std::move(path8);
    m_name = korvi::FullName(m_path8);
}

void CFMStreamExcp::CopyContentFrom(CFMStreamExcp& source) {
    CheckOpen(Op::Copy);
    source.CheckOpen(Op::Copy);
    if (m_readOnly) throw StreamError(Op::Copy, EBADF, "copy: read-only stream");
    source.Flush();
    // The whole content is replaced: what was pending here is stale.
    EndCopy();
    m_pendingLength = 0;
    m_pos = 0;
    struct stat st;
    ++g_systemSizes;
    if (::fstat(source.m_fd, &st) != 0) Throw(Op::Copy, errno, "copy size");
    const uint64_t size = static_cast<uint64_t>(st.st_size);
    if (!m_temporary || size > kPendingCapacity / 2) {
        CopyFd(source.m_fd, m_fd, Op::Copy);
        return;
    }
    // The copy is made in memory, with the reads, writes and failures of the chunks that a copy
    // on disk makes; its bytes come from the source as they are needed and reach the file with
    // the rest of the save.
    if (::ftruncate(m_fd, 0) != 0) Throw(Op::Copy, errno, "copy size");
    constexpr uint64_t kChunk = 1 << 20;
    for (uint64_t at = 0;;) {
        ++g_reads;
        if (g_failRead.Hit()) Throw(Op::Copy, EIO, "copy read (injected)");
        if (at >= size) break;
        ++g_writes;
        if (g_failWrite.Hit()) Throw(Op::Copy, g_injectedError.load(), "copy write (injected)");
        at += std::min(kChunk, size - at);
    }
    // Room for records that move to the end: the buffer's pages are taken only where bytes go.
    m_pending.Reserve(static_cast<size_t>(size + size / 2));
    const int fd = ::fcntl(source.m_fd, F_DUPFD_CLOEXEC, 0);
    if (fd < 0) Throw(Op::Copy, errno, "copy");
    m_copyFd = fd;
    m_copySize = size;
    m_pendingAt = 0;
    m_pendingLength = static_cast<size_t>(size);
}

void CFMStreamExcp::ReplaceFile(const char16_t* target) {
    CheckOpen(Op::Rename);
    std::string target8 = ToUtf8(target);
    if (target8.empty()) throw StreamError(Op::Rename, ENOENT, "rename: empty target");
    Flush();
    ++g_renames;
    if (g_failRename.Hit()) throw StreamError(Op::Rename, EIO, "rename (injected)");
    if (::rename(m_path8.c_str(), target8.c_str()) != 0) Throw(Op::Rename, errno, "rename to " + target8);
    if (g_recording.load()) Note("rename " + m_path8 + " " + target8);
    korvi::copies::Unmark(m_fd);
    SyncFolder(target8);
    m_temporary = false;
    m_pending.Release();
    m_path8 = target8;
    m_name = korvi::FullName(m_path8);
}

void CFMStreamExcp::DiscardReplaced() noexcept {
    if (m_temporary) {
        Discard();
        return;
    }
    EndCopy();
    if (m_fd >= 0) {
        // Nothing is flushed: the file's name is the new file's now, so nothing written to this one
        // could be read again. A failure of the close is ignored, as for every discarded stream.
        Closer::Hand(m_fd);
        --g_openStreams;
        m_fd = -1;
    }
    Reset();
}

void CFMStreamExcp::Discard() noexcept {
    // A file that stays gets what was written to it; a temporary one goes with its pending bytes.
    // The name goes before the descriptor, which marks the file as written until it is closed.
    if (!m_temporary) FlushQuietly();
    if (m_temporary && m_fd >= 0 && !m_path8.empty()) ::unlink(m_path8.c_str());
    CloseFd();
    Reset();
}

// ---- folder sync batches ------------------------------------------------------------------------

korvi::FolderSyncBatch::FolderSyncBatch() { ++t_folderBatch.depth; }

korvi::FolderSyncBatch::~FolderSyncBatch() {
    if (--t_folderBatch.depth > 0) return;
    const std::set<std::string> folders = std::exchange(t_folderBatch.folders, {});
    for (const std::string& folder : folders) SyncFolderNow(folder);
}

// ---- hooks --------------------------------------------------------------------------------------

namespace korvi::test {

void FailWriteAt(int n, bool partial) {
    g_partialWrite.store(partial);
    g_failWrite.left.store(n > 0 ? n : 0);
}
void FailReadAt(int n) { g_failRead.left.store(n > 0 ? n : 0); }
void FailSyncAt(int n) { g_failSync.left.store(n > 0 ? n : 0); }
void FailRenameAt(int n) { g_failRename.left.store(n > 0 ? n : 0); }
void FailTempAt(int n) { g_failTemp.left.store(n > 0 ? n : 0); }

void InjectErrorNumber(int error) { g_injectedError.store(error); }

void ClearStreamFailures() {
    g_injectedError.store(EIO);
    g_failWrite.left.store(0);
    g_failRead.left.store(0);
    g_failSync.left.store(0);
    g_failRename.left.store(0);
    g_failTemp.left.store(0);
    g_partialWrite.store(false);
}

StreamCounters GetStreamCounters() {
    StreamCounters c;
    c.writes = g_writes.load();
    c.reads = g_reads.load();
    c.syncs = g_syncs.load();
    c.renames = g_renames.load();
    c.temps = g_temps.load();
    c.opens = g_opens.load();
    c.systemWrites = g_systemWrites.load();
    c.systemReads = g_systemReads.load();
    c.systemSizes = g_systemSizes.load();
    c.folderSyncs = g_folderSyncs.load();
    return c;
}

void ResetStreamCounters() {
    g_writes.store(0);
    g_reads.store(0);
    g_syncs.store(0);
    g_renames.store(0);
    g_temps.store(0);
    g_opens.store(0);
    g_systemWrites.store(0);
    g_systemReads.store(0);
    g_systemSizes.store(0);
    g_folderSyncs.store(0);
}

int OpenStreamCount() { return g_openStreams.load(); }

void WaitForClosing() { Closer::Wait(); }

void RecordStreamEvents(bool on) {
    std::lock_guard<std::mutex> lock(g_eventsLock);
    if (on) g_events.clear();
    g_recording.store(on);
}

std::vector<std::string> StreamEvents() {
    std::lock_guard<std::mutex> lock(g_eventsLock);
    return g_events;
}

} // namespace korvi::test
