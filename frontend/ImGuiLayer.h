#pragma once
// Dear ImGui on the game window: context, the SDL2 back end, drawing through UiDrawGl, and the
// fonts (Latin and Chinese from one CJK font baked at a few sizes). The game's UI is drawn through UiPainter
// into ImGui's background draw list, so ImGui's own widgets stay free for tools.

#include <memory>
#include <string>
#include <vector>

struct ImFont;
union SDL_Event;

namespace sc {

class GameWindow;
class UiDrawGl;

class ImGuiLayer {
public:
    // extraGlyphs: UTF-8 text whose characters must be in the atlas besides the common set
    // (the texts of the content, so rare characters are not shown as boxes).
    ImGuiLayer(GameWindow& window, const std::string& extraGlyphs = {});
    ~ImGuiLayer();
    ImGuiLayer(const ImGuiLayer&) = delete;
    ImGuiLayer& operator=(const ImGuiLayer&) = delete;

    void ProcessEvent(const SDL_Event& e);
    void BeginFrame();
    void EndFrame();  // renders ImGui's draw data into the current framebuffer
    UiDrawGl& Draw() { return *draw_; }  // what EndFrame draws with (the fade under the interface)

    // The baked font best suited to draw at this pixel size; the sharp large face has Latin only.
    ImFont* FontFor(float pixelSize, bool latinOnly = false) const;
    bool HasChineseFont() const { return !fontPath_.empty(); }
    const std::string& FontPath() const { return fontPath_; }

private:
    GameWindow& window_;
    std::string fontPath_;
    struct Baked {
        float size;
        ImFont* font;
    };
    std::vector<Baked> fonts_;
    unsigned fontTexture_ = 0;
    std::unique_ptr<UiDrawGl> draw_;
};

}  // namespace sc
