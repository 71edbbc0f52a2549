#pragma once
// SDL key codes to the engine's key names ("a", "space", "left shift", "page up", "escape", ...)
// and the keyboard's share of the named axes and buttons.

#include <SDL_keycode.h>

#include <string>

namespace sc {

class KeyboardMap {
public:
    // Engine name of a key, or empty for keys the game has no name for.
    static std::string KeyName(SDL_Keycode key);

    // Axis contributions of the direction keys currently held: arrows and WASD.
    struct Held {
        bool left = false, right = false, up = false, down = false;
        float Horizontal() const { return (right ? 1.0f : 0.0f) - (left ? 1.0f : 0.0f); }
        float Vertical() const { return (up ? 1.0f : 0.0f) - (down ? 1.0f : 0.0f); }
    };
    // Updates 'held' for a key going down or up; true when the key is a direction key.
    static bool TrackDirection(SDL_Keycode key, bool down, Held& held);
};

}  // namespace sc
