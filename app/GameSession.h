// The game's side of a window session: the settings applied to the window and the renderer
// (and kept when F3 switches the read-out), the pad's menu mode and bindings context, rumble.
#pragma once

#ifdef SC_HAVE_FRONTEND
#include <memory>

#include "frontend/RunPlay.h"

namespace sc {

// `follow` false: the window does not follow or change the settings (a replay shows them as
// they are).
PlaySetup GameSessionSetup(bool follow = true);

}  // namespace sc
#endif
