/*
 * Carries the figures and scene references that make one bike differ from another, with no
 * behaviour of its own. BikeControl holds one instance and reflects it as a nested field. The
 * initialisers stand until something writes a member.
 */
#pragma once
// Tuning of one bike model; the scene content stores each model's values.

#include <vector>

#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "game/bike/HitGround.h"

namespace sc {

class BikeSetting {
public:
    std::vector<HitGround> hitGround;
    Ref<Transform> bikerMan;
    std::vector<Ref<Transform>> cameraSwitchView;
    Ref<Transform> MainBody;
    Ref<Transform> bikeSteer;
    float maxWheelie = 40.0f;
    float speedWheelie = 30.0f;
    float slipBrake = 3.0f;
    float springs = 35000.0f;
    float dampers = 4000.0f;
    float bikePower = 120.0f;
    float shiftPower = 150.0f;
    float brakePower = 8000.0f;
    Vector3 shiftCentre{0.0f, -0.6f, 0.0f};
    float maxSteerAngle = 30.0f;
    float maxTurn = 1.5f;
    // The defaults rise in step: idle 700, shift down 1500, shift up 4000, all below the 5500 of
    // BikeControl's limiter.
    float shiftDownRPM = 1500.0f;
    float shiftUpRPM = 4000.0f;
    float idleRPM = 700.0f;
    float stiffness = 1.0f;
    bool automaticGear = true;
    // Entry 0 is the one negative ratio. At an unchanged wheel speed, engine speed scales with the
    // ratio, so going from 9 to 6 at 4000 rpm gives about 2667, still above shiftDownRPM.
    std::vector<float> gears{-10.0f, 9.0f, 6.0f, 4.5f, 3.0f, 2.5f};
    float LimitBackwardSpeed = 60.0f;
    float LimitForwardSpeed = 220.0f;

    // A new tuning value needs its own line here, or the visitor never sees it.
    template <class V> void Reflect(V& v) {
        v.Field("hitGround", hitGround);
        v.Field("bikerMan", bikerMan);
        v.Field("cameraSwitchView", cameraSwitchView);
        v.Field("MainBody", MainBody);
        v.Field("bikeSteer", bikeSteer);
        v.Field("maxWheelie", maxWheelie);
        v.Field("speedWheelie", speedWheelie);
        v.Field("slipBrake", slipBrake);
        v.Field("springs", springs);
        v.Field("dampers", dampers);
        v.Field("bikePower", bikePower);
        v.Field("shiftPower", shiftPower);
        v.Field("brakePower", brakePower);
        v.Field("shiftCentre", shiftCentre);
        v.Field("maxSteerAngle", maxSteerAngle);
        v.Field("maxTurn", maxTurn);
        v.Field("shiftDownRPM", shiftDownRPM);
        v.Field("shiftUpRPM", shiftUpRPM);
        v.Field("idleRPM", idleRPM);
        v.Field("stiffness", stiffness);
        v.Field("automaticGear", automaticGear);
        v.Field("gears", gears);
        v.Field("LimitBackwardSpeed", LimitBackwardSpeed);
        v.Field("LimitForwardSpeed", LimitForwardSpeed);
    }
};

}  // namespace sc
