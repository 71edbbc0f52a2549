#pragma once
// The test track scene, headless, with the default police bike (or the bike prefab a derived
// fixture names) in a run of the game (TestTrackRun): the fixture of the bike's behaviour tests,
// with the controls as the rider works them.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "game/bike/BikeAnimation.h"
#include "game/bike/BikeControl.h"
#include "game/bike/Skidmarks.h"
#include "tests/support/TestTrackRun.h"

namespace sc::test {

class TestTrack : public ::testing::Test {
protected:
    void SetUp() override {
        track_ = std::make_unique<TestTrackRun>(GameHarness::Options{}, BikePrefab());
        engine = &track_->game.engine();
        services_ = &track_->game.services();
        bikeObject = track_->bikeObject;
        bike = track_->bike;
        body = track_->body;
        ASSERT_TRUE(track_->ok()) << "the test track's bike is not ready";
    }
    void TearDown() override { track_.reset(); }
    // Another bike in the police bike's place (same object name); empty keeps the track's own.
    virtual std::string BikePrefab() const { return {}; }

    // Frames of 1/50 s, so one physics step per frame.
    void Frames(int n) { track_->Frames(n); }
    void Seconds(float s) { track_->Seconds(s); }
    void Throttle(float v) { Input::SetAxis("Vertical", v); }
    void Steering(float v) { Input::SetAxis("Horizontal", v); }
    void HandBrake(bool on) { on ? Input::PressButton("Jump") : Input::ReleaseButton("Jump"); }
    void Boost(bool on) { on ? Input::PressKey("left shift") : Input::ReleaseKey("left shift"); }
    // Puts the bike somewhere else at rest (the body follows its moved transform).
    void Place(Vector3 pos, float heading = 0) {
        bikeObject->transform()->SetPositionAndRotation(pos, Quaternion::Euler(0, heading, 0));
        body->SetVelocity({});
        body->SetAngularVelocity({});
    }
    // The crash state as the rider logic holds it: the flag alone would be cleared as a recovery
    // on the next frame, so its timer runs too.
    void HoldCrash(bool on) {
        BikeAnimation* rider = bikeObject->GetComponent<BikeAnimation>();
        ASSERT_TRUE(rider);
        rider->timer = on ? rider->RestTime : 0.0f;
        bike->crash = on;
    }
    float Forward() const { return Vector3::Dot(body->velocity(), bikeObject->transform()->forward()); }

    std::unique_ptr<TestTrackRun> track_;
    Engine* engine = nullptr;
    TestServices* services_ = nullptr;
    GameObject* bikeObject = nullptr;
    BikeControl* bike = nullptr;
    Rigidbody* body = nullptr;
};

}  // namespace sc::test
