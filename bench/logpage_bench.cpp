// The logical page under load: formatting 10,000 ranges of a 100,000-letter page, and walking the
// runs of such a page piece by piece (with and without end-of-run rules). A format costs the runs it
// overlaps and a search for the first of them, a walk step the piece it gives: the times per item
// stay flat as the page grows.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "VantuLogPage.h"
#include "VantuPage.h"
#include "VantuStorage.h"

namespace {

constexpr int32_t kLetters = 100000;
constexpr int32_t kRanges = 10000;

// A page file with a physical page of `letters` letters (a tab every 97th) and its logical page.
class BenchPage {
public:
    explicit BenchPage(int32_t letters) {
        L_InitVantu(nullptr);
        static int serial = 0;
        m_path =
            std::filesystem::temp_directory_path() /
            ("vantu_logpage_bench_" + std::to_string(::getpid()) + "_" + std::to_string(++serial) + ".qzt");
        std::vector<_LS_LETTER> text(static_cast<size_t>(letters));
        for (int32_t i = 0; i < letters; ++i)
            text[static_cast<size_t>(i)].code = i % 97 == 96 ? 9 : u'a' + i % 26;
        const std::u16string wpath = m_path.u16string();
        m_header = L_NewVantuPage(wpath.c_str(), 0);
        L_PGAddPhysicalPage(m_header, letters, text.data());
        page = L_PGAddLogicalPage(m_header);
        L_LPGOpenLLogicalPage(page);
    }
    ~BenchPage() {
        L_CloseVantuPage(m_header);
        L_QuitVantu();
        std::error_code ignored;
        std::filesystem::remove(m_path, ignored);
    }
    BenchPage(const BenchPage&) = delete;
    BenchPage& operator=(const BenchPage&) = delete;

    _LS_OBJID page = 0;

private:
    std::filesystem::path m_path;
    _LS_OBJID m_header = 0;
};

std::vector<_LS_COUNTRANGE> RandomRanges(int32_t letters, int32_t count) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int32_t> start(0, letters - 1), length(1, 40);
    std::vector<_LS_COUNTRANGE> ranges;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t first = start(rng);
        ranges.push_back(_LS_COUNTRANGE{first, std::min(letters, first + length(rng))});
    }
    return ranges;
}

void FormatAll(_LS_OBJID page, const std::vector<_LS_COUNTRANGE>& ranges) {
    int32_t size = 900;
    for (const _LS_COUNTRANGE& r : ranges) {
        L_LPGSetFontSize(page, r, size);
        size = size == 1400 ? 900 : size + 100;
    }
}

// 10,000 ranges formatted one after the other on a fresh 100,000-letter page.
void BM_FormatRanges(benchmark::State& state) {
    const int32_t letters = static_cast<int32_t>(state.range(0));
    const std::vector<_LS_COUNTRANGE> ranges = RandomRanges(letters, kRanges);
    for (auto _ : state) {
        state.PauseTiming();
        {
            BenchPage bench(letters);
            state.ResumeTiming();
            FormatAll(bench.page, ranges);
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRanges);
}
BENCHMARK(BM_FormatRanges)->Arg(kLetters / 10)->Arg(kLetters)->Unit(benchmark::kMillisecond);

// Every piece of a formatted page, with its text and one field read.
void BM_WalkRuns(benchmark::State& state) {
    const int32_t letters = static_cast<int32_t>(state.range(0));
    const bool rules = state.range(1) != 0;
    BenchPage bench(letters);
    FormatAll(bench.page, RandomRanges(letters, kRanges));
    L_LPGSetEndOfTextRun(bench.page, rules ? 0x4 : 0, rules ? 1 : 0);
    int64_t pieces = 0;
    for (auto _ : state) {
        L_LPGInitTextRunIterator(bench.page);
        _LS_COUNTRANGE range;
        uint32_t found = 0;
        for (;;) {
            L_LPGNextTextRun(bench.page, &range, &found);
            if (!found) break;
            const VWCHAR* text = nullptr;
            int32_t size = 0;
            L_LPGGetTextRunText(bench.page, &text);
            L_LPGGetTextRunFontSize(bench.page, &size, nullptr);
            benchmark::DoNotOptimize(text);
            benchmark::DoNotOptimize(size);
            ++pieces;
        }
    }
    state.SetItemsProcessed(pieces);
}
BENCHMARK(BM_WalkRuns)
    ->Args({kLetters / 10, 0})
    ->Args({kLetters, 0})
    ->Args({kLetters, 1})
    ->Unit(benchmark::kMillisecond);

} // namespace
