#include <gtest/gtest.h>

#include "engine/core/Math.h"

using namespace sc;

namespace {
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
float AngleBetween(Quaternion a, Quaternion b) { return Quaternion::Angle(a, b); }
}  // namespace

TEST(Math, EulerAppliesZThenXThenY) {
    // 90 about z takes x to y; then 90 about x takes y to z; then 90 about y takes z to x.
    Quaternion q = Quaternion::Euler(90, 90, 90);
    ExpectNear(q * Vector3::right(), Vector3::right());
    // Left-handed: 90 about y turns forward (z) to the right (x).
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right());
    // 90 about x tips forward down.
    ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::forward(), Vector3::down());
}

TEST(Math, EulerRoundTrips) {
    const Vector3 cases[] = {{0, 0, 0},    {10, 20, 30},  {-30, 45, 170}, {80, -100, 5},
                             {89.9f, 0, 0}, {-89.9f, 200, 10}, {0, 359, 0}, {45, 45, 45}};
    for (Vector3 e : cases) {
        Quaternion q = Quaternion::Euler(e);
        Vector3 back = q.eulerAngles();
        EXPECT_LT(AngleBetween(q, Quaternion::Euler(back)), 0.05f) << ToString(e) << " -> " << ToString(back);
        EXPECT_GE(back.x, 0);
        EXPECT_LT(back.y, 360);
    }
    // Straight up or down folds z into y but still rebuilds the rotation.
    Quaternion lock = Quaternion::Euler(90, 30, 20);
    EXPECT_LT(AngleBetween(lock, Quaternion::Euler(lock.eulerAngles())), 0.1f);
}

TEST(Math, AngleHelpersTakeTheShortWay) {
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350, 10, 0.5f), 360);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10, 350), -20);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0, 180), 180);
    EXPECT_FLOAT_EQ(Mathf::Repeat(-1, 360), 359);
    EXPECT_FLOAT_EQ(Mathf::Repeat(720, 360), 0);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(9, 10, 3), 10);
    EXPECT_FLOAT_EQ(Mathf::Clamp(5, 0, 1), 1);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2, 4, 3), 0.5f);
}

TEST(Math, SmoothDampAngleSettlesWithoutOvershoot) {
    float a = 350, vel = 0;
    float maxSeen = 0;
    for (int i = 0; i < 300; ++i) {
        a = Mathf::SmoothDampAngle(a, 20, vel, 0.3f, 1.0f / 60);
        float d = Mathf::DeltaAngle(a, 20);
        maxSeen = std::max(maxSeen, -d);  // past the target
    }
    EXPECT_NEAR(Mathf::DeltaAngle(a, 20), 0, 0.01f);
    EXPECT_LT(maxSeen, 0.01f);
}

TEST(Math, LookRotationAndLerp) {
    Quaternion q = Quaternion::LookRotation({1, 0, 1});
    ExpectNear(q * Vector3::forward(), Vector3{1, 0, 1}.normalized());
    ExpectNear(q * Vector3::up(), Vector3::up());
    Quaternion a = Quaternion::Euler(0, 0, 0), b = Quaternion::Euler(0, 90, 0);
    EXPECT_NEAR(AngleBetween(Quaternion::Lerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0)), 0, 0.1f);
    // The shorter arc even when the quaternions sit on opposite hemispheres.
    Quaternion nb{-b.x, -b.y, -b.z, -b.w};
    EXPECT_NEAR(AngleBetween(Quaternion::Lerp(a, nb, 0.5f), Quaternion::Euler(0, 45, 0)), 0, 0.1f);
}
