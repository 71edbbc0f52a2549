// What the player waits for when a level starts: the gameplay scene (the city, the level's own
// file, the bike, the HUD) read, built and woken, then its first frame (every Start). The level
// is the benchmark ride's, chapter 1 level 2, as the menus start it.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "game/state/GameManager.h"
#include "tests/support/GameHarness.h"

namespace sc {
namespace {

void BM_LoadGamePlay(benchmark::State& state) {
    const bool firstFrame = state.range(0) != 0;
    test::GameHarness game{test::GameHarness::Quiet()};
    Engine& engine = game.engine();
    for (auto _ : state) {
        GameManager* gm = GameManager::Instance();
        gm->isSimpleMode = true;
        gm->CurrentLevel = 2;
        gm->CurrentBike = 1;
        gm->SessionStatus = 1;
        if (!engine.LoadSceneNow("GamePlay")) {
            state.SkipWithError("the gameplay scene did not load (set SIRENCITY_CONTENT_DIR)");
            break;
        }
        if (firstFrame) engine.Frame(1.0f / 60);
        state.PauseTiming();
        engine.LoadSceneNow("Loading");  // the level goes before the next load, as it does in play
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadGamePlay)->ArgName("first_frame")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sc

BENCHMARK_MAIN();
