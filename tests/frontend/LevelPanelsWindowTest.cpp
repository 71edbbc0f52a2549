// A level in the window as a player meets it: the mission panel with the countdown above it,
// closed with Enter; riding with the keyboard (key hints, no touch buttons); on foot with a level
// view; Esc in the middle of the getting-off fade shows the pause panel over the fade.

#include <SDL.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/platform/ActiveServices.h"
#include "frontend/PlaySession.h"
#include "game/GameBoot.h"
#include "game/level/LevelManager.h"
#include "game/state/GameManager.h"
#include "kits/fade/ScreenFade.h"
#include "tests/frontend/FrontendTestSupport.h"
#include "tests/support/GameHarness.h"

namespace sc {
namespace {

class LevelWindow : public ::testing::Test {
protected:
    void SetUp() override {
        window_ = test::OpenTestWindow();
        game_ = std::make_unique<test::GameHarness>(test::GameHarness::Desktop());
        engine_ = &game_->engine();
        session_ = std::make_unique<PlaySession>(*window_, *engine_, PlaySession::Hooks{});
    }
    void TearDown() override {
        session_.reset();
        game_.reset();
        window_.reset();
    }
    void Frames(int n) { test::RunFrames(*session_, n); }
    void Key(SDL_Keycode k) {
        test::KeyDown(*session_, k);
        Frames(1);
        test::KeyUp(*session_, k);
        Frames(1);
    }
    static bool Shown(const char* path) {
        GameObject* g = SceneLoader::FindLive(path);
        return g && g->activeInHierarchy();
    }
    Screenshot Shot(const std::string& name) {
        Screenshot s = session_->Capture();
        s.SavePng(test::ScreenshotDir() + "/" + name);
        return s;
    }

    std::unique_ptr<GameWindow> window_;
    std::unique_ptr<test::GameHarness> game_;
    Engine* engine_ = nullptr;
    std::unique_ptr<PlaySession> session_;
};

TEST_F(LevelWindow, MissionRidingOnFootAndAPauseOverTheFade) {
    GameManager* gm = GameManager::Instance();
    gm->isSimpleMode = true;
    gm->CurrentLevel = 7;  // timed, no cut scene
    gm->CurrentBike = 1;
    gm->SessionStatus = 1;
    ASSERT_TRUE(engine_->LoadSceneNow("GamePlay"));
    Frames(150);
    ASSERT_TRUE(Shown("/HUD/InstructionPanel"));
    ASSERT_TRUE(Shown("/HUD/Display/Timer"));
    Screenshot mission = Shot("level_mission_panel.png");
    // The countdown's box, above the panel, is not dimmed by it.
    const test::Rgb timer = test::MeanAround(mission, 600, 50, 3);
    EXPECT_GT(timer.r + timer.g + timer.b, 0.25f) << "the countdown shows";

    Key(SDLK_RETURN);
    ASSERT_FALSE(Shown("/HUD/InstructionPanel")) << "Enter closes the mission";
    Frames(30);
    EXPECT_FALSE(Shown("/HUD/Controls/Riding/Help")) << "the key hints are for developer runs";
    EXPECT_FALSE(Shown("/HUD/Controls/Riding/Throttle")) << "no touch buttons over the view";
    Shot("level_riding_keyboard.png");

    // GET OFF, then Esc while the screen is still dark behind the getting-off fade.
    test::ClickAt(*session_, 1280 - 110, 190);
    Frames(40);
    ASSERT_GT(ScreenFade::Instance()->alpha, 0.9f);
    Key(SDLK_ESCAPE);
    LevelManager* lm = LevelManager::Instance();
    ASSERT_NE(lm, nullptr);
    ASSERT_TRUE(lm->ispause);
    Screenshot paused = Shot("level_pause_over_fade.png");
    const test::Rgb resume = test::MeanAround(paused, 540, 310, 4);  // beside the RESUME label
    EXPECT_GT(resume.b, 0.45f) << "the panel's blue button, not the black of the fade";
    Key(SDLK_ESCAPE);
    ASSERT_FALSE(lm->ispause);
    Frames(400);  // the officer stands, the screen clears
    ASSERT_TRUE(lm->IsEqipedMode);
    EXPECT_TRUE(Shown("/HUD/Display/Crosshair"));
    Shot("level_on_foot.png");
}

TEST_F(LevelWindow, TheFirstTutorialBoxAndItsOkShowBesideTheMission) {
    GameManager* gm = GameManager::Instance();
    gm->isSimpleMode = true;
    gm->CurrentLevel = 1;
    gm->CurrentBike = 1;
    gm->SessionStatus = 1;
    ASSERT_TRUE(engine_->LoadSceneNow("GamePlay"));
    for (int i = 0; i < 600 && !Shown("/HUD/InstructionPanel"); ++i) Frames(1);
    Frames(2);  // the tutorial starts
    for (int i = 0; i < 600 && (ScreenFade::Instance()->Busy() || ScreenFade::Instance()->alpha > 0); ++i)
        Frames(1);  // the first levels' cover and the mount's own fade
    ASSERT_TRUE(Shown("/HUD/InstructionPanel"));
    ASSERT_TRUE(Shown("/HUD/Tutorial/Msg1"));
    Screenshot s = Shot("level_tutorial_and_mission.png");
    const test::Rgb ok = test::MeanAround(s, 565, 650, 3);  // the OK button, left of its label
    EXPECT_GT(ok.b, 0.45f) << "the tutorial's OK is not under the mission panel";
    test::ClickAt(*session_, 640, 650);
    Frames(2);
    EXPECT_FALSE(Shown("/HUD/Tutorial/Msg1")) << "and takes the click";
    EXPECT_TRUE(Shown("/HUD/InstructionPanel"));
}

}  // namespace
}  // namespace sc
