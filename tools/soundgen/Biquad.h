#pragma once
// Second-order filter for the sound generator.

namespace sc::soundgen {

// RBJ biquad; direct form I.
class Biquad {
public:
    static Biquad LowPass(double hz, double q);
    static Biquad HighPass(double hz, double q);
    static Biquad BandPass(double hz, double q);  // 0 dB peak gain
    double Process(double x);
    void Reset() { x1_ = x2_ = y1_ = y2_ = 0.0; }
    // Takes another filter's coefficients and keeps this one's state: a glide without a click.
    void Retune(const Biquad& shape) {
        b0_ = shape.b0_;
        b1_ = shape.b1_;
        b2_ = shape.b2_;
        a1_ = shape.a1_;
        a2_ = shape.a2_;
    }

private:
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

}  // namespace sc::soundgen
