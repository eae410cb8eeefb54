/*
 * Loads the shared sounds from files under the asset root and returns their ids together, so
 * scenes play them by id without loading again.
 */
#include "game/sounds.h"

namespace game {

Sounds Sounds::load(engine::Audio& audio, const std::filesystem::path& assetRoot) {
    Sounds s;
    s.MenuMusic = audio.load(assetRoot / "audio/music.mp3");
    s.EngineSound = audio.load(assetRoot / "audio/engine.wav");
    s.SkidSound = audio.load(assetRoot / "audio/skid.mp3");
    // Unlike the others, this one lies directly in the asset root, not in its audio folder.
    s.BlinkSound = audio.load(assetRoot / "blink.mp3");
    s.GoSound = audio.load(assetRoot / "audio/go.mp3");
    s.CrashSound = audio.load(assetRoot / "audio/hit.mp3");
    s.MoneySound = audio.load(assetRoot / "audio/caching.mp3");
    s.BeepSound = audio.load(assetRoot / "audio/beep.mp3");
    return s;
}

}  // namespace game
