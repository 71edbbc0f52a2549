#include "engine/audio/AudioClip.h"

#include <map>

#include "engine/audio/WavReader.h"
#include "engine/core/ProjectSettings.h"

namespace sc {

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path, std::string& error) {
    // Clips are shared: every source naming the same file plays the same samples.
    static std::map<std::string, std::weak_ptr<AudioClip>> cache;
    if (auto it = cache.find(path); it != cache.end())
        if (auto c = it->second.lock()) return c;
    std::string file = path.starts_with("/") ? path : ProjectSettings::AssetsDir() + "/" + path;
    std::optional<WavData> wav = WavReader::Load(file, error);
    if (!wav) return nullptr;
    auto clip = std::make_shared<AudioClip>();
    clip->samples_ = std::move(wav->samples);
    clip->sampleCount_ = clip->samples_.size();
    clip->file_ = file;
    clip->frequency_ = wav->sampleRate;
    clip->channels_ = wav->channels;
    clip->path_ = path;
    size_t slash = path.find_last_of('/');
    clip->name_ = path.substr(slash == std::string::npos ? 0 : slash + 1);
    if (auto dot = clip->name_.rfind('.'); dot != std::string::npos) clip->name_.resize(dot);
    // The file was read whole to check it; its samples wait on disk until something plays them
    // (a level loads many more sounds than a ride plays).
    clip->ReleaseSamples();
    cache[path] = clip;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<int16_t> samples, int frequency,
                                                  int channels) {
    auto c = std::make_shared<AudioClip>();
    c->name_ = name;
    c->path_ = "generated:" + name;
    c->samples_ = std::move(samples);
    c->sampleCount_ = c->samples_.size();
    c->frequency_ = frequency;
    c->channels_ = channels;
    return c;
}

const std::vector<int16_t>& AudioClip::samples() const {
    if (released_) {
        std::string error;
        std::optional<WavData> wav = WavReader::Load(file_, error);
        // The same file as before, or silence rather than other samples.
        if (wav && wav->channels == channels_ && wav->sampleRate == frequency_ && wav->samples.size() == sampleCount_)
            samples_ = std::move(wav->samples);
        else
            samples_.assign(sampleCount_, 0);
        released_ = false;
    }
    return samples_;
}

void AudioClip::ReleaseSamples() {
    if (file_.empty()) return;
    std::vector<int16_t>().swap(samples_);
    released_ = true;
}

}  // namespace sc
