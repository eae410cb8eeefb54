/*
 * Replays a recording tick by tick into a list of poses, then has the race's line detection pick
 * the crossings out of that list. Both steps take the grid spot and heading from the same
 * GhostStart, so the first pose is judged against the place the car left. The lookups turn a
 * crossing's number, or a lap and line, back into its tick.
 */
#include "ghost/ghost_crossings.h"

#include "race/lap_state.h"
#include "race/line_crossings.h"
#include "race/recorded_path.h"
#include "race/track_world.h"

namespace ghost {

std::optional<int> GhostCrossings::tickOf(int checkCounter) const {
    if (checkCounter < 1 || checkCounter > static_cast<int>(ticks.size())) return std::nullopt;
    return ticks[static_cast<std::size_t>(checkCounter - 1)];
}

std::optional<int> GhostCrossings::tickAt(int lap, int line) const {
    // Laps past the end need no check here, as tickOf refuses them. Lap 2, checkpoint 3 is
    // crossing 8 + 1 + 3 = 12, held at index 11.
    if (lap < 1 || line < 0 || line >= race::kLineCount) return std::nullopt;
    // Line 0 of lap n is crossing (n - 1) * 8 + 1; checkpoint c of lap n follows it by c.
    return tickOf((lap - 1) * race::kLineCount + 1 + line);
}

std::vector<race::Pose> recordedPath(const race::Recording& recording, const GhostStart& start) {
    race::Replay replay(recording, race::TrackWorld::onlineSpot(start.track, start.spot), race::kOnlineStartHeading);
    std::vector<race::Pose> path;
    path.reserve(static_cast<std::size_t>(race::kOneTickSamples) +
                 (recording.samples.size() > race::kOneTickSamples
                      ? (recording.samples.size() - race::kOneTickSamples) * race::kTicksPerLateSample
                      : 0));
    while (!replay.ended()) {
        replay.tick();
        path.push_back({replay.position(), replay.heading()});
    }
    return path;
}

GhostCrossings crossingsAlong(const std::vector<race::Pose>& path, const GhostStart& start, int laps) {
    const race::Pose onTheGrid{race::TrackWorld::onlineSpot(start.track, start.spot), race::kOnlineStartHeading};
    // The extra one is the crossing that begins lap 1: ten laps of eight lines need 81.
    const std::size_t wanted = static_cast<std::size_t>(laps) * race::kLineCount + 1;
    return {race::crossingTicks(path, onTheGrid, start.track, start.carClass, wanted)};
}

GhostCrossings ghostCrossings(const race::Recording& recording, const GhostStart& start, int laps) {
    return crossingsAlong(recordedPath(recording, start), start, laps);
}

}  // namespace ghost
