// Sounds of the stand-in pack: short synthesized effects, spoken cheers
// (espeak-ng, run without a shell) and a looping background tune.
#include "sound.hpp"

#include <lame/lame.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

// Handed to posix_spawnp so that the speech program inherits this process's environment.
extern char** environ;

namespace velorin::assetgen {

namespace {

constexpr double kTau = 2 * M_PI;

// A mono sample buffer with its own seeded noise source. The length is at least 0.01 s, so the
// buffer is not empty even for a zero duration. Both random helpers draw from the same generator,
// which makes the order of calls part of the resulting sound.
struct Gen {
    int rate;
    std::vector<float> s;
    std::mt19937 rng;
    Gen(int r, double seconds, unsigned seed) : rate(r), s(size_t(std::max(0.01, seconds) * r), 0.f), rng(seed) {}
    size_t n() const { return s.size(); }
    double t(size_t i) const { return double(i) / rate; }
    double noise() { return std::uniform_real_distribution<double>(-1, 1)(rng); }
    double uni(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); }
};

// Rises linearly to 1 over a seconds, then decays with time constant d: at t = a + d the level is
// about 0.37. d is therefore a rate of fading, not the length of the sound.
double env_ad(double t, double a, double d) {  // attack then exponential decay
    if (t < 0) return 0;
    if (t < a) return t / a;
    return std::exp(-(t - a) / d);
}

double bell(double t, double dur) {  // smooth rise and fall over dur
    if (t < 0 || t > dur) return 0;
    return std::sin(M_PI * t / dur);
}

// Adds a tone with a linear frequency glide and an attack/decay envelope.
void tone(Gen& g, double start, double dur, double f0, double f1, double amp, double decay, int harmonics = 1, double square = 0) {
    // The phase is summed sample by sample so that a glide changes pitch without jumps; computing
    // sin of frequency times time would distort the sweep.
    double ph = 0;
    // The range is clipped to the buffer, so a tone that runs past the end is cut off rather than
    // written outside.
    size_t a = size_t(start * g.rate), b = std::min(g.n(), size_t((start + dur) * g.rate));
    for (size_t i = a; i < b; ++i) {
        double t = double(i - a) / g.rate, f = f0 + (f1 - f0) * t / dur;
        ph += kTau * f / g.rate;
        double v = 0;
        for (int h = 1; h <= harmonics; ++h) v += std::sin(ph * h) / h;
        // Blends the harmonic sum with a square wave of the same phase; square = 1 would leave
        // only the square wave.
        if (square > 0) v = (1 - square) * v + square * (std::sin(ph) >= 0 ? 0.7 : -0.7);
        // Besides the 4 ms attack, the last 5 ms ramp down to zero (0.005 * 200 = 1), which avoids
        // a click where the tone stops.
        double e = env_ad(t, 0.004, decay) * std::min(1.0, (dur - t) * 200);
        // Samples are added, not assigned, so layers can overlap; the sum may exceed 1 until
        // normalize scales it.
        g.s[i] += float(amp * v * e);
    }
}

// Adds filtered noise: a one-pole low-pass at lp Hz (and optionally high-pass at hp), shaped by envfn.
template <class EnvFn>
void noise(Gen& g, double start, double dur, double lp, double hp, double amp, EnvFn envfn) {
    double y = 0, hy = 0, px = 0;
    size_t a = size_t(start * g.rate), b = std::min(g.n(), size_t((start + dur) * g.rate));
    for (size_t i = a; i < b; ++i) {
        double t = double(i - a) / g.rate;
        double cut = lp > 0 ? lp : 8000;
        // Smoothing factor of the low-pass: a 6000 Hz cutoff at 44100 samples per second gives
        // about 0.57, and lower cutoffs give smaller steps and a duller sound.
        double al = 1 - std::exp(-kTau * cut / g.rate);
        y += al * (g.noise() - y);
        double v = y;
        if (hp > 0) {
            double ah = std::exp(-kTau * hp / g.rate);
            // The high-pass passes on changes of its input and lets the steady part die away. px
            // must take the low-passed value before v is overwritten with the output.
            hy = ah * (hy + v - px);
            px = v;
            v = hy;
        }
        g.s[i] += float(amp * v * envfn(t));
    }
}

// Scales the loudest sample to peak: a maximum of 1.6 with peak 0.8 halves everything. A silent
// buffer is left unscaled, which avoids dividing by zero.
void normalize(std::vector<float>& s, double peak, bool fades) {
    float m = 0;
    for (float v : s) m = std::max(m, std::fabs(v));
    if (m > 0)
        for (float& v : s) v = float(v * peak / m);
    if (fades) {
        // The fade is about 5 ms at 44100 Hz, and at most a quarter of the buffer so that the two
        // ends cannot overlap in very short sounds.
        size_t f = std::min(s.size() / 4, size_t(220));
        for (size_t i = 0; i < f; ++i) {
            s[i] *= float(i) / f;
            s[s.size() - 1 - i] *= float(i) / f;
        }
    }
}

// The background tune: 120 bpm, C - Am - F - G, rendered on a circle so that
// the tails of the last notes sound at the start: the loop has no seam.
void music(Gen& g, int bars, double bpm) {
    const double beat = 60.0 / bpm;
    const size_t N = g.n();
    auto note = [&](double start, double dur, double freq, double amp, double decay, int harm) {
        double ph = 0;
        size_t a = size_t(std::llround(start * g.rate));
        // A note is rendered for four decay times beyond its nominal length, so its tail can die
        // out instead of being cut.
        size_t len = size_t((dur + decay * 4) * g.rate);
        for (size_t k = 0; k < len; ++k) {
            double t = double(k) / g.rate;
            ph += kTau * freq / g.rate;
            double v = std::sin(ph) + (harm > 1 ? 0.3 * std::sin(2 * ph) : 0) + (harm > 2 ? 0.12 * std::sin(3 * ph) : 0);
            // Once the nominal length has passed, a second and faster decay acts as the release.
            double e = env_ad(t, 0.01, decay) * (t > dur ? std::exp(-(t - dur) / (decay * 0.5)) : 1.0);
            // The modulo is what wraps tails past the end of the buffer round to its start, so the
            // buffer length must match the length of the tune.
            g.s[(a + k) % N] += float(amp * v * e);
        }
    };
    // Equal temperament around note 69 = 440 Hz, where 12 steps double the frequency: 57 gives 220
    // Hz.
    auto hz = [](int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); };
    const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    const int bass[4] = {36, 33, 41, 43};
    // a gentle melody from the C major pentatonic, repeating every four bars
    const int mel[16] = {72, 76, 79, 76, 74, 72, 69, 72, 69, 72, 74, 77, 79, 74, 71, 74};
    std::mt19937 r(42);
    for (int bar = 0; bar < bars; ++bar) {
        int c = bar % 4;
        double t0 = bar * 4 * beat;
        note(t0, beat * 1.8, hz(bass[c]), 0.35, 0.6, 2);
        // Seven semitones above the root is a fifth, so the bass alternates root and fifth within
        // each bar.
        note(t0 + 2 * beat, beat * 1.8, hz(bass[c] + 7), 0.25, 0.6, 2);
        for (int k = 0; k < 3; ++k) note(t0, beat * 3.8, hz(chords[c][k]), 0.08, 1.2, 1);  // soft pad
        for (int q = 0; q < 4; ++q) {  // melody: one note a beat, a few eighths
            // From the ninth bar on, the second and fourth beats move up an octave: bar 8, q = 1
            // plays 76 + 12 = 88.
            int m = mel[(bar % 4) * 4 + q] + (bar >= 8 && q % 2 ? 12 : 0);
            note(t0 + q * beat, beat * 0.6, hz(m), 0.16, 0.35, 3);
            // Adds an off-beat note two semitones higher on some beats; in bar 0 these are q = 0
            // and q = 3.
            if ((bar + q) % 3 == 0) note(t0 + q * beat + beat / 2, beat * 0.3, hz(m + 2), 0.09, 0.2, 3);
        }
    }
}

