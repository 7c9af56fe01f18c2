// The store measured against the floor of raw I/O and against SQLite, in one run.
//
// Every case runs four ways, one after the other: the same bytes that the store's files hold,
// written as one flat file with one fsync and read back ("Flat": the floor); the same objects as
// rows of one SQLite table, one row per object with its record as a blob, written in one
// transaction ("SQLite"); the same objects as entries of one LMDB database under the same keys,
// written in one transaction ("LMDB", see LmdbPeer.h; left out when the build has no LMDB); and the
// store itself ("Store"), through its functions. The Store row carries the ratios to the others as
// counters (x_flat, x_sqlite, x_lmdb: median time of the store divided by the other's), every row
// the calling thread's processor time of its timed part (thread_cpu_ms: a write's syncs may run on
// other threads), and a summary of every case is printed when the program ends.
//
// Cases (P pages of N letters, each page with zones, word infos and runs from the workload):
//   Write        a new storage of P pages, filled and closed (every page file saved and synced);
//   Read         the storage opened again and every letter and every run of every page read;
//   OpenOnePage  a storage of 1,000 pages opened and its 500th page read: what not touching the rest
//                costs. The store takes the page from the document's page entries by its index, as
//                SQLite takes it by its key and the floor by its offset;
//   OpenWalk     the same, the store walking the pages in order until the 500th comes and stopping
//                there (one exported call a page), as a program that keeps no page index does;
//   OpenOnePage/pages:1  the same page alone in a storage of one page, opened and read the same
//                way: what the large case costs beyond the page itself (the Read case's page
//                is another one);
//   Edit         one letter inserted in the middle of a large page and deleted again, in memory;
//   EditSave     the same two edits, each made durable (the session saved; the flat file rewritten
//                and synced; the letters' row replaced in a transaction).
// The large cases (1,000 pages, 100,000 and 1,000,000 letters) are named BaselineLarge/..., the others
// Baseline/...
//
// Times are wall-clock times of the timed part of each iteration (set-up such as removing the last
// iteration's files is left out). Files live under $TMPDIR; reads find them in the page cache.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "VantuLogPage.h"
#include "VantuPage.h"
#include "VantuPhysPage.h"
#include "VantuStorage.h"
#include "LmdbPeer.h"
#include "Workload.h"
#include "korvi/FMStream.h"

