/*
 * Registers the level screen's handler, unlock panel, button look and coin label with the type
 * registry, each under its own class name.
 */
#include "engine/core/TypeRegistry.h"
#include "game/menus/CoinsLabel.h"
#include "game/menus/LevelButtonLook.h"
#include "game/menus/LevelsHandler.h"
#include "game/menus/MenusTypes.h"
#include "game/menus/UnlockPanel.h"

namespace sc {

void RegisterLevelSelectTypes() {
    auto& r = TypeRegistry::Instance();
    r.Register<LevelsHandler>("LevelsHandler");
    r.Register<UnlockPanel>("UnlockPanel");
    r.Register<LevelButtonLook>("LevelButtonLook");
    r.Register<CoinsLabel>("CoinsLabel");
}

}  // namespace sc
