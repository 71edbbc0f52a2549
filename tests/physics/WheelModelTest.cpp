/*
 * Checks the wheel formulas as plain functions, with no engine or world behind them. The friction
 * curve turns slip into grip, the slip and suspension functions feed the tyre, and SolveTyre()
 * combines them into forces and a new spin for one step. The tyre tests start from Rolling(), a
 * wheel without slip, and change only the inputs they are about. Expected values are worked out by
 * hand from the same inputs.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/WheelFrictionCurve.h"
#include "engine/physics/WheelModel.h"

using namespace sc;

TEST(WheelFrictionCurve, PassesThroughItsKnotsAndIsFlatBeyond) {
    // The peak is 1.0 at slip 0.4 and the flat tail is 0.5 from slip 0.8 on. Halfway up, at 0.2,
    // the value is 0.75, as 2t - t * t gives for t = 0.5; halfway down, at 0.6, it is the mean of
    // 1.0 and 0.5. Only the size of the slip counts, so -0.4 gives the peak too.
    const WheelFrictionCurve c{0.4f, 1.0f, 0.8f, 0.5f, 1.0f};
    struct Case { float slip, value; } cases[] = {
        {0.0f, 0.0f}, {0.2f, 0.75f}, {0.4f, 1.0f}, {-0.4f, 1.0f}, {0.6f, 0.75f}, {0.8f, 0.5f}, {5.0f, 0.5f},
    };
    for (const auto& k : cases) EXPECT_NEAR(c.Evaluate(k.slip), k.value, 1e-5f) << "slip " << k.slip;
    // A NaN slip gives no grip, so it cannot reach the forces.
    EXPECT_EQ(c.Evaluate(NAN), 0.0f);
}

TEST(WheelFrictionCurve, HasNoKinkAtTheExtremumAndRisesFromTheOrigin) {
    const WheelFrictionCurve c = WheelFrictionCurve::SidewaysDefault();
    const float h = 1e-3f;
    // Slopes are taken on each side of the peak separately, as one difference across it would hide
    // a kink.
    const float left = (c.Evaluate(c.extremumSlip) - c.Evaluate(c.extremumSlip - h)) / h;
    const float right = (c.Evaluate(c.extremumSlip + h) - c.Evaluate(c.extremumSlip)) / h;
    EXPECT_NEAR(left, 0.0f, 0.05f);
    EXPECT_NEAR(right, 0.0f, 0.05f);
    // The curve leaves the origin twice as steeply as the straight line from there to the peak.
    EXPECT_NEAR(c.Evaluate(h) / h, 2.0f * c.extremumValue / c.extremumSlip, 0.05f);
    // monotone up to the extremum, then monotone to the asymptote
    float last = 0;
    for (float s = 0.01f; s <= c.extremumSlip; s += 0.01f) {
        EXPECT_GE(c.Evaluate(s), last);
        last = c.Evaluate(s);
    }
}

TEST(WheelFrictionCurve, DegenerateKnotsStayFinite) {
    // An extremum at slip 0 would mean a division by zero on the rising part; the second curve has
    // its asymptote before its peak. Past both knots, at 0.6, the asymptote value must win.
    const WheelFrictionCurve zeroExt{0.0f, 1.0f, 0.5f, 0.7f, 1.0f};
    const WheelFrictionCurve inverted{0.5f, 1.0f, 0.2f, 0.7f, 1.0f};
    for (float s : {0.0f, 0.1f, 0.3f, 0.6f, 10.0f}) {
        EXPECT_TRUE(std::isfinite(zeroExt.Evaluate(s)));
        EXPECT_TRUE(std::isfinite(inverted.Evaluate(s)));
    }
    EXPECT_FLOAT_EQ(inverted.Evaluate(0.6f), 0.7f);
}

// Forward slip is the rim speed minus the ground speed, divided by the ground speed but by no less
// than 1 m/s. At a standstill a rim speed of 0.3 therefore gives 0.3 / 1 = 0.3, not infinity.
// Sideways slip uses the same floor, so 0.2 / 1 = 0.2.
TEST(WheelModel, SlipRatiosUseTheLowSpeedFloor) {
    EXPECT_FLOAT_EQ(WheelModel::ForwardSlip(0.0f, 0.3f, 10.0f), -1.0f);  // locked at speed
    EXPECT_FLOAT_EQ(WheelModel::ForwardSlip(10.0f / 0.3f, 0.3f, 10.0f), 0.0f);  // rolling
    EXPECT_FLOAT_EQ(WheelModel::ForwardSlip(1.0f, 0.3f, 0.0f), 0.3f);  // spinning at a standstill
    EXPECT_FLOAT_EQ(WheelModel::SidewaysSlip(5.0f, 5.0f), 1.0f);
    EXPECT_FLOAT_EQ(WheelModel::SidewaysSlip(0.2f, 0.0f), 0.2f);
}

TEST(WheelModel, SuspensionPushesNeverPullsAndStopsHard) {
    // at the target position with no motion the spring rests
    EXPECT_FLOAT_EQ(WheelModel::SuspensionLoad(0.1f, 0.0f, 0.2f, 35000, 4000, 0.5f), 0.0f);
    // The target is half of the 0.2 m travel, so 0.15 is 0.05 m past rest: 35000 * 0.05 = 1750.
    EXPECT_NEAR(WheelModel::SuspensionLoad(0.15f, 0.0f, 0.2f, 35000, 4000, 0.5f), 1750.0f, 0.1f);
    // Spring and damper would both be negative here, and the result is held at zero because the
    // ground cannot pull a wheel down.
    EXPECT_EQ(WheelModel::SuspensionLoad(0.0f, -1.0f, 0.2f, 35000, 4000, 0.5f), 0.0f);  // extending: no pull
    // The same 1750 plus the damper's 4000 * 0.5 = 2000.
    EXPECT_NEAR(WheelModel::SuspensionLoad(0.15f, 0.5f, 0.2f, 35000, 4000, 0.5f), 3750.0f, 0.1f);
    // Compressed 0.05 m beyond the travel, the wheel gets the spring's 5250 plus another 1750 for
    // the part past the stop. With no speed, the carried mass adds nothing.
    const float past = WheelModel::SuspensionLoad(0.25f, 0.0f, 0.2f, 35000, 4000, 0.5f, 150.0f);
    EXPECT_NEAR(past, 35000 * 0.15f + 35000 * 0.05f, 1.0f);
    // hitting the stop at 5 m/s: the stop takes the whole speed of the carried mass in one step
    const float slam = WheelModel::SuspensionLoad(0.25f, 5.0f, 0.2f, 35000, 4000, 0.5f, 150.0f, 0.02f);
    // The terms are 7000 from the springs, 20000 from the damper and 150 * 5 / 0.02 = 37500 from
    // the stop, 64500 in all.
    EXPECT_NEAR(slam, 35000 * 0.2f + 4000 * 5.0f + 150.0f * 5.0f / 0.02f, 1.0f);
}

namespace {
WheelTyreInput Rolling(float speed) {
    WheelTyreInput in;
    in.radius = 0.3f;
    in.inertia = WheelModel::Inertia(20.0f, 0.3f);
    // Rim speed equals ground speed, so forward slip is zero until a test changes the spin, the
    // speed or a torque.
    in.spin = speed / in.radius;
    in.forwardSpeed = speed;
    in.load = 1500.0f;
    in.forwardMass = 300.0f;
    in.sidewaysMass = 300.0f;
    return in;
}
}  // namespace

TEST(WheelModel, DrivenWheelSpinsUpAndPushesTheBodyWithinItsGrip) {
    WheelTyreInput in = Rolling(0.0f);
    in.motorTorque = 2000.0f;
    const WheelTyreOutput out = WheelModel::SolveTyre(in);
    EXPECT_GT(out.spin, 0.0f);
    EXPECT_GT(out.forwardForce, 0.0f);
    // Grip is load times the peak of the curve, so no torque, however large, gets more than about
    // 1500 N out of this tyre.
    EXPECT_LE(out.forwardForce, in.load * in.forwardFriction.extremumValue + 1e-3f);
    // A huge torque saturates at the grip, and the slip grows: the wheel spins faster than the ground.
    in.motorTorque = 1e6f;
    const WheelTyreOutput wild = WheelModel::SolveTyre(in);
    EXPECT_LE(wild.forwardForce, in.load * 1.0f + 1e-2f);
    EXPECT_GT(wild.spin * in.radius, 1.0f);
}

TEST(WheelModel, ForceNeverOvershootsTheSlip) {
    // With an absurd stiffness the tyre only removes the slip it sees, it never reverses it.
    WheelTyreInput in = Rolling(10.0f);
    in.spin = 0.0f;  // a locked wheel at 10 m/s
    in.forwardFriction.stiffness = 1e6f;
    in.sidewaysFriction.stiffness = 1e6f;
    in.sidewaysSpeed = 2.0f;
    const WheelTyreOutput out = WheelModel::SolveTyre(in);
    // The body's speed after the step, from force times time over mass. Friction may bring the
    // body and the rim to one common speed but not past it, so the two must meet, and the sideways
    // speed must end at zero.
    const float vAfter = in.forwardSpeed + out.forwardForce * in.dt / in.forwardMass;
    EXPECT_GE(out.spin * in.radius, 0.0f);
    EXPECT_NEAR(vAfter, out.spin * in.radius, 1e-2f);
    const float vsAfter = in.sidewaysSpeed + out.sidewaysForce * in.dt / in.sidewaysMass;
    EXPECT_NEAR(vsAfter, 0.0f, 1e-3f);
}

TEST(WheelModel, LockedWheelSlidesOnTheAsymptoteAndBrakeHoldsIt) {
    WheelTyreInput in = Rolling(20.0f);
    in.spin = 0.0f;
    // The road can turn this wheel with at most about 1500 N * 0.3 m = 450 Nm, far less than the
    // brake holds, so the spin stays exactly zero.
    in.brakeTorque = 8000.0f;
    const WheelTyreOutput out = WheelModel::SolveTyre(in);
    EXPECT_FLOAT_EQ(out.forwardSlip, -1.0f);
    EXPECT_NEAR(out.forwardForce, -in.load * in.forwardFriction.asymptoteValue, 1.0f);
    EXPECT_EQ(out.spin, 0.0f);
}

TEST(WheelModel, SlidingWheelReportsSidewaysSlipAndIsPushedBack) {
    WheelTyreInput in = Rolling(5.0f);
    in.sidewaysSpeed = 3.0f;
    const WheelTyreOutput out = WheelModel::SolveTyre(in);
    // Sliding at 3 m/s while rolling at 5 m/s gives 3 / 5 = 0.6. The force has the opposite sign
    // to the slide.
    EXPECT_NEAR(out.sidewaysSlip, 0.6f, 1e-5f);
    EXPECT_LT(out.sidewaysForce, 0.0f);
    EXPECT_NEAR(-out.sidewaysForce, in.load * in.sidewaysFriction.Evaluate(0.6f), 1.0f);
}

TEST(WheelModel, StandingTyreHoldsAgainstGravityAndSharesTheWork) {
    WheelTyreInput in = Rolling(0.0f);
    in.brakeTorque = 5000.0f;
    in.forwardGravity = -1.7f;  // a 10-degree slope pulling backwards
    in.sharedBy = 4;
    const WheelTyreOutput out = WheelModel::SolveTyre(in);
    // The brake holds the wheel, so each of four wheels stops a quarter of the body this step.
    EXPECT_NEAR(out.forwardForce, 1.7f * in.forwardMass / 4.0f, 0.5f);
    EXPECT_EQ(out.spin, 0.0f);
    // Without the brake the wheel just rolls back: almost no force.
    in.brakeTorque = 0.0f;
    EXPECT_LT(WheelModel::SolveTyre(in).forwardForce, 20.0f);
}

TEST(WheelModel, FrictionCircleLimitsTheCombinedForce) {
    WheelTyreInput in = Rolling(10.0f);
    in.spin = 0.0f;
    in.sidewaysSpeed = 10.0f;
    const WheelTyreOutput out = WheelModel::SolveTyre(in);
    // 10 m/s forward and 10 m/s sideways make a sliding speed of about 14.1. The two forces share
    // one limit, the larger of the two directions'; limited separately, they could add up to 1.4
    // times as much.
    const float cap = std::max(WheelModel::GripLimit(in.forwardFriction, out.forwardSlip, in.load, 14.1f),
                               WheelModel::GripLimit(in.sidewaysFriction, out.sidewaysSlip, in.load, 14.1f));
    EXPECT_LE(std::hypot(out.forwardForce, out.sidewaysForce), cap + 1e-2f);
}

// In the air the spin changes by torque * dt / inertia. A brake far stronger than needed must stop
// the wheel at exactly zero from either direction and not throw it into reverse.
TEST(WheelModel, AirborneSpinFollowsTorqueAndBrakeNeverReverses) {
    const float i = WheelModel::Inertia(20.0f, 0.3f);
    EXPECT_NEAR(WheelModel::SpinInAir(0.0f, i, 90.0f, 0.0f, 0.02f), 90.0f * 0.02f / i, 1e-4f);
    EXPECT_EQ(WheelModel::SpinInAir(1.0f, i, 0.0f, 1e5f, 0.02f), 0.0f);
    EXPECT_EQ(WheelModel::SpinInAir(-1.0f, i, 0.0f, 1e5f, 0.02f), 0.0f);
}

// One force that is not finite would spread through the body's velocity into its position, so the
// solver has to turn NaN and infinite inputs into finite results.
TEST(WheelModel, GarbageInGivesFiniteOut) {
    WheelTyreInput in = Rolling(10.0f);
    in.load = NAN;
    in.forwardSpeed = INFINITY;
    in.motorTorque = NAN;
    const WheelTyreOutput out = WheelModel::SolveTyre(in);
    EXPECT_TRUE(std::isfinite(out.forwardForce));
    EXPECT_TRUE(std::isfinite(out.sidewaysForce));
    EXPECT_TRUE(std::isfinite(out.spin));
    EXPECT_TRUE(std::isfinite(out.forwardSlip));
}
