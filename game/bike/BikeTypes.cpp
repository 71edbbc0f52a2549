#include "game/bike/BikeTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/bike/BikeControl.h"
#include "game/bike/Skidmarks.h"
#include "game/bike/WheelSkidmarks.h"

namespace sc {

void RegisterBikeTypes() {
    auto& r = TypeRegistry::Instance();
    r.Register<BikeControl>("BikeControl");
    r.Register<Skidmarks>("Skidmarks");
    r.Register<WheelSkidmarks>("WheelSkidmarks");
}

}  // namespace sc
