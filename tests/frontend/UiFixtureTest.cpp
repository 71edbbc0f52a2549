// The interface painter on a fixture screen: a title in English, a line in Chinese, a health bar
// a quarter full, a wrapped paragraph. Texts are found by their ink inside the expected boxes.

#include <SDL.h>
#include <epoxy/gl.h>
#include <imgui.h>

#include "frontend/CanvasLayout.h"
#include "frontend/ImGuiLayer.h"
#include "frontend/UiDrawGl.h"
#include "frontend/UiPainter.h"
#include "tests/frontend/FrontendTestSupport.h"

namespace sc {
namespace {

using test::MeanAround;

// Share of pixels in a box whose colour is near the given one.
float Coverage(const Screenshot& s, const UiBox& b, float r, float g, float bl, float tol = 0.2f) {
    int hits = 0, n = 0;
    for (int y = static_cast<int>(b.oy); y < static_cast<int>(b.oy + b.dy); ++y)
        for (int x = static_cast<int>(b.ox); x < static_cast<int>(b.ox + b.rx); ++x) {
            const uint8_t* p = s.At(x, y);
            ++n;
            if (std::fabs(p[0] / 255.0f - r) < tol && std::fabs(p[1] / 255.0f - g) < tol &&
                std::fabs(p[2] / 255.0f - bl) < tol)
                ++hits;
        }
    return n ? static_cast<float>(hits) / static_cast<float>(n) : 0;
}

class UiFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        window_ = test::OpenTestWindow();
        // The atlas carries only the characters given to it, as the game gives its content's texts.
        imgui_ = std::make_unique<ImGuiLayer>(*window_, "抓住红色汽车 警察 开始 在时间结束之前抓住红色汽车。");
    }
    static void TearDownTestSuite() {
        imgui_.reset();
        window_.reset();
    }
    template <class F>
    Screenshot Draw(F&& paint, const char* file, Float4 fade = {0, 0, 0, 0}) {
        int w = 0, h = 0;
        window_->DrawableSize(w, h);
        glViewport(0, 0, w, h);
        glClearColor(0.1f, 0.12f, 0.16f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        imgui_->BeginFrame();
        imgui_->Draw().SetFade(fade);
        UiPainter painter(*imgui_);
        paint(painter, CanvasLayout(w, h));
        imgui_->EndFrame();
        imgui_->Draw().SetFade({0, 0, 0, 0});
        Screenshot s = Screenshot::Capture(w, h);
        window_->Swap();
        EXPECT_TRUE(s.SavePng(test::ScreenshotDir() + "/" + file));
        return s;
    }
    static std::unique_ptr<GameWindow> window_;
    static std::unique_ptr<ImGuiLayer> imgui_;
};

std::unique_ptr<GameWindow> UiFixture::window_;
std::unique_ptr<ImGuiLayer> UiFixture::imgui_;

TEST_F(UiFixture, EnglishAndChineseTextsBarsAndButtonsShowWhereTheyAreAnchored) {
    ASSERT_TRUE(imgui_->HasChineseFont()) << "fonts-wqy-microhei is installed by scripts/setup";
    UiBox title, chinese, bar, barEmptyPart, button, para;
    Screenshot s = Draw(
        [&](UiPainter& p, const CanvasLayout& layout) {
            auto root = layout.Root();
            // Title anchored to the top-left corner.
            CanvasLayout::Placement tp;
            tp.anchorMinX = tp.anchorMaxX = 0;
            tp.anchorMinY = tp.anchorMaxY = 1;
            tp.pivotX = 0;
            tp.pivotY = 1;
            tp.posX = 40;
            tp.posY = -30;
            tp.sizeX = 600;
            tp.sizeY = 80;
            title = CanvasLayout::Child(root, tp).Box();
            p.Text(title, "SIREN CITY 2000", {64, {1, 1, 1, 1}});
            // Chinese line anchored to the bottom-right.
            CanvasLayout::Placement cp;
            cp.anchorMinX = cp.anchorMaxX = 1;
            cp.anchorMinY = cp.anchorMaxY = 0;
            cp.pivotX = 1;
            cp.pivotY = 0;
            cp.posX = -40;
            cp.posY = 40;
            cp.sizeX = 520;
            cp.sizeY = 70;
            chinese = CanvasLayout::Child(root, cp).Box();
            p.Image(chinese, {{0.1f, 0.1f, 0.5f, 1}});
            p.Text(chinese, "抓住红色汽车 警察",
                   {44, {1, 0.85f, 0.1f, 1}, UiPainter::HAlign::Center, UiPainter::VAlign::Middle});
            // A health bar a quarter full, centred at the top.
            CanvasLayout::Placement bp;
            bp.anchorMinY = bp.anchorMaxY = 1;
            bp.posY = -150;
            bp.sizeX = 400;
            bp.sizeY = 30;
            bar = CanvasLayout::Child(root, bp).Box();
            UiPainter::ImageStyle back{{0.2f, 0.2f, 0.2f, 1}};
            p.Image(bar, back);
            UiPainter::ImageStyle fill{{0.1f, 0.9f, 0.2f, 1}};
            fill.fill = UiPainter::FillMethod::Horizontal;
            fill.fillAmount = 0.25f;
            p.Image(bar, fill);
            barEmptyPart = UiBox::Rect(bar.ox + bar.rx * 0.5f, bar.oy, bar.rx * 0.5f, bar.dy);
            // A button in the middle, drawn in its pressed look.
            CanvasLayout::Placement btn;
            btn.sizeX = 240;
            btn.sizeY = 80;
            button = CanvasLayout::Child(root, btn).Box();
            UiPainter::ImageStyle look{{0.85f, 0.2f, 0.2f, 1}};
            look.rounding = 10;
            p.Image(button, look);
            p.Text(button, "PLAY 开始", {36, {1, 1, 1, 1}, UiPainter::HAlign::Center, UiPainter::VAlign::Middle});
            // A paragraph that must wrap inside a narrow box on the left.
            CanvasLayout::Placement pp;
            pp.anchorMinX = pp.anchorMaxX = 0;
            pp.pivotX = 0;
            pp.posX = 40;
            pp.posY = -120;
            pp.sizeX = 300;
            pp.sizeY = 200;
            para = CanvasLayout::Child(root, pp).Box();
            p.Text(para, "Catch the red car before the time runs out. 在时间结束之前抓住红色汽车。",
                   {26, {0.9f, 0.9f, 0.9f, 1}});
        },
        "ui_fixture.png");

    // Anchors put the boxes where a 1280x720 layout expects them.
    EXPECT_NEAR(title.ox, 40, 1);
    EXPECT_NEAR(title.oy, 30, 1);
    EXPECT_NEAR(chinese.ox + chinese.rx, 1240, 1);
    EXPECT_NEAR(chinese.oy + chinese.dy, 680, 1);

    // White ink in the title's left part, none right of where a 64-px, 15-character title ends.
    UiBox titleText = UiBox::Rect(title.ox, title.oy, 380, 70);
    float ink = Coverage(s, titleText, 1, 1, 1, 0.25f);
    EXPECT_GT(ink, 0.08f);
    EXPECT_LT(ink, 0.7f);
    EXPECT_LT(Coverage(s, UiBox::Rect(title.ox + 560, title.oy, 40, 70), 1, 1, 1, 0.25f), 0.01f);

    // Yellow Chinese glyphs on the blue panel, in its middle third.
    UiBox mid = UiBox::Rect(chinese.ox + 60, chinese.oy + 10, chinese.rx - 120, chinese.dy - 20);
    EXPECT_GT(Coverage(s, mid, 1, 0.85f, 0.1f, 0.25f), 0.08f);
    EXPECT_GT(Coverage(s, mid, 0.1f, 0.1f, 0.5f, 0.1f), 0.3f);  // the panel shows between strokes

    // The bar: green on its first quarter, grey on its second half.
    auto filled = MeanAround(s, static_cast<int>(bar.ox + bar.rx * 0.12f), static_cast<int>(bar.oy + bar.dy * 0.5f));
    EXPECT_GT(filled.g, 0.8f);
    EXPECT_GT(Coverage(s, barEmptyPart, 0.2f, 0.2f, 0.2f, 0.05f), 0.95f);

    // The paragraph wraps: ink on several lines, none beyond its right edge.
    EXPECT_GT(Coverage(s, UiBox::Rect(para.ox, para.oy + 60, 300, 30), 0.9f, 0.9f, 0.9f, 0.25f), 0.03f);
    EXPECT_LT(Coverage(s, UiBox::Rect(para.ox + para.rx + 4, para.oy, 60, 200), 0.9f, 0.9f, 0.9f, 0.25f), 0.005f);

    // Button colour around its label.
    auto btnEdge = MeanAround(s, static_cast<int>(button.ox + 12), static_cast<int>(button.oy + button.dy * 0.5f));
    EXPECT_GT(btnEdge.r, 0.75f);
    EXPECT_LT(btnEdge.g, 0.3f);
}

TEST_F(UiFixture, RotatedNeedleAndRadialFillCoverTheRightSide) {
    UiBox dial;
    Screenshot s = Draw(
        [&](UiPainter& p, const CanvasLayout& layout) {
            CanvasLayout::Placement dp;
            dp.sizeX = dp.sizeY = 300;
            dial = CanvasLayout::Child(layout.Root(), dp).Box();
            UiPainter::ImageStyle ring{{0.9f, 0.5f, 0.1f, 1}};
            ring.fill = UiPainter::FillMethod::Radial360;
            ring.fillAmount = 0.5f;  // from the top, clockwise: the right half
            p.Image(dial, ring);
        },
        "ui_radial.png");
    auto right = MeanAround(s, static_cast<int>(dial.ox + dial.rx * 0.8f), static_cast<int>(dial.oy + dial.dy * 0.5f));
    auto left = MeanAround(s, static_cast<int>(dial.ox + dial.rx * 0.2f), static_cast<int>(dial.oy + dial.dy * 0.5f));
    EXPECT_GT(right.r, 0.8f);
    EXPECT_LT(left.r, 0.2f);
}

// Plain boxes go without a texture lookup and, where opaque, without blending; what that leaves
// on the screen is what blending every pixel of the atlas's white texel gave.
TEST_F(UiFixture, PlainAndOpaqueBoxesKeepTheirColoursAndBlendOnlyWhereSeeThrough) {
    Screenshot s = Draw(
        [&](UiPainter& p, const CanvasLayout&) {
            p.Image(UiBox::Rect(100, 100, 200, 100), {{0.9f, 0.3f, 0.1f, 1}});        // opaque
            p.Image(UiBox::Rect(400, 100, 200, 100), {{1, 1, 1, 0.5f}});              // half see-through
            UiPainter::ImageStyle round{{0.2f, 0.4f, 0.9f, 1}};
            round.rounding = 12;                                                       // opaque, soft edges
            p.Image(UiBox::Rect(700, 100, 200, 100), round);
            p.Outline(UiBox::Rect(100, 300, 200, 100), {1, 1, 0, 1}, 4);
            p.Text(UiBox::Rect(400, 300, 400, 100), "PLAIN 开始", {48, {1, 1, 1, 1}});
        },
        "ui_plain.png");
    auto opaque = MeanAround(s, 200, 150);
    EXPECT_NEAR(opaque.r, 0.9f, 0.01f);
    EXPECT_NEAR(opaque.g, 0.3f, 0.01f);
    EXPECT_NEAR(opaque.b, 0.1f, 0.01f);
    auto half = MeanAround(s, 500, 150);  // white at half over the clear colour
    EXPECT_NEAR(half.r, 0.5f + 0.1f * 0.5f, 0.01f);
    EXPECT_NEAR(half.b, 0.5f + 0.16f * 0.5f, 0.01f);
    auto round = MeanAround(s, 800, 150);
    EXPECT_NEAR(round.b, 0.9f, 0.01f);
    // The rounded corner is cut: the clear colour shows at the box's very corner.
    auto corner = MeanAround(s, 701, 101, 0);
    EXPECT_LT(corner.b, 0.5f);
    // The outline is drawn (yellow on its edge, the clear colour inside), the text has its ink.
    EXPECT_GT(MeanAround(s, 100, 350, 1).r, 0.6f);
    EXPECT_LT(MeanAround(s, 200, 350).r, 0.15f);
    EXPECT_GT(Coverage(s, UiBox::Rect(400, 300, 300, 60), 1, 1, 1, 0.25f), 0.05f);

    const UiDrawGl::Stats& st = imgui_->Draw().LastStats();
    EXPECT_GT(st.opaqueTriangles, 0u);   // the opaque boxes' insides
    EXPECT_GT(st.blendedTriangles, 0u);  // the half box, the soft edges, the glyphs
    EXPECT_GE(st.draws, 4);              // plain and textured apart
    // Pixels by kind: the two opaque boxes (less the rounded corners) and the outline's core; the
    // half box and the soft edges; the glyphs' quads.
    EXPECT_GT(st.plainOpaquePixels, 40000);
    EXPECT_LT(st.plainOpaquePixels, 43000);
    EXPECT_GT(st.plainBlendedPixels, 20000);
    EXPECT_LT(st.plainBlendedPixels, 23500);
    EXPECT_GT(st.texturedPixels, 2000);
    EXPECT_LT(st.texturedPixels, 12000);
}

// A partial screen fade folded into the interface gives what a fade quad over it would: each
// colour moved toward the fade's by its alpha, textured or plain, and what follows the mark is
// not faded.
TEST_F(UiFixture, FadeFoldedIntoTheInterfaceMatchesAFadeQuadOverIt) {
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    const unsigned char red[4] = {230, 20, 20, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, red);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
    auto paint = [&](bool folded) {
        return [&, folded](UiPainter& p, const CanvasLayout& layout) {
            p.Image(UiBox::Rect(100, 100, 200, 100), {{0.9f, 0.9f, 0.1f, 1}});
            p.Image(UiBox::Rect(400, 100, 200, 100), {{0.2f, 0.9f, 0.9f, 0.6f}});
            const float xy[8] = {700, 100, 900, 100, 900, 200, 700, 200}, uv[8] = {0, 0, 1, 0, 1, 1, 0, 1};
            p.Quad(xy, uv, tex, {1, 1, 1, 0.8f});
            if (folded) {
                p.EndFade();
            } else {
                UiPainter::ImageStyle quad{{0.05f, 0.05f, 0.3f, 0.5f}};
                p.Image(layout.Root().Box(), quad);
            }
            p.Image(UiBox::Rect(100, 400, 200, 100), {{0.9f, 0.9f, 0.1f, 1}});  // over the fade
        };
    };
    // The background is faded too, as the 3D view is by its own renderer: drawn here as a box.
    auto background = [](UiPainter& p, const CanvasLayout& layout) {
        p.Image(layout.Root().Box(), {{0.1f, 0.12f, 0.16f, 1}});
    };
    Screenshot quad = Draw(
        [&](UiPainter& p, const CanvasLayout& layout) {
            background(p, layout);
            paint(false)(p, layout);
        },
        "ui_fade_quad.png");
    Screenshot folded = Draw(
        [&](UiPainter& p, const CanvasLayout& layout) {
            background(p, layout);
            paint(true)(p, layout);
        },
        "ui_fade_folded.png", {0.05f, 0.05f, 0.3f, 0.5f});
    glDeleteTextures(1, &tex);
    for (auto [x, y] : {std::pair{200, 150}, {500, 150}, {800, 150}, {640, 600}}) {
        auto a = MeanAround(quad, x, y), b = MeanAround(folded, x, y);
        EXPECT_NEAR(a.r, b.r, 0.01f) << x << "," << y;
        EXPECT_NEAR(a.g, b.g, 0.01f) << x << "," << y;
        EXPECT_NEAR(a.b, b.b, 0.01f) << x << "," << y;
    }
    auto over = MeanAround(folded, 200, 450);  // drawn after the mark: its own colour
    EXPECT_NEAR(over.r, 0.9f, 0.01f);
    EXPECT_NEAR(over.b, 0.1f, 0.01f);
    EXPECT_NEAR(MeanAround(folded, 800, 150).r, 0.5f * (0.8f * 230 / 255 + 0.2f * 0.1f) + 0.5f * 0.05f, 0.02f);
}

}  // namespace
}  // namespace sc
