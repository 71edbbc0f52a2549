// HealthDisplay: the kit's health read-out. `healthGui` is the officer's hit points rounded to
// a whole number, refreshed every frame, and written into `text` when there is one.
#pragma once

#include "engine/core/Reflect.h"
#include "engine/ui/Text.h"
#include "kits/shooter/PlayerHealth.h"

namespace sc {

class HealthDisplay : public Component {
public:
    Ref<PlayerHealth> player;  // found in the scene when empty
    Ref<Text> text;
    float healthGui = 0;

    template <class V>
    void Reflect(V& v) {
        v.Field("player", player);
        v.Field("text", text);
        v.Field("healthGui", healthGui);
    }

    void Start() override;
    void Update() override;
};

}  // namespace sc
