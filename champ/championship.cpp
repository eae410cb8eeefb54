/*
 * Reads the championship from storage, checks it as a whole and carries it from one step to the
 * next. The three functions that apply a step begin with loadChampionship and return nothing, with
 * storage untouched, when the state or the race record does not fit. Otherwise they work on a
 * copy, store the changed keys and save once. Moving the session or track on, or setting the
 * payout flag, is what keeps a step from counting twice.
 */
#include "champ/championship.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "game/champ_setup.h"
#include "racing/car_pictures.h"
#include "game/stored_settings.h"
#include "game/text_functions.h"

namespace champ {

namespace {

using namespace game::settings;

std::optional<int> wholeIn(const engine::StorageBox& scores, const game::SettingKey& key) {
    if (auto n = game::storedWhole(scores, key)) return static_cast<int>(*n);
    return std::nullopt;
}

// "3,11,7": plain whole numbers separated by commas, or nothing.
std::optional<std::vector<int>> idsIn(const std::string& text) {
    std::vector<int> ids;
    for (const std::string& field : game::splitit(text, ',')) {
        int id = 0;
        auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), id);
        // from_chars stops at the first odd character without an error, so "3x" is caught by the
        // end test. A negative number gets through here, but sameCars then rejects it against the
        // real ids.
        if (field.empty() || error != std::errc() || end != field.data() + field.size()) return std::nullopt;
        ids.push_back(id);
    }
    return ids;
}

// Takes copies, so sorting leaves the callers' orders alone. Repeated ids count: 1,1,2 does not
// match 1,2,3.
bool sameCars(std::vector<int> a, std::vector<int> b) {
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    return a == b;
}

std::vector<int> allCars() {
    std::vector<int> ids;
    for (int id = 1; id <= kCars; ++id) ids.push_back(id);
    return ids;
}

// The range must lie inside the list. The slices of a loaded championship do, because
// loadChampionship accepts no list but a full one of all cars.
std::vector<int> slice(const std::vector<int>& ids, size_t from, size_t count) {
    return {ids.begin() + static_cast<std::ptrdiff_t>(from), ids.begin() + static_cast<std::ptrdiff_t>(from + count)};
}

// The record of the race just run, when it is an order of exactly `cars`.
std::optional<std::vector<int>> raceOrderOf(const engine::StorageBox& scores, const std::vector<int>& cars) {
    auto order = idsIn(game::storedText(scores, singleresult).value_or(""));
    // Rejects a missing or unreadable record and one left by a race with other cars.
    if (!order || !sameCars(*order, cars)) return std::nullopt;
    return order;
}

void addPoints(Championship& c, const std::vector<int>& order) {
    // Ids must run from 1 to kCars, as each serves as an index. Points add to those of earlier
    // events: the first car gains 20 and the fourth 12.
    for (size_t i = 0; i < order.size(); ++i)
        c.points[static_cast<size_t>(order[i] - 1)] += aMainPoints(static_cast<int>(i) + 1);
}

void startNextEvent(Championship& c, engine::Random& random) {
    // This also runs after the last event, taking the track to kSeasonOver. The line-up is drawn
    // even then, since loadChampionship checks the list of a completed season too.
    c.track += 1;
    c.session = 1;
    c.heats = game::heatLineup(c.playerCar, random);
}

// Stores every key a step can change; the caller adds its own and saves once.
void storeProgress(engine::StorageBox& scores, const Championship& c) {
    game::store(scores, game::settings::ChampTrack, c.track);
    game::store(scores, game::settings::ChampSession, c.session);
    game::store(scores, game::settings::ChampHeats, game::joinIds(c.heats));
    for (int id = 1; id <= kCars; ++id) game::store(scores, game::settings::ChampPoints(id), c.points[static_cast<size_t>(id - 1)]);
}

}  // namespace

std::vector<int> Championship::heat1() const { return slice(heats, 0, kHeatCars); }
std::vector<int> Championship::heat2() const { return slice(heats, kHeatCars, kHeatCars); }
// Names the starters in session 2 alone. In session 1 the first eight ids are heat 1 and two cars
// of heat 2.
std::vector<int> Championship::aMainCars() const { return slice(heats, 0, kAMainCars); }
int Championship::classIndex() const { return racing::classIndexOf(classCode); }

