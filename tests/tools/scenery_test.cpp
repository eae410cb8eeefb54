// The scenery round every track stays off the asphalt and clear of the walls, and the generated
// track pictures show it where it was placed.

#include "tools/assets/scenery.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "race/track_shape.h"

namespace {

using ct2assets::kSceneryClearance;
using ct2assets::kWallBand;

// The pixel of the generated 2x tiles of a track at a world point.
SDL_Color tilePixel(int track, float x, float y) {
    int column = std::clamp(static_cast<int>(x / 500), 0, 3), row = std::clamp(static_cast<int>(y / 500), 0, 1);
    std::string path = std::string(CT2_ASSET_DIR) + "/images/track" + std::to_string(track) + "/track_0" +
                       std::to_string(row * 4 + column + 1) + "@2x.jpg";
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return {0, 0, 0, 0};
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    int px = std::clamp(static_cast<int>((x - column * 500) * 2), 0, rgba->w - 1);
    int py = std::clamp(static_cast<int>((y - row * 500) * 2), 0, rgba->h - 1);
    const Uint8* p = static_cast<const Uint8*>(rgba->pixels) + py * rgba->pitch + px * 4;
    SDL_Color c{p[0], p[1], p[2], p[3]};
    SDL_FreeSurface(rgba);
    return c;
}

TEST(Scenery, StaysOutsideTheWallsOnEveryTrack) {
    for (int track = 1; track <= race::kTrackCount; ++track) {
        SCOPED_TRACE("track " + std::to_string(track));
        const ct2assets::Scenery& scenery = ct2assets::sceneryOf(track);
        EXPECT_GE(scenery.trees.size(), 20u);
        EXPECT_GE(scenery.stands.size(), 2u);
        for (const auto& tree : scenery.trees) {
            EXPECT_FALSE(race::onTrackSurface(track, tree.x, tree.y)) << tree.x << "," << tree.y;
            // The whole crown, not just its middle, is clear of the wall.
            EXPECT_GE(ct2assets::distanceToTrackEdge(track, tree.x, tree.y), tree.radius + kWallBand + kSceneryClearance - 1e-3f);
        }
        EXPECT_EQ(scenery.pits.size(), 1u);
        std::vector<ct2assets::Board> boxes = scenery.banners;
        boxes.insert(boxes.end(), scenery.pits.begin(), scenery.pits.end());
        for (const auto& stand : scenery.stands) boxes.push_back({stand.x, stand.y, stand.w, stand.h});
        for (const auto& box : boxes)
            for (float fx : {0.0f, 0.125f, 0.25f, 0.375f, 0.5f, 0.625f, 0.75f, 0.875f, 1.0f})
                for (float fy : {0.0f, 0.5f, 1.0f}) {
                    float x = box.x + box.w * fx, y = box.y + box.h * fy;
                    EXPECT_FALSE(race::onTrackSurface(track, x, y)) << x << "," << y;
                    EXPECT_GE(ct2assets::distanceToTrackEdge(track, x, y), kWallBand + kSceneryClearance - 1e-3f) << x << "," << y;
                }
    }
}

TEST(Scenery, TheTrackPicturesShowTheTreesWherePlaced) {
    for (int track : {1, 6, 10}) {
        const auto& trees = ct2assets::sceneryOf(track).trees;
        ASSERT_FALSE(trees.empty());
        for (size_t i = 0; i < trees.size(); i += trees.size() / 5 + 1) {
            SDL_Color c = tilePixel(track, trees[i].x, trees[i].y);
            // A crown: green, and darker than the grass round it.
            EXPECT_GT(c.g, c.r) << "track " << track << " tree " << i;
            EXPECT_GT(c.g, c.b) << "track " << track << " tree " << i;
            EXPECT_LT(c.g, 140) << "track " << track << " tree " << i;
        }
    }
}

}  // namespace
