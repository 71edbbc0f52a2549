/*
 * Plays looping between two jobs: background music on one source and the click on another. Awake
 * or Instance, whichever comes first, records the service and keeps its object across scene loads.
 */
#include "game/services/SoundManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace sc {

Ref<SoundManager>& SoundManager::Recorded() {
    return RecordedInstance<SoundManager>();
}

SoundManager* SoundManager::Instance() {
    Ref<SoundManager>& r = Recorded();
    if (!r) {
        SoundManager* found = FindObjectOfType<SoundManager>();
        r.Reset(found);
        if (found) DontDestroyOnLoad(found->gameObject());
    }
    return r.Get();
}

void SoundManager::Awake() {
    Ref<SoundManager>& r = Recorded();
    if (!r) {
        r.Reset(this);
        DontDestroyOnLoad(gameObject());
    } else if (r->gameObject() != gameObject()) {
        Destroy(gameObject());
    }
    MMBgSound();
}

void SoundManager::PlayMusic(const std::shared_ptr<AudioClip>& clip) {
    AudioSource* source = MyaudioSource.Get();
    if (!source) return;
    source->SetEnabled(true);
    source->music = true;  // heard at the player's music volume
    // The clip must be in place before Play, which starts whatever the source holds.
    source->clip = clip;
    source->Play();
}

void SoundManager::MMBgSound() { PlayMusic(MM); }
void SoundManager::GPBgSound() { PlayMusic(GP); }

void SoundManager::PlayClickSound() {
    AudioSource* source = clickSound.Get();
    if (!source) return;
    source->SetEnabled(true);
    if (!source->isPlaying()) source->Play();
}

}  // namespace sc
