// The real game in the window: start-up as sirencity play does it (services in a temporary data
// folder, every type registered, the build list from content), build position 0, a few seconds
// of frames. Whatever scenes the content has by now must run without an error and draw.

#include <SDL.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/SceneLoader.h"
#include "engine/platform/ActiveServices.h"
#include "frontend/PlaySession.h"
#include "frontend/RunPlay.h"
#include "frontend/audio/GameAudio.h"
#include "game/GameBoot.h"
#include "game/bike/BikeCamera.h"
#include "game/level/LevelManager.h"
#include "game/services/LanguageManager.h"
#include "game/state/GameManager.h"
#include "game/state/SaveLoadManager.h"
#include "tests/frontend/FrontendTestSupport.h"
#include "tests/support/GameHarness.h"

namespace sc {
namespace {

// Runs a scene of the content (empty name: build position 0) for some frames in the window and
// returns the name of the active scene at the end. The player has accepted the privacy terms
// before (the loading screen waits for that answer otherwise).
std::string RunScene(const std::string& scene, int frames, const std::string& screenshot) {
    std::string active;
    {
        test::GameHarness game(test::GameHarness::Desktop());
        Engine& engine = game.engine();
        LogCapture& log = game.log();
        GameData accepted;
        accepted.isConsentAccept = true;
        accepted.chapters = {{true, 1}, {false, 1}};
        std::filesystem::create_directories(SaveLoadManager::SavePath().parent_path());
        EXPECT_TRUE(SaveLoadManager::SaveDate(accepted));
        std::string shot = test::ScreenshotDir() + "/" + screenshot;
        int code = RunPlay({"--frames", std::to_string(frames), "--frame-time", "0.0166667", "--screenshot", shot},
                           engine, [&](std::string& error) {
                               std::string name =
                                   scene.empty() && !engine.BuildList().empty() ? engine.BuildList().front() : scene;
                               if (!engine.LoadSceneNow(name)) {
                                   error = "scene \"" + name + "\" did not load";
                                   return false;
                               }
                               return true;
                           });
        EXPECT_EQ(code, 0);
        EXPECT_TRUE(std::filesystem::exists(shot));
        for (const auto& line : log.Lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
        active = engine.ActiveScene().name();
    }
    return active;
}

TEST(GameInWindow, StartsAtBuildPositionZeroAndReachesTheMainMenu) {
    // The loading screen waits 1 s and fills its bar in 6.67 s: 460 frames at 60 per second.
    EXPECT_EQ(RunScene("", 480, "game_after_start.png"), "MainMenu");
}

TEST(GameInWindow, TestTrackShowsTheBikeOnTheRoad) {
    if (!std::filesystem::exists(ProjectSettings::ContentDir() + "/scenes/TestTrack.scene.json")) GTEST_SKIP();
    EXPECT_EQ(RunScene("TestTrack", 90, "test_track.png"), "TestTrack");
}

TEST(GameInWindow, TheKeyboardRidesTheBikeOnTheTestTrack) {
    if (!std::filesystem::exists(ProjectSettings::ContentDir() + "/scenes/TestTrack.scene.json")) GTEST_SKIP();
    {
        auto window = test::OpenTestWindow();
        test::GameHarness game(test::GameHarness::Desktop());
        Engine& engine = game.engine();
        GameAudio audio(engine);
        PlaySession session(*window, engine, {});
        ASSERT_TRUE(engine.LoadSceneNow("TestTrack"));
        auto frames = [&](int n) { test::RunFrames(session, n); };
        frames(60);  // settle on the suspension
        GameObject* bike = GameObject::Find("PoliceBike");
        ASSERT_NE(bike, nullptr);
        float z0 = bike->transform()->position().z;
        test::KeyDown(session, SDLK_w);
        frames(180);  // three seconds of throttle
        float z1 = bike->transform()->position().z;
        EXPECT_GT(z1 - z0, 5.0f) << "the bike should have ridden off along +z";
        Screenshot s = session.Capture();
        s.SavePng(test::ScreenshotDir() + "/test_track_riding.png");
        test::KeyUp(session, SDLK_w);
    }
}

// The level rehearsal loaded on its own: the director's own start level of the session's
// chapter, its cut scene, the instruction closed with a click, then the keyboard rides the bike
// the director placed while the riding camera follows and the pause button answers a click.
TEST(GameInWindow, TheLevelRehearsalRidesTheDirectorsBikeWithTheCameraBehind) {
    {
        auto window = test::OpenTestWindow();
        test::GameHarness game(test::GameHarness::Desktop());
        Engine& engine = game.engine();
        LogCapture& log = game.log();
        GameAudio audio(engine);
        PlaySession session(*window, engine, {});
        ASSERT_TRUE(engine.LoadSceneNow("GamePlay"));
        auto frames = [&](int n) { test::RunFrames(session, n); };
        auto click = [&](int x, int y) { test::ClickAt(session, x, y); };
        auto shown = [](const char* path) {
            GameObject* g = SceneLoader::FindLive(path);
            return g && g->activeInHierarchy();
        };
        for (int i = 0; i < 300 && !shown("/HUD/InstructionPanel"); ++i) frames(1);
        ASSERT_TRUE(shown("/HUD/InstructionPanel")) << "the cut scene should end in the instruction";
        frames(60);  // the bike drops from its placement onto the street
        // "GO", 75 units below the middle (the panel sits 45 up, its button 120 below its centre)
        click(640, 435);
        frames(2);
        ASSERT_FALSE(shown("/HUD/InstructionPanel"));
        EXPECT_TRUE(GameManager::Instance()->isgamestart);

        LevelManager* lm = LevelManager::Instance();
        ASSERT_NE(lm, nullptr);
        GameObject* bike = lm->CurrentBike.Get();
        ASSERT_NE(bike, nullptr);
        EXPECT_TRUE(bike->activeInHierarchy());
        GameObject* camObj = SceneLoader::FindLive("/Camera");
        ASSERT_NE(camObj, nullptr);
        BikeCamera* cam = camObj->GetComponent<BikeCamera>();
        ASSERT_NE(cam, nullptr);
        EXPECT_EQ(cam->target.Get(), bike->transform());

        const Vector3 start = bike->transform()->position();
        const Vector3 ahead = bike->transform()->forward();
        test::KeyDown(session, SDLK_w);
        frames(180);  // three seconds of throttle
        const Vector3 end = bike->transform()->position();
        EXPECT_GT(Vector3::Dot(end - start, ahead), 5.0f) << "the bike should have ridden up the street";
        const Vector3 behind = end - camObj->transform()->position();
        EXPECT_GT(Vector3::Dot(behind, ahead), 2.0f) << "the camera follows from behind";
        EXPECT_LT(behind.magnitude(), cam->distance + 1.5f) << "and stays close";

        Screenshot s = session.Capture();
        s.SavePng(test::ScreenshotDir() + "/level_rehearsal.png");
        // The street under the bike is drawn: dark grey asphalt, not sky.
        const test::Rgb road = test::MeanAround(s, 470, s.height - 15, 4);
        EXPECT_LT(road.b, 0.5f) << road.r << " " << road.g << " " << road.b;
        EXPECT_NEAR(road.r, road.b, 0.12f);
        test::KeyUp(session, SDLK_w);

        // "II" sits fully inside the top right corner.
        click(s.width - 70, 50);
        frames(1);
        EXPECT_TRUE(lm->ispause);
        EXPECT_TRUE(shown("/PausePanel"));
        for (const auto& line : log.Lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
    }
}

TEST(GameInWindow, AClickOnTheMainMenuOpensTheTestTrack) {
    {
        auto window = test::OpenTestWindow();
        test::GameHarness game(test::GameHarness::Desktop());
        Engine& engine = game.engine();
        PlaySession session(*window, engine, {});
        LanguageManager::devKeys = true;  // the test track button is for developers (play --dev)
        ASSERT_TRUE(engine.LoadSceneNow("MainMenu"));
        auto frames = [&](int n) { test::RunFrames(session, n); };
        frames(5);
        // "TEST TRACK" sits 200 units below the middle of the screen.
        test::ClickAt(session, 640, 560);
        frames(30);
        EXPECT_EQ(engine.ActiveScene().name(), "TestTrack");
    }
}

}  // namespace
}  // namespace sc
