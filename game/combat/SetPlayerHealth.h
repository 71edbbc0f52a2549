// SetPlayerHealth: ties the heads-up health bar to the kit's health read-out: full at 100 hit
// points, empty at 0 or below, refreshed every frame.
#pragma once

#include "engine/core/Reflect.h"
#include "engine/ui/Image.h"
#include "kits/shooter/HealthDisplay.h"

namespace sc {

class SetPlayerHealth : public Component {
public:
    Ref<Image> healthbar;
    Ref<HealthDisplay> ht;

    template <class V>
    void Reflect(V& v) {
        v.Field("healthbar", healthbar);
        v.Field("ht", ht);
    }

    void Start() override;
    void Update() override;
};

// SetBiker: rider models, avatars and an animator for the riders; it does nothing itself.
class SetBiker : public Component {
public:
    std::vector<Ref<GameObject>> bikers;
    std::vector<Ref<GameObject>> avatars;
    Ref<GameObject> animator;

    template <class V>
    void Reflect(V& v) {
        v.Field("bikers", bikers);
        v.Field("avatars", avatars);
        v.Field("animator", animator);
    }
};

}  // namespace sc
