// The main menu's every-frame work: the coins text rewritten from the record held in memory.
// Reports heap allocations per frame next to the time (the text is short: it should need none).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/ActiveServices.h"
#include "engine/platform/TestServices.h"
#include "engine/ui/Text.h"
#include "game/menus/MainMenuHandler.h"
#include "game/state/DataHandler.h"
#include "game/state/GameManager.h"
#include "tests/support/GameHarness.h"

namespace {
std::atomic<std::size_t> g_allocs{0};
}  // namespace

void* operator new(std::size_t n) {
    g_allocs.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace sc {
namespace {

void BM_MainMenuCoinsText(benchmark::State& state) {
    {
        test::GameHarness game{test::GameHarness::Quiet()};
        Engine& engine = game.engine();
        GameObject* holder = GameObject::Create("Services");
        holder->SetActive(false);
        DataHandler* d = holder->AddComponent<DataHandler>();
        d->Data.coins = 1234567;
        d->Data.chapters = {{true, 1}, {false, 1}};
        d->Data.oldDate = {2026, 1, 1, 0, 0, 0};
        holder->SetActive(true);
        Text* coins = GameObject::Create("Coins")->AddComponent<Text>();
        GameObject* go = GameObject::Create("MainMenu");
        go->SetActive(false);
        auto* menu = go->AddComponent<MainMenuHandler>();
        menu->txtCoins = coins;
        go->SetActive(true);
        engine.Frame(1.0f / 60);  // Start
        std::size_t allocs = 0;
        for (auto _ : state) {
            ++d->Data.coins;  // a new number every frame, as a reward being paid would give
            const std::size_t before = g_allocs.load(std::memory_order_relaxed);
            menu->Update();
            allocs += g_allocs.load(std::memory_order_relaxed) - before;
            benchmark::DoNotOptimize(coins->text.data());
        }
        state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocs) / state.iterations());
    }
}
BENCHMARK(BM_MainMenuCoinsText);

}  // namespace
}  // namespace sc

BENCHMARK_MAIN();
