/*
 * Pairs the wheel and axle references with the wheel settings, so BikeControl reflects both as one
 * field.
 */
#pragma once

#include "game/bike/ConnectWheel.h"
#include "game/bike/WheelSetting.h"

namespace sc {

class BikeWheels {
public:
    ConnectWheel wheels;
    WheelSetting setting;

    template <class V> void Reflect(V& v) {
        v.Field("wheels", wheels);
        v.Field("setting", setting);
    }
};

}  // namespace sc
