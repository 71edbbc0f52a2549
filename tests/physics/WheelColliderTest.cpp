/*
 * Puts a four-wheeled car on a flat or tilted slab and checks what its wheel colliders do to the
 * body and what they report. Slab() and MakeCar() take the same slope, so the car starts parallel
 * to the road. The tests first let it settle on its springs, then set torques, steering or a
 * velocity, run on, and read the ground hits, the wheel speeds and the motion of the body.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

using namespace sc;

namespace {

// Rounds to the nearest number of 0.02 s frames, so 10 s gives 500 of them.
void RunFor(Engine& e, float seconds) {
    const int steps = static_cast<int>(seconds / 0.02f + 0.5f);
    for (int i = 0; i < steps; ++i) e.Frame(0.02f);
}

GameObject* Slab(float slopeDegrees) {
    GameObject* g = GameObject::Create("Road");
    g->tag = "street";
    g->transform()->SetEulerAngles({slopeDegrees, 0, 0});
    // The centre is moved half the thickness along the slab's own down direction, not the world's,
    // so the top face passes through the origin at any slope.
    g->transform()->SetPosition(g->transform()->TransformDirection({0, -0.5f, 0}));
    auto* b = g->AddComponent<BoxCollider>();
    b->size = {200, 1, 400};
    b->Refresh();
    return g;
}

struct Car {
    GameObject* root;
    Rigidbody* body;
    std::array<WheelCollider*, 4> wheels;
};

// A 1200-kg car resting on four wheels of ours, nose along +z.
Car MakeCar(float slopeDegrees, Vector3 at = {0, 0, 0}) {
    Car c;
    c.root = GameObject::Create("Car");
    c.root->transform()->SetEulerAngles({slopeDegrees, 0, 0});
    // The lift goes along the car's own up direction, so on a slope all four wheels start equally
    // far from the road.
    c.root->transform()->SetPosition(at + c.root->transform()->TransformDirection({0, 0.75f, 0}));
    auto* box = c.root->AddComponent<BoxCollider>();
    box->size = {1.6f, 0.5f, 4.0f};
    // The box is 0.5 m high and centred 0.25 m up, so its underside is level with the wheel mounts
    // and the car stands on its wheels.
    box->center = {0, 0.25f, 0};
    box->Refresh();
    c.body = c.root->AddComponent<Rigidbody>();
    c.body->SetMass(1200);
    c.body->SetCenterOfMass({0, -0.2f, 0});
    // Wheels 0 and 1 are the front pair and 2 and 3 the rear one, with the even numbers on the
    // left. The tests steer and drive by these indices.
    const Vector3 spots[4] = {{-0.8f, 0, 1.4f}, {0.8f, 0, 1.4f}, {-0.8f, 0, -1.4f}, {0.8f, 0, -1.4f}};
    for (int i = 0; i < 4; ++i) {
        GameObject* w = GameObject::Create("Wheel" + std::to_string(i));
        w->transform()->SetParent(c.root->transform(), false);
        // Set after the parent, because the spots are given in the car's own space.
        w->transform()->SetLocalPosition(spots[i]);
        auto* wc = w->AddComponent<WheelCollider>();
        wc->radius = 0.35f;
        wc->mass = 20;
        wc->suspensionDistance = 0.3f;
        wc->suspensionSpring = {35000, 4500, 0.5f};
        c.wheels[static_cast<size_t>(i)] = wc;
    }
    return c;
}

}  // namespace

// Parking must not creep. Ten seconds are 500 steps, so the limit of 1 cm leaves less than 0.02 mm
// a step, and a tiny slide that repeats would add up and fail.
TEST(WheelCollider, BrakedCarParksStillOnASlope) {
    Engine e;
    Slab(-10.0f);  // uphill along +z
    Car car = MakeCar(-10.0f);
    for (auto* w : car.wheels) w->brakeTorque = 3000;
    RunFor(e, 2.0f);  // settle on the springs
    const Vector3 start = car.root->transform()->position();
    RunFor(e, 10.0f);
    const Vector3 end = car.root->transform()->position();
    EXPECT_LT(Vector3::Distance(start, end), 0.01f);
    for (auto* w : car.wheels) {
        EXPECT_TRUE(w->isGrounded());
        EXPECT_NEAR(w->rpm(), 0.0f, 0.5f);
    }
}

TEST(WheelCollider, SettlesOnItsSpringsAndRollsFreely) {
    Engine e;
    Slab(0.0f);
    Car car = MakeCar(0.0f);
    RunFor(e, 3.0f);
    WheelHit hit;
    ASSERT_TRUE(car.wheels[0]->GetGroundHit(hit));
    EXPECT_EQ(hit.collider->gameObject()->tag, "street");
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
    // A quarter of the weight on each wheel.
    EXPECT_NEAR(hit.force, 1200 * 9.81f / 4, 120.0f);
    EXPECT_LT(car.body->velocity().magnitude(), 0.01f);
    // A shove: free wheels roll along, with next to no slip.
    car.body->SetVelocity({0, 0, 5});
    RunFor(e, 0.5f);
    ASSERT_TRUE(car.wheels[2]->GetGroundHit(hit));
    // Rolling without slip ties the wheel to the ground: speed over radius gives radians per
    // second, and 60 / (2 * pi) turns that into revolutions per minute. At 5 m/s this is about
    // 136.
    EXPECT_NEAR(car.wheels[2]->rpm(), car.body->velocity().z / 0.35f * 60 / (2 * 3.14159f), 5.0f);
    EXPECT_LT(std::fabs(hit.forwardSlip), 0.05f);
}

TEST(WheelCollider, DrivenWheelsSpinUpAndPushTheBody) {
    Engine e;
    Slab(0.0f);
    Car car = MakeCar(0.0f);
    RunFor(e, 1.0f);
    car.wheels[2]->motorTorque = 800;
    car.wheels[3]->motorTorque = 800;
    RunFor(e, 3.0f);
    EXPECT_GT(car.body->velocity().z, 3.0f);
    EXPECT_GT(car.wheels[2]->rpm(), 50.0f);
    WheelHit hit;
    ASSERT_TRUE(car.wheels[2]->GetGroundHit(hit));
    EXPECT_GT(hit.forwardSlip, 0.0f);  // driving slip
    // Both rear wheels get the same torque, so the push has no side and the car must run straight.
    EXPECT_NEAR(car.body->velocity().x, 0.0f, 0.05f);
}

TEST(WheelCollider, SlidingWheelReportsSidewaysSlip) {
    Engine e;
    Slab(0.0f);
    Car car = MakeCar(0.0f);
    RunFor(e, 1.0f);
    car.body->SetVelocity({8, 0, 2});  // thrown sideways
    // Only two frames are run, so that the slip is read while the car still slides; three seconds
    // later the tyres have used it up.
    e.Frame(0.02f);
    e.Frame(0.02f);
    WheelHit hit;
    ASSERT_TRUE(car.wheels[0]->GetGroundHit(hit));
    EXPECT_GT(hit.sidewaysSlip, 0.5f);  // sliding to the right
    RunFor(e, 3.0f);
    EXPECT_LT(std::fabs(car.body->velocity().x), 0.05f);  // the tyres caught it
}

// Walking speed is a hard case for slip ratios, since they divide by a small speed. Over 250
// frames, or 5 s, neither a growing wobble nor a value that is not finite may appear.
TEST(WheelCollider, StableAtWalkingSpeedAndReportsNothingWhenDisabled) {
    Engine e;
    Slab(0.0f);
    Car car = MakeCar(0.0f);
    RunFor(e, 1.0f);
    car.body->SetVelocity({0, 0, 1.2f});
    float worstYawRate = 0;
    for (int i = 0; i < 250; ++i) {
        e.Frame(0.02f);
        // std::max keeps the old value when the new one is NaN, so a separate check for finite
        // motion is needed below.
        worstYawRate = std::max(worstYawRate, std::fabs(car.body->angularVelocity().y));
        ASSERT_TRUE(std::isfinite(car.body->velocity().magnitude()));
    }
    EXPECT_LT(worstYawRate, 0.01f);
    car.wheels[0]->SetEnabled(false);
    // One frame runs after the wheel is switched off, and from then on it must report no ground,
    // though it still hangs over the road.
    e.Frame(0.02f);
    WheelHit hit;
    EXPECT_FALSE(car.wheels[0]->GetGroundHit(hit));
    EXPECT_FALSE(car.wheels[0]->isGrounded());
}

TEST(WheelCollider, SteeredWheelsTurnTheCar) {
    Engine e;
    Slab(0.0f);
    Car car = MakeCar(0.0f);
    RunFor(e, 1.0f);
    car.body->SetVelocity({0, 0, 8});
    // Only the front pair is turned. Yaw and sideways travel are both checked, because a car that
    // spins on the spot or slides sideways would meet just one of them.
    car.wheels[0]->steerAngle = 20;
    car.wheels[1]->steerAngle = 20;
    RunFor(e, 1.0f);
    EXPECT_GT(car.body->angularVelocity().y, 0.3f);  // positive yaw: turning right
    EXPECT_GT(car.root->transform()->position().x, 0.5f);
}
