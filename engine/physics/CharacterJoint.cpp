/*
 * Keeps a Bullet cone-twist constraint in step with two bodies. Enabling only registers the joint;
 * Sync later builds the constraint once both bodies qualify and drops it when they change. The
 * constraint refers to both Bullet bodies, so it has to go before either of them does.
 */
#include "engine/physics/CharacterJoint.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsMath.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace sc {

namespace {
constexpr float kDegToRad = 3.14159265f / 180.0f;
}

CharacterJoint::CharacterJoint() = default;

CharacterJoint::~CharacterJoint() {
    if (sys_) Drop(*sys_);
}

void CharacterJoint::OnEnable() {
    sys_ = &PhysicsSystem::Current();
    sys_->AddJoint(this);
}

void CharacterJoint::OnDisable() {
    if (!sys_) return;
    Drop(*sys_);
    sys_->RemoveJoint(this);
}

void CharacterJoint::OnDestroy() { OnDisable(); }

Rigidbody* CharacterJoint::OwnBody() const { return gameObject() ? gameObject()->GetComponent<Rigidbody>() : nullptr; }

// Leaves the world first and is freed second, since the world holds a raw pointer. Without a
// constraint this does nothing, so repeated calls are harmless.
void CharacterJoint::Drop(PhysicsSystem& sys) {
    if (!constraint_) return;
    sys.World().Dynamics().removeConstraint(constraint_.get());
    constraint_.reset();
    heldA_ = heldB_ = nullptr;
}

void CharacterJoint::BodyLeaving(PhysicsSystem& sys, const Rigidbody* rb) {
    if (constraint_ && (rb == heldA_ || rb == heldB_)) Drop(sys);
}

void CharacterJoint::Sync(PhysicsSystem& sys) {
    Rigidbody* a = OwnBody();
    Rigidbody* b = connectedBody.Get();
    const bool want = a && b && a != b && a->InWorld() && b->InWorld() && (!a->isKinematic || !b->isKinematic);
    // A changed partner also drops the constraint, and the code below builds a new one in the same
    // call.
    if (constraint_ && (!want || a != heldA_ || b != heldB_)) Drop(sys);
    if (!want || constraint_) return;
    // The pivot frame: at our origin, its x axis (the cone's axis) along our local down.
    const Transform* t = transform();
    const Quaternion axis = t->rotation() * Quaternion::FromToRotation(Vector3::right(), Vector3::down());
    const btTransform pivot = ToBt(t->position(), axis);
    // One world pivot seen from each centre of mass, so both frames coincide at creation.
    const btTransform inA = a->body()->getCenterOfMassTransform().inverse() * pivot;
    const btTransform inB = b->body()->getCenterOfMassTransform().inverse() * pivot;
    constraint_ = std::make_unique<btConeTwistConstraint>(*a->body(), *b->body(), inA, inB);
    constraint_->setLimit(swingLimit * kDegToRad, swingLimit * kDegToRad, twistLimit * kDegToRad);
    sys.World().Dynamics().addConstraint(constraint_.get(), true);  // joined pieces never collide
    heldA_ = a;
    heldB_ = b;
}

}  // namespace sc
