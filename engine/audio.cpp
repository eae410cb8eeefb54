/*
 * Plays loaded sounds on numbered channels through OpenAL, or only keeps their time when there is
 * no device. load() appends to a list whose indexes are the sound ids, play() ties one of them to
 * a channel, and update() must be called regularly to notice endings and run completions. A
 * channel's active flag is what isPlaying() reports, so a finished sound counts as playing until
 * the next update().
 */
#include "engine/audio.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <dlfcn.h>
#include <sndfile.h>

#include <cstdlib>

#include <algorithm>
#include <cstdio>

namespace engine {

namespace {

// Entries are never removed or reordered, because a SoundId is an index into their list. A buffer
// of 0 means there is nothing for the device to play, and the length in seconds then decides when
// the sound ends.
struct LoadedSound {
    std::string path;
    double seconds = 0;
    ALuint buffer = 0;
};

// Pitch and volume belong to the channel and outlast the sound; play() and stop() leave them as
// they are.
struct Channel {
    SoundId sound = -1;
    bool loop = false;
    bool active = false;
    // Virtual-clock time at which the sound is over; update() consults it only when the device has
    // no buffer for the sound.
    double endsAtMs = 0;
    float pitch = 1;
    float volume = 1;
    std::function<void()> onComplete;
    ALuint source = 0;
};

#ifndef __EMSCRIPTEN__
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int error, const char* format, ...);

void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}
#endif

// OpenAL Soft reads its log level when it first starts; ALSA, which it loads to probe devices,
// prints through a handler of its own. The ALSA library stays loaded, so the handler stays in force.
void quietSoundLibraries() {
    setenv("ALSOFT_LOGLEVEL", "0", 0);  // one the player set stays
#ifndef __EMSCRIPTEN__  // a web page loads no libraries while it runs, and has no ALSA
    // Looked up at run time, so the program also starts on a machine without ALSA.
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY);
    if (!alsa) return;
    if (auto setHandler = reinterpret_cast<int (*)(AlsaErrorHandler)>(dlsym(alsa, "snd_lib_error_set_handler")))
        setHandler(ignoreAlsaError);
#endif
}

}  // namespace

struct Audio::Impl {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    std::vector<LoadedSound> sounds;
    Channel channels[kChannels + 1];  // index 0 unused: channels count from 1

    void openDevice() {
        device = alcOpenDevice(nullptr);
        if (!device) {
            std::fprintf(stderr, "cindertrack: no sound device; playing silently\n");
            return;
        }
        context = alcCreateContext(device, nullptr);
        if (!context || !alcMakeContextCurrent(context)) {
            std::fprintf(stderr, "cindertrack: cannot start sound; playing silently\n");
            // Clears both pointers, so hasDevice() turns false and the later calls take the silent
            // path.
            closeDevice();
            return;
        }
        // Sources can be created only once a context is current.
        for (int c = 1; c <= kChannels; ++c) alGenSources(1, &channels[c].source);
    }

    void closeDevice() {
        if (context) {
            // Sources go before buffers, since OpenAL refuses to delete a buffer still attached to
            // a source. Both need the context, which is released before it is destroyed, and the
            // device closes last.
            for (int c = 1; c <= kChannels; ++c)
                if (channels[c].source) alDeleteSources(1, &channels[c].source);
            for (auto& s : sounds)
                if (s.buffer) alDeleteBuffers(1, &s.buffer);
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
        }
        if (device) alcCloseDevice(device);
        context = nullptr;
        device = nullptr;
    }

    bool deviceSaysPlaying(const Channel& ch) const {
        // If the query fails the state keeps this value, so the sound counts as ended.
        ALint state = AL_STOPPED;
        alGetSourcei(ch.source, AL_SOURCE_STATE, &state);
        return state == AL_PLAYING;
    }
};

Audio::Audio(const Clock& clock, bool withDevice, bool quietLibraries) : clock_(clock), impl_(std::make_unique<Impl>()) {
    if (withDevice && quietLibraries) quietSoundLibraries();
    if (withDevice) impl_->openDevice();
}

Audio::~Audio() { impl_->closeDevice(); }

bool Audio::hasDevice() const { return impl_->context != nullptr; }

