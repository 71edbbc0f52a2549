#pragma once
// Base of our colliders. A collider joins the nearest Rigidbody above it (or on its own object) as a
// piece of that body's compound shape; without a body it is static geometry. Triggers are separate
// Bullet objects without contact response that follow their object.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsProxy.h"

namespace sc {

class Rigidbody;
class PhysicsSystem;

class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    bool isTrigger = false;
    Vector3 center;
    // How well a tyre holds on this surface: a wheel's grip limits are multiplied by it (loose
    // dirt holds less than tarmac).
    float grip = 1.0f;

    Rigidbody* attachedRigidbody() const { return body_; }
    void SetTrigger(bool on);
    // Rebuilds the shape after a change of size fields.
    void Refresh();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // ---- physics internals
    enum class Mode { None, Compound, Static, Object };
    Mode mode() const { return mode_; }
    btCollisionShape* shape() const { return shape_.get(); }
    PhysicsProxy& proxy() { return proxy_; }
    // Pose of the shape relative to `relativeTo`'s object (world pose when null).
    btTransform PoseRelativeTo(const Transform* relativeTo) const;
    void Attach();
    void Detach();
    // Static and free-standing pieces follow their object when it is moved by hand.
    void SyncIfMoved(PhysicsSystem& sys);
    uint64_t seenVersion = ~0ull;
    btTransform compoundPose;  // last pose given to the body's compound

protected:
    virtual std::unique_ptr<btCollisionShape> MakeShape(Vector3 scale) const = 0;
    // Triangle meshes never join a moving body.
    virtual bool StaticOnly() const { return false; }

private:
    PhysicsProxy proxy_;
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> object_;
    Rigidbody* body_ = nullptr;
    PhysicsSystem* sys_ = nullptr;
    Mode mode_ = Mode::None;
    int staticLayer_ = 0;
    bool attached_ = false;
};

}  // namespace sc
