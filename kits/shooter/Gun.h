// Gun: one weapon slot of the officer. Fires `pellets` rays from the rack's eyes, each turned off
// their forward direction by up to `spread` degrees, every `fireRate` seconds while the trigger is
// held (once per pull unless `automatic`), one bullet from the magazine per shot; an empty
// magazine reloads from the reserve over `reloadTime`. A ray reaches `range` metres. A gun with
// a `zoomFieldOfView` narrows the eyes' view to it while the rack zooms. Each hit goes to the
// bullet hook, else to the kit's own rule (a fighter on the enemy layer takes `damage`). The
// muzzle flash shows for `flashTime` after each shot; the shot sound plays from the rack's
// audio source. `GetAnimationStr` names the model's fire, reload and ready animations.
#pragma once

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Reflect.h"
#include "engine/physics/RaycastHit.h"

namespace sc {

class GunRack;
class Gun;

// One shot as it left the barrel, told to the gun's listeners (effects, read-outs) after the hit
// has been dealt with.
struct GunShot {
    Vector3 from, direction;
    bool hit = false;
    RaycastHit ray;
};
class GunShotListener {
public:
    virtual ~GunShotListener() = default;
    virtual void OnGunShot(Gun& gun, const GunShot& shot) = 0;
};

class Gun : public Component {
public:
    bool haveWeapon = false;           // the officer owns this gun
    std::int32_t bulletsPerClip = 12;  // magazine size
    std::int32_t bulletsLeft = 12;     // in the magazine
    std::int32_t ammo = 36;            // in reserve
    std::int32_t damage = 20;          // hit points per hit
    float fireRate = 0.3f;             // seconds between shots
    float range = 150;                 // metres
    float reloadTime = 1.2f;
    float force = 4;              // impulse given to a hit body that falls with gravity
    bool automatic = false;       // keeps firing while held
    std::int32_t pellets = 1;     // rays per shot, each with the full damage
    float spread = 0;             // largest angle of a ray off the aim, degrees
    float zoomFieldOfView = 0;    // the eyes' field of view while zoomed; 0: no zoom
    Ref<GameObject> weaponMesh;   // the model; its name picks the animations
    Ref<GameObject> muzzleFlash;  // shown for flashTime after each shot
    float flashTime = 0.06f;
    std::shared_ptr<AudioClip> fireSnd;
    std::shared_ptr<AudioClip> reloadSnd;
    bool reloading = false;
    std::string animation;                        // the animation playing now (by name)
    std::vector<GunShotListener*> shotListeners;  // each removes itself before it goes

    template <class V>
    void Reflect(V& v) {
        v.Field("haveWeapon", haveWeapon);
        v.Field("bulletsPerClip", bulletsPerClip);
        v.Field("bulletsLeft", bulletsLeft);
        v.Field("ammo", ammo);
        v.Field("damage", damage);
        v.Field("fireRate", fireRate);
        v.Field("range", range);
        v.Field("reloadTime", reloadTime);
        v.Field("force", force);
        v.Field("automatic", automatic);
        v.Field("pellets", pellets);
        v.Field("spread", spread);
        v.Field("zoomFieldOfView", zoomFieldOfView);
        v.Field("weaponMesh", weaponMesh);
        v.Field("muzzleFlash", muzzleFlash);
        v.Field("flashTime", flashTime);
        v.Field("fireSnd", fireSnd);
        v.Field("reloadSnd", reloadSnd);
        v.Field("reloading", reloading);
        v.Field("animation", animation);
        v.Operation("Reload", &Gun::Reload);
    }

    // 1 fire, 2 reload, 3 ready; anything else gives "".
    std::string GetAnimationStr(int type) const;

    // One pull of the trigger from the rack; returns whether a bullet left the barrel.
    bool Fire(GunRack& rack);
    void Reload();
    // The gun is taken in hand.
    void Ready();
    // A hit of this gun, as the kit handles it when the game does not.
    void ApplyHit(const RaycastHit& hit, Vector3 direction);
    // Pushes a hit body that falls with gravity.
    void PushBody(const RaycastHit& hit, Vector3 direction) const;
    bool CanFire() const;
    // The direction of one ray: the aim turned by a random angle within `spread`.
    Vector3 RayDirection(Transform* eyes);

    void Start() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void Update() override;

private:
    void Play(const std::shared_ptr<AudioClip>& clip, GunRack* rack);
    float nextFire_ = 0;
    float flashLeft_ = 0;
    float reloadLeft_ = 0;
    std::minstd_rand rng_{12345};
};

}  // namespace sc
