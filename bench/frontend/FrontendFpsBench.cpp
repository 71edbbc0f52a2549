// Frames per second of a city block through the whole front end, as the game draws it:
// an engine scene with 2,000 building boxes, 20 moving vehicles (body, cabin, four wheels,
// an exhaust emitter each; police lamps on every other one), and a riding HUD (texts that
// change every frame, bars, eight buttons with labels), at 1280x720.
// One iteration = one frame: engine step, scene gathered, 3D drawn, HUD drawn, swap, glFinish
// (so the software renderer's work is inside the timing).
//
// Run: xvfb-run -a -s "-screen 0 1920x1080x24" build/<dir>/bench/frontend/frontend_fps

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/fx/Camera.h"
#include "engine/fx/FxTypes.h"
#include "engine/fx/Light.h"
#include "engine/fx/MeshRenderer.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"
#include "frontend/GameWindow.h"
#include "frontend/PlaySession.h"
#include "frontend/Renderer3D.h"
#include "frontend/SceneGatherer.h"
#include "tests/support/GameHarness.h"

namespace sc {
namespace {

// Drives a vehicle down the road and round again.
class Cruise : public Component {
public:
    // Units per second; BuildCity overwrites this default with 6 to 10, depending on the vehicle's
    // index.
    float speed = 8;
    void Update() override {
        Vector3 p = transform()->position();
        p.z += speed * Time::deltaTime();
        // Subtracting keeps the overshoot of the step: z = 200.1 continues at 10.1, ahead of the
        // camera at z = -6, so the road in view never runs empty.
        if (p.z > 200) p.z -= 190;
        transform()->SetPosition(p);
    }
};

// The HUD's changing numbers, as a level timer and speedometer would change them.
class HudTicker : public Component {
public:
    // All three pointers must be set before the first Update, which uses them unchecked; BuildCity
    // fills them in while it builds the canvas.
    Text* timer = nullptr;
    Text* speed = nullptr;
    Image* bar = nullptr;
    void Update() override {
        long f = Time::frameCount();
        // Derived from the frame number, not from the clock, so the string differs on every frame:
        // frame 60 gives "01:59", frame 61 "01:58".
        timer->text = "01:" + std::to_string(59 - f % 60);
        // Runs from 80 to 119, so the text also switches between two and three digits.
        speed->text = std::to_string(80 + f % 40);
        // The sine is scaled into 0..1, the range of a fill; one full swing takes about 126 frames
        // (2π / 0.05).
        bar->fillAmount = 0.5f + 0.5f * std::sin(static_cast<float>(f) * 0.05f);
    }
};

// Without a parent the object stays a root, and pos, scale and euler then place it in the world;
// with one they are relative to the parent, so the part follows a moving vehicle.
GameObject* Part(GameObject* parent, const char* name, PrimitiveType shape, Vector3 pos, Vector3 scale, Color c,
                 Vector3 euler = {}) {
    GameObject* go = GameObject::Create(name);
    if (parent) go->transform()->SetParent(parent->transform(), false);
    go->transform()->SetLocalPosition(pos);
    go->transform()->SetLocalScale(scale);
    go->transform()->SetLocalEulerAngles(euler);
    auto* mr = go->AddComponent<MeshRenderer>();
    mr->primitive = shape;
    mr->color = c;
    return go;
}

// Unlike Part, this needs a parent. Both anchors take the same point, so pos is an offset from one
// spot of the parent: {0, 1} with {160, -40} lies right of and below the top left corner.
GameObject* Ui(GameObject* parent, const char* name, Vector2 anchor, Vector2 pos, Vector2 size) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    auto* rt = go->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = anchor;
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return go;
}

// The text is centred in a 400x100 rectangle around the parent's middle, whatever the parent's
// size, so a long string has room beyond a 120x80 button.
Text* Label(GameObject* parent, const std::string& s, int size, Color c) {
    GameObject* go = Ui(parent, "Label", {0.5f, 0.5f}, {0, 0}, {400, 100});
    auto* t = go->AddComponent<Text>();
    t->text = s;
    t->fontSize = size;
    t->color = c;
    t->alignment = TextAnchor::MiddleCenter;
    return t;
}

void BuildCity(GameObject*& hud) {
    // A fixed seed gives each run the same city, which keeps timings comparable. The draws form
    // one sequence: adding or removing one changes every building and paint colour after it.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(0, 1);
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>()->fieldOfView = 70;
    cam->transform()->SetPosition({-44, 3, -6});
    cam->transform()->SetEulerAngles({10, 0, 0});
    GameObject* sun = GameObject::Create("Sun");
    sun->AddComponent<Light>()->type = LightType::Directional;
    sun->transform()->SetEulerAngles({50, 30, 0});

    // The roads lie 0.01 above the ground; at equal height the two surfaces would compete in the
    // depth test and flicker.
    Part(nullptr, "Ground", PrimitiveType::Plane, {0, 0, 0}, {60, 1, 60}, {0.3f, 0.45f, 0.25f, 1});
    for (int i = 0; i < 6; ++i)
        Part(nullptr, "Road", PrimitiveType::Plane, {-244.0f + 100.0f * static_cast<float>(i), 0.01f, 0}, {1.2f, 1, 60},
             {0.3f, 0.3f, 0.32f, 1});
    // The grid has 60 x 40 = 2,400 cells. The road test removes 9 of the 60 columns, which leaves
    // 2,040 cells, still enough to reach 2,000. A wider road gap or a smaller grid could fall
    // short of that.
    int placed = 0;
    for (int gx = -30; gx < 30 && placed < 2000; ++gx)
        for (int gz = -20; gz < 20 && placed < 2000; ++gz) {
            float x = static_cast<float>(gx) * 12 + 6, z = static_cast<float>(gz) * 14;
            // Roads are centred on x = -244, -144 and so on, every 100 units. gx = -21 gives x =
            // -246, remainder 4, skipped; gx = -20 gives x = -234, remainder 16, built.
            if (std::fmod(std::fabs(x + 250), 100.0f) < 12) continue;  // keep the roads clear
            // Heights run from 4 to 24; the centre is then placed at h / 2 so that the base rests
            // on the ground.
            float h = 4 + 20 * u(rng);
            Part(nullptr, "Building", PrimitiveType::Box, {x, h / 2, z}, {8, h, 8},
                 {0.5f + 0.4f * u(rng), 0.5f + 0.3f * u(rng), 0.5f + 0.3f * u(rng), 1}, {0, 90 * u(rng), 0});
            ++placed;
        }
    for (int v = 0; v < 20; ++v) {
        GameObject* car = GameObject::Create("Vehicle");
        // Two lanes, x = -46 and -42, on either side of the camera's x = -44. Vehicle 3 starts at
        // x = -42, z = 33; the last one starts at z = 177, short of the wrap at 200.
        car->transform()->SetPosition(
            {-46.0f + 4.0f * static_cast<float>(v % 2), 0, 6.0f + 9.0f * static_cast<float>(v)});
        car->AddComponent<Cruise>()->speed = 6 + static_cast<float>(v % 5);
        Color paint{0.2f + 0.8f * u(rng), 0.2f * u(rng), 0.2f + 0.8f * u(rng), 1};
        Part(car, "Body", PrimitiveType::Box, {0, 0.8f, 0}, {1.8f, 0.9f, 4.2f}, paint);
        Part(car, "Cabin", PrimitiveType::Box, {0, 1.5f, -0.3f}, {1.6f, 0.6f, 2.2f}, {0.2f, 0.25f, 0.3f, 1});
        // The lowest bit of w picks the side and w / 2 the end: w = 3 gives x = 0.9, z = 1.4. The
        // 90-degree roll turns the cylinder's axis across the vehicle.
        for (int w = 0; w < 4; ++w)
            Part(car, "Wheel", PrimitiveType::Cylinder, {w % 2 ? 0.9f : -0.9f, 0.4f, w / 2 ? 1.4f : -1.4f},
                 {0.8f, 0.15f, 0.8f}, {0.05f, 0.05f, 0.05f, 1}, {0, 0, 90});
        GameObject* exhaust = GameObject::Create("Exhaust");
        exhaust->transform()->SetParent(car->transform(), false);
        exhaust->transform()->SetLocalPosition({0.5f, 0.4f, -2.2f});
        exhaust->transform()->SetLocalEulerAngles({-70, 0, 0});  // up axis tilted backwards
        auto* ps = exhaust->AddComponent<ParticleSystem>();
        ps->emissionRate = 40;
        ps->startColor = {0.6f, 0.6f, 0.6f, 0.5f};
        ps->startSize = 0.4f;
        // Even indices only: ten vehicles with two lamps each make 20 coloured lights besides the
        // sun, all of them in the lane at x = -46.
        if (v % 2 == 0)
            for (float side : {-0.5f, 0.5f}) {
                GameObject* lamp = GameObject::Create("Lamp");
                lamp->transform()->SetParent(car->transform(), false);
                lamp->transform()->SetLocalPosition({side, 2, 0});
                auto* l = lamp->AddComponent<Light>();
                l->color = side < 0 ? Color{1, 0.1f, 0.1f, 1} : Color{0.1f, 0.2f, 1, 1};
                l->intensity = 6;
                l->range = 5;
            }
    }

    hud = GameObject::Create("Canvas");
    hud->AddComponent<Canvas>();
    hud->AddComponent<RectTransform>();
    // The ticker is added before its targets exist; timer, bar and speed are assigned further
    // down, and no frame may run in between.
    auto* ticker = hud->AddComponent<HudTicker>();
    ticker->timer = Label(Ui(hud, "Timer", {0, 1}, {160, -40}, {300, 60}), "01:00", 40, Color::white());
    Label(Ui(hud, "Objective", {1, 1}, {-200, -40}, {360, 60}), "目标: 3  Objective: 3", 32, {1, 0.9f, 0.2f, 1});
    // Same anchor, offset and size as the fill bar below, so the dark back shows wherever the bar
    // is not filled. Move or resize both together.
    GameObject* back = Ui(hud, "HealthBack", {0.5f, 1}, {0, -100}, {400, 24});
    back->AddComponent<Image>()->color = {0.15f, 0.15f, 0.15f, 0.8f};
    GameObject* fill = Ui(hud, "Health", {0.5f, 1}, {0, -100}, {400, 24});
    ticker->bar = fill->AddComponent<Image>();
    ticker->bar->color = {0.9f, 0.1f, 0.1f, 1};
    ticker->bar->type = ImageType::Filled;
    GameObject* dial = Ui(hud, "Dial", {1, 0}, {-150, 150}, {220, 220});
    auto* di = dial->AddComponent<Image>();
    di->color = {0.1f, 0.1f, 0.1f, 0.7f};
    di->type = ImageType::Filled;
    di->fillMethod = FillMethod::Radial360;
    // Stays at three quarters; of the dial, only the number in its middle changes from frame to
    // frame.
    di->fillAmount = 0.75f;
    ticker->speed = Label(dial, "0", 64, Color::white());
    // The order matters: the index alone decides the corner, 0-1 for steering, 2-4 for the pedals,
    // 5-7 for the top row.
    const char* names[] = {"<", ">", "GAS", "BRAKE", "BOOST", "CAM", "LIGHTS", "PAUSE"};
    for (int i = 0; i < 8; ++i) {
        // Steering bottom-left, pedals bottom-right, the rest in a row along the top right.
        Vector2 anchor = i < 2 ? Vector2{0, 0} : i < 5 ? Vector2{1, 0} : Vector2{1, 1};
        // For example BRAKE, i = 3, gets {-480, 70} from the bottom right corner. Steps of 150 and
        // 140 leave gaps of 30 and 20 between buttons 120 wide.
        Vector2 pos = i < 2   ? Vector2{100.0f + 150.0f * static_cast<float>(i), 100}
                      : i < 5 ? Vector2{-340.0f - 140.0f * static_cast<float>(i - 2), 70}
                              : Vector2{-100.0f - 140.0f * static_cast<float>(i - 5), -120};
        GameObject* b = Ui(hud, names[i], anchor, pos, {120, 80});
        b->AddComponent<Image>()->color = {0.2f, 0.3f, 0.5f, 0.7f};
        b->AddComponent<Button>();
        Label(b, names[i], 28, Color::white());
    }
}

// Members are destroyed in reverse order, so the session goes before the engine and the window it
// was built on; keep it declared after them. The raw pointers own nothing.
struct Stage {
    std::unique_ptr<GameWindow> window;
    std::unique_ptr<test::GameHarness> game;
    Engine* engine = nullptr;
    std::unique_ptr<PlaySession> session;
    GameObject* hud = nullptr;
    Stage() {
        GameWindow::Options o;
        // With vsync on, the swap would wait for the display and the result would show its refresh
        // rate instead of the cost of a frame.
        o.vsync = false;
        o.resizable = false;
        window = std::make_unique<GameWindow>(o);
        game = std::make_unique<test::GameHarness>(test::GameHarness::Quiet());
        engine = &game->engine();
        // GameObject::Create takes no engine argument, so the harness has to be up before the city
        // is built.
        BuildCity(hud);
        // The atlas holds the characters the HUD draws, as the game gives it its content's texts.
        session = std::make_unique<PlaySession>(*window, *engine, PlaySession::Hooks{}, "目标");
        for (int i = 0; i < 120; ++i) session->Step(1.0f / 60);  // particles reach their steady state
        // SC_BENCH_SCREENSHOT=file.png keeps a picture of what is measured.
        if (const char* shot = std::getenv("SC_BENCH_SCREENSHOT"); shot && *shot) session->Capture().SavePng(shot);
        // Needs the GL context, hence after the window and session. It tells whether a result came
        // from a software renderer or a graphics card.
        std::printf("GL: %s | %s\n", glGetString(GL_RENDERER), glGetString(GL_VERSION));
    }
};

// Built on first use and then shared, since the library may call a benchmark function several
// times while it settles the iteration count. The scene therefore moves on from one run to the
// next.
Stage& TheStage() {
    static Stage s;
    return s;
}

// Sets the two switches, times whole frames and puts both switches back on, so that a later
// benchmark finds the full scene.
void Frames(benchmark::State& state, bool hud, bool shadows = true) {
    Stage& st = TheStage();
    st.hud->SetActive(hud);
    st.session->SetShadows(shadows);
    for (auto _ : state) {
        st.session->PollEvents();
        // A constant step, however long the frame really took, so each iteration simulates the
        // same amount of time on a slow or a fast machine.
        st.session->Step(1.0f / 60);
        st.session->Present();
        glFinish();
    }
    // The counts below describe the last frame only; particle numbers can differ slightly between
    // frames.
    const RenderFrame& f = st.session->LastFrame();
    // kIsRate divides by the elapsed time: 300 iterations in 3 seconds show as 100.
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["meshes"] = static_cast<double>(f.draws.size());
    state.counters["particles"] = static_cast<double>(f.particles.size());
    state.counters["lights"] = static_cast<double>(f.lights.size());
    st.hud->SetActive(true);
    st.session->SetShadows(true);
}

void BM_CityFrame(benchmark::State& s) { Frames(s, true); }
void BM_CityFrameWithoutHud(benchmark::State& s) { Frames(s, false); }
void BM_CityFrameWithoutShadows(benchmark::State& s) { Frames(s, true, false); }

// The CPU side alone: walking the scene into a frame description.
void BM_GatherCity(benchmark::State& state) {
    Stage& st = TheStage();
    Renderer3D renderer;
    SceneGatherer gatherer(renderer);
    RenderFrame frame;
    for (auto _ : state) {
        // The engine is not stepped here, so each iteration walks the same unchanged scene into
        // the same frame object.
        gatherer.Gather(*st.engine, frame);
        benchmark::DoNotOptimize(frame.draws.data());
    }
    state.counters["meshes"] = static_cast<double>(frame.draws.size());
}

// Wall-clock time is needed because rendering may run on other threads or on the graphics card,
// which the main thread's CPU time would miss; the fps rate uses the same clock.
BENCHMARK(BM_CityFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK(BM_CityFrameWithoutHud)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_CityFrameWithoutShadows)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_GatherCity)->Unit(benchmark::kMicrosecond)->MinTime(1);

}  // namespace
}  // namespace sc

BENCHMARK_MAIN();
