#pragma once
// GameHarness: one run of the game for a test or a benchmark, booted as the game boots it —
// every type registered, the project settings and build list read, the hooks installed and the
// subsystems attached (GameBoot) — over a data folder of its own that goes with it. The engine
// owns every piece of shared state, so a new harness starts clean: no test resets anything.
//
//   GameHarness game;                      // test services, log captured
//   game.StandIns({"Loading", "MainMenu"});  // these scenes load empty
//   ASSERT_TRUE(game.Load("MainMenu"));
//   game.Frames(10);
//
// Desktop services (a real host bridge and language from the options) are for window tests.

#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/DeviceLanguage.h"
#include "engine/platform/TestServices.h"

namespace sc::test {

constexpr float kFrame = 1.0f / 60.0f;

class GameHarness {
public:
    struct Options {
        // Desktop services over the data folder instead of the test set (window tests).
        bool desktop = false;
        std::optional<DeviceLanguage> language;  // desktop only; the test set says English
        // Input, audio timing and host answers, as the game attaches them.
        bool subsystems = true;
        // Keep the log off the console and in log() (benchmarks turn it off).
        bool captureLog = true;
    };
    // For benchmarks: the log stays where it goes (nothing kept in memory).
    static Options Quiet() {
        Options o;
        o.captureLog = false;
        return o;
    }
    // Desktop services, in the language given (else the environment's).
    static Options Desktop(std::optional<DeviceLanguage> language = std::nullopt) {
        Options o;
        o.desktop = true;
        o.language = language;
        return o;
    }
    GameHarness();
    explicit GameHarness(Options options);
    ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    Engine& engine() { return *engine_; }
    // Follows Restart (for fixtures that keep `engine_->` in their tests).
    const std::unique_ptr<Engine>& enginePtr() const { return engine_; }
    const std::filesystem::path& dataDir() const { return dir_; }
    // The test set (empty members with desktop services).
    TestServices& services() { return services_; }
    RecordingHost& host() { return *services_.host; }
    LogCapture& log() { return *log_; }
    // Every captured line, one a line (for failure messages).
    std::string LogText() const;

    // These scenes of the build list load as empty stand-ins; the rest from the content.
    void StandIns(std::set<std::string> names);
    // Replaces the build list (and so which names load at all).
    void BuildList(std::vector<std::string> names) { engine_->SetBuildList(std::move(names)); }
    // Loads a scene now; false (and the log in the failure) when it does not load.
    bool Load(const std::string& name);

    // The game starts again over the same data folder and services: a new engine, booted the
    // same way, with the same build list and scene source. Everything the old run held is gone.
    void Restart();

    void Frame(float dt = kFrame) { engine_->Frame(dt); }
    void Frames(int n, float dt = kFrame) { engine_->RunFrames(n, dt); }
    void Seconds(float s, float dt = kFrame) { engine_->RunSeconds(s, dt); }

private:
    void Boot();

    Options options_;
    std::filesystem::path dir_;
    TestServices services_;
    std::unique_ptr<LogCapture> log_;
    std::unique_ptr<Engine> engine_;
};

}  // namespace sc::test
