// HelicopterHealthScript: on the enemy helicopter's body, a descendant of its carrier. The
// officer's bullets lower `helicopterHealth` through ApplyDamadge (ignored once destruction has
// started). The first frame it is at 0 or less the helicopter breaks away: its map marker goes,
// the carrier is destroyed, the body falls (a rigid body of 500 kg) and explodes, is counted as
// one objective 3 s later and removed after 4 s. stratFlush shows the muzzle flash for 0.5 s.
#pragma once

#include "engine/core/Reflect.h"

namespace sc {

class HelicopterHealthScript : public Component {
public:
    float helicopterHealth = 200;
    bool helicopterDestroy = false;
    Ref<GameObject> Explosion;
    Ref<GameObject> flush;

    template <class V>
    void Reflect(V& v) {
        v.Field("helicopterHealth", helicopterHealth);
        v.Field("helicopterDestroy", helicopterDestroy);
        v.Field("Explosion", Explosion);
        v.Field("flush", flush);
        v.Operation("ApplyDamadge", &HelicopterHealthScript::ApplyDamadge);
        v.Operation("stratFlush", &HelicopterHealthScript::stratFlush);
    }

    static constexpr float kFlushTime = 0.5f;
    static constexpr float kCountDelay = 3.0f;
    static constexpr float kRemoveDelay = 4.0f;
    static constexpr float kFallingMass = 500.0f;

    void ApplyDamadge(float damadge);
    void stratFlush();
    void WaitToDestroyFlush();
    void WaitToDestroy();
    void Update() override;

private:
    GameObject* FindCarrier() const;
};

}  // namespace sc
