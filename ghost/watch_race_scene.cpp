/*
 * Plays a recording back by turning it once into a list of poses and moving a fractional position,
 * watched_, along that list. Each frame tick() adds the current speed to the position, poseAt()
 * turns it into a pose for the track, the map and the name tag, and showReadouts() derives lap and
 * time from the line crossings found at the start. The buttons and keys change only speed_ and
 * paused_, which the next tick picks up. openWatchRace has to obtain a valid recording before the
 * scene is built.
 */
#include "ghost/watch_race_scene.h"

#include <algorithm>
#include <cmath>

#include "network/idle_timer.h"
#include "game/stored_settings.h"
#include "game/text_functions.h"
#include "ghost/online_race_scene.h"
#include "race/race_clock.h"
#include "race/recorded_path.h"
#include "race/track_world.h"

namespace ghost {

namespace {

constexpr float kBarY = 16, kButtonsY = 296;
constexpr float kNameWidth = 200;
constexpr engine::Color kBarColor{0, 0, 0, 0.55f};

struct Speed {
    double factor;
    const char* picture;
    const char* lit;
    const char* name;
};
// The order matters: the index is also the place in kSpeedX, the keys 1 to 3 and the starting
// choice of 1x.
constexpr Speed kSpeeds[] = {{0.5, "images/butspeedhalf.png", "images/butspeedhalfon.png", "0.5"},
                             {1, "images/butspeedone.png", "images/butspeedoneon.png", "1"},
                             {2, "images/butspeedtwo.png", "images/butspeedtwoon.png", "2"}};
// One x for each entry of kSpeeds; the buttons are 50 wide and 54 apart, which leaves a gap of 4.
constexpr float kSpeedX[] = {112, 166, 220};

// The recorded car takes the other grid spot than the one its challenger would take.
GhostStart startOf(const game::Game& game) {
    const int track = static_cast<int>(game::wholeSetting(game.scores, game::settings::TrackID));
    // An unset player spot counts as 1, which puts the recorded car on spot 2.
    const int spot = race::otherGridSpot(game.g.challenge.playerSpot.value_or(1));
    return {track, spot, game.g.challenge.carClass};
}

// The recorded car alone, as its pictures show it; a car id out of range shows car 1.
std::vector<racing::CarLook> recordedCar(const game::Game& game, const GhostStart& start) {
    const int carId = game.g.challenge.carId.value_or(1);
    return {{start.carClass, race::isValidCarId(carId) ? carId : 1, game.g.challenge.carNumber.value_or(1)}};
}

std::string watchingText(const std::string& name, bool ownGhost) {
    // Comes before the name, because the player's own ghost may carry a name as well.
    if (ownGhost) return "Watching your ghost";
    if (name.empty()) return "Watching the race";
    return "Watching " + name;
}

}  // namespace

std::unique_ptr<engine::Scene> openWatchRace(game::Game& game) {
    std::string error;
    auto recording = challengeRecording(game, error);
    if (!recording) {
        game.rt.trace("recording refused: " + error);
        return refusedRaceScene(game);
    }
    // The recording is a local here; the scene keeps only the path and crossings worked out from
    // it.
    return std::make_unique<WatchRaceScene>(game, *recording);
}

// start_, path_ and crossings_ each need the one before, so their order in the class must stay as
// it is.
WatchRaceScene::WatchRaceScene(game::Game& game, const race::Recording& recording)
    : MenuScreen(game),
      start_(startOf(game)),
      path_(recordedPath(recording, start_)),
      crossings_(crossingsAlong(path_, start_, race::kOnlineLaps)) {
    if (game_.HideAds) game_.HideAds();
    // Nobody touches the screen while watching: it stays awake, and the race after it too.
    network::setIdleTimer(game_.rt, false);
    const int camera = static_cast<int>(game::wholeSetting(game_.scores, game::settings::Camera));
    // Kept for the name tag, which is given the zoom on every tick.
    zoom_ = racing::cameraZoom(camera).zoom;
    track_ = std::make_unique<racing::TrackView>(*view_, start_.track, recordedCar(game_, start_), camera, game_.rt.random);
    const std::string name = game_.g.challenge.ghostName.value_or("");
    // Without a name there is no tag, so every later use of nameTag_ tests it first.
    if (!name.empty()) nameTag_.emplace(track_->world(), name);

    auto hud = view_->make<engine::Group>();
    auto bar = hud->make<engine::Rect>(480, 32, kBarColor);
    bar->x = 240;
    bar->y = kBarY;
    map_ = std::make_unique<racing::TrackMap>(*hud, start_.track, recordedCar(game_, start_));
    auto who = hud->make<engine::Text>(watchingText(name, game_.g.challenge.ownGhost), 13, engine::kWhite, true);
    who->anchorX = 0;
    // A text 250 wide is scaled by 0.8 to 200; from its left edge at 10 it then ends at 210.
    if (who->width() > kNameWidth) who->setScale(kNameWidth / who->width());  // clear of the lap
    who->x = 10;
    who->y = kBarY;
    lap_ = hud->make<engine::Text>("", 13, engine::kWhite, true);
    lap_->x = 270;
    lap_->y = kBarY;
    time_ = hud->make<engine::Text>("", 13, engine::kWhite, true);
    time_->anchorX = 1;
    time_->x = 470;
    time_->y = kBarY;

    pauseButton_ = button("images/butpausewatch.png", 44, 30, 50, kButtonsY, [this] { togglePause(); }, hud.get());
    for (std::size_t i = 0; i < std::size(kSpeeds); ++i)
        speedButtons_.push_back(button(kSpeeds[i].picture, 50, 30, kSpeedX[i], kButtonsY, [this, i] { chooseSpeed(i); },
                                       hud.get()));
    auto back = [this] {
        network::setIdleTimer(game_.rt, true);  // no race follows
        leaveTo(game_.g.challenge.backScene.value_or("multi"));
    };
    button("images/butbacksmall.png", 60, 30, 300, kButtonsY, back, hud.get());
    button("images/butraceit.png", 110, 34, 414, kButtonsY, [this] { leaveTo("multiracesettings"); }, hud.get());
    setBack(back);
    // Has to follow the loop that fills speedButtons_, or no button would be lit.
    chooseSpeed(1);

    // Settle the pictures on the grid spot, so that the first picture does not slide there.
    for (int i = 0; i < 2; ++i) {
        // Done twice because drawing blends the last two updates: after the second, both are the
        // grid pose.
        track_->update({poseAt(0)});
        map_->update({poseAt(0).at});
        if (nameTag_) nameTag_->follow(poseAt(0).at, zoom_, 1);
    }
    showReadouts();
    // Keys beside the buttons: P pauses, 1, 2 and 3 choose the speeds.
    game_.rt.onKey([this](const engine::KeyEvent& e) {
        // Releases and gamepad events are passed on as not handled, so one press toggles the pause
        // only once.
        if (!e.down || e.fromGamepad) return false;
        if (e.name == "p") togglePause();
        else if (e.name == "1" || e.name == "2" || e.name == "3")
            chooseSpeed(static_cast<std::size_t>(e.name[0] - '1'));
        else return false;
        return true;
    }, this);
    game_.rt.onFrame([this] { tick(); }, this);
    game_.rt.onDraw([this](float blend) {
        track_->drawBetweenTicks(blend);
        map_->drawBetweenTicks(blend);
        if (nameTag_) nameTag_->drawBetweenTicks(blend);
    }, this);
}

// While paused the speed is 0 but the ticks go on: the same pose is sent again, so the blended
// picture comes to rest.
double WatchRaceScene::speed() const { return paused_ ? 0 : kSpeeds[speed_].factor; }

void WatchRaceScene::tick() {
    // The position stops at the last pose: with 3000 poses, 2999 at double speed becomes 3000, not
    // 3001. From then on the car stands still.
    watched_ = std::min(watched_ + speed(), static_cast<double>(path_.size()));
    const race::Pose pose = poseAt(watched_);
    track_->update({pose});
    map_->update({pose.at});
    if (nameTag_) nameTag_->follow(pose.at, zoom_, 1);
    showReadouts();
}

// `index` must be a valid place in kSpeeds. Choosing a speed during a pause does not resume; it
// applies once the pause ends.
void WatchRaceScene::chooseSpeed(std::size_t index) {
    speed_ = index;
    for (std::size_t i = 0; i < speedButtons_.size(); ++i)
        speedButtons_[i]->path = i == index ? kSpeeds[i].lit : kSpeeds[i].picture;
    game_.rt.trace(std::string("watch speed ") + kSpeeds[index].name + "x");
}

void WatchRaceScene::togglePause() {
    paused_ = !paused_;
    pauseButton_->path = paused_ ? "images/butplay.png" : "images/butpausewatch.png";
    game_.rt.trace(paused_ ? "watch paused" : "watch resumed");
}

// Between two ticks of the recording the car is shown part of the way, as the race draws it
// between its ticks, so that half speed glides instead of stepping.
race::Pose WatchRaceScene::poseAt(double ticks) const {
    // Tick 0 is the grid spot and tick n is path_[n - 1]. Ticks past the end give the last pose,
    // which lets the caller ask for tick + 1 at the very end; an empty path stays on the grid.
    auto onTick = [this](std::size_t tick) -> race::Pose {
        if (tick == 0 || path_.empty())
            return {race::TrackWorld::onlineSpot(start_.track, start_.spot), race::kOnlineStartHeading};
        const race::Pose& pose = path_[std::min(tick, path_.size()) - 1];
        return {pose.at, pose.heading};
    };
    // A position of 10.5 gives the pose halfway between ticks 10 and 11.
    const double whole = std::floor(ticks);
    const auto tick = static_cast<std::size_t>(whole);
    return racing::poseBetween(onTick(tick), onTick(tick + 1), static_cast<float>(ticks - whole));
}

// Laps begun by the racing tick `tick`: the start/finish crossings so far, the finish not counted.
int WatchRaceScene::lapsBegun(int tick) const {
    // Takes the highest lap whose crossing has been reached. With crossings at 40 and 330, tick 39
    // gives 0, tick 100 gives 1 and tick 330 gives 2.
    int laps = 0;
    for (int lap = 1; lap <= race::kOnlineLaps; ++lap)
        if (auto at = crossings_.tickAt(lap, 0); at && *at <= tick) laps = lap;
    return laps;
}

// The race clock runs from the first crossing of the line and stops at the finish.
void WatchRaceScene::showReadouts() {
    // Half ticks are cut off, so 40.5 still reads as tick 40.
    const int tick = static_cast<int>(watched_);
    lap_->setText("Lap: " + std::to_string(lapsBegun(tick)) + "/" + std::to_string(race::kOnlineLaps));
    const auto clockStart = crossings_.tickAt(1, 0);
    // The finish is the crossing that would begin one lap more than the race has.
    const auto finish = crossings_.tickAt(race::kOnlineLaps + 1, 0);
    if (!clockStart || tick < *clockStart) {
        time_->setText("Time: " + std::string(game::kNoTime));
        return;
    }
    const bool done = finish && tick >= *finish;
    // With a start at 40 and a finish at 2890, tick 1040 shows the time of 1000 ticks, and every
    // tick from 2890 on shows that of 2850.
    const double seconds = race::RaceClock::valueAfter((done ? *finish : tick) - *clockStart);
    time_->setText((done ? "Finished: " : "Time: ") + game::lapTimeText(seconds));
    // The ticks continue after the finish, so the flag keeps the trace to a single line.
    if (done && !finished_) {
        finished_ = true;
        game_.rt.trace("watch finished " + game::lapTimeText(seconds));
    }
}

}  // namespace ghost
