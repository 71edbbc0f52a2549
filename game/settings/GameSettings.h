// GameSettings: the player's settings (volumes, sensitivities, camera, language, graphics, window,
// frame-time read-out, key and pad bindings) and the file that keeps them, "settings.json" in
// the data folder. It is a file of its own, not the preference store: the preference wipe must
// not take the player's settings with it.
//
// Writes replace the file atomically. Reading is strict: a file that is not exactly what this
// version writes is kept aside as settings.json.damaged (-2, -3, ...), the log says so, and the
// defaults are used. Every change applies at once: volumes, bindings and language here, the
// window, graphics and read-out through the listeners the front end adds.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/Reflect.h"

namespace sc {

struct GameSettings {
    enum class LanguageChoice { System, English, Chinese };
    enum class Graphics { Low, Medium, High, Automatic };

    float musicVolume = 0.8f;
    float effectsVolume = 1.0f;
    float steeringSensitivity = 1.0f;  // 0.25 .. 2
    float mouseSensitivity = 1.0f;     // 0.25 .. 3
    bool invertMouse = false;
    int cameraView = 0;  // 0 follows the bike; n the bike's n-th fixed viewpoint
    LanguageChoice language = LanguageChoice::System;
    Graphics graphics = Graphics::Automatic;
    bool fullscreen = false;
    bool frameTimeOverlay = false;

    bool operator==(const GameSettings&) const = default;
};

class SettingsService {
public:
    static constexpr int kFormatVersion = 1;
    static constexpr const char* kFileName = "settings.json";
    static constexpr int kMaxCameraView = 8;

    enum class LoadOutcome { NoFile, Loaded, Damaged };

    static GameSettings& Current();
    // The data folder's settings file (needs the platform services).
    static std::filesystem::path FilePath();

    // Reads the file (defaults when it is missing or damaged), loads the bindings' defaults and
    // the player's changes, and applies everything.
    static LoadOutcome Load();
    // Where a damaged file was put by the last Load (empty if none).
    static const std::filesystem::path& DamagedCopy();
    static bool Save();
    // Changes a value, applies and saves at once.
    static void Change(const std::function<void(GameSettings&)>& edit);
    // Saves the bindings after the settings screen changed them.
    static void BindingsChanged();
    // Applies what belongs to the game (volumes, sensitivity, language) and tells the listeners.
    static void Apply();

    // The front end's part (window mode, graphics, read-out); called by Apply.
    static int AddListener(std::function<void(const GameSettings&)> listener);
    static void RemoveListener(int id);

    // The text form of the file, and its strict reading (reason says what is wrong).
    static std::string Serialize(const GameSettings& s, const Json& bindings);
    static bool Parse(const std::string& text, GameSettings& out, Json& bindings, std::string& reason);

    // Reads content/input_bindings.json into the bindings table (once per process).
    static bool LoadBindingTable(std::vector<std::string>& errors);

    // Each level starts in the chosen camera view (BikeCamera::Switch, when the scene loads).
    static void Attach(class Engine& engine);

    // Back to the defaults, nothing read (tests).
    static void ResetForTests();
};

const char* ToText(GameSettings::LanguageChoice v);
const char* ToText(GameSettings::Graphics v);

}  // namespace sc
