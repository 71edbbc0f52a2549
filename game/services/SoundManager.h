#pragma once
// SoundManager: the background music (menu and gameplay clips) and the button click. One lives
// for the whole run; copies brought by later scene loads destroy themselves.

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace sc {

class SoundManager : public Component {
public:
    std::shared_ptr<AudioClip> MM;
    std::shared_ptr<AudioClip> GP;
    Ref<AudioSource> clickSound;
    Ref<AudioSource> MyaudioSource;

    template <class V>
    void Reflect(V& v) {
        v.Field("MM", MM);
        v.Field("GP", GP);
        v.Field("clickSound", clickSound);
        v.Field("MyaudioSource", MyaudioSource);
        v.Operation("MMBgSound", &SoundManager::MMBgSound);
        v.Operation("GPBgSound", &SoundManager::GPBgSound);
        v.Operation("PlayClickSound", &SoundManager::PlayClickSound);
    }

    // The recorded service, or the first live one (then recorded and kept across loads).
    static SoundManager* Instance();

    void MMBgSound();
    void GPBgSound();
    // A click while the last one still sounds is dropped.
    void PlayClickSound();

    void Awake() override;

private:
    void PlayMusic(const std::shared_ptr<AudioClip>& clip);
    static Ref<SoundManager>& Recorded();
};

}  // namespace sc
