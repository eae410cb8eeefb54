/*
 * Builds the RaceSettings of a race from the storage box and the session globals. Both public
 * readers begin with readCommon(), then choose track, laps and car in their own way, and finish
 * with readBestLapAndDisplay(). That order is needed because the stored best lap is looked up by
 * the track already chosen.
 */
#include "racing/race_settings.h"

#include <cmath>

#include "game/champ_setup.h"
#include "game/stored_settings.h"
#include "game/text_functions.h"
#include "race/car_classes.h"
#include "race/track_shape.h"

namespace racing {

namespace {

using namespace game::settings;
using game::wholeSetting;

// An upgrade that was never stored counts as level 0.
int upgrade(const engine::StorageBox& box, const game::Setting& key) {
    return static_cast<int>(game::storedWhole(box, key).value_or(0));
}

// Gives one entry for each field, so positions in the list are kept: "3,x,7" becomes 3, 0, 7. A
// field must be a number to its last character, so "5a" gives 0 too. The test for an empty field
// is needed because strtol stops at its terminator, which looks like a full read.
std::vector<int> carIdsOf(const std::string& text) {
    std::vector<int> ids;
    for (const std::string& field : game::splitit(text, ',')) {
        char* end = nullptr;
        long id = std::strtol(field.c_str(), &end, 10);
        ids.push_back(end && *end == '\0' && !field.empty() ? static_cast<int>(id) : 0);
    }
    return ids;
}

// What every race reads alike, before its track and car are known.
void readCommon(const game::Game& game, race::RaceSetup& r) {
    const engine::StorageBox& box = game.scores;
    r.difficulty = wholeSetting(box, Difficulty);
    r.carNumber = wholeSetting(box, CarNumber);
    r.engineUpgrade = upgrade(box, EngineUpgrade);
    r.tyreUpgrade = upgrade(box, TyreUpgrade);
    r.autopilot = game.config.autopilot;
}

// The stored best lap of the race's track and how the race is shown and heard.
void readBestLapAndDisplay(const engine::StorageBox& box, RaceSettings& s) {
    race::RaceSetup& r = s.setup;
    // Needs r.track to be set, since each track has its own best lap.
    r.storedBestLap = game::numberSetting(box, BestLap(r.track));

    RaceDisplaySettings& d = s.display;
    d.camera = wholeSetting(box, Camera);
    d.butConfig = game::controlLayout(box);
    d.cameraLead = game::flagSetting(box, CameraLead);
    // The held throttle has no setting of its own. It follows from control layout 1, so the layout
    // must be read first.
    r.throttleHeld = d.butConfig == 1;
    d.soundOn = game::flagSetting(box, SoundOn);
    d.vibeOn = game::flagSetting(box, VibeOn);
    d.showAds = game::flagSetting(box, ShowAds);
}

}  // namespace

RaceSettings readRaceSettings(const game::Game& game) {
    const engine::StorageBox& box = game.scores;
    RaceSettings s;
    race::RaceSetup& r = s.setup;
    bool champ = game.g.mode == game::GameMode::Champ;
    r.gameType = champ ? race::GameType::Champ : race::GameType::Single;
    readCommon(game, r);

    if (champ) {
        r.champSession = static_cast<int>(game::storedWhole(box, ChampSession).value_or(1));
        // A missing track reads as 1, and a number above kTrackCount is brought down to it.
        r.track = std::min(static_cast<int>(game::storedWhole(box, ChampTrack).value_or(1)), race::kTrackCount);
        // Session 1 has its own lap count and leads to `champheat`; any other session takes the
        // second count and leads to `champresults`.
        r.laps = wholeSetting(box, r.champSession == 1 ? NoLapsChamp1 : NoLapsChamp2);
        std::string code = game::storedText(box, ChampCarType).value_or("b");
        // An unknown class code falls back to "b", as a missing one does.
        r.classCode = race::classFromCode(code) ? code : "b";
        r.carId = static_cast<int>(game::storedWhole(box, ChampCar).value_or(1));
        r.champHeats = carIdsOf(game::storedText(box, ChampHeats).value_or(""));
        r.champNumbers = carIdsOf(game::textSetting(box, ChampNumbers));
        // Has to come last of these, as it works on the number list, the car id and the player's
        // number read above.
        game::carryPlayerNumber(r.champNumbers, r.carId, r.carNumber);
        s.sceneAfter = r.champSession == 1 ? "champheat" : "champresults";
    } else {
        r.track = wholeSetting(box, TrackID);
        r.laps = wholeSetting(box, NoLapsSingle);
        r.opponents = wholeSetting(box, NoOppSingle);
        r.classCode = std::string(race::classData(game.g.carClass).code);
        // The chosen car is stored separately for each class, so the class of the session picks
        // which one is read.
        r.carId = wholeSetting(box, CurrentCar(static_cast<int>(game.g.carClass)));
        s.sceneAfter = "results";
    }
    readBestLapAndDisplay(box, s);
    return s;
}

RaceSettings readOnlineRaceSettings(const game::Game& game) {
    const engine::StorageBox& box = game.scores;
    RaceSettings s;
    race::RaceSetup& r = s.setup;
    readCommon(game, r);
    r.track = wholeSetting(box, TrackID);
    r.laps = race::kOnlineLaps;
    r.opponents = 0;
    // The result is dereferenced unchecked, so the stored index must be one that classFromIndex()
    // knows. wholeSetting() is relied on for that.
    r.classCode = std::string(race::classData(*race::classFromIndex(wholeSetting(box, MultiCarType))).code);
    r.carId = wholeSetting(box, MultiCar);
    readBestLapAndDisplay(box, s);
    return s;
}

}  // namespace racing
