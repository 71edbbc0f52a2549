// A sound loaded from a WAV file under assets/ (see WavReader for the encodings taken).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sc {

class AudioClip {
public:
    // path relative to the assets folder ("sounds/click.wav") or absolute.
    static std::shared_ptr<AudioClip> Load(const std::string& path, std::string& error);
    // A clip made in code (tests, tools).
    static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<int16_t> samples, int frequency,
                                                  int channels = 1);

    const std::string& Path() const { return path_; }
    const std::string& name() const { return name_; }
    float length() const { return frequency_ > 0 ? static_cast<float>(frames()) / frequency_ : 0.0f; }
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }
    size_t frames() const { return channels_ > 0 ? sampleCount_ / static_cast<size_t>(channels_) : 0; }
    // Interleaved 16-bit samples; a released clip reads its file again for them.
    const std::vector<int16_t>& samples() const;
    // A clip loaded from a file holds no samples until they are asked for, and the sound output
    // keeps its own copy (or plays nothing), so it lets them go again once handed over. A clip
    // made in code keeps them.
    void ReleaseSamples();
    bool SamplesReleased() const { return released_; }

private:
    std::string path_, name_, file_;
    mutable std::vector<int16_t> samples_;
    size_t sampleCount_ = 0;
    mutable bool released_ = false;
    int frequency_ = 0;
    int channels_ = 0;
};

}  // namespace sc
