/*
 * Puts the main menu and the coin store into the type registry, each under its class name.
 */
#include "engine/core/TypeRegistry.h"
#include "game/menus/MainMenuHandler.h"
#include "game/menus/MenusTypes.h"
#include "game/menus/StoreHandler.h"

namespace sc {

void RegisterMainMenuTypes() {
    TypeRegistry::Instance().Register<MainMenuHandler>("MainMenuHandler");
    TypeRegistry::Instance().Register<StoreHandler>("StoreHandler");
}

}  // namespace sc
