// A sound emitter's state. The desktop audio back end plays what this says;
// headless runs advance playback time so "is it still playing" stays true to the clip.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Reflect.h"

namespace sc {

class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1;
    float pitch = 1;
    bool mute = false;
    bool loop = false;
    bool playOnAwake = true;
    float spatialBlend = 0;  // 0: heard the same everywhere; 1: fully 3D
    float minDistance = 1;
    float maxDistance = 500;
    // Heard at the music volume instead of the effects volume (the player's settings); set by
    // code, not by content.
    bool music = false;

    template <class V>
    void Reflect(V& v) {
        v.Field("clip", clip);
        v.Field("volume", volume);
        v.Field("pitch", pitch);
        v.Field("mute", mute);
        v.Field("loop", loop);
        v.Field("playOnAwake", playOnAwake);
        v.Field("spatialBlend", spatialBlend);
        v.Field("minDistance", minDistance);
        v.Field("maxDistance", maxDistance);
        v.Operation("Play", &AudioSource::Play);
        v.Operation("Stop", &AudioSource::Stop);
        v.Operation("Pause", &AudioSource::Pause);
        v.Operation("UnPause", &AudioSource::UnPause);
    }

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    void PlayOneShot(std::shared_ptr<AudioClip> c, float volumeScale = 1);

    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    float time() const { return time_; }  // seconds into the clip

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Every enabled source on an active object, for the back end.
    static const std::vector<AudioSource*>& All();

    struct OneShot {
        uint64_t id;
        std::shared_ptr<AudioClip> clip;
        float volumeScale;
        float time = 0;
    };
    const std::vector<OneShot>& oneShots() const { return oneShots_; }
    // Bumped on every Play so a back end knows to restart its voice.
    uint64_t playCount() const { return playCount_; }

    // Called by the audio system each frame with unscaled seconds.
    void Advance(float seconds);

private:
    bool playing_ = false;
    bool paused_ = false;
    float time_ = 0;
    uint64_t playCount_ = 0;
    uint64_t nextShot_ = 1;
    std::vector<OneShot> oneShots_;
};

}  // namespace sc
