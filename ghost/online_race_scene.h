#pragma once
#include <memory>
#include <optional>
#include <string>

#include "ghost/gap_readout.h"
#include "ghost/live_gap.h"
#include "ghost/name_tag.h"
#include "race/online_run.h"
#include "racing/race_scene.h"
#include "race/recording.h"

namespace ghost {

// `game2` for the session as it stands: the online race, or, when a challenge's downloaded race
// cannot be raced (its recording refused, or a car id or race number no car has), an alert
// "Race Error" over the online lobby `multi`, with nothing stored and "data.txt" left as it was.
// Challenge mode needs `online.createRace` false; true or never set is create mode.
// Traces "recording refused: <why>".
std::unique_ptr<engine::Scene> openOnlineRace(game::Game& game);

// The alert over the lobby when a downloaded race cannot be raced.
constexpr const char* kRaceErrorTitle = "Race Error";
constexpr const char* kRaceErrorMessage = "This race cannot be raced: its recording is damaged. Please choose another race.";
// That alert over the online lobby, for a downloaded race that cannot be raced or watched.
std::unique_ptr<engine::Scene> refusedRaceScene(game::Game& game);

// The recording of the downloaded race in `challenge.recording`, checked together with the car
// it drives (car id 1 to 12, race number 1 to 99); nothing, with `error` saying why.
std::optional<race::Recording> challengeRecording(const game::Game& game, std::string& error);

// The online race: ten laps from a standing start on the top straight, the player's run
// recorded into "data.txt" in the documents folder. In create mode the player drives alone
// (the recorded car stands hidden on its spot) and the race ends in publishing (`upload`); in
// challenge mode the recorded car replays `against`, and the race ends in `multiresults`.
// Either way the ad break comes between, and `multiresult`, `online.finalTime` and the best lap are
// handed over. A challenge shows the live gap to the recorded car at every line the player
// crosses, and the name of the recorded car's player (`challenge.ghostName`) over it. A finished race that
// is the player's fastest on its track becomes the track's personal ghost (`online.newPersonalGhost`).
// Traces "recording saved <n> samples" (or "recording failed: <why>"), "gap <crossing> <text>",
// "personal ghost kept <seconds>" and "multiresult <record>".
class OnlineRaceScene : public racing::RaceScene {
public:
    OnlineRaceScene(game::Game& game, std::optional<race::Recording> against);

    bool createMode() const { return createMode_; }
    const race::OnlineRun& run() const { return *run_; }
    const race::RecordingFile& recordingFile() const { return file_; }
    const LiveGap* liveGap() const { return gap_ ? &*gap_ : nullptr; }

private:
    void playerFinished() override;
    void endRace() override;
    void quitRace() override;
    void finishRecording();
    void showGhost();
    void keepPersonalGhost();

    bool createMode_;
    race::RecordingFile file_;
    std::unique_ptr<race::OnlineRun> run_;
    std::optional<LiveGap> gap_;
    std::optional<GapReadout> gapReadout_;
    std::optional<NameTag> nameTag_;
};

}  // namespace ghost
