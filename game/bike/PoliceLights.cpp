/*
 * Steps a light bar through a repeating cycle of phases and keeps a siren source in line with it.
 * Update does the work each frame, driven by activeLight; timer and lightNum keep their values
 * while the lights are off, so the cycle resumes where it stopped.
 */
#include "game/bike/PoliceLights.h"

#include <random>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace sc {

void PoliceLights::Awake() {
    if (!policeSiren) {
        Log::Warning("PoliceLights on " + gameObject()->Path() + ": no siren source; the lamps flash in silence");
        return;
    }
    if (policeAudioClips.empty()) return;
    PickSiren();
}

void PoliceLights::PickSiren() {
    // Both bounds are inclusive, hence the minus one. The list must not be empty, or the
    // subtraction would wrap round; both callers check first.
    std::uniform_int_distribution<size_t> pick(0, policeAudioClips.size() - 1);
    policeSiren->clip = policeAudioClips[pick(Engine::Current().Random())];
    // A new clip starts from its beginning; muted or not, the source keeps running.
    policeSiren->Play();
}

void PoliceLights::Switch(const std::vector<Ref<Light>>& lamps, bool on) {
    for (const Ref<Light>& l : lamps)
        if (l) l->SetEnabled(on);
}

void PoliceLights::Update() {
    AudioSource* siren = policeSiren.Get();
    if (!activeLight) {
        // The mute flag marks whether the switch-off has been handled, so a new clip is picked
        // once and not on every dark frame.
        if (siren && !siren->mute) {
            if (!policeAudioClips.empty()) PickSiren();
            siren->mute = true;
        }
        Switch(RedLights, false);
        Switch(BlueLights, false);
        return;
    }

    // The timer falls from 1 to 0 at `time` units per second: at 20 a phase lasts about 0.05 s and
    // the cycle about 0.6 s. MoveTowards stops exactly on its target, so the comparison with 0
    // holds. A long frame still advances one phase only.
    timer = Mathf::MoveTowards(timer, 0.0f, Time::deltaTime() * time);
    if (timer == 0.0f) {
        timer = 1.0f;
        lightNum = lightNum >= 12 ? 1 : lightNum + 1;
    }
    if (siren) {
        // Set on every lit frame, so muting the source elsewhere does not last while the lights
        // are on.
        siren->mute = false;
        if (!siren->isPlaying()) siren->Play();  // a clip that ended starts again
    }
    switch (lightNum) {
        case 1:
        case 3:
            Switch(RedLights, true);
            Switch(BlueLights, false);
            break;
        case 5:
        case 7:
            Switch(RedLights, false);
            Switch(BlueLights, true);
            break;
        case 2:
        case 4:
        case 6:
        case 8:
            Switch(RedLights, false);
            Switch(BlueLights, false);
            break;
        default: break;  // 9 … 12: the bar stays dark
    }
}

}  // namespace sc
