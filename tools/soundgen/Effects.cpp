// One-shot effects: interface clicks, the countdown beep, guns, reload, impacts and the explosion.

#include <algorithm>

#include "tools/soundgen/Clips.h"

namespace sc::soundgen {
namespace {

// White noise in [-1, 1). The generator starts afresh from `seed` on each call, so equal seeds
// give equal samples; layers meant to sound independent need different seeds.
Samples Noise(std::uint64_t seed, double seconds) {
    Rng rng(seed);
    Samples out(Frames(seconds));
    for (double& x : out) x = rng.Bipolar();
    return out;
}

// Noise through a filter whose cutoff glides from `fromHz` to `toHz` (exponentially, over `glide`).
Samples SweptNoise(std::uint64_t seed, double seconds, double fromHz, double toHz, double glide, double q) {
    Samples n = Noise(seed, seconds);
    Samples out(n.size());
    Biquad f = Biquad::LowPass(fromHz, q);
    for (std::size_t i = 0; i < n.size(); ++i) {
        // The cutoff is recomputed once every 32 samples, which saves work while the steps stay
        // small. `glide` is a time constant, not an end time: from 4000 to 150 Hz with 0.25, the
        // cutoff after 0.25 s is still 150 + 3850 * 0.37, about 1570 Hz.
        if (i % 32 == 0) {
            const double t = static_cast<double>(i) / kRate;
            const double hz = toHz + (fromHz - toHz) * ExpDecay(t, glide);
            f.Retune(Biquad::LowPass(hz, q));
        }
        out[i] = f.Process(n[i]);
    }
    return out;
}

// A body thump: a sine that drops in pitch.
Samples Thump(double fromHz, double toHz, double drop, double decay, double seconds) {
    Samples out(Frames(seconds));
    double phase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The pitch moves, so the phase is summed step by step; putting a changing frequency
        // straight into sin(2 * pi * f * t) would bend the pitch wrongly.
        phase += kTwoPi * (toHz + (fromHz - toHz) * ExpDecay(t, drop)) / kRate;
        out[i] = std::sin(phase) * ExpDecay(t, decay);
    }
    FadeEdges(out, 0.0, std::min(0.03, seconds * 0.3));
    return out;
}

// A struck metal part: a few inharmonic partials that ring briefly.
Samples Ping(double hz, double decay, double seconds) {
    const double ratios[] = {1.0, 2.76, 5.4, 8.93};
    const double gains[] = {1.0, 0.6, 0.35, 0.2};
    Samples out(Frames(seconds));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        double v = 0.0;
        for (int k = 0; k < 4; ++k) {
            // Partials near half the sample rate would fold back as false tones. The ratios rise,
            // so the first one over the limit ends the loop.
            if (hz * ratios[k] >= kRate * 0.45) break;
            v += gains[k] * std::sin(kTwoPi * hz * ratios[k] * t) * ExpDecay(t, decay / (1.0 + k));
        }
        out[i] = v;
    }
    FadeEdges(out, 0.0, std::min(0.03, seconds * 0.3));
    return out;
}

// Multiplies by a decay, and by a linear rise when `attack` is above zero. With the default of 0
// the sound starts at full level, and the test keeps t / attack from dividing by zero.
void Shape(Samples& s, double decay, double attack = 0.0) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        s[i] *= ExpDecay(t, decay) * (attack > 0.0 ? std::min(1.0, t / attack) : 1.0);
    }
}

// A mechanical click: a high tick of noise and a small ring.
Samples MechClick(std::uint64_t seed, double hz, double weight) {
    Samples tick = Noise(seed, 0.08);
    Filter(tick, Biquad::HighPass(2500.0, 0.8));
    Shape(tick, 0.004);
    Samples ring = Ping(hz, 0.02, 0.08);
    Samples body = Thump(260.0, 140.0, 0.01, 0.015, 0.08);
    // The three layers last 0.08 s alike, so the length of `tick` fits them. `weight` scales just
    // the low thump, which makes a part sound heavier without changing its tick or ring.
    Samples out(tick.size(), 0.0);
    AddAt(out, 0, tick, 0.8);
    AddAt(out, 0, ring, 0.35);
    AddAt(out, 0, body, 0.5 * weight);
    return out;
}

