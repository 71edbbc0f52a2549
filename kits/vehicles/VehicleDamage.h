// VehicleDamage: a gangster vehicle's wear. Bullets (ApplyDamage) and hard crashes (a contact whose
// speed is above `crashSpeed`) take `health`; once it falls below `smokeBelow` its `smoke` is shown
// for good, so a car shot to pieces or driven into a wall smokes for the rest of the level.
// At 0 it is wrecked: stopped as the game stops a vehicle, and the direct children of its
// `passengers` (its crew, hidden until then) are shown beside it.
//
// DebrisBurst: when its object is shown, throws `pieces` boxes out from its position (they fall,
// bounce and are gone after `lifetime`) — the falling helicopter's parts, a wreck's bits.
#pragma once

#include "engine/core/Reflect.h"

namespace sc {

class VehicleDamage : public Component {
public:
    float health = 300;
    float smokeBelow = 120;
    float crashSpeed = 9;       // m/s of contact speed a crash takes nothing under
    float crashDamage = 25;     // per m/s above it
    Ref<GameObject> smoke;
    Ref<GameObject> passengers;
    bool smoking = false;
    bool wrecked = false;

    template <class V>
    void Reflect(V& v) {
        v.Field("health", health);
        v.Field("smokeBelow", smokeBelow);
        v.Field("crashSpeed", crashSpeed);
        v.Field("crashDamage", crashDamage);
        v.Field("smoke", smoke);
        v.Field("passengers", passengers);
        v.Field("smoking", smoking);
        v.Field("wrecked", wrecked);
        v.Operation("ApplyDamage", &VehicleDamage::ApplyDamage);
    }

    void ApplyDamage(float amount);
    void OnCollisionEnter(const Collision& c) override;
    static VehicleDamage* OnOrAbove(GameObject* g);
};

class DebrisBurst : public Component {
public:
    std::int32_t pieces = 10;
    float size = 0.6f;
    float speed = 9;
    float lifetime = 5;
    Color color{0.2f, 0.2f, 0.22f, 1};

    template <class V>
    void Reflect(V& v) {
        v.Field("pieces", pieces);
        v.Field("size", size);
        v.Field("speed", speed);
        v.Field("lifetime", lifetime);
        v.Field("color", color);
        v.Operation("Burst", &DebrisBurst::Burst);
    }

    void OnEnable() override;
    void Burst();
};

}  // namespace sc
