/*
 * Polls the on-screen buttons and riding keys each frame and writes the result into the bike's
 * controlMode, the only state it changes.
 */
#include "game/bike/RidingInputSwitch.h"

#include "engine/input/Input.h"
#include "game/bike/BikeCamera.h"

namespace sc {

void RidingInputSwitch::Update() {
    BikeControl* bike = bikeCamera ? bikeCamera->bikeScript.Get() : nullptr;
    if (!bike) return;
    // A bike in another control mode keeps it, whatever is pressed.
    if (bike->controlMode != ControlMode::simple && bike->controlMode != ControlMode::touch) return;
    bool screen = false;
    for (const Ref<Button>& b : ridingButtons) screen = screen || (b && b->pressed());
    const bool keys = Input::GetAxisRaw("Horizontal") != 0.0f || Input::GetAxisRaw("Vertical") != 0.0f ||
                      Input::GetButton("Jump") || Input::GetKey("left shift") || Input::GetKey("right shift");
    // A held button wins over a held key; with neither, the mode stays.
    if (screen)
        bike->controlMode = ControlMode::touch;
    else if (keys)
        bike->controlMode = ControlMode::simple;
}

}  // namespace sc
