#include "frontend/ImGuiLayer.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <cstdio>
#include <stdexcept>

#include "frontend/FontLocator.h"
#include "frontend/GameWindow.h"

namespace sc {

ImGuiLayer::ImGuiLayer(GameWindow& window, const std::string& extraGlyphs) : window_(window) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing of ImGui's own is saved next to the game
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();

    fontPath_ = FontLocator::FindCjkFont();
    if (!fontPath_.empty()) {
        static ImVector<ImWchar> ranges;  // must outlive the atlas build
        ranges.clear();
        ImFontGlyphRangesBuilder builder;
        builder.AddRanges(io.Fonts->GetGlyphRangesChineseSimplifiedCommon());
        builder.AddText("“”‘’…—·！？，。：；、（）《》【】￥");
        // The front end's own words (the host's panels).
        builder.AddText("奖励视频观看即可获得跳过");
        if (!extraGlyphs.empty()) builder.AddText(extraGlyphs.c_str());
        builder.BuildRanges(&ranges);
        for (float size : {22.0f, 44.0f}) {
            ImFontConfig cfg;
            cfg.OversampleH = 1;
            cfg.OversampleV = 1;
            cfg.PixelSnapH = true;
            ImFont* f = io.Fonts->AddFontFromFileTTF(fontPath_.c_str(), size, &cfg, ranges.Data);
            if (f) fonts_.push_back({size, f});
        }
        // Large titles only need Latin digits and letters at full sharpness.
        ImFontConfig big;
        if (ImFont* f = io.Fonts->AddFontFromFileTTF(fontPath_.c_str(), 88.0f, &big, io.Fonts->GetGlyphRangesDefault()))
            fonts_.push_back({88.0f, f});
    }
    if (fonts_.empty()) {
        std::fprintf(stderr, "frontend: no font with Chinese glyphs found; Chinese texts will show as boxes\n");
        ImFontConfig cfg;
        cfg.SizePixels = 26;
        fonts_.push_back({26.0f, io.Fonts->AddFontDefault(&cfg)});
        fontPath_.clear();
    }
    io.FontDefault = fonts_.front().font;

    if (!ImGui_ImplSDL2_InitForOpenGL(window.Handle(), window.GlContext()) ||
        !ImGui_ImplOpenGL3_Init(window.GlslVersionLine())) {
        ImGui::DestroyContext();
        throw std::runtime_error("cannot start Dear ImGui on this GL context");
    }
}

ImGuiLayer::~ImGuiLayer() {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

void ImGuiLayer::ProcessEvent(const SDL_Event& e) { ImGui_ImplSDL2_ProcessEvent(&e); }

void ImGuiLayer::BeginFrame() {
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    // The interface is laid out in drawable pixels; on a high-density screen those differ from
    // window units, so tell ImGui to draw 1:1 in pixels.
    int w = 0, h = 0;
    window_.DrawableSize(w, h);
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(w), static_cast<float>(h));
    io.DisplayFramebufferScale = ImVec2(1, 1);
    ImGui::NewFrame();
}

void ImGuiLayer::EndFrame() {
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

ImFont* ImGuiLayer::FontFor(float px, bool latinOnly) const {
    // Scaling a glyph down stays crisp, scaling it up blurs: take the smallest one that is big enough,
    // but the 88-px face only for text that has no Chinese (it lacks those glyphs).
    const Baked* best = &fonts_.front();
    for (const auto& b : fonts_) {
        if (b.size > 60 && !latinOnly) continue;
        best = &b;
        if (b.size >= px * 0.9f) break;
    }
    return best->font;
}

}  // namespace sc
