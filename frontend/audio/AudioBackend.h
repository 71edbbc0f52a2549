#pragma once
// OpenAL Soft playback for the scene's sound sources. Each source of the scene gets a voice; every
// frame the front end hands each voice the source's state (clip, play, stop, pause, loop, volume,
// pitch, mute, enabled, position) and reads back whether it still plays. The listener and the
// global pause are set the same way.
//
// On a silent device the voices keep time on their own clock, so a clip still ends when it would
// have ended and the game behaves the same with or without a sound card.
//
// The world is left-handed (z forward) and OpenAL right-handed: z is negated here and nowhere else.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "frontend/audio/AudioClipCache.h"
#include "frontend/audio/AudioDevice.h"
#include "frontend/audio/AudioVoiceState.h"

namespace sc {

class AudioBackend {
public:
    using VoiceId = std::uint32_t;  // 0 is never a voice

    AudioBackend(std::unique_ptr<AudioDevice> device, std::filesystem::path assetsRoot);
    ~AudioBackend();
    AudioBackend(const AudioBackend&) = delete;
    AudioBackend& operator=(const AudioBackend&) = delete;

    bool Audible() const { return device_->Audible(); }
    AudioDevice& Device() { return *device_; }
    AudioClipCache& Clips() { return *clips_; }

    VoiceId CreateVoice();
    void DestroyVoice(VoiceId id);
    std::size_t VoiceCount() const;

    // Makes the voice do what `state` says and returns what it is doing.
    AudioVoiceStatus Apply(VoiceId id, const AudioVoiceState& state);
    AudioVoiceStatus Status(VoiceId id) const;

    void SetListener(const AudioListenerState& listener);
    // Holds every voice where it is; voices started meanwhile wait too.
    void SetPaused(bool paused);
    bool Paused() const { return paused_; }

    // Once a frame, with the unscaled frame time: notes clips that ended and, on a silent device,
    // moves the voices' own clocks.
    void Update(double unscaledDelta);

private:
    enum class Phase { Idle, Playing, Ended };
    struct Voice {
        bool used = false;
        std::uint32_t generation = 0;
        unsigned int source = 0;  // 0: no OpenAL source (silent device, or none left)
        std::string clipName;
        const CachedClip* clip = nullptr;
        Phase phase = Phase::Idle;
        bool wanted = false;  // enabled, told to play, with a clip
        std::uint32_t playSerial = 0;
        bool ownPause = false;
        bool held = false;  // currently held by a pause
        bool loop = false;
        float pitch = 1.0f;
        double clock = 0.0;  // silent clock, seconds into the clip
        // What was last handed to OpenAL, to skip unchanged calls.
        float gain = -1.0f, alPitch = -1.0f;
        int alLoop = -1, relative = -1;
        AudioPoint position{1e30f, 0, 0};
        float refDistance = -1.0f, maxDistance = -1.0f;
    };

    Voice* Find(VoiceId id);
    const Voice* Find(VoiceId id) const;
    void Start(Voice& v);
    void Stop(Voice& v);
    void SyncHold(Voice& v);
    void Poll(Voice& v);
    AudioVoiceStatus StatusOf(const Voice& v) const;

    std::unique_ptr<AudioDevice> device_;
    std::unique_ptr<AudioClipCache> clips_;
    std::vector<Voice> voices_;
    bool paused_ = false;
    bool warnedSources_ = false;
    bool warnedDisconnect_ = false;
};

}  // namespace sc
