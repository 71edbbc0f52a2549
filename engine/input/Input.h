// Named axes, buttons and keys. The desktop front end and the scenario runner
// feed it; gameplay reads it. Nothing here knows about devices.
//
// Axes "Horizontal" and "Vertical" run from -1 to 1 (keyboard axes move towards
// their target, as a thumb on a key would); button "Jump"; keys by name ("r",
// "left shift", "page up", "escape", ...). "Down" means pressed this frame.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"

namespace sc {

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

    // ---- feeding
    // Holds an axis at a value until changed; smoothing still applies to GetAxis.
    static void SetAxis(std::string_view name, float value);
    static void PressKey(std::string_view key);    // down from now, until released
    static void ReleaseKey(std::string_view key);
    static void PressButton(std::string_view name);
    static void ReleaseButton(std::string_view name);
    static void ReleaseAll();
    // True once a finger has touched the screen in this run (the front end reports it): the
    // on-screen controls show from then on. Not cleared by ReleaseAll.
    static bool TouchSeen();
    static void SetTouchSeen(bool seen);

    // Makes the engine call the per-frame bookkeeping.
    static void Attach(Engine& e);
    static void BeginFrame();
    static void EndFrame();
};

}  // namespace sc
