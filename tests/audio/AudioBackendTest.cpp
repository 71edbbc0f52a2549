// The backend rendering through OpenAL Soft's loopback device: what a player would hear, in memory.

#include <gtest/gtest.h>

#include "frontend/audio/AudioBackend.h"
#include "tests/audio/AudioTestSupport.h"

namespace sc {
namespace {

using namespace audiotest;

constexpr int kRate = 44100;
constexpr double kSilence = 1e-4;      // RMS below this is silence
constexpr std::size_t kSettle = 2646;  // 60 ms: OpenAL Soft glides to a new gain over about 50 ms

// One voice and the state a scene would hand over for it. A test edits the state, passes it on
// with Apply or Play, and then renders, which is also what moves time on. Changes to the state do
// nothing until they are applied.
class LoopbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The clips are put in from memory below, so the asset folder does not have to exist.
        backend = std::make_unique<AudioBackend>(AudioDevice::OpenLoopback(kRate), "/nonexistent");
        // Skipping leaves SetUp at once and the test body does not run, so machines without the
        // loopback device report a skip and not a failure.
        if (!backend->Audible()) GTEST_SKIP() << "OpenAL Soft loopback device not available";
        backend->Clips().Insert("tone440", Sine(440.0, 1.0));
        backend->Clips().Insert("tone880", Sine(880.0, 1.0));
        backend->Clips().Insert("short", Sine(440.0, 0.2));
        voice = backend->CreateVoice();
        state.clip = "tone440";
        state.loop = true;
    }

    // Plays the voice as a fresh Play() would.
    AudioVoiceStatus Play() {
        state.playing = true;
        // A new serial marks a new play. The playing flag alone cannot ask for a restart, since it
        // is already true while a clip runs.
        ++state.playSerial;
        return backend->Apply(voice, state);
    }
    AudioVoiceStatus Apply() { return backend->Apply(voice, state); }

    // Mixes `seconds` of stereo and moves the backend's frame on.
    std::vector<float> RenderStereo(double seconds) {
        std::vector<float> out;
        backend->Device().Render(out, static_cast<int>(seconds * kRate));
        // The backend is advanced by the same time as was mixed, so its view of the voice keeps
        // step with the sound.
        backend->Update(seconds);
        return out;
    }
    // One channel of it, after the settling time (or half the stretch, for short ones).
    std::vector<float> Render(double seconds, int channel = 0) {
        const auto frames = static_cast<std::size_t>(seconds * kRate);
        // For 0.3 s, 2646 of 13230 frames are dropped; for 0.1 s, half of 4410 is less than that,
        // so 2205 are dropped and something is left to measure.
        return Channel(RenderStereo(seconds), channel, std::min(kSettle, frames / 2));
    }

    std::unique_ptr<AudioBackend> backend;
    AudioBackend::VoiceId voice = 0;
    AudioVoiceState state;
};

// Pitch is a playback rate, so 440 Hz at 1.5 comes out at 660 Hz.
TEST_F(LoopbackTest, PitchOneAndAHalfPlays440HzToneAt660Hz) {
    state.pitch = 1.5f;
    ASSERT_TRUE(Play().playing);
    const auto left = Render(0.5);
    EXPECT_GT(Rms(left), 0.05);
    EXPECT_NEAR(ZeroCrossingHz(left, kRate), 660.0, 3.0);
    // Zero crossings alone could hide a remnant of the old tone; this asks for a hundred times
    // more power at the new one.
    EXPECT_GT(PowerAt(left, 660.0, kRate), 100.0 * PowerAt(left, 440.0, kRate));
}

