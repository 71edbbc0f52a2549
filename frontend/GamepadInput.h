#pragma once
// Game pads through SDL's game-controller interface: pads plugged in before or during play are
// opened, unplugged ones closed (what they held is let go). Buttons, triggers and the stick halves
// become the bindings' pad controls ("a", "rt", "lx-", ...; see engine/input/Bindings.h), with a
// dead zone around the sticks' centre. Rumble goes to every open pad that has it.

#include <SDL_events.h>
#include <SDL_gamecontroller.h>

#include <functional>
#include <map>
#include <string>

namespace sc {

class GamepadInput {
public:
    // Each control change: its name and value 0..1.
    using Sink = std::function<void(const std::string& control, float value)>;

    GamepadInput();
    ~GamepadInput();
    GamepadInput(const GamepadInput&) = delete;
    GamepadInput& operator=(const GamepadInput&) = delete;

    // True when the event was a pad's.
    bool HandleEvent(const SDL_Event& e, const Sink& sink);
    int Count() const { return static_cast<int>(pads_.size()); }
    // strength 0..1 for `ms` milliseconds; pads without rumble are skipped.
    void Rumble(float strength, int ms);

    static const char* ButtonName(int sdlButton);
    static constexpr float kDeadZone = 0.24f;

private:
    void Open(int deviceIndex);
    std::map<SDL_JoystickID, SDL_GameController*> pads_;
    bool ownsSubsystem_ = false;
};

}  // namespace sc
