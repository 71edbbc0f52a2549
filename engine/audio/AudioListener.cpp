/*
 * Keeps the pause flag and the three volumes in a service of the current engine, so they outlast
 * scene changes but need a running engine: Engine::Current() throws without one. The values are
 * stored separately and not multiplied together here.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace sc {
namespace {
// The listener-wide pause and volumes, the running engine's: a new engine plays at full volume.
struct ListenerState {
    bool pause = false;
    float volume = 1;
    float music = 1;
    float effects = 1;
};
ListenerState& S() { return Engine::Current().Service<ListenerState>(); }
}  // namespace

bool AudioListener::pause() { return S().pause; }
void AudioListener::SetPause(bool on) { S().pause = on; }
float AudioListener::volume() { return S().volume; }
void AudioListener::SetVolume(float v) { S().volume = std::clamp(v, 0.0f, 1.0f); }
float AudioListener::musicVolume() { return S().music; }
float AudioListener::effectsVolume() { return S().effects; }
void AudioListener::SetMusicVolume(float v) { S().music = std::clamp(v, 0.0f, 1.0f); }
void AudioListener::SetEffectsVolume(float v) { S().effects = std::clamp(v, 0.0f, 1.0f); }

AudioListener* AudioListener::Active() {
    // Disabled listeners are passed over; if several are enabled, the first one found wins.
    for (auto* l : FindObjectsOfType<AudioListener>())
        if (l->enabled()) return l;
    return nullptr;
}

}  // namespace sc
