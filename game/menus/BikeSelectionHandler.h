#pragma once
// BikeSelectionHandler: the bike screen "BikeSelection". Its bike number is class-wide: it
// outlives the screen, and the level director reads it for the arrangement whose bikes are the
// children of the player root. Select writes the session's bike and opens the character screen;
// back returns to level selection.

#include <cstdint>
#include <vector>

#include "engine/core/Engine.h"
#include "game/menus/SelectionScreen.h"

namespace sc {

class BikeSelectionHandler : public SelectionScreen {
public:
    static constexpr const char* kScene = "BikeSelection";
    static constexpr const char* kNextScene = "CharacterSelection";
    static constexpr const char* kBackScene = "LevelSelect";

    std::vector<Ref<GameObject>> guns;  // the bike models, one per bike, carousel order
    // Number of the current bike, from 1; 1 before the screen first opens.
    static inline EngineValue<std::int32_t> vehcileNumber{1};  // kept by the running engine

    template <class V>
    void Reflect(V& v) {
        v.Field("guns", guns);
        ReflectShared(v);
        v.Operation("SetSpecs", &BikeSelectionHandler::SetSpecs);
    }

    // Shows the current bike's model and stats panel only.
    void SetSpecs() { ShowOnly(); }
    // The session's bike := the current one; on to the character screen.
    void SelectVehicle() override;

    std::vector<Ref<GameObject>>& Models() override { return guns; }
    std::int32_t& Number() override { return vehcileNumber; }

protected:
    bool* OwnedFlag(GameData& data, std::size_t index) override;
    void ShowCurrentModel() override { SetSpecs(); }
    const char* BackScene() const override { return kBackScene; }
    const char* ScreenName() const override { return "BikeSelectionHandler"; }
};

}  // namespace sc
