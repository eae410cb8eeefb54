#pragma once
// Pictures of the ten tracks, drawn from the same outlines as the race's walls: eight 500 x 500
// tiles covering the 2000 x 1000 world, the grass that rings them and the 1:20 track map.

#include <filesystem>

namespace ct2assets {

// Tile 1..8 at a density of 1, 2 or 3 pixels per point, with the scenery round the track.
void writeTrackTile(int track, int tile, int density, const std::filesystem::path& file);
void writeGrassTile(int track, int density, const std::filesystem::path& file);
void writeTrackMap(int track, const std::filesystem::path& file);
// A soft puff thrown up where a car slides, in the colour of the track's surface.
void writeTyrePuff(int track, const std::filesystem::path& file);

}  // namespace ct2assets
