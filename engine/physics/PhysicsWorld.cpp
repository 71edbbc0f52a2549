#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <cmath>

namespace sc {

namespace {

PhysicsProxy* ObjectProxy(const btCollisionObject* o) {
    return o ? static_cast<PhysicsProxy*>(o->getUserPointer()) : nullptr;
}

// Pairs Bullet should bother with: the layer matrix, nothing between two pieces of the same body, and
// at least one side moved by the solver, unless a trigger meets a body (kinematic bodies too).
bool Wanted(const LayerMatrix& layers, const PhysicsProxy* a, const PhysicsProxy* b) {
    if (!a || !b) return false;
    if (a->body && a->body == b->body) return false;
    if (!layers.Collides(a->layer, b->layer)) return false;
    if (a->dynamic || b->dynamic) return true;
    return (a->trigger || b->trigger) && (a->body || b->body);
}

struct LayerRayCallback : btCollisionWorld::RayResultCallback {
    const LayerMatrix* layers = nullptr;
    uint32_t mask = 0;
    bool hitTriggers = false;
    const void* ignoreBody = nullptr;
    btVector3 normal{0, 1, 0};
    PhysicsProxy* proxy = nullptr;

    bool needsCollision(btBroadphaseProxy* p) const override {
        const auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
        const PhysicsProxy* px = ObjectProxy(o);
        if (!px) return false;
        if (ignoreBody && px->body == ignoreBody) return false;
        if (o->getCollisionShape()->isCompound()) return true;  // children are judged one by one
        return Accept(px);
    }
    bool Accept(const PhysicsProxy* px) const {
        if (!px) return false;
        if (px->trigger && !hitTriggers) return false;
        return (mask >> px->layer) & 1u;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        int child = -1;
        if (r.m_collisionObject->getCollisionShape()->isCompound() && r.m_localShapeInfo)
            child = r.m_localShapeInfo->m_triangleIndex;
        PhysicsProxy* px = PhysicsWorld::ProxyOf(r.m_collisionObject, child);
        if (!Accept(px) || (ignoreBody && px->body == ignoreBody)) return m_closestHitFraction;
        if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        proxy = px;
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return m_closestHitFraction;
    }
};

}  // namespace

class PhysicsWorld::Filter : public btOverlapFilterCallback {
public:
    explicit Filter(const LayerMatrix& layers) : layers_(layers) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        return Wanted(layers_, ObjectProxy(static_cast<btCollisionObject*>(p0->m_clientObject)),
                      ObjectProxy(static_cast<btCollisionObject*>(p1->m_clientObject)));
    }

private:
    const LayerMatrix& layers_;
};

struct PhysicsWorld::StaticChunk {
    btCompoundShape shape{true};
    btCollisionObject object;
    PhysicsProxy proxy;
    bool added = false;
};

PhysicsWorld::PhysicsWorld() {
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       config_.get());
    world_->setGravity(btVector3(0, -9.81f, 0));
    world_->setForceUpdateAllAabbs(false);
    filter_ = std::make_unique<Filter>(layers_);
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
}

PhysicsWorld::~PhysicsWorld() {
    for (auto& c : chunks_)
        if (c && c->added) world_->removeCollisionObject(&c->object);
}

void PhysicsWorld::AddBody(btRigidBody* body) { world_->addRigidBody(body); }

void PhysicsWorld::RemoveBody(btRigidBody* body) {
    Forget(ObjectProxy(body));
    world_->removeRigidBody(body);
}

void PhysicsWorld::AddObject(btCollisionObject* object) { world_->addCollisionObject(object); }

void PhysicsWorld::RemoveObject(btCollisionObject* object) {
    Forget(ObjectProxy(object));
    world_->removeCollisionObject(object);
}

