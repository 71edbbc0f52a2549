#pragma once
// The rider on the bike: keeps him in the saddle of the leaning visual body, feeds his animation
// controller ("speed", "right", "grounded"), pins hands and feet to the grips and footrests, and
// throws him off as a ragdoll when a short ray from the bike's front meets an obstacle at speed.
// After RestTime the rider is put back in the saddle and the bike is lifted upright. Sits in the
// bike's own hierarchy: the crash ray ignores whatever shares this object's root.

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Reflect.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/bike/BikeControl.h"
#include "game/bike/IKPointsClass.h"

namespace sc {

class BikeAnimation : public Component {
public:
    Ref<Animator> animator;
    bool ikActive = false;
    float RestTime = 5.0f;
    IKPointsClass IKPoints;
    Ref<Transform> myBike;
    Ref<Transform> player;
    Ref<Transform> eventPoint;
    Ref<AudioSource> crashSound;
    Ref<Rigidbody> bikeBody;
    Ref<BikeControl> BikeScript;
    Vector3 myPosition;
    Quaternion myRotation;
    float timer = 0.0f;
    float steer = 0.0f;
    float speed = 0.0f;
    float groundedTime = 0.0f;
    bool grounded = true;

    template <class V>
    void Reflect(V& v) {
        v.Field("animator", animator);
        v.Field("ikActive", ikActive);
        v.Field("RestTime", RestTime);
        v.Field("IKPoints", IKPoints);
        v.Field("myBike", myBike);
        v.Field("player", player);
        v.Field("eventPoint", eventPoint);
        v.Field("crashSound", crashSound);
        v.Field("bikeBody", bikeBody);
        v.Field("BikeScript", BikeScript);
        v.Field("myPosition", myPosition);
        v.Field("myRotation", myRotation);
        v.Field("timer", timer);
        v.Field("steer", steer);
        v.Field("speed", speed);
        v.Field("groundedTime", groundedTime);
        v.Field("grounded", grounded);
        v.Operation("DisableRagdoll", &BikeAnimation::DisableRagdoll);
    }

    void Awake() override;
    void Update() override;
    void OnAnimatorIK(int layerIndex) override;

    // true: the rider's limbs fall freely and collide; false: they follow the animation, untouchable.
    void DisableRagdoll(bool active);

    // The direction the crash ray is cast in this frame.
    Vector3 CrashRayDirection() const;

private:
    Animator* RiderAnimator() const;
    void Crash();
    void FindLimbs();

    // The rider's bodies and colliders, found once: the switch runs every frame.
    Transform* limbsOf_ = nullptr;
    std::vector<Ref<Rigidbody>> limbBodies_;
    std::vector<Ref<Collider>> limbColliders_;
};

}  // namespace sc
