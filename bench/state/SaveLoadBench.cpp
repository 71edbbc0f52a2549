// Save and load of a typical saved game: in memory (encode + decode) and through the file
// store (atomic write with its flushes, read, decode). Each reports heap allocations and
// bytes per round trip next to the time.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/platform/ActiveServices.h"
#include "engine/platform/TestServices.h"
#include "game/state/GameDataFormat.h"
#include "game/state/SaveLoadManager.h"
#include "tests/support/GameHarness.h"
#include "tests/support/TypicalSave.h"

namespace {
// Running totals that are never reset, so readers take differences. They are atomic because the
// replaced operator new below serves every thread.
std::atomic<std::size_t> g_allocs{0};
std::atomic<std::size_t> g_bytes{0};
}  // namespace

// Replaces the global allocator for the whole program; the default new[] forwards here too. It
// counts the size asked for, and a request for 0 bytes becomes 1 because malloc(0) may return
// null.
void* operator new(std::size_t n) {
    g_allocs.fetch_add(1, std::memory_order_relaxed);
    g_bytes.fetch_add(n, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// Memory comes from malloc above, so both forms of delete must hand it to free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace sc {
namespace {

GameData Typical() { return test::TypicalSave(); }

// Sums the counter differences around each round trip, then divides by the iterations: 3 passes of
// 40 allocations give 120 / 3 = 40. Allocations by other threads during a pass are included.
template <class F>
void CountAllocations(benchmark::State& state, F&& roundTrip) {
    std::size_t allocs = 0, bytes = 0;
    for (auto _ : state) {
        const std::size_t a0 = g_allocs.load(), b0 = g_bytes.load();
        roundTrip();
        allocs += g_allocs.load() - a0;
        bytes += g_bytes.load() - b0;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocs) / n);
    state.counters["heap_bytes"] = benchmark::Counter(static_cast<double>(bytes) / n);
}

void BM_EncodeDecode(benchmark::State& state) {
    const GameData d = Typical();
    // Encoded once before the loop, so this extra pass is neither timed nor counted.
    state.counters["file_bytes"] = static_cast<double>(GameDataFormat::Encode(d).size());
    CountAllocations(state, [&] {
        auto bytes = GameDataFormat::Encode(d);
        GameData back = GameDataFormat::Decode(bytes);
        benchmark::DoNotOptimize(back);
    });
}
BENCHMARK(BM_EncodeDecode);

void BM_SaveDateLoadData(benchmark::State& state) {
    test::GameHarness game{test::GameHarness::Quiet()};
    const GameData d = Typical();
    // Written once ahead of the loop, so its cost stays out of the figures.
    SaveLoadManager::SaveDefualtData(d);
    CountAllocations(state, [&] {
        SaveLoadManager::SaveDate(d);
        auto back = SaveLoadManager::LoadData();
        benchmark::DoNotOptimize(back);
    });
}
BENCHMARK(BM_SaveDateLoadData)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sc

BENCHMARK_MAIN();
