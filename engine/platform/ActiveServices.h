#pragma once
// ActiveServices: the service set the running game reaches (host bridge, prefs, language, paths).
// The program installs the desktop set at start-up; tests and the scenario runner install theirs
// (TestServices::AsServices()). Game code asks here instead of carrying the set around.

#include "engine/platform/Services.h"

namespace sc {

class ActiveServices {
public:
    static void Install(Services services);
    static void Clear();
    static bool Installed();
    // Throws std::logic_error when nothing is installed: a program that forgot to install its
    // services should say so, not quietly write into the user's home folder.
    static Services& Get();
};

}  // namespace sc
