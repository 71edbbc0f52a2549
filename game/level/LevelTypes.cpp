/*
 * Enters seven component types in the shared type registry, each under a string equal to its class
 * name. Level_Data is a plain struct that LevelManager holds by value, so it has no entry here.
 */
#include "game/level/LevelTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/level/BikeSpawn.h"
#include "game/level/FallGuard.h"
#include "game/level/GameTutorial.h"
#include "game/level/LevelManager.h"
#include "game/level/LevelsScript.h"
#include "game/level/TimedHide.h"
#include "game/level/TouchControls.h"

namespace sc {

void RegisterLevelTypes() {
    auto& r = TypeRegistry::Instance();
    r.Register<LevelManager>("LevelManager");
    r.Register<BikeSpawn>("BikeSpawn");
    r.Register<LevelsScript>("LevelsScript");
    r.Register<GameTutorial>("GameTutorial");
    r.Register<FallGuard>("FallGuard");
    r.Register<TouchControls>("TouchControls");
    r.Register<TimedHide>("TimedHide");
}

}  // namespace sc