// A gunshot: crack, body, thump and a room tail. `size` stretches everything for bigger guns.
Samples Shot(std::uint64_t seed, double size, double crack, double tailSeconds) {
    const double seconds = tailSeconds + 0.05;
    Samples out(Frames(seconds), 0.0);
    // The crack keeps its 30 ms at any `size`, and `tailSeconds` sets how long the tail lasts. One
    // shot uses up three seeds: `seed`, `seed` + 1 and `seed` + 2.
    Samples c = Noise(seed, 0.03);
    Filter(c, Biquad::HighPass(1800.0, 0.7));
    Shape(c, 0.004);
    AddAt(out, 0, c, crack);
    Samples body = SweptNoise(seed + 1, 0.4 * size, 5000.0, 600.0, 0.03 * size, 0.8);
    Shape(body, 0.045 * size);
    AddAt(out, 0, body, 1.3);
    AddAt(out, 0, Thump(170.0 / size, 55.0 / size, 0.02 * size, 0.06 * size, 0.4 * size), 0.9);
    Samples tail = SweptNoise(seed + 2, seconds, 1500.0, 300.0, 0.1 * size, 0.7);
    // The time constant is 0.3 of the tail, so after `tailSeconds` about 4% is left for the
    // caller's FadeEdges to take to zero.
    Shape(tail, tailSeconds * 0.3, 0.01);
    AddAt(out, Frames(0.01), tail, 0.5);
    return out;
}

}  // namespace

Samples MakeClick() {
    Samples out(Frames(0.06), 0.0);
    Samples tick = Noise(1, 0.06);
    Filter(tick, Biquad::BandPass(3500.0, 1.2));
    Shape(tick, 0.003);
    AddAt(out, 0, tick, 1.0);
    Samples tone(out.size());
    for (std::size_t i = 0; i < tone.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        tone[i] = std::sin(kTwoPi * 1600.0 * t) * ExpDecay(t, 0.008);
    }
    AddAt(out, 0, tone, 0.6);
    FadeEdges(out, 0.0005, 0.01);
    // Normalize comes last because the layers add up to a peak not known beforehand and the fades
    // may lower it; in this order the loudest sample ends at 0.7.
    Normalize(out, 0.7);
    return out;
}

Samples MakeCountdownBeep() {
    // One beep a second: the clip loops while the countdown warning runs.
    Samples out(static_cast<std::size_t>(kRate), 0.0);
    const auto amps = SquareAmps(9, 1.6);
    // 0.14 s is the 0.11 s note plus its 0.03 s release, so the envelope has reached zero when the
    // loop stops. It also starts at zero, so no FadeEdges is needed, and the rest of the second
    // stays silent.
    for (std::size_t i = 0; i < Frames(0.14); ++i) {
        const double t = static_cast<double>(i) / kRate;
        out[i] = (0.6 * std::sin(kTwoPi * 880.0 * t) + 0.4 * Harmonics(kTwoPi * 880.0 * t, 880.0, amps)) *
                 Adsr(t, 0.11, 0.004, 0.03, 0.8, 0.03);
    }
    Normalize(out, 0.6);
    return out;
}

Samples MakePistol() {
    Samples out = Shot(20, 1.0, 1.0, 0.35);
    FadeEdges(out, 0.001, 0.05);
    Normalize(out, 0.9);
    return out;
}

Samples MakeRifle() {
    Samples out = Shot(30, 1.15, 1.6, 0.55);
    // The bolt cycling right after the shot.
    AddAt(out, Frames(0.09), MechClick(33, 3100.0, 0.4), 0.12);
    FadeEdges(out, 0.001, 0.06);
    Normalize(out, 0.92);
    return out;
}

Samples MakeShotgun() {
    Samples out = Shot(40, 1.7, 1.1, 0.8);
    // A spread of pellets: a second, rougher layer of noise.
    Samples spray = SweptNoise(44, 0.3, 7000.0, 1200.0, 0.05, 0.6);
    Shape(spray, 0.05, 0.002);
    AddAt(out, Frames(0.004), spray, 0.6);
    FadeEdges(out, 0.001, 0.08);
    Normalize(out, 0.95);
    return out;
}

Samples MakeReload() {
    Samples out(Frames(1.0), 0.0);
    AddAt(out, Frames(0.04), MechClick(50, 2300.0, 1.0), 0.8);  // magazine released
    Samples slide = Noise(51, 0.18);
    Filter(slide, Biquad::BandPass(1800.0, 0.8));
    for (std::size_t i = 0; i < slide.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Half a sine wave over the 0.18 s: silent at both ends and loudest at 0.09 s, so the drag
        // needs no fades of its own. With the gain of 0.5 below, the noise is scaled by at most
        // 0.25.
        slide[i] *= std::sin(kPi * t / 0.18) * 0.5;
    }
    AddAt(out, Frames(0.22), slide, 0.5);                       // magazine drawn out
    AddAt(out, Frames(0.52), MechClick(52, 1900.0, 1.4), 1.0);  // new magazine seated
    AddAt(out, Frames(0.75), MechClick(53, 2900.0, 0.8), 0.8);  // slide pulled
    AddAt(out, Frames(0.83), MechClick(54, 2600.0, 1.2), 0.9);  // and let go
    FadeEdges(out, 0.001, 0.05);
    Normalize(out, 0.8);
    return out;
}

