/*
 * Poses a rig of fifteen bones in code and then bends its limbs towards goals. CaptureRest records
 * once how the bones sit relative to the root; each LateUpdate eases four blends towards the
 * parameters, Pose rebuilds every bone from the rest data and those blends, and RunIK lets other
 * components set goals before SolveLimb corrects the limbs. Pose starts from rest data and not
 * from the last frame's bones, so IK results never build up. The order matters: IK reads the bone
 * positions that Pose has just written.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace sc {

namespace {
// Logical parent of each bone, in the order of Bones().
constexpr std::array<int, 15> kParent = {-1, 0, 1, 1, 3, 4, 1, 6, 7, 0, 9, 10, 0, 12, 13};
// These values index kParent, Bones() and the rest arrays, so all must keep one order, with
// parents before children because Pose makes a single pass. Example: HandL is 5 and kParent[5] is
// 4, LowerArmL.
enum Bone {
    Pelvis,
    Torso,
    Head,
    UpperArmL,
    LowerArmL,
    HandL,
    UpperArmR,
    LowerArmR,
    HandR,
    UpperLegL,
    LowerLegL,
    FootL,
    UpperLegR,
    LowerLegR,
    FootR
};
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
}  // namespace

std::array<Ref<Transform>*, Animator::kBones> Animator::Bones() {
    return {&pelvis, &torso,     &head,      &upperArmL, &lowerArmL, &handL,     &upperArmR, &lowerArmR,
            &handR,  &upperLegL, &lowerLegL, &footL,     &upperLegR, &lowerLegR, &footR};
}

float Animator::GetFloat(const std::string& name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}

bool Animator::GetBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

// Clamped to 0 … 1, so the unclamped lerp in SolveLimb can't overshoot the goal.
void Animator::SetIKPositionWeight(AvatarIKGoal goal, float weight) {
    goals_[Index(goal)].positionWeight = Clamp01(weight);
}
void Animator::SetIKRotationWeight(AvatarIKGoal goal, float weight) {
    goals_[Index(goal)].rotationWeight = Clamp01(weight);
}

// Null, this controller and components already added are ignored, so a receiver is called once per
// pass.
void Animator::AddIKReceiver(Component* c) {
    if (!c || c == this) return;
    for (auto& r : receivers_)
        if (r.Get() == c) return;
    receivers_.emplace_back(c);
}

void Animator::Awake() { CaptureRest(); }

void Animator::CaptureRest() {
    if (haveRest_) return;
    auto bones = Bones();
    // A rig wired up in code after the controller woke is taken at its first pose.
    if (std::none_of(bones.begin(), bones.end(), [](Ref<Transform>* b) { return b->Get() != nullptr; })) return;
    // Set as soon as one bone is present and never cleared, so the whole rig should be wired
    // before the first pose.
    haveRest_ = true;
    const Transform* root = transform();
    const Quaternion inv = Quaternion::Inverse(root->rotation());
    std::array<Vector3, kBones> riderPos{};
    for (int i = 0; i < kBones; ++i) {
        Transform* b = bones[i]->Get();
        if (!b) continue;
        riderPos[i] = root->InverseTransformPoint(b->position());
        restRot_[i] = inv * b->rotation();
        const int p = kParent[i];
        // Parents have lower indices, so riderPos[p] is already filled. A bone whose parent is
        // missing is measured from the root, the same choice Pose makes.
        restOffset_[i] = riderPos[i] - (p >= 0 && bones[p]->Get() ? riderPos[p] : Vector3{});
    }
}

void Animator::LateUpdate() {
    const float t = Time::deltaTime();
    const float speed = GetFloat("speed");
    // Exponential easing that doesn't depend on the frame rate: at blendRate 8 and a 0.02 s step k
    // is about 0.148, and two 0.01 s steps cover the same share.
    const float k = 1.0f - std::exp(-blendRate * t);
    lean_ += (std::clamp(GetFloat("right"), -1.0f, 1.0f) - lean_) * k;
    tuck_ += (Clamp01(std::fabs(speed) / tuckSpeed) - tuck_) * k;
    air_ += ((GetBool("grounded") ? 0.0f : 1.0f) - air_) * k;
    // With footDownSpeed 30 this is 1 up to speed 15, 0.5 at 22.5 and 0 from 30 on. Zero or less
    // turns the foot-down pose off and avoids dividing by zero.
    const float down = footDownSpeed > 0 ? Clamp01((footDownSpeed - std::fabs(speed)) / (0.5f * footDownSpeed)) : 0.0f;
    footDown_ += (down - footDown_) * k;
    Pose();
    RunIK();
}

// Uses the same targets as LateUpdate, so change both together. No IK runs here.
void Animator::SnapPose() {
    const float speed = GetFloat("speed");
    lean_ = std::clamp(GetFloat("right"), -1.0f, 1.0f);
    tuck_ = Clamp01(std::fabs(speed) / tuckSpeed);
    air_ = GetBool("grounded") ? 0.0f : 1.0f;
    footDown_ = footDownSpeed > 0 ? Clamp01((footDownSpeed - std::fabs(speed)) / (0.5f * footDownSpeed)) : 0.0f;
    Pose();
}

void Animator::Pose() {
    CaptureRest();
    std::array<Quaternion, kBones> anim;
    anim.fill(Quaternion::identity());
    anim[Pelvis] = Quaternion::AngleAxis(-lean_ * leanAngle, Vector3::forward());
    anim[Torso] = Quaternion::Euler(tuck_ * tuckAngle, 0, 0);
    // The head undoes most of what it inherits: at full tuck the torso pitches 20 and the head
    // -16, leaving 4 degrees, and half the lean is rolled back.
    anim[Head] = Quaternion::Euler(-tuck_ * tuckAngle * 0.8f, 0, lean_ * leanAngle * 0.5f);
    for (int leg : {UpperLegL, UpperLegR}) anim[leg] = Quaternion::Euler(air_ * airKnee, 0, 0);
    for (int shin : {LowerLegL, LowerLegR}) anim[shin] = Quaternion::Euler(-air_ * airKnee * 1.5f, 0, 0);
    // Near standstill the left leg swings out and down to the ground.
    anim[UpperLegL] =
        anim[UpperLegL] * Quaternion::Euler(footDown_ * footDownSwing, -footDown_ * footDownSwing * 0.5f, 0);
    anim[LowerLegL] = anim[LowerLegL] * Quaternion::Euler(-footDown_ * footDownSwing * 1.2f, 0, 0);

    Transform* root = transform();
    const Quaternion rootRot = root->rotation();
    const Vector3 rootPos = root->position(), rootScale = root->lossyScale();
    auto bones = Bones();
    // Holds animation rotations only; the rest rotation is applied when a bone is written, so it
    // doesn't leak into the children.
    std::array<Quaternion, kBones> frame;
    std::array<Vector3, kBones> pos;
    for (int i = 0; i < kBones; ++i) {
        const int p = kParent[i];
        const bool hasParent = p >= 0 && bones[p]->Get();
        const Quaternion parentFrame = hasParent ? frame[p] : Quaternion::identity();
        const Vector3 parentPos = hasParent ? pos[p] : Vector3{};
        frame[i] = parentFrame * anim[i];
        // The offset turns with the parent's frame, not the bone's own, so a bone's own rotation
        // moves only what hangs below it.
        pos[i] = parentPos + parentFrame * restOffset_[i];
        // Lifting the pelvis is enough, since its children build on pos[p].
        if (i == Pelvis) pos[i] += Vector3::up() * (air_ * airLift);
        if (Transform* b = bones[i]->Get())
            b->SetPositionAndRotation(rootPos + rootRot * Vector3::Scale(pos[i], rootScale),
                                      rootRot * frame[i] * restRot_[i]);
    }
}

void Animator::RunIK() {
    // Must follow the numeric order of AvatarIKGoal. A missing hand or foot falls back to the
    // root's pose.
    const std::array<Transform*, 4> ends = {footL.Get(), footR.Get(), handL.Get(), handR.Get()};
    for (int g = 0; g < 4; ++g) {
        const Transform* e = ends[g] ? ends[g] : transform();
        animated_[g] = e->position();
        goals_[g].position = e->position();
        goals_[g].rotation = e->rotation();
    }
    GameObject* go = gameObject();
    std::vector<Component*>& callees = callees_;
    // The list is built before any callback runs, so a callback that adds components or receivers
    // doesn't disturb the iteration.
    callees.clear();
    for (auto& c : go->components())
        if (c.get() != this && c->isActiveAndEnabled()) callees.push_back(c.get());
    // Receivers on this object are skipped because the loop above has already listed them.
    for (auto& r : receivers_)
        if (Component* c = r.Get(); c && c->isActiveAndEnabled() && c->gameObject() != go) callees.push_back(c);
    for (Component* c : callees) {
        Engine::SafeCall(c, "OnAnimatorIK", [&] { c->OnAnimatorIK(0); });
        if (!enabled()) return;  // a receiver switched us off
    }
    // Solved only after every callback, so when two set the same goal the later one wins.
    SolveLimb(upperLegL.Get(), lowerLegL.Get(), footL.Get(), goals_[Index(AvatarIKGoal::LeftFoot)]);
    SolveLimb(upperLegR.Get(), lowerLegR.Get(), footR.Get(), goals_[Index(AvatarIKGoal::RightFoot)]);
    SolveLimb(upperArmL.Get(), lowerArmL.Get(), handL.Get(), goals_[Index(AvatarIKGoal::LeftHand)]);
    SolveLimb(upperArmR.Get(), lowerArmR.Get(), handR.Get(), goals_[Index(AvatarIKGoal::RightHand)]);
}

// Two-bone solve: the upper bone keeps its root joint, the bend stays in the plane the animation
// bent the limb in, and a goal out of reach straightens the limb towards it.
void Animator::SolveLimb(Transform* upper, Transform* lower, Transform* end, const Goal& goal) {
    if (!upper || !lower || !end) return;
    if (goal.positionWeight > 0) {
        // All poses are read before any is written, because moving the upper bone may carry the
        // others along.
        const Vector3 a0 = upper->position(), m0 = lower->position(), e0 = end->position();
        const Quaternion upperRot = upper->rotation(), lowerRot = lower->rotation(), endRot = end->rotation();
        const float a = Vector3::Distance(a0, m0), b = Vector3::Distance(m0, e0);
        const Vector3 target = Vector3::LerpUnclamped(e0, goal.position, goal.positionWeight);
        const Vector3 toTarget = target - a0;
        const float dist = toTarget.magnitude();
        // A goal where the animation already is leaves the limb as it is.
        if (a > 1e-4f && b > 1e-4f && dist > 1e-5f && Vector3::Distance(target, e0) > 1e-6f) {
            const Vector3 dir = toTarget / dist;
            // Keeps the triangle solvable and d above zero: lengths 0.4 and 0.35 allow about
            // 0.0501 to 0.7499.
            const float d = std::clamp(dist, std::fabs(a - b) + 1e-4f, a + b - 1e-4f);
            // The part of the knee or elbow offset at right angles to the target line gives the
            // bend direction. A straight limb has none, so the upper bone's forward axis stands
            // in.
            Vector3 pole = (m0 - a0) - dir * Vector3::Dot(m0 - a0, dir);
            if (pole.magnitude() < 1e-5f) pole = Vector3::ProjectOnPlane(upperRot * Vector3::forward(), dir);
            if (pole.magnitude() > 1e-5f) {
                pole = pole.normalized();
                // Law of cosines: with a, b and d all 0.4, cosA is 0.5, so the joint lies 0.2
                // along the line and about 0.346 out from it.
                const float cosA = std::clamp((a * a + d * d - b * b) / (2 * a * d), -1.0f, 1.0f);
                const float sinA = std::sqrt(std::max(0.0f, 1 - cosA * cosA));
                const Vector3 mid = a0 + dir * (a * cosA) + pole * (a * sinA);
                const Vector3 tip = a0 + dir * d;
                const Quaternion q1 = Quaternion::FromToRotation(m0 - a0, mid - a0);
                // Measured after q1 because the lower bone has already turned with the upper,
                // hence q2 * q1 below.
                const Quaternion q2 = Quaternion::FromToRotation(q1 * (e0 - m0), tip - mid);
                upper->SetRotation(q1 * upperRot);
                lower->SetPositionAndRotation(mid, q2 * q1 * lowerRot);
                end->SetPositionAndRotation(tip, q2 * q1 * endRot);
            }
        }
    }
    // Independent of the position weight, and reads the rotation left by the solve above.
    if (goal.rotationWeight > 0)
        end->SetRotation(Quaternion::Slerp(end->rotation(), goal.rotation, goal.rotationWeight));
}

}  // namespace sc
