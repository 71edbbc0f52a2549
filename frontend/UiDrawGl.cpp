/*
 * Turns ImGui's finished draw data into GL calls through two shader programs, one that samples a
 * texture and one that does not. The constructor makes the programs and buffers, so a GL context
 * must be current then, in Render and at destruction. Render refills the same two buffers for each
 * draw list and walks its commands: marks change the fade or are passed over, and the rest are
 * clipped, matched to a program and split into runs with or without blending. Its locals current
 * and blending mirror what GL was last told.
 */
#include "frontend/UiDrawGl.h"

#include <epoxy/gl.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "frontend/ShaderProgram.h"

namespace sc {

namespace {

// Window pixels (top-left origin) to clip space: x * 2/w - 1, 1 - y * 2/h.
const char* kPlainVs = R"(
layout(location = 0) in vec2 aPos;
layout(location = 2) in vec4 aColour;
uniform vec2 uScale;
uniform vec4 uFade;
out vec4 vColour;
void main() {
    // A plain colour faded here is the same at every pixel as faded after blending.
    vColour = vec4(mix(aColour.rgb, uFade.rgb, uFade.a), aColour.a);
    gl_Position = vec4(aPos.x * uScale.x - 1.0, 1.0 - aPos.y * uScale.y, 0.0, 1.0);
}
)";
const char* kPlainFs = R"(
in vec4 vColour;
out vec4 oColour;
void main() { oColour = vColour; }
)";
// Both vertex shaders use the same attribute locations, so one set of pointers serves either
// program; the plain one just has no input at 1.
const char* kTexturedVs = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
uniform vec2 uScale;
out vec4 vColour;
out vec2 vUv;
void main() {
    vColour = aColour;
    vUv = aUv;
    gl_Position = vec4(aPos.x * uScale.x - 1.0, 1.0 - aPos.y * uScale.y, 0.0, 1.0);
}
)";
const char* kTexturedFs = R"(
uniform sampler2D uTexture;
uniform vec4 uFade;
in vec4 vColour;
in vec2 vUv;
out vec4 oColour;
void main() {
    vec4 c = texture(uTexture, vUv) * vColour;
    oColour = vec4(mix(c.rgb, uFade.rgb, uFade.a), c.a);
}
)";

unsigned TextureOf(const ImDrawCmd& c) {
    return static_cast<unsigned>(reinterpret_cast<std::intptr_t>(c.TextureId));
}

// The shift binds tighter than the mask. Vertices on the outside of ImGui's anti-aliased rims have
// alpha 0, so rim triangles count as not opaque.
bool Opaque(const ImDrawVert& v) { return (v.col >> IM_COL32_A_SHIFT & 0xFF) == 0xFF; }

}  // namespace

// The bodies stay empty because Render compares the address and never calls the mark. The two
// marks must stay separate functions for that.
void UiDrawGl::FadeEnds(const ImDrawList*, const ImDrawCmd*) {}
void UiDrawGl::CoverStarts(const ImDrawList*, const ImDrawCmd*) {}

UiDrawGl::UiDrawGl() {
    plain_ = std::make_unique<ShaderProgram>();
    plain_->Build("interface, plain", kPlainVs, kPlainFs);
    plainScale_ = plain_->Uniform("uScale");
    plainFade_ = plain_->Uniform("uFade");
    textured_ = std::make_unique<ShaderProgram>();
    textured_->Build("interface, textured", kTexturedVs, kTexturedFs);
    texturedScale_ = textured_->Uniform("uScale");
    texturedFade_ = textured_->Uniform("uFade");
    texturedSampler_ = textured_->Uniform("uTexture");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
}

