// The synthesiser behind the recipes: every layer adds into one mono buffer, then the whole is
// normalised to the recipe's peak. Deterministic: the same recipe renders the same samples.
#include "SoundRecipe.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <map>

using nlohmann::json;

namespace {

// Turns a parsed recipe into finished samples: renderRecipe walks the layers in order, and each
// add function reads its own JSON settings and sums its sound into one shared buffer of doubles.
// Curve, Envelope, Filter, BandPass and wave are the building blocks the layers share, and
// addMusic builds its parts from note and drum. One Noise generator, seeded by the recipe, passes
// through the layers by reference, so reordering layers or drawing one value more changes the
// random sounds that follow. Folding, edge fades and normalisation run after the last layer, so
// levels inside the mix are only relative.
constexpr double kRate = SoundRecipe::kSampleRate;
constexpr double kTau = 6.283185307179586;

// A xorshift generator: each call changes the state, so the order of calls is part of the rendered
// result.
struct Noise {
    uint64_t state;
    // The added constant gives seed 0 a non-zero state; a xorshift state of zero would stay zero
    // forever.
    explicit Noise(uint64_t seed) : state(seed * 0x9E3779B97F4A7C15ULL + 0x632BE59BD9B4E019ULL) {}
    double white() { // [-1, 1]
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        // The top 53 bits divided by 2^52 give a value from 0 up to just under 2, which the
        // subtraction centres on zero.
        return double(state >> 11) / double(1ULL << 52) - 1.0;
    }
};

// A missing key gives the fallback, but a key that is present with another type, null included, is
// an error. The contains check must come first, because operator[] on a const json may not be used
// with an absent key.
double number(const json& j, const char* key, double fallback) {
    if (!j.contains(key)) return fallback;
    if (!j[key].is_number()) throw RecipeError(std::string("\"") + key + "\" must be a number");
    return j[key].get<double>();
}

// A value over a layer's life: a number, or breakpoints spread evenly from start to end.
struct Curve {
    // Never empty when built by curve(), which at() relies on: it handles one point apart and
    // otherwise needs two to interpolate.
    std::vector<double> points;
    bool exponential = false;
    // Finds the segment that u falls in and blends its two ends. With three points and u = 0.75, x
    // is 1.5, so i = 1 and f = 0.5: halfway between the second and third points.
    double at(double u) const {
        if (points.size() == 1) return points[0];
        const double x = std::clamp(u, 0.0, 1.0) * double(points.size() - 1);
        // The cap keeps i + 1 inside the array at u = 1, where the last segment is used with f =
        // 1.
        const size_t i = std::min(size_t(x), points.size() - 2);
        const double f = x - double(i), a = points[i], b = points[i + 1];
        // Equal steps of u give equal ratios, which suits pitches and cutoffs: from 100 to 400 the
        // midpoint is 200, not the linear 250. A ratio needs both ends above zero, so other
        // segments fall through to the straight line.
        if (exponential && a > 0 && b > 0) return a * std::pow(b / a, f);
        return a + (b - a) * f;
    }
};

// Accepts a single number or a non-empty array of numbers; an empty array reaches the final error,
// so the returned curve has at least one point.
Curve curve(const json& j, const char* key, double fallback, bool exponential) {
    Curve c;
    c.exponential = exponential;
    if (!j.contains(key)) c.points = {fallback};
    else if (j[key].is_number()) c.points = {j[key].get<double>()};
    else if (j[key].is_array() && !j[key].empty())
        for (const json& v : j[key]) {
            if (!v.is_number()) throw RecipeError(std::string("\"") + key + "\" holds a non-number");
            c.points.push_back(v.get<double>());
        }
    else throw RecipeError(std::string("\"") + key + "\" must be a number or an array of numbers");
    return c;
}

// Attack, optional hold, exponential decay (time constant), and a short release at the end.
struct Envelope {
    // All in seconds. A decay of 0 means none: the level holds until the release.
    double attack = 0.003, hold = 0, decay = 0, release = 0.01;
    // The release is measured back from the end of the duration and multiplies whatever level the
    // attack and decay have reached, so a short sound can be in its attack and its release at
    // once.
    double at(double t, double duration) const {
        double a = t < attack ? t / attack : 1.0;
        if (t > attack + hold && decay > 0) a *= std::exp(-(t - attack - hold) / decay);
        const double left = duration - t;
        if (left < release) a *= std::max(0.0, left / release);
        return a;
    }
};

Envelope envelope(const json& layer) {
    Envelope e;
    if (!layer.contains("env")) return e;
    const json& j = layer["env"];
    if (!j.is_object()) throw RecipeError("\"env\" must be an object");
    // The floor keeps the divisions in Envelope::at away from zero; the release has the same
    // floor.
    e.attack = std::max(1e-4, number(j, "attack", e.attack));
    e.hold = number(j, "hold", 0);
    e.decay = number(j, "decay", 0);
    e.release = std::max(1e-4, number(j, "release", e.release));
    return e;
}

// Two one-pole low-passes in a row (12 dB per octave), and a high-pass as what a low-pass leaves.
struct Filter {
    // The filter's memory between samples. Use one Filter per sound and feed it samples in order;
    // low() and high() keep separate state, so one instance can serve both in a chain.
    double lp1 = 0, lp2 = 0, hp = 0;
    double low(double x, double cutoff) {
        // The share of the distance to the input covered per sample. The cutoff is held between 10
        // Hz and 0.45 of the sample rate (9922.5 Hz), so a higher setting acts as that limit.
        const double a = 1 - std::exp(-kTau * std::clamp(cutoff, 10.0, kRate * 0.45) / kRate);
        lp1 += a * (x - lp1);
        lp2 += a * (lp1 - lp2);
        return lp2;
    }
    double high(double x, double cutoff) {
        // A single pole here, so the high-pass slope is gentler than that of low(): 6 dB per
        // octave.
        const double a = 1 - std::exp(-kTau * std::clamp(cutoff, 10.0, kRate * 0.45) / kRate);
        hp += a * (x - hp);
        return x - hp;
    }
};

// A resonant band-pass (constant peak gain), for the voice's formants.
struct BandPass {
    // Normalised biquad coefficients, then the last two inputs and outputs. The b1 term of this
    // band-pass is zero, so it is left out.
    double b0 = 0, b2 = 0, a1 = 0, a2 = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    // Changes only the coefficients and keeps the history, so the voice can retune a band while it
    // sounds without restarting it. The ratio of frequency to bandwidth is the sharpness Q: 850 Hz
    // with a width of 90 Hz gives about 9.4.
    void set(double frequency, double bandwidth) {
        const double w = kTau * std::min(frequency, kRate * 0.45) / kRate;
        const double alpha = std::sin(w) / (2 * std::max(0.5, frequency / bandwidth));
        const double a0 = 1 + alpha;
        b0 = alpha / a0;
        b2 = -alpha / a0;
        a1 = -2 * std::cos(w) / a0;
        a2 = (1 - alpha) / a0;
    }
    double step(double x) {
        const double y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// Only the fraction of the phase counts, so callers can let it grow without wrapping it. A shape
// name not listed here plays as a sine rather than raising an error.
double wave(const std::string& shape, double phase) { // phase in cycles
    const double p = phase - std::floor(phase);
    if (shape == "square") return p < 0.5 ? 0.7 : -0.7;
    if (shape == "saw") return 2 * p - 1;
    if (shape == "triangle") return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
    return std::sin(kTau * p);
}

// The part of the buffer a layer fills: first sample, number of samples, and length in seconds for
// the envelope and curves.
struct Span {
    size_t begin, count;
    double duration;
};

// Trims a layer to the buffer. In a buffer of 22050 samples, a start of 0.5 and a duration of 2
// give begin = 11025 and a duration of 0.5, so the release still ends with the buffer. A start
// beyond the end gives a count of 0, and the layer loops, which divide by the duration, do not
// run.
Span span(const json& layer, size_t total) {
    const double start = std::max(0.0, number(layer, "start", 0));
    const size_t begin = std::min(total, size_t(start * kRate));
    const double left = double(total - begin) / kRate;
    const double duration = std::min(left, number(layer, "duration", left));
    return {begin, size_t(duration * kRate), duration};
}

void addNoise(const json& layer, std::vector<double>& out, Noise& noise) {
    const Span s = span(layer, out.size());
    const std::string color = layer.value("color", std::string("white"));
    const Envelope env = envelope(layer);
    const double gain = number(layer, "gain", 1);
    const bool hasLow = layer.contains("lowpass"), hasHigh = layer.contains("highpass");
    const Curve low = curve(layer, "lowpass", 20000, true), high = curve(layer, "highpass", 10, true);
    // A rate of 0, the default, turns the flutter off.
    const Curve am = curve(layer, "tremolo", 0, false); // Hz of a rough amplitude flutter
    Filter f;
    double pink[3] = {0, 0, 0}, brown = 0, flutter = 1, flutterTarget = 1;
    for (size_t i = 0; i < s.count; ++i) {
        const double t = double(i) / kRate, u = t / s.duration;
        double x = noise.white();
        // Three low-passes with different memories plus some direct noise add up to a spectrum
        // that falls gently with frequency.
        if (color == "pink") {
            pink[0] = 0.99765 * pink[0] + x * 0.0990460;
            pink[1] = 0.96300 * pink[1] + x * 0.2965164;
            pink[2] = 0.57000 * pink[2] + x * 1.0526913;
            x = (pink[0] + pink[1] + pink[2] + x * 0.1848) * 0.25;
        } else if (color == "brown") {
            // A leaky running sum: the division pulls it back towards zero, so it cannot wander
            // off as a plain sum would.
            brown = (brown + 0.02 * x) / 1.02;
            x = brown * 3.5;
        }
        if (hasLow) x = f.low(x, low.at(u));
        if (hasHigh) x = f.high(x, high.at(u));
        const double rate = am.at(u);
        if (rate > 0) {
            // Picks a new random level between 0.35 and 1 at the tremolo rate: at 10 Hz, every
            // 2205 samples. The minimum of 1 keeps the modulo from dividing by zero at rates above
            // the sample rate. Each pick draws an extra value from the shared noise.
            if (i % std::max<size_t>(1, size_t(kRate / rate)) == 0) flutterTarget = 0.35 + 0.65 * std::fabs(noise.white());
            // Glides towards the target with a time constant of about 500 samples (23 ms), so a
            // new level makes no step in the sound.
            flutter += (flutterTarget - flutter) * 0.002;
            x *= flutter;
        }
        out[s.begin + i] += x * gain * env.at(t, s.duration);
    }
}

void addTone(const json& layer, std::vector<double>& out) {
    const Span s = span(layer, out.size());
    const std::string shape = layer.value("wave", std::string("sine"));
    const Envelope env = envelope(layer);
    const double gain = number(layer, "gain", 1);
    const Curve freq = curve(layer, "freq", 440, true);
    const bool hasLow = layer.contains("lowpass");
    const Curve low = curve(layer, "lowpass", 20000, true);
    double vibRate = 0, vibDepth = 0, amRate = 0, amDepth = 0;
    // A pair: rate in Hz and depth in semitones. A value that is no array, or has fewer than two
    // entries, makes at() throw a json exception, which renderRecipe reports with the layer's
    // index.
    if (layer.contains("vibrato"))
        vibRate = layer["vibrato"].at(0).get<double>(), vibDepth = layer["vibrato"].at(1).get<double>();
    if (layer.contains("am")) amRate = layer["am"].at(0).get<double>(), amDepth = layer["am"].at(1).get<double>();
    Filter f;
    double phase = 0;
    for (size_t i = 0; i < s.count; ++i) {
        const double t = double(i) / kRate, u = t / s.duration;
        const double hz = freq.at(u) * std::pow(2.0, vibDepth * std::sin(kTau * vibRate * t) / 12.0);
        // Summing the phase sample by sample keeps the wave continuous while the pitch moves;
        // computing it as hz * t would make it jump.
        phase += hz / kRate;
        double x = wave(shape, phase);
        // The gain swings between 1 and 1 - amDepth: a depth of 0.4 moves it between 1 and 0.6.
        if (amRate > 0) x *= 1 - amDepth * 0.5 * (1 + std::sin(kTau * amRate * t));
        if (hasLow) x = f.low(x, low.at(u));
        out[s.begin + i] += x * gain * env.at(t, s.duration);
    }
}

// Inharmonic partials with their own decays: chimes, clanks, twangs.
void addBell(const json& layer, std::vector<double>& out) {
    const Span s = span(layer, out.size());
    const double base = number(layer, "freq", 880), gain = number(layer, "gain", 1);
    const Envelope env = envelope(layer);
    if (!layer.contains("partials") || !layer["partials"].is_array()) throw RecipeError("a bell needs \"partials\"");
    for (const json& p : layer["partials"]) {
        // Each partial is a frequency ratio to the base, an amplitude and a decay time in seconds.
        const double ratio = p.at(0).get<double>(), amp = p.at(1).get<double>(), decay = p.at(2).get<double>();
        for (size_t i = 0; i < s.count; ++i) {
            const double t = double(i) / kRate;
            // The frequency is fixed, so the phase can come straight from t. The layer's envelope
            // applies on top of the partial's own decay.
            out[s.begin + i] += std::sin(kTau * base * ratio * t) * amp * std::exp(-t / decay) * gain * env.at(t, s.duration);
        }
    }
}

// A formant voice: a buzzing source at the pitch through three vowel resonances.
void addVoice(const json& layer, std::vector<double>& out, Noise& noise) {
    static const std::map<char, std::array<double, 3>> formants = {{'a', {850, 1250, 2900}},
                                                                   {'e', {450, 1900, 2700}},
                                                                   {'i', {320, 2400, 3100}},
                                                                   {'o', {500, 850, 2800}},
                                                                   {'u', {350, 750, 2500}}};
    const Span s = span(layer, out.size());
    const Envelope env = envelope(layer);
    const double gain = number(layer, "gain", 1), breath = number(layer, "breath", 0.08);
    const double shift = number(layer, "formantShift", 1.15); // a small doll's voice sits high
    const Curve pitch = curve(layer, "pitch", 300, true);
    std::string vowels = layer.value("vowels", std::string("a"));
    // Every letter is checked before any sample is made, so a bad one is reported as a recipe
    // error naming it, not as a failed map lookup below.
    for (char c : vowels)
        if (!formants.count(c)) throw RecipeError(std::string("unknown vowel '") + c + "'");
    double vibRate = 5.5, vibDepth = 0.3;
    if (layer.contains("vibrato"))
        vibRate = layer["vibrato"].at(0).get<double>(), vibDepth = layer["vibrato"].at(1).get<double>();
    BandPass bands[3];
    const double widths[3] = {90, 120, 180}, weights[3] = {1.0, 0.55, 0.3};
    double phase = 0, jitter = 0;
    for (size_t i = 0; i < s.count; ++i) {
        const double t = double(i) / kRate, u = t / s.duration;
        // The resonances and the jitter are updated every 32 samples (about 1.5 ms), which spares
        // the sine, cosine and map lookups on the samples between.
        if (i % 32 == 0) {
            // Spreads the vowels evenly over the layer and glides between neighbours. For "aoe" at
            // u = 0.75, x is 1.5, so k = 1 and f = 0.5: halfway from 'o' to 'e', with a first
            // formant of 475 Hz before the shift. A single vowel keeps k and f at 0.
            const double x = u * double(vowels.size() - 1);
            const size_t k = std::min(size_t(x), vowels.size() > 1 ? vowels.size() - 2 : 0);
            const double f = vowels.size() > 1 ? x - double(k) : 0;
            const auto& a = formants.at(vowels[k]);
            const auto& b = formants.at(vowels[std::min(k + 1, vowels.size() - 1)]);
            // Scaling centre and width by the same shift keeps each band's sharpness unchanged.
            for (int n = 0; n < 3; ++n) bands[n].set((a[n] + (b[n] - a[n]) * f) * shift, widths[n] * shift);
            // A smoothed random drift that stays within 1% of the pitch.
            jitter += (noise.white() * 0.01 - jitter) * 0.3;
        }
        const double hz = pitch.at(u) * (1 + jitter) * std::pow(2.0, vibDepth * std::sin(kTau * vibRate * t) / 12.0);
        phase += hz / kRate;
        const double p = phase - std::floor(phase);
        const double source = (1 - 2 * p) * 0.8 + noise.white() * breath; // a falling ramp each period
        double x = 0;
        // The bands run side by side on the same source and are summed, with less weight on the
        // higher formants.
        for (int n = 0; n < 3; ++n) x += bands[n].step(source) * weights[n];
        out[s.begin + i] += x * 3 * gain * env.at(t, s.duration);
    }
}

// ---- Music ----

double midiHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// Gives the MIDI number, with C4 as 60: "A4" is 9 + 12 * 5 = 69, "Bb5" is 11 - 1 + 72 = 82. The
// letter may be in either case, and the octave must start with a digit, so negative octaves are
// refused.
int noteMidi(const std::string& name) { // "C4", "F#3", "Bb5"
    static const std::map<char, int> steps = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5}, {'G', 7}, {'A', 9}, {'B', 11}};
    if (name.size() < 2 || !steps.count(char(std::toupper(name[0])))) throw RecipeError("bad note \"" + name + "\"");
    int midi = steps.at(char(std::toupper(name[0])));
    size_t i = 1;
    if (name[i] == '#') midi += 1, ++i;
    else if (name[i] == 'b') midi -= 1, ++i;
    if (i >= name.size() || !std::isdigit(static_cast<unsigned char>(name[i]))) throw RecipeError("bad note \"" + name + "\"");
    return midi + 12 * (std::stoi(name.substr(i)) + 1);
}

// A trailing 'm' makes the third minor; the rest goes to noteMidi with the octave appended. "F#m"
// in octave 2 becomes "F#2" = 42, giving 42, 45 and 49.
std::array<int, 3> chordNotes(const std::string& chord, int octave) { // "C", "Am", "F#m"
    const bool minor = chord.size() > 1 && chord.back() == 'm';
    const int root = noteMidi(chord.substr(0, minor ? chord.size() - 1 : chord.size()) + std::to_string(octave));
    return {root, root + (minor ? 3 : 4), root + 7};
}

// A '|' separates like a space, so bar lines can be written for the reader without affecting the
// timing.
std::vector<std::string> tokens(const std::string& text) {
    std::vector<std::string> out;
    std::string word;
    for (char c : text) {
        if (std::isspace(static_cast<unsigned char>(c)) || c == '|') {
            if (!word.empty()) out.push_back(word), word.clear();
        } else word += c;
    }
    if (!word.empty()) out.push_back(word);
    return out;
}

// Adds one note of `seconds` at `at` with a plucked envelope.
void note(std::vector<double>& out, double at, double seconds, double hz, const std::string& shape, double gain, double decay,
          double cutoff) {
    // A note that runs past the buffer is cut off by the loop condition, and one that begins past
    // it adds nothing.
    const size_t begin = size_t(at * kRate), n = size_t(seconds * kRate);
    Filter f;
    double phase = 0;
    for (size_t i = 0; i < n && begin + i < out.size(); ++i) {
        const double t = double(i) / kRate;
        phase += hz / kRate;
        // A 6 ms rise and a 20 ms fall at the end surround the decay, so a note cut short while
        // still loud does not click.
        const double env = std::min(1.0, t / 0.006) * std::exp(-t / decay) * std::min(1.0, (seconds - t) / 0.02);
        out[begin + i] += f.low(wave(shape, phase), cutoff) * gain * env;
    }
}

void drum(std::vector<double>& out, double at, char which, double gain, Noise& noise) {
    const size_t begin = size_t(at * kRate);
    // Any letter other than 'k' and 's' plays as the hat.
    const double seconds = which == 'k' ? 0.35 : which == 's' ? 0.25 : 0.06;
    Filter f;
    double phase = 0;
    for (size_t i = 0; i < size_t(seconds * kRate) && begin + i < out.size(); ++i) {
        const double t = double(i) / kRate;
        double x = 0;
        if (which == 'k') {
            // The pitch drops from 155 Hz towards 45 Hz with a 30 ms time constant.
            phase += (45 + 110 * std::exp(-t / 0.03)) / kRate;
            x = std::sin(kTau * phase) * std::exp(-t / 0.16) * 1.1;
        } else if (which == 's') {
            phase += 190 / kRate;
            // Filtered noise plus a shorter 190 Hz tone. The snare and hat draw from the shared
            // noise; the kick does not.
            x = f.high(noise.white(), 1200) * std::exp(-t / 0.09) * 0.55 + std::sin(kTau * phase) * std::exp(-t / 0.05) * 0.35;
        } else {
            x = f.high(noise.white(), 6000) * std::exp(-t / 0.022) * 0.3;
        }
        out[begin + i] += x * gain;
    }
}

void addMusic(const json& layer, std::vector<double>& out, Noise& noise) {
    // At 120 bpm a step is 0.125 s and a bar of 16 steps is 2 s.
    const double bpm = number(layer, "bpm", 110), step = 60.0 / bpm / 4; // sixteenth notes
    std::vector<std::string> chords;
    for (const json& c : layer.value("chords", json::array({"C"}))) chords.push_back(c.get<std::string>());
    // Without "bars" each chord gets one bar; with more bars than chords the list starts over.
    const int bars = int(number(layer, "bars", double(chords.size())));
    const double bar = step * 16;
    const double pad = number(layer, "pad", 0.2), bass = number(layer, "bass", 0.4), arp = number(layer, "arp", 0.15);
    const std::string bassPattern = layer.value("bassPattern", std::string("x.......x.x....."));
    for (int b = 0; b < bars; ++b) {
        const std::string& chord = chords[size_t(b) % chords.size()];
        const double t0 = b * bar;
        if (pad > 0)
            for (int m : chordNotes(chord, 4)) {
                note(out, t0, bar, midiHz(m), "saw", pad * 0.5, 1.6, 1400);
                // Detuned by 0.4%, the second voice drifts against the first: for A4 they beat
                // about 1.8 times a second. Each voice takes half the pad's gain.
                note(out, t0, bar, midiHz(m) * 1.004, "saw", pad * 0.5, 1.6, 1400); // a slow chorus
            }
        const auto triad = chordNotes(chord, 2);
        // The pattern restarts in every bar, unlike the drum patterns below. The default plays
        // steps 0, 8 and 10.
        for (size_t s = 0; s < 16; ++s)
            if (bass > 0 && bassPattern[s % bassPattern.size()] == 'x')
                note(out, t0 + double(s) * step, step * 2, midiHz(triad[0]), "triangle", bass, 0.25, 900);
        if (arp > 0) {
            const auto up = chordNotes(chord, 5);
            // Eighth notes going root, third, fifth, third, twice per bar.
            const int order[4] = {0, 1, 2, 1};
            for (int s = 0; s < 8; ++s)
                note(out, t0 + s * step * 2, step * 2, midiHz(up[size_t(order[s % 4])]), "square", arp, 0.12, 3000);
        }
    }
    if (layer.contains("drums")) {
        const json& d = layer["drums"];
        const double gain = number(d, "gain", 0.6);
        const std::pair<const char*, char> kinds[] = {{"kick", 'k'}, {"snare", 's'}, {"hat", 'h'}};
        for (auto [key, which] : kinds) {
            const std::string pattern = d.value(key, std::string());
            // Skips drums the recipe leaves out, and keeps the modulo below from dividing by zero.
            if (pattern.empty()) continue;
            // Counts steps across all bars, so a 32-character pattern spans two bars.
            for (int s = 0; s < bars * 16; ++s)
                if (pattern[size_t(s) % pattern.size()] == 'x') drum(out, s * step, which, gain, noise);
        }
    }
    if (layer.contains("melody")) {
        const json& m = layer["melody"];
        const std::vector<std::string> notes = tokens(m.value("notes", std::string()));
        const std::string shape = m.value("wave", std::string("square"));
        const double gain = number(m, "gain", 0.25);
        for (size_t i = 0; i < notes.size(); ++i) {
            // Each token lasts an eighth note. A "-" after a note was already counted into its
            // length, so here it is passed over; "." is a rest.
            if (notes[i] == "-" || notes[i] == ".") continue;
            size_t held = 1;
            while (i + held < notes.size() && notes[i + held] == "-") ++held;
            // For "C4 - - E4" the first note has held = 3: it lasts six steps and its decay grows
            // to 1.05 s, so long notes keep ringing.
            note(out, double(i) * step * 2, double(held) * step * 2, midiHz(noteMidi(notes[i])), shape, gain, 0.35 * double(held),
                 2600);
        }
    }
}

} // namespace

