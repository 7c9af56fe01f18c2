// The file stream's reads and writes, size and position: the pending run of writes, a copy's run and
// the stretches it holds, fetches, leaves out or has on the file already, the read of a large range
// side by side, the copies from file to file, and the system-call loops under them.
#include "korvi/FMStream.h"
#include "Forks.h"
#include "StreamHooks.h"
#include "StreamIo.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "korvi/korvi.h"

using korvi::StreamError;
using Op = korvi::StreamError::Op;
using namespace korvi::hooks;
using namespace korvi::io;

namespace {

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

// A read of this many bytes or more is split among threads, in pieces of at least kPieceLeast,
// on kMostPieces threads at most (the calling one among them).
constexpr size_t kSideBySideFrom = size_t{16} << 20;
constexpr size_t kPieceLeast = size_t{8} << 20;
constexpr size_t kMostPieces = 4;

// Reads all of [at, at + count) into `to`, counting its system calls in `reads`; false on an error
// or an end of file before.
bool ReadPiece(int fd, char* to, size_t count, uint64_t at, uint64_t& reads) noexcept {
    while (count > 0) {
        ++reads;
        const ssize_t n = ::pread(fd, to, count, static_cast<off_t>(at));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        to += n;
        at += static_cast<uint64_t>(n);
        count -= static_cast<size_t>(n);
    }
    return true;
}

} // namespace

bool korvi::io::ReadSideBySide(int fd, char* to, size_t count, uint64_t at, uint64_t& reads) noexcept {
    reads = 0;
    if (count < kSideBySideFrom) return false;
    const size_t pieces = std::min(kMostPieces, count / kPieceLeast);
    // Whole pages of memory each, the last piece what is left: rounded up by less than a page
    // beside a range of 16 MiB or more, every piece starts inside it.
    const size_t piece = (count / pieces + 4095) & ~size_t{4095};
    auto readPiece = [=](size_t i, uint64_t& calls) {
        const size_t from = i * piece;
        return ReadPiece(fd, to + from, std::min(piece, count - from), at + from, calls);
    };
    struct Helper {
        std::thread thread;
        uint64_t reads = 0;
        bool read = false;
    };
    Helper helpers[kMostPieces - 1];
    size_t started = 0;
    try {
        for (; started + 1 < pieces; ++started) {
            Helper& h = helpers[started];
            h.thread = std::thread([&h, &readPiece, i = started + 1] { h.read = readPiece(i, h.reads); });
        }
    } catch (...) {
        // No thread for the pieces from here on: this one reads them.
    }
    bool read = readPiece(0, reads);
    for (size_t i = started + 1; i < pieces; ++i) read = read && readPiece(i, reads);
    for (size_t i = 0; i < started; ++i) {
        helpers[i].thread.join();
        reads += helpers[i].reads;
        read = read && helpers[i].read;
    }
    return read;
}

bool korvi::ReadFileRange(int fd, void* to, size_t count, uint64_t at) noexcept {
    uint64_t reads = 0;
    return korvi::io::ReadSideBySide(fd, static_cast<char*>(to), count, at, reads) ||
           ReadPiece(fd, static_cast<char*>(to), count, at, reads);
}

uint64_t korvi::io::KernelCopy(int from, int to, uint64_t at, uint64_t count, Op op, bool& kernel) {
    // One call copies at most this much, so that the system's length limit is never reached.
    constexpr uint64_t kMostPerCall = uint64_t{1} << 30;
    uint64_t done = 0;
    while (kernel && done < count) {
        loff_t in = static_cast<loff_t>(at + done), out = in;
        ++g_systemWrites;
        const ssize_t n = ::copy_file_range(from, &in, to, &out,
                                            static_cast<size_t>(std::min(count - done, kMostPerCall)), 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            // The system cannot copy between these files (an older one, another kind of file
            // system): the caller copies the rest through memory.
            if (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP) {
                kernel = false;
                break;
            }
            Throw(op, errno, "copy");
        }
        if (n == 0) break;
        done += static_cast<uint64_t>(n);
    }
    return done;
}

namespace {

constexpr uint64_t kCopyChunk = uint64_t{1} << 20;

// Copies [at, at + count) of `from` to the same place in `to`: in the system while `kernel`
// holds, the rest through `chunk` (made when first needed). Returns the bytes copied, fewer only
// when the source ends first.
uint64_t CopySpan(int from, int to, uint64_t at, uint64_t count, Op op, bool& kernel,
                  std::unique_ptr<char[]>& chunk) {
    uint64_t done = KernelCopy(from, to, at, count, op, kernel);
    while (done < count) {
        if (!chunk) chunk.reset(new char[kCopyChunk]);
        ++g_systemReads;
        const ssize_t n = ::pread(from, chunk.get(), static_cast<size_t>(std::min(kCopyChunk, count - done)),
                                  static_cast<off_t>(at + done));
        if (n < 0) {
            if (errno == EINTR) continue;
            Throw(op, errno, "copy read");
        }
        if (n == 0) break;
        PWriteAll(to, chunk.get(), static_cast<size_t>(n), at + done, op, "copy write");
        done += static_cast<uint64_t>(n);
    }
    return done;
}

} // namespace

