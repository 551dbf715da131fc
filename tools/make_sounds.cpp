// Synthesises the game's sound clips into 16-bit mono 44.1 kHz WAV files.
// Usage: cc-make-sounds OUTDIR
// Everything is made here from oscillators, noise and envelopes; nothing is downloaded.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

using Samples = std::vector<double>;

// Deterministic noise so that every build writes the same bytes.
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 1u) {}
    double next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return (state_ / 4294967295.0) * 2.0 - 1.0;
    }

private:
    uint32_t state_;
};

// One-pole low-pass: cheap way to turn white noise into rumble or thud.
class LowPass {
public:
    explicit LowPass(double cutoffHz) { setCutoff(cutoffHz); }
    void setCutoff(double cutoffHz) { a_ = 1.0 - std::exp(-kTwoPi * cutoffHz / kRate); }
    double process(double x) {
        y_ += a_ * (x - y_);
        return y_;
    }

private:
    double a_ = 0.0;
    double y_ = 0.0;
};

int sampleCount(double seconds) { return static_cast<int>(std::lround(seconds * kRate)); }

// Exponential decay reaching about -60 dB after `t60` seconds.
double decay(double t, double t60) { return std::exp(-6.9 * t / t60); }

double attack(double t, double seconds) { return t >= seconds ? 1.0 : t / seconds; }

// Phase accumulator so that frequency sweeps stay continuous.
class Oscillator {
public:
    double sine(double hz) {
        double v = std::sin(phase_);
        advance(hz);
        return v;
    }
    // Band-limited sawtooth from a few harmonics: bright but not harsh.
    double saw(double hz, int harmonics) {
        double v = 0.0;
        for (int k = 1; k <= harmonics; ++k) v += std::sin(phase_ * k) / k;
        advance(hz);
        return v * 0.55;
    }

private:
    void advance(double hz) {
        phase_ += kTwoPi * hz / kRate;
        if (phase_ > kTwoPi * 1024) phase_ = std::fmod(phase_, kTwoPi);
    }
    double phase_ = 0.0;
};

void normalise(Samples& s, double peak) {
    double m = 0.0;
    for (double v : s) m = std::max(m, std::abs(v));
    if (m <= 0.0) return;
    for (double& v : s) v *= peak / m;
}

// Short fades so one-shots start and end without a click.
void fadeEdges(Samples& s, double seconds) {
    int n = std::min<int>(sampleCount(seconds), static_cast<int>(s.size()) / 2);
    for (int i = 0; i < n; ++i) {
        double g = static_cast<double>(i) / n;
        s[i] *= g;
        s[s.size() - 1 - i] *= g;
    }
}

Samples makeBoxDestroyed() {
    Samples s(sampleCount(0.42));
    Noise noise(17);
    LowPass body(2400.0), crack(7000.0);
    Oscillator tone;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // A wooden crack: bright noise that dies fast, over a falling knock.
        double crackPart = crack.process(noise.next()) * decay(t, 0.07);
        body.setCutoff(2400.0 * decay(t, 0.5) + 300.0);
        double rubble = body.process(noise.next()) * decay(t, 0.35) * 0.8;
        double knock = tone.sine(520.0 * std::exp(-t * 9.0) + 140.0) * decay(t, 0.22) * attack(t, 0.002);
        s[i] = crackPart * 0.9 + rubble + knock * 0.9;
    }
    normalise(s, 0.85);
    fadeEdges(s, 0.003);
    return s;
}

Samples makeBallHit() {
    Samples s(sampleCount(0.16));
    Noise noise(23);
    LowPass click(5000.0);
    Oscillator a, b;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // A rubbery "tock": two inharmonic partials and a tiny click.
        double f = 780.0 * std::exp(-t * 14.0) + 420.0;
        double v = a.sine(f) * decay(t, 0.09) + 0.35 * b.sine(f * 2.31) * decay(t, 0.04);
        v += 0.4 * click.process(noise.next()) * decay(t, 0.012);
        s[i] = v * attack(t, 0.001);
    }
    normalise(s, 0.7);
    fadeEdges(s, 0.002);
    return s;
}

Samples makeBallThud() {
    Samples s(sampleCount(0.22));
    Noise noise(29);
    LowPass body(420.0), felt(1400.0);
    Oscillator low;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // A soft, dull knock on wood: a low falling sine and a puff of muffled noise, no click.
        double f = 150.0 * std::exp(-t * 9.0) + 70.0;
        double v = low.sine(f) * decay(t, 0.14);
        v += 0.5 * body.process(felt.process(noise.next())) * decay(t, 0.05);
        s[i] = v * attack(t, 0.004);
    }
    normalise(s, 0.55);
    fadeEdges(s, 0.003);
    return s;
}

