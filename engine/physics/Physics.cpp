/*
 * The static query and settings interface over the current PhysicsSystem. Every cast ends in the
 * first Raycast, which cleans up its arguments, asks the world for a hit and translates the result
 * into engine types. The other overloads only supply a spare hit or turn two points into a
 * direction and a length. Settings are read from and written to the system directly, so no state
 * is kept here.
 */
#include "engine/physics/Physics.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsMath.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace sc {

// These look through the collider at the time of the call, so they need it to be still alive. With
// no collider they give null or an empty string.
GameObject* RaycastHit::gameObject() const { return collider ? collider->gameObject() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? collider->transform() : nullptr; }
Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
std::string RaycastHit::tag() const { return collider ? collider->gameObject()->tag : std::string(); }
std::string RaycastHit::name() const { return collider ? collider->gameObject()->name : std::string(); }

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    // Cleared before any early return, so a miss never leaves an older result behind.
    hit = RaycastHit{};
    PhysicsSystem& sys = PhysicsSystem::Current();
    if (!(maxDistance > 0.0f)) return false;  // also NaN
    // Infinity is a legal distance for callers, but the ray needs a finite end point.
    if (!std::isfinite(maxDistance) || maxDistance > kMaxRayLength) maxDistance = kMaxRayLength;
    const bool hitTriggers = triggers == QueryTriggerInteraction::UseGlobal ? sys.queriesHitTriggers
                                                                           : triggers == QueryTriggerInteraction::Collide;
    PhysicsRayHit r;
    // The cast keeps the bits of the mask: -1 becomes 0xffffffff, which selects all 32 layers.
    if (!sys.World().RayCast(ToBt(origin), ToBt(direction), maxDistance, static_cast<uint32_t>(layerMask),
                             hitTriggers, nullptr, r))
        return false;
    // A hit on something other than a collider counts as a miss, and hit stays cleared.
    if (!r.proxy || r.proxy->kind != PhysicsProxy::Kind::Collider) return false;
    hit.point = FromBt(r.point);
    hit.normal = FromBt(r.normal);
    hit.distance = r.distance;
    hit.collider = static_cast<Collider*>(r.proxy->owner);
    return true;
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Linecast(Vector3 start, Vector3 end, RaycastHit& hit, int layerMask, QueryTriggerInteraction triggers) {
    const Vector3 d = end - start;
    const float len = d.magnitude();
    hit = RaycastHit{};
    // Equal points have no direction, and dividing by the length would give NaN; this also stops a
    // NaN length.
    if (!(len > 0.0f)) return false;
    // From (0,0,0) to (0,0,5) this casts along (0,0,1) for 5, so nothing beyond the end point is
    // reported.
    return Raycast(start, d / len, hit, len, layerMask, triggers);
}

bool Physics::Linecast(Vector3 start, Vector3 end, int layerMask, QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Linecast(start, end, hit, layerMask, triggers);
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    // The matrix stores who collides, hence the negation. It is symmetric, so the order of a and b
    // does not matter; layers outside 0 to 31 change nothing.
    PhysicsSystem::Current().World().Layers().Set(a, b, !ignore);
}
// A layer outside 0 to 31 collides with nothing and therefore reads as ignored.
bool Physics::GetIgnoreLayerCollision(int a, int b) { return !PhysicsSystem::Current().World().Layers().Collides(a, b); }
Vector3 Physics::gravity() { return FromBt(PhysicsSystem::Current().World().Gravity()); }
void Physics::SetGravity(Vector3 g) {
    PhysicsSystem& sys = PhysicsSystem::Current();
    sys.World().Dynamics().setGravity(ToBt(g));
}
bool Physics::queriesHitTriggers() { return PhysicsSystem::Current().queriesHitTriggers; }
void Physics::SetQueriesHitTriggers(bool on) { PhysicsSystem::Current().queriesHitTriggers = on; }

}  // namespace sc
