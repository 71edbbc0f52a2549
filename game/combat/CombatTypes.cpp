#include "game/combat/CombatTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/combat/BikeDrop.h"
#include "game/combat/BikeEnter.h"
#include "game/combat/CombatHooks.h"
#include "game/combat/SetBike.h"

namespace sc {

void RegisterCombatTypes() {
    auto& r = TypeRegistry::Instance();
    r.Register<BikeDrop>("BikeDrop");
    r.Register<BikeEnter>("BikeEnter");
    r.Register<SetBike>("SetBike");
    CombatHooks::Install();
}

}  // namespace sc
