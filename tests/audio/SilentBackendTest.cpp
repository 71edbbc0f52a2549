// Without a sound card the voices keep their own time, so the game behaves as it does with one:
// a click still ends, a looping siren does not, the pause holds them.

#include <gtest/gtest.h>

#include "frontend/audio/AudioBackend.h"
#include "tests/audio/AudioTestSupport.h"

namespace sc {
namespace {

using namespace audiotest;

class SilentTest : public ::testing::Test {
protected:
    SilentTest() : backend(AudioDevice::OpenSilent(), SC_ASSETS_DIR) {
        backend.Clips().Insert("half", Sine(440.0, 0.5));
        voice = backend.CreateVoice();
        state.clip = "half";
        state.playing = true;
        state.playSerial = 1;
    }
    AudioBackend backend;
    AudioBackend::VoiceId voice;
    AudioVoiceState state;
};

TEST_F(SilentTest, NonLoopingClipEndsAfterItsLengthOverPitch) {
    struct Case {
        float pitch;
        double stillPlayingAt;
        double endedBy;
    };
    for (const Case c : {Case{1.0f, 0.45, 0.55}, Case{2.0f, 0.2, 0.3}, Case{0.5f, 0.95, 1.05}}) {
        SCOPED_TRACE(c.pitch);
        state.pitch = c.pitch;
        ++state.playSerial;
        ASSERT_TRUE(backend.Apply(voice, state).playing);
        backend.Update(c.stillPlayingAt);
        EXPECT_TRUE(backend.Status(voice).playing);
        backend.Update(c.endedBy - c.stillPlayingAt);
        EXPECT_FALSE(backend.Status(voice).playing);
        EXPECT_FALSE(backend.Apply(voice, state).playing);  // no restart without a new Play()
    }
}

TEST_F(SilentTest, LoopingClipRunsOnAndPauseHoldsTheClock) {
    state.loop = true;
    backend.Apply(voice, state);
    backend.Update(1.2);
    EXPECT_TRUE(backend.Status(voice).playing);
    EXPECT_NEAR(backend.Status(voice).time, 0.2, 1e-9);

    backend.SetPaused(true);
    backend.Update(10.0);
    EXPECT_TRUE(backend.Status(voice).paused);
    EXPECT_NEAR(backend.Status(voice).time, 0.2, 1e-9);
    backend.SetPaused(false);
    backend.Update(0.1);
    EXPECT_NEAR(backend.Status(voice).time, 0.3, 1e-9);
}

TEST_F(SilentTest, StopDisableAndMuteActAsOnARealDevice) {
    state.loop = true;
    backend.Apply(voice, state);
    state.mute = true;
    EXPECT_TRUE(backend.Apply(voice, state).playing);
    state.enabled = false;
    EXPECT_FALSE(backend.Apply(voice, state).playing);
    state.enabled = true;
    state.playing = false;
    EXPECT_FALSE(backend.Apply(voice, state).playing);
}

TEST_F(SilentTest, ShippedClipsLoadForTheirLengths) {
    LogCapture log;
    state.clip = "sounds/click.wav";
    ++state.playSerial;
    EXPECT_TRUE(backend.Apply(voice, state).playing);
    backend.Update(0.1);  // the click is 60 ms long
    EXPECT_FALSE(backend.Status(voice).playing);
    // Bare names find the clip under sounds/ too.
    state.clip = "siren_wail";
    ++state.playSerial;
    EXPECT_TRUE(backend.Apply(voice, state).playing);
    EXPECT_EQ(Warnings(log), 0);
    EXPECT_EQ(backend.Clips().LoadedCount(), 3u);
}

}  // namespace
}  // namespace sc
