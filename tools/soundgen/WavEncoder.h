#pragma once
// Writes 16-bit PCM mono RIFF/WAVE bytes: the one format every loader and tool reads.

#include <cstdint>
#include <vector>

#include "tools/soundgen/Synth.h"

namespace sc::soundgen {

class WavEncoder {
public:
    // Samples are clamped to [-1, 1] and rounded to the nearest 16-bit step (no dither: the output
    // must be the same on every run).
    static std::vector<std::uint8_t> Encode(const Samples& samples, int sampleRate);
};

}  // namespace sc::soundgen
