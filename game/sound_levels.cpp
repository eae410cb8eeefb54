/*
 * Turns the stored volume percentages into channel levels; call applyVolumes again after changing
 * either setting.
 */
#include "game/sound_levels.h"

#include <string>

namespace game {

void applyVolumes(Game& game) {
    const int64_t music = wholeSetting(game.scores, settings::MusicVolume);
    const int64_t effects = wholeSetting(game.scores, settings::EffectsVolume);
    auto& audio = game.rt.audio();
    // Channels count from 1, and a stored 50 becomes a level of 0.5.
    for (int channel = 1; channel <= engine::Audio::kChannels; ++channel)
        audio.setVolume(channel, static_cast<float>(channel == kMusicChannel ? music : effects) / 100.0f);
    game.rt.trace("volume music " + std::to_string(music) + " effects " + std::to_string(effects));
}

}  // namespace game
