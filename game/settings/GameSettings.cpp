/*
 * Keeps the player's settings in one store, reads and writes them as a JSON file, and hands them
 * to the systems that use them. Load replaces the store from the file and applies it; Change edits
 * the store, applies it and saves it. Key bindings live in Bindings and join the settings only in
 * the file. Settings that belong to the engine are applied only while one runs, so Attach applies
 * them again for a new engine.
 */
#include "game/settings/GameSettings.h"

#include <cmath>
#include <map>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "game/bike/BikeCamera.h"
#include "kits/shooter/FirstPersonController.h"
#include "engine/core/Log.h"
#include "engine/core/ProjectSettings.h"
#include "engine/input/Bindings.h"
#include "engine/platform/ActiveServices.h"
#include "engine/platform/AtomicFile.h"
#include "game/services/LanguageManager.h"

namespace sc {
namespace {

// Marks the file as a settings file; its value is the format version that Parse checks.
constexpr const char* kFormatKey = "sirencity-settings";

// The one state behind the static methods. The damaged path is empty unless the latest Load moved
// a file aside, and listeners are called in the order of their ids.
struct Store {
    GameSettings current;
    std::filesystem::path damaged;
    std::map<int, std::function<void(const GameSettings&)>> listeners;
    int nextListener = 1;
};
Store& S() {
    // Built on first use, so it does not depend on the order in which other statics are set up.
    static Store s;
    return s;
}

// Finds the value by writing each candidate with ToText, so reading and writing share one set of
// words. A value left out of the list is refused even if ToText knows it.
template <class E>
bool FromText(const std::string& t, E& out, std::initializer_list<E> values) {
    for (E v : values)
        if (t == ToText(v)) {
            out = v;
            return true;
        }
    return false;
}

}  // namespace

// These words are stored in the settings file: changing one makes Parse refuse files that hold the
// old word.
const char* ToText(GameSettings::LanguageChoice v) {
    switch (v) {
        case GameSettings::LanguageChoice::English:
            return "english";
        case GameSettings::LanguageChoice::Chinese:
            return "chinese";
        default:
            return "system";
    }
}
const char* ToText(GameSettings::Graphics v) {
    switch (v) {
        case GameSettings::Graphics::Low:
            return "low";
        case GameSettings::Graphics::Medium:
            return "medium";
        case GameSettings::Graphics::High:
            return "high";
        default:
            return "automatic";
    }
}

GameSettings& SettingsService::Current() { return S().current; }

std::filesystem::path SettingsService::FilePath() {
    // Needs the services installed with a paths service.
    return ActiveServices::Get().paths->DataPath() / kFileName;
}

// Every key written here needs a branch in Parse, which refuses unknown entries; otherwise the
// next Load would reject the file this wrote.
std::string SettingsService::Serialize(const GameSettings& s, const Json& bindings) {
    Json doc = Json::object();
    doc[kFormatKey] = kFormatVersion;
    doc["musicVolume"] = s.musicVolume;
    doc["effectsVolume"] = s.effectsVolume;
    doc["steeringSensitivity"] = s.steeringSensitivity;
    doc["mouseSensitivity"] = s.mouseSensitivity;
    doc["invertMouse"] = s.invertMouse;
    doc["cameraView"] = s.cameraView;
    doc["language"] = ToText(s.language);
    doc["graphics"] = ToText(s.graphics);
    doc["windowMode"] = s.fullscreen ? "fullscreen" : "window";
    doc["frameTimeOverlay"] = s.frameTimeOverlay;
    doc["bindings"] = bindings;
    return doc.dump(2) + "\n";
}

// Checks the text strictly: one bad or unknown entry refuses the whole file and puts the cause in
// reason. The settings are collected in a local copy, so out changes only on success.
bool SettingsService::Parse(const std::string& text, GameSettings& out, Json& bindings, std::string& reason) {
    Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        reason = "not valid JSON";
        return false;
    }
    if (!doc.is_object()) {
        reason = "the top level is not an object";
        return false;
    }
    auto format = doc.find(kFormatKey);
    if (format == doc.end() || !format->is_number_integer()) {
        reason = std::string("no \"") + kFormatKey + "\" format number";
        return false;
    }
    // Only an exact match is read, so raising kFormatVersion makes Load treat existing files as
    // damaged.
    if (format->get<std::int64_t>() != kFormatVersion) {
        reason = "format " + format->dump() + " is not one this version reads";
        return false;
    }
    // Starts from the defaults, so an entry absent from the file keeps its default value.
    GameSettings s;
    bindings = Json::object();
    for (auto& item : doc.items()) {
        // Named, not a structured binding: clang 14 cannot capture one in a lambda.
        const std::string& key = item.key();
        const Json& v = item.value();
        // Both bounds are allowed. A steeringSensitivity of 2 passes, while 2.5 is refused as not
        // a number from 0.25 to 2.0; nothing is clamped.
        auto number = [&, key = key](float& to, float lo, float hi) {
            if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < lo || v.get<double>() > hi) {
                reason = "\"" + key + "\" is not a number from " + Json(lo).dump() + " to " + Json(hi).dump();
                return false;
            }
            to = v.get<float>();
            return true;
        };
        auto flag = [&, key = key](bool& to) {
            if (!v.is_boolean()) {
                reason = "\"" + key + "\" is not true or false";
                return false;
            }
            to = v.get<bool>();
            return true;
        };
        auto word = [&, key = key](auto& to, auto values) {
            if (!v.is_string() || !FromText(v.get<std::string>(), to, values)) {
                reason = "\"" + key + "\" is not one of the known words: " + v.dump();
                return false;
            }
            return true;
        };
        bool ok = true;
        // Already checked above; without this skip it would end as an unknown entry.
        if (key == kFormatKey) continue;
        if (key == "musicVolume")
            ok = number(s.musicVolume, 0, 1);
        else if (key == "effectsVolume")
            ok = number(s.effectsVolume, 0, 1);
        else if (key == "steeringSensitivity")
            ok = number(s.steeringSensitivity, 0.25f, 2);
        else if (key == "mouseSensitivity")
            ok = number(s.mouseSensitivity, 0.25f, 3);
        else if (key == "invertMouse")
            ok = flag(s.invertMouse);
        else if (key == "frameTimeOverlay")
            ok = flag(s.frameTimeOverlay);
        else if (key == "cameraView") {
            // A fraction is refused too: 1.0 is not an integer to the JSON library.
            if (!v.is_number_integer() || v.get<int>() < 0 || v.get<int>() > kMaxCameraView) {
                reason = "\"cameraView\" is not a whole number from 0 to " + std::to_string(kMaxCameraView);
                ok = false;
            } else {
                s.cameraView = v.get<int>();
            }
        } else if (key == "language")
            ok = word(s.language, std::initializer_list<GameSettings::LanguageChoice>{
                                      GameSettings::LanguageChoice::System, GameSettings::LanguageChoice::English,
                                      GameSettings::LanguageChoice::Chinese});
        else if (key == "graphics")
            ok = word(s.graphics, std::initializer_list<GameSettings::Graphics>{
                                      GameSettings::Graphics::Low, GameSettings::Graphics::Medium,
                                      GameSettings::Graphics::High, GameSettings::Graphics::Automatic});
        else if (key == "windowMode") {
            // A value that is not a string equals neither word, so it is refused here without a
            // type check.
            if (v != "window" && v != "fullscreen") {
                reason = "\"windowMode\" is neither \"window\" nor \"fullscreen\"";
                ok = false;
            } else {
                s.fullscreen = v == "fullscreen";
            }
        } else if (key == "bindings") {
            if (!v.is_object()) {
                reason = "\"bindings\" is not an object";
                ok = false;
            } else {
                // Only the object shape is checked here; Load passes the content to
                // Bindings::LoadOverrides.
                bindings = v;
            }
        } else {
            reason = "unknown entry \"" + key + "\"";
            ok = false;
        }
        if (!ok) return false;
    }
    out = s;
    return true;
}

