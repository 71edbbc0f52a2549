#pragma once
// The desktop window and its GL context (3.3 core, GLES 3.0 as a fallback), with the
// fullscreen switch. Construction throws std::runtime_error when there is no display.

#include <string>

struct SDL_Window;

namespace sc {

class GameWindow {
public:
    struct Options {
        int width = 1280, height = 720;
        bool fullscreen = false;
        bool resizable = true;
        bool vsync = true;
        bool hidden = false;  // tests and benchmarks draw without showing anything
        std::string title = "Siren City";
    };

    explicit GameWindow(const Options& options);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    SDL_Window* Handle() const { return window_; }
    void* GlContext() const { return context_; }
    bool IsGles() const { return gles_; }
    const char* GlslVersionLine() const { return gles_ ? "#version 300 es" : "#version 330 core"; }

    // Size of the drawable in pixels (differs from the window size on high-density screens).
    void DrawableSize(int& w, int& h) const;
    void SetFullscreen(bool on);
    void ToggleFullscreen() { SetFullscreen(!fullscreen_); }
    bool Fullscreen() const { return fullscreen_; }
    void Swap();

    // "1280x720" -> width, height; false for anything else (then nothing is written).
    static bool ParseSize(const std::string& text, int& w, int& h);

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool gles_ = false;
    bool fullscreen_ = false;
};

}  // namespace sc
