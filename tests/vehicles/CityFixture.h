#pragma once
// The test city (content/scenes/TestCity, written by tools/test_city.py) in a run of the game
// (GameHarness: the game's hooks too, which find no officer here), with helpers to put the kit's vehicles on its roads.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/physics/Rigidbody.h"
#include "kits/vehicles/AIDriver.h"
#include "kits/vehicles/RoadGraph.h"
#include "kits/vehicles/VehicleController.h"
#include "tests/support/GameHarness.h"

namespace sc::test {

constexpr float kStep = 0.02f;

class City : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(game_.Load("TestCity"));
        RoadNetwork* net = RoadNetwork::Find();
        ASSERT_NE(net, nullptr);
        roads_ = net->graph();
        ASSERT_NE(roads_, nullptr) << Logged();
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

    GameHarness game_;
    const std::unique_ptr<Engine>& engine_ = game_.enginePtr();
    LogCapture* log_ = &game_.log();
    const RoadGraph* roads_ = nullptr;
};

}  // namespace sc::test