bool SettingsService::LoadBindingTable(std::vector<std::string>& errors) { return Bindings::LoadDefaultTable(errors); }

// Settings and bindings succeed or fall back together: a failure in reading, parsing or the
// overrides gives defaults for both. In each outcome the store is replaced and applied.
SettingsService::LoadOutcome SettingsService::Load() {
    Store& st = S();
    st.damaged.clear();
    std::vector<std::string> errors;
    if (!LoadBindingTable(errors))
        for (auto& e : errors) Log::Error("settings: " + e);
    // Sets the base for the overrides, and is what remains when there is no file.
    Bindings::ResetToDefaults();

    const std::filesystem::path file = FilePath();
    AtomicFile::RemoveStaleTemps(file);  // left by a crash mid-write
    AtomicFile::ReadResult read = AtomicFile::Read(file);
    LoadOutcome outcome = LoadOutcome::Loaded;
    GameSettings s;
    std::string reason;
    // A missing file is a normal start with defaults, so nothing is logged or set aside.
    if (read.status == AtomicFile::ReadStatus::Missing) {
        outcome = LoadOutcome::NoFile;
    } else {
        Json bindings;
        bool ok = read.status == AtomicFile::ReadStatus::Ok;
        if (!ok) reason = read.error;
        if (ok) ok = Parse(read.data, s, bindings, reason);
        if (ok) ok = Bindings::LoadOverrides(bindings, reason);
        if (!ok) {
            outcome = LoadOutcome::Damaged;
            // Parse may have filled s before the overrides were refused, so both halves go back to
            // the defaults.
            s = GameSettings{};
            Bindings::ResetToDefaults();
            // Moving the file away keeps its content from being overwritten by the next Save.
            st.damaged = AtomicFile::SetAside(file);
            if (!st.damaged.empty())
                Log::Error("settings file " + file.string() + " is damaged (" + reason + "); kept it as " +
                           st.damaged.string() + " and started with the default settings");
            else
                Log::Error("settings file " + file.string() + " is damaged (" + reason +
                           ") and could not be moved aside; using the default settings");
        }
    }
    st.current = s;
    Apply();
    return outcome;
}

