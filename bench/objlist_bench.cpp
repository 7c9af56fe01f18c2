// The object table under load: creating, looking up and deleting 100,000 objects, opening a file
// without building its objects, and loading single objects on demand.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "VantuStorage.h"
#include "codec/LObjData.h"
#include "core/ObjectFactory.h"
#include "core/VantuMgr.h"
#include "core/VantuObjList.h"
#include "core/VantuObject.h"

namespace {

// Each benchmark first swaps the two small bench classes into the object factory, then starts the
// library through a shared static, and only then builds or opens a table. Three benchmarks fill a
// table in memory, one fills only the index, and the last two share a storage file written once on
// first use. Setup and teardown inside a loop are mostly kept off the clock. Items are counted so
// that the times can be read per object.
constexpr uint32_t kObjects = 100000;

class BenchHeader : public CVantuObject {
public:
    explicit BenchHeader(CVantuObjList* table) : CVantuObject(table, OBJTYP_STORAGEHDR, 0) {}
    BenchHeader(CVantuObjList* table, CLObjData& record) : CVantuObject(table, OBJTYP_STORAGEHDR, record) {}
    void Write(CLObjData& buffer) override { WriteBase(buffer); }
};

// An item's record is the base part followed by one 32-bit value. The loading constructor and
// Write must keep that same order, because the value is read from where the base constructor
// stopped.
class BenchItem : public CVantuObject {
public:
    explicit BenchItem(CVantuObjList* table) : CVantuObject(table, OBJTYP_PZONE, 0) {}
    BenchItem(CVantuObjList* table, CLObjData& record) : CVantuObject(table, OBJTYP_PZONE, record) {
        record.ReadU32(value);
    }
    void Write(CLObjData& buffer) override {
        WriteBase(buffer);
        buffer.WriteU32(value);
    }
    uint32_t value = 0;
};

// The two bench classes in the object factory for the time of one benchmark. The entries they
// replace are put back afterwards, so the other benchmarks of the binary build the library's own
// classes for these types.
class BenchClasses {
public:
    // Register hands back the entry it replaces, which is kept for the destructor. Items get no
    // function for making new ones, since the benchmarks create them with new. Declare this object
    // before any table, so that the table is destroyed while the bench classes are still
    // registered.
    BenchClasses() {
        auto& f = vantu::ObjectFactory::Get();
        m_header = f.Register(OBJTYP_STORAGEHDR,
                              {vantu::LoadObject<BenchHeader>, vantu::MakeNewObject<BenchHeader>});
        m_item = f.Register(OBJTYP_PZONE, {vantu::LoadObject<BenchItem>, nullptr});
    }
    ~BenchClasses() {
        auto& f = vantu::ObjectFactory::Get();
        f.Register(OBJTYP_PZONE, m_item);
        f.Register(OBJTYP_STORAGEHDR, m_header);
    }
    BenchClasses(const BenchClasses&) = delete;
    BenchClasses& operator=(const BenchClasses&) = delete;

private:
    vantu::ObjectClass m_header, m_item;
};

// The library for the whole run.
struct Library {
    // The process id in the directory name keeps two runs at the same time from sharing files.
    Library() {
        L_InitVantu(nullptr);
        dir = std::filesystem::temp_directory_path() / ("vantu-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    // Quits until the global manager is gone, so starts made elsewhere in the binary are undone
    // too, and only then removes the directory.
    ~Library() {
        while (g_pVantuManager) L_QuitVantu();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::u16string File(const std::string& name) const {
        std::string p = (dir / name).string();
        return std::u16string(p.begin(), p.end());
    }
    std::filesystem::path dir;
};

// Built on the first call and destroyed at program exit, so every later call finds the library
// already started.
Library& Lib() {
    static Library library;
    return library;
}

// A table without a file holding `n` new objects.
std::unique_ptr<CVantuObjList> Filled(uint32_t n) {
    auto table = std::make_unique<CVantuObjList>();
    for (uint32_t i = 0; i < n; ++i) table->NewId(new BenchItem(table.get()));
    return table;
}

void BM_Create(benchmark::State& state) {
    const BenchClasses classes;
    Lib();
    for (auto _ : state) {
        auto table = std::make_unique<CVantuObjList>();
        for (uint32_t i = 0; i < kObjects; ++i) table->NewId(new BenchItem(table.get()));
        // Destroying the 100,000 objects is not part of the cost of creating them.
        state.PauseTiming();
        table.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_Create)->Unit(benchmark::kMillisecond);

void BM_LookUp(benchmark::State& state) {
    const BenchClasses classes;
    Lib();
    auto table = Filled(kObjects);
    std::mt19937 random(7);
    std::vector<uint32_t> ids(kObjects);
    // The remainder is 0 to 99,999, so the ids run from 1 to 100,000, all of them present. The
    // fixed seed gives each run the same order.
    for (uint32_t& id : ids) id = 1 + random() % kObjects;
    for (auto _ : state) {
        for (uint32_t id : ids) {
            benchmark::DoNotOptimize(table->GetObject(table->MakeObjId(id)));
            // Pairs with the GetObject above, so locks don't pile up over the iterations.
            table->Unlock(id);
        }
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_LookUp)->Unit(benchmark::kMillisecond);

void BM_Delete(benchmark::State& state) {
    const BenchClasses classes;
    Lib();
    for (auto _ : state) {
        state.PauseTiming();
        // The deletions use the table up, so each iteration needs a newly filled one, built with
        // the clock stopped.
        auto table = Filled(kObjects);
        state.ResumeTiming();
        for (uint32_t id = 1; id <= kObjects; ++id) table->DeleteObject(id);
        state.PauseTiming();
        table.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_Delete)->Unit(benchmark::kMillisecond);

// What reading a stored index does to the table: a million entries, no object built.
void BM_IndexOfAMillion(benchmark::State& state) {
    const BenchClasses classes;
    Lib();
    constexpr uint32_t kEntries = 1000000;
    for (auto _ : state) {
        CVantuObjList table(u"", 0);
        // With 48 per id, the third argument goes from 72 for id 1 to 48,000,024 for the last id,
        // well inside 32 bits.
        for (uint32_t id = 1; id <= kEntries; ++id)
            table.InsertIndexRecord(id, OBJTYP_PZONE, 24 + 48 * id, 40);
        table.SetMaxId(kEntries);
        benchmark::DoNotOptimize(table.GetStatus(kEntries / 2));
        state.PauseTiming();
        // The table's destructor runs after the clock restarts, so the index is emptied here
        // first.
        table.ClearIndex();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_IndexOfAMillion)->Unit(benchmark::kMillisecond);

// A real file with as many objects as a stored index may list, opened without building any, and
// objects loaded one at a time from their records.
struct StoredFile {
    static constexpr uint32_t kStored = 65000;
    // Calling Lib() here completes the library before this object, so it also outlives it. The
    // bench classes must already be registered, as the file is made of them.
    StoredFile() : path(Lib().File("big.qzt")) {
        auto* table = new CVantuObjList(path.c_str(), 1);
        table->CreateStorageFile(0x40);
        for (uint32_t i = 0; i < kStored; ++i) table->NewId(new BenchItem(table));
        table->Close();
        delete table;
    }
    std::u16string path;
};

StoredFile& Stored() {
    static StoredFile file;
    return file;
}

void BM_OpenUncached(benchmark::State& state) {
    const BenchClasses classes;
    const std::u16string& path = Stored().path;
    for (auto _ : state) {
        CVantuObjList table(path.c_str(), 0);
        benchmark::DoNotOptimize(table.OpenStorageFile(0x1));
    }
    state.SetItemsProcessed(state.iterations() * StoredFile::kStored);
}
BENCHMARK(BM_OpenUncached)->Unit(benchmark::kMillisecond);

void BM_LoadOnDemand(benchmark::State& state) {
    const BenchClasses classes;
    CVantuObjList table(Stored().path.c_str(), 0);
    table.OpenStorageFile(0x1);
    std::mt19937 random(11);
    for (auto _ : state) {
        // Id 1 belongs to the storage header, so the items have ids 2 to 65,001: a remainder of 0
        // gives 2, and 64,999 gives 65,001.
        uint32_t id = 2 + random() % StoredFile::kStored;
        benchmark::DoNotOptimize(table.GetObject(id));
        table.Unlock(id);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LoadOnDemand);

} // namespace

// The BENCHMARK lines only register their functions before main starts; this supplies the main
// that runs them, and a binary can have just one.
BENCHMARK_MAIN();
