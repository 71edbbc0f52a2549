#include "kits/shooter/GunRack.h"

#include "engine/fx/Camera.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "kits/shooter/Gun.h"
#include "kits/shooter/ShooterHooks.h"

namespace sc {

int GunRack::HitMask() {
    using namespace ShooterLayers;
    return Physics::DefaultRaycastLayers & ~(1 << kPlayer) & ~(1 << kPlayerExtra) & ~(1 << kRider) & ~(1 << kBike);
}

Transform* GunRack::Eyes() const {
    Transform* e = eyes.Get();
    return e ? e : transform();
}

Gun* GunRack::Current() const {
    if (currentWeapon < 0 || currentWeapon >= static_cast<int>(weaponOrder.size())) return nullptr;
    return weaponOrder[static_cast<std::size_t>(currentWeapon)].Get();
}

void GunRack::Start() {
    // The content's choice stands when it is owned; else the first owned slot.
    Gun* g = Current();
    if (!g || !g->haveWeapon) {
        for (int i = 0; i < static_cast<int>(weaponOrder.size()); ++i)
            if (Gun* w = weaponOrder[static_cast<std::size_t>(i)].Get(); w && w->haveWeapon) {
                currentWeapon = i;
                break;
            }
    }
    ShowOnly(currentWeapon);
}

void GunRack::OnDisable() {
    // A FIRE button held while the body went away must not fire when it comes back.
    firing = false;
    wasFiring_ = false;
    zooming = false;
    UpdateZoom();
}

void GunRack::UpdateZoom() {
    Camera* cam = Eyes()->gameObject()->GetComponent<Camera>();
    if (!cam) return;
    if (baseFieldOfView_ < 0) baseFieldOfView_ = cam->fieldOfView;
    const Gun* g = Current();
    const bool held = zooming || (isActiveAndEnabled() && Input::GetKey("mouse 1"));
    zoomed = held && g && g->zoomFieldOfView > 0 && !g->reloading;
    cam->fieldOfView = zoomed ? g->zoomFieldOfView : baseFieldOfView_;
}

void GunRack::ShowOnly(int slot) {
    for (int i = 0; i < static_cast<int>(weaponOrder.size()); ++i)
        if (Gun* w = weaponOrder[static_cast<std::size_t>(i)].Get()) w->gameObject()->SetActive(i == slot);
    if (Gun* g = Current()) g->Ready();
}

bool GunRack::SelectWeapon(int slot) {
    if (slot < 0 || slot >= static_cast<int>(weaponOrder.size())) return false;
    Gun* g = weaponOrder[static_cast<std::size_t>(slot)].Get();
    if (!g || !g->haveWeapon) return false;
    if (slot != currentWeapon) {
        currentWeapon = slot;
        ShowOnly(slot);
    }
    return true;
}

void GunRack::NextWeapon() {
    const int n = static_cast<int>(weaponOrder.size());
    for (int k = 1; k <= n; ++k)
        if (SelectWeapon((currentWeapon + k) % n)) return;
}

void GunRack::Reload() {
    if (Gun* g = Current()) g->Reload();
}

void GunRack::Update() {
    if (Input::GetKeyDown("r")) Reload();
    if (Input::GetKeyDown("x")) NextWeapon();
    // Digit k is slot k, so the keys match the gun screen's numbers; 0 is the service pistol.
    for (int d = 0; d <= 9; ++d)
        if (Input::GetKeyDown(std::to_string(d))) SelectWeapon(d);

    const bool held = firing || Input::GetKey("f") || Input::GetButton("Fire1");
    Gun* g = Current();
    // A pistol fires once per pull; an automatic keeps firing while held.
    if (g && held && (!wasFiring_ || g->automatic))
        if (g->Fire(*this)) ++shots;
    wasFiring_ = held;
    UpdateZoom();
}

}  // namespace sc
