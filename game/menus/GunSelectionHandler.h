#pragma once
// GunSelectionHandler: the gun screen "GunSelection", the last of the chain. Guns are bought
// here, not chosen: every owned gun goes with the officer into the level. Select shows the
// loading overlay and starts loading "GamePlay" in the background; back returns to the
// character screen. Its gun number belongs to the screen and starts at 1.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "game/menus/SelectionScreen.h"

namespace sc {

class GunSelectionHandler : public SelectionScreen {
public:
    static constexpr const char* kScene = "GunSelection";
    static constexpr const char* kNextScene = "GamePlay";
    static constexpr const char* kBackScene = "CharacterSelection";

    std::vector<Ref<GameObject>> buses;     // the gun models, carousel order
    std::int32_t GunNumber = 1;             // number of the current gun, from 1
    Ref<GameObject> Loading;                // the loading overlay
    std::shared_ptr<AsyncOperation> async;  // the background load of the gameplay scene

    template <class V>
    void Reflect(V& v) {
        v.Field("buses", buses);
        ReflectShared(v);
        v.Field("GunNumber", GunNumber);
        v.Field("Loading", Loading);
        v.Operation("SetSpecsAndGUn", &GunSelectionHandler::SetSpecsAndGUn);
    }

    void Start() override;
    // Shows the current gun's model and stats panel only.
    void SetSpecsAndGUn() { ShowOnly(); }
    // Loading overlay, then the gameplay scene in the background. No gun is recorded: the
    // level hands the officer every owned gun.
    void SelectVehicle() override;

    std::vector<Ref<GameObject>>& Models() override { return buses; }
    std::int32_t& Number() override { return GunNumber; }

protected:
    bool* OwnedFlag(GameData& data, std::size_t index) override;
    void ShowCurrentModel() override { SetSpecsAndGUn(); }
    bool NoticeOnStep() const override { return false; }
    const char* BackScene() const override { return kBackScene; }
    const char* ScreenName() const override { return "GunSelectionHandler"; }
};

}  // namespace sc
