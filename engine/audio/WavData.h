#pragma once
// Decoded PCM: what a WAV file holds, as 16-bit samples ready for an OpenAL buffer.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sc {

struct WavData {
    int sampleRate = 0;
    int channels = 0;                   // 1 or 2
    std::vector<std::int16_t> samples;  // interleaved when stereo

    std::size_t Frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
    double Seconds() const { return sampleRate > 0 ? static_cast<double>(Frames()) / sampleRate : 0.0; }
};

}  // namespace sc
