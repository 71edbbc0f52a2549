#pragma once
// The test track scene with the default police bike in a run of the game (GameHarness): the
// boot shared by the bike's tests, the riding-controls tests and the physics and rider benchmarks.
// Frames are 1/50 s, so one physics step a frame.

#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "game/bike/BikeControl.h"
#include "tests/support/GameHarness.h"

namespace sc::test {

struct TestTrackRun {
    static constexpr float kStep = 0.02f;

    explicit TestTrackRun(GameHarness::Options options = {}) : game(options) {
        if (!game.Load("TestTrack")) return;
        bikeObject = GameObject::Find("/PoliceBike");
        bike = bikeObject ? bikeObject->GetComponent<BikeControl>() : nullptr;
        body = bikeObject ? bikeObject->GetComponent<Rigidbody>() : nullptr;
    }
    // The scene loaded and its bike is ready to ride.
    bool ok() const { return bike && body && bike->ready(); }

    void Frames(int n) { game.Frames(n, kStep); }
    void Seconds(float s) { Frames(static_cast<int>(s * 50.0f + 0.5f)); }

    GameHarness game;
    GameObject* bikeObject = nullptr;
    BikeControl* bike = nullptr;
    Rigidbody* body = nullptr;
};

}  // namespace sc::test
