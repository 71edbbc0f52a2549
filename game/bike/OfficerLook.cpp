/*
 * Recolours, resizes and shows or hides the parts of a body to match an officer number. Enabling
 * the component dresses it from GameManager's current choice, and Dress can also be called
 * directly with another number.
 */
#include "game/bike/OfficerLook.h"

#include "engine/core/GameObject.h"
#include "game/state/GameManager.h"

namespace sc {

void OfficerLook::OnEnable() { Dress(GameManager::Instance()->CurrentChracter); }

void OfficerLook::Dress(int number) {
    if (number < 1 || number > static_cast<int>(outfits.size())) return;
    const OfficerOutfit& o = outfits[static_cast<std::size_t>(number - 1)];
    // Scales are recorded once and reused, so the build does not pile up: 1.2 on a width of 1
    // gives 1.2 at every dressing, not 1.44 at the second. A part without a renderer still gets an
    // entry, which keeps the indices aligned with parts.
    if (restScales_.size() != parts.size()) {
        restScales_.clear();
        for (const OfficerPart& p : parts)
            restScales_.push_back(p.renderer ? p.renderer->transform()->localScale() : Vector3::one());
    }
    for (std::size_t i = 0; i < parts.size(); ++i) {
        MeshRenderer* r = parts[i].renderer.Get();
        if (!r) continue;
        if (parts[i].officer != 0) r->gameObject()->SetActive(parts[i].officer == number);
        const std::string& role = parts[i].role;
        const Color c = role == "jacket"   ? o.jacket
                        : role == "trousers" ? o.trousers
                        : role == "vest"     ? o.vest
                        : role == "helmet"   ? o.helmet
                        : role == "stripe"   ? o.stripe
                        : role == "gloves"   ? o.gloves
                        : role == "boots"    ? o.boots
                                             : r->color;
        r->color = c;
        Vector3 s = restScales_[i];
        if (role == "jacket" || role == "vest") {
            s.x *= o.build;
            s.z *= o.build;
        }
        r->transform()->SetLocalScale(s);
    }
    shown = number;
}

}  // namespace sc
