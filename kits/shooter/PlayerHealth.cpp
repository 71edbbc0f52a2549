/*
 * Keeps the officer's hit points and turns the hit that takes them below 1 into a single death.
 * Once `dead` is set, damage and healing are both ignored.
 */
#include "kits/shooter/PlayerHealth.h"

#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "kits/shooter/FirstPersonController.h"
#include "kits/shooter/GunRack.h"
#include "kits/shooter/ShooterHooks.h"

namespace sc {

void PlayerHealth::ApplyDamage(float damage) {
    // NaN or a negative amount would heal or poison the count: a hit is never less than nothing.
    if (dead || !(damage > 0)) return;
    hitPoints -= damage;
    Play(painSnd);
    // The limit is 1, not 0: 20.5 less a hit of 20 leaves 0.5, which is a death.
    if (hitPoints < 1) Die();
}

void PlayerHealth::HealPlayer(float amount) {
    if (dead || !(amount > 0)) return;
    hitPoints = std::min(hitPoints + amount, maximumHitPoints);
}

void PlayerHealth::Die() {
    if (dead) return;
    // Set before the hook runs, so damage or another Die from inside it returns at once.
    dead = true;
    if (ShooterHooks::officerDeath) ShooterHooks::officerDeath(*this);
    Play(dieSnd);
    if (auto* fpc = gameObject()->GetComponent<FirstPersonController>()) {
        fpc->Forward(0);
        fpc->Strafe(0);
        fpc->Turn(0);
        fpc->SetEnabled(false);
    }
    if (auto* rack = gameObject()->GetComponentInChildren<GunRack>(true)) rack->SetEnabled(false);
    // The vertical speed is kept, so an officer killed in mid-air goes on falling.
    if (auto* body = gameObject()->GetComponent<Rigidbody>(); body && !body->isKinematic)
        body->SetVelocity({0, body->velocity().y, 0});
    if (GameObject* o = deathOverlay.Get()) o->SetActive(true);
}

void PlayerHealth::Play(const std::shared_ptr<AudioClip>& clip) {
    if (!clip) return;
    if (auto* src = gameObject()->GetComponentInChildren<AudioSource>()) src->PlayOneShot(clip);
}

}  // namespace sc
