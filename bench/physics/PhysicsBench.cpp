// Cost of one fixed step of a busy street: the police bike, 20 four-wheeled bodies on our wheels and a
// static world of 2,000 boxes; and of one skid-mark mesh rebuild with a full ring of 1,024 sections.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <memory>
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
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "game/bike/BikeControl.h"
#include "game/bike/BikeTypes.h"
#include "game/bike/Skidmarks.h"
#include "tests/support/TestTrackRun.h"

using namespace sc;

namespace {

// A 1200-kg box on four of our wheels, steered into a circle so it keeps moving.
std::array<WheelCollider*, 4> AddCar(Vector3 at) {
    GameObject* car = GameObject::Create("Car");
    car->transform()->SetPosition(at);
    auto* box = car->AddComponent<BoxCollider>();
    box->size = {1.7f, 0.6f, 4.2f};
    box->center = {0, 0.3f, 0};
    // Size and centre were changed after the collider was added; Refresh follows so that the
    // physics shape takes them up.
    box->Refresh();
    auto* rb = car->AddComponent<Rigidbody>();
    rb->SetMass(1200);
    // The box's centre is at y = 0.3, so this puts the centre of mass 0.4 below it, which helps
    // the car stay upright while it circles.
    rb->SetCenterOfMass({0, -0.1f, 0});
    std::array<WheelCollider*, 4> wheels{};
    // The order counts: the first two spots are the front axle and the last two the rear, and the
    // loop picks steered and driven wheels by index.
    const Vector3 spots[4] = {{-0.8f, 0, 1.4f}, {0.8f, 0, 1.4f}, {-0.8f, 0, -1.4f}, {0.8f, 0, -1.4f}};
    for (int i = 0; i < 4; ++i) {
        GameObject* w = GameObject::Create("Wheel");
        w->transform()->SetParent(car->transform(), false);
        w->transform()->SetLocalPosition(spots[i]);
        auto* wc = w->AddComponent<WheelCollider>();
        wc->radius = 0.35f;
        wc->suspensionDistance = 0.3f;
        wc->suspensionSpring = {35000, 4500, 0.5f};
        // Steering and torque are set once and not touched again, so the cars keep circling even
        // when only the physics step runs.
        if (i < 2) wc->steerAngle = 12;
        if (i >= 2) wc->motorTorque = 150;
        wheels[static_cast<size_t>(i)] = wc;
    }
    return wheels;
}

// The other members are initialised from track, so it must stay the first one. Each benchmark run
// builds its own street, outside the timed loop.
struct Street {
    test::TestTrackRun track{test::GameHarness::Quiet()};
    Engine& engine = track.game.engine();
    BikeControl* bike = track.bike;
    GameObject* bikeObject = track.bikeObject;
    bool ok = false;

