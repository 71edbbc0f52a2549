/*
 * Models a wheel as a ray, a spring and a tyre. CastRay finds the ground and reports the wheel to
 * its body, ApplySuspension loads the spring and prepares directions, slips and grip limits,
 * SolveTyre refines the tyre forces over several passes, and Finish applies them and fills in the
 * hit. The phases hand results on through member fields, so their order is fixed. CastRay must
 * have run for all wheels of a body before ApplySuspension, which shares the load by
 * groundedWheels.
 */
#include "engine/physics/WheelCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsMath.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelModel.h"

namespace sc {

WheelCollider::WheelCollider() = default;
WheelCollider::~WheelCollider() { Unregister(); }

void WheelCollider::OnEnable() { Register(); }
void WheelCollider::OnDisable() {
    Unregister();
    grounded_ = false;
    hit_ = WheelHit{};
}
void WheelCollider::OnDestroy() { Unregister(); }

// registered_ keeps the system from getting the wheel twice and lets OnDisable, OnDestroy and the
// destructor all call Unregister.
void WheelCollider::Register() {
    if (registered_) return;
    sys_ = &PhysicsSystem::Current();
    sys_->AddWheel(this);
    registered_ = true;
}

void WheelCollider::Unregister() {
    if (!registered_) return;
    if (sys_) sys_->RemoveWheel(this);
    registered_ = false;
}

Rigidbody* WheelCollider::attachedRigidbody() const {
    if (Rigidbody* rb = body_.Get()) return rb;
    return gameObject() ? gameObject()->GetComponentInParent<Rigidbody>() : nullptr;
}

// spin_ is in radians per second: about 10.47 gives 100.
float WheelCollider::rpm() const { return spin_ * 60.0f / (2.0f * Mathf::PI); }

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    if (!grounded_) {
        hit = WheelHit{};
        return false;
    }
    hit = hit_;
    hit.collider = hitCollider_.Get();  // it may have gone since the step
    return true;
}

void WheelCollider::GetWorldPose(Vector3& pos, Quaternion& rot) const {
    const Transform* t = transform();
    const Vector3 up = t->up();
    // With a travel of 0.3 and a compression of 0.1 the hub hangs 0.2 below the centre; in the air
    // it hangs at full travel.
    const float extension = suspensionDistance - std::clamp(compression_, 0.0f, suspensionDistance);
    pos = t->TransformPoint(center) - up * (grounded_ ? extension : suspensionDistance);
    // The spin comes last in the product, so the wheel rolls about its own axle and is then
    // steered.
    rot = t->rotation() * Quaternion::AngleAxis(steerAngle, Vector3::up()) *
          Quaternion::AngleAxis(spinAngle_, Vector3::right());
}

void WheelCollider::CastRay(PhysicsSystem& sys) {
    grounded_ = false;
    Rigidbody* rb = attachedRigidbody();
    // The later phases use this cached body instead of searching the parents again.
    body_.Reset(rb);
    if (!rb || !rb->InWorld() || !isActiveAndEnabled()) return;
    const Transform* t = transform();
    const Vector3 up = rb->transform()->up();
    const Vector3 origin = t->TransformPoint(center);
    const float length = std::max(suspensionDistance, 0.0f) + std::max(radius, 0.0f);
    if (!Mathf::IsFinite(origin) || !(length > 0.0f)) return;
    const uint32_t mask = sys.World().Layers().Mask(rb->gameObject()->layer);
    // Cast from a little above the suspension top: a bike that lands hard may have pushed the top into
    // the road, and a ray that starts inside a collider never sees it.
    const float lead = std::max(radius, 0.05f);
    // Triggers are no ground, and the wheel's own body is left out so that the ray does not stop
    // at it.
    if (!sys.World().RayCast(ToBt(origin + up * lead), ToBt(-up), length + lead, mask, false, rb, ray_)) return;
    // Measures from the suspension top again; the result is negative when the top is below the
    // road.
    ray_.distance -= lead;
    if (!ray_.proxy || ray_.proxy->kind != PhysicsProxy::Kind::Collider) return;
    grounded_ = true;
    rb->groundedWheels++;
    rb->contactWheels.push_back(this);
}

