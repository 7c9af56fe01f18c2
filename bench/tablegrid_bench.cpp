// A table's grid made in each of the three models: the rows set, then the columns, the call that
// completes the grid making one cell object per slot. Grids of 250, 500 and 1,000 a side; the
// `per_cell` counter is the timed part's processor time over the cells made, which stays flat as
// the grid grows, and the logical and output tables' cells cost about what the physical table's do.
// Beside them a logical grid grown by added rows and columns, one grown a row at a time, merges
// in grids of those sizes and a logical grid merged whole and split again. Run with
// MALLOC_TRIM_THRESHOLD_=4000000000 to keep the memory an iteration frees for the next
// (docs/performance.md, "Table grids"): otherwise the large grids pay the system's first touch of
// every page again in each iteration.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "VantuLogArea.h"
#include "VantuLogPage.h"
#include "VantuLogTable.h"
#include "VantuOutSection.h"
#include "VantuOutTable.h"
#include "VantuOutput.h"
#include "VantuPage.h"
#include "VantuPhysPage.h"
#include "VantuPhysZones.h"
#include "VantuStorage.h"
#include "core/VantuMgr.h"
#include "core/VantuObjList.h"
#include "core/VantuPtr.h"
#include "physical/LPPhysicalPage.h"
#include "physical/LPZone.h"

namespace {

// The files of one table, made fresh for every iteration and removed with it.
class Files {
public:
    Files() {
        L_InitVantu(nullptr);
        static int serial = 0;
        m_dir = std::filesystem::temp_directory_path() /
                ("vantu-tablegrid-bench-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
        std::filesystem::create_directories(m_dir);
    }
    ~Files() {
        L_QuitVantu();
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }
    Files(const Files&) = delete;
    Files& operator=(const Files&) = delete;

    std::u16string File(const std::string& name) const { return (m_dir / name).u16string(); }

private:
    std::filesystem::path m_dir;
};

// A page file with a physical page of one letter and a table in a zone of it.
struct PhysicalTable {
    PhysicalTable() {
        const _LS_LETTER letter{};
        header = L_NewVantuPage(files.File("p.qzt").c_str(), 0);
        const _LS_OBJID page = L_PGAddPhysicalPage(header, 1, &letter);
        // As the page's zone list makes one: registered, listed, left open once.
        CVantuObjList& objects = *g_pVantuManager->GetSlotTable(VantuIdSlot(page));
        auto made = std::make_unique<CLPZone>(&objects, VantuIdLocal(page));
        const uint32_t id = objects.NewId(made.get());
        made.release();
        objects.Lock(id);
        CVantuTypedPtr<CLPPhysicalPage>(page)->ZoneList().Add(id);
        table = L_PZAddPTable(objects.MakeObjId(id));
    }
    ~PhysicalTable() { L_CloseVantuPage(header); }
    RECERR SetRows(const std::vector<uint32_t>& sizes) const {
        return L_PTSetRows(table, static_cast<uint32_t>(sizes.size()), sizes.data());
    }
    RECERR SetCols(const std::vector<uint32_t>& sizes) const {
        return L_PTSetCols(table, static_cast<uint32_t>(sizes.size()), sizes.data());
    }
    bool Merge(_LS_COUNTRANGE rows, _LS_COUNTRANGE cols) const {
        const _LS_OBJID cell = L_PTMergeCells(table, rows, cols);
        return cell != 0 && L_PCClosePCell(cell) == L_OK;
    }

    Files files;
    _LS_OBJID header = 0;
    _LS_OBJID table = 0;
};

// A page file with a physical page of one letter, its logical page and a table in an area of it.
struct LogicalTable {
    LogicalTable() {
        const _LS_LETTER letter{};
        header = L_NewVantuPage(files.File("l.qzt").c_str(), 0);
        L_PGAddPhysicalPage(header, 1, &letter);
        const _LS_OBJID page = L_PGAddLogicalPage(header);
        L_LPGOpenLLogicalPage(page);
        table = L_LAAddLTable(L_LPGAddLArea(page));
    }
    ~LogicalTable() { L_CloseVantuPage(header); }
    RECERR SetRows(const std::vector<uint32_t>& sizes) const {
        return L_LTSetRows(table, static_cast<uint32_t>(sizes.size()), sizes.data());
    }
    RECERR SetCols(const std::vector<uint32_t>& sizes) const {
        return L_LTSetCols(table, static_cast<uint32_t>(sizes.size()), sizes.data());
    }
    RECERR AddRows(const std::vector<uint32_t>& sizes) const {
        return L_LTAddRows(table, static_cast<uint32_t>(sizes.size()), sizes.data());
    }
    RECERR AddCols(const std::vector<uint32_t>& sizes) const {
        return L_LTAddCols(table, static_cast<uint32_t>(sizes.size()), sizes.data());
    }
    bool Merge(_LS_COUNTRANGE rows, _LS_COUNTRANGE cols) const {
        const _LS_OBJID cell = L_LTMergeLCells(table, rows, cols);
        return cell != 0 && L_LCCloseLCell(cell) == L_OK;
    }