Samples makeExplosion() {
    Samples s(sampleCount(1.6));
    Noise noise(31);
    LowPass rumble(900.0), rumble2(900.0), debris(4000.0);
    Oscillator thump;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double cutoff = 1800.0 * decay(t, 0.9) + 120.0;
        rumble.setCutoff(cutoff);
        rumble2.setCutoff(cutoff);
        // Two poles for a deep roar that darkens as it fades.
        double roar = rumble2.process(rumble.process(noise.next())) * 2.2 * decay(t, 1.4) * attack(t, 0.006);
        double boom = thump.sine(70.0 * std::exp(-t * 3.0) + 28.0) * decay(t, 0.7) * attack(t, 0.004);
        double crackle = debris.process(noise.next()) * decay(t, 0.12);
        s[i] = roar + boom * 1.1 + crackle * 0.5;
    }
    normalise(s, 0.9);
    fadeEdges(s, 0.004);
    return s;
}

// A bell note: inharmonic partials with their own decays.
void addBell(Samples& s, double start, double hz, double gain) {
    static const double partials[][3] = {
        // ratio, gain, decay t60
        {1.0, 1.0, 0.9}, {2.0, 0.45, 0.6}, {2.76, 0.3, 0.4}, {5.40, 0.12, 0.2}};
    int first = sampleCount(start);
    for (const auto& p : partials) {
        Oscillator osc;
        for (size_t i = first; i < s.size(); ++i) {
            double t = static_cast<double>(i - first) / kRate;
            s[i] += gain * p[1] * osc.sine(hz * p[0]) * decay(t, p[2]) * attack(t, 0.003);
        }
    }
}

Samples makeEventChime() {
    Samples s(sampleCount(1.1));
    // A rising major arpeggio: C6, E6, G6.
    addBell(s, 0.00, 1046.5, 0.8);
    addBell(s, 0.09, 1318.5, 0.7);
    addBell(s, 0.18, 1568.0, 0.75);
    normalise(s, 0.75);
    fadeEdges(s, 0.004);
    return s;
}

Samples makeTimerTick() {
    Samples s(sampleCount(0.07));
    Noise noise(41);
    LowPass lp(6000.0);
    Oscillator osc;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double v = osc.sine(1900.0) * decay(t, 0.025) + 0.5 * lp.process(noise.next()) * decay(t, 0.006);
        s[i] = v * attack(t, 0.0005);
    }
    normalise(s, 0.6);
    fadeEdges(s, 0.001);
    return s;
}

// Loops: every frequency makes whole cycles over the loop, so the seam is silent.
Samples makeLaserHum() {
    const double length = 2.0;  // every frequency below is a multiple of 0.5 Hz
    Samples s(sampleCount(length));
    Oscillator base, octave, fifth, shimmer;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double wobble = 0.5 + 0.5 * std::sin(kTwoPi * 4.0 * t);  // 8 beats per loop
        double v = base.saw(110.0, 12) * 0.6 + octave.saw(220.0, 8) * (0.25 + 0.2 * wobble) +
                   fifth.sine(330.0) * 0.15 + shimmer.sine(1760.0) * 0.04 * wobble;
        s[i] = v;
    }
    normalise(s, 0.6);
    return s;
}

Samples makeBallStream() {
    // Five soft shots 0.21 s apart: the fire interval at normal rate.
    const double interval = 0.21;
    const int pulses = 5;
    Samples s(sampleCount(interval * pulses));
    Noise noise(53);
    LowPass air(1200.0);
    for (int p = 0; p < pulses; ++p) {
        Oscillator osc;
        int first = sampleCount(p * interval);
        int count = sampleCount(0.19);
        for (int i = 0; i < count && first + i < static_cast<int>(s.size()); ++i) {
            double t = static_cast<double>(i) / kRate;
            double env = attack(t, 0.004) * decay(t, 0.15);
            double v = osc.sine(170.0 * std::exp(-t * 12.0) + 85.0) * env + air.process(noise.next()) * 1.5 * env;
            // Taper the tail to zero so the next shot and the loop seam start clean.
            double tail = std::min(1.0, (count - i) / static_cast<double>(sampleCount(0.02)));
            s[first + i] += v * tail;
        }
    }
    // A quiet bed under the shots; 20 Hz multiples give whole cycles in 1.05 s.
    Oscillator bed;
    for (size_t i = 0; i < s.size(); ++i) s[i] += 0.06 * bed.sine(60.0);
    normalise(s, 0.55);
    return s;
}

