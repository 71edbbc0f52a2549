// StopCar: a scripted stop point. The first frame `target` is closer than `Dis`, the vehicle
// `Player` is frozen (car), or frozen, turned to the target and given a muzzle flash every 2 s
// (helicopter carrier). Either way the point is used up.
#pragma once

#include "engine/core/Reflect.h"

namespace sc {

class StopCar : public Component {
public:
    Ref<GameObject> target;
    float Dis = 20;
    Ref<GameObject> Player;
    bool isStop = false;
    bool IsCar = false;
    bool isHelicopter = false;
    Ref<GameObject> flush;

    template <class V>
    void Reflect(V& v) {
        v.Field("target", target);
        v.Field("Dis", Dis);
        v.Field("Player", Player);
        v.Field("isStop", isStop);
        v.Field("IsCar", IsCar);
        v.Field("isHelicopter", isHelicopter);
        v.Field("flush", flush);
    }

    static constexpr float kFlushPeriod = 2.0f;

    void Update() override;
};

}  // namespace sc