Samples MakeSmg() {
    // Small and snappy, short tail: it fires ten a second.
    Samples out = Shot(60, 0.75, 1.4, 0.2);
    AddAt(out, Frames(0.04), MechClick(61, 3600.0, 0.3), 0.1);
    FadeEdges(out, 0.001, 0.04);
    Normalize(out, 0.85);
    return out;
}

Samples MakeAssaultRifle() {
    Samples out = Shot(70, 1.25, 1.9, 0.5);
    AddAt(out, Frames(0.07), MechClick(71, 2800.0, 0.5), 0.14);
    FadeEdges(out, 0.001, 0.06);
    Normalize(out, 0.92);
    return out;
}

Samples MakeMarksmanRifle() {
    // A hard supersonic crack, a big body and a long echo down the street.
    Samples out = Shot(80, 1.6, 2.6, 1.2);
    // The echo is a smaller, duller shot: its crack is 0.6 against 2.6. It lasts 0.65 s from 0.32
    // s on, so it ends at 0.97 s, inside the 1.25 s of the main shot.
    Samples echo = Shot(81, 1.3, 0.6, 0.6);
    AddAt(out, Frames(0.32), echo, 0.25);
    FadeEdges(out, 0.001, 0.1);
    Normalize(out, 0.95);
    return out;
}

Samples MakeReloadShotgun() {
    Samples out(Frames(1.4), 0.0);
    // Clicks at 0.1, 0.4 and 0.7 s. Each has its own seed, 90 to 92, so their noise differs while
    // the pitch stays the same.
    for (int k = 0; k < 3; ++k) AddAt(out, Frames(0.1 + 0.3 * k), MechClick(90 + k, 1700.0, 1.3), 0.8);  // shells in
    AddAt(out, Frames(1.05), MechClick(94, 1200.0, 1.8), 1.0);  // pump back
    AddAt(out, Frames(1.2), MechClick(95, 1500.0, 1.6), 1.0);   // and forward
    FadeEdges(out, 0.001, 0.05);
    Normalize(out, 0.8);
    return out;
}

Samples MakeReloadSmg() {
    Samples out(Frames(0.8), 0.0);
    AddAt(out, Frames(0.03), MechClick(100, 2800.0, 0.7), 0.8);  // magazine out
    AddAt(out, Frames(0.38), MechClick(101, 2400.0, 1.0), 1.0);  // magazine in
    AddAt(out, Frames(0.6), MechClick(102, 3300.0, 0.6), 0.8);   // bolt
    FadeEdges(out, 0.001, 0.05);
    Normalize(out, 0.8);
    return out;
}

Samples MakeReloadRifle() {
    Samples out(Frames(1.3), 0.0);
    AddAt(out, Frames(0.05), MechClick(110, 2100.0, 1.1), 0.8);  // magazine out
    AddAt(out, Frames(0.62), MechClick(111, 1800.0, 1.5), 1.0);  // magazine in
    AddAt(out, Frames(0.98), MechClick(112, 2600.0, 1.0), 0.9);  // charging handle back
    AddAt(out, Frames(1.08), MechClick(113, 2300.0, 1.4), 1.0);  // and home
    FadeEdges(out, 0.001, 0.05);
    Normalize(out, 0.8);
    return out;
}

Samples MakeReloadMarksman() {
    // AddAt drops whatever runs past the end, so a later step needs a longer clip: here the last
    // click ends at 1.6 s of 1.8.
    Samples out(Frames(1.8), 0.0);
    AddAt(out, Frames(0.05), MechClick(120, 1500.0, 1.6), 0.9);  // bolt up and back
    AddAt(out, Frames(0.2), MechClick(121, 1900.0, 1.2), 0.8);
    AddAt(out, Frames(0.8), MechClick(122, 1700.0, 1.5), 1.0);   // magazine in
    AddAt(out, Frames(1.4), MechClick(123, 2000.0, 1.3), 0.9);   // bolt forward
    AddAt(out, Frames(1.52), MechClick(124, 1400.0, 1.8), 1.0);  // and down
    FadeEdges(out, 0.001, 0.05);
    Normalize(out, 0.8);
    return out;
}

