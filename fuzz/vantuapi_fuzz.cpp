// Opens arbitrary bytes through the exported interface, as a caller opens a file it was given: as a
// raw stream, as a page file, as a storage file and as the output document a storage names,
// read-only and writable, and as an old file to convert, and walks every object a caller can reach
// with every getter of its family (tests/support/ApiWalk.h); a writable open is saved, closed and
// opened again. Any crash, sanitizer report, leak or hang is a finding, and so are a file lost
// after a save that reported no failure and a file left open after its close.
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

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    vtest::Rounds rounds;
    rounds.asOutputDocument = true;
    rounds.convert = true;
    if (!vtest::WalkUntrustedBytes(bytes, g_dir, rounds)) abort();
    if (vtest::OpenFileCount() != 0) abort();
    L_DeleteLastError();
    // Whatever the saves made (a temporary left by a failed save, a file a storage named) goes, so
    // that each input starts from the same folder.
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(g_dir, ignored))
        std::filesystem::remove_all(entry.path(), ignored);
    return 0;
}
