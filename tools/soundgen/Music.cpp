// Music loops, stings and the coin jingle: a tiny step sequencer over additive instruments.
// Loops place every note with AddWrapped, so tails that ring past the last bar land in the first
// and the loop repeats without a seam.

#include <algorithm>
#include <array>

#include "tools/soundgen/Clips.h"

namespace sc::soundgen {
namespace {

// ---- Instruments ---------------------------------------------------------------------------------

Samples Pad(const std::vector<int>& notes, double seconds, double brightness) {
    // Sounds each note twice, 7 cents flat and 6 cents sharp, so the pair beats slowly and the
    // chord seems wider. The buffer is longer than `seconds` by the release, because Adsr starts
    // fading at `seconds`.
    const double release = 0.9;
    Samples out(Frames(seconds + release), 0.0);
    const auto amps = SawAmps(14, 1.6 - 0.5 * brightness);
    for (int note : notes) {
        for (double cents : {-7.0, 6.0}) {
            const double hz = MidiHz(note + cents / 100.0);
            for (std::size_t i = 0; i < out.size(); ++i) {
                const double t = static_cast<double>(i) / kRate;
                out[i] += Harmonics(kTwoPi * hz * t, hz, amps) * Adsr(t, seconds, 0.35, 0.6, 0.75, release) * 0.5;
            }
        }
    }
    return out;
}

Samples Bell(int note, double seconds) {
    const double hz = MidiHz(note);
    Samples out(Frames(seconds), 0.0);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double p = kTwoPi * hz * t;
        // Each partial fades at its own rate, the higher the faster, so the bell strikes bright
        // and rings on as nearly a pure tone. The rates scale with `seconds`.
        double v = std::sin(p) * ExpDecay(t, seconds * 0.35);
        v += 0.35 * std::sin(2.0 * p) * ExpDecay(t, seconds * 0.15);
        // A ratio of 3.01 instead of 3 puts this partial slightly out of tune, as in struck metal.
        // It is left out for high notes, where it would come too close to half the sample rate.
        if (hz * 3.01 < kRate * 0.45) v += 0.15 * std::sin(3.01 * p) * ExpDecay(t, seconds * 0.07);
        out[i] = v * std::min(1.0, t / 0.003);
    }
    FadeEdges(out, 0.0, std::min(0.05, seconds * 0.3));  // ring out to zero, not to a click
    return out;
}

Samples Bass(int note, double seconds, double bite) {
    const double hz = MidiHz(note);
    const double release = 0.06;
    Samples out(Frames(seconds + release), 0.0);
    // `bite` lowers the tilt and so lifts the harmonics: 0.3 gives 1.6, 0.8 gives 1.1. The
    // separate sine below keeps the fundamental firm either way.
    const auto amps = SawAmps(10, 1.9 - bite);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double p = kTwoPi * hz * t;
        out[i] = (0.7 * std::sin(p) + 0.5 * Harmonics(p, hz, amps)) * Adsr(t, seconds, 0.012, 0.15, 0.6, release);
    }
    return out;
}

Samples Lead(int note, double seconds) {
    const double hz = MidiHz(note);
    const double release = 0.12;
    Samples out(Frames(seconds + release), 0.0);
    const auto amps = SquareAmps(11, 1.3);
    double phase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Vibrato comes in once the note has settled.
        const double vib = 1.0 + 0.006 * std::sin(kTwoPi * 5.2 * t) * SmoothStep((t - 0.15) / 0.2);
        // The phase is summed because the pitch moves. Harmonics gets the plain `hz` for its
        // limit; the vibrato strays by just 0.6%, which the margin below half the sample rate
        // absorbs.
        phase += kTwoPi * hz * vib / kRate;
        out[i] = (Harmonics(phase, hz, amps) + 0.4 * std::sin(phase)) * Adsr(t, seconds, 0.01, 0.1, 0.7, release);
    }
    return out;
}

// Brass with a brightness that opens on the attack: the stings' voice.
Samples Brass(int note, double seconds, double vibrato) {
    const double hz = MidiHz(note);
    const double release = 0.25;
    Samples out(Frames(seconds + release), 0.0);
    double phase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double vib = 1.0 + vibrato * std::sin(kTwoPi * 5.5 * t) * SmoothStep((t - 0.2) / 0.3);
        phase += kTwoPi * hz * vib / kRate;
        // Brightness runs from 0.35 at the start to about 0.96 at 50 ms, then settles near 0.74.
        // For the fifth harmonic the exponential below is then about 0.10, 0.87 and 0.39, so the
        // note opens on the attack and mellows afterwards.
        const double bright = 0.35 + 0.65 * SmoothStep(t / 0.05) * (0.6 + 0.4 * ExpDecay(t, 0.3));
        double v = 0.0;
        for (int k = 1; k <= 16 && hz * k < kRate * 0.45; ++k)
            v += std::sin(phase * k) / k * std::exp(-(k - 1) * (1.0 - bright) * 0.9);
        out[i] = v * Adsr(t, seconds, 0.03, 0.2, 0.8, release);
    }
    return out;
}

