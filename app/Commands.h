// Subcommands whose code lives in their own files of app/.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace sc {

// sirencity sim SCRIPT...: exit 0 when every expectation of every script passed.
int RunSim(const std::vector<std::string>& args, const std::optional<std::string>& dataDir);
// sirencity navmesh build|check: the scene's navigation mesh.
int RunNavMeshTool(const std::vector<std::string>& args);
// sirencity play: the window when the front end is built, else a headless demo.
int RunPlayCommand(const std::vector<std::string>& args, const std::optional<std::string>& dataDir);
// sirencity autoplay: the autopilot plays levels headless; exit 0 when every one was won.
int RunAutoplay(const std::vector<std::string>& args, const std::optional<std::string>& dataDir);
void PrintAutoplayUsage(std::ostream& o);

// sirencity replay [--headless] FILE: a level's replay in the window, or checked headless.
int RunReplay(const std::vector<std::string>& args);

}  // namespace sc
