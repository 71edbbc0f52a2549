// Tutorial messages and the reports that move them on.
#include "LevelTestSupport.h"

#include "game/level/GameTutorial.h"

using namespace sc;
using namespace sc::test;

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

    Time::SetTimeScale(0);
    Click("/HUD/Tutorial/Msg1/Done");  // the message's own button reports 1
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f) << "a report lets the game run again";
    EXPECT_FALSE(Shown("/HUD/Tutorial/Msg1"));
    EXPECT_FALSE(Shown("/HUD/Tutorial/Frame"));
    tut->ShowInstruction(2);  // in the pause before message 2: ignored
    Seconds(2.9f);
    EXPECT_FALSE(Shown("/HUD/Tutorial/Msg2"));
    Seconds(0.15f);
    EXPECT_TRUE(Shown("/HUD/Tutorial/Msg2"));
    EXPECT_TRUE(Shown("/HUD/Tutorial/Frame"));
    EXPECT_EQ(tut->x, 2);

    tut->ShowInstruction(2);
    Seconds(3.05f);
    EXPECT_TRUE(Shown("/HUD/Tutorial/Msg3"));
    EXPECT_EQ(lm().Objectives, 1);
    tut->ShowInstruction(3);
    Seconds(2.9f);
    EXPECT_EQ(lm().Objectives, 1);
    Seconds(0.15f);
    EXPECT_EQ(lm().Objectives, 0);
    EXPECT_TRUE(lm().OutcomeStarted());
    EXPECT_FALSE(Shown("/HUD/Tutorial/Frame"));
    Seconds(2.0f);
    EXPECT_TRUE(Shown("/HUD/LevelComplete"));
}
