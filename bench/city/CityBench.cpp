// Loading the city: the scene content/scenes/City (the city prefab with its merged meshes and
// colliders, the road graph, the navigation mesh, the bike) built and woken in a fresh engine, as
// a level start does: files read and parsed, Bullet's triangle trees built, the first fixed step.
// The engine's boot (types, settings) is outside the timing.
//
// Run: build/<dir>/bench/city/bench_city
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/fx/MeshRenderer.h"
#include "engine/physics/MeshCollider.h"
#include "game/GameBoot.h"

namespace sc {
namespace {

void BM_LoadCityScene(benchmark::State& state) {
    Log::SetConsole(false);
    size_t objects = 0, triangles = 0, colliderTriangles = 0, meshes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<Engine>();
        std::vector<std::string> errors;
        if (!GameBoot::PrepareEngine(*engine, errors)) {
            state.SkipWithError("the engine did not boot");
            return;
        }
        GameBoot::AttachSubsystems(*engine);
        state.ResumeTiming();
        if (!engine->LoadSceneNow("City")) {
            state.SkipWithError("scenes/City did not load");
            return;
        }
        engine->Frame(0.02f);
        state.PauseTiming();
        objects = triangles = colliderTriangles = meshes = 0;
        for (Scene* s : engine->LoadedScenes()) objects += s->Objects().size();
        for (MeshRenderer* r : FindObjectsOfType<MeshRenderer>())
            if (r->FromFile()) {
                ++meshes;
                triangles += r->mesh->triangles.size() / 3;
            }
        for (MeshCollider* c : FindObjectsOfType<MeshCollider>())
            if (auto d = c->FileData()) colliderTriangles += d->TriangleCount();
        engine.reset();
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(objects);
    state.counters["meshes"] = static_cast<double>(meshes);
    state.counters["triangles"] = static_cast<double>(triangles);
    state.counters["colliderTriangles"] = static_cast<double>(colliderTriangles);
}

BENCHMARK(BM_LoadCityScene)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

}  // namespace
}  // namespace sc

BENCHMARK_MAIN();