TEST_F(LoopbackTest, PitchAndVolumeFollowTheStateEveryFrame) {
    Play();
    // The level at pitch and volume 1 is the reference for the ratios below, so no absolute
    // loudness is assumed.
    const auto unity = Render(0.3);
    EXPECT_NEAR(ZeroCrossingHz(unity, kRate), 440.0, 3.0);

    state.pitch = 2.0f;
    state.volume = 0.5f;
    // Applied without a new serial: the running sound changes and is not started again.
    Apply();
    const auto changed = Render(0.3);
    EXPECT_NEAR(ZeroCrossingHz(changed, kRate), 880.0, 4.0);
    EXPECT_NEAR(Rms(changed) / Rms(unity), 0.5, 0.05);

    // Out-of-range values are clamped, not passed on: volume stays at most 1, a NaN pitch means 1.
    state.pitch = std::nanf("");
    state.volume = 7.0f;
    Apply();
    const auto clamped = Render(0.3);
    EXPECT_NEAR(ZeroCrossingHz(clamped, kRate), 440.0, 3.0);
    EXPECT_NEAR(Rms(clamped) / Rms(unity), 1.0, 0.05);

    // A broken volume falls silent rather than blasting at full.
    state.volume = std::nanf("");
    Apply();
    EXPECT_LT(Rms(Render(0.3)), kSilence);
}

TEST_F(LoopbackTest, GlobalPauseSilencesEverythingAndResumeContinues) {
    Play();
    EXPECT_GT(Rms(Render(0.1)), 0.05);

    backend->SetPaused(true);
    EXPECT_LT(Rms(Render(0.2)), kSilence);
    const AudioVoiceStatus held = backend->Status(voice);
    // A held voice still counts as playing, so code waiting for a clip to end does not take a
    // pause for the end.
    EXPECT_TRUE(held.playing);
    EXPECT_TRUE(held.paused);

    // A source started during the pause waits for the resume, like the click of the resume button.
    const auto other = backend->CreateVoice();
    AudioVoiceState click;
    click.clip = "tone880";
    click.playing = true;
    click.playSerial = 1;
    EXPECT_TRUE(backend->Apply(other, click).paused);
    EXPECT_LT(Rms(Render(0.1)), kSilence);

    const double pausedAt = backend->Status(voice).time;
    backend->SetPaused(false);
    const auto resumed = Render(0.2);
    EXPECT_GT(Rms(resumed), 0.05);
    // Both tones have to be in the mix: the first voice resumed and the second began. The bound is
    // low because it only has to tell a tone from none.
    EXPECT_GT(PowerAt(resumed, 880.0, kRate), 0.01 * PowerAt(resumed, 440.0, kRate));  // both sound now
    EXPECT_FALSE(backend->Status(voice).paused);
    EXPECT_GT(backend->Status(voice).time, pausedAt);  // it went on from where it stood
}

TEST_F(LoopbackTest, OwnPauseHoldsOnlyThatSource) {
    Play();
    // This pause is part of the voice's own state and takes effect through Apply, unlike the
    // backend-wide SetPaused.
    state.paused = true;
    EXPECT_TRUE(Apply().paused);
    EXPECT_LT(Rms(Render(0.2)), kSilence);
    state.paused = false;
    EXPECT_FALSE(Apply().paused);
    EXPECT_GT(Rms(Render(0.2)), 0.05);
}

TEST_F(LoopbackTest, MuteSilencesButTheSourceRunsOn) {
    Play();
    Render(0.1);
    state.mute = true;
    Apply();
    const double mutedAt = backend->Status(voice).time;
    EXPECT_LT(Rms(Render(0.3)), kSilence);
    const AudioVoiceStatus st = backend->Status(voice);
    EXPECT_TRUE(st.playing);
    EXPECT_FALSE(st.paused);
    // About 0.1 + 0.3 = 0.4 s into a clip of 1 s, so the loop has not wrapped and the times can be
    // subtracted.
    EXPECT_NEAR(st.time, mutedAt + 0.3, 0.05);  // kept its place in the clip

    state.mute = false;
    Apply();
    EXPECT_GT(Rms(Render(0.1)), 0.05);
}

TEST_F(LoopbackTest, StopEndsThePlayAndPlayStartsAgainFromTheBeginning) {
    Play();
    Render(0.3);
    state.playing = false;
    EXPECT_FALSE(Apply().playing);
    EXPECT_LT(Rms(Render(0.2)), kSilence);
    EXPECT_FALSE(backend->Status(voice).playing);

    EXPECT_TRUE(Play().playing);
    // Read before anything more is rendered, so a restart shows as a time near zero.
    EXPECT_LT(backend->Status(voice).time, 0.01);
    EXPECT_GT(Rms(Render(0.1)), 0.05);
}

