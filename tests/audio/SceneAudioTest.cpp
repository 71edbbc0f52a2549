// The scene's AudioSource and AudioListener components heard through the loopback device: the
// engine runs frames, the mirror follows, and the mix is checked.

#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/WavReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Transform.h"
#include "frontend/audio/GameAudio.h"
#include "frontend/audio/SceneAudio.h"
#include "tests/audio/AudioTestSupport.h"
#include "tests/support/GameHarness.h"

namespace sc {
namespace {

using namespace audiotest;

constexpr int kRate = 44100;
// 44100 / 60 is exactly 735, so no remainder is lost and the rendered audio keeps pace with engine
// time.
constexpr int kFrame = kRate / 60;  // one engine frame at 60 fps
// Sample frames dropped from the start of a run, 60 ms or 3.6 engine frames, so that sound from
// before a change does not count in the measurement after it.
constexpr std::size_t kSettle = 2646;

std::shared_ptr<AudioClip> Tone(const std::string& name, double hz, double seconds) {
    WavData w = Sine(hz, seconds);
    return AudioClip::FromSamples(name, std::move(w.samples), w.sampleRate);
}

// Wires a game engine to a loopback output, where audio is rendered on request instead of in real
// time. A test makes sources with Source, changes them, and calls Run to step engine and output
// together; the state carries over from one Run to the next.
class SceneAudioTest : public ::testing::Test {
protected:
    SceneAudioTest() {
        backend = std::make_unique<AudioBackend>(AudioDevice::OpenLoopback(kRate), "/nonexistent");
        mirror = std::make_unique<SceneAudio>(*backend);
        mirror->Attach(engine);
    }
    // The mirror holds on to the backend and is attached to the engine, so it goes while both
    // still exist.
    ~SceneAudioTest() override { mirror.reset(); }
    void SetUp() override {
        if (!backend->Audible()) GTEST_SKIP() << "OpenAL Soft loopback device not available";
    }

    AudioSource* Source(const std::string& name, std::shared_ptr<AudioClip> clip, bool loop = true) {
        GameObject* go = GameObject::Create(name);
        auto* s = go->AddComponent<AudioSource>();
        s->clip = std::move(clip);
        s->loop = loop;
        return s;
    }

    // Runs engine frames for `seconds`, mixing each frame's share; returns one channel after settling.
    std::vector<float> Run(double seconds, int channel = 0) { return Channel(RunStereo(seconds), channel, kSettle); }
    std::vector<float> RunStereo(double seconds) {
        std::vector<float> all, part;
        // The 0.5 rounds to the nearest frame, so that a product just under a whole number loses
        // none: 0.25 s gives 15.5, cut to 15 frames.
        for (int f = 0; f < static_cast<int>(seconds * 60.0 + 0.5); ++f) {
            // The engine steps first, so that each rendered share already reflects what the test
            // or the frame changed.
            engine.Frame(1.0f / 60.0f);
            backend->Device().Render(part, kFrame);
            all.insert(all.end(), part.begin(), part.end());
        }
        return all;
    }

