#include "app/GameSession.h"

#ifdef SC_HAVE_FRONTEND
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "frontend/GameWindow.h"
#include "frontend/ProgramCache.h"
#include "frontend/PlaySession.h"
#include "game/settings/DeviceWatch.h"
#include "game/settings/GameSettings.h"

namespace sc {
namespace {

void ApplyToWindow(const GameSettings& s, PlaySession& session, GameWindow& window, bool atStart = false) {
    // At the start --fullscreen wins over a windowed setting.
    if (!atStart || s.fullscreen) window.SetFullscreen(s.fullscreen);
    session.SetFrameTimeOverlay(s.frameTimeOverlay);
    // Automatic holds the frame rate by lowering the 3D resolution and the shadows; it starts at
    // the bottom on a software renderer, where the 3D view costs most: two cores settle there
    // anyway, and the sharper levels' shadow map and programs are made only if it climbs.
    switch (s.graphics) {
        case GameSettings::Graphics::Low:
            session.SetQuality(QualityGovernor::kLow);
            break;
        case GameSettings::Graphics::Medium:
            session.SetQuality(QualityGovernor::kMedium);
            break;
        case GameSettings::Graphics::High:
            session.SetQuality(QualityGovernor::kHigh);
            break;
        case GameSettings::Graphics::Automatic:
            // Not again on every settings change: the level it found stays.
            if (atStart || !session.Quality().Automatic())
                session.SetAutomaticQuality(PlaySession::SoftwareRenderer() ? QualityGovernor::kLow
                                                                            : QualityGovernor::kHigh);
            break;
    }
}

}  // namespace

PlaySetup GameSessionSetup(bool follow) {
    auto watch = std::make_shared<DeviceWatch>();
    auto listener = std::make_shared<int>(0);
    PlaySetup setup;
    setup.ready = [watch, listener, follow](PlaySession& session, GameWindow& window) {
        PlaySession::Hooks& h = session.SessionHooks();
        h.menuMode = [] { return DeviceWatch::MenuHasPad(); };
        h.padContext = [] { return DeviceWatch::Context(); };
        h.rumble = [watch] { return watch->Rumble(); };
        if (!follow) return;
        h.overlayToggled = [](bool on) { SettingsService::Change([on](GameSettings& s) { s.frameTimeOverlay = on; }); };
        ApplyToWindow(SettingsService::Current(), session, window, true);
        *listener = SettingsService::AddListener(
            [&session, &window](const GameSettings& s) { ApplyToWindow(s, session, window); });
    };
    setup.closing = [listener] {
        if (*listener) SettingsService::RemoveListener(*listener);
    };
    return setup;
}

void UseProgramCache() {
    const std::filesystem::path folder = ProgramCache::DefaultFolder(Environment::System());
    ProgramCache::UseFolder(folder);
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!folder.empty() && !ec) ProgramCache::UseFiller({self.string(), "link-programs", folder.string()});
}

int RunLinkProgramsCommand(const std::vector<std::string>& args) {
    if (args.size() != 1 || args[0].empty()) {
        std::fprintf(stderr, "usage: sirencity link-programs FOLDER\n");
        return 2;
    }
    ProgramCache::UseFolder(args[0]);
    return RunLinkPrograms();
}

}  // namespace sc
#endif
