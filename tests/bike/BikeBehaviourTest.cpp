/*
 * Rides the bike on the fixture's track and checks its handling against its settings. A test sets
 * inputs through Throttle, Steering, HandBrake and Boost, which hold until changed, advances time
 * with Frames or Seconds, then reads BikeControl, the wheel colliders and the rigid body. Every
 * TEST_F gets a new fixture, so no test relies on another's ride. Loop lengths count 50 frames of
 * 0.02 s to the second. Inputs ease in rather than jump, which is why checks wait some frames
 * after a change.
 */
#include <cmath>
#include <cstdio>
#include <random>

#include "engine/physics/WheelCollider.h"
#include "game/bike/WheelSkidmarks.h"
#include "tests/bike/TestTrack.h"

namespace sc::test {

namespace {
// Index 0 is the steered front wheel and index 1 the driven rear wheel. The indices are not
// checked here, so both wheels must exist before either helper is called.
WheelCollider* Front(BikeControl* b) { return b->wheels[0].collider.Get(); }
WheelCollider* Rear(BikeControl* b) { return b->wheels[1].collider.Get(); }
}  // namespace

TEST_F(TestTrack, SetUpPutsPhysicsWheelsOnTheCentreLineWithTheBikesSettings) {
    // An ASSERT, because the lines below index both wheels.
    ASSERT_EQ(bike->wheels.size(), 2u);
    EXPECT_FALSE(bike->wheels[0].drive);
    EXPECT_TRUE(bike->wheels[1].drive);
    EXPECT_EQ(bike->wheels[0].maxSteer, bike->bikeSetting.maxSteerAngle);
    EXPECT_EQ(bike->wheels[1].maxSteer, 0.0f);
    EXPECT_FALSE(bike->NeutralGear);  // automatic: no neutral
    EXPECT_EQ(bike->currentGear, 0);
    for (auto& w : bike->wheels) {
        WheelCollider* c = w.collider.Get();
        EXPECT_EQ(c->transform()->parent(), bikeObject->transform());
        EXPECT_EQ(c->transform()->localPosition().x, 0.0f);
        EXPECT_NEAR(c->transform()->position().z, w.wheel->position().z, 1e-4f);
        EXPECT_EQ(c->gameObject()->name, w.wheel->gameObject()->name + BikeControl::kPhysicsWheelSuffix);
        EXPECT_EQ(c->suspensionDistance, bike->bikeWheels.setting.Distance);
        EXPECT_EQ(c->suspensionSpring.spring, bike->bikeSetting.springs);
        EXPECT_EQ(c->radius, bike->bikeWheels.setting.Radius);
        EXPECT_EQ(c->forwardFriction.extremumSlip, 0.4f);
        EXPECT_EQ(c->sidewaysFriction.asymptoteValue, 0.75f);
    }
    EXPECT_EQ(Front(bike)->forwardFriction.stiffness, bike->bikeSetting.stiffness);
}

TEST_F(TestTrack, ParkedBikeStaysStillAndUpright) {
    Seconds(2.0f);
    // The reference position is taken after two seconds, so settling on the springs does not count
    // as movement.
    const Vector3 start = bikeObject->transform()->position();
    Seconds(10.0f);
    EXPECT_LT(Vector3::Distance(start, bikeObject->transform()->position()), 0.01f);
    EXPECT_GT(bikeObject->transform()->up().y, 0.999f);
    EXPECT_TRUE(bike->grounded);
    // with no throttle both wheels hold the bike with 3000
    EXPECT_EQ(Front(bike)->brakeTorque, 3000.0f);
    EXPECT_EQ(Rear(bike)->brakeTorque, 3000.0f);
}

TEST_F(TestTrack, ReleasingTheThrottleBrakesBothWheelsWith3000) {
    Throttle(1);
    Seconds(3.0f);
    EXPECT_EQ(Front(bike)->brakeTorque, 0.0f);
    EXPECT_EQ(Rear(bike)->brakeTorque, 0.0f);
    Throttle(0);
    Seconds(0.5f);  // the axis eases back to 0
    EXPECT_EQ(bike->accel, 0.0f);
    EXPECT_EQ(Front(bike)->brakeTorque, 3000.0f);
    EXPECT_EQ(Rear(bike)->brakeTorque, 3000.0f);
    // Even a light throttle must release the brakes completely: the 3000 hold depends on the
    // throttle being zero, not on how far it is open.
    Throttle(0.3f);
    Seconds(0.5f);
    EXPECT_EQ(Front(bike)->brakeTorque, 0.0f);
    EXPECT_EQ(Rear(bike)->brakeTorque, 0.0f);
}

TEST_F(TestTrack, BrakingFromSpeed100StopsTheBike) {
    Throttle(1);
    while (bike->speed < 100) Frames(1);
    const Vector3 from = bikeObject->transform()->position();
    // Negative throttle brakes a bike that rolls forward but drives it backwards from rest, so the
    // loop below ends at speed 1, before reversing can begin.
    Throttle(-1);
    float t = 0;
    while (bike->speed > 1 && t < 30) {
        Frames(1);
        t += 0.02f;
        // speed stays positive in reverse as well, so only the signed Forward() can show the bike
        // backing away.
        ASSERT_GE(Forward(), -0.5f);  // it stops, it does not turn round
        // The first 0.3 s are left out while the axis swings from 1 to -1, and so is the last
        // crawl below speed 2. In between, both wheels must have exactly brakePower.
        if (t > 0.3f && bike->speed > 2) {
            ASSERT_EQ(Front(bike)->brakeTorque, bike->bikeSetting.brakePower);
            ASSERT_EQ(Rear(bike)->brakeTorque, bike->bikeSetting.brakePower);
        }
    }
    const float distance = Vector3::Distance(from, bikeObject->transform()->position());
    printf("[figures] braking from speed 100: %.1f m in %.2f s\n", distance, t);
    EXPECT_LT(bike->speed, 1.0f);
    EXPECT_LT(t, 15.0f);
    EXPECT_GT(distance, 10.0f);
    EXPECT_LT(distance, 200.0f);
}

TEST_F(TestTrack, ReverseDrivesBackwardsUpToItsSpeedLimit) {
    // Starting far up the road leaves room behind for 20 s of reversing.
    Place({0, 0.9f, 1000});
    Seconds(0.5f);
    Throttle(-1);
    float top = 0;
    for (int i = 0; i < 50 * 20; ++i) {
        Frames(1);
        top = std::max(top, bike->speed);
    }
    EXPECT_EQ(bike->currentGear, 0);
    EXPECT_TRUE(bike->Backward);
    EXPECT_LT(Forward(), -5.0f);
    const float limit = bike->bikeSetting.LimitBackwardSpeed;
    // The limit is not a hard cap: the top speed may overshoot it by up to 4, but must come within
    // 5 of it.
    EXPECT_GT(top, limit - 5.0f);
    EXPECT_LT(top, limit + 4.0f);
    // pushing forward now brakes it
    Throttle(1);
    // 0.4 s lets the axis cross from -1 to 1 while the bike is still rolling backwards.
    Frames(20);
    EXPECT_EQ(Rear(bike)->brakeTorque, bike->bikeSetting.brakePower);
}

TEST_F(TestTrack, SteeringLockShrinksWithSpeed) {
    Steering(1);
    Seconds(0.5f);
    EXPECT_NEAR(Front(bike)->steerAngle, 30.0f, 0.01f);  // standstill: full lock
    EXPECT_EQ(Rear(bike)->steerAngle, 0.0f);
    Steering(0);
    Throttle(1);
    for (float target : {60.0f, 120.0f}) {
        while (bike->speed < target) Frames(1);
        Steering(1);
        Frames(12);
        // Lock is 30 degrees divided by speed / 30, with the divisor never below 1. At speed 60 it
        // is 30 / 2 = 15 degrees, at 120 it is 30 / 4 = 7.5. The eased bike->steer is used because
        // the input may not have reached 1 yet.
        const float expected = bike->steer * 30.0f / std::clamp(bike->speed / 30.0f, 1.0f, 30.0f);
        EXPECT_NEAR(Front(bike)->steerAngle, expected, 0.01f);
        EXPECT_LT(Front(bike)->steerAngle, 30.0f * 30.0f / target + 0.5f);
        Steering(0);
        // Lets the steering straighten before the bike accelerates to the next target.
        Frames(15);
    }
}

TEST_F(TestTrack, OffTheRampTheBikeFliesIsPulledDownAndLandsOnItsWheels) {
    // x = 30 lines the bike up with the ramp.
    Place({30, 0.9f, 0});
    Seconds(1.0f);
    Throttle(1);
    bool pulled = false, landed = false;
    float airTime = 0, longest = 0;
    for (int i = 0; i < 50 * 8; ++i) {
        // Taken before the step, so the difference afterwards is one frame's change in vertical
        // speed.
        const float vy = body->velocity().y;
        Frames(1);
        const bool air = !Front(bike)->isGrounded() && !Rear(bike)->isGrounded();
        // Setting BIKE_TRACE to anything prints the flight every fifth frame, that is every 0.1 s.
        if (std::getenv("BIKE_TRACE") && i % 5 == 0)
            printf("ramp t %.2f z %.1f y %.2f speed %.0f up %.2f fwd.y %.2f air %d\n", i * 0.02f,
                   bikeObject->transform()->position().z, bikeObject->transform()->position().y, bike->speed,
                   bikeObject->transform()->up().y, bikeObject->transform()->forward().y, air);
        if (air) {
            airTime += 0.02f;
            longest = std::max(longest, airTime);
            // in the air the centre of mass is raised and 10000 N pull on top of gravity
            const float pull = 9.81f + 0.9f * 10000.0f / body->mass;
            if (body->centerOfMass() == Vector3(0, 0.2f, 0) && body->velocity().y - vy < -0.02f * pull) pulled = true;
        } else {
            // longest is kept after touchdown while airTime restarts, so a landing counts only
            // after a flight of more than 0.25 s and with both wheels down in the same frame.
            if (longest > 0.25f && Front(bike)->isGrounded() && Rear(bike)->isGrounded()) landed = true;
            airTime = 0;
        }
    }
    Throttle(0);
    Seconds(3.0f);
    printf("[figures] ramp jump: %.2f s in the air\n", longest);
    EXPECT_GT(longest, 0.25f);
    EXPECT_TRUE(pulled);
    EXPECT_TRUE(landed);
    EXPECT_GT(bikeObject->transform()->position().z, 75.0f);  // it went over, not back down the ramp
    EXPECT_TRUE(Front(bike)->isGrounded());
    EXPECT_TRUE(Rear(bike)->isGrounded());
    EXPECT_GT(bikeObject->transform()->up().y, 0.99f);
    EXPECT_EQ(body->centerOfMass(), bike->bikeSetting.shiftCentre);
}

TEST_F(TestTrack, BoostDrainsAndRefillsItsReserveAndLiftsAWheelie) {
    Throttle(1);
    while (bike->speed < 70) Frames(1);
    ASSERT_GE(bike->currentGear, 2);
    ASSERT_TRUE(bike->shifmotor);
    Boost(true);
    Frames(2);
    EXPECT_TRUE(bike->shifting);
    EXPECT_EQ(bike->curTorque, bike->bikeSetting.shiftPower);
    const float before = bike->powerShift;
    Seconds(1.0f);
    EXPECT_NEAR(before - bike->powerShift, 20.0f, 1.0f);  // both wheel passes drain 10 per second
    EXPECT_GT(bike->Wheelie, 10.0f);
    float wheelie = 0;
    int frames = 0;
    // The cap of 500 frames is ample: at 20 per second even a reserve of 100 is gone in 5 s.
    while (bike->powerShift > 0 && frames++ < 50 * 10) {
        Frames(1);
        wheelie = std::max(wheelie, bike->Wheelie);
    }
    EXPECT_EQ(bike->powerShift, 0.0f);
    EXPECT_LE(wheelie, bike->bikeSetting.maxWheelie + 1.0f);
    EXPECT_GT(wheelie, bike->bikeSetting.maxWheelie - 1.0f);
    // shifmotor reacts to the empty reserve one frame later.
    Frames(1);
    EXPECT_FALSE(bike->shifmotor);  // empty: no boost until the reserve is above 20
    EXPECT_FALSE(bike->shifting);
    EXPECT_EQ(bike->curTorque, bike->bikeSetting.bikePower);
    Seconds(1.0f);  // still holding the key: it refills at 10 per second
    EXPECT_NEAR(bike->powerShift, 10.0f, 0.5f);
    EXPECT_FALSE(bike->shifting);
    // About 2.1 s of refilling at 10 per second gives roughly 21, just past the threshold of 20.
    Seconds(1.1f);
    EXPECT_TRUE(bike->shifmotor);
    Frames(2);
    EXPECT_TRUE(bike->shifting);  // above 20: boost again
    Boost(false);
    Seconds(2.0f);
    EXPECT_EQ(bike->Wheelie, 0.0f);
}

TEST_F(TestTrack, HandBrakeWithThrottleMovesSlipTowardsSlipBrake) {
    Throttle(1);
    Seconds(3.0f);
    EXPECT_NEAR(bike->slip, 1.0f, 0.01f);
    Throttle(0.5f);
    HandBrake(true);
    Seconds(0.3f);
    float last = bike->slip;
    // slip must still be rising at each half-second sample, so it approaches slipBrake gradually
    // and has not reached it by the end.
    for (int i = 0; i < 4; ++i) {
        Seconds(0.5f);
        EXPECT_GT(bike->slip, last);
        last = bike->slip;
    }
    EXPECT_GT(bike->slip, 1.5f);
    EXPECT_LT(bike->slip, bike->bikeSetting.slipBrake);
    EXPECT_EQ(Rear(bike)->brakeTorque, bike->bikeSetting.brakePower);
    // The hand brake overrides the half-open throttle: the rear wheel gets no drive at all.
    EXPECT_EQ(Rear(bike)->motorTorque, 0.0f);
    // Dividing by slip loosens only the rear: at slip 1.5 it keeps two thirds of its sideways
    // stiffness, while the front stays at the full setting.
    EXPECT_NEAR(Rear(bike)->sidewaysFriction.stiffness, bike->bikeSetting.stiffness / bike->slip, 1e-4f);
    EXPECT_EQ(Front(bike)->forwardFriction.stiffness, bike->bikeSetting.stiffness);
    HandBrake(false);
}

TEST_F(TestTrack, SlidingLaysSkidMarks) {
    Skidmarks* marks = FindObjectOfType<Skidmarks>();
    ASSERT_TRUE(marks);
    Frames(2);
    EXPECT_TRUE(marks->skidmake);
    EXPECT_TRUE(Rear(bike)->gameObject()->GetComponent<WheelSkidmarks>());
    Throttle(1);
    while (bike->speed < 60) Frames(1);
    EXPECT_EQ(marks->numMarks, 0);  // riding straight lays nothing
    HandBrake(true);
    Steering(1);
    // Counts wheel-frames, so one frame can add two. Checking it apart from numMarks tells a bike
    // that never slid from a slide that left no marks.
    int slides = 0;
    for (int i = 0; i < 150; ++i) {
        Frames(1);
        for (auto& w : bike->wheels) {
            WheelHit h;
            if (w.collider->GetGroundHit(h) && std::fabs(h.sidewaysSlip) > 0.4f) ++slides;
        }
    }
    HandBrake(false);
    Steering(0);
    EXPECT_GT(slides, 5);
    EXPECT_GT(marks->numMarks, 5);
    EXPECT_GT(marks->mesh()->triangles.size(), 0u);
    EXPECT_EQ(marks->mesh()->vertices.size(), marks->mesh()->colors.size());
}

TEST_F(TestTrack, NothingTurnsNaNInATenMinuteRideWithRandomInputs) {
    // The fixed seed repeats the same ride on each run with a given standard library; the
    // distributions may give other values on another one.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> axis(-1.0f, 1.0f);
    std::bernoulli_distribution coin(0.2);
    auto finite = [](Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); };
    for (int i = 0; i < 50 * 600; ++i) {
        if (i % 25 == 0) {
            // Maps the draw to 0 … 1 four times out of five and to -1 … 0 otherwise, so the bike
            // mostly drives forward. New inputs come every 25 frames, or 0.5 s.
            Throttle(axis(rng) * 0.5f + 0.5f * (coin(rng) ? -1.0f : 1.0f));
            Steering(axis(rng));
            HandBrake(coin(rng));
            Boost(coin(rng));
        }
        Frames(1);
        const Vector3 p = bikeObject->transform()->position();
        // ASSERT stops at the first bad frame, so the printed number is where the value went
        // wrong, not where it had spread to.
        ASSERT_TRUE(finite(p)) << "frame " << i;
        ASSERT_TRUE(finite(body->velocity()) && finite(body->angularVelocity())) << "frame " << i;
        for (float v : {bike->speed, bike->motorRPM, bike->wantedRPM, bike->slip, bike->steer, bike->steer2,
                        bike->MotorRotation, bike->Wheelie, bike->powerShift, bike->Pitch, Front(bike)->rpm(),
                        Rear(bike)->rpm(), Rear(bike)->motorTorque})
            ASSERT_TRUE(std::isfinite(v)) << "frame " << i;
        // keep it on the track: back to the start when it leaves the road
        if (std::fabs(p.x) > 45 || p.z > 3800 || p.z < -90 || p.y < -2) Place({0, 0.9f, 0});
    }
}

}  // namespace sc::test
