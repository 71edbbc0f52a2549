// FighterBody: a fighter's limbs. The bones are objects named in its fields, hung as a
// hierarchy (torso and legs on the pelvis, head and arms on the torso, lower limbs on the upper
// ones), each with its visible piece as a child; their rest pose is the content's. Each
// LateUpdate it poses them from the fighter: legs and arms swing with its speed, the arms come
// up to aim while it fights, the torso jerks back when it is hit (Flinch) and the gun arm kicks
// when it fires (Recoil).
//
// GoLimp turns it into a ragdoll: every bone becomes a flat child of the fighter with a dynamic
// Rigidbody, a box collider the size of its visible piece and a CharacterJoint to the bone it
// hung from, on the "Rider" layer (which bullets and sight pass through), pushed along the hit.
#pragma once

#include <array>

#include "engine/core/Reflect.h"

namespace sc {

class Rigidbody;

class FighterBody : public Component {
public:
    Ref<Transform> pelvis, torso, head;
    Ref<Transform> upperArmL, lowerArmL, upperArmR, lowerArmR;
    Ref<Transform> upperLegL, lowerLegL, upperLegR, lowerLegR;
    float mass = 70;              // kg, shared among the limbs by size
    float strideDegrees = 32;     // leg swing at a run
    float stridePerMetre = 2.2f;  // radians of the walk cycle per metre
    float flinchDegrees = 22;
    float flinchTime = 0.3f;
    float limpPush = 2.5f;  // m/s along the hit when it goes limp
    bool ragdoll = false;

    template <class V>
    void Reflect(V& v) {
        v.Field("pelvis", pelvis);
        v.Field("torso", torso);
        v.Field("head", head);
        v.Field("upperArmL", upperArmL);
        v.Field("lowerArmL", lowerArmL);
        v.Field("upperArmR", upperArmR);
        v.Field("lowerArmR", lowerArmR);
        v.Field("upperLegL", upperLegL);
        v.Field("lowerLegL", lowerLegL);
        v.Field("upperLegR", upperLegR);
        v.Field("lowerLegR", lowerLegR);
        v.Field("mass", mass);
        v.Field("strideDegrees", strideDegrees);
        v.Field("stridePerMetre", stridePerMetre);
        v.Field("flinchDegrees", flinchDegrees);
        v.Field("flinchTime", flinchTime);
        v.Field("limpPush", limpPush);
        v.Field("ragdoll", ragdoll);
        v.Operation("Flinch", &FighterBody::Flinch);
    }

    void Flinch();
    void Recoil();
    // Goes limp, pushed along `direction` (world; zero falls where it stands).
    void GoLimp(Vector3 direction);
    // The limb bodies once limp (pelvis first); empty before.
    const std::vector<Rigidbody*>& limbs() const { return limbs_; }
    // Height of the pelvis above the fighter's feet now.
    float PelvisHeight() const;
    float flinchLeft() const { return flinch_; }

    void Awake() override;
    void LateUpdate() override;

private:
    static constexpr int kBones = 11;
    std::array<Transform*, kBones> Bones() const;
    std::array<Quaternion, kBones> rest_{};
    bool haveRest_ = false;
    float phase_ = 0;
    float flinch_ = 0;
    float flinchSide_ = 1;
    float recoil_ = 0;
    float aim_ = 0;  // 0 arms down … 1 aiming
    Vector3 lastPos_;
    std::vector<Rigidbody*> limbs_;
};

}  // namespace sc
