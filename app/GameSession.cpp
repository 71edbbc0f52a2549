#include "app/GameSession.h"

#ifdef SC_HAVE_FRONTEND
#include "frontend/GameWindow.h"
#include "frontend/PlaySession.h"
#include "game/settings/DeviceWatch.h"
#include "game/settings/GameSettings.h"

namespace sc {
namespace {

void ApplyToWindow(const GameSettings& s, PlaySession& session, GameWindow& window, bool atStart = false) {
    // At the start --fullscreen wins over a windowed setting.
    if (!atStart || s.fullscreen) window.SetFullscreen(s.fullscreen);
    session.SetFrameTimeOverlay(s.frameTimeOverlay);
    GameSettings::Graphics g = s.graphics;
    // Automatic: a software renderer spends much of a frame on shadows; a real card does not.
    if (g == GameSettings::Graphics::Automatic)
        g = PlaySession::SoftwareRenderer() ? GameSettings::Graphics::Medium : GameSettings::Graphics::High;
    switch (g) {
        case GameSettings::Graphics::Low:
            session.SetShadowRadius(0);
            break;
        case GameSettings::Graphics::Medium:
            session.SetShadowRadius(30);
            break;
        default:
            session.SetShadowRadius(60);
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

}  // namespace sc
#endif
