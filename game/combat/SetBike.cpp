/*
 * Passes the button press on to the current bike's BikeDrop, and does nothing without a level,
 * bike or BikeDrop.
 */
#include "game/combat/SetBike.h"

#include "game/combat/BikeDrop.h"
#include "game/level/LevelManager.h"

namespace sc {

void SetBike::Bikeexit() {
    LevelManager* lm = LevelManager::Instance();
    GameObject* bike = lm ? lm->CurrentBike.Get() : nullptr;
    if (BikeDrop* drop = bike ? bike->GetComponent<BikeDrop>() : nullptr) drop->BikeExitbtn();
}

}  // namespace sc
