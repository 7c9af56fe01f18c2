// Runtime support used by the store: synchronisation, process and thread ids, the open-file
// limit, local time, UTF-8/UTF-16 conversion, allocation, 16-bit string helpers, paths and the
// diagnostics module. File streams are declared in FMStream.h.
//
// Every 16-bit text here is char16_t. Test hooks live in the korvi::test namespace.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

// ---- synchronisation -----------------------------------------------------------------------
// A recursive critical section. Opaque to callers; initialise before use, delete after (a
// zero-initialised section is also set up on first entry). Leaving a section the calling thread
// does not hold is ignored.
struct CRITICAL_SECTION {
    void* impl = nullptr;
};
typedef void* HANDLE;

void nsW32_InitializeCriticalSection(CRITICAL_SECTION* cs);
void nsW32_EnterCriticalSection(CRITICAL_SECTION* cs);
void nsW32_LeaveCriticalSection(CRITICAL_SECTION* cs);
void nsW32_DeleteCriticalSection(CRITICAL_SECTION* cs);
// True when the calling thread holds the section at least once.
bool nsW32_IsCriticalSectionHeld(CRITICAL_SECTION* cs);
// True when the calling thread holds the section exactly once and another thread waits for it:
// work that needs nothing the section guards is better done with the section given up.
bool nsW32_IsCriticalSectionWanted(CRITICAL_SECTION* cs);
// Leaves the section held once, as the last leave does, and has a waiter take it at once (rather
// than keeping it for a holder that comes straight back). Ignored unless held exactly once.
void nsW32_HandOverCriticalSection(CRITICAL_SECTION* cs);
// True when another thread waits for the section now, or waited for it since the section's count
// of waits was `since` (a count a holder kept from an earlier call: 0 for a section nobody waited
// for yet); `waits` is set to the count then. A thread alone gets its false from one look.
bool nsW32_IsCriticalSectionUsedSince(CRITICAL_SECTION* cs, uint64_t since, uint64_t* waits);

// A named mutex handle that nothing waits on: it only remembers its name. Returns null on failure.
HANDLE nsW32_CreateMutexA(void* securityAttributes, int initialOwner, const char* name);
int nsW32_CloseHandle(HANDLE handle);
// The name a mutex handle was created with (null for an unknown handle).
const char* nsW32_GetMutexName(HANDLE handle);

uint32_t nsW32_GetCurrentProcessId();
uint32_t nsW32_GetCurrentThreadId();

namespace korvi {
// The forks between the process that loaded the library and this one: 0 there, one more in each
// child made by fork. What was made under another count than the present one was made by a parent
// process, whose files this one neither writes nor holds (FMStream.h).
uint32_t ForkCount() noexcept;
} // namespace korvi

// ---- open-file limit and time ----------------------------------------------------------------
// The stream limit starts from the soft RLIMIT_NOFILE. _setmaxstdio accepts 20..8192 (else -1),
// raises the soft descriptor limit to newMax when the hard limit allows, and returns newMax.
int _getmaxstdio();
int _setmaxstdio(int newMax);
// localtime_r; 0 on success, EINVAL for null arguments.
int localtime_s(struct tm* result, const time_t* t);

// ---- UTF conversion ----------------------------------------------------------------------------
// Converts zero-terminated UTF-8 into zero-terminated UTF-16; invalid input becomes U+FFFD.
class Utf8toUtf16 {
public:
    explicit Utf8toUtf16(const char* utf8);
    const char16_t* c_str() const { return m_text.c_str(); }
    operator const char16_t*() const { return m_text.c_str(); }
    size_t length() const { return m_text.size(); }

private:
    std::u16string m_text;
};

// Converts zero-terminated UTF-16 into zero-terminated UTF-8; unpaired surrogates become U+FFFD.
class Utf8Str {
public:
    Utf8Str() = default;
    static Utf8Str ctorwide(const char16_t* wide);
    const char* c_str() const { return m_text.c_str(); }
    operator const char*() const { return m_text.c_str(); }
    size_t length() const { return m_text.size(); }

private:
    std::string m_text;
};

namespace korvi {
std::u16string Utf8ToUtf16(const std::string& utf8);
std::string Utf16ToUtf8(const std::u16string& text);
// Moves on with every write, temporary copy and rename of the process's streams: equal at two
// moments, no stream of this process wrote to a file or replaced one between them (a size change
// alone, without a write, shows in the file's size).
uint64_t FileChanges() noexcept;
} // namespace korvi

// ---- memory ------------------------------------------------------------------------------------
// malloc / realloc / free; null is a failed allocation. A zero size still gives a block.
void* D_RmAlloc(size_t size);
void* D_RmReAlloc(void* block, size_t size);
void D_RmFree(void* block);

