/*
 * Watches the distance to a target and stops a vehicle once when it gets close.
 */
#include "game/combat/StopCar.h"

#include "kits/vehicles/VehicleController.h"

namespace sc {

void StopCar::Update() {
    GameObject* t = target.Get();
    if (isStop || !t || Vector3::Distance(transform()->position(), t->transform()->position()) >= Dis) return;
    // Set before the vehicle is looked up, so a missing vehicle uses up the point too.
    isStop = true;
    GameObject* vehicle = Player.Get();
    if (!vehicle) return;
    // IsCar wins when both flags are set.
    if (IsCar) {
        VehicleController::Stop(*vehicle);
    } else if (isHelicopter) {
        VehicleController::Stop(*vehicle);
        vehicle->transform()->LookAt(t->transform()->position());
        InvokeRepeating(
            [this] {
                if (GameObject* f = flush.Get()) f->SetActive(true);
            },
            0, kFlushPeriod, "flush");
    }
}

}  // namespace sc
