// A page file's block area read ahead without the section (ReadAhead.h).
#define VANTU_UNIT "VantuFile"

#include "core/ReadAhead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <optional>
#include <utility>

#include "codec/LObjData.h"
#include "core/VantuFile_Internal.h"
#include "core/VantuFile_Layout.h"

using namespace vantu::vfile;

namespace {

// What tells one state of a file from another: a file replaced by a rename is another inode, and a
// change in place moves its size or its change time.
struct Identity {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    timespec mtime{}, ctime{};

    static Identity Of(const struct stat& st) { return {st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim}; }
    bool operator==(const Identity& o) const {
        return dev == o.dev && ino == o.ino && size == o.size && mtime.tv_sec == o.mtime.tv_sec &&
               mtime.tv_nsec == o.mtime.tv_nsec && ctime.tv_sec == o.ctime.tv_sec &&
               ctime.tv_nsec == o.ctime.tv_nsec;
    }
};

struct Ahead {
    std::u16string path;
    std::string path8;
    Identity identity;
    uint64_t changes = 0;
    CVantuFile::Block block;
    size_t capacity = 0;
    uint64_t at = 0;
    uint64_t count = 0;
    vantu::readahead::Checked checked;
    // The descriptor the bytes were read through, kept for an opening for reading (TakeDescriptor),
    // with the file's size and header as read then.
    int fd = -1;
    uint64_t size = 0;
    uint8_t header[CVantuFile::kHeaderSize] = {};
    // The index header's words behind the area, read along with it.
    uint32_t indexHead[3] = {};
    bool haveIndexHead = false;

    Ahead() = default;
    Ahead(const Ahead&) = delete;
    Ahead& operator=(const Ahead&) = delete;
    ~Ahead() { CloseFile(); }

    void CloseFile() noexcept {
        korvi::CloseReadDescriptor(fd);
        fd = -1;
    }
};
thread_local Ahead t_ahead;
std::atomic<uint64_t> g_used{0};
std::atomic<uint64_t> g_indexUsed{0};

// The checks of the records in the block area just read, in the order the opening's scan meets
// them: the walk is the scan's own (WalkHeldBlocks). It stops at the first block the chain refuses
// and at the first record that fails: the scan meets those itself and fails as it always did.
// With `index`, the records are entered as well, as long as every record before was; the index is
// kept only when the walk went through every block of the area to its very end.
void CheckRecords(Ahead& a, uint32_t version, vantu::readahead::RecordCheck check,
                  vantu::readahead::RecordIndex index) {
    using vantu::readahead::Outcome;
    CLObjData record;
    bool entering = index != nullptr;
    // A failure here is nobody's yet: the opening that meets it reports it.
    const vantu::QuietErrors quiet;
    BlockChain chain(a.at, a.at + a.count);
    WalkHeldBlocks(chain, a.block.get(), a.at, [&](const HeldBlock& b) {
        if (b.type == 0) return true;
        LendBlockRecord(record, b.bytes, version);
        const Outcome outcome = check(record);
        if (outcome == Outcome::kFailed) return false;
        const uint32_t at = static_cast<uint32_t>(b.at);
        if (outcome == Outcome::kPassed) a.checked.at.push_back(at);
        entering = entering && index(a.checked.index, record, at, b.length, outcome == Outcome::kPassed);
        return true;
    });
    if (!entering || chain.More()) a.checked.index.reset();
}

// Closes the descriptor at the end of a read-ahead that keeps nothing.
struct Descriptor {
    int fd;
    ~Descriptor() { korvi::CloseReadDescriptor(fd); }
};

} // namespace

void vantu::readahead::Drop() noexcept {
    t_ahead.block.reset();
    t_ahead.count = 0;
    t_ahead.checked.Forget();
    t_ahead.CloseFile();
    t_ahead.haveIndexHead = false;
}

