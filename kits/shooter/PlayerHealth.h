// PlayerHealth: the officer's hit points on his on-foot body. ApplyDamage lowers them and runs
// Die when they fall below 1; HealPlayer raises them up to maximumHitPoints. Die runs once: the
// death hook, the death sound, the body's movement stopped, and the fade object made
// (`deathOverlay`, a red screen over the view, shown).
#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Reflect.h"

namespace sc {

class PlayerHealth : public Component {
public:
    float hitPoints = 100;
    float maximumHitPoints = 100;
    bool webPlayer = false;  // the kit's web-player option: a death that loses nothing
    bool dead = false;
    std::shared_ptr<AudioClip> dieSnd;
    std::shared_ptr<AudioClip> painSnd;
    Ref<GameObject> deathOverlay;  // shown at death; may be empty

    template <class V>
    void Reflect(V& v) {
        v.Field("hitPoints", hitPoints);
        v.Field("maximumHitPoints", maximumHitPoints);
        v.Field("webPlayer", webPlayer);
        v.Field("dead", dead);
        v.Field("dieSnd", dieSnd);
        v.Field("painSnd", painSnd);
        v.Field("deathOverlay", deathOverlay);
        v.Operation("ApplyDamage", &PlayerHealth::ApplyDamage);
        v.Operation("HealPlayer", &PlayerHealth::HealPlayer);
    }

    void ApplyDamage(float damage);
    void HealPlayer(float amount);
    void Die();

private:
    void Play(const std::shared_ptr<AudioClip>& clip);
};

}  // namespace sc
