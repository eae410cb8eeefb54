/*
 * Builds the setup and display settings of the next race from the stored box and the session's
 * choices. Whole numbers with a range pass through wholeIn, so a missing or damaged value becomes
 * a fallback instead of stopping the race. Both readers start with readCommon, then choose track,
 * laps and car, and call readBestLapAndDisplay last, because the key of the best lap is built from
 * the chosen track.
 */
#include "game/racing/race_settings.h"

#include <cmath>

#include "game/champ_setup.h"
#include "game/text_functions.h"
#include "race/sim/car_classes.h"

namespace race {

namespace {

// A whole number within [lo, hi], or the fallback.
int wholeIn(const engine::StorageBox& box, const std::string& key, int lo, int hi, int fallback) {
    auto n = box.number(key);
    // NaN fails the floor test and infinity the range test, so the cast below gets a value an int
    // can hold. With a range of 1 to 3 and a fallback of 2, both 2.5 and 4 give 2.
    if (!n || *n != std::floor(*n) || *n < lo || *n > hi) return fallback;
    return static_cast<int>(*n);
}

int upgrade(const engine::StorageBox& box, const std::string& key) {
    int value = wholeIn(box, key, 0, 10, 0);
    // Only 0 and 10 count: a stored 5 passes the range but reads as 0.
    return value == 10 ? 10 : 0;
}

std::vector<int> carIdsOf(const std::string& text) {
    std::vector<int> ids;
    for (const std::string& field : game::splitit(text, ',')) {
        char* end = nullptr;
        long id = std::strtol(field.c_str(), &end, 10);
        // A field that is no number becomes 0 and keeps its place: "3,x,7" gives 3, 0, 7. In an
        // empty field strtol also stops at the terminator, hence the separate test.
        ids.push_back(end && *end == '\0' && !field.empty() ? static_cast<int>(id) : 0);
    }
    return ids;
}

// What every race reads alike, before its track and car are known.
void readCommon(const game::Game& game, RaceSetup& r) {
    const engine::StorageBox& box = game.scores;
    r.difficulty = wholeIn(box, "Difficulty", 1, 3, 2);
    r.carNumber = wholeIn(box, "CarNumber", 1, 99, 1);
    r.engineUpgrade = upgrade(box, "EngineUpgrade");
    r.tyreUpgrade = upgrade(box, "TyreUpgrade");
    r.autopilot = game.config.autopilot;
}

// The stored best lap of the race's track and how the race is shown and heard.
void readBestLapAndDisplay(const engine::StorageBox& box, RaceSettings& s) {
    RaceSetup& r = s.setup;
    r.storedBestLap = box.number("BestLap" + std::to_string(r.track)).value_or(10000);
    // Written as a negated comparison so that NaN is caught along with zero and negative laps.
    if (!(r.storedBestLap > 0)) r.storedBestLap = 10000;

    RaceDisplaySettings& d = s.display;
    d.camera = wholeIn(box, "Camera", 1, 3, 2);
    // Any number other than 1 or 2 is layout 3; a value that is not a number is the default.
    if (auto layout = box.number("ButConfig")) d.butConfig = *layout == 1 ? 1 : *layout == 2 ? 2 : 3;
    r.throttleHeld = d.butConfig == 1;
    d.soundOn = box.boolean("SoundOn").value_or(true);
    d.vibeOn = box.boolean("VibeOn").value_or(true);
    d.showAds = box.boolean("ShowAds").value_or(true);
}

}  // namespace

RaceSettings readRaceSettings(const game::Game& game) {
    const engine::StorageBox& box = game.scores;
    RaceSettings s;
    RaceSetup& r = s.setup;
    bool champ = game.g.GameType == "Champ";
    r.gameType = champ ? GameType::Champ : GameType::Single;
    readCommon(game, r);

    if (champ) {
        r.champSession = wholeIn(box, "ChampSession", 1, 2, 1);
        r.track = wholeIn(box, "ChampTrack", 1, 10, 1);
        r.laps = r.champSession == 1 ? wholeIn(box, "NoLapsChamp1", 1, 99, 8) : wholeIn(box, "NoLapsChamp2", 1, 99, 15);
        std::string code = box.text("ChampCarType").value_or("b");
        r.classCode = classFromCode(code) ? code : "b";
        r.carId = wholeIn(box, "ChampCar", 1, 12, 1);
        r.champHeats = carIdsOf(box.text("ChampHeats").value_or(""));
        r.champNumbers = carIdsOf(box.text("ChampNumbers").value_or(""));
        // Needs the car id and the race number read before it.
        menus::carryPlayerNumber(r.champNumbers, r.carId, r.carNumber);
        s.sceneAfter = r.champSession == 1 ? "champheat" : "champresults";
    } else {
        r.track = wholeIn(box, "TrackID", 1, 10, 1);
        r.laps = wholeIn(box, "NoLapsSingle", 3, 30, 10);
        r.opponents = wholeIn(box, "NoOppSingle", 1, 9, 7);
        r.classCode = classFromCode(game.g.CarTyper) ? game.g.CarTyper : "b";
        // The lookup is dereferenced without a test; the line above has already replaced an
        // unknown code by b.
        int classIndex = static_cast<int>(*classFromCode(r.classCode));
        r.carId = wholeIn(box, "CurrentCar" + std::to_string(classIndex), 1, 12, 1);
        s.sceneAfter = "results";
    }
    readBestLapAndDisplay(box, s);
    return s;
}

// Laps and opponents are fixed here, whatever the single race has stored; the track is shared with
// it through TrackID.
RaceSettings readOnlineRaceSettings(const game::Game& game) {
    constexpr int kOnlineLaps = 10;
    const engine::StorageBox& box = game.scores;
    RaceSettings s;
    RaceSetup& r = s.setup;
    readCommon(game, r);
    r.track = wholeIn(box, "TrackID", 1, 10, 1);
    r.laps = kOnlineLaps;
    r.opponents = 0;
    // Keeping the index within 1 to 4 matters, because the class looked up is dereferenced without
    // a test.
    r.classCode = std::string(classData(*classFromIndex(wholeIn(box, "MultiCarType", 1, 4, 4))).code);
    r.carId = wholeIn(box, "MultiCar", 1, 12, 1);
    readBestLapAndDisplay(box, s);
    return s;
}

}  // namespace race
