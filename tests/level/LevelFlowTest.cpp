// The player never gets stuck in a level: a host that refuses every notice, the keys that close
// the instruction and pause, the pause panel's ways out, the panels that must not cover each
// other, the crosshair on foot, and saves that cannot be written or read.
#include <filesystem>

#include "LevelTestSupport.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/services/LanguageManager.h"
#include "game/state/DataHandler.h"

using namespace sc;
using namespace sc::test;

namespace {

// The comparisons are strict, so boxes that only share an edge do not overlap: one from 0 to 10
// and one starting at 10 fail on 10 < 10.
bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

class LevelFlow : public LevelScene {
protected:
    // A missing object or transform is recorded as a failure and gives an empty rectangle, so the
    // test goes on without following a null pointer.
    Rect RectOf(const std::string& path) {
        GameObject* g = Obj(path);
        RectTransform* r = g ? g->GetComponent<RectTransform>() : nullptr;
        EXPECT_NE(r, nullptr) << path;
        return r ? r->WorldRect() : Rect{};
    }
    // One frame with the key down and one with it up, so that a second call, such as Esc pressed
    // twice, counts as a new press.
    void Key(const char* key) {
        Input::PressKey(key);
        Frame();
        Input::ReleaseKey(key);
        Frame();
    }
    // Counts the alerts whose text contains the given words. The host keeps its notices, so a
    // count still at 1 later on proves that nothing was told twice.
    std::size_t Alerts(const std::string& containing) const {
        std::size_t n = 0;
        for (auto& notice : services_.host->Notices())
            if (notice.name == "ADShowAlert" && notice.parameter.find(containing) != std::string::npos) ++n;
        return n;
    }
};

}  // namespace

