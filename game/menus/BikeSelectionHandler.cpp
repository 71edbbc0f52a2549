/*
 * Supplies the bike screen's own parts: where a bike's unlock flag lives, and the step that stores
 * the chosen number in the session before loading the next scene.
 */
#include "game/menus/BikeSelectionHandler.h"

#include "engine/core/Engine.h"
#include "game/services/AdShow.h"
#include "game/state/GameData.h"
#include "game/state/GameManager.h"

namespace sc {

bool* BikeSelectionHandler::OwnedFlag(GameData& data, std::size_t index) {
    return index < data.Bikes.size() ? &data.Bikes[index].isUnlock : nullptr;
}

void BikeSelectionHandler::SelectVehicle() {
    if (!MaySelect()) return;
    Notice("level-choose", &AdShow::AdLevelChoose);
    Click();
    GameManager::Instance()->CurrentBike = vehcileNumber;
    Engine::Current().LoadScene(kNextScene);
}

}  // namespace sc
