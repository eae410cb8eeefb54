/*
 * Turns oscillator or noise settings into float sample vectors, shapes them in place with
 * envelopes, gains and filters, sums them into mono or stereo buffers and hands these to
 * libsndfile. Nothing is kept between calls: each function works only on the signal it is given
 * and converts seconds to sample positions at kSampleRate. Mixing does not limit the sum, so a mix
 * can leave [-1, 1]; normalize brings it back before a write, and the writer clips what is still
 * too loud. Stereo channels must be equally long by the time they are written.
 */
#include "synth.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

#include "seeded_random.h"

namespace ct2assets {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// PolyBLEP: smooths the jump of a square or saw wave over one sample, which removes most
// of the aliasing of the naive waveform.
double polyBlep(double phase, double step) {
    // Just after the jump the correction is -(1 - t)^2, so it starts at -1 and is 0 one step
    // later. A square at phase 0 becomes 1 - 1 = 0, the middle of its jump.
    if (phase < step) {
        const double t = phase / step;
        return t + t - t * t - 1;
    }
    // Just before the jump t runs from -1 to 0 and the correction is (t + 1)^2, the mirror image.
    if (phase > 1 - step) {
        const double t = (phase - 1) / step;
        return t * t + t + t + 1;
    }
    return 0;
}

// Expects phase in [0, 1) and step in cycles per sample. The triangle has corners but no jumps, so
// it needs no polyBlep.
double waveSample(Wave wave, double phase, double step) {
    switch (wave) {
    case Wave::Sine:
        return std::sin(kTwoPi * phase);
    case Wave::Square: {
        double v = phase < 0.5 ? 1 : -1;
        v += polyBlep(phase, step);
        // The falling edge lies half a cycle later, hence the shifted phase; it jumps down, hence
        // the minus.
        v -= polyBlep(std::fmod(phase + 0.5, 1.0), step);
        return v;
    }
    case Wave::Saw:
        return 2 * phase - 1 - polyBlep(phase, step);
    case Wave::Triangle:
        return 1 - 4 * std::abs(phase - 0.5);
    }
    return 0;
}

// Direct-form biquad with coefficients from the usual audio-EQ formulas.
struct Biquad {
    // Already divided by a0, which is why run never mentions it.
    double b0, b1, b2, a1, a2;

    void run(Signal& s) const {
        // The history starts silent on each run, so filtering a sound in pieces gives a different
        // result from filtering it whole.
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        for (float& sample : s) {
            const double x = sample;
            const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
            x2 = x1;
            x1 = x;
            y2 = y1;
            y1 = y;
            sample = static_cast<float>(y);
        }
    }
};

double clampedOmega(double frequency) {
    // Limits the frequency to 10..19845 Hz, so the angle stays between 0 and pi and the sine in
    // each filter stays positive.
    return kTwoPi * std::clamp(frequency, 10.0, kSampleRate * 0.45) / kSampleRate;
}

void writeFile(const std::filesystem::path& file, const std::vector<float>& interleaved,
               int channels, int format) {
    SF_INFO info{};
    info.samplerate = kSampleRate;
    info.channels = channels;
    info.format = format;
    SNDFILE* out = sf_open(file.string().c_str(), SFM_WRITE, &info);
    if (!out)
        throw std::runtime_error("cannot write " + file.string() + ": " + sf_strerror(nullptr));
    // Without this, samples beyond full scale could wrap round to the opposite sign when converted
    // to integers.
    sf_command(out, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    const sf_count_t frames = static_cast<sf_count_t>(interleaved.size() / channels);
    const sf_count_t written = sf_writef_float(out, interleaved.data(), frames);
    // The message has to be copied before sf_close, which ends the life of the handle.
    const std::string error = sf_strerror(out);
    sf_close(out);
    if (written != frames) throw std::runtime_error("cannot write " + file.string() + ": " + error);
}

}  // namespace

std::size_t samplesFor(double seconds) {
    return static_cast<std::size_t>(std::lround(std::max(seconds, 0.0) * kSampleRate));
}

double noteFrequency(int midiNote) {
    return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0);
}

