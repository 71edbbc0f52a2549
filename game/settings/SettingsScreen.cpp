/*
 * Drives the settings panel: buttons step a value or start waiting for a key or pad control, and
 * Refresh rewrites the texts from the current settings and bindings. A step goes through
 * SettingsService::Change, while a change made elsewhere comes back through the listener that
 * Awake adds. Captures run inside Bindings, so Update compares Bindings::Revision with the last
 * number seen to learn that one has ended, and then has the bindings saved. The panels share one
 * count of open panels, which a panel touches only when its own open_ changes.
 */
#include "game/settings/SettingsScreen.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Bindings.h"
#include "engine/input/Input.h"
#include "game/services/LanguageManager.h"
#include "game/services/SoundManager.h"
#include "game/settings/GameSettings.h"

namespace sc {
namespace {

// A count and not a flag, so that closing one panel does not hide that another is still open.
int g_open = 0;

// Rounded, not cut off: a float such as 0.8f is not exact, and a product just under a whole number
// would show one percent too little.
std::string Percent(float v) { return std::to_string(static_cast<int>(std::lround(v * 100))) + "%"; }
std::string Times(float v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.2fx", static_cast<double>(v));
    return buf;
}
// Snaps to a multiple of step after moving, so rounding errors do not add up and an odd value
// returns to the grid: 0.33 stepped up by 0.25 is 0.58, which is 2.32 steps, so it becomes 0.5.
// The clamp comes last and holds the range.
float Stepped(float v, float step, int dir, float lo, float hi) {
    return std::clamp(std::round((v + step * static_cast<float>(dir)) / step) * step, lo, hi);
}

// Changes ASCII letters alone, whatever the locale; other bytes pass through.
std::string Upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// The listed names get a short label; the rest are shown in capitals, so "w" becomes "W".
std::string KeyName(const std::string& k) {
    static const std::pair<const char*, const char*> names[] = {
        {"left shift", "L SHIFT"}, {"right shift", "R SHIFT"}, {"left ctrl", "L CTRL"}, {"right ctrl", "R CTRL"},
        {"left alt", "L ALT"},     {"right alt", "R ALT"},     {"page up", "PG UP"},    {"page down", "PG DN"},
        {"escape", "ESC"},         {"backspace", "BKSP"}};
    for (auto& [from, to] : names)
        if (k == from) return to;
    return Upper(k);
}

// Whether another action uses this action's key, riding pad control or on-foot pad control.
bool Clashes(const BindingAction& a, int device) {
    // device is the Capture::Device that Refresh casts to int. The numbers 0 for keys, 1 for pad
    // and 2 for padFoot must stay in step with that enum.
    for (const BindingAction& b : Bindings::Actions()) {
        if (b.id == a.id) continue;
        if (device == 0)
            for (auto& k : a.keys)
                if (std::find(b.keys.begin(), b.keys.end(), k) != b.keys.end()) return true;
        // An empty control means unbound, and two unbound actions do not clash. Riding controls
        // are compared with riding ones alone, so the same button may serve another action on
        // foot.
        if (device == 1 && !a.pad.empty() && a.pad == b.pad) return true;
        if (device == 2 && !a.padFoot.empty() && a.padFoot == b.padFoot) return true;
    }
    return false;
}

// The sign gives the stick's direction; on the vertical axes minus is up, so "ly-" reads "LS UP".
std::string PadName(const std::string& c) {
    static const std::pair<const char*, const char*> names[] = {
        {"lx-", "LS LEFT"},  {"lx+", "LS RIGHT"}, {"ly-", "LS UP"},     {"ly+", "LS DOWN"},   {"rx-", "RS LEFT"},
        {"rx+", "RS RIGHT"}, {"ry-", "RS UP"},    {"ry+", "RS DOWN"},   {"dpup", "D-UP"},     {"dpdown", "D-DOWN"},
        {"dpleft", "D-LEFT"}, {"dpright", "D-RIGHT"}, {"back", "BACK"}, {"start", "START"}};
    for (auto& [k, v] : names)
        if (c == k) return v;
    return Upper(c);
}

// Without a sound manager the click is silent and the button still works.
void Click() {
    if (SoundManager* s = SoundManager::Instance()) s->PlayClickSound();
}

}  // namespace

bool SettingsScreen::AnyOpen() { return g_open > 0; }

// The listener captures this, so its id is kept for OnDestroy to remove it before the component is
// gone.
void SettingsScreen::Awake() {
    if (Panel) Panel->SetActive(false);
    // A file changed elsewhere (F3, another panel) shows here at once.
    listenerId_ = SettingsService::AddListener([this](const GameSettings&) { Refresh(); });
}

void SettingsScreen::OnDestroy() {
    SettingsService::RemoveListener(listenerId_);
    // A panel destroyed while open gives its count back here; otherwise AnyOpen would stay true
    // with no panel on screen.
    if (open_) --g_open;
    open_ = false;
    Bindings::CancelCapture();
}

// Reads the language at each call, so a language change shows at the next Refresh. A word list
// that is too short gives an empty text instead of a read past its end.
std::string SettingsScreen::W(Word w) const {
    const auto& words = LanguageManager::mLanguage == Language::Chinese ? WordsZh : WordsEn;
    return static_cast<size_t>(w) < words.size() ? words[w] : std::string();
}

void SettingsScreen::Open() {
    Click();
    // A second Open without a Close must not count twice, since Close takes away just one.
    if (!open_) ++g_open;
    open_ = true;
    if (Panel) Panel->SetActive(true);
    ShowPage(1);
}

void SettingsScreen::Close() {
    Click();
    // A capture left waiting would take the next key after the panel is hidden.
    Bindings::CancelCapture();
    if (open_) --g_open;
    open_ = false;
    if (Panel) Panel->SetActive(false);
}

void SettingsScreen::ShowPage(int page) {
    // Pages count from 1, so page 1 is Pages[0]; a number outside the list hides them all.
    for (size_t i = 0; i < Pages.size(); ++i)
        if (Pages[i]) Pages[i]->SetActive(static_cast<int>(i) + 1 == page);
    // Cancelled before Refresh, so that no text is left showing "...".
    Bindings::CancelCapture();
    Refresh();
}

std::string SettingsScreen::ValueText(int row) const {
    const GameSettings& s = SettingsService::Current();
    switch (row) {
        case Music:
            return Percent(s.musicVolume);
        case Effects:
            return Percent(s.effectsVolume);
        case Steering:
            return Times(s.steeringSensitivity);
        case Mouse:
            return Times(s.mouseSensitivity);
        case Invert:
            return W(s.invertMouse ? On : Off);
        case Camera:
            // 0 is the follow view; 2 gives the View word followed by " 2".
            return s.cameraView == 0 ? W(Follow) : W(View) + " " + std::to_string(s.cameraView);
        case LanguageRow:
            return W(s.language == GameSettings::LanguageChoice::System    ? System
                     : s.language == GameSettings::LanguageChoice::English ? English
                                                                           : Chinese);
        case Graphics:
            return W(s.graphics == GameSettings::Graphics::Low      ? Low
                     : s.graphics == GameSettings::Graphics::Medium ? Medium
                     : s.graphics == GameSettings::Graphics::High   ? High
                                                                    : Automatic);
        case Window:
            return W(s.fullscreen ? FullScreen : Windowed);
        case Overlay:
            return W(s.frameTimeOverlay ? On : Off);
        default:
            return {};
    }
}

void SettingsScreen::StepRow(int row, int dir) {
    Click();
    // The remainder keeps the sign in C++, so n is added and the remainder taken again: from 0
    // back by one of 3 is -1, then 2, the last choice.
    auto cycle = [dir](int v, int n) { return ((v + dir) % n + n) % n; };
    SettingsService::Change([&](GameSettings& s) {
        switch (row) {
            case Music:
                s.musicVolume = Stepped(s.musicVolume, 0.1f, dir, 0, 1);
                break;
            case Effects:
                s.effectsVolume = Stepped(s.effectsVolume, 0.1f, dir, 0, 1);
                break;
            case Steering:
                s.steeringSensitivity = Stepped(s.steeringSensitivity, 0.25f, dir, 0.25f, 2);
                break;
            case Mouse:
                s.mouseSensitivity = Stepped(s.mouseSensitivity, 0.25f, dir, 0.25f, 3);
                break;
            case Invert:
                // With two states both buttons do the same, so dir is not used.
                s.invertMouse = !s.invertMouse;
                break;
            case Camera:
                // The police bike carries two fixed viewpoints besides the follow view.
                s.cameraView = cycle(s.cameraView, 3);
                break;
            case LanguageRow:
                // The 3 here and the 4 for the graphics are the sizes of those enums; a new choice
                // needs the number raised or it cannot be reached.
                s.language = static_cast<GameSettings::LanguageChoice>(cycle(static_cast<int>(s.language), 3));
                break;
            case Graphics:
                s.graphics = static_cast<GameSettings::Graphics>(cycle(static_cast<int>(s.graphics), 4));
                break;
            case Window:
                s.fullscreen = !s.fullscreen;
                break;
            case Overlay:
                s.frameTimeOverlay = !s.frameTimeOverlay;
                break;
            default:
                break;
        }
    });
    Refresh();
}

// The panel passes the action's place in the table counted from 1. Numbers out of range and
// actions that may not be remapped are refused before a capture starts.
void SettingsScreen::BindKey(int action) {
    Click();
    const auto& actions = Bindings::Actions();
    if (action < 1 || action > static_cast<int>(actions.size()) || !actions[action - 1].remappable) return;
    Bindings::BeginCapture({actions[action - 1].id, Bindings::Capture::Device::Key});
    Refresh();
}
void SettingsScreen::BindPad(int action) {
    Click();
    const auto& actions = Bindings::Actions();
    if (action < 1 || action > static_cast<int>(actions.size()) || !actions[action - 1].remappable) return;
    Bindings::BeginCapture({actions[action - 1].id, Bindings::Capture::Device::Pad});
    Refresh();
}
void SettingsScreen::BindPadFoot(int action) {
    Click();
    const auto& actions = Bindings::Actions();
    if (action < 1 || action > static_cast<int>(actions.size()) || !actions[action - 1].remappable) return;
    Bindings::BeginCapture({actions[action - 1].id, Bindings::Capture::Device::PadFoot});
    Refresh();
}

void SettingsScreen::ResetBindings() {
    Click();
    Bindings::ResetToDefaults();
    SettingsService::BindingsChanged();
    Refresh();
}

void SettingsScreen::Update() {
    // Changes made while the panel is closed are noticed after it opens, because seenRevision_
    // stays behind.
    if (!open_) return;
    // A capture ended (a key or control was taken): keep it.
    if (seenRevision_ != Bindings::Revision()) {
        seenRevision_ = Bindings::Revision();
        // While a capture is still waiting nothing has been settled, so the change is shown but
        // not saved.
        if (!Bindings::Capturing()) SettingsService::BindingsChanged();
        Refresh();
    }
    // Esc closes the panel, unless it just ended a capture.
    if (Input::GetKeyDown("escape") && !Bindings::Capturing()) Close();
}

void SettingsScreen::Refresh() {
    // Bounded by the row count and by the texts the panel has, so a panel with fewer texts still
    // works.
    for (int r = 0; r < kRows && r < static_cast<int>(Values.size()); ++r)
        if (Values[r]) Values[r]->text = ValueText(r);
    const auto& actions = Bindings::Actions();
    const Color normal = Color::white(), clash{1.0f, 0.35f, 0.3f, 1.0f}, waiting{0.95f, 0.76f, 0.3f, 1.0f};
    std::string clashes;
    for (size_t i = 0; i < actions.size(); ++i) {
        const BindingAction& a = actions[i];
        const auto conflicts = Bindings::Conflicts(a.id);
        auto set = [&](const std::vector<Ref<Text>>& texts, std::string value, Bindings::Capture::Device d) {
            // A column may be shorter than the action table; actions without a text are passed
            // over.
            if (i >= texts.size() || !texts[i]) return;
            Text& t = *texts[i];
            // Both the action and the device must match, so the key and pad cells of one action do
            // not all show "...".
            const bool capturing = Bindings::Capturing() && Bindings::Captured().id == a.id &&
                                   Bindings::Captured().device == d;
            t.text = capturing ? "..." : value.empty() ? W(Unbound) : value;
            t.color = capturing ? waiting : Clashes(a, static_cast<int>(d)) ? clash : normal;
        };
        std::string keys;
        for (auto& k : a.keys) keys += (keys.empty() ? "" : " / ") + KeyName(k);
        set(KeyTexts, keys, Bindings::Capture::Device::Key);
        set(PadTexts, a.pad.empty() ? "" : PadName(a.pad), Bindings::Capture::Device::Pad);
        set(PadFootTexts, a.padFoot.empty() ? "" : PadName(a.padFoot), Bindings::Capture::Device::PadFoot);
        // The prompt has room for one sentence, so the first clash in table order fills it; the
        // red colour marks the others.
        if (!conflicts.empty() && clashes.empty()) {
            const bool zh = LanguageManager::mLanguage == Language::Chinese;
            auto label = [&](const std::string& id) {
                const BindingAction* b = Bindings::Find(id);
                return b ? (zh ? b->labelZh : b->labelEn) : id;
            };
            // "%1 and %2 ...": the word order is the language's.
            clashes = W(ClashesWith);
            if (auto p = clashes.find("%1"); p != std::string::npos) clashes.replace(p, 2, label(a.id));
            if (auto p = clashes.find("%2"); p != std::string::npos) clashes.replace(p, 2, label(conflicts.front()));
        }
    }
    if (Prompt) {
        // While a capture waits, the hint takes the place of the clash text. With neither, clashes
        // is empty and clears the prompt.
        if (Bindings::Capturing())
            Prompt->text = W(Bindings::Captured().device == Bindings::Capture::Device::Key ? PressKey : PressPad);
        else
            Prompt->text = clashes;
    }
}

}  // namespace sc
