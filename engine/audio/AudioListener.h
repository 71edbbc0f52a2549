// The ears of the scene, and the global audio switches (pause, master volume).
#pragma once

#include "engine/core/Reflect.h"

namespace sc {

class AudioListener : public Component {
public:
    template <class V>
    void Reflect(V&) {}

    // Pauses every source at once, as the pause menu does.
    static bool pause();
    static void SetPause(bool on);
    static float volume();
    static void SetVolume(float v);
    // The player's two volumes, 0..1: sources marked as music, and everything else.
    static float musicVolume();
    static float effectsVolume();
    static void SetMusicVolume(float v);
    static void SetEffectsVolume(float v);
    // The enabled listener in the loaded scenes, if any.
    static AudioListener* Active();
};

}  // namespace sc
