// GangstaerAtvAnimation: keeps a quad rider's hands on the grips and feet on the footrests. In
// each IK pass, with `ikActive` every limb goes to full weight and each marker present sets its
// limb's goal; with it off only the right hand is let go (weights 0), the rest is left alone.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Reflect.h"

namespace sc {

// The four limb targets on the quad (each may be empty).
struct IKPoint {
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

class GangstaerAtvAnimation : public Component {
public:
    bool ikActive = false;
    Ref<Animator> animator;
    IKPoint IKPoints;

    template <class V>
    void Reflect(V& v) {
        v.Field("ikActive", ikActive);
        v.Field("animator", animator);
        v.Field("IKPoints", IKPoints);
    }

    void Start() override;
    void OnAnimatorIK(int layerIndex) override;
};

}  // namespace sc
