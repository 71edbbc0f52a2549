/*
 * Copies the health read-out into the bar's fill each frame, once both are found.
 */
#include "game/combat/SetPlayerHealth.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace sc {

void SetPlayerHealth::Start() {
    ht.Reset(FindObjectOfType<HealthDisplay>(true));
    if (Image* bar = healthbar.Get()) bar->fillAmount = 1;
}

void SetPlayerHealth::Update() {
    Image* bar = healthbar.Get();
    HealthDisplay* h = ht.Get();
    if (!bar || !h) return;
    // 75 points fill 0.75 of the bar; 120 stays at 1.
    bar->fillAmount = std::clamp(h->healthGui / 100.0f, 0.0f, 1.0f);
}

}  // namespace sc
