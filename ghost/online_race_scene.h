#pragma once
#include <memory>
#include <optional>
#include <string>

#include "ghost/online_run.h"
#include "game/racing/race_scene.h"
#include "race/sim/recording.h"

namespace ghost {

// `game2` for the session as it stands: the online race, or, when a challenge's downloaded race
// cannot be raced (its recording refused, or a car id or race number no car has), an alert
// "Race Error" over the online lobby `multi`, with nothing stored and "data.txt" left as it was.
// Challenge mode needs `CreateRace` false; true or never set is create mode.
// Traces "recording refused: <why>".
std::unique_ptr<engine::Scene> openOnlineRace(game::Game& game);

// The alert over the lobby when a downloaded race cannot be raced.
constexpr const char* kRaceErrorTitle = "Race Error";
constexpr const char* kRaceErrorMessage = "This race cannot be raced: its recording is damaged. Please choose another race.";

// The recording of the downloaded race in `OpGame`, checked together with the car it drives
// (`OtherCar` 1 to 12, race number `CarNumber` 1 to 99); nothing, with `error` saying why.
std::optional<race::Recording> challengeRecording(const game::Game& game, std::string& error);

// The online race: ten laps from a standing start on the top straight, the player's run
// recorded into "data.txt" in the documents folder. In create mode the player drives alone
// (the recorded car stands hidden on its spot) and the race ends in publishing (`upload`); in
// challenge mode the recorded car replays `against`, and the race ends in `multiresults`.
// Either way the ad break comes between, and `multiresult`, `FinalTime` and the best lap are
// handed over. Traces "recording saved <n> samples" (or "recording failed: <why>") and
// "multiresult <record>".
class OnlineRaceScene : public race::RaceScene {
public:
    OnlineRaceScene(game::Game& game, std::optional<race::Recording> against);

    bool createMode() const { return createMode_; }
    const OnlineRun& run() const { return *run_; }
    const race::RecordingFile& recordingFile() const { return file_; }

private:
    void playerFinished() override;
    void endRace() override;
    void quitRace() override;
    void finishRecording();

    bool createMode_;
    race::RecordingFile file_;
    std::unique_ptr<OnlineRun> run_;
};

}  // namespace ghost
