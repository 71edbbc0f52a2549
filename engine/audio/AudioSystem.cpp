/*
 * Ties playback clocks to the end of the engine frame, after the updates and timers. The subsystem
 * is itself an engine service, so the engine owns it.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/TypeRegistry.h"

namespace sc {
namespace {
struct AudioSubsystem : EngineSubsystem {
    void EndFrame() override {
        if (AudioListener::pause()) return;
        float dt = Time::unscaledDeltaTime();
        // Walks a copy, so the list may change during the loop.
        for (AudioSource* s : std::vector<AudioSource*>(AudioSource::All())) s->Advance(dt);
    }
};
}  // namespace

void AudioSystem::Attach(Engine& e) {
    e.AddSubsystem(&e.Service<AudioSubsystem>());
}

void RegisterAudioTypes() {
    auto& r = TypeRegistry::Instance();
    r.Register<AudioSource>("AudioSource");
    r.Register<AudioListener>("AudioListener");
}

}  // namespace sc
