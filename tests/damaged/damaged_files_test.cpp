// Real files damaged byte by byte: every single-byte change at every offset (a stride of byte
// values) and every truncation of a few small files must give a clean answer through the exported
// functions: a failed open or a failed call, or a file that opens, walks, saves and opens again.
// Never a crash, a hang, a sanitizer report, a lost file, or an allocation far beyond the file.
#include <gtest/gtest.h>

#include <atomic>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <sstream>
#include <stdexcept>

#include "VantuStorage.h"
#include "korvi/korvi.h"
#include "support/ApiWalk.h"
#include "support/SeedFiles.h"
#include "support/TestSupport.h"

// The largest single allocation asked of operator new since the last look; the library's data
// blocks are watched through the allocator's own hook.
namespace {
std::atomic<size_t> g_largestNew{0};

void* Allocate(size_t n) {
    size_t seen = g_largestNew.load(std::memory_order_relaxed);
    while (n > seen && !g_largestNew.compare_exchange_weak(seen, n, std::memory_order_relaxed)) {
    }
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
} // namespace

void* operator new(size_t n) { return Allocate(n); }
void* operator new[](size_t n) { return Allocate(n); }
void* operator new(size_t n, const std::nothrow_t&) noexcept {
    try {
        return Allocate(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }

namespace {

size_t TakeLargestAllocation() {
    const size_t blocks = korvi::test::TakeLargestAllocation();
    const size_t objects = g_largestNew.exchange(0);
    return blocks > objects ? blocks : objects;
}

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Thousands of variants run under the sanitizers in a minute or two: the writable open walks the
// same getters as a read-only one (and saves), a file opened again after its save is only opened,
// and nothing is deleted. The fuzzer makes every round.
constexpr vtest::Rounds kRounds{false, false, false};

// Thousands of variants are saved in turn: in memory when the machine has a memory file system.
std::string WorkFolder() {
    std::string tmpl =
        std::string(access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") + "/vantu-damaged-XXXXXX";
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    return tmpl;
}

class DamagedFiles : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(L_InitVantu(nullptr), L_OK); }
    void TearDown() override {
        while (L_QuitVantu() == L_OK) {
        }
    }

    // Every variant of `bytes` that `change` makes gives a clean answer; returns how many ran.
    template <class Change>
    int EveryVariant(const std::string& name, const std::string& bytes, Change change,
                     const vtest::Rounds& rounds = kRounds) {
        int runs = 0;
        for (size_t at = 0; at <= bytes.size(); ++at) {
            for (int which = 0;; ++which) {
                std::string variant = bytes;
                if (!change(variant, at, which)) break;
                if (variant == bytes) continue;
                ++runs;
                TakeLargestAllocation();
                const bool sound = vtest::WalkUntrustedBytes(variant, work, rounds);
                const size_t largest = TakeLargestAllocation();
                const int open = vtest::OpenFileCount();
                if (!sound || largest > Limit(variant.size()) || open != 0) {
                    ADD_FAILURE() << name << ": the variant changed at " << at << " (" << which << ")"
                                  << (sound ? "" : " was lost after a save") << ", largest allocation "
                                  << largest << " bytes for a file of " << variant.size() << ", " << open
                                  << " files left open";
                    return runs;
                }
            }
        }
        return runs;
    }

    // Fixed buffers (the largest: the 1 MiB buffer of a file copy, as a save that keeps the old
    // content makes one) plus what the file's bytes can account for.
    static size_t Limit(size_t fileSize) { return (size_t{1} << 20) + 8 * fileSize; }

    vtest::TempDir dir;
    const std::string work = WorkFolder();
    ~DamagedFiles() override { std::filesystem::remove_all(work); }
};

// Two values at each offset: a flip of one bit (the bit moves on with the offset) and a value
// from a stride through all 256 (counts, lengths, identifiers and versions all live in such bytes,
// and across a record every bit and every value is tried).
bool ChangeByte(std::string& bytes, size_t at, int which) {
    if (at >= bytes.size() || which > 1) return false;
    const uint8_t was = static_cast<uint8_t>(bytes[at]);
    bytes[at] = static_cast<char>(which == 0 ? was ^ (1u << (at % 8)) : (at * 29 + 0x80) & 0xFF);
    return true;
}

bool Truncate(std::string& bytes, size_t at, int which) {
    if (which > 0) return false;
    bytes.resize(at);
    return true;
}

enum class Kind { page, storage, output };

struct SmallFile {
    const char* name;
    Kind kind;
    uint32_t version;
};

void PrintTo(const SmallFile& f, std::ostream* os) { *os << f.name; }

class DamagedFile : public DamagedFiles, public ::testing::WithParamInterface<SmallFile> {
protected:
    std::string Make() {
        const SmallFile& f = GetParam();
        const std::string path = dir.file(f.name);
        const std::u16string path16 = vtest::U16(path);
        switch (f.kind) {
        case Kind::page:
            vtest::WriteRichPage(path16, f.version, u"ab");
            return Slurp(path);
        case Kind::storage:
            vtest::WriteStorage(path16, f.version);
            return Slurp(path);
        case Kind::output:
            // The storage names its output document "<stem>-out.qzt".
            vtest::WriteOutputStorage(vtest::U16(path + ".qzt"), f.version, 1);
            return Slurp(path + "-out.qzt");
        }
        return {};
    }
    // The bytes of an output document also as one a storage names; those of a page of an older
    // version also given to the converters.
    vtest::Rounds Rounds() const {
        vtest::Rounds r = kRounds;
        r.asOutputDocument = GetParam().kind == Kind::output;
        r.convert = GetParam().kind == Kind::page && GetParam().version != L_VANTU_VERSION;
        return r;
    }
};

TEST_P(DamagedFile, EveryChangedByteGivesACleanAnswer) {
    const std::string bytes = Make();
    ASSERT_FALSE(bytes.empty());
    // The file as written opens, walks and survives its save.
    TakeLargestAllocation();
    vtest::Rounds every = Rounds();
    every.readOnly = every.walkReopened = every.erase = true;
    ASSERT_TRUE(vtest::WalkUntrustedBytes(bytes, work, every));
    EXPECT_LE(TakeLargestAllocation(), Limit(bytes.size()));
    EXPECT_GT(EveryVariant(GetParam().name, bytes, ChangeByte, Rounds()), 0);
}

TEST_P(DamagedFile, EveryTruncationGivesACleanAnswer) {
    const std::string bytes = Make();
    EXPECT_EQ(EveryVariant(GetParam().name, bytes, Truncate, Rounds()), static_cast<int>(bytes.size()));
}

INSTANTIATE_TEST_SUITE_P(SmallFiles, DamagedFile,
                         ::testing::Values(SmallFile{"page", Kind::page, L_VANTU_VERSION},
                                           SmallFile{"page-1010", Kind::page, 0x1010},
                                           SmallFile{"storage", Kind::storage, L_VANTU_VERSION},
                                           SmallFile{"output", Kind::output, L_VANTU_VERSION}),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             for (char& c : n)
                                 if (c == '-') c = '_';
                             return n;
                         });

} // namespace
