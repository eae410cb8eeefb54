#pragma once
// The running championship as the storage box holds it, and the three steps that move it on:
// the heat results, the A-Main results and the final. Each step works out the whole next state
// and makes it durable in one save, so a kill at any moment leaves either the state before the
// step or the state after it, and nothing is ever paid twice.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "champ/champ_rules.h"
#include "engine/random.h"
#include "engine/storage_box.h"
#include "racing/payouts.h"

namespace champ {

struct Championship {
    std::string classCode;   // `ChampCarType`
    int playerCar = 1;       // `ChampCar`
    int track = 1;           // `ChampTrack`: the event, 1..10; kSeasonOver once all are done
    int session = 1;         // `ChampSession`: 1 the heats, 2 the A-Main
    std::vector<int> heats;  // `ChampHeats`: the heat line-up (session 1) or the A-Main grid (2)
    std::array<int, kCars> points{};  // `ChampPoints1`..`ChampPoints12`

    bool complete() const { return track == kSeasonOver; }
    std::vector<int> heat1() const;     // line-up ids 1..6, the player's heat
    std::vector<int> heat2() const;     // line-up ids 7..12, the drawn heat
    std::vector<int> aMainCars() const; // grid positions 1..8
    int classIndex() const;             // of the class code, for the car pictures
};

// The championship written at set-up and moved on since; nothing when a key is missing or the
// keys contradict each other (not twelve different ids, the player's car out of place, ...).
std::optional<Championship> loadChampionship(const engine::StorageBox& scores);
// `ChampMode` is set and the championship it names can be read.
bool canContinue(const engine::StorageBox& scores);

// Laps of a heat (session 1) or an A-Main (session 2) as the race reads them: `NoLapsChamp1` or
// `NoLapsChamp2`, and their first-run defaults 8 and 15 for a value no race can have.
int raceLaps(const engine::StorageBox& scores, int session);

// The scene that continues a championship: the final once it is complete, else the event screen.
std::string continueScene(const Championship& championship);

struct HeatOutcome {
    int event = 1;                  // the track the heats were held on
    std::vector<int> heat1, heat2;  // finishing orders, the drawn heat 2 included
    int place = 1;                  // the player's place in heat 1
    Championship next;              // what was stored
    bool qualified() const { return place <= kQualifiers; }
};
// After heat 1: the record `singleresult` is heat 1's order and heat 2 is drawn. A qualifier
// goes on to the A-Main grid; otherwise the A-Main counts as finished in grid order, pays its
// points and the next event's line-up is drawn. Nothing happens (and nothing is returned) when
// the record is not an order of exactly this event's heat 1 cars.
std::optional<HeatOutcome> applyHeatResults(engine::StorageBox& scores, engine::Random& random);

struct AMainOutcome {
    int event = 1;
    std::vector<int> order;  // the A-Main's finishing order
    int place = 1;
    int difficulty = 1;  // `Difficulty` as the bonus counted it: 1 Easy, 2 Medium, 3 Hard
    racing::SinglePayout payout;
    Championship next;
};
// After the A-Main: the coins for the player's place (with the fastest-lap and difficulty
// bonuses), the points of places 1..8 and the next event's line-up, in one save. Nothing happens
// when the record is not an order of exactly this A-Main's eight starters.
std::optional<AMainOutcome> applyAMainResults(engine::StorageBox& scores, engine::Random& random, bool newBestLap);

struct FinalOutcome {
    Championship championship;
    std::vector<Standing> standings;
    int place = 1;      // the player's final place
    int prize = 0;      // what that place is worth
    bool paidNow = false;  // the prize was added to `Coins` just now (false: on an earlier showing)
};
// The completed championship's final place; its prize goes into `Coins` together with
// `ChampPayout` = true the first time only. Nothing when the championship is not complete.
std::optional<FinalOutcome> settleFinal(engine::StorageBox& scores);

}  // namespace champ
