// sirencity play: the game in a window. Built without the front end, it runs the
// headless demo scenario instead and says so.
#include <exception>
#include <iostream>

#include "app/Commands.h"
#include "engine/core/Engine.h"
#include "engine/core/ProjectSettings.h"
#include "engine/platform/ActiveServices.h"
#include "game/GameBoot.h"
#include "game/services/LanguageManager.h"

#ifdef SC_HAVE_FRONTEND
#include "frontend/RunPlay.h"
#endif

namespace sc {

int RunPlayCommand(const std::vector<std::string>& args, const std::optional<std::string>& dataDir) {
#ifdef SC_HAVE_FRONTEND
    PlayOptions options;
    std::string error;
    if (!ParsePlayOptions(args, options, error)) {
        std::cerr << "sirencity play: " << error << "\n";
        return 2;
    }
    GameBoot::RoutePlatformLog();
    try {
        ActiveServices::Install(Services::Desktop({dataDir, std::nullopt}));
    } catch (const std::exception& e) {
        std::cerr << "sirencity play: " << e.what() << "\n";
        return 1;
    }
    Engine engine;
    std::vector<std::string> errors;
    if (!GameBoot::PrepareEngine(engine, errors)) {
        for (auto& e : errors) std::cerr << e << "\n";
        return 1;
    }
    GameBoot::AttachSubsystems(engine);
    LanguageManager::devKeys = options.dev;
    int code = RunPlay(options, engine, [&](std::string& why) {
        if (engine.BuildList().empty()) {
            why = "the build list in content/project.json is empty";
            return false;
        }
        if (!engine.LoadSceneNow(engine.BuildList()[0])) {
            why = "the first scene \"" + engine.BuildList()[0] + "\" did not load (see the log above)";
            return false;
        }
        return true;
    });
    ActiveServices::Clear();
    return code;
#else
    (void)args;
    std::string demo = ProjectSettings::ContentDir() + "/scenarios/sandbox.scenario";
    std::cout << "This build has no game window: running the headless demo scenario " << demo << " instead.\n";
    return RunSim({demo}, dataDir);
#endif
}

}  // namespace sc
