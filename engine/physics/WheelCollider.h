#pragma once
// Our suspension wheel: a ray along the body's down axis over travel plus radius, a spring and damper
// at the contact, a spin from motor, brake and tyre, and two friction curves. The maths is in
// WheelModel and docs/wheel-model.md; this component gathers its inputs and applies its forces.

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/WheelFrictionCurve.h"
#include "engine/physics/PhysicsWorld.h"

namespace sc {

class Collider;
class Rigidbody;
class PhysicsSystem;

struct JointSpring {
    float spring = 0.0f;
    float damper = 0.0f;
    float targetPosition = 0.0f;  // 0 fully extended … 1 fully compressed

    template <class V> void Reflect(V& v) {
        v.Field("spring", spring);
        v.Field("damper", damper);
        v.Field("targetPosition", targetPosition);
    }
};

struct WheelHit {
    Vector3 point;
    Vector3 normal;
    Vector3 forwardDir;
    Vector3 sidewaysDir;
    float force = 0.0f;  // suspension load, N
    float forwardSlip = 0.0f;
    float sidewaysSlip = 0.0f;
    Collider* collider = nullptr;
};

class WheelCollider : public Component {
public:
    WheelCollider();
    ~WheelCollider() override;

    float mass = 20.0f;
    float radius = 0.5f;
    float suspensionDistance = 0.3f;
    Vector3 center;
    JointSpring suspensionSpring{35000.0f, 4500.0f, 0.5f};
    WheelFrictionCurve forwardFriction = WheelFrictionCurve::ForwardDefault();
    WheelFrictionCurve sidewaysFriction = WheelFrictionCurve::SidewaysDefault();
    float motorTorque = 0.0f;
    float brakeTorque = 0.0f;
    float steerAngle = 0.0f;  // degrees, positive turns right

    template <class V> void Reflect(V& v) {
        v.Field("mass", mass);
        v.Field("radius", radius);
        v.Field("suspensionDistance", suspensionDistance);
        v.Field("center", center);
        v.Field("suspensionSpring", suspensionSpring);
        v.Field("forwardFriction", forwardFriction);
        v.Field("sidewaysFriction", sidewaysFriction);
        v.Field("motorTorque", motorTorque);
        v.Field("brakeTorque", brakeTorque);
        v.Field("steerAngle", steerAngle);
    }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    float rpm() const;
    bool isGrounded() const { return grounded_; }
    // False (and an all-zero hit) when the wheel touches nothing.
    bool GetGroundHit(WheelHit& hit) const;
    Rigidbody* attachedRigidbody() const;
    // Centre and turn of the wheel as drawn: on the suspension, steered and spun.
    void GetWorldPose(Vector3& pos, Quaternion& rot) const;
    float spinAngle() const { return spinAngle_; }  // degrees
    // How far the spring is pushed in, 0 (hanging free) … 1 (at the bump stop); 0 off the ground.
    float suspensionCompression() const {
        return grounded_ && suspensionDistance > 0 ? std::clamp(compression_ / suspensionDistance, 0.0f, 1.0f) : 0.0f;
    }

    // ---- physics internals: ray, then load, then the tyres of one body solved together, then apply
    void CastRay(PhysicsSystem& sys);
    void ApplySuspension(PhysicsSystem& sys, float dt);
    // One pass over the tyre; dv/dw is the body's velocity change so far in this step.
    void SolveTyre(btVector3& dv, btVector3& dw, float dt);
    void Finish(float dt);

private:
    void Register();
    void Unregister();

    PhysicsSystem* sys_ = nullptr;
    Ref<Rigidbody> body_;
    bool grounded_ = false;
    WheelHit hit_;
    Ref<Collider> hitCollider_;
    PhysicsRayHit ray_;
    float compression_ = 0.0f;
    // this step's contact
    btVector3 f_{0, 0, 1}, s_{1, 0, 0}, rho_{0, 0, 0}, groundVel_{0, 0, 0};
    float load_ = 0.0f, limitF_ = 0.0f, limitS_ = 0.0f, spin1_ = 0.0f, brakeSpin_ = 0.0f;
    float massF_ = 1.0f, massS_ = 1.0f, forceF_ = 0.0f, forceS_ = 0.0f, slipF_ = 0.0f, slipS_ = 0.0f;
    btRigidBody* groundBody_ = nullptr;
    float spin_ = 0.0f;  // rad/s
    float spinAngle_ = 0.0f;
    bool registered_ = false;
};

}  // namespace sc
