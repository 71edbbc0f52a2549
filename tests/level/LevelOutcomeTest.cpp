// The referee: countdown, outcome, progress and coins, pause, leaving the level, feedback.
#include "LevelTestSupport.h"

#include "engine/audio/AudioSource.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

using namespace sc;
using namespace sc::test;

namespace {
// Looked up anew on each call, because a pointer kept from one level would not outlast the loading
// of the next. The text must exist, since the result is used unchecked.
Text* TimerText() { return SceneLoader::FindLive("/HUD/Display/Timer/Text")->GetComponent<Text>(); }
// Compares with pure red exactly and leaves the alpha out.
bool IsRed(const Text* t) { return t->color.r == 1.0f && t->color.g == 0.0f && t->color.b == 0.0f; }
AudioSource* Fx() { return SceneLoader::FindLive("/Audio/FX")->GetComponent<AudioSource>(); }
// Counts the one-shots still in the list with exactly this clip path, skipping entries without a
// clip.
int OneShotsOf(const std::string& clip) {
    int n = 0;
    for (auto& s : Fx()->oneShots())
        if (s.clip && s.clip->Path() == clip) ++n;
    return n;
}
// How many one-shots the outcome source was asked to play (a stop clears the list, not the count).
uint64_t ShotsPlayed() { return Fx()->oneShots().empty() ? 0 : Fx()->oneShots().back().id; }
// Level 8 of the first chapter as these tests want it: won by one kill, within 20 s.
void OneKillIn20Seconds(Json& record) {
    // Only these two fields are replaced; the rest of the level's record stays as the scene has
    // it.
    record["Objective"] = 1;
    record["LevelTime"] = 20;
}
}  // namespace

// Follows one countdown through its 150 ticks: one in the first frame, then one a second. The
// waits are chosen to stop on each side of the two turning points, 15 and 0.
TEST_F(LevelScene, TheCountdownShowsItsFirstTickAtOnceTurnsRedAtFifteenAndLosesAtZero) {
    Play(false, 4);  // 150 s, direct
    Frame();         // first frame: the first tick
    EXPECT_EQ(TimerText()->text, "02:29");
    EXPECT_TRUE(Shown("/HUD/Display/Timer"));
    // 149 left after the first tick, less 133, gives 16: the last value before the colour and the
    // warning sound change.
    Seconds(133.0f);
    EXPECT_EQ(TimerText()->text, "00:16");
    EXPECT_FALSE(IsRed(TimerText()));
    EXPECT_FALSE(Shown("/Audio/CountDown"));
    Seconds(1.0f);  // 134 ticks after the first
    EXPECT_EQ(TimerText()->text, "00:15");
    EXPECT_TRUE(IsRed(TimerText()));
    EXPECT_TRUE(Shown("/Audio/CountDown"));

    // 15 less 14 leaves 1, and the level is still undecided one tick before the end.
    Seconds(14.0f);
    EXPECT_EQ(TimerText()->text, "00:01");
    EXPECT_TRUE(gm().GameStatus.empty());
    Seconds(1.0f);
    EXPECT_EQ(TimerText()->text, "00:00");
    EXPECT_EQ(gm().GameStatus, "Loose");
    // The warning sound stops with the loss, and the sound of losing takes over.
    EXPECT_FALSE(Shown("/Audio/CountDown"));
    EXPECT_EQ(OneShotsOf("sounds/lose.wav"), 1);
    EXPECT_FALSE(Shown("/HUD/LevelFailed")) << "the panel follows 2 s later";
    Seconds(2.0f);
    EXPECT_TRUE(Shown("/HUD/LevelFailed"));
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(Notices("TestADShowNative", "104"), 1u);
    EXPECT_FALSE(lm().IsInvoking("GameTimer")) << "the outcome cancels the countdown";
}

