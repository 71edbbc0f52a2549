// Cost of the sound each frame: mirroring the scene's sources onto OpenAL, and OpenAL Soft's mix.
//   build/release/bench/audio/bench_audio
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "frontend/audio/SceneAudio.h"
#include "tests/support/GameHarness.h"

using namespace sc;

namespace {

// One second of sound: 22050 samples at 22050 Hz, at about a quarter of the 16-bit range. A whole
// number of hertz fits whole cycles into it, so the loop point has no jump.
std::shared_ptr<AudioClip> Tone(double hz) {
    std::vector<int16_t> s(22050);
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<int16_t>(8000.0 * std::sin(2.0 * 3.14159265358979 * hz * static_cast<double>(i) / 22050.0));
    return AudioClip::FromSamples("tone", std::move(s), 22050);
}

// A busy street: `n` looping spatial sources (engines, sirens) around a moving listener.
struct Street {
    explicit Street(int n) : backend(AudioDevice::OpenLoopback(44100), "/nonexistent"), mirror(backend) {
        GameObject::Create("Camera")->AddComponent<AudioListener>();
        for (int i = 0; i < n; ++i) {
            auto* s = GameObject::Create("Car")->AddComponent<AudioSource>();
            // Each source has a clip of its own at its own pitch, from 80 Hz up in steps of 1.
            s->clip = Tone(80.0 + i);
            s->loop = true;
            s->spatialBlend = 1.0f;
            // Ten to a row, 8 apart: source 23 stands at x 24, z 16.
            s->transform()->SetPosition({static_cast<float>(i % 10) * 8.0f, 0, static_cast<float>(i / 10) * 8.0f});
            s->Play();
            sources.push_back(s);
        }
    }
    // Members are built in the order declared here, whatever the constructor lists. The harness
    // must stay first, since engine is taken from it, and backend must stay ahead of mirror, which
    // is constructed from it.
    test::GameHarness game{test::GameHarness::Quiet()};
    Engine& engine = game.engine();
    AudioBackend backend;
    SceneAudio mirror;
    std::vector<AudioSource*> sources;
};

void BM_MirrorSources(benchmark::State& state) {
    Street street(static_cast<int>(state.range(0)));
    float t = 0;
    for (auto _ : state) {
        t += 1.0f / 60.0f;
        // Pitch swings between 0.5 and 1.5, so Sync keeps meeting changed values and not a scene
        // at rest.
        for (AudioSource* s : street.sources) s->pitch = 1.0f + 0.5f * std::sin(t);  // engines rev every frame
        street.mirror.Sync(1.0 / 60.0);
    }
    // Marks whether the backend was audible, so that results from the two cases are not compared
    // with each other.
    state.SetLabel(street.backend.Audible() ? "loopback" : "silent");
}
BENCHMARK(BM_MirrorSources)->Arg(16)->Arg(64)->Unit(benchmark::kMicrosecond);

void BM_MixOneFrame(benchmark::State& state) {
    Street street(static_cast<int>(state.range(0)));
    // Hands the playing sources over once, outside the timing; the loop then measures rendering
    // alone, with the scene unchanged.
    street.mirror.Sync(1.0 / 60.0);
    std::vector<float> out;
    // The output vector lives outside the loop so that its storage can be reused from frame to
    // frame.
    for (auto _ : state) street.backend.Device().Render(out, 735);  // 1/60 s at 44.1 kHz
    state.SetLabel(street.backend.Audible() ? "loopback" : "silent");
}
BENCHMARK(BM_MixOneFrame)->Arg(16)->Arg(64)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
