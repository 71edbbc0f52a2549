#pragma once
// The rider's animation controller: named parameters ("speed" float, "right" float, "grounded" bool
// for the rider), a procedural pose of a rig of bone objects driven by them, and an inverse-kinematics
// stage that puts hands and feet on goals.
//
// Once per frame (LateUpdate, after every Update has set parameters), while enabled:
//   1. the pose blends follow the parameters (lean with "right", tuck with "speed", rise off the seat
//      when not "grounded", left foot down near standstill);
//   2. forward kinematics writes every bone's world pose from its rest pose and the blends;
//   3. every goal is reset to where the animation put its hand or foot, then OnAnimatorIK(0) runs on
//      the components of this object and on the added IK receivers; they set weights and goals;
//   4. each limb with a position weight above 0 is bent by a two-bone solve towards
//      lerp(animated end, goal, weight); the end's rotation turns towards its goal by the rotation weight.
// Weights persist between passes; goals do not (a goal not set in a pass is the animated pose).
// Disabled, it leaves the bones alone (a ragdoll then owns them).
//
// The rig: bones are found by field. Their rest pose is the one they have in the content when the
// controller wakes. Pose rotations are about the rider's axes (x right, y up, z forward) as carried
// by the parent bone. Logical parents: torso and legs hang on the pelvis, head and upper arms on the
// torso, each lower limb on its upper limb, each hand or foot on its lower limb. A limb bone's length
// is the distance to its child at rest.

#include <array>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

namespace sc {

enum class AvatarIKGoal { LeftFoot = 0, RightFoot = 1, LeftHand = 2, RightHand = 3 };

class Animator : public Component {
public:
    // ---- rig
    Ref<Transform> pelvis, torso, head;
    Ref<Transform> upperArmL, lowerArmL, handL, upperArmR, lowerArmR, handR;
    Ref<Transform> upperLegL, lowerLegL, footL, upperLegR, lowerLegR, footR;
    // ---- pose tuning
    float leanAngle = 15.0f;      // extra roll of the body into the turn at "right" = ±1
    float tuckAngle = 20.0f;      // torso pitched down at full tuck
    float tuckSpeed = 120.0f;     // "speed" of full tuck
    float airLift = 0.1f;         // pelvis rise off the seat while not "grounded"
    float airKnee = 25.0f;        // knees straighten by this while not "grounded"
    float footDownSpeed = 30.0f;  // below this |"speed"| the left leg reaches for the ground
    float footDownSwing = 30.0f;  // how far the left thigh swings out and down for it
    float blendRate = 8.0f;       // 1/s: how quickly the pose follows the parameters

    template <class V>
    void Reflect(V& v) {
        v.Field("pelvis", pelvis);
        v.Field("torso", torso);
        v.Field("head", head);
        v.Field("upperArmL", upperArmL);
        v.Field("lowerArmL", lowerArmL);
        v.Field("handL", handL);
        v.Field("upperArmR", upperArmR);
        v.Field("lowerArmR", lowerArmR);
        v.Field("handR", handR);
        v.Field("upperLegL", upperLegL);
        v.Field("lowerLegL", lowerLegL);
        v.Field("footL", footL);
        v.Field("upperLegR", upperLegR);
        v.Field("lowerLegR", lowerLegR);
        v.Field("footR", footR);
        v.Field("leanAngle", leanAngle);
        v.Field("tuckAngle", tuckAngle);
        v.Field("tuckSpeed", tuckSpeed);
        v.Field("airLift", airLift);
        v.Field("airKnee", airKnee);
        v.Field("footDownSpeed", footDownSpeed);
        v.Field("footDownSwing", footDownSwing);
        v.Field("blendRate", blendRate);
    }

    void Awake() override;
    void LateUpdate() override;

    // ---- parameters (an unset name reads 0 / false)
    void SetFloat(const std::string& name, float value) { floats_[name] = value; }
    float GetFloat(const std::string& name) const;
    void SetBool(const std::string& name, bool value) { bools_[name] = value; }
    bool GetBool(const std::string& name) const;

    // ---- inverse kinematics (meant for OnAnimatorIK)
    void SetIKPositionWeight(AvatarIKGoal goal, float weight);
    void SetIKRotationWeight(AvatarIKGoal goal, float weight);
    void SetIKPosition(AvatarIKGoal goal, Vector3 position) { goals_[Index(goal)].position = position; }
    void SetIKRotation(AvatarIKGoal goal, Quaternion rotation) { goals_[Index(goal)].rotation = rotation; }
    float GetIKPositionWeight(AvatarIKGoal goal) const { return goals_[Index(goal)].positionWeight; }
    float GetIKRotationWeight(AvatarIKGoal goal) const { return goals_[Index(goal)].rotationWeight; }
    Vector3 GetIKPosition(AvatarIKGoal goal) const { return goals_[Index(goal)].position; }
    Quaternion GetIKRotation(AvatarIKGoal goal) const { return goals_[Index(goal)].rotation; }
    // Components elsewhere (the bike's rider logic) that take part in the IK stage.
    void AddIKReceiver(Component* c);

    // Where the animation alone put a hand or foot in the last pass (before IK).
    Vector3 AnimatedPosition(AvatarIKGoal goal) const { return animated_[Index(goal)]; }
    // The current pose blends, 0 … 1 (lean −1 … +1), for tests and tools.
    float leanBlend() const { return lean_; }
    float tuckBlend() const { return tuck_; }
    float airBlend() const { return air_; }
    float footDownBlend() const { return footDown_; }

    // Poses the rig now from the parameters, without blending (tests; a fresh rider).
    void SnapPose();

private:
    struct Goal {
        float positionWeight = 0, rotationWeight = 0;
        Vector3 position;
        Quaternion rotation;
    };
    static int Index(AvatarIKGoal g) { return static_cast<int>(g); }
    void CaptureRest();
    void Pose();
    void RunIK();
    void SolveLimb(Transform* upper, Transform* lower, Transform* end, const Goal& goal);

    std::unordered_map<std::string, float> floats_;
    std::unordered_map<std::string, bool> bools_;
    std::array<Goal, 4> goals_{};
    std::array<Vector3, 4> animated_{};
    std::vector<Ref<Component>> receivers_;
    std::vector<Component*> callees_;  // kept between passes: no allocation per frame

    static constexpr int kBones = 15;
    std::array<Ref<Transform>*, kBones> Bones();
    std::array<Vector3, kBones> restOffset_{};  // from the logical parent, in rider axes
    std::array<Quaternion, kBones> restRot_{};  // rider-space rest rotation
    bool haveRest_ = false;
    float lean_ = 0, tuck_ = 0, air_ = 0, footDown_ = 0;
};

}  // namespace sc
