/*
 * Turns physical key and pad events into the game's keys, buttons, axes and clicks through a table
 * of actions. The device calls record what is held in one shared State; Refresh then works out
 * each target from the table and passes only the differences to Input. Keys the table does not
 * know go straight to Input. Changes to the table first call ReleaseAll, so nothing pressed under
 * the old bindings stays down, and then raise the revision. A running capture is offered keys and
 * pad controls before the game gets them.
 */
#include "engine/input/Bindings.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/ProjectSettings.h"
#include "engine/input/Input.h"

#include <fstream>

namespace sc {
namespace {

constexpr float kPadPressed = 0.5f;  // a trigger or stick half past this presses a digital input
const char* const kPadControls[] = {"a",  "b",      "x",      "y",      "back",    "start", "ls",  "rs",
                                    "lb", "rb",     "dpup",   "dpdown", "dpleft",  "dpright", "lt", "rt",
                                    "lx-", "lx+",   "ly-",    "ly+",    "rx-",     "rx+",   "ry-", "ry+"};

// Everything the Bindings functions share. heldKeys and pad describe the devices, digital and axes
// what Input was last told; Refresh carries the first pair over to the second.
struct State {
    std::vector<BindingAction> actions, defaults;
    // Built from the defaults, so remapping does not alter it. If an action feeding game key "c"
    // is moved to "v", physical "c" then does nothing instead of still reaching the game as "c".
    std::set<std::string, std::less<>> managed;       // game keys the table owns
    std::set<std::string, std::less<>> heldKeys;      // physical keys down
    std::set<std::string, std::less<>> passedKeys;    // physical keys fed as themselves
    std::map<std::string, float, std::less<>> pad;    // control values
    PadContext context = PadContext::Riding;
    float sensitivity = 1;
    std::map<std::string, bool> digital;              // "k:c", "b:Jump" -> held as fed
    std::map<std::string, float> axes;                // as fed
    // Holds action ids, so that a click fires once when the action goes down and not again at each
    // Refresh while it is held.
    std::set<std::string> actionDown;                 // Click actions held
    std::function<void(const std::string&)> click;
    bool capturing = false;
    Bindings::Capture capture;
    int revision = 0;
};
State& S() {
    static State s;
    return s;
}

// The two-character prefix keeps a key and a button of the same name apart in one map; Refresh
// strips it again with substr(2).
std::string TargetKey(const BindingTarget& t) {
    return (t.kind == BindingTarget::Kind::Key ? "k:" : "b:") + t.name;
}

// Reads the column of the current context only. An unbound control, or one not reported since the
// last release, counts as 0.
float PadValue(const BindingAction& a) {
    const std::string& c = S().context == PadContext::Riding ? a.pad : a.padFoot;
    if (c.empty()) return 0;
    auto it = S().pad.find(c);
    return it == S().pad.end() ? 0.0f : it->second;
}
bool KeyHeld(const BindingAction& a) {
    return std::any_of(a.keys.begin(), a.keys.end(), [](const std::string& k) { return S().heldKeys.count(k) > 0; });
}

// Feeds the game what the devices now hold, as changes only.
void Refresh() {
    State& s = S();
    std::map<std::string, bool> digital;
    std::map<std::string, float> axes;
    // Every target fed before starts as released. One that no action names any more, say after a
    // new table, is thereby let go below.
    for (auto& [k, v] : s.digital) digital[k] = false;
    for (auto& [k, v] : s.axes) axes[k] = 0;
    std::vector<std::string> clicks;
    for (const BindingAction& a : s.actions) {
        const float pad = PadValue(a);
        const bool keys = KeyHeld(a);
        switch (a.target.kind) {
            case BindingTarget::Kind::Key:
            case BindingTarget::Kind::Button:
                // Actions with the same target are combined, so it stays down until the last of
                // them is released.
                digital[TargetKey(a.target)] |= keys || pad > kPadPressed;
                break;
            case BindingTarget::Kind::AxisPlus:
            case BindingTarget::Kind::AxisMinus: {
                // A held key counts as full deflection and wins over a partly pushed stick: key
                // plus 0.4 gives 1, the stick alone 0.4.
                const float v = std::max(keys ? 1.0f : 0.0f, pad);
                // Opposite directions add up, so holding both keys gives 1 - 1 = 0.
                axes[a.target.name] += a.target.kind == BindingTarget::Kind::AxisPlus ? v : -v;
                break;
            }
            case BindingTarget::Kind::Click: {
                const bool down = keys || pad > kPadPressed;
                if (down && !s.actionDown.count(a.id)) clicks.push_back(a.target.name);
                if (down)
                    s.actionDown.insert(a.id);
                else
                    s.actionDown.erase(a.id);
                break;
            }
        }
    }
    for (auto& [k, on] : digital) {
        bool& was = s.digital[k];
        if (on == was) continue;
        was = on;
        const std::string name = k.substr(2);
        if (k[0] == 'k')
            on ? Input::PressKey(name) : Input::ReleaseKey(name);
        else
            on ? Input::PressButton(name) : Input::ReleaseButton(name);
    }
    for (auto& [name, raw] : axes) {
        // Sensitivity scales before the clamp: 0.6 at sensitivity 2 is 1.2 and is fed as 1, at 0.5
        // it is fed as 0.3. It applies to a key's full deflection too.
        float v = name == "Horizontal" ? raw * s.sensitivity : raw;
        v = std::clamp(v, -1.0f, 1.0f);
        auto it = s.axes.find(name);
        // The first value of an axis is fed even when it is 0, because there is no earlier entry
        // to compare with.
        if (it != s.axes.end() && it->second == v) continue;
        s.axes[name] = v;
        Input::SetAxis(name, v);
    }
    // Runs last, once the new state is stored and fed. Without a handler the clicks of this pass
    // are dropped, not kept for later.
    if (s.click)
        for (auto& path : clicks) s.click(path);
}

bool ReadKind(const std::string& k, BindingTarget::Kind& out) {
    static const std::map<std::string, BindingTarget::Kind> kinds = {{"key", BindingTarget::Kind::Key},
                                                                     {"button", BindingTarget::Kind::Button},
                                                                     {"axis+", BindingTarget::Kind::AxisPlus},
                                                                     {"axis-", BindingTarget::Kind::AxisMinus},
                                                                     {"click", BindingTarget::Kind::Click}};
    auto it = kinds.find(k);
    if (it == kinds.end()) return false;
    out = it->second;
    return true;
}

// Pad controls are compared within one context only: the same button may serve one action while
// riding and another on foot, since the two columns are not read together.
bool Shares(const BindingAction& a, const BindingAction& b) {
    for (auto& k : a.keys)
        if (std::find(b.keys.begin(), b.keys.end(), k) != b.keys.end()) return true;
    return (!a.pad.empty() && a.pad == b.pad) || (!a.padFoot.empty() && a.padFoot == b.padFoot);
}

}  // namespace

bool Bindings::IsPadControl(std::string_view control) {
    return std::any_of(std::begin(kPadControls), std::end(kPadControls),
                       [&](const char* c) { return control == c; });
}

// Checks the whole table and collects every problem it meets, then installs it only if this call
// added none. On failure the previous table and whatever is held stay untouched.
bool Bindings::LoadTable(const Json& doc, std::vector<std::string>& errors) {
    // The caller's list may already hold entries, so success is judged by growth, not by
    // emptiness.
    const size_t before = errors.size();
    std::vector<BindingAction> out;
    auto err = [&](const std::string& where, const std::string& why) { errors.push_back(where + ": " + why); };
    if (!doc.is_object() || !doc.contains("actions") || !doc["actions"].is_array()) {
        err("actions", "expected an array of actions");
        return false;
    }
    std::set<std::string> ids;
    for (size_t i = 0; i < doc["actions"].size(); ++i) {
        const Json& j = doc["actions"][i];
        const std::string at = "actions[" + std::to_string(i) + "]";
        if (!j.is_object()) {
            err(at, "expected an object");
            continue;
        }
        for (auto& [k, v] : j.items())
            if (k != "id" && k != "target" && k != "name" && k != "keys" && k != "pad" && k != "padFoot" &&
                k != "en" && k != "zh" && k != "remappable")
                err(at + "." + k, "unknown key");
        BindingAction a;
        auto text = [&](const char* key, std::string& to, bool required) {
            if (!j.contains(key)) {
                if (required) err(at, std::string("\"") + key + "\" is missing");
                return;
            }
            if (!j[key].is_string())
                err(at + "." + key, "expected a text");
            else
                to = j[key].get<std::string>();
        };
        std::string kind;
        text("id", a.id, true);
        text("target", kind, true);
        text("name", a.target.name, true);
        text("pad", a.pad, false);
        text("padFoot", a.padFoot, false);
        text("en", a.labelEn, true);
        text("zh", a.labelZh, true);
        if (!kind.empty() && !ReadKind(kind, a.target.kind)) err(at + ".target", "unknown target \"" + kind + "\"");
        // Ids must be unique: lookups, overrides and actionDown all identify an action by its id.
        if (!a.id.empty() && !ids.insert(a.id).second) err(at + ".id", "\"" + a.id + "\" appears twice");
        for (const std::string* c : {&a.pad, &a.padFoot})
            if (!c->empty() && !IsPadControl(*c)) err(at, "unknown pad control \"" + *c + "\"");
        if (j.contains("keys")) {
            if (!j["keys"].is_array()) err(at + ".keys", "expected an array of key names");
            else
                for (auto& k : j["keys"]) {
                    if (!k.is_string() || k.get<std::string>().empty())
                        err(at + ".keys", "expected key names");
                    else
                        a.keys.push_back(k.get<std::string>());
                }
        }
        if (j.contains("remappable")) {
            if (!j["remappable"].is_boolean())
                err(at + ".remappable", "expected true or false");
            else
                a.remappable = j["remappable"].get<bool>();
        }
        out.push_back(std::move(a));
    }
    if (errors.size() != before) return false;
    // Runs while the old table is still in place, so that its targets are released before the
    // actions change.
    ReleaseAll();
    State& s = S();
    // Copied first, because the next line moves out away.
    s.defaults = out;
    s.actions = std::move(out);
    s.managed.clear();
    for (auto& a : s.defaults)
        if (a.target.kind == BindingTarget::Kind::Key) s.managed.insert(a.target.name);
    ++s.revision;
    return true;
}

bool Bindings::LoadDefaultTable(std::vector<std::string>& errors) {
    // A table already loaded is kept, and the file is not read again.
    if (HasTable()) return true;
    const std::string path = ProjectSettings::ContentDir() + "/input_bindings.json";
    std::ifstream in(path);
    if (!in) {
        errors.push_back(path + ": cannot be read");
        return false;
    }
    // With exceptions turned off, a syntax error comes back as a discarded value, tested next.
    Json doc = Json::parse(in, nullptr, false);
    if (doc.is_discarded()) {
        errors.push_back(path + ": not valid JSON");
        return false;
    }
    std::vector<std::string> why;
    if (!LoadTable(doc, why)) {
        for (auto& w : why) errors.push_back(path + ": " + w);
        return false;
    }
    return true;
}

bool Bindings::HasTable() { return !S().defaults.empty(); }

const std::vector<BindingAction>& Bindings::Actions() { return S().actions; }

// Points into the live vector. LoadTable and LoadOverrides replace that vector, so do not keep the
// pointer across them.
const BindingAction* Bindings::Find(std::string_view id) {
    for (auto& a : S().actions)
        if (a.id == id) return &a;
    return nullptr;
}
const BindingAction* Bindings::Default(std::string_view id) {
    for (auto& a : S().defaults)
        if (a.id == id) return &a;
    return nullptr;
}

// Replaces the action's whole key list with this one key. An unknown id changes nothing and leaves
// the revision as it was.
void Bindings::SetKey(std::string_view id, std::string key) {
    for (auto& a : S().actions)
        if (a.id == id) {
            // Must precede the change, so the target held through the old key is let go.
            ReleaseAll();
            a.keys = {std::move(key)};
            ++S().revision;
        }
}

void Bindings::SetPad(std::string_view id, PadContext context, std::string control) {
    for (auto& a : S().actions)
        if (a.id == id) {
            ReleaseAll();
            (context == PadContext::Riding ? a.pad : a.padFoot) = std::move(control);
            ++S().revision;
        }
}

void Bindings::ResetToDefaults() {
    ReleaseAll();
    S().actions = S().defaults;
    ++S().revision;
}

std::vector<std::string> Bindings::Conflicts(std::string_view id) {
    std::vector<std::string> out;
    const BindingAction* a = Find(id);
    if (!a) return out;
    for (auto& b : S().actions)
        if (b.id != a->id && Shares(*a, b)) out.push_back(b.id);
    return out;
}

// Writes only actions that differ from their defaults, but then all three fields, because
// LoadOverrides accepts an entry only with exactly those three.
Json Bindings::SaveOverrides() {
    Json out = Json::object();
    for (auto& a : S().actions) {
        const BindingAction* d = Default(a.id);
        if (d && d->keys == a.keys && d->pad == a.pad && d->padFoot == a.padFoot) continue;
        out[a.id] = Json{{"keys", a.keys}, {"pad", a.pad}, {"padFoot", a.padFoot}};
    }
    return out;
}

bool Bindings::LoadOverrides(const Json& doc, std::string& error) {
    if (!doc.is_object()) {
        error = "\"bindings\" is not an object";
        return false;
    }
    // Starts from the defaults, not the current bindings, so an action missing from doc returns to
    // its default. Work goes on in this copy, and an error at any entry leaves the live bindings
    // as they were.
    std::vector<BindingAction> next = S().defaults;
    for (auto& item : doc.items()) {
        // Named, not a structured binding: clang 14 cannot capture one in the lambda below.
        const std::string& id = item.key();
        const Json& j = item.value();
        auto it = std::find_if(next.begin(), next.end(), [&](const BindingAction& a) { return a.id == id; });
        const std::string at = "bindings." + id;
        if (it == next.end()) {
            error = at + ": no such action";
            return false;
        }
        if (!j.is_object() || !j.contains("keys") || !j.contains("pad") || !j.contains("padFoot") || j.size() != 3 ||
            !j["keys"].is_array() || !j["pad"].is_string() || !j["padFoot"].is_string()) {
            error = at + ": expected {\"keys\": [...], \"pad\": \"...\", \"padFoot\": \"...\"}";
            return false;
        }
        std::vector<std::string> keys;
        for (auto& k : j["keys"]) {
            if (!k.is_string() || k.get<std::string>().empty()) {
                error = at + ".keys: expected key names";
                return false;
            }
            keys.push_back(k.get<std::string>());
        }
        for (const char* f : {"pad", "padFoot"}) {
            const std::string c = j[f].get<std::string>();
            if (!c.empty() && !IsPadControl(c)) {
                error = at + "." + f + ": unknown pad control \"" + c + "\"";
                return false;
            }
        }
        it->keys = std::move(keys);
        it->pad = j["pad"].get<std::string>();
        it->padFoot = j["padFoot"].get<std::string>();
    }
    ReleaseAll();
    S().actions = std::move(next);
    ++S().revision;
    return true;
}

// A key takes one of three ways: a running capture uses it up, a bound key drives its actions, and
// any other reaches the game under its own name unless the table manages that name.
void Bindings::KeyDown(std::string_view key) {
    State& s = S();
    if (OfferKey(key)) return;
    const bool bound = std::any_of(s.actions.begin(), s.actions.end(), [&](const BindingAction& a) {
        return std::find(a.keys.begin(), a.keys.end(), key) != a.keys.end();
    });
    // The passedKeys test stops a repeated key-down from pressing the key a second time.
    if (!bound && !s.managed.count(key) && !s.passedKeys.count(key)) {
        s.passedKeys.insert(std::string(key));
        Input::PressKey(key);
    }
    if (bound) {
        s.heldKeys.insert(std::string(key));
        Refresh();
    }
}

// Goes by what was recorded at key-down, not by the present bindings. A key used up by a capture
// is in neither set, so its release does nothing.
void Bindings::KeyUp(std::string_view key) {
    State& s = S();
    if (s.passedKeys.erase(std::string(key))) Input::ReleaseKey(key);
    if (s.heldKeys.erase(std::string(key))) Refresh();
}

void Bindings::PadControl(std::string_view control, float value) {
    value = std::clamp(value, 0.0f, 1.0f);
    State& s = S();
    // Only a crossing of the threshold is offered to a capture: 0.3 to 0.7 is, 0.7 to 0.9 is not.
    if (value > kPadPressed && s.pad[std::string(control)] <= kPadPressed && OfferPad(control)) {
        // Stored after OfferPad, since SetPad empties the pad map through ReleaseAll. Returning
        // without Refresh keeps this report from triggering the action just bound.
        s.pad[std::string(control)] = value;
        return;
    }
    s.pad[std::string(control)] = value;
    Refresh();
}

// Controls still held are read through the other column at once: with "a" down, its riding target
// is released and its on-foot target pressed.
void Bindings::SetPadContext(PadContext context) {
    if (S().context == context) return;
    S().context = context;
    Refresh();
}
PadContext Bindings::CurrentPadContext() { return S().context; }

void Bindings::SetSteeringSensitivity(float v) {
    // NaN and infinity become 1 before the clamp, which would let a NaN through.
    S().sensitivity = std::clamp(std::isfinite(v) ? v : 1.0f, 0.25f, 2.0f);
    Refresh();
}

void Bindings::SetClickHandler(std::function<void(const std::string& path)> handler) { S().click = std::move(handler); }

// Treats all devices as let go. A key still physically down counts again only when a new KeyDown
// arrives for it.
void Bindings::ReleaseAll() {
    State& s = S();
    s.heldKeys.clear();
    s.pad.clear();
    // Walks a copy, so the loop does not depend on passedKeys staying unchanged during the calls.
    for (auto& k : std::set<std::string, std::less<>>(s.passedKeys)) Input::ReleaseKey(k);
    s.passedKeys.clear();
    Refresh();
}

// Only the pad is let go; targets also held by a key stay down.
void Bindings::ReleasePad() {
    S().pad.clear();
    Refresh();
}

// Releases everything first, so the game does not see keys held while the capture waits.
void Bindings::BeginCapture(Capture c) {
    ReleaseAll();
    S().capture = std::move(c);
    S().capturing = true;
    ++S().revision;
}
bool Bindings::Capturing() { return S().capturing; }
const Bindings::Capture& Bindings::Captured() { return S().capture; }
void Bindings::CancelCapture() {
    if (!S().capturing) return;
    S().capturing = false;
    ++S().revision;
}

// Returns true when the capture used the key, escape included, and KeyDown then stops there.
// During a pad capture it returns false and the key works as usual.
bool Bindings::OfferKey(std::string_view key) {
    State& s = S();
    if (!s.capturing || s.capture.device != Capture::Device::Key) return false;
    s.capturing = false;
    if (key != "escape") SetKey(s.capture.id, std::string(key));  // Esc leaves the binding as it was
    // SetKey has raised the revision already, so a successful capture moves it by 2 and escape by
    // 1. Compare revisions for a difference, not for a step of one.
    ++s.revision;
    return true;
}

// The capture's device selects the column: Pad sets the riding control, the remaining kind the
// on-foot one.
bool Bindings::OfferPad(std::string_view control) {
    State& s = S();
    if (!s.capturing || s.capture.device == Capture::Device::Key) return false;
    s.capturing = false;
    SetPad(s.capture.id, s.capture.device == Capture::Device::Pad ? PadContext::Riding : PadContext::OnFoot,
           std::string(control));
    ++s.revision;
    return true;
}

int Bindings::Revision() { return S().revision; }

}  // namespace sc
