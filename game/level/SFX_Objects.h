/*
 * Groups the level's sound references into one value that LevelManager holds as SFX_Elements and
 * reflects as a nested field.
 */
#pragma once
// SFX_Objects: the level's background sound, the outcome sounds and the countdown warning.

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace sc {

struct SFX_Objects {
    Ref<GameObject> Background_SFX;
    Ref<AudioSource> FXAudioSource;
    // Shared ownership: a clip stays alive at least as long as this struct holds it.
    std::shared_ptr<AudioClip> LevelCompleteSFX;
    std::shared_ptr<AudioClip> LevelFailedSFX;
    Ref<GameObject> CoundDownSFX;

    template <class V>
    void Reflect(V& v) {
        v.Field("Background_SFX", Background_SFX);
        v.Field("FXAudioSource", FXAudioSource);
        v.Field("LevelCompleteSFX", LevelCompleteSFX);
        v.Field("LevelFailedSFX", LevelFailedSFX);
        v.Field("CoundDownSFX", CoundDownSFX);
    }
};

}  // namespace sc
