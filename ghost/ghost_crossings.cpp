#include "ghost/ghost_crossings.h"

#include "race/lap_state.h"
#include "race/line_contacts.h"
#include "race/recorded_path.h"
#include "race/track_world.h"

namespace ghost {

std::optional<int> GhostCrossings::tickOf(int checkCounter) const {
    if (checkCounter < 1 || checkCounter > static_cast<int>(ticks.size())) return std::nullopt;
    return ticks[static_cast<std::size_t>(checkCounter - 1)];
}

std::optional<int> GhostCrossings::tickAt(int lap, int line) const {
    if (lap < 1 || line < 0 || line >= race::kLineCount) return std::nullopt;
    // Line 0 of lap n is crossing (n - 1) * 8 + 1; checkpoint c of lap n follows it by c.
    return tickOf((lap - 1) * race::kLineCount + 1 + line);
}

std::vector<GhostPose> recordedPath(const race::Recording& recording, const GhostStart& start) {
    race::Replay replay(recording, race::TrackWorld::onlineSpot(start.track, start.spot), race::kOnlineStartHeading);
    std::vector<GhostPose> path;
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

GhostCrossings crossingsAlong(const std::vector<GhostPose>& path, const GhostStart& start, int laps) {
    const race::LineContacts lines(start.track, start.carClass);
    const std::size_t wanted = static_cast<std::size_t>(laps) * race::kLineCount + 1;

    std::vector<bool> before;
    const race::Vec2 onTheGrid = race::TrackWorld::onlineSpot(start.track, start.spot);
    for (int i = 0; i < lines.lineCount(); ++i) before.push_back(lines.touches(onTheGrid, race::kOnlineStartHeading, i));

    race::LapState lap;
    GhostCrossings crossings;
    for (std::size_t k = 0; k < path.size() && crossings.ticks.size() < wanted; ++k) {
        for (int i = 0; i < lines.lineCount(); ++i) {
            const bool now = lines.touches(path[k].at, path[k].heading, i);
            if (now && !before[i] && race::advanceCheckPoint(lap, lines.lineId(i)))
                crossings.ticks.push_back(static_cast<int>(k) + 1);
            before[i] = now;
        }
    }
    return crossings;
}

GhostCrossings ghostCrossings(const race::Recording& recording, const GhostStart& start, int laps) {
    return crossingsAlong(recordedPath(recording, start), start, laps);
}

}  // namespace ghost
