/*
 * Makes 16-bit sine tones and measures rendered audio, so that tests can judge sound by numbers.
 * Rendered audio arrives as interleaved stereo floats; one channel is taken out of it first, and
 * its loudness, pitch or power at a chosen frequency is then worked out from the plain list of
 * samples. A last helper counts logged warnings. The functions share no state and can be called in
 * any order.
 */
#pragma once
// Tones to play and measures of what came out.

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/audio/WavData.h"

namespace sc::audiotest {

constexpr double kPi = 3.14159265358979323846;

inline WavData Sine(double hz, double seconds, int rate = 44100, double amplitude = 0.5) {
    WavData w;
    w.sampleRate = rate;
    w.channels = 1;
    const auto n = static_cast<std::size_t>(std::lround(seconds * rate));
    w.samples.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        w.samples[i] = static_cast<std::int16_t>(
            std::lround(amplitude * 32767.0 * std::sin(2.0 * kPi * hz * static_cast<double>(i) / rate)));
    return w;
}

// One channel (0 left, 1 right) of interleaved stereo, from frame `skip` on.
inline std::vector<float> Channel(const std::vector<float>& stereo, int channel, std::size_t skip = 0) {
    std::vector<float> out;
    for (std::size_t i = skip * 2 + static_cast<std::size_t>(channel); i < stereo.size(); i += 2)
        out.push_back(stereo[i]);
    return out;
}

inline double Rms(const std::vector<float>& x) {
    // An empty input counts as silence; dividing by its size would give NaN.
    if (x.empty()) return 0.0;
    double s = 0.0;
    for (float v : x) s += static_cast<double>(v) * v;
    return std::sqrt(s / static_cast<double>(x.size()));
}

// Frequency from upward zero crossings, interpolated between samples.
inline double ZeroCrossingHz(const std::vector<float>& x, int rate) {
    double first = -1.0, last = -1.0;
    int crossings = 0;
    for (std::size_t i = 1; i < x.size(); ++i) {
        if (x[i - 1] < 0.0f && x[i] >= 0.0f) {
            // The line from x[i - 1] to x[i] meets zero here: -0.25 then 0.75 gives -0.25 / -1.0,
            // a quarter of a sample past i - 1.
            const double at = static_cast<double>(i - 1) + x[i - 1] / static_cast<double>(x[i - 1] - x[i]);
            if (first < 0.0) first = at;
            last = at;
            ++crossings;
        }
    }
    if (crossings < 2) return 0.0;
    // Five crossings enclose four whole periods, hence the one less.
    return (crossings - 1) * rate / (last - first);
}

// Power at one frequency (Goertzel), normalised by length.
inline double PowerAt(const std::vector<float>& x, double hz, int rate) {
    const double w = 2.0 * kPi * hz / rate;
    const double c = 2.0 * std::cos(w);
    double s1 = 0.0, s2 = 0.0;
    for (float v : x) {
        const double s0 = v + c * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    const double p = s1 * s1 + s2 * s2 - c * s1 * s2;
    // Over many periods a sine of amplitude A at hz comes out near A²/4, whatever the length.
    return p / (static_cast<double>(x.size()) * static_cast<double>(x.size()));
}

// Warning lines among those captured.
inline int Warnings(const LogCapture& log) {
    int n = 0;
    for (const LogLine& l : log.Lines()) n += l.level == LogLevel::Warning;
    return n;
}

}  // namespace sc::audiotest
