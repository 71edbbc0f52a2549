// Tutorial messages and the reports that move them on.
#include "LevelTestSupport.h"

#include "engine/input/Input.h"
#include "game/level/GameTutorial.h"

using namespace sc;
using namespace sc::test;

// A report counts only if it carries the number of the message on screen, and the next box comes
// up after a pause of 3 s. The test walks through the messages by calling the report itself, then
// wins with a kill.
TEST_F(LevelScene, TutorialMessagesWaitForTheirOwnReportAndTheLastOneWinsTheLevel) {
    Play(true, 1);
    PassCutScene();
    CloseInstruction();
    Frame();
    auto* tut = Obj("/Levels/L1/Tutorial")->GetComponent<GameTutorial>();
    EXPECT_TRUE(Shown("/HUD/Tutorial/Frame"));
    EXPECT_TRUE(Shown("/HUD/Tutorial/Msg1"));
    EXPECT_EQ(tut->x, 1);
    EXPECT_TRUE(tut->nextMsg);

    tut->ShowInstruction(2);  // not the one shown
    EXPECT_TRUE(Shown("/HUD/Tutorial/Msg1"));
    EXPECT_EQ(tut->x, 1);

    // Time is stopped by hand first, since otherwise the check for a scale of 1 would pass without
    // the report doing a thing.
    Time::SetTimeScale(0);
    Click("/HUD/Tutorial/Msg1/Done");  // the message's own button reports 1
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f) << "a report lets the game run again";
    EXPECT_FALSE(Shown("/HUD/Tutorial/Msg1"));
    EXPECT_FALSE(Shown("/HUD/Tutorial/Frame"));
    // During the pause x has already moved on to 2, so the number alone would match. If this
    // report were taken, message 2 would be passed before it was ever shown.
    tut->ShowInstruction(2);  // in the pause before message 2: ignored
    // 2.9 s and then 0.15 s more bracket the 3 s pause from both sides.
    Seconds(2.9f);
    EXPECT_FALSE(Shown("/HUD/Tutorial/Msg2"));
    Seconds(0.15f);
    EXPECT_TRUE(Shown("/HUD/Tutorial/Msg2"));
    EXPECT_TRUE(Shown("/HUD/Tutorial/Frame"));
    EXPECT_EQ(tut->x, 2);

    const int last = static_cast<int>(tut->Instruction.size());
    // Starts at 2 because message 1 is done, and stops before the last one, which has no message
    // after it to look for.
    for (int n = 2; n < last; ++n) {
        tut->ShowInstruction(n);  // OK, as the message's button reports it
        Seconds(3.05f);
        EXPECT_TRUE(Shown("/HUD/Tutorial/Msg" + std::to_string(n + 1)));
    }
    EXPECT_EQ(lm().Objectives, 2);
    tut->ShowInstruction(last);
    // The last report waits out the same pause before it takes its objective: still 2 after 2.9 s,
    // 1 after 3.05 s.
    Seconds(2.9f);
    EXPECT_EQ(lm().Objectives, 2);
    Seconds(0.15f);
    EXPECT_EQ(lm().Objectives, 1) << "the lessons are one objective, the slow car's gangster the other";
    EXPECT_FALSE(lm().OutcomeStarted());
    EXPECT_FALSE(Shown("/HUD/Tutorial/Frame"));
    Kill();
    EXPECT_TRUE(lm().OutcomeStarted());
    Seconds(2.0f);
    EXPECT_TRUE(Shown("/HUD/LevelComplete"));
}

// Played as a new player plays it: each message goes once its control is used, with no OK pressed.
TEST_F(LevelScene, EachTutorialMessageMovesOnWhenThePlayerDoesWhatItAsks) {
    Play(true, 1);
    PassCutScene();
    CloseInstruction();
    Frame();
    auto* tut = Obj("/Levels/L1/Tutorial")->GetComponent<GameTutorial>();
    // The steps below are written for exactly seven messages, so another count ends the test here.
    ASSERT_EQ(tut->Instruction.size(), 7u);
    // x moves on as soon as the control is used, while the next box needs the pause, hence the
    // wait between the two checks.
    auto expectNext = [&](int done, const char* what) {
        EXPECT_FALSE(Shown("/HUD/Tutorial/Msg" + std::to_string(done))) << what;
        EXPECT_EQ(tut->x, done + 1) << what;
        Seconds(3.05f);
        if (done < 7) {
            EXPECT_TRUE(Shown("/HUD/Tutorial/Msg" + std::to_string(done + 1))) << "after " << what;
        }
    };
    auto hold = [&](const char* axis, float value, float seconds) {
        Input::SetAxis(axis, value);
        Seconds(seconds);
        Input::SetAxis(axis, 0);
    };

    ASSERT_TRUE(Shown("/HUD/Tutorial/Msg1"));
    Seconds(2);
    EXPECT_TRUE(Shown("/HUD/Tutorial/Msg1")) << "waiting does not pass a message";
    // The axis stays down over both checks: 0.3 s is too short, 1.0 s in all is enough.
    Input::SetAxis("Vertical", 1);
    Seconds(0.3f);
    EXPECT_TRUE(Shown("/HUD/Tutorial/Msg1")) << "a tap is not holding the throttle";
    Seconds(0.7f);
    Input::SetAxis("Vertical", 0);
    expectNext(1, "the throttle held");

    // Held longer than message 1 needed, so message 2 staying up is due to the wrong control and
    // not to a short press.
    Input::SetAxis("Vertical", 1);
    Seconds(1.5f);
    EXPECT_TRUE(Shown("/HUD/Tutorial/Msg2")) << "the throttle does not steer";
    Input::SetAxis("Vertical", 0);
    hold("Horizontal", -1, 1.2f);
    expectNext(2, "steering");

    hold("Vertical", -1, 1.0f);
    expectNext(3, "braking");

    Input::PressKey("left shift");
    Seconds(1.0f);
    Input::ReleaseKey("left shift");
    expectNext(4, "boosting");

    Click("/HUD/Controls/Riding/BikeExit");
    Seconds(1.0f);
    EXPECT_TRUE(lm().IsEqipedMode);
    expectNext(5, "getting off");

    Seconds(1.0f);
    EXPECT_TRUE(Shown("/HUD/Tutorial/Msg6")) << "standing is not shooting";
    Input::PressKey("f");
    Seconds(0.5f);
    Input::ReleaseKey("f");
    Seconds(0.2f);
    expectNext(6, "a shot");

    EXPECT_TRUE(Shown("/HUD/Tutorial/Msg7"));
    Click("/HUD/Controls/OnFoot/BikeSpawn");
    Seconds(2.0f);
    EXPECT_FALSE(lm().IsEqipedMode);
    EXPECT_FALSE(Shown("/HUD/Tutorial/Msg7")) << "back on the bike";
    // With the 2 s above this makes 3.5 s since the click, enough for mounting and for the pause
    // before the objective falls.
    Seconds(1.5f);
    EXPECT_EQ(lm().Objectives, 1) << "the tutorial is done; the slow car is left";
    EXPECT_FALSE(lm().OutcomeStarted());
}
