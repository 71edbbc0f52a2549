#pragma once
// Per-wheel skid-mark emitter: samples its wheel every physics step while enabled and lays a section
// while the tyre slides sideways.

#include "engine/core/Reflect.h"
#include "engine/physics/WheelCollider.h"

namespace sc {

class Skidmarks;

class WheelSkidmarks : public Component {
public:
    Ref<GameObject> skidCaller;
    float startSlipValue = 0.4f;
    Ref<Skidmarks> skidmarks;
    int lastSkidmark = -1;
    Ref<WheelCollider> wheel_col;

    template <class V> void Reflect(V& v) {
        v.Field("skidCaller", skidCaller);
        v.Field("startSlipValue", startSlipValue);
        v.Field("skidmarks", skidmarks);
        v.Field("lastSkidmark", lastSkidmark);
        v.Field("wheel_col", wheel_col);
    }

    void Awake() override;
    void FixedUpdate() override;
};

}  // namespace sc