// Runs the speech program into a temporary WAV, reads the samples back, trims them and normalizes
// them. Samples are appended to out, so it should arrive empty; the synthesized recipes replace
// its contents instead.
bool speak(const std::string& espeak, const std::string& text, double pitch, Audio& out, std::string& err) {
    namespace fs = std::filesystem;
    // The process id keeps parallel runs apart, and the text hash separates different phrases.
    fs::path wav = fs::temp_directory_path() / ("velorin-speech-" + std::to_string(getpid()) + "-" +
                                                std::to_string(std::hash<std::string>{}(text)) + ".wav");
    std::string pitch_s = std::to_string(int(pitch));
    std::vector<std::string> args = {espeak, "-v", "en-us", "-s", "140", "-p", pitch_s, "-a", "180", "-w", wav.string(), text};
    std::vector<char*> argv;
    // argv holds pointers into the strings of args, so args must stay unchanged until the spawn
    // call; the list has to end with a null pointer.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid;
    int rc = posix_spawnp(&pid, espeak.c_str(), nullptr, nullptr, argv.data(), environ);
    // posix_spawnp returns the error number itself, which is why rc rather than errno is turned
    // into text.
    if (rc != 0) { err = "cannot run " + espeak + ": " + std::strerror(rc); return false; }
    int status = 0;
    // Waiting for the exit also ensures that the program has finished writing before the file is
    // opened. Death by a signal counts as failure, just like a nonzero exit code.
    if (waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) { err = espeak + " failed"; return false; }
    std::ifstream f(wav, std::ios::binary);
    std::vector<char> d((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    f.close();
    fs::remove(wav);
    if (d.size() < 44 || std::memcmp(d.data(), "RIFF", 4) != 0) { err = "espeak-ng wrote no WAV"; return false; }
    // memcpy allows reading at offsets that are not aligned for the integer type.
    auto u32 = [&](size_t p) { uint32_t v; std::memcpy(&v, d.data() + p, 4); return v; };
    auto u16 = [&](size_t p) { uint16_t v; std::memcpy(&v, d.data() + p, 2); return v; };
    // Chunks begin after the 12-byte RIFF/WAVE header, each with a 4-byte name and a 4-byte
    // length.
    size_t p = 12;
    int channels = 1, bits = 16;
    out.rate = 22050;
    while (p + 8 <= d.size()) {
        uint32_t len = u32(p + 4);
        // Offsets include the 8-byte chunk header: channels sit at 8 + 2, the sample rate at 8 + 4
        // and the bits per sample at 8 + 14. The format must be known before the data chunk is
        // decoded.
        if (std::memcmp(d.data() + p, "fmt ", 4) == 0) { channels = u16(p + 10); out.rate = int(u32(p + 12)); bits = u16(p + 22); }
        if (std::memcmp(d.data() + p, "data", 4) == 0) {
            // A stated length beyond the file's end is cut to the bytes really present.
            size_t n = std::min<size_t>(len, d.size() - p - 8);
            if (len == 0xffffffffu || len == 0) n = d.size() - p - 8;  // streamed WAV: length unknown
            if (bits != 16) { err = "unexpected WAV format"; return false; }
            // Steps one frame at a time and keeps only the first channel, so stereo input advances
            // 4 bytes and yields one sample.
            for (size_t k = 0; k + 2 * channels <= n; k += 2 * channels) {
                int16_t v;
                std::memcpy(&v, d.data() + p + 8 + k, 2);
                out.samples.push_back(v / 32768.f);
            }
            break;
        }
        // RIFF chunks are padded to an even length: a 5-byte chunk takes 8 + 5 + 1 = 14 bytes.
        p += 8 + len + (len & 1);
    }
    // Less than a tenth of a second, 2205 samples at 22050 Hz, is treated as failed speech.
    if (out.samples.size() < size_t(out.rate / 10)) { err = "espeak-ng gave no speech"; return false; }
    // trim silence at both ends, keep 20 ms
    size_t a = 0, b = out.samples.size();
    while (a < b && std::fabs(out.samples[a]) < 0.01f) ++a;
    while (b > a && std::fabs(out.samples[b - 1]) < 0.01f) --b;
    size_t keep = out.rate / 50;
    // The comparison prevents the unsigned index from wrapping below zero when speech starts
    // within the first 20 ms.
    a = a > keep ? a - keep : 0;
    b = std::min(out.samples.size(), b + keep);
    out.samples = std::vector<float>(out.samples.begin() + a, out.samples.begin() + b);
    normalize(out.samples, 0.89, true);
    return true;
}

}  // namespace

// Picks the synthesis recipe by the entry's shape. Speech and music return on their own paths; the
// other recipes fill g and share the final step, which scales to 0.8 and fades both ends. An
// unknown recipe sets err and leaves out untouched.
bool make_sound(const Entry& e, const std::string& espeak, Audio& out, std::string& err) {
    const std::string& r = e.shape;
    if (r == "speech") return speak(espeak, e.str("speak"), e.num("pitch", 65), out, err);
    const int rate = 44100;
    double dur = e.num("dur", 0.5);
    // Seeding from the file name gives each file its own noise that stays the same from run to
    // run.
    std::seed_seq seq(e.name.begin(), e.name.end());
    std::mt19937 seeder(seq);
    // Each call draws the next seed, so adding or removing a make call in a recipe changes its
    // random details.
    auto make = [&](double d) { return Gen(rate, d, seeder()); };
    // Recipes that honour dur= use this buffer; those with a fixed length replace it.
    Gen g = make(dur);
    if (r == "tap") {
        g = make(0.09);
        tone(g, 0, 0.09, 1100, 700, 0.6, 0.02);
        noise(g, 0, 0.03, 6000, 1500, 0.5, [](double t) { return env_ad(t, 0.001, 0.006); });
    } else if (r == "tick") {
        g = make(0.07);
        tone(g, 0, 0.07, 2600, 2400, 0.6, 0.01);
        noise(g, 0, 0.02, 9000, 3000, 0.4, [](double t) { return env_ad(t, 0.0005, 0.004); });
    } else if (r == "boing") {
        g = make(0.4);
        double ph = 0;
        for (size_t i = 0; i < g.n(); ++i) {
            // The pitch climbs from 260 to 760 Hz over the 0.4 s while a 14 Hz wobble moves it 40
            // Hz either way.
            double t = g.t(i), f = 260 + 500 * t / 0.4 + 40 * std::sin(kTau * 14 * t);
            ph += kTau * f / rate;
            g.s[i] += float(std::sin(ph) * env_ad(t, 0.005, 0.15));
        }
    } else if (r == "whoosh" || r == "swish") {
        // swish overrides dur before the buffer is made, because the envelope and the sweep below
        // both depend on it.
        if (r == "swish") dur = 0.35;
        g = make(dur);
        bool up = e.str("dir", "up") == "up";
        double y = 0;
        for (size_t i = 0; i < g.n(); ++i) {
            double t = g.t(i), x = t / dur;
            // The cutoff sweeps from 400 to 5400 Hz, or back down; halfway both directions pass
            // 2900 Hz.
            double cut = up ? 400 + 5000 * x : 5400 - 5000 * x;
            double al = 1 - std::exp(-kTau * cut / rate);
            y += al * (g.noise() - y);
            g.s[i] += float(y * bell(t, dur));
        }
    } else if (r == "sparkle") {
        // Density follows the length, 22 tones a second, so the default 0.5 s gets 11. Later tones
        // are quieter.
        for (int k = 0; k < int(dur * 22); ++k) {
            double st = g.uni(0, dur * 0.85);
            double f = g.uni(1500, 4200);
            tone(g, st, 0.15, f, f * 1.01, g.uni(0.2, 0.5) * (1 - st / dur * 0.6), 0.05);
        }
    } else if (r == "fanfare") {
        g = make(1.4);
        const double f[] = {523.25, 659.25, 783.99, 1046.5};
        // The notes start 0.12 s apart and the fourth is held: it runs from 0.36 to 1.26 s, inside
        // the 1.4 s buffer.
        for (int k = 0; k < 4; ++k) tone(g, k * 0.12, k == 3 ? 0.9 : 0.2, f[k], f[k], 0.5, k == 3 ? 0.5 : 0.15, 3, 0.3);
        for (int k = 0; k < 10; ++k) { double fs = g.uni(2000, 4000); tone(g, 0.4 + k * 0.07, 0.12, fs, fs, 0.15, 0.04); }
    } else if (r == "coin") {
        g = make(0.45);
        tone(g, 0, 0.08, 987.8, 987.8, 0.5, 0.05, 2, 0.4);
        tone(g, 0.07, 0.38, 1318.5, 1318.5, 0.5, 0.15, 2, 0.4);
    } else if (r == "buzz") {
        g = make(0.45);
        // Two falling, nearly square tones with a 0.02 s gap between them.
        tone(g, 0, 0.2, 150, 140, 0.6, 0.3, 1, 0.9);
        tone(g, 0.22, 0.22, 120, 110, 0.6, 0.3, 1, 0.9);
    } else if (r == "scanner") {
        g = make(0.8);
        tone(g, 0, 0.12, 1250, 1250, 0.5, 0.2, 1, 0.5);
        tone(g, 0.16, 0.12, 1250, 1250, 0.5, 0.2, 1, 0.5);
        tone(g, 0.32, 0.45, 600, 1800, 0.3, 0.4);
    } else if (r == "zap") {
        g = make(0.4);
        tone(g, 0, 0.35, 2200, 180, 0.5, 0.12, 2, 0.5);
        noise(g, 0, 0.1, 8000, 2000, 0.5, [](double t) { return env_ad(t, 0.001, 0.03); });
        tone(g, 0.05, 0.1, 880, 880, 0.3, 0.05);
    } else if (r == "crackle") {
        bool hum = e.num("hum") != 0;
        for (int k = 0; k < int(dur * 60); ++k) {
            // Starting at least 0.02 s before the end leaves room for the whole click.
            double st = g.uni(0, dur - 0.02);
            noise(g, st, 0.02, 7000, 1200, g.uni(0.2, 0.8), [](double t) { return env_ad(t, 0.0005, 0.004); });
        }
        // A decay of 10 s barely fades within a short effect, so the hum stays steady; without hum
        // a fluttering noise bed is used instead.
        if (hum) tone(g, 0, dur, 100, 100, 0.15, 10, 3, 0.5);
        else noise(g, 0, dur, 1500, 200, 0.3, [&](double t) { return bell(t, dur) * (0.6 + 0.4 * std::sin(kTau * 9 * t)); });
    } else if (r == "shatter") {
        g = make(1.1);
        noise(g, 0, 0.4, 9000, 2500, 0.9, [](double t) { return env_ad(t, 0.001, 0.08); });
        for (int k = 0; k < 40; ++k) { double st = g.uni(0.02, 0.8), f = g.uni(2500, 6500); tone(g, st, 0.12, f, f, g.uni(0.1, 0.35), 0.03); }
    } else if (r == "burst") {
        g = make(0.9);
        // Three layers: a dull noise thump, a falling low tone, and a longer hiss that starts 0.05
        // s later.
        noise(g, 0, 0.2, 1800, 0, 1.0, [](double t) { return env_ad(t, 0.001, 0.04); });
        tone(g, 0, 0.2, 90, 40, 0.7, 0.06);
        noise(g, 0.05, 0.85, 7000, 1500, 0.35, [](double t) { return env_ad(t, 0.02, 0.3); });
    } else if (r == "engine") {
        double pitch = e.num("pitch", 1), ph = 0;
        bool start = e.num("start") != 0, belt = e.num("belt") != 0;
        for (size_t i = 0; i < g.n(); ++i) {
            double t = g.t(i);
            // With start set, the speed factor wavers between 0.2 and 0.8 for 0.4 s like a
            // cranking motor, then climbs from 0.7 to 1.0 over the next 0.4 s. Otherwise it is
            // constant.
            double f = 48 * pitch * (start ? (t < 0.4 ? 0.5 + 0.3 * std::sin(kTau * 6 * t) : 0.7 + 0.3 * std::min(1.0, (t - 0.4) / 0.4)) : 1.0);
            ph += kTau * f / rate;
            // The fraction of the current turn, stretched to -1..1, makes a sawtooth.
            double saw = std::fmod(ph / kTau, 1.0) * 2 - 1;
            double am = 0.75 + 0.25 * std::sin(kTau * (belt ? 12 : 7) * t);
            g.s[i] += float(0.5 * saw * am * std::min(1.0, t * 20) * std::min(1.0, (dur - t) * 8));
        }
        noise(g, 0, dur, 600, 0, 0.25, [&](double t) { return std::min(1.0, t * 10) * std::min(1.0, (dur - t) * 8); });
    } else if (r == "jet") {
        // The noise needs 1.5 s to swell to full level, so a shorter dur ends before it gets
        // there.
        noise(g, 0, dur, 900, 0, 0.8, [&](double t) { return std::min(1.0, t / 1.5) * std::min(1.0, (dur - t) * 2); });
        tone(g, 0, dur, 1800, 2600, 0.06, 100);
    } else if (r == "pump") {
        g = make(0.45);
        noise(g, 0, 0.42, 5000, 800, 0.7, [](double t) { return env_ad(t, 0.05, 0.12); });
        tone(g, 0, 0.1, 120, 60, 0.5, 0.04);
    } else if (r == "pour" || r == "water") {
        bool fizz = e.num("fizz") != 0, low = e.num("low") != 0, brush = e.num("brush") != 0;
        double lp = r == "water" ? 6000 : (low ? 700 : 1500);
        noise(g, 0, dur, lp, r == "water" ? 800 : 100, 0.6, [&](double t) {
            // Multiplying two slow sines of unrelated rates makes the flow surge irregularly;
            // water stays even unless brush is set.
            double m = r == "pour" ? 0.7 + 0.3 * std::sin(kTau * 5.3 * t) * std::sin(kTau * 1.7 * t) : 1.0;
            if (brush) m *= 0.6 + 0.4 * std::sin(kTau * 4 * t);
            return m * std::min(1.0, t * 10) * std::min(1.0, (dur - t) * 10);
        });
        for (int k = 0; k < int(dur * (r == "pour" ? 14 : 30)); ++k) {  // bubbles or droplets
            double st = g.uni(0.05, dur - 0.1), f = r == "pour" ? g.uni(low ? 200 : 300, low ? 500 : 900) : g.uni(1500, 4000);
            tone(g, st, 0.06, f, f * 1.4, 0.12, 0.02);
        }
        if (fizz)
            for (int k = 0; k < int(dur * 80); ++k) noise(g, g.uni(0, dur - 0.01), 0.006, 9000, 4000, 0.2, [](double t) { return env_ad(t, 0.0005, 0.002); });
    } else if (r == "scrub") {
        // Squaring the 3 Hz sine gives two swells per cycle, so six strokes a second.
        noise(g, 0, dur, 3000, 500, 0.8, [&](double t) { return std::pow(std::fabs(std::sin(kTau * 3 * t)), 2) * std::min(1.0, (dur - t) * 10); });
    } else if (r == "vacuum") {
        noise(g, 0, dur, 4000, 600, 0.5, [&](double t) { return std::min(1.0, t * 6) * std::min(1.0, (dur - t) * 6); });
        tone(g, 0, dur, 170, 190, 0.25, 100, 4, 0.3);
    } else if (r == "munch") {
        bool low = e.num("low") != 0;
        // Bites start every quarter of dur but last only a fifth, leaving short gaps: 0.125 s
        // apart and 0.1 s long at the default.
        for (int k = 0; k < 4; ++k) noise(g, k * dur / 4, dur / 5, low ? 1500 : 3000, 300, 0.8, [](double t) { return env_ad(t, 0.005, 0.04); });
    } else if (r == "slurp") {
        g = make(0.6);
        double y = 0;
        for (size_t i = 0; i < g.n(); ++i) {
            double t = g.t(i), cut = 300 + 2500 * t / 0.6;
            y += (1 - std::exp(-kTau * cut / rate)) * (g.noise() - y);
            g.s[i] += float(y * bell(t, 0.6) * (0.6 + 0.4 * std::sin(kTau * 18 * t)));
        }
    } else if (r == "gulp") {
        g = make(0.5);
        tone(g, 0.0, 0.15, 300, 140, 0.6, 0.06);
        tone(g, 0.22, 0.15, 280, 130, 0.6, 0.06);
    } else if (r == "music") {
        int bars = int(e.num("bars", 12));
        double bpm = e.num("bpm", 120);
        // The buffer must span exactly the whole number of bars for the wrapped tails to land on
        // the beat: 12 bars at 120 bpm is 12 * 4 * 0.5 = 24 s.
        g = make(bars * 4 * 60.0 / bpm);
        music(g, bars, bpm);
        out.rate = rate;
        out.samples = std::move(g.s);
        normalize(out.samples, 0.6, false);  // no fades: the end meets the start
        return true;
    } else {
        err = "unknown sound recipe " + r;
        return false;
    }
    out.rate = rate;
    out.samples = std::move(g.s);
    normalize(out.samples, 0.8, true);
    return true;
}

bool write_mp3(const Audio& a, const std::string& path, std::string& err) {
    lame_global_flags* lf = lame_init();
    if (!lf) { err = "lame_init failed"; return false; }
    lame_set_in_samplerate(lf, a.rate);
    lame_set_out_samplerate(lf, a.rate);
    lame_set_num_channels(lf, 1);
    lame_set_mode(lf, MONO);
    // Synthesized effects at 44100 Hz get 96 kbit/s; lower rates, such as speech at 22050 Hz, get
    // 64.
    lame_set_brate(lf, a.rate >= 44100 ? 96 : 64);
    lame_set_quality(lf, 5);
    lame_set_bWriteVbrTag(lf, 1);  // the Xing/LAME tag carries delay and padding: gapless playback
    if (lame_init_params(lf) < 0) { lame_close(lf); err = "lame_init_params failed"; return false; }
    std::vector<short> pcm(a.samples.size());
    // Clamping first keeps the product within the range of short; an out-of-range conversion would
    // not give a usable sample.
    for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = short(std::clamp(a.samples[i], -1.f, 1.f) * 32767);
    // LAME's documented worst case is 1.25 times the samples plus 7200 bytes; the rest is extra
    // room.
    std::vector<unsigned char> buf(pcm.size() * 5 / 4 + 7200 + 16384);
    FILE* f = std::fopen(path.c_str(), "w+b");  // w+b: lame_mp3_tags_fid reads back
    if (!f) { lame_close(lf); err = "cannot write " + path; return false; }
    int n = lame_encode_buffer(lf, pcm.data(), nullptr, int(pcm.size()), buf.data(), int(buf.size()));
    // A negative n is an error code, so it is tested before being converted to a size.
    bool ok = n >= 0 && std::fwrite(buf.data(), 1, size_t(n), f) == size_t(n);
    // Flushing emits the frames LAME still holds back; without it the end of the sound would be
    // missing.
    int m = lame_encode_flush(lf, buf.data(), int(buf.size()));
    ok = ok && m >= 0 && std::fwrite(buf.data(), 1, size_t(m), f) == size_t(m);
    // The tag can be completed only after all frames are written, and it needs both the file and
    // the encoder still open.
    lame_mp3_tags_fid(lf, f);
    // fclose stands first in the expression so that it runs even when an earlier step failed.
    ok = std::fclose(f) == 0 && ok;
    lame_close(lf);
    if (!ok) err = "mp3 encoding failed for " + path;
    return ok;
}

}  // namespace velorin::assetgen
