// The physical page's letters under load: appending one letter at a time, inserting and deleting
// in the middle of pages of 1,000 to 100,000 letters that carry 1,000 anchors and 1,000 text
// ranges, and saving and reopening such a page.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "VantuPage.h"
#include "VantuPhysPage.h"
#include "VantuStorage.h"
#include "core/VantuMgr.h"
#include "core/VantuPtr.h"
#include "physical/LPPhysicalPage.h"

namespace {

constexpr int32_t kHandles = 1000;

struct PageLibrary {
    PageLibrary() {
        L_InitVantu(nullptr);
        dir = std::filesystem::temp_directory_path() / ("vantu-physpage-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    ~PageLibrary() {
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

PageLibrary& Lib() {
    static PageLibrary lib;
    return lib;
}

_LS_LETTER Letter(uint16_t code) {
    _LS_LETTER l{};
    l.code = code;
    l.rect = tagRECT{code, 0, code + 10, 20};
    return l;
}

std::vector<_LS_LETTER> Letters(int32_t n) {
    std::vector<_LS_LETTER> out;
    out.reserve(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) out.push_back(Letter(static_cast<uint16_t>('a' + i % 26)));
    return out;
}

// A new page file holding a page of `n` letters with kHandles anchors and kHandles ranges spread
// over it; returns the page's identifier (open once).
_LS_OBJID NewPage(const std::string& name, int32_t n) {
    _LS_OBJID header = L_NewVantuPage(Lib().File(name).c_str(), 0);
    std::vector<_LS_LETTER> letters = Letters(n);
    _LS_OBJID page = L_PGAddPhysicalPage(header, n, letters.data());
    CVantuTypedPtr<CLPPhysicalPage> p(page);
    for (int32_t i = 0; i < kHandles; ++i) {
        const int32_t at = static_cast<int32_t>(static_cast<int64_t>(n) * i / kHandles);
        p->AddOffset(at);
        p->AddTextRange(_LS_COUNTRANGE{at, std::min(n, at + n / kHandles + 1)});
    }
    return page;
}

void ClosePage(_LS_OBJID page) {
    L_PPGCloseLPhysicalPage(page);
    L_CloseVantuPage(page);
}

// Appending one letter at a time, to an empty page with its anchors at 0.
void BM_AppendOneLetterAtATime(benchmark::State& state) {
    const int32_t n = static_cast<int32_t>(state.range(0));
    const _LS_LETTER one = Letter('x');
    for (auto _ : state) {
        state.PauseTiming();
        _LS_OBJID page = NewPage("append.qzt", 0);
        state.ResumeTiming();
        for (int32_t i = 0; i < n; ++i) L_PPGAddLetters(page, &one, 1);
        state.PauseTiming();
        ClosePage(page);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.SetComplexityN(n);
}
BENCHMARK(BM_AppendOneLetterAtATime)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

// One letter inserted before the middle letter; every anchor and range behind it moves.
void BM_InsertInTheMiddle(benchmark::State& state) {
    const int32_t n = static_cast<int32_t>(state.range(0));
    _LS_OBJID page = NewPage("insert.qzt", n);
    const _LS_LETTER one = Letter('x');
    for (auto _ : state) {
        L_PPGInsertBeforeLetters(page, n / 2, &one, 1);
        state.PauseTiming();
        L_PPGDeleteLetters(page, _LS_COUNTRANGE{n / 2, n / 2 + 1});
        state.ResumeTiming();
    }
    ClosePage(page);
    state.SetComplexityN(n);
}
BENCHMARK(BM_InsertInTheMiddle)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);

// Ten letters deleted from the middle; every anchor and range behind them moves back.
void BM_DeleteInTheMiddle(benchmark::State& state) {
    const int32_t n = static_cast<int32_t>(state.range(0));
    _LS_OBJID page = NewPage("delete.qzt", n);
    const std::vector<_LS_LETTER> ten = Letters(10);
    for (auto _ : state) {
        L_PPGDeleteLetters(page, _LS_COUNTRANGE{n / 2, n / 2 + 10});
        state.PauseTiming();
        L_PPGInsertBeforeLetters(page, n / 2, ten.data(), 10);
        state.ResumeTiming();
    }
    ClosePage(page);
    state.SetComplexityN(n);
}
BENCHMARK(BM_DeleteInTheMiddle)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);

// Saving a page whose letters changed: the whole page file is written again.
void BM_SavePage(benchmark::State& state) {
    const int32_t n = static_cast<int32_t>(state.range(0));
    _LS_OBJID page = NewPage("save.qzt", n);
    uint32_t bits = 0;
    for (auto _ : state) {
        L_PPGSetMakeUpBits(page, n / 2, ++bits);
        L_SaveVantuSession(page);
    }
    ClosePage(page);
    state.SetBytesProcessed(state.iterations() * int64_t{n} * static_cast<int64_t>(sizeof(_LS_LETTER)));
    state.SetComplexityN(n);
}
BENCHMARK(BM_SavePage)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

// Opening a saved page file read-only and reading the page's letters.
void BM_ReopenPage(benchmark::State& state) {
    const int32_t n = static_cast<int32_t>(state.range(0));
    ClosePage(NewPage("reopen.qzt", n));
    const std::u16string path = Lib().File("reopen.qzt");
    for (auto _ : state) {
        _LS_OBJID header = L_OpenVantuPage(path.c_str(), 1);
        _LS_OBJID page = 0;
        L_PGGetPhysicalPage(header, &page);
        const _LS_LETTER* letters = nullptr;
        uint32_t count = 0;
        L_PPGGetLetters(page, &letters, &count);
        benchmark::DoNotOptimize(letters);
        if (count != static_cast<uint32_t>(n)) state.SkipWithError("letters lost");
        L_CloseVantuPage(header);
    }
    state.SetBytesProcessed(state.iterations() * int64_t{n} * static_cast<int64_t>(sizeof(_LS_LETTER)));
    state.SetComplexityN(n);
}
BENCHMARK(BM_ReopenPage)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

} // namespace
