#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/clock.h"

namespace engine {

using SoundId = int;  // -1 is a sound that could not be loaded; playing it does nothing

// Sounds on numbered channels 1..kChannels, as the game addresses them: each channel plays one
// sound at a time, once or looping, with its own playback pitch. With no sound device (headless,
// or none found) the channels still keep time on the virtual clock, so "is it still playing"
// and completion callbacks behave the same.
class Audio {
public:
    static constexpr int kChannels = 32;

    struct Play {
        SoundId sound;
        int channel;
        bool loop;
        int64_t tick;
    };

    // `withDevice` false: no device is opened (headless runs and tests). `quietLibraries`: the sound
    // libraries' own messages are dropped (a machine without a sound card otherwise gets a dozen
    // lines of device probing, although the game then simply plays silently).
    Audio(const Clock& clock, bool withDevice, bool quietLibraries = true);
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    SoundId load(const std::filesystem::path& file);
    void play(SoundId sound, int channel, bool loop = false, std::function<void()> onComplete = {});
    void stop(int channel);  // 0 stops every channel; completion callbacks of stopped sounds do not run
    void setPitch(int channel, float pitch);
    // Loudness of a channel from 0 (silent) to 1 (as recorded), kept across plays and applied at
    // once to what the channel is playing.
    void setVolume(int channel, float volume);
    float volume(int channel) const;
    bool isPlaying(int channel) const;
    float pitch(int channel) const;
    bool hasDevice() const;

    const std::vector<Play>& plays() const { return plays_; }  // every play so far, for tests
    const std::string& soundPath(SoundId sound) const;

    void update();  // notices sounds that ended and runs their completions

    // Told the name of every sound that starts playing: its file name without the extension.
    std::function<void(const std::string& sound)> onStart;

private:
    struct Impl;
    const Clock& clock_;
    std::unique_ptr<Impl> impl_;
    std::vector<Play> plays_;
};

}  // namespace engine
