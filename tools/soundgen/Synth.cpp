/*
 * Provides the envelopes, harmonic sums, mixing, filtering and levelling that the recipes are
 * built from. AddAt, Filter and FadeEdges suit one-shots, which begin and end in silence;
 * AddWrapped, ProcessLoop, EchoLoop and LoopPhase treat the buffer as a circle, so that its end
 * runs into its start. Nothing is remembered between calls, so the caller sets the order of steps,
 * with Normalize after whatever changes the level.
 */
#include "tools/soundgen/Synth.h"

#include <algorithm>

namespace sc::soundgen {

double ExpDecay(double t, double seconds) {
    if (t < 0.0) return 0.0;
    return std::exp(-t / seconds);
}

double Adsr(double t, double length, double attack, double decay, double sustain, double release) {
    if (t < 0.0) return 0.0;
    double level;
    if (t < attack) {
        level = t / attack;
    } else if (t < attack + decay) {
        level = 1.0 - (1.0 - sustain) * ((t - attack) / decay);
    } else {
        level = sustain;
    }
    if (t > length) {
        // Release from wherever the note was when it let go.
        const double held = Adsr(length, length, attack, decay, sustain, release);
        const double r = (t - length) / release;
        return r >= 1.0 ? 0.0 : held * (1.0 - r) * (1.0 - r);
    }
    return level;
}

double SmoothStep(double x) {
    x = std::clamp(x, 0.0, 1.0);
    return x * x * (3.0 - 2.0 * x);
}

double Harmonics(double phase, double hz, const std::vector<double>& amps) {
    const double guard = kRate * 0.45;
    double sum = 0.0;
    for (std::size_t k = 1; k <= amps.size(); ++k) {
        if (hz * static_cast<double>(k) >= guard) break;
        sum += amps[k - 1] * std::sin(phase * static_cast<double>(k));
    }
    return sum;
}

std::vector<double> SawAmps(int count, double tilt) {
    std::vector<double> a(static_cast<std::size_t>(count));
    for (int k = 1; k <= count; ++k) a[static_cast<std::size_t>(k - 1)] = 1.0 / std::pow(k, tilt);
    return a;
}

std::vector<double> SquareAmps(int count, double tilt) {
    std::vector<double> a(static_cast<std::size_t>(count), 0.0);
    for (int k = 1; k <= count; k += 2) a[static_cast<std::size_t>(k - 1)] = 1.0 / std::pow(k, tilt);
    return a;
}

void AddWrapped(Samples& loop, std::size_t start, const Samples& part, double gain) {
    if (loop.empty()) return;
    const std::size_t n = loop.size();
    for (std::size_t i = 0; i < part.size(); ++i) loop[(start + i) % n] += part[i] * gain;
}

void AddAt(Samples& out, std::size_t start, const Samples& part, double gain) {
    for (std::size_t i = 0; i < part.size() && start + i < out.size(); ++i) out[start + i] += part[i] * gain;
}

void ProcessLoop(Samples& loop, const std::function<double(double)>& process) {
    // The first pass just warms up the state inside `process`; the second then starts as if the
    // loop had already played once.
    for (double x : loop) (void)process(x);
    for (double& x : loop) x = process(x);
}

void EchoLoop(Samples& loop, std::size_t delay, double feedback, double mix) {
    if (loop.empty() || delay == 0) return;
    const std::size_t n = loop.size();
    // Circular feedback: run enough laps that the echo tail has settled, like a loop that has
    // already been playing for a while.
    Samples wet(n, 0.0);
    for (int lap = 0; lap < 8; ++lap) {
        for (std::size_t i = 0; i < n; ++i) {
            // `delay % n` keeps the unsigned difference from going below zero: with n 10 and delay
            // 3, frame 1 reads frame 8. The echo settles for a feedback below 1.
            const std::size_t from = (i + n - delay % n) % n;
            wet[i] = (loop[from] + wet[from]) * feedback;
        }
    }
    for (std::size_t i = 0; i < n; ++i) loop[i] += wet[i] * mix;
}

void Filter(Samples& s, Biquad f) {
    for (double& x : s) x = f.Process(x);
}

std::vector<double> LoopPhase(std::size_t frames, const std::function<double(double)>& hz) {
    std::vector<double> phase(frames);
    double cycles = 0.0;
    for (std::size_t i = 0; i < frames; ++i) cycles += hz(static_cast<double>(i) / kRate) / kRate;
    // Stretches the pitch to a whole number of cycles, at least one: 100.3 cycles are scaled by
    // 100 / 100.3. `hz` runs twice per frame and must answer alike both times.
    const double scale = cycles > 0.0 ? std::max(1.0, std::round(cycles)) / cycles : 1.0;
    double acc = 0.0;
    for (std::size_t i = 0; i < frames; ++i) {
        phase[i] = kTwoPi * acc;
        acc += scale * hz(static_cast<double>(i) / kRate) / kRate;
        // Wrapping keeps precision, but the phase now jumps by a full turn, so only whole
        // multiples of it stay continuous.
        acc -= std::floor(acc);
    }
    return phase;
}

void FadeEdges(Samples& s, double inSeconds, double outSeconds) {
    const std::size_t in = std::min(Frames(inSeconds), s.size());
    const std::size_t out = std::min(Frames(outSeconds), s.size());
    for (std::size_t i = 0; i < in; ++i) s[i] *= static_cast<double>(i) / static_cast<double>(in);
    for (std::size_t i = 0; i < out; ++i) s[s.size() - 1 - i] *= static_cast<double>(i) / static_cast<double>(out);
}

void Normalize(Samples& s, double peak) {
    double m = 0.0;
    for (double x : s) m = std::max(m, std::abs(x));
    // Silence is left as it is, which avoids dividing by zero.
    if (m <= 1e-12) return;
    const double g = peak / m;
    for (double& x : s) x *= g;
}

}  // namespace sc::soundgen
