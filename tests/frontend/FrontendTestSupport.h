#pragma once
// Shared pieces of the window tests: a window on whatever display the test runs under (xvfb-run
// or SDL's offscreen driver), the player's input as SDL delivers it (frames, clicks, keys,
// touches), colour checks and where screenshots go. The game itself boots through GameHarness.

#include <SDL_events.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "frontend/GameWindow.h"
#include "frontend/Mat4.h"
#include "frontend/PlaySession.h"
#include "frontend/Screenshot.h"

namespace sc::test {

// Runs n frames of 1/60 s through the session and shows each.
inline void RunFrames(PlaySession& session, int n) {
    for (int i = 0; i < n; ++i) {
        session.Step(1.0f / 60);
        session.Present();
    }
}

// A left-button event (SDL_MOUSEBUTTONDOWN or UP) at window pixel (x, y).
inline SDL_Event MouseEvent(Uint32 type, int x, int y) {
    SDL_Event m{};
    m.type = type;
    m.button.button = SDL_BUTTON_LEFT;
    m.button.x = x;
    m.button.y = y;
    return m;
}
// A left-button press and release at window pixel (x, y).
inline void ClickAt(PlaySession& session, int x, int y) {
    session.HandleEvent(MouseEvent(SDL_MOUSEBUTTONDOWN, x, y));
    session.HandleEvent(MouseEvent(SDL_MOUSEBUTTONUP, x, y));
}

// A key event (SDL_KEYDOWN or SDL_KEYUP).
inline SDL_Event KeyEvent(Uint32 type, SDL_Keycode key) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    return e;
}
inline void KeyDown(PlaySession& session, SDL_Keycode key) { session.HandleEvent(KeyEvent(SDL_KEYDOWN, key)); }
inline void KeyUp(PlaySession& session, SDL_Keycode key) { session.HandleEvent(KeyEvent(SDL_KEYUP, key)); }

// A finger event (SDL_FINGERDOWN, UP or MOTION) at pixel (x, y) of a window of w x h pixels;
// SDL gives fingers in parts of the window.
inline SDL_Event FingerEvent(Uint32 type, SDL_FingerID finger, float x, float y, int w = 1280, int h = 720,
                             SDL_TouchID device = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x / static_cast<float>(w);
    e.tfinger.y = y / static_cast<float>(h);
    return e;
}

inline std::string ScreenshotDir() {
    const char* d = std::getenv("SC_SCREENSHOT_DIR");
    return d && *d ? d : ".";
}

inline std::unique_ptr<GameWindow> OpenTestWindow(int w = 1280, int h = 720) {
    GameWindow::Options o;
    o.width = w;
    o.height = h;
    o.vsync = false;
    o.resizable = false;
    return std::make_unique<GameWindow>(o);
}

struct Rgb {
    float r, g, b;
};

// Mean colour of a square of pixels around (x, y).
inline Rgb MeanAround(const Screenshot& s, int x, int y, int radius = 3) {
    double r = 0, g = 0, b = 0;
    int n = 0;
    for (int yy = y - radius; yy <= y + radius; ++yy)
        for (int xx = x - radius; xx <= x + radius; ++xx) {
            if (xx < 0 || yy < 0 || xx >= s.width || yy >= s.height) continue;
            const uint8_t* p = s.At(xx, yy);
            r += p[0];
            g += p[1];
            b += p[2];
            ++n;
        }
    if (!n) return {0, 0, 0};
    return {static_cast<float>(r / n / 255), static_cast<float>(g / n / 255), static_cast<float>(b / n / 255)};
}

// Pixel position of a world point for a camera, as the renderer projects it.
inline bool Project(Float3 world, Float3 camPos, QuatF camRot, float fov, int w, int h, float& px, float& py) {
    Mat4 vp = Mat4::PerspectiveLH(fov, static_cast<float>(w) / static_cast<float>(h), 0.3f, 1000) *
              Mat4::ViewFrom(camPos, camRot);
    float x = vp.At(0, 0) * world.x + vp.At(0, 1) * world.y + vp.At(0, 2) * world.z + vp.At(0, 3);
    float y = vp.At(1, 0) * world.x + vp.At(1, 1) * world.y + vp.At(1, 2) * world.z + vp.At(1, 3);
    float ww = vp.At(3, 0) * world.x + vp.At(3, 1) * world.y + vp.At(3, 2) * world.z + vp.At(3, 3);
    if (ww <= 0) return false;
    px = (x / ww * 0.5f + 0.5f) * static_cast<float>(w);
    py = (1 - (y / ww * 0.5f + 0.5f)) * static_cast<float>(h);
    return true;
}

}  // namespace sc::test
