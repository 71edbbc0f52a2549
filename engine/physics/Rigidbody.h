#pragma once
// A moving body. Bullet keeps a body's centre of mass at its origin, so our colliders sit in a compound
// shape offset by the centre of mass and the object's pose maps through that offset: a new centre of
// mass is a new offset, never a jump of the object. Body and transform are synced both ways each step.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsProxy.h"

namespace sc {

class Collider;
class PhysicsSystem;

struct RigidbodyConstraints {
    enum : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
    };
};

enum class ForceMode { Force = 0, Acceleration = 5, Impulse = 1, VelocityChange = 2 };

class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    // Content fields.
    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    int constraints = 0;  // RigidbodyConstraints bits

    template <class V> void Reflect(V& v) {
        v.Field("mass", mass);
        v.Field("drag", drag);
        v.Field("angularDrag", angularDrag);
        v.Field("useGravity", useGravity);
        v.Field("isKinematic", isKinematic);
        v.Field("constraints", constraints);
        v.Field("centerOfMass", centerOfMass_);
    }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    Vector3 velocity() const;
    void SetVelocity(Vector3 v);
    Vector3 angularVelocity() const;  // rad/s
    void SetAngularVelocity(Vector3 w);
    Vector3 centerOfMass() const { return centerOfMass_; }  // object-local
    void SetCenterOfMass(Vector3 local);
    Vector3 worldCenterOfMass() const;
    Vector3 position() const;
    Quaternion rotation() const;
    void SetKinematic(bool on);
    void SetMass(float m);
    void SetConstraints(int bits);
    void SetDrag(float d) { drag = d; }
    void SetAngularDrag(float d) { angularDrag = d; }
    void SetUseGravity(bool on);
    // Turns the body and its object now (the next step carries on from there).
    void MoveRotation(Quaternion q);
    void MovePosition(Vector3 p);
    Vector3 GetPointVelocity(Vector3 worldPoint) const;
    void AddForce(Vector3 f, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vector3 f, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vector3 f, Vector3 worldPoint, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 t, ForceMode mode = ForceMode::Force);
    float speed() const { return velocity().magnitude(); }

    // ---- physics internals
    static Rigidbody* LiveBodyAbove(const Transform* t);
    btRigidBody* body() const { return body_.get(); }
    bool InWorld() const { return inWorld_; }
    PhysicsProxy& proxy() { return proxy_; }
    void AddCollider(Collider* c);
    void RemoveCollider(Collider* c);
    const std::vector<Collider*>& colliders() const { return colliders_; }
    void PreStep(float dt);   // transform → body when moved by hand, drag, locks
    void PostStep();          // body → transform
    int groundedWheels = 0;   // touching wheels this step
    std::vector<class WheelCollider*> contactWheels;
    // The tyres of this body, solved together after every wheel has loaded its spring.
    void SolveWheels(float dt);

private:
    void Build();
    void UpdateMassProps();
    void UpdateChildPoses(bool force);
    void PushPoseFromTransform();
    void ApplyLocks();
    void Reinsert();

    PhysicsProxy proxy_;
    std::unique_ptr<btCompoundShape> compound_;
    std::unique_ptr<btEmptyShape> empty_;
    std::unique_ptr<btRigidBody> body_;
    std::vector<Collider*> colliders_;
    PhysicsSystem* sys_ = nullptr;
    Vector3 centerOfMass_;
    btVector3 inertia_{1, 1, 1};
    uint64_t syncedVersion_ = ~0ull;
    bool inWorld_ = false;
    bool dying_ = false;
};

}  // namespace sc
