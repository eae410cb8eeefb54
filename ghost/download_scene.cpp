#include "ghost/download_scene.h"

#include "engine/alert.h"
#include "game/coin_header.h"
#include "game/network/idle_timer.h"
#include "game/stored_settings.h"
#include "ghost/online_race_scene.h"
#include "race/sim/recording_check.h"

namespace ghost {

namespace {

constexpr double kRequestDelayMs = 1000;

// The downloaded recording checked against the race chosen: one that could not drive its car
// round ten laps of that track is refused here, before the race settings can sell an upgrade.
race::RecordingVerdict checkDownload(const game::Game& game, const std::vector<std::string>& values) {
    std::string error;
    const auto recording = race::parseRecording(values, error);
    if (!recording) return {race::RecordingFault::Unreadable, error, std::nullopt};
    const int track = game::wholeSetting(game.scores, game::settings::TrackID);
    race::PublishedRun run{track, game.g.SideID.value_or(0), game.g.CarType, std::nullopt};
    run.carId = game.g.OtherCar.value_or(0);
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
    online::setIdleTimer(game_.rt, false);
    using Recording = std::vector<std::string>;
    auto reply = guarded<Recording>([this](const online::Outcome<Recording>& outcome) {
        if (!outcome.ok()) {
            online::setIdleTimer(game_.rt, true);  // no race follows
            networkError("Error trying to download the race. Ensure you have a active data connection and try again.");
            return leave("multi");
        }
        const race::RecordingVerdict verdict = checkDownload(game_, *outcome.value);
        if (!verdict.accepted()) {
            online::setIdleTimer(game_.rt, true);  // no race follows
            game_.rt.trace("recording refused: " + verdict.reason);
            engine::showAlert(game_.rt, kRaceErrorTitle, kRaceErrorMessage, {"OK"});
            return leave("multi");
        }
        leave("multiracesettings", [this, &outcome] {
            game_.g.OpGame = *outcome.value;
            game_.g.CreateRace = false;
            game_.rt.trace("recording downloaded " + std::to_string(outcome.value->size()) + " values");
        });
    });
    after(kRequestDelayMs, [this, reply] {
        if (!game_.g.DownloadRace) return reply(online::Outcome<Recording>{std::nullopt, "no race was chosen"});
        cancelOnLeave(service().download(*game_.g.DownloadRace, reply));
    });
}

}  // namespace ghost