namespace {

using vbench::PageContent;
using vbench::StoredObject;
namespace fs = std::filesystem;

constexpr uint64_t kSeed = 20240601;
constexpr int32_t kLettersPerPage = 2000; // a dense printed page

enum Method { kFlat, kSql, kLmdb, kStore, kMethods };
const char* const kMethodNames[kMethods] = {"Flat", "SQLite", "LMDB", "Store"};

// ---- every timed iteration, for the ratios and the summary ------------------------------------------

struct Case {
    std::string label;
    std::vector<double> seconds[kMethods];
    std::vector<double> threadSeconds[kMethods]; // the calling thread's processor time
};

std::vector<std::unique_ptr<Case>>& Cases();

Case& CaseNamed(const std::string& label) {
    for (auto& c : Cases())
        if (c->label == label) return *c;
    Cases().push_back(std::make_unique<Case>(Case{label, {}, {}}));
    return *Cases().back();
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

std::string Duration(double s) {
    char text[32];
    if (s <= 0) return "-";
    if (s < 1e-3) std::snprintf(text, sizeof text, "%.1f us", s * 1e6);
    else if (s < 1) std::snprintf(text, sizeof text, "%.2f ms", s * 1e3);
    else std::snprintf(text, sizeof text, "%.2f s", s);
    return text;
}

// Holds the cases and prints them once every benchmark ran (when the program ends). Built before
// main, so it outlives everything that records into it.
struct Summary {
    std::vector<std::unique_ptr<Case>> cases;
    const Case* Find(const std::string& label) const {
        for (const auto& c : cases)
            if (c->label == label) return c.get();
        return nullptr;
    }
    ~Summary() {
        bool any = false;
        for (auto& c : Cases()) any = any || !c->seconds[kStore].empty();
        if (!any) return;
        std::printf("\nBaseline summary: medians of the timed iterations; x = store time / other time\n");
        std::printf("%-44s %11s %11s %11s %11s %8s %8s %8s\n", "case", "store", "flat", "sqlite", "lmdb", "x flat",
                    "x sqlite", "x lmdb");
        for (auto& c : Cases()) {
            const double store = Median(c->seconds[kStore]);
            const double flat = Median(c->seconds[kFlat]);
            const double sql = Median(c->seconds[kSql]);
            const double lmdb = Median(c->seconds[kLmdb]);
            char xf[16] = "-", xs[16] = "-", xl[16] = "-";
            if (store > 0 && flat > 0) std::snprintf(xf, sizeof xf, "%.1f", store / flat);
            if (store > 0 && sql > 0) std::snprintf(xs, sizeof xs, "%.2f", store / sql);
            if (store > 0 && lmdb > 0) std::snprintf(xl, sizeof xl, "%.2f", store / lmdb);
            std::printf("%-44s %11s %11s %11s %11s %8s %8s %8s\n", c->label.c_str(), Duration(store).c_str(),
                        Duration(flat).c_str(), Duration(sql).c_str(), Duration(lmdb).c_str(), xf, xs, xl);
        }
        // What a write costs the thread that calls it: its own processor time beside the wall time.
        std::printf("\nWrites on the calling thread: wall time / the thread's processor time, medians\n");
        std::printf("%-44s %21s %21s %21s\n", "case", "store", "sqlite", "lmdb");
        for (auto& c : Cases()) {
            if (c->label.rfind("write ", 0) != 0 && c->label.rfind("insert+delete, saved", 0) != 0) continue;
            std::string cells[3];
            const Method shown[3] = {kStore, kSql, kLmdb};
            for (int i = 0; i < 3; ++i)
                cells[i] = Duration(Median(c->seconds[shown[i]])) + " / " +
                           Duration(Median(c->threadSeconds[shown[i]]));
            std::printf("%-44s %21s %21s %21s\n", c->label.c_str(), cells[0].c_str(), cells[1].c_str(),
                        cells[2].c_str());
        }
        // The open case against the same page read from a storage of one page.
        const Case* large = Find("open 1000 pages, read one");
        const Case* one = Find("open 1 page (the same page), read it");
        if (large && one && !large->seconds[kStore].empty() && !one->seconds[kStore].empty())
            std::printf("open 1000 pages, read one = %.2f x the same page from a storage of one page\n",
                        Median(large->seconds[kStore]) / Median(one->seconds[kStore]));
        std::fflush(stdout);
    }
} g_summary;

std::vector<std::unique_ptr<Case>>& Cases() { return g_summary.cases; }

double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Times `work` in every iteration after an untimed `prepare`; records the times under the case and
// gives the Store row its ratio counters.
template <class Prepare, class Work>
void Measure(benchmark::State& state, const std::string& label, Method method, Prepare&& prepare, Work&& work) {
    Case& c = CaseNamed(label);
    std::vector<double> mine, mineOnThread;
    try {
        for (auto _ : state) {
            prepare();
            const double cpu = ThreadSeconds();
            const auto start = std::chrono::steady_clock::now();
            work();
            const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            mineOnThread.push_back(ThreadSeconds() - cpu);
            state.SetIterationTime(s);
            mine.push_back(s);
        }
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    c.seconds[method].insert(c.seconds[method].end(), mine.begin(), mine.end());
    c.threadSeconds[method].insert(c.threadSeconds[method].end(), mineOnThread.begin(), mineOnThread.end());
    state.counters["thread_cpu_ms"] = Median(mineOnThread) * 1e3;
    if (method != kStore) return;
    const double store = Median(mine);
    if (const double flat = Median(c.seconds[kFlat]); flat > 0) state.counters["x_flat"] = store / flat;
    if (const double sql = Median(c.seconds[kSql]); sql > 0) state.counters["x_sqlite"] = store / sql;
    if (const double lmdb = Median(c.seconds[kLmdb]); lmdb > 0) state.counters["x_lmdb"] = store / lmdb;
}

void Nothing() {}

void RemoveAll(const fs::path& dir) {
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
}

// ---- the data of one size, made once ----------------------------------------------------------------

// P pages of N letters (the first one the `first`-th page of every size's pages, 0 and up: each page
// is made from a seed of its own), a storage made of them, its files' bytes, its objects, and the flat file,
// the SQLite database and the LMDB environment made of those (the Read and OpenOnePage cases read these).
struct Dataset {
    int32_t pageCount = 0;
    int32_t letters = 0;
    std::vector<PageContent> pages;
    fs::path dir;
    fs::path storage;
    std::vector<fs::path> files;
    std::vector<std::vector<uint8_t>> bytes; // per file, the storage file first
    std::vector<uint64_t> offsets;           // of each file's bytes in the flat file
    std::vector<StoredObject> objects;
    uint64_t totalBytes = 0;
    uint64_t expectedRuns = 0;
    fs::path flat;
    fs::path sql;
    fs::path lmdb;
};

Dataset& Data(int32_t pageCount, int32_t letters, int32_t first = 0) {
    static std::map<std::tuple<int32_t, int32_t, int32_t>, std::unique_ptr<Dataset>> all;
    auto& slot = all[{pageCount, letters, first}];
    if (slot) return *slot;
    auto d = std::make_unique<Dataset>();
    d->pageCount = pageCount;
    d->letters = letters;
    d->pages = vbench::MakePages(pageCount, letters, kSeed + static_cast<uint64_t>(first));
    for (const PageContent& p : d->pages) d->expectedRuns += p.runs.size();
    d->dir = vbench::Run::Get().Dir() /
             ("data-" + std::to_string(pageCount) + "x" + std::to_string(letters) + "-" + std::to_string(first));
    RemoveAll(d->dir);
    d->storage = d->dir / "storage.qzt";
    d->files = vbench::WriteStorage(d->storage, d->pages);
    for (size_t i = 0; i < d->files.size(); ++i) {
        d->offsets.push_back(d->totalBytes);
        d->bytes.push_back(vbench::FileBytes(d->files[i]));
        d->totalBytes += d->bytes.back().size();
        vbench::CollectObjects(d->files[i], static_cast<uint16_t>(i), d->objects);
    }
    d->flat = d->dir / "flat.bin";
    vbench::FlatWrite(d->flat, d->bytes);
    d->sql = d->dir / "objects.db";
    vbench::SqlDb::Write(d->sql, d->objects);
    d->lmdb = d->dir / "objects.mdb";
    if (vbench::LmdbDb::Available()) vbench::LmdbDb::Write(d->lmdb, d->objects);
    slot = std::move(d);
    return *slot;
}

void SetSizes(benchmark::State& state, const Dataset& d, uint64_t bytesPerIteration) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytesPerIteration));
    state.counters["objects"] = static_cast<double>(d.objects.size());
}

