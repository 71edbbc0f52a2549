/*
 * Builds a complete WAV image in memory: a 44-byte header whose sizes are worked out from the
 * sample count up front, then the samples, with every number appended low byte first whatever the
 * host's byte order.
 */
#include "tools/soundgen/WavEncoder.h"

#include <algorithm>
#include <cmath>

namespace sc::soundgen {
namespace {
void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<std::uint8_t>& b, std::uint16_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void PutTag(std::vector<std::uint8_t>& b, const char* tag) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(tag[i]));
}
}  // namespace

std::vector<std::uint8_t> WavEncoder::Encode(const Samples& samples, int sampleRate) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<std::uint8_t> b;
    b.reserve(44 + dataBytes);
    PutTag(b, "RIFF");
    // The RIFF size leaves out its own tag and length field, so 44 - 8 = 36 header bytes count.
    Put32(b, 36 + dataBytes);
    PutTag(b, "WAVE");
    PutTag(b, "fmt ");
    Put32(b, 16);
    Put16(b, 1);  // PCM
    Put16(b, 1);  // mono
    Put32(b, static_cast<std::uint32_t>(sampleRate));
    Put32(b, static_cast<std::uint32_t>(sampleRate) * 2);
    Put16(b, 2);
    Put16(b, 16);
    PutTag(b, "data");
    Put32(b, dataBytes);
    for (double x : samples) {
        const double v = std::round(std::clamp(x, -1.0, 1.0) * 32767.0);
        // Goes through int16_t because converting a negative double straight to an unsigned type
        // is undefined; -1.0 becomes -32767, stored as bytes 01 80.
        Put16(b, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    }
    return b;
}

}  // namespace sc::soundgen