TEST_F(LevelScene, ACountdownThatIsNotWholeSecondsStopsBelowZeroAndNeverLoses) {
    // The list counts from 0, so entry 4 is level 5. The patch has to be in place before the level
    // is loaded.
    PatchDirector([](Json& d) { d["Levels"][4]["LevelTime"] = 40.5; });
    Play(true, 5);  // 40.5 s after a 2-s cut scene
    PassCutScene();
    // Longer than the 41 ticks it takes to get below zero, so a late loss would have shown itself.
    Seconds(45.0f);
    EXPECT_LT(lm().LevelTime, 0.0f);
    EXPECT_GT(lm().LevelTime, -1.0f);
    EXPECT_EQ(TimerText()->text, "00:00");
    EXPECT_TRUE(gm().GameStatus.empty());
    EXPECT_FALSE(lm().OutcomeStarted());
}

TEST_F(LevelScene, OnceWonTheCountdownKeepsItsLastValueAndColour) {
    PatchLevelRecord(8, OneKillIn20Seconds);
    Play(true, 8);  // 20 s, one objective
    Frame();
    Seconds(6.0f);
    const std::string shown = TimerText()->text;
    // The first frame takes 20 to 19 and six seconds more take it to 13, which is already in the
    // red range.
    EXPECT_EQ(shown, "00:13");
    Kill();
    // Long enough for at least one more tick, which would show 12 if the win had not stopped the
    // countdown.
    Seconds(1.5f);
    EXPECT_EQ(TimerText()->text, shown);
    EXPECT_TRUE(IsRed(TimerText()));
    EXPECT_FLOAT_EQ(lm().LevelTime, 13.0f);
}

