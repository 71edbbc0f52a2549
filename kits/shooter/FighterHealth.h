// FighterHealth: an enemy fighter's hit points. ApplyDamage (amount, hit direction, attacker's
// position, attacker, whether the attacker is the officer) lowers them and wakes the fighter
// against its attacker (and may send it to cover); at 0 or less Die runs: the death hook, the
// death sound, the fighter leaves the kit's registry, its routines stop, its colliders go and
// the body falls along the hit direction — as a ragdoll when it has a FighterBody, else tipped
// over whole. `fallen` is set once it has had `fallTime` to lie down. `dead` is set by the first
// death and kept.
#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Reflect.h"

namespace sc {

class FighterHealth : public Component {
public:
    float hitPoints = 100;
    bool dead = false;
    std::shared_ptr<AudioClip> dieSnd;
    Vector3 lastHitDirection;
    float fallTime = 0.6f;  // seconds to lie down
    float removeAfter = 0;  // seconds from death to removal; 0 keeps the body

    template <class V>
    void Reflect(V& v) {
        v.Field("hitPoints", hitPoints);
        v.Field("dead", dead);
        v.Field("dieSnd", dieSnd);
        v.Field("lastHitDirection", lastHitDirection);
        v.Field("fallTime", fallTime);
        v.Field("removeAfter", removeAfter);
        v.Operation("Die", &FighterHealth::Die);
    }

    void ApplyDamage(float damage, Vector3 direction, Vector3 attackerPos, Transform* attacker, bool isPlayer);
    void Die();
    // Whether the body has finished lying down.
    bool fallen() const { return fallen_; }

private:
    Sequence FallOver(Vector3 direction);
    Sequence LieDown();
    bool dying_ = false;
    bool fallen_ = false;
};

}  // namespace sc
