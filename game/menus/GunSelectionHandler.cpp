#include "game/menus/GunSelectionHandler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/services/AdShow.h"
#include "game/state/GameData.h"

namespace sc {

bool* GunSelectionHandler::OwnedFlag(GameData& data, std::size_t index) {
    return index < data.Guns.size() ? &data.Guns[index].isUnlock : nullptr;
}

void GunSelectionHandler::Start() {
    if (GameObject* l = Loading.Get()) l->SetActive(false);
    SelectionScreen::Start();
}

void GunSelectionHandler::SelectVehicle() {
    if (async && !async->isDone && !async->failed) {
        Log::Warning("GunSelectionHandler: the level is loading already");
        return;
    }
    if (!MaySelect()) return;
    Notice("loading", &AdShow::AdLoad);
    if (GameObject* l = Loading.Get()) l->SetActive(true);
    Click();
    async = Engine::Current().LoadSceneAsync(kNextScene);
    // Sent at once, in the same frame: the load is not waited for.
    Notice("loading-end", &AdShow::AdLoadEnd);
    if (async->failed) {
        // Nothing will replace this screen: take the overlay away so the player is not stuck.
        Log::Error("GunSelectionHandler: \"" + std::string(kNextScene) + "\" cannot be loaded");
        if (GameObject* l = Loading.Get()) l->SetActive(false);
    }
}

}  // namespace sc
