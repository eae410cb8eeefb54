/*
 * Synthesises an eight-bar stereo loop in memory, without any recorded sound. Small functions each
 * make one hit or note as a mono signal, and composeMenuMusic places them on a grid of sixteenths,
 * with a level and a left-right position for each. Everything is mixed with wrapping, so a sound
 * that rings past the end continues at the start and the loop has no seam. The melody is collected
 * in a buffer of its own first, because its echo is computed from it.
 */
#include "menu_music.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace ct2assets {
namespace {

// 126 beats a minute makes a sixteenth exactly 5250 samples, so every note starts on a
// whole sample and the loop length is exact.
constexpr std::size_t kStep = kSampleRate * 60 / 126 / 4;
constexpr int kStepsPerBar = 16;
// Eight bars of 16 steps are 128 steps, or 672000 samples: about 15.2 seconds.
constexpr int kBars = 8;
constexpr double kStepSeconds = static_cast<double>(kStep) / kSampleRate;

struct Chord {
    int bass;                  // MIDI note of the bass root
    // Lowest first; the arpeggio relies on the last one being the top. The chords are inverted to
    // stay close together: from the first to the second only 64 moves, to 65.
    std::array<int, 3> tones;  // the chord in the middle register
};

// Am F C G, twice; the melody comes in the second time round.
constexpr std::array<Chord, 4> kProgression = {{
    {45, {57, 60, 64}},
    {41, {57, 60, 65}},
    {48, {55, 60, 64}},
    {43, {55, 59, 62}},
}};

struct Note {
    int step;    // sixteenths from the start of the melody (bar 5)
    int length;  // in sixteenths
    int midi;
};

// Each note starts where the one before ends, and the last ends at step 64, exactly four bars. A
// longer melody would run over the loop's end into its opening bars.
constexpr std::array<Note, 22> kMelody = {{
    {0, 2, 76},  {2, 2, 76},  {4, 2, 79},  {6, 4, 81},  {10, 2, 79}, {12, 4, 76},
    {16, 4, 72}, {20, 2, 74}, {22, 4, 76}, {26, 2, 72}, {28, 4, 69}, {32, 2, 76},
    {34, 2, 79}, {36, 4, 84}, {40, 2, 81}, {42, 2, 79}, {44, 4, 76}, {48, 4, 74},
    {52, 4, 71}, {56, 2, 74}, {58, 2, 79}, {60, 4, 79},
}};

std::size_t stepOffset(int step) {
    return static_cast<std::size_t>(step) * kStep;
}

Signal kick() {
    // The pitch drops from 145 Hz towards 45 Hz; after 0.03 s it is already near 82 Hz. That fast
    // fall gives the thump.
    Signal s = oscillator(Wave::Sine, 0.3, [](double t) { return 45 + 100 * std::exp(-t / 0.03); });
    applyDecay(s, 0.11);
    fadeEdges(s, 0.002);
    return s;
}

Signal snare(std::uint32_t seed) {
    Signal rattle = noise(0.2, seed);
    bandPass(rattle, 1900, 0.7);
    applyDecay(rattle, 0.06);
    // The tone dies away faster than the noise, so it colours only the start of the hit.
    Signal body = tone(Wave::Sine, 0.2, 185);
    applyDecay(body, 0.035);
    mixInto(rattle, body, 0, 0.5f);
    fadeEdges(rattle, 0.001);
    return rattle;
}

Signal hat(std::uint32_t seed, double decay) {
    Signal s = noise(0.08, seed);
    highPass(s, 7500);
    applyDecay(s, decay);
    fadeEdges(s, 0.001);
    return s;
}

Signal bassNote(int midi) {
    Signal s = tone(Wave::Saw, 0.3, noteFrequency(midi));
    lowPass(s, 700);
    // Held for 1.7 steps, about 0.20 s, a little less than the two steps between bass notes, so
    // repeated notes stay distinct. The hold and the 0.06 release fit within the 0.3 s made above.
    applyAdsr(s, {0.004, 0.08, 0.6, 0.06}, kStepSeconds * 1.7);
    return s;
}

Signal pluck(int midi) {
    Signal s = tone(Wave::Square, 0.3, noteFrequency(midi));
    lowPass(s, 2600);
    applyDecay(s, 0.07);
    fadeEdges(s, 0.002);
    return s;
}

Signal padChord(const Chord& chord) {
    const double length = kStepSeconds * kStepsPerBar;
    // The extra 0.4 s leaves room for the release, which overlaps the next bar's chord and hides
    // the change.
    Signal s(samplesFor(length + 0.4), 0.0f);
    for (int midi : chord.tones) {
        // Two slightly mistuned saws per tone beat slowly against each other. At 220 Hz they lie
        // at about 219.1 and 220.9 Hz.
        for (double detune : {-0.004, 0.004}) {
            Signal voice = tone(Wave::Saw, length + 0.4, noteFrequency(midi) * (1 + detune));
            mixInto(s, voice, 0, 1.0f);
        }
    }
    lowPass(s, 1100);
    applyAdsr(s, {0.25, 0.3, 0.8, 0.4}, length);
    return s;
}

Signal leadNote(int midi, int lengthSteps) {
    const double hold = kStepSeconds * lengthSteps * 0.9;
    const double f = noteFrequency(midi);
    // A little vibrato that fades in on longer notes.
    const auto frequency = [f](double t) {
        // The depth grows to 0.6 % over a quarter of a second. Both waves below use this function,
        // so they stay in tune with each other.
        return f * (1 + 0.006 * std::min(t / 0.25, 1.0) * std::sin(2 * std::numbers::pi * 5.5 * t));
    };
    Signal s = oscillator(Wave::Triangle, hold + 0.2, frequency);
    Signal edge = oscillator(Wave::Square, hold + 0.2, frequency);
    lowPass(edge, 3000);
    mixInto(s, edge, 0, 0.35f);
    applyAdsr(s, {0.01, 0.1, 0.75, 0.12}, hold);
    return s;
}

// Echo that wraps round the loop: each repeat lands `delay` later, `feedback` quieter.
Signal loopedEcho(const Signal& dry, std::size_t delay, float feedback, int repeats) {
    // Holds the repeats only, not the dry sound, so the caller can place them elsewhere. With a
    // feedback of 0.35 they come in at 0.35, 0.12, 0.04 and 0.015. The dry signal must not be
    // empty, as its size is the divisor.
    Signal wet(dry.size(), 0.0f);
    float gain = feedback;
    for (int r = 1; r <= repeats; ++r, gain *= feedback)
        mixInto(wet, dry, (delay * r) % dry.size(), gain, true);
    return wet;
}

}  // namespace

