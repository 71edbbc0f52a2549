// GunRack: the officer's weapon manager, on his on-foot body. `weaponOrder` is the ordered list
// of weapon slots (slot 0 the kit's first, the pistol); only the gun in hand is shown. Fire is
// held with the key "f" or the on-screen FIRE button (Fire(1) on press, Fire(0) on release),
// "r" reloads, "x" takes the next owned gun and digit k takes slot k (0 the pistol). The right
// mouse button ("mouse 1") or the on-screen ZOOM (Zoom(1) / Zoom(0)) narrows the eyes' camera to
// the gun's zoomFieldOfView while held, for a gun that has one. Shots leave from
// `eyes` (the camera) along its forward direction; the officer's own layers are not hit.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Reflect.h"
#include "kits/shooter/Gun.h"

namespace sc {

class GunRack : public Component {
public:
    std::vector<Ref<Gun>> weaponOrder;
    std::int32_t currentWeapon = 0;  // slot in hand
    Ref<Transform> eyes;
    bool firing = false;  // held on screen
    Vector3 lastHitPoint;
    std::string lastHitName;  // what the last shot hit; empty for a miss
    std::int32_t shots = 0;   // bullets fired this level
    bool zooming = false;     // held on screen
    bool zoomed = false;      // the view is narrowed now

    template <class V>
    void Reflect(V& v) {
        v.Field("weaponOrder", weaponOrder);
        v.Field("currentWeapon", currentWeapon);
        v.Field("eyes", eyes);
        v.Field("firing", firing);
        v.Field("lastHitPoint", lastHitPoint);
        v.Field("lastHitName", lastHitName);
        v.Field("shots", shots);
        v.Field("zooming", zooming);
        v.Field("zoomed", zoomed);
        v.Operation("Fire", &GunRack::Fire);
        v.Operation("Reload", &GunRack::Reload);
        v.Operation("NextWeapon", &GunRack::NextWeapon);
        v.Operation("SelectWeapon", &GunRack::SelectWeapon);
        v.Operation("Zoom", &GunRack::Zoom);
    }

    void Fire(float held) { firing = held > 0.5f; }
    void Zoom(float held) { zooming = held > 0.5f; }
    void Reload();
    void NextWeapon();
    // Takes the gun of this slot if the officer owns it; returns whether it is in hand now.
    bool SelectWeapon(int slot);
    Gun* Current() const;

    Transform* Eyes() const;
    // The body the rack belongs to (the attacker of its hits).
    Transform* Body() const { return transform(); }
    static int HitMask();

    void Start() override;
    void OnDisable() override;
    void Update() override;

private:
    void ShowOnly(int slot);
    void UpdateZoom();
    bool wasFiring_ = false;
    float baseFieldOfView_ = -1;  // the eyes' own view, taken before the first zoom
};

}  // namespace sc
