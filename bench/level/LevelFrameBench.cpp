// Cost of one frame of a busy level in the test city (content/scenes/TestCity with its stored
// navigation mesh): 30 gangster fighters hunting the officer on foot along the mesh (crowd, paths,
// sight rays, aim, shots), 8 gangster cars on our wheels driven by AI drivers round the loop (fleeing the
// bike once it is near), the helicopter flying its route and hovering by the bike, and the police
// bike ridden round — physics, navigation, sight and logic together. One frame is one 0.02-s fixed
// step with every Update, the most a frame costs at 50 fps and above. Counts heap allocations too.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/input/Input.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "game/GameBoot.h"
#include "game/bike/BikeControl.h"
#include "kits/shooter/Fighter.h"
#include "kits/shooter/FighterHealth.h"
#include "kits/shooter/FighterSpawner.h"
#include "kits/shooter/ShooterHooks.h"
#include "kits/vehicles/AIDriver.h"
#include "kits/vehicles/PathMover.h"
#include "kits/vehicles/VehicleHooks.h"
#include "bench/vehicles/TestCityTraffic.h"

namespace {
std::atomic<long> gAllocs{0};
}
void* operator new(std::size_t n) {
    gAllocs.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

using namespace sc;

namespace {

struct BusyLevel {
    Engine engine;
    GameObject* bike = nullptr;
    std::vector<AIDriver*> drivers;
    std::vector<Fighter*> fighters;
    bool ok = false;
    std::string why;

    explicit BusyLevel(int fighterCount) {
        Log::SetConsole(false);
        std::vector<std::string> errors;
        GameBoot::PrepareEngine(engine, errors);
        Input::Attach(engine);
        auto scene = SceneLoader::LoadFile("scenes/TestCity.scene.json", "TestCity", 0, errors);
        if (!scene) {
            why = "the test city did not load (set SIRENCITY_CONTENT_DIR)";
            return;
        }
        engine.ReplaceActiveScene(std::move(scene));
        std::string err;
        auto car = Prefab::Load("prefabs/gangster_car.prefab.json", err);
        auto bikePrefab = Prefab::Load("prefabs/police_bike.prefab.json", err);
        if (!car || !bikePrefab) {
            why = err;
            return;
        }
        bike = bench::SpawnTestCityTraffic(*car, *bikePrefab, drivers);
        NavWorld* nav = NavWorld::CurrentOrNull();
        if (!nav || !nav->HasMesh()) {
            why = "the test city's navigation mesh did not load";
            return;
        }
        // The officer on foot at the south road's kerb (the bike rides round without him): the
        // crowd starts in a ring round him, hunts him along the mesh and, once in sight, fires.
        Vector3 stand{0, 0, -70};
        nav->NearestPoint(stand, stand, 6.0f);
        GameObject* officer = GameObject::Create("Officer");
        officer->layer = ShooterLayers::kPlayer;
        officer->transform()->SetPosition(stand);
        auto* capsule = officer->AddComponent<CapsuleCollider>();
        capsule->center = {0, 0.9f, 0};
        capsule->height = 1.8f;
        capsule->radius = 0.35f;
        capsule->Refresh();
        fighters = SpawnHuntingFighters("prefabs/gangster_fighter.prefab.json", fighterCount, stand, 40,
                                        officer->transform());
        if (static_cast<int>(fighters.size()) != fighterCount) {
            why = "fewer fighters than asked for";
            return;
        }
        Input::SetAxis("Vertical", 0.7f);
        Input::SetAxis("Horizontal", 0.15f);
        for (int i = 0; i < 250; ++i) Frame();  // settle, get going, warm every buffer
        ok = bike->GetComponent<BikeControl>() != nullptr;
        if (!ok) why = "the bike has no BikeControl";
    }
    ~BusyLevel() { VehicleHooks::Clear(); }
    void Frame() {
        engine.Frame(0.02f);
        const Vector3 p = bike->transform()->position();
        if (std::fabs(p.x) > 140 || std::fabs(p.z) > 90 || p.y < -2)
            bike->transform()->SetPositionAndRotation({0, 1.0f, -20}, Quaternion::identity());
    }
};

void BM_LevelFrame(benchmark::State& state) {
    BusyLevel level(static_cast<int>(state.range(0)));
    if (!level.ok) {
        state.SkipWithError(level.why.c_str());
        return;
    }
    long frames = 0;
    const long before = gAllocs.load();
    for (auto _ : state) {
        level.Frame();
        ++frames;
    }
    const long allocs = gAllocs.load() - before;
    int fleeing = 0, hunting = 0, attacking = 0, alive = 0;
    for (AIDriver* d : level.drivers) fleeing += d->fleeing ? 1 : 0;
    for (Fighter* f : level.fighters) {
        alive += f->gameObject()->GetComponent<FighterHealth>()->dead ? 0 : 1;
        hunting += f->state != FighterState::Idle ? 1 : 0;
        attacking += f->state == FighterState::Attack ? 1 : 0;
    }
    state.counters["allocs/frame"] = frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0;
    state.counters["bodies"] = static_cast<double>(PhysicsSystem::Current().BodyCount());
    state.counters["agents"] = NavWorld::Current().ActiveAgents();
    state.counters["fleeing"] = fleeing;
    state.counters["awake"] = hunting;
    state.counters["alive"] = alive;
    state.counters["attacking"] = attacking;  // in sight of him at the end, firing
}
// 30 fighters (the goal's level), and none (the vehicles alone, for the fighters' share).
BENCHMARK(BM_LevelFrame)->Arg(30)->Arg(0)->ArgName("fighters")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