    // Order matters: engine refers into game and mirror into backend, so each must be declared
    // after what it uses.
    test::GameHarness game;
    Engine& engine = game.engine();
    std::unique_ptr<AudioBackend> backend;
    std::unique_ptr<SceneAudio> mirror;
};

// 440 Hz × 1.5 is 660 Hz. The run uses 0.75 s of the one-second clip, so the loop seam stays out
// of the measurement.
TEST_F(SceneAudioTest, PlayingSourceAtPitchOneAndAHalfSoundsAt660Hz) {
    AudioSource* s = Source("Siren", Tone("a440", 440.0, 1.0));
    s->pitch = 1.5f;
    s->Play();
    const auto left = Run(0.5);
    EXPECT_GT(Rms(left), 0.05);
    EXPECT_NEAR(ZeroCrossingHz(left, kRate), 660.0, 3.0);
    EXPECT_EQ(mirror->MirroredSources(), 1u);
}

// Every silence but the last is followed by sound again, which shows that the source was held or
// muted and not lost.
TEST_F(SceneAudioTest, GlobalPauseMuteAndStopSilenceTheSource) {
    AudioSource* s = Source("Music", Tone("a440", 440.0, 1.0));
    s->Play();
    EXPECT_GT(Rms(Run(0.2)), 0.05);

    AudioListener::SetPause(true);
    EXPECT_LT(Rms(Run(0.3)), 1e-4);
    EXPECT_TRUE(s->isPlaying());  // held, not stopped
    AudioListener::SetPause(false);
    EXPECT_GT(Rms(Run(0.2)), 0.05);

    s->mute = true;
    EXPECT_LT(Rms(Run(0.3)), 1e-4);
    s->mute = false;
    EXPECT_GT(Rms(Run(0.2)), 0.05);

    s->Pause();
    EXPECT_LT(Rms(Run(0.3)), 1e-4);
    s->UnPause();
    EXPECT_GT(Rms(Run(0.2)), 0.05);

    s->Stop();
    EXPECT_LT(Rms(Run(0.3)), 1e-4);
}

TEST_F(SceneAudioTest, NonLoopingClipEndsWithTheSource) {
    AudioSource* s = Source("Click", Tone("short", 440.0, 0.25), false);
    s->Play();
    EXPECT_GT(Rms(Run(0.1)), 0.05);
    // Brings the total to 0.35 s, past the clip's 0.25 s; the samples themselves are not needed.
    Run(0.25);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_LT(Rms(Run(0.2)), 1e-4);
    s->Play();  // and again from the start
    EXPECT_GT(Rms(Run(0.1)), 0.05);
}

TEST_F(SceneAudioTest, DisabledOrDestroyedSourcesLoseTheirVoice) {
    AudioSource* a = Source("A", Tone("a440", 440.0, 1.0));
    AudioSource* b = Source("B", Tone("a880", 880.0, 1.0));
    a->Play();
    b->Play();
    Run(0.1);
    EXPECT_EQ(backend->VoiceCount(), 2u);

    a->SetEnabled(false);
    const auto onlyB = Run(0.2);
    EXPECT_NEAR(ZeroCrossingHz(onlyB, kRate), 880.0, 4.0);
    EXPECT_EQ(backend->VoiceCount(), 1u);

    engine.Destroy(b->gameObject());
    EXPECT_LT(Rms(Run(0.2)), 1e-4);
    EXPECT_EQ(backend->VoiceCount(), 0u);
    // A's object still exists here, so a disabled source is not counted as mirrored either.
    EXPECT_EQ(mirror->MirroredSources(), 0u);
}

TEST_F(SceneAudioTest, OneShotsPlayBesideTheSourceAndEnd) {
    AudioSource* s = Source("Gun", Tone("a440", 440.0, 1.0));
    // Play is never called, so the source's own 440 Hz clip stays silent and only the shot is
    // heard.
    s->PlayOneShot(Tone("shot", 880.0, 0.2), 0.5f);
    const auto shot = Run(0.1);
    // Only 4410 - 2646 = 1764 frames are left to measure, about 35 periods, hence a wider
    // tolerance than in the longer runs.
    EXPECT_NEAR(ZeroCrossingHz(shot, kRate), 880.0, 6.0);
    EXPECT_EQ(backend->VoiceCount(), 2u);  // the source's own voice, idle, and the shot's
    Run(0.3);
    EXPECT_TRUE(s->oneShots().empty());
    EXPECT_EQ(backend->VoiceCount(), 1u);
    EXPECT_LT(Rms(Run(0.1)), 1e-4);
}

TEST_F(SceneAudioTest, ListenerTransformPlacesTheEars) {
    GameObject* ears = GameObject::Create("Camera");
    ears->AddComponent<AudioListener>();
    AudioSource* s = Source("Siren", Tone("a440", 440.0, 1.0));
    s->spatialBlend = 1.0f;
    s->Play();
    struct Case {
        const char* what;
        float yaw;
        Vector3 source;
        bool leftLouder;
    };
    // Yaw 90 turns the listener from +z to +x, which puts +z on its left. The cases vary both the
    // ears and the source, so a mix that ignored the listener's rotation would fail.
    const Case cases[] = {
        {"facing +z, source at +x", 0, {5, 0, 0}, false},
        {"facing +x, source at +z", 90, {0, 0, 5}, true},
        {"facing -x, source at +z", -90, {0, 0, 5}, false},
        {"facing -z, source at +x", 180, {5, 0, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ears->transform()->SetEulerAngles({0, c.yaw, 0});
        s->transform()->SetPosition(c.source);
        const auto mix = RunStereo(0.3);
        const double left = Rms(Channel(mix, 0, kSettle));
        const double right = Rms(Channel(mix, 1, kSettle));
        // The factor of 1.5 makes a merely centred sound fail both ways.
        if (c.leftLouder)
            EXPECT_GT(left, 1.5 * right);
        else
            EXPECT_GT(right, 1.5 * left);
    }
}

TEST_F(SceneAudioTest, ListenerVolumeIsTheMasterVolume) {
    AudioSource* s = Source("Music", Tone("a440", 440.0, 1.0));
    s->Play();
    const double full = Rms(Run(0.2));
    AudioListener::SetVolume(0.5f);
    EXPECT_NEAR(Rms(Run(0.2)) / full, 0.5, 0.05);
}

TEST_F(SceneAudioTest, GeneratedClipsWithTheSameNameStayApart) {
    AudioSource* s = Source("Two", Tone("same", 440.0, 1.0));
    s->Play();
    EXPECT_NEAR(ZeroCrossingHz(Run(0.2), kRate), 440.0, 3.0);
    // Same name, other samples: an output that looked clips up by name alone would go on playing
    // 440 Hz.
    s->clip = Tone("same", 880.0, 1.0);
    s->Play();
    EXPECT_NEAR(ZeroCrossingHz(Run(0.2), kRate), 880.0, 4.0);
}

}  // namespace
}  // namespace sc

namespace sc {
namespace {

// A shipped clip, loaded by the engine from assets/ and heard through the game's audio object.
TEST(GameAudioTest, ShippedSirenClipPlaysThroughTheEngine) {
    // The clip path below is relative, so the folder must be set before Load.
    ProjectSettings::SetAssetsDir(SC_ASSETS_DIR);
    test::GameHarness game;
    Engine& engine = game.engine();
    GameAudio audio(engine, AudioDevice::OpenLoopback(kRate), SC_ASSETS_DIR);
    if (!audio.Audible()) GTEST_SKIP() << "OpenAL Soft loopback device not available";

    std::string error;
    auto clip = AudioClip::Load("sounds/siren_hilo.wav", error);
    ASSERT_TRUE(clip) << error;
    auto* s = GameObject::Create("PoliceLights")->AddComponent<AudioSource>();
    s->clip = clip;
    s->loop = true;
    s->Play();

    std::vector<float> all, part;
    for (int f = 0; f < 36; ++f) {  // 0.6 s: the high tone of the hi-lo
        engine.Frame(1.0f / 60.0f);
        audio.Backend().Device().Render(part, kFrame);
        all.insert(all.end(), part.begin(), part.end());
    }
    const auto left = Channel(all, 0, kSettle);
    EXPECT_GT(Rms(left), 0.1);
    // Ten times the power means about 3.2 times the amplitude, so the 960 Hz tone must clearly
    // lead the 770 Hz one.
    EXPECT_GT(PowerAt(left, 960.0, kRate), 10.0 * PowerAt(left, 770.0, kRate));
}

// The output holds its own copy of a file's samples, so the clip lets its own go; it keeps its
// length, and a new output (or anything else asking) gets the file's samples again.
TEST(GameAudioTest, AFileClipHandedToTheOutputKeepsNoSecondCopy) {
    ProjectSettings::SetAssetsDir(SC_ASSETS_DIR);
    std::string error;
    // Read past the clip, as the reference for its length and samples.
    auto wav = WavReader::Load(std::string(SC_ASSETS_DIR) + "/sounds/siren_hilo.wav", error);
    ASSERT_TRUE(wav) << error;
    test::GameHarness game;
    Engine& engine = game.engine();
    auto clip = AudioClip::Load("sounds/siren_hilo.wav", error);
    ASSERT_TRUE(clip) << error;
    // Loaded, it knows its length but holds no samples until something plays it.
    EXPECT_TRUE(clip->SamplesReleased());
    EXPECT_EQ(clip->frames() * static_cast<size_t>(wav->channels), wav->samples.size());
    const float length = clip->length();
    auto* s = GameObject::Create("PoliceLights")->AddComponent<AudioSource>();
    s->clip = clip;
    s->loop = true;
    // Each round builds and destroys its own output, so the second must get the samples although
    // the first round left them released.
    for (int round = 0; round < 2; ++round) {
        GameAudio audio(engine, AudioDevice::OpenLoopback(kRate), SC_ASSETS_DIR);
        if (!audio.Audible()) GTEST_SKIP() << "OpenAL Soft loopback device not available";
        s->Play();
        std::vector<float> all, part;
        for (int f = 0; f < 36; ++f) {
            engine.Frame(1.0f / 60.0f);
            audio.Backend().Device().Render(part, kFrame);
            all.insert(all.end(), part.begin(), part.end());
        }
        EXPECT_TRUE(clip->SamplesReleased()) << round;
        EXPECT_FLOAT_EQ(clip->length(), length) << round;
        EXPECT_GT(Rms(Channel(all, 0, kSettle)), 0.1) << "round " << round << " is heard";
        s->Stop();
    }
    // The comparison has to come first: samples() reads the file again, and the clip holds the
    // samples from then on, as the next check shows.
    EXPECT_EQ(clip->samples(), wav->samples);
    EXPECT_FALSE(clip->SamplesReleased());
    // A clip made in code has nothing to read back: it keeps its samples.
    auto tone = Tone("tone", 440, 0.1);
    tone->ReleaseSamples();
    EXPECT_FALSE(tone->SamplesReleased());
    EXPECT_EQ(tone->frames(), static_cast<size_t>(0.1 * kRate));
}

}  // namespace
}  // namespace sc
