// Frame cost of a city block: 2,000 building boxes, 20 vehicles (body, cabin, four wheels,
// two lamps each on the police ones), exhaust and dust particles, and a riding HUD, at 1280x720.
// Each iteration is one whole frame: particles stepped, 3D drawn, HUD drawn, buffers swapped
// (glFinish so the software renderer's work is inside the timing).

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <random>

#include "frontend/CanvasLayout.h"
#include "frontend/GameWindow.h"
#include "frontend/ImGuiLayer.h"
#include "frontend/ParticleField.h"
#include "frontend/Renderer3D.h"
#include "frontend/UiPainter.h"

namespace sc {
namespace {

struct City {
    RenderFrame frame;
    std::vector<ParticleField> fields;
    std::vector<ParticleField::Settings> emitters;
    size_t staticDraws = 0;

    explicit City(const Renderer3D& r) {
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> u(0, 1);
        frame.camera.position = {0, 3, -6};
        frame.camera.rotation = QuatF::Euler(10, 0, 0);
        frame.camera.fieldOfView = 70;
        frame.draws.push_back({&r.Primitive(PrimitiveShape::Plane), Mat4::Scale({60, 1, 60}), {0.3f, 0.45f, 0.25f, 1}});
        for (int i = 0; i < 6; ++i)
            frame.draws.push_back({&r.Primitive(PrimitiveShape::Plane),
                                   Mat4::TRS({-250.0f + 100.0f * static_cast<float>(i), 0.01f, 0}, {}, {1.2f, 1, 60}),
                                   {0.3f, 0.3f, 0.32f, 1}});
        // 2,000 buildings on a grid of blocks either side of the roads.
        int placed = 0;
        for (int gx = -30; gx < 30 && placed < 2000; ++gx)
            for (int gz = -20; gz < 20 && placed < 2000; ++gz) {
                float x = static_cast<float>(gx) * 12 + 6, z = static_cast<float>(gz) * 14;
                if (std::fmod(std::fabs(x + 250), 100.0f) < 12) continue;  // keep the roads clear
                float h = 4 + 20 * u(rng);
                Float4 c{0.5f + 0.4f * u(rng), 0.5f + 0.3f * u(rng), 0.5f + 0.3f * u(rng), 1};
                frame.draws.push_back({&r.Primitive(PrimitiveShape::Box),
                                       Mat4::TRS({x, h / 2, z}, QuatF::Euler(0, 90 * u(rng), 0), {8, h, 8}), c});
                ++placed;
            }
        // 20 vehicles on the central road, with exhaust emitters; every other one a police bike with lamps.
        for (int v = 0; v < 20; ++v) {
            Float3 at{-2.0f + 4.0f * static_cast<float>(v % 2), 0, 6.0f + 9.0f * static_cast<float>(v)};
            QuatF rot = QuatF::Euler(0, 5.0f * static_cast<float>(v % 3), 0);
            Float4 paint{0.2f + 0.8f * u(rng), 0.2f * u(rng), 0.2f + 0.8f * u(rng), 1};
            frame.draws.push_back({&r.Primitive(PrimitiveShape::Box),
                                   Mat4::TRS(at + Float3{0, 0.8f, 0}, rot, {1.8f, 0.9f, 4.2f}), paint});
            frame.draws.push_back({&r.Primitive(PrimitiveShape::Box),
                                   Mat4::TRS(at + Float3{0, 1.5f, -0.3f}, rot, {1.6f, 0.6f, 2.2f}), {0.2f, 0.25f, 0.3f, 1}});
            for (int w = 0; w < 4; ++w) {
                Float3 off{w % 2 ? 0.9f : -0.9f, 0.4f, w / 2 ? 1.4f : -1.4f};
                frame.draws.push_back({&r.Primitive(PrimitiveShape::Cylinder),
                                       Mat4::TRS(at + rot.Rotate(off), rot * QuatF::Euler(0, 0, 90), {0.8f, 0.15f, 0.8f}),
                                       {0.05f, 0.05f, 0.05f, 1}});
            }
            if (v % 2 == 0) {
                frame.lights.push_back({at + Float3{-0.5f, 2, 0}, {1, 0.1f, 0.1f}, 6, 5, true});
                frame.lights.push_back({at + Float3{0.5f, 2, 0}, {0.1f, 0.2f, 1}, 6, 5, true});
            }
            ParticleField::Settings e;
            e.position = at + Float3{0.5f, 0.4f, -2.2f};
            e.rotation = QuatF::Euler(-20, 180, 0);
            e.rate = 40;
            e.startColour = {0.6f, 0.6f, 0.6f, 0.5f};
            e.startSize = 0.4f;
            e.lifetime = 1.5f;
            emitters.push_back(e);
            fields.emplace_back(static_cast<uint32_t>(v + 1));
        }
        staticDraws = frame.draws.size();
        // Warm the particle pools up to their steady state.
        for (int i = 0; i < 120; ++i) Step(1.0f / 60);
    }

