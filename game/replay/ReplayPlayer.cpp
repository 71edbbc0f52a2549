/*
 * Drives the engine through a recorded level and checks that it goes the same way. Start restores
 * the starting point, loads the scene and registers the player as a subsystem; after that, each
 * engine frame must be preceded by one NextFrame call, as RunToEnd does. NextFrame advances next_
 * before the frame runs, so EndFrame sees the frame's number counted from 1.
 */
#include "game/replay/ReplayPlayer.h"


#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/input/Bindings.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"

namespace sc {

ReplayPlayer::ReplayPlayer(Engine& engine, Replay replay) : engine_(engine), replay_(std::move(replay)) {}

ReplayPlayer::~ReplayPlayer() { engine_.RemoveSubsystem(this); }

bool ReplayPlayer::Start(std::string& error) {
    // Must come before PutStart, which restores the recorded held inputs; releasing afterwards
    // would drop them again.
    Bindings::ReleaseAll();
    Input::ReleaseAll();
    if (!replay_.PutStart(engine_, error)) return false;
    if (!engine_.LoadSceneNow(replay_.scene)) {
        error = "the scene \"" + replay_.scene + "\" did not load (see the log)";
        return false;
    }
    engine_.AddSubsystem(this);
    return true;
}

void ReplayPlayer::ApplyUi(const InputEvent& e) {
    GameObject* go = SceneLoader::FindLive(e.name);
    Button* b = go ? go->GetComponent<Button>() : nullptr;
    if (!b) {
        // next_ is not advanced until the frame's events are fed, hence the + 1. Playback goes on
        // without the press.
        Log::Warning("replay: frame " + std::to_string(next_ + 1) + " presses " + e.name + ", which is not there");
        return;
    }
    try {
        if (e.kind == InputEvent::Kind::UiPress) b->PointerDown();
        if (e.kind == InputEvent::Kind::UiRelease) b->PointerUp();
        if (e.kind == InputEvent::Kind::UiClick) b->Click();
    } catch (const std::exception& ex) {
        Log::Error(std::string("replay: a button press failed: ") + ex.what());
    }
}

float ReplayPlayer::NextFrame() {
    if (Done()) return 0;
    const Replay::Frame& f = replay_.frames[next_];
    for (const InputEvent& e : f.events) {
        if (e.kind == InputEvent::Kind::UiPress || e.kind == InputEvent::Kind::UiRelease ||
            e.kind == InputEvent::Kind::UiClick)
            ApplyUi(e);
        else
            Input::Apply(e);
    }
    ++next_;
    return f.dt;
}

void ReplayPlayer::RunToEnd() {
    while (!Done()) engine_.Frame(NextFrame());
}

void ReplayPlayer::EndFrame() {
    const int n = static_cast<int>(next_);
    outcome_ = LevelOutcome();
    // Entries are consumed in order, so their frame numbers must ascend. With entries for 60 and
    // 120, frame 59 returns here; if both differ, mismatch_ stays 60 and checked_ reaches 2.
    if (hashIndex_ >= replay_.hashes.size() || replay_.hashes[hashIndex_].first != n) return;
    const std::uint64_t h = WorldHash(engine_);
    ++checked_;
    if (h != replay_.hashes[hashIndex_].second && mismatch_ == 0) mismatch_ = n;
    ++hashIndex_;
}

}  // namespace sc
