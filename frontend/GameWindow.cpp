#include "frontend/GameWindow.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

namespace sc {

namespace {

void RequestContext(bool gles) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Colour only: the 3D view draws into a picture of its own with its depth (Renderer3D) and
    // the interface needs none, so a window-sized depth buffer would only take memory.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
}

}  // namespace

bool GameWindow::ParseSize(const std::string& text, int& w, int& h) {
    auto x = text.find_first_of("xX");
    if (x == std::string::npos || x == 0 || x + 1 >= text.size()) return false;
    for (size_t i = 0; i < text.size(); ++i)
        if (i != x && (text[i] < '0' || text[i] > '9')) return false;
    if (x > 5 || text.size() - x - 1 > 5) return false;
    int a = std::atoi(text.substr(0, x).c_str()), b = std::atoi(text.substr(x + 1).c_str());
    if (a < 64 || b < 64 || a > 16384 || b > 16384) return false;
    w = a;
    h = b;
    return true;
}

GameWindow::GameWindow(const Options& o) {
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw std::runtime_error(std::string("no display: ") + SDL_GetError());
    // Without a display SDL falls back to drawing unseen; a player gets told instead. Asked for
    // by name (SDL_VIDEODRIVER=offscreen, tests), it is used.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (driver && !(asked && *asked) && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        const char* x11 = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        if (!(x11 && *x11) && !(wayland && *wayland)) {
            const std::string name = driver;
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            throw std::runtime_error("no display: DISPLAY and WAYLAND_DISPLAY are unset and SDL's only driver here is " +
                                     name + ", which shows nothing; set SDL_VIDEODRIVER=offscreen to run unseen anyway");
        }
        std::fprintf(stderr, "sirencity: the display %s could not be opened; the game runs unseen\n",
                     x11 && *x11 ? x11 : wayland);
    }
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
    flags |= o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    // SC_GL=gles asks for GLES 3.0 straight away: the phone's API, checked on the desktop.
    const char* want = std::getenv("SC_GL");
    bool onlyGles = want && std::string(want) == "gles";
    for (bool gles : {false, true}) {
        if (onlyGles && !gles) continue;
        RequestContext(gles);
        window_ =
            SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
        if (!window_) continue;
        context_ = SDL_GL_CreateContext(window_);
        if (context_) {
            gles_ = gles;
            break;
        }
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    if (!window_ || !context_) {
        std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("cannot open an OpenGL 3.3 or GLES 3.0 window: " + why);
    }
    SDL_GL_MakeCurrent(window_, context_);
    // Adaptive vsync first, plain vsync next; without either the loop still paces itself.
    if (o.vsync) {
        if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    } else {
        SDL_GL_SetSwapInterval(0);
    }
    SDL_SetWindowMinimumSize(window_, 320, 180);
    if (o.fullscreen) SetFullscreen(true);
}

GameWindow::~GameWindow() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GameWindow::DrawableSize(int& w, int& h) const { SDL_GL_GetDrawableSize(window_, &w, &h); }

void GameWindow::SetFullscreen(bool on) {
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen_ = on;
}

void GameWindow::Swap() { SDL_GL_SwapWindow(window_); }

}  // namespace sc
