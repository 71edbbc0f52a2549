// Advances every playing source in step with the frame (unscaled time, stopped by
// the global pause), so non-looping sounds end when their clip ends.
#pragma once

#include "engine/core/Engine.h"

namespace sc {

class AudioSystem {
public:
    static void Attach(Engine& e);
};

void RegisterAudioTypes();

}  // namespace sc
