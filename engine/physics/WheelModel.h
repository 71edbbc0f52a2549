#pragma once
// Pure maths of our suspension wheel: load, slip, tyre force and spin for one step.
// No engine and no Bullet world here, so it can be checked on its own against docs/wheel-model.md.

#include "engine/physics/WheelFrictionCurve.h"

namespace sc {

struct WheelTyreInput {
    float dt = 0.02f;
    float radius = 0.3f;
    float inertia = 1.0f;        // kg·m², > 0
    float spin = 0.0f;           // rad/s, positive rolls forward
    float motorTorque = 0.0f;
    float brakeTorque = 0.0f;    // magnitude; negative counts as 0
    float load = 0.0f;           // N, >= 0
    float forwardSpeed = 0.0f;   // ground speed of the contact along the wheel
    float sidewaysSpeed = 0.0f;  // ground speed of the contact across the wheel
    float forwardGravity = 0.0f; // gravity's part along the wheel (m/s²)
    float sidewaysGravity = 0.0f;
    float forwardMass = 1.0f;    // body's effective mass at the contact along the wheel
    float sidewaysMass = 1.0f;
    int sharedBy = 1;            // touching wheels on the same body this step
    WheelFrictionCurve forwardFriction = WheelFrictionCurve::ForwardDefault();
    WheelFrictionCurve sidewaysFriction = WheelFrictionCurve::SidewaysDefault();
};

struct WheelTyreOutput {
    float forwardForce = 0.0f;  // on the body, along the wheel
    float sidewaysForce = 0.0f; // on the body, across the wheel
    float spin = 0.0f;          // after the step
    float forwardSlip = 0.0f;
    float sidewaysSlip = 0.0f;
};

namespace WheelModel {

inline constexpr float kLowSpeed = 1.0f;        // m/s: below this the slip ratios use this floor

float Inertia(float mass, float radius);
// Suspension load in N from compression (m, 0 = fully extended) and its rate (m/s). Past full travel
// the bump stop takes out the compression speed of stopMass (the body's mass this wheel carries)
// within the step, without giving it back, and pushes back with the spring's rate.
float SuspensionLoad(float compression, float compressionSpeed, float travel, float spring, float damper,
                     float targetPosition, float stopMass = 0.0f, float dt = 0.02f);
float ForwardSlip(float spin, float radius, float forwardSpeed);
float SidewaysSlip(float sidewaysSpeed, float forwardSpeed);
// Force limit of one direction, with static grip at walking speed.
float GripLimit(const WheelFrictionCurve& curve, float slip, float load, float planeSpeed);
// Forward force that leaves no slip after the step: spin1 is the spin before the brake (rad/s),
// brakeSpin what the brake can take out of it this step, vp the contact's speed along the wheel after
// the step without this force, mass the body's effective mass this wheel moves.
float ForwardStopForce(float spin1, float brakeSpin, float vp, float radius, float inertia, float mass, float dt);
// One step of a touching wheel on its own (the body's other wheels taken as sharing the work).
WheelTyreOutput SolveTyre(const WheelTyreInput& in);
// One step of a wheel in the air: drive and brake only.
float SpinInAir(float spin, float inertia, float motorTorque, float brakeTorque, float dt);
// Moves a towards 0 by at most d.
float TowardsZero(float a, float d);

}  // namespace WheelModel

}  // namespace sc
