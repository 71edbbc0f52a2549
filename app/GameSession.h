// The game's side of a window session: the settings applied to the window and the renderer
// (and kept when F3 switches the read-out), the pad's menu mode and bindings context, rumble.
#pragma once

#ifdef SC_HAVE_FRONTEND
#include <memory>
#include <string>
#include <vector>

#include "frontend/RunPlay.h"

namespace sc {

// `follow` false: the window does not follow or change the settings (a replay shows them as
// they are).
PlaySetup GameSessionSetup(bool follow = true);

// Linked programs come from the user's cache folder (ProgramCache); a program missing there is
// linked, with all the others, by `sirencity link-programs FOLDER` in a process of its own, so the
// game's process never starts the driver's compiler (in a software driver that costs ~7 MB).
void UseProgramCache();
// sirencity link-programs FOLDER: exit 0 when every program is in FOLDER.
int RunLinkProgramsCommand(const std::vector<std::string>& args);

}  // namespace sc
#endif
