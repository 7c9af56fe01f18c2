// What the file's own sources share (its life and header, its block area, its saves, its
// read-ahead): the little-endian words of the stored layout and the guards that turn stream failures
// into this unit's errors (how a file is read, its header and its chain of blocks, is
// VantuFile_Layout.h). Each of those files is the unit "VantuFile", so that a failure reads alike
// whichever of them raised it; no other file includes this.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include "codec/ErrorUtil.h"
#include "core/LogOnly.h"
#include "core/VantuFile.h"
#include "korvi/korvi.h"

namespace vantu::vfile {

using korvi::StreamError;

constexpr uint64_t kU32Max = 0xFFFFFFFFu;

inline void PutU32(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

inline uint32_t GetU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// A block for `n` bytes of a block area: one of the blocks this thread keeps when one fits without
// much to spare, else a new one; `capacity` comes back as its size. Null when memory is short.
CVantuFile::Block BlockFor(size_t n, size_t& capacity) noexcept;

// A failure of the system on `file`: `code` with `message`, or, where the failure has no message
// of its own, one that names the file and the system's reason ("...: No space left on device"), so
// that a caller can tell a full disk from a broken one.
[[noreturn]] inline void RaiseFileFailure(int line, RECERR code, const char* message, const std::u16string& file,
                                   int error) {
    if (message && *message) vantu::Raise(code, message, 0, VANTU_UNIT, line);
    const std::u16string text = file + u": " + korvi::Utf8ToUtf16(std::strerror(error));
    vantu::RaiseW(code, text.c_str(), 0, VANTU_UNIT, line);
}

// A stream failure on `file`, as RaiseFileFailure gives it; a scratch file's failure (OfScratch)
// says after the file's name why it failed and where the scratch lies: in the message where the
// failure has no message of its own, else in a log line of its own, so that the failure keeps its
// message and the log still tells a full scratch folder from a broken file.
[[noreturn]] inline void RaiseStreamFailure(int line, RECERR code, const char* message,
                                            const std::u16string& file, const StreamError& e) {
    if (e.OfScratch()) {
        const std::u16string text = file + u": " + korvi::Utf8ToUtf16(e.what());
        if (!message || !*message) vantu::RaiseW(code, text.c_str(), 0, VANTU_UNIT, line);
        vantu::LogOnly(VANTU_UNIT, line, korvi::Utf16ToUtf8(text).c_str(), code, 0);
    }
    RaiseFileFailure(line, code, message, file, e.Errno());
}

// A file refused because another open writes it is the same answer whatever the operation that
// met it: L_ERROR_FILE_OPEN, the message naming the file and saying so. So is a file that the
// parent of this process opened (made by fork since): L_ERROR_FILE, "PATH: opened by the parent
// process".
inline void RaiseIfHeldElsewhere(int line, const StreamError& e) {
    if (e.GetOp() == StreamError::Op::Lock) vantu::Raise(L_ERROR_FILE_OPEN, e.what(), 0, VANTU_UNIT, line);
    if (e.GetOp() == StreamError::Op::Inherited) vantu::Raise(L_ERROR_FILE, e.what(), 0, VANTU_UNIT, line);
}

// Runs f. A CLError passes on stamped with this unit and line; a stream failure on `file` becomes
// `code` with `message` (RaiseFileFailure), a refusal because another open writes the file
// L_ERROR_FILE_OPEN (RaiseIfHeldElsewhere); any other failure becomes `otherCode` with an empty
// message. The path form gives the 16-bit path as the message.
template <class F>
decltype(auto) Guard(int line, RECERR code, const char* message, RECERR otherCode, const std::u16string& file,
                     F&& f) {
    return vantu::GuardWith<StreamError>(
        VANTU_UNIT, line, std::forward<F>(f),
        [&](const StreamError& e) {
            RaiseIfHeldElsewhere(line, e);
            RaiseStreamFailure(line, code, message, file, e);
        },
        [&] { vantu::Raise(otherCode, "", 0, VANTU_UNIT, line); });
}

template <class F>
decltype(auto) GuardPath(int line, RECERR code, const std::u16string& path, RECERR otherCode, F&& f) {
    return vantu::GuardWith<StreamError>(
        VANTU_UNIT, line, std::forward<F>(f),
        [&](const StreamError& e) {
            RaiseIfHeldElsewhere(line, e);
            if (e.OfScratch()) {
                const std::string text = korvi::Utf16ToUtf8(path) + ": " + e.what();
                vantu::LogOnly(VANTU_UNIT, line, text.c_str(), code, 0);
            }
            vantu::RaiseW(code, path.c_str(), 0, VANTU_UNIT, line);
        },
        [&] { vantu::Raise(otherCode, "", 0, VANTU_UNIT, line); });
}

// Only stream failures are translated; everything else goes on as it is (the caller's guard
// decides). Used for the steps of an operation whose stream failures carry their own code.
template <class F>
decltype(auto) StreamStep(int line, RECERR code, const char* message, const std::u16string& file, F&& f) {
    try {
        return f();
    } catch (const StreamError& e) {
        RaiseIfHeldElsewhere(line, e);
        RaiseStreamFailure(line, code, message, file, e);
    }
}
} // namespace vantu::vfile

#define FILE_GUARD(code, message, ...) Guard(__LINE__, (code), (message), (code), m_path, [&]() { __VA_ARGS__ })
#define FILE_GUARD2(code, message, other, ...)                                                               \
    Guard(__LINE__, (code), (message), (other), m_path, [&]() { __VA_ARGS__ })
#define PATH_GUARD(code, other, ...) GuardPath(__LINE__, (code), m_path, (other), [&]() { __VA_ARGS__ })
#define STREAM_STEP(code, message, ...) StreamStep(__LINE__, (code), (message), m_path, [&]() { __VA_ARGS__ })
#define FAIL(code, message) V_RAISE((code), (message), 0)