// Plays three levels from set-up to leaving while the host fails the notices named below. Each
// turn leaves by another button, and build position 2 is the gameplay scene, 1 the menu.
TEST_F(LevelFlow, AHostThatRefusesEveryNoticeNeverStopsTheLevel) {
    // Set-up (with and without a cut scene), pause, the outcome and its payment, and leaving.
    struct Case {
        int level;
        const char* leave;
        int expectIndex;
    } cases[] = {{6, "/HUD/LevelComplete/Retry", 2}, {2, "/HUD/LevelComplete/Next", 2}, {3, "/HUD/LevelComplete/Menu", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // Coins, then the levels open in each chapter. A win pays 2000, so the 100 seeded here
        // must read 2100 below.
        SeedSave(100, 8, 1);
        // Set before the level starts so that the notices of the set-up fail as well. The failures
        // last until they are cleared at the end of the turn.
        for (const char* name : {"ADShowNative", "TestADShowNative", "TestADInterstitial"})
            services_.host->FailOn(name, "the host is gone");
        Play(true, c.level);
        Frame();
        if (LevelManager::HasCutScene(true, c.level)) PassCutScene();
        ASSERT_TRUE(Shown("/HUD/InstructionPanel")) << "the set-up reaches the instruction";
        CloseInstruction();
        lm().PauseGame();
        EXPECT_TRUE(lm().ispause);
        lm().ResumeGame();
        // The win is forced: no objectives left, then the check that a kill would otherwise bring
        // about.
        lm().Objectives = 0;
        lm().OnLevelCheck();
        Seconds(2.1f);
        ASSERT_TRUE(Shown("/HUD/LevelComplete")) << "the outcome shows its panel";
        EXPECT_EQ(Saved().coins, 2100) << "and pays";
        // Kept only to be compared, not to be used, since leaving the level replaces the manager.
        LevelManager* before = &lm();
        Click(c.leave);
        Seconds(3.1f);
        EXPECT_EQ(engine_->ActiveScene().buildIndex(), c.expectIndex) << "the loading screen moves on";
        if (c.expectIndex == 2) {
            // The level being left has build position 2 too, so the position alone would not show
            // that the scene was loaded again. A different manager does.
            EXPECT_NE(LevelManager::Instance(), before);
        }
        EXPECT_TRUE(log_->Contains("The host did not take the"));
        services_.host->ClearFailures();
    }
}

// Each way of closing the panel gets a fresh level. The countdown must lose 2 s while the panel is
// up, though the game itself has not started yet.
TEST_F(LevelFlow, EnterSpaceOrTheConfirmButtonCloseTheInstructionWhileTheClockRuns) {
    struct Case {
        const char* key;  // nullptr: the pad's confirm, the "Submit" button
    } cases[] = {{"return"}, {"enter"}, {"space"}, {nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key ? c.key : "Submit");
        Play(true, 7);  // timed, no cut scene
        Frame();
        ASSERT_TRUE(Shown("/HUD/InstructionPanel"));
        const float left = lm().LevelTime;
        Seconds(2.0f);
        EXPECT_NEAR(lm().LevelTime, left - 2, 0.01f) << "the clock runs under the instruction";
        EXPECT_FALSE(gm().isgamestart);
        if (c.key) {
            Key(c.key);
        } else {
            // The confirm is a named button and not a key, so Key() cannot press it; the same down
            // and up frames are made by hand.
            Input::PressButton("Submit");
            Frame();
            Input::ReleaseButton("Submit");
            Frame();
        }
        EXPECT_FALSE(Shown("/HUD/InstructionPanel"));
        EXPECT_TRUE(gm().isgamestart);
        EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    }
}

TEST_F(LevelFlow, ThePanelsOfALevelLeaveEachOtherInSight) {
    Play(true, 1);  // the tutorial and a mission at once
    PassCutScene();
    ASSERT_TRUE(Shown("/HUD/InstructionPanel"));
    ASSERT_TRUE(Shown("/HUD/Tutorial/Msg1"));
    // Measured while the mission and the first tutorial message are both up, the moment at which
    // they could cover each other.
    const Rect mission = RectOf("/HUD/InstructionPanel");
    EXPECT_FALSE(Overlap(mission, RectOf("/HUD/Display/Timer"))) << "the countdown shows above the mission";
    EXPECT_FALSE(Overlap(mission, RectOf("/HUD/Tutorial/Msg1"))) << "the first tutorial box";
    EXPECT_FALSE(Overlap(mission, RectOf("/HUD/Tutorial/Msg1/Done"))) << "and its OK";
    // The OK button answers while the mission is still up.
    Click("/HUD/Tutorial/Msg1/Done");
    EXPECT_FALSE(Shown("/HUD/Tutorial/Msg1"));
}

// Four ways out of the pause, each from a newly started level: Esc again and Resume go back to
// play, Restart and Menu leave through the loading screen.
TEST_F(LevelFlow, EscPausesAndThePausePanelLeadsBackOrOut) {
    struct Case {
        const char* button;  // nullptr: Esc again
        int expectIndex;     // -1: still playing
    } cases[] = {{nullptr, -1}, {"/PausePanel/Resume", -1}, {"/PausePanel/Restart", 2}, {"/PausePanel/Menu", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button ? c.button : "Esc");
        Play(true, 6);
        Frame();
        CloseInstruction();
        Key("escape");
        EXPECT_TRUE(lm().ispause);
        EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
        EXPECT_TRUE(Shown("/PausePanel"));
        EXPECT_GE(Obj("/PausePanel")->GetComponent<Canvas>()->sortingOrder, 1000) << "drawn over the screen fade";
        LevelManager* before = &lm();
        if (c.button)
            Click(c.button);
        else
            Key("escape");
        // Going back must undo the whole pause: the flag, the stopped time and the panel. The
        // checks for leaving do not apply, so the turn ends here.
        if (c.expectIndex < 0) {
            EXPECT_FALSE(lm().ispause);
            EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
            EXPECT_FALSE(Shown("/PausePanel"));
            continue;
        }
        EXPECT_FALSE(Shown("/PausePanel")) << "the loading screen alone";
        EXPECT_TRUE(Shown("/HUD/Loading"));
        Seconds(3.1f);
        EXPECT_EQ(engine_->ActiveScene().buildIndex(), c.expectIndex);
        if (c.expectIndex == 2) {
            EXPECT_NE(LevelManager::Instance(), before);
        }
    }
}

// An outcome panel holds time at 0, whereas resuming from a pause sets it to 1. A pause taken here
// could therefore start the game again behind the panel.
TEST_F(LevelFlow, EscDoesNotPauseBehindAnOutcomePanel) {
    Play(true, 6);
    Frame();
    CloseInstruction();
    lm().Objectives = 0;
    lm().OnLevelCheck();
    Seconds(2.1f);
    ASSERT_TRUE(Shown("/HUD/LevelComplete"));
    Key("escape");
    EXPECT_FALSE(lm().ispause);
    EXPECT_FALSE(Shown("/PausePanel"));
}

TEST_F(LevelFlow, TheCrosshairShowsOnFootAfterACutScene) {
    Play(true, 2);
    PassCutScene();
    Seconds(3.0f);  // the mount behind its fade
    CloseInstruction();
    // Without this the checks below would also pass if the crosshair had never been hidden and
    // nothing had to bring it back.
    ASSERT_FALSE(Obj("/HUD/Display/Crosshair")->activeSelf()) << "the cut scene hid it";
    Click("/HUD/Controls/Riding/BikeExit");
    Seconds(1.5f);
    ASSERT_TRUE(lm().IsEqipedMode);
    GameObject* cross = Obj("/HUD/Display/Crosshair");
    EXPECT_TRUE(cross->activeSelf());
    // An active image can still be fully transparent, so its alpha is checked as well.
    EXPECT_FLOAT_EQ(cross->GetComponent<Image>()->color.a, 1.0f);
}

// A win whose record cannot reach the disk must live on in memory and be written by a later load.
// Starting from 100 coins and 6 open levels, the record to keep is 2100 and 7.
TEST_F(LevelFlow, ASaveThatCannotBeWrittenIsToldAndKeptInMemory) {
    SeedSave(100, 6, 1);
    Play(true, 6);
    Frame();
    CloseInstruction();
    // The save folder turns into a file: nothing can be written into it.
    const auto folder = SaveLoadManager::SavePath().parent_path();
    // The folder has to go first, as a file cannot take the path of an existing folder.
    std::filesystem::remove_all(folder);
    { std::ofstream(folder) << "in the way"; }
    lm().Objectives = 0;
    lm().OnLevelCheck();
    Seconds(2.1f);
    ASSERT_TRUE(Shown("/HUD/LevelComplete"));
    EXPECT_EQ(Alerts("could not be saved"), 1u) << "told once, with the reason";
    EXPECT_TRUE(SaveLoadManager::HasUnsavedRecord());
    DataHandler* d = DataHandler::Instance();
    // Nothing can be read from the disk at this point, so the values below can only come from the
    // record in memory.
    d->ReloadData();
    EXPECT_EQ(d->Data.coins, 2100) << "a reload keeps what the player earned";
    EXPECT_EQ(d->Data.chapters[0].unlockLevels, 7);
    // The folder is back: the next load writes the record held in memory.
    std::filesystem::remove(folder);
    // The file in the way was removed just before; only then can a folder be made under the same
    // name.
    std::filesystem::create_directories(folder);
    d->ReloadData();
    EXPECT_FALSE(SaveLoadManager::HasUnsavedRecord());
    EXPECT_EQ(Saved().coins, 2100);
    EXPECT_EQ(Alerts("could not be saved"), 1u);
}

TEST_F(LevelFlow, ADamagedSaveSetAsideIsToldOnceWithWhereItWent) {
    // An output stream creates a file but not its folder, so the folder must exist before the
    // damaged save is written.
    std::filesystem::create_directories(SaveLoadManager::SavePath().parent_path());
    { std::ofstream(SaveLoadManager::SavePath()) << "not a saved game"; }
    Play(true, 6);
    Frame();
    ASSERT_EQ(Alerts("could not be read"), 1u);
    // Ends up holding the last alert sent, which is the one about the save, as the search below
    // confirms.
    std::string told;
    for (auto& n : services_.host->Notices())
        if (n.name == "ADShowAlert") told = n.parameter;
    const auto at = told.find(SaveLoadManager::SavePath().string() + ".unreadable-");
    ASSERT_NE(at, std::string::npos) << told;
    // Cuts the name of the set-aside file out of the message: from the start of the save path up
    // to the first space, which is taken as its end.
    std::string aside = told.substr(at);
    aside = aside.substr(0, aside.find(' '));
    EXPECT_TRUE(std::filesystem::exists(aside)) << aside;
    { std::ofstream(SaveLoadManager::SavePath()) << "damaged again"; }
    // A second damaged file is read in the same run, and the count of alerts must stay where it
    // was.
    DataHandler::Instance()->ReloadData();
    EXPECT_EQ(Alerts("could not be read"), 1u) << "once per run";
}

TEST_F(LevelFlow, TouchButtonsShowOnceTheScreenIsTouchedKeyHintsUntilThen) {
    LanguageManager::devKeys = true;  // play --dev: the key hints are for developers
    Play(true, 6);
    Frame();
    CloseInstruction();
    Seconds(1.0f);
    // The keyboard: its hints, and the view clear of the big touch buttons.
    EXPECT_TRUE(Shown("/HUD/Controls/Riding/Help"));
    for (const char* b : {"Throttle", "Brake", "SteerLeft", "SteerRight", "HandBrake", "Boost"})
        EXPECT_FALSE(Shown(std::string("/HUD/Controls/Riding/") + b)) << b;
    EXPECT_TRUE(Shown("/HUD/Controls/Riding/BikeExit")) << "a button without a key stays";
    // A finger on the screen: the touch controls come and stay.
    Input::SetTouchSeen(true);
    // One frame is enough for the controls to follow the touch flag.
    Frame();
    EXPECT_FALSE(Shown("/HUD/Controls/Riding/Help"));
    for (const char* b : {"Throttle", "Brake", "SteerLeft", "SteerRight", "HandBrake", "Boost"})
        EXPECT_TRUE(Shown(std::string("/HUD/Controls/Riding/") + b)) << b;
}

// The developer switch is not set here, so the test relies on it being off at the start. The hints
// must stay away before a touch, and after one.
TEST_F(LevelFlow, APlayersRunShowsNoKeyHints) {
    Play(true, 6);
    Frame();
    CloseInstruction();
    Seconds(1.0f);
    EXPECT_FALSE(Shown("/HUD/Controls/Riding/Help"));
    EXPECT_TRUE(Shown("/HUD/Controls/Riding/BikeExit")) << "the buttons stay";
    Input::SetTouchSeen(true);
    Frame();
    // Going back from touch to keyboard is the moment when the hints would return for a developer.
    Input::SetTouchSeen(false);
    Frame();
    EXPECT_FALSE(Shown("/HUD/Controls/Riding/Help")) << "nor when the keyboard comes back";
}
