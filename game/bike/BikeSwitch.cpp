/*
 * Walks the bike list once, turning on the controls of the bike at the given index and turning off
 * the rest, and points the camera at the chosen bike.
 */
#include "game/bike/BikeSwitch.h"

#include "engine/core/GameObject.h"
#include "game/bike/BikeCamera.h"
#include "game/bike/BikeControl.h"

namespace sc {

void BikeSwitch::CurrentBikeActive(int current) {
    BikeCamera* cam = MyCamera ? MyCamera->gameObject()->GetComponent<BikeCamera>() : nullptr;
    for (size_t i = 0; i < Bikes.size(); ++i) {
        Transform* bike = Bikes[i].Get();
        BikeControl* control = bike ? bike->gameObject()->GetComponent<BikeControl>() : nullptr;
        const bool chosen = static_cast<int>(i) == current;
        if (chosen && cam) {
            cam->target = bike;
            cam->Switch = 0;
            // Views come from the bike's BikeControl, so without one this is skipped.
            if (control) cam->TakeViewsFrom(*control);
        }
        if (control) control->activeControl = chosen;
    }
}

}  // namespace sc
