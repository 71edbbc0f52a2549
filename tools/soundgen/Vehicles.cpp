// Loops for things that move: the bike's engine layers, boost, tyres, sirens and the helicopter.
// Every loop is built on a whole number of its own cycles and filtered circularly, so it repeats
// without a seam at any pitch the game gives it.

#include <algorithm>

#include "tools/soundgen/Clips.h"

namespace sc::soundgen {
namespace {

Samples LoopNoise(std::uint64_t seed, std::size_t frames) {
    Rng rng(seed);
    Samples out(frames);
    for (double& x : out) x = rng.Bipolar();
    return out;
}

void LoopFilter(Samples& s, Biquad f) {
    ProcessLoop(s, [f](double x) mutable { return f.Process(x); });
}

// A slowly wandering level (0..1 around 1), from random points every `step` frames, joined
// linearly and wrapped: the stick-slip flutter of tyres and rasp of exhausts.
Samples Flutter(std::uint64_t seed, std::size_t frames, std::size_t step, double depth) {
    Rng rng(seed);
    const std::size_t points = std::max<std::size_t>(1, frames / step);
    std::vector<double> p(points);
    for (double& v : p) v = 1.0 - depth * rng.Unit();
    Samples out(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        const double pos = static_cast<double>(i) * static_cast<double>(points) / static_cast<double>(frames);
        const std::size_t a = static_cast<std::size_t>(pos) % points;
        const std::size_t b = (a + 1) % points;
        const double f = pos - std::floor(pos);
        out[i] = p[a] + (p[b] - p[a]) * f;
    }
    return out;
}

struct Formant {
    double hz, decay, gain;
};

struct EngineRecipe {
    std::uint64_t seed;
    int period;                  // frames per engine cycle: the loop's fundamental
    int cycles;                  // cycles in the loop
    std::vector<double> firing;  // firing points within a cycle (0..1) and their strengths below
    std::vector<double> strength;
    std::vector<Formant> formants;
    double jitter;  // cycle-to-cycle roughness
    double hum;     // steady harmonic bed under the pulses
    double rasp;    // combustion noise
    double lowPassHz;
    double drive;  // saturation
};

Samples Engine(const EngineRecipe& r) {
    const std::size_t n = static_cast<std::size_t>(r.period) * static_cast<std::size_t>(r.cycles);
    Rng rng(r.seed);
    Samples out(n, 0.0);
    Samples pulseEnv(n, 0.0);
    const double f0 = static_cast<double>(kRate) / r.period;
    // One combustion pulse: a handful of damped resonances of the exhaust.
    const std::size_t pulseLen = static_cast<std::size_t>(r.period) * 2;
    for (int c = 0; c < r.cycles; ++c) {
        for (std::size_t k = 0; k < r.firing.size(); ++k) {
            const double amp = r.strength[k] * (1.0 + r.jitter * rng.Bipolar());
            const double shift = r.jitter * 0.08 * rng.Bipolar();
            const auto start =
                static_cast<std::size_t>(std::lround((c + r.firing[k] + shift) * r.period + static_cast<double>(n))) %
                n;
            Samples pulse(pulseLen);
            Samples env(pulseLen);
            for (std::size_t i = 0; i < pulseLen; ++i) {
                const double t = static_cast<double>(i) / kRate;
                double v = 0.0;
                for (const Formant& f : r.formants) v += f.gain * std::sin(kTwoPi * f.hz * t) * ExpDecay(t, f.decay);
                pulse[i] = v * std::min(1.0, t / 0.0008);
                env[i] = ExpDecay(t, 0.25 / f0);
            }
            AddWrapped(out, start, pulse, amp);
            AddWrapped(pulseEnv, start, env, amp);
        }
    }
    const auto amps = SawAmps(24, 1.1);
    for (std::size_t i = 0; i < n; ++i) {
        const double phase = kTwoPi * static_cast<double>(i % static_cast<std::size_t>(r.period)) / r.period;
        out[i] += r.hum * Harmonics(phase, f0, amps);
    }
    Samples noise = LoopNoise(r.seed + 1, n);
    LoopFilter(noise, Biquad::BandPass(1800.0, 0.7));
    for (std::size_t i = 0; i < n; ++i) out[i] += r.rasp * noise[i] * pulseEnv[i];
    LoopFilter(out, Biquad::LowPass(r.lowPassHz, 0.8));
    LoopFilter(out, Biquad::HighPass(25.0, 0.7));
    Normalize(out, 1.0);
    for (double& x : out) x = SoftClip(x * r.drive);
    LoopFilter(out, Biquad::HighPass(25.0, 0.7));  // the clipper is not symmetric: drop its offset
    Normalize(out, 0.8);
    return out;
}

// Siren voice over a phase track: a horn speaker's squared-off tone.
Samples SirenVoice(const std::vector<double>& phase) {
    Samples out(phase.size());
    for (std::size_t i = 0; i < phase.size(); ++i)
        out[i] =
            std::tanh(2.2 * std::sin(phase[i])) + 0.12 * std::sin(2.0 * phase[i]) + 0.05 * std::sin(3.0 * phase[i]);
    LoopFilter(out, Biquad::LowPass(5200.0, 0.7));
    LoopFilter(out, Biquad::HighPass(300.0, 0.7));
    Normalize(out, 0.8);
    return out;
}

}  // namespace

Samples MakeEngineIdle() {
    // A big twin at idle: 45 Hz, uneven firing, lumpy and dark.
    return Engine({101,
                   490,
                   45,
                   {0.0, 0.42},
                   {1.0, 0.7},
                   {{95.0, 0.012, 1.0}, {240.0, 0.006, 0.6}, {610.0, 0.003, 0.25}},
                   0.18,
                   0.05,
                   0.25,
                   1600.0,
                   1.6});
}

Samples MakeEngineLow() {
    // Pulling at low revs: 70 Hz, even firing, fuller.
    return Engine({102,
                   315,
                   70,
                   {0.0, 0.5},
                   {1.0, 0.85},
                   {{140.0, 0.008, 1.0}, {380.0, 0.005, 0.7}, {900.0, 0.002, 0.35}},
                   0.08,
                   0.12,
                   0.35,
                   3000.0,
                   2.0});
}

Samples MakeEngineHigh() {
    // Near the shift point: 110 Hz, bright and raspy.
    return Engine({103,
                   200,
                   110,
                   {0.0, 0.5},
                   {1.0, 0.95},
                   {{220.0, 0.005, 1.0}, {640.0, 0.003, 0.8}, {1500.0, 0.0015, 0.45}},
                   0.05,
                   0.2,
                   0.6,
                   5500.0,
                   2.6});
}

// The other three bikes' engines, each with its own character: pitch follows the revs on the low
// and high layers as it does for the Patrol's twin.
Samples MakeInterceptorIdle() {
    // A V4 at idle: 50 Hz, big-bang firing, deep and heavy.
    return Engine({111, 441, 50, {0.0, 0.18, 0.5, 0.68}, {1.0, 0.8, 0.9, 0.75},
                   {{80.0, 0.014, 1.0}, {210.0, 0.007, 0.7}, {520.0, 0.003, 0.3}}, 0.12, 0.08, 0.25, 1400.0, 1.8});
}

Samples MakeInterceptorLow() {
    return Engine({112, 294, 75, {0.0, 0.18, 0.5, 0.68}, {1.0, 0.85, 0.95, 0.8},
                   {{120.0, 0.009, 1.0}, {330.0, 0.005, 0.8}, {820.0, 0.002, 0.4}}, 0.06, 0.15, 0.35, 2600.0, 2.4});
}

Samples MakeInterceptorHigh() {
    return Engine({113, 175, 126, {0.0, 0.18, 0.5, 0.68}, {1.0, 0.9, 1.0, 0.85},
                   {{190.0, 0.005, 1.0}, {560.0, 0.003, 0.9}, {1300.0, 0.0015, 0.5}}, 0.04, 0.22, 0.55, 4800.0, 3.0});
}

Samples MakeEnduroIdle() {
    // A single-cylinder thumper: 35 Hz, one hard pulse a cycle, loose and uneven.
    return Engine({121, 630, 35, {0.0}, {1.0}, {{110.0, 0.010, 1.0}, {300.0, 0.005, 0.5}, {750.0, 0.002, 0.3}},
                   0.25, 0.02, 0.4, 1500.0, 1.5});
}

Samples MakeEnduroLow() {
    return Engine({122, 441, 50, {0.0}, {1.0}, {{150.0, 0.007, 1.0}, {420.0, 0.004, 0.6}, {1000.0, 0.002, 0.4}},
                   0.15, 0.05, 0.5, 2800.0, 2.2});
}

Samples MakeEnduroHigh() {
    return Engine({123, 294, 75, {0.0}, {1.0}, {{230.0, 0.004, 1.0}, {700.0, 0.0025, 0.8}, {1700.0, 0.0012, 0.5}},
                   0.1, 0.08, 0.75, 5000.0, 2.8});
}

Samples MakeSuperbikeIdle() {
    // An inline four: 63 Hz, four even pulses a cycle, smooth and busy.
    return Engine({131, 350, 63, {0.0, 0.25, 0.5, 0.75}, {1.0, 0.9, 0.95, 0.9},
                   {{160.0, 0.008, 1.0}, {420.0, 0.004, 0.6}, {1000.0, 0.002, 0.3}}, 0.05, 0.1, 0.2, 2200.0, 1.6});
}

Samples MakeSuperbikeLow() {
    return Engine({132, 210, 105, {0.0, 0.25, 0.5, 0.75}, {1.0, 0.95, 1.0, 0.95},
                   {{240.0, 0.005, 1.0}, {650.0, 0.003, 0.7}, {1500.0, 0.0015, 0.4}}, 0.03, 0.2, 0.3, 4200.0, 2.2});
}

Samples MakeSuperbikeHigh() {
    // The scream near the shift point.
    return Engine({133, 126, 175, {0.0, 0.25, 0.5, 0.75}, {1.0, 1.0, 1.0, 1.0},
                   {{380.0, 0.003, 1.0}, {1000.0, 0.002, 0.9}, {2400.0, 0.001, 0.5}}, 0.02, 0.3, 0.45, 7000.0, 2.8});
}

Samples MakeBoost() {
    const std::size_t n = Frames(2.0);
    Samples roar = LoopNoise(110, n);
    LoopFilter(roar, Biquad::BandPass(550.0, 0.6));
    Samples hiss = LoopNoise(111, n);
    LoopFilter(hiss, Biquad::HighPass(4200.0, 0.7));
    const auto whine = LoopPhase(n, [](double t) { return 1320.0 + 25.0 * std::sin(kTwoPi * 1.5 * t); });
    Samples out(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double flutter = 1.0 + 0.12 * std::sin(kTwoPi * 7.0 * t);
        out[i] = roar[i] * 1.6 * flutter + hiss[i] * 0.12 + 0.1 * std::sin(whine[i]) + 0.03 * std::sin(2.0 * whine[i]);
    }
    LoopFilter(out, Biquad::LowPass(6000.0, 0.7));
    Normalize(out, 0.75);
    return out;
}

Samples MakeSkid() {
    const std::size_t n = Frames(1.6);
    const double loopHz = 1.0 / 1.6;
    const auto squeal = LoopPhase(n, [loopHz](double t) {
        return 1150.0 + 55.0 * std::sin(kTwoPi * 2.0 * loopHz * t) + 20.0 * std::sin(kTwoPi * 7.0 * loopHz * t);
    });
    const Samples stick = Flutter(120, n, 90, 0.6);
    Samples noise = LoopNoise(121, n);
    LoopFilter(noise, Biquad::BandPass(2600.0, 1.1));
    Samples rumble = LoopNoise(122, n);
    LoopFilter(rumble, Biquad::LowPass(350.0, 0.7));
    Samples out(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double tone = std::sin(squeal[i]) + 0.35 * std::sin(2.0 * squeal[i]) + 0.12 * std::sin(3.0 * squeal[i]);
        out[i] = 0.5 * tone * stick[i] + 0.9 * noise[i] * (0.5 + 0.5 * stick[i]) + 0.6 * rumble[i];
    }
    Normalize(out, 0.75);
    return out;
}

Samples MakeSurfaceRoad() {
    // Tyres rolling on tarmac: a low hum of road noise with a little hiss.
    const std::size_t n = Frames(1.5);
    Samples low = LoopNoise(130, n);
    LoopFilter(low, Biquad::LowPass(260.0, 0.9));
    Samples mid = LoopNoise(131, n);
    LoopFilter(mid, Biquad::BandPass(900.0, 0.8));
    const Samples sway = Flutter(132, n, 2205, 0.3);
    Samples out(n);
    for (std::size_t i = 0; i < n; ++i) out[i] = (2.0 * low[i] + 0.35 * mid[i]) * sway[i];
    Normalize(out, 0.6);
    return out;
}

Samples MakeSurfaceDirt() {
    // Loose ground: gravel crunch over a rougher rumble.
    const std::size_t n = Frames(1.5);
    Samples grit(n, 0.0);
    Rng rng(140);
    for (int i = 0; i < 900; ++i) {
        const auto at = static_cast<std::size_t>(rng.Unit() * static_cast<double>(n));
        Samples bit(Frames(0.012));
        Rng bitNoise(1000 + static_cast<std::uint64_t>(i));
        for (std::size_t k = 0; k < bit.size(); ++k)
            bit[k] = bitNoise.Bipolar() * ExpDecay(static_cast<double>(k) / kRate, 0.0015);
        AddWrapped(grit, at, bit, rng.Range(0.2, 1.0));
    }
    LoopFilter(grit, Biquad::BandPass(2400.0, 0.7));
    Samples low = LoopNoise(141, n);
    LoopFilter(low, Biquad::LowPass(420.0, 0.9));
    const Samples sway = Flutter(142, n, 1470, 0.4);
    Samples out(n);
    for (std::size_t i = 0; i < n; ++i) out[i] = 1.2 * grit[i] + 1.6 * low[i] * sway[i];
    Normalize(out, 0.65);
    return out;
}

Samples MakeSirenWail() {
    // Rises and falls once every 4 s.
    const std::size_t n = Frames(4.0);
    return SirenVoice(LoopPhase(n, [](double t) { return 650.0 + 800.0 * (0.5 - 0.5 * std::cos(kTwoPi * t / 4.0)); }));
}

Samples MakeSirenYelp() {
    // The quick sweep: five times in 1.6 s.
    const std::size_t n = Frames(1.6);
    return SirenVoice(LoopPhase(n, [](double t) { return 1050.0 + 420.0 * std::sin(kTwoPi * 5.0 / 1.6 * t); }));
}

Samples MakeSirenHiLo() {
    // Two tones, 0.6 s each, with a short glide so the change does not crack.
    const std::size_t n = Frames(1.2);
    return SirenVoice(LoopPhase(n, [](double t) {
        const double into = std::fmod(t, 0.6);
        const double glide = SmoothStep(into / 0.012);
        const bool high = t < 0.6;
        const double from = high ? 770.0 : 960.0;
        const double to = high ? 960.0 : 770.0;
        return from + (to - from) * glide;
    }));
}

Samples MakeHelicopter() {
    // Two seconds: 25 main-rotor blade passes (12.5 Hz), a tail-rotor buzz and the turbine's whine.
    const std::size_t n = Frames(2.0);
    const int pass = 1764;
    Samples out(n, 0.0);
    Samples wind = LoopNoise(150, n);
    LoopFilter(wind, Biquad::LowPass(500.0, 0.7));
    Samples slapNoise = LoopNoise(151, n);
    LoopFilter(slapNoise, Biquad::BandPass(320.0, 0.9));
    Samples slapEnv(n, 0.0);
    Rng rng(152);
    for (int c = 0; c < 25; ++c) {
        Samples env(static_cast<std::size_t>(pass));
        Samples thump(static_cast<std::size_t>(pass));
        for (std::size_t i = 0; i < env.size(); ++i) {
            const double t = static_cast<double>(i) / kRate;
            env[i] = std::min(1.0, t / 0.004) * ExpDecay(t, 0.025);
            thump[i] = std::sin(kTwoPi * 62.0 * t) * std::min(1.0, t / 0.003) * ExpDecay(t, 0.03);
        }
        const double amp = 1.0 + 0.06 * rng.Bipolar();
        AddWrapped(slapEnv, static_cast<std::size_t>(c * pass), env, amp);
        AddWrapped(out, static_cast<std::size_t>(c * pass), thump, 0.9 * amp);
    }
    const auto tailAmps = SawAmps(12, 1.4);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double tail = Harmonics(kTwoPi * 62.5 * t, 62.5, tailAmps);
        const double whine = std::sin(kTwoPi * 1200.0 * t) + 0.3 * std::sin(kTwoPi * 2400.0 * t);
        out[i] += 2.4 * slapNoise[i] * slapEnv[i] + 0.9 * wind[i] + 0.12 * tail + 0.04 * whine;
    }
    LoopFilter(out, Biquad::HighPass(30.0, 0.7));
    Normalize(out, 0.8);
    return out;
}

}  // namespace sc::soundgen
