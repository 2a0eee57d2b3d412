/*
 * Computes sound effects and loops from short descriptions. A table maps each clip name to a
 * function that builds a Recipe, a list of pitched voices and noise bursts; Make looks the name up
 * and Render adds all the parts into one buffer, then scales the sum to the recipe's peak. Gains
 * therefore only balance the parts of one recipe against each other. The table is built once, but
 * the samples are computed again on each call to Make, so a caller that plays a clip often should
 * keep the result.
 */
#include "platform/SoundSynth.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>

namespace platform {
namespace {

enum class Wave { Sine, Triangle, Square, Saw, Bell };

// One pitched note. Times are in seconds from the start of the clip and frequencies in hertz; freq
// must be above 0 when freqEnd is set, because the glide uses their ratio.
struct Voice {
    double start = 0.0;
    double length = 0.1;
    double freq = 440.0;
    double freqEnd = 0.0;  // 0 keeps the pitch; otherwise an exponential glide to it
    Wave wave = Wave::Sine;
    // Relative to the other parts of the recipe; in a recipe with a single part it changes
    // nothing, since Render scales the result to the peak.
    double gain = 1.0;
    double attack = 0.004;
    double decay = 0.0;     // time constant of the fall after the attack; 0 holds the level
    double vibrato = 0.0;   // depth in semitones, at 5.5 Hz
};

// One burst of filtered noise, with the same time units and envelope as a Voice. The filters are
// gentle one-pole ones, so sound beyond a corner is weakened, not removed.
struct Noise {
    double start = 0.0;
    double length = 0.05;
    double gain = 1.0;
    double attack = 0.001;
    double decay = 0.0;
    double cutoff = 4000.0;     // low-pass corner at the start...
    double cutoffEnd = 0.0;     // ...gliding to this one (0 keeps it)
    double highpass = 0.0;      // high-pass corner, 0 for none
};

// Must stay an aggregate, because the recipes below set the length with a designated initialiser.
// Parts that run past the length are cut off there, without their release.
struct Recipe {
    double length = 0.3;
    // The loudest sample of the finished clip, whatever the gains add up to.
    float peak = 0.7f;
    bool loops = false;
    std::vector<Voice> voices;
    std::vector<Noise> noises;
};

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Equal temperament around note 69 at 440 Hz: 12 notes up doubles the frequency, so 81 gives 880
// Hz.
double Midi(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// Attack from silence, an optional exponential fall, and a short release to silence at the end
// of the note so that nothing clicks.
double Envelope(double t, double length, double attack, double decay) {
    // This also catches a note of zero length, so the division by the release below never sees 0.
    if (t < 0.0 || t >= length) return 0.0;
    double level = attack > 0.0 ? std::min(1.0, t / attack) : 1.0;
    // The fall starts where the attack ends; one decay time later the level is about 0.37 of full.
    if (decay > 0.0 && t > attack) level *= std::exp(-(t - attack) / decay);
    // Notes under 60 ms release over a third of their length instead: a 30 ms note fades during
    // its last 10 ms.
    double release = std::min(0.02, length / 3.0);
    level *= std::min(1.0, (length - t) / release);
    return level;
}

// The phase counts cycles, not radians, and may grow without limit.
double WaveValue(Wave wave, double phase) {
    double x = kTwoPi * phase;
    switch (wave) {
        case Wave::Sine: return std::sin(x);
        case Wave::Triangle: {
            double p = phase - std::floor(phase);
            // Starts at its top: phase 0 gives 1, 0.25 gives 0 and 0.5 gives -1. The attack hides
            // the jump at the start of a note.
            return 4.0 * std::fabs(p - 0.5) - 1.0;
        }
        // A short sum has no hard edges to alias: the highest partial of a 1000 Hz note is at 7000
        // Hz, well below half the sample rate.
        case Wave::Square:  // a soft square: the first four odd harmonics
            return 0.8 * (std::sin(x) + std::sin(3 * x) / 3 + std::sin(5 * x) / 5 + std::sin(7 * x) / 7);
        case Wave::Saw:
            return 0.6 * (std::sin(x) + std::sin(2 * x) / 2 + std::sin(3 * x) / 3 + std::sin(4 * x) / 4 +
                          std::sin(5 * x) / 5);
        case Wave::Bell:  // a struck tone: octave and an inharmonic partial over the fundamental
            // The 2.76 partial does not repeat after one whole cycle, so a caller that wrapped the
            // phase into 0..1 would put clicks into bell notes.
            return 0.7 * std::sin(x) + 0.25 * std::sin(2 * x) + 0.15 * std::sin(2.76 * x);
    }
    return 0.0;
}

// Adds the note to what is already in the buffer, so parts may overlap and their order does not
// matter.
void RenderVoice(const Voice& v, std::vector<double>& out) {
    auto first = static_cast<std::size_t>(v.start * SoundSynth::SampleRate);
    auto count = static_cast<std::size_t>(v.length * SoundSynth::SampleRate);
    double phase = 0.0;
    // The logarithm of the frequency ratio, spread evenly over the note, makes equal times cover
    // equal intervals: from 400 to 800 Hz the halfway point is about 566 Hz, not 600.
    double glide = v.freqEnd > 0.0 ? std::log(v.freqEnd / v.freq) : 0.0;
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        double t = static_cast<double>(i) / SoundSynth::SampleRate;
        double freq = v.freq * std::exp(glide * t / v.length);
        // A depth of 0.3 semitones swings the frequency by about 1.7 percent either way.
        if (v.vibrato > 0.0) freq *= std::pow(2.0, v.vibrato / 12.0 * std::sin(kTwoPi * 5.5 * t));
        out[first + i] += v.gain * Envelope(t, v.length, v.attack, v.decay) * WaveValue(v.wave, phase);
        // Adding up the phase step by step keeps the wave continuous while the frequency moves;
        // computing it as freq times t would bend the pitch wrongly during a glide or vibrato.
        phase += freq / SoundSynth::SampleRate;
    }
}

// Makes white noise from a xorshift generator, then shapes it with a low-pass filter and, if asked
// for, a high-pass one. The same seed gives the same noise on every run.
void RenderNoise(const Noise& n, std::uint32_t seed, std::vector<double>& out) {
    auto first = static_cast<std::size_t>(n.start * SoundSynth::SampleRate);
    auto count = static_cast<std::size_t>(n.length * SoundSynth::SampleRate);
    // Xorshift never leaves a state of zero, so the lowest bit is set to rule that out.
    std::uint32_t state = seed | 1u;
    double low = 0.0, lowForHigh = 0.0;
    // Share of the distance to the input that the filter covers per sample: about 0.11 for an 800
    // Hz corner. 0 turns the high-pass off.
    double highA = n.highpass > 0.0 ? 1.0 - std::exp(-kTwoPi * n.highpass / SoundSynth::SampleRate) : 0.0;
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        double t = static_cast<double>(i) / SoundSynth::SampleRate;
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Maps the 32-bit state onto -1..1: 2147483648 becomes 0.
        double white = static_cast<double>(state) / 2147483648.0 - 1.0;
        // The corner moves by equal ratios, as a pitch glide does: from 600 to 5000 Hz it passes
        // about 1732 Hz halfway.
        double cutoff = n.cutoffEnd > 0.0 ? n.cutoff * std::pow(n.cutoffEnd / n.cutoff, t / n.length) : n.cutoff;
        // Worked out for each sample because the corner may be moving.
        double lowA = 1.0 - std::exp(-kTwoPi * cutoff / SoundSynth::SampleRate);
        low += lowA * (white - low);
        double sample = low;
        if (highA > 0.0) {
            // A second low-pass follows the slow part of the signal; taking that away leaves the
            // high part.
            lowForHigh += highA * (sample - lowForHigh);
            sample -= lowForHigh;
        }
        out[first + i] += n.gain * Envelope(t, n.length, n.attack, n.decay) * sample;
    }
}

AudioClip Render(std::string_view name, const Recipe& recipe) {
    // Summed in double and without limits, since the level is only settled at the end. A recipe of
    // 2 s gets 88200 samples.
    std::vector<double> mix(static_cast<std::size_t>(recipe.length * SoundSynth::SampleRate), 0.0);
    for (const Voice& v : recipe.voices) RenderVoice(v, mix);
    std::uint32_t seed = 2166136261u;  // from the name, so each clip's noise is its own
    // The cast gives the same seed whether char is signed or not, and the unsigned product wraps
    // by definition.
    for (char c : name) seed = (seed ^ static_cast<unsigned char>(c)) * 16777619u;
    for (const Noise& n : recipe.noises) RenderNoise(n, seed++, mix);

    double peak = 0.0;
    for (double s : mix) peak = std::max(peak, std::fabs(s));
    // Lifts quiet mixes as well as lowering loud ones: a sum that peaks at 1.4 with a recipe peak
    // of 0.7 is halved. A silent mix keeps scale 0 rather than dividing by zero.
    double scale = peak > 0.0 ? recipe.peak / peak : 0.0;

    AudioClip clip;
    clip.name = std::string(name);
    clip.sampleRate = SoundSynth::SampleRate;
    clip.loops = recipe.loops;
    clip.samples.reserve(mix.size());
    for (double s : mix) clip.samples.push_back(static_cast<float>(s * scale));
    return clip;
}

// Shorthands for the recipes below.
Voice Tone(double start, double length, double freq, Wave wave, double gain, double decay = 0.0) {
    Voice v;
    v.start = start;
    v.length = length;
    v.freq = freq;
    v.wave = wave;
    v.gain = gain;
    v.decay = decay;
    return v;
}

// An end frequency of 0 or less means no glide, so the note would stay at its first pitch.
Voice Glide(double start, double length, double from, double to, Wave wave, double gain, double decay = 0.0) {
    Voice v = Tone(start, length, from, wave, gain, decay);
    v.freqEnd = to;
    return v;
}

// The cutoff comes before the decay here, unlike the field order, and both are plain doubles, so
// swapped arguments would still compile. A moving cutoff has to be set on the result.
Noise Burst(double start, double length, double gain, double cutoff, double decay, double highpass = 0.0) {
    Noise n;
    n.start = start;
    n.length = length;
    n.gain = gain;
    n.cutoff = cutoff;
    n.decay = decay;
    n.highpass = highpass;
    return n;
}

// Bells on successive notes, `step` seconds apart, each ringing for `ring`.
void Arpeggio(Recipe& r, double start, double step, double ring, std::initializer_list<int> notes, Wave wave,
              double gain, double decay) {
    // Notes overlap when the ring is longer than the step. The last one ends at start + step *
    // (count - 1) + ring, which should stay within the recipe's length.
    double t = start;
    for (int note : notes) {
        r.voices.push_back(Tone(t, ring, Midi(note), wave, gain, decay));
        t += step;
    }
}

Recipe Music() {
    // 8 s at 120 beats per minute: four bars of C, A minor, F and G; bass on the beats, a soft pad
    // per bar and a bell melody in eighths. Every note ends inside the loop, so it repeats cleanly.
    Recipe r;
    r.length = 8.0;
    r.peak = 0.5f;
    r.loops = true;
    const int roots[4] = {48, 45, 41, 43};  // C3 A2 F2 G2
    const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    const int melody[4][8] = {{72, 76, 79, 76, 74, 76, 72, 67},
                              {69, 72, 76, 72, 71, 72, 69, 64},
                              {65, 69, 72, 77, 76, 72, 69, 72},
                              {67, 71, 74, 79, 77, 74, 71, 74}};
    // A bar lasts 2 s, so four beats of 0.5 s and eight eighths of 0.25 s both fill it exactly.
    for (int bar = 0; bar < 4; ++bar) {
        double barStart = bar * 2.0;
        for (int beat = 0; beat < 4; ++beat) {
            r.voices.push_back(Tone(barStart + beat * 0.5, 0.45, Midi(roots[bar]), Wave::Triangle, 0.5, 0.25));
        }
        for (int note : chords[bar]) {
            // Held without a fall, the pad of the last bar ends at 6 + 1.95 = 7.95 s, inside the 8
            // s loop.
            Voice pad = Tone(barStart, 1.95, Midi(note), Wave::Sine, 0.12, 0.0);
            // The slow attack replaces the usual 4 ms so that the chord swells in under the
            // melody.
            pad.attack = 0.3;
            r.voices.push_back(pad);
        }
        for (int step = 0; step < 8; ++step) {
            // Slightly shorter than its slot, so melody notes do not overlap and the last one is
            // silent by 7.99 s.
            r.voices.push_back(Tone(barStart + step * 0.25, 0.24, Midi(melody[bar][step]), Wave::Bell, 0.22, 0.12));
        }
    }
    return r;
}

Recipe MintLoading() {
    // A gentle 2 s pattern that repeats while a token is minted.
    Recipe r;
    r.length = 2.0;
    r.peak = 0.45f;
    r.loops = true;
    // Eight notes 0.25 s apart fill the loop; the last starts at 1.75 s and ends at 1.97 s, before
    // the repeat.
    Arpeggio(r, 0.0, 0.25, 0.22, {72, 76, 79, 76, 74, 77, 81, 77}, Wave::Bell, 0.5, 0.09);
    r.voices.push_back(Tone(0.0, 0.95, Midi(48), Wave::Sine, 0.25, 0.4));
    r.voices.push_back(Tone(1.0, 0.95, Midi(50), Wave::Sine, 0.25, 0.4));
    return r;
}

std::map<std::string_view, std::function<Recipe()>, std::less<>> Recipes() {
    std::map<std::string_view, std::function<Recipe()>, std::less<>> recipes;
    // The keys are views of string literals, which live as long as the program; a key made from a
    // temporary string would dangle. Adding a name twice keeps the first recipe.
    auto add = [&](std::string_view name, std::function<Recipe()> make) { recipes.emplace(name, std::move(make)); };

    add("Clicker", [] {  // a dry tap
        Recipe r{.length = 0.06};
        r.noises.push_back(Burst(0.0, 0.02, 0.8, 6000, 0.004, 800));
        r.voices.push_back(Tone(0.0, 0.05, 1800, Wave::Sine, 0.6, 0.01));
        return r;
    });
    add("MinionMerge", [] {  // a rising swoop that lands on a bright ding
        Recipe r{.length = 0.45};
        r.voices.push_back(Glide(0.0, 0.18, 300, 900, Wave::Triangle, 0.6));
        // Starts 40 ms before the swoop ends, so the two run into each other without a gap.
        r.voices.push_back(Tone(0.14, 0.3, Midi(88), Wave::Bell, 0.7, 0.09));
        r.voices.push_back(Tone(0.14, 0.3, Midi(95), Wave::Sine, 0.25, 0.06));
        return r;
    });
    add("BoxOpen", [] {  // a lid pop
        Recipe r{.length = 0.25};
        r.noises.push_back(Burst(0.0, 0.12, 0.9, 900, 0.03));
        r.voices.push_back(Glide(0.02, 0.16, 220, 520, Wave::Triangle, 0.7, 0.06));
        return r;
    });
    add("NewMinionDiscovered", [] {  // a little fanfare
        Recipe r{.length = 1.0};
        Arpeggio(r, 0.0, 0.11, 0.3, {72, 76, 79}, Wave::Bell, 0.6, 0.12);
        // Enters at 0.33 s, three arpeggio steps of 0.11 s, so it sounds as the fourth note of the
        // run.
        r.voices.push_back(Tone(0.33, 0.65, Midi(84), Wave::Bell, 0.8, 0.25));
        r.voices.push_back(Tone(0.33, 0.65, Midi(76), Wave::Sine, 0.3, 0.3));
        return r;
    });
    add("PutMinionIntoCell", [] {  // a soft thump
        Recipe r{.length = 0.14};
        r.voices.push_back(Glide(0.0, 0.12, 180, 90, Wave::Sine, 0.9, 0.05));
        r.noises.push_back(Burst(0.0, 0.03, 0.3, 1500, 0.01));
        return r;
    });
    add("OpenPanel", [] {  // an upward slide
        Recipe r{.length = 0.16};
        r.voices.push_back(Glide(0.0, 0.14, 400, 800, Wave::Triangle, 0.6));
        return r;
    });
    add("ClosePanel", [] {  // the same slide going down
        Recipe r{.length = 0.16};
        r.voices.push_back(Glide(0.0, 0.14, 800, 400, Wave::Triangle, 0.6));
        return r;
    });
    add("ButtonClick", [] {  // a short tick
        Recipe r{.length = 0.05};
        r.voices.push_back(Tone(0.0, 0.035, 1000, Wave::Square, 0.5, 0.008));
        r.noises.push_back(Burst(0.0, 0.008, 0.4, 5000, 0.003));
        return r;
    });
    add("DoubleProductionWatched", [] {  // coins twice over
        Recipe r{.length = 0.6};
        Arpeggio(r, 0.0, 0.08, 0.25, {88, 95, 88, 95, 100}, Wave::Bell, 0.6, 0.08);
        return r;
    });
    add("DropBox", [] {  // a fall and a landing
        Recipe r{.length = 0.3};
        r.voices.push_back(Glide(0.0, 0.15, 600, 150, Wave::Sine, 0.6));
        r.noises.push_back(Burst(0.14, 0.12, 0.9, 700, 0.03));
        // The low tone starts together with the noise at 0.14 s, just before the fall ends, and
        // gives the landing its weight.
        r.voices.push_back(Tone(0.14, 0.12, 90, Wave::Sine, 0.7, 0.04));
        return r;
    });
    add("CoinProduce", [] {  // a tiny coin ding
        Recipe r{.length = 0.2};
        r.voices.push_back(Tone(0.0, 0.08, Midi(95), Wave::Bell, 0.6, 0.03));
        r.voices.push_back(Tone(0.05, 0.14, Midi(100), Wave::Bell, 0.6, 0.05));
        return r;
    });
    add("ShowSpeech", [] {  // "blip blip"
        Recipe r{.length = 0.16};
        r.voices.push_back(Tone(0.0, 0.06, 660, Wave::Square, 0.5, 0.03));
        r.voices.push_back(Tone(0.08, 0.07, 880, Wave::Square, 0.5, 0.03));
        return r;
    });
    add("OnMinionBuy", [] {  // a till
        Recipe r{.length = 0.4};
        r.noises.push_back(Burst(0.0, 0.03, 0.5, 8000, 0.01, 2000));
        r.voices.push_back(Tone(0.02, 0.35, Midi(88), Wave::Bell, 0.6, 0.1));
        r.voices.push_back(Tone(0.02, 0.35, Midi(93), Wave::Bell, 0.5, 0.1));
        return r;
    });
    add("StartDragMinion", [] {  // a quick pluck upwards
        Recipe r{.length = 0.07};
        r.voices.push_back(Glide(0.0, 0.06, 500, 720, Wave::Sine, 0.7, 0.03));
        return r;
    });
    add("SuccesfulPurchase", [] {  // a bright major arpeggio
        Recipe r{.length = 0.75};
        Arpeggio(r, 0.0, 0.09, 0.4, {67, 71, 74, 79}, Wave::Triangle, 0.5, 0.15);
        // Falls together with the fourth arpeggio note, at 3 * 0.09 = 0.27 s.
        r.voices.push_back(Tone(0.27, 0.45, Midi(83), Wave::Bell, 0.4, 0.15));
        return r;
    });
    add("OnLevelUp", [] {  // a run up the scale with a shimmer on top
        Recipe r{.length = 0.85};
        Arpeggio(r, 0.0, 0.07, 0.2, {72, 74, 76, 79}, Wave::Square, 0.35, 0.06);
        // Follows the four run notes in time, at 4 * 0.07 = 0.28 s.
        r.voices.push_back(Tone(0.28, 0.55, Midi(84), Wave::Bell, 0.7, 0.2));
        Voice shimmer = Tone(0.28, 0.55, Midi(96), Wave::Sine, 0.2, 0.2);
        shimmer.vibrato = 0.3;
        r.voices.push_back(shimmer);
        return r;
    });
    add("GotGift", [] {  // sparkles falling
        Recipe r{.length = 0.65};
        Arpeggio(r, 0.0, 0.07, 0.25, {100, 96, 98, 93, 95, 91}, Wave::Bell, 0.5, 0.07);
        return r;
    });
    add("OpenGiftPanel", [] {  // a soft chord swelling in
        Recipe r{.length = 0.55};
        for (int note : {84, 88, 91}) {
            Voice v = Tone(0.0, 0.5, Midi(note), Wave::Sine, 0.4, 0.2);
            // A longer attack than the default takes the struck edge off the chord.
            v.attack = 0.06;
            r.voices.push_back(v);
        }
        return r;
    });
    add("OpenRateMe", [] {  // ding-dong
        Recipe r{.length = 0.65};
        r.voices.push_back(Tone(0.0, 0.3, Midi(81), Wave::Bell, 0.7, 0.12));
        r.voices.push_back(Tone(0.22, 0.42, Midi(77), Wave::Bell, 0.7, 0.15));
        return r;
    });
    add("AchievementUnlocked", [] {  // a triad fanfare ending on a held note
        Recipe r{.length = 0.95};
        Arpeggio(r, 0.0, 0.1, 0.18, {72, 76, 79}, Wave::Square, 0.35, 0.08);
        // Takes the next arpeggio step, at 3 * 0.1 = 0.3 s.
        Voice held = Tone(0.3, 0.6, Midi(84), Wave::Square, 0.4, 0.3);
        held.vibrato = 0.15;
        r.voices.push_back(held);
        r.voices.push_back(Tone(0.3, 0.6, Midi(72), Wave::Triangle, 0.3, 0.3));
        return r;
    });
    add("AchievementGetReward", [] {  // a cascade of coins
        Recipe r{.length = 0.6};
        Arpeggio(r, 0.0, 0.06, 0.2, {103, 100, 98, 95, 91}, Wave::Bell, 0.5, 0.06);
        r.noises.push_back(Burst(0.0, 0.3, 0.15, 9000, 0.1, 4000));
        return r;
    });
    add("GotNewMinion", [] {  // a swoop into a warm chord
        Recipe r{.length = 0.65};
        r.voices.push_back(Glide(0.0, 0.15, 330, 660, Wave::Sine, 0.5));
        for (int note : {76, 79, 84}) r.voices.push_back(Tone(0.13, 0.5, Midi(note), Wave::Bell, 0.4, 0.15));
        return r;
    });
    add("Swipe", [] {  // air moving past
        Recipe r{.length = 0.28};
        // With a decay of 0 the level holds, so the movement comes from the rising cutoff and the
        // slow attack.
        Noise n = Burst(0.0, 0.26, 0.9, 600, 0.0, 200);
        n.cutoffEnd = 5000;
        n.attack = 0.08;
        r.noises.push_back(n);
        return r;
    });
    add("NotEnough", [] {  // a low double buzz
        Recipe r{.length = 0.36};
        r.voices.push_back(Glide(0.0, 0.14, 165, 150, Wave::Saw, 0.6));
        // Starts 40 ms after the first buzz ends; that silence makes two buzzes of them.
        r.voices.push_back(Glide(0.18, 0.16, 140, 120, Wave::Saw, 0.6));
        return r;
    });
    add("DropEventBox", [] {  // a sparkling fall and a landing
        Recipe r{.length = 0.45};
        r.voices.push_back(Glide(0.0, 0.25, 1200, 300, Wave::Bell, 0.5));
        r.noises.push_back(Burst(0.0, 0.25, 0.12, 9000, 0.0, 5000));
        r.noises.push_back(Burst(0.24, 0.15, 0.9, 800, 0.035));
        r.voices.push_back(Tone(0.24, 0.15, 100, Wave::Sine, 0.6, 0.05));
        return r;
    });
    add("MinigameLoose", [] {  // the sad descent
        Recipe r{.length = 1.25};
        Arpeggio(r, 0.0, 0.25, 0.24, {67, 66, 65}, Wave::Triangle, 0.6, 0.0);
        // Continues the 0.25 s steps as the fourth note, but rings about twice as long and ends at
        // 1.23 s, inside the clip.
        Voice last = Tone(0.75, 0.48, Midi(64), Wave::Triangle, 0.6, 0.3);
        last.vibrato = 0.4;
        r.voices.push_back(last);
        return r;
    });
    add("KnifeHit", [] {  // a thunk into wood with a ring of steel
        Recipe r{.length = 0.22};
        r.noises.push_back(Burst(0.0, 0.04, 1.0, 3000, 0.012));
        r.voices.push_back(Glide(0.0, 0.07, 250, 120, Wave::Sine, 0.8, 0.03));
        r.voices.push_back(Tone(0.005, 0.2, 2100, Wave::Bell, 0.25, 0.05));
        return r;
    });
    add("MinigameWin", [] {  // a fast arpeggio into a full chord
        Recipe r{.length = 1.05};
        Arpeggio(r, 0.0, 0.08, 0.2, {72, 76, 79, 84}, Wave::Bell, 0.5, 0.08);
        // The chord comes one step after the last arpeggio note, at 4 * 0.08 = 0.32 s.
        for (int note : {72, 76, 79, 88}) r.voices.push_back(Tone(0.32, 0.7, Midi(note), Wave::Triangle, 0.3, 0.3));
        return r;
    });
    add("MintLoading", MintLoading);
    add("Music", Music);
    return recipes;
}

const std::map<std::string_view, std::function<Recipe()>, std::less<>>& RecipeTable() {
    // Built on first use; the language makes this initialisation happen once even when threads
    // race for it.
    static const auto table = Recipes();
    return table;
}

}  // namespace

