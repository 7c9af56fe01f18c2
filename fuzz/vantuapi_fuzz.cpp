// Opens arbitrary bytes through the exported interface, as a caller opens a file it was given: as a
// raw stream, as a page file, as a storage file and as the output document a storage names,
// read-only and writable, and as an old file to convert, and walks every object a caller can reach
// with every getter of its family (tests/support/ApiWalk.h); a writable open is saved, closed and
// opened again. Any crash, sanitizer report, leak or hang is a finding, and so are a file lost
// after a save that reported no failure and a file left open after its close.
//
// Each input takes one of those ways in, chosen by its bytes (the same bytes always take the same
// way, so a finding repeats): a walk costs the same whatever way it takes, and an input that finds
// something new through one way is mutated on, not run through every other way again.
//
// A storage names its other files relative to itself (this run's folder) or, for its output
// document, to the working folder: run it in a folder of its own (fuzz/run.sh does).
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "VantuStorage.h"
#include "support/ApiWalk.h"

namespace {
std::string g_dir;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* base = getenv("VANTU_FUZZ_TMP");
    if (!base) base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string tmpl = std::string(base) + "/vantuapi-fuzz-XXXXXX";
    if (!mkdtemp(tmpl.data())) abort();
    g_dir = tmpl;
    if (L_InitVantu(nullptr) != L_OK) abort();
    atexit([] {
        L_QuitVantu();
        std::error_code ignored;
        std::filesystem::remove_all(g_dir, ignored);
    });
    return 0;
}

// The way in of the bytes: one of the rounds of WalkUntrustedBytes alone.
vtest::Rounds WayIn(const uint8_t* data, size_t size) {
    uint32_t hash = 2166136261u; // FNV-1a
    for (size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 16777619u;
    vtest::Rounds none;
    none.stream = none.readOnly = none.writable = none.erase = false;
    const auto only = [&](auto set) {
        vtest::Rounds rounds = none;
        set(rounds);
        return rounds;
    };
    const vtest::Rounds ways[] = {
        only([](vtest::Rounds& r) { r.stream = true; r.asPage = r.asStorage = false; }),
        only([](vtest::Rounds& r) { r.readOnly = true; r.asStorage = false; }),
        only([](vtest::Rounds& r) { r.writable = true; r.asStorage = false; }),
        only([](vtest::Rounds& r) { r.erase = true; r.asStorage = false; }),
        only([](vtest::Rounds& r) { r.readOnly = true; r.asPage = false; }),
        only([](vtest::Rounds& r) { r.writable = true; r.asPage = false; }),
        only([](vtest::Rounds& r) { r.erase = true; r.asPage = false; }),
        // The output document, read-only and writable.
        only([](vtest::Rounds& r) { r.asOutputDocument = r.readOnly = true; r.asPage = r.asStorage = false; }),
        only([](vtest::Rounds& r) { r.convert = true; r.asPage = r.asStorage = false; }),
    };
    return ways[hash % (sizeof ways / sizeof ways[0])];
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    if (!vtest::WalkUntrustedBytes(bytes, g_dir, WayIn(data, size))) abort();
    if (vtest::OpenFileCount() != 0) abort();
    L_DeleteLastError();
    // Whatever the saves made (a temporary left by a failed save, a file a storage named) goes, so
    // that each input starts from the same folder.
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(g_dir, ignored))
        std::filesystem::remove_all(entry.path(), ignored);
    return 0;
}