std::vector<float> renderRecipe(const SoundRecipe& recipe) {
    const size_t length = size_t(std::llround(recipe.length * kRate));
    // A loop renders a little past its end and folds that tail over its start, so it wraps cleanly.
    const size_t fold = recipe.loop ? std::min(length / 4, size_t(0.08 * kRate)) : 0;
    // The layers see the longer buffer, so one without a duration plays on through the tail that
    // the fold needs.
    std::vector<double> mix(length + fold, 0.0);
    Noise noise(recipe.seed);
    size_t index = 0;
    for (const json& layer : recipe.layers) {
        const std::string type = layer.value("type", std::string());
        // Both kinds of error are rethrown with the recipe's name and the layer's index, counted
        // from 0, so the author of a recipe can find the fault.
        try {
            if (type == "noise") addNoise(layer, mix, noise);
            else if (type == "tone") addTone(layer, mix);
            else if (type == "bell") addBell(layer, mix);
            else if (type == "voice") addVoice(layer, mix, noise);
            else if (type == "music") addMusic(layer, mix, noise);
            else throw RecipeError("unknown layer type \"" + type + "\"");
        } catch (const json::exception& e) {
            throw RecipeError(recipe.name + ": layer " + std::to_string(index) + ": " + e.what());
        } catch (const RecipeError& e) {
            throw RecipeError(recipe.name + ": layer " + std::to_string(index) + ": " + e.what());
        }
        ++index;
    }
    for (size_t i = 0; i < fold; ++i) {
        // At i = 0 the result is purely mix[length], the sample that naturally follows the last
        // one kept, so the jump from end to start is continuous. The weight then moves evenly to
        // the real start.
        const double w = double(i) / double(fold);
        mix[i] = mix[i] * w + mix[length + i] * (1 - w);
    }
    // Drops the tail, which must happen after the fold has read it.
    mix.resize(length);
    if (!recipe.loop) // no click where the clip starts or stops
        for (size_t i = 0; i < std::min<size_t>(64, length); ++i) {
            // Fades 64 samples, about 3 ms, at each end; the first and last samples become exactly
            // 0. Loops skip this, as it would put a gap at the seam.
            mix[i] *= double(i) / 64.0;
            mix[length - 1 - i] *= double(i) / 64.0;
        }
    // Measured after the fold and fades, so the peak is that of the samples actually returned.
    double peak = 0;
    for (double s : mix) peak = std::max(peak, std::fabs(s));
    // A peak of -3 dBFS is about 0.708, so a mix that reaches 2.0 is scaled by about 0.354. A
    // silent mix gets a scale of 0 instead of a division by zero and stays silent.
    const double scale = peak > 0 ? std::pow(10.0, recipe.peak / 20.0) / peak : 0;
    std::vector<float> out(length);
    for (size_t i = 0; i < length; ++i) out[i] = float(mix[i] * scale);
    return out;
}
