// VehicleHooks: where the game tells the vehicle kit who the gangsters run from. Empty until the
// game installs it into the running engine: drivers then never flee and helicopters never hover.
#pragma once

#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"

namespace sc {

struct VehicleHooks {
    // The officer's position (his bike while he rides); false when there is none.
    static inline EngineValue<std::function<bool(Vector3&)>> threat;

    static bool Threat(Vector3& out) { return threat && threat(out); }
    static void Clear() { threat = nullptr; }
};

}  // namespace sc