// ---- Write and Read ----------------------------------------------------------------------------------

std::string SizeLabel(int32_t pages, int32_t letters) {
    return std::to_string(pages) + (pages == 1 ? " page x " : " pages x ") + std::to_string(letters) + " letters";
}

void Write(benchmark::State& state, int32_t pageCount, int32_t letters, Method method) {
    vbench::Run::Get();
    Dataset& d = Data(pageCount, letters);
    const std::string label = "write " + SizeLabel(pageCount, letters);
    const fs::path dir = vbench::Run::Get().Dir() / ("write-" + std::string(kMethodNames[method]));
    RemoveAll(dir);
    int syncs = 0;
    switch (method) {
    case kFlat:
        Measure(state, label, method, [&] { RemoveAll(dir); }, [&] { vbench::FlatWrite(dir / "flat.bin", d.bytes); });
        break;
    case kSql:
        Measure(state, label, method, [&] { RemoveAll(dir); },
                [&] { vbench::SqlDb::Write(dir / "objects.db", d.objects); });
        break;
    case kLmdb:
        Measure(state, label, method, [&] { RemoveAll(dir); },
                [&] { vbench::LmdbDb::Write(dir / "objects.mdb", d.objects); });
        break;
    case kStore:
        Measure(
            state, label, method,
            [&] {
                RemoveAll(dir);
                korvi::test::ResetStreamCounters();
            },
            [&] {
                vbench::WriteStorage(dir / "storage.qzt", d.pages);
                syncs = korvi::test::GetStreamCounters().syncs;
            });
        state.counters["syncs"] = syncs;
        break;
    default:
        break;
    }
    SetSizes(state, d, d.totalBytes);
    RemoveAll(dir);
}