    void Step(float dt) {
        frame.particles.clear();
        for (size_t i = 0; i < fields.size(); ++i) {
            fields[i].Step(emitters[i], dt);
            fields[i].AppendTo(frame.particles);
        }
    }
};

void DrawHud(UiPainter& p, const CanvasLayout& layout, int frameNo) {
    auto root = layout.Root();
    auto place = [&](float ax, float ay, float x, float y, float w, float h) {
        CanvasLayout::Placement pl;
        pl.anchorMinX = pl.anchorMaxX = ax;
        pl.anchorMinY = pl.anchorMaxY = ay;
        pl.posX = x;
        pl.posY = y;
        pl.sizeX = w;
        pl.sizeY = h;
        return CanvasLayout::Child(root, pl).Box();
    };
    p.Text(place(0, 1, 160, -40, 300, 60), "Level 3  01:" + std::to_string(59 - frameNo % 60), {40, {1, 1, 1, 1}});
    p.Text(place(1, 1, -200, -40, 360, 60), "目标: 3  Objective: 3", {32, {1, 0.9f, 0.2f, 1}});
    UiPainter::ImageStyle back{{0.15f, 0.15f, 0.15f, 0.8f}};
    p.Image(place(0.5f, 1, 0, -100, 400, 24), back);
    UiPainter::ImageStyle health{{0.9f, 0.1f, 0.1f, 1}};
    health.fill = UiPainter::FillMethod::Horizontal;
    health.fillAmount = 0.7f;
    p.Image(place(0.5f, 1, 0, -100, 400, 24), health);
    UiPainter::ImageStyle dial{{0.1f, 0.1f, 0.1f, 0.7f}};
    dial.fill = UiPainter::FillMethod::Radial360;
    dial.fillAmount = 0.75f;
    p.Image(place(1, 0, -150, 150, 220, 220), dial);
    p.Text(place(1, 0, -150, 150, 220, 220), std::to_string(80 + frameNo % 40), {64, {1, 1, 1, 1}, UiPainter::HAlign::Center, UiPainter::VAlign::Middle});
    const char* labels[] = {"<", ">", "GAS", "BRAKE", "BOOST", "CAM", "LIGHTS", "PAUSE"};
    for (int i = 0; i < 8; ++i) {
        UiPainter::ImageStyle b{{0.2f, 0.3f, 0.5f, 0.7f}};
        b.rounding = 12;
        auto box = place(i < 2 ? 0.0f : 1.0f, 0, i < 2 ? 100.0f + 150.0f * static_cast<float>(i) : -400.0f - 130.0f * static_cast<float>(i - 2) * 0.5f,
                         i < 2 ? 100.0f : 60.0f + 60.0f * static_cast<float>(i % 3), 120, 80);
        p.Image(box, b);
        p.Text(box, labels[i], {28, {1, 1, 1, 1}, UiPainter::HAlign::Center, UiPainter::VAlign::Middle});
    }
}

struct Stage {
    std::unique_ptr<GameWindow> window;
    std::unique_ptr<Renderer3D> renderer;
    std::unique_ptr<ImGuiLayer> imgui;
    Stage() {
        GameWindow::Options o;
        o.vsync = false;
        o.resizable = false;
        window = std::make_unique<GameWindow>(o);
        renderer = std::make_unique<Renderer3D>();
        imgui = std::make_unique<ImGuiLayer>(*window);
        std::printf("GL: %s | %s\n", glGetString(GL_RENDERER), glGetString(GL_VERSION));
    }
};

Stage& TheStage() {
    static Stage s;
    return s;
}

void RunFrames(benchmark::State& state, bool withHud, bool withParticles) {
    Stage& st = TheStage();
    City city(*st.renderer);
    int w = 0, h = 0;
    st.window->DrawableSize(w, h);
    int n = 0;
    for (auto _ : state) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        if (withParticles)
            city.Step(1.0f / 60);
        else
            city.frame.particles.clear();
        st.renderer->Render(city.frame, w, h);
        if (withHud) {
            st.imgui->BeginFrame();
            UiPainter painter(*st.imgui);
            DrawHud(painter, CanvasLayout(w, h), n);
            st.imgui->EndFrame();
        }
        st.window->Swap();
        glFinish();
        ++n;
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["meshes"] = static_cast<double>(city.frame.draws.size());
    state.counters["drawn"] = st.renderer->LastStats().draws;
    state.counters["particles"] = st.renderer->LastStats().particles;
    state.counters["lights"] = st.renderer->LastStats().lights;
}

void BM_CityFrame(benchmark::State& s) { RunFrames(s, true, true); }
void BM_CityFrameNoHud(benchmark::State& s) { RunFrames(s, false, true); }
void BM_CityFrameNoParticles(benchmark::State& s) { RunFrames(s, true, false); }

BENCHMARK(BM_CityFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK(BM_CityFrameNoHud)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_CityFrameNoParticles)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

}  // namespace
}  // namespace sc

BENCHMARK_MAIN();
