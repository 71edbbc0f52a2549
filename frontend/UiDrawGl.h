#pragma once
// Sends ImGui's draw lists (the game's interface, drawn through UiPainter) to GL. On a software
// renderer the interface's cost is its pixels and a texture lookup is most of a pixel's, so a
// command whose texture is 0 (plain-colour boxes, outlines, dots) takes a program without one,
// and triangles whose every corner is opaque are drawn without blending. A screen fade can be
// folded into what lies under it: those commands blend toward the fade's colour in the shader,
// giving what a fade quad over them would give, without a window of extra pixels.

#include <cstddef>
#include <memory>

#include "frontend/Mat4.h"

struct ImDrawData;
struct ImDrawList;
struct ImDrawCmd;

namespace sc {

class ShaderProgram;

class UiDrawGl {
public:
    UiDrawGl();
    ~UiDrawGl();
    UiDrawGl(const UiDrawGl&) = delete;
    UiDrawGl& operator=(const UiDrawGl&) = delete;

    // The fade (colour, alpha) laid over the commands drawn before FadeEnds' mark; 0 alpha: none.
    void SetFade(Float4 fade) { fade_ = fade; }
    // Draws into the bound framebuffer, which is width x height pixels.
    void Render(const ImDrawData& data, int width, int height);

    // A draw-list callback marking where the fade ends: what follows it is drawn unfaded.
    static void FadeEnds(const ImDrawList*, const ImDrawCmd*);
    // A draw-list callback marking where an opaque picture covers the whole window: nothing of
    // the list before the last such mark is sent (the window is cleared to its colour instead).
    static void CoverStarts(const ImDrawList*, const ImDrawCmd*);

    // What the last Render drew: commands sent, triangles sent with and without blending, and
    // the pixels they cover (their areas, overlaps counted twice): plain and opaque, plain and
    // blended, textured (blended).
    struct Stats {
        int draws = 0;
        std::size_t blendedTriangles = 0, opaqueTriangles = 0;
        double plainOpaquePixels = 0, plainBlendedPixels = 0, texturedPixels = 0;
    };
    const Stats& LastStats() const { return stats_; }

private:
    std::unique_ptr<ShaderProgram> plain_, textured_;
    int plainScale_ = -1, plainFade_ = -1, texturedScale_ = -1, texturedFade_ = -1, texturedSampler_ = -1;
    unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
    Float4 fade_{0, 0, 0, 0};
    Stats stats_;
};

}  // namespace sc
