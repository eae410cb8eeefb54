/*
 * Sets the music and effects volumes and switches full screen and vertical sync, each change being
 * stored, saved and applied at once. Both volumes share `buildVolume` and `changeVolume`, which
 * work on the `Volume` they are given. The switches keep their state in members and `showSwitches`
 * picks the pictures from them; for full screen the window itself has the last word, checked on
 * each frame.
 */
#include "menus/more_options_scene.h"

#include <algorithm>

#include "game/sound_channels.h"
#include "game/coin_header.h"
#include "game/progress_saving.h"
#include "game/sound_levels.h"
#include "game/stored_settings.h"

namespace menus {

namespace {

constexpr int kVolumeStep = 10;
constexpr float kVolumeX = 150, kSwitchX = 350;

}  // namespace

MoreOptionsScene::MoreOptionsScene(game::Game& game)
    : game::MenuScreen(game),
      fullScreen_(game.rt.fullscreen()),
      vsync_(game::flagSetting(game.scores, game::settings::VSync)) {
    background();
    title("images/titlemoreoptions.png");
    game::CoinHeader(*view_, game_.coins());
    picture("images/carbg.png", 200, 170, kVolumeX, game::kPanelY + 2);
    buildVolume(music_, "images/musicvolume.png", game::kPanelY - 60);
    buildVolume(effects_, "images/effectsvolume.png", game::kPanelY + 16);
    // Pictures of 180 x 60 at three quarters, as on the options panel.
    fullScreenButton_ = button("images/butwindowed.png", 135, 45, kSwitchX, game::kPanelY - 30, [this] { toggleFullScreen(); });
    vsyncButton_ = button("images/butvsyncon.png", 135, 45, kSwitchX, game::kPanelY + 30, [this] { toggleVsync(); });
    // The pictures named above are just a start; this puts in the ones that match the real state.
    showSwitches();
    // F11 changes the window without this page: the switch follows it.
    game.rt.onFrame([this] {
        // Redraws on a change and not on every frame. The new state is shown here but not stored.
        if (fullScreen_ == game_.rt.fullscreen()) return;
        fullScreen_ = game_.rt.fullscreen();
        showSwitches();
    }, this);
    auto back = [this] { leaveTo("menu"); };
    backButton(back);
    setBack(back);
}

// The two buttons keep a reference to `volume`, so it has to be a member that lasts as long as
// they do, not a local.
void MoreOptionsScene::buildVolume(Volume& volume, const char* label, float y) {
    volume.percent = static_cast<int>(game::wholeSetting(game_.scores, volume.setting));
    picture(label, 170, 22, kVolumeX, y);
    volume.text = view_->make<engine::Text>("", 22, engine::Color{0, 0, 0, 1}, true);
    volume.text->x = kVolumeX;
    volume.text->y = y + 32;
    volume.down = button("images/butdown.png", 38, 38, kVolumeX - 68, y + 32, [this, &volume] { changeVolume(volume, -kVolumeStep); });
    volume.up = button("images/butup.png", 38, 38, kVolumeX + 68, y + 32, [this, &volume] { changeVolume(volume, +kVolumeStep); });
    // Comes last because it writes to the text and dims the buttons made above.
    changeVolume(volume, 0);
}

// A step of 0 only shows the value. A step past a bound stops at it.
void MoreOptionsScene::changeVolume(Volume& volume, int step) {
    const int low = static_cast<int>(volume.setting.low), high = static_cast<int>(volume.setting.high);
    // With a high bound of 100, a step of +10 from 95 gives 105 and is held at 100. A further step
    // then changes nothing, so nothing is saved and no sample is played.
    const int next = std::clamp(volume.percent + step, low, high);
    if (next != volume.percent) {
        volume.percent = next;
        // Stored before `applyVolumes`, which is handed the game and not the new level. The sample
        // comes after both, so that it is heard at the new loudness.
        game::store(game_.scores, volume.setting, next);
        game::saveProgress(game_, game::SaveKind::Setting);
        game::applyVolumes(game_);
        // Music plays on while the player listens; an effect is tried out at its new loudness.
        if (&volume == &effects_ && game_.soundOn()) game_.rt.audio().play(game_.sounds.MoneySound, game::kVolumeSampleChannel);
    }
    volume.text->setText(std::to_string(volume.percent) + "%");
    // Dimming marks the bound that has been reached; the button keeps its handler, and the clamp
    // makes its step harmless.
    volume.down->alpha = volume.percent == low ? game::kDimmed : 1.0f;
    volume.up->alpha = volume.percent == high ? game::kDimmed : 1.0f;
}

void MoreOptionsScene::toggleFullScreen() {
    // Starts from the window's real state and not from the member, which may lag behind F11 until
    // the next frame.
    fullScreen_ = !game_.rt.fullscreen();
    game::store(game_.scores, game::settings::FullScreen, fullScreen_);
    game::saveProgress(game_, game::SaveKind::Setting);
    game_.rt.setFullscreen(fullScreen_);
    showSwitches();
}

void MoreOptionsScene::toggleVsync() {
    // Nothing on this page watches vertical sync from outside, so here the member itself is what
    // gets flipped.
    vsync_ = !vsync_;
    game::store(game_.scores, game::settings::VSync, vsync_);
    game::saveProgress(game_, game::SaveKind::Setting);
    game_.rt.setVsync(vsync_);
    showSwitches();
}

// Each switch shows the state it is in.
void MoreOptionsScene::showSwitches() {
    fullScreenButton_->path = fullScreen_ ? "images/butfullscreen.png" : "images/butwindowed.png";
    vsyncButton_->path = vsync_ ? "images/butvsyncon.png" : "images/butvsyncoff.png";
}

}  // namespace menus
