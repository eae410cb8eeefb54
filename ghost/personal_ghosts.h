#pragma once
// The player's own best run on each track, kept in the documents folder, one file a track
// ("myghost<track>.json"), so that it can be raced as a challenge without the race service.
// A file is replaced only by a faster run, and always as a whole: the new file is written
// beside it and renamed over it. A file that cannot be read back whole (cut short, edited, a
// recording that the recording check refuses for its track, class and spot) counts as no ghost,
// and the next finished run takes its place.
// Plain C++.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "race/recording.h"

namespace ghost {

// The name over the player's own ghost.
inline constexpr const char* kOwnGhostName = "You";

struct PersonalGhost {
    int track = 1;
    int ticks = 0;         // the player's ten laps, from the first crossing of the line to the finish
    int carClass = 4;      // class index 1 to 4
    int carId = 1;         // 1 to 12
    int carNumber = 1;     // 1 to 99
    int startSpot = 1;     // the grid spot the run started from; a challenger takes the other
    race::Recording recording;
    // The upgrades of the run, 0 or 10 each; none on a ghost kept before they were written down.
    std::optional<int> engineUpgrade;
    std::optional<int> tyreUpgrade;

    // The ten laps as the race clock shows them: 95.07.
    double seconds() const;
};

std::filesystem::path personalGhostFile(const std::filesystem::path& documents, int track);

// The kept ghost of `track`; nothing when there is none or its file is damaged.
std::optional<PersonalGhost> loadPersonalGhost(const std::filesystem::path& documents, int track);
// Every kept ghost, by track.
std::vector<PersonalGhost> personalGhosts(const std::filesystem::path& documents);

enum class KeepResult { Kept, Slower, Failed };
// Keeps `run` as its track's ghost when no sound ghost is kept there or `run` is faster than it.
// `error` says why when the file could not be written (the kept ghost then stays as it was).
KeepResult keepIfFastest(const std::filesystem::path& documents, const PersonalGhost& run, std::string& error);

}  // namespace ghost
