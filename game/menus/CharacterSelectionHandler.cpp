/*
 * Supplies the character screen's own parts: the lookup of a character's unlock flag, null past
 * the end of the saved list, and the confirmation that stores the number before changing scene.
 */
#include "game/menus/CharacterSelectionHandler.h"

#include "engine/core/Engine.h"
#include "game/services/AdShow.h"
#include "game/state/GameData.h"
#include "game/state/GameManager.h"

namespace sc {

bool* CharacterSelectionHandler::OwnedFlag(GameData& data, std::size_t index) {
    return index < data.character.size() ? &data.character[index].isUnlock : nullptr;
}

void CharacterSelectionHandler::SelectVehicle() {
    if (!MaySelect()) return;
    Notice("level-choose", &AdShow::AdLevelChoose);
    Click();
    GameManager::Instance()->CurrentChracter = characterNumber;
    Engine::Current().LoadScene(kNextScene);
}

}  // namespace sc
