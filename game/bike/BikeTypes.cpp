/*
 * Makes the bike's components known to the type registry by name and gives the tutorial a way to
 * read the riding controls. The two functions are separate steps: one fills the registry, the
 * other stores a function that runs later, whenever the tutorial calls it.
 */
#include "game/bike/BikeTypes.h"

#include "engine/anim/AnimTypes.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "game/bike/BikeAnimation.h"
#include "game/bike/OfficerLook.h"
#include "game/bike/BikeCamera.h"
#include "game/bike/BikeControl.h"
#include "game/bike/BikeSwitch.h"
#include "game/bike/PoliceLights.h"
#include "game/bike/RidingInputSwitch.h"
#include "game/bike/Skidmarks.h"
#include "game/bike/WheelSkidmarks.h"
#include "game/level/GameTutorial.h"
#include "game/level/LevelManager.h"

namespace sc {

void RegisterBikeTypes() {
    RegisterAnimTypes();  // the rider on every bike is animated
    auto& r = TypeRegistry::Instance();
    r.Register<BikeControl>("BikeControl");
    r.Register<Skidmarks>("Skidmarks");
    r.Register<WheelSkidmarks>("WheelSkidmarks");
    r.Register<BikeCamera>("BikeCamera");
    r.Register<BikeSwitch>("BikeSwitch");
    r.Register<PoliceLights>("PoliceLights");
    r.Register<RidingInputSwitch>("RidingInputSwitch");
    r.Register<BikeAnimation>("BikeAnimation");
    r.Register<OfficerLook>("OfficerLook");
}

void InstallBikeHooks() {
    // The tutorial asks the bike being ridden what its controls read.
    GameTutorial::ReadRider = [](GameTutorial::RiderControls& out) {
        // The bike is looked up on every call and nothing is captured, so a change of CurrentBike
        // takes effect at the next read.
        LevelManager* lm = LevelManager::Instance();
        GameObject* bike = lm ? lm->CurrentBike.Get() : nullptr;
        BikeControl* c = bike ? bike->GetComponent<BikeControl>() : nullptr;
        // Reached when there is no level manager, no current bike, or no BikeControl on it.
        if (!c) c = FindObjectOfType<BikeControl>();
        // The outputs are written only on the path that returns true, so a caller must check the
        // result before using them.
        if (!c) return false;
        // The control as the player works it: the controller turns it round when it reverses.
        if (!c->activeControl) return false;
        // In touch mode a non-zero forward value wins: 0.5 forward with -1 back reads as 0.5, and
        // the back value counts only when forward is exactly 0.
        out.accel = c->controlMode == ControlMode::touch ? (c->accelFwd != 0 ? c->accelFwd : c->accelBack)
                                                                      : Input::GetAxis("Vertical");
        out.steer = c->steer;
        out.handBrake = c->brake;
        out.boost = c->shift;
        return true;
    };
}

}  // namespace sc
