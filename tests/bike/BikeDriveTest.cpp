/*
 * Rides one bike at full throttle until its speed levels off, recording each gear change and the
 * time to reach 100 on the way. The loop advances one frame of 0.02 s per pass, and the checks
 * afterwards require an orderly climb through the gears and a top speed that holds.
 */
#include <cmath>
#include <cstdio>

#include "tests/bike/TestTrack.h"

namespace sc::test {

TEST_F(TestTrack, FullThrottleShiftsUpAndSettlesAtTopSpeed) {
    Seconds(1.0f);
    Throttle(1);
    float zeroTo100 = -1, t = 0, top = 0;
    int highestGear = 0, lastGear = bike->currentGear;
    std::vector<int> sequence;
    float threeSecondsAgo = 0;
    for (int i = 0; i < 50 * 80; ++i) {
        // the top is reached slowly: go on until it stops rising
        if (i % 150 == 0) {
            // Speeds are compared every 150 frames, or 3 s, and only after 20 s, so a slow early
            // stretch cannot end the run; the first pass that qualifies is 1050, at about 21 s.
            if (t > 20 && bike->speed - threeSecondsAgo < 0.3f) break;
            threeSecondsAgo = bike->speed;
        }
        Frames(1);
        t += 0.02f;
        if (zeroTo100 < 0 && bike->speed >= 100) zeroTo100 = t;
        // Stores the new gear and updates lastGear in one step, so each change is listed once. The
        // starting gear is not listed, so the expected leading 1 must come from a shift into it.
        if (bike->currentGear != lastGear) sequence.push_back(lastGear = bike->currentGear);
        highestGear = std::max(highestGear, bike->currentGear);
        top = std::max(top, bike->speed);
        if (getenv("BIKE_TRACE") && i % 50 == 0)
            { WheelHit h0, h1; bike->wheels[0].collider->GetGroundHit(h0); bike->wheels[1].collider->GetGroundHit(h1); auto* r = bike->wheels[1].collider.Get(); printf("t %5.1f speed %6.1f gear %d rpm %6.0f wrpm %.0f N %.0f %.0f fs %.2f ss %.2f mt %.0f bt %.0f st %.2f y %.3f pitch %.1f x %.2f z %.1f\n", t, bike->speed, bike->currentGear, bike->motorRPM, r->rpm(), h0.force, h1.force, h1.forwardSlip, h1.sidewaysSlip, r->motorTorque, r->brakeTorque, r->forwardFriction.stiffness, bikeObject->transform()->position().y, bikeObject->transform()->eulerAngles().x, bikeObject->transform()->position().x, bikeObject->transform()->position().z); }
    }
    const float settled = bike->speed;
    Seconds(3.0f);
    printf("[figures] top speed %.1f, 0-100 in %.2f s\n", bike->speed, zeroTo100);
    EXPECT_EQ(highestGear, 5);
    EXPECT_EQ(sequence, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_GT(zeroTo100, 0.0f);
    EXPECT_NEAR(bike->speed, settled, 1.0f);  // settled
    EXPECT_GT(bike->speed, 120.0f);
    EXPECT_LT(bike->speed, 220.0f);
}

}  // namespace sc::test
