/*
 * Polls the rack in Update to switch the read-outs, and hears of shots as a listener on the rack's
 * guns. OnGunShot only counts a hit and starts markerLeft_; the marker itself appears at the next
 * Update. Listening lasts from Start to OnDestroy, not just while the component is enabled.
 */
#include "kits/shooter/WeaponHud.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Text.h"
#include "kits/shooter/GunRack.h"
#include "kits/shooter/PlayerHealth.h"
#include "kits/shooter/ShooterHooks.h"

namespace sc {

std::string WeaponHud::AmmoLine(const Gun& gun, const std::string& reloading) {
    if (gun.reloading) return reloading;
    return std::to_string(gun.bulletsLeft) + " / " + std::to_string(gun.ammo);
}

void WeaponHud::Start() { Listen(); }

// Called once, from Start: the rack must be set by then, and guns added to it later are not heard.
void WeaponHud::Listen() {
    GunRack* r = rack.Get();
    if (!r) return;
    for (Gun* g : r->gameObject()->GetComponentsInChildren<Gun>(true)) {
        if (std::find(g->shotListeners.begin(), g->shotListeners.end(), this) == g->shotListeners.end())
            g->shotListeners.push_back(this);
        guns_.emplace_back(g);
    }
}

void WeaponHud::OnDestroy() {
    for (auto& ref : guns_)
        if (Gun* g = ref.Get()) std::erase(g->shotListeners, static_cast<GunShotListener*>(this));
    guns_.clear();
}

void WeaponHud::OnGunShot(Gun&, const GunShot& shot) {
    if (!shot.hit || !shot.ray.collider || shot.ray.collider->gameObject()->layer != ShooterLayers::kEnemy) return;
    ++hits;
    markerLeft_ = hitMarkerTime;
}

void WeaponHud::Update() {
    GunRack* r = rack.Get();
    // A rack whose object has no PlayerHealth counts as alive.
    const PlayerHealth* health = r ? r->gameObject()->GetComponent<PlayerHealth>() : nullptr;
    const bool onFoot = r && r->gameObject()->activeInHierarchy() && !(health && health->dead);
    // Runs down even while the officer is off foot, so an old hit does not show when he returns.
    markerLeft_ = std::max(0.0f, markerLeft_ - Time::deltaTime());
    if (GameObject* c = crosshair.Get(); c && c->activeSelf() != onFoot) c->SetActive(onFoot);
    if (GameObject* m = hitMarker.Get(); m && m->activeSelf() != (onFoot && markerLeft_ > 0))
        m->SetActive(onFoot && markerLeft_ > 0);
    if (Text* t = ammoText.Get()) {
        // Current may give no gun, and then the ammunition text is hidden as well.
        const Gun* gun = onFoot ? r->Current() : nullptr;
        t->gameObject()->SetActive(gun != nullptr);
        const Text* word = reloadingLabel.Get();
        if (gun) t->text = AmmoLine(*gun, word && !word->text.empty() ? word->text : reloadingText);
    }
}

}  // namespace sc