void WheelCollider::ApplySuspension(PhysicsSystem& sys, float dt) {
    Rigidbody* rb = body_.Get();
    const float inertia = WheelModel::Inertia(mass, radius);
    // SolveTyre adds to these from pass to pass, so each step must start them at zero.
    forceF_ = forceS_ = 0.0f;
    if (!rb || !rb->InWorld() || !isActiveAndEnabled()) return;
    if (!grounded_) {
        spin_ = WheelModel::SpinInAir(spin_, inertia, motorTorque, brakeTorque, dt);
        compression_ = 0.0f;
        spinAngle_ = Mathf::Repeat(spinAngle_ + spin_ * dt * Mathf::Rad2Deg, 360.0f);
        return;
    }
    btRigidBody* body = rb->body();
    const Transform* bt = rb->transform();
    const btVector3 up = ToBt(bt->up());
    const btVector3 p = ray_.point;
    const btVector3 n = ray_.normal;
    const btVector3 com = body->getCenterOfMassPosition();
    // Forces act at the hub: the tyre pushes the axle, not a point glued to the body at the road.
    const btVector3 hub = p + up * radius;
    rho_ = hub - com;

    // ground speed of the contact (the ground may move)
    groundBody_ = nullptr;
    // Stays zero on ground without a rigid body.
    groundVel_.setZero();
    if (auto* c = static_cast<Collider*>(ray_.proxy->owner))
        if (Rigidbody* g = c->attachedRigidbody()) {
            groundBody_ = g->body();
            groundVel_ = groundBody_->getVelocityInLocalPoint(p - groundBody_->getCenterOfMassPosition());
        }
    const btVector3 v = body->getVelocityInLocalPoint(rho_) - groundVel_;

    // Travel 0.2, radius 0.3 and a hit at 0.4 give a compression of 0.1.
    compression_ = suspensionDistance + radius - ray_.distance;
    // Positive while the body sinks towards the ground.
    const float compressionSpeed = -static_cast<float>(v.dot(up));
    const float du = body->computeImpulseDenominator(hub, up);
    // The mass the body shows at the hub along up, split among its touching wheels: 200 on two
    // wheels is 100 each.
    const float stopMass = du > 1e-9f ? 1.0f / du / static_cast<float>(std::max(rb->groundedWheels, 1)) : 0.0f;
    load_ = WheelModel::SuspensionLoad(compression_, compressionSpeed, suspensionDistance, suspensionSpring.spring,
                                       suspensionSpring.damper, suspensionSpring.targetPosition, stopMass, dt);
    // directions on the contact plane
    const Quaternion steer = Quaternion::AngleAxis(steerAngle, Vector3::up());
    btVector3 f = ToBt(bt->rotation() * (steer * Vector3::forward()));
    // Lays the steered direction flat on the contact plane. If almost nothing is left, the body's
    // forward stands in, so that normalising does not divide by zero.
    f = f - n * f.dot(n);
    if (f.length2() < 1e-8f) f = ToBt(bt->forward());
    f_ = f.normalized();
    btVector3 s = n.cross(f_);
    if (s.length2() < 1e-8f) s = ToBt(bt->right());
    s_ = s.normalized();

    const float vf = v.dot(f_), vs = v.dot(s_);
    slipF_ = WheelModel::ForwardSlip(spin_, radius, vf);
    slipS_ = WheelModel::SidewaysSlip(vs, vf);
    const float plane = std::sqrt(vf * vf + vs * vs);
    const Collider* surface = static_cast<Collider*>(ray_.proxy->owner);
    // A grip that is not finite counts as 1, a negative one as 0.
    const float grip = surface && std::isfinite(surface->grip) ? std::max(surface->grip, 0.0f) : 1.0f;
    limitF_ = grip * WheelModel::GripLimit(forwardFriction, slipF_, load_, plane);
    limitS_ = grip * WheelModel::GripLimit(sidewaysFriction, slipS_, load_, plane);
    spin1_ = spin_ + (std::isfinite(motorTorque) ? motorTorque : 0.0f) * dt / inertia;
    // The spin the brake may take away in this step: torque 10, inertia 0.5 and dt 0.02 give 0.4.
    // It is kept apart from the motor because it only works towards zero.
    brakeSpin_ = std::max(std::isfinite(brakeTorque) ? brakeTorque : 0.0f, 0.0f) * dt / inertia;
    const float df = body->computeImpulseDenominator(hub, f_);
    const float ds = body->computeImpulseDenominator(hub, s_);
    massF_ = df > 1e-9f ? 1.0f / df : 1e9f;
    massS_ = ds > 1e-9f ? 1.0f / ds : 1e9f;

    const btVector3 push = up * load_;
    body->applyForce(push, rho_);
    // Ground that can move gets the opposite push.
    if (groundBody_ && !groundBody_->isStaticOrKinematicObject())
        groundBody_->applyForce(-push, p - groundBody_->getCenterOfMassPosition());
}

