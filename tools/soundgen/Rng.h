#pragma once
// Seeded noise for the sound generator.

#include <cstdint>

namespace sc::soundgen {

// xorshift64*: our own generator, so no library change can alter the assets.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed ? seed : 0x9E3779B97F4A7C15ull) {}
    std::uint64_t Next() {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return state_ * 2685821657736338717ull;
    }
    double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }  // [0,1)
    double Bipolar() { return Unit() * 2.0 - 1.0; }                                           // [-1,1)
    double Range(double lo, double hi) { return lo + (hi - lo) * Unit(); }

private:
    std::uint64_t state_;
};

}  // namespace sc::soundgen
