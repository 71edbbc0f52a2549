#include "kits/vehicles/VehicleTypes.h"

#include "engine/core/TypeRegistry.h"
#include "kits/vehicles/AIDriver.h"
#include "kits/vehicles/VehicleController.h"

namespace sc {

void RegisterVehicleTypes() {
    auto& r = TypeRegistry::Instance();
    r.Register<VehicleController>("VehicleController");
    r.Register<AIDriver>("AIDriver");
}

}  // namespace sc