std::vector<std::int16_t> AudioClip::ToInt16() const {
    std::vector<std::int16_t> out;
    out.reserve(samples.size());
    for (float s : samples) {
        // NaN would pass through the clamp and has no meaningful integer value, so it becomes
        // silence.
        float clamped = std::isnan(s) ? 0.0f : std::clamp(s, -1.0f, 1.0f);
        // Scaling by 32767 keeps both ends in range: 1 gives 32767, -1 gives -32767 and 0.5 rounds
        // to 16384.
        out.push_back(static_cast<std::int16_t>(std::lround(clamped * 32767.0f)));
    }
    return out;
}

// Kept by hand beside the recipe table, and Make does not consult it; a new sound has to be added
// to both.
const std::vector<std::string_view>& SoundSynth::ClipNames() {
    // The effects in the order of the game's sound list, then the two loops.
    static const std::vector<std::string_view> names = {
        "Clicker", "MinionMerge", "BoxOpen", "NewMinionDiscovered", "PutMinionIntoCell", "OpenPanel",
        "ClosePanel", "ButtonClick", "DoubleProductionWatched", "DropBox", "CoinProduce", "ShowSpeech",
        "OnMinionBuy", "StartDragMinion", "SuccesfulPurchase", "OnLevelUp", "GotGift", "OpenGiftPanel",
        "OpenRateMe", "AchievementUnlocked", "AchievementGetReward", "GotNewMinion", "Swipe", "NotEnough",
        "DropEventBox", "MinigameLoose", "KnifeHit", "MinigameWin", "MintLoading", "Music"};
    return names;
}

std::optional<AudioClip> SoundSynth::Make(std::string_view name) {
    const auto& table = RecipeTable();
    auto it = table.find(name);
    if (it == table.end()) return std::nullopt;
    // Only the recipe asked for is built. The name comes from the table's key and also seeds the
    // noise, so renaming a clip changes how its noise sounds.
    return Render(it->first, it->second());
}

}  // namespace platform
