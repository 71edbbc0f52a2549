#include "kits/vehicles/AIDriver.h"

#include <algorithm>
#include <cmath>

#include "kits/vehicles/VehicleController.h"

namespace sc {

void AIDriver::OnDisable() {
    if (auto* c = gameObject()->GetComponent<VehicleController>()) {
        c->throttle = 0;
        c->steer = 0;
    }
}

void AIDriver::FixedUpdate() {
    auto* c = gameObject()->GetComponent<VehicleController>();
    if (!c) return;
    const int n = static_cast<int>(waypoints.size());
    Transform* wp = (next >= 0 && next < n) ? waypoints[static_cast<std::size_t>(next)].Get() : nullptr;
    if (!wp) {
        arrived = true;
        c->throttle = 0;
        c->steer = 0;
        return;
    }
    Transform* t = transform();
    Vector3 to = wp->position() - t->position();
    to.y = 0;
    if (to.magnitude() < reachDistance) {
        ++next;
        if (next >= n && loop) next = 0;
        return;
    }
    Vector3 ahead = t->forward();
    ahead.y = 0;
    const float angle = Vector3::SignedAngle(ahead, to, Vector3::up());
    c->steer = std::clamp(angle / 30.0f, -1.0f, 1.0f);
    // Sharp turns are taken slowly.
    c->throttle = cruise * std::clamp(1.2f - std::abs(angle) / 90.0f, 0.3f, 1.0f);
}

}  // namespace sc
