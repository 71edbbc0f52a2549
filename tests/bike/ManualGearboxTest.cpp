/*
 * Works the bike's manual gearbox with the page up and page down keys and the throttle, then reads
 * back the gear index, the neutral flag and the wheel forces. The fixture first lets the base
 * set-up build the bike, then turns the automatic gearbox off and puts the bike in neutral, so
 * each test starts from there.
 */
#include "tests/bike/TestTrack.h"

namespace sc::test {

namespace {
// Both fields are compared together because index 0 stands for two positions: {0, true} is neutral
// and {0, false} is reverse.
struct Position {
    int gear;
    bool neutral;
    bool operator==(const Position&) const = default;
};
}  // namespace

class ManualTrack : public TestTrack {
protected:
    void SetUp() override {
        TestTrack::SetUp();
        // the same bike with the manual gearbox, as its set-up leaves it
        bike->bikeSetting.automaticGear = false;
        bike->NeutralGear = true;
        bike->currentGear = 0;
    }
    // One frame with the key down is one shift; the wait after it keeps this press from blocking
    // the next.
    void Key(const char* key) {
        Input::PressKey(key);
        Frames(1);
        Input::ReleaseKey(key);
        Seconds(1.1f);  // past the up-shift delay
    }
    Position Now() const { return {bike->currentGear, bike->NeutralGear}; }
};

TEST_F(ManualTrack, SequenceIsReverseNeutralOneToFiveAndBack) {
    EXPECT_EQ(Now(), (Position{0, true}));  // starts in neutral
    Key("page down");
    EXPECT_EQ(Now(), (Position{0, false}));  // reverse
    Key("page down");
    EXPECT_EQ(Now(), (Position{0, false}));  // nothing below reverse
    Key("page up");
    EXPECT_EQ(Now(), (Position{0, true}));
    for (int g = 1; g <= 5; ++g) {
        Key("page up");
        EXPECT_EQ(Now(), (Position{g, false}));
    }
    Key("page up");
    EXPECT_EQ(Now(), (Position{5, false}));  // top gear
    for (int g = 4; g >= 1; --g) {
        Key("page down");
        EXPECT_EQ(Now(), (Position{g, false}));
    }
    Key("page down");
    EXPECT_EQ(Now(), (Position{0, true}));
    Key("page down");
    EXPECT_EQ(Now(), (Position{0, false}));
}

TEST_F(ManualTrack, UpShiftBlocksTheDownShiftOfTheSameFrame) {
    Input::PressKey("page up");
    Input::PressKey("page down");
    Frames(1);
    Input::ReleaseAll();
    // From neutral the up-shift gives gear 1; had the down-shift been taken as well, the bike
    // would not have stayed there.
    EXPECT_EQ(Now(), (Position{1, false}));
    // shiftDelay is compared with the level clock, so it is a point in time and not a duration.
    EXPECT_GT(bike->shiftDelay, Time::timeSinceLevelLoad());
}

TEST_F(ManualTrack, NeutralRevsTheEngineButDrivesNothing) {
    Throttle(1);
    Seconds(2.0f);
    EXPECT_EQ(bike->wheels[1].collider->motorTorque, 0.0f);
    EXPECT_GT(bike->motorRPM, 1000.0f);
    EXPECT_LT(bike->speed, 1.0f);
    // pushing forward in neutral brakes both wheels (neutral shares index 0 with reverse)
    EXPECT_EQ(bike->wheels[0].collider->brakeTorque, bike->bikeSetting.brakePower);
}

TEST_F(ManualTrack, GearKeysNeedActiveControl) {
    bike->activeControl = false;
    Key("page up");
    EXPECT_EQ(Now(), (Position{0, true}));
}

}  // namespace sc::test
