#pragma once
// The test track scene with the default police bike in a run of the game (GameHarness): the
// boot shared by the bike's tests, the riding-controls tests and the physics and rider benchmarks.
// Frames are 1/50 s, so one physics step a frame.

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/SceneLoader.h"
#include "engine/physics/Rigidbody.h"
#include "game/bike/BikeControl.h"
#include "tests/support/GameHarness.h"

namespace sc::test {

struct TestTrackRun {
    static constexpr float kStep = 0.02f;

    // bikePrefab: another bike in the police bike's place (same object name); empty keeps the
    // track's own.
    explicit TestTrackRun(GameHarness::Options options = {}, const std::string& bikePrefab = {}) : game(options) {
        if (!bikePrefab.empty()) {
            game.engine().SetSceneSource([bikePrefab](const std::string& name, int index, std::vector<std::string>& errors) {
                const std::string file = SceneLoader::ResolveContentPath("scenes/" + name + ".scene.json");
                std::ifstream in(file);
                Json doc = Json::parse(in, nullptr, false);
                if (doc.is_discarded()) {
                    errors.push_back(file + ": cannot be read");
                    return std::unique_ptr<Scene>();
                }
                for (Json& o : doc["objects"])
                    if (o.value("name", "") == "PoliceBike") o["prefab"] = bikePrefab;
                return SceneLoader::LoadJson(doc, file, name, index, errors);
            });
        }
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
