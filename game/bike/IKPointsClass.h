#pragma once
// Where the rider's hands and feet go on the bike: grips and footrests (each may be absent).

#include "engine/core/Reflect.h"

namespace sc {

class IKPointsClass {
public:
    Ref<Transform> rightHand;
    Ref<Transform> leftHand;
    Ref<Transform> rightFoot;
    Ref<Transform> leftFoot;

    template <class V>
    void Reflect(V& v) {
        v.Field("rightHand", rightHand);
        v.Field("leftHand", leftHand);
        v.Field("rightFoot", rightFoot);
        v.Field("leftFoot", leftFoot);
    }
};

}  // namespace sc
