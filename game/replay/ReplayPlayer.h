// ReplayPlayer: plays a replay back. Start() puts the recorded save file and session records in
// place, loads the level's scene with the recorded clock, held inputs and seed; then before each
// frame NextFrame() feeds that frame's inputs (on-screen buttons are pressed by their paths) and
// gives the frame's length. Every 60 frames the world hash is compared with the recorded one; the
// first difference is kept. The player works headless and in the window alike.
//
// The services installed must point at a data folder of the playback's own: the level writes its
// progress into the save file there, never into the player's.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Engine.h"
#include "game/replay/Replay.h"

namespace sc {

class ReplayPlayer : public EngineSubsystem {
public:
    ReplayPlayer(Engine& engine, Replay replay);
    ~ReplayPlayer() override;
    ReplayPlayer(const ReplayPlayer&) = delete;
    ReplayPlayer& operator=(const ReplayPlayer&) = delete;

    // False with the reason when the level cannot be set up.
    bool Start(std::string& error);
    bool Done() const { return next_ >= replay_.frames.size(); }
    // Feeds the next frame's inputs; the frame's length to run the engine with.
    float NextFrame();
    // Runs every frame headless.
    void RunToEnd();

    int FramesPlayed() const { return static_cast<int>(next_); }
    int HashesChecked() const { return checked_; }
    // The first frame whose hash differed (0: none so far).
    int FirstMismatch() const { return mismatch_; }
    std::string Outcome() const { return outcome_; }
    const Replay& Recorded() const { return replay_; }

    void EndFrame() override;

private:
    void ApplyUi(const InputEvent& e);

    Engine& engine_;
    Replay replay_;
    size_t next_ = 0;
    size_t hashIndex_ = 0;
    int checked_ = 0;
    int mismatch_ = 0;
    bool inFrame_ = false;
    std::string outcome_ = "none";
};

}  // namespace sc