void korvi::io::CopyFd(int from, int to, uint64_t size, Op op) {
    // The bytes go from file to file inside the system, in the chunks (and with the failure
    // hooks) of a copy through memory: nothing of a large file passes through this process.
    bool kernel = true;
    std::unique_ptr<char[]> chunk;
    uint64_t at = 0;
    for (;;) {
        ++g_reads;
        if (g_failRead.Hit()) Throw(op, EIO, "copy read (injected)");
        if (at >= size) break;
        const uint64_t n = std::min(kCopyChunk, size - at);
        ++g_writes;
        if (g_failWrite.Hit()) {
            // A torn chunk: the first half reaches the file, then the device gives up.
            if (g_partialWrite.load() && n > 1) CopySpan(from, to, at, n / 2, op, kernel, chunk);
            Throw(op, g_injectedError.load(), "copy write (injected)");
        }
        const uint64_t copied = CopySpan(from, to, at, n, op, kernel, chunk);
        at += copied;
        if (copied < n) break; // the source was shorter than it said
    }
    if (::ftruncate(to, static_cast<off_t>(at)) != 0) Throw(op, errno, "copy size");
}

// ---- the pending run ----------------------------------------------------------------------------

void CFMStreamExcp::Flush() {
    try {
        if (m_copyFd >= 0)
            FlushCopy();
        else if (m_pendingLength == 0)
            return;
        else
            PWriteAll(m_fd, m_pending.data, m_pendingLength, m_pendingAt, Op::Write, "write");
    } catch (const StreamError& e) {
        Rethrow(e);
    }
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
    korvi::forks::Close(m_copyFd);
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
    // Large stretches of the source that nothing replaced go from file to file inside the system:
    // they never pass through the buffer (whose pages they would cost), and a retry after a
    // failure finds them in the file.
    constexpr uint64_t kKernelCopy = uint64_t{1} << 20;
    std::vector<std::pair<uint64_t, uint64_t>> far;
    ForEachGap({&m_held, &m_dropped, &m_onFile}, 0, std::min<uint64_t>(end, m_copySize), [&](uint64_t b, uint64_t e) {
        if (e - b >= kKernelCopy) far.emplace_back(b, e);
    });
    bool kernel = true;
    for (const auto& [b, e] : far) {
        const uint64_t copied = KernelCopy(m_copyFd, m_fd, b, e - b, Op::Write, kernel);
        AddSpan(m_onFile, b, b + copied);
        if (!kernel) break;
    }
    // The rest (and whatever the system could not copy) comes in through the buffer.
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
    if (m_copyFd < 0 || m_copySize > kCopyDropsStale || count < kDropMinimum || offset >= m_pendingLength) return;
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
    // within the buffer (a copy's run holds only what was written or fetched, whatever the file's
    // size). A large write joins no other run: it goes to the file at once, after the run.
    const bool joins = m_pendingLength > 0 && m_pos >= m_pendingAt && m_pos <= end &&
                       (m_copyFd >= 0 || (count < kDirectWrite && m_pos - m_pendingAt + count <= kPendingCapacity));
    if (!joins) {
        Flush();
        // Only a temporary file keeps writes pending: no one reads it before it is synced. The
        // buffer would only pass a large write on, and take fresh pages of memory for it.
        if (!m_temporary || count >= kDirectWrite) {
            PWriteAll(m_fd, bytes, count, m_pos, Op::Write, "write");
            if (!m_temporary) NoteOp(int(korvi::test::FileOp::Kind::Write), m_path8, m_pos, bytes, count);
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
    if (m_forks != korvi::forks::Count()) RefuseInherited();
}

// ---- size and position --------------------------------------------------------------------------

uint64_t CFMStreamExcp::GetStreamSize() {
    CheckOpen(Op::Size);
    if (m_shareGiven) TakeShareAgain();
    // Nothing of this process writes through a read-only stream, and the open looked at the file
    // just before: the size it found answers the first question.
    if (m_openedSize != kNoSize) return std::exchange(m_openedSize, kNoSize);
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
    try {
        CheckRoom(Op::Size, size);
        if (::ftruncate(m_fd, static_cast<off_t>(size)) != 0) Throw(Op::Size, errno, "set size");
    } catch (const StreamError& e) {
        Rethrow(e);
    }
    if (!m_temporary) NoteOp(int(korvi::test::FileOp::Kind::Size), m_path8, size, nullptr, 0);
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
    if (m_shareGiven) TakeShareAgain();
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
    uint64_t pieces = 0;
    const bool read = ReadSideBySide(m_fd, p, count, m_pos, pieces);
    g_systemReads += static_cast<int>(pieces);
    if (read) {
        m_pos += count;
        return;
    }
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
    try {
        if (g_failWrite.Hit()) {
            // A torn write: the first half reaches the file, then the device gives up.
            if (g_partialWrite.load() && count > 1) Put(static_cast<const char*>(buffer), count / 2);
            Throw(Op::Write, g_injectedError.load(), "write (injected)");
        }
        CheckRoom(Op::Write, m_pos + count);
        Put(static_cast<const char*>(buffer), count);
    } catch (const StreamError& e) {
        Rethrow(e);
    }
}
