#include "frontend/ImGuiLayer.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "frontend/FontLocator.h"
#include "frontend/GameWindow.h"
#include "frontend/GlyphCollector.h"
#include "frontend/UiDrawGl.h"

namespace sc {

namespace {

// Font collections run to a few tens of MB; anything larger is not a font we want in memory.
constexpr std::uintmax_t kMaxFontFileBytes = 64u * 1024 * 1024;

bool ReadFontFile(const std::string& path, std::vector<char>& out) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || !std::filesystem::is_regular_file(path, ec) || size == 0 || size > kMaxFontFileBytes) {
        std::fprintf(stderr, "frontend: cannot use the font file %s\n", path.c_str());
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    out.resize(static_cast<size_t>(size));
    if (!in.read(out.data(), static_cast<std::streamsize>(out.size()))) {
        std::fprintf(stderr, "frontend: cannot read the font file %s\n", path.c_str());
        out.clear();
        return false;
    }
    return true;
}

}  // namespace

ImGuiLayer::ImGuiLayer(GameWindow& window, const std::string& extraGlyphs) : window_(window) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing of ImGui's own is saved next to the game
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();

    fontPath_ = FontLocator::FindCjkFont();
    // The font file is read once and shared by every size; ImGui only borrows it while it builds.
    std::vector<char> fontFile;
    if (!fontPath_.empty() && !ReadFontFile(fontPath_, fontFile)) fontPath_.clear();
    static ImVector<ImWchar> ranges;  // must outlive the atlas build
    if (!fontPath_.empty()) {
        // Only the characters the game can show: Latin, the code's own symbols and every character
        // of the content's texts. A whole CJK range would cost tens of MB of atlas for nothing.
        ranges.clear();
        ImFontGlyphRangesBuilder builder;
        builder.AddRanges(io.Fonts->GetGlyphRangesDefault());
        builder.AddText(GlyphCollector::CodeGlyphs().c_str());
        if (!extraGlyphs.empty()) builder.AddText(extraGlyphs.c_str());
        builder.BuildRanges(&ranges);
        for (float size : {22.0f, 44.0f}) {
            ImFontConfig cfg;
            cfg.OversampleH = 1;
            cfg.OversampleV = 1;
            cfg.PixelSnapH = true;
            cfg.FontDataOwnedByAtlas = false;
            ImFont* f = io.Fonts->AddFontFromMemoryTTF(fontFile.data(), static_cast<int>(fontFile.size()), size,
                                                      &cfg, ranges.Data);
            if (f) fonts_.push_back({size, f});
        }
        // Large titles only need Latin digits and letters at full sharpness.
        ImFontConfig big;
        big.FontDataOwnedByAtlas = false;
        if (ImFont* f = io.Fonts->AddFontFromMemoryTTF(fontFile.data(), static_cast<int>(fontFile.size()), 88.0f,
                                                       &big, io.Fonts->GetGlyphRangesDefault()))
            fonts_.push_back({88.0f, f});
        if (!io.Fonts->Build()) {
            std::fprintf(stderr, "frontend: the font %s could not be baked; using the built-in font\n",
                         fontPath_.c_str());
            io.Fonts->Clear();
            fonts_.clear();
        }
    }
    io.FontDefault = fonts_.front().font;

    if (!ImGui_ImplSDL2_InitForOpenGL(window.Handle(), window.GlContext())) {
        ImGui::DestroyContext();
        throw std::runtime_error("cannot start Dear ImGui on this window");
    }
    // The draw lists go to GL through UiDrawGl; the atlas is uploaded here, once, as one channel
    // read by the sampler as white with that alpha (a quarter of the memory of RGBA, the same
    // picture), and the CPU copies (alpha pixels, the font sources) are dropped after.
    io.BackendRendererName = "sirencity";
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    unsigned char* alpha = nullptr;
    int aw = 0, ah = 0;
    io.Fonts->GetTexDataAsAlpha8(&alpha, &aw, &ah);
    if (alpha) {
        GLint bound = 0, unpack = 4;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpack);
        glGenTextures(1, &fontTexture_);
        glBindTexture(GL_TEXTURE_2D, fontTexture_);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, aw, ah, 0, GL_RED, GL_UNSIGNED_BYTE, alpha);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
        glPixelStorei(GL_UNPACK_ALIGNMENT, unpack);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    }
    if (!fontTexture_) {
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
        throw std::runtime_error("cannot upload the interface's font atlas");
    }
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(fontTexture_)));
    try {
        draw_ = std::make_unique<UiDrawGl>();
    } catch (...) {
        glDeleteTextures(1, &fontTexture_);
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
        throw;
    }
    io.Fonts->ClearTexData();
    io.Fonts->ClearInputData();
}

ImGuiLayer::~ImGuiLayer() {
    draw_.reset();
    glDeleteTextures(1, &fontTexture_);
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

void ImGuiLayer::ProcessEvent(const SDL_Event& e) { ImGui_ImplSDL2_ProcessEvent(&e); }

void ImGuiLayer::BeginFrame() {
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
    int w = 0, h = 0;
    window_.DrawableSize(w, h);
    draw_->Render(*ImGui::GetDrawData(), w, h);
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
