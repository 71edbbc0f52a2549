#pragma once
// The test track scene, headless, with the default police bike (or the bike prefab a derived
// fixture names): the fixture of the bike's behaviour tests.

#include <gtest/gtest.h>

#include <fstream>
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
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/UiTypes.h"
#include "game/bike/BikeAnimation.h"
#include "game/bike/BikeControl.h"
#include "game/bike/BikeTypes.h"
#include "game/bike/Skidmarks.h"

namespace sc::test {

class TestTrack : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterCoreTypes();
        RegisterAudioTypes();
        RegisterFxTypes();
        RegisterPhysicsTypes();
        RegisterUiTypes();
        RegisterBikeTypes();
        std::vector<std::string> errors;
        ProjectSettings::Get().Load(errors);
        Input::Attach(engine);
        Input::ReleaseAll();
        const std::string file = SceneLoader::ResolveContentPath("scenes/TestTrack.scene.json");
        std::ifstream in(file);
        Json doc = Json::parse(in);
        if (!BikePrefab().empty())
            for (Json& o : doc["objects"])
                if (o.value("name", "") == "PoliceBike") o["prefab"] = BikePrefab();
        auto scene = SceneLoader::LoadJson(doc, file, "TestTrack", 3, errors);
        for (auto& e : errors) ADD_FAILURE() << e;
        ASSERT_TRUE(scene);
        engine.ReplaceActiveScene(std::move(scene));
        bikeObject = GameObject::Find("/PoliceBike");
        ASSERT_TRUE(bikeObject);
        bike = bikeObject->GetComponent<BikeControl>();
        body = bikeObject->GetComponent<Rigidbody>();
        ASSERT_TRUE(bike && body && bike->ready());
    }
    void TearDown() override { Input::ReleaseAll(); }
    // Another bike in the police bike's place (same object name); empty keeps the track's own.
    virtual std::string BikePrefab() const { return {}; }

    // Frames of 1/50 s, so one physics step per frame.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(0.02f);
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 50.0f + 0.5f)); }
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

    Engine engine;
    GameObject* bikeObject = nullptr;
    BikeControl* bike = nullptr;
    Rigidbody* body = nullptr;
};

}  // namespace sc::test
