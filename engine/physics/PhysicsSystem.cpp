/*
 * Runs the fixed step of one engine's physics and passes the resulting contacts on to components.
 * Bodies, colliders, wheels and joints register themselves as raw pointers, so each must be
 * removed before it is destroyed. FixedStep brings them up to date, lets the wheels act, steps the
 * Bullet world and reads the bodies back. DispatchEvents then turns the world's contact events
 * into hook calls on the game objects of both sides.
 */
#include "engine/physics/PhysicsSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsMath.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

namespace sc {

namespace {
template <class T>
void EraseOne(std::vector<T*>& v, T* x) {
    // Keeps the order of the rest; a pointer that is not in the list is ignored.
    auto it = std::find(v.begin(), v.end(), x);
    if (it != v.end()) v.erase(it);
}
}  // namespace

PhysicsSystem::PhysicsSystem() {
    // false means the pair does not collide. It is set before anything can be added, so the pair
    // filter knows it from the first body on.
    for (auto [a, b] : ProjectSettings::Get().ignoredCollisions) world_.Layers().Set(a, b, false);
}
PhysicsSystem::~PhysicsSystem() = default;

// One physics per engine, owned by it and freed after its scenes.
PhysicsSystem& PhysicsSystem::Current() {
    Engine& e = Engine::Current();
    // Asked before Service creates the system, since afterwards it would be found either way.
    // Without this the same subsystem would be added to the engine on every call.
    bool fresh = e.FindService<PhysicsSystem>() == nullptr;
    PhysicsSystem& s = e.Service<PhysicsSystem>();
    if (fresh) e.AddSubsystem(&s);
    return s;
}

// Creates nothing: the result is nullptr without an engine or before the first Current().
PhysicsSystem* PhysicsSystem::CurrentOrNull() {
    Engine* e = Engine::CurrentOrNull();
    return e ? e->FindService<PhysicsSystem>() : nullptr;
}

void PhysicsSystem::AddBody(Rigidbody* rb) {
    // A second add is ignored, otherwise Bullet would hold the same body twice.
    if (std::find(bodies_.begin(), bodies_.end(), rb) != bodies_.end()) return;
    bodies_.push_back(rb);
    world_.AddBody(rb->body());
}

void PhysicsSystem::RemoveBody(Rigidbody* rb) {
    auto it = std::find(bodies_.begin(), bodies_.end(), rb);
    // A body that was never added, or is already out, must not reach Bullet's removal.
    if (it == bodies_.end()) return;
    bodies_.erase(it);
    // Bullet's constraints point at their bodies: they go first.
    for (CharacterJoint* j : joints_) j->BodyLeaving(*this, rb);
    world_.RemoveBody(rb->body());
}

void PhysicsSystem::AddCollider(Collider* c) {
    if (c->mode() == Collider::Mode::Compound) return;  // moves with its body
    // The mode picks how often the collider is checked for movement: statics in slices, the others
    // every step.
    auto& list = c->mode() == Collider::Mode::Static ? statics_ : followers_;
    if (std::find(list.begin(), list.end(), c) == list.end()) list.push_back(c);
}
void PhysicsSystem::RemoveCollider(Collider* c) {
    // swap-and-pop: order does not matter, and unloading a city must not be quadratic
    for (auto* list : {&statics_, &followers_}) {
        // Looks in both lists, so it does not depend on the collider's present mode. The last
        // entry fills the gap; if that slot was already checked this round, the moved collider
        // waits for the next one.
        for (size_t i = list->size(); i-- > 0;)
            if ((*list)[i] == c) {
                (*list)[i] = list->back();
                list->pop_back();
                return;
            }
    }
}
void PhysicsSystem::AddWheel(WheelCollider* w) {
    if (std::find(wheels_.begin(), wheels_.end(), w) == wheels_.end()) wheels_.push_back(w);
}
void PhysicsSystem::RemoveWheel(WheelCollider* w) { EraseOne(wheels_, w); }
void PhysicsSystem::AddJoint(CharacterJoint* j) {
    if (std::find(joints_.begin(), joints_.end(), j) == joints_.end()) joints_.push_back(j);
}
void PhysicsSystem::RemoveJoint(CharacterJoint* j) { EraseOne(joints_, j); }

void PhysicsSystem::FixedStep(float dt) {
    for (Rigidbody* rb : bodies_) {
        rb->PreStep(dt);
        // Last step's wheel contacts are dropped before this step's rays are cast.
        rb->groundedWheels = 0;
        rb->contactWheels.clear();
    }
    for (CharacterJoint* j : joints_) j->Sync(*this);
    // Pieces that follow a body move every step; static geometry moved by hand is rare, so a slice of
    // it is checked each step (all of it within a few steps) instead of all 2,000 boxes of a city.
    for (Collider* c : followers_) c->SyncIfMoved(*this);
    if (!statics_.empty()) {
        // With 2,000 statics and 256 checks per step, a full round takes 8 steps. The minimum
        // keeps a short list from being checked twice in one step.
        const size_t n = std::min<size_t>(statics_.size(), kStaticChecksPerStep);
        for (size_t k = 0; k < n; ++k) {
            // Also covers a list that shrank since the last step and left the index past its end.
            if (nextStatic_ >= statics_.size()) nextStatic_ = 0;
            statics_[nextStatic_++]->SyncIfMoved(*this);
        }
    }
    // Wheels: every ray first, so each body knows how many of its wheels share the load.
    for (WheelCollider* w : wheels_) w->CastRay(*this);
    for (WheelCollider* w : wheels_) w->ApplySuspension(*this, dt);
    // Runs between the two wheel loops, when the suspension of every wheel has been applied and
    // none has finished yet.
    for (Rigidbody* rb : bodies_) rb->SolveWheels(dt);
    for (WheelCollider* w : wheels_) w->Finish(dt);
    world_.Step(dt);
    for (Rigidbody* rb : bodies_) rb->PostStep();
    // Last, because handlers may add or remove bodies and colliders, and by now no loop is walking
    // those lists.
    DispatchEvents();
}

namespace {

// A body's own proxy names no single collider, so its first one stands in. A body without
// colliders gives nullptr, and DispatchEvents drops the event.
Collider* ColliderOf(PhysicsProxy* p) {
    if (!p) return nullptr;
    if (p->kind == PhysicsProxy::Kind::Collider) return static_cast<Collider*>(p->owner);
    if (p->kind == PhysicsProxy::Kind::Body) {
        auto* rb = static_cast<Rigidbody*>(p->owner);
        return rb->colliders().empty() ? nullptr : rb->colliders().front();
    }
    return nullptr;
}

// The objects that hear about a collider's contacts: its own and its body's.
void Receivers(Collider* c, GameObject* out[2]) {
    out[0] = c->gameObject();
    // Stays nullptr when the body sits on the collider's own object, so that object is not told
    // twice.
    out[1] = nullptr;
    if (Rigidbody* rb = c->attachedRigidbody())
        if (rb->gameObject() != out[0]) out[1] = rb->gameObject();
}

template <class F>
void Tell(GameObject* go, const char* hook, F&& f) {
    // Checked for each call, since an earlier handler may have destroyed or switched off this
    // object.
    if (!go || go->IsDestroying() || !go->activeInHierarchy()) return;
    // Copy: a handler may add or remove components.
    std::vector<Ref<Component>> comps;
    for (auto& c : go->components()) comps.emplace_back(c.get());
    for (auto& r : comps)
        if (Component* c = r.Get()) Engine::SafeCall(c, hook, [&] { f(*c); });
}

}  // namespace

// Works in two passes: first every event is copied with Refs to its colliders, then the hooks are
// called. A handler can therefore destroy colliders or change the world without disturbing the
// list being walked.
void PhysicsSystem::DispatchEvents() {
    struct Pending {
        PhysicsContactEvent::Kind kind;
        Ref<Collider> a, b;
        Vector3 point, normal;
        Vector3 relA, relB;  // velocity of the other side seen from each
    };
    std::vector<Pending> list;
    for (const PhysicsContactEvent& e : world_.Events()) {
        Collider* a = ColliderOf(e.a);
        Collider* b = ColliderOf(e.b);
        if (!a || !b) continue;
        Pending p{e.kind, Ref<Collider>(a), Ref<Collider>(b), FromBt(e.point), FromBt(e.normal), {}, {}};
        p.relA = FromBt(e.relativeVelocity);
        p.relB = -p.relA;
        list.push_back(p);
    }
    for (const Pending& p : list) {
        for (int side = 0; side < 2; ++side) {
            Collider* self = side == 0 ? p.a.Get() : p.b.Get();
            Collider* other = side == 0 ? p.b.Get() : p.a.Get();
            // An earlier handler destroyed one of the two, so neither side is told.
            if (!self || !other) break;
            GameObject* to[2];
            Receivers(self, to);
            for (GameObject* go : to) {
                if (!go) continue;
                switch (p.kind) {
                    case PhysicsContactEvent::Kind::TriggerEnter:
                        Tell(go, "OnTriggerEnter", [&](Component& c) {
                            // Looked up again for each component, because the one called before it
                            // may have destroyed the other collider.
                            if (Collider* o = side == 0 ? p.b.Get() : p.a.Get()) c.OnTriggerEnter(*o);
                        });
                        break;
                    case PhysicsContactEvent::Kind::TriggerExit:
                        Tell(go, "OnTriggerExit", [&](Component& c) {
                            if (Collider* o = side == 0 ? p.b.Get() : p.a.Get()) c.OnTriggerExit(*o);
                        });
                        break;
                    case PhysicsContactEvent::Kind::CollisionEnter: {
                        Collision col;
                        col.collider = other;
                        col.rigidbody = other->attachedRigidbody();
                        col.gameObject = other->gameObject();
                        col.transform = other->transform();
                        col.relativeVelocity = side == 0 ? p.relA : p.relB;
                        col.contact.point = p.point;
                        // The stored normal points from b towards a. Flipping it for side 1 makes
                        // it point towards the receiver in both cases.
                        col.contact.normal = side == 0 ? p.normal : -p.normal;
                        Tell(go, "OnCollisionEnter", [&](Component& c) { c.OnCollisionEnter(col); });
                        break;
                    }
                }
            }
        }
    }
}

}  // namespace sc
