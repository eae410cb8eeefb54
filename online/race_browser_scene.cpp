#include "online/race_browser_scene.h"

#include <algorithm>

#include "online/list_screen_parts.h"
#include "race/track_shape.h"
#include "game/stored_settings.h"

namespace online {

namespace {

std::string trackPictureOf(int track) { return "images/track" + std::to_string(track) + "/track.png"; }
std::string trackNameOf(int track) { return "images/speedway" + std::to_string(track) + ".png"; }
// The stored track, unless the player has published races and none of them on it: then the first
// track with one of the player's races, so that a player sees their own race on a first visit.
int openingTrack(const engine::StorageBox& scores) {
    using game::settings::TotalTime;
    const int stored = static_cast<int>(game::wholeSetting(scores, game::settings::TrackID));
    auto published = [&](int track) {
        return game::numberSetting(scores, TotalTime(track)) < std::get<double>(*TotalTime(track).firstRunValue());
    };
    if (published(stored)) return stored;
    for (int track = 1; track <= race::kTrackCount; ++track)
        if (published(track)) return track;
    return stored;
}

std::string classButtonOf(int filter) { return "images/butcar" + std::to_string(filter) + ".png"; }

}  // namespace

RaceBrowserScene::RaceBrowserScene(game::Game& game)
    : RaceListScreen(game, FirstCell::RowNumber),
      track_(openingTrack(game.scores)),
      savedTrack_(track_) {
    const float y = kListHeaderY;
    button("images/butspeedway1.png", 34, 34, 28, y, [this] { stepTrack(-1); });
    trackPicture_ = picture(trackPictureOf(track_), 70, 41, 82, y);
    trackName_ = picture(trackNameOf(track_), 120, 30, 186, y);
    button("images/butspeedway2.png", 34, 34, 264, y, [this] { stepTrack(+1); });
    classButton_ = button(classButtonOf(classFilter_), 110, 34, 355, y, [this] { stepClassFilter(); });
    showListHint(*view_, "Tap the user you want", "to download and race!");
    auto back = [this] { leave("multi"); };
    button("images/butbacksmall.png", 60, 30, kSmallBackX, kSmallBackY, back);
    setBack(back);

    saveState();
    askForPage();
}

void RaceBrowserScene::saveState() {
    RaceListScreen::saveState();
    savedTrack_ = track_;
}

void RaceBrowserScene::restoreState() {
    RaceListScreen::restoreState();
    track_ = savedTrack_;
    showTrack();
}

void RaceBrowserScene::showTrack() {
    trackPicture_->path = trackPictureOf(track_);
    trackName_->path = trackNameOf(track_);
}

void RaceBrowserScene::askForPage() {
    requestList([this](network::Reply<network::RaceList> reply) { return service().getRaces(classFilter_, track_, page_, std::move(reply), order_); });
}

// The argument can be ignored: tapArrow() has already put the same number in page_, which
// askForPage() reads.
void RaceBrowserScene::pageTo(int64_t) { askForPage(); }

// From 10 up to 1 and from 1 down to 10; the arrows keep their states until the answer.
void RaceBrowserScene::stepTrack(int step) {
    saveState();
    // Adding kTrackCount keeps the left side of % from going negative: with ten tracks, stepping
    // down from 1 gives (1 - 1 - 1 + 10) % 10 + 1 = 10, and up from 10 gives 20 % 10 + 1 = 1.
    track_ = (track_ - 1 + step + race::kTrackCount) % race::kTrackCount + 1;
    showTrack();
    page_ = 1;
    askForPage();
}

// 5 (all classes), 1, 2, 3, 4, 5, ...
void RaceBrowserScene::stepClassFilter() {
    saveState();
    classFilter_ = classFilter_ % network::kAllClasses + 1;
    classButton_->path = classButtonOf(classFilter_);
    page_ = 1;
    askForPage();
}

// The same track and classes in the other order, from the first page.
void RaceBrowserScene::reorder() {
    saveState();
    page_ = 1;
    askForPage();
}

std::string RaceBrowserScene::emptyListMessage() const {
    return classFilter_ == network::kAllClasses ? "No races on this track yet. Create one from the online menu!"
                                       : "No races in this class on this track yet.";
}

void RaceBrowserScene::choose(const network::RaceEntry& race) {
    leave("download", [this, &race] {
        chooseRace(race);
        game::store(game_.scores, game::settings::TrackID, track_);
        game::saveProgress(game_, game::SaveKind::Setting);
        game_.g.challenge.backScene = "downloadrace";
    });
}

}  // namespace online
