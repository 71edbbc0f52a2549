// Replay: one level as it was played, kept as the inputs the player's devices produced after the
// bindings (Input's feeding calls and the on-screen buttons pressed), frame by frame with each
// frame's length, plus everything the level starts from: the session records, the saved game's
// bytes, the clock, what was held, and the random seed. A world hash every 60 frames (bodies'
// positions and velocities, rounded, and the level's state) lets a playback prove it went the
// same way; the same build reproduces every hash exactly.
//
// The file is JSON with a format number; a file of a newer format, or one that is damaged, is
// refused with the reason.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/ReflectJson.h"
#include "engine/input/Input.h"

namespace sc {

class Engine;

struct Replay {
    static constexpr int kFormatVersion = 1;
    static constexpr int kHashEvery = 60;  // frames
    static constexpr const char* kFormatKey = "sirencity-replay";

    struct Frame {
        float dt = 0;
        std::vector<InputEvent> events;  // fed before the frame, in order
    };
    // The engine's clock just before the level's scene was built (its load starts the level's
    // own time at 0).
    struct Clock {
        float time = 0, unscaledTime = 0, deltaTime = 0, unscaledDeltaTime = 0, fixedTime = 0, fixedAccumulator = 0,
              timeScale = 1;
        long frameCount = 0;
    };

    std::string scene = "GamePlay";
    bool firstChapter = true;
    int level = 1;
    std::uint32_t seed = 0;
    Json session = Json::object();  // the global records by name
    std::string save;               // the save file's bytes ("" when there was none)
    Clock clock;
    Input::HeldState held;
    std::vector<Frame> frames;
    std::vector<std::pair<int, std::uint64_t>> hashes;  // after frame n (1-based), its hash
    std::string outcome = "none";                      // "won", "lost" or "none" at the end

    std::string Serialize() const;
    // Strict; `error` says what is wrong (a newer format is named as such).
    static bool Parse(const std::string& text, Replay& out, std::string& error);
    static bool ReadFile(const std::filesystem::path& file, Replay& out, std::string& error);
    bool WriteFile(const std::filesystem::path& file, std::string& error) const;

    // "replay-chapter1-level3.json": the last play of each level is kept.
    std::string FileName() const;

    // The starting point, as the engine and the game stand now (before a level's scene loads),
    // and putting it back; the seed is chosen by the caller.
    void TakeStart(Engine& engine);
    bool PutStart(Engine& engine, std::string& error) const;
    // The data folder's replay folder (needs the platform services).
    static std::filesystem::path Folder();
};

// The state a replay checks: every body's position and velocity (rounded to a thousandth) and the
// level's state (objective, time, on foot, outcome), folded into 64 bits.
std::uint64_t WorldHash(Engine& engine);
// "won", "lost" or "none" for the level now running.
std::string LevelOutcome();

}  // namespace sc
