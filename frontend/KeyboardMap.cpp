/*
 * Turns SDL key codes into name strings and tracks which direction keys are held. Both functions
 * work only from their arguments: the caller owns the Held value, passes it in with each key
 * change and reads the axes from it. The two are independent, so a key such as SDLK_a both has a
 * name and steers.
 */
#include "frontend/KeyboardMap.h"

namespace sc {

std::string KeyboardMap::KeyName(SDL_Keycode k) {
    // SDL gives printable keys their ASCII codes, so the offset from SDLK_a finds the letter:
    // SDLK_c is 2 past it and yields "c".
    if (k >= SDLK_a && k <= SDLK_z) return std::string(1, static_cast<char>('a' + (k - SDLK_a)));
    if (k >= SDLK_0 && k <= SDLK_9) return std::string(1, static_cast<char>('0' + (k - SDLK_0)));
    if (k >= SDLK_F1 && k <= SDLK_F12) return "f" + std::to_string(1 + (k - SDLK_F1));
    switch (k) {
        case SDLK_SPACE:
            return "space";
        case SDLK_LSHIFT:
            return "left shift";
        case SDLK_RSHIFT:
            return "right shift";
        case SDLK_LCTRL:
            return "left ctrl";
        case SDLK_RCTRL:
            return "right ctrl";
        case SDLK_LALT:
            return "left alt";
        case SDLK_RALT:
            return "right alt";
        case SDLK_PAGEUP:
            return "page up";
        case SDLK_PAGEDOWN:
            return "page down";
        case SDLK_ESCAPE:
            return "escape";
        case SDLK_RETURN:
            return "return";
        case SDLK_KP_ENTER:
            return "enter";
        case SDLK_BACKSPACE:
            return "backspace";
        case SDLK_TAB:
            return "tab";
        case SDLK_UP:
            return "up";
        case SDLK_DOWN:
            return "down";
        case SDLK_LEFT:
            return "left";
        case SDLK_RIGHT:
            return "right";
        case SDLK_HOME:
            return "home";
        case SDLK_END:
            return "end";
        case SDLK_DELETE:
            return "delete";
        case SDLK_INSERT:
            return "insert";
        // F13 and above end here too, since the range test above stops at F12.
        default:
            return {};
    }
}

// The result says only whether the key steers, so it is true on release as well; other keys leave
// h untouched.
bool KeyboardMap::TrackDirection(SDL_Keycode k, bool down, Held& h) {
    switch (k) {
        case SDLK_LEFT:
        case SDLK_a:
            h.left = down;
            return true;
        case SDLK_RIGHT:
        case SDLK_d:
            h.right = down;
            return true;
        case SDLK_UP:
        case SDLK_w:
            h.up = down;
            return true;
        case SDLK_DOWN:
        case SDLK_s:
            h.down = down;
            return true;
        default:
            return false;
    }
}

}  // namespace sc
