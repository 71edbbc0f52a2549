// Cost of the frame loop and of loading scene files.
//   build/release/bench/core/bench_core
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/TypeRegistry.h"
#include "game/GameBoot.h"

using namespace sc;

namespace {
// A component with very little work per Update, so that the frame loop's own cost shows. At 90
// degrees a second, a frame of 1/60 s adds 1.5 degrees, wrapped at 360.
class Spinner : public Component {
public:
    float angle = 0;
    float speed = 90;
    template <class V>
    void Reflect(V& v) {
        // These names are the keys scene files use under "fields". BigScene writes "speed", so
        // renaming it here means renaming it there.
        v.Field("angle", angle);
        v.Field("speed", speed);
    }
    void Update() override { angle = Mathf::Repeat(angle + speed * Time::deltaTime(), 360); }
};

class Blinker : public Component {
public:
    int blinks = 0;
    template <class V>
    void Reflect(V& v) {
        v.Field("blinks", blinks);
    }
    // Has no end, so the sequences stay alive for the whole run. At 60 frames a second each wakes
    // about every 15 frames, and in between it is just waiting.
    Sequence Blink() {
        for (;;) {
            co_await Wait(0.25f);
            ++blinks;
        }
    }
};

// The game's types, and the bench's own under names of their own (the game has a Spinner).
void Register() {
    // Both benchmarks call this, and the library may enter a benchmark function several times
    // while it settles the iteration count, so registering the same names again has to be
    // harmless.
    GameBoot::RegisterAllTypes();
    TypeRegistry::Instance().Register<Spinner>("BenchSpinner");
    TypeRegistry::Instance().Register<Blinker>("BenchBlinker");
}

// 10,000 active components with an Update each, 1,000 of them also running a sequence.
void BM_Frame10kComponents1kSequences(benchmark::State& state) {
    Register();
    Log::SetConsole(false);
    Engine engine;
    for (int i = 0; i < 1000; ++i) {
        GameObject* go = GameObject::Create("Obj" + std::to_string(i));
        // Nine Spinners and one Blinker make ten components per object, 10,000 over the 1,000
        // objects. The Blinker's work is in its sequence.
        for (int k = 0; k < 9; ++k) go->AddComponent<Spinner>();
        go->AddComponent<Blinker>()->StartSequence(go->GetComponent<Blinker>()->Blink());
    }
    // Two frames run before the timing starts, which keeps first-frame work out of the result.
    engine.RunFrames(2);
    for (auto _ : state) engine.Frame(1.0f / 60);
    state.counters["components"] = static_cast<double>(engine.LiveComponents().size());
}
BENCHMARK(BM_Frame10kComponents1kSequences)->Unit(benchmark::kMicrosecond);

// Builds blocks of one parent and four children, so 5000 gives 1,000 blocks. A count that is not a
// multiple of 5 is rounded down: 12 gives 10 objects.
Json BigScene(int objects) {
    Json objs = Json::array();
    for (int i = 0; i < objects / 5; ++i) {
        Json kids = Json::array();
        for (int k = 0; k < 4; ++k)
            kids.push_back({{"name", "Part" + std::to_string(k)},
                            {"position", {k, 0, 1}},
                            {"components", Json::array({{{"type", "BenchSpinner"}, {"fields", {{"speed", 10 * k}}}}})}});
        // Blocks stand 100 to a row: block 250 is at x 50, z 2. Their spinner names no fields and
        // so leaves speed unset, while the parts set 0, 10, 20 and 30.
        objs.push_back({{"name", "Block" + std::to_string(i)},
                        {"position", {i % 100, 0, i / 100}},
                        {"rotation", {0, 45, 0}},
                        {"components", Json::array({{{"type", "BenchSpinner"}}})},
                        {"children", kids}});
    }
    return {{"scene", "Big"}, {"objects", objs}};
}

// Parsing text and building 5,000 objects with components, strictly checked.
void BM_LoadScene5000Objects(benchmark::State& state) {
    Register();
    Log::SetConsole(false);
    // The text is made once, outside the timing; parsing it is part of each timed pass.
    std::string text = BigScene(5000).dump();
    Engine engine;
    for (auto _ : state) {
        // A fresh list per pass, so a message from one load cannot be taken for a fault in the
        // next.
        std::vector<std::string> errors;
        auto scene = SceneLoader::LoadJson(Json::parse(text), "big", "Big", -1, errors);
        benchmark::DoNotOptimize(scene.get());
        if (!errors.empty()) state.SkipWithError(errors.front().c_str());
    }
    // The size of one scene's text, not the total over all passes.
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_LoadScene5000Objects)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
