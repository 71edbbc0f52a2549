#pragma once
// The police bike's light bar and siren: red-red-blue-blue flashes in twelve short phases and a
// siren that sounds while the lights are on. Switched off, the lamps go dark and the siren is
// muted; a fresh siren sound is picked for the next time they come on.

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Reflect.h"
#include "engine/fx/Light.h"

namespace sc {

class PoliceLights : public Component {
public:
    bool activeLight = true;
    float time = 20.0f;  // flash phases per second
    Ref<AudioSource> policeSiren;
    std::vector<std::shared_ptr<AudioClip>> policeAudioClips;
    std::vector<Ref<Light>> RedLights;
    std::vector<Ref<Light>> BlueLights;
    float timer = 0.0f;
    int lightNum = 0;

    template <class V> void Reflect(V& v) {
        v.Field("activeLight", activeLight);
        v.Field("time", time);
        v.Field("policeSiren", policeSiren);
        v.Field("policeAudioClips", policeAudioClips);
        v.Field("RedLights", RedLights);
        v.Field("BlueLights", BlueLights);
        v.Field("timer", timer);
        v.Field("lightNum", lightNum);
    }

    void Awake() override;
    void Update() override;

private:
    void PickSiren();
    static void Switch(const std::vector<Ref<Light>>& lamps, bool on);
};

}  // namespace sc
