/*
 * Turns throttle, steer and brake inputs into motion, either by setting the body's speed and yaw
 * directly or by working wheel colliders through an engine, a gearbox and anti-roll bars.
 * FixedUpdate chooses between the two, and LateUpdate then places the wheel meshes using rest
 * rotations captured in Start. The wheels list must run in left and right pairs with the front
 * pair first, since steering, drive and anti-roll go by index. SetDrive and Stop are the static
 * switches that hand a vehicle over or bring it to rest.
 */
#include "kits/vehicles/VehicleController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "kits/vehicles/AIDriver.h"
#include "kits/vehicles/PathMover.h"

namespace sc {


void VehicleController::Start() {
    Transform* t = transform();
    meshRest_.clear();
    for (std::size_t i = 0; i < wheelMeshes.size(); ++i) {
        Transform* m = wheelMeshes[i].Get();
        WheelCollider* w = i < wheels.size() ? wheels[i].Get() : nullptr;
        // The mesh's own turn (a cylinder lies on its side) relative to its wheel at rest.
        const Quaternion wheelRot = w ? w->transform()->rotation() : t->rotation();
        // Stores the mesh's turn in the wheel's own frame, so LateUpdate can put it back on top of
        // the live wheel pose. A missing mesh still gets an entry, to keep the indices in step
        // with wheelMeshes.
        meshRest_.push_back(m ? Quaternion::Inverse(wheelRot) * m->rotation() : Quaternion::identity());
    }
    if (wheels.size() >= 4) {
        WheelCollider* f = wheels[0].Get();
        // The left wheel of the last pair: index 2 of four wheels, index 4 of six.
        WheelCollider* r = wheels[wheels.size() - 2].Get();
        if (f && r)
            wheelbase_ = std::max(0.5f, std::fabs(t->InverseTransformPoint(f->transform()->position()).z -
                                                   t->InverseTransformPoint(r->transform()->position()).z));
    }
}

// Releases the brakes that Park left on.
void VehicleController::OnEnable() {
    for (auto& w : wheels)
        if (WheelCollider* wc = w.Get()) wc->brakeTorque = 0;
}

void VehicleController::OnDisable() { Park(); }

void VehicleController::Park() {
    throttle = 0;
    steer = 0;
    for (auto& w : wheels)
        if (WheelCollider* wc = w.Get()) {
            wc->motorTorque = 0;
            // Full brake torque on each wheel, whatever the brake input says.
            wc->brakeTorque = brakeTorque;
        }
}

// Blends linearly from maxSteerAngle at rest to highSpeedSteerAngle at steerFalloffSpeed and
// beyond. With 30 and 10 degrees and a falloff speed of 20, a speed of 10 allows 20 degrees. A
// falloff speed of zero or less gives the high-speed angle throughout.
float VehicleController::SteerLimit(float atSpeed) const {
    const float k = steerFalloffSpeed > 0 ? std::clamp(std::fabs(atSpeed) / steerFalloffSpeed, 0.0f, 1.0f) : 1.0f;
    return maxSteerAngle + (highSpeedSteerAngle - maxSteerAngle) * k;
}

int VehicleController::groundedWheels() const {
    int n = 0;
    for (auto& w : wheels)
        if (WheelCollider* wc = w.Get(); wc && wc->isGrounded()) ++n;
    return n;
}

void VehicleController::FixedUpdate() {
    Rigidbody* body = gameObject()->GetComponent<Rigidbody>();
    if (!body) return;
    const float dt = Time::fixedDeltaTime();
    if (!onWheels()) {
        MoveSimple(*body, dt);
        return;
    }
    // Wheel forces cannot move a kinematic body, so the step is skipped and the speed reads zero.
    if (body->isKinematic) {
        speed = 0;
        return;
    }
    DriveWheelsStep(*body, dt);
}

void VehicleController::MoveSimple(Rigidbody& body, float dt) {
    Transform* t = transform();
    const float want = std::clamp(throttle, -1.0f, 1.0f) * maxSpeed;
    const float dv = acceleration * dt;
    // Moves speed towards the wanted value by at most dv, with min and max preventing an
    // overshoot.
    speed = want > speed ? std::min(want, speed + dv) : std::max(want, speed - dv);
    // Turning fades in with speed: none at a standstill, half at 2 m/s, full from 4 m/s.
    const float yaw = std::clamp(steer, -1.0f, 1.0f) * turnRate * dt * std::min(1.0f, std::abs(speed) / 4.0f);
    if (body.isKinematic) {
        t->SetPositionAndRotation(t->position() + t->forward() * speed * dt,
                                  Quaternion::AngleAxis(yaw, Vector3::up()) * t->rotation());
        return;
    }
    if (yaw != 0) body.MoveRotation(Quaternion::AngleAxis(yaw, Vector3::up()) * t->rotation());
    const Vector3 v = body.velocity();
    Vector3 ahead = t->forward();
    ahead.y = 0;
    ahead = ahead.normalized();
    // The vertical velocity is kept, so falling and bumps still act; only the horizontal part is
    // replaced.
    body.SetVelocity({ahead.x * speed, v.y, ahead.z * speed});
}

void VehicleController::DriveWheelsStep(Rigidbody& body, float dt) {
    Transform* t = transform();
    const Vector3 v = body.velocity();
    speed = Vector3::Dot(v, t->forward());

    // Steering: the limit falls with speed; the wheels turn at a finite rate.
    const float target = std::clamp(steer, -1.0f, 1.0f) * SteerLimit(speed);
    steerAngle_ = Mathf::MoveTowards(steerAngle_, target, steerRate * dt);

    // Throttle below zero: a brake while rolling forward, reverse from (nearly) a standstill.
    const float th = std::clamp(throttle, -1.0f, 1.0f);
    float pedalBrake = std::clamp(brake, 0.0f, 1.0f);
    float drivePedal = th;
    // A throttle of -0.5 at 10 m/s becomes half brake with no drive. Under 1 m/s the same input
    // drives in reverse. The stronger of this and the brake input wins.
    if (th < 0 && speed > 1.0f) {
        pedalBrake = std::max(pedalBrake, -th);
        drivePedal = 0;
    } else if (th > 0 && speed < -1.0f) {
        pedalBrake = std::max(pedalBrake, th);
        drivePedal = 0;
    }
    // Goes by drivePedal and not the raw throttle, so braking with negative throttle while rolling
    // forward keeps a forward gear.
    if (drivePedal < 0)
        gear = -1;
    else if (gear < 1)
        gear = 1;

    // Driven wheels' mean spin gives the engine speed; the gearbox shifts on it.
    const int pairs = static_cast<int>(wheels.size()) / 2;
    // Pair 0 is the front axle. The last case takes every other pair, so a six-wheeler then drives
    // on four wheels.
    auto driven = [&](int pair) {
        if (drive == DriveWheels::All) return true;
        if (drive == DriveWheels::Front) return pair == 0;
        return pair > 0;
    };
    float spin = 0;
    int nDriven = 0;
    for (int i = 0; i < static_cast<int>(wheels.size()); ++i)
        if (WheelCollider* w = wheels[static_cast<std::size_t>(i)].Get(); w && driven(i / 2)) {
            spin += w->rpm();
            ++nDriven;
        }
    if (nDriven > 0) spin /= static_cast<float>(nDriven);
    const int nGears = static_cast<int>(gearRatios.size());
    // Gears count from 1 and the ratios from 0. The clamp keeps the index valid if the list is
    // shorter than the current gear, and an empty list means a ratio of 1.
    const float ratio = gear < 0 ? reverseRatio
                                 : (nGears > 0 ? gearRatios[static_cast<std::size_t>(std::clamp(gear, 1, nGears) - 1)] : 1.0f);
    // Wheels at 500 rpm with a ratio of 2 and a final drive of 4 give 4000 rpm; idleRpm is the
    // floor.
    engineRpm = std::max(idleRpm, std::fabs(spin) * ratio * finalDrive);
    shiftWait_ = std::max(0.0f, shiftWait_ - dt);
    // The 0.4 s wait after a shift stops the box from hunting between two gears. A shift made here
    // changes the torque only from the next step, because ratio is already fixed for this one.
    if (gear > 0 && shiftWait_ <= 0) {
        if (engineRpm > shiftUpRpm && gear < nGears) {
            ++gear;
            shiftWait_ = 0.4f;
        } else if (engineRpm < shiftDownRpm && gear > 1) {
            --gear;
            shiftWait_ = 0.4f;
        }
    }
    // Flat torque, fading out over the last fifth below the limiter; none past the top speed.
    float crank = engineTorque * std::clamp((maxRpm - engineRpm) / (0.2f * maxRpm), 0.0f, 1.0f);
    if (speed > topSpeed || -speed > reverseTopSpeed) crank = 0;
    const float wheelTorque =
        nDriven > 0 ? crank * ratio * finalDrive * std::fabs(drivePedal) / static_cast<float>(nDriven) : 0.0f;
    // The torque above uses the pedal's size alone, so its direction is put back here.
    const float sign = drivePedal < 0 ? -1.0f : 1.0f;

    for (int i = 0; i < static_cast<int>(wheels.size()); ++i) {
        WheelCollider* w = wheels[static_cast<std::size_t>(i)].Get();
        if (!w) continue;
        // Only the first pair steers, while the brakes below act on all wheels.
        w->steerAngle = i < 2 ? steerAngle_ : 0.0f;
        w->motorTorque = driven(i / 2) ? sign * wheelTorque : 0.0f;
        w->brakeTorque = pedalBrake * brakeTorque;
    }

    // Anti-roll bars: the more compressed side of an axle is pushed up, the other pulled down.
    const Vector3 up = t->up();
    // The count of pairs is rounded down, so an odd last wheel is left out and 2 * p + 1 stays in
    // range.
    for (int p = 0; p < pairs; ++p) {
        WheelCollider* l = wheels[static_cast<std::size_t>(2 * p)].Get();
        WheelCollider* r = wheels[static_cast<std::size_t>(2 * p + 1)].Get();
        if (!l || !r) continue;
        const float cl = l->suspensionCompression() * l->suspensionDistance;
        const float cr = r->suspensionCompression() * r->suspensionDistance;
        // Compressions of 0.10 on the left and 0.04 on the right with antiRoll 10000 give 600 up
        // on the left and 600 down on the right. With both wheels grounded the two cancel as a
        // lift and leave only a turning effect.
        const float f = (cl - cr) * antiRoll;
        if (f == 0) continue;
        // A wheel off the ground gets no force, as it has nothing to push against.
        if (l->isGrounded()) body.AddForceAtPosition(up * f, l->transform()->position());
        if (r->isGrounded()) body.AddForceAtPosition(up * -f, r->transform()->position());
    }
    // Grows with the square of speed, so doubling the speed gives four times the force; none is
    // added with all wheels in the air.
    if (downforce > 0 && groundedWheels() > 0) body.AddForce(-up * (downforce * v.sqrMagnitude()));
}

void VehicleController::LateUpdate() {
    // The shortest list sets the limit, so lists of unequal length are tolerated and nothing is
    // posed until Start has filled meshRest_.
    const std::size_t n = std::min({wheelMeshes.size(), wheels.size(), meshRest_.size()});
    for (std::size_t i = 0; i < n; ++i) {
        Transform* m = wheelMeshes[i].Get();
        WheelCollider* w = wheels[i].Get();
        if (!m || !w) continue;
        Vector3 pos;
        Quaternion rot;
        w->GetWorldPose(pos, rot);
        m->SetPositionAndRotation(pos, rot * meshRest_[i]);
    }
}

void VehicleController::SetDrive(GameObject& vehicle, bool on) {
    if (auto* ai = vehicle.GetComponent<AIDriver>()) ai->SetEnabled(on);
    if (auto* mover = vehicle.GetComponent<PathMover>()) mover->SetEnabled(on);
    if (auto* c = vehicle.GetComponent<VehicleController>()) {
        c->SetEnabled(on);
        // MoveSimple builds on the previous speed, so a leftover value would carry the vehicle off
        // when it is switched on again.
        if (!on) c->speed = 0;
    }
}

// Switches the drivers off first, then clears the motion while the body is still dynamic, and only
// then makes it kinematic. SetDrive does not undo that last step.
void VehicleController::Stop(GameObject& vehicle) {
    SetDrive(vehicle, false);
    if (auto* body = vehicle.GetComponent<Rigidbody>()) {
        if (!body->isKinematic) {
            body->SetVelocity(Vector3::zero());
            body->SetAngularVelocity(Vector3::zero());
        }
        body->SetKinematic(true);
    }
}

}  // namespace sc