// Every case seeds a save, wins a level and reads the save back. A win pays 2000 coins, and opens
// the next level only if the level won was the newest one. The last level of a chapter pays
// nothing and opens the second chapter. In the last case only 647 coins fit below the largest int,
// so the sum stops at 2147483647.
TEST_F(LevelScene, WinningPaysAndOpensByTheLevelsPlaceInTheChapter) {
    PatchLevelRecord(8, OneKillIn20Seconds);
    ChaptersOf(8, 4);  // level 8 (one objective here) ends the first chapter, level 4 the second
    struct Case {
        const char* what;
        bool firstChapter;
        int level;
        // Open levels per chapter as seeded before the win; the fields ending in After hold what
        // must be in the save afterwards.
        int unlock1, unlock2;
        int coinsBefore, coinsAfter;
        int unlock1After, unlock2After;
        bool secondOpenAfter;
        const char* panel;
    } cases[] = {
        {"newest level opens the next", true, 4, 4, 1, 500, 2500, 5, 1, false, "/HUD/LevelComplete"},
        {"an old level pays but opens nothing", true, 2, 4, 1, 500, 2500, 4, 1, false, "/HUD/LevelComplete"},
        {"the last level opens the second chapter, unpaid", true, 8, 8, 1, 500, 500, 8, 1, true, "/HUD/FinalComplete"},
        {"second chapter", false, 2, 8, 2, 500, 2500, 8, 3, false, "/HUD/LevelComplete"},
        {"second chapter's last level", false, 4, 8, 4, 500, 500, 8, 4, true, "/HUD/FinalComplete"},
        {"a full purse stays full instead of wrapping round", true, 2, 4, 1, 2147483000, 2147483647, 4, 1, false,
         "/HUD/LevelComplete"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SeedSave(c.coinsBefore, c.unlock1, c.unlock2);
        // The notices of the case before would otherwise be counted in the check for 103.
        services_.host->ClearNotices();
        Play(c.firstChapter, c.level);
        if (LevelManager::HasCutScene(c.firstChapter, c.level)) PassCutScene();
        CloseInstruction();
        Frame();
        // Two checks that both pass inside the wait: the second is only a check.
        while (lm().Objectives > 0) Kill();
        // Halfway through the 2 s wait, when the outcome is decided but neither shown nor paid
        // yet.
        Seconds(1.0f);
        Kill();
        EXPECT_EQ(OneShotsOf("sounds/win.wav"), 1);
        EXPECT_EQ(ShotsPlayed(), 1u) << "one outcome sound";
        // The second half of the wait and one frame more, so that the panel's moment has surely
        // passed.
        Seconds(1.0f + kFrame);
        EXPECT_TRUE(Shown(c.panel));
        EXPECT_FALSE(Shown("/HUD/LevelFailed"));
        EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
        EXPECT_EQ(Notices("TestADShowNative", "103"), 1u);
        GameData saved = Saved();
        EXPECT_EQ(saved.coins, c.coinsAfter);
        EXPECT_EQ(saved.chapters[0].unlockLevels, c.unlock1After);
        EXPECT_EQ(saved.chapters[1].unlockLevels, c.unlock2After);
        EXPECT_EQ(saved.chapters[1].isUnlock, c.secondOpenAfter);
        // The panel stopped time. It is set running again so that a second outcome, if the extra
        // check had started one, would come due and pay twice.
        Time::SetTimeScale(1);
        Seconds(3.0f);
        EXPECT_EQ(Saved().coins, c.coinsAfter) << "paid once";
        Time::SetTimeScale(1);
    }
}

// The sound is picked when the outcome starts, but the panel, the notice and the save go by the
// status at the end of the wait. A death in between therefore turns a win into a loss that has
// already played the winning sound.
TEST_F(LevelScene, TheLastObjectiveFallingAndThePlayerDyingInTheWaitEndsLost) {
    PatchLevelRecord(8, OneKillIn20Seconds);
    ChaptersOf(8, 4);  // level 8 (one objective here) ends the first chapter, level 4 the second
    SeedSave(500, 4, 1);
    Play(true, 8);
    Frame();
    Kill();
    Seconds(0.5f);
    gm().GameStatus = GameManager::kLoose;  // the officer dies
    lm().OnLevelCheck();
    // 2.1 s after the kill but only 1.6 s after the death. The panel being up shows that the
    // second check did not start the wait over.
    Seconds(1.6f);
    EXPECT_TRUE(Shown("/HUD/LevelFailed"));
    EXPECT_FALSE(Shown("/HUD/FinalComplete"));
    EXPECT_EQ(OneShotsOf("sounds/win.wav"), 1) << "the sound was chosen at the check";
    EXPECT_EQ(OneShotsOf("sounds/lose.wav"), 0);
    EXPECT_EQ(ShotsPlayed(), 1u) << "the death inside the wait plays no second sound";
    EXPECT_EQ(Notices("TestADShowNative", "104"), 1u);
    EXPECT_EQ(Notices("TestADShowNative", "103"), 0u);
    EXPECT_EQ(Saved().coins, 500);
    EXPECT_EQ(Saved().chapters[0].unlockLevels, 4);
}

TEST_F(LevelScene, TheOutcomeSilencesTheSceneButTheOutcomeSound) {
    PatchLevelRecord(8, OneKillIn20Seconds);
    ChaptersOf(8, 4);  // level 8 (one objective here) ends the first chapter, level 4 the second
    Play(true, 8);
    Frame();
    AudioSource* music = Obj("/Services/Music")->GetComponent<AudioSource>();
    // Has to be on beforehand, or finding it off after the kill would prove nothing.
    EXPECT_TRUE(music->enabled());
    Kill();
    // Checked without a frame in between: the sources are switched off within the kill itself, not
    // at the end of the wait.
    EXPECT_FALSE(music->enabled());
    EXPECT_FALSE(Shown("/Audio/Background"));
    EXPECT_TRUE(Fx()->enabled());
    EXPECT_FALSE(Obj("/Services/Click")->GetComponent<AudioSource>()->enabled());
    EXPECT_GE(lm().allAudioSource.size(), 3u);
}

TEST_F(LevelScene, PausingInTheOutcomeWaitHoldsThePanelUntilResumed) {
    PatchLevelRecord(8, OneKillIn20Seconds);
    ChaptersOf(8, 4);  // level 8 (one objective here) ends the first chapter, level 4 the second
    Play(true, 8);
    Frame();
    Kill();
    // Uses up half of the 2 s wait before the pause.
    Seconds(1.0f);
    Click("/HUD/Controls/Pause");
    EXPECT_TRUE(lm().ispause);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(AudioListener::pause());
    EXPECT_EQ(Notices("ADShowNative", "101"), 1u);
    EXPECT_EQ(Notices("TestADInterstitial", ""), 1u);
    EXPECT_TRUE(Shown("/PausePanel"));
    // Five times the whole wait passes, but with time stopped the remaining second does not run
    // down.
    Seconds(10.0f);
    EXPECT_FALSE(Shown("/HUD/FinalComplete"));

    Click("/PausePanel/Resume");
    EXPECT_FALSE(lm().ispause);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(AudioListener::pause());
    // 1.0 s before the pause and 0.9 s after it make 1.9 s, just short of the panel; the 0.2 s
    // below carries it over 2 s.
    Seconds(0.9f);
    EXPECT_FALSE(Shown("/HUD/FinalComplete"));
    Seconds(0.2f);
    EXPECT_TRUE(Shown("/HUD/FinalComplete"));
}

// Leaves from a won or lost level by each button and follows the loading screen: a notice after 2
// s, the scene change after 3 s. Retry must come back to level 6, Next to level 7, and Menu to
// build position 1.
TEST_F(LevelScene, RetryNextAndMenuLeaveThreeSecondsLaterForTheirBuildPositions) {
    struct Case {
        const char* button;
        int level;
        int expectIndex;
        int expectLevel;
    } cases[] = {{"/HUD/LevelComplete/Retry", 6, 2, 6},
                 {"/HUD/LevelComplete/Next", 6, 2, 7},
                 {"/HUD/LevelComplete/Menu", 6, 1, 6},
                 {"/HUD/LevelFailed/Menu", 6, 1, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Play(true, c.level);
        Frame();
        // The button's path decides how the level ends, since a button can only be clicked on the
        // panel that is showing.
        if (std::string(c.button).find("Failed") != std::string::npos) gm().GameStatus = GameManager::kLoose;
        else lm().Objectives = 0;
        lm().OnLevelCheck();
        Seconds(2.1f);
        ASSERT_FLOAT_EQ(Time::timeScale(), 0.0f);
        // Drops what the set-up and the outcome sent, so the counts below belong to leaving alone.
        services_.host->ClearNotices();
        LevelManager* before = &lm();

        Click(c.button);
        EXPECT_TRUE(Shown("/HUD/Loading"));
        // Cuts the button's name off at the last slash: /HUD/LevelFailed/Menu gives
        // /HUD/LevelFailed, the panel that must be gone.
        const std::string panel = std::string(c.button).substr(0, std::string(c.button).rfind('/'));
        EXPECT_FALSE(Shown(panel)) << "the loading screen is not printed over the outcome";
        EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
        EXPECT_EQ(Notices("ADShowNative", "102"), 1u);
        // Sampled at 1.9 s and 2.1 s for the notice, then at 2.9 s and 3.1 s for the scene change.
        Seconds(1.9f);
        EXPECT_EQ(Notices("ADShowNative", "144"), 0u);
        Seconds(0.2f);
        EXPECT_EQ(Notices("ADShowNative", "144"), 1u);
        Seconds(0.8f);
        EXPECT_EQ(LevelManager::Instance(), before) << "still here just before 3 s";
        Seconds(0.2f);
        EXPECT_EQ(engine_->ActiveScene().buildIndex(), c.expectIndex);
        if (c.expectIndex == 2) {
            EXPECT_NE(LevelManager::Instance(), before);
            EXPECT_EQ(lm().Current, c.expectLevel);
            EXPECT_EQ(gm().SessionStatus, 1);
        } else {
            EXPECT_EQ(engine_->ActiveScene().name(), "MainMenu");
            // The menu scene has no level manager, and the one that was left must not remain
            // reachable.
            EXPECT_EQ(LevelManager::Instance(), nullptr);
        }
    }
}

TEST_F(LevelScene, NextLevelAfterAChaptersLastLevelOnlyClicks) {
    PatchLevelRecord(8, OneKillIn20Seconds);
    ChaptersOf(8, 4);  // level 8 (one objective here) ends the first chapter, level 4 the second
    Play(true, 8);
    Frame();
    Kill();
    Seconds(2.1f);
    ASSERT_TRUE(Shown("/HUD/FinalComplete"));
    AudioSource* click = Obj("/Services/Click")->GetComponent<AudioSource>();
    // Compared as a difference, because earlier clicks may already have raised the count.
    const auto plays = click->playCount();
    services_.host->ClearNotices();
    Click("/HUD/FinalComplete/Next");
    EXPECT_EQ(click->playCount(), plays + 1);
    EXPECT_TRUE(services_.host->Notices().empty());
    EXPECT_FALSE(Shown("/HUD/Loading"));
    // The panel holds time at 0, where a delayed load could not come due. Four seconds of running
    // time exceed the 3 s that leaving takes.
    Time::SetTimeScale(1);
    Seconds(4.0f);
    EXPECT_EQ(gm().CurrentLevel, 8);
    EXPECT_EQ(engine_->ActiveScene().name(), "GamePlay");
}

// The limit counts characters, not bytes: the short Chinese text has 5 characters but 15 bytes in
// UTF-8 and is refused, while the long one has 16 characters and is sent. The two English texts
// sit on each side of the limit with 14 and 15.
TEST_F(LevelScene, FeedbackNeedsFifteenCharactersAndStoresOnlyTheFlag) {
    struct Case {
        const char* text;
        bool sent;
    } cases[] = {{"", false}, {"fourteen chars", false}, {"fifteen chars!!", true},
                 {"好玩的游戏", false}, {"这是一个非常好玩的警察摩托车游戏", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Clears the flag that an earlier case may have stored, which would spoil the check that a
        // refused text stores none.
        services_.prefs->DeleteAll();
        Play(true, 6);
        Frame();
        Click("/HUD/Controls/FeedbackBtn");
        ASSERT_TRUE(Shown("/HUD/Feedback"));
        Obj("/HUD/Feedback/Field")->GetComponent<InputField>()->SetText(c.text);
        EXPECT_EQ(lm().feedbacksting, c.text);
        Click("/HUD/Feedback/Send");
        if (c.sent) {
            EXPECT_FALSE(Shown("/HUD/Feedback"));
            EXPECT_EQ(services_.prefs->GetInt("isFeedback", 0), 1);
            EXPECT_FALSE(Shown("/HUD/Feedback/Note"));
            continue;
        }
        EXPECT_TRUE(Shown("/HUD/Feedback/Note"));
        EXPECT_FALSE(services_.prefs->HasKey("isFeedback"));
        // The note goes after 2 s while the form stays open, so the player can write more and send
        // again.
        Seconds(1.9f);
        EXPECT_TRUE(Shown("/HUD/Feedback/Note"));
        Seconds(0.2f);
        EXPECT_FALSE(Shown("/HUD/Feedback/Note"));
        EXPECT_TRUE(Shown("/HUD/Feedback"));
    }
}

TEST_F(LevelScene, TimeFormatOfTheCountdown) {
    struct Case {
        float seconds;
        const char* shown;
    } cases[] = {{74, "01:14"}, {15, "00:15"}, {0, "00:00"}, {-0.5f, "00:00"}, {599.9f, "09:59"}, {6000, "100:00"},
                 {-61, "-01:-01"}};
    // Fractions are cut off towards zero, so 599.9 gives 09:59 and -0.5 gives 00:00. Minutes run
    // on past 99 without hours, and for -61 both parts carry the sign: -1 minute and -1 second.
    for (const Case& c : cases) EXPECT_EQ(LevelManager::FormatTime(c.seconds), c.shown) << c.seconds;
}
