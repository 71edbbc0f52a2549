/*
 * Turns SDL controller events into named control values and keeps the opened pads in a map keyed
 * by joystick instance id. HandleEvent is the way in: an added event leads to Open, a removed one
 * closes and forgets the pad, and button and axis events go to the sink without a look at which
 * pad sent them, so several pads act as one set of controls. Rumble and the destructor walk the
 * same map.
 */
#include "frontend/GamepadInput.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace sc {

GamepadInput::GamepadInput() {
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
        // Ownership is noted only when this object started the subsystem, so the destructor leaves
        // one started elsewhere running. A failure is logged and the game goes on without pads.
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
            ownsSubsystem_ = true;
        else
            Log::Warning(std::string("game pads are not available: ") + SDL_GetError());
    }
    // Pads already plugged in announce themselves with an added event as well; opening them here
    // would only open them twice.
}

GamepadInput::~GamepadInput() {
    // Pads are closed while the subsystem still runs, since their handles belong to it.
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
    pads_.clear();
    if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void GamepadInput::Open(int deviceIndex) {
    // A joystick that SDL has no controller mapping for is passed over without a message.
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) {
        Log::Warning(std::string("a game pad could not be opened: ") + SDL_GetError());
        return;
    }
    // Device indices shift as pads come and go. The instance id stays with the pad while it is
    // connected, and the removed event carries it.
    SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    if (pads_.count(id)) {
        SDL_GameControllerClose(pad);  // the same pad; SDL counts its openings
        return;
    }
    pads_[id] = pad;
    const char* name = SDL_GameControllerName(pad);
    Log::Info(std::string("game pad connected: ") + (name ? name : "unnamed"));
}

// Gives nullptr for a button without a control name, and HandleEvent then sends nothing for it.
const char* GamepadInput::ButtonName(int b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A:
            return "a";
        case SDL_CONTROLLER_BUTTON_B:
            return "b";
        case SDL_CONTROLLER_BUTTON_X:
            return "x";
        case SDL_CONTROLLER_BUTTON_Y:
            return "y";
        case SDL_CONTROLLER_BUTTON_BACK:
            return "back";
        case SDL_CONTROLLER_BUTTON_START:
            return "start";
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            return "ls";
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            return "rs";
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return "lb";
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return "rb";
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return "dpup";
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return "dpdown";
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return "dpleft";
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return "dpright";
        default:
            return nullptr;
    }
}

bool GamepadInput::HandleEvent(const SDL_Event& e, const Sink& sink) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            Open(e.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED: {
            // Here `which` is the instance id, the map's key, while in the added event above it is
            // a device index.
            auto it = pads_.find(e.cdevice.which);
            if (it == pads_.end()) return true;
            SDL_GameControllerClose(it->second);
            pads_.erase(it);
            Log::Info("game pad disconnected");
            // What it held is let go, so nothing stays pressed.
            for (const char* c : {"a", "b", "x", "y", "back", "start", "ls", "rs", "lb", "rb", "dpup", "dpdown",
                                  "dpleft", "dpright", "lt", "rt", "lx-", "lx+", "ly-", "ly+", "rx-", "rx+", "ry-",
                                  "ry+"})
                sink(c, 0);
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (const char* name = ButtonName(e.cbutton.button))
                sink(name, e.type == SDL_CONTROLLERBUTTONDOWN ? 1.0f : 0.0f);
            return true;
        case SDL_CONTROLLERAXISMOTION: {
            // SDL's axis values run from -32768 to 32767, so the lowest one divides to slightly
            // below -1 and needs the clamp.
            const float v = std::clamp(static_cast<float>(e.caxis.value) / 32767.0f, -1.0f, 1.0f);
            switch (e.caxis.axis) {
                case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
                    sink("lt", std::max(0.0f, v));
                    return true;
                case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
                    sink("rt", std::max(0.0f, v));
                    return true;
                default:
                    break;
            }
            const char* halves[4][2] = {{"lx-", "lx+"}, {"ly-", "ly+"}, {"rx-", "rx+"}, {"ry-", "ry+"}};
            // The four stick axes are numbered 0 to 3 in the table's order; a higher number would
            // read past its end.
            if (e.caxis.axis > 3) return true;
            // Past the dead zone the value starts again from 0, so a small push is a small value.
            const float mag = std::fabs(v) < kDeadZone ? 0.0f : (std::fabs(v) - kDeadZone) / (1 - kDeadZone);
            // Both halves are sent on every motion, so a stick thrown from left to right between
            // two events also lets go of its left half.
            sink(halves[e.caxis.axis][0], v < 0 ? mag : 0.0f);
            sink(halves[e.caxis.axis][1], v > 0 ? mag : 0.0f);
            return true;
        }
        default:
            return false;
    }
}

void GamepadInput::Rumble(float strength, int ms) {
    // Clamped before the cast, as a float outside the 16-bit range has no defined conversion.
    const auto level = static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 65535.0f);
    for (auto& [id, pad] : pads_)
        if (SDL_GameControllerHasRumble(pad)) SDL_GameControllerRumble(pad, level, level, static_cast<Uint32>(ms));
}

}  // namespace sc