// One pass for one wheel. It works on the total force, not the increment, so a later pass can take
// back what an earlier one gave too much. dt must be above zero.
void WheelCollider::SolveTyre(btVector3& dv, btVector3& dw, float dt) {
    if (!grounded_ || !body_.Get()) return;
    btRigidBody* body = body_.Get()->body();
    const float inertia = WheelModel::Inertia(mass, radius);
    // contact velocity after the step with what is known so far
    const btVector3 v = body->getVelocityInLocalPoint(rho_) + dv + dw.cross(rho_) - groundVel_;
    const float vf = v.dot(f_), vs = v.dot(s_);
    const float spinNow = spin1_ - forceF_ * radius * dt / inertia;
    float totalF = forceF_ + WheelModel::ForwardStopForce(spinNow, brakeSpin_, vf, radius, inertia, massF_, dt);
    // The force that would stop the sideways slide within this step: 0.5 at mass 100 and dt 0.02
    // asks for 2500 against it, before the limits.
    float totalS = forceS_ - vs * massS_ / dt;
    if (!std::isfinite(totalF)) totalF = forceF_;
    if (!std::isfinite(totalS)) totalS = forceS_;
    totalF = std::clamp(totalF, -limitF_, limitF_);
    totalS = std::clamp(totalS, -limitS_, limitS_);
    // Both directions share one grip. With limits 300 and 400 and both reached, the length 500 is
    // scaled to 400, leaving 240 and 320.
    const float cap = std::max(limitF_, limitS_);
    const float len = std::sqrt(totalF * totalF + totalS * totalS);
    if (len > cap && len > 0.0f) {
        totalF *= cap / len;
        totalS *= cap / len;
    }
    // Only the change since the last pass goes into the forecast; the rest is already in it.
    const btVector3 impulse = (f_ * (totalF - forceF_) + s_ * (totalS - forceS_)) * dt;
    forceF_ = totalF;
    forceS_ = totalS;
    dv += impulse * body->getInvMass() * body->getLinearFactor();
    dw += body->getInvInertiaTensorWorld() * rho_.cross(impulse) * body->getAngularFactor();
}

void WheelCollider::Finish(float dt) {
    Rigidbody* rb = body_.Get();
    if (!grounded_ || !rb || !rb->InWorld() || !isActiveAndEnabled()) return;
    btRigidBody* body = rb->body();
    const float inertia = WheelModel::Inertia(mass, radius);
    // Motor and tyre act on the spin first, then the brake pulls it towards zero.
    spin_ = WheelModel::TowardsZero(spin1_ - forceF_ * radius * dt / inertia, brakeSpin_);
    if (!std::isfinite(spin_)) spin_ = 0.0f;
    spinAngle_ = Mathf::Repeat(spinAngle_ + spin_ * dt * Mathf::Rad2Deg, 360.0f);
    const btVector3 force = f_ * forceF_ + s_ * forceS_;
    if (std::isfinite(force.x()) && std::isfinite(force.y()) && std::isfinite(force.z())) {
        // The passes only changed the forecast, so the final force is applied here, once.
        body->applyForce(force, rho_);
        if (groundBody_ && !groundBody_->isStaticOrKinematicObject())
            groundBody_->applyForce(-force, ray_.point - groundBody_->getCenterOfMassPosition());
    }
    hit_.point = FromBt(ray_.point);
    hit_.normal = FromBt(ray_.normal);
    hit_.forwardDir = FromBt(f_);
    hit_.sidewaysDir = FromBt(s_);
    hit_.force = load_;
    hit_.forwardSlip = slipF_;
    hit_.sidewaysSlip = slipS_;
    hitCollider_.Reset(static_cast<Collider*>(ray_.proxy->owner));
}

}  // namespace sc