namespace korvi {
// A block of at least kLargeBlock bytes that is about to be written whole, from its start on (a
// large record, a page file's block area): its pages are asked for as huge pages where the system
// gives them on request, so that filling it costs a page fault for every 2 MiB instead of every
// 4 KiB (ten thousand of them for the letters of a page of a million letters) and giving it back
// is as quick. Only whole huge pages inside the block are advised; the advice is a hint, and a
// smaller block, a system without it or one that refuses it changes nothing.
constexpr size_t kLargeBlock = size_t{32} << 20;
void AdviseLargeBlock(void* block, size_t bytes) noexcept;

// Large blocks kept for reuse on one thread. The allocator keeps a smaller block that is freed for
// reuse itself, but maps a block of kLargeBlock bytes or more for itself and gives it back to the
// system when it is freed: the next one comes fresh, a page fault and the zeroing of every page of
// it as its bytes are first written. A thread keeps one such block (the larger, when a second one
// comes; of at most kLargeBlockKept bytes) with its pages released lazily: the system takes them
// only when it runs short of memory, and until then they stay in place, so a block used again
// costs no fresh pages (a page the system took comes back zeroed when it is written). Blocks are
// std::malloc's; a block taken holds any bytes.
constexpr size_t kLargeBlockKept = size_t{320} << 20;
// The kept block when it has room for `need` bytes (at least kLargeBlock), its size in `capacity`;
// else null.
void* TakeLargeBlock(size_t need, size_t& capacity) noexcept;
// Keeps `block` of `capacity` bytes (kLargeBlock to kLargeBlockKept), or frees it.
void GiveLargeBlock(void* block, size_t capacity) noexcept;

// Reads every byte of [at, at + count) of the file open as `fd` into `to`, a large range in pieces
// side by side as a stream's read does; false on a failure or a file that ends before.
bool ReadFileRange(int fd, void* to, size_t count, uint64_t at) noexcept;
// Takes, at the first try, the readers' share of the file open read-only as `fd`, as a read-only
// stream's open does (FMStream.h): held until the descriptor closes, or handed with it to a stream
// (CFMStreamExcp::OpenReadOn). False, nothing held, while a save moves into the file; true on a
// file system without locks, where nothing is held.
bool TakeReadersShare(int fd) noexcept;
// Opens `path8` read-only (O_CLOEXEC, O_NONBLOCK) as a descriptor of the streams', which a child
// made by fork lets go of as it lets go of theirs (a share taken through it is the parent's alone);
// -1 with errno set when it cannot. CloseReadDescriptor closes such a descriptor.
int OpenReadDescriptor(const char* path8) noexcept;
void CloseReadDescriptor(int fd) noexcept;
} // namespace korvi

// ---- 16-bit strings and bounded formatting ----------------------------------------------------------
size_t nsWCrt_wcslen(const char16_t* s);
// wcsncpy: at most count units, padded with 0, not terminated when src has count units or more.
char16_t* nsWCrt_wcsncpy(char16_t* dest, const char16_t* src, size_t count);
// Formats like swprintf into at most count units (terminator included); only narrow format
// strings are supported (the output is read as UTF-8). Returns the number of units written
// without the terminator, or -1 when the output does not fit (the buffer then holds what fits).
int nsWCrt_swprintf(char16_t* buffer, size_t count, const char* format, ...);
// Copies src into dest of count units, always terminating; returns dest.
char16_t* wcscpy_r(char16_t* dest, size_t count, const char16_t* src);
// Bounded vsnprintf that always terminates (count > 0); returns the number of bytes written.
int vsprintf_r(char* buffer, size_t count, const char* format, va_list args);

// ---- paths -------------------------------------------------------------------------------------------
// Paths are worked out lexically on UTF-8 with '/': "." and ".." are resolved, relative inputs
// are taken from the working folder, nothing has to exist. Relative results use '/' and "..";
// the folder itself is ".". Full results carry no trailing '/' (except the root "/"). The buffer
// forms take `size` in 16-bit units and fail (empty buffer, false) when the result does not fit.
class CFMUtil {
public:
    // Path of `full` relative to the folder of the file `base`; empty on failure.
    static bool GetRelativePath(const char16_t* base, const char16_t* full, char16_t* buffer, size_t size);
    // Full path of `relative` taken from the folder of the file `base`; empty on failure.
    static bool GetFullPathFromRelative(const char16_t* base, const char16_t* relative, char16_t* buffer,
                                        size_t size);
    // Unbounded forms of the same (empty on failure).
    static std::u16string RelativePath(const std::u16string& base, const std::u16string& full);
    static std::u16string FullPathFromRelative(const std::u16string& base, const std::u16string& relative);
    // The folder of the file `base` when it is an absolute path of plain components (none empty,
    // "." or "..", no zero unit, no surrogate): FullPathFromRelative then gives folder + '/' +
    // relative for every relative path that IsPlainName accepts. False otherwise.
    static bool PlainFolderOf(std::u16string_view base, std::u16string& folder);
    // A relative path of plain components only.
    static bool IsPlainName(std::u16string_view relative);
    // Whether the two paths name one file: the same last component in one folder, however each path
    // reaches that folder (links followed). Unlike the rest this asks the system, about the folders
    // only (the file need not exist), and only when the last components agree; false when either
    // folder cannot be looked at.
    static bool NameOneFile(std::u16string_view a, std::u16string_view b);
};

// ---- diagnostics ---------------------------------------------------------------------------------------
struct ILogManager;
extern ILogManager* g_ILogManager;
extern void* g_RecLogModules[16];
// Creates diagnostics module n; returns 0 on success. The stand-in creates none, so the module
// entry stays null and the store's log formats nothing.
int KorviCreateModule(int n);

namespace korvi::test {
// Allocation failure injection for D_RmAlloc / D_RmReAlloc: the n-th call from now fails (1 = next).
void FailAllocationAfter(int n);
void ClearAllocationFailure();
// The largest size D_RmAlloc / D_RmReAlloc were asked for since the last reset (which gives it back).
size_t TakeLargestAllocation();
// Number of mutex handles currently open.
int OpenMutexCount();
// Override of the value _getmaxstdio gives; a negative value reads the process limit again.
void SetMaxStdio(int value);
} // namespace korvi::test
