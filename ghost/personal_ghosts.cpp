/*
 * Keeps one run per track as a JSON file. `keepIfFastest` checks the new run, loads the kept one
 * and compares their ticks before `writeWhole` replaces the file. Loading checks the size, the
 * JSON and each field, and then has the recording judged by `drivable`, the same check a run must
 * pass before it is written. Nothing is held in memory between calls, so the file alone says which
 * run is fastest.
 */
#include "ghost/personal_ghosts.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "race/sim/car_classes.h"
#include "race/sim/race_clock.h"
#include "race/sim/recording_check.h"
#include "race/sim/track_shape.h"

namespace ghost {

namespace {

using nlohmann::json;

constexpr std::size_t kMaxGhostFileBytes = race::kMaxRecordingBytes + 4096;

// The keys must stay the same as those `fromJson` looks up, or ghosts already kept stop loading.
json toJson(const PersonalGhost& ghost) {
    return json{{"track", ghost.track},         {"ticks", ghost.ticks},
                {"carClass", ghost.carClass},   {"carId", ghost.carId},
                {"carNumber", ghost.carNumber}, {"startSpot", ghost.startSpot},
                {"recording", race::recordingText(ghost.recording)}};
}

// Whether the ghost's recording is a ten-lap run its car could have driven from its spot, as the
// race service would judge a published one; `why` says why not.
bool drivable(const PersonalGhost& ghost, std::string& why) {
    // `3 - startSpot` swaps 1 and 2, so a run from spot 1 is checked as side 2. No finish time is
    // passed, whereas `UploadScene::publish` does pass one.
    const race::RecordingVerdict verdict =
        race::checkRecording(ghost.recording, race::PublishedRun{ghost.track, 3 - ghost.startSpot, ghost.carClass, std::nullopt});
    why = verdict.reason;
    return verdict.accepted();
}

// The range is tested before the cast to int, so a number too big for an int is refused rather
// than cut down. A value such as 3.0 or "3" is refused too, since neither is a JSON integer.
std::optional<int> wholeIn(const json& doc, const char* field, int low, int high) {
    const auto it = doc.find(field);
    if (it == doc.end() || !it->is_number_integer()) return std::nullopt;
    const auto value = it->get<long long>();
    if (value < low || value > high) return std::nullopt;
    return static_cast<int>(value);
}

std::optional<PersonalGhost> fromJson(const json& doc, int track) {
    if (!doc.is_object()) return std::nullopt;
    // Low and high are both the wanted track, so a file copied under another track's name is
    // refused.
    const auto kept = wholeIn(doc, "track", track, track);
    // At 30 ticks a second, the rate at which 150 ticks make the 5000 ms standing start, this
    // allows up to an hour: 108000 ticks.
    const auto ticks = wholeIn(doc, "ticks", 1, 30 * 3600);
    const auto carClass = wholeIn(doc, "carClass", 1, 4);
    const auto carId = wholeIn(doc, "carId", 1, race::kCarsPerClass);
    const auto carNumber = wholeIn(doc, "carNumber", 1, 99);
    const auto startSpot = wholeIn(doc, "startSpot", 1, 2);
    const auto text = doc.find("recording");
    if (!kept || !ticks || !carClass || !carId || !carNumber || !startSpot || text == doc.end() || !text->is_string())
        return std::nullopt;
    std::string error;
    auto recording = race::parseRecordingText(text->get<std::string>(), error);
    if (!recording) return std::nullopt;
    // The values follow the field order of `PersonalGhost`. The first six are all ints, so a
    // swapped pair would still compile.
    PersonalGhost ghost{*kept, *ticks, *carClass, *carId, *carNumber, *startSpot, std::move(*recording)};
    if (!drivable(ghost, error)) return std::nullopt;
    return ghost;
}

// Writes `text` to a file beside `file`, makes it durable, and renames it over `file`, so that a
// crash leaves the old ghost or the new one, never half of either.
bool writeWhole(const std::filesystem::path& file, const std::string& text, std::string& error) {
    // The part file lies in the same folder, so the rename stays within one file system.
    const std::filesystem::path part = file.string() + ".part";
    const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot create " + part.string() + ": " + std::strerror(errno);
        return false;
    }
    // `write` may take only some of the bytes, so the loop goes on from where it stopped. An
    // interrupted call is tried again; any other error ends the loop with `written` short.
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        written += static_cast<std::size_t>(n);
    }
    // The data is synced before the rename; otherwise a crash could leave the new name on a file
    // whose contents never reached the disk.
    const bool whole = written == text.size() && ::fsync(fd) == 0;
    // `close` may change errno, so the reason is saved first.
    const int saved = errno;
    ::close(fd);
    std::error_code failure;
    if (!whole) {
        error = "cannot write " + part.string() + ": " + std::strerror(saved);
        std::filesystem::remove(part, failure);
        return false;
    }
    std::filesystem::rename(part, file, failure);
    if (failure) {
        // The message is taken before `remove` reuses `failure`.
        error = "cannot replace " + file.string() + ": " + failure.message();
        std::filesystem::remove(part, failure);
        return false;
    }
    // Syncing the folder makes the rename itself durable. A failure here is not reported, because
    // the new file is already in place.
    const int dir = ::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace

double PersonalGhost::seconds() const { return race::RaceClock::valueAfter(ticks); }

std::filesystem::path personalGhostFile(const std::filesystem::path& documents, int track) {
    return documents / ("myghost" + std::to_string(track) + ".json");
}

std::optional<PersonalGhost> loadPersonalGhost(const std::filesystem::path& documents, int track) {
    if (!race::isValidTrack(track)) return std::nullopt;
    const std::filesystem::path file = personalGhostFile(documents, track);
    std::error_code failure;
    const auto size = std::filesystem::file_size(file, failure);
    if (failure || size > kMaxGhostFileBytes) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions turned off, malformed text gives a discarded value, which is tested next.
    const json doc = json::parse(text.str(), nullptr, false);
    if (doc.is_discarded()) return std::nullopt;
    return fromJson(doc, track);
}

std::vector<PersonalGhost> personalGhosts(const std::filesystem::path& documents) {
    std::vector<PersonalGhost> ghosts;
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
    // Equal ticks count as slower, so on a tie the older ghost stays.
    if (kept && kept->ticks <= run.ticks) return KeepResult::Slower;
    if (!writeWhole(personalGhostFile(documents, run.track), toJson(run).dump(), error)) return KeepResult::Failed;
    return KeepResult::Kept;
}

}  // namespace ghost
