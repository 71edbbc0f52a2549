/*
 * Models playback as flags and a clock rather than producing sound. Enabled sources put themselves
 * in a list kept by the engine, and Advance moves their clocks and retires what has finished.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace sc {
namespace {
struct EnabledSources {
    std::vector<AudioSource*> list;
};
std::vector<AudioSource*>& Enabled() { return Engine::Current().Service<EnabledSources>().list; }
}  // namespace

const std::vector<AudioSource*>& AudioSource::All() { return Enabled(); }

void AudioSource::Play() {
    playing_ = clip != nullptr;
    paused_ = false;
    time_ = 0;
    ++playCount_;
}

void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
    time_ = 0;
}

void AudioSource::Pause() {
    if (playing_) paused_ = true;
}

void AudioSource::UnPause() { paused_ = false; }

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> c, float volumeScale) {
    if (!c || !isActiveAndEnabled()) return;
    oneShots_.push_back({nextShot_++, std::move(c), volumeScale, 0});
}

void AudioSource::OnEnable() {
    Enabled().push_back(this);
    // OnDisable clears playing_, so a source that is enabled again starts its clip from zero.
    if (playOnAwake && clip && !playing_) Play();
}

void AudioSource::OnDisable() {
    std::erase(Enabled(), this);
    playing_ = false;
    paused_ = false;
    oneShots_.clear();
}

void AudioSource::OnDestroy() { std::erase(Enabled(), this); }

void AudioSource::Advance(float seconds) {
    // A negative pitch holds the clock still instead of running it backwards.
    float rate = std::max(0.0f, pitch);
    if (playing_ && !paused_ && clip) {
        time_ += seconds * rate;
        float len = clip->length();
        if (len <= 0) {
            playing_ = false;
        } else if (time_ >= len) {
            if (loop)
                time_ = Mathf::Repeat(time_, len);
            else
                Stop();
        }
    }
    // One-shots run on through Pause and Stop and do not loop. Their clip needs no null check
    // because PlayOneShot refuses null.
    for (auto& s : oneShots_) s.time += seconds * rate;
    std::erase_if(oneShots_, [](const OneShot& s) { return s.time >= s.clip->length(); });
}

}  // namespace sc
