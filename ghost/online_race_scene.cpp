#include "ghost/online_race_scene.h"

#include <algorithm>

#include "game/backdrop.h"
#include "game/game_scene.h"
#include "engine/alert.h"
#include "network/idle_timer.h"
#include "racing/race_settings.h"
#include "race/race_rules.h"
#include "game/stored_settings.h"
#include "game/text_functions.h"
#include "ghost/personal_ghosts.h"

namespace ghost {

namespace {

constexpr float kModifiedPlateScale = 0.7f;  // the recorded car's plate; the player's is drawn at 0.6
// The recorded car is a ghost: see-through, so that it cannot be taken for the player's own car
// even when both are the same car in the same colours.
constexpr float kGhostOpacity = 0.45f;

std::filesystem::path recordingPath(const game::Game& game) { return game.config.dataDir / "data.txt"; }

bool isChallenge(const game::Game& game) { return game.g.online.createRace == false; }

// The online race's settings; on the way the session globals take what the race hands over:
// the race's class from the online car and, in create mode, the hidden recorded car: car 1 of the
// midget cars with race number 1, the player on spot 1.
racing::RaceSettings onlineSettings(game::Game& game, bool createMode) {
    racing::RaceSettings settings = racing::readOnlineRaceSettings(game);
    game::SessionGlobals& g = game.g;
    g.carClass = race::classFromCode(settings.setup.classCode).value_or(g.carClass);
    if (createMode) {
        g.challenge.carId = 1;
        g.challenge.playerSpot = 1;
        g.challenge.carClass = race::CarClass::Midget;
        g.challenge.carNumber = 1;
    }
    const game::ChosenChallenge& chosen = g.challenge;
    settings.setup.online = race::OnlineSetup{chosen.playerSpot == 2 ? 2 : 1, static_cast<int>(chosen.carClass),
                                              chosen.carId.value_or(1), chosen.carNumber.value_or(1)};
    settings.sceneAfter = createMode ? "upload" : "multiresults";
    return settings;
}

// Shown instead of a race that cannot be raced: the alert, and at once the lobby under it.
class RaceErrorScene : public game::GameScene {
public:
    explicit RaceErrorScene(game::Game& game) : GameScene(game) {
        game::addBackdrop(*view_, game.rt.screen());
        setBack([] {});
        network::setIdleTimer(game_.rt, true);  // no race follows the download
        engine::showAlert(game_.rt, kRaceErrorTitle, kRaceErrorMessage, {"OK"});
        gotoScene("multi");
    }
};

}  // namespace

std::unique_ptr<engine::Scene> refusedRaceScene(game::Game& game) { return std::make_unique<RaceErrorScene>(game); }

std::optional<race::Recording> challengeRecording(const game::Game& game, std::string& error) {
    const game::SessionGlobals& g = game.g;
    if (!g.challenge.recording) {
        error = "no race has been downloaded";
        return std::nullopt;
    }
    if (!g.challenge.carId || !race::isValidCarId(*g.challenge.carId)) {
        error = "the race's car id is not 1 to 12";
        return std::nullopt;
    }
    if (!g.challenge.carNumber || *g.challenge.carNumber < race::kLowestRaceNumber || *g.challenge.carNumber > race::kHighestRaceNumber) {
        error = "the race's race number is not 1 to 99";
        return std::nullopt;
    }
    return *g.challenge.recording;
}

std::unique_ptr<engine::Scene> openOnlineRace(game::Game& game) {
    if (!isChallenge(game)) return std::make_unique<OnlineRaceScene>(game, std::nullopt);
    std::string error;
    auto against = challengeRecording(game, error);
    if (!against) {
        game.rt.trace("recording refused: " + error);
        return refusedRaceScene(game);
    }
    return std::make_unique<OnlineRaceScene>(game, std::move(against));
}

OnlineRaceScene::OnlineRaceScene(game::Game& game, std::optional<race::Recording> against)
    : RaceScene(game, onlineSettings(game, !against)), createMode_(!against), file_(recordingPath(game)) {
    if (!file_.ok()) game_.rt.trace("recording failed: " + file_.error());
    if (against) {
        const race::ComputerCar& recorded = *race_->computers().front();
        gap_.emplace(ghostCrossings(*against, {race_->track(), recorded.slot(), recorded.carClass()}, race::kOnlineLaps),
                     race::kOnlineLaps);
    }
    run_ = std::make_unique<race::OnlineRun>(*race_, [this](const race::Sample& sample) { file_.append(sample); }, std::move(against));
    if (createMode_) {
        track_->setComputerCarVisible(0, false);
        map_->setComputerDotsVisible(false);
        hud_->hideStandings();
    } else {
        if (race_->computers().front()->carClass() == race::CarClass::Modified)
            track_->computerNumber(0)->setScale(kModifiedPlateScale);
        track_->setComputerCarOpacity(0, kGhostOpacity);
        hud_->setComputerHelmetOpacity(0, kGhostOpacity);
        showGhost();
    }
    after(race::kStandingStartMs, [this] { race_->start(); });
}

// The gap and the name tag follow the race on every frame, after its tick.
void OnlineRaceScene::showGhost() {
    gapReadout_.emplace(*view_);
    const std::string ghostName = game_.g.challenge.ghostName.value_or("");
    if (!ghostName.empty()) nameTag_.emplace(track_->world(), ghostName);
    game_.rt.onFrame([this] {
        gapReadout_->setPaused(race_->paused());
        if (nameTag_) {
            const race::ComputerCar& recorded = *race_->computers().front();
            // The tag stays solid over the see-through car and fades out with it.
            nameTag_->follow(recorded.position(), racing::cameraZoom(settings_.display.camera).zoom,
                             std::min(1.0f, track_->computerNumber(0)->alpha / kGhostOpacity));
        }
        if (!gap_ || race_->paused()) return;
        if (auto reading = gap_->update(race_->player().lap.CheckCounter, run_->recorder().ticks())) {
            gapReadout_->show(*reading);
            game_.rt.trace("gap " + std::to_string(reading->crossing) + " " + gapText(reading->ticks));
        }
    }, this);
    if (nameTag_) game_.rt.onDraw([this](float blend) { nameTag_->drawBetweenTicks(blend); }, this);
}

// The run's time is the player's own, from the car's first crossing of the line to its finish,
// the same as My Ghosts keeps for it: the race clock may have started at the recorded car's
// crossing a few ticks before.
void OnlineRaceScene::playerFinished() {
    const std::vector<int>& line = race_->lineTicks(0);
    const double ownTime = race::RaceClock::valueAfter(line.back() - line.front());
    game_.g.online.finalTime = ownTime;
    RaceScene::playerFinished();
    game_.g.lastRace.raceTime = ownTime;
}

void OnlineRaceScene::endRace() {
    const std::string record = race_->multiresult();
    keepNewBestLap();
    game::store(game_.scores, game::settings::multiresult, record);
    game::saveProgress(game_);
    game_.rt.audio().stop(0);
    removeStuff();
    finishRecording();
    keepPersonalGhost();
    // The download kept the screen awake for the race; whatever follows may let it sleep again.
    network::setIdleTimer(game_.rt, true);
    game_.g.ads.sceneAfterBreak = settings_.sceneAfter;
    game_.rt.trace("multiresult " + record);
    gotoScene("ad");
}

void OnlineRaceScene::quitRace() {
    finishRecording();
    network::setIdleTimer(game_.rt, true);
    RaceScene::quitRace();
}

// A recording that could not be written whole is removed rather than left to be published.
void OnlineRaceScene::finishRecording() {
    file_.finish();
    if (file_.ok()) {
        game_.rt.trace("recording saved " + std::to_string(file_.samples()) + " samples");
        return;
    }
    game_.rt.trace("recording failed: " + file_.error());
}

// The player's ten laps count from the first crossing of the line, whoever started the clock.
void OnlineRaceScene::keepPersonalGhost() {
    game_.g.online.newPersonalGhost = false;
    const std::vector<int>& line = race_->lineTicks(0);
    if (!file_.ok() || line.size() <= static_cast<std::size_t>(race::kOnlineLaps)) return;
    std::string error;
    auto recording = race::loadRecording(file_.path(), error);
    if (!recording) {
        game_.rt.trace("personal ghost not kept: " + error);
        return;
    }
    PersonalGhost run;
    run.track = race_->track();
    run.ticks = line[race::kOnlineLaps] - line.front();
    run.carClass = static_cast<int>(game::wholeSetting(game_.scores, game::settings::MultiCarType));
    run.carId = race_->player().carId();
    run.carNumber = static_cast<int>(game::wholeSetting(game_.scores, game::settings::CarNumber));
    run.startSpot = race_->playerSlot();
    run.recording = std::move(*recording);
    run.engineUpgrade = race_->setup().engineUpgrade;
    run.tyreUpgrade = race_->setup().tyreUpgrade;
    switch (keepIfFastest(game_.config.dataDir, run, error)) {
        case KeepResult::Kept:
            game_.g.online.newPersonalGhost = true;
            game_.rt.trace("personal ghost kept " + game::lapTimeText(run.seconds()));
            break;
        case KeepResult::Slower: break;
        case KeepResult::Failed: game_.rt.trace("personal ghost not kept: " + error); break;
    }
}

}  // namespace ghost
