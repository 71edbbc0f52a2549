#include "game/bike/BikeTypes.h"

#include "engine/anim/AnimTypes.h"
#include "engine/core/TypeRegistry.h"
#include "game/bike/BikeAnimation.h"
#include "game/bike/OfficerLook.h"
#include "game/bike/BikeCamera.h"
#include "game/bike/BikeControl.h"
#include "game/bike/BikeSwitch.h"
#include "game/bike/PoliceLights.h"
#include "game/bike/RidingInputSwitch.h"
#include "game/bike/Skidmarks.h"
#include "game/bike/WheelSkidmarks.h"

namespace sc {

void RegisterBikeTypes() {
    RegisterAnimTypes();  // the rider on every bike is animated
    auto& r = TypeRegistry::Instance();
    r.Register<BikeControl>("BikeControl");
    r.Register<Skidmarks>("Skidmarks");
    r.Register<WheelSkidmarks>("WheelSkidmarks");
    r.Register<BikeCamera>("BikeCamera");
    r.Register<BikeSwitch>("BikeSwitch");
    r.Register<PoliceLights>("PoliceLights");
    r.Register<RidingInputSwitch>("RidingInputSwitch");
    r.Register<BikeAnimation>("BikeAnimation");
    r.Register<OfficerLook>("OfficerLook");
}

}  // namespace sc