void Read(benchmark::State& state, int32_t pageCount, int32_t letters, Method method) {
    vbench::Run::Get();
    Dataset& d = Data(pageCount, letters);
    const std::string label = "read " + SizeLabel(pageCount, letters);
    vbench::Totals totals;
    std::vector<uint8_t> buffer;
    switch (method) {
    case kFlat:
        Measure(state, label, method, Nothing, [&] { totals.bytes += vbench::FlatRead(d.flat, buffer); });
        break;
    case kSql:
        Measure(state, label, method, Nothing, [&] {
            vbench::SqlDb db(d.sql);
            db.ReadAll(totals);
        });
        break;
    case kLmdb:
        Measure(state, label, method, Nothing, [&] {
            vbench::LmdbDb db(d.lmdb, true);
            db.ReadAll(totals);
        });
        break;
    case kStore:
        Measure(state, label, method, Nothing, [&] {
            vbench::Totals t;
            const _LS_OBJID s = vbench::OpenStorage(d.storage);
            for (_LS_OBJID page : vbench::PageHeaders(s)) {
                vbench::ReadPage(page, t);
                vbench::LetGoOfPages(s);
            }
            vbench::CloseStorage(s);
            if (t.letters != uint64_t(pageCount) * uint64_t(letters) || t.runs != d.expectedRuns)
                throw std::runtime_error("the storage gave back other letters or runs than were written");
            totals.sum += t.sum;
        });
        break;
    default:
        break;
    }
    benchmark::DoNotOptimize(totals.sum);
    SetSizes(state, d, d.totalBytes);
}

// ---- one page of a large storage --------------------------------------------------------------------------

// The page read is the middle one of `pageCount` pages (the 500th of 1,000); a storage of one page
// holds that same page.
void OpenOnePage(benchmark::State& state, int32_t pageCount, int32_t letters, Method method, bool walk) {
    vbench::Run::Get();
    constexpr int32_t kMiddleOfLarge = 500;
    Dataset& d = pageCount == 1 ? Data(1, letters, kMiddleOfLarge - 1) : Data(pageCount, letters);
    const std::string label = pageCount == 1 ? "open 1 page (the same page), read it"
                                             : "open " + std::to_string(pageCount) + " pages, " +
                                                   (walk ? "walk to one, read it" : "read one");
    const uint16_t page = static_cast<uint16_t>(pageCount == 1 ? 1 : pageCount / 2);
    if (pageCount != 1 && page != kMiddleOfLarge) throw std::logic_error("the one-page case holds another page");
    vbench::Totals totals;
    std::vector<uint8_t> buffer;
    switch (method) {
    case kFlat:
        // The floor knows where the page lies: one read of its bytes.
        Measure(state, label, method, Nothing, [&] {
            totals.bytes += vbench::FlatReadRange(d.flat, d.offsets[page], d.bytes[page].size(), buffer);
        });
        break;
    case kSql:
        Measure(state, label, method, Nothing, [&] {
            vbench::SqlDb db(d.sql);
            db.ReadPage(page, totals);
        });
        break;
    case kLmdb:
        Measure(state, label, method, Nothing, [&] {
            vbench::LmdbDb db(d.lmdb, true);
            db.ReadPage(page, totals);
        });
        break;
    case kStore:
        Measure(state, label, method, Nothing, [&] {
            const _LS_OBJID s = vbench::OpenStorage(d.storage);
            vbench::ReadPage(walk ? vbench::NthPageHeader(s, page) : vbench::PageHeaderAt(s, page), totals);
            vbench::CloseStorage(s);
        });
        break;
    default:
        break;
    }
    benchmark::DoNotOptimize(totals.sum);
    SetSizes(state, d, d.bytes[page].size());
}

// ---- letter edits in the middle of a large page ----------------------------------------------------------

