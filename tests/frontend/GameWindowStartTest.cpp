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

TEST(GameInWindow, StartsAtBuildPositionZeroAndRunsWithoutErrors) {
    auto dir = std::filesystem::temp_directory_path() / ("sc-frontend-game-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    DesktopServiceOptions so;
    so.dataDir = dir.string();
    ActiveServices::Install(Services::Desktop(so));
    LogCapture log;
    Engine engine;
    std::vector<std::string> errors;
    ASSERT_TRUE(GameBoot::PrepareEngine(engine, errors)) << (errors.empty() ? "" : errors.front());
    GameBoot::AttachSubsystems(engine);
    std::string shot = test::ScreenshotDir() + "/game_after_start.png";
    int code = RunPlay({"--frames", "240", "--frame-time", "0.0166667", "--screenshot", shot}, engine, [&](std::string& error) {
        if (engine.BuildList().empty()) {
            error = "the build list is empty";
            return false;
        }
        if (!engine.LoadSceneNow(engine.BuildList().front())) {
            error = "scene " + engine.BuildList().front() + " did not load";
            return false;
        }
        return true;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(std::filesystem::exists(shot));
    for (const auto& line : log.Lines())
        EXPECT_NE(line.level, LogLevel::Error) << line.text;
    std::cout << "scene after 4 s: " << engine.ActiveScene().name() << "\n";
    ActiveServices::Clear();
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace sc