const std::filesystem::path& SettingsService::DamagedCopy() { return S().damaged; }

bool SettingsService::Save() {
    const std::filesystem::path file = FilePath();
    std::string error;
    // The bindings are asked for at this moment, so a save always carries the current overrides.
    if (!AtomicFile::Write(file, Serialize(S().current, Bindings::SaveOverrides()), &error)) {
        Log::Error("settings: could not write " + file.string() + ": " + error);
        return false;
    }
    return true;
}

// The edit works on the live settings and must keep to the ranges Parse accepts, or the next Load
// refuses the file. A failed save is logged, and the change still holds for this run.
void SettingsService::Change(const std::function<void(GameSettings&)>& edit) {
    edit(S().current);
    Apply();
    Save();
}

void SettingsService::BindingsChanged() { Save(); }

// Pushes the whole store each time, not only what changed, so it can be repeated freely.
void SettingsService::Apply() {
    const GameSettings& s = S().current;
    Bindings::SetSteeringSensitivity(s.steeringSensitivity);
    // Volumes and the language belong to the running engine; without one they wait for Attach.
    if (Engine::CurrentOrNull()) {
        FirstPersonController::MouseSensitivityScale = s.mouseSensitivity;
        FirstPersonController::InvertMouseSetting = s.invertMouse;
        AudioListener::SetMusicVolume(s.musicVolume);
        AudioListener::SetEffectsVolume(s.effectsVolume);
        switch (s.language) {
            case GameSettings::LanguageChoice::English:
                LanguageManager::SetChoice(Language::English);
                break;
            case GameSettings::LanguageChoice::Chinese:
                LanguageManager::SetChoice(Language::Chinese);
                break;
            default:
                // No choice means following the device language.
                LanguageManager::SetChoice(std::nullopt);
                break;
        }
    }
    // A listener may add or remove listeners: walk a copy.
    auto listeners = S().listeners;
    // A listener removed during this walk is still called once more, and one added waits for the
    // next Apply.
    for (auto& [id, l] : listeners) l(s);
}

int SettingsService::AddListener(std::function<void(const GameSettings&)> listener) {
    // Ids start at 1 and are not reused, so an old id cannot remove a newer listener.
    int id = S().nextListener++;
    S().listeners[id] = std::move(listener);
    return id;
}
void SettingsService::RemoveListener(int id) { S().listeners.erase(id); }

void SettingsService::Attach(Engine& engine) {
    Apply();  // this engine's volumes and language
    engine.OnSceneLoaded([](Scene&) {
        // Reads the store when the scene loads, not when attached, so a camera view changed in
        // between reaches the new cameras. Cameras on inactive objects are set as well.
        for (BikeCamera* c : FindObjectsOfType<BikeCamera>(true)) c->Switch = S().current.cameraView;
    });
}

// Resets memory only: the file is not touched, and listeners stay registered and are called by
// Apply.
void SettingsService::ResetForTests() {
    S().current = GameSettings{};
    S().damaged.clear();
    Bindings::ResetToDefaults();
    Apply();
}

}  // namespace sc