Samples MakeExplosion() {
    const double seconds = 2.8;
    Samples out(Frames(seconds), 0.0);
    AddAt(out, 0, Thump(90.0, 28.0, 0.15, 0.5, seconds), 1.0);
    Samples blast = SweptNoise(60, seconds, 4000.0, 150.0, 0.25, 0.7);
    Shape(blast, 0.6, 0.004);
    AddAt(out, 0, blast, 1.6);
    Samples rumble = SweptNoise(61, seconds, 300.0, 80.0, 0.8, 1.0);
    Shape(rumble, 1.2, 0.05);
    AddAt(out, 0, rumble, 1.4);
    // Debris landing: sparse crackles that thin out.
    Rng rng(62);
    for (int i = 0; i < 40; ++i) {
        // The product of two draws from [0, 1) leans towards zero: about six bits in ten land in
        // the first quarter of the 1.8 s, and the latest possible one starts just before 1.95 s.
        const double at = 0.15 + 1.8 * rng.Unit() * rng.Unit();
        Samples bit = Noise(100 + static_cast<std::uint64_t>(i), 0.03);
        Filter(bit, Biquad::BandPass(rng.Range(900.0, 4000.0), 1.5));
        Shape(bit, 0.006);
        // Late bits are also quieter. The generator gives four draws a turn in a fixed order, so
        // adding or moving a draw changes the bits that follow.
        AddAt(out, Frames(at), bit, rng.Range(0.1, 0.4) * ExpDecay(at, 1.0));
    }
    FadeEdges(out, 0.001, 0.3);
    Normalize(out, 0.95);
    return out;
}

Samples MakeCollision() {
    Samples out(Frames(0.6), 0.0);
    AddAt(out, 0, Thump(120.0, 50.0, 0.03, 0.12, 0.6), 1.0);
    Samples hit = SweptNoise(70, 0.6, 3000.0, 400.0, 0.05, 0.8);
    Shape(hit, 0.08);
    AddAt(out, 0, hit, 1.0);
    AddAt(out, Frames(0.005), Ping(410.0, 0.12, 0.5), 0.25);  // body panel
    AddAt(out, Frames(0.07), MechClick(71, 1700.0, 1.0), 0.3);
    FadeEdges(out, 0.001, 0.05);
    Normalize(out, 0.9);
    return out;
}

Samples MakeCrash() {
    const double seconds = 1.8;
    Samples out(Frames(seconds), 0.0);
    // Bike goes down, bounces twice, then slides on the tarmac.
    const double hits[] = {0.0, 0.32, 0.55};
    const double weights[] = {1.0, 0.6, 0.4};
    // Times and weights go together by index. Each bounce is weaker and its ping higher, 520, 650
    // and 780 Hz, so the three don't sound like copies.
    for (int i = 0; i < 3; ++i) {
        AddAt(out, Frames(hits[i]), Thump(110.0, 45.0, 0.03, 0.15, 0.5), weights[i]);
        Samples hit = SweptNoise(80 + static_cast<std::uint64_t>(i), 0.4, 5000.0, 500.0, 0.04, 0.8);
        Shape(hit, 0.07);
        AddAt(out, Frames(hits[i]), hit, weights[i] * 1.2);
        AddAt(out, Frames(hits[i] + 0.003), Ping(520.0 + 130.0 * i, 0.15, 0.5), weights[i] * 0.3);
    }
    Samples scrape = Noise(85, 1.2);
    Filter(scrape, Biquad::BandPass(2600.0, 2.0));
    Rng rng(86);
    double grit = 1.0;
    for (std::size_t i = 0; i < scrape.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // A new random level every 200 samples makes the scrape rough. The first is drawn at
        // sample 0, so the starting value of `grit` is never heard.
        if (i % 200 == 0) grit = rng.Range(0.5, 1.2);
        scrape[i] *= grit * std::min(1.0, t / 0.05) * ExpDecay(t, 0.45);
    }
    // Starts at 0.5 s, just before the last bounce at 0.55 s, and ends at 1.7 s of 1.8, inside the
    // 0.2 s fade-out.
    AddAt(out, Frames(0.5), scrape, 0.8);
    FadeEdges(out, 0.001, 0.2);
    Normalize(out, 0.92);
    return out;
}

Samples MakeGearClick() {
    Samples out(Frames(0.15), 0.0);
    AddAt(out, 0, MechClick(90, 1400.0, 1.6), 1.0);
    AddAt(out, 0, Thump(180.0, 90.0, 0.01, 0.03, 0.15), 0.5);  // the box clunks into gear
    FadeEdges(out, 0.001, 0.02);
    Normalize(out, 0.75);
    return out;
}

}  // namespace sc::soundgen
