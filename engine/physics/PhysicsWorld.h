#pragma once
// The Bullet world under our physics components: one dynamics world, the layer matrix, static geometry
// merged into one compound per layer, ray casts with layer masks and the trigger choice, and the
// enter/exit bookkeeping of touching pairs. Knows nothing of game objects; components talk to it
// through PhysicsProxy.

#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/physics/LayerMatrix.h"
#include "engine/physics/PhysicsProxy.h"

namespace sc {

struct PhysicsRayHit {
    btVector3 point{0, 0, 0};
    btVector3 normal{0, 1, 0};
    float distance = 0.0f;
    PhysicsProxy* proxy = nullptr;  // the collider hit
    const btCollisionObject* object = nullptr;
};

struct PhysicsContactEvent {
    enum class Kind { TriggerEnter, TriggerExit, CollisionEnter };
    Kind kind = Kind::CollisionEnter;
    PhysicsProxy* a = nullptr;
    PhysicsProxy* b = nullptr;
    btVector3 point{0, 0, 0};
    btVector3 normal{0, 1, 0};  // from b towards a
    float relativeSpeed = 0.0f;
    btVector3 relativeVelocity{0, 0, 0};  // a's velocity minus b's at the contact, before the step
};

class PhysicsWorld {
public:
    // Contact manifolds (and pair algorithms) kept ready in a pool; more come from the heap.
    static constexpr int kContactPoolSize = 512;

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    btDiscreteDynamicsWorld& Dynamics() { return *world_; }
    LayerMatrix& Layers() { return layers_; }
    const LayerMatrix& Layers() const { return layers_; }
    btVector3 Gravity() const { return world_->getGravity(); }

    // Bodies and free-standing objects (triggers, mesh colliders); their user pointer is a PhysicsProxy.
    void AddBody(btRigidBody* body);
    void RemoveBody(btRigidBody* body);
    void AddObject(btCollisionObject* object);
    void RemoveObject(btCollisionObject* object);
    // Static box/sphere/capsule colliders: children of one static compound per layer.
    void AddStatic(btCollisionShape* shape, const btTransform& pose, int layer);
    void MoveStatic(btCollisionShape* shape, const btTransform& pose, int layer);
    void RemoveStatic(btCollisionShape* shape, int layer);
    // Forgets every touching pair of a proxy that is going away (no exit event follows).
    void Forget(const PhysicsProxy* proxy);

    // One Bullet step of dt, then the events of this step.
    void Step(float dt);
    const std::vector<PhysicsContactEvent>& Events() const { return events_; }

    // Closest hit from `from` along `dir` (normalised here) within maxDistance.
    bool RayCast(const btVector3& from, const btVector3& dir, float maxDistance, uint32_t layerMask,
                 bool hitTriggers, const void* ignoreBody, PhysicsRayHit& hit) const;

    // The collider proxy of one side of a contact or ray result.
    static PhysicsProxy* ProxyOf(const btCollisionObject* object, int childIndex);

    int StaticShapeCount() const;

private:
    struct StaticChunk;
    struct Pair {
        PhysicsProxy* a;
        PhysicsProxy* b;
        bool operator<(const Pair& o) const { return a != o.a ? a < o.a : b < o.b; }
        bool operator==(const Pair& o) const { return a == o.a && b == o.b; }
    };
    struct Touch {
        Pair pair;
        btVector3 point;
        btVector3 normal;
        btVector3 relativeVelocity;
    };
    class Filter;

    StaticChunk& Chunk(int layer);
    void CollectTouches();
    btVector3 PreStepVelocity(const btCollisionObject* o, const btVector3& at) const;

    LayerMatrix layers_;
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<Filter> filter_;
    std::array<std::unique_ptr<StaticChunk>, LayerMatrix::kLayers> chunks_;
    std::vector<Touch> touches_;
    std::vector<Pair> previous_;
    std::vector<Pair> current_;
    std::vector<PhysicsContactEvent> events_;
    std::vector<std::pair<btVector3, btVector3>> preVelocity_;
};

}  // namespace sc
