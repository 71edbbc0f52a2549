/*
 * Swings a fighter's limbs by plain trigonometry while it lives, then hands them over to physics.
 * Awake stores each bone's rest rotation, and LateUpdate lays fresh angles over it, taken from the
 * ground covered since the last frame and from the timers that Flinch and Recoil start. GoLimp
 * sets `ragdoll`, which stops the posing, and gives each bone a body, a box and a joint to its
 * parent. A bone left empty is skipped, but its index stays reserved.
 */
#include "kits/shooter/FighterBody.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/fx/MeshRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Rigidbody.h"
#include "kits/shooter/Fighter.h"
#include "kits/shooter/ShooterHooks.h"

namespace sc {

namespace {
// Bones(), kParent, kSwing and kTwist share this order, so a new bone goes into all of them and
// into kBones. Parents come before children, and the arms stay contiguous for the range test in
// GoLimp.
enum Bone {
    kPelvis,
    kTorso,
    kHead,
    kUpperArmL,
    kLowerArmL,
    kUpperArmR,
    kLowerArmR,
    kUpperLegL,
    kLowerLegL,
    kUpperLegR,
    kLowerLegR
};
// The bone each one hangs from (for the ragdoll's joints).
constexpr int kParent[] = {-1,         kPelvis, kTorso,     kTorso,  kUpperArmL, kTorso,
                           kUpperArmR, kPelvis, kUpperLegL, kPelvis, kUpperLegR};
// Swing and twist limits of each joint, degrees.
constexpr float kSwing[] = {0, 30, 40, 80, 70, 80, 70, 60, 70, 60, 70};
constexpr float kTwist[] = {0, 20, 30, 30, 10, 30, 10, 20, 5, 20, 5};
}  // namespace

std::array<Transform*, FighterBody::kBones> FighterBody::Bones() const {
    return {pelvis.Get(),    torso.Get(),     head.Get(),      upperArmL.Get(), lowerArmL.Get(), upperArmR.Get(),
            lowerArmR.Get(), upperLegL.Get(), lowerLegL.Get(), upperLegR.Get(), lowerLegR.Get()};
}

void FighterBody::Awake() {
    const auto bones = Bones();
    for (int i = 0; i < kBones; ++i)
        rest_[static_cast<size_t>(i)] =
            bones[static_cast<size_t>(i)] ? bones[static_cast<size_t>(i)]->localRotation() : Quaternion::identity();
    // Until the rest pose is stored LateUpdate does nothing, as it would bend the bones from a
    // default rotation.
    haveRest_ = true;
    lastPos_ = transform()->position();
}

void FighterBody::Flinch() {
    flinch_ = flinchTime;
    flinchSide_ = ShooterHooks::Range(-1, 1);
}

// LateUpdate divides by the same 0.12 seconds, so the two change together: the kick starts near 12
// degrees and is 6 with 0.06 left.
void FighterBody::Recoil() { recoil_ = 0.12f; }

float FighterBody::PelvisHeight() const {
    const Transform* p = pelvis.Get();
    return p ? p->position().y - transform()->position().y : 0;
}

void FighterBody::LateUpdate() {
    if (ragdoll || !haveRest_) return;
    const float dt = Time::deltaTime();
    if (dt <= 0) return;
    const Vector3 at = transform()->position();
    Vector3 moved = at - lastPos_;
    moved.y = 0;
    lastPos_ = at;
    const Fighter* f = gameObject()->GetComponent<Fighter>();
    // The floor of 0.5 keeps run * dt above zero, since step is divided by it below.
    const float run = f ? std::max(0.5f, f->runSpeed) : 3.5f;
    // A jump in position counts as at most twice the running distance, 0.14 m at 3.5 m/s and 0.02
    // s, so a teleport cannot spin the legs.
    const float step = std::min(moved.magnitude(), run * dt * 2);
    const float k = std::clamp(step / (run * dt), 0.0f, 1.0f);  // 0 standing … 1 running
    phase_ = std::fmod(phase_ + step * stridePerMetre, 6.2831853f);
    // Sideways or backwards steps swing the legs the other way round.
    const Vector3 fwd = transform()->forward();
    const float dir = step > 1e-5f && (moved.x * fwd.x + moved.z * fwd.z) < 0 ? -1.0f : 1.0f;
    const float swing = std::sin(phase_) * strideDegrees * k * dir;
    // Each knee bends in its own half of the cycle, up to 32 × 1.4 = 44.8 degrees at a run, while
    // the other stays straight.
    const float knee = std::max(0.0f, -std::sin(phase_)) * strideDegrees * 1.4f * k;
    const float kneeR = std::max(0.0f, std::sin(phase_)) * strideDegrees * 1.4f * k;
    const bool fighting = f && f->attacking;
    // Moves by 4 per second, so the arms take a quarter of a second to rise or drop fully.
    aim_ = std::clamp(aim_ + (fighting ? dt : -dt) * 4.0f, 0.0f, 1.0f);
    flinch_ = std::max(0.0f, flinch_ - dt);
    recoil_ = std::max(0.0f, recoil_ - dt);
    const float fl = flinchTime > 0 ? flinch_ / flinchTime : 0;
    const float kick = recoil_ > 0 ? 12.0f * recoil_ / 0.12f : 0.0f;

    const auto bones = Bones();
    // Starts from the rest rotation, not the current one, so angles don't pile up from frame to
    // frame.
    auto pose = [&](int b, Vector3 euler) {
        if (Transform* t = bones[static_cast<size_t>(b)])
            t->SetLocalRotation(rest_[static_cast<size_t>(b)] * Quaternion::Euler(euler));
    };
    pose(kPelvis, {0, 0, std::sin(phase_) * 3.0f * k});
    // Hit: the torso jerks back and round.
    pose(kTorso, {-flinchDegrees * fl + 6.0f * k, 15.0f * flinchSide_ * fl, 0});
    pose(kHead, {-10.0f * fl, 0, 0});
    pose(kUpperLegL, {-swing, 0, 0});
    pose(kUpperLegR, {swing, 0, 0});
    pose(kLowerLegL, {knee, 0, 0});
    pose(kLowerLegR, {kneeR, 0, 0});
    // Arms: swinging against the legs at a walk, raised to the shoulder to aim.
    const float armSwing = swing * 0.8f * (1 - aim_);
    pose(kUpperArmR, {-85.0f * aim_ - kick + armSwing, 0, 0});
    pose(kLowerArmR, {-10.0f * aim_ - 15.0f * (1 - aim_), 0, 0});
    pose(kUpperArmL, {-70.0f * aim_ - armSwing, 35.0f * aim_, 0});
    pose(kLowerArmL, {-30.0f * aim_ - 15.0f * (1 - aim_), 0, 0});
}

void FighterBody::GoLimp(Vector3 direction) {
    if (ragdoll) return;
    ragdoll = true;
    const auto bones = Bones();
    Transform* root = transform();
    // Each limb's share of the mass by the volume of its visible piece.
    std::array<Vector3, kBones> size{}, center{};
    float volume = 0;
    for (int i = 0; i < kBones; ++i) {
        Transform* b = bones[static_cast<size_t>(i)];
        if (!b) continue;
        // A bone without a visible piece counts as a 0.2 m cube. The masses need the total volume,
        // hence a separate loop before them.
        Vector3 s{0.2f, 0.2f, 0.2f}, c{};
        for (Transform* ch : b->children())
            if (auto* mr = ch->gameObject()->GetComponent<MeshRenderer>()) {
                s = ch->localScale();
                // Unit capsules and cylinders are two long.
                if (mr->primitive == PrimitiveType::Capsule || mr->primitive == PrimitiveType::Cylinder) s.y *= 2;
                c = ch->localPosition();
                break;
            }
        size[static_cast<size_t>(i)] = s;
        center[static_cast<size_t>(i)] = c;
        volume += s.x * s.y * s.z;
    }
    Vector3 push{direction.x, 0, direction.z};
    // Only the horizontal direction counts, not its length: (3, 5, 4) becomes (1.5, 0, 2) with
    // limpPush 2.5.
    if (push.sqrMagnitude() > 1e-6f) push = push.normalized() * limpPush;
    std::array<Rigidbody*, kBones> bodies{};
    // Parents first, so each joint finds its parent's body.
    for (int i = 0; i < kBones; ++i) {
        Transform* b = bones[static_cast<size_t>(i)];
        if (!b) continue;
        b->SetParent(root, true);
        for (GameObject* g : b->gameObject()->Subtree()) g->layer = ShooterLayers::kRider;
        auto* rb = b->gameObject()->AddComponent<Rigidbody>();
        const Vector3 s = size[static_cast<size_t>(i)];
        // A limb with a tenth of the volume gets 7 of 70 kg. The 1 kg floor can lift the sum above
        // `mass`.
        rb->SetMass(std::max(1.0f, mass * (s.x * s.y * s.z) / std::max(volume, 1e-4f)));
        rb->SetAngularDrag(0.8f);
        auto* box = b->gameObject()->AddComponent<BoxCollider>();
        box->center = center[static_cast<size_t>(i)];
        box->size = s;
        box->Refresh();
        bodies[static_cast<size_t>(i)] = rb;
        limbs_.push_back(rb);
    }
    for (int i = 1; i < kBones; ++i) {
        Rigidbody* rb = bodies[static_cast<size_t>(i)];
        Rigidbody* parent = kParent[i] >= 0 ? bodies[static_cast<size_t>(kParent[i])] : nullptr;
        if (!rb || !parent) continue;
        auto* j = rb->gameObject()->AddComponent<CharacterJoint>();
        j->connectedBody.Reset(parent);
        j->swingLimit = kSwing[i];
        j->twistLimit = kTwist[i];
    }
    // The upper body takes the hit hardest: it topples rather than slides.
    for (int i = 0; i < kBones; ++i)
        if (Rigidbody* rb = bodies[static_cast<size_t>(i)]) {
            // With limpPush 2.5 the torso, head and arms start at 3.5 m/s, the pelvis and legs at
            // 1.25.
            const float up = i == kTorso || i == kHead || (i >= kUpperArmL && i <= kLowerArmR) ? 1.4f : 0.5f;
            rb->SetVelocity(push * up);
        }
}

}  // namespace sc