    Files files;
    _LS_OBJID header = 0;
    _LS_OBJID table = 0;
};

// A storage with its logical document, an output document and a table in a section of it; closed
// without a save.
struct OutputTable {
    OutputTable() {
        storage = L_NewVantuStorage(files.File("s.qzt").c_str(), 0);
        L_SAddNewLogicalDocument(storage);
        const _LS_OBJID out = L_SAddNewOutputDocument(storage, files.File("o.qzt").c_str());
        table = L_OSAddTable(L_ODAddSection(out));
    }
    ~OutputTable() { L_CloseVantuStorageNoSave(storage); }
    RECERR SetRows(const std::vector<uint32_t>& sizes) const {
        return L_OTSetRows(table, static_cast<int32_t>(sizes.size()),
                           reinterpret_cast<const int32_t*>(sizes.data()));
    }
    RECERR SetCols(const std::vector<uint32_t>& sizes) const {
        return L_OTSetCols(table, static_cast<int32_t>(sizes.size()),
                           reinterpret_cast<const int32_t*>(sizes.data()));
    }
    bool Merge(_LS_COUNTRANGE rows, _LS_COUNTRANGE cols) const {
        const _LS_OBJID cell = L_OTMergeCells(table, rows, cols);
        return cell != 0 && L_OCCloseCell(cell) == L_OK;
    }

