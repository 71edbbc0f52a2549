/*
 * Copies the officer's hit points into a rounded read-out every frame, keeping the last value
 * while there is no player.
 */
#include "kits/shooter/HealthDisplay.h"

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "kits/shooter/PlayerHealth.h"

namespace sc {

void HealthDisplay::Start() {
    if (!player) player.Reset(FindObjectOfType<PlayerHealth>(true));
    Update();
}

void HealthDisplay::Update() {
    PlayerHealth* p = player.Get();
    if (!p) return;
    healthGui = std::round(p->hitPoints);
    if (Text* t = text.Get()) {
        // healthGui may go negative, the text may not: -7.4 gives -7 but shows HP 0.
        const int shown = healthGui > 0 ? static_cast<int>(healthGui) : 0;
        t->text = "HP " + std::to_string(shown);
    }
}

}  // namespace sc
