#pragma once

#include "engine/core/Reflect.h"

namespace sc {

// Shared by both wheels of a bike.
class WheelSetting {
public:
    float Radius = 0.3f;
    float Weight = 1000.0f;  // the physics wheel's mass
    float Distance = 0.2f;   // suspension travel, also the visual axle's

    template <class V> void Reflect(V& v) {
        v.Field("Radius", Radius);
        v.Field("Weight", Weight);
        v.Field("Distance", Distance);
    }
};

}  // namespace sc
