// Start-up shared by the desktop game, the scenario runner and the tools: every
// component type registered, project settings read, the build list and scene
// source set, the platform services installed and the engine's subsystems attached.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/Services.h"

namespace sc {

class GameBoot {
public:
    // Idempotent. Every library's component types, so scene files may name them.
    static void RegisterAllTypes();
    // Reads content/project.json and gives the engine its build list and scene source.
    static bool PrepareEngine(Engine& engine, std::vector<std::string>& errors);
    // Input, audio timing, host callbacks between frames.
    static void AttachSubsystems(Engine& engine);
    // Sends platform diagnostics to the engine log.
    static void RoutePlatformLog();
};

}  // namespace sc
