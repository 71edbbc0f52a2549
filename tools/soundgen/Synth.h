#pragma once
// Small offline synthesis kit for the sound generator: a seeded noise source, filters, band-limited
// oscillators and the helpers that keep loops seamless. Everything is plain double maths with fixed
// seeds, so two runs give the same samples bit for bit.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "tools/soundgen/Biquad.h"
#include "tools/soundgen/Rng.h"

namespace sc::soundgen {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

using Samples = std::vector<double>;

inline std::size_t Frames(double seconds) { return static_cast<std::size_t>(std::lround(seconds * kRate)); }
inline double MidiHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// Envelope shapes; t in seconds from the note start.
double ExpDecay(double t, double seconds);  // 1 at t=0, e^-1 after `seconds`
double Adsr(double t, double length, double attack, double decay, double sustain, double release);
double SmoothStep(double x);  // 0..1 clamp with an eased curve

// Sum of harmonics k = 1.. of amplitude amps[k-1] at phase `phase` (radians), skipping those above
// the Nyquist guard for fundamental `hz`; keeps bright tones from aliasing at 22 kHz.
double Harmonics(double phase, double hz, const std::vector<double>& amps);
std::vector<double> SawAmps(int count, double tilt = 1.0);     // 1/k^tilt
std::vector<double> SquareAmps(int count, double tilt = 1.0);  // odd harmonics only

// Adds `part` into `loop` starting at `start`, wrapping past the end: note tails ring into the
// loop's beginning, so the loop joins without a click.
void AddWrapped(Samples& loop, std::size_t start, const Samples& part, double gain = 1.0);
// Adds `part` at `start`, cut at the end of `out` (one-shot clips).
void AddAt(Samples& out, std::size_t start, const Samples& part, double gain = 1.0);

// Runs a stateful process (filter, echo) over a loop twice and keeps the second pass, so the state
// at the loop's start equals the state at its end.
void ProcessLoop(Samples& loop, const std::function<double(double)>& process);
// Feedback echo on a loop (circular), delay in frames.
void EchoLoop(Samples& loop, std::size_t delay, double feedback, double mix);
// Filters a one-shot clip in place.
void Filter(Samples& s, Biquad f);

// Phase track (radians) of a tone whose frequency follows `hz(t)` over a loop of `frames`, scaled a
// hair so the loop holds a whole number of cycles and the wave closes on itself.
std::vector<double> LoopPhase(std::size_t frames, const std::function<double(double)>& hz);

// Fades the first and last `seconds` of a one-shot clip (no click at either end).
void FadeEdges(Samples& s, double inSeconds, double outSeconds);
// Scales so the largest magnitude is `peak` (no-op on silence).
void Normalize(Samples& s, double peak);
// Soft saturation, for grit on engines and sirens.
inline double SoftClip(double x) { return std::tanh(x); }

}  // namespace sc::soundgen
