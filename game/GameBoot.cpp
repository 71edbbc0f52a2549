/*
 * Brings an engine to the point where it can load and run the game's scenes. PrepareEngine
 * registers the component types, installs the hooks, loads the project settings and then hands the
 * engine its build list and scene source. AttachSubsystems is a separate step that adds input,
 * audio and the delivery of host callbacks. Types are registered once per process, while the hooks
 * are installed again on every PrepareEngine call.
 */
#include "game/GameBoot.h"

#include "engine/anim/AnimTypes.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/TypeRegistry.h"
#include "engine/fx/FxTypes.h"
#include "engine/input/Input.h"
#include "engine/nav/NavTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/platform/ActiveServices.h"
#include "engine/platform/PlatformLog.h"
#include "engine/ui/UiTypes.h"
#include "game/autopilot/AutopilotTypes.h"
#include "game/bike/BikeTypes.h"
#include "game/combat/CombatTypes.h"
#include "game/host/HostTypes.h"
#include "game/level/LevelFiles.h"
#include "game/level/LevelTypes.h"
#include "game/menus/MenusTypes.h"
#include "game/services/ServicesTypes.h"
#include "game/settings/SettingsTypes.h"
#include "game/state/StateTypes.h"
#include "kits/fade/FadeTypes.h"
#include "kits/minimap/MinimapTypes.h"
#include "kits/shooter/ShooterTypes.h"

namespace sc {
namespace {
// Host answers reach the game between frames, never inside a host call.
struct HostCallbacks : EngineSubsystem {
    void BeginFrame() override {
        // Looked up afresh each frame, so services installed after the subsystem was attached are
        // still picked up, and a frame without services or without a host does nothing.
        if (ActiveServices::Installed() && ActiveServices::Get().host) ActiveServices::Get().host->DeliverCallbacks();
    }
};
}  // namespace

void GameBoot::RegisterAllTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterCoreTypes();
    RegisterAudioTypes();
    RegisterUiTypes();
    RegisterFxTypes();
    RegisterAnimTypes();
    RegisterPhysicsTypes();
    RegisterNavTypes();
    RegisterFadeTypes();
    RegisterShooterTypes();
    RegisterMinimapTypes();
    RegisterStateTypes();
    RegisterServicesTypes();
    RegisterHostTypes();
    RegisterBikeTypes();
    RegisterLevelTypes();
    RegisterCombatTypes();
    RegisterMenusTypes();
    RegisterSettingsTypes();
    RegisterAutopilotTypes();
}

void GameBoot::InstallHooks() {
    InstallServicesHooks();
    InstallBikeHooks();
    InstallCombatHooks();
    InstallMenusHooks();
}

bool GameBoot::PrepareEngine(Engine& engine, std::vector<std::string>& errors) {
    RegisterAllTypes();
    InstallHooks();
    bool ok = ProjectSettings::Get().Load(errors);
    // A failed Load does not stop the set-up: the engine still gets the build list the settings
    // hold, and the caller learns of the failure from the result and `errors`.
    engine.SetBuildList(ProjectSettings::Get().build);
    engine.SetSceneSource(levelfiles::Source());
    return ok;
}

void GameBoot::AttachSubsystems(Engine& engine) {
    Input::Attach(engine);
    AudioSystem::Attach(engine);
    engine.AddSubsystem(&engine.Service<HostCallbacks>());
}

void GameBoot::RoutePlatformLog() {
    PlatformLog::SetSink([](PlatformLogLevel level, const std::string& line) {
        switch (level) {
            case PlatformLogLevel::Info: Log::Info(line); break;
            case PlatformLogLevel::Warning: Log::Warning(line); break;
            // Takes errors and any level not named above, so an unfamiliar level is logged as an
            // error, not dropped.
            default: Log::Error(line); break;
        }
    });
}

}  // namespace sc
