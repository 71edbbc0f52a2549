/*
 * Watches one wheel's sideways slip in each physics step and feeds the shared Skidmarks builder.
 * lastSkidmark carries the strip from step to step.
 */
#include "game/bike/WheelSkidmarks.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "game/bike/Skidmarks.h"

namespace sc {

void WheelSkidmarks::Awake() {
    skidCaller = transform()->root()->gameObject();
    wheel_col = gameObject()->GetComponent<WheelCollider>();
    skidmarks = FindObjectOfType<Skidmarks>();
    if (!skidmarks) Log::Warning("No skidmarks object found. Skidmarks will not be drawn");
}

void WheelSkidmarks::FixedUpdate() {
    Skidmarks* builder = skidmarks.Get();
    WheelCollider* wheel = wheel_col.Get();
    if (!builder || !wheel) return;
    WheelHit hit;
    wheel->GetGroundHit(hit);  // all zero when there is none
    const float side = std::fabs(hit.sidewaysSlip);
    // An airborne wheel reports zero slip, so leaving the ground also ends the strip.
    if (side <= startSlipValue) {
        lastSkidmark = -1;  // the next mark starts a new strip
        return;
    }
    Vector3 velocity;
    if (GameObject* caller = skidCaller.Get())
        if (Rigidbody* rb = caller->GetComponent<Rigidbody>()) velocity = rb->velocity();
    // Moves the mark two physics steps ahead along the body's velocity: at 10 m/s and a 0.02 s
    // step, 0.4 m.
    const Vector3 pos = hit.point + (velocity * 2.0f) * Time::fixedDeltaTime();
    // Slip 0.5 gives intensity 0.25; from slip 2 upwards the builder caps it at 1.
    lastSkidmark = builder->AddSkidMark(pos, hit.normal, side * 0.5f, lastSkidmark);
}

}  // namespace sc
