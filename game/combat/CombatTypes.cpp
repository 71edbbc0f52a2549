/*
 * Connects the combat code to the engine and the kits in two separate steps. RegisterCombatTypes
 * enters the component classes in the type registry under their names and then has the vehicle kit
 * register its own. InstallCombatHooks fills the function pointers through which level and kit
 * code reach the combat and driving rules.
 */
#include "game/combat/CombatTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/combat/ArrowLookScript.h"
#include "game/combat/BikeDrop.h"
#include "game/combat/BikeEnter.h"
#include "game/combat/CheckDistance.h"
#include "game/combat/CombatHooks.h"
#include "game/combat/GangstaerAtvAnimation.h"
#include "game/combat/GuideArrow.h"
#include "game/combat/HelicopterHealthScript.h"
#include "game/combat/SetBike.h"
#include "game/combat/SetGuns.h"
#include "game/combat/SetPlayerHealth.h"
#include "game/combat/StartEnemy.h"
#include "game/combat/StopCar.h"
#include "game/level/LevelsScript.h"
#include "kits/vehicles/VehicleController.h"
#include "kits/vehicles/VehicleTypes.h"

namespace sc {

void RegisterCombatTypes() {
    auto& r = TypeRegistry::Instance();
    r.Register<BikeDrop>("BikeDrop");
    r.Register<BikeEnter>("BikeEnter");
    r.Register<SetBike>("SetBike");
    r.Register<SetGuns>("SetGuns");
    r.Register<SetPlayerHealth>("SetPlayerHealth");
    // SetBiker has no header of its own; it is declared beside SetPlayerHealth.
    r.Register<SetBiker>("SetBiker");
    r.Register<HelicopterHealthScript>("HelicopterHealthScript");
    r.Register<CheckDistance>("CheckDistance");
    r.Register<StartEnemy>("StartEnemy");
    r.Register<StopCar>("StopCar");
    r.Register<ArrowLookScript>("ArrowLookScript");
    r.Register<GuideArrow>("GuideArrow");
    r.Register<GangstaerAtvAnimation>("GangstaerAtvAnimation");
    // The chase drives the gangster vehicles with the vehicle kit.
    RegisterVehicleTypes();
}

void InstallCombatHooks() {
    // The level script drives vehicles through this pointer, so it must be assigned before a level
    // uses it.
    LevelsScript::SetVehicleDrive = &VehicleController::SetDrive;
    CombatHooks::Install();
}

}  // namespace sc
