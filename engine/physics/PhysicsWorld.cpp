/*
 * Wraps a Bullet dynamics world: it holds bodies and static geometry, answers ray queries and
 * reports contacts. Static shapes are gathered into one compound object per layer. After each step
 * the touching pairs are sorted and compared with those of the step before, which yields enter and
 * exit events. Filtering, rays and contacts all find our side through the PhysicsProxy in Bullet's
 * user pointers. The previous pairs keep raw proxy pointers, so a proxy has to be forgotten before
 * it dies.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <cmath>

namespace sc {

namespace {

// The cast is unchecked: a user pointer in this world must be a PhysicsProxy or null.
PhysicsProxy* ObjectProxy(const btCollisionObject* o) {
    return o ? static_cast<PhysicsProxy*>(o->getUserPointer()) : nullptr;
}

// Pairs Bullet should bother with: the layer matrix, nothing between two pieces of the same body, and
// at least one side moved by the solver, unless a trigger meets a body (kinematic bodies too).
bool Wanted(const LayerMatrix& layers, const PhysicsProxy* a, const PhysicsProxy* b) {
    if (!a || !b) return false;
    // The null test matters: static pieces all have a null body and would otherwise count as parts
    // of one body.
    if (a->body && a->body == b->body) return false;
    if (!layers.Collides(a->layer, b->layer)) return false;
    if (a->dynamic || b->dynamic) return true;
    // A kinematic body meets a trigger here but not a plain wall, and a static trigger ignores
    // static geometry.
    return (a->trigger || b->trigger) && (a->body || b->body);
}

}  // namespace

// Bullet asks this when two bounding boxes begin to overlap; a refused pair never reaches the
// contact tests. It reads the layer matrix through a reference, so the matrix must outlive it.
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

// All static shapes of one layer as a single Bullet object. Its own proxy carries just the layer
// and keeps Kind::Other, while the child shapes carry the proxies of their colliders. The flag on
// the shape turns on the bounds tree that RayQuery::TestObject walks.
struct PhysicsWorld::StaticChunk {
    btCompoundShape shape{true};
    btCollisionObject object;
    PhysicsProxy proxy;
    bool added = false;
    // Set by removals, which leave the bounds too large until the next Step. That costs some
    // needless tests but misses no contact.
    bool boundsDirty = false;
};

PhysicsWorld::PhysicsWorld() {
    // Bullet's default pools hold 4,096 contact manifolds and as many pair algorithms, 4 MB
    // written through at start; a level touches a few hundred pairs at most. Past the pools
    // Bullet takes more from the heap, so a crowded moment still collides.
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = kContactPoolSize;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = kContactPoolSize;
    config_ = std::make_unique<btDefaultCollisionConfiguration>(pools);
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    // The world keeps raw pointers to the dispatcher, broadphase and solver, and the dispatcher
    // keeps one to the configuration, so each must outlive its user.
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       config_.get());
    world_->setGravity(btVector3(0, -9.81f, 0));
    // Bullet now refreshes the bounds of active objects only, not of every object on every step.
    world_->setForceUpdateAllAabbs(false);
    filter_ = std::make_unique<Filter>(layers_);
    // With a callback set, Bullet no longer compares collision groups and masks itself, so Wanted
    // alone decides which pairs are kept.
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
}

PhysicsWorld::~PhysicsWorld() {
    // Chunk objects belong to us. The world must let go of them before the members are destroyed,
    // or it would be left with dangling pointers.
    for (auto& c : chunks_)
        if (c && c->added) world_->removeCollisionObject(&c->object);
}

void PhysicsWorld::AddBody(btRigidBody* body) { world_->addRigidBody(body); }

void PhysicsWorld::RemoveBody(btRigidBody* body) {
    // Drops the remembered touches under this proxy while it still exists. No TriggerExit is sent
    // for them.
    Forget(ObjectProxy(body));
    world_->removeRigidBody(body);
}

void PhysicsWorld::AddObject(btCollisionObject* object) { world_->addCollisionObject(object); }

void PhysicsWorld::RemoveObject(btCollisionObject* object) {
    Forget(ObjectProxy(object));
    world_->removeCollisionObject(object);
}

// Creates the layer's chunk on first use, outside the world until it has a shape. A layer out of
// range is clamped, so -1 shares chunk 0.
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
    // The compound stores the pose but only points at the shape, so the shape must live until
    // RemoveStatic.
    c.shape.addChildShape(pose, shape);
    if (!c.added) {
        world_->addCollisionObject(&c.object, btBroadphaseProxy::StaticFilter,
                                   btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        c.added = true;
    }
    // The new child may reach beyond the old bounds, and the broadphase would not find it there.
    world_->updateSingleAabb(&c.object);
}

void PhysicsWorld::MoveStatic(btCollisionShape* shape, const btTransform& pose, int layer) {
    // The layer must be the one the shape was added with, since only that chunk is searched. A
    // shape not found there is left alone.
    StaticChunk& c = Chunk(layer);
    for (int i = 0; i < c.shape.getNumChildShapes(); ++i) {
        if (c.shape.getChildShape(i) == shape) {
            // The last argument recomputes the compound's own bounds, which the world bounds on
            // the next line are taken from.
            c.shape.updateChildTransform(i, pose, true);
            world_->updateSingleAabb(&c.object);
            return;
        }
    }
}

void PhysicsWorld::RemoveStatic(btCollisionShape* shape, int layer) {
    StaticChunk& c = Chunk(layer);
    Forget(static_cast<PhysicsProxy*>(shape->getUserPointer()));
    // By index, without Bullet's bounds refresh per removal: unloading a city would be quadratic.
    for (int i = c.shape.getNumChildShapes() - 1; i >= 0; --i)
        if (c.shape.getChildShape(i) == shape) {
            // Bullet moves the last child into the freed slot, so child indexes change. That is
            // why shapes are looked up by pointer and no index is stored.
            c.shape.removeChildShapeByIndex(i);
            break;
        }
    c.boundsDirty = true;
    // An empty chunk leaves the world; the next AddStatic puts it back.
    if (c.added && c.shape.getNumChildShapes() == 0) {
        world_->removeCollisionObject(&c.object);
        c.added = false;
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
    // Either side counts. remove_if keeps the order of the remaining pairs, and CollectTouches
    // needs them sorted.
    auto gone = [proxy](const Pair& p) { return p.a == proxy || p.b == proxy; };
    previous_.erase(std::remove_if(previous_.begin(), previous_.end(), gone), previous_.end());
}

// Finds the most exact proxy: that of the compound child if it has one, otherwise the object's.
// For a shape that is not a compound the index is ignored, as it may mean something else there,
// such as a triangle of a mesh.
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

namespace {

// Exact ray tests for the primitives levels are made of. Bullet's own convex ray tests are
// approximate (millimetres with the default, and they miss large boxes with the GJK option).
bool RayBox(const btVector3& o, const btVector3& d, const btVector3& half, float maxT, float& t, btVector3& n) {
    // Clips the ray against the three pairs of faces: t0 is the latest entry, t1 the earliest
    // exit. From (-5,0,0) along +x at a box with half size 1, x gives 4 to 6, so t is 4 and the
    // normal is -x. With maxT 3, t0 passes t1 and it is a miss.
    float t0 = 0.0f, t1 = maxT;
    int axis = -1;
    float sign = 1.0f;
    for (int i = 0; i < 3; ++i) {
        // Parallel to these faces: dividing would blow up, and the ray either stays between them
        // for its whole length or never gets there.
        if (std::fabs(d[i]) < 1e-12f) {
            if (o[i] < -half[i] || o[i] > half[i]) return false;
            continue;
        }
        const float inv = 1.0f / d[i];
        float a = (-half[i] - o[i]) * inv, b = (half[i] - o[i]) * inv;
        float s = -1.0f;
        // Travelling down the axis, the ray enters through the positive face, so the normal's sign
        // turns too.
        if (a > b) {
            std::swap(a, b);
            s = 1.0f;
        }
        if (a > t0) {
            t0 = a;
            axis = i;
            sign = s;
        }
        t1 = std::min(t1, b);
        if (t0 > t1) return false;
    }
    if (axis < 0) return false;  // starts inside: not a hit, as Bullet does for convex shapes
    t = t0;
    n = btVector3(0, 0, 0);
    n[axis] = sign;
    return true;
}

// Solves the quadratic for a direction of length 1, which is why it has no leading factor. From
// (-5,0,0) along +x with r = 1: b = -5, c = 24, disc = 1, and the nearer root is 4.
bool RaySphere(const btVector3& o, const btVector3& d, float r, float maxT, float& t, btVector3& n) {
    const float b = o.dot(d);
    const float c = o.dot(o) - r * r;
    if (c < 0.0f) return false;  // inside
    const float disc = b * b - c;
    if (disc < 0.0f) return false;
    const float x = -b - std::sqrt(disc);
    // A negative root means the sphere lies behind the start.
    if (x < 0.0f || x > maxT) return false;
    t = x;
    n = (o + d * x) / r;
    return true;
}

// Takes the nearest hit among the side wall and the two end spheres. Each hit lowers best, so a
// later part counts only if it is no farther.
bool RayCapsule(const btVector3& o, const btVector3& d, float r, float halfHeight, int up, float maxT, float& t,
                btVector3& n) {
    bool hit = false;
    float best = maxT;
    btVector3 bestN;
    // cylinder part
    btVector3 oc = o, dc = d;
    oc[up] = 0;
    dc[up] = 0;
    const float a = dc.dot(dc);
    // A ray along the axis cannot cross the side wall; only the ends are left for it.
    if (a > 1e-12f) {
        const float b = oc.dot(dc), c = oc.dot(oc) - r * r;
        const float disc = b * b - a * c;
        if (c >= 0.0f && disc >= 0.0f) {
            // dc lost its part along the axis and may be shorter than 1, hence the division by a.
            // The result is still a distance along the full ray.
            const float x = (-b - std::sqrt(disc)) / a;
            const float h = o[up] + d[up] * x;
            // Beyond the straight part the endless cylinder does not count, and the end spheres
            // decide.
            if (x >= 0.0f && x <= best && std::fabs(h) <= halfHeight) {
                best = x;
                bestN = (oc + dc * x) / r;
                hit = true;
            }
        }
    }
    for (float end : {-halfHeight, halfHeight}) {
        btVector3 centre(0, 0, 0);
        centre[up] = end;
        float x;
        btVector3 nn;
        if (RaySphere(o - centre, d, r, best, x, nn) && x <= best) {
            best = x;
            bestN = nn;
            hit = true;
        }
    }
    if (!hit) return false;
    t = best;
    n = bestN;
    return true;
}

// -1: not a shape we test exactly; 0: miss; 1: hit at distance t with world normal n.
int ExactRay(const btCollisionShape* shape, const btTransform& tr, const btVector3& from, const btVector3& dir,
             float maxT, float& t, btVector3& n) {
    const int type = shape->getShapeType();
    if (type != BOX_SHAPE_PROXYTYPE && type != SPHERE_SHAPE_PROXYTYPE && type != CAPSULE_SHAPE_PROXYTYPE) return -1;
    // The ray is moved into the shape's space. The direction is only rotated, so its length stays
    // 1 and t is the same distance in the world.
    const btVector3 o = tr.invXform(from);
    const btVector3 d = tr.getBasis().transpose() * dir;
    btVector3 ln;
    bool hit = false;
    if (type == BOX_SHAPE_PROXYTYPE) {
        // Bullet keeps box extents shrunk by the collision margin; this getter gives the full
        // size.
        hit = RayBox(o, d, static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin(), maxT, t, ln);
    } else if (type == SPHERE_SHAPE_PROXYTYPE) {
        hit = RaySphere(o, d, static_cast<const btSphereShape*>(shape)->getRadius(), maxT, t, ln);
    } else {
        const auto* c = static_cast<const btCapsuleShape*>(shape);
        hit = RayCapsule(o, d, c->getRadius(), c->getHalfHeight(), c->getUpAxis(), maxT, t, ln);
    }
    if (!hit) return 0;
    n = tr.getBasis() * ln;
    return 1;
}

// State of one ray while candidates are tested. dir must have length 1, and best starts at maxT
// and shrinks with each hit, so later shapes are searched only up to the nearest one so far.
struct RayQuery {
    btVector3 from, dir;
    float maxT;
    uint32_t mask;
    bool hitTriggers;
    const void* ignoreBody;
    float best;
    btVector3 normal{0, 1, 0};
    PhysicsProxy* proxy = nullptr;
    const btCollisionObject* object = nullptr;

    bool Accept(const PhysicsProxy* px) const {
        if (!px) return false;
        // Static proxies have a null body, so without the first test a query that ignores nothing
        // would skip all static geometry.
        if (ignoreBody && px->body == ignoreBody) return false;
        if (px->trigger && !hitTriggers) return false;
        // One bit per layer: with bit 2 clear in the mask, a proxy on layer 2 is refused.
        return (mask >> px->layer) & 1u;
    }
    void TestChild(const btCollisionObject* obj, int child, const btCollisionShape* shape, const btTransform& tr) {
        PhysicsProxy* px = PhysicsWorld::ProxyOf(obj, child);
        if (!Accept(px)) return;
        float t;
        btVector3 n;
        const int exact = ExactRay(shape, tr, from, dir, best, t, n);
        if (exact == 0) return;
        if (exact < 0) {
            // Other shapes, such as meshes, go through Bullet's test on a segment that ends at
            // best. It reports a fraction of that segment: 0.25 with best at 40 is a distance of
            // 10.
            btCollisionWorld::ClosestRayResultCallback cb(from, from + dir * best);
            btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                            btTransform(btQuaternion::getIdentity(), from + dir * best),
                                            const_cast<btCollisionObject*>(obj), shape, tr, cb);
            if (!cb.hasHit()) return;
            t = cb.m_closestHitFraction * best;
            n = cb.m_hitNormalWorld;
        }
        // Strictly nearer, so the first of two equal hits stays, and a surface at exactly
        // maxDistance is not reported.
        if (t < best) {
            best = t;
            normal = n;
            proxy = px;
            object = obj;
        }
    }
    void TestObject(const btCollisionObject* obj) {
        const btCollisionShape* shape = obj->getCollisionShape();
        const btTransform& tr = obj->getWorldTransform();
        // A child index of -1 makes ProxyOf answer with the object's own proxy.
        if (!shape->isCompound()) return TestChild(obj, -1, shape, tr);
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        const btDbvt* tree = compound->getDynamicAabbTree();
        // a handful of pieces is quicker to test one by one than through the tree (which allocates)
        if (tree && tree->m_root && compound->getNumChildShapes() > 8) {
            struct Leaf : btDbvt::ICollide {
                RayQuery* q;
                const btCollisionObject* obj;
                const btCompoundShape* compound;
                btTransform tr;
                void Process(const btDbvtNode* leaf) override {
                    // Bullet stores the child's index in the tree leaf.
                    const int i = leaf->dataAsInt;
                    q->TestChild(obj, i, compound->getChildShape(i), tr * compound->getChildTransform(i));
                }
            } leaf;
            leaf.q = this;
            leaf.obj = obj;
            leaf.compound = compound;
            leaf.tr = tr;
            // The tree lies in the compound's space, so both ends of the ray are moved there. The
            // segment is fixed at this point, but TestChild still uses the shrinking best.
            btDbvt::rayTest(tree->m_root, tr.invXform(from), tr.invXform(from + dir * best), leaf);
        } else {
            for (int i = 0; i < compound->getNumChildShapes(); ++i)
                TestChild(obj, i, compound->getChildShape(i), tr * compound->getChildTransform(i));
        }
    }
};

struct BroadphaseRay : btBroadphaseRayCallback {
    RayQuery* q = nullptr;
    bool process(const btBroadphaseProxy* p) override {
        const auto* obj = static_cast<const btCollisionObject*>(p->m_clientObject);
        const PhysicsProxy* px = static_cast<const PhysicsProxy*>(obj->getUserPointer());
        if (!px) return true;
        // Skips the ignored body as a whole, before its pieces are tested one by one.
        if (q->ignoreBody && px->body == q->ignoreBody) return true;
        q->TestObject(obj);
        // Goes on after a hit, because boxes do not arrive in order of distance.
        return true;
    }
};

}  // namespace

bool PhysicsWorld::RayCast(const btVector3& from, const btVector3& dir, float maxDistance, uint32_t layerMask,
                           bool hitTriggers, const void* ignoreBody, PhysicsRayHit& hit) const {
    const btScalar len = dir.length();
    // Written as negated comparisons so that NaN fails too. On each false return hit is left as it
    // was.
    if (!(len > 1e-9f) || !std::isfinite(len) || !(maxDistance > 0.0f) || !std::isfinite(maxDistance)) return false;
    if (!std::isfinite(from.x()) || !std::isfinite(from.y()) || !std::isfinite(from.z())) return false;
    RayQuery q{from, dir / len, maxDistance, layerMask, hitTriggers, ignoreBody, maxDistance};
    BroadphaseRay cb;
    cb.q = &q;
    const btVector3 to = from + q.dir * maxDistance;
    const btVector3 d = q.dir;
    for (int i = 0; i < 3; ++i) {
        // Bullet's box test expects the caller to fill in the inverse direction and its signs. A
        // zero component gets a huge number instead of a division by zero.
        cb.m_rayDirectionInverse[i] = d[i] == 0.0f ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / d[i];
        cb.m_signs[i] = cb.m_rayDirectionInverse[i] < 0.0;
    }
    cb.m_lambda_max = maxDistance;
    world_->getBroadphase()->rayTest(from, to, cb);
    if (!q.proxy) return false;
    hit.distance = q.best;
    hit.point = from + q.dir * q.best;
    // A normal too short to normalize is replaced by straight up.
    hit.normal = q.normal.fuzzyZero() ? btVector3(0, 1, 0) : q.normal.normalized();
    hit.proxy = q.proxy;
    hit.object = q.object;
    return true;
}

void PhysicsWorld::Step(float dt) {
    for (auto& c : chunks_)
        if (c && c->boundsDirty) {
            // One refresh covers every shape removed since the last step.
            c->boundsDirty = false;
            c->shape.recalculateLocalAabb();
            if (c->added) world_->updateSingleAabb(&c->object);
        }
    // Impact speeds are wanted from before the solver stops the bodies.
    auto& bodies = world_->getNonStaticRigidBodies();
    preVelocity_.resize(static_cast<size_t>(bodies.size()));
    for (int i = 0; i < bodies.size(); ++i) {
        // Records the body's slot in preVelocity_ for PreStepVelocity. It is written anew each
        // step because bodies come and go, so nothing else may use this index.
        bodies[i]->setUserIndex2(i);
        preVelocity_[static_cast<size_t>(i)] = {bodies[i]->getLinearVelocity(), bodies[i]->getAngularVelocity()};
    }
    // Zero substeps makes Bullet advance once by exactly dt, without saving up time or
    // interpolating.
    world_->stepSimulation(dt, 0, dt);
    CollectTouches();
}

// Speed of one point of the object before the solver acted. Static and kinematic objects count as
// standing still, and a body without a saved slot answers with its present velocity.
btVector3 PhysicsWorld::PreStepVelocity(const btCollisionObject* o, const btVector3& at) const {
    const btRigidBody* r = btRigidBody::upcast(o);
    if (!r || r->isStaticOrKinematicObject()) return btVector3(0, 0, 0);
    const int i = r->getUserIndex2();
    if (i < 0 || static_cast<size_t>(i) >= preVelocity_.size()) return r->getVelocityInLocalPoint(at - r->getCenterOfMassPosition());
    const auto& v = preVelocity_[static_cast<size_t>(i)];
    // Spin adds to the speed: a body turning at 2 radians per second in place moves at 6 for a
    // point 3 units from its axis.
    return v.first + v.second.cross(at - r->getCenterOfMassPosition());
}

// Reduces Bullet's manifolds to one touch per proxy pair, then finds what began and what ended by
// comparing with previous_.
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
            // Manifolds also hold points that are close but still apart; a gap above 0.001 is not
            // a touch.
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
            // The lower address goes first, so a pair looks the same whichever way round Bullet
            // lists it. The normal and relative speed change sign with the swap.
            if (b < a) {
                std::swap(a, b);
                normal = -normal;
                rel = -rel;
            }
            touches_.push_back({{a, b}, pt.getPositionWorldOnB(), normal, rel});
            break;  // one point per manifold and proxy pair is enough
        }
    }
    // Sorting puts repeats of a pair next to each other for unique, and lets both comparisons
    // below run in a single walk.
    std::sort(touches_.begin(), touches_.end(), [](const Touch& x, const Touch& y) { return x.pair < y.pair; });
    touches_.erase(std::unique(touches_.begin(), touches_.end(),
                               [](const Touch& x, const Touch& y) { return x.pair == y.pair; }),
                   touches_.end());
    current_.clear();
    for (const Touch& t : touches_) current_.push_back(t.pair);

    // Events last until the next step, so DispatchEvents has to read them before then.
    events_.clear();
    // enters: in current, not in previous
    auto prev = previous_.begin();
    for (const Touch& t : touches_) {
        while (prev != previous_.end() && *prev < t.pair) ++prev;
        // Still touching since the last step, so nothing is sent. With previous pairs 1 and 3 and
        // current pairs 1, 2 and 3, only 2 is an enter.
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
        // This reads proxies remembered from the last step, which is why Forget must run before
        // one is destroyed. The end of an ordinary collision sends no event.
        if (!(p.a->trigger || p.b->trigger)) continue;
        PhysicsContactEvent e;
        e.kind = PhysicsContactEvent::Kind::TriggerExit;
        e.a = p.a;
        e.b = p.b;
        events_.push_back(e);
    }
    // The current pairs become the previous ones without copying, and both buffers keep their
    // memory for the next step.
    previous_.swap(current_);
}

}  // namespace sc
