/*
 * Shows the track pictures as a strip of which one at a time is visible, with arrows that slide it
 * by one track. The constructor places each picture relative to shownTrack_, and showTrack tweens
 * them to new places from the same formula, with ready_ holding off further presses meanwhile. The
 * choice lives in shownTrack_ alone until Continue stores and saves it; going back stores nothing.
 */
#include "menus/track_select_scene.h"

#include <algorithm>

#include "game/coin_header.h"
#include "game/stored_settings.h"
#include "game/text_functions.h"
#include "race/track_shape.h"

namespace menus {

namespace {

constexpr float kPanelX = 240;
constexpr float kSpacing = 250;  // between neighbouring track pictures

std::string trackPicture(int track) { return "images/track" + std::to_string(track) + "/track.png"; }
// The name plate the online race browser shows for the same track.
std::string trackNamePlate(int track) { return "images/speedway" + std::to_string(track) + ".png"; }

}  // namespace

TrackSelectScene::TrackSelectScene(game::Game& game)
    : game::MenuScreen(game),
      shownTrack_(static_cast<int>(game::wholeSetting(game.scores, game::settings::TrackID))) {
    background();
    title("images/titlespeedway.png");
    game::CoinHeader(*view_, game_.coins());
    picture("images/carbg2.png", 300, 170, kPanelX, game::kPanelY);
    // With track 3 shown, track 4 lies at 240 + 250 = 490 and track 2 at 240 - 250 = -10. Pictures
    // are added in track order, so track n is tracks_[n - 1].
    for (int track = 1; track <= race::kTrackCount; ++track) {
        auto image = picture(trackPicture(track), 228, 133, placeOf(track), game::kPanelY - 12);
        image->alpha = track == shownTrack_ ? 1.0f : 0.0f;
        tracks_.push_back(image);
    }
    namePlate_ = picture(trackNamePlate(shownTrack_), 120, 30, kPanelX, game::kPanelY + 68);
    bestLap_ = view_->make<engine::Text>("", 13, engine::Color{1, 1, 1, 1}, true);
    bestLap_->x = kPanelX;
    bestLap_->y = game::kBottomY;
    showNameAndBestLap();
    left_ = button("images/butleft.png", 40, 56, 48, game::kPanelY, [this] { showTrack(-1); });
    right_ = button("images/butright.png", 40, 56, 432, game::kPanelY, [this] { showTrack(+1); });
    // Both arrows must exist by now, because dimArrows writes to each.
    dimArrows();
    auto back = [this] { leaveTo(online() ? "multi" : "selectcar"); };
    backButton(back);
    button("images/butcontinue.png", 120, 40, 410, game::kBottomY, [this] {
        leaveTo(online() ? "multiracesettings" : "racesettings", [this] {
            game::store(game_.scores, game::settings::TrackID, shownTrack_);
            game::saveProgress(game_, game::SaveKind::Setting);
        });
    });
    setBack(back);
}

bool TrackSelectScene::online() const { return game_.g.mode == game::GameMode::Online; }

// Where a track's picture lies while `shownTrack_` sits on the panel.
float TrackSelectScene::placeOf(int track) const { return kPanelX + kSpacing * static_cast<float>(track - shownTrack_); }

void TrackSelectScene::dimArrows() {
    left_->alpha = shownTrack_ == 1 ? game::kDimmed : 1.0f;
    right_->alpha = shownTrack_ == race::kTrackCount ? game::kDimmed : 1.0f;
}

// The shown track's name and the player's best lap there change at once with the arrow.
void TrackSelectScene::showNameAndBestLap() {
    namePlate_->path = trackNamePlate(shownTrack_);
    const auto stored = game::storedNumber(game_.scores, game::settings::BestLap(shownTrack_));
    bestLap_->setText("Best Lap: " + game::storedBestLapText(stored));
}

void TrackSelectScene::showTrack(int step) {
    int next = shownTrack_ + step;
    // At track 1 a left press gives 0 and is ignored, so the tracks do not wrap round.
    if (!ready_ || next < 1 || next > race::kTrackCount) return;
    shownTrack_ = next;
    ready_ = false;
    dimArrows();
    showNameAndBestLap();
    for (int track = 1; track <= race::kTrackCount; ++track) {
        auto& image = tracks_[static_cast<size_t>(track - 1)];
        // Ends a tween still running on this picture, which would otherwise pull against the new
        // one.
        game_.rt.tweens.cancelFor(image.get());
        engine::TweenTo to = game::toAlpha(track == shownTrack_ ? 1.0f : 0.0f);
        to.x = placeOf(track);
        // Exactly one picture matches, since next was checked against the range, so one callback
        // per slide frees the arrows.
        if (track == shownTrack_) to.onComplete = [this] { ready_ = true; };
        ease(image, std::move(to));
    }
}

}  // namespace menus
