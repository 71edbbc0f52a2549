#pragma once
// Mirrors the scene's sound onto the audio backend once a frame: every enabled AudioSource on an
// active object gets a voice (and one more for each of its one-shots), the enabled AudioListener
// places the ears, and the listener's global pause holds everything.
//
// The engine's sources keep their own play state and clock; this only makes OpenAL follow them.
// Attach it to the engine after AudioSystem so it sees each frame's final state.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/Engine.h"
#include "frontend/audio/AudioBackend.h"

namespace sc {

class AudioClip;

class SceneAudio : public EngineSubsystem {
public:
    explicit SceneAudio(AudioBackend& backend);
    ~SceneAudio() override;
    SceneAudio(const SceneAudio&) = delete;
    SceneAudio& operator=(const SceneAudio&) = delete;

    void Attach(Engine& engine);
    void Detach();

    // One frame's mirror; `unscaledDelta` moves silent voices' clocks.
    void Sync(double unscaledDelta);
    void EndFrame() override;

    std::size_t MirroredSources() const { return mirrors_.size(); }

private:
    struct Shot {
        AudioBackend::VoiceId voice = 0;
        AudioVoiceState state;
    };
    // Kept from frame to frame so a warmed-up frame allocates nothing.
    struct Mirror {
        AudioBackend::VoiceId voice = 0;
        AudioVoiceState state;
        std::map<std::uint64_t, Shot> shots;  // by one-shot id
        bool seen = false;
    };
    struct ClipName {
        std::weak_ptr<AudioClip> owner;
        std::string key;
    };

    // The backend's name for an engine clip, uploading its samples the first time.
    const std::string& ClipKey(const std::shared_ptr<AudioClip>& clip);

    AudioBackend& backend_;
    Engine* engine_ = nullptr;
    std::unordered_map<std::uint64_t, Mirror> mirrors_;  // by the source's handle (slot, generation)
    std::unordered_map<const AudioClip*, ClipName> clipNames_;
    std::uint64_t generated_ = 0;
    AudioListenerState listener_;
};

}  // namespace sc
