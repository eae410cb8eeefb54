#pragma once
// Sound synthesis for the asset generator: oscillators, envelopes, filters and mixing on
// mono float signals at 44100 Hz, and writing WAV or MP3 files through libsndfile.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

namespace ct2assets {

constexpr int kSampleRate = 44100;

using Signal = std::vector<float>;  // mono samples in [-1, 1]

struct Stereo {
    Signal left, right;
};

std::size_t samplesFor(double seconds);
double noteFrequency(int midiNote);  // 69 is A4 = 440 Hz

enum class Wave { Sine, Square, Saw, Triangle };

// The frequency may change from sample to sample (sweeps, vibrato); the phase is integrated,
// so changes stay click-free. Band-limited enough for the game's short sounds.
Signal oscillator(Wave wave, double seconds, const std::function<double(double t)>& frequency);
Signal tone(Wave wave, double seconds, double frequency);
Signal noise(double seconds, std::uint32_t seed);

// Attack/decay/sustain/release; the release starts at `hold` seconds after the start and
// everything after the release is silent.
struct Adsr {
    double attack = 0.005, decay = 0.1, sustain = 0.7, release = 0.1;
};
void applyAdsr(Signal& s, const Adsr& envelope, double hold);
// exp(-t / time): the usual shape of struck and plucked sounds.
void applyDecay(Signal& s, double time);
void applyGain(Signal& s, const std::function<double(double t)>& gain);
// Short linear fades at both ends, so a sound starts and stops without a click.
void fadeEdges(Signal& s, double seconds);

// Filters, in place. Cutoff and centre in Hz.
void lowPass(Signal& s, double cutoff);
void highPass(Signal& s, double cutoff);
void bandPass(Signal& s, double centre, double q);

// Adds src * gain into dst from `offset` on; dst grows as needed unless wrap is set, in which
// case what runs past the end continues at the start (for seamless loops).
void mixInto(Signal& dst, const Signal& src, std::size_t offset, float gain, bool wrap = false);
void mixInto(Stereo& dst, const Signal& src, std::size_t offset, float gain, float pan,
             bool wrap = false);  // pan -1 left .. +1 right, equal power
void normalize(Signal& s, float peak);
void normalize(Stereo& s, float peak);

// Makes the signal loop without a seam: its last `seconds` are cross-faded into its start
// and removed, so the result is that much shorter.
void makeSeamlessLoop(Signal& s, double seconds);

// Each throws std::runtime_error when the file cannot be written.
void writeWav(const std::filesystem::path& file, const Signal& s);
void writeWav(const std::filesystem::path& file, const Stereo& s);
void writeMp3(const std::filesystem::path& file, const Signal& s);
void writeMp3(const std::filesystem::path& file, const Stereo& s);

}  // namespace ct2assets
