// sirencity play's loop: its words, a bounded run that leaves a screenshot, a game that cannot
// start, and a window closed by the player.

#include <SDL.h>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "engine/core/Engine.h"
#include "engine/fx/Camera.h"
#include "engine/fx/MeshRenderer.h"
#include "frontend/RunPlay.h"
#include "tests/frontend/FrontendTestSupport.h"
#include "tests/support/GameHarness.h"

namespace sc {
namespace {

TEST(RunPlay, RunsTheGivenFramesAndLeavesAScreenshotOfTheLast) {
    test::GameHarness game;
    Engine& engine = game.engine();
    std::string shot = test::ScreenshotDir() + "/run_play_last_frame.png";
    std::filesystem::remove(shot);
    int starts = 0;
    int code = RunPlay({"--window", "640x360", "--frames", "5", "--frame-time", "0.02", "--screenshot", shot}, engine,
                       [&](std::string&) {
                           ++starts;
                           GameObject* cam = GameObject::Create("Camera");
                           cam->AddComponent<Camera>()->backgroundColor = {1, 0, 0, 1};
                           return true;
                       });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(engine.time.frameCount, 5);
    EXPECT_NEAR(engine.time.unscaledTime, 0.1f, 1e-4f);  // five frames of the fixed length
    ASSERT_TRUE(std::filesystem::exists(shot));
    EXPECT_GT(std::filesystem::file_size(shot), 100u);
}

TEST(RunPlay, AGameThatCannotStartEndsWithAnError) {
    test::GameHarness game;
    Engine& engine = game.engine();
    EXPECT_EQ(RunPlay({"--frames", "3"}, engine,
                      [](std::string& error) {
                          error = "content/project.json is missing";
                          return false;
                      }),
              1);
    EXPECT_EQ(engine.time.frameCount, 0);
}

TEST(RunPlay, ClosingTheWindowOrCtrlCEndsTheLoop) {
    struct Case {
        const char* what;
        std::function<void()> stop;
    } cases[] = {{"the window closed",
                  [] {
                      SDL_Event quit{};
                      quit.type = SDL_QUIT;
                      SDL_PushEvent(&quit);
                  }},
                 {"Ctrl-C", [] { std::raise(SIGINT); }},
                 {"SIGTERM", [] { std::raise(SIGTERM); }}};
    // Each case in a process of its own, as a player starts the game: a second SDL video start in
    // one process now and then misses the X server, which is no part of what is tested here.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EXIT(
            {
                test::GameHarness game;
                Engine& engine = game.engine();
                int code = RunPlay(std::vector<std::string>{}, engine, [&](std::string&) {
                    c.stop();
                    return true;
                });
                std::exit(code == 0 && engine.time.frameCount == 0 ? 0 : 10 + code);
            },
            ::testing::ExitedWithCode(0), "");
    }
}

}  // namespace
}  // namespace sc