// A writable copy of the one-page storage of `letters` letters, open, with its pages held open.
struct OpenPage {
    explicit OpenPage(const Dataset& d, const fs::path& dir) {
        RemoveAll(dir);
        for (const fs::path& f : d.files) fs::copy_file(f, dir / f.filename());
        storage = vbench::U16(dir / d.storage.filename());
        id = L_OpenVantuStorage(storage.c_str(), 0);
        if (!id) throw std::runtime_error("the storage copy does not open");
        header = vbench::PageHeaders(id).at(0);
        vbench::Check(L_PGGetPhysicalPage(header, &physical), "physical page");
        vbench::Check(L_PPGOpenLPhysicalPage(physical), "physical page open");
        vbench::Check(L_PGGetLogicalPage(header, &logical), "logical page");
        vbench::Check(L_LPGOpenLLogicalPage(logical), "logical page open");
    }
    ~OpenPage() {
        L_LPGCloseLLogicalPage(logical);
        L_PPGCloseLPhysicalPage(physical);
        L_CloseVantuStorageNoSave(id);
    }
    std::u16string storage;
    _LS_OBJID id = 0, header = 0, physical = 0, logical = 0;
};

template <class Db> Db OpenForEdit(const fs::path& path);
template <> vbench::SqlDb OpenForEdit(const fs::path& path) { return vbench::SqlDb(path); }
template <> vbench::LmdbDb OpenForEdit(const fs::path& path) { return vbench::LmdbDb(path, false); }

// The saved edit of a peer that keeps the objects as records under their keys (SQLite, LMDB): the
// letters' record gets one letter more and loses it again, each change in a transaction of its own;
// the other records of the page (the moved anchors and formats) are not rewritten, so this is the
// least such a peer would do.
template <class Db>
void EditRecord(benchmark::State& state, const std::string& label, Method method, const Dataset& d,
                const fs::path& copy, int32_t letters, int32_t middle, const _LS_LETTER& one) {
    const auto* oneBytes = reinterpret_cast<const uint8_t*>(&one);
    Db db = OpenForEdit<Db>(copy);
    uint64_t key = 0;
    for (const StoredObject& o : d.objects)
        if (o.page == 1 && o.type == OBJTYP_LETTERARRAY) key = o.Key();
    std::vector<uint8_t> record = db.Record(key);
    const size_t at = record.size() - static_cast<size_t>(letters - middle) * sizeof one;
    Measure(state, label, method, Nothing, [&] {
        record.insert(record.begin() + static_cast<std::ptrdiff_t>(at), oneBytes, oneBytes + sizeof one);
        db.Replace(key, record);
        record.erase(record.begin() + static_cast<std::ptrdiff_t>(at),
                     record.begin() + static_cast<std::ptrdiff_t>(at + sizeof one));
        db.Replace(key, record);
    });
}

void Edit(benchmark::State& state, int32_t letters, Method method, bool save) {
    vbench::Run::Get();
    Dataset& d = Data(1, letters);
    const std::string label = std::string(save ? "insert+delete, saved, " : "insert+delete in memory, ") +
                              std::to_string(letters) + " letters";
    const fs::path dir = vbench::Run::Get().Dir() / ("edit-" + std::string(kMethodNames[method]));
    const int32_t middle = letters / 2;
    _LS_LETTER one = d.pages[0].letters[static_cast<size_t>(middle)];
    one.code = u'x';
    const auto* oneBytes = reinterpret_cast<const uint8_t*>(&one);

    switch (method) {
    case kFlat: {
        if (!save) {
            std::vector<_LS_LETTER> page = d.pages[0].letters;
            Measure(state, label, method, Nothing, [&] {
                page.insert(page.begin() + middle, one);
                page.erase(page.begin() + middle);
                benchmark::ClobberMemory();
            });
            break;
        }
        // The store writes the whole page file again for a change: so does the floor.
        RemoveAll(dir);
        std::vector<std::vector<uint8_t>> file{d.bytes[1]};
        const size_t at = file[0].size() / 2;
        Measure(state, label, method, Nothing, [&] {
            file[0].insert(file[0].begin() + static_cast<std::ptrdiff_t>(at), oneBytes, oneBytes + sizeof one);
            vbench::FlatWrite(dir / "page.bin", file);
            file[0].erase(file[0].begin() + static_cast<std::ptrdiff_t>(at),
                          file[0].begin() + static_cast<std::ptrdiff_t>(at + sizeof one));
            vbench::FlatWrite(dir / "page.bin", file);
        });
        break;
    }
    case kSql:
        RemoveAll(dir);
        fs::copy_file(d.sql, dir / "objects.db");
        EditRecord<vbench::SqlDb>(state, label, method, d, dir / "objects.db", letters, middle, one);
        break;
    case kLmdb:
        RemoveAll(dir);
        fs::copy_file(d.lmdb, dir / "objects.mdb");
        EditRecord<vbench::LmdbDb>(state, label, method, d, dir / "objects.mdb", letters, middle, one);
        break;
    case kStore: {
        try {
            OpenPage p(d, dir);
            Measure(state, label, method, Nothing, [&] {
                vbench::Check(L_LPGInsertBeforeLetters(p.logical, middle, &one, 1), "insert");
                if (save) vbench::Check(L_SaveVantuSession(p.id), "save");
                vbench::Check(L_LPGDeleteLetters(p.logical, _LS_COUNTRANGE{middle, middle + 1}), "delete");
                if (save) vbench::Check(L_SaveVantuSession(p.id), "save");
            });
            uint32_t count = 0;
            L_PPGGetNumberOfLetters(p.physical, &count);
            if (count != static_cast<uint32_t>(letters)) state.SkipWithError("letters lost");
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
        }
        break;
    }
    default:
        break;
    }
    state.counters["letters"] = letters;
}