    Street() {
        // Leaves ok false, which makes the benchmarks skip with an error before they use the bike.
        if (!track.ok()) return;
        // 2,000 static boxes: a block of buildings beside the road
        for (int i = 0; i < 2000; ++i) {
            GameObject* b = GameObject::Create("Building");
            // 40 columns by 50 rows, 6 apart with boxes 4 wide, so 2 units stay free between
            // neighbours. Box 41 stands at x = 66, z = 6; y = 2 puts the base at 0.
            b->transform()->SetPosition({60.0f + 6.0f * static_cast<float>(i % 40), 2.0f, 6.0f * static_cast<float>(i / 40)});
            b->AddComponent<BoxCollider>()->size = {4, 4, 4};
            b->GetComponent<BoxCollider>()->Refresh();
        }
        // Two rows of ten, 8 apart, at z = 300 and 340: car 13 starts at x = -16, z = 340.
        for (int i = 0; i < 20; ++i)
            AddCar({-40.0f + 8.0f * static_cast<float>(i % 10), 0.75f, 300.0f + 40.0f * static_cast<float>(i / 10)});
        Input::SetAxis("Vertical", 0.6f);
        Input::SetAxis("Horizontal", 0.2f);
        // 100 steps are 2 simulated seconds, so the drop onto the suspension and the start from
        // rest stay out of the measurement.
        for (int i = 0; i < 100; ++i) engine.Frame(0.02f);  // settle, start moving
        ok = bike != nullptr;
    }
    // The bike steers steadily to one side and would leave the road in a long run. Called after
    // each step, this puts it back at the start, so the load stays alike however many iterations
    // run.
    void KeepBikeOnRoad() {
        const Vector3 p = bikeObject->transform()->position();
        // The limit of 45 in x comes before the buildings, whose nearest faces are at x = 58; y
        // below -2 means the bike has fallen off the ground.
        if (std::fabs(p.x) > 45 || p.z < -90 || p.z > 3800 || p.y < -2)
            bikeObject->transform()->SetPositionAndRotation({0, 0.9f, 0}, Quaternion::identity());
    }
};

void BM_FixedStepBikeCarsAndCity(benchmark::State& state) {
    Street s;
    if (!s.ok) {
        state.SkipWithError("test track scene did not load (set SIRENCITY_CONTENT_DIR)");
        return;
    }
    for (auto _ : state) {
        s.engine.Frame(0.02f);  // one fixed step per frame at 50 frames per second
        s.KeepBikeOnRoad();
    }
    state.counters["bodies"] = static_cast<double>(PhysicsSystem::Current().BodyCount());
    state.counters["wheels"] = static_cast<double>(PhysicsSystem::Current().Wheels().size());
    state.counters["static"] = static_cast<double>(PhysicsSystem::Current().World().StaticShapeCount());
}
BENCHMARK(BM_FixedStepBikeCarsAndCity)->Unit(benchmark::kMicrosecond);

// The physics step alone (no component hooks, no bike logic).
void BM_PhysicsStepOnly(benchmark::State& state) {
    Street s;
    if (!s.ok) {
        state.SkipWithError("test track scene did not load (set SIRENCITY_CONTENT_DIR)");
        return;
    }
    // Fetched only after the street is built, so that it is the system of the street's own engine.
    PhysicsSystem& physics = PhysicsSystem::Current();
    for (auto _ : state) {
        // Calls the step directly instead of through Engine::Frame; the difference from the
        // benchmark above is the share of everything else in a frame.
        physics.FixedStep(0.02f);
        s.KeepBikeOnRoad();
    }
}
BENCHMARK(BM_PhysicsStepOnly)->Unit(benchmark::kMicrosecond);

void BM_SkidmarkRebuild1024(benchmark::State& state) {
    test::GameHarness game{test::GameHarness::Quiet()};
    GameObject* go = GameObject::Create("Skidmarks");
    auto* marks = go->AddComponent<Skidmarks>();
    int last = -1;
    // 100 marks more than the ring's 1,024 sections, so the ring is full and has wrapped round
    // before timing starts.
    for (int i = 0; i < 1024 + 100; ++i) {
        // -1 means no previous mark to join on to. It happens at i = 0, 200 and so on up to 1000,
        // which makes six strips.
        if (i % 200 == 0) last = -1;  // several strips
        // 0.01 radians on a circle of radius 30 puts neighbouring marks about 0.3 units apart.
        const float a = 0.01f * static_cast<float>(i);
        last = marks->AddSkidMark({std::cos(a) * 30.0f, 0.0f, std::sin(a) * 30.0f}, {0, 1, 0}, 0.8f, last);
    }
    for (auto _ : state) {
        // No marks are added between passes; the rebuild is called directly, so each one works on
        // the same full ring.
        marks->RebuildMesh();
        benchmark::DoNotOptimize(marks->mesh()->triangles.data());
    }
    // Three indices make one triangle, hence the division.
    state.counters["triangles"] = static_cast<double>(marks->mesh()->triangles.size() / 3);
}
BENCHMARK(BM_SkidmarkRebuild1024)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
