#include "kits/shooter/Fighter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "kits/shooter/PlayerHealth.h"
#include "kits/shooter/ShooterHooks.h"

namespace sc {

std::vector<Ref<Fighter>>& Fighter::Registry() {
    struct Roster {
        std::vector<Ref<Fighter>> all;
    };
    return Engine::Current().Service<Roster>().all;
}

int Fighter::SightMask() {
    using namespace ShooterLayers;
    return Physics::DefaultRaycastLayers & ~(1 << kEnemy) & ~(1 << kRider);
}

void Fighter::Awake() {
    auto& r = Registry();
    r.erase(std::remove_if(r.begin(), r.end(), [](const Ref<Fighter>& f) { return !f; }), r.end());
    r.emplace_back(this);
}

void Fighter::OnDestroy() {
    auto& r = Registry();
    r.erase(std::remove_if(r.begin(), r.end(), [this](const Ref<Fighter>& f) { return !f || f.Get() == this; }),
            r.end());
}

void Fighter::Stop() {
    stopped_ = true;
    attacking = false;
    huntPlayer = false;
    speed = 0;
    StopAllSequences();
    CancelInvoke();
    OnDestroy();
    SetEnabled(false);
}

Vector3 Fighter::Eye() const { return transform()->position() + Vector3::up() * eyeHeight; }

Vector3 Fighter::Aim(Transform* who) const {
    // The officer's body has its origin at the feet: aim at the chest.
    return who->position() + who->up() * std::max(targetEyeHeight, 1.2f);
}

bool Fighter::CanSee(Transform* who) const {
    if (!who || !who->gameObject()->activeInHierarchy()) return false;
    const Vector3 eye = Eye();
    const Vector3 to = Aim(who) - eye;
    const float dist = to.magnitude();
    if (dist > sightRange || dist < 1e-3f) return false;
    const Vector3 flat{to.x, 0, to.z};
    if (flat.sqrMagnitude() > 1e-4f && Vector3::Angle(transform()->forward(), flat) > fieldOfView * 0.5f && !attacking)
        return false;
    RaycastHit hit;
    if (!Physics::Raycast(eye, to / dist, hit, dist + 0.5f, SightMask(), QueryTriggerInteraction::Ignore)) return false;
    for (Transform* t = hit.transform(); t; t = t->parent())
        if (t == who) return true;
    return false;
}

void Fighter::Attackinbetween() {
    factionNum = 2;
    Transform* who = playerObj.Get();
    if (!who)
        if (auto* p = FindObjectOfType<PlayerHealth>(true)) who = p->transform();
    target.Reset(who);
    if (who) {
        float height = 1.8f;
        if (auto* cap = who->gameObject()->GetComponent<CapsuleCollider>()) height = cap->height;
        targetEyeHeight = height * 0.25f;
        lastVisibleTargetPosition = who->position() + who->up() * targetEyeHeight;
    }
    attackRange = 2048;
    StartAttack();
    speed = runSpeed;
}

void Fighter::Alert(Transform* attacker, Vector3 attackerPos) {
    if (stopped_) return;
    if (attacker) target.Reset(attacker);
    lastVisibleTargetPosition = attackerPos;
    factionNum = 2;
    StartAttack();
    // Hurt from afar: he knows where the officer is.
    attackRange = std::max(attackRange, Vector3::Distance(transform()->position(), attackerPos) + 5);
}

void Fighter::StartAttack() {
    if (stopped_ || attacking) return;
    attacking = true;
    fireWait_ = reactionTime;
}

bool Fighter::Shoot() {
    Transform* who = target.Get();
    if (!who) return false;
    ++shotsFired;
    const Vector3 eye = Eye();
    Vector3 dir = (Aim(who) - eye).normalized();
    if (inaccuracy > 0) {
        const Quaternion spread = Quaternion::Euler(ShooterHooks::Range(-inaccuracy, inaccuracy),
                                                    ShooterHooks::Range(-inaccuracy, inaccuracy), 0);
        dir = (Quaternion::LookRotation(dir) * spread) * Vector3::forward();
    }
    RaycastHit hit;
    if (!Physics::Raycast(eye, dir, hit, shootRange * 2, SightMask(), QueryTriggerInteraction::Ignore)) return false;
    const float amount = ShooterHooks::Range(damage, damage * 2);
    if (ShooterHooks::fighterShot && ShooterHooks::fighterShot(hit, amount, *this)) return true;
    if (auto* p = hit.collider->gameObject()->GetComponentInParent<PlayerHealth>()) p->ApplyDamage(amount);
    return true;
}

void Fighter::Move(Vector3 towards, float dt) {
    Transform* t = transform();
    Vector3 flat{towards.x - t->position().x, 0, towards.z - t->position().z};
    const float dist = flat.magnitude();
    if (dist < 1e-3f) return;
    flat = flat / dist;
    t->SetRotation(Quaternion::LookRotation(flat));
    if (dist <= stopDistance || speed <= 0) return;
    const float step = std::min(speed * dt, dist - stopDistance);
    const Vector3 chest = t->position() + Vector3::up() * 1.0f;
    const int mask = SightMask() & ~(1 << ShooterLayers::kPlayer);
    // A wall ahead: stand and shoot from here.
    if (Physics::Raycast(chest, flat, step + 0.4f, mask, QueryTriggerInteraction::Ignore)) return;
    const Vector3 next = t->position() + flat * step;
    RaycastHit ground;
    // No ground under the next step (an edge): stay.
    if (!Physics::Raycast(next + Vector3::up() * 1.0f, Vector3::down(), ground, 3.0f, mask,
                          QueryTriggerInteraction::Ignore))
        return;
    t->SetPosition({next.x, ground.point.y, next.z});
}

void Fighter::Update() {
    if (stopped_) return;
    const float dt = Time::deltaTime();
    if (dt <= 0) return;
    Transform* who = target.Get();
    if (!who) {
        who = playerObj.Get();
        if (!who)
            if (auto* p = FindObjectOfType<PlayerHealth>(true)) {
                who = p->transform();
                playerObj.Reset(who);
            }
    }
    if (!attacking) {
        if (who && (huntPlayer || CanSee(who))) {
            target.Reset(who);
            factionNum = 2;
            StartAttack();
            if (huntPlayer) speed = runSpeed;
        }
        return;
    }
    who = target.Get();
    if (!who) return;
    auto* health = who->gameObject()->GetComponent<PlayerHealth>();
    if (health && health->dead) {
        speed = 0;
        return;
    }
    const bool seen = CanSee(who);
    if (seen) lastVisibleTargetPosition = Aim(who);
    const float dist = Vector3::Distance(transform()->position(), who->position());
    // A hidden body (riding the bike) is waited for where it was last seen.
    if (who->gameObject()->activeInHierarchy() && dist <= attackRange) {
        if (speed <= 0) speed = runSpeed;
        Move(seen ? who->position() : lastVisibleTargetPosition, dt);
    }
    fireWait_ -= dt;
    if (seen && dist <= shootRange && fireWait_ <= 0) {
        Shoot();
        fireWait_ = fireInterval;
    }
}

}  // namespace sc
