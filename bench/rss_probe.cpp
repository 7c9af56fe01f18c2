// Peak memory of opening a storage of many pages and reading one page, beside what reading every
// page, SQLite and the flat file take for the same.
//
//     vantu_rss_probe [pages] [letters]        (1000 pages of 2000 letters by default)
//
// The probe writes the storage, the SQLite database and the flat file of the workload once, then
// runs itself once per measurement, so that each peak (VmHWM) is that of a fresh process: the peak
// right after the library (or SQLite) is ready, and the peak once the work is done. It prints both
// and their difference in KiB.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "VantuStorage.h"
#include "Workload.h"

namespace {

namespace fs = std::filesystem;

std::string PageFile(uint32_t page) {
    char name[32];
    std::snprintf(name, sizeof name, "page%04u.qzt", page);
    return name;
}

// One measurement in this process; prints "<peak before> <peak after>".
int Measure(const std::string& mode, const fs::path& dir, uint16_t page, uint32_t pageCount) {
    if (L_InitVantu(nullptr) != L_OK) return 2;
    vbench::Totals totals;
    const uint64_t before = vbench::PeakRssKiB();
    if (mode == "store-one" || mode == "store-all") {
        const _LS_OBJID s = vbench::OpenStorage(dir / "storage.qzt");
        if (mode == "store-one") {
            // The walk stops at the page, as the benchmark's OpenOnePage does.
            vbench::ReadPage(vbench::NthPageHeader(s, page), totals);
        } else {
            for (_LS_OBJID h : vbench::PageHeaders(s)) {
                vbench::ReadPage(h, totals);
                vbench::LetGoOfPages(s);
            }
        }
        vbench::CloseStorage(s);
    } else if (mode == "sqlite-one") {
        vbench::SqlDb db(dir / "objects.db");
        db.ReadPage(page, totals);
    } else if (mode == "flat-one") {
        uint64_t offset = fs::file_size(dir / "storage.qzt");
        for (uint32_t p = 1; p < page; ++p) offset += fs::file_size(dir / PageFile(p));
        std::vector<uint8_t> bytes;
        vbench::FlatReadRange(dir / "flat.bin", offset, fs::file_size(dir / PageFile(page)), bytes);
        totals.bytes += bytes.size();
    } else if (mode != "nothing") {
        return 2;
    }
    (void)pageCount;
    std::printf("%llu %llu %llu\n", static_cast<unsigned long long>(before),
                static_cast<unsigned long long>(vbench::PeakRssKiB()), static_cast<unsigned long long>(totals.bytes));
    L_QuitVantu();
    return 0;
}

// Runs one measurement in a fresh process of this program.
bool Child(const std::string& mode, const fs::path& dir, uint16_t page, uint32_t pageCount, uint64_t out[3]) {
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const std::string command = "'" + self + "' --measure " + mode + " '" + dir.string() + "' " +
                                std::to_string(page) + " " + std::to_string(pageCount);
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return false;
    unsigned long long a = 0, b = 0, c = 0;
    const bool ok = std::fscanf(pipe, "%llu %llu %llu", &a, &b, &c) == 3;
    const bool exited = ::pclose(pipe) == 0;
    out[0] = a, out[1] = b, out[2] = c;
    return ok && exited;
}

} // namespace

int main(int argc, char** argv) {
    try {
        if (argc == 6 && std::strcmp(argv[1], "--measure") == 0)
            return Measure(argv[2], argv[3], static_cast<uint16_t>(std::atoi(argv[4])),
                           static_cast<uint32_t>(std::atoi(argv[5])));

        const int32_t pageCount = argc > 1 ? std::atoi(argv[1]) : 1000;
        const int32_t letters = argc > 2 ? std::atoi(argv[2]) : 2000;
        if (pageCount < 1 || pageCount > 60000 || letters < 1) {
            std::fprintf(stderr, "usage: vantu_rss_probe [pages] [letters]\n");
            return 2;
        }
        vbench::Run& run = vbench::Run::Get();
        const fs::path dir = run.Dir() / "probe";
        fs::create_directories(dir);
        std::printf("writing %d pages of %d letters ...\n", pageCount, letters);
        std::fflush(stdout);
        uint64_t storeBytes = 0;
        std::vector<std::vector<uint8_t>> bytes;
        std::vector<vbench::StoredObject> objects;
        {
            const std::vector<vbench::PageContent> pages = vbench::MakePages(pageCount, letters, 20240601);
            const std::vector<fs::path> files = vbench::WriteStorage(dir / "storage.qzt", pages);
            for (size_t i = 0; i < files.size(); ++i) {
                bytes.push_back(vbench::FileBytes(files[i]));
                storeBytes += bytes.back().size();
                vbench::CollectObjects(files[i], static_cast<uint16_t>(i), objects);
            }
        }
        vbench::FlatWrite(dir / "flat.bin", bytes);
        vbench::SqlDb::Write(dir / "objects.db", objects);
        bytes.clear();
        objects.clear();

        const uint16_t page = static_cast<uint16_t>(pageCount / 2 > 0 ? pageCount / 2 : 1);
        std::printf("store files %.1f MiB, SQLite database %.1f MiB; page %u read\n\n", storeBytes / 1048576.0,
                    fs::file_size(dir / "objects.db") / 1048576.0, page);
        std::printf("%-36s %12s %12s %12s %12s\n", "peak RSS (VmHWM), KiB", "at start", "after", "added",
                    "bytes read");
        const struct {
            const char* mode;
            const char* label;
        } modes[] = {{"nothing", "nothing (the library started)"},
                     {"store-one", "store: open, read one page"},
                     {"store-all", "store: open, read every page"},
                     {"sqlite-one", "SQLite: open, read one page"},
                     {"flat-one", "flat file: read one page's bytes"}};
        for (const auto& m : modes) {
            uint64_t r[3] = {};
            if (!Child(m.mode, dir, page, static_cast<uint32_t>(pageCount), r)) {
                std::fprintf(stderr, "the measurement \"%s\" failed\n", m.mode);
                return 1;
            }
            std::printf("%-36s %12llu %12llu %12llu %12llu\n", m.label, static_cast<unsigned long long>(r[0]),
                        static_cast<unsigned long long>(r[1]), static_cast<unsigned long long>(r[1] - r[0]),
                        static_cast<unsigned long long>(r[2]));
        }
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vantu_rss_probe: %s\n", e.what());
        return 1;
    }
}