    Files files;
    _LS_OBJID storage = 0;
    _LS_OBJID table = 0;
};

// The timed part's processor time over `items` done in each iteration.
benchmark::Counter PerItem(double items) {
    return benchmark::Counter(items,
                              benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The rows, then the columns of a fresh table `side` a side; the files are made and closed outside
// the timed part.
template <class Table> void BM_TableGrid(benchmark::State& state) {
    const auto side = static_cast<size_t>(state.range(0));
    const std::vector<uint32_t> sizes(side, 300);
    for (auto _ : state) {
        state.PauseTiming();
        {
            const Table made;
            if (made.table == 0) {
                state.SkipWithError("no table");
                break;
            }
            state.ResumeTiming();
            const RECERR rows = made.SetRows(sizes);
            const RECERR cols = made.SetCols(sizes);
            state.PauseTiming();
            if (rows != L_OK || cols != L_OK) {
                state.SkipWithError("the grid was refused");
                break;
            }
        }
        state.ResumeTiming();
    }
    const double cells = static_cast<double>(side * side);
    state.counters["cells"] = cells;
    state.counters["per_cell"] = PerItem(cells);
}

// A logical table grown from one slot: the rest of the rows added, then the rest of the columns, the
// second call making a cell for each new slot.
void BM_TableGrow(benchmark::State& state) {
    const auto side = static_cast<size_t>(state.range(0));
    const std::vector<uint32_t> one(1, 300), more(side - 1, 300);
    for (auto _ : state) {
        state.PauseTiming();
        {
            const LogicalTable made;
            if (made.table == 0 || made.SetRows(one) != L_OK || made.SetCols(one) != L_OK) {
                state.SkipWithError("no table");
                break;
            }
            state.ResumeTiming();
            const RECERR rows = made.AddRows(more);
            const RECERR cols = made.AddCols(more);
            state.PauseTiming();
            if (rows != L_OK || cols != L_OK) {
                state.SkipWithError("the grid was refused");
                break;
            }
        }
        state.ResumeTiming();
    }
    const double cells = static_cast<double>(side * side - 1);
    state.counters["cells"] = cells;
    state.counters["per_cell"] = PerItem(cells);
}

constexpr int32_t kRowCalls = 1000;

// A logical table of one row and `side` columns grown by 1,000 calls that add a row each: a call
// costs its new row, not the rows already there, so `per_call` stays flat as the table grows.
void BM_TableGrowByRows(benchmark::State& state) {
    const auto side = static_cast<size_t>(state.range(0));
    const std::vector<uint32_t> one(1, 300), cols(side, 300);
    for (auto _ : state) {
        state.PauseTiming();
        {
            const LogicalTable made;
            if (made.table == 0 || made.SetRows(one) != L_OK || made.SetCols(cols) != L_OK) {
                state.SkipWithError("no table");
                break;
            }
            state.ResumeTiming();
            bool added = true;
            for (int32_t i = 0; i < kRowCalls; ++i) added = made.AddRows(one) == L_OK && added;
            state.PauseTiming();
            if (!added) {
                state.SkipWithError("a row was refused");
                break;
            }
        }
        state.ResumeTiming();
    }
    state.counters["per_call"] = PerItem(kRowCalls);
}

constexpr int32_t kMerges = 100;

// 100 blocks of 2 x 2 slots merged one after the other down the diagonal of a table `side` a side:
// a merge costs the slots of its block, not those of the table, so `per_merge` stays flat. Five
// iterations a run: the grid each one needs takes far longer to make than its merges.
template <class Table> void BM_TableMerge(benchmark::State& state) {
    const auto side = static_cast<size_t>(state.range(0));
    const std::vector<uint32_t> sizes(side, 300);
    for (auto _ : state) {
        state.PauseTiming();
        {
            const Table made;
            if (made.table == 0 || made.SetRows(sizes) != L_OK || made.SetCols(sizes) != L_OK) {
                state.SkipWithError("no table");
                break;
            }
            state.ResumeTiming();
            bool merged = true;
            for (int32_t i = 0; i < kMerges; ++i)
                merged = made.Merge({2 * i, 2 * i + 1}, {2 * i, 2 * i + 1}) && merged;
            state.PauseTiming();
            if (!merged) {
                state.SkipWithError("a merge was refused");
                break;
            }
        }
        state.ResumeTiming();
    }
    state.counters["per_merge"] = PerItem(kMerges);
}

// A logical table `side` a side merged into one cell, then split again: one new cell for every
// slot but the first.
void BM_TableUnmerge(benchmark::State& state) {
    const auto side = static_cast<size_t>(state.range(0));
    const std::vector<uint32_t> sizes(side, 300);
    const _LS_COUNTRANGE all{0, static_cast<int32_t>(side) - 1};
    for (auto _ : state) {
        state.PauseTiming();
        {
            const LogicalTable made;
            if (made.table == 0 || made.SetRows(sizes) != L_OK || made.SetCols(sizes) != L_OK ||
                !made.Merge(all, all)) {
                state.SkipWithError("no merged table");
                break;
            }
            state.ResumeTiming();
            const RECERR split = L_LTUnMergeLCells(made.table, all, all);
            state.PauseTiming();
            if (split != L_OK) {
                state.SkipWithError("the unmerge was refused");
                break;
            }
        }
        state.ResumeTiming();
    }
    const double cells = static_cast<double>(side * side - 1);
    state.counters["cells"] = cells;
    state.counters["per_cell"] = PerItem(cells);
}

#define VANTU_TABLE_SIDES(...)                                                                               \
    __VA_ARGS__->ArgName("side")->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond)

VANTU_TABLE_SIDES(BENCHMARK_TEMPLATE(BM_TableGrid, PhysicalTable));
VANTU_TABLE_SIDES(BENCHMARK_TEMPLATE(BM_TableGrid, LogicalTable));
VANTU_TABLE_SIDES(BENCHMARK_TEMPLATE(BM_TableGrid, OutputTable));
VANTU_TABLE_SIDES(BENCHMARK(BM_TableGrow));
BENCHMARK(BM_TableGrowByRows)->ArgName("cols")->Arg(500)->Unit(benchmark::kMillisecond);
VANTU_TABLE_SIDES(BENCHMARK_TEMPLATE(BM_TableMerge, PhysicalTable)->Iterations(5));
VANTU_TABLE_SIDES(BENCHMARK_TEMPLATE(BM_TableMerge, LogicalTable)->Iterations(5));
VANTU_TABLE_SIDES(BENCHMARK_TEMPLATE(BM_TableMerge, OutputTable)->Iterations(5));
VANTU_TABLE_SIDES(BENCHMARK(BM_TableUnmerge));

#undef VANTU_TABLE_SIDES

} // namespace
