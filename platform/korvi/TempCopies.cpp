// The marks of the copies that safe replacements write, and the removal of the ones left behind.
#include "TempCopies.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <limits.h>
#include <pthread.h>
#include <stdlib.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "FileLocks.h"
#include "FileThreads.h"
#include "Forks.h"
#include "korvi/FMStream.h"

namespace {

constexpr char kMark[] = ".tmp-";
constexpr size_t kUnique = 6; // the characters mkostemp puts in place of "XXXXXX"

std::atomic<void (*)(const std::string&)> g_onCopyMade{nullptr};
std::atomic<bool> g_following{false}; // a folder has been followed in this process

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

bool IsUniqueChar(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// `name` is ".NAME.tmp-" (the prefix) followed by exactly six letters or digits.
bool IsCopyName(const char* name, const std::string& prefix) {
    if (std::strncmp(name, prefix.c_str(), prefix.size()) != 0) return false;
    const char* unique = name + prefix.size();
    for (size_t i = 0; i < kUnique; ++i)
        if (!IsUniqueChar(unique[i])) return false;
    return unique[kUnique] == '\0';
}

// `name` is the copy of some file's save: ".", a name, the mark and six letters or digits.
bool IsAnyCopyName(const char* name, size_t length) {
    constexpr size_t kMarkLength = sizeof kMark - 1;
    if (length < 2 + kMarkLength + kUnique || name[0] != '.') return false;
    const char* unique = name + length - kUnique;
    if (std::memcmp(unique - kMarkLength, kMark, kMarkLength) != 0) return false;
    for (size_t i = 0; i < kUnique; ++i)
        if (!IsUniqueChar(unique[i])) return false;
    return true;
}

// Removes the copy `name` of the folder `dfd` when no save holds it. A save holds its copy's write
// lock for as long as it writes it, so a read lock is refused exactly while one runs; the name is
// removed under that lock, and only while it still names the file that was checked.
void RemoveIfStale(int dfd, const char* name) {
    const int fd = korvi::forks::Made(
        [&] { return ::openat(dfd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC); });
    if (fd < 0) return;
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1 &&
        korvi::locks::Set(fd, F_RDLCK, false)) {
        struct stat now;
        if (::fstatat(dfd, name, &now, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(st, now)) (void)::unlinkat(dfd, name, 0);
    }
    korvi::forks::Close(fd);
}

void Split(const std::string& target8, std::string& folder, std::string& base) {
    const size_t slash = target8.rfind('/');
    base = slash == std::string::npos ? target8 : target8.substr(slash + 1);
    folder = slash == std::string::npos ? std::string() : target8.substr(0, slash + 1);
}

// The folders already read, each with the names of the copies it holds, kept current by the
// system's notices (inotify) of every name made or removed in it since. A later look for the stale
// copies of a file there checks those names alone: a read of a folder makes the system walk all
// its names, and with an open, a save and a close of each of many files in one folder, reading it
// every time costs the square of the files.
//
// A copy stays a name to check until a notice says it went, whether its save still ran when it was
// last checked or not: a save that dies changes nothing in the folder. A folder is followed only on
// a file system whose notices tell every change (not a network one, where the changes made on other
// machines go unnoticed) and only once it is followed is it read, so nothing made in between is
// missed. A lost notice (the queue overflowed) forgets every folder, and so does a child process:
// the notices go to one queue that it shares with its parent. When no file of the process is open
// any more, the folders are forgotten and the queue closed: nothing is held between uses.
class Folders {
public:
    struct Ticket {
        int watch = -1;
        uint64_t generation = 0;
    };

    // No longer followed, until the next read.
    void Forget() {
        Hold hold(*this);
        ForgetAll();
    }

    static Folders& Get() {
        // Never destroyed: a save on another thread may still look while the process ends.
        static Folders* const folders = new Folders;
        return *folders;
    }

    // When the folder `st` is followed and has been read, its copies' names that start with
    // `prefix` go to `names`, and true is returned.
    bool Copies(const struct stat& st, const std::string& prefix, std::vector<std::string>& names) {
        Hold hold(*this);
        if (m_queue < 0) return false;
        Drain();
        for (auto& [watch, folder] : m_folders) {
            if (folder.dev != st.st_dev || folder.ino != st.st_ino) continue;
            if (!folder.read) return false;
            folder.used = ++m_uses;
            for (const std::string& name : folder.copies)
                if (IsCopyName(name.c_str(), prefix)) names.push_back(name);
            return true;
        }
        return false;
    }

    // Follows the folder open on `dfd` (`st`) from now on, before it is read; false where it can't.
    bool Follow(int dfd, const struct stat& st, Ticket& ticket) {
        struct statfs fs;
        if (::fstatfs(dfd, &fs) != 0 || !TellsEveryChange(static_cast<unsigned long>(fs.f_type))) return false;
        Hold hold(*this);
        if (m_queue < 0 && !Open()) return false;
        Drain();
        if (m_queue < 0) return false;
        char self[32];
        std::snprintf(self, sizeof self, "/proc/self/fd/%d", dfd);
        const int watch = ::inotify_add_watch(
            m_queue, self, IN_CREATE | IN_MOVED_TO | IN_DELETE | IN_MOVED_FROM | IN_ONLYDIR);
        if (watch < 0) return false;
        Folder& folder = m_folders[watch];
        if (folder.generation == 0 || folder.dev != st.st_dev || folder.ino != st.st_ino) {
            folder = Folder{};
            folder.dev = st.st_dev;
            folder.ino = st.st_ino;
            folder.generation = ++m_generations;
        }
        folder.used = ++m_uses;
        ticket = {watch, folder.generation};
        ForgetOldest();
        return true;
    }

    // The copies' names that a read of the folder followed under `ticket` found.
    void Read(const Ticket& ticket, const std::vector<std::string>& names) {
        Hold hold(*this);
        const auto it = m_folders.find(ticket.watch);
        if (it == m_folders.end() || it->second.generation != ticket.generation) return;
        it->second.copies.insert(names.begin(), names.end());
        it->second.read = true;
    }

private:
    // The mutex, held for one call. A queue forgotten meanwhile goes to the closing thread once the
    // mutex is given back: that thread's lock is never taken under this one, so the two can each
    // be held across a fork in either order.
    class Hold {
    public:
        explicit Hold(Folders& folders) : m_folders(folders) { folders.m_mutex.lock(); }
        ~Hold() {
            const int retired = std::exchange(m_folders.m_retired, -1);
            m_folders.m_mutex.unlock();
            if (retired >= 0) korvi::threads::Closer::Hand(retired);
        }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        Folders& m_folders;
    };

    struct Folder {
        dev_t dev = 0;
        ino_t ino = 0;
        uint64_t generation = 0; // 0: not yet followed
        uint64_t used = 0;
        bool read = false;
        std::set<std::string> copies;
    };
    static constexpr size_t kFollowed = 64;

    Folders() {
        ::pthread_atfork([] { Get().m_mutex.lock(); }, [] { Get().m_mutex.unlock(); },
                         [] {
                             Folders& f = Get();
                             f.ForgetAll(true);
                             f.m_mutex.unlock();
                         });
    }

    static bool TellsEveryChange(unsigned long type) {
        switch (type) {
        case EXT4_SUPER_MAGIC: // also ext2 and ext3
        case XFS_SUPER_MAGIC:
        case BTRFS_SUPER_MAGIC:
        case F2FS_SUPER_MAGIC:
        case TMPFS_MAGIC:
        case OVERLAYFS_SUPER_MAGIC:
            return true;
        default:
            return false;
        }
    }

    bool Open() {
        if (m_unavailable) return false;
        m_queue = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        m_unavailable = m_queue < 0;
        if (!m_unavailable) g_following.store(true);
        return !m_unavailable;
    }

    // Applies every notice queued so far.
    void Drain() {
        constexpr size_t kLargest = sizeof(inotify_event) + NAME_MAX + 1;
        alignas(inotify_event) char buffer[16 * kLargest];
        for (;;) {
            const ssize_t got = ::read(m_queue, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) return; // nothing more (EAGAIN)
            for (const char* at = buffer; at < buffer + got;) {
                const auto* notice = reinterpret_cast<const inotify_event*>(at);
                at += sizeof(inotify_event) + notice->len;
                if (notice->mask & IN_Q_OVERFLOW) {
                    ForgetAll();
                    return;
                }
                const auto it = m_folders.find(notice->wd);
                if (it == m_folders.end()) continue;
                if (notice->mask & IN_IGNORED) {
                    m_folders.erase(it);
                    continue;
                }
                if (notice->len == 0 || (notice->mask & IN_ISDIR) ||
                    !IsAnyCopyName(notice->name, std::strlen(notice->name)))
                    continue;
                if (notice->mask & (IN_CREATE | IN_MOVED_TO))
                    it->second.copies.insert(notice->name);
                else
                    it->second.copies.erase(notice->name);
            }
            // A read that left room for another notice took all there were.
            if (static_cast<size_t>(got) + kLargest <= sizeof buffer) return;
        }
    }

    void ForgetOldest() {
        if (m_folders.size() <= kFollowed) return;
        auto oldest = m_folders.begin();
        for (auto it = m_folders.begin(); it != m_folders.end(); ++it)
            if (it->second.used < oldest->second.used) oldest = it;
        (void)::inotify_rm_watch(m_queue, oldest->first);
        m_folders.erase(oldest);
    }

    // The queue's close waits for the system to let go of its watches (milliseconds), so it is
    // left to the closing thread when the call ends; a child closes its copy at once, which waits
    // for nothing.
    void ForgetAll(bool inChild = false) {
        if (m_queue >= 0) {
            if (inChild || m_retired >= 0)
                ::close(m_queue);
            else
                m_retired = m_queue;
        }
        m_queue = -1;
        m_folders.clear();
    }

    std::mutex m_mutex;
    int m_queue = -1;
    int m_retired = -1; // a queue forgotten in the call under way, to be closed after it
    bool m_unavailable = false;
    uint64_t m_generations = 0;
    uint64_t m_uses = 0;
    std::unordered_map<int, Folder> m_folders; // by watch
};

// Closes what a look at one folder opened.
struct FolderHandle {
    int fd = -1;
    DIR* dir = nullptr; // once read: owns fd
    ~FolderHandle() {
        if (dir)
            ::closedir(dir);
        else if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

namespace korvi::copies {

int Make(const std::string& target8, std::string& path8) {
    std::string folder, base;
    Split(target8, folder, base);
    const std::string name = folder + "." + base + kMark + std::string(kUnique, 'X');
    // Between its making and its lock a new copy looks like one left behind: a removal that took it
    // then leaves its descriptor without a name, and another is made.
    constexpr int kTries = 8;
    for (int attempt = 1;; ++attempt) {
        std::vector<char> templ(name.begin(), name.end());
        templ.push_back('\0');
        const int fd = korvi::forks::Made([&] { return ::mkostemp(templ.data(), O_CLOEXEC); });
        if (fd < 0) return -1;
        struct stat st, named;
        const bool marked = korvi::locks::Set(fd, F_WRLCK, true);
        if (!marked || attempt == kTries ||
            (::fstat(fd, &st) == 0 && ::lstat(templ.data(), &named) == 0 && SameFile(st, named))) {
            path8 = templ.data();
            if (auto hook = g_onCopyMade.load()) hook(path8);
            return fd;
        }
        korvi::forks::Close(fd);
    }
}

void RemoveStale(const std::string& target8) noexcept {
    try {
        std::string folder, base;
        Split(target8, folder, base);
        if (base.empty()) return;
        const std::string prefix = "." + base + kMark;
        FolderHandle handle;
        handle.fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (handle.fd < 0) return;
        Folders& folders = Folders::Get();
        struct stat st;
        const bool identified = ::fstat(handle.fd, &st) == 0;
        std::vector<std::string> found;
        if (!identified || !folders.Copies(st, prefix, found)) {
            Folders::Ticket ticket;
            const bool followed = identified && folders.Follow(handle.fd, st, ticket);
            handle.dir = ::fdopendir(handle.fd);
            if (!handle.dir) return;
            // The names are gathered first: a folder read while its entries go may skip some. A
            // followed folder keeps the copies of every file in it.
            while (const dirent* entry = ::readdir(handle.dir))
                if ((entry->d_type == DT_REG || entry->d_type == DT_UNKNOWN) &&
                    (followed ? IsAnyCopyName(entry->d_name, std::strlen(entry->d_name))
                              : IsCopyName(entry->d_name, prefix)))
                    found.emplace_back(entry->d_name);
            if (followed) {
                folders.Read(ticket, found);
                found.erase(std::remove_if(found.begin(), found.end(),
                                           [&](const std::string& name) { return !IsCopyName(name.c_str(), prefix); }),
                            found.end());
            }
        }
        for (const std::string& name : found) RemoveIfStale(handle.fd, name.c_str());
    } catch (...) {
        // Out of memory: the copies stay for the next time.
    }
}

void ForgetFolders() noexcept {
    if (!g_following.load()) return;
    try {
        Folders::Get().Forget();
    } catch (...) {
    }
}

} // namespace korvi::copies

void korvi::test::OnCopyMade(void (*hook)(const std::string& path8)) { g_onCopyMade.store(hook); }
