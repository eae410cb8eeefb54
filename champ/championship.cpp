#include "champ/championship.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "game/text_functions.h"
#include "game/champ_setup.h"
#include "game/racing/car_pictures.h"

namespace champ {

namespace {

std::string pointsKey(int carId) { return "ChampPoints" + std::to_string(carId); }

std::optional<int> wholeIn(const engine::StorageBox& scores, const std::string& key, int lo, int hi) {
    auto n = scores.number(key);
    if (!n || *n != std::floor(*n) || *n < lo || *n > hi) return std::nullopt;
    return static_cast<int>(*n);
}

// "3,11,7": plain whole numbers separated by commas, or nothing.
std::optional<std::vector<int>> idsIn(const std::string& text) {
    std::vector<int> ids;
    for (const std::string& field : game::splitit(text, ',')) {
        int id = 0;
        auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), id);
        if (field.empty() || error != std::errc() || end != field.data() + field.size()) return std::nullopt;
        ids.push_back(id);
    }
    return ids;
}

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

std::vector<int> slice(const std::vector<int>& ids, size_t from, size_t count) {
    return {ids.begin() + static_cast<std::ptrdiff_t>(from), ids.begin() + static_cast<std::ptrdiff_t>(from + count)};
}

// The record of the race just run, when it is an order of exactly `cars`.
std::optional<std::vector<int>> raceOrderOf(const engine::StorageBox& scores, const std::vector<int>& cars) {
    auto order = idsIn(scores.text("singleresult").value_or(""));
    if (!order || !sameCars(*order, cars)) return std::nullopt;
    return order;
}

void addPoints(Championship& c, const std::vector<int>& order) {
    for (size_t i = 0; i < order.size(); ++i)
        c.points[static_cast<size_t>(order[i] - 1)] += aMainPoints(static_cast<int>(i) + 1);
}

void startNextEvent(Championship& c, engine::Random& random) {
    c.track += 1;
    c.session = 1;
    c.heats = menus::heatLineup(c.playerCar, random);
}

// Stores every key a step can change; the caller adds its own and saves once.
void storeProgress(engine::StorageBox& scores, const Championship& c) {
    scores.store("ChampTrack", c.track);
    scores.store("ChampSession", c.session);
    scores.store("ChampHeats", menus::joinIds(c.heats));
    for (int id = 1; id <= kCars; ++id) scores.store(pointsKey(id), c.points[static_cast<size_t>(id - 1)]);
}

}  // namespace

std::vector<int> Championship::heat1() const { return slice(heats, 0, kHeatCars); }
std::vector<int> Championship::heat2() const { return slice(heats, kHeatCars, kHeatCars); }
std::vector<int> Championship::aMainCars() const { return slice(heats, 0, kAMainCars); }
int Championship::classIndex() const { return race::classIndexOf(classCode); }

std::optional<Championship> loadChampionship(const engine::StorageBox& scores) {
    Championship c;
    auto code = scores.text("ChampCarType");
    auto car = wholeIn(scores, "ChampCar", 1, kCars);
    auto track = wholeIn(scores, "ChampTrack", 1, kSeasonOver);
    auto session = wholeIn(scores, "ChampSession", 1, 2);
    auto heats = idsIn(scores.text("ChampHeats").value_or(""));
    if (!code || !car || !track || !session || !heats || !sameCars(*heats, allCars())) return std::nullopt;
    c.classCode = *code;
    c.playerCar = *car;
    c.track = *track;
    c.session = *session;
    c.heats = *heats;
    for (int id = 1; id <= kCars; ++id) {
        auto points = wholeIn(scores, pointsKey(id), 0, 1000000);
        if (!points) return std::nullopt;
        c.points[static_cast<size_t>(id - 1)] = *points;
    }
    // Session 1 puts the player first in heat 1; session 2 only exists for a qualifier.
    if (c.session == 1 && c.heats.front() != c.playerCar) return std::nullopt;
    std::vector<int> starters = c.aMainCars();
    bool playerStarts = std::find(starters.begin(), starters.end(), c.playerCar) != starters.end();
    if (c.session == 2 && (c.complete() || !playerStarts)) return std::nullopt;
    return c;
}

bool canContinue(const engine::StorageBox& scores) {
    return scores.boolean("ChampMode").value_or(false) && loadChampionship(scores).has_value();
}

int raceLaps(const engine::StorageBox& scores, int session) {
    if (session == 1) return wholeIn(scores, "NoLapsChamp1", 1, 99).value_or(8);
    return wholeIn(scores, "NoLapsChamp2", 1, 99).value_or(15);
}

std::string continueScene(const Championship& championship) {
    return championship.complete() ? "champfinal" : "champstart";
}

std::optional<HeatOutcome> applyHeatResults(engine::StorageBox& scores, engine::Random& random) {
    auto c = loadChampionship(scores);
    if (!c || c->complete() || c->session != 1) return std::nullopt;
    auto heat1 = raceOrderOf(scores, c->heat1());
    if (!heat1) return std::nullopt;

    HeatOutcome out;
    out.event = c->track;
    out.heat1 = *heat1;
    out.heat2 = simulatedHeat(c->heat2(), random);
    out.place = placeIn(out.heat1, c->playerCar);
    std::vector<int> grid = aMainGrid(out.heat1, out.heat2);
    if (out.qualified()) {
        c->session = 2;
        c->heats = grid;
    } else {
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
    out.event = c->track;
    out.order = *order;
    out.place = placeIn(out.order, c->playerCar);
    std::vector<std::string> record;
    for (int id : out.order) record.push_back(std::to_string(id));
    out.difficulty = wholeIn(scores, "Difficulty", 1, 3).value_or(1);
    out.payout = race::singleRacePayout(record, c->playerCar, newBestLap, out.difficulty);
    addPoints(*c, out.order);
    startNextEvent(*c, random);
    storeProgress(scores, *c);
    scores.store("Coins", scores.number("Coins").value_or(0) + out.payout.total());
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
    out.paidNow = !scores.boolean("ChampPayout").value_or(false);
    if (out.paidNow) scores.store("Coins", scores.number("Coins").value_or(0) + out.prize);
    scores.store("ChampPayout", true);
    scores.save();
    return out;
}

}  // namespace champ
