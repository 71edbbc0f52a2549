#include "kits/vehicles/VehicleController.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "kits/vehicles/AIDriver.h"

namespace sc {

void VehicleController::FixedUpdate() {
    Rigidbody* body = gameObject()->GetComponent<Rigidbody>();
    if (!body) return;
    const float dt = Time::fixedDeltaTime();
    Transform* t = transform();
    const float want = std::clamp(throttle, -1.0f, 1.0f) * maxSpeed;
    const float dv = acceleration * dt;
    speed = want > speed ? std::min(want, speed + dv) : std::max(want, speed - dv);
    const float yaw = std::clamp(steer, -1.0f, 1.0f) * turnRate * dt * std::min(1.0f, std::abs(speed) / 4.0f);
    if (body->isKinematic) {
        t->SetPositionAndRotation(t->position() + t->forward() * speed * dt,
                                  Quaternion::AngleAxis(yaw, Vector3::up()) * t->rotation());
        return;
    }
    if (yaw != 0) body->MoveRotation(Quaternion::AngleAxis(yaw, Vector3::up()) * t->rotation());
    const Vector3 v = body->velocity();
    Vector3 ahead = t->forward();
    ahead.y = 0;
    ahead = ahead.normalized();
    body->SetVelocity({ahead.x * speed, v.y, ahead.z * speed});
}

void VehicleController::SetDrive(GameObject& vehicle, bool on) {
    if (auto* ai = vehicle.GetComponent<AIDriver>()) ai->SetEnabled(on);
    if (auto* c = vehicle.GetComponent<VehicleController>()) {
        c->SetEnabled(on);
        if (!on) c->speed = 0;
    }
}

void VehicleController::Stop(GameObject& vehicle) {
    SetDrive(vehicle, false);
    if (auto* body = vehicle.GetComponent<Rigidbody>()) {
        if (!body->isKinematic) body->SetVelocity(Vector3::zero());
        body->SetKinematic(true);
    }
}

}  // namespace sc