SoundId Audio::load(const std::filesystem::path& file) {
    SF_INFO info{};
    SNDFILE* sf = sf_open(file.string().c_str(), SFM_READ, &info);
    if (!sf) {
        std::fprintf(stderr, "cindertrack: cannot load sound %s: %s\n", file.string().c_str(), sf_strerror(nullptr));
        return -1;
    }
    LoadedSound sound;
    sound.path = file.string();
    // Kept without a device too, because the silent channels are timed by it. 88200 frames at
    // 44100 per second are 2 seconds.
    sound.seconds = info.samplerate > 0 ? static_cast<double>(info.frames) / info.samplerate : 0;
    // A file with more than two channels gets no buffer: it is silent but still lasts its full
    // time.
    if (hasDevice() && info.channels >= 1 && info.channels <= 2 && info.frames > 0) {
        std::vector<short> pcm(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
        sf_count_t got = sf_readf_short(sf, pcm.data(), info.frames);
        alGenBuffers(1, &sound.buffer);
        alBufferData(sound.buffer, info.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, pcm.data(),
                     static_cast<ALsizei>(got * info.channels * static_cast<sf_count_t>(sizeof(short))),
                     info.samplerate);
    }
    sf_close(sf);
    impl_->sounds.push_back(std::move(sound));
    return static_cast<SoundId>(impl_->sounds.size() - 1);
}

const std::string& Audio::soundPath(SoundId sound) const {
    // The result is a reference, so an unknown id needs an empty string that outlives the call.
    static const std::string none;
    if (sound < 0 || sound >= static_cast<SoundId>(impl_->sounds.size())) return none;
    return impl_->sounds[static_cast<size_t>(sound)].path;
}

void Audio::play(SoundId sound, int channel, bool loop, std::function<void()> onComplete) {
    if (sound < 0 || sound >= static_cast<SoundId>(impl_->sounds.size())) return;
    if (channel < 1 || channel > kChannels) return;
    // Drops the previous sound's completion without running it, and stops the source, whose buffer
    // cannot be changed while it plays.
    stop(channel);
    Channel& ch = impl_->channels[channel];
    const LoadedSound& s = impl_->sounds[static_cast<size_t>(sound)];
    ch.sound = sound;
    ch.loop = loop;
    ch.active = true;
    // A higher pitch plays faster: 2 seconds at pitch 2 end 1000 ms from now. The lower bound
    // keeps the divisor away from zero.
    ch.endsAtMs = clock_.ms() + s.seconds * 1000.0 / std::max(0.01f, ch.pitch);
    ch.onComplete = std::move(onComplete);
    if (hasDevice() && s.buffer) {
        alSourcei(ch.source, AL_BUFFER, static_cast<ALint>(s.buffer));
        alSourcei(ch.source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
        alSourcef(ch.source, AL_PITCH, ch.pitch);
        alSourcePlay(ch.source);
    }
    plays_.push_back({sound, channel, loop, clock_.tick()});
    if (onStart) onStart(std::filesystem::path(s.path).stem().string());
}

void Audio::stop(int channel) {
    if (channel == 0) {
        // Channel 0 is no real channel, only the request for all of them, so each is stopped in
        // turn.
        for (int c = 1; c <= kChannels; ++c) stop(c);
        return;
    }
    if (channel < 1 || channel > kChannels) return;
    Channel& ch = impl_->channels[channel];
    if (hasDevice()) alSourceStop(ch.source);
    ch.active = false;
    ch.onComplete = nullptr;
}

void Audio::setVolume(int channel, float volume) {
    if (channel < 1 || channel > kChannels) return;
    Channel& ch = impl_->channels[channel];
    // Stored even without a device, so volume() returns the clamped value: 1.5 reads back as 1.
    ch.volume = std::clamp(volume, 0.0f, 1.0f);
    if (hasDevice()) alSourcef(ch.source, AL_GAIN, ch.volume);
}

float Audio::volume(int channel) const {
    if (channel < 1 || channel > kChannels) return 1;
    return impl_->channels[channel].volume;
}

void Audio::setPitch(int channel, float pitch) {
    // Written as a negated comparison so that NaN is refused along with zero and negative pitches.
    if (channel < 1 || channel > kChannels || !(pitch > 0)) return;
    Channel& ch = impl_->channels[channel];
    ch.pitch = pitch;
    if (hasDevice()) alSourcef(ch.source, AL_PITCH, pitch);
}

float Audio::pitch(int channel) const {
    if (channel < 1 || channel > kChannels) return 1;
    return impl_->channels[channel].pitch;
}

bool Audio::isPlaying(int channel) const {
    if (channel < 1 || channel > kChannels) return false;
    return impl_->channels[channel].active;
}

void Audio::update() {
    double now = clock_.ms();
    for (int c = 1; c <= kChannels; ++c) {
        Channel& ch = impl_->channels[c];
        // A looping sound has no end of its own; it stays active until stop() or another play() on
        // its channel.
        if (!ch.active || ch.loop) continue;
        // The device is asked only when it really has this sound's buffer; otherwise the clock
        // decides.
        bool ended = hasDevice() && impl_->sounds[static_cast<size_t>(ch.sound)].buffer ? !impl_->deviceSaysPlaying(ch)
                                                                                         : now >= ch.endsAtMs;
        if (!ended) continue;
        ch.active = false;
        // The channel is freed and its callback moved out before the call, so the callback may
        // start a new sound on this same channel without its own completion being wiped
        // afterwards.
        auto done = std::move(ch.onComplete);
        ch.onComplete = nullptr;
        if (done) done();
    }
}

}  // namespace engine
