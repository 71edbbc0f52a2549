#pragma once
// The test city (content/scenes/TestCity, written by tools/test_city.py) running in an engine of
// its own, with helpers to put the kit's vehicles on its roads.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/SceneLoader.h"
#include "engine/nav/NavTypes.h"
#include "engine/core/TypeRegistry.h"
#include "engine/fx/FxTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "kits/vehicles/AIDriver.h"
#include "kits/vehicles/RoadGraph.h"
#include "kits/vehicles/VehicleController.h"
#include "kits/vehicles/VehicleHooks.h"
#include "kits/vehicles/VehicleTypes.h"

namespace sc::test {

constexpr float kStep = 0.02f;

class City : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsole(false);
        static bool registered = [] {
            RegisterCoreTypes();
            RegisterFxTypes();
            RegisterPhysicsTypes();
            RegisterNavTypes();  // the city's navigation mesh
            RegisterVehicleTypes();
            return true;
        }();
        (void)registered;
        std::vector<std::string> errors;
        ASSERT_TRUE(ProjectSettings::Get().Load(errors)) << errors.front();
        VehicleHooks::Clear();
        engine_ = std::make_unique<Engine>();
        engine_->SetBuildList({"TestCity"});
        engine_->SetSceneSource(SceneLoader::FileSource());
        log_ = std::make_unique<LogCapture>();
        ASSERT_TRUE(engine_->LoadSceneNow("TestCity")) << Logged();
        RoadNetwork* net = RoadNetwork::Find();
        ASSERT_NE(net, nullptr);
        roads_ = net->graph();
        ASSERT_NE(roads_, nullptr) << Logged();
    }
    void TearDown() override {
        log_.reset();
        engine_.reset();
        VehicleHooks::Clear();
        Log::SetConsole(true);
    }
    std::string Logged() const {
        std::string s;
        for (auto& l : log_->Lines()) s += l.text + "\n";
        return s;
    }

    // A vehicle of the prefab at a point of the road, nose along `heading` (degrees of yaw).
    GameObject* Spawn(const std::string& prefab, Vector3 at, float heading, Vector3 euler = {}) {
        std::string err;
        auto p = Prefab::Load(prefab, err);
        EXPECT_TRUE(p) << err;
        if (!p) return nullptr;
        GameObject* g = Instantiate(*p, at, Quaternion::Euler({euler.x, heading, euler.z}));
        return g;
    }
    GameObject* Car(Vector3 at, float heading, Vector3 euler = {}) {
        return Spawn("prefabs/gangster_car.prefab.json", at, heading, euler);
    }
    GameObject* Marker(Vector3 at) {
        GameObject* g = GameObject::Create("Officer");
        g->transform()->SetPosition(at);
        return g;
    }
    static AIDriver& Driver(GameObject* g) { return *g->GetComponent<AIDriver>(); }
    static VehicleController& Controller(GameObject* g) { return *g->GetComponent<VehicleController>(); }
    // Runs the engine step by step; stops early when `until` says so. Returns the steps run.
    template <class F>
    int Run(float seconds, F&& each) {
        const int steps = static_cast<int>(seconds / kStep + 0.5f);
        for (int i = 0; i < steps; ++i) {
            engine_->Frame(kStep);
            if (each()) return i + 1;
        }
        return steps;
    }
    void Run(float seconds) {
        Run(seconds, [] { return false; });
    }
    int Node(const std::string& id) const { return roads_->FindNode(id); }

    std::unique_ptr<Engine> engine_;
    std::unique_ptr<LogCapture> log_;
    const RoadGraph* roads_ = nullptr;
};

}  // namespace sc::test
