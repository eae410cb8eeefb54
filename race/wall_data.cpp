/*
 * Turns the wall polygons of the tracks into flat coordinate lists around the world's centre. The
 * unscaled lists are built on first use and shared; each PhysicsData then copies them, scales its
 * copy and files it under the track's name for get() to look up.
 */
#include "race/wall_data.h"

#include "race/track_shape.h"
#include "race/wall_pieces.h"

namespace race {

namespace {

constexpr Vec2 kWorldCentre{kWorldWidth / 2, kWorldHeight / 2};

// Fixtures at scale 1, built once from the track outlines.
const std::vector<std::vector<WallFixture>>& unscaledFixtures() {
    static const std::vector<std::vector<WallFixture>> all = [] {
        std::vector<std::vector<WallFixture>> tracks;
        for (int track = 1; track <= kTrackCount; ++track) {
            std::vector<WallFixture> fixtures;
            for (const Polygon& piece : wallPieces(trackShape(track))) {
                WallFixture fixture;
                for (Vec2 p : piece) {
                    // Shifting the origin to the centre turns the world's top left corner (0, 0)
                    // into (-1000, -500).
                    fixture.shape.push_back(p.x - kWorldCentre.x);
                    fixture.shape.push_back(p.y - kWorldCentre.y);
                }
                fixtures.push_back(std::move(fixture));
            }
            tracks.push_back(std::move(fixtures));
        }
        return tracks;
    }();
    return all;
}

}  // namespace

PhysicsData::PhysicsData(double scale) {
    const auto& all = unscaledFixtures();
    for (int track = 1; track <= kTrackCount; ++track) {
        // This has to be a copy, since the scaling below would otherwise change the shared lists
        // for later PhysicsData objects.
        std::vector<WallFixture> fixtures = all[track - 1];
        for (WallFixture& fixture : fixtures) {
            for (double& coordinate : fixture.shape) coordinate *= scale;
        }
        tracks_.emplace("track" + std::to_string(track), std::move(fixtures));
    }
}

const std::vector<WallFixture>& PhysicsData::get(std::string_view name) const {
    static const std::vector<WallFixture> none;
    // The map's transparent comparator lets a string_view be looked up without building a string.
    auto it = tracks_.find(name);
    return it == tracks_.end() ? none : it->second;
}

PhysicsData physicsData(double scale) { return PhysicsData(scale); }

}  // namespace race
