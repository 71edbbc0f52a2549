// Cost of one frame of a chase in the test city (content/scenes/TestCity): 8 gangster cars on our
// wheels driven by AI drivers (fleeing the bike once it is near), the helicopter flying its route
// and hovering by the bike, and the police bike ridden round — physics, driving and logic together.
// One frame here is one fixed step (0.02 s) with every Update, the most a frame can cost.
// Also counts heap allocations per frame once warmed up.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/TypeRegistry.h"
#include "engine/fx/FxTypes.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/nav/NavTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "game/bike/BikeControl.h"
#include "game/bike/BikeTypes.h"
#include "kits/vehicles/AIDriver.h"
#include "kits/vehicles/PathMover.h"
#include "kits/vehicles/VehicleHooks.h"
#include "bench/vehicles/TestCityTraffic.h"
#include "kits/vehicles/VehicleTypes.h"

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

struct Chase {
    Engine engine;
    GameObject* bike = nullptr;
    std::vector<AIDriver*> drivers;
    bool ok = false;

    Chase() {
        static bool registered = [] {
            RegisterCoreTypes();
            RegisterAudioTypes();
            RegisterFxTypes();
            RegisterPhysicsTypes();
            RegisterBikeTypes();
            RegisterVehicleTypes();
            RegisterNavTypes();  // the test city carries its navigation mesh
            return true;
        }();
        (void)registered;
        std::vector<std::string> errors;
        ProjectSettings::Get().Load(errors);
        Input::Attach(engine);
        auto scene = SceneLoader::LoadFile("scenes/TestCity.scene.json", "TestCity", 0, errors);
        if (!scene) return;
        engine.ReplaceActiveScene(std::move(scene));
        std::string err;
        auto car = Prefab::Load("prefabs/gangster_car.prefab.json", err);
        auto bikePrefab = Prefab::Load("prefabs/police_bike.prefab.json", err);
        if (!car || !bikePrefab) return;
        bike = bench::SpawnTestCityTraffic(*car, *bikePrefab, drivers);
        Input::SetAxis("Vertical", 0.7f);
        Input::SetAxis("Horizontal", 0.15f);
        for (int i = 0; i < 250; ++i) engine.Frame(0.02f);  // settle, get going, warm every buffer
        ok = bike->GetComponent<BikeControl>() != nullptr;
    }
    ~Chase() { VehicleHooks::Clear(); }
    void KeepBikeInTown() {
        const Vector3 p = bike->transform()->position();
        if (std::fabs(p.x) > 140 || std::fabs(p.z) > 90 || p.y < -2)
            bike->transform()->SetPositionAndRotation({0, 1.0f, -20}, Quaternion::identity());
    }
};

void BM_ChaseFrame8CarsHelicopterBike(benchmark::State& state) {
    Chase c;
    if (!c.ok) {
        state.SkipWithError("test city or prefabs did not load (set SIRENCITY_CONTENT_DIR)");
        return;
    }
    long frames = 0;
    const long before = gAllocs.load();
    for (auto _ : state) {
        c.engine.Frame(0.02f);
        c.KeepBikeInTown();
        ++frames;
    }
    const long allocs = gAllocs.load() - before;
    int fleeing = 0;
    for (AIDriver* d : c.drivers) fleeing += d->fleeing ? 1 : 0;
    state.counters["allocs/frame"] = frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0;
    state.counters["bodies"] = static_cast<double>(PhysicsSystem::Current().BodyCount());
    state.counters["wheels"] = static_cast<double>(PhysicsSystem::Current().Wheels().size());
    state.counters["fleeing"] = fleeing;
}
BENCHMARK(BM_ChaseFrame8CarsHelicopterBike)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
