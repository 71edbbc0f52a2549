// ReplayRecorder: writes a replay of every level played. Just before any scene is built into
// place it takes the starting point (session records, the save file, the clock, what is held) and
// seeds the engine's random numbers afresh; when the scene turns out to be the gameplay scene it
// keeps, from then on, what Input is fed, frame by frame, and a world hash every 60 frames. When the scene is left (another scene, a retry, the program's end)
// the replay goes to the data folder's Replays/, one file per level, the last play kept.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "game/replay/Replay.h"

namespace sc {

class ReplayRecorder : public EngineSubsystem {
public:
    // `seedSource` gives each level's seed (the clock by default).
    explicit ReplayRecorder(Engine& engine, std::function<std::uint32_t()> seedSource = {});
    ~ReplayRecorder() override;
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    bool Recording() const { return current_.has_value(); }
    // Ends the level being recorded and writes it; the file written, or empty.
    std::string Finish();
    const std::string& LastFile() const { return lastFile_; }

    void BeginFrame() override;
    void EndFrame() override;
    void SceneUnloading(Scene& scene) override;

private:
    void SceneLoaded(Scene& scene);

    Engine& engine_;
    std::function<std::uint32_t()> seedSource_;
    int loadedHandler_ = 0;
    std::optional<Replay> current_;
    Replay next_;  // the starting point of the scene being loaded
    std::vector<InputEvent> pending_;
    std::string lastFile_;
};

}  // namespace sc
