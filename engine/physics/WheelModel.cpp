#include "engine/physics/WheelModel.h"

#include <algorithm>
#include <cmath>

namespace sc::WheelModel {

namespace {
float Finite(float x) { return std::isfinite(x) ? x : 0.0f; }
}  // namespace

float Inertia(float mass, float radius) {
    const float i = 0.5f * std::max(mass, 0.0f) * radius * radius;
    return i > 1e-4f ? i : 1e-4f;
}

float SuspensionLoad(float compression, float compressionSpeed, float travel, float spring, float damper,
                     float targetPosition) {
    const float springForce = spring * (compression - targetPosition * travel);
    const float damperForce = damper * compressionSpeed;
    const float stop = kBumpStopFactor * spring * std::max(0.0f, compression - travel);
    return std::max(0.0f, Finite(springForce + damperForce + stop));
}

float ForwardSlip(float spin, float radius, float forwardSpeed) {
    return Finite((spin * radius - forwardSpeed) / std::max(std::fabs(forwardSpeed), kLowSpeed));
}

float SidewaysSlip(float sidewaysSpeed, float forwardSpeed) {
    return Finite(sidewaysSpeed / std::max(std::fabs(forwardSpeed), kLowSpeed));
}

float GripLimit(const WheelFrictionCurve& curve, float slip, float load, float planeSpeed) {
    const float still = std::clamp(1.0f - std::fabs(planeSpeed) / kLowSpeed, 0.0f, 1.0f);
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

WheelTyreOutput SolveTyre(const WheelTyreInput& in) {
    WheelTyreOutput out;
    const float dt = in.dt > 0.0f ? in.dt : 0.02f;
    const float inertia = std::max(in.inertia, 1e-4f);
    const float share = 1.0f / static_cast<float>(std::max(in.sharedBy, 1));
    const float load = std::max(Finite(in.load), 0.0f);

    out.forwardSlip = ForwardSlip(in.spin, in.radius, in.forwardSpeed);
    out.sidewaysSlip = SidewaysSlip(in.sidewaysSpeed, in.forwardSpeed);
    const float planeSpeed = std::hypot(in.forwardSpeed, in.sidewaysSpeed);
    const float limitF = GripLimit(in.forwardFriction, out.forwardSlip, load, planeSpeed);
    const float limitS = GripLimit(in.sidewaysFriction, out.sidewaysSlip, load, planeSpeed);

    // 1. drive
    const float spin1 = in.spin + in.motorTorque * dt / inertia;
    // 2. forward: the force that removes the slip speed in this step, within the grip
    const float u = spin1 * in.radius - (in.forwardSpeed + in.forwardGravity * dt);
    const float compliance = dt * (in.radius * in.radius / inertia + 1.0f / std::max(in.forwardMass, 1e-3f));
    float ff = std::clamp(Finite(u / compliance * share), -limitF, limitF);
    // 3. sideways
    const float vs = in.sidewaysSpeed + in.sidewaysGravity * dt;
    float fs = std::clamp(Finite(-vs * std::max(in.sidewaysMass, 1e-3f) / dt * share), -limitS, limitS);
    // 4. friction circle
    const float cap = std::max(limitF, limitS);
    const float len = std::hypot(ff, fs);
    if (len > cap && len > 0.0f) {
        ff *= cap / len;
        fs *= cap / len;
    }
    // 5. reaction, 6. brake
    const float spin2 = spin1 - ff * in.radius * dt / inertia;
    out.spin = Finite(TowardsZero(spin2, std::max(in.brakeTorque, 0.0f) * dt / inertia));
    out.forwardForce = ff;
    out.sidewaysForce = fs;
    return out;
}

}  // namespace sc::WheelModel
