#pragma once
// One running game in a window: SDL events to the engine's input and the on-screen controls,
// the engine's frame, then the 3D view, the interface, the screen fade and the host's panels.
// The session reads the scenes and owns no game state. RunPlay drives it at the display's pace;
// tests drive it frame by frame with events of their own.

#include <SDL_events.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "frontend/KeyboardMap.h"
#include "frontend/PointerTracker.h"
#include "frontend/RenderFrame.h"
#include "frontend/Screenshot.h"

namespace sc {

class Engine;
class GameWindow;
class Renderer3D;
class ImGuiLayer;
class TextureCache;
class SceneGatherer;
class UiRenderer;
class HostPanel;
class InputField;
class DesktopHost;
class AppInfo;
class HostBridge;

class PlaySession {
public:
    struct Hooks {
        HostBridge* host = nullptr;                        // callbacks delivered between frames
        DesktopHost* desktopHost = nullptr;                // its offers and alerts are shown on screen
        AppInfo* app = nullptr;                            // quit request, target frame rate
        std::function<void(float unscaledDt)> afterFrame;  // e.g. the audio front end
    };

    PlaySession(GameWindow& window, Engine& engine, Hooks hooks, const std::string& extraGlyphs = {});
    ~PlaySession();
    PlaySession(const PlaySession&) = delete;
    PlaySession& operator=(const PlaySession&) = delete;

    void HandleEvent(const SDL_Event& e);
    // Takes every waiting SDL event.
    void PollEvents();
    // Runs the engine for dt unscaled seconds and draws the result (not yet shown).
    void Step(float dt);
    void Present();
    bool QuitRequested() const;
    void RequestQuit() { quit_ = true; }

    // The sun's shadows cost most on software renderers; they can be switched off.
    void SetShadows(bool on) { shadows_ = on; }
    bool Shadows() const { return shadows_; }

    Screenshot Capture() const;
    const RenderFrame& LastFrame() const { return frame_; }
    const PointerTracker& Pointers() const { return *pointers_; }
    const InputField* FocusedField() const;

private:
    void Draw(float dt);
    void UpdateMouseLook();
    void OnPress(PointerTracker::TargetId id);
    void OnRelease(PointerTracker::TargetId id);
    void OnClick(PointerTracker::TargetId id);
    void Focus(InputField* field);
    void PointerDown(int64_t pointer, float x, float y);
    void KeyDown(const SDL_KeyboardEvent& k);
    void KeyUp(const SDL_KeyboardEvent& k);
    void RefreshAxes();
    void WindowToPixels(float& x, float& y) const;

    GameWindow& window_;
    Engine& engine_;
    Hooks hooks_;
    std::unique_ptr<Renderer3D> renderer_;
    std::unique_ptr<ImGuiLayer> imgui_;
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<SceneGatherer> gatherer_;
    std::unique_ptr<UiRenderer> ui_;
    std::unique_ptr<HostPanel> hostPanel_;
    std::unique_ptr<PointerTracker> pointers_;
    RenderFrame frame_;
    KeyboardMap::Held held_;
    Ref<InputField> focus_;
    float caretClock_ = 0;
    bool quit_ = false;
    bool mouseLook_ = false;  // relative mouse mode on
    bool shadows_ = true;
};

}  // namespace sc