Signal oscillator(Wave wave, double seconds, const std::function<double(double t)>& frequency) {
    Signal s(samplesFor(seconds));
    double phase = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Cycles per sample: 441 Hz gives 0.01. Half a cycle is the Nyquist limit, and a negative
        // frequency holds the phase still.
        const double step =
            std::clamp(frequency(static_cast<double>(i) / kSampleRate) / kSampleRate, 0.0, 0.5);
        s[i] = static_cast<float>(waveSample(wave, phase, std::max(step, 1e-9)));
        phase += step;
        // Keeps only the fraction of a cycle, the range waveSample needs.
        phase -= std::floor(phase);
    }
    return s;
}

Signal tone(Wave wave, double seconds, double frequency) {
    return oscillator(wave, seconds, [frequency](double) { return frequency; });
}

Signal noise(double seconds, std::uint32_t seed) {
    SeededRandom random(seed);
    Signal s(samplesFor(seconds));
    for (float& sample : s) sample = random.bipolar();
    return s;
}

void applyAdsr(Signal& s, const Adsr& e, double hold) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        double level;
        // With an attack or decay of zero its branch is never entered, so nothing is divided by
        // zero here.
        if (t < e.attack) {
            level = t / e.attack;
        } else if (t < e.attack + e.decay) {
            level = 1 - (1 - e.sustain) * (t - e.attack) / e.decay;
        } else {
            level = e.sustain;
        }
        // Release overrides the stages above, even in mid-attack. With the default envelope and
        // hold = 0.055 the held level is 1 - 0.3 * 0.05 / 0.1 = 0.85, and 0.05 s later it is
        // 0.425.
        if (t >= hold) {
            // Release from wherever the envelope stood when the note was let go.
            const double heldLevel = hold < e.attack ? hold / e.attack
                                     : hold < e.attack + e.decay
                                         ? 1 - (1 - e.sustain) * (hold - e.attack) / e.decay
                                         : e.sustain;
            level = heldLevel * std::max(0.0, 1 - (t - hold) / e.release);
        }
        s[i] *= static_cast<float>(level);
    }
}

void applyDecay(Signal& s, double time) {
    applyGain(s, [time](double t) { return std::exp(-t / time); });
}

void applyGain(Signal& s, const std::function<double(double t)>& gain) {
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] *= static_cast<float>(gain(static_cast<double>(i) / kSampleRate));
}

void fadeEdges(Signal& s, double seconds) {
    // At most half the signal, so the two fades never overlap in a very short sound.
    const std::size_t n = std::min(samplesFor(seconds), s.size() / 2);
    for (std::size_t i = 0; i < n; ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(n);
        s[i] *= g;
        s[s.size() - 1 - i] *= g;
    }
}

// Low and high pass use Q = 1/sqrt(2): the flattest pass band, no resonant bump.
void lowPass(Signal& s, double cutoff) {
    // This is sin(w) / (2Q) with Q put in. The coefficients add up to a gain of exactly 1 at 0 Hz.
    const double w = clampedOmega(cutoff), alpha = std::sin(w) / std::numbers::sqrt2;
    const double c = std::cos(w), a0 = 1 + alpha;
    Biquad{(1 - c) / 2 / a0, (1 - c) / a0, (1 - c) / 2 / a0, -2 * c / a0, (1 - alpha) / a0}.run(s);
}

void highPass(Signal& s, double cutoff) {
    const double w = clampedOmega(cutoff), alpha = std::sin(w) / std::numbers::sqrt2;
    const double c = std::cos(w), a0 = 1 + alpha;
    // The three b terms sum to zero, so a constant offset is removed.
    Biquad{(1 + c) / 2 / a0, -(1 + c) / a0, (1 + c) / 2 / a0, -2 * c / a0, (1 - alpha) / a0}.run(s);
}