Samples Kick(double weight) {
    Rng rng(11);
    Samples out(Frames(0.35), 0.0);
    double phase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The pitch drops from 140 towards 45 Hz with a time constant of 0.03 s, which gives the
        // punch. `weight` makes the beater louder and the ring longer: 0.3 decays over 0.114 s,
        // 0.8 over 0.154 s.
        const double hz = 45.0 + 95.0 * ExpDecay(t, 0.03);
        phase += kTwoPi * hz / kRate;
        const double beater = rng.Bipolar() * 0.35 * weight * ExpDecay(t, 0.002);
        out[i] = std::sin(phase) * ExpDecay(t, 0.09 + 0.08 * weight) + beater;
    }
    FadeEdges(out, 0.0, 0.05);
    return out;
}

Samples Snare(std::uint64_t seed, double tone) {
    Rng rng(seed);
    Samples noise(Frames(0.25), 0.0);
    for (double& x : noise) x = rng.Bipolar();
    Filter(noise, Biquad::BandPass(2200.0, 0.6));
    for (std::size_t i = 0; i < noise.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        noise[i] = noise[i] * 1.6 * ExpDecay(t, 0.07) + tone * std::sin(kTwoPi * 185.0 * t) * ExpDecay(t, 0.04);
    }
    FadeEdges(noise, 0.0, 0.03);
    return noise;
}

Samples Hat(std::uint64_t seed, double decay) {
    Rng rng(seed);
    Samples out(Frames(decay * 5.0), 0.0);
    for (double& x : out) x = rng.Bipolar();
    Filter(out, Biquad::HighPass(6500.0, 0.7));
    for (std::size_t i = 0; i < out.size(); ++i) out[i] *= ExpDecay(static_cast<double>(i) / kRate, decay);
    return out;
}

// ---- Sequencer ----------------------------------------------------------------------------------

class Song {
public:
    // A bar has four beats. The cast comes first so that the product is worked out in size_t:
    // 12600 frames and 8 bars give 403200 frames.
    Song(int framesPerBeat, int bars)
        : beat_(framesPerBeat), loop_(static_cast<std::size_t>(framesPerBeat) * 4 * bars, 0.0) {}
    // Bars and beats count from 0: at 12600 frames a beat, bar 5, beat 1.5 is 21.5 beats in, or
    // frame 270900.
    std::size_t At(double bar, double beat) const {
        return static_cast<std::size_t>(std::lround((bar * 4.0 + beat) * beat_));
    }
    double Beats(double n) const { return n * beat_ / kRate; }
    // Creates the track at full loop length on first use, so a track starts out as an empty
    // Samples. Its length must match the loop, because AddWrapped wraps at the end of the track it
    // is given.
    void Add(Samples& track, double bar, double beat, const Samples& part, double gain) {
        if (track.empty()) track.assign(loop_.size(), 0.0);
        AddWrapped(track, At(bar, beat), part, gain);
    }
    Samples& Loop() { return loop_; }
    // An unused track is empty and adds nothing. Effects on a single track, such as EchoLoop, have
    // to run before it is mixed in.
    void Mix(const Samples& track, double gain) {
        for (std::size_t i = 0; i < track.size() && i < loop_.size(); ++i) loop_[i] += track[i] * gain;
    }

private:
    int beat_;
    Samples loop_;
};

}  // namespace

