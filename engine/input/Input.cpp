/*
 * Turns the calls that feed keys, buttons, axes and mouse motion into answers that hold still for
 * a frame. Feeding changes what is held at once, but presses, releases and motion wait in pending
 * fields until BeginFrame moves them to where the Down, Up and MouseDelta queries look; EndFrame
 * then clears the presses and releases. BeginFrame also moves each smoothed axis value towards its
 * held target. All of it sits in one InputState taken from the current engine, so an engine must
 * be current for every call. Feeding calls tell the observer first, and Apply turns such events
 * back into the same calls.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>

namespace sc {
namespace {
struct AxisState {
    float target = 0;  // what is held
    float value = 0;   // smoothed
};
struct InputState {
    // std::less<> lets the lookups take a string_view directly, without building a string for each
    // query.
    std::map<std::string, AxisState, std::less<>> axes;
    std::set<std::string, std::less<>> held, down, up;     // keys
    std::set<std::string, std::less<>> bHeld, bDown, bUp;  // buttons
    // Presses that arrive between frames count for the next frame.
    std::set<std::string, std::less<>> pendingDown, pendingUp, pendingBDown, pendingBUp;
    bool touchSeen = false;
    Vector2 mouse, pendingMouse;  // relative motion this frame / since the last frame
    bool lookWanted = false;
    std::function<void(const InputEvent&)> observer;  // the replay recorder
};
// What is held belongs to the running engine: a new engine starts with nothing pressed, and
// with nobody listening to what it is fed.
InputState& S() { return Engine::Current().Service<InputState>(); }
std::function<void(const InputEvent&)>& Observer() { return S().observer; }
void Tell(InputEvent::Kind kind, std::string_view name, float value = 0) {
    if (auto& o = Observer()) o(InputEvent{kind, std::string(name), value});
}
// Keyboard axes move at 3 units per second, as in most engines' defaults.
constexpr float kSensitivity = 3.0f;

struct InputSubsystem : EngineSubsystem {
    void BeginFrame() override { Input::BeginFrame(); }
    void EndFrame() override { Input::EndFrame(); }
};
}  // namespace

float Input::GetAxis(std::string_view name) {
    auto it = S().axes.find(name);
    return it == S().axes.end() ? 0.0f : it->second.value;
}
float Input::GetAxisRaw(std::string_view name) {
    auto it = S().axes.find(name);
    return it == S().axes.end() ? 0.0f : it->second.target;
}
// The held queries follow feeding at once, while the Down and Up queries change only at the frame
// boundaries.
bool Input::GetButton(std::string_view name) { return S().bHeld.count(name) > 0; }
bool Input::GetButtonDown(std::string_view name) { return S().bDown.count(name) > 0; }
bool Input::GetButtonUp(std::string_view name) { return S().bUp.count(name) > 0; }
bool Input::GetKey(std::string_view key) { return S().held.count(key) > 0; }
bool Input::GetKeyDown(std::string_view key) { return S().down.count(key) > 0; }
bool Input::GetKeyUp(std::string_view key) { return S().up.count(key) > 0; }

void Input::SetAxis(std::string_view name, float value) {
    Tell(InputEvent::Kind::Axis, name, value);
    // The first use of a name creates the axis at rest. The observer has already been given the
    // value unclamped: 1.7 is reported as 1.7 and held as 1.
    S().axes[std::string(name)].target = std::clamp(value, -1.0f, 1.0f);
}
void Input::PressKey(std::string_view key) {
    Tell(InputEvent::Kind::KeyDown, key);
    // The check must come before the insert into held: a repeated press of a held key is reported
    // but gives no second "down". A press and release between two frames leaves both edges
    // pending, so GetKeyDown and GetKeyUp are both true in the next frame while GetKey is false.
    if (!S().held.count(key)) S().pendingDown.insert(std::string(key));
    S().held.insert(std::string(key));
}
void Input::ReleaseKey(std::string_view key) {
    Tell(InputEvent::Kind::KeyUp, key);
    // erase returns 0 for a key that is not held, so a stray release gives no "up".
    if (S().held.erase(std::string(key))) S().pendingUp.insert(std::string(key));
}
void Input::PressButton(std::string_view name) {
    Tell(InputEvent::Kind::ButtonDown, name);
    if (!S().bHeld.count(name)) S().pendingBDown.insert(std::string(name));
    S().bHeld.insert(std::string(name));
}
void Input::ReleaseButton(std::string_view name) {
    Tell(InputEvent::Kind::ButtonUp, name);
    if (S().bHeld.erase(std::string(name))) S().pendingBUp.insert(std::string(name));
}
void Input::ReleaseAll() {
    // Iterates over a copy, because ReleaseKey erases from the held set itself.
    for (auto& k : std::set<std::string, std::less<>>(S().held)) ReleaseKey(k);
    for (auto& b : std::set<std::string, std::less<>>(S().bHeld)) ReleaseButton(b);
    std::vector<std::string> names;
    for (auto& [n, a] : S().axes)
        if (a.target != 0) names.push_back(n);
    // Only the target drops to zero here; GetAxis still glides back over the following frames.
    for (auto& n : names) SetAxis(n, 0);
    S().mouse = S().pendingMouse = {};
}

// Mouse motion goes to the observer as two axes of their own, so a replay turns the view again.
constexpr std::string_view kMouseX = "mouse motion x", kMouseY = "mouse motion y";

void Input::Apply(const InputEvent& e) {
    switch (e.kind) {
        case InputEvent::Kind::KeyDown:
            return PressKey(e.name);
        case InputEvent::Kind::KeyUp:
            return ReleaseKey(e.name);
        case InputEvent::Kind::ButtonDown:
            return PressButton(e.name);
        case InputEvent::Kind::ButtonUp:
            return ReleaseButton(e.name);
        case InputEvent::Kind::Axis:
            // The two motion names must be caught before SetAxis, which would clamp the pixels to
            // -1..1 and store them as ordinary axes.
            if (e.name == kMouseX) return AddMouseMotion(e.value, 0);
            if (e.name == kMouseY) return AddMouseMotion(0, e.value);
            return SetAxis(e.name, e.value);
        default:
            return NoteUi(e.kind, e.name);
    }
}

void Input::NoteUi(InputEvent::Kind kind, std::string_view path) { Tell(kind, path); }

void Input::SetObserver(std::function<void(const InputEvent&)> observer) { Observer() = std::move(observer); }

Input::HeldState Input::Held() {
    HeldState h;
    h.keys.assign(S().held.begin(), S().held.end());
    h.buttons.assign(S().bHeld.begin(), S().bHeld.end());
    for (auto& [n, a] : S().axes) h.axes[n] = {a.target, a.value};
    return h;
}

// Writes the state directly, so the observer hears nothing and no edges appear: a restored key
// answers GetKey but not GetKeyDown, and its later release still gives an "up". Axes resume from
// their saved smoothed value.
void Input::RestoreHeld(const HeldState& h) {
    InputState& s = S();
    s.held = {h.keys.begin(), h.keys.end()};
    s.bHeld = {h.buttons.begin(), h.buttons.end()};
    s.axes.clear();
    for (auto& [n, tv] : h.axes) s.axes[n] = AxisState{tv.first, tv.second};
    s.down.clear();
    s.up.clear();
    s.bDown.clear();
    s.bUp.clear();
    s.pendingDown.clear();
    s.pendingUp.clear();
    s.pendingBDown.clear();
    s.pendingBUp.clear();
}

void Input::AddMouseMotion(float dx, float dy) {
    if (dx != 0) Tell(InputEvent::Kind::Axis, kMouseX, dx);
    if (dy != 0) Tell(InputEvent::Kind::Axis, kMouseY, dy);
    S().pendingMouse.x += dx;
    S().pendingMouse.y += dy;
}
Vector2 Input::MouseDelta() { return S().mouse; }
void Input::RequestMouseLook() { S().lookWanted = true; }
bool Input::MouseLookRequested() { return S().lookWanted; }

void Input::BeginFrame() {
    InputState& s = S();
    s.mouse = s.pendingMouse;
    s.pendingMouse = {};
    // A request lasts one frame, so whoever wants mouse look has to ask again.
    s.lookWanted = false;
    s.down.swap(s.pendingDown);
    s.up.swap(s.pendingUp);
    s.bDown.swap(s.pendingBDown);
    s.bUp.swap(s.pendingBUp);
    // After the swap the pending sets hold the previous frame's edges, which must not come round
    // again.
    s.pendingDown.clear();
    s.pendingUp.clear();
    s.pendingBDown.clear();
    s.pendingBUp.clear();
    // Unscaled time keeps the axes moving when game time is slowed or stopped.
    float dt = Time::unscaledDeltaTime();
    for (auto& [n, a] : s.axes) {
        // Snap through zero when reversing, like a keyboard axis.
        if (a.target != 0 && a.value != 0 && (a.target > 0) != (a.value > 0)) a.value = 0;
        // With dt 0.1 the step is 0.3: an axis at 0.8 whose target turns to -1 is first set to 0,
        // then reaches -0.3 in this same frame.
        a.value = Mathf::MoveTowards(a.value, a.target, kSensitivity * dt);
    }
}

void Input::EndFrame() {
    S().down.clear();
    S().up.clear();
    S().bDown.clear();
    S().bUp.clear();
}

bool Input::TouchSeen() { return S().touchSeen; }
void Input::SetTouchSeen(bool seen) { S().touchSeen = seen; }

void Input::Attach(Engine& e) {
    e.AddSubsystem(&e.Service<InputSubsystem>());
}

}  // namespace sc
