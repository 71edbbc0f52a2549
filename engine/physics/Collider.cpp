/*
 * Puts a collider into the physics world in one of three ways and takes it out again. Attach
 * builds the shape through the subclass's MakeShape, then hands it to a body's compound, to the
 * static geometry or to a collision object of its own. Detach reads the recorded mode to undo
 * exactly that. Each shape's user pointer leads to proxy_, through which physics code finds the
 * collider again.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsMath.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace sc {

Collider::Collider() {
    proxy_.kind = PhysicsProxy::Kind::Collider;
    proxy_.owner = this;
}

Collider::~Collider() { Detach(); }

void Collider::OnEnable() { Attach(); }
void Collider::OnDisable() { Detach(); }
void Collider::OnDestroy() { Detach(); }

void Collider::SetTrigger(bool on) {
    if (isTrigger == on) return;
    isTrigger = on;
    // The mode depends on isTrigger, so the flag cannot simply be flipped in place. A detached
    // collider picks it up at its next Attach.
    if (attached_) Attach();
}

void Collider::Refresh() { Attach(); }

btTransform Collider::PoseRelativeTo(const Transform* relativeTo) const {
    const Transform* t = transform();
    const Vector3 worldCentre = t->TransformPoint(center);
    btTransform world = ToBt(worldCentre, t->rotation());
    if (!relativeTo) return world;
    btTransform base = ToBt(relativeTo->position(), relativeTo->rotation());
    // Equals inverse(base) * world: a body at x = 10 and a centre at x = 12, both unrotated, give
    // 2.
    return base.inverseTimes(world);
}

void Collider::Attach() {
    // Always starts from nothing, which makes Attach usable as a rebuild. If the checks below
    // fail, the collider stays out of the world.
    Detach();
    GameObject* go = gameObject();
    if (!go || !go->activeInHierarchy() || !enabled() || IsDestroying()) return;
    PhysicsSystem& sys = PhysicsSystem::Current();
    sys_ = &sys;

    Vector3 s = transform()->lossyScale();
    // A mirrored object has negative scale, which would give negative extents; the shape is built
    // unmirrored.
    s = {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
    shape_ = MakeShape(s);
    if (!shape_) return;
    shape_->setUserPointer(&proxy_);
    proxy_.layer = go->layer;
    proxy_.trigger = isTrigger;
    proxy_.body = nullptr;
    proxy_.dynamic = false;

    Rigidbody* rb = StaticOnly() ? nullptr : Rigidbody::LiveBodyAbove(transform());
    if (rb && !isTrigger) {
        body_ = rb;
        proxy_.body = rb;
        proxy_.dynamic = !rb->isKinematic;
        mode_ = Mode::Compound;
        rb->AddCollider(this);
    } else if (!isTrigger && !StaticOnly()) {
        mode_ = Mode::Static;
        staticLayer_ = go->layer;
        sys.World().AddStatic(shape_.get(), PoseRelativeTo(nullptr), staticLayer_);
    } else {
        // Triggers and static-only shapes come here. Only a trigger can have a body, which it
        // records without joining the compound.
        body_ = rb;
        proxy_.body = rb;
        mode_ = Mode::Object;
        object_ = std::make_unique<btCollisionObject>();
        object_->setCollisionShape(shape_.get());
        object_->setWorldTransform(PoseRelativeTo(nullptr));
        int flags = btCollisionObject::CF_STATIC_OBJECT;
        if (isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        object_->setCollisionFlags(flags);
        object_->setUserPointer(&proxy_);
        sys.World().AddObject(object_.get());
    }
    seenVersion = transform()->version();
    attached_ = true;
    sys.AddCollider(this);
}

// The attached_ check lets OnDisable, OnDestroy and the destructor all call this. The world must
// let go before the object and shape are freed.
void Collider::Detach() {
    if (!attached_) return;
    attached_ = false;
    PhysicsSystem* sys = sys_;
    if (sys) {
        sys->RemoveCollider(this);
        switch (mode_) {
            case Mode::Compound:
                if (body_) body_->RemoveCollider(this);
                sys->World().Forget(&proxy_);
                break;
            case Mode::Static: sys->World().RemoveStatic(shape_.get(), staticLayer_); break;
            case Mode::Object: sys->World().RemoveObject(object_.get()); break;
            case Mode::None: break;
        }
    }
    object_.reset();
    shape_.reset();
    body_ = nullptr;
    mode_ = Mode::None;
}

void Collider::SyncIfMoved(PhysicsSystem& sys) {
    if (mode_ == Mode::Compound || mode_ == Mode::None) return;
    const uint64_t v = transform()->version();
    // A trigger under a body is posed again on every call, even if its own version has not
    // changed.
    if (v == seenVersion && !(mode_ == Mode::Object && body_)) return;
    seenVersion = v;
    if (mode_ == Mode::Static) {
        sys.World().MoveStatic(shape_.get(), PoseRelativeTo(nullptr), staticLayer_);
    } else if (object_) {
        object_->setWorldTransform(PoseRelativeTo(nullptr));
        sys.World().Dynamics().updateSingleAabb(object_.get());
    }
}

}  // namespace sc
