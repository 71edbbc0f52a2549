/*
 * Drives one Bullet body from a component and keeps it in step with the object's transform. The
 * body is built on first need, enters the world in OnEnable and gathers the enabled colliders
 * below it into one compound; OnDisable lets them go again. In each step PreStep carries hand-made
 * moves, drag and locks into the body, SolveWheels settles the tyres, and PostStep writes the
 * result back. syncedVersion_ tells a transform moved by others from one this class wrote itself.
 * Every pose passed either way, and every child pose, is shifted by centerOfMass_, so these must
 * change together.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsMath.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/WheelCollider.h"

namespace sc {

namespace {
bool Finite(const btVector3& v) { return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z()); }
}  // namespace

Rigidbody::Rigidbody() {
    proxy_.kind = PhysicsProxy::Kind::Body;
    proxy_.owner = this;
    proxy_.body = this;
}

// If OnDestroy has already run, inWorld_ is false and OnDisable returns at once.
Rigidbody::~Rigidbody() {
    dying_ = true;
    OnDisable();
}

// Searches from t itself upwards, nearest first. Bodies outside the world or being destroyed are
// passed over, so a collider under a disabled body finds the next live one above, or null.
Rigidbody* Rigidbody::LiveBodyAbove(const Transform* t) {
    for (const Transform* p = t; p; p = p->parent()) {
        GameObject* go = p->gameObject();
        if (!go) continue;
        for (Rigidbody* rb : go->GetComponents<Rigidbody>())
            if (rb->inWorld_ && !rb->dying_) return rb;
    }
    return nullptr;
}

// Does nothing once the body exists, so setters can call it before Awake has run. The body starts
// with the empty shape because no collider has joined yet.
void Rigidbody::Build() {
    if (body_) return;
    compound_ = std::make_unique<btCompoundShape>(true, 4);
    empty_ = std::make_unique<btEmptyShape>();
    // Bullet reads a mass of zero as static, hence the floor.
    btRigidBody::btRigidBodyConstructionInfo info(std::max(mass, 1e-4f), nullptr, empty_.get(), inertia_);
    info.m_friction = 0.6f;
    info.m_restitution = 0.0f;
    body_ = std::make_unique<btRigidBody>(info);
    body_->setUserPointer(&proxy_);
    // The body never falls asleep, so a velocity or force set by a script acts without waking it
    // first.
    body_->setActivationState(DISABLE_DEACTIVATION);
    body_->setFlags(0);  // no gyroscopic term: locked axes stay locked
    // PreStep applies drag itself; Bullet's damping on top would slow the body twice.
    body_->setDamping(0, 0);
}

void Rigidbody::Awake() { Build(); }

void Rigidbody::OnEnable() {
    Build();
    if (inWorld_ || dying_) return;
    sys_ = &PhysicsSystem::Current();
    proxy_.layer = gameObject()->layer;
    proxy_.dynamic = !isKinematic;
    PushPoseFromTransform();
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
    UpdateMassProps();
    sys_->AddBody(this);
    // Must be set before the loop below: LiveBodyAbove only returns bodies that are in the world,
    // so no collider would find this one.
    inWorld_ = true;
    // Colliders below us that were enabled first join now.
    for (Collider* c : gameObject()->GetComponentsInChildren<Collider>())
        if (c->enabled() && LiveBodyAbove(c->transform()) == this) c->Attach();
}

void Rigidbody::OnDisable() {
    if (!inWorld_) return;
    // Cleared first, so that LiveBodyAbove skips this body when the colliders look for a new home.
    // The copy outlives colliders_, which is emptied before the last loop needs the list.
    inWorld_ = false;
    // Our colliders become static geometry (or go away with us).
    std::vector<Collider*> mine = colliders_;
    for (Collider* c : mine) c->Detach();
    colliders_.clear();
    if (sys_) sys_->RemoveBody(this);
    if (!dying_)
        for (Collider* c : mine)
            if (c->gameObject()->activeInHierarchy() && c->enabled()) c->Attach();
}

// dying_ goes first, so that OnDisable does not attach the colliders again.
void Rigidbody::OnDestroy() {
    dying_ = true;
    OnDisable();
}

// Takes a collider in once; a repeated call changes nothing. The first one also swaps the empty
// shape for the compound, which needs a reinsert.
void Rigidbody::AddCollider(Collider* c) {
    if (std::find(colliders_.begin(), colliders_.end(), c) != colliders_.end()) return;
    colliders_.push_back(c);
    const btTransform rel = c->PoseRelativeTo(transform());
    c->compoundPose = rel;
    btTransform child = rel;
    // Children are placed from the centre of mass: a collider 1.0 up with the centre 0.3 up sits
    // 0.7 up in the compound.
    child.setOrigin(rel.getOrigin() - ToBt(centerOfMass_));
    compound_->addChildShape(child, c->shape());
    if (body_->getCollisionShape() != compound_.get()) {
        body_->setCollisionShape(compound_.get());
        Reinsert();
    }
    UpdateMassProps();
    // Refreshes the broadphase bounds now instead of at the next step, since the shape has just
    // changed size.
    if (inWorld_) sys_->World().Dynamics().updateSingleAabb(body_.get());
}

// The reverse of AddCollider; an unknown collider is ignored, and losing the last piece brings the
// empty shape back.
void Rigidbody::RemoveCollider(Collider* c) {
    auto it = std::find(colliders_.begin(), colliders_.end(), c);
    if (it == colliders_.end()) return;
    colliders_.erase(it);
    compound_->removeChildShape(c->shape());
    if (compound_->getNumChildShapes() == 0 && body_->getCollisionShape() != empty_.get()) {
        body_->setCollisionShape(empty_.get());
        Reinsert();
    }
    UpdateMassProps();
    if (inWorld_) sys_->World().Dynamics().updateSingleAabb(body_.get());
}

void Rigidbody::Reinsert() {
    if (!inWorld_ || !sys_) return;
    // Cached pair algorithms belong to the old shape.
    sys_->World().Dynamics().removeRigidBody(body_.get());
    sys_->World().Dynamics().addRigidBody(body_.get());
    // Adding a body may load the world's gravity into it, so the body's own setting is put back.
    SetUseGravity(useGravity);
}

// Recomputes everything that follows from mass, shape, constraints and the kinematic flag, so it
// has to run after a change to one of them. With mass 12 and bounds of 1 x 2 x 3 the inertia is
// (4+9, 1+9, 1+4) = (13, 10, 5).
void Rigidbody::UpdateMassProps() {
    const float m = std::max(mass, 1e-4f);
    btVector3 inertia(0.4f * m, 0.4f * m, 0.4f * m);  // a unit ball when there is nothing to measure
    if (compound_->getNumChildShapes() > 0) {
        btVector3 lo, hi;
        compound_->getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 e = (hi - lo);
        // box of the pieces' bounds, about the centre of mass
        inertia = btVector3(m / 12.0f * (e.y() * e.y() + e.z() * e.z()), m / 12.0f * (e.x() * e.x() + e.z() * e.z()),
                            m / 12.0f * (e.x() * e.x() + e.y() * e.y()));
        // Keeps very thin shapes from getting an inertia near zero, which would let a small torque
        // spin them wildly.
        for (int i = 0; i < 3; ++i) inertia[i] = std::max(inertia[i], 1e-4f * m);
    }
    inertia_ = inertia;
    // Zero inertia on an axis gives Bullet an inverse of zero, so no torque turns the body about
    // it. inertia_ keeps the unlocked values.
    btVector3 use = inertia;
    if (constraints & RigidbodyConstraints::FreezeRotationX) use.setX(0);
    if (constraints & RigidbodyConstraints::FreezeRotationY) use.setY(0);
    if (constraints & RigidbodyConstraints::FreezeRotationZ) use.setZ(0);
    if (isKinematic) {
        body_->setMassProps(0, btVector3(0, 0, 0));
        body_->setCollisionFlags(body_->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    } else {
        body_->setMassProps(m, use);
        body_->setCollisionFlags(body_->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    }
    body_->setLinearFactor(btVector3((constraints & RigidbodyConstraints::FreezePositionX) ? 0 : 1,
                                     (constraints & RigidbodyConstraints::FreezePositionY) ? 0 : 1,
                                     (constraints & RigidbodyConstraints::FreezePositionZ) ? 0 : 1));
    // setMassProps changes only the local inverse inertia; the world tensor has to be derived from
    // it again.
    body_->updateInertiaTensor();
    // Comes after the mass, because Bullet stores gravity as a force that depends on it.
    SetUseGravity(useGravity);
}

// Remembers the choice even without a body; UpdateMassProps and Reinsert apply it later. The flag
// stops the world from handing its own gravity to the body.
void Rigidbody::SetUseGravity(bool on) {
    useGravity = on;
    if (!body_) return;
    if (on) {
        body_->setFlags(body_->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        if (sys_) body_->setGravity(sys_->World().Gravity());
    } else {
        body_->setFlags(body_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body_->setGravity(btVector3(0, 0, 0));
    }
}

// An unrotated object at height 1 with its centre of mass 0.5 up puts the body at 1.5. Noting the
// version marks this pose as known to the body.
void Rigidbody::PushPoseFromTransform() {
    const Transform* t = transform();
    const btTransform obj = ToBt(t->position(), t->rotation());
    btTransform com = obj;
    com.setOrigin(obj * ToBt(centerOfMass_));
    body_->setCenterOfMassTransform(com);
    body_->setInterpolationWorldTransform(com);
    syncedVersion_ = t->version();
}

// Follows colliders that moved relative to the body. force is for a new centre of mass, where the
// relative poses are unchanged but each child offset is not.
void Rigidbody::UpdateChildPoses(bool force) {
    for (Collider* c : colliders_) {
        const btTransform rel = c->PoseRelativeTo(transform());
        // The limits are squared: 1e-10 means a shift of 1e-5.
        const bool moved = (rel.getOrigin() - c->compoundPose.getOrigin()).length2() > 1e-10f ||
                           (rel.getRotation() - c->compoundPose.getRotation()).length2() > 1e-10f;
        if (!moved && !force) continue;
        c->compoundPose = rel;
        btTransform child = rel;
        child.setOrigin(rel.getOrigin() - ToBt(centerOfMass_));
        // Searched by shape, because Bullet reorders children on removal and their index need not
        // match colliders_.
        for (int i = 0; i < compound_->getNumChildShapes(); ++i)
            if (compound_->getChildShape(i) == c->shape()) {
                // false puts off the bounds, which are recalculated once after the loop.
                compound_->updateChildTransform(i, child, false);
                break;
            }
    }
    compound_->recalculateLocalAabb();
}

void Rigidbody::PreStep(float dt) {
    if (!inWorld_) return;
    const Transform* t = transform();
    // A kinematic body follows its transform every step, a dynamic one only when something other
    // than PostStep moved it.
    if (isKinematic || t->version() != syncedVersion_) PushPoseFromTransform();
    if (!colliders_.empty()) UpdateChildPoses(false);
    if (isKinematic) return;
    btVector3 v = body_->getLinearVelocity();
    btVector3 w = body_->getAngularVelocity();
    // A broken velocity is dropped before drag, which would otherwise carry the NaN on.
    if (!Finite(v)) v.setZero();
    if (!Finite(w)) w.setZero();
    // Drag 0.5 at dt 0.02 keeps 0.99 of the speed. The floor at zero makes a huge drag stop the
    // body instead of reversing it.
    v *= std::max(0.0f, 1.0f - drag * dt);
    w *= std::max(0.0f, 1.0f - angularDrag * dt);
    body_->setLinearVelocity(v);
    body_->setAngularVelocity(w);
    ApplyLocks();
}

void Rigidbody::ApplyLocks() {
    const int rot = constraints & RigidbodyConstraints::FreezeRotation;
    if (!rot) return;
    // Locks are about the body's own axes: a bike keeps its roll lock whichever way it faces.
    const btMatrix3x3& basis = body_->getCenterOfMassTransform().getBasis();
    btVector3 w = body_->getAngularVelocity();
    const int bits[3] = {RigidbodyConstraints::FreezeRotationX, RigidbodyConstraints::FreezeRotationY,
                         RigidbodyConstraints::FreezeRotationZ};
    for (int i = 0; i < 3; ++i)
        if (rot & bits[i]) {
            // Takes out the spin about this axis only: (1, 2, 3) with Z locked on an unrotated
            // body becomes (1, 2, 0).
            const btVector3 axis = basis.getColumn(i);
            w -= axis * w.dot(axis);
        }
    body_->setAngularVelocity(w);
}

void Rigidbody::PostStep() {
    if (!inWorld_ || isKinematic) return;
    btTransform com = body_->getCenterOfMassTransform();
    // A position that is not finite never reaches the transform, which keeps its last pose.
    if (!Finite(com.getOrigin())) return;
    // Contacts may have changed the spin during the step, so the locks are applied again.
    ApplyLocks();
    // Undoes the offset of PushPoseFromTransform: a body at 1.5 with the centre 0.5 up gives an
    // object at 1.
    const btVector3 origin = com * (-ToBt(centerOfMass_));
    Transform* t = transform();
    t->SetPositionAndRotation(FromBt(origin), FromBt(com.getRotation()));
    // Without this PreStep would take our own write for a move by hand.
    syncedVersion_ = t->version();
}

// dv and dw are a forecast shared by the wheels: each SolveTyre reads them and adds its own
// effect. Nothing is applied to the body here; the wheels keep their forces for Finish.
void Rigidbody::SolveWheels(float dt) {
    if (contactWheels.empty() || !inWorld_ || isKinematic) return;
    // Velocity change this step from everything but the tyres: forces so far and gravity.
    btVector3 dv = (body_->getTotalForce() * body_->getInvMass() + body_->getGravity()) * dt * body_->getLinearFactor();
    btVector3 dw = body_->getInvInertiaTensorWorld() * body_->getTotalTorque() * dt * body_->getAngularFactor();
    // A few passes so that the wheels of one body agree (sequential impulses).
    for (int pass = 0; pass < 4; ++pass)
        for (WheelCollider* w : contactWheels) w->SolveTyre(dv, dw, dt);
}

Vector3 Rigidbody::velocity() const { return body_ ? FromBt(body_->getLinearVelocity()) : Vector3{}; }

void Rigidbody::SetVelocity(Vector3 v) {
    Build();
    if (Mathf::IsFinite(v)) body_->setLinearVelocity(ToBt(v));
}

Vector3 Rigidbody::angularVelocity() const { return body_ ? FromBt(body_->getAngularVelocity()) : Vector3{}; }

void Rigidbody::SetAngularVelocity(Vector3 w) {
    Build();
    if (Mathf::IsFinite(w)) body_->setAngularVelocity(ToBt(w));
}

void Rigidbody::SetCenterOfMass(Vector3 local) {
    Build();
    if (!Mathf::IsFinite(local) || local == centerOfMass_) return;
    // Read before the body is moved below, as the velocity shift needs the distance between both
    // centres. Spinning at 2 about Y, a centre moved by 1 along X gains (0, 0, -2).
    const btVector3 oldWorld = body_->getCenterOfMassPosition();
    const btTransform obj = ToBt(transform()->position(), transform()->rotation());
    centerOfMass_ = local;
    const btVector3 newWorld = obj * ToBt(local);
    // The object does not move: the same motion seen from the new centre.
    const btVector3 v = body_->getLinearVelocity() + body_->getAngularVelocity().cross(newWorld - oldWorld);
    btTransform com = obj;
    com.setOrigin(newWorld);
    body_->setCenterOfMassTransform(com);
    body_->setInterpolationWorldTransform(com);
    body_->setLinearVelocity(v);
    if (!colliders_.empty()) UpdateChildPoses(true);
    if (inWorld_) sys_->World().Dynamics().updateSingleAabb(body_.get());
}

Vector3 Rigidbody::worldCenterOfMass() const {
    return body_ ? FromBt(body_->getCenterOfMassPosition()) : transform()->position();
}

Vector3 Rigidbody::position() const { return transform()->position(); }
Quaternion Rigidbody::rotation() const { return transform()->rotation(); }

void Rigidbody::SetKinematic(bool on) {
    Build();
    // Setting the same value again returns before the velocities are cleared.
    if (isKinematic == on) return;
    isKinematic = on;
    proxy_.dynamic = !on;
    for (Collider* c : colliders_) c->proxy().dynamic = !on;
    if (!on) PushPoseFromTransform();
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
    UpdateMassProps();
    // Bullet sorts bodies into static and dynamic handling when they are added, so the new flags
    // need a fresh insert.
    Reinsert();
}

void Rigidbody::SetMass(float m) {
    // Written as a negation so that NaN is refused too.
    if (!(m > 0.0f) || !std::isfinite(m)) return;
    mass = m;
    if (body_) UpdateMassProps();
}

void Rigidbody::SetConstraints(int bits) {
    if (bits == constraints && body_) return;  // the bike sets its lock every step
    constraints = bits;
    if (body_) {
        UpdateMassProps();
        // Stops spin the body already has about a newly locked axis; zero inertia alone would only
        // prevent more.
        ApplyLocks();
    }
}

// Turns about the object's origin, not the centre of mass, which swings round with it. Velocities
// are kept.
void Rigidbody::MoveRotation(Quaternion q) {
    Build();
    q = q.normalized();
    Transform* t = transform();
    t->SetRotation(q);
    PushPoseFromTransform();
}

void Rigidbody::MovePosition(Vector3 p) {
    Build();
    if (!Mathf::IsFinite(p)) return;
    transform()->SetPosition(p);
    PushPoseFromTransform();
}

// The body's linear velocity plus the part its spin adds at that point.
Vector3 Rigidbody::GetPointVelocity(Vector3 worldPoint) const {
    if (!body_) return {};
    return FromBt(body_->getVelocityInLocalPoint(ToBt(worldPoint) - body_->getCenterOfMassPosition()));
}

// Force and Acceleration add up in Bullet until the step; Impulse and VelocityChange alter the
// velocity at once. For mass 2, an acceleration of 3 becomes a force of 6. Kinematic bodies and
// values that are not finite are ignored.
void Rigidbody::AddForce(Vector3 f, ForceMode mode) {
    Build();
    if (!Mathf::IsFinite(f) || isKinematic) return;
    const btVector3 b = ToBt(f);
    switch (mode) {
        case ForceMode::Force: body_->applyCentralForce(b); break;
        case ForceMode::Acceleration: body_->applyCentralForce(b * mass); break;
        case ForceMode::Impulse: body_->applyCentralImpulse(b); break;
        // The linear factor keeps frozen position axes out of the change.
        case ForceMode::VelocityChange: body_->setLinearVelocity(body_->getLinearVelocity() + b * body_->getLinearFactor()); break;
    }
}

void Rigidbody::AddRelativeForce(Vector3 f, ForceMode mode) { AddForce(transform()->TransformDirection(f), mode); }

void Rigidbody::AddForceAtPosition(Vector3 f, Vector3 worldPoint, ForceMode mode) {
    Build();
    if (!Mathf::IsFinite(f) || !Mathf::IsFinite(worldPoint) || isKinematic) return;
    // Bullet wants the arm from the centre of mass; a force off that centre also turns the body.
    const btVector3 rel = ToBt(worldPoint) - body_->getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force: body_->applyForce(ToBt(f), rel); break;
        case ForceMode::Acceleration: body_->applyForce(ToBt(f) * mass, rel); break;
        case ForceMode::Impulse: body_->applyImpulse(ToBt(f), rel); break;
        case ForceMode::VelocityChange: body_->applyImpulse(ToBt(f) * mass, rel); break;
    }
}

void Rigidbody::AddTorque(Vector3 tq, ForceMode mode) {
    Build();
    if (!Mathf::IsFinite(tq) || isKinematic) return;
    switch (mode) {
        case ForceMode::Force: body_->applyTorque(ToBt(tq)); break;
        case ForceMode::Impulse: body_->applyTorqueImpulse(ToBt(tq)); break;
        default: body_->applyTorqueImpulse(ToBt(tq) * (1.0f / 50.0f)); break;
    }
}

}  // namespace sc
