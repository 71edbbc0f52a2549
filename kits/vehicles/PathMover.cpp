/*
 * Each fixed step picks an aim, either the next route point or a drifting spot near the officer,
 * and eases the velocity and the nose towards it before writing the transform directly. The
 * velocity, the smoothed heading of the officer, the drift angle and the route index carry over
 * from step to step, so motion stays continuous when the aim switches. Spinner is independent of
 * this and only turns its own transform.
 */
#include "kits/vehicles/PathMover.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "kits/vehicles/VehicleHooks.h"

namespace sc {

void PathMover::FixedUpdate() {
    const float dt = Time::fixedDeltaTime();
    Transform* t = transform();
    const Vector3 at = t->position();

    Vector3 officer;
    bool haveOfficer = false;
    if (Transform* th = threat.Get()) {
        officer = th->position();
        haveOfficer = true;
    } else {
        haveOfficer = VehicleHooks::Threat(officer);
    }
    if (haveOfficer) {
        // The way he is going, smoothed: the spot to hover at is in front of him.
        if (seenThreat_) {
            Vector3 moved = officer - lastThreat_;
            moved.y = 0;
            // Movement under 0.5 m/s is ignored, so a man standing still keeps his last heading.
            if (moved.magnitude() > 0.5f * dt) threatHeading_ = Vector3::Lerp(threatHeading_, moved.normalized(), 0.05f);
            // Blending opposite headings can nearly cancel out, which would leave nothing to
            // normalise.
            if (threatHeading_.magnitude() < 0.1f) threatHeading_ = {0, 0, 1};
            threatHeading_ = threatHeading_.normalized();
        }
        lastThreat_ = officer;
        seenThreat_ = true;
    }
    Vector3 flat = haveOfficer ? officer - at : Vector3::zero();
    flat.y = 0;
    hovering = haveOfficer && flat.magnitude() < hoverDistance;

    float cruise = speed;
    if (hovering) {
        orbit_ += dt * 12.0f;  // degrees: a slow drift round the spot
        const Vector3 side = Quaternion::AngleAxis(orbit_, Vector3::up()) * Vector3{6, 0, 0};
        aim_ = officer + threatHeading_ * hoverAhead + side + Vector3{0, hoverHeight, 0};
        cruise = hoverSpeed;
    } else {
        const int n = static_cast<int>(points.size());
        Transform* p = (next >= 0 && next < n) ? points[static_cast<std::size_t>(next)].Get() : nullptr;
        if (!p) {
            // With no point to fly to, the aim is its own position, so it brakes to rest.
            aim_ = at;
        } else {
            aim_ = p->position() + Vector3{0, height, 0};
            Vector3 to = aim_ - at;
            to.y = 0;
            if (to.magnitude() < reachDistance) {
                ++next;
                // Without looping the index stays on the last point.
                if (next >= n) next = loop ? 0 : n - 1;
            }
        }
    }

    // Fly towards the aim, slowing as it gets there; the nose turns at a finite rate.
    Vector3 to = aim_ - at;
    const float dist = to.magnitude();
    // At 10 m from the aim the wanted speed is at most 6 m/s.
    const float want = std::min(cruise, dist * 0.6f);
    const Vector3 desired = dist > 1e-3f ? to / dist * want : Vector3::zero();
    velocity_ = Vector3::MoveTowards(velocity_, desired, acceleration * dt);
    Vector3 wantHeading{velocity_.x, 0, velocity_.z};
    if (wantHeading.magnitude() < 1.0f && haveOfficer) wantHeading = flat;  // hovering: nose to him
    Quaternion rot = t->rotation();
    if (wantHeading.magnitude() > 1e-3f)
        rot = Quaternion::RotateTowards(rot, Quaternion::LookRotation(wantHeading.normalized()), turnRate * dt);
    t->SetPositionAndRotation(at + velocity_ * dt, rot);
}

void Spinner::Update() {
    // Multiplying on the right makes the axis the object's own; 1440 degrees per second is four
    // turns.
    transform()->SetLocalRotation(transform()->localRotation() *
                                  Quaternion::AngleAxis(degreesPerSecond * Time::deltaTime(), axis));
}

}  // namespace sc
