/*
 * Each physics step either records what a body stands on or, once the body is below the floor
 * height, puts it back. Guard does both for the bike and the officer, each with its own Watch, and
 * PlaceOnGround turns that record into a landing point. The record is refreshed only at or above
 * floorHeight, so a falling body keeps the last ground it met.
 */
#include "game/level/FallGuard.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/ProjectSettings.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/level/LevelManager.h"

namespace sc {

namespace {

// Everything but the body's own layer (a ray from its middle starts inside it) and the rider's.
int GroundMask(const GameObject* body) {
    int mask = Physics::DefaultRaycastLayers & ~(1 << body->layer);
    for (const char* own : {"Rider", "Bike", "Player", "PlayerExtra"}) {
        const int layer = LayerMask::NameToLayer(own);
        // A name without a layer gives a negative number, and shifting by that is undefined.
        if (layer >= 0) mask &= ~(1 << layer);
    }
    return mask;
}

}  // namespace

void FallGuard::FixedUpdate() {
    LevelManager* lm = LevelManager::Instance();
    if (!lm) return;
    if (GameObject* bike = lm->CurrentBike.Get()) Guard(bike, bike_, "The bike");
    if (GameObject* root = lm->PlayerMain.Get())
        if (Transform* body = root->transform()->Find("FPS Player")) Guard(body->gameObject(), officer_, "The officer");
}

void FallGuard::Guard(GameObject* body, Watch& w, const char* who) {
    // A body that is switched off is neither recorded nor moved; its last record stays.
    if (!body->activeInHierarchy()) return;
    Transform* t = body->transform();
    const Vector3 p = t->position();
    if (p.y >= floorHeight) {
        RaycastHit hit;
        // The ray starts half a metre up so that an origin level with the surface, or slightly
        // under it, still meets it. With groundProbe 3 the ray is 3.5 m long.
        const float lift = 0.5f;
        // The normal test accepts surfaces tilted less than 60 degrees (cos 60 = 0.5), so walls
        // and steep faces are not taken for ground.
        if (Physics::Raycast(p + Vector3::up() * lift, Vector3::down(), hit, lift + groundProbe, GroundMask(body),
                             QueryTriggerInteraction::Ignore) &&
            hit.normal.y > 0.5f) {
            w.ground.Reset(hit.collider);
            w.stood = p;
            // A hit 1.2 m down the ray means the origin was 0.7 m above the ground; a surface
            // above the origin would give a negative height and counts as 0.
            w.height = std::max(0.0f, hit.distance - lift);
            w.known = true;
        }
        return;
    }

    Vector3 at;
    std::string where;
    if (w.known && PlaceOnGround(w, p, at)) {
        where = "on the ground it last stood on";
    } else if (w.known) {
        at = w.stood + Vector3::up() * 0.5f;
        where = "where it last stood";
    } else {
        LevelManager* lm = LevelManager::Instance();
        Level_Data* rec = lm ? lm->CurrentRecord() : nullptr;
        Transform* spawn = rec ? rec->SpawnPoint.Get() : nullptr;
        if (!spawn) {
            Log::Error(std::string(who) + " fell off the world and there is no spawn point to put it back on");
            return;
        }
        at = spawn->position() + Vector3::up() * 0.5f;
        where = "at the level's start";
    }
    // Upright, still heading the way it went.
    const Quaternion heading = Quaternion::Euler({0, t->eulerAngles().y, 0});
    t->SetPositionAndRotation(at, heading);
    // Without this the body would keep its falling speed and hit the ground with it.
    if (Rigidbody* rb = body->GetComponent<Rigidbody>()) {
        rb->SetVelocity(Vector3::zero());
        rb->SetAngularVelocity(Vector3::zero());
    }
    ++putBacks;
    Log::Warning(std::string(who) + " fell off the world (down to " + std::to_string(static_cast<int>(p.y)) +
                 " m) and was put back " + where);
}

bool FallGuard::PlaceOnGround(const Watch& w, Vector3 from, Vector3& at) const {
    Collider* c = w.ground.Get();
    auto* box = dynamic_cast<BoxCollider*>(c);
    if (!box || !box->gameObject()->activeInHierarchy()) return false;
    Transform* gt = box->transform();
    const Vector3 scale = gt->lossyScale();
    // The nearest point of the box's top face, a margin in from its edges.
    Vector3 local = gt->InverseTransformPoint(from);
    // edgeMargin is in metres, so it is divided by the scale to get local units: size 10 at scale
    // 2 gives half 5 and margin 1, a range of 4 either side of the centre. The margin is at most
    // half the size, so a small box gives its centre and the clamp's bounds never cross.
    auto clampAxis = [&](float v, float centre, float size, float s) {
        const float half = size * 0.5f;
        const float margin = std::min(half, s != 0 ? edgeMargin / std::fabs(s) : 0.0f);
        return std::clamp(v, centre - half + margin, centre + half - margin);
    };
    local.x = clampAxis(local.x, box->center.x, box->size.x, scale.x);
    local.z = clampAxis(local.z, box->center.z, box->size.z, scale.z);
    local.y = box->center.y + box->size.y * 0.5f;
    const Vector3 top = gt->TransformPoint(local);
    // Whatever stands on that ground there (a block, a wall) is what the body lands on.
    RaycastHit hit;
    // From 50 m above, a 60 m ray reaches 10 m below the box's top. The body is set at its
    // recorded height plus 0.3 m over the hit, so 0.7 becomes 1.0 m.
    const Vector3 above = top + Vector3::up() * 50.0f;
    if (Physics::Raycast(above, Vector3::down(), hit, 60.0f, Physics::DefaultRaycastLayers,
                         QueryTriggerInteraction::Ignore))
        at = hit.point + Vector3::up() * (w.height + 0.3f);
    else
        at = top + Vector3::up() * (w.height + 0.3f);
    return true;
}

}  // namespace sc
