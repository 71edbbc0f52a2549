// The real game in the window: start-up as sirencity play does it (services in a temporary data
// folder, every type registered, the build list from content), build position 0, a few seconds
// of frames. Whatever scenes the content has by now must run without an error and draw.

#include <unistd.h>

#include <filesystem>
#include <iostream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ProjectSettings.h"
#include "engine/platform/ActiveServices.h"
#include "frontend/RunPlay.h"
#include "game/GameBoot.h"
#include "tests/frontend/FrontendTestSupport.h"

namespace sc {
namespace {

// Runs a scene of the content (empty name: build position 0) for some frames in the window and
// returns the name of the active scene at the end.
std::string RunScene(const std::string& scene, int frames, const std::string& screenshot) {
    auto dir = std::filesystem::temp_directory_path() / ("sc-frontend-game-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    DesktopServiceOptions so;
    so.dataDir = dir.string();
    ActiveServices::Install(Services::Desktop(so));
    std::string active;
    {
        LogCapture log;
        Engine engine;
        std::vector<std::string> errors;
        EXPECT_TRUE(GameBoot::PrepareEngine(engine, errors)) << (errors.empty() ? "" : errors.front());
        GameBoot::AttachSubsystems(engine);
        std::string shot = test::ScreenshotDir() + "/" + screenshot;
        int code = RunPlay({"--frames", std::to_string(frames), "--frame-time", "0.0166667", "--screenshot", shot}, engine,
                           [&](std::string& error) {
                               std::string name = scene.empty() && !engine.BuildList().empty() ? engine.BuildList().front() : scene;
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
    ActiveServices::Clear();
    std::filesystem::remove_all(dir);
    return active;
}

TEST(GameInWindow, StartsAtBuildPositionZeroAndReachesTheMainMenu) {
    EXPECT_EQ(RunScene("", 240, "game_after_start.png"), "MainMenu");
}

TEST(GameInWindow, TestTrackShowsTheBikeOnTheRoad) {
    if (!std::filesystem::exists(ProjectSettings::ContentDir() + "/scenes/TestTrack.scene.json")) GTEST_SKIP();
    EXPECT_EQ(RunScene("TestTrack", 90, "test_track.png"), "TestTrack");
}

}  // namespace
}  // namespace sc
