// sirencity play: the game in a window. Built without the front end, it runs the
// headless demo scenario instead and says so.
#include <stdlib.h>

#include <exception>
#include <filesystem>
#include <iostream>

#include "app/Commands.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/SceneLoader.h"
#include "engine/fx/Camera.h"
#include "engine/platform/ActiveServices.h"
#include "game/GameBoot.h"
#include "game/autopilot/Autopilot.h"
#include "game/level/LevelFiles.h"
#include "game/services/LanguageManager.h"
#include "game/state/GameManager.h"

#ifdef SC_HAVE_FRONTEND
#include "app/GameSession.h"
#include "frontend/RunPlay.h"
#include "game/replay/ReplayRecorder.h"
#include "game/settings/GameSettings.h"
#endif

namespace sc {

#ifdef SC_HAVE_FRONTEND
namespace {

// The benchmark rides the level that costs the most to draw: the second chapter's last, downtown
// among the towers (with 1-9 the dearest frame of the twenty in the city).
constexpr int kBenchChapter = 2, kBenchLevel = 8;

// The demo and the benchmark: straight into a level, played by the autopilot, which goes on to
// the next level (demo) or plays the same one again (benchmark) after each outcome.
bool StartDemo(Engine& engine, const PlayOptions& o, std::string& why) {
    const bool bench = o.benchSeconds > 0;
    int chapter = o.chapter ? o.chapter : bench ? kBenchChapter : 1;
    int level = o.level ? o.level : bench ? kBenchLevel : 1;
    GameManager* gm = GameManager::Instance();
    gm->isSimpleMode = chapter == 1;
    gm->CurrentLevel = level;
    gm->CurrentBike = 1;
    gm->CurrentChracter = 1;
    gm->SessionStatus = 1;
    if (!engine.LoadSceneNow("GamePlay")) {
        why = "the scene \"GamePlay\" did not load (see the log above)";
        return false;
    }
    GameObject* pilot = GameObject::Create("Autopilot");
    DontDestroyOnLoad(pilot);
    pilot->AddComponent<Autopilot>()->afterOutcome = bench ? 2 : 1;
    return true;
}

// --scene and --camera: a scene file looked at, for screenshots of places that no level visits.
bool StartScene(Engine& engine, const PlayOptions& o, std::string& why) {
    std::vector<std::string> errors;
    auto scene = SceneLoader::LoadFile(o.scene, "Viewed", -1, errors);
    if (!scene) {
        for (auto& e : errors) std::cerr << e << "\n";
        why = "the scene file \"" + o.scene + "\" did not load";
        return false;
    }
    engine.ReplaceActiveScene(std::move(scene));
    if (o.stillCamera) {
        GameObject* still = GameObject::Create("StillCamera");
        still->transform()->SetPositionAndRotation({o.camera[0], o.camera[1], o.camera[2]},
                                                   Quaternion::Euler(o.camera[3], o.camera[4], 0));
        auto* cam = still->AddComponent<Camera>();
        cam->depth = 100;
        cam->farClipPlane = 1000;
    }
    return true;
}

}  // namespace
#endif

int RunPlayCommand(const std::vector<std::string>& args, const std::optional<std::string>& dataDir) {
#ifdef SC_HAVE_FRONTEND
    PlayOptions options;
    std::string error;
    if (!ParsePlayOptions(args, options, error)) {
        std::cerr << "sirencity play: " << error << "\n";
        return 2;
    }
    GameBoot::RoutePlatformLog();
    // The autopilot wins levels and earns coins: never in the player's own save.
    std::optional<std::string> folder = dataDir;
    struct TempFolder {
        std::string path;
        ~TempFolder() {
            std::error_code ec;
            if (!path.empty()) std::filesystem::remove_all(path, ec);
        }
    } temp;
    if (options.demo && !folder) {
        std::string pattern = (std::filesystem::temp_directory_path() / "sirencity-demo-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            std::cerr << "sirencity play: cannot make a data folder for the demo\n";
            return 1;
        }
        temp.path = pattern;
        folder = pattern;
    }
    try {
        ActiveServices::Install(Services::Desktop({folder, std::nullopt}));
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
    // A level past its chapter's end would start an empty street with nothing to chase.
    if (options.demo && options.level > 0) {
        const int chapter = options.chapter ? options.chapter : 1;
        const int count = levelfiles::ChapterLevelCount(levelfiles::kIndex, chapter);
        if (count >= 0 && options.level > count) {
            std::cerr << "sirencity play: there is no level " << chapter << "-" << options.level << ": chapter "
                      << chapter << " has " << count << " levels\n";
            return 2;
        }
    }
    GameBoot::AttachSubsystems(engine);
    LanguageManager::devKeys = options.dev;
    SettingsService::Load();
    SettingsService::Attach(engine);
    // --language: this run's, over the settings' choice (which stays as saved).
    if (!options.language.empty())
        LanguageManager::SetChoice(options.language == "zh" ? Language::Chinese : Language::English);
    // Every level played leaves its replay in the data folder.
    ReplayRecorder recorder(engine);
    // Linked programs come back from the user's cache folder on later runs (not the data folder:
    // they belong to this machine's driver, not to the save).
    UseProgramCache();
    int code = RunPlay(options, engine, [&](std::string& why) {
        // A scene file wins over the demo: --scene with --bench measures frames of that view.
        if (!options.scene.empty()) return StartScene(engine, options, why);
        if (options.demo) return StartDemo(engine, options, why);
        if (engine.BuildList().empty()) {
            why = "the build list in content/project.json is empty";
            return false;
        }
        if (!engine.LoadSceneNow(engine.BuildList()[0])) {
            why = "the first scene \"" + engine.BuildList()[0] + "\" did not load (see the log above)";
            return false;
        }
        return true;
    }, GameSessionSetup());
    recorder.Finish();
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
