/*
 * Reads the state of the level, bike and officer to answer questions about the player's devices.
 * The two static queries keep nothing, while Rumble compares with the previous call and so should
 * run once per frame on one lasting object.
 */
#include "game/settings/DeviceWatch.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/bike/BikeControl.h"
#include "game/level/LevelManager.h"
#include "game/settings/SettingsScreen.h"
#include "kits/shooter/PlayerHealth.h"

namespace sc {

bool DeviceWatch::MenuHasPad() {
    if (SettingsScreen::AnyOpen() || Time::timeScale() == 0 || AudioListener::pause()) return true;
    return LevelManager::Instance() == nullptr;
}

PadContext DeviceWatch::Context() {
    LevelManager* m = LevelManager::Instance();
    // With no level the answer is Riding.
    return m && m->IsEqipedMode ? PadContext::OnFoot : PadContext::Riding;
}

float DeviceWatch::Rumble() {
    LevelManager* m = LevelManager::Instance();
    if (!m) {
        // Forgets the old level, so its hit points are not compared with the next one's.
        lastHitPoints_ = -1;
        lastCrash_ = false;
        return 0;
    }
    // Looking the officer up walks the scene: not every frame.
    if (!health_ && --lookAgain_ <= 0) {
        lookAgain_ = 30;
        health_.Reset(FindObjectOfType<PlayerHealth>(true));
    }
    GameObject* bikeObject = m->CurrentBike.Get();
    BikeControl* bike = bikeObject ? bikeObject->GetComponent<BikeControl>() : nullptr;
    float strength = 0;
    const bool crash = bike && bike->crash;
    // Only the change into a crash rumbles, not each frame spent crashed.
    if (crash && !lastCrash_) strength = 1.0f;
    lastCrash_ = crash;
    if (PlayerHealth* h = health_.Get()) {
        // A fall from 100 to 80 gives 0.6, or 1.0 if the bike crashes in the same frame. The first
        // reading only sets the base, as -1 means none yet.
        if (lastHitPoints_ >= 0 && h->hitPoints < lastHitPoints_) strength = std::max(strength, 0.6f);
        lastHitPoints_ = h->hitPoints;
    }
    return strength;
}

}  // namespace sc
