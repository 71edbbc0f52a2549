#pragma once
// The physics of one Engine: the Bullet world, our bodies, colliders and wheels, and the fixed step
// the frame loop runs after every FixedUpdate: transforms → bodies, wheels, Bullet, bodies →
// transforms, then trigger and collision events to the components.

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace sc {

class CharacterJoint;
class Collider;
class Rigidbody;
class WheelCollider;

class PhysicsSystem : public EngineSubsystem {
public:
    PhysicsSystem();
    ~PhysicsSystem() override;

    // The physics of the current engine, made and registered on first use.
    static PhysicsSystem& Current();
    static PhysicsSystem* CurrentOrNull();

    PhysicsWorld& World() { return world_; }
    void FixedStep(float dt) override;

    void AddBody(Rigidbody* rb);
    void RemoveBody(Rigidbody* rb);
    void AddCollider(Collider* c);
    void RemoveCollider(Collider* c);
    void AddWheel(WheelCollider* w);
    void RemoveWheel(WheelCollider* w);
    const std::vector<WheelCollider*>& Wheels() const { return wheels_; }
    void AddJoint(CharacterJoint* j);
    void RemoveJoint(CharacterJoint* j);
    size_t BodyCount() const { return bodies_.size(); }

    bool queriesHitTriggers = true;

private:
    void DispatchEvents();

    PhysicsWorld world_;
    std::vector<Rigidbody*> bodies_;
    static constexpr size_t kStaticChecksPerStep = 256;
    std::vector<Collider*> statics_;    // static geometry, checked a slice per step
    std::vector<Collider*> followers_;  // triggers and meshes, checked every step
    size_t nextStatic_ = 0;
    std::vector<WheelCollider*> wheels_;
    std::vector<CharacterJoint*> joints_;
};

}  // namespace sc
