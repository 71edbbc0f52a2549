// The start-up dialogs in the window, answered with the mouse as a player would: the consent
// dialog over the loading bar, and the rate-us dialog over the main menu at its third start.

#include <SDL.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/platform/ActiveServices.h"
#include "frontend/PlaySession.h"
#include "game/GameBoot.h"
#include "game/state/DataHandler.h"
#include "game/state/GameManager.h"
#include "game/state/SaveLoadManager.h"
#include "tests/frontend/FrontendTestSupport.h"
#include "tests/support/GameHarness.h"

namespace sc {
namespace {

// Gives each test a window, a desktop GameHarness and a PlaySession of its own, built in that
// order and taken down in reverse. The tests load scenes directly and run frames until the game
// puts up a dialog by itself. They then click at window pixels and check the outcome on the
// captured picture, in the live scene objects and in what was stored. TearDown also fails a test
// whose log holds an error.
class StartupWindow : public ::testing::Test {
protected:
    void SetUp() override {
        window_ = test::OpenTestWindow();
        game_ = std::make_unique<test::GameHarness>(test::GameHarness::Desktop());
        engine_ = &game_->engine();
        session_ = std::make_unique<PlaySession>(*window_, *engine_, PlaySession::Hooks{});
    }
    void TearDown() override {
        // The log belongs to the harness, so it is read before the resets below. The pointer is
        // empty if SetUp ended before creating it.
        if (game_) {
            for (const auto& line : game_->log().Lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
        }
        session_.reset();
        game_.reset();
        window_.reset();
    }
    void Frames(int n) { test::RunFrames(*session_, n); }
    void Click(int x, int y) { test::ClickAt(*session_, x, y); }
    // False both for an object that doesn't exist and for one hidden by itself or by a parent, so
    // it can't tell the two apart.
    static bool Shown(const char* path) {
        GameObject* g = SceneLoader::FindLive(path);
        return g && g->activeInHierarchy();
    }

    std::unique_ptr<GameWindow> window_;
    std::unique_ptr<test::GameHarness> game_;
    Engine* engine_ = nullptr;
    std::unique_ptr<PlaySession> session_;
};

TEST_F(StartupWindow, TheConsentDialogIsAnsweredWithTheMouseOverTheLoadingBar) {
    ASSERT_TRUE(engine_->LoadSceneNow(engine_->BuildList().front()));
    Frames(150);  // 2.5 s: the bar is filling under the dialog
    ASSERT_TRUE(Shown("/Consent/Dialog"));
    Screenshot s = session_->Capture();
    s.SavePng(test::ScreenshotDir() + "/consent_dialog.png");
    const test::Rgb agree = test::MeanAround(s, 900, 480, 4);  // beside the "Agree" label
    // Comparing two channels fails for grey or white, where green and red are equal, without tying
    // the test to an exact shade.
    EXPECT_GT(agree.g, agree.r + 0.2f) << "the green Agree button";
    const test::Rgb bar = test::MeanAround(s, 340, 632, 2);  // the start of the bar, below the dialog
    EXPECT_GT(bar.b, bar.r + 0.2f) << "the filled part of the loading bar shows";

    Click(810, 460);  // "Agree"
    Frames(2);
    EXPECT_FALSE(Shown("/Consent/Dialog"));
    ASSERT_NE(DataHandler::Instance(), nullptr);
    EXPECT_TRUE(DataHandler::Instance()->Data.isConsentAccept);
    // Loading the save again shows that the answer was stored, not just set on the live
    // DataHandler.
    auto saved = SaveLoadManager::LoadData();
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->isConsentAccept);

    // Stops at the first frame in the menu and gives up after 400, so a load that hangs fails the
    // check below instead of running forever.
    for (int i = 0; i < 400 && engine_->ActiveScene().name() != "MainMenu"; ++i) Frames(1);
    EXPECT_EQ(engine_->ActiveScene().name(), "MainMenu");
}

TEST_F(StartupWindow, TheRateUsDialogLiesOverTheMenuAndTakesTheClick) {
    ASSERT_TRUE(engine_->LoadSceneNow("Loading"));
    Frames(2);
    // Each load of the menu counts as one start: the first two must show no dialog, the third
    // must. The loop ends with the dialog open for the click below.
    for (int start = 1; start <= 3; ++start) {
        ASSERT_TRUE(engine_->LoadSceneNow("MainMenu"));
        Frames(5);
        EXPECT_EQ(Shown("/RateUs/Dialog"), start == 3) << "start " << start;
    }
    Screenshot s = session_->Capture();
    s.SavePng(test::ScreenshotDir() + "/rate_us_dialog.png");
    const test::Rgb rate = test::MeanAround(s, 500, 410, 4);  // beside the "Rate now" label
    EXPECT_GT(rate.g, rate.r + 0.2f) << "the green Rate button";

    Click(470, 510);  // "Later"
    Frames(2);
    EXPECT_FALSE(Shown("/RateUs/Dialog"));
    // The fallback of -1 differs from the expected 2, so an answer that was never written fails
    // here.
    EXPECT_EQ(ActiveServices::Get().prefs->GetInt("RATING_RESPONSE", -1), 2);
    EXPECT_EQ(engine_->ActiveScene().name(), "MainMenu") << "the click did not reach the menu below";
}

}  // namespace
}  // namespace sc
