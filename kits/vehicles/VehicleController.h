// VehicleController: drives a gangster vehicle's rigid body. Each physics step it pulls the
// body's speed along its heading towards `throttle` × `maxSpeed` and turns it by `steer` ×
// `turnRate` (degrees per second at full speed); sideways slide is taken out, gravity is left
// alone. An AI driver sets throttle and steer. Disabled, it leaves the body to the physics.
//
// Stop(vehicle) is the stop the game asks for: AI driver off, controller off, body kinematic;
// after it the vehicle stands still and no longer reacts to forces.
#pragma once

#include "engine/core/Reflect.h"

namespace sc {

class VehicleController : public Component {
public:
    float maxSpeed = 12;     // m/s
    float acceleration = 6;  // m/s²
    float turnRate = 60;
    float throttle = 0;  // -1 … 1
    float steer = 0;     // -1 … 1
    float speed = 0;     // along the heading now, m/s

    template <class V>
    void Reflect(V& v) {
        v.Field("maxSpeed", maxSpeed);
        v.Field("acceleration", acceleration);
        v.Field("turnRate", turnRate);
        v.Field("throttle", throttle);
        v.Field("steer", steer);
        v.Field("speed", speed);
    }

    void FixedUpdate() override;

    // The game's stop of a vehicle: driver and controller off, body kinematic.
    static void Stop(GameObject& vehicle);
    // Drive on or off (both switches; the body is left as it is).
    static void SetDrive(GameObject& vehicle, bool on);
};

}  // namespace sc
