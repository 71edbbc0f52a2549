/*
 * Turns boxes, fills, outlines and text into triangles on ImGui's background draw list, which
 * UiDrawGl later sends to GL. Image fills, apart from rounded boxes, are polygons in the unit
 * square of a UiBox, mapped to window pixels by UiBox::Point, so the same shapes serve upright and
 * rotated boxes. Calls must fall within an ImGui frame, and their order is the order of drawing.
 * EndFade and CoverAll put marks in that same list, so they take effect exactly where they fall
 * among the drawing calls.
 */
#include "frontend/UiPainter.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>

#include "frontend/ImGuiLayer.h"
#include "frontend/UiDrawGl.h"

namespace sc {

namespace {

constexpr float kPi = 3.14159265358979f;

// Values are clamped first, since a channel above 255 would spill into its neighbours in the
// packed colour. 0.5 gives 127.5, rounded to 128.
ImU32 ToU32(Float4 c) {
    auto ch = [](float v) { return static_cast<unsigned>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return IM_COL32(ch(c.x), ch(c.y), ch(c.z), ch(c.w));
}

bool BreaksAnywhere(unsigned c) {
    // CJK ideographs, kana, full-width forms and punctuation: a line may break before any of them.
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
           (c >= 0x3000 && c <= 0x303F);
}

// Chinese closing punctuation never starts a line; it hangs at the end of the one before.
bool ClosesPhrase(unsigned c) {
    switch (c) {
        case 0x3002:
        case 0xFF0C:
        case 0x3001:
        case 0xFF01:
        case 0xFF1F:
        case 0xFF1B:
        case 0xFF1A:
        case 0xFF09:
        case 0x300B:
        case 0x300D:
        case 0x300F:
        case 0x3011:
        case 0x201D:
        case 0x2019:
            return true;
        default:
            return false;
    }
}

// The draw command's texture; 0 is a plain colour, which UiDrawGl draws without a lookup.
ImTextureID TextureId(unsigned texture) { return reinterpret_cast<ImTextureID>(static_cast<intptr_t>(texture)); }

// In UTF-8 any character beyond ASCII has bytes from 0x80 up, so an accented letter also makes
// this false.
bool IsLatinOnly(const std::string& s) {
    for (unsigned char ch : s)
        if (ch >= 0x80) return false;
    return true;
}

// Points of a unit-square polygon swept by a radial fill, centre first.
std::vector<std::pair<float, float>> RadialPolygon(float cx, float cy, float start, float sweep, float radiusScale) {
    std::vector<std::pair<float, float>> pts;
    pts.emplace_back(cx, cy);
    // One step for each 1/64 of a turn, and at least two. A quarter turn takes 16 steps, which
    // with both ends and the centre makes 18 points.
    int steps = std::max(2, static_cast<int>(std::ceil(std::fabs(sweep) / (kPi / 32))));
    for (int i = 0; i <= steps; ++i) {
        // Angle 0 points up and grows clockwise, because y runs downwards: a quarter turn points
        // right.
        float a = start + sweep * static_cast<float>(i) / static_cast<float>(steps);
        float dx = std::sin(a), dy = -std::cos(a);
        // Project onto the square around the centre, so the fill covers the picture's corners.
        float k = radiusScale / std::max(std::fabs(dx), std::fabs(dy));
        // From centre (0.5, 0.5) with radiusScale 0.5, an eighth of a turn gives k = 0.707 and
        // lands on the corner (1, 0).
        float x = std::clamp(cx + dx * k, 0.0f, 1.0f), y = std::clamp(cy + dy * k, 0.0f, 1.0f);
        pts.emplace_back(x, y);
    }
    return pts;
}

}  // namespace

float UiBox::Width() const { return std::sqrt(rx * rx + ry * ry); }
float UiBox::Height() const { return std::sqrt(dx * dx + dy * dy); }

bool UiBox::Contains(float x, float y) const {
    // Solve origin + right*u + down*v = (x, y).
    float det = rx * dy - ry * dx;
    if (std::fabs(det) < 1e-6f) return false;
    float px = x - ox, py = y - oy;
    // Points on the edges count as inside. For Rect(10, 20, 100, 50) det is 5000, and (60, 45)
    // gives u = 50 * 50 / 5000 = 0.5 and v = 100 * 25 / 5000 = 0.5.
    float u = (px * dy - py * dx) / det, v = (rx * py - ry * px) / det;
    return u >= 0 && u <= 1 && v >= 0 && v <= 1;
}

UiPainter::UiPainter(const ImGuiLayer& layer) : layer_(layer) {}

ImDrawList* UiPainter::List() const { return ImGui::GetBackgroundDrawList(); }

// Draws a triangle fan from the first point, so that point must see all the others: the centre of
// a sweep, or any corner of a rectangle. Points double as texture coordinates, so a part fill
// reveals part of the picture and does not squeeze it.
void UiPainter::Polygon(const UiBox& box, const std::vector<std::pair<float, float>>& pts, unsigned texture,
                        unsigned colour) {
    if (pts.size() < 3) return;
    ImDrawList* dl = List();
    dl->PushTextureID(TextureId(texture));
    int n = static_cast<int>(pts.size());
    dl->PrimReserve((n - 2) * 3, n);
    // Read after PrimReserve, which may start a new vertex offset and reset the count, and before
    // the vertices are written, which advances it.
    auto base = static_cast<ImDrawIdx>(dl->_VtxCurrentIdx);
    ImVec2 white = ImGui::GetIO().Fonts->TexUvWhitePixel;
    for (auto [u, v] : pts) {
        float x, y;
        box.Point(u, v, x, y);
        dl->PrimWriteVtx(ImVec2(x, y), texture ? ImVec2(u, v) : white, colour);
    }
    for (int i = 1; i + 1 < n; ++i) {
        dl->PrimWriteIdx(base);
        dl->PrimWriteIdx(static_cast<ImDrawIdx>(base + i));
        dl->PrimWriteIdx(static_cast<ImDrawIdx>(base + i + 1));
    }
    dl->PopTextureID();
}

void UiPainter::Quad(const float xy[8], const float uv[8], unsigned texture, Float4 colour) {
    // Here texture 0 draws nothing, unlike in Image, where it means a plain colour.
    if (!texture || hidden_) return;
    List()->AddImageQuad(TextureId(texture), ImVec2(xy[0], xy[1]),
                         ImVec2(xy[2], xy[3]), ImVec2(xy[4], xy[5]), ImVec2(xy[6], xy[7]), ImVec2(uv[0], uv[1]),
                         ImVec2(uv[2], uv[3]), ImVec2(uv[4], uv[5]), ImVec2(uv[6], uv[7]), ToU32(colour));
}

void UiPainter::Image(const UiBox& box, const ImageStyle& s) {
    if (s.colour.w <= 0.001f || hidden_) return;
    ImU32 col = ToU32(s.colour);
    float a = std::clamp(s.fillAmount, 0.0f, 1.0f);
    if (s.fill == FillMethod::None || a >= 1.0f) {
        // AddRectFilled takes two opposite corners, so only an upright box can be rounded; others
        // are drawn with square corners.
        bool axisAligned = std::fabs(box.ry) < 1e-3f && std::fabs(box.dx) < 1e-3f;
        if (!s.texture && s.rounding > 0 && axisAligned) {
            ImDrawList* dl = List();
            dl->PushTextureID(TextureId(0));
            dl->AddRectFilled(ImVec2(box.ox, box.oy), ImVec2(box.ox + box.rx, box.oy + box.dy), col, s.rounding);
            dl->PopTextureID();
            return;
        }
        Polygon(box, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, s.texture, col);
        return;
    }
    if (a <= 0) return;
    switch (s.fill) {
        case FillMethod::Horizontal:
            if (s.fillOrigin == 1)
                Polygon(box, {{1 - a, 0}, {1, 0}, {1, 1}, {1 - a, 1}}, s.texture, col);
            else
                Polygon(box, {{0, 0}, {a, 0}, {a, 1}, {0, 1}}, s.texture, col);
            break;
        case FillMethod::Vertical:
            if (s.fillOrigin == 1)
                Polygon(box, {{0, 0}, {1, 0}, {1, a}, {0, a}}, s.texture, col);
            else
                Polygon(box, {{0, 1 - a}, {1, 1 - a}, {1, 1}, {0, 1}}, s.texture, col);
            break;
        case FillMethod::Radial360: {
            // Origins 0..3: top, right, bottom, left.
            float start = static_cast<float>(s.fillOrigin % 4) * kPi / 2;
            float sweep = (s.clockwise ? 1.0f : -1.0f) * a * 2 * kPi;
            Polygon(box, RadialPolygon(0.5f, 0.5f, start, sweep, 0.5f), s.texture, col);
            break;
        }
        case FillMethod::Radial180: {
            // Half-disc around the middle of the bottom edge, sweeping from the left.
            float sweep = (s.clockwise ? 1.0f : -1.0f) * a * kPi;
            // Clockwise runs from -kPi / 2 (left) over the top to kPi / 2 (right); anticlockwise
            // starts at the right and goes back.
            float start = s.clockwise ? -kPi / 2 : kPi / 2;
            Polygon(box, RadialPolygon(0.5f, 1.0f, start, sweep, 1.0f), s.texture, col);
            break;
        }
        case FillMethod::Radial90: {
            float sweep = (s.clockwise ? 1.0f : -1.0f) * a * kPi / 2;
            // The pivot is the bottom left corner: clockwise goes from the left edge to the bottom
            // edge, anticlockwise the other way. fillOrigin is not used here or in the half-disc.
            float start = s.clockwise ? 0.0f : kPi / 2;
            Polygon(box, RadialPolygon(0.0f, 1.0f, start, sweep, 1.0f), s.texture, col);
            break;
        }
        case FillMethod::None:
            break;
    }
}

void UiPainter::Outline(const UiBox& b, Float4 colour, float thickness) {
    if (hidden_) return;
    ImVec2 p[4];
    float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) b.Point(uv[i][0], uv[i][1], p[i].x, p[i].y);
    // Drawn as plain geometry: ImGui's textured lines would look the atlas up for every pixel.
    ImDrawList* dl = List();
    const ImDrawListFlags flags = dl->Flags;
    dl->Flags &= ~ImDrawListFlags_AntiAliasedLinesUseTex;
    dl->PushTextureID(TextureId(0));
    dl->AddPolyline(p, 4, ToU32(colour), ImDrawFlags_Closed, thickness);
    dl->PopTextureID();
    dl->Flags = flags;
}

// Sent even while hidden: what is drawn after the mark must still come out unfaded.
void UiPainter::EndFade() { List()->AddCallback(&UiDrawGl::FadeEnds, nullptr); }

void UiPainter::CoverAll() {
    if (!hidden_) List()->AddCallback(&UiDrawGl::CoverStarts, nullptr);
}

// Returns byte ranges, start to one past the end, and at least one even for empty text; a trailing
// newline gives a last empty line. One pass keeps the line's width and its latest break place.
// With every advance 10 and maxWidth 40, "ab cdef" overflows at d: the line ends at the space (0,
// 2), the next starts at 3, and the width drops from 40 to 10, which is c alone.
std::vector<std::pair<size_t, size_t>> UiPainter::WrapLines(const ImFont* font, float size, const std::string& text,
                                                            float maxWidth, bool wrap) {
    std::vector<std::pair<size_t, size_t>> lines;
    const float scale = size / font->FontSize;
    const char* s = text.c_str();
    const char* end = s + text.size();
    auto advance = [&](unsigned c) {
        return font->GetCharAdvance(static_cast<ImWchar>(c <= 0xFFFF ? c : 0xFFFD)) * scale;
    };
    const size_t npos = std::string::npos;
    size_t lineStart = 0;
    // The last place the current line may end: it ends at breakEnd, the next one starts at breakNext.
    size_t breakEnd = npos, breakNext = npos;
    float width = 0, widthBeforeNext = 0;
    for (size_t i = 0; i < text.size();) {
        unsigned c = 0;
        int n = ImTextCharFromUtf8(&c, s + i, end);
        // At least one byte is consumed, so malformed text cannot stall the loop.
        size_t len = n > 0 ? static_cast<size_t>(n) : 1;
        if (c == '\n') {
            lines.emplace_back(lineStart, i);
            lineStart = i + len;
            breakEnd = breakNext = npos;
            width = 0;
            i += len;
            continue;
        }
        if (c == '\r') {
            i += len;
            continue;
        }
        float adv = advance(c);
        // The test on lineStart leaves a glyph wider than the box on its own line, with no empty
        // line before it.
        if (wrap && maxWidth > 0 && width + adv > maxWidth && i > lineStart && !ClosesPhrase(c)) {
            if (c == ' ') {
                // The space that overflows ends the line and vanishes, with any that follow.
                lines.emplace_back(lineStart, i);
                while (i < text.size() && text[i] == ' ') ++i;
                lineStart = i;
                breakEnd = breakNext = npos;
                width = 0;
                continue;
            }
            if (BreaksAnywhere(c) || breakEnd == npos) {
                // Chinese may break before any character; a word longer than the line breaks here too.
                lines.emplace_back(lineStart, i);
                lineStart = i;
                width = 0;
            } else {
                lines.emplace_back(lineStart, breakEnd);
                lineStart = breakNext;
                width -= widthBeforeNext;
            }
            breakEnd = breakNext = npos;
        }
        if (c == ' ') {
            breakEnd = i;
            breakNext = i + len;
            widthBeforeNext = width + adv;
        }
        width += adv;
        if (BreaksAnywhere(c)) {
            // A break is also allowed after such a character, so a Latin word that follows it can
            // move down whole.
            breakEnd = breakNext = i + len;
            widthBeforeNext = width;
        }
        i += len;
    }
    lines.emplace_back(lineStart, text.size());
    return lines;
}

void UiPainter::Text(const UiBox& box, const std::string& text, const TextStyle& st) {
    if (text.empty() || st.colour.w <= 0.001f || st.pixelSize < 1 || hidden_) return;
    ImFont* font = layer_.FontFor(st.pixelSize, IsLatinOnly(text));
    float w = box.Width(), h = box.Height();
    auto lines = WrapLines(font, st.pixelSize, text, w, st.wrap);
    // Only the box's origin and edge lengths are used, so text stays upright in a rotated box. At
    // 20 pixels a line is 23 high; three lines take 69, and Middle in a box of 100 starts 15.5
    // down. Middle text taller than the box sticks out on both sides.
    float lineH = st.pixelSize * 1.15f * st.lineSpacing;
    float total = lineH * static_cast<float>(lines.size());
    float y = box.oy;
    if (st.v == VAlign::Middle) y += (h - total) * 0.5f;
    if (st.v == VAlign::Bottom) y += h - total;
    ImU32 col = ToU32(st.colour);
    const char* base = text.c_str();
    for (auto [b, e] : lines) {
        float lw = font->CalcTextSizeA(st.pixelSize, 1e9f, 0, base + b, base + e).x;
        float x = box.ox;
        if (st.h == HAlign::Center) x += (w - lw) * 0.5f;
        if (st.h == HAlign::Right) x += w - lw;
        // Glyph boxes sit a little below the top of the line box; centre them in it.
        ImVec2 at(std::round(x), std::round(y + st.pixelSize * 0.075f));
        List()->AddText(font, st.pixelSize, at, col, base + b, base + e);
        // The second copy is shifted by 1 pixel for text up to 28 pixels and by more beyond: 2 at
        // 56.
        if (st.bold)
            List()->AddText(font, st.pixelSize, ImVec2(at.x + std::max(1.0f, st.pixelSize / 28), at.y), col, base + b,
                            base + e);
        y += lineH;
    }
}

}  // namespace sc