void vantu::readahead::Read(const std::u16string& path, uint64_t changes, RecordCheck check,
                            RecordIndex index) noexcept {
    Ahead& a = t_ahead;
    Drop();
    try {
        a.path = path;
        a.path8 = korvi::Utf16ToUtf8(path);
        Descriptor file{korvi::OpenReadDescriptor(a.path8.c_str())};
        struct stat st {};
        if (file.fd < 0 || ::fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode)) return;
        // The bytes are read under the readers' share, which the descriptor keeps for the opening
        // it goes to: a save moving into the file meanwhile is never half read. While one runs,
        // nothing is read ahead: the opening waits for it itself.
        if (!korvi::TakeReadersShare(file.fd) || ::fstat(file.fd, &st) != 0) return;
        const uint64_t size = static_cast<uint64_t>(st.st_size);
        if (!HoldsHeader(size) || !korvi::ReadFileRange(file.fd, a.header, CVantuFile::kHeaderSize, 0))
            return;
        // The header as the opening decodes it: one that the opening refuses has nothing to read
        // ahead for. Its index then lies inside the file, so the area ends at the index.
        const std::optional<StoredHeader> header = DecodeHeader(a.header, size);
        if (!header) return;
        const uint64_t objectsStart = header->objectsStart;
        const uint64_t indexOffset = header->indexOffset;
        // No more than the scan keeps of a block area read at once: a larger file is scanned
        // through a window and gains nothing from this.
        if (indexOffset <= objectsStart || indexOffset - objectsStart > CVantuFile::KeptAreaLimit()) return;
        const uint64_t count = indexOffset - objectsStart;
        // The index header right behind the area comes along when the file holds it, as the
        // opening's own read of a kept area takes it.
        const uint64_t withHead =
            size - indexOffset >= CVantuFile::kIndexHeaderSize ? uint64_t{CVantuFile::kIndexHeaderSize} : 0;
        size_t capacity = 0;
        CVantuFile::Block block = BlockFor(static_cast<size_t>(count + withHead), capacity);
        if (!block ||
            !korvi::ReadFileRange(file.fd, block.get(), static_cast<size_t>(count + withHead), objectsStart))
            return;
        for (size_t i = 0; i < 3 && withHead; ++i) a.indexHead[i] = GetU32(block.get() + count + 4 * i);
        a.haveIndexHead = withHead != 0;
        a.identity = Identity::Of(st);
        a.size = size;
        a.fd = std::exchange(file.fd, -1);
        a.changes = changes;
        a.block = std::move(block);
        a.capacity = capacity;
        a.at = objectsStart;
        a.count = count;
        a.checked.version = header->version;
        if (check) CheckRecords(a, a.checked.version, check, index);
    } catch (...) {
        Drop();
    }
}

int vantu::readahead::TakeDescriptor(const std::u16string& path, uint64_t& size,
                                     uint8_t (&header)[CVantuFile::kHeaderSize]) noexcept {
    Ahead& a = t_ahead;
    if (a.fd < 0 || !a.block || a.path != path || korvi::FileChanges() != a.changes) return -1;
    size = a.size;
    std::memcpy(header, a.header, sizeof header);
    return std::exchange(a.fd, -1);
}

CVantuFile::Block vantu::readahead::Take(const std::u16string& path, uint64_t at, uint64_t count,
                                         size_t& capacity, Checked& checked, bool onThatFile,
                                         uint32_t (&indexHead)[3], bool& haveIndexHead) noexcept {
    Ahead& a = t_ahead;
    CVantuFile::Block block = std::move(a.block);
    const uint64_t held = std::exchange(a.count, 0);
    checked.at = std::move(a.checked.at);
    checked.version = a.checked.version;
    checked.index = std::move(a.checked.index);
    a.checked.at.clear();
    a.CloseFile();
    haveIndexHead = std::exchange(a.haveIndexHead, false);
    if (!block || held != count || a.at != at || a.path != path) {
        checked.Forget();
        haveIndexHead = false;
        return nullptr;
    }
    // Changes of this process's streams all run under the section; the file's identity answers
    // for everything else (and for a replacement the counter might miss). An opening on the
    // descriptor the bytes came through reads that very file.
    struct stat st {};
    if (korvi::FileChanges() != a.changes ||
        (!onThatFile && (::stat(a.path8.c_str(), &st) != 0 || !(Identity::Of(st) == a.identity)))) {
        checked.Forget();
        haveIndexHead = false;
        return nullptr;
    }
    std::memcpy(indexHead, a.indexHead, sizeof indexHead);
    capacity = a.capacity;
    g_used.fetch_add(1, std::memory_order_relaxed);
    return block;
}

void vantu::readahead::CountIndexUsed() noexcept { g_indexUsed.fetch_add(1, std::memory_order_relaxed); }

uint64_t vantu::readahead::test::UsedCount() noexcept { return g_used.load(std::memory_order_relaxed); }

uint64_t vantu::readahead::test::IndexUsedCount() noexcept { return g_indexUsed.load(std::memory_order_relaxed); }