std::optional<Championship> loadChampionship(const engine::StorageBox& scores) {
    Championship c;
    auto code = game::storedText(scores, ChampCarType);
    auto car = wholeIn(scores, ChampCar);
    auto track = wholeIn(scores, ChampTrack);
    auto session = wholeIn(scores, ChampSession);
    auto heats = idsIn(game::storedText(scores, ChampHeats).value_or(""));
    // The heats must hold every car id exactly once. The slices and the indexing by id rely on
    // this.
    if (!code || !car || !track || !session || !heats || !sameCars(*heats, allCars())) return std::nullopt;
    c.classCode = *code;
    c.playerCar = *car;
    c.track = *track;
    c.session = *session;
    c.heats = *heats;
    for (int id = 1; id <= kCars; ++id) {
        auto points = wholeIn(scores, ChampPoints(id));
        // A car without points needs a stored 0; a missing key makes the whole championship
        // invalid.
        if (!points) return std::nullopt;
        c.points[static_cast<size_t>(id - 1)] = *points;
    }
    // Session 1 puts the player first in heat 1; session 2 only exists for a qualifier.
    if (c.session == 1 && c.heats.front() != c.playerCar) return std::nullopt;
    std::vector<int> starters = c.aMainCars();
    bool playerStarts = std::find(starters.begin(), starters.end(), c.playerCar) != starters.end();
    // Makes a separate test for a completed season needless in applyAMainResults, which accepts
    // session 2 only.
    if (c.session == 2 && (c.complete() || !playerStarts)) return std::nullopt;
    return c;
}

bool canContinue(const engine::StorageBox& scores) {
    // A championship whose settings were not confirmed is valid but lacks the flag, so it cannot
    // be continued.
    return game::flagSetting(scores, ChampMode) && loadChampionship(scores).has_value();
}

int raceLaps(const engine::StorageBox& scores, int session) {
    return game::wholeSetting(scores, session == 1 ? NoLapsChamp1 : NoLapsChamp2);
}

std::string continueScene(const Championship& championship) {
    return championship.complete() ? "champfinal" : "champstart";
}

std::optional<HeatOutcome> applyHeatResults(engine::StorageBox& scores, engine::Random& random) {
    auto c = loadChampionship(scores);
    // After a heat has been applied, the session is 2 or the race record belongs to an earlier
    // draw, so opening the result again normally finds nothing to apply.
    if (!c || c->complete() || c->session != 1) return std::nullopt;
    auto heat1 = raceOrderOf(scores, c->heat1());
    if (!heat1) return std::nullopt;

    HeatOutcome out;
    out.event = c->track;
    out.heat1 = *heat1;
    // Uses the stored second half of the line-up, so it must come before c->heats is replaced
    // below.
    out.heat2 = simulatedHeat(c->heat2(), random);
    out.place = placeIn(out.heat1, c->playerCar);
    // The grid alternates between the heats, so the first four of each fill positions 1 to 8, with
    // the heats' fourth cars at 7 and 8. The other four follow, which keeps all twelve ids in the
    // list.
    std::vector<int> grid = aMainGrid(out.heat1, out.heat2);
    if (out.qualified()) {
        c->session = 2;
        c->heats = grid;
    } else {
        // With the player out, the A-Main is not raced and the grid order stands as its result:
        // heat 1's winner gets 20 points, heat 2's winner 17 and heat 1's second 15. The player,
        // fifth or sixth in heat 1, is at 9 or 11 and gets none.
        addPoints(*c, slice(grid, 0, kAMainCars));
        startNextEvent(*c, random);
    }
    storeProgress(scores, *c);
    scores.save();
    out.next = *c;
    return out;
}

std::optional<AMainOutcome> applyAMainResults(engine::StorageBox& scores, engine::Random& random, bool newBestLap) {
    auto c = loadChampionship(scores);
    if (!c || c->session != 2) return std::nullopt;
    auto order = raceOrderOf(scores, c->aMainCars());
    if (!order) return std::nullopt;

    AMainOutcome out;
    // Noted before startNextEvent raises the track, so the outcome names the event just raced.
    out.event = c->track;
    out.order = *order;
    out.place = placeIn(out.order, c->playerCar);
    std::vector<std::string> record;
    for (int id : out.order) record.push_back(std::to_string(id));
    out.difficulty = static_cast<int>(game::wholeSetting(scores, Difficulty));
    out.payout = racing::singleRacePayout(record, c->playerCar, newBestLap, out.difficulty);
    addPoints(*c, out.order);
    startNextEvent(*c, random);
    storeProgress(scores, *c);
    // The coins go into the same save as the new session and points, so the payout and the step
    // that rules out a second one are written together.
    game::store(scores, game::settings::Coins, game::numberSetting(scores, Coins) + out.payout.total());
    scores.save();
    out.next = *c;
    return out;
}

std::optional<FinalOutcome> settleFinal(engine::StorageBox& scores) {
    auto c = loadChampionship(scores);
    if (!c || !c->complete()) return std::nullopt;
    FinalOutcome out;
    out.championship = *c;
    out.standings = standingsOrder(c->points);
    out.place = rankOf(out.standings, c->playerCar);
    out.prize = championshipPrize(out.place);
    // Must be read before the flag is set below. A later call finds it set and adds no coins, but
    // still returns the place and prize for the closing message.
    out.paidNow = !game::flagSetting(scores, ChampPayout);
    if (out.paidNow) game::store(scores, game::settings::Coins, game::numberSetting(scores, Coins) + out.prize);
    game::store(scores, game::settings::ChampPayout, true);
    scores.save();
    return out;
}

}  // namespace champ
