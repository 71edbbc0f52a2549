/*
 * Enters seven component types in the shared type registry, each under a string equal to its class
 * name. The strings are separate from the types, so renaming a class does not rename its entry.
 */
#include "kits/vehicles/VehicleTypes.h"

#include "engine/core/TypeRegistry.h"
#include "kits/vehicles/AIDriver.h"
#include "kits/vehicles/PathMover.h"
#include "kits/vehicles/RoadGraph.h"
#include "kits/vehicles/VehicleController.h"
#include "kits/vehicles/VehicleDamage.h"

namespace sc {

void RegisterVehicleTypes() {
    auto& r = TypeRegistry::Instance();
    r.Register<VehicleController>("VehicleController");
    r.Register<AIDriver>("AIDriver");
    r.Register<RoadNetwork>("RoadNetwork");
    r.Register<PathMover>("PathMover");
    r.Register<Spinner>("Spinner");
    r.Register<VehicleDamage>("VehicleDamage");
    r.Register<DebrisBurst>("DebrisBurst");
}

}  // namespace sc