Samples MakeMenuMusic() {
    // A minor at 105 beats a minute: 12600 frames a beat, eight bars.
    Song song(12600, 8);
    const std::array<std::vector<int>, 8> chords = {{
        {57, 60, 64},
        {53, 57, 60},
        {55, 60, 64},
        {55, 59, 62},
        {57, 60, 64},
        {53, 57, 60},
        {55, 59, 62},
        {56, 59, 64},
    }};
    const std::array<int, 8> roots = {45, 41, 48, 43, 45, 41, 43, 40};
    Samples pads, arps, bass, drums, melody;
    for (int bar = 0; bar < 8; ++bar) {
        song.Add(pads, bar, 0, Pad(chords[bar], song.Beats(3.8), 0.3), 0.22);
        song.Add(bass, bar, 0, Bass(roots[bar], song.Beats(1.8), 0.3), 0.55);
        song.Add(bass, bar, 2, Bass(roots[bar] + (bar % 2 ? 7 : 0), song.Beats(1.8), 0.3), 0.45);
        const auto& c = chords[bar];
        const std::array<int, 8> arp = {c[0] + 12, c[1] + 12, c[2] + 12, c[0] + 24,
                                        c[2] + 12, c[1] + 12, c[2] + 12, c[1] + 12};
        for (int step = 0; step < 8; ++step)
            song.Add(arps, bar, step * 0.5, Bell(arp[step], 0.9), step % 2 ? 0.16 : 0.22);
        song.Add(drums, bar, 0, Kick(0.3), 0.55);
        song.Add(drums, bar, 2, Kick(0.3), 0.45);
        song.Add(drums, bar, 1, Snare(100 + bar, 0.2), 0.12);
        song.Add(drums, bar, 3, Snare(200 + bar, 0.2), 0.14);
        for (int step = 0; step < 8; ++step)
            song.Add(drums, bar, step * 0.5, Hat(300 + bar * 8 + step, step % 2 ? 0.03 : 0.015),
                     step % 2 ? 0.09 : 0.05);
    }
    // The tune sits on the second half: bars 5 to 8, and leans back into bar 1.
    struct Note {
        double bar, beat, beats;
        int midi;
    };
    const Note tune[] = {
        {4, 0, 1, 72}, {4, 1, 1, 74}, {4, 2, 2, 76}, {5, 0, 1.5, 77}, {5, 1.5, 0.5, 76}, {5, 2, 2, 72},
        {6, 0, 1, 74}, {6, 1, 1, 71}, {6, 2, 2, 67}, {7, 0, 2, 68},   {7, 2, 1, 71},     {7, 3, 1, 74},
    };
    // Sounding 92% of the written length leaves a small gap between notes. The last one still
    // rings past the end: 0.53 s plus 0.12 s of release against a beat of 0.57 s, so AddWrapped
    // puts about 0.07 s at the start.
    for (const Note& n : tune) song.Add(melody, n.bar, n.beat, Lead(n.midi, song.Beats(n.beats * 0.92)), 0.2);
    // Delays are in frames: 18900 is one and a half beats, and 9450 below is three quarters, so
    // the echoes fall on the beat grid.
    EchoLoop(arps, 12600 * 3 / 2, 0.35, 0.5);
    EchoLoop(melody, 12600 * 3 / 4, 0.3, 0.35);
    song.Mix(pads, 1.0);
    song.Mix(arps, 1.0);
    song.Mix(bass, 1.0);
    song.Mix(drums, 1.0);
    song.Mix(melody, 1.0);
    Samples out = song.Loop();
    // The filter lives inside the lambda, and its state carries over from the warm-up pass of
    // ProcessLoop to the real one; a plain Filter would start from rest and could leave a jump at
    // the seam.
    ProcessLoop(out, [f = Biquad::HighPass(30.0, 0.7)](double x) mutable { return f.Process(x); });
    Normalize(out, 0.7);
    return out;
}