PhysicsWorld::StaticChunk& PhysicsWorld::Chunk(int layer) {
    layer = std::clamp(layer, 0, LayerMatrix::kLayers - 1);
    auto& c = chunks_[layer];
    if (!c) {
        c = std::make_unique<StaticChunk>();
        c->proxy.layer = layer;
        c->object.setCollisionShape(&c->shape);
        c->object.setUserPointer(&c->proxy);
        c->object.setCollisionFlags(c->object.getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
    }
    return *c;
}

void PhysicsWorld::AddStatic(btCollisionShape* shape, const btTransform& pose, int layer) {
    StaticChunk& c = Chunk(layer);
    c.shape.addChildShape(pose, shape);
    if (!c.added) {
        world_->addCollisionObject(&c.object, btBroadphaseProxy::StaticFilter,
                                   btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        c.added = true;
    }
    world_->updateSingleAabb(&c.object);
}

void PhysicsWorld::MoveStatic(btCollisionShape* shape, const btTransform& pose, int layer) {
    StaticChunk& c = Chunk(layer);
    for (int i = 0; i < c.shape.getNumChildShapes(); ++i) {
        if (c.shape.getChildShape(i) == shape) {
            c.shape.updateChildTransform(i, pose, true);
            world_->updateSingleAabb(&c.object);
            return;
        }
    }
}

void PhysicsWorld::RemoveStatic(btCollisionShape* shape, int layer) {
    StaticChunk& c = Chunk(layer);
    Forget(static_cast<PhysicsProxy*>(shape->getUserPointer()));
    c.shape.removeChildShape(shape);
    if (c.added) {
        if (c.shape.getNumChildShapes() == 0) {
            world_->removeCollisionObject(&c.object);
            c.added = false;
        } else {
            world_->updateSingleAabb(&c.object);
        }
    }
}

int PhysicsWorld::StaticShapeCount() const {
    int n = 0;
    for (const auto& c : chunks_)
        if (c) n += c->shape.getNumChildShapes();
    return n;
}

void PhysicsWorld::Forget(const PhysicsProxy* proxy) {
    if (!proxy) return;
    auto gone = [proxy](const Pair& p) { return p.a == proxy || p.b == proxy; };
    previous_.erase(std::remove_if(previous_.begin(), previous_.end(), gone), previous_.end());
}

PhysicsProxy* PhysicsWorld::ProxyOf(const btCollisionObject* object, int childIndex) {
    if (!object) return nullptr;
    const btCollisionShape* shape = object->getCollisionShape();
    if (shape && shape->isCompound() && childIndex >= 0) {
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        if (childIndex < compound->getNumChildShapes()) {
            if (auto* px = static_cast<PhysicsProxy*>(compound->getChildShape(childIndex)->getUserPointer()))
                return px;
        }
    }
    return ObjectProxy(object);
}

bool PhysicsWorld::RayCast(const btVector3& from, const btVector3& dir, float maxDistance, uint32_t layerMask,
                           bool hitTriggers, const void* ignoreBody, PhysicsRayHit& hit) const {
    const btScalar len = dir.length();
    if (!(len > 1e-9f) || !std::isfinite(len) || !(maxDistance > 0.0f) || !std::isfinite(maxDistance)) return false;
    if (!std::isfinite(from.x()) || !std::isfinite(from.y()) || !std::isfinite(from.z())) return false;
    const btVector3 d = dir / len;
    const btVector3 to = from + d * maxDistance;
    LayerRayCallback cb;
    // The default convex ray test is good to millimetres only: enough to make a suspension buzz.
    cb.m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    cb.layers = &layers_;
    cb.mask = layerMask;
    cb.hitTriggers = hitTriggers;
    cb.ignoreBody = ignoreBody;
    world_->rayTest(from, to, cb);
    if (!cb.hasHit() || !cb.proxy) return false;
    hit.distance = cb.m_closestHitFraction * maxDistance;
    hit.point = from + d * hit.distance;
    hit.normal = cb.normal.fuzzyZero() ? btVector3(0, 1, 0) : cb.normal.normalized();
    hit.proxy = cb.proxy;
    hit.object = cb.m_collisionObject;
    return true;
}

void PhysicsWorld::Step(float dt) {
    // Impact speeds are wanted from before the solver stops the bodies.
    auto& bodies = world_->getNonStaticRigidBodies();
    preVelocity_.resize(static_cast<size_t>(bodies.size()));
    for (int i = 0; i < bodies.size(); ++i) {
        bodies[i]->setUserIndex2(i);
        preVelocity_[static_cast<size_t>(i)] = {bodies[i]->getLinearVelocity(), bodies[i]->getAngularVelocity()};
    }
    world_->stepSimulation(dt, 0, dt);
    CollectTouches();
}

btVector3 PhysicsWorld::PreStepVelocity(const btCollisionObject* o, const btVector3& at) const {
    const btRigidBody* r = btRigidBody::upcast(o);
    if (!r || r->isStaticOrKinematicObject()) return btVector3(0, 0, 0);
    const int i = r->getUserIndex2();
    if (i < 0 || static_cast<size_t>(i) >= preVelocity_.size()) return r->getVelocityInLocalPoint(at - r->getCenterOfMassPosition());
    const auto& v = preVelocity_[static_cast<size_t>(i)];
    return v.first + v.second.cross(at - r->getCenterOfMassPosition());
}

void PhysicsWorld::CollectTouches() {
    touches_.clear();
    const int n = dispatcher_->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const int pts = m->getNumContacts();
        if (pts == 0) continue;
        const auto* o0 = m->getBody0();
        const auto* o1 = m->getBody1();
        for (int k = 0; k < pts; ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            if (pt.getDistance() > 0.001f) continue;
            PhysicsProxy* a = ProxyOf(o0, pt.m_index0);
            PhysicsProxy* b = ProxyOf(o1, pt.m_index1);
            if (!a || !b || a == b) continue;
            if (a->trigger && b->trigger) {
                // two triggers touch only if one of them rides on a body
                if (!a->body && !b->body) continue;
            }
            btVector3 normal = pt.m_normalWorldOnB;
            btVector3 rel = PreStepVelocity(o0, pt.getPositionWorldOnA()) - PreStepVelocity(o1, pt.getPositionWorldOnB());
            if (b < a) {
                std::swap(a, b);
                normal = -normal;
                rel = -rel;
            }
            touches_.push_back({{a, b}, pt.getPositionWorldOnB(), normal, rel});
            break;  // one point per manifold and proxy pair is enough
        }
    }
    std::sort(touches_.begin(), touches_.end(), [](const Touch& x, const Touch& y) { return x.pair < y.pair; });
    touches_.erase(std::unique(touches_.begin(), touches_.end(),
                               [](const Touch& x, const Touch& y) { return x.pair == y.pair; }),
                   touches_.end());
    current_.clear();
    for (const Touch& t : touches_) current_.push_back(t.pair);

    events_.clear();
    // enters: in current, not in previous
    auto prev = previous_.begin();
    for (const Touch& t : touches_) {
        while (prev != previous_.end() && *prev < t.pair) ++prev;
        if (prev != previous_.end() && *prev == t.pair) continue;
        PhysicsContactEvent e;
        e.kind = (t.pair.a->trigger || t.pair.b->trigger) ? PhysicsContactEvent::Kind::TriggerEnter
                                                          : PhysicsContactEvent::Kind::CollisionEnter;
        e.a = t.pair.a;
        e.b = t.pair.b;
        e.point = t.point;
        e.normal = t.normal;
        e.relativeVelocity = t.relativeVelocity;
        e.relativeSpeed = t.relativeVelocity.length();
        events_.push_back(e);
    }
    // trigger exits: in previous, not in current
    auto cur = current_.begin();
    for (const Pair& p : previous_) {
        while (cur != current_.end() && *cur < p) ++cur;
        if (cur != current_.end() && *cur == p) continue;
        if (!(p.a->trigger || p.b->trigger)) continue;
        PhysicsContactEvent e;
        e.kind = PhysicsContactEvent::Kind::TriggerExit;
        e.a = p.a;
        e.b = p.b;
        events_.push_back(e);
    }
    previous_.swap(current_);
}

}  // namespace sc
