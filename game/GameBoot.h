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
    // The hooks between libraries (combat rules in the shooter kit, the chosen bike...), into the
    // running engine; a new engine starts without them.
    static void InstallHooks();
    // Reads content/project.json, gives the engine (the running one) its build list and scene
    // source, and installs the hooks.
    static bool PrepareEngine(Engine& engine, std::vector<std::string>& errors);
    // Input, audio timing, host callbacks between frames.
    static void AttachSubsystems(Engine& engine);
    // Sends platform diagnostics to the engine log.
    static void RoutePlatformLog();
};

}  // namespace sc
