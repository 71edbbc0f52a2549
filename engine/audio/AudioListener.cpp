#include "engine/audio/AudioListener.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace sc {
namespace {
bool g_pause = false;
float g_volume = 1;
float g_music = 1;
float g_effects = 1;
}  // namespace

bool AudioListener::pause() { return g_pause; }
void AudioListener::SetPause(bool on) { g_pause = on; }
float AudioListener::volume() { return g_volume; }
void AudioListener::SetVolume(float v) { g_volume = std::clamp(v, 0.0f, 1.0f); }
float AudioListener::musicVolume() { return g_music; }
float AudioListener::effectsVolume() { return g_effects; }
void AudioListener::SetMusicVolume(float v) { g_music = std::clamp(v, 0.0f, 1.0f); }
void AudioListener::SetEffectsVolume(float v) { g_effects = std::clamp(v, 0.0f, 1.0f); }

AudioListener* AudioListener::Active() {
    for (auto* l : FindObjectsOfType<AudioListener>())
        if (l->enabled()) return l;
    return nullptr;
}

}  // namespace sc
