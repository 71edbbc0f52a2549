/*
 * Seats the rider on the bike, throws him off in a crash and drives his animation from the bike's
 * state. Update counts down a timer that Crash sets to RestTime: while it runs the rider lies as a
 * ragdoll, and at zero he is put back on the bike in the pose Awake saved. Update also feeds
 * speed, lean and ground contact to the Animator, whose IK pass then comes back to OnAnimatorIK to
 * pin hands and feet to the bike.
 */
#include "game/bike/BikeAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace sc {

namespace {
// Lands exactly on the target instead of overshooting, which the comparisons of timer and
// groundedTime with 0.0f rely on.
float MoveTowards(float v, float target, float d) {
    if (std::fabs(target - v) <= d) return target;
    return v + (target > v ? d : -d);
}
}  // namespace

// Prefers the current player's Animator, since player may have changed after Awake stored one.
Animator* BikeAnimation::RiderAnimator() const {
    if (Transform* p = player.Get())
        if (Animator* a = p->gameObject()->GetComponent<Animator>()) return a;
    return animator.Get();
}

void BikeAnimation::Awake() {
    if (Transform* b = myBike.Get()) {
        BikeScript = b->gameObject()->GetComponent<BikeControl>();
        bikeBody = b->gameObject()->GetComponent<Rigidbody>();
    }
    if (Transform* p = player.Get()) {
        animator = p->gameObject()->GetComponent<Animator>();
        // The seat pose, relative to the parent; it must be read before a crash detaches the
        // rider.
        myPosition = p->localPosition();
        myRotation = p->localRotation();
    }
    // The controller calls our IK pass although we live on the bike, not on the rider.
    if (Animator* a = animator.Get()) a->AddIKReceiver(this);
    DisableRagdoll(true);
}

void BikeAnimation::FindLimbs() {
    Transform* p = player.Get();
    limbsOf_ = p;
    limbBodies_.clear();
    limbColliders_.clear();
    if (!p) return;
    for (Rigidbody* rb : p->gameObject()->GetComponentsInChildren<Rigidbody>(true)) limbBodies_.emplace_back(rb);
    for (Collider* c : p->gameObject()->GetComponentsInChildren<Collider>(true)) limbColliders_.emplace_back(c);
}

// True switches the ragdoll on (limbs dynamic, colliders enabled), false switches it off. The limb
// lists are rebuilt when player is no longer the one they were gathered from.
void BikeAnimation::DisableRagdoll(bool active) {
    if (player.Get() != limbsOf_ || !limbsOf_) FindLimbs();
    for (auto& rb : limbBodies_)
        if (rb) rb->SetKinematic(!active);
    for (auto& c : limbColliders_)
        if (c) c->SetEnabled(active);
}

Vector3 BikeAnimation::CrashRayDirection() const {
    const Transform* e = eventPoint.Get();
    const BikeControl* bike = BikeScript.Get();
    if (!e) return Vector3::forward();
    // In the air the ray looks a little down, so a nose-first landing on an obstacle counts.
    return (!bike || bike->grounded) ? e->forward() : e->TransformDirection({0, -0.25f, 1});
}

void BikeAnimation::Crash() {
    Transform* p = player.Get();
    BikeControl* bike = BikeScript.Get();
    // Read before the rider is detached. A further hit while he lies there finds no parent, so the
    // sound and the throw aren't repeated, but the timer starts again.
    const bool thrown = p && p->parent();
    if (thrown) {
        if (AudioSource* s = crashSound.Get()) s->Play();
        p->SetParent(nullptr);
    }
    DisableRagdoll(true);
    // The limbs were carried by the bike: they fly on with its speed instead of dropping dead.
    if (thrown && bikeBody) {
        const Vector3 v = bikeBody->velocity();
        for (auto& rb : limbBodies_)
            if (rb) rb->SetVelocity(v);
    }
    if (Animator* a = RiderAnimator()) a->SetEnabled(false);
    if (bike) bike->crash = true;
    timer = RestTime;
}

void BikeAnimation::Update() {
    const float t = Time::deltaTime();
    BikeControl* bike = BikeScript.Get();
    if (!bike) return;
    if (timer != 0.0f) timer = MoveTowards(timer, 0.0f, t);

    if (Transform* e = eventPoint.Get()) {
        RaycastHit hit;
        // A crash needs a solid obstacle within 1 metre and a speed above 50; triggers and
        // colliders under the bike's own root don't count.
        if (Physics::Raycast(e->position(), CrashRayDirection(), hit, 1.0f) && bike->speed > 50.0f && hit.collider &&
            hit.collider->transform()->root() != transform()->root() && !hit.collider->isTrigger)
            Crash();
    }

    Transform* p = player.Get();
    Animator* anim = RiderAnimator();
    if (timer == 0.0f) {
        if (anim) anim->SetEnabled(true);
        DisableRagdoll(false);
        if (p) {
            // Every frame, so the rider follows the lean and wheelie of the visual body.
            p->SetParent(bike->bikeSetting.MainBody.Get(), true);
            p->SetLocalPosition(myPosition);
            p->SetLocalRotation(myRotation);
        }
        // First frame after the rest: a push up and a rotation that keeps only the heading set the
        // bike upright.
        if (bike->crash) {
            if (Rigidbody* body = bikeBody.Get()) {
                body->AddForce(Vector3::up() * 10000.0f);
                body->MoveRotation(Quaternion::Euler(0, transform()->eulerAngles().y, 0));
            }
            bike->crash = false;
        }
    }

    if (anim && anim->enabled()) {
        if (bike->speed > 50.0f && grounded)
            steer = bike->steer;
        else
            steer = MoveTowards(steer, 0.0f, t * 10.0f);
        if (bike->grounded) {
            grounded = true;
            groundedTime = 2.0f;
        } else {
            // Rides out short hops: 2.0 falling by 10 a second keeps grounded true for about 0.2 s
            // after the wheels leave the ground.
            groundedTime = MoveTowards(groundedTime, 0.0f, t * 10.0f);
            if (groundedTime == 0.0f) grounded = false;
        }
        // Negative when backing up, so 12 becomes -12; OnAnimatorIK reads the sign too.
        speed = (bike->currentGear <= 0 && bike->Backward) ? -bike->speed : bike->speed;
        anim->SetFloat("speed", speed);
        anim->SetFloat("right", steer);
        anim->SetBool("grounded", grounded);
    }
}

void BikeAnimation::OnAnimatorIK(int) {
    Animator* a = animator.Get();
    Transform* p = player.Get();
    Animator* onPlayer = p ? p->gameObject()->GetComponent<Animator>() : nullptr;
    // Crash disables the rider's Animator, so a thrown rider isn't pulled back to the grips.
    if (!a || !onPlayer || !onPlayer->enabled()) return;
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
    auto pin = [&](AvatarIKGoal g, const Ref<Transform>& target) {
        if (const Transform* tt = target.Get()) {
            a->SetIKPosition(g, tt->position());
            a->SetIKRotation(g, tt->rotation());
        }
    };
    pin(AvatarIKGoal::LeftHand, IKPoints.leftHand);
    if (speed <= -1.0f) return;  // reversing: only the left hand stays on its grip
    pin(AvatarIKGoal::RightHand, IKPoints.rightHand);
    pin(AvatarIKGoal::RightFoot, IKPoints.rightFoot);
    const BikeControl* bike = BikeScript.Get();
    // At 30 or slower the left foot isn't pinned to its point.
    if (bike && bike->speed > 30.0f) pin(AvatarIKGoal::LeftFoot, IKPoints.leftFoot);
}

}  // namespace sc
