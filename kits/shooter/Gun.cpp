/*
 * Turns a pull of the trigger into rays, damage, sound and a flash, and runs the magazine behind
 * it. Fire takes a bullet, starts the nextFire_ and flashLeft_ countdowns and casts the pellets.
 * Update runs the timers down and, when reloadLeft_ ends, moves bullets from the reserve to the
 * magazine. The rack calls Ready when the gun is taken in hand, and OnDisable cancels a reload or
 * flash under way. `animation` is only a name here; nothing in this code plays it.
 */
#include "kits/shooter/Gun.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "kits/shooter/FighterHealth.h"
#include "kits/shooter/GunRack.h"
#include "kits/shooter/ShooterHooks.h"

namespace sc {

namespace {
struct AnimNames {
    const char* model;
    const char* fire;
    const char* reload;
    const char* ready;
};
// The first column must equal the name of the weaponMesh object exactly, or the gun falls back to
// the pistol's names.
constexpr AnimNames kAnims[] = {
    {"Shotgun_Anim", "Fire_d5", "Reload_d5", "Ready_d5"},
    {"MP5_Anim", "Fire_d1", "Reload_d3", "Ready_d3"},
    {"AK47_Anim", "Fire_d4", "Reload_d4", "Ready_d4"},
    {"M4_Anim", "Fire_d3", "Reload_d2", "Ready_d2"},
};
}  // namespace

std::string Gun::GetAnimationStr(int type) const {
    if (type < 1 || type > 3) return "";
    const GameObject* model = weaponMesh.Get();
    // The pistol's names also serve a gun without a model and any model not listed.
    AnimNames n{"M1911_Anim", "Fire", "Reload", "Ready"};
    if (model)
        for (const auto& a : kAnims)
            if (model->name == a.model) n = a;
    return type == 1 ? n.fire : type == 2 ? n.reload : n.ready;
}

void Gun::Start() { animation = GetAnimationStr(3); }

void Gun::OnDisable() {
    // Put away mid-reload: the reload starts again when the gun is next taken.
    reloading = false;
    reloadLeft_ = 0;
    flashLeft_ = 0;
    if (GameObject* f = muzzleFlash.Get()) f->SetActive(false);
}

// Clearing nextFire_ lets the gun fire at once after a swap, whatever was left of its last wait.
void Gun::Ready() {
    animation = GetAnimationStr(3);
    nextFire_ = 0;
    if (bulletsLeft <= 0 && ammo > 0) Reload();
}

void Gun::FixedUpdate() {
    // The model may be swapped by content at any time: keep the names its own.
    if (!reloading && animation != GetAnimationStr(1)) animation = GetAnimationStr(3);
}

void Gun::Update() {
    const float dt = Time::deltaTime();
    // The overshoot is not carried into the next wait, so shots fall on whole frames: a fireRate
    // of 0.3 with frames of 0.125 s gives a shot every 0.375 s.
    if (nextFire_ > 0) nextFire_ -= dt;
    if (flashLeft_ > 0) {
        flashLeft_ -= dt;
        if (flashLeft_ <= 0)
            if (GameObject* f = muzzleFlash.Get()) f->SetActive(false);
    }
    if (reloading) {
        reloadLeft_ -= dt;
        if (reloadLeft_ <= 0) {
            reloading = false;
            // Bullets move only here, so a reload cut short costs none. With 5 of 12 left and 4 in
            // reserve, want is 7 and take is 4: the magazine ends at 9, the reserve at 0.
            const std::int32_t want = bulletsPerClip - bulletsLeft;
            const std::int32_t take = std::min(want, ammo);
            bulletsLeft += take;
            ammo -= take;
            animation = GetAnimationStr(3);
        }
    }
}

// Has the same gates as Fire but no side effects: asking with an empty magazine does not start a
// reload.
bool Gun::CanFire() const { return haveWeapon && !reloading && nextFire_ <= 0 && bulletsLeft > 0; }

bool Gun::Fire(GunRack& rack) {
    if (!haveWeapon || reloading || nextFire_ > 0) return false;
    if (bulletsLeft <= 0) {
        Reload();
        return false;
    }
    bulletsLeft -= 1;
    nextFire_ = fireRate;
    animation = GetAnimationStr(1);
    if (GameObject* f = muzzleFlash.Get()) {
        f->SetActive(true);
        flashLeft_ = flashTime;
    }
    Play(fireSnd, &rack);

    Transform* eyes = rack.Eyes();
    const Vector3 from = eyes->position();
    // Cleared once per shot, not per pellet, so a pellet that misses does not wipe the name left
    // by one that hit.
    rack.lastHitName.clear();
    for (std::int32_t p = 0; p < std::max<std::int32_t>(pellets, 1); ++p) {
        const Vector3 dir = RayDirection(eyes);
        GunShot shot{from, dir, false, {}};
        // Refers into the shot itself, so the ray result filled in below is also what the
        // listeners receive.
        RaycastHit& hit = shot.ray;
        shot.hit = Physics::Raycast(from, dir, hit, range, rack.HitMask(), QueryTriggerInteraction::Ignore);
        if (shot.hit) {
            const bool handled = ShooterHooks::bulletHit && ShooterHooks::bulletHit(hit, dir, *this);
            if (!handled) {
                PushBody(hit, dir);
                ApplyHit(hit, dir);
            }
            rack.lastHitPoint = hit.point;
            rack.lastHitName = hit.name();
        }
        // Each pellet is a shot of its own to the effects and read-outs.
        for (GunShotListener* l : std::vector<GunShotListener*>(shotListeners)) l->OnGunShot(*this, shot);
    }
    if (bulletsLeft <= 0 && ammo > 0) Reload();
    return true;
}

Vector3 Gun::RayDirection(Transform* eyes) {
    const Vector3 aim = eyes->forward();
    if (spread <= 0) return aim;
    // Uniform over the cone's disc, so the pattern is as dense at its rim as in its middle.
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    // The square root evens out the density: a draw of 0.25 gives half the full radius, and that
    // inner disc holds a quarter of the area. The tangent needs `spread` to stay below 90 degrees.
    const float radius = std::tan(spread * Mathf::Deg2Rad) * std::sqrt(unit(rng_));
    const float turn = unit(rng_) * 2.0f * Mathf::PI;
    const Vector3 off = eyes->right() * (radius * std::cos(turn)) + eyes->up() * (radius * std::sin(turn));
    return (aim + off).normalized();
}

void Gun::ApplyHit(const RaycastHit& hit, Vector3 direction) {
    // The layer is read from the struck collider's own object, while the health may sit on a
    // parent, so each hit part needs the enemy layer itself.
    if (!hit.collider || hit.collider->gameObject()->layer != ShooterLayers::kEnemy) return;
    if (auto* fh = hit.collider->gameObject()->GetComponentInParent<FighterHealth>()) {
        GunRack* rack = gameObject()->GetComponentInParent<GunRack>();
        Transform* attacker = rack ? rack->Body() : transform();
        fh->ApplyDamage(static_cast<float>(damage), direction, attacker->position(), attacker, true);
    }
}

void Gun::PushBody(const RaycastHit& hit, Vector3 direction) const {
    Rigidbody* body = hit.rigidbody();
    if (body && body->useGravity && !body->isKinematic)
        body->AddForceAtPosition(direction * force, hit.point, ForceMode::Impulse);
}

void Gun::Reload() {
    // A full magazine or an empty reserve stops here, and a second call during a reload does not
    // restart its timer.
    if (!haveWeapon || reloading || ammo <= 0 || bulletsLeft >= bulletsPerClip) return;
    reloading = true;
    reloadLeft_ = reloadTime;
    animation = GetAnimationStr(2);
    Play(reloadSnd, gameObject()->GetComponentInParent<GunRack>());
}

void Gun::Play(const std::shared_ptr<AudioClip>& clip, GunRack* rack) {
    if (!clip) return;
    AudioSource* src = gameObject()->GetComponent<AudioSource>();
    // The gun's own audio source goes first; the rack's serves guns without one.
    if (!src && rack) src = rack->gameObject()->GetComponent<AudioSource>();
    if (src) src->PlayOneShot(clip);
}

}  // namespace sc
