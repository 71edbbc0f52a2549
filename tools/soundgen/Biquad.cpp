/*
 * Works out low-pass, high-pass and band-pass filters and runs them one sample at a time. The
 * factories share the terms from Prepare and divide by a0 up front, so Process needs no division.
 * Process carries its last two inputs and outputs from call to call, so each signal needs its own
 * filter and its samples in order.
 */
#include "tools/soundgen/Biquad.h"

#include <algorithm>
#include <cmath>

#include "tools/soundgen/Synth.h"

namespace sc::soundgen {
namespace {
struct Coeffs {
    double w, cw, alpha;
};
Coeffs Prepare(double hz, double q) {
    // Stays below half the sample rate, where the sine, and alpha with it, would fall to zero.
    hz = std::clamp(hz, 10.0, kRate * 0.49);
    const double w = kTwoPi * hz / kRate;
    return {w, std::cos(w), std::sin(w) / (2.0 * std::max(q, 0.05))};
}
}  // namespace

Biquad Biquad::LowPass(double hz, double q) {
    const Coeffs c = Prepare(hz, q);
    const double a0 = 1.0 + c.alpha;
    Biquad f;
    f.b0_ = (1.0 - c.cw) / 2.0 / a0;
    f.b1_ = (1.0 - c.cw) / a0;
    f.b2_ = f.b0_;
    f.a1_ = -2.0 * c.cw / a0;
    f.a2_ = (1.0 - c.alpha) / a0;
    return f;
}

Biquad Biquad::HighPass(double hz, double q) {
    const Coeffs c = Prepare(hz, q);
    const double a0 = 1.0 + c.alpha;
    Biquad f;
    f.b0_ = (1.0 + c.cw) / 2.0 / a0;
    f.b1_ = -(1.0 + c.cw) / a0;
    f.b2_ = f.b0_;
    f.a1_ = -2.0 * c.cw / a0;
    f.a2_ = (1.0 - c.alpha) / a0;
    return f;
}

Biquad Biquad::BandPass(double hz, double q) {
    const Coeffs c = Prepare(hz, q);
    const double a0 = 1.0 + c.alpha;
    Biquad f;
    f.b0_ = c.alpha / a0;
    f.b1_ = 0.0;
    f.b2_ = -c.alpha / a0;
    f.a1_ = -2.0 * c.cw / a0;
    f.a2_ = (1.0 - c.alpha) / a0;
    return f;
}

double Biquad::Process(double x) {
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    // The older sample moves first; the other way round, both slots would hold x.
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
}

}  // namespace sc::soundgen
