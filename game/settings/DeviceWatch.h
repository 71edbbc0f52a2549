#pragma once
// DeviceWatch: what the front end asks the game about the player's devices: whether a menu has
// the pad (no level running, the time standing still, audio paused for an instruction, or a
// settings panel open), which pad bindings apply (on foot or riding), and when to rumble (the
// bike crashes, the officer is hit).

#include "engine/core/Object.h"
#include "engine/input/Bindings.h"

namespace sc {

class PlayerHealth;
class BikeControl;

class DeviceWatch {
public:
    static bool MenuHasPad();
    static PadContext Context();
    // Strength 0..1 to rumble with after this frame, 0 when nothing happened.
    float Rumble();

private:
    Ref<PlayerHealth> health_;
    Ref<BikeControl> bike_;
    float lastHitPoints_ = -1;
    bool lastCrash_ = false;
    int lookAgain_ = 0;
};

}  // namespace sc
