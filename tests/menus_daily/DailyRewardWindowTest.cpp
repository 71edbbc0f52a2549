// The daily reward dialog in the real window, clicked with the mouse: it is drawn over the main
// menu and keeps touches from the menu below it; shut days look apart from open ones; collecting
// closes it and the menu answers again.

#include <SDL.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/SceneLoader.h"
#include "engine/platform/ActiveServices.h"
#include "engine/platform/TestServices.h"
#include "frontend/PlaySession.h"
#include "game/GameBoot.h"
#include "game/services/LanguageManager.h"
#include "game/state/DataHandler.h"
#include "tests/frontend/FrontendTestSupport.h"
#include "tests/support/GameHarness.h"

namespace sc {
namespace {

float Brightness(const test::Rgb& c) { return (c.r + c.g + c.b) / 3; }

TEST(DailyRewardWindow, TheDialogCoversTheMenuUntilTheRewardIsCollected) {
    {
        auto window = test::OpenTestWindow();
        test::GameHarness game;
        Engine& engine = game.engine();
        PlaySession session(*window, engine, {});
        auto frames = [&](int n) { test::RunFrames(session, n); };
        auto click = [&](int x, int y) {
            test::ClickAt(session, x, y);
            frames(3);
        };
        // The start-up services first, then the menu of a new record.
        ASSERT_TRUE(engine.LoadSceneNow("Loading"));
        frames(2);
        LanguageManager::devKeys = true;  // the test track button, clicked last, is for developers
        ASSERT_TRUE(engine.LoadSceneNow("MainMenu"));
        frames(5);
        GameObject* dialog = SceneLoader::FindLive("/DailyReward/Dialog");
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(dialog->activeInHierarchy());
        const int coins = DataHandler::Instance()->Data.coins;

        // Day 1 (left) is open, day 4 (in the middle, over the menu's buttons) is shut.
        Screenshot shot = session.Capture();
        shot.SavePng(test::ScreenshotDir() + "/daily_reward_first_start.png");
        const test::Rgb open = test::MeanAround(shot, 268, 330, 6);
        const test::Rgb shut = test::MeanAround(shot, 640, 330, 6);
        EXPECT_GT(open.b, 0.6f) << "an open day is bright blue";
        EXPECT_GT(Brightness(open), Brightness(shut) * 1.8f) << "a shut day is much darker";

        // The menu's PLAY button lies under the dialog: the click lands on shut day 4 and does
        // nothing.
        click(640, 400);
        EXPECT_EQ(engine.ActiveScene().name(), "MainMenu");
        EXPECT_TRUE(dialog->activeInHierarchy());
        EXPECT_EQ(DataHandler::Instance()->Data.coins, coins);

        // Collect (below the days) pays day 1 and closes the dialog; then the menu answers.
        click(640, 537);
        EXPECT_FALSE(dialog->activeInHierarchy());
        EXPECT_GT(DataHandler::Instance()->Data.coins, coins);
        click(640, 560);  // TEST TRACK
        frames(30);
        EXPECT_EQ(engine.ActiveScene().name(), "TestTrack");
    }
}

}  // namespace
}  // namespace sc