Samples makeWind() {
    // Air through a fan: low-passed noise that swells and sinks over the loop.
    const double length = 2.4;
    const int fade = sampleCount(0.3);
    Samples s(sampleCount(length) + fade);
    Noise noise(71);
    LowPass body(420.0), hiss(2600.0);
    for (size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double swell = 0.7 + 0.3 * std::sin(kTwoPi * t / length);
        double n = noise.next();
        s[i] = (body.process(n) * 2.2 + hiss.process(n) * 0.35) * swell;
    }
    // The tail blends into the head, so the loop has no seam.
    const size_t n = s.size() - static_cast<size_t>(fade);
    for (int i = 0; i < fade; ++i) {
        double g = static_cast<double>(i) / fade;
        s[static_cast<size_t>(i)] = s[static_cast<size_t>(i)] * g + s[n + static_cast<size_t>(i)] * (1.0 - g);
    }
    s.resize(n);
    normalise(s, 0.5);
    return s;
}

// A softened square wave from its first three odd harmonics.
double softSquare(double hz, double t) {
    return std::sin(kTwoPi * hz * t) + std::sin(kTwoPi * hz * 3 * t) / 3.0 + std::sin(kTwoPi * hz * 5 * t) / 5.0;
}

Samples makeCoin() {
    Samples s(sampleCount(0.5));
    const double split = 0.075;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // Classic two-note coin: B5, then a ringing E6.
        if (t < split) {
            s[i] = softSquare(987.8, t) * attack(t, 0.002);
        } else {
            double u = t - split;
            s[i] = softSquare(1318.5, u) * decay(u, 0.4) * attack(u, 0.002);
        }
    }
    normalise(s, 0.6);
    fadeEdges(s, 0.003);
    return s;
}

// Two quick chirps, each a fast upward whistle with a warble.
Samples makeBirdChirp() {
    Samples s(sampleCount(0.42));
    Oscillator osc;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double u = std::fmod(t, 0.2);
        if (u > 0.12) {
            osc.sine(2000.0);
            continue;
        }
        const double sweep = 2600.0 + 2400.0 * (u / 0.12) + 250.0 * std::sin(kTwoPi * 45.0 * u);
        s[i] = osc.sine(sweep) * std::sin(kPi * u / 0.12);
    }
    normalise(s, 0.5);
    fadeEdges(s, 0.003);
    return s;
}

void putLe(std::ofstream& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

bool writeWav(const std::string& path, const Samples& samples) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    putLe(out, 36 + dataBytes, 4);
    out.write("WAVE", 4);
    out.write("fmt ", 4);
    putLe(out, 16, 4);          // fmt chunk size
    putLe(out, 1, 2);           // PCM
    putLe(out, 1, 2);           // mono
    putLe(out, kRate, 4);
    putLe(out, kRate * 2, 4);   // byte rate
    putLe(out, 2, 2);           // block align
    putLe(out, 16, 2);          // bits per sample
    out.write("data", 4);
    putLe(out, dataBytes, 4);
    for (double v : samples) {
        long q = std::lround(std::clamp(v, -1.0, 1.0) * 32767.0);
        putLe(out, static_cast<uint32_t>(static_cast<int16_t>(q)) & 0xFFFF, 2);
    }
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: cc-make-sounds OUTDIR\n";
        return 2;
    }
    const std::string dir = argv[1];
    const std::pair<const char*, std::function<Samples()>> clips[] = {
        {"box_destroyed", makeBoxDestroyed}, {"ball_hit", makeBallHit},
        {"explosion", makeExplosion},        {"event_chime", makeEventChime},
        {"timer_tick", makeTimerTick},       {"laser_hum", makeLaserHum},
        {"ball_stream", makeBallStream},     {"coin", makeCoin},
        {"wind", makeWind},                  {"bird_chirp", makeBirdChirp},
        {"ball_thud", makeBallThud},
    };
    for (const auto& [name, make] : clips) {
        const std::string path = dir + "/" + name + ".wav";
        if (!writeWav(path, make())) {
            std::cerr << "Sounds: cannot write " << path << "\n";
            return 1;
        }
    }
    return 0;
}
