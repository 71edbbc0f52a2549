/*
 * Computes one step of a wheel from plain numbers and keeps no state, so the caller carries the
 * spin from step to step. SolveTyre takes the slip from the speeds at the start of the step and
 * turns it into grip limits, then finds the forces that would stop the contact and cuts them to
 * those limits. The tyre's reaction and the brake change the spin last. Finite turns a NaN or
 * infinity into 0 before it can spread to the next step.
 */
#include "engine/physics/WheelModel.h"

#include <algorithm>
#include <cmath>

namespace sc::WheelModel {

namespace {
float Finite(float x) { return std::isfinite(x) ? x : 0.0f; }
}  // namespace

float Inertia(float mass, float radius) {
    const float i = 0.5f * std::max(mass, 0.0f) * radius * radius;
    // A NaN fails the comparison too and gets the floor, which keeps later divisions by inertia
    // finite.
    return i > 1e-4f ? i : 1e-4f;
}

float SuspensionLoad(float compression, float compressionSpeed, float travel, float spring, float damper,
                     float targetPosition, float stopMass, float dt) {
    // Spring 35000, travel 0.3, target 0.5 and compression 0.2 give 35000 * 0.05 = 1750 N.
    const float springForce = spring * (compression - targetPosition * travel);
    const float damperForce = damper * compressionSpeed;
    float stop = 0.0f;
    if (compression > travel) {
        stop = spring * (compression - travel);
        if (dt > 0.0f) stop += std::max(stopMass, 0.0f) * std::max(compressionSpeed, 0.0f) / dt;
    }
    // A fast rebound can make the sum negative, but the ground cannot pull the wheel down.
    return std::max(0.0f, Finite(springForce + damperForce + stop));
}

float ForwardSlip(float spin, float radius, float forwardSpeed) {
    // At standstill the divisor is 1, so spin 4 with radius 0.5 gives slip 2, not a division by
    // zero.
    return Finite((spin * radius - forwardSpeed) / std::max(std::fabs(forwardSpeed), kLowSpeed));
}

float SidewaysSlip(float sidewaysSpeed, float forwardSpeed) {
    return Finite(sidewaysSpeed / std::max(std::fabs(forwardSpeed), kLowSpeed));
}

float GripLimit(const WheelFrictionCurve& curve, float slip, float load, float planeSpeed) {
    const float still = std::clamp(1.0f - std::fabs(planeSpeed) / kLowSpeed, 0.0f, 1.0f);
    // At rest the slip can be 0, where the curve alone gives no grip; the extremum stands in and
    // fades out by 1 m/s.
    const float value = std::max(curve.Evaluate(slip), curve.extremumValue * still);
    return std::max(0.0f, Finite(value * curve.stiffness * load));
}

float TowardsZero(float a, float d) {
    if (d <= 0.0f) return a;
    if (a > d) return a - d;
    if (a < -d) return a + d;
    return 0.0f;
}

float SpinInAir(float spin, float inertia, float motorTorque, float brakeTorque, float dt) {
    const float s = spin + motorTorque * dt / inertia;
    return Finite(TowardsZero(s, std::max(brakeTorque, 0.0f) * dt / inertia));
}

float ForwardStopForce(float spin1, float brakeSpin, float vp, float r, float inertia, float mass, float dt) {
    const float wheelPerForce = r * dt / inertia;  // spin lost per newton
    if (brakeSpin > 0.0f) {
        // Can the brake hold the wheel still while the tyre stops the contact?
        const float locked = -vp * mass / dt;
        if (std::fabs(spin1 - locked * wheelPerForce) <= brakeSpin) return locked;
    }
    // Speed gap closed per newton: the rim loses r * r * dt / inertia while the body gains dt /
    // mass.
    const float compliance = dt * (r * r / inertia + 1.0f / mass);
    // The brake opposes the final spin, whose sign is not known yet, so each direction is tried
    // and kept only if the spin ends that way with more than the brake can take. Without a brake
    // the first try is exact: spin1 10, r 0.5, inertia 1, mass 4, dt 0.02 and vp 0 give 500 N, and
    // rim and body both end at 2.5 m/s.
    for (float side : {1.0f, -1.0f}) {
        const float f = (spin1 * r - side * brakeSpin * r - vp) / compliance;
        const float spin2 = spin1 - f * wheelPerForce;
        if (brakeSpin <= 0.0f || (spin2 * side > brakeSpin)) return f;
    }
    return -vp * mass / dt;  // only reached through rounding: treat as held
}

WheelTyreOutput SolveTyre(const WheelTyreInput& in) {
    WheelTyreOutput out;
    const float dt = in.dt > 0.0f ? in.dt : 0.02f;
    const float inertia = std::max(in.inertia, 1e-4f);
    const float share = static_cast<float>(std::max(in.sharedBy, 1));
    const float load = std::max(Finite(in.load), 0.0f);
    const float r = std::max(Finite(in.radius), 1e-3f);
    // Each of the touching wheels moves its share of the body.
    const float massF = std::max(Finite(in.forwardMass), 1e-3f) / share;
    const float massS = std::max(Finite(in.sidewaysMass), 1e-3f) / share;
    const float brakeSpin = std::max(Finite(in.brakeTorque), 0.0f) * dt / inertia;

    out.forwardSlip = ForwardSlip(in.spin, r, in.forwardSpeed);
    out.sidewaysSlip = SidewaysSlip(in.sidewaysSpeed, in.forwardSpeed);
    const float planeSpeed = std::sqrt(in.forwardSpeed * in.forwardSpeed + in.sidewaysSpeed * in.sidewaysSpeed);
    const float limitF = GripLimit(in.forwardFriction, out.forwardSlip, load, planeSpeed);
    const float limitS = GripLimit(in.sidewaysFriction, out.sidewaysSlip, load, planeSpeed);

    // 1. drive
    const float spin1 = Finite(in.spin + Finite(in.motorTorque) * dt / inertia);
    // 2. forward: the force that removes the slip in this step, within the grip
    const float vp = Finite(in.forwardSpeed + in.forwardGravity * dt);
    float ff = std::clamp(Finite(ForwardStopForce(spin1, brakeSpin, vp, r, inertia, massF, dt)), -limitF, limitF);
    // 3. sideways
    const float vs = Finite(in.sidewaysSpeed + in.sidewaysGravity * dt);
    float fs = std::clamp(Finite(-vs * massS / dt), -limitS, limitS);
    // 4. friction circle
    const float cap = std::max(limitF, limitS);
    const float len = std::sqrt(ff * ff + fs * fs);
    // Both directions share one grip: with cap 100, forces of 80 and 80 have length 113 and shrink
    // to about 71 each.
    if (len > cap && len > 0.0f) {
        ff *= cap / len;
        fs *= cap / len;
    }
    // 5. reaction, 6. brake
    const float spin2 = spin1 - ff * r * dt / inertia;
    // spin2 uses the force left after both cuts, so a tyre past its grip keeps its wheelspin.
    out.spin = Finite(TowardsZero(spin2, brakeSpin));
    out.forwardForce = ff;
    out.sidewaysForce = fs;
    return out;
}

}  // namespace sc::WheelModel
