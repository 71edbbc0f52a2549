#pragma once
// MainMenuHandler: the main menu. It shows the player's coins (rewritten every frame, so a daily
// reward collected over the menu shows at once) and leads to level selection and the coin store.
// Arriving here puts the game back to normal speed with sound on, whatever the last scene left;
// the menu music starts again on every arrival but the first of the run, which keeps the music
// the loading screen started.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Text.h"

namespace sc {

class MainMenuHandler : public Component {
public:
    static constexpr const char* kPlayScene = "LevelSelect";
    static constexpr const char* kStoreScene = "Store";
    static constexpr int kFrameRate = 60;

    Ref<Text> txtCoins;

    template <class V>
    void Reflect(V& v) {
        v.Field("txtCoins", txtCoins);
        v.Operation("PlayBtn", &MainMenuHandler::PlayBtn);
        v.Operation("btnShop", &MainMenuHandler::btnShop);
    }

    void Start() override;
    void Update() override;

    void PlayBtn();
    void btnShop();

private:
    void NoRecord();

    bool reportedNoRecord_ = false;
};

}  // namespace sc