void bandPass(Signal& s, double centre, double q) {
    // Gain is 1 at the centre; a larger q narrows the band. q must be above zero.
    const double w = clampedOmega(centre), alpha = std::sin(w) / (2 * q);
    const double c = std::cos(w), a0 = 1 + alpha;
    Biquad{alpha / a0, 0, -alpha / a0, -2 * c / a0, (1 - alpha) / a0}.run(s);
}

void mixInto(Signal& dst, const Signal& src, std::size_t offset, float gain, bool wrap) {
    if (wrap && dst.empty()) throw std::invalid_argument("cannot wrap into an empty signal");
    if (!wrap && dst.size() < offset + src.size()) dst.resize(offset + src.size(), 0.0f);
    // Without wrap the index is already in range and the modulo changes nothing. With wrap, 4
    // samples at offset 8 of a 10-sample loop land on 8, 9, 0 and 1.
    for (std::size_t i = 0; i < src.size(); ++i) dst[(offset + i) % dst.size()] += src[i] * gain;
}

void mixInto(Stereo& dst, const Signal& src, std::size_t offset, float gain, float pan, bool wrap) {
    // Maps pan to 0..pi/2; the squares of cosine and sine sum to 1, so loudness holds. Centre
    // gives each side 0.707.
    const double angle = (std::clamp(pan, -1.0f, 1.0f) + 1) * std::numbers::pi / 4;
    mixInto(dst.left, src, offset, gain * static_cast<float>(std::cos(angle)), wrap);
    mixInto(dst.right, src, offset, gain * static_cast<float>(std::sin(angle)), wrap);
}

void normalize(Signal& s, float peak) {
    float highest = 0;
    for (float v : s) highest = std::max(highest, std::abs(v));
    // A silent signal stays as it is, which avoids dividing by zero.
    if (highest > 0)
        for (float& v : s) v *= peak / highest;
}

void normalize(Stereo& s, float peak) {
    // One peak for both channels, since scaling them separately would shift the stereo balance.
    float highest = 0;
    for (float v : s.left) highest = std::max(highest, std::abs(v));
    for (float v : s.right) highest = std::max(highest, std::abs(v));
    if (highest > 0) {
        for (float& v : s.left) v *= peak / highest;
        for (float& v : s.right) v *= peak / highest;
    }
}

void makeSeamlessLoop(Signal& s, double seconds) {
    const std::size_t n = samplesFor(seconds);
    if (n == 0 || n * 2 > s.size())
        throw std::invalid_argument("cross-fade longer than half the loop");
    const std::size_t length = s.size() - n;
    for (std::size_t i = 0; i < n; ++i) {
        // Linear fade: the tail continues the signal past its end, so for the steady tones
        // the generator loops the two overlap in phase and the level stays constant.
        const float in = (static_cast<float>(i) + 0.5f) / static_cast<float>(n);
        // The first sample is almost purely s[length], the one that followed the new last sample,
        // so jumping back to the start continues the wave.
        s[i] = s[i] * in + s[length + i] * (1 - in);
    }
    s.resize(length);
}

void writeWav(const std::filesystem::path& file, const Signal& s) {
    writeFile(file, s, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
}

namespace {

std::vector<float> interleave(const Stereo& s) {
    // Runs before writeFile is called, so a mismatch throws without touching the file.
    if (s.left.size() != s.right.size())
        throw std::invalid_argument("stereo channels differ in length");
    std::vector<float> interleaved(s.left.size() * 2);
    for (std::size_t i = 0; i < s.left.size(); ++i) {
        interleaved[2 * i] = s.left[i];
        interleaved[2 * i + 1] = s.right[i];
    }
    return interleaved;
}

}  // namespace

void writeWav(const std::filesystem::path& file, const Stereo& s) {
    writeFile(file, interleave(s), 2, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
}

void writeMp3(const std::filesystem::path& file, const Stereo& s) {
    writeFile(file, interleave(s), 2, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III);
}

void writeMp3(const std::filesystem::path& file, const Signal& s) {
    writeFile(file, s, 1, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III);
}

}  // namespace ct2assets
