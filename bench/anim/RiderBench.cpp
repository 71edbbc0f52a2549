// What the rider on the police bike costs a frame: the controller's pose and IK pass, and the bike's
// rider logic (crash ray, re-seat, ragdoll switch), on the test track while riding.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/TypeRegistry.h"
#include "engine/fx/FxTypes.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/ui/UiTypes.h"
#include "game/bike/BikeAnimation.h"
#include "game/bike/BikeTypes.h"
#include "tests/support/TestTrackRun.h"

using namespace sc;

namespace {

struct Track {
    test::TestTrackRun track{test::GameHarness::Quiet()};
    BikeAnimation* rider = nullptr;
    Animator* anim = nullptr;

    Track() {
        if (!track.ok()) return;
        rider = track.bikeObject->GetComponent<BikeAnimation>();
        anim = rider ? rider->animator.Get() : nullptr;
        Input::SetAxis("Vertical", 0.6f);
        Input::SetAxis("Horizontal", 0.2f);
        track.Frames(150);  // riding a circle above speed 30
    }
};

void BM_RiderPoseAndIK(benchmark::State& state) {
    Track t;
    if (!t.anim) {
        state.SkipWithError("test track scene did not load (set SIRENCITY_CONTENT_DIR)");
        return;
    }
    for (auto _ : state) t.anim->LateUpdate();
}
BENCHMARK(BM_RiderPoseAndIK)->Unit(benchmark::kMicrosecond);

void BM_RiderLogic(benchmark::State& state) {
    Track t;
    if (!t.rider) {
        state.SkipWithError("test track scene did not load (set SIRENCITY_CONTENT_DIR)");
        return;
    }
    for (auto _ : state) t.rider->Update();
}
BENCHMARK(BM_RiderLogic)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
