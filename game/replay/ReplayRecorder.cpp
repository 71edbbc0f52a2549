/*
 * Builds a Replay while a level runs and writes it when the level ends. SceneUnloading prepares
 * next_ and seeds the engine, and SceneLoaded turns next_ into current_ if the scene is the
 * gameplay one. While current_ is set, the input observer fills pending_, BeginFrame moves that
 * into a new frame, and EndFrame adds hashes and the outcome.
 */
#include "game/replay/ReplayRecorder.h"

#include <chrono>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "game/state/GameManager.h"
#include "game/state/SaveLoadManager.h"

namespace sc {

ReplayRecorder::ReplayRecorder(Engine& engine, std::function<std::uint32_t()> seedSource)
    : engine_(engine), seedSource_(std::move(seedSource)) {
    if (!seedSource_)
        seedSource_ = [] {
            return static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        };
    loadedHandler_ = engine_.OnSceneLoaded([this](Scene& s) { SceneLoaded(s); });
    engine_.AddSubsystem(this);
    Input::SetObserver([this](const InputEvent& e) {
        if (current_) pending_.push_back(e);
    });
}

ReplayRecorder::~ReplayRecorder() {
    Finish();
    Input::SetObserver({});
    engine_.RemoveSubsystem(this);
    engine_.RemoveSceneLoaded(loadedHandler_);
}

void ReplayRecorder::SceneUnloading(Scene&) {
    // Every load, as the next scene's name is not known yet: it is cheap.
    next_ = Replay{};
    next_.TakeStart(engine_);
    next_.seed = seedSource_();
    engine_.Seed(next_.seed);
}

void ReplayRecorder::SceneLoaded(Scene& scene) {
    // Writes the level that was being recorded before current_ is replaced; a retry loads the same
    // scene and passes through here too.
    Finish();
    if (scene.name() != "GamePlay") return;
    Replay r = std::move(next_);
    r.scene = scene.name();
    GameManager* gm = GameManager::Instance();
    r.firstChapter = gm->isSimpleMode;
    r.level = gm->CurrentLevel;
    pending_.clear();
    current_ = std::move(r);
}

void ReplayRecorder::BeginFrame() {
    if (!current_) return;
    // Events fed since the last BeginFrame belong to this frame, matching a playback that feeds
    // them before running it. A moved-from vector has no specified content, hence the clear.
    current_->frames.push_back({engine_.time.unscaledDeltaTime, std::move(pending_)});
    pending_.clear();
}

void ReplayRecorder::EndFrame() {
    if (!current_) return;
    const int n = static_cast<int>(current_->frames.size());
    if (n % Replay::kHashEvery == 0) current_->hashes.push_back({n, WorldHash(engine_)});
    // Refreshed each frame, as the level may be gone by the time Finish runs.
    current_->outcome = LevelOutcome();
}

std::string ReplayRecorder::Finish() {
    if (!current_) return {};
    Replay r = std::move(*current_);
    // Moving out of an optional leaves it engaged; without the reset Recording() would stay true
    // and a second Finish would not return early.
    current_.reset();
    pending_.clear();
    if (r.frames.empty()) return {};
    const std::filesystem::path file = Replay::Folder() / r.FileName();
    std::string error;
    if (!r.WriteFile(file, error)) {
        Log::Error("replay: could not write " + file.string() + ": " + error);
        return {};
    }
    Log::Info("replay: " + std::to_string(r.frames.size()) + " frames of level " + std::to_string(r.level) +
              " written to " + file.string());
    lastFile_ = file.string();
    return lastFile_;
}

}  // namespace sc
