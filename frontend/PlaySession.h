#pragma once
// One running game in a window: SDL events to the engine's input and the on-screen controls,
// the engine's frame, then the 3D view, the interface, the screen fade and the host's panels.
// The session reads the scenes and owns no game state. RunPlay drives it at the display's pace;
// tests drive it frame by frame with events of their own.

#include <SDL_events.h>

#include <chrono>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/input/Bindings.h"
#include "frontend/GamepadInput.h"
#include "frontend/KeyboardMap.h"
#include "frontend/PointerTracker.h"
#include "frontend/QualityGovernor.h"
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
        // The game's answers the devices need: whether a menu has the pad (focus, confirm,
        // back; by default while the time stands still), which pad bindings apply, and how hard
        // to rumble after this frame (0: not).
        std::function<bool()> menuMode;
        std::function<PadContext()> padContext;
        std::function<float()> rumble;
        // A replay plays: the keyboard, mouse, touch and pads do not reach the game, and each
        // frame's length (and its inputs) come from here.
        std::function<float(float dt)> replayFrame;
        // F3 switched the frame-time read-out.
        std::function<void(bool on)> overlayToggled;
    };

    PlaySession(GameWindow& window, Engine& engine, Hooks hooks, const std::string& extraGlyphs = {});
    ~PlaySession();
    PlaySession(const PlaySession&) = delete;
    PlaySession& operator=(const PlaySession&) = delete;

    // The hooks may be added to before the first frame.
    Hooks& SessionHooks() { return hooks_; }
    // Sun shadows around the camera; 0 switches them off.
    void SetShadowRadius(float metres) {
        shadows_ = metres > 0;
        shadowRadius_ = metres;
    }
    // True on a software OpenGL (llvmpipe and the like), where shadows cost most.
    static bool SoftwareRenderer();

    void HandleEvent(const SDL_Event& e);
    // Takes every waiting SDL event.
    void PollEvents();
    // Runs the engine for dt unscaled seconds and draws the result (not yet shown).
    void Step(float dt);
    // Shows what the last Step drew; overlapped, the swap waits for the next Step instead.
    void Present();
    // Overlapped, a frame is shown after the next frame's game step and scene walk, which so run
    // while the renderer still draws it: the swap waits for the renderer, and on a software one
    // its threads would otherwise sit idle through that work. The picture is still the frame's
    // own; it shows that much later.
    void SetOverlappedPresent(bool on);
    bool OverlappedPresent() const { return overlapped_; }
    // Frames swapped onto the window so far.
    long FramesShown() const { return framesShown_; }
    bool QuitRequested() const;
    void RequestQuit() { quit_ = true; }

    // The 3D view's quality from here on: a fixed level of the ladder, or the automatic one that
    // holds the frame rate (targetFps) by lowering the 3D resolution and the shadows. Until either
    // is called the view is at full resolution with the shadows set above.
    void SetQuality(int level) { quality_.SetFixed(level), qualityOn_ = true; }
    void SetAutomaticQuality(int start, float targetFps = 60) {
        quality_.SetAutomatic(start, targetFps);
        qualityOn_ = true;
    }
    const QualityGovernor& Quality() const { return quality_; }

    // The sun's shadows cost most on software renderers; they can be switched off.
    void SetShadows(bool on) { shadows_ = on; }
    bool Shadows() const { return shadows_; }

    // A small frame-time read-out in the top right corner.
    void SetFrameTimeOverlay(bool on) { overlay_ = on; }
    bool FrameTimeOverlay() const { return overlay_; }
    int PadCount() const { return pads_ ? pads_->Count() : 0; }
    // The control the pad's focus is on (0: none), and whether it is drawn.
    PointerTracker::TargetId PadFocus() const { return padFocus_; }
    // The object path of the focused button ("" when none).
    std::string PadFocusPath() const;
    void Rumble(float strength, int ms) {
        if (pads_) pads_->Rumble(strength, ms);
    }

    // Where the last frame's time went, in wall milliseconds, while profiling: the game's step,
    // the scene walk, the sun's shadow map, the rest of the 3D view, the interface, the swap.
    // Profiling waits for the GPU after each part, so it is for the benchmark only.
    struct FrameTimes {
        double game = 0, scene = 0, shadow = 0, view = 0, interface = 0, swap = 0;
        double opaque = 0, afterOpaque = 0, stretch = 0;  // the 3D view's parts
        double draws = 0, triangles = 0, shadowCasters = 0, resolutionScale = 1;  // what the 3D view drew
        // What the interface drew (UiDrawGl::Stats): draws and pixels.
        double uiDraws = 0, uiPlainOpaquePixels = 0, uiPlainBlendedPixels = 0, uiTexturedPixels = 0;
    };
    void SetProfiling(bool on);
    const FrameTimes& LastTimes() const { return times_; }
    // Frames so far that drew the still casters' sun shadow map again (every frame counts).
    long StaticShadowRedraws() const { return staticShadowRedraws_; }

    Screenshot Capture() const;
    const RenderFrame& LastFrame() const { return frame_; }
    const Renderer3D& Renderer() const { return *renderer_; }
    const TextureCache& Textures() const { return *textures_; }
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
    void PadControl(const std::string& control, float value);
    void MenuMove(int dx, int dy);
    void MenuBack();
    void PressTarget(PointerTracker::TargetId id);
    void ClickPath(const std::string& path);
    bool InMenu() const;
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
    std::unique_ptr<GamepadInput> pads_;
    std::map<std::string, float> padHeld_;  // menu navigation: controls past the press point
    PointerTracker::TargetId padFocus_ = 0;
    bool overlay_ = false;
    bool profiling_ = false;
    FrameTimes times_;
    long staticShadowRedraws_ = 0;
    QualityGovernor quality_;
    bool qualityOn_ = false;
    bool overlapped_ = false;
    bool swapPending_ = false;  // overlapped: a drawn frame waits for its swap
    long framesShown_ = 0;
    double busyMs_ = 0;         // time in Step and Present since the last swap
    bool inStep_ = false;
    std::chrono::steady_clock::time_point stepStart_{};
    void Swap();
    bool viewHidden_ = false;  // the last Draw left the 3D view out
    float frameTimeAverage_ = 0;
    Ref<InputField> focus_;
    float caretClock_ = 0;
    bool quit_ = false;
    bool mouseLook_ = false;  // relative mouse mode on
    bool shadows_ = true;
    float shadowRadius_ = 45;
};

}  // namespace sc
