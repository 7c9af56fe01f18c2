// Writes the seed corpus of the fuzzers: real files made through the exported functions at every
// file version the table's version seam can write. For each version: a page holding an object of
// every family (tests/support/SeedFiles.h), a page of the benchmarks' workload (letters in lines,
// zones around paragraphs, word infos with alternatives, runs of character formats) when it is
// built in, and a storage with its logical document, output document and virtual page.
//
//   vantu_fuzz_corpus folder
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "VantuStorage.h"
#include "support/SeedFiles.h"
#ifdef VANTU_CORPUS_WORKLOAD
#include "Workload.h"
#endif

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s folder\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    auto path = [&](const char* kind, uint32_t version) {
        char name[48];
        std::snprintf(name, sizeof name, "/%s-%04x.qzt", kind, version & 0xFFFF);
        const std::string p = folder + name;
        return std::u16string(p.begin(), p.end());
    };
    if (L_InitVantu(nullptr) != L_OK) return 1;
    int written = 0;
    try {
        for (uint32_t version : vtest::SeedVersions()) {
            vtest::WriteRichPage(path("page", version), version, u"Stored pages read back");
            vtest::WriteStorage(path("storage", version), version);
            written += 2;
#ifdef VANTU_CORPUS_WORKLOAD
            const _LS_OBJID header = vtest::NewPageAt(path("workload", version), version);
            vbench::FillPage(header, vbench::MakePage(60, version));
            if (L_CloseVantuPage(header) != L_OK) throw std::runtime_error("workload page close failed");
            ++written;
#endif
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vantu_fuzz_corpus: %s\n", e.what());
        L_QuitVantu();
        return 1;
    }
    L_QuitVantu();
    std::printf("vantu_fuzz_corpus: %d files (and the files the storages name) in %s\n", written,
                folder.c_str());
    return 0;
}