Stereo composeMenuMusic() {
    const std::size_t length = stepOffset(kBars * kStepsPerBar);
    Stereo mix{Signal(length, 0.0f), Signal(length, 0.0f)};
    Signal lead(length, 0.0f);

    const Signal kickSound = kick();
    for (int bar = 0; bar < kBars; ++bar) {
        const Chord& chord = kProgression[bar % kProgression.size()];
        const int barStart = bar * kStepsPerBar;
        mixInto(mix, padChord(chord), stepOffset(barStart), 0.05f, 0.0f, true);

        for (int step = 0; step < kStepsPerBar; ++step) {
            const std::size_t at = stepOffset(barStart + step);
            // A seed taken from the position gives each noise hit its own sound, yet every run
            // produces the same music.
            const auto seed = static_cast<std::uint32_t>(barStart + step);
            if (step % 4 == 0) mixInto(mix, kickSound, at, 0.9f, 0.0f, true);
            // Steps 4 and 12, the second and fourth beats.
            if (step % 8 == 4) mixInto(mix, snare(seed), at, 0.45f, 0.1f, true);
            if (step % 4 == 2)
                mixInto(mix, hat(seed, 0.035), at, 0.22f, 0.35f, true);
            else if (step % 2 == 1)
                mixInto(mix, hat(seed, 0.015), at, 0.1f, 0.35f, true);

            if (step % 2 == 0) {
                // Eighth-note bass, jumping an octave on the offbeats.
                const int midi = chord.bass + (step % 4 == 2 ? 12 : 0);
                mixInto(mix, bassNote(midi), at, 0.35f, 0.0f, true);
            }
            // Sixteenth-note arpeggio over the chord, an octave up, rocking left and right.
            static constexpr std::array<int, 4> kArpOrder = {0, 1, 2, 1};
            // Steps 10 and 14 go up a further octave. Over the first chord, step 10 picks tone 64
            // and plays 64 + 12 + 12 = 88.
            const int arpNote =
                chord.tones[kArpOrder[step % 4]] + 12 + (step >= 8 && step % 4 == 2 ? 12 : 0);
            mixInto(mix, pluck(arpNote), at, 0.07f, step % 2 == 0 ? -0.4f : 0.4f, true);
        }
    }

    const int melodyStart = kBars / 2 * kStepsPerBar;
    for (const Note& note : kMelody)
        mixInto(lead, leadNote(note.midi, note.length), stepOffset(melodyStart + note.step), 0.16f,
                true);
    mixInto(mix, lead, 0, 1.0f, -0.1f, true);
    // The repeats are three sixteenths apart, so they fall between the beats, and they sit to the
    // right while the melody leans left.
    mixInto(mix, loopedEcho(lead, 3 * kStep, 0.35f, 4), 0, 0.8f, 0.6f, true);

    // Has to come last: the level can only be set once all layers are summed.
    normalize(mix, 0.5f);
    return mix;
}

}  // namespace ct2assets
