// Navigation meshes: building one from a scene's colliders (the test city and the gameplay
// scene's city with its levels' props, all threads and one), loading the stored file, and one crowd step of
// 30 fighters hunting across the test city.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavWorld.h"
#include "game/GameBoot.h"
#include "game/level/LevelFiles.h"

namespace sc {
namespace {

// The engine lives only inside this call, so the geometry is returned by value and must not depend
// on the scene. If the scene does not load, the result is an empty NavGeometry.
NavGeometry Geometry(const char* scene) {
    Log::SetConsole(false);
    Engine engine;
    std::vector<std::string> errors;
    GameBoot::PrepareEngine(engine, errors);
    auto s = levelfiles::LoadFile(scene, "bench", -1, errors);
    return s ? NavGeometry::FromScene(*s) : NavGeometry{};
}

// Colliders are turned into triangles once, before the loop, so only the mesh building is timed.
// The benchmark's argument goes straight to the builder as its thread count.
void Build(benchmark::State& state, const char* scene) {
    const NavGeometry g = Geometry(scene);
    const int threads = static_cast<int>(state.range(0));
    size_t tiles = 0;
    for (auto _ : state) {
        // A fresh file object for each pass, so no tiles carry over from the previous build; only
        // the tile count is kept, for the counter after the loop.
        NavMeshFile f;
        std::string error;
        if (!BuildNavMesh(g, NavBuildSettings{}, f, error, threads)) state.SkipWithError(error.c_str());
        tiles = f.tiles.size();
    }
    state.counters["triangles"] = g.TriangleCount();
    state.counters["tiles"] = static_cast<double>(tiles);
}
void BM_BuildTestCity(benchmark::State& state) { Build(state, "scenes/TestCity.scene.json"); }
void BM_BuildGamePlay(benchmark::State& state) { Build(state, "scenes/GamePlay.scene.json"); }
// 0 stands for all threads and 1 for a single one; the ratio of the two times shows how well the
// build spreads over the cores.
BENCHMARK(BM_BuildTestCity)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildGamePlay)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The engine has to stay alive for the whole loop, as the mesh is loaded into the current
// NavWorld. The path is resolved beforehand and is not part of the time.
void Load(benchmark::State& state, const char* file) {
    Log::SetConsole(false);
    Engine engine;
    std::vector<std::string> errors;
    GameBoot::PrepareEngine(engine, errors);
    const std::string path = SceneLoader::ResolveContentPath(file);
    for (auto _ : state) {
        std::string error;
        // The same file is read again and again, so after the first pass it usually comes from the
        // system's file cache: this measures reading and set-up more than the disk.
        if (!NavWorld::Current().LoadFile(path, error)) state.SkipWithError(error.c_str());
    }
}
void BM_LoadTestCityMesh(benchmark::State& state) { Load(state, "nav/TestCity.nav"); }
void BM_LoadGamePlayMesh(benchmark::State& state) { Load(state, "nav/GamePlay.nav"); }
BENCHMARK(BM_LoadTestCityMesh)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadGamePlayMesh)->Unit(benchmark::kMicrosecond);

// 30 agents crossing the test city between three of its corners, re-sent every 10 s.
void BM_CrowdStep30(benchmark::State& state) {
    Log::SetConsole(false);
    Engine engine;
    std::vector<std::string> errors;
    GameBoot::PrepareEngine(engine, errors);
    NavWorld& nav = NavWorld::Current();
    std::string error;
    if (!nav.LoadFile(SceneLoader::ResolveContentPath("nav/TestCity.nav"), error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::vector<int> ids;
    Vector3 on;
    // Starts form 5 rows of 6, x from -10 to 10 and z from -66 to -54; i = 7 asks for x = -6, z =
    // -63. Each is moved to the nearest mesh point within 6, and a start without one adds no
    // agent.
    for (int i = 0; i < 30; ++i)
        if (nav.NearestPoint({static_cast<float>(-10 + (i % 6) * 4), 0, static_cast<float>(-66 + (i / 6) * 3)}, on, 6))
            ids.push_back(nav.AddAgent(on, NavAgentParams{}));
    const Vector3 goals[] = {{85, 0, 60}, {-85, 0, 60}, {100, 0, -45}};
    int k = 0;
    for (int id : ids) nav.SetTarget(id, goals[k++ % 3]);
    long steps = 0;
    for (auto _ : state) {
        nav.FixedStep(0.02f);
        // 500 steps of 0.02 s are 10 simulated seconds, not real ones. The new path requests fall
        // inside the timed loop, so their cost is spread over the average step.
        if (++steps % 500 == 0)
            for (int id : ids) nav.SetTarget(id, goals[k++ % 3]);
    }
    // Shows whether all 30 starts found a place on the mesh; compare times only between runs with
    // the same number.
    state.counters["agents"] = nav.ActiveAgents();
}
BENCHMARK(BM_CrowdStep30)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sc

BENCHMARK_MAIN();
