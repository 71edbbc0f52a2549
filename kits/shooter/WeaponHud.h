// WeaponHud: the officer's gun read-outs on the HUD, shown only while he is on foot and alive:
// the crosshair, the ammunition ("12 / 36": magazine / reserve, "RELOADING" while reloading)
// and the hit marker, which shows for `hitMarkerTime` after a bullet hits a fighter. It sits on
// an object of the HUD that stays active and switches its read-outs on and off. The word for
// reloading is `reloadingLabel`'s text when there is one (a hidden label the game keeps in the
// player's language), else `reloadingText`.
#pragma once

#include <vector>

#include "engine/core/Reflect.h"
#include "kits/shooter/Gun.h"

namespace sc {

class GunRack;
class Text;

class WeaponHud : public Component, public GunShotListener {
public:
    Ref<GunRack> rack;
    Ref<GameObject> crosshair;
    Ref<Text> ammoText;
    Ref<GameObject> hitMarker;
    float hitMarkerTime = 0.18f;
    std::string reloadingText = "RELOADING";
    Ref<Text> reloadingLabel;
    std::int32_t hits = 0;

    template <class V>
    void Reflect(V& v) {
        v.Field("rack", rack);
        v.Field("crosshair", crosshair);
        v.Field("ammoText", ammoText);
        v.Field("hitMarker", hitMarker);
        v.Field("hitMarkerTime", hitMarkerTime);
        v.Field("reloadingText", reloadingText);
        v.Field("reloadingLabel", reloadingLabel);
        v.Field("hits", hits);
    }

    // What the ammunition read-out says for a gun.
    static std::string AmmoLine(const Gun& gun, const std::string& reloading);
    void OnGunShot(Gun& gun, const GunShot& shot) override;
    bool hitMarkerShown() const { return markerLeft_ > 0; }

    void Start() override;
    void OnDestroy() override;
    void Update() override;

private:
    void Listen();
    std::vector<Ref<Gun>> guns_;
    float markerLeft_ = 0;
};

}  // namespace sc
