/*
 * Keeps one JSON file a track and puts a run through the same check before it is written and after
 * it is read. keepIfFastest checks the new run, reads the kept ghost back with loadPersonalGhost,
 * and writes only when nothing usable is kept or the new run has fewer ticks. Reading goes from
 * file text to JSON, to range-checked fields, to the parsed recording and last to the check; a
 * failure at any of these steps gives no ghost. Nothing is remembered between calls, so the files
 * are the only state.
 */
#include "ghost/personal_ghosts.h"

#include <nlohmann/json.hpp>

#include "engine/folder_file.h"

#include "race/car_classes.h"
#include "race/race_clock.h"
#include "race/recording_check.h"
#include "race/track_shape.h"

namespace ghost {

namespace {

using nlohmann::json;

// The recording's own limit plus 4096 bytes for the JSON fields around it.
constexpr std::size_t kMaxGhostFileBytes = race::kMaxRecordingBytes + 4096;

json toJson(const PersonalGhost& ghost) {
    json doc{{"track", ghost.track},         {"ticks", ghost.ticks},
             {"carClass", ghost.carClass},   {"carId", ghost.carId},
             {"carNumber", ghost.carNumber}, {"startSpot", ghost.startSpot},
             {"recording", race::recordingText(ghost.recording)}};
    // Unknown upgrades are left out rather than written as 0, because fromJson and drivable treat
    // a missing pair differently from a pair of zeros.
    if (ghost.engineUpgrade) doc["engineUpgrade"] = *ghost.engineUpgrade;
    if (ghost.tyreUpgrade) doc["tyreUpgrade"] = *ghost.tyreUpgrade;
    return doc;
}

// Whether the ghost's recording is a ten-lap run its car could have driven from its spot, as the
// race service would judge a published one, in the time the ghost says: its own ten laps, from its
// first touch of the start/finish line, to the tick. `why` says why not.
bool drivable(const PersonalGhost& ghost, std::string& why) {
    // A published run is described by the challenger's spot, so the ghost's own spot has to be
    // turned into the other one.
    race::PublishedRun run{ghost.track, race::otherGridSpot(ghost.startSpot), ghost.carClass,
                           race::RaceClock::valueAfter(ghost.ticks)};
    run.carId = ghost.carId;
    run.byTheGame = true;
    race::RecordingVerdict verdict;
    // Only a complete pair is checked as it stands; otherwise the check looks for upgrades that
    // fit the recording.
    if (ghost.engineUpgrade && ghost.tyreUpgrade) {
        run.engineUpgrade = *ghost.engineUpgrade;
        run.tyreUpgrade = *ghost.tyreUpgrade;
        verdict = race::checkRecording(ghost.recording, run);
    } else {
        verdict = race::checkRecordingWithAnyUpgrades(ghost.recording, run);
    }
    why = verdict.reason;
    // The ticks must agree exactly: a ghost that says 2852 is refused when its recording takes
    // 2853.
    if (verdict.accepted() && verdict.raceTicks && *verdict.raceTicks != ghost.ticks) {
        why = "its time is not the run's, which takes " + std::to_string(*verdict.raceTicks) + " ticks";
        return false;
    }
    return verdict.accepted();
}

// Gives the field when it is a JSON integer from low to high, both included; a missing field, a
// text or 4.0 gives nothing. The value is compared as long long before it is narrowed, so
// 5000000000 is refused instead of wrapping into the range.
std::optional<int> wholeField(const json& doc, const char* field, int low, int high) {
    const auto it = doc.find(field);
    if (it == doc.end() || !it->is_number_integer()) return std::nullopt;
    const auto value = it->get<long long>();
    if (value < low || value > high) return std::nullopt;
    return static_cast<int>(value);
}

std::optional<PersonalGhost> fromJson(const json& doc, int track) {
    if (!doc.is_object()) return std::nullopt;
    // Low and high are both the wanted track, so a copy of myghost3.json renamed to myghost5.json
    // is not taken as a ghost of track 5.
    const auto kept = wholeField(doc, "track", track, track);
    const auto ticks = wholeField(doc, "ticks", 1, 30 * 3600);
    const auto carClass = wholeField(doc, "carClass", 1, race::kClassCount);
    const auto carId = wholeField(doc, "carId", 1, race::kCarsPerClass);
    const auto carNumber = wholeField(doc, "carNumber", race::kLowestRaceNumber, race::kHighestRaceNumber);
    const auto startSpot = wholeField(doc, "startSpot", 1, 2);
    const auto text = doc.find("recording");
    if (!kept || !ticks || !carClass || !carId || !carNumber || !startSpot || text == doc.end() || !text->is_string())
        return std::nullopt;
    std::string error;
    auto recording = race::parseRecordingText(text->get<std::string>(), error);
    if (!recording) return std::nullopt;
    PersonalGhost ghost{*kept, *ticks, *carClass, *carId, *carNumber, *startSpot, std::move(*recording), std::nullopt, std::nullopt};
    const auto engine = wholeField(doc, "engineUpgrade", 0, race::kBestUpgrade), tyres = wholeField(doc, "tyreUpgrade", 0, race::kBestUpgrade);
    // wholeField answers the same for a missing field and a bad one, so the presence is asked
    // separately. One upgrade alone, or one out of range, refuses the file instead of passing as
    // an older ghost without upgrades.
    if (doc.contains("engineUpgrade") || doc.contains("tyreUpgrade")) {
        if (!engine || !tyres) return std::nullopt;
        ghost.engineUpgrade = engine;
        ghost.tyreUpgrade = tyres;
    }
    if (!drivable(ghost, error)) return std::nullopt;
    return ghost;
}

}  // namespace

double PersonalGhost::seconds() const { return race::RaceClock::valueAfter(ticks); }

std::filesystem::path personalGhostFile(const std::filesystem::path& documents, int track) {
    return documents / ("myghost" + std::to_string(track) + ".json");
}

std::optional<PersonalGhost> loadPersonalGhost(const std::filesystem::path& documents, int track) {
    if (!race::isValidTrack(track)) return std::nullopt;
    std::string error;
    const std::optional<std::string> text = engine::readFolderFile(personalGhostFile(documents, track), kMaxGhostFileBytes, error);
    if (!text) return std::nullopt;
    // With exceptions switched off, text that is not JSON comes back as a discarded value, tested
    // next.
    const json doc = json::parse(*text, nullptr, false);
    if (doc.is_discarded()) return std::nullopt;
    return fromJson(doc, track);
}

std::vector<PersonalGhost> personalGhosts(const std::filesystem::path& documents) {
    std::vector<PersonalGhost> ghosts;
    // Tracks without a ghost are skipped, so a position in the result is not a track number:
    // ghosts on tracks 2 and 5 come back as elements 0 and 1.
    for (int track = 1; track <= race::kTrackCount; ++track)
        if (auto ghost = loadPersonalGhost(documents, track)) ghosts.push_back(std::move(*ghost));
    return ghosts;
}

KeepResult keepIfFastest(const std::filesystem::path& documents, const PersonalGhost& run, std::string& error) {
    if (!race::isValidTrack(run.track) || run.ticks <= 0) {
        error = "the run is not a finished race on a track";
        return KeepResult::Failed;
    }
    if (std::string why; !drivable(run, why)) {
        error = "the run is refused: " + why;
        return KeepResult::Failed;
    }
    const auto kept = loadPersonalGhost(documents, run.track);
    // An equal time keeps the older ghost. Slower leaves `error` untouched.
    if (kept && kept->ticks <= run.ticks) return KeepResult::Slower;
    if (!engine::writeFolderFile(personalGhostFile(documents, run.track), toJson(run).dump(), error)) return KeepResult::Failed;
    return KeepResult::Kept;
}

}  // namespace ghost
