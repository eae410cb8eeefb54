/*
 * Runs the recording check on a new race before it is published and on races already stored. Both
 * paths fill a PublishedRun from the race's fields and act on the verdict: checkRecordingOf()
 * throws, while checkStoredRaces() counts, reports and, if asked, removes.
 */
#include "service/trusted_recording.h"

#include <cstdlib>

#include "race/recording_check.h"
#include "service/bad_request.h"

namespace service {

namespace {

constexpr int kRacesAtATime = 100;

race::RecordingVerdict verdictOn(const std::string& recording, int track, int startSide, int carType, const std::string& timer, int kart,
                                 int engineUpgrade, int tyreUpgrade) {
    // strtod gives 0 for a timer that does not start with a number, so such a text raises no error
    // here.
    race::PublishedRun run{track, startSide, carType, std::strtod(timer.c_str(), nullptr)};
    run.carId = kart;
    run.engineUpgrade = engineUpgrade;
    run.tyreUpgrade = tyreUpgrade;
    return race::checkRecording(recording, run);
}

}  // namespace

void checkRecordingOf(const NewRace& race) {
    const auto verdict =
        verdictOn(race.recording, race.track, race.startSide, race.carType, race.timer, race.kart, race.engineUpgrade, race.tyreUpgrade);
    if (!verdict.accepted()) throw BadRequest(422, "recording refused: " + verdict.reason);
}

StoredRacesChecked checkStoredRaces(RaceStore& store, bool removeRefused, std::ostream& report) {
    StoredRacesChecked done;
    int64_t after = 0;
    // Goes through the store in pages, each asked for by the last id seen. This relies on
    // racesAfter() returning ids in rising order; removing a race does not shift the next page.
    for (auto races = store.racesAfter(after, kRacesAtATime); !races.empty(); races = store.racesAfter(after, kRacesAtATime)) {
        for (const StoredRace& race : races) {
            // Moved on before the verdict, so that a refused race is passed by like the others.
            after = race.id;
            ++done.checked;
            const auto recording = store.recording(race.id);
            race::PublishedRun run{race.track, race.startSide, race.carType, std::strtod(race.timer.c_str(), nullptr)};
            run.carId = race.kart;
            // The store does not keep a race's upgrades.
            const auto verdict = recording ? race::checkRecordingWithAnyUpgrades(*recording, run)
                                           : race::RecordingVerdict{race::RecordingFault::Unreadable, "no recording stored", std::nullopt};
            // A race without a stored recording arrives here as Unreadable, so it counts as
            // refused and can be removed.
            if (verdict.accepted()) continue;
            ++done.refused;
            // A race too costly to check is not shown to be a forgery: it stays.
            const bool removed = removeRefused && verdict.fault != race::RecordingFault::TooCostly && store.removeRace(race.id);
            // Counts only what removeRace() confirmed, so `removed` can be lower than `refused`
            // even when removal is on.
            if (removed) ++done.removed;
            report << "race " << race.id << " refused: " << verdict.reason << (removed ? " (removed)" : "") << '\n';
        }
    }
    return done;
}

}  // namespace service
