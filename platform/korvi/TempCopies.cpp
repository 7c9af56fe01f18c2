// The marks of the copies that safe replacements write, and the removal of the ones left behind.
#include "TempCopies.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <vector>

#include "korvi/FMStream.h"

namespace {

constexpr char kMark[] = ".tmp-";
constexpr size_t kUnique = 6; // the characters mkostemp puts in place of "XXXXXX"

std::atomic<void (*)(const std::string&)> g_onCopyMade{nullptr};

// Whole-file lock of the descriptor's open file description: taken or released, never waited for
// unless `wait`.
bool SetLock(int fd, short type, bool wait) {
    struct flock lock = {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;
    while (::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &lock) != 0) {
        if (errno != EINTR) return false;
    }
    return true;
}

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

// Removes the copy `name` of the folder `dfd` when no save holds it. A save holds its copy's write
// lock for as long as it writes it, so a read lock is refused exactly while one runs; the name is
// removed under that lock, and only while it still names the file that was checked.
void RemoveIfStale(int dfd, const char* name) {
    const int fd = ::openat(dfd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1 && SetLock(fd, F_RDLCK, false)) {
        struct stat now;
        if (::fstatat(dfd, name, &now, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(st, now)) (void)::unlinkat(dfd, name, 0);
    }
    ::close(fd);
}

void Split(const std::string& target8, std::string& folder, std::string& base) {
    const size_t slash = target8.rfind('/');
    base = slash == std::string::npos ? target8 : target8.substr(slash + 1);
    folder = slash == std::string::npos ? std::string() : target8.substr(0, slash + 1);
}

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
        const int fd = ::mkostemp(templ.data(), O_CLOEXEC);
        if (fd < 0) return -1;
        struct stat st, named;
        const bool marked = SetLock(fd, F_WRLCK, true);
        if (!marked || attempt == kTries ||
            (::fstat(fd, &st) == 0 && ::lstat(templ.data(), &named) == 0 && SameFile(st, named))) {
            path8 = templ.data();
            if (auto hook = g_onCopyMade.load()) hook(path8);
            return fd;
        }
        ::close(fd);
    }
}

void Unmark(int fd) noexcept { (void)SetLock(fd, F_UNLCK, false); }

void RemoveStale(const std::string& target8) noexcept {
    try {
        std::string folder, base;
        Split(target8, folder, base);
        if (base.empty()) return;
        const std::string prefix = "." + base + kMark;
        const int dfd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dfd < 0) return;
        DIR* dir = ::fdopendir(dfd);
        if (!dir) {
            ::close(dfd);
            return;
        }
        // The names are gathered first: a folder read while its entries go may skip some.
        std::vector<std::string> found;
        while (const dirent* entry = ::readdir(dir))
            if ((entry->d_type == DT_REG || entry->d_type == DT_UNKNOWN) && IsCopyName(entry->d_name, prefix))
                found.emplace_back(entry->d_name);
        for (const std::string& name : found) RemoveIfStale(::dirfd(dir), name.c_str());
        ::closedir(dir);
    } catch (...) {
        // Out of memory: the copies stay for the next time.
    }
}

} // namespace korvi::copies

void korvi::test::OnCopyMade(void (*hook)(const std::string& path8)) { g_onCopyMade.store(hook); }
