/*
 * Picks the touch or keyboard layout at start, then checks the mode every frame but switches the
 * objects only when it changes.
 */
#include "game/level/TouchControls.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/platform/ActiveServices.h"
#include "game/services/DevOnly.h"

namespace sc {

bool TouchControls::TouchMode() {
    if (Input::TouchSeen()) return true;
    // Without an installed app service the platform is unknown, so the keyboard layout is used
    // until a touch is seen.
    if (!ActiveServices::Installed() || !ActiveServices::Get().app) return false;
    const PlatformKind p = ActiveServices::Get().app->GetPlatform();
    return p == PlatformKind::Android || p == PlatformKind::IPhonePlayer;
}

void TouchControls::Start() { Apply(TouchMode()); }

void TouchControls::Update() {
    const bool touch = TouchMode();
    if (static_cast<int>(touch) != applied_) Apply(touch);
}

void TouchControls::Apply(bool touch) {
    applied_ = touch;
    for (auto& g : touchOnly)
        if (GameObject* o = g.Get()) o->SetActive(touch);
    for (auto& g : keyboardOnly)
        if (GameObject* o = g.Get()) o->SetActive(!touch && DevOnly::MayShow(*o));
}

}  // namespace sc
