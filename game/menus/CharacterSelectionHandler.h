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
        v.Field("specs", specs);
        v.Field("pricesSprite", pricesSprite);
        v.Field("prices", prices);
        v.Field("buyButton", buyButton);
        v.Field("totalEarning", totalEarning);
        v.Field("price", price);
        v.Field("activeObjectIdx", activeObjectIdx);
        v.Field("leftButton", leftButton);
        v.Field("RightButton", RightButton);
        v.Field("itemPurechesed", itemPurechesed);
        v.Field("lessCoins", lessCoins);
        v.Field("btnSelect", btnSelect);
        v.Operation("SetLock", &CharacterSelectionHandler::SetLock);
        v.Operation("SetSpecs", &CharacterSelectionHandler::SetSpecs);
        v.Operation("LeftFun", &CharacterSelectionHandler::LeftFun);
        v.Operation("RightFun", &CharacterSelectionHandler::RightFun);
        v.Operation("BuyButton", &CharacterSelectionHandler::BuyButton);
        v.Operation("btnBuyCoins", &CharacterSelectionHandler::btnBuyCoins);
        v.Operation("hideItemPurchesed", &CharacterSelectionHandler::hideItemPurchesed);
        v.Operation("SelectVehicle", &CharacterSelectionHandler::SelectVehicle);
        v.Operation("BackButton", &CharacterSelectionHandler::BackButton);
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
