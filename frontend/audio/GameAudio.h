#pragma once
// The game's sound in one object: opens the machine's output device (silent without one), plays
// clips from the assets folder and mirrors the engine's scene onto it every frame. Create it after
// the engine's subsystems are attached; it detaches itself when destroyed.
//
//   GameAudio audio(engine);   // in the play session, beside the window

#include <filesystem>
#include <memory>

#include "frontend/audio/AudioBackend.h"
#include "frontend/audio/SceneAudio.h"

namespace sc {

class Engine;

class GameAudio {
public:
    explicit GameAudio(Engine& engine);
    GameAudio(Engine& engine, std::unique_ptr<AudioDevice> device, std::filesystem::path assetsRoot);
    ~GameAudio();
    GameAudio(const GameAudio&) = delete;
    GameAudio& operator=(const GameAudio&) = delete;

    AudioBackend& Backend() { return *backend_; }
    bool Audible() const { return backend_->Audible(); }

private:
    std::unique_ptr<AudioBackend> backend_;
    std::unique_ptr<SceneAudio> scene_;
};

}  // namespace sc
