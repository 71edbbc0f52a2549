/*
 * Enters ten component classes of the shooter kit in the engine's shared TypeRegistry, each under
 * a string equal to its class name. Nothing is entered until RegisterShooterTypes is called.
 */
#include "kits/shooter/ShooterTypes.h"

#include "engine/core/TypeRegistry.h"
#include "kits/shooter/Fighter.h"
#include "kits/shooter/FighterBody.h"
#include "kits/shooter/FighterHealth.h"
#include "kits/shooter/FirstPersonController.h"
#include "kits/shooter/Gun.h"
#include "kits/shooter/GunRack.h"
#include "kits/shooter/HealthDisplay.h"
#include "kits/shooter/PlayerHealth.h"
#include "kits/shooter/ShotEffects.h"
#include "kits/shooter/WeaponHud.h"

namespace sc {

void RegisterShooterTypes() {
    auto& r = TypeRegistry::Instance();
    // The string is separate from the C++ type: renaming a class leaves the registered name as it
    // was.
    r.Register<FirstPersonController>("FirstPersonController");
    r.Register<PlayerHealth>("PlayerHealth");
    r.Register<HealthDisplay>("HealthDisplay");
    r.Register<Gun>("Gun");
    r.Register<GunRack>("GunRack");
    r.Register<Fighter>("Fighter");
    r.Register<FighterHealth>("FighterHealth");
    r.Register<FighterBody>("FighterBody");
    r.Register<ShotEffects>("ShotEffects");
    r.Register<WeaponHud>("WeaponHud");
}

}  // namespace sc
