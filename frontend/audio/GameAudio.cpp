/*
 * Builds the backend on a device, then the scene mirror on that backend, and attaches the mirror
 * to the engine. The mirror keeps a reference to the backend, so teardown runs in reverse.
 */
#include "frontend/audio/GameAudio.h"

#include "engine/core/Engine.h"
#include "engine/core/ProjectSettings.h"

namespace sc {

GameAudio::GameAudio(Engine& engine) : GameAudio(engine, AudioDevice::OpenOutput(), ProjectSettings::AssetsDir()) {}

GameAudio::GameAudio(Engine& engine, std::unique_ptr<AudioDevice> device, std::filesystem::path assetsRoot)
    : backend_(std::make_unique<AudioBackend>(std::move(device), std::move(assetsRoot))),
      scene_(std::make_unique<SceneAudio>(*backend_)) {
    scene_->Attach(engine);
}

GameAudio::~GameAudio() {
    scene_.reset();  // voices go before the device
    backend_.reset();
}

}  // namespace sc
