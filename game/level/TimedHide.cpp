/*
 * Restarts a named hide timer on each enable and drops it on disable.
 */
#include "game/level/TimedHide.h"

namespace sc {

void TimedHide::OnEnable() {
    CancelInvoke("TimedHide");
    if (seconds > 0) Invoke([this] { gameObject()->SetActive(false); }, seconds, "TimedHide");
}

void TimedHide::OnDisable() { CancelInvoke("TimedHide"); }

}  // namespace sc
