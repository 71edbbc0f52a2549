/*
 * Drives PhysicsWorld directly with Bullet shapes and bodies, without game objects. Ball,
 * StaticBox and Trigger own their shape and proxy and register themselves with the world in their
 * constructors. User pointers lead from the Bullet side back to the proxy, so the tests recognise
 * what was hit, or what took part in an event, by comparing proxy addresses. Time moves only
 * through Step(), and Events() is read after it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/physics/PhysicsWorld.h"

using namespace sc;

namespace {

// A dynamic sphere body with its own proxy, as the Rigidbody component would make it.
struct Ball {
    // The world and Bullet keep the addresses of these members, so a Ball must stay where it was
    // built; the test with many balls holds them through unique_ptr for that reason.
    PhysicsProxy proxy;
    btSphereShape shape{0.5f};
    std::unique_ptr<btRigidBody> body;
    Ball(PhysicsWorld& w, btVector3 at, int layer = 0) {
        proxy.layer = layer;
        proxy.dynamic = true;
        // The shape and the body share one proxy here, so its body link points back to itself.
        proxy.body = &proxy;
        btVector3 inertia;
        shape.calculateLocalInertia(1.0f, inertia);
        // There is no motion state, so the start position is set by hand on the next line and the
        // tests read positions from the body's own world transform.
        body = std::make_unique<btRigidBody>(1.0f, nullptr, &shape, inertia);
        body->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        body->setUserPointer(&proxy);
        shape.setUserPointer(&proxy);
        w.AddBody(body.get());
    }
};

// The size is given as half extents, as Bullet takes it: {50, 0.5, 50} centred at y = -0.5 is a
// slab 1 m thick with its top at 0. There is no collision object of its own, so only the shape can
// carry the proxy.
struct StaticBox {
    PhysicsProxy proxy;
    btBoxShape shape;
    StaticBox(PhysicsWorld& w, btVector3 at, btVector3 half, int layer = 0) : shape(half) {
        proxy.layer = layer;
        shape.setUserPointer(&proxy);
        w.AddStatic(&shape, btTransform(btQuaternion::getIdentity(), at), layer);
    }
};

// Unlike StaticBox this has its own collision object, which carries the proxy. The
// no-contact-response flag lets Bullet find the overlap without pushing the other body away.
struct Trigger {
    PhysicsProxy proxy;
    btBoxShape shape;
    btCollisionObject object;
    Trigger(PhysicsWorld& w, btVector3 at, btVector3 half) : shape(half) {
        proxy.trigger = true;
        object.setCollisionShape(&shape);
        object.setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        object.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        object.setUserPointer(&proxy);
        w.AddObject(&object);
    }
};

}  // namespace

// Down the ray from y = 10 lie the trigger's top at 4.5, the shelf's at 2.1 and the ground at 0.
// Each cast excludes one more of them, so the next one must come up.
TEST(PhysicsWorld, RayCastHonoursLayerMaskTriggersAndIgnoredBody) {
    PhysicsWorld w;
    StaticBox ground(w, {0, -0.5f, 0}, {50, 0.5f, 50}, 0);
    StaticBox shelf(w, {0, 2, 0}, {1, 0.1f, 1}, 8);
    Trigger zone(w, {0, 4, 0}, {1, 0.5f, 1});
    const btVector3 from(0, 10, 0), down(0, -1, 0);

    PhysicsRayHit hit;
    ASSERT_TRUE(w.RayCast(from, down, 100, 0xffffffffu, true, nullptr, hit));
    EXPECT_EQ(hit.proxy, &zone.proxy);
    EXPECT_NEAR(hit.distance, 5.5f, 1e-3f);

    ASSERT_TRUE(w.RayCast(from, down, 100, 0xffffffffu, false, nullptr, hit));
    EXPECT_EQ(hit.proxy, &shelf.proxy);  // child of the static compound is told apart
    EXPECT_NEAR(hit.point.y(), 2.1f, 1e-3f);
    EXPECT_NEAR(hit.normal.y(), 1.0f, 1e-4f);

    ASSERT_TRUE(w.RayCast(from, down, 100, ~(1u << 8), false, nullptr, hit));
    EXPECT_EQ(hit.proxy, &ground.proxy);
    // Five metres reach down only to y = 5, above everything in the scene.
    EXPECT_FALSE(w.RayCast(from, down, 5, ~(1u << 8), false, nullptr, hit));  // too short

    Ball ball(w, {0, 6, 0});
    ASSERT_TRUE(w.RayCast(from, down, 100, 0xffffffffu, false, nullptr, hit));
    EXPECT_EQ(hit.proxy, &ball.proxy);
    // The ball's top at 6.5 would be hit first; passing its proxy as the one to ignore lets the
    // ray through to the shelf.
    ASSERT_TRUE(w.RayCast(from, down, 100, 0xffffffffu, false, &ball.proxy, hit));
    EXPECT_EQ(hit.proxy, &shelf.proxy);
    // A direction of zero length and a NaN distance must both count as a miss.
    EXPECT_FALSE(w.RayCast(from, btVector3(0, 0, 0), 100, ~0u, false, nullptr, hit));
    EXPECT_FALSE(w.RayCast(from, down, NAN, ~0u, false, nullptr, hit));
}

TEST(PhysicsWorld, FallingBallEntersAndLeavesTriggerAndLands) {
    PhysicsWorld w;
    StaticBox ground(w, {0, -0.5f, 0}, {50, 0.5f, 50});
    Trigger zone(w, {0, 3, 0}, {2, 0.5f, 2});
    Ball ball(w, {0, 6, 0});
    int enters = 0, exits = 0, hits = 0;
    for (int i = 0; i < 200; ++i) {
        w.Step(0.02f);
        for (const auto& e : w.Events()) {
            // The ball may be either half of the pair, so both are compared.
            const bool mine = e.a == &ball.proxy || e.b == &ball.proxy;
            ASSERT_TRUE(mine);
            if (e.kind == PhysicsContactEvent::Kind::TriggerEnter) ++enters;
            if (e.kind == PhysicsContactEvent::Kind::TriggerExit) ++exits;
            if (e.kind == PhysicsContactEvent::Kind::CollisionEnter) {
                ++hits;
                EXPECT_TRUE(e.a == &ground.proxy || e.b == &ground.proxy);
                EXPECT_GT(e.relativeSpeed, 5.0f);
            }
        }
    }
    // The list is read after each step, so a total of one also shows that an event is not handed
    // out again in the next step.
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(exits, 1);
    // A small bounce may bring a second landing, so only a minimum is asked for.
    EXPECT_GE(hits, 1);
    EXPECT_NEAR(ball.body->getWorldTransform().getOrigin().y(), 0.5f, 0.05f);
}

TEST(PhysicsWorld, MoreTouchingPairsThanThePoolHoldsAllStillCollide) {
    PhysicsWorld w;
    StaticBox ground(w, {0, -0.5f, 0}, {60, 0.5f, 60});
    // A grid of balls, each touching the ground and its neighbours: far more manifolds than the pool.
    std::vector<std::unique_ptr<Ball>> balls;
    // The 900 balls stand 0.99 m apart, just under their diameter of 1 m, so neighbours overlap
    // slightly from the start.
    const int side = 30;
    for (int x = 0; x < side; ++x)
        for (int z = 0; z < side; ++z)
            balls.push_back(std::make_unique<Ball>(w, btVector3(x * 0.99f - 15, 0.6f, z * 0.99f - 15)));
    // Each ball needs at least its contact with the ground, so having more balls than the pool has
    // places is enough to overflow it.
    ASSERT_GT(static_cast<int>(balls.size()), PhysicsWorld::kContactPoolSize);
    for (int i = 0; i < 50; ++i) w.Step(0.02f);
    EXPECT_GT(w.Dynamics().getDispatcher()->getNumManifolds(), PhysicsWorld::kContactPoolSize);
    for (const auto& b : balls) EXPECT_NEAR(b->body->getWorldTransform().getOrigin().y(), 0.5f, 0.05f);
}

// The solid ball on layer 1 is the control: it lands on the same slab that the ghost on layer 3
// drops through. The rule was set as (3, 0) and must also answer for (0, 3); a negative layer
// collides with nothing.
TEST(PhysicsWorld, LayerMatrixLetsBodiesPassThrough) {
    PhysicsWorld w;
    w.Layers().Set(3, 0, false);
    StaticBox ground(w, {0, -0.5f, 0}, {50, 0.5f, 50}, 0);
    Ball ghost(w, {0, 2, 0}, 3);
    Ball solid(w, {5, 2, 0}, 1);
    for (int i = 0; i < 100; ++i) w.Step(0.02f);
    EXPECT_LT(ghost.body->getWorldTransform().getOrigin().y(), -2.0f);
    EXPECT_NEAR(solid.body->getWorldTransform().getOrigin().y(), 0.5f, 0.05f);
    EXPECT_FALSE(w.Layers().Collides(0, 3));
    EXPECT_TRUE(w.Layers().Collides(1, 3));
    EXPECT_FALSE(w.Layers().Collides(-1, 3));
}

TEST(PhysicsWorld, RemovedStaticShapeIsForgottenAndNoLongerHit) {
    PhysicsWorld w;
    auto a = std::make_unique<StaticBox>(w, btVector3(0, 0, 0), btVector3(1, 1, 1));
    StaticBox b(w, {0, -5, 0}, {1, 1, 1});
    EXPECT_EQ(w.StaticShapeCount(), 2);
    // The shape has to leave the world before its owner is freed below, as the world was given
    // only its address.
    w.RemoveStatic(&a->shape, 0);
    a.reset();
    PhysicsRayHit hit;
    ASSERT_TRUE(w.RayCast({0, 10, 0}, {0, -1, 0}, 100, ~0u, false, nullptr, hit));
    EXPECT_EQ(hit.proxy, &b.proxy);
    // With a half height of 1, the box moved to y = -8 has its top at -7, where the ray must now
    // find it.
    w.MoveStatic(&b.shape, btTransform(btQuaternion::getIdentity(), btVector3(0, -8, 0)), 0);
    ASSERT_TRUE(w.RayCast({0, 10, 0}, {0, -1, 0}, 100, ~0u, false, nullptr, hit));
    EXPECT_NEAR(hit.point.y(), -7.0f, 1e-3f);
}
