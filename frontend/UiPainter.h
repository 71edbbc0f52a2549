#pragma once
// Draws the pieces of the game's interface into ImGui's background draw list, in window pixels
// (top-left origin): boxes that may be rotated and scaled, filled images, aligned and wrapped text.

#include <string>
#include <utility>
#include <vector>

#include "frontend/Mat4.h"

struct ImFont;
struct ImDrawList;

namespace sc {

class ImGuiLayer;

// A parallelogram: corner 'origin' is the top-left, 'right' and 'down' are its two edges.
struct UiBox {
    float ox = 0, oy = 0;
    float rx = 0, ry = 0;
    float dx = 0, dy = 0;
    static UiBox Rect(float x, float y, float w, float h) { return {x, y, w, 0, 0, h}; }
    float Width() const;
    float Height() const;
    void Point(float u, float v, float& x, float& y) const {
        x = ox + rx * u + dx * v;
        y = oy + ry * u + dy * v;
    }
    bool Contains(float x, float y) const;
};

class UiPainter {
public:
    enum class HAlign { Left, Center, Right };
    enum class VAlign { Top, Middle, Bottom };
    enum class FillMethod { None, Horizontal, Vertical, Radial90, Radial180, Radial360 };

    struct TextStyle {
        float pixelSize = 24;
        Float4 colour{1, 1, 1, 1};
        HAlign h = HAlign::Left;
        VAlign v = VAlign::Top;
        bool wrap = true;
        float lineSpacing = 1;
        bool bold = false;  // drawn twice, a hair apart
    };
    struct ImageStyle {
        Float4 colour{1, 1, 1, 1};
        unsigned texture = 0;  // GL texture name, 0 = plain colour
        FillMethod fill = FillMethod::None;
        int fillOrigin = 0;  // horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top; radial: 0 top ...
        float fillAmount = 1;
        bool clockwise = true;
        float rounding = 0;  // corner radius in pixels for plain boxes
    };

    explicit UiPainter(const ImGuiLayer& layer);

    void Image(const UiBox& box, const ImageStyle& style);
    void Text(const UiBox& box, const std::string& utf8, const TextStyle& style);
    void Outline(const UiBox& box, Float4 colour, float thickness);
    // Four corners (x, y pairs, window pixels) with their texture coordinates (u, v pairs).
    void Quad(const float xy[8], const float uv[8], unsigned texture, Float4 colour);
    // Marks the end of what the screen fade covers: UiDrawGl fades what was drawn before this
    // (UiDrawGl::SetFade); what follows lies over the fade.
    void EndFade();
    // Marks that an opaque picture covers the whole window from here: what was drawn before it is
    // not sent, and the caller clears the window to the picture's colour instead of drawing it.
    void CoverAll();
    // While hidden nothing is drawn (under an opaque fade); callers still lay out and list areas.
    void SetHidden(bool hidden) { hidden_ = hidden; }

    // Line breaking used by Text: at spaces, between Chinese characters, and at '\n'.
    static std::vector<std::pair<size_t, size_t>> WrapLines(const ImFont* font, float size, const std::string& text,
                                                            float maxWidth, bool wrap);

private:
    void Polygon(const UiBox& box, const std::vector<std::pair<float, float>>& unitPoints, unsigned texture,
                 unsigned colour);
    ImDrawList* List() const;
    const ImGuiLayer& layer_;
    bool hidden_ = false;
};

}  // namespace sc
