/*
 * Pins a rider's hands and feet to markers by inverse kinematics. Start finds the animator once,
 * and each later IK pass writes weights first and then goals into it.
 */
#include "game/combat/GangstaerAtvAnimation.h"

namespace sc {

// Replaces whatever was set in the field; without an Animator on this object the IK pass does
// nothing.
void GangstaerAtvAnimation::Start() { animator.Reset(gameObject()->GetComponent<Animator>()); }

void GangstaerAtvAnimation::OnAnimatorIK(int) {
    Animator* a = animator.Get();
    if (!a) return;
    if (!ikActive) {
        a->SetIKPositionWeight(AvatarIKGoal::RightHand, 0);
        a->SetIKRotationWeight(AvatarIKGoal::RightHand, 0);
        return;
    }
    for (AvatarIKGoal g :
         {AvatarIKGoal::RightHand, AvatarIKGoal::LeftHand, AvatarIKGoal::RightFoot, AvatarIKGoal::LeftFoot}) {
        a->SetIKPositionWeight(g, 1);
        a->SetIKRotationWeight(g, 1);
    }
    const std::pair<AvatarIKGoal, Transform*> targets[] = {
        {AvatarIKGoal::LeftHand, IKPoints.leftHand.Get()},
        {AvatarIKGoal::RightHand, IKPoints.rightHand.Get()},
        {AvatarIKGoal::RightFoot, IKPoints.rightFoot.Get()},
        {AvatarIKGoal::LeftFoot, IKPoints.leftFoot.Get()},
    };
    for (const auto& [goal, t] : targets) {
        // A missing marker skips both position and rotation for that limb only.
        if (!t) continue;
        a->SetIKPosition(goal, t->position());
        a->SetIKRotation(goal, t->rotation());
    }
}

}  // namespace sc