// The playing flag stays true throughout; the raised serial alone sends the clip back to its
// start.
TEST_F(LoopbackTest, PlayWhilePlayingRestartsTheClip) {
    Play();
    Render(0.4);
    EXPECT_GT(backend->Status(voice).time, 0.3);
    Play();
    EXPECT_LT(backend->Status(voice).time, 0.01);
}

TEST_F(LoopbackTest, NonLoopingClipEndsAndReportsNotPlaying) {
    state.clip = "short";  // 0.2 s; at pitch 2 it lasts 0.1 s
    state.loop = false;
    state.pitch = 2.0f;
    Play();
    // After 0.05 s half of the 0.1 s is left; the next 0.1 s runs past the end.
    EXPECT_GT(Rms(Render(0.05)), 0.05);
    EXPECT_TRUE(backend->Status(voice).playing);
    Render(0.1);
    EXPECT_FALSE(backend->Status(voice).playing);
    EXPECT_LT(Rms(Render(0.1)), kSilence);
    // The scene still says "playing", but an ended clip does not start again by itself...
    EXPECT_FALSE(Apply().playing);
    EXPECT_LT(Rms(Render(0.1)), kSilence);
    // ...only a new Play() does.
    EXPECT_TRUE(Play().playing);
    EXPECT_GT(Rms(Render(0.05)), 0.05);
}

TEST_F(LoopbackTest, LoopingClipKeepsPlayingPastItsLength) {
    state.clip = "short";
    Play();
    // Two and a half times the clip's 0.2 s.
    Render(0.5);
    EXPECT_TRUE(backend->Status(voice).playing);
    EXPECT_GT(Rms(Render(0.1)), 0.05);
}

TEST_F(LoopbackTest, DisablingTheSourceStopsItAndEnablingPlaysFromTheStart) {
    Play();
    Render(0.3);
    state.enabled = false;
    EXPECT_FALSE(Apply().playing);
    EXPECT_LT(Rms(Render(0.2)), kSilence);
    state.enabled = true;
    // No new serial is given: a voice that is enabled again while its state says playing starts
    // over, unlike a clip that has run out.
    const AudioVoiceStatus st = Apply();
    EXPECT_TRUE(st.playing);
    EXPECT_LT(st.time, 0.01);
}

TEST_F(LoopbackTest, ChangingTheClipPlaysTheNewOneFromItsStart) {
    Play();
    Render(0.3);
    state.clip = "tone880";
    // The different clip name is enough to restart the voice; the serial is unchanged.
    const AudioVoiceStatus st = Apply();
    EXPECT_TRUE(st.playing);
    EXPECT_LT(st.time, 0.01);
    EXPECT_NEAR(ZeroCrossingHz(Render(0.2), kRate), 880.0, 4.0);
}

TEST_F(LoopbackTest, MissingClipIsSilentLoggedOnceAndHarmless) {
    LogCapture log;
    state.clip = "sounds/does_not_exist.wav";
    EXPECT_FALSE(Play().playing);
    // Applying the state again each frame, and then from a second voice, must not repeat the
    // warning.
    for (int frame = 0; frame < 5; ++frame) Apply();
    const auto other = backend->CreateVoice();
    backend->Apply(other, state);
    EXPECT_LT(Rms(Render(0.1)), kSilence);
    ASSERT_EQ(Warnings(log), 1);
    EXPECT_NE(log.Lines()[0].text.find("does_not_exist"), std::string::npos);
}