UiDrawGl::~UiDrawGl() {
    glDeleteBuffers(1, &ibo_);
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

void UiDrawGl::Render(const ImDrawData& data, int width, int height) {
    // Cleared before the early return, so a frame that draws nothing reports zeros. The size test
    // also keeps the scale below from dividing by zero.
    stats_ = {};
    if (width <= 0 || height <= 0 || data.CmdListsCount == 0) return;
    glViewport(0, 0, width, height);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_SCISSOR_TEST);
    glBlendEquation(GL_FUNC_ADD);
    // Source alpha is weighted by one, not by itself: half-transparent over an opaque pixel gives
    // 0.5 + 1 * 0.5 = 1, so the framebuffer's alpha stays full.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);

    const float sx = 2.0f / static_cast<float>(width), sy = 2.0f / static_cast<float>(height);
    Float4 fade = fade_.w > 0.001f ? fade_ : Float4{0, 0, 0, 0};
    // Uniforms belong to a program, so each is bound before its own are set. The textured one is
    // left bound, which is why current is set to it after every call.
    auto setUniforms = [&] {
        plain_->Use();
        glUniform2f(plainScale_, sx, sy);
        glUniform4f(plainFade_, fade.x, fade.y, fade.z, fade.w);
        textured_->Use();
        glUniform2f(texturedScale_, sx, sy);
        glUniform4f(texturedFade_, fade.x, fade.y, fade.z, fade.w);
        glUniform1i(texturedSampler_, 0);
    };
    setUniforms();
    const ShaderProgram* current = textured_.get();
    bool blending = false;
    glDisable(GL_BLEND);
    const ImVec2 origin = data.DisplayPos;

    for (int l = 0; l < data.CmdListsCount; ++l) {
        const ImDrawList* list = data.CmdLists[l];
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->VtxBuffer.Size) * sizeof(ImDrawVert),
                     list->VtxBuffer.Data, GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->IdxBuffer.Size) * sizeof(ImDrawIdx),
                     list->IdxBuffer.Data, GL_STREAM_DRAW);
        unsigned pointedAt = ~0u;
        // Everything before the last cover mark in this list is skipped, other marks included, so
        // a FadeEnds has to come after it to take effect.
        int first = 0;
        for (int i = 0; i < list->CmdBuffer.Size; ++i)
            if (list->CmdBuffer[i].UserCallback == &UiDrawGl::CoverStarts) first = i + 1;
        for (int i = first; i < list->CmdBuffer.Size; ++i) {
            const ImDrawCmd& cmd = list->CmdBuffer[i];
            if (cmd.UserCallback) {
                if (cmd.UserCallback == &UiDrawGl::FadeEnds) {
                    fade = {0, 0, 0, 0};
                    setUniforms();
                    current = textured_.get();
                } else if (cmd.UserCallback == &UiDrawGl::CoverStarts) {
                } else if (cmd.UserCallback == ImDrawCallback_ResetRenderState) {
                    // ImGui's reset request is a special value and not a real function, so it must
                    // be caught before the call below.
                    setUniforms();
                    current = textured_.get();
                } else {
                    cmd.UserCallback(list, &cmd);
                }
                continue;
            }
            if (cmd.ElemCount == 0) continue;
            // The clip box, in the framebuffer's bottom-left pixels.
            const float x0 = std::max(cmd.ClipRect.x - origin.x, 0.0f), y0 = std::max(cmd.ClipRect.y - origin.y, 0.0f);
            const float x1 = std::min(cmd.ClipRect.z - origin.x, static_cast<float>(width));
            const float y1 = std::min(cmd.ClipRect.w - origin.y, static_cast<float>(height));
            if (x1 <= x0 || y1 <= y0) continue;
            // GL counts from the bottom: in a window 600 high, a box from y 100 to 300 starts at
            // 600 - 300 = 300 and is 200 high.
            glScissor(static_cast<GLint>(x0), static_cast<GLint>(static_cast<float>(height) - y1),
                      static_cast<GLsizei>(x1 - x0), static_cast<GLsizei>(y1 - y0));

            const unsigned texture = TextureOf(cmd);
            const ShaderProgram* want = texture ? textured_.get() : plain_.get();
            if (want != current) {
                want->Use();
                current = want;
            }
            if (texture) glBindTexture(GL_TEXTURE_2D, texture);
            if (cmd.VtxOffset != pointedAt) {
                // Indices count from the command's VtxOffset, so the pointers are moved there and
                // the indices stay as they are.
                const auto base = static_cast<std::uintptr_t>(cmd.VtxOffset) * sizeof(ImDrawVert);
                glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                                      reinterpret_cast<const void*>(base + offsetof(ImDrawVert, pos)));
                glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                                      reinterpret_cast<const void*>(base + offsetof(ImDrawVert, uv)));
                glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert),
                                      reinterpret_cast<const void*>(base + offsetof(ImDrawVert, col)));
                pointedAt = cmd.VtxOffset;
            }
            // Runs of triangles: those whose corners are all opaque replace what is under them,
            // so a plain colour's need no blending (a picture's texels may still be see-through).
            const ImDrawIdx* idx = list->IdxBuffer.Data + cmd.IdxOffset;
            const ImDrawVert* vtx = list->VtxBuffer.Data + cmd.VtxOffset;
            unsigned start = 0;
            // Runs keep the triangles in their order, since later ones lie over earlier ones. Four
            // triangles, opaque, opaque, see-through, opaque, become three draws: indices 0 to 6,
            // 6 to 9 and 9 to 12. A textured command never counts as opaque, so it goes out as one
            // run.
            while (start < cmd.ElemCount) {
                auto opaqueAt = [&](unsigned i) {
                    return !texture && Opaque(vtx[idx[i]]) && Opaque(vtx[idx[i + 1]]) && Opaque(vtx[idx[i + 2]]);
                };
                const bool opaque = opaqueAt(start);
                unsigned end = start + 3;
                while (end + 2 < cmd.ElemCount && opaqueAt(end) == opaque) end += 3;
                // Equal flags mean GL_BLEND is the wrong way round for this run.
                if (blending == opaque) {
                    if (opaque)
                        glDisable(GL_BLEND);
                    else
                        glEnable(GL_BLEND);
                    blending = !opaque;
                }
                glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(end - start),
                               sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                               reinterpret_cast<const void*>((cmd.IdxOffset + start) * sizeof(ImDrawIdx)));
                ++stats_.draws;
                (opaque ? stats_.opaqueTriangles : stats_.blendedTriangles) += (end - start) / 3;
                double area = 0;
                for (unsigned i = start; i < end; i += 3) {
                    const ImVec2 a = vtx[idx[i]].pos, b = vtx[idx[i + 1]].pos, c = vtx[idx[i + 2]].pos;
                    // Half the cross product of two edges, before clipping: corners (0, 0), (10,
                    // 0), (0, 4) give 20.
                    area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5;
                }
                (texture ? stats_.texturedPixels : opaque ? stats_.plainOpaquePixels : stats_.plainBlendedPixels) +=
                    area;
                start = end;
            }
        }
    }

    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    // The vertex array is unbound first: the index buffer binding is part of it and would
    // otherwise be cleared from vao_.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
}

}  // namespace sc
