#pragma once
// CharacterSelectionHandler: the character screen "CharacterSelection". Its character number is
// class-wide like the bike screen's. Select writes the session's character and opens the gun
// screen; back returns to the bike screen.

#include <cstdint>
#include <vector>

#include "engine/core/Engine.h"
#include "game/menus/SelectionScreen.h"

namespace sc {

class CharacterSelectionHandler : public SelectionScreen {
public:
    static constexpr const char* kScene = "CharacterSelection";
    static constexpr const char* kNextScene = "GunSelection";
    static constexpr const char* kBackScene = "BikeSelection";

    std::vector<Ref<GameObject>> character;  // the character models, carousel order
    // Number of the current character, from 1; 1 before the screen first opens.
    static inline EngineValue<std::int32_t> characterNumber{1};  // kept by the running engine

    template <class V>
    void Reflect(V& v) {
        v.Field("character", character);
        ReflectShared(v);
        v.Operation("SetSpecs", &CharacterSelectionHandler::SetSpecs);
    }

    // Shows the current character's model and stats panel only.
    void SetSpecs() { ShowOnly(); }
    // The session's character := the current one; on to the gun screen.
    void SelectVehicle() override;

    std::vector<Ref<GameObject>>& Models() override { return character; }
    std::int32_t& Number() override { return characterNumber; }

protected:
    bool* OwnedFlag(GameData& data, std::size_t index) override;
    void ShowCurrentModel() override { SetSpecs(); }
    const char* BackScene() const override { return kBackScene; }
    const char* ScreenName() const override { return "CharacterSelectionHandler"; }
};

}  // namespace sc