// ---- registration ---------------------------------------------------------------------------------------

// The case's Flat, SQLite, LMDB and Store rows, in that order (the Store row takes its ratios from
// the rows before it; LMDB's only when the build has it). A case that takes seconds per iteration
// runs a fixed three, for a median of three. `withPeers` false leaves out the two databases.
template <class F> void Three(const std::string& name, F&& make, bool slow, bool withPeers = true) {
    for (int m = 0; m < kMethods; ++m) {
        if ((m == kSql || m == kLmdb) && !withPeers) continue;
        if (m == kLmdb && !vbench::LmdbDb::Available()) continue;
        auto* b = benchmark::RegisterBenchmark((name + "/" + kMethodNames[m]).c_str(), [make, m](benchmark::State& state) {
            make(state, static_cast<Method>(m));
        });
        b->UseManualTime()->Unit(benchmark::kMillisecond);
        if (slow) b->Iterations(3);
    }
}

std::string Prefix(bool large) { return large ? "BaselineLarge/" : "Baseline/"; }

std::string Sizes(int32_t pages, int32_t letters) {
    return "pages:" + std::to_string(pages) + "/letters:" + std::to_string(letters);
}

bool Register() {
    struct Size {
        int32_t pages, letters;
        bool large;
    };
    const Size sizes[] = {{1, kLettersPerPage, false}, {10, kLettersPerPage, false}, {100, kLettersPerPage, false},
                          {1, 1000, false},            {1, 10000, false},            {1000, kLettersPerPage, true},
                          {1, 100000, true},           {1, 1000000, true}};
    for (const char* op : {"Write", "Read"})
        for (const Size& s : sizes) {
            const bool write = op[0] == 'W';
            Three(
                Prefix(s.large) + op + "/" + Sizes(s.pages, s.letters),
                [s, write](benchmark::State& state, Method m) {
                    write ? Write(state, s.pages, s.letters, m) : Read(state, s.pages, s.letters, m);
                },
                s.large);
        }
    Three(
        Prefix(false) + "OpenOnePage/" + Sizes(1, kLettersPerPage),
        [](benchmark::State& state, Method m) { OpenOnePage(state, 1, kLettersPerPage, m, false); }, false);
    for (bool walk : {false, true})
        Three(
            Prefix(true) + (walk ? "OpenWalk/" : "OpenOnePage/") + Sizes(1000, kLettersPerPage),
            [walk](benchmark::State& state, Method m) { OpenOnePage(state, 1000, kLettersPerPage, m, walk); },
            false);
    // The million-letter edits run three timed iterations, as the million-letter writes and reads
    // do: at over half a second an iteration the time limit would else stop after the first, and
    // the figure would be that one cold edit's where every smaller case gives a median of many.
    for (bool save : {false, true})
        for (int32_t letters : {10000, 100000, 1000000})
            Three(
                Prefix(letters > 10000) + (save ? "EditSave/" : "Edit/") + "letters:" + std::to_string(letters),
                [letters, save](benchmark::State& state, Method m) { Edit(state, letters, m, save); },
                letters >= 1000000, save); // the databases have no in-memory form of a page to edit
    return true;
}

const bool g_registered = Register();

} // namespace