Samples MakeGameplayMusic() {
    // D minor at 126 beats a minute: 10500 frames a beat, eight bars of driving eighths.
    Song song(10500, 8);
    const std::array<std::vector<int>, 8> chords = {{
        {62, 65, 69},
        {62, 65, 70},
        {64, 67, 72},
        {64, 69, 73},
        {62, 65, 69},
        {62, 65, 70},
        {62, 67, 70},
        {64, 69, 73},
    }};
    const std::array<int, 8> roots = {38, 34, 36, 33, 38, 34, 31, 33};
    const std::array<int, 8> bassSteps = {0, 0, 12, 0, 0, 12, 7, 12};
    Samples pads, bass, drums, lead, stabs;
    for (int bar = 0; bar < 8; ++bar) {
        song.Add(pads, bar, 0, Pad(chords[bar], song.Beats(3.9), 0.6), 0.12);
        for (int step = 0; step < 8; ++step)
            song.Add(bass, bar, step * 0.5, Bass(roots[bar] + 12 + bassSteps[step], song.Beats(0.42), 0.8), 0.42);
        for (int beat = 0; beat < 4; ++beat) {
            song.Add(drums, bar, beat, Kick(0.6), 0.7);
            // A 0.2-beat pad is let go after 0.095 s, long before its 0.35 s attack is done, so
            // its envelope peaks near a quarter of full level and then fades as a soft stab.
            song.Add(stabs, bar, beat + 0.5, Pad(chords[bar], song.Beats(0.2), 0.9), 0.1);
        }
        song.Add(drums, bar, 1, Snare(400 + bar, 0.5), 0.42);
        song.Add(drums, bar, 3, Snare(500 + bar, 0.5), 0.42);
        for (int step = 0; step < 16; ++step) {
            const bool off = step % 4 == 2;
            song.Add(drums, bar, step * 0.25, Hat(600 + bar * 16 + step, off ? 0.06 : 0.015), off ? 0.18 : 0.08);
        }
        // The gains climb through 0.2, 0.26, 0.32 and 0.38 over the last beat, on top of the
        // regular snare.
        if (bar == 7)  // a fill that throws the loop back to its start
            for (int step = 0; step < 4; ++step)
                song.Add(drums, bar, 3 + step * 0.25, Snare(700 + step, 0.6), 0.2 + 0.06 * step);
    }
    // One row a bar, one MIDI note per half beat. 0 means that no new note starts, so note 0
    // itself can't be written here.
    const std::array<std::array<int, 8>, 8> riffs = {{
        {69, 0, 74, 0, 77, 76, 74, 0},
        {70, 0, 74, 0, 77, 76, 74, 72},
        {72, 0, 76, 0, 79, 77, 76, 0},
        {73, 0, 76, 0, 81, 0, 79, 76},
        {69, 0, 74, 0, 77, 76, 74, 0},
        {70, 0, 74, 0, 77, 76, 74, 72},
        {70, 0, 74, 0, 79, 77, 74, 0},
        {73, 0, 76, 0, 81, 79, 76, 73},
    }};
    for (int bar = 0; bar < 8; ++bar) {
        for (int step = 0; step < 8; ++step) {
            const int note = riffs[bar][step];
            if (note == 0) continue;
            // A note followed by 0 is held through the gap: 0.9 beats instead of 0.4. The test on
            // step + 1 keeps the last step from reading past its row, so a note there is short.
            const double held = (step + 1 < 8 && riffs[bar][step + 1] == 0) ? 0.9 : 0.4;
            // First half: the riff an octave down and quiet; second half: in full.
            song.Add(lead, bar, step * 0.5, Lead(bar < 4 ? note - 12 : note, song.Beats(held)), bar < 4 ? 0.1 : 0.18);
        }
    }
    EchoLoop(lead, 10500 * 3 / 4, 0.3, 0.35);
    song.Mix(pads, 1.0);
    song.Mix(stabs, 1.0);
    song.Mix(bass, 1.0);
    song.Mix(drums, 1.0);
    song.Mix(lead, 1.0);
    Samples out = song.Loop();
    ProcessLoop(out, [f = Biquad::HighPass(30.0, 0.7)](double x) mutable { return f.Process(x); });
    Normalize(out, 0.7);
    return out;
}

Samples MakeCoinJingle() {
    Samples out(Frames(1.0), 0.0);
    AddAt(out, 0, Bell(83, 0.25), 0.6);
    AddAt(out, Frames(0.08), Bell(88, 0.8), 0.8);
    const int sparkle[] = {96, 100, 103, 108};
    for (int i = 0; i < 4; ++i) AddAt(out, Frames(0.2 + 0.05 * i), Bell(sparkle[i], 0.4), 0.25);
    FadeEdges(out, 0.001, 0.05);
    Normalize(out, 0.85);
    return out;
}

Samples MakeWinSting() {
    Samples out(Frames(2.4), 0.0);
    const int pickup[] = {67, 72, 76};
    // A pickup note lasts 0.1 s plus 0.25 s of release, so the last one, from 0.26 s, still rings
    // under the chord at 0.4 s.
    for (int i = 0; i < 3; ++i) AddAt(out, Frames(0.13 * i), Brass(pickup[i], 0.1, 0.0), 0.5);
    for (int note : {60, 64, 67, 72}) AddAt(out, Frames(0.4), Brass(note, 1.3, 0.004), 0.3);
    AddAt(out, Frames(0.4), Brass(79, 1.3, 0.006), 0.5);
    AddAt(out, Frames(0.4), Kick(0.8), 0.6);
    AddAt(out, Frames(0.4), Snare(900, 0.3), 0.3);
    FadeEdges(out, 0.001, 0.1);
    Normalize(out, 0.85);
    return out;
}

Samples MakeLoseSting() {
    Samples out(Frames(2.6), 0.0);
    const int fall[] = {67, 66, 65};
    for (int i = 0; i < 3; ++i) AddAt(out, Frames(0.38 * i), Brass(fall[i], 0.3, 0.0), 0.55);
    AddAt(out, Frames(1.14), Brass(64, 1.0, 0.018), 0.6);
    // `{note}` makes a chord of one note. From 1.14 s the pad needs 1.0 s plus 0.9 s of release,
    // which passes the 2.6 s end; AddAt cuts it there and the fade-out below hides the cut.
    for (int note : {40, 47, 52}) AddAt(out, Frames(1.14), Pad({note}, 1.0, 0.1), 0.25);
    Filter(out, Biquad::LowPass(3000.0, 0.7));
    FadeEdges(out, 0.001, 0.1);
    Normalize(out, 0.8);
    return out;
}

}  // namespace sc::soundgen
