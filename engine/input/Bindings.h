// Bindings: which key or pad control drives which of the game's inputs. The game reads named
// keys, buttons and axes (Input); the devices' front end feeds physical keys and pad controls
// here, and the table turns them into those names. So remapping changes nothing in the game:
// with "camera" moved from C to V, V presses the game's "c" and the C key does nothing.
//
// The table of actions (with the default keys and pad controls) is content; the player's
// changes are kept in the settings file as overrides. Keys that no action names and that are not
// one of the game keys the table manages pass straight through (Esc, the gun slots 1-6, ...).
//
// Pad controls: buttons "a" "b" "x" "y" "back" "start" "ls" "rs" "lb" "rb" "dpup" "dpdown"
// "dpleft" "dpright", triggers "lt" "rt" (0..1), stick halves "lx-" "lx+" "ly-" "ly+" "rx-" "rx+"
// "ry-" "ry+" (0..1 each; "ly-" is the stick pushed up). Pad bindings differ riding and on foot.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Reflect.h"  // Json

namespace sc {

struct BindingTarget {
    enum class Kind { Key, Button, AxisPlus, AxisMinus, Click };
    Kind kind = Kind::Key;
    std::string name;  // key, button or axis name; for Click the path of an on-screen button
    bool operator==(const BindingTarget&) const = default;
};

struct BindingAction {
    std::string id;
    BindingTarget target;
    std::vector<std::string> keys;  // physical keys, any of them
    std::string pad;                // pad control while riding ("" none)
    std::string padFoot;            // pad control on foot ("" none)
    std::string labelEn, labelZh;
    bool remappable = true;
};

enum class PadContext { Riding, OnFoot };

class Bindings {
public:
    // ---- the table
    // Reads the defaults ({"actions": [...]}); strict: every fault is one line in `errors` and
    // nothing changes.
    static bool LoadTable(const Json& doc, std::vector<std::string>& errors);
    // The content's table (content/input_bindings.json), read once per process.
    static bool LoadDefaultTable(std::vector<std::string>& errors);
    static bool HasTable();
    static const std::vector<BindingAction>& Actions();
    static const BindingAction* Find(std::string_view id);
    static const BindingAction* Default(std::string_view id);

    // ---- the player's changes
    static void SetKey(std::string_view id, std::string key);  // the action's only key from now on
    static void SetPad(std::string_view id, PadContext context, std::string control);
    static void ResetToDefaults();
    // Actions (other than `id`) that share one of `id`'s keys or pad controls.
    static std::vector<std::string> Conflicts(std::string_view id);
    // The changes from the defaults, for the settings file: {"id": {"keys": [...], "pad": "",
    // "padFoot": ""}}; reading refuses unknown actions and controls, with the reason.
    static Json SaveOverrides();
    static bool LoadOverrides(const Json& doc, std::string& error);
    static bool IsPadControl(std::string_view control);

    // ---- feeding (the front end)
    static void KeyDown(std::string_view physicalKey);
    static void KeyUp(std::string_view physicalKey);
    // value 0..1 (buttons 0 or 1, triggers and stick halves analogue).
    static void PadControl(std::string_view control, float value);
    static void SetPadContext(PadContext context);
    static PadContext CurrentPadContext();
    // Scales the left-right axis (steering, stepping aside), 0.25 .. 2.
    static void SetSteeringSensitivity(float s);
    // Called for a Click action going down (the front end clicks the button if it is shown).
    static void SetClickHandler(std::function<void(const std::string& path)> handler);
    // Lets go of everything held (focus lost, a pad unplugged, a replay starting).
    static void ReleaseAll();
    static void ReleasePad();

    // ---- capturing a new binding (the settings screen)
    struct Capture {
        std::string id;
        enum class Device { Key, Pad, PadFoot } device = Device::Key;
    };
    static void BeginCapture(Capture c);
    static bool Capturing();
    static const Capture& Captured();
    static void CancelCapture();
    // Offers a key or pad control to a running capture; true when it was taken.
    static bool OfferKey(std::string_view physicalKey);
    static bool OfferPad(std::string_view control);
    // Bumped on every change of the table, so screens can refresh.
    static int Revision();
};

}  // namespace sc
