// Named axes, buttons and keys. The desktop front end and the scenario runner
// feed it; gameplay reads it. Nothing here knows about devices.
//
// Axes "Horizontal" and "Vertical" run from -1 to 1 (keyboard axes move towards
// their target, as a thumb on a key would); buttons "Jump" and "Fire1" (the left mouse button
// while the mouse looks); keys by name ("r", "left shift", "page up", "escape", ...). "Down"
// means pressed this frame.
//
// Mouse look: a component that wants the mouse to turn the view calls RequestMouseLook in each
// Update; the front end then holds the pointer (relative mode) and feeds its motion in pixels,
// which MouseDelta gives for the frame. A frame without a request (paused, a menu, riding)
// lets the pointer go.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"

namespace sc {

// One change fed to the input, or one on-screen button pressed by a pointer (named by the
// button object's path). Replays are lists of these per frame.
struct InputEvent {
    enum class Kind { KeyDown, KeyUp, ButtonDown, ButtonUp, Axis, UiPress, UiRelease, UiClick };
    Kind kind = Kind::KeyDown;
    std::string name;
    float value = 0;  // axes only
    bool operator==(const InputEvent&) const = default;
};

class Input {
public:
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);
    static bool GetKey(std::string_view key);
    static bool GetKeyDown(std::string_view key);
    static bool GetKeyUp(std::string_view key);
    // Relative mouse motion of this frame, pixels (x right, y down).
    static Vector2 MouseDelta();
    static void RequestMouseLook();
    // Whether anything asked for mouse look in the frame just run.
    static bool MouseLookRequested();

    // ---- feeding
    // Holds an axis at a value until changed; smoothing still applies to GetAxis.
    static void SetAxis(std::string_view name, float value);
    static void PressKey(std::string_view key);  // down from now, until released
    static void ReleaseKey(std::string_view key);
    static void PressButton(std::string_view name);
    static void ReleaseButton(std::string_view name);
    static void ReleaseAll();
    static void AddMouseMotion(float dx, float dy);
    // True once a finger has touched the screen in this run (the front end reports it): the
    // on-screen controls show from then on. Not cleared by ReleaseAll.
    static bool TouchSeen();
    static void SetTouchSeen(bool seen);

    // Feeds one event as it was fed (UI kinds are the caller's: they only reach the observer).
    static void Apply(const InputEvent& e);
    // Tells the observer an on-screen button was pressed, released or clicked by a pointer.
    static void NoteUi(InputEvent::Kind kind, std::string_view path);
    // Sees every feeding call, in order (one observer: the replay recorder). Empty to stop.
    static void SetObserver(std::function<void(const InputEvent&)> observer);

    // What is held now, for a replay's starting point.
    struct HeldState {
        std::vector<std::string> keys, buttons;
        std::map<std::string, std::pair<float, float>> axes;  // target, smoothed value
    };
    static HeldState Held();
    static void RestoreHeld(const HeldState& s);

    // Makes the engine call the per-frame bookkeeping.
    static void Attach(Engine& e);
    static void BeginFrame();
    static void EndFrame();
};

}  // namespace sc
