/*
 * Makes the bike, character and gun screens known to the type registry and publishes the bike and
 * character numbers as global records. InstallMenusHooks gives LevelManager a function that
 * returns the chosen bike, read at each call, so a later choice is seen.
 */
#include "engine/core/GlobalRecords.h"
#include "engine/core/TypeRegistry.h"
#include "game/level/LevelManager.h"
#include "game/menus/BikeSelectionHandler.h"
#include "game/menus/CharacterSelectionHandler.h"
#include "game/menus/GunSelectionHandler.h"
#include "game/menus/MenusTypes.h"

namespace sc {

void RegisterLoadoutTypes() {
    TypeRegistry::Instance().Register<BikeSelectionHandler>("BikeSelectionHandler");
    TypeRegistry::Instance().Register<CharacterSelectionHandler>("CharacterSelectionHandler");
    TypeRegistry::Instance().Register<GunSelectionHandler>("GunSelectionHandler");
    // Registered by address: the numbers are static members, so they outlive the screens that set
    // them.
    GlobalRecords::RegisterValue("BikeSelectionHandler.vehcileNumber", &BikeSelectionHandler::vehcileNumber);
    GlobalRecords::RegisterValue("CharacterSelectionHandler.characterNumber",
                                 &CharacterSelectionHandler::characterNumber);
}

void InstallMenusHooks() {
    // The level director shows the bike chosen here when its bikes are the player root's children.
    LevelManager::ChosenBikeNumber = [] { return static_cast<int>(BikeSelectionHandler::vehcileNumber); };
}

}  // namespace sc
