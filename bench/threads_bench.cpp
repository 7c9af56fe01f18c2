// Reading from several threads at once: Baseline/ReadThreads/threads:N.
//
// Each of N threads opens a storage of its own (100 pages of 2,000 letters, the same pages copied
// into a folder per thread) and reads every letter and every run of every page, as the Read case
// does, all N at the same time. Every exported call holds the manager's one critical section, so
// the threads take turns inside it; what the case shows is what the turns cost, and what the work
// done outside the section gains (while others use it, a call that opens a page file reads the
// file's block area with the section given up: core/ReadAhead.h). The time of an
// iteration runs from the moment every thread is ready until the last one is done; the rows give
// pages per second of all threads together, and the summary at the end their ratio to one thread.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <latch>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "VantuDiagnostics.h"
#include "Workload.h"

namespace {

namespace fs = std::filesystem;

constexpr int32_t kPages = 100;
constexpr int32_t kLetters = 2000;
constexpr int kMostThreads = 4;
constexpr uint64_t kSeed = 20240701;

// One storage per thread, each a copy of the same written storage.
const std::vector<fs::path>& Storages() {
    static const std::vector<fs::path> storages = [] {
        const fs::path root = vbench::Run::Get().Dir() / "threads";
        fs::remove_all(root);
        const fs::path first = root / "t0";
        fs::create_directories(first);
        const std::vector<fs::path> files =
            vbench::WriteStorage(first / "storage.qzt", vbench::MakePages(kPages, kLetters, kSeed));
        std::vector<fs::path> out{files.front()};
        for (int t = 1; t < kMostThreads; ++t) {
            const fs::path dir = root / ("t" + std::to_string(t));
            fs::create_directories(dir);
            for (const fs::path& f : files) fs::copy_file(f, dir / f.filename());
            out.push_back(dir / files.front().filename());
        }
        return out;
    }();
    return storages;
}

// Reads every page of the storage; throws when a letter or run is missing.
uint64_t ReadStorage(const fs::path& storage) {
    vbench::Totals t;
    const _LS_OBJID s = vbench::OpenStorage(storage);
    for (_LS_OBJID page : vbench::PageHeaders(s)) {
        vbench::ReadPage(page, t);
        // The exported form of letting go of the pages nothing holds: the other threads are inside
        // the library at the same time.
        vbench::Check(L_ClearVantuSection(s), "letting go of pages");
    }
    vbench::CloseStorage(s);
    if (t.letters != uint64_t{kPages} * kLetters) throw std::runtime_error("a thread read other letters");
    return t.sum;
}

// The calling thread's processor time, in seconds.
double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Pages per second of every iteration, by thread count, for the summary.
struct Summary {
    std::map<int, std::vector<double>> rates;
    static double Median(std::vector<double> v) {
        std::sort(v.begin(), v.end());
        const size_t m = v.size() / 2;
        return v.empty() ? 0 : v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
    }
    ~Summary() {
        if (rates.empty()) return;
        const double one = rates.count(1) ? Median(rates[1]) : 0;
        std::printf("\nReadThreads summary: each thread reads %d pages of its own storage; medians\n", kPages);
        std::printf("%-10s %14s %14s\n", "threads", "pages / s", "x one thread");
        for (auto& [threads, r] : rates) {
            char x[16] = "-";
            if (one > 0) std::snprintf(x, sizeof x, "%.2f", Median(r) / one);
            std::printf("%-10d %14.0f %14s\n", threads, Median(r), x);
        }
        std::fflush(stdout);
    }
} g_summary;

void ReadThreads(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<double>& rates = g_summary.rates[n];
    try {
        const std::vector<fs::path>& storages = Storages();
        uint64_t sum = 0;
        double cpuSeconds = 0;
        for (auto _ : state) {
            std::latch ready(n), start(1);
            std::vector<std::exception_ptr> failures(static_cast<size_t>(n));
            std::vector<uint64_t> sums(static_cast<size_t>(n));
            std::vector<double> cpu(static_cast<size_t>(n));
            std::vector<std::thread> threads;
            for (int i = 0; i < n; ++i)
                threads.emplace_back([&, i] {
                    ready.count_down();
                    start.wait();
                    try {
                        const double before = ThreadCpuSeconds();
                        sums[static_cast<size_t>(i)] = ReadStorage(storages[static_cast<size_t>(i)]);
                        cpu[static_cast<size_t>(i)] = ThreadCpuSeconds() - before;
                    } catch (...) {
                        failures[static_cast<size_t>(i)] = std::current_exception();
                    }
                });
            ready.wait();
            const auto begin = std::chrono::steady_clock::now();
            start.count_down();
            for (std::thread& t : threads) t.join();
            const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
            for (const std::exception_ptr& f : failures)
                if (f) std::rethrow_exception(f);
            for (uint64_t v : sums) sum += v;
            state.SetIterationTime(s);
            rates.push_back(n * kPages / s);
            for (double c : cpu) cpuSeconds += c;
        }
        benchmark::DoNotOptimize(sum);
        // Processor time of all threads together a page (the work, the waits that spin, the
        // hand-overs); with wall time the same per page this stays as one thread's when the turns
        // cost nothing.
        state.counters["cpu_us_per_page"] =
            cpuSeconds * 1e6 / (static_cast<double>(n * kPages) * static_cast<double>(state.iterations()));
        state.counters["pages_per_s"] =
            benchmark::Counter(static_cast<double>(n * kPages) * static_cast<double>(state.iterations()),
                               benchmark::Counter::kIsRate);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}

BENCHMARK(ReadThreads)
    ->Name("Baseline/ReadThreads")
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
