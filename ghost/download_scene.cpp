#include "ghost/download_scene.h"

#include "engine/alert.h"
#include "game/coin_header.h"
#include "network/idle_timer.h"
#include "game/stored_settings.h"
#include "ghost/online_race_scene.h"
#include "race/recording_check.h"

namespace ghost {

namespace {

constexpr double kRequestDelayMs = 1000;

// The downloaded recording read and checked against the race chosen: one that could not drive
// its car round ten laps of that track is refused here, before the race settings can sell an
// upgrade.
race::RecordingVerdict checkDownload(const game::Game& game, const std::optional<race::Recording>& recording,
                                     const std::string& unreadable) {
    if (!recording) return {race::RecordingFault::Unreadable, unreadable, std::nullopt};
    const int track = game::wholeSetting(game.scores, game::settings::TrackID);
    const game::ChosenChallenge& chosen = game.g.challenge;
    race::PublishedRun run{track, chosen.playerSpot.value_or(0), static_cast<int>(chosen.carClass), std::nullopt};
    run.carId = chosen.carId.value_or(0);
    run.byTheGame = true;
    // The race list does not say which upgrades the run had.
    return race::checkRecordingWithAnyUpgrades(*recording, run);
}

}  // namespace

DownloadScene::DownloadScene(game::Game& game) : OnlineScreen(game) {
    background();
    title("images/titledownload.png");
    game::CoinHeader(*view_, game_.coins());
    picture("images/downloading.png", 260, 90, 240, 240);
    setBack([] {});

    // The idle timer stays off: the online race that follows wants the screen awake too.
    network::setIdleTimer(game_.rt, false);
    using Values = std::vector<std::string>;
    auto reply = guarded<Values>([this](const network::Outcome<Values>& outcome) {
        if (!outcome.ok()) {
            network::setIdleTimer(game_.rt, true);  // no race follows
            networkError("Error trying to download the race. Ensure you have a active data connection and try again.");
            return leave("multi");
        }
        std::string unreadable;
        std::optional<race::Recording> recording = race::parseRecording(*outcome.value, unreadable);
        const race::RecordingVerdict verdict = checkDownload(game_, recording, unreadable);
        if (!verdict.accepted()) {
            network::setIdleTimer(game_.rt, true);  // no race follows
            game_.rt.trace("recording refused: " + verdict.reason);
            engine::showAlert(game_.rt, kRaceErrorTitle, kRaceErrorMessage, {"OK"});
            return leave("multi");
        }
        leave("multiracesettings", [this, &outcome, &recording] {
            game_.g.challenge.recording = std::move(recording);
            game_.g.online.createRace = false;
            game_.rt.trace("recording downloaded " + std::to_string(outcome.value->size()) + " values");
        });
    });
    after(kRequestDelayMs, [this, reply] {
        if (!game_.g.challenge.raceId) return reply(network::Outcome<Values>{std::nullopt, "no race was chosen"});
        cancelOnLeave(service().download(*game_.g.challenge.raceId, reply));
    });
}

}  // namespace ghost
