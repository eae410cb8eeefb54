#pragma once
#include "engine/audio.h"

namespace game {

// The eight sounds every scene shares, loaded once at start-up.
struct Sounds {
    engine::SoundId MenuMusic = -1;    // menus and result screens, looping on channel 2
    engine::SoundId EngineSound = -1;  // the race, looping on channel 1
    engine::SoundId SkidSound = -1;    // channel 10
    engine::SoundId BlinkSound = -1;   // the splash, channel 13
    engine::SoundId GoSound = -1;      // the race start, channel 9
    engine::SoundId CrashSound = -1;   // collisions, channel 8
    engine::SoundId MoneySound = -1;   // purchases (channels 3 and 5) and video rewards (channel 10)
    engine::SoundId BeepSound = -1;    // coin count-ups, looping on channel 4 or 5

    static Sounds load(engine::Audio& audio, const std::filesystem::path& assetRoot);
};

}  // namespace game
