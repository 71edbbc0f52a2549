// Pointers on on-screen controls: several fingers at once, press/release pairing, clicks only
// when released over the pressed control, disabled and vanished controls.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/PointerTracker.h"

namespace sc {
namespace {

struct Recorder {
    std::vector<std::string> log;
    PointerTracker tracker{{[this](uint64_t t) { log.push_back("press " + std::to_string(t)); },
                            [this](uint64_t t) { log.push_back("release " + std::to_string(t)); },
                            [this](uint64_t t) { log.push_back("click " + std::to_string(t)); }}};
    Recorder() {
        // 1: throttle (right), 2: steering (left), 3: a disabled button, 4: a panel over part of 1.
        tracker.SetAreas({{UiBox::Rect(1000, 500, 200, 200), 1},
                          {UiBox::Rect(50, 500, 200, 200), 2},
                          {UiBox::Rect(500, 100, 200, 80), 3, false}});
    }
};

TEST(PointerTracker, TwoFingersHoldThrottleAndSteeringTogether) {
    Recorder r;
    r.tracker.Down(10, 1100, 600);
    r.tracker.Down(11, 150, 600);
    EXPECT_TRUE(r.tracker.IsPressed(1));
    EXPECT_TRUE(r.tracker.IsPressed(2));
    r.tracker.Move(10, 700, 300);  // thumb slides off the throttle: still held
    EXPECT_TRUE(r.tracker.IsPressed(1));
    r.tracker.Up(11, 150, 600);
    r.tracker.Up(10, 700, 300);  // lifted away from it: release, no click
    EXPECT_EQ(r.log, (std::vector<std::string>{"press 1", "press 2", "release 2", "click 2", "release 1"}));
}

TEST(PointerTracker, SameControlUnderTwoPointersReleasesOnTheLastOne) {
    Recorder r;
    r.tracker.Down(PointerTracker::kMouse, 1050, 550);
    r.tracker.Down(5, 1150, 650);
    r.tracker.Up(PointerTracker::kMouse, 1050, 550);
    EXPECT_TRUE(r.tracker.IsPressed(1));
    r.tracker.Up(5, 1150, 650);
    EXPECT_FALSE(r.tracker.IsPressed(1));
    EXPECT_EQ(r.log, (std::vector<std::string>{"press 1", "click 1", "release 1", "click 1"}));
}

TEST(PointerTracker, DisabledOrMissingControlsNeverPressOrClick) {
    Recorder r;
    r.tracker.Down(1, 600, 140);  // disabled button
    r.tracker.Up(1, 600, 140);
    r.tracker.Down(2, 640, 400);  // empty space
    r.tracker.Up(2, 640, 400);
    r.tracker.Up(3, 1100, 600);  // an up without a down
    EXPECT_TRUE(r.log.empty());
    EXPECT_EQ(r.tracker.HitTest(600, 140), 0u);
}

TEST(PointerTracker, TopmostAreaWinsAndAVanishedControlIsLetGo) {
    Recorder r;
    r.tracker.SetAreas({{UiBox::Rect(1000, 500, 200, 200), 1}, {UiBox::Rect(1000, 500, 100, 100), 4}});
    r.tracker.Down(1, 1050, 550);
    EXPECT_TRUE(r.tracker.IsPressed(4));
    r.tracker.SetAreas({{UiBox::Rect(1000, 500, 200, 200), 1}});  // panel closed while held
    EXPECT_FALSE(r.tracker.IsPressed(4));
    r.tracker.Up(1, 1050, 550);
    EXPECT_EQ(r.log, (std::vector<std::string>{"press 4", "release 4"}));
}

}  // namespace
}  // namespace sc