// Left-handed world (x right, z forward) against OpenAL's right-handed one.
TEST_F(LoopbackTest, ListenerAndSourcePositionsKeepLeftAndRight) {
    state.spatial = true;
    struct Case {
        const char* what;
        AudioPoint listenerForward;
        AudioPoint source;
        bool rightLouder;
    };
    // With y up and z forward, turning from +z to +x swings the listener's right from +x to -z. A
    // source at +z is then on the left, which a missing or doubled flip of an axis would get
    // wrong.
    const Case cases[] = {
        {"facing +z, source at +x", {0, 0, 1}, {5, 0, 0}, true},
        {"facing +z, source at -x", {0, 0, 1}, {-5, 0, 0}, false},
        {"facing +x, source at +z", {1, 0, 0}, {0, 0, 5}, false},
        {"facing +x, source at -z", {1, 0, 0}, {0, 0, -5}, true},
        {"facing -z, source at +x", {0, 0, -1}, {5, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AudioListenerState listener;
        listener.forward = c.listenerForward;
        backend->SetListener(listener);
        state.position = c.source;
        Play();
        // Both channels come from one render, so they are compared over the same stretch of sound.
        const auto mix = RenderStereo(0.2);
        const auto left = Channel(mix, 0, kSettle);
        const auto right = Channel(mix, 1, kSettle);
        EXPECT_EQ(Rms(right) > Rms(left), c.rightLouder) << "left " << Rms(left) << " right " << Rms(right);
    }
}

TEST_F(LoopbackTest, SpatialSourcesFadeWithDistanceAndFlatOnesDoNot) {
    state.spatial = true;
    // With the full level at 1 m, inverse distance gives 1/2 at 2 m and 1/20 at 20 m, a ratio of
    // 0.1.
    state.minDistance = 1.0f;
    state.position = {0, 0, 2};
    Play();
    const double near = Rms(Render(0.2));
    state.position = {0, 0, 20};
    Apply();
    const double far = Rms(Render(0.2));
    EXPECT_NEAR(far / near, 0.1, 0.02);  // inverse distance: 2 m against 20 m

    state.spatial = false;
    Apply();
    // Measured while the source is still 20 m away, then again at 2 m: without spatial sound the
    // position must not matter.
    const double flat = Rms(Render(0.2));
    state.position = {0, 0, 2};
    Apply();
    EXPECT_NEAR(Rms(Render(0.2)), flat, flat * 0.02);
}

TEST_F(LoopbackTest, ListenerVolumeScalesTheMix) {
    Play();
    const double full = Rms(Render(0.2));
    AudioListenerState listener;
    listener.volume = 0.25f;
    backend->SetListener(listener);
    // The listener's volume works on the whole mix; the voice's own state is not touched or
    // applied again.
    EXPECT_NEAR(Rms(Render(0.2)) / full, 0.25, 0.03);
}

TEST_F(LoopbackTest, DestroyedVoiceIdsGoStale) {
    Play();
    backend->DestroyVoice(voice);
    // Using an id after its voice is destroyed is allowed and simply reports that nothing plays.
    EXPECT_FALSE(backend->Apply(voice, state).playing);
    EXPECT_LT(Rms(Render(0.1)), kSilence);
    const auto reused = backend->CreateVoice();  // same slot, new generation
    // The new id has to differ, or a holder of the old one would control somebody else's voice.
    EXPECT_NE(reused, voice);
    EXPECT_FALSE(backend->Status(voice).playing);
    EXPECT_EQ(backend->VoiceCount(), 1u);
}

// Whether the machine has a sound output is not known beforehand, so both outcomes are accepted,
// each with its own number of warnings.
TEST(AudioDeviceTest, DefaultOutputOpensOrRunsSilentWithOneWarning) {
    LogCapture log;
    auto device = AudioDevice::OpenOutput();
    ASSERT_NE(device, nullptr);
    if (device->Audible()) {
        EXPECT_EQ(Warnings(log), 0);
    } else {
        ASSERT_EQ(Warnings(log), 1);
        EXPECT_NE(log.Lines()[0].text.find("silent"), std::string::npos);
    }
    // A backend on whatever came back takes voices either way.
    AudioBackend backend(std::move(device), SC_ASSETS_DIR);
    const auto v = backend.CreateVoice();
    AudioVoiceState s;
    s.clip = "sounds/click.wav";
    s.playing = true;
    s.playSerial = 1;
    // Even without an audible device the voice reports playing, so callers need no special case
    // for silence.
    EXPECT_TRUE(backend.Apply(v, s).playing);
}

}  // namespace
}  // namespace sc
