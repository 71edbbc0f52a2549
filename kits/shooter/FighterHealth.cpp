/*
 * Takes hit points off a fighter and plays out its death. ApplyDamage keeps the direction of the
 * latest hit, and Die passes it to the fall, either FighterBody's ragdoll or FallOver. Both ways
 * end in a sequence that sets `fallen_` after fallTime. `dying_` lets the steps after the death
 * hook run once and turns away further damage.
 */
#include "kits/shooter/FighterHealth.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "kits/shooter/Fighter.h"
#include "kits/shooter/FighterBody.h"
#include "kits/shooter/ShooterHooks.h"

namespace sc {

void FighterHealth::ApplyDamage(float damage, Vector3 direction, Vector3 attackerPos, Transform* attacker,
                                bool isPlayer) {
    // Written as a negation so that a NaN amount is refused along with zero and negative ones.
    if (dying_ || !(damage > 0)) return;
    hitPoints -= damage;
    lastHitDirection = direction;
    // Hurt by the officer, a fighter turns on him at once, whatever it saw.
    if (auto* f = gameObject()->GetComponent<Fighter>()) {
        if (isPlayer) f->Alert(attacker, attackerPos);
        f->Hurt(hitPoints);
    }
    if (hitPoints <= 0) Die();
}

void FighterHealth::Die() {
    if (ShooterHooks::fighterDeath) ShooterHooks::fighterDeath(*this);
    dead = true;
    // The kit's own death handling runs once, however often the fighter is told to die.
    if (dying_) return;
    dying_ = true;
    if (dieSnd)
        if (auto* src = gameObject()->GetComponentInChildren<AudioSource>()) src->PlayOneShot(dieSnd);
    if (auto* f = gameObject()->GetComponent<Fighter>()) f->Stop();
    // Has to come before GoLimp: the limb boxes are added there, and this loop would switch them
    // off too.
    for (Collider* c : gameObject()->GetComponentsInChildren<Collider>(true)) c->SetEnabled(false);
    if (auto* body = gameObject()->GetComponent<FighterBody>()) {
        body->GoLimp(lastHitDirection);
        StartSequence(LieDown());
    } else {
        StartSequence(FallOver(lastHitDirection));
    }
    if (removeAfter > 0) Destroy(gameObject(), removeAfter);
}

Sequence FighterHealth::LieDown() {
    co_await Wait(fallTime);
    fallen_ = true;
}

Sequence FighterHealth::FallOver(Vector3 direction) {
    Transform* t = transform();
    Vector3 flat{direction.x, 0, direction.z};
    // Without a usable horizontal push it falls on its back.
    if (flat.sqrMagnitude() < 1e-6f) flat = -t->forward();
    flat = flat.normalized();
    // Tip about the horizontal axis across the push, pivoting on the feet.
    const Vector3 axis = Vector3::Cross(Vector3::up(), flat).normalized();
    const Quaternion start = t->rotation();
    const Vector3 foot = t->position();
    float elapsed = 0;
    while (elapsed < fallTime) {
        co_await NextFrame();
        elapsed += Time::deltaTime();
        const float k = std::min(1.0f, elapsed / std::max(fallTime, 1e-3f));
        // Turns from the stored start each frame, so no error builds up. Squaring k makes the fall
        // gather speed: 22.5 degrees at half time, 90 at the end.
        t->SetPositionAndRotation(foot, Quaternion::AngleAxis(90 * k * k, axis) * start);
    }
    fallen_ = true;
}

}  // namespace sc
