#pragma once
// A ball joint with a swing cone and a twist range between this object's body and `connectedBody`,
// pivoting at this object's origin. It holds only while at least one of the two bodies is dynamic and
// both are in the world; it is made afresh from the pose the bodies have then, so the limits are about
// that pose (a ragdoll keeps the shape it had when it went limp).

#include <btBulletDynamicsCommon.h>

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/physics/Rigidbody.h"

namespace sc {

class PhysicsSystem;

class CharacterJoint : public Component {
public:
    CharacterJoint();
    ~CharacterJoint() override;

    Ref<Rigidbody> connectedBody;
    float swingLimit = 40.0f;  // degrees off the rest direction (the object's local down axis)
    float twistLimit = 20.0f;  // degrees about it

    template <class V>
    void Reflect(V& v) {
        v.Field("connectedBody", connectedBody);
        v.Field("swingLimit", swingLimit);
        v.Field("twistLimit", twistLimit);
    }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // ---- physics internals
    bool Holding() const { return constraint_ != nullptr; }
    // Makes or drops the constraint as the bodies' states ask (each step, before the world steps).
    void Sync(PhysicsSystem& sys);
    // One of our bodies is leaving the world: the constraint must go before it does.
    void BodyLeaving(PhysicsSystem& sys, const Rigidbody* rb);

private:
    Rigidbody* OwnBody() const;
    void Drop(PhysicsSystem& sys);

    std::unique_ptr<btConeTwistConstraint> constraint_;
    const Rigidbody* heldA_ = nullptr;
    const Rigidbody* heldB_ = nullptr;
    PhysicsSystem* sys_ = nullptr;
};

}  // namespace sc
