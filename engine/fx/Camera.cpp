/*
 * Chooses the camera to draw through by scanning all found cameras on each call, so changes of
 * depth, tag or enabled state count at once; null when none is enabled.
 */
#include "engine/fx/Camera.h"

#include "engine/core/Engine.h"

namespace sc {

Camera* Camera::main() {
    Camera* best = nullptr;
    for (Camera* c : FindObjectsOfType<Camera>()) {
        if (!c->enabled()) continue;
        if (!best || c->depth > best->depth ||
            (c->depth == best->depth && c->gameObject()->CompareTag("MainCamera") && !best->gameObject()->CompareTag("MainCamera")))
            best = c;
    }
    return best;
}

}  // namespace sc
