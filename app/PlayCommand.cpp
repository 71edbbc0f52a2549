// sirencity play, until the window is built: a short headless demo instead.
#include <iostream>

#include "app/Commands.h"
#include "engine/core/ProjectSettings.h"

namespace sc {

int RunPlayCommand(const std::vector<std::string>& args, const std::optional<std::string>& dataDir) {
    std::string demo = ProjectSettings::ContentDir() + "/scenarios/sandbox.scenario";
    std::cout << "The game window is not built yet: running the headless demo scenario " << demo << " instead.\n";
    return RunSim({demo}, dataDir);
}

}  // namespace sc
